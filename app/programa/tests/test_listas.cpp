// A field's drop-down list opened by a click on its button shows up to eight rows whole, every
// column whole with its title, and lies on the screen: the receivables' customer (a look-up over
// the customers, more of them than the list shows) and a short value list (its situation).
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include "GAreaMDI.h"
#include "GListVLista.h"
#include "ModeloCadastro.h"
#include "ProgramaTeste.h"
#include "frmContasrc.h"
#include "frmGMCale.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Number of rows a list should show whole. The customer case expects exactly this many because it
// has 12 customers. Problemas uses it as the row count up to which no scrolling is allowed.
constexpr int kLinhasDaLista = 8;

// Fixture for the list tests: Problemas checks an open list's layout, and ListaAberta finds a list
// that was opened without going through its field.
class Listas : public ProgramaTeste {
protected:
    // What is wrong with the list the field's button opened.
    static QStringList Problemas(frmGMCale* lista, int linhasEsperadas) {
        // One message is added per failed check, so an empty result means the list passed. The
        // tests join the messages with '|' in the failure output.
        QStringList p;
        QTableWidget* g = lista->grdListaG;
        // A row counts as whole only when its first-column rectangle is non-empty and lies
        // entirely inside the viewport. A row cut by the bottom edge, or scrolled away, is not
        // counted.
        int inteiras = 0;
        for (int r = 0; r < g->rowCount(); ++r) {
            const QRect linha = g->visualItemRect(g->item(r, 0));
            if (!linha.isEmpty() && g->viewport()->rect().contains(linha)) ++inteiras;
        }
        // The count must match exactly, so both too many and too few fail. With 12 customers and 8
        // expected, a list that shows 9 whole rows is reported.
        if (inteiras != linhasEsperadas) p << QStringLiteral("%1 rows shown whole, not %2").arg(inteiras).arg(linhasEsperadas);
        // Sums the widths of visible columns only; the total is compared with the viewport width
        // after the loop.
        int largura = 0;
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            largura += g->columnWidth(c);
            // A column without a header item counts an empty title, so only its widest cell sets
            // what it needs.
            const QString titulo = g->horizontalHeaderItem(c) ? g->horizontalHeaderItem(c)->text() : QString();
            // The header text is measured in the header's font. Each cell is then measured in the
            // grid's font, and the widest of these sets the need.
            int precisa = g->horizontalHeader()->fontMetrics().horizontalAdvance(titulo);
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->item(r, c)) precisa = std::max(precisa, g->fontMetrics().horizontalAdvance(g->item(r, c)->text()));
            // Six pixels of margin are required. For example, a title 80 wide with a widest cell
            // 120 wide needs 126, so a column 125 wide is reported as cut.
            if (g->columnWidth(c) < precisa + 6) p << QStringLiteral("column %1 cut: %2 < %3").arg(titulo).arg(g->columnWidth(c)).arg(precisa + 6);
        }
        // Visible columns wider in total than the viewport would need horizontal scrolling.
        if (largura > g->viewport()->width()) p << QStringLiteral("columns %1 wide in %2").arg(largura).arg(g->viewport()->width());
        // The grid must start at the list's origin and be one pixel smaller in each direction. For
        // example, a 300x200 list needs a grid at (0,0) sized 299x198... more exactly, QRect(0, 0,
        // 299, 199).
        if (g->geometry() != QRect(0, 0, lista->width() - 1, lista->height() - 1))
            p << QStringLiteral("grid %1x%2 in a list %3x%4")
                     .arg(g->width())
                     .arg(g->height())
                     .arg(lista->width())
                     .arg(lista->height());
        // Only checked when every row fits within kLinhasDaLista; a positive scrollbar maximum
        // means the grid could still scroll.
        if (g->rowCount() <= kLinhasDaLista && g->verticalScrollBar()->maximum() > 0) p << QStringLiteral("scrolls though every row fits");
        // The frame geometry includes the window frame, and it must lie inside the available area
        // of the list's own screen.
        if (!lista->screen()->availableGeometry().contains(lista->frameGeometry())) p << QStringLiteral("off the screen");
        return p;
    }
    // Returns the first visible top-level frmGMCale in topLevelWidgets() order, or nullptr when
    // none is visible.
    static frmGMCale* ListaAberta() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmGMCale*>(w); l && l->isVisible()) return l;
        return nullptr;
    }
};
// Runs the suite once, on the SQLite engine only.
INSTANTIATE_TEST_SUITE_P(SQLite, Listas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Listas, ListaMostraOitoLinhasEColunasInteiras) {
    // Inserts customers 90001 to 90012, zero-padded to 8 digits (90001 becomes "00090001"). Twelve
    // rows is more than the list shows, and the long names push the name column's width.
    for (int i = 1; i <= 12; ++i)
        Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
            {QStringLiteral("%1").arg(90000 + i, 8, 10, QLatin1Char('0')),
             QStringLiteral("CLIENTE DE NOME BEM COMPRIDO NUMERO %1").arg(i)});
    // processEvents lets the form opened by the menu action become the active one before
    // FormAtivoWidget reads it.
    janela->Menu(QStringLiteral("Menu_580(0)"))->trigger();
    QApplication::processEvents();
    auto* contas = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
    ASSERT_NE(contas, nullptr);
    QTest::keyClick(janela.get(), Qt::Key_I, Qt::ControlModifier);
    QApplication::processEvents();
    // Each case holds the field index, the button's object name, and the rows expected whole. The
    // customer case expects the full 8 because there are more customers than that; the situation
    // value list expects 3.
    const struct {
        int campo;
        const char* botao;
        int linhas;
    } casos[] = {{frmContasrc::CpCliente, "bottxtCampo9(2)", kLinhasDaLista}, {frmContasrc::CpSituacao, "bottxtCampo8(2)", 3}};
    for (const auto& c : casos) {
        // findChild searches the whole form recursively by object name.
        auto* botao = contas->findChild<QWidget*>(QString::fromLatin1(c.botao));
        ASSERT_NE(botao, nullptr) << c.botao;
        QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        QApplication::processEvents();
        // The list is taken from the field itself rather than from ListaAberta, so this checks the
        // list belonging to that field.
        frmGMCale* lista = contas->txtCampoTab(c.campo)->vgfrmGMCale();
        ASSERT_TRUE(lista && lista->isVisible()) << c.botao;
        // Problemas only reads the widgets, so the second call that builds the message gives the
        // same result as the first.
        EXPECT_TRUE(Problemas(lista, c.linhas).isEmpty()) << c.botao << ": " << Problemas(lista, c.linhas).join(u'|').toStdString();
        // Esc closes the list, as it does under the hand.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // Escape goes to whichever widget holds focus after the list opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(lista->isVisible()) << c.botao;
        // Offscreen no window manager hands the activation back to the main window.
        QApplication::setActiveWindow(janela.get());
    }
}

// A look-up of a single row, opened by F4 in its field or grid cell: the list's grid fills the
// list, every column with its title and its value whole.
TEST_P(Listas, ListaDeUmaLinhaMostraTitulosEValoresInteiros) {
    // A single customer whose accented name tests the width measured for non-ASCII text.
    Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") "
                       "VALUES ('00090001', 'JOSÉ ANTÔNIO CONCEIÇÃO DA SILVA')"));
    Sql(QStringLiteral("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
                       "VALUES ('0000001', 'AUTO PEÇAS CENTRAL LTDA')"));
    Sql(QStringLiteral("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('MERCEDES-BENZ')"));
    // Each case gives a trace name, the menu action that opens the form, and a field object name.
    const struct {
        const char* nome;
        const char* menu;
        const char* campo; // the field clicked on a new record; empty: the vehicles grid's "Marca"
    } casos[] = {{"Orçamento, Cliente", "Menu_309(2)", "txtCp(1)"},
                 {"Nota de entrada, Fornecedor", "Menu_309(1)", "txtCp(1)"},
                 {"Clientes, Marca do veículo", "Menu_309(4)", ""}};
    for (const auto& c : casos) {
        // SCOPED_TRACE tags every failure inside this pass with the case name.
        SCOPED_TRACE(c.nome);
        janela->Menu(QString::fromLatin1(c.menu))->trigger();
        QApplication::processEvents();
        auto* form = dynamic_cast<ModeloCadastro*>(janela->FormAtivoWidget());
        ASSERT_NE(form, nullptr);
        // An empty field name selects the branch that uses the vehicles grid instead.
        if (*c.campo) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::ControlModifier);
            QApplication::processEvents();
            auto* campo = form->findChild<QWidget*>(QString::fromLatin1(c.campo));
            ASSERT_NE(campo, nullptr);
            QTest::mouseClick(campo, Qt::LeftButton, {}, campo->rect().center());
        } else {
            // value(0) returns a null pointer when the form has no grid, which the next assertion
            // catches.
            GListV* veiculos = form->Grid().value(0);
            ASSERT_NE(veiculos, nullptr);
            // Column indices run from 1, and marca stays 0 when no column is titled "Marca". If
            // several columns match, the last one wins.
            int marca = 0;
            for (int i = 1; i <= veiculos->Columns().Count(); ++i)
                if (veiculos->Columns().Item(i)->Title() == QStringLiteral("Marca")) marca = i;
            ASSERT_GT(marca, 0);
            // Clicks the centre of the last row's "Marca" cell.
            QTest::mouseClick(veiculos->Lista()->viewport(), Qt::LeftButton, {},
                              veiculos->Lista()->CentroCelula(veiculos->ItemCount() - 1, marca));
        }
        QApplication::processEvents();
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // F4 on the focused field or cell opens its look-up list.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
        QApplication::processEvents();
        frmGMCale* lista = ListaAberta();
        ASSERT_NE(lista, nullptr);
        // A single-row look-up must show exactly one whole row.
        EXPECT_TRUE(Problemas(lista, 1).isEmpty()) << Problemas(lista, 1).join(u'|').toStdString();
        // Falls back to the list itself when nothing holds focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : lista, Qt::Key_Escape);
        QApplication::processEvents();
        QApplication::setActiveWindow(janela.get());
        // Set to No before closing, so any question raised by closing a record gets No.
        resposta = RESPOSTA_NAO;
        // Closing every subwindow lets the next case open its form fresh.
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// A grid cell's list, opened by typing into the cell and F4: every make, no scrolling.
TEST_P(Listas, ListaDaCelulaMostraTodasAsLinhasSemRolar) {
    // Five makes, fewer than kLinhasDaLista, so the list must show all of them with no scrollbar.
    const char* const marcas[] = {"FIAT", "VOLKSWAGEN", "CHEVROLET", "FORD", "RENAULT"};
    for (const char* m : marcas)
        Sql(QStringLiteral("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES (?)"), {QString::fromLatin1(m)});
    Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00090001', 'ANA')"));
    GListV* veiculos = GradeDeVeiculos();
    ASSERT_NE(veiculos, nullptr);
    int marca = 0;
    for (int i = 1; i <= veiculos->Columns().Count(); ++i)
        if (veiculos->Columns().Item(i)->Title() == QStringLiteral("Marca")) marca = i;
    ASSERT_GT(marca, 0);
    // A null point fails the test before any click is made.
    const QPoint celula = veiculos->Lista()->CentroCelula(veiculos->ItemCount() - 1, marca);
    ASSERT_FALSE(celula.isNull());
    QTest::mouseClick(veiculos->Lista()->viewport(), Qt::LeftButton, {}, celula);
    QApplication::processEvents();
    // Typing "F" into the cell before F4 opens the cell's list; the test still expects all five
    // makes.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("F"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
    QApplication::processEvents();
    frmGMCale* lista = ListaAberta();
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(Problemas(lista, 5).isEmpty()) << Problemas(lista, 5).join(u'|').toStdString();
}

} // namespace
