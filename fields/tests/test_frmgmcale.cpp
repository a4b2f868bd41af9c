/*
 * Tests a drop-down window (frmGMCale) that a field opens either as a month calendar or as a list
 * of rows from a table, a fixed item list or a search statement. The DropDown fixture builds a
 * shown owner form and writes five Clientes rows into a SQLite file through a raw connection. It
 * then reopens that file through GConnection and GDataBase so that lists read it through
 * FonteListaBanco. Each test pairs a CampoTeste, which plays the field and reports its text, focus
 * calls and lookup settings, with a window made by Cria, and the window writes choices back
 * through CampoTransferencia. The order is Cria to link field and window, IniciaCale to choose the
 * mode, then the column setup, and finally Remonta and Exibe to load and show.
 */
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "CampoTransferencia.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "FonteListaBanco.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "LiteralSQL.h"
#include "RelogioFixo.h"
#include "StringConexao.h"
#include "TipoBanco.h"
#include "Twips.h"
#include "VbDate.h"
#include "frmGMCale.h"

using namespace zorv;

namespace {

// A field as the drop-down sees it: a real line edit with the lookup settings a form gives.
class CampoTeste : public CampoTransferencia {
public:
    // The edit is parented to the form, so the form deletes it; CampoTeste never deletes it.
    explicit CampoTeste(QWidget* form) : edit(new QLineEdit(form)) {}
    QString Text() const override { return edit->text(); }
    void SetText(const QString& texto) override { edit->setText(texto); }
    // A simple list's value is its row: the row's text goes to the control.
    void SetValue(const QVariant& valor) override {
        // With listed fields, no bound column and a linked window, the value is a row index, and
        // the row's tab-joined columns are rejoined with the program separator. For example, a row
        // "A\tB" becomes "A", separator, "B". Any other case writes the value's string.
        if (!listFields.isEmpty() && boundColumn.isEmpty() && janela) {
            QString t = janela->List(valor.toInt());
            SetText(t.replace(QLatin1Char('\t'), ctx().g_sep_campos));
        } else {
            SetText(valor.toString());
        }
    }
    QString Mask() const override { return mascara; }
    // Both counters only count calls, so tests can check how often the window returned focus or
    // ran LostFocus.
    void SetFocus() override { ++focos; }
    void LostFocus() override { ++perdas; }
    void SetSel(int inicio, int tamanho) override { edit->setSelection(inicio, tamanho); }
    QString Source() const override { return source; }
    QString Filter() const override { return filter; }
    QString RelationValue() const override { return relationValue; }
    QString ListFields() const override { return listFields; }
    // An empty showFields falls back to listFields.
    QString ShowFields() const override { return showFields.isEmpty() ? listFields : showFields; }
    QString BoundColumn() const override { return boundColumn; }
    QString PesqSQLExpression() const override { return pesqSQL; }
    QString PesqFieldCapture() const override { return pesqCaptura; }
    FonteListaValores* DataBase() const override { return fonte; }

    QLineEdit* edit;
    // A QPointer reads null once the window is deleted, which SetValue relies on before calling
    // List.
    QPointer<frmGMCale> janela;
    // The tests assign these before opening the window, and each getter above returns one
    // unchanged.
    QString mascara, source, filter, relationValue, listFields, showFields, boundColumn, pesqSQL, pesqCaptura;
    // Cria sets this to the fixture's source; the field does not own it.
    FonteListaValores* fonte = nullptr;
    int focos = 0;
    int perdas = 0;
};

class DropDown : public ::testing::Test {
protected:
    void SetUp() override {
        // At 15 twips per pixel, twip sizes convert to whole pixels predictably. TearDown sets it
        // back to 0.
        FixaTwipsPorPixel(15);
        form = std::make_unique<QWidget>();
        form->setLayout(new QVBoxLayout);
        form->show();
        {
            // The raw connection lives in this block so that db and q are destroyed before
            // removeDatabase; Qt expects no object to still use a connection when it is removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("lista"));
            // The database file goes in the temporary folder that casa owns.
            db.setDatabaseName(casa.Arquivo(QStringLiteral("DADOS.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "CREATE TABLE Clientes (Código INTEGER PRIMARY KEY, Nome VARCHAR(40), Cidade VARCHAR(30), "
                "[Data Cadastro] TIMESTAMP)")));
            // Doubled apostrophes store D'Ávila and O'Brien. Only row 4 has the date 2024-02-29,
            // which the date-key test looks for, and rows 3 and 5 have NULL dates.
            const char* linhas[] = {"1, 'Ana', 'Recife', '2024-01-05 00:00:00'",
                                    "2, 'D''Ávila', 'Olinda', '2023-11-30 00:00:00'",
                                    "3, 'Abel', 'Recife', NULL", "4, 'Bruno', 'Natal', '2024-02-29 00:00:00'",
                                    "5, 'O''Brien', 'Natal', NULL"};
            // An ASSERT inside the loop ends SetUp at the first insert that fails.
            for (const char* l : linhas)
                ASSERT_TRUE(
                    q.exec(QStringLiteral("INSERT INTO Clientes VALUES (%1)").arg(QString::fromUtf8(l))));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("lista"));
        // The lists read the file as the program does: through the database's own dialect.
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->OpenConnection();
        // Cria gives each field the raw pointer to this source.
        fonte = std::make_unique<FonteListaBanco>(banco);
    }
    void TearDown() override {
        // The form goes first, taking the windows and edits created on it, so none of them
        // outlives the source they were given.
        form.reset();
        fonte.reset();
        // Restores the unset conversion so later suites do not inherit 15.
        FixaTwipsPorPixel(0);
    }

    // What the field does before it shows its drop-down.
    frmGMCale* Cria(CampoTeste& campo) {
        // The window is a child of the form, which owns and later deletes it.
        auto* janela = new frmGMCale(form.get());
        // The link runs both ways: the window writes to the field, and the field's SetValue reads
        // rows back from the window.
        janela->SetCtTransfer(&campo);
        campo.janela = janela;
        campo.fonte = fonte.get();
        return janela;
    }
    frmGMCale* Calendario(CampoTeste& campo, const QString& texto) {
        // The date mask and text are set before the window is linked and initialised, so it opens
        // on the month of this text.
        campo.mascara = QStringLiteral("99/99/9999");
        campo.SetText(texto);
        frmGMCale* janela = Cria(campo);
        // 1720/15 by 1545/15 is 114 by 103 pixels. The first test checks that Exibe replaces this
        // with a size that fits the grid.
        janela->resize(1720 / 15, 1545 / 15);
        janela->IniciaCale(frmGMCale::kCalendario);
        janela->Exibe();
        return janela;
    }
    // Returns the pixel centre of a calendar cell, with x taken from the column and y from the
    // row. For example, row 2, column 6 with column width w and row height h gives (6w + w/2, 2h +
    // h/2).
    static QPoint Celula(const frmGMCale* j, int linha, int coluna) {
        return {coluna * j->LarguraColuna() + j->LarguraColuna() / 2,
                linha * j->AlturaLinha() + j->AlturaLinha() / 2};
    }
    // A code field over Clientes: shows Nome and Cidade, binds Código, as BuildListColumns
    // prepares it.
    frmGMCale* ListaCodigo(CampoTeste& campo) {
        campo.source = QStringLiteral("Clientes");
        campo.boundColumn = QStringLiteral("Código");
        campo.listFields = QStringLiteral("Nome; Cidade");
        frmGMCale* janela = Cria(campo);
        // The first two fields are shown. Código is added with true, and that third column is the
        // one ListaCodigoComFiltroERelacao finds hidden.
        janela->IniciaCale(frmGMCale::kListaCodigo);
        janela->ClearFields();
        janela->AddField(QStringLiteral("Nome"), false);
        janela->AddField(QStringLiteral("Cidade"), false);
        janela->AddField(QStringLiteral("Código"), true);
        janela->SetOrder(QStringLiteral("Nome"));
        // At 200 by 150, the grid is 199 by 149, as RedimensionaPelaBorda checks.
        janela->resize(200, 150);
        return janela;
    }
    static void Abre(frmGMCale* janela) {
        // Reinitialises in the window's current mode, reloads the rows and shows them, so a test
        // can reopen a window after it closed.
        janela->IniciaCale(janela->OqMostrar);
        janela->Remonta();
        janela->Exibe();
    }
    static void Digita(frmGMCale* janela, const QString& teclas) {
        // Each character is sent as a key press to the grid, where the type-ahead search listens.
        for (const QChar c : teclas)
            QTest::keyClick(janela->grdListaG, c.toLatin1());
    }
    static void ClicaCelula(frmGMCale* janela, int linha, int coluna) {
        // The click goes to the viewport at the item's centre, because a scroll area receives its
        // mouse events through its viewport.
        const QRect r = janela->grdListaG->visualItemRect(janela->grdListaG->item(linha, coluna));
        QTest::mouseClick(janela->grdListaG->viewport(), Qt::LeftButton, {}, r.center());
    }
    static void Desativa(QWidget* janela) {
        // Sending the event directly acts as losing activation without any real window taking
        // focus.
        QEvent e(QEvent::WindowDeactivate);
        QApplication::sendEvent(janela, &e);
    }

    // casa is declared first, so it is destroyed last, after the connection that uses its file.
    teste::CasaTemporaria casa;
    // The calendar opens on the program clock's today when the field holds no date.
    teste::RelogioFixo relogio{QDateTime(QDate(2031, 7, 4), QTime(9, 30))};
    std::unique_ptr<QWidget> form;
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<FonteListaBanco> fonte;
};

} // namespace

TEST_F(DropDown, CalendarioTitulosENavegacao) {
    CampoTeste campo(form.get());
    frmGMCale* j = Calendario(campo, QStringLiteral("15/01/2024"));
    EXPECT_EQ(j->TituloCalendario(), QStringLiteral("jan/2024"));
    EXPECT_EQ(j->IniciaisSemana(), QStringLiteral("DSTQQSS"));
    // There are 7 weekday columns and 8 rows: the title, the weekday initials and six rows of
    // days, plus one pixel.
    EXPECT_EQ(j->width(), 7 * j->LarguraColuna() + 1);
    EXPECT_EQ(j->height(), 8 * j->AlturaLinha() + 1);

    // The previous-month button on January goes to December of the year before; it shows
    // pressed while the mouse is down.
    QTest::mousePress(j, Qt::LeftButton, {}, Celula(j, 0, 0));
    // The month changes on the press itself, so the title already reads dez/2023 before the
    // release.
    EXPECT_TRUE(j->BotaoPressionado(0));
    EXPECT_EQ(j->TituloCalendario(), QStringLiteral("dez/2023"));
    QTest::mouseRelease(j, Qt::LeftButton, {}, Celula(j, 0, 0));
    EXPECT_FALSE(j->BotaoPressionado(0));

    const char* meses[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                           "jul", "ago", "set", "out", "nov", "dez"};
    // Starting from dez/2023, each click on the next-month cell (0,6) moves on one month, from jan
    // to dez of 2024.
    for (int m = 0; m < 12; ++m) {
        QTest::mouseClick(j, Qt::LeftButton, {}, Celula(j, 0, 6));
        EXPECT_EQ(j->TituloCalendario(), QString::fromLatin1(meses[m]) + QStringLiteral("/2024"));
    }
    // Browsing months never writes to the field.
    EXPECT_TRUE(campo.Text() == QStringLiteral("15/01/2024"));
}

TEST_F(DropDown, CalendarioDiasNasCelulasEEscolha) {
    struct Caso {
        int ano, mes;
        int linhaDia1, colunaDia1, ultimoDia, linhaUltimo, colunaUltimo;
    };
    // Day rows start at row 2, and columns 0 to 6 run Sunday to Saturday. For example, 1 June 2024
    // is a Saturday at (2,6), so the 2nd to 29th fill rows 3 to 6 and the 30th falls at (7,0).
    const Caso casos[] = {
        {2024, 6, 2, 6, 30, 7, 0}, // starts on a Saturday
        {2025, 3, 2, 6, 31, 7, 1}, // starts on a Saturday and reaches row 7
        {2026, 2, 2, 0, 28, 5, 6}, // starts on a Sunday
        {2024, 2, 2, 4, 29, 6, 4}, // leap year
    };
    for (const auto& c : casos) {
        CampoTeste campo(form.get());
        // The 10th of each case month opens the calendar on that month.
        frmGMCale* j = Calendario(campo, QDate(c.ano, c.mes, 10).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(j->DiaNaCelula(c.linhaDia1, c.colunaDia1), 1) << c.ano << "-" << c.mes;
        EXPECT_EQ(j->DiaNaCelula(c.linhaUltimo, c.colunaUltimo), c.ultimoDia) << c.ano << "-" << c.mes;
        // The cell just before the 1st holds 0, meaning no day.
        if (c.colunaDia1 > 0) EXPECT_EQ(j->DiaNaCelula(c.linhaDia1, c.colunaDia1 - 1), 0);

        // Choosing a day writes it as dd/MM/yyyy, hides and disables the window, and gives focus
        // back to the field once.
        QTest::mouseClick(j, Qt::LeftButton, {}, Celula(j, c.linhaUltimo, c.colunaUltimo));
        EXPECT_EQ(campo.Text(), QDate(c.ano, c.mes, c.ultimoDia).toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(j->DataEscolhida(), QDate(c.ano, c.mes, c.ultimoDia));
        EXPECT_FALSE(j->isVisible());
        EXPECT_FALSE(j->isEnabled());
        EXPECT_EQ(campo.focos, 1);
    }
}

TEST_F(DropDown, CalendarioCliquesQueNaoEscolhem) {
    CampoTeste campo(form.get());
    frmGMCale* j = Calendario(campo, QStringLiteral("10/06/2024"));
    // The title, the weekday row and an empty cell before the 1st or after the last day.
    for (const QPoint celula : {QPoint(0, 3), QPoint(1, 2), QPoint(2, 0), QPoint(7, 1), QPoint(7, 6)}) {
        // Each point holds the row in x and the column in y. June 2024 ends at (7,0), so (7,1) and
        // (7,6) are empty, and (2,0) comes before the 1st.
        QTest::mouseClick(j, Qt::LeftButton, {}, Celula(j, celula.x(), celula.y()));
        EXPECT_TRUE(j->isVisible()) << celula.x() << "," << celula.y();
        EXPECT_FALSE(j->DataEscolhida().has_value());
        EXPECT_EQ(campo.Text(), QStringLiteral("10/06/2024"));
    }
    EXPECT_EQ(j->TituloCalendario(), QStringLiteral("jun/2024"));

    // A text that is not a date opens on the current month.
    CampoTeste outro(form.get());
    // 31/02/20 is no valid date, so the calendar opens on the clock's month.
    frmGMCale* k = Calendario(outro, QStringLiteral("31/02/20"));
    EXPECT_EQ(k->TituloCalendario(), QStringLiteral("jul/2031"));
}

TEST_F(DropDown, CalendarioFechaDeCadaJeito) {
    CampoTeste campo(form.get());
    QPointer<frmGMCale> j = Calendario(campo, QStringLiteral("10/06/2024"));

    // Esc hides it and leaves the field as it was.
    QTest::keyClick(j, Qt::Key_Escape);
    // Esc keeps the window linked to its field.
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(campo.Text(), QStringLiteral("10/06/2024"));
    EXPECT_EQ(j->CtTransfer(), &campo);

    // Losing activation: hidden, the field's LostFocus runs, and the calendar is let go but
    // kept for the field's next use.
    j->IniciaCale(frmGMCale::kCalendario);
    j->Exibe();
    Desativa(j);
    // ASSERT stops the test if deactivation deleted the window, since the next lines dereference
    // it.
    ASSERT_FALSE(j.isNull());
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(campo.perdas, 1);
    EXPECT_EQ(j->CtTransfer(), nullptr);
    // The window goes back to the unprepared mode, so it must be initialised again before its next
    // use.
    EXPECT_EQ(j->OqMostrar, frmGMCale::kNaoPreparado);
    Desativa(j);
    // A second deactivation does not run LostFocus again, since no field is linked any more.
    EXPECT_EQ(campo.perdas, 1);

    // Relinking before reuse: June 2024 starts on a Saturday, so cell (2,6) picks the 1st.
    j->SetCtTransfer(&campo);
    j->IniciaCale(frmGMCale::kCalendario);
    j->Exibe();
    QTest::mouseClick(j, Qt::LeftButton, {}, Celula(j, 2, 6));
    EXPECT_EQ(campo.Text(), QStringLiteral("01/06/2024"));

    // A field that goes away while its calendar shows leaves nothing to write to.
    auto breve = std::make_unique<CampoTeste>(form.get());
    // The test expects the window to drop the link as soon as the field is destroyed.
    QPointer<frmGMCale> k = Calendario(*breve, QStringLiteral("10/06/2024"));
    breve.reset();
    EXPECT_EQ(k->CtTransfer(), nullptr);
    // Cell (3,3) is 5 June. The click still hides the window, even with no field to write to.
    QTest::mouseClick(k, Qt::LeftButton, {}, Celula(k, 3, 3));
    EXPECT_FALSE(k->isVisible());
    Desativa(k);

    // The owner form takes its windows with it.
    form.reset();
    // Both QPointers read null once the form deletes its child windows.
    EXPECT_TRUE(j.isNull());
    EXPECT_TRUE(k.isNull());
}

TEST_F(DropDown, OrdemDaLista) {
    // Parts are split on ';' and trimmed, and a trailing '-' becomes DESC. A name with a space is
    // bracketed, and an empty order stays empty.
    const std::pair<const char*, const char*> casos[] = {
        {"Nome", "Nome"},
        {"Nome; Data Cadastro-", "Nome, [Data Cadastro] DESC"},
        {"Cidade-;Nome", "Cidade DESC, Nome"},
        {"", ""},
    };
    // No parent and no field are needed, since SetOrder and Order only rewrite text.
    frmGMCale janela;
    for (const auto& [de, para] : casos) {
        janela.SetOrder(QString::fromUtf8(de));
        EXPECT_EQ(janela.Order(), QString::fromUtf8(para)) << de;
    }
}

TEST_F(DropDown, TextoSQLDaLista) {
    struct Caso {
        ConsultaLista consulta;
        const char* sql;
    };
    // The SQL is built from source, columns, condition and order. Empty columns become *, a table
    // name with spaces is bracketed, and an empty condition or order adds no clause.
    const Caso casos[] = {
        {{"Clientes", "Nome, Cidade, Código", "", "Nome", {}},
         "SELECT Nome, Cidade, Código FROM Clientes ORDER BY Nome"},
        {{"Contas a pagar", "", "(Valor > 0) AND (Pago = 0)", "", {}},
         "SELECT * FROM [Contas a pagar] WHERE (Valor > 0) AND (Pago = 0)"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FonteListaBanco::TextoSQL(c.consulta), QString::fromUtf8(c.sql));

    // A statement as source keeps its own clauses except those the lookup gives.
    const QString sql =
        FonteListaBanco::TextoSQL({"SELECT * FROM Clientes WHERE Cidade = 'Natal' ORDER BY Código",
                                   "Nome, Código",
                                   "Cidade = 'Recife'",
                                   "Nome DESC",
                                   {}});
    // The generated text is run through the program's database, and Nome is column 0 because it is
    // selected first.
    QSqlQuery q = banco->Execute(sql);
    QStringList nomes;
    while (q.next())
        nomes << q.value(0).toString();
    EXPECT_EQ(nomes, (QStringList{"Ana", "Abel"}));
}

TEST_F(DropDown, ListaDeCodigoComFiltroERelacao) {
    CampoTeste campo(form.get());
    frmGMCale* j = ListaCodigo(campo);
    // Conditions as forms write them, every value through the literal function: the
    // apostrophes stay inside the values.
    campo.filter = QStringLiteral("Cidade <> ") + LiteralTexto(QStringLiteral("Recife")) +
                   QStringLiteral(" OR Nome = ") + LiteralTexto(QStringLiteral("Ana"));
    // Filter and relation are each parenthesised and joined with AND. The filter keeps D'Ávila,
    // Bruno, O'Brien and Ana, the relation removes D'Ávila, and "Nome-" orders the rest O'Brien,
    // Bruno, Ana.
    campo.relationValue = QStringLiteral("Nome <> ") + LiteralTexto(QStringLiteral("D'Ávila"));
    j->SetOrder(QStringLiteral("Nome-"));
    Abre(j);
    const ConsultaLista& c = j->ConsultaAberta();
    EXPECT_EQ(c.Where, QStringLiteral("(Cidade <> 'Recife' OR Nome = 'Ana') AND (Nome <> 'D''Ávila')"));
    EXPECT_EQ(c.SelectColumns, QStringLiteral("Nome, Cidade, Código"));
    EXPECT_EQ(c.OrderBy, QStringLiteral("Nome DESC"));
    ASSERT_EQ(j->ListCount(), 3);
    EXPECT_EQ(j->List(0), QStringLiteral("O'Brien\tNatal"));
    EXPECT_EQ(j->List(1), QStringLiteral("Bruno\tNatal"));
    EXPECT_EQ(j->List(2), QStringLiteral("Ana\tRecife"));
    // The bound Código column is read but hidden, and List joins only the shown columns with a
    // tab.
    EXPECT_TRUE(j->grdListaG->isColumnHidden(2));
    EXPECT_EQ(j->grdListaG->horizontalHeaderItem(0)->text(), QStringLiteral("Nome"));

    // The field's value selects its row; Enter writes the row back and closes.
    campo.vgValueAtual = 4;
    EXPECT_EQ(j->SelecionaItem(4, false),
              QStringLiteral("Bruno") + ctx().g_sep_campos + QStringLiteral("Natal"));
    EXPECT_EQ(j->LinhaSelecionada(), 1);
    // Down moves to row 2 (Ana, Código 1), and Return writes her code and text.
    QTest::keyClick(j->grdListaG, Qt::Key_Down);
    QTest::keyClick(j->grdListaG, Qt::Key_Return);
    EXPECT_EQ(campo.vgValueAtual.toInt(), 1);
    EXPECT_EQ(campo.Text(), QStringLiteral("Ana") + ctx().g_sep_campos + QStringLiteral("Recife"));
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(campo.vgNaoEClick, 0);

    // A click on a row takes it too.
    Abre(j);
    // A click on row 0, whichever column, takes O'Brien's bound Código 5.
    ClicaCelula(j, 0, 1);
    EXPECT_EQ(campo.vgValueAtual.toInt(), 5);
    EXPECT_FALSE(j->isVisible());

    // SQL typed as a value finds nothing instead of widening the condition.
    campo.relationValue = QStringLiteral("Nome = ") + LiteralTexto(QStringLiteral("x' OR '1'='1"));
    // LiteralTexto doubles every apostrophe, so the whole text is one name value that no row
    // equals.
    Abre(j);
    EXPECT_EQ(j->ListCount(), 0);
}

TEST_F(DropDown, RegistroCarregadoLeSoASuaChave) {
    CampoTeste campo(form.get());
    frmGMCale* j = ListaCodigo(campo);
    // Loading a record reads only the key's row, with the key bound as a value.
    EXPECT_EQ(j->SelecionaItem(2, true),
              QStringLiteral("D'Ávila") + ctx().g_sep_campos + QStringLiteral("Olinda"));
    EXPECT_EQ(j->ConsultaAberta().Where, QStringLiteral("[Código] = ?"));
    EXPECT_EQ(j->ConsultaAberta().Valores, QVariantList{2});
    EXPECT_EQ(j->ListCount(), 1);

    // Dropping the list down reads it whole.
    campo.vgValueAtual = 2;
    // Opening the list clears the key condition and its values, reads all five rows and selects
    // the row of the current value 2.
    Abre(j);
    EXPECT_EQ(j->ConsultaAberta().Where, QString());
    EXPECT_EQ(j->ConsultaAberta().Valores, QVariantList());
    EXPECT_EQ(j->ListCount(), 5);
    EXPECT_EQ(j->List(j->LinhaSelecionada()), QStringLiteral("D'Ávila\tOlinda"));

    // A text key with an apostrophe is a value like any other.
    CampoTeste porNome(form.get());
    frmGMCale* k = ListaCodigo(porNome);
    // Switching the bound column after ListaCodigo makes Nome the key. The filter stays in
    // parentheses ahead of the key condition.
    porNome.boundColumn = QStringLiteral("Nome");
    porNome.filter = QStringLiteral("Cidade <> ") + LiteralTexto(QStringLiteral("Recife"));
    EXPECT_EQ(k->SelecionaItem(QStringLiteral("O'Brien"), true),
              QStringLiteral("O'Brien") + ctx().g_sep_campos + QStringLiteral("Natal"));
    EXPECT_EQ(k->ConsultaAberta().Where, QStringLiteral("(Cidade <> 'Recife') AND [Nome] = ?"));
    // The injected text is passed as one bound value, so nothing matches, an empty string comes
    // back and no row is loaded.
    EXPECT_EQ(k->SelecionaItem(QStringLiteral("x' OR '1'='1"), true), QString());
    EXPECT_EQ(k->ListCount(), 0);
}

TEST_F(DropDown, ChaveDeDataAchaSuaLinha) {
    CampoTeste campo(form.get());
    frmGMCale* j = ListaCodigo(campo);
    campo.boundColumn = QStringLiteral("Data Cadastro");
    // The fields are declared again so that the date column, not Código, is the hidden bound one.
    j->ClearFields();
    j->AddField(QStringLiteral("Nome"), false);
    j->AddField(QStringLiteral("Cidade"), false);
    j->AddField(QStringLiteral("Data Cadastro"), true);
    // A VbDate for 29 February 2024 must match the stored TIMESTAMP 2024-02-29 00:00:00, which is
    // Bruno's row.
    const QVariant data = QVariant::fromValue(VbDate::DeData(QDate(2024, 2, 29)));
    EXPECT_EQ(j->SelecionaItem(data, true), QStringLiteral("Bruno") + ctx().g_sep_campos + QStringLiteral("Natal"));
    EXPECT_EQ(j->ListCount(), 1) << "only the key's row was read";
    EXPECT_EQ(j->LinhaSelecionada(), 0);
}

TEST_F(DropDown, BuscaAoDigitarNaLista) {
    CampoTeste campo(form.get());
    frmGMCale* j = ListaCodigo(campo);
    Abre(j);
    ASSERT_EQ(j->ListCount(), 5); // Abel, Ana, Bruno, D'Ávila, O'Brien

    // Rows are sorted by Nome, so "a" first matches Abel at row 0. The typed text shows uppercased
    // in txtSele while the selection highlight is hidden.
    Digita(j, QStringLiteral("a"));
    EXPECT_EQ(j->SearchText(), QStringLiteral("a"));
    EXPECT_EQ(j->LinhaSelecionada(), 0);
    EXPECT_FALSE(j->SelecaoVisivel());
    EXPECT_TRUE(j->txtSele->isVisible());
    EXPECT_EQ(j->txtSele->text(), QStringLiteral("A"));
    Digita(j, QStringLiteral("n"));
    EXPECT_EQ(j->SearchText(), QStringLiteral("an"));
    EXPECT_EQ(j->LinhaSelecionada(), 1);
    // A letter that matches no row of a code field is dropped.
    Digita(j, QStringLiteral("x"));
    EXPECT_EQ(j->SearchText(), QStringLiteral("an"));
    EXPECT_EQ(j->LinhaSelecionada(), 1);
    // Backspace removes the last letter, and the search goes back to "a" and Abel.
    QTest::keyClick(j->grdListaG, Qt::Key_Backspace);
    EXPECT_EQ(j->SearchText(), QStringLiteral("a"));
    EXPECT_EQ(j->LinhaSelecionada(), 0);
    // Accents are folded and case ignored.
    QTest::keyClick(j->grdListaG, Qt::Key_Delete);
    Digita(j, QStringLiteral("da"));
    EXPECT_EQ(j->LinhaSelecionada(), 3);
    // With nothing typed, no row is selected, the highlight shows again and txtSele hides.
    QTest::keyClick(j->grdListaG, Qt::Key_Delete);
    EXPECT_EQ(j->SearchText(), QString());
    EXPECT_EQ(j->LinhaSelecionada(), -1);
    EXPECT_TRUE(j->SelecaoVisivel());
    EXPECT_FALSE(j->txtSele->isVisible());

    // Searching from the field writes the row found and selects the typed part.
    campo.edit->setFocus();
    // The search returns the part it matched, writes Bruno's Código 4 to the field, selects the
    // typed "Br" in the edit and keeps the list open.
    EXPECT_EQ(j->SearchListBox(QStringLiteral("br"), false), QStringLiteral("br"));
    EXPECT_EQ(campo.vgValueAtual.toInt(), 4);
    EXPECT_EQ(campo.edit->selectedText(), QStringLiteral("Br"));
    EXPECT_TRUE(j->isVisible());
}

TEST_F(DropDown, ListaSimples) {
    CampoTeste campo(form.get());
    // There is no bound column, so CampoTeste::SetValue takes its row-index branch and writes the
    // chosen row's text.
    campo.listFields = QStringLiteral("FÍSICA|JURÍDICA");
    frmGMCale* j = Cria(campo);
    j->IniciaCale(frmGMCale::kListaSimples);
    j->ClearFields();
    j->LimpaItens();
    for (const QString& item : campo.listFields.split(QLatin1Char('|')))
        j->AdicionaItem(item);
    // Selecting by text finds JURÍDICA at row 1. An empty text at the end selects no row and
    // returns an empty string.
    EXPECT_EQ(j->SelecionaItem(QStringLiteral("JURÍDICA"), false), QStringLiteral("JURÍDICA"));
    EXPECT_EQ(j->LinhaSelecionada(), 1);
    j->resize(120, 60);
    j->Exibe();
    // "f" matches FÍSICA at row 0, and Return writes that row's text.
    Digita(j, QStringLiteral("f"));
    EXPECT_EQ(j->LinhaSelecionada(), 0);
    QTest::keyClick(j->grdListaG, Qt::Key_Return);
    EXPECT_EQ(campo.Text(), QStringLiteral("FÍSICA"));
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(j->SelecionaItem(QString(), false), QString());
    EXPECT_EQ(j->LinhaSelecionada(), -1);
}

TEST_F(DropDown, ResultadosDePesquisa) {
    for (const bool comCaptura : {false, true}) {
        CampoTeste campo(form.get());
        campo.pesqSQL =
            QStringLiteral("SELECT Código, Nome FROM Clientes WHERE Cidade = 'Natal' ORDER BY Código");
        if (comCaptura) campo.pesqCaptura = QStringLiteral("Código");
        frmGMCale* j = Cria(campo);
        j->resize(200, 120);
        j->IniciaCale(frmGMCale::kPesquisa);
        Abre(j);
        ASSERT_EQ(j->ListCount(), 2);
        EXPECT_EQ(j->grdListaG->columnCount(), 2);
        // Typed keys do not search here.
        Digita(j, QStringLiteral("o"));
        // Search mode ignores typed keys: no search text builds up and no row is chosen.
        EXPECT_EQ(j->SearchText(), QString());
        EXPECT_EQ(j->LinhaSelecionada(), -1);
        // Without a capture column the clicked column's value is written back.
        ClicaCelula(j, 1, 1);
        // With a capture column, the clicked row's Código 5 is written whichever column was
        // clicked.
        EXPECT_EQ(campo.Text(), comCaptura ? QStringLiteral("5") : QStringLiteral("O'Brien"));
        EXPECT_FALSE(j->isVisible());
    }
}

TEST_F(DropDown, ListaFechaDeCadaJeito) {
    CampoTeste campo(form.get());
    QPointer<frmGMCale> j = ListaCodigo(campo);
    Abre(j);
    // A row is selected first to show that Esc drops it when the field's value is empty.
    j->SelecionaLinha(2);

    // Esc with an empty field value leaves no row selected.
    QTest::keyClick(j->grdListaG, Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
    EXPECT_FALSE(j->isEnabled());
    EXPECT_EQ(j->LinhaSelecionada(), -1);
    EXPECT_EQ(campo.Text(), QString());

    // Losing activation hides it and runs the field's LostFocus; a list stays with its field.
    Abre(j);
    Desativa(j);
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(campo.perdas, 1);
    // Unlike the calendar, a list stays linked to its field after losing activation.
    EXPECT_EQ(j->CtTransfer(), &campo);

    // Finalize lets the field go; the owner form takes the window with it.
    j->Finalize();
    EXPECT_EQ(j->CtTransfer(), nullptr);
    // Finalize both unlinks the field and empties the rows.
    EXPECT_EQ(j->ListCount(), 0);
    form.reset();
    EXPECT_TRUE(j.isNull());
}

TEST_F(DropDown, RedimensionaPelaBorda) {
    CampoTeste campo(form.get());
    frmGMCale* j = ListaCodigo(campo);
    Abre(j);
    // The grid fills the window less one pixel on each axis: 200 by 150 gives 199 by 149.
    EXPECT_EQ(j->grdListaG->geometry(), QRect(0, 0, 199, 149));
    const QPoint canto(199, 149);
    QTest::mouseMove(j, canto);
    // The bottom-right corner pixel shows the diagonal resize cursor.
    EXPECT_EQ(j->cursor().shape(), Qt::SizeFDiagCursor);
    QTest::mousePress(j, Qt::LeftButton, {}, canto);
    // The move is built by hand so that it carries the held left button while the corner is
    // dragged by (40,30).
    QMouseEvent move(QEvent::MouseMove, QPointF(canto + QPoint(40, 30)),
                     j->mapToGlobal(QPointF(canto + QPoint(40, 30))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(j, &move);
    QTest::mouseRelease(j, Qt::LeftButton, {}, canto + QPoint(40, 30));
    // Dragging by (40,30) grows 200 by 150 to 240 by 180, and the grid follows at 239 by 179.
    EXPECT_EQ(j->size(), QSize(240, 180));
    EXPECT_EQ(j->grdListaG->geometry(), QRect(0, 0, 239, 179));
    j->resize(5, 5);
    // Sizes below the window's minimum are raised to it, here 20 by 50.
    EXPECT_EQ(j->size(), QSize(20, 50));
}
