// The grid members that graphing reads: the selected columns in grid order and a column's width
// by name, after the user picks, moves and narrows columns with the mouse.
#include <QMouseEvent>
#include <gtest/gtest.h>

#include "GListVAparencia.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "RelogioFixo.h"
#include "test_glistv_base.h"

using namespace zorv;

namespace {

// The items of one order, so the grid has known columns to click.
const QString kItens = QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001'");

class ColunasSelecionadas : public ::testing::Test, public teste::BaseGrade {
protected:
    void SetUp() override {
        PreencheItens();
        grade->OpenRecordSet(kItens, 1);
        lista = grade->Lista();
        // The column picks below need full-row selection off.
        lista->Define(PropGrade::FullRowSelect, false);
        // Lets the grid handle pending events before header positions are read.
        QApplication::processEvents();
        cab = lista->Cabecalho();
    }

    static void Mouse(QWidget* w, QEvent::Type tipo, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // A press reports the left button held; a move or release reports none held, and a move
        // names no button.
        const Qt::MouseButtons botoes =
            tipo == QEvent::MouseButtonRelease || tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)),
                       tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes, mods);
        QApplication::sendEvent(w, &ev);
    }
    void Clica(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Moves the fixed clock on before each click, so consecutive clicks are apart in time.
        relogio.Avanca(5);
        Mouse(w, QEvent::MouseButtonPress, p, mods);
        Mouse(w, QEvent::MouseButtonRelease, p, mods);
    }
    // Twips to pixels at 15 per pixel, halfway down caption bar and header. Example: 300 + 450 =
    // 750 twips gives y 25.
    int Faixa() const { return (lista->CaptionBarHeight() + lista->HeaderHeightFull()) / 30; }
    QPoint Titulo(const char* nome) {
        const int c = Col(nome);
        // The horizontal middle of the column's header, in pixels.
        return {int((lista->ColumnLeft(c) + lista->ColumnWidth(c) / 2) / 15), Faixa()};
    }
    QStringList Nomes() const {
        QStringList r;
        const std::unique_ptr<GColumns> sel = grade->ColumnSelected();
        // The selection is numbered from 1, and each column's Index must be its position in it.
        for (int i = 1; i <= sel->Count(); ++i) {
            const GColumn* c = sel->Item(i);
            EXPECT_EQ(c->Index(), QString::number(i));
            r << c->Name();
        }
        return r;
    }

    teste::RelogioFixo relogio{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
    GListVLista* lista = nullptr;
    GListVCabecalho* cab = nullptr;
};

TEST_F(ColunasSelecionadas, SeguemOsCliquesAOrdemDaGradeEAsLarguras) {
    EXPECT_TRUE(Nomes().isEmpty());
    // Picked out of order, they come in grid order with their titles and types.
    Clica(cab, Titulo("Subtotal"));
    // Shift adds to the selection instead of replacing it.
    Clica(cab, Titulo("Descrição"), Qt::ShiftModifier);
    Clica(cab, Titulo("Quantidade"), Qt::ShiftModifier);
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                                    QStringLiteral("Subtotal")}));
    const std::unique_ptr<GColumns> sel = grade->ColumnSelected();
    EXPECT_EQ(sel->Item(1)->Title(), grade->ColumnCaption(QStringLiteral("Descrição")));
    EXPECT_EQ(sel->Item(1)->ColumnType(), TIPO_TEXTO);
    EXPECT_EQ(sel->Item(3)->ColumnType(), TIPO_NUMERICO);

    // Subtotal dragged in front of Descrição: the selection follows the new order.
    const QPoint de = Titulo("Subtotal");
    const int esquerda = int(lista->ColumnLeft(Col("Descrição")) / 15);
    // Shifts the grab point by the distance from Subtotal's left edge to Descrição's, so Subtotal
    // lands where Descrição starts.
    const QPoint para(esquerda + de.x() - int(lista->ColumnLeft(Col("Subtotal")) / 15), de.y());
    relogio.Avanca(5);
    Mouse(cab, QEvent::MouseButtonPress, de);
    // A small move first, then the jump to the target.
    Mouse(cab, QEvent::MouseMove, de + QPoint(5, 0));
    Mouse(cab, QEvent::MouseMove, para);
    Mouse(cab, QEvent::MouseButtonRelease, para);
    EXPECT_EQ(Nomes(), (QStringList{QStringLiteral("Subtotal"), QStringLiteral("Descrição"),
                                    QStringLiteral("Quantidade")}));

    // A plain click picks that column alone.
    Clica(cab, Titulo("Valor unitário"));
    EXPECT_EQ(Nomes(), QStringList{QStringLiteral("Valor unitário")});

    // Widths by name: the shown ones as by number, a column narrowed to nothing and an
    // unknown name give 0.
    const long largura = grade->ColumnWidth(Col("Quantidade"));
    EXPECT_GT(largura, 0);
    EXPECT_EQ(grade->ColumnWidth(QStringLiteral("Quantidade")), largura);
    const int q = Col("Quantidade");
    // Grabbing the right edge resizes; dragging it 10 pixels past the left edge narrows the column
    // to nothing.
    const QPoint borda(int(lista->ColumnRight(q) / 15), Faixa());
    relogio.Avanca(5);
    Mouse(cab, QEvent::MouseButtonPress, borda);
    Mouse(cab, QEvent::MouseMove, QPoint(int(lista->ColumnLeft(q) / 15) - 10, Faixa()));
    Mouse(cab, QEvent::MouseButtonRelease, QPoint(int(lista->ColumnLeft(q) / 15) - 10, Faixa()));
    EXPECT_EQ(grade->ColumnWidth(QStringLiteral("Quantidade")), 0);
    EXPECT_EQ(grade->ColumnWidth(QStringLiteral("Não existe")), 0);
    // A name containing '~' must give the same width as the lookup by number.
    EXPECT_EQ(grade->ColumnWidth(QStringLiteral("Int~lan")), grade->ColumnWidth(Col("Int~lan")));
}

} // namespace
