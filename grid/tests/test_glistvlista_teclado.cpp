// The list view's keys, clicks, focus and selection, driven offscreen on real widgets.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "CasaTemporaria.h"
#include "GListVLista.h"
#include "RelogioFixo.h"
#include "Recursos.h"
#include "test_glistvlista_fonte.h"

using namespace zorv;
using zorv::teste::FonteTeste;

namespace {

// A data side whose save of the insert row adds the row, as the recordset does.
class FonteQueSalva : public FonteTeste {
public:
    // Reads whether the insert row was being edited before the base call, which clears editing. A
    // save the base does not refuse then adds the row and tells the list the count changed: 5 rows
    // become 6.
    bool EndRowEdit(bool salva, bool fecha) override {
        const bool eraInsercao = editing && insercao && lista->Row() == linhas;
        const bool fica = FonteTeste::EndRowEdit(salva, fecha);
        if (!fica && salva && eraInsercao) {
            ++linhas;
            lista->ContagemMudou();
        }
        return fica;
    }
};

// Fixture: a list 260 px high, with a line edit and a push button below it as focus targets
// outside the list.
class Teclado : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        ASSERT_TRUE(AbreArquivoRecursos());
        janela = std::make_unique<QWidget>();
        janela->resize(420, 320);
        lista = new GListVLista(janela.get());
        lista->setGeometry(0, 0, 420, 260);
        fora = new QLineEdit(janela.get());
        fora->setGeometry(0, 270, 100, 20);
        botao = new QPushButton(QStringLiteral("Salvar"), janela.get());
        botao->setGeometry(120, 270, 80, 20);
        fonte.lista = lista;
    }
    void TearDown() override {
        janela.reset();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    // Four columns, the fourth of type 1; the cursor starts at row 0, column 1 and the event log
    // is cleared, so only the test's own keys are logged.
    void Monta(int linhas, bool linhaInteira = false) {
        for (int c = 1; c <= 4; ++c)
            fonte.AdicionaColuna(QStringLiteral("Col%1").arg(c), c == 4 ? 1 : 0);
        fonte.linhas = linhas;
        lista->DefineFonte(&fonte);
        lista->Define(PropGrade::FullRowSelect, linhaInteira);
        janela->show();
        QApplication::setActiveWindow(janela.get());
        lista->setFocus();
        QApplication::processEvents();
        lista->SelectRow(0);
        lista->SetCol(1);
        fonte.eventos.clear();
    }
    void Tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Keys go to whatever has focus: the list, its editor or a filter box.
        QTest::keyClick(QApplication::focusWidget(), k, m);
    }
    // Centre of a cell in the list window's coordinates.
    QPoint Celula(int linha, int coluna) {
        const QPoint o = lista->contentsRect().topLeft();
        const QRect r = lista->RetanguloLinha(linha);
        // Column middle: left edge plus half the width, both from twips at 15 per pixel; the
        // offset moves the point into the viewport that the clicks target.
        const int x = int(lista->ColumnLeft(coluna) / 15) + int(lista->ColumnWidth(coluna) / 30);
        return QPoint(x, r.center().y()) + o - lista->viewport()->geometry().topLeft();
    }
    // F2 only opens pre-edit; setting the flags by hand puts the data side into full editing
    // without typing.
    void EditaCelula() {
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(fonte.preEditing);
        fonte.editing = true;
        fonte.preEditing = false;
    }

    teste::CasaTemporaria casa;
    // The program clock, pinned: the click rules read its seconds of the day.
    teste::RelogioFixo relogio{QDateTime(QDate(2024, 3, 1), QTime(0, 1, 40))};
    FonteQueSalva fonte;
    std::unique_ptr<QWidget> janela;
    GListVLista* lista = nullptr;
    QLineEdit* fora = nullptr;
    QPushButton* botao = nullptr;
};

// Each key yields KeyDown, KeyPress and KeyUp with one code; keypad comma and keypad period give
// the same code.
TEST_F(Teclado, KeyPressRecebeOCodigoDaTecla) {
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mods;
        int codigo;
    };
    const Caso casos[] = {{Qt::Key_1, Qt::KeypadModifier, 97},
                          {Qt::Key_Comma, Qt::KeypadModifier, 110},
                          {Qt::Key_Period, Qt::KeypadModifier, 110},
                          {Qt::Key_A, Qt::NoModifier, 65}};
    Monta(5);
    for (const Caso& c : casos) {
        fonte.eventos.clear();
        Tecla(c.tecla, c.mods);
        EXPECT_EQ(fonte.eventos, QStringList({QStringLiteral("KeyDown %1").arg(c.codigo),
                                              QStringLiteral("KeyPress %1").arg(c.codigo),
                                              QStringLiteral("KeyUp %1").arg(c.codigo)}));
    }
}

TEST_F(Teclado, TeclasEngolidasNaoGeramKeyPress) {
    Monta(5);
    // Ctrl+Space gives KeyDown and KeyUp with 32 but no KeyPress.
    Tecla(Qt::Key_Space, Qt::ControlModifier);
    // The Ctrl key itself comes as a key of its own.
    EXPECT_EQ(fonte.eventos.filter(QStringLiteral(" 32")),
              QStringList({QStringLiteral("KeyDown 32"), QStringLiteral("KeyUp 32")}));

    lista->SelectRow(4);
    fonte.eventos.clear();
    // On the last of 5 rows, Page Down leaves the row as it is and gives no KeyPress.
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(lista->Row(), 4);
    EXPECT_EQ(fonte.eventos, QStringList({QStringLiteral("KeyDown 34"), QStringLiteral("KeyUp 34")}));
}

// From row 0, column 1: two Downs reach row 2 with ItemSelect, two Rights reach column 3, and
// Ctrl+End and Ctrl+Home jump to columns 4 and 1.
TEST_F(Teclado, SetasMovemLinhaEColuna) {
    Monta(30);
    Tecla(Qt::Key_Down);
    Tecla(Qt::Key_Down);
    EXPECT_EQ(lista->Row(), 2);
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("ItemSelect 2")));
    Tecla(Qt::Key_Up);
    EXPECT_EQ(lista->Row(), 1);
    Tecla(Qt::Key_Right);
    Tecla(Qt::Key_Right);
    EXPECT_EQ(lista->Col(), 3);
    Tecla(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(lista->Col(), 4);
    Tecla(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(lista->Col(), 1);
    // Page Down goes through the list's own moves: the last row on the page, no ItemSelect.
    fonte.eventos.clear();
    Tecla(Qt::Key_PageDown);
    EXPECT_EQ(lista->Row(), lista->LastVisibleRow());
    EXPECT_FALSE(fonte.eventos.join(',').contains(QStringLiteral("ItemSelect")));
    Tecla(Qt::Key_Home);
    EXPECT_EQ(lista->Row(), 0);
}

// F2 opens the editor with focus in it; Esc ends the edit without saving and closes it, and the
// holder hides.
TEST_F(Teclado, F2AbreOEditorEEscFecha) {
    Monta(5);
    Tecla(Qt::Key_F2);
    EXPECT_TRUE(fonte.preEditing);
    ASSERT_TRUE(fonte.editor);
    EXPECT_TRUE(fonte.editor->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), fonte.editor.data());
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(fonte.preEditing);
    EXPECT_EQ(fonte.encerramentos.last(), qMakePair(false, true));
    EXPECT_FALSE(lista->SuporteEditor()->isVisible());
}

// F2 opens nothing with FullRowSelect on, nor with Locked on.
TEST_F(Teclado, F2NaoAbreComLinhaInteiraNemTravada) {
    Monta(5, true);
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(fonte.preEditing);
    lista->Define(PropGrade::FullRowSelect, false);
    lista->Define(PropGrade::Locked, true);
    Tecla(Qt::Key_F2);
    EXPECT_FALSE(fonte.preEditing);
}

// With 5 rows and an insert row, row 5 is the insert row. Enter saves without closing,
// FonteQueSalva grows to 6 rows, and with NavigationAddMode set to 3 the cursor goes to the new
// insert row 6, LastMove 3.
TEST_F(Teclado, EnterNaLinhaDeInsercaoSegueANavegacao) {
    fonte.insercao = true;
    fonte.dados[QStringLiteral("NavigationAddMode")] = 3;
    Monta(5);
    lista->SelectRow(5);
    EditaCelula();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(fonte.encerramentos.first(), qMakePair(true, false));
    EXPECT_EQ(fonte.linhas, 6);
    EXPECT_EQ(lista->Row(), 6);
    EXPECT_EQ(lista->LastMove(), 3);
}

// With no navigation set, Enter moves the cursor in the last direction taken: right first, then,
// after Ctrl+Left, left, leaving LastMove 0.
TEST_F(Teclado, EnterSemNavegacaoRepeteOUltimoMovimento) {
    Monta(5);
    lista->SetCol(2);
    EditaCelula();
    Tecla(Qt::Key_Return);
    EXPECT_EQ(lista->Col(), 3); // the first move is to the right
    Tecla(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(lista->Col(), 2);
    Tecla(Qt::Key_Return);
    EXPECT_EQ(lista->Col(), 1);
    EXPECT_EQ(lista->LastMove(), 0);
}

// Ctrl+Left or Ctrl+Right during an edit saves without closing; on the first or last column the
// row stays.
TEST_F(Teclado, ExtremosDuranteAEdicaoSalvamENaoMudamALinha) {
    Monta(3);
    EditaCelula();
    Tecla(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(fonte.encerramentos, (QList<QPair<bool, bool>>{{true, false}}));
    EXPECT_EQ(lista->Row(), 0);
    EXPECT_EQ(lista->Col(), 1);

    lista->SelectRow(2);
    lista->SetCol(4);
    fonte.encerramentos.clear();
    EditaCelula();
    Tecla(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(fonte.encerramentos, (QList<QPair<bool, bool>>{{true, false}}));
    EXPECT_EQ(lista->Row(), 2);
}

// A refused validation holds the column, and an end of edit that keeps editing holds the row.
TEST_F(Teclado, ValidacaoRecusadaSeguraOCursor) {
    Monta(3);
    EditaCelula();
    fonte.ficaAoValidar = true;
    Tecla(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(lista->Col(), 1);
    fonte.ficaAoEncerrar = true;
    Tecla(Qt::Key_Down);
    EXPECT_EQ(lista->Row(), 0);
}

// From the selection box, Up on row 0 moves focus to the current column's filter box, and Down
// comes back to row 0.
TEST_F(Teclado, AcimaNaPrimeiraLinhaVaiParaOFiltro) {
    Monta(5);
    lista->Define(PropGrade::ShowFilterBar, true);
    lista->SetCol(2);
    lista->CaixaSelecao()->setFocus();
    Tecla(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), lista->CaixaFiltro(2));
    // Down from the filter box comes back to the rows.
    Tecla(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), lista->CaixaSelecao());
    EXPECT_EQ(lista->Row(), 0);
}

// Column 4 hidden makes column 3 the last shown: Right at the end of its filter wraps to column 1,
// and Left from there wraps back.
TEST_F(Teclado, DireitaNoFimDoFiltroDaUltimaColunaVoltaAPrimeira) {
    Monta(5);
    fonte.colunas[3].d.Oculta = true; // the last column in Columns is hidden
    lista->ColunasMudaram();
    lista->Define(PropGrade::ShowFilterBar, true);
    lista->FocaFiltro(3);
    ASSERT_EQ(QApplication::focusWidget(), lista->CaixaFiltro(3));
    Tecla(Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), lista->CaixaFiltro(1));
    Tecla(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), lista->CaixaFiltro(3));
}

// With 4 rows and an insert row, the last item is row 3; next reaches insert row 4 and reports it,
// previous returns to 3.
TEST_F(Teclado, UltimoItemEProximoComLinhaDeInsercao) {
    fonte.insercao = true;
    Monta(4);
    lista->SelectLastItem();
    EXPECT_EQ(lista->Row(), 3);
    lista->SelectNextItem();
    EXPECT_EQ(lista->Row(), 4);
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("SkipInsercao 4")));
    lista->SelectPreviousItem();
    EXPECT_EQ(lista->Row(), 3);
}

// A single click picks the cell and logs ItemClick but opens no editor.
TEST_F(Teclado, CliquesNaListaEscolhemCelulaEAbremOEditor) {
    Monta(10);
    teste::Clica(lista->viewport(), Celula(3, 2));
    EXPECT_EQ(lista->Row(), 3);
    EXPECT_EQ(lista->Col(), 2);
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("ItemClick 3")));
    EXPECT_FALSE(fonte.preEditing);

    // A second click on the selection box within a second opens the editor; later it does not.
    relogio.Avanca(2);
    teste::Clica(lista->CaixaSelecao(), QPoint(5, 5));
    EXPECT_FALSE(fonte.preEditing);
    teste::Clica(lista->viewport(), Celula(4, 2));
    relogio.Avanca(0.5);
    teste::Clica(lista->CaixaSelecao(), QPoint(5, 5));
    EXPECT_TRUE(fonte.preEditing);
}

// A double click opens the editor even though FullRowSelect blocks F2.
TEST_F(Teclado, DuploCliqueAbreOEditorMesmoComLinhaInteira) {
    Monta(10, true);
    teste::Mouse(lista->viewport(), QEvent::MouseButtonDblClick, Celula(2, 3));
    EXPECT_TRUE(fonte.preEditing);
}

// With HideSelect, a click below the last of 3 rows clears row and column and parks the selection
// box left of the screen.
TEST_F(Teclado, HideSelectCliqueForaDasLinhasLimpaAColuna) {
    Monta(3);
    lista->Define(PropGrade::HideSelect, true);
    const QPoint abaixo(Celula(2, 2).x(), lista->viewport()->height() - 3);
    teste::Clica(lista->viewport(), abaixo);
    EXPECT_EQ(lista->Col(), -1);
    EXPECT_EQ(lista->Row(), -1);
    EXPECT_LT(lista->CaixaSelecao()->geometry().right(), 0); // no selection box on screen
}

// Picked rows come back 1-based in ascending order: |7|2| gives 3 then 8, and with nothing picked
// number 1 gives 0. Selecting an item clears the picks.
TEST_F(Teclado, NumerosDeLinhasEColunasEscolhidas) {
    Monta(10);
    EXPECT_EQ(lista->GetColNumber(1), 1);
    EXPECT_EQ(lista->GetSelectedRowNumber(1), 0);
    lista->DefineSelectedRows(QStringLiteral("|7|2|"));
    EXPECT_EQ(lista->GetSelectedRowNumber(1), 3);
    EXPECT_EQ(lista->GetSelectedRowNumber(2), 8);
    EXPECT_EQ(lista->SelectedRowsCount(), 2);
    lista->SelecionaItem(5);
    EXPECT_EQ(lista->SelectedRows(), QString());
}

// Focus on a registered button keeps the edit open and focus comes back inside the list; focus on
// the line edit saves and closes the edit, and the list loses focus.
TEST_F(Teclado, FocoEmBotaoRegistradoNaoEncerraAEdicao) {
    Monta(5);
    lista->AddControlIgnoreFocus(botao);
    EditaCelula();
    botao->setFocus();
    EXPECT_TRUE(fonte.encerramentos.isEmpty());
    EXPECT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));

    fora->setFocus();
    EXPECT_EQ(fonte.encerramentos, (QList<QPair<bool, bool>>{{true, true}}));
    EXPECT_FALSE(lista->HasFocus());
}

// If ending the edit is refused when focus leaves, the list takes the focus back.
TEST_F(Teclado, EdicaoRecusadaAoSairTomaOFocoDeVolta) {
    Monta(5);
    EditaCelula();
    fonte.ficaAoEncerrar = true;
    fora->setFocus();
    EXPECT_TRUE(lista->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(lista->HasFocus());
}

// Delete asks the data side to delete only while no cell is being edited.
TEST_F(Teclado, DeleteExcluiSemEdicao) {
    Monta(5);
    Tecla(Qt::Key_Delete);
    EXPECT_TRUE(fonte.eventos.contains(QStringLiteral("Delete")));
    EditaCelula();
    fonte.eventos.clear();
    Tecla(Qt::Key_Delete);
    EXPECT_FALSE(fonte.eventos.contains(QStringLiteral("Delete")));
}

} // namespace
