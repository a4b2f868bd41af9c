// A user at the grid of a service order's items, offscreen: clicks a cell, types, moves on
// (the row is saved through the form's callback), picks a row on the side bar and presses
// Delete, sorts by Ctrl+clicking a title, filters by typing into the filter bar, and reads the
// totals of the sum bar; the database shows every change.
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVRetorno.h"
#include "test_glistv_base.h"

using namespace zorv;

namespace {

void Clica(QWidget* w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent ev(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton,
                       tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, mods);
        QApplication::sendEvent(w, &ev);
    }
}

class Tela : public ::testing::Test, public teste::BaseGrade {
protected:
    void SetUp() override {
        PreencheItens();
        retorno = std::make_unique<GListVRetorno>(
            0,
            [this](int, const QVariantList&, int codigo, int, int, bool&, int&, QString&) -> QVariant {
                if (codigo != RETORNO_SKIP_RECORD && codigo != RETORNO_DEFAULT_VALUE) codigos << codigo;
                return {};
            },
            &form);
        grade->SetListener(retorno.get());
        GListVLista* l = grade->Lista();
        l->Define(PropGrade::FullRowSelect, false);
        l->Define(PropGrade::ShowFilterBar, true);
        grade->SetAllowEdit(true);
        grade->SetAllowDelete(true);
        grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001' ORDER BY [Seq]"), 1);
        // The bar switched on from the grid menu takes every bound number column.
        l->Define(PropGrade::ShowSumBar, true);
        QApplication::setActiveWindow(janela.get());
        l->setFocus();
        QApplication::processEvents();
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(QApplication::focusWidget(), k, m); }
    // Centre of a cell, in the list viewport's coordinates.
    QPoint Celula(int linha, int coluna) {
        GListVLista* l = grade->Lista();
        const QRect r = l->RetanguloLinha(linha);
        const int x = int(l->ColumnLeft(coluna) / 15) + int(l->ColumnWidth(coluna) / 30);
        return QPoint(x, r.center().y()) + l->contentsRect().topLeft() - l->viewport()->geometry().topLeft();
    }
    QVariant Valor(const char* coluna, int seq) {
        return Coluna(QStringLiteral("SELECT \"%1\" FROM \"Itens da os\" WHERE \"Código da os\" = '00000001' AND \"Seq\" = ?")
                          .arg(QString::fromUtf8(coluna)),
                      {seq})
            .value(0);
    }

    std::unique_ptr<GListVRetorno> retorno;
    QList<int> codigos;
};

TEST_F(Tela, EditarUmaCelulaEDescerGravaALinha) {
    Clica(grade->Lista()->viewport(), Celula(1, Col("Quantidade")));
    EXPECT_EQ(grade->Row(), 1);
    EXPECT_EQ(grade->Col(), Col("Quantidade"));
    Tecla(Qt::Key_F2);
    ASSERT_TRUE(grade->PreEditing());
    ASSERT_NE(grade->EditorCelula(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), grade->EditorCelula());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10"));
    EXPECT_EQ(grade->Status(), 3);
    Tecla(Qt::Key_Down);
    EXPECT_FALSE(grade->Editing());
    EXPECT_EQ(grade->Row(), 2);
    EXPECT_EQ(codigos, (QList<int>{0, 3, 23, 2}));
    EXPECT_EQ(Valor("Quantidade", 2).toDouble(), 10);
    EXPECT_EQ(grade->TextoAgregado(Col("Quantidade"), 0), QStringLiteral("14,000")) << "2 + 10 + 1 + 1";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(Tela, EscDescartaADigitacao) {
    Clica(grade->Lista()->viewport(), Celula(0, Col("Descrição")));
    Tecla(Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xyz"));
    EXPECT_TRUE(grade->Editing());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(grade->Editing());
    EXPECT_EQ(grade->TextoCelula(0, Col("Descrição")), QStringLiteral("PASTILHA DE FREIO"));
    EXPECT_EQ(Valor("Descrição", 1).toString(), QStringLiteral("PASTILHA DE FREIO"));
    EXPECT_TRUE(form.eventos.contains(QStringLiteral("CancelEdit 0")));
}

TEST_F(Tela, MarcarNaBarraLateralEApertarDeleteExclui) {
    GListVBarraLateral* barra = grade->Lista()->BarraLateral();
    Clica(barra, QPoint(10, barra->TopoLinha(2) + 5));
    EXPECT_EQ(grade->SelectedRowsCount(), 1);
    grade->Lista()->CaixaSelecao()->setFocus();
    Tecla(Qt::Key_Delete);
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Seq\" FROM \"Itens da os\" WHERE \"Código da os\" = '00000001' ORDER BY \"Seq\"")),
              (QVariantList{1, 2, 4}));
    EXPECT_EQ(grade->ListCount(), 3);
    EXPECT_EQ(codigos, QList<int>{1}) << "BeforeDeleteRecord reaches the callback";
}

TEST_F(Tela, CtrlCliqueNoTituloOrdena) {
    GListVLista* l = grade->Lista();
    const QPoint titulo(int(l->ColumnLeft(Col("Descrição")) / 15) + 20, (l->CaptionBarHeight() + l->HeaderHeightFull()) / 30);
    Clica(l->Cabecalho(), titulo, Qt::ControlModifier);
    EXPECT_EQ(Textos(Col("Descrição")).first(), QStringLiteral("FILTRO DE AR"));
    Clica(l->Cabecalho(), titulo, Qt::ControlModifier);
    EXPECT_EQ(Textos(Col("Descrição")).first(), QStringLiteral("PASTILHA DE FREIO"));
}

// The table behind the grid gone (another station's change): sorting by its title says why once
// and leaves the grid empty, and drawing the grid afterwards reads nothing from the failed read.
TEST_F(Tela, OrdenarSemATabelaDizPorqueEDeixaAGradeVazia) {
    Executa(QStringLiteral("ALTER TABLE \"Itens da os\" RENAME TO \"Itens antigos\""));
    GListVLista* l = grade->Lista();
    const QPoint titulo(int(l->ColumnLeft(Col("Descrição")) / 15) + 20,
                        (l->CaptionBarHeight() + l->HeaderHeightFull()) / 30);
    Clica(l->Cabecalho(), titulo, Qt::ControlModifier);
    EXPECT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
    EXPECT_EQ(grade->ListCount(), 0);
    EXPECT_NO_THROW(l->grab());
    EXPECT_NO_THROW(QApplication::processEvents());
}

// The form reads the grid's rows again with a statement that lacks a column the grid shows: the
// grid paints, that column empty and the others as before, and says once which field its rows
// lack, however often it paints; rows read with the field again fill the column again.
TEST_F(Tela, LinhasSemUmaColunaDaGradePintamEDizemUmaVez) {
    GListVLista* l = grade->Lista();
    const QStringList descricoes = Textos(Col("Descrição"));
    const QStringList quantidades = Textos(Col("Quantidade"));
    ASSERT_EQ(descricoes.size(), 4);
    QString sql = QStringLiteral("SELECT [Código da os], [Seq], [Quantidade] FROM [Itens da os] WHERE "
                                 "[Código da os] = '00000001' ORDER BY [Seq]");
    grade->RecordSet()->OpenRecordSet(sql);
    for (int vez = 1; vez <= 3; ++vez) {
        EXPECT_NO_THROW(l->grab());
        EXPECT_NO_THROW(l->viewport()->repaint());
        QApplication::processEvents();
    }
    ASSERT_EQ(erros.size(), 1) << erros.join(u'\n').toStdString();
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("3265 "))) << erros[0].toStdString();
    EXPECT_TRUE(erros[0].contains(QStringLiteral("Descrição"))) << erros[0].toStdString();
    EXPECT_FALSE(erros[0].contains(QStringLiteral("Quantidade"))) << erros[0].toStdString();
    EXPECT_EQ(Textos(Col("Descrição")), QStringList(4, QString()));
    EXPECT_EQ(Textos(Col("Quantidade")), quantidades);

    sql = QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001' ORDER BY [Seq]");
    grade->RecordSet()->OpenRecordSet(sql);
    EXPECT_NO_THROW(l->grab());
    QApplication::processEvents();
    EXPECT_EQ(Textos(Col("Descrição")), descricoes);
    EXPECT_EQ(erros.size(), 1);
}

// A statement the grid cannot open leaves it with no rows: painting it reads nothing from the
// closed recordset.
TEST_F(Tela, AberturaQueFalhaDeixaAGradeSemLinhas) {
    EXPECT_THROW(grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Itens que não existem]"), 1), GErro);
    EXPECT_EQ(grade->ListCount(), 0);
    EXPECT_NO_THROW(grade->Lista()->grab());
    QApplication::processEvents();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(Tela, DigitarNaBarraDeFiltroFiltraAoApertarEnter) {
    QLineEdit* caixa = grade->Lista()->CaixaFiltro(Col("Descrição"));
    ASSERT_NE(caixa, nullptr);
    ASSERT_TRUE(caixa->isVisible());
    caixa->setFocus();
    QTest::keyClicks(caixa, QStringLiteral("filtro"));
    QTest::keyClick(caixa, Qt::Key_Return);
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{"FILTRO DE AR"});
    EXPECT_EQ(grade->TextoAgregado(Col("Subtotal"), 0), QStringLiteral("58,00")) << "the totals follow the filter";
}

} // namespace
