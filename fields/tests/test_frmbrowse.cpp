// The browse window over a real SQLite database made from the structure file: what its grid
// lets the user change (the grid's built-in flags and the group's rows of PW~Tabelas), the
// last filter it keeps, Esc, its least size, and a field's search.
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "Embaralha.h"
#include "FormataCampos.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "Ini.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "StringConexao.h"
#include "Textos.h"
#include "TipoBanco.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmBrowseDireitos.h"
#include "frmMsgErros.h"

using namespace zorv;

namespace {

// The logged-in group's rights as the shell reads them: the group's row of PW~Tabelas for the
// table, encoded; no row grants every right.
class DireitosDoGrupo : public frmBrowseDireitos {
public:
    // Stores the database pointer and the group name, and owns neither.
    DireitosDoGrupo(GDataBase* banco, const QString& grupo) : banco_(banco), grupo_(grupo) {}
    // The position is 1-based. The rights are read from the table on each call, with nothing
    // cached, so rows added later count at once.
    bool Permissao(const QString& tabela, int posicao) const override {
        QSqlQuery q = banco_->Execute(
            QStringLiteral("SELECT \"PW~Permissoes\" FROM \"PW~Tabelas\" WHERE \"PW~Projeto\" = ? "
                           "AND \"PW~Grupo\" = ? AND \"PW~Nome\" = ?"),
            {QStringLiteral(" "), CodificaTexto(grupo_), CodificaTexto(Maiusculas(tabela))}, true);
        if (!q.next()) return true;
        const QString direitos = DecodificaTexto(q.value(0).toString());
        // For example, with the rights "1110", position 3 gives '1' and is granted, position 4
        // gives '0' and is refused, and position 5 is past the end and is refused.
        return posicao <= direitos.size() && direitos.at(posicao - 1) != u'0';
    }

private:
    GDataBase* banco_;
    QString grupo_;
};

class Browse : public ::testing::Test {
protected:
    void SetUp() override {
        // At 15 twips per pixel, the minimum-size test below divides its twip limits by 15.
        FixaTwipsPorPixel(15);
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        // The password key is read from the resource file, so the file must open before that read.
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_chave_senha = CarregaResString(1026);
        // A SQLite database named DADOS.db is created in the test's temporary directory and opened
        // before it becomes the application's connection.
        banco = conexao.Add(QStringLiteral("DADOS"));
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&conexao);
        // The error dialog is replaced: each error number is recorded and the dialog is closed at
        // once, so no modal window blocks the test and erros can be checked.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << DBox::Instancia().NumErro();
            j.close();
        };
        frmBrowse::Aviso = [this](const QString& t) { avisos << t; };
        // These three colours make the three rows that the tests expect from Cor.
        for (const char* cor : {"AZUL", "BRANCO", "PRETO"})
            Sql(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"),
                {QString::fromUtf8(cor)});
        Direito(QStringLiteral("Cor"), QStringLiteral("1101"));
        Direito(QStringLiteral("Grupo"), QStringLiteral("1110"));
        direitos = std::make_unique<DireitosDoGrupo>(banco, QStringLiteral("BALCAO"));
        // The window reads the group's rights through this hook. TearDown clears it before the
        // direitos member is destroyed.
        frmBrowseDireitos::Define(direitos.get());
    }
    void TearDown() override {
        // Every global hook set in SetUp is undone, so no later test reaches into this fixture
        // after it is destroyed.
        frmBrowseDireitos::Define(nullptr);
        frmBrowse::Aviso = nullptr;
        DBox::Instancia().ExibeJanela = nullptr;
        DefineConexaoAplicacao(nullptr);
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    void Sql(const QString& sql, const QVariantList& valores = {}) {
        // finish releases the statement's result, so no open query is left on the connection.
        banco->Execute(sql, valores, true).finish();
    }
    void Direito(const QString& tabela, const QString& permissoes) {
        Sql(QStringLiteral(
                "INSERT INTO \"PW~Tabelas\" (\"PW~Projeto\", \"PW~Grupo\", \"PW~Nome\", \"PW~Permissoes\") "
                "VALUES (?, ?, ?, ?)"),
            {QStringLiteral(" "), CodificaTexto(QStringLiteral("BALCAO")), CodificaTexto(Maiusculas(tabela)),
             CodificaTexto(permissoes)});
    }

    // A saved query's window, as the query list opens it.
    QPointer<frmBrowse> Abre(const QString& sql, const QString& titulo = QStringLiteral("Cores")) {
        // The statement is handed over through the context's current query, which is set before
        // the window is built and loaded.
        ctx().g_query_atual = sql;
        QPointer<frmBrowse> j = new frmBrowse;
        j->vgTitConsulta = titulo;
        j->Carrega();
        j->show();
        return j;
    }
    static void Fecha(QPointer<frmBrowse>& j) {
        // Closing is expected to delete the window. Flushing deferred deletions lets the QPointer
        // read null afterwards, and the guard skips a window that is already gone.
        if (j) j->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    teste::CasaTemporaria casa;
    GConnection conexao;
    GDataBase* banco = nullptr;
    std::unique_ptr<DireitosDoGrupo> direitos;
    QList<long> erros;
    QStringList avisos;
};

// Insert 1, edit 2, delete 4: the grid's flags of each table (Cor, Grupo and Marca do veiculo
// allow all three, Clientes no insert) ANDed with the group's rows (Cor "1101" refuses
// modifying, Grupo "1110" refuses deleting, no row for the others).
TEST_F(Browse, DireitosSaoAsFlagsDaGradeEOsDoGrupo) {
    const struct {
        const char* sql;
        int direitos;
    } casos[] = {
        {"SELECT * FROM Cor", 1 | 4},
        {"Cor", 1 | 4},
        {"SELECT * FROM Grupo", 1 | 2},
        {"SELECT * FROM [Marca do veiculo]", 1 | 2 | 4},
        {"SELECT * FROM \"Marca do veiculo\"", 1 | 2 | 4},
        {"SELECT * FROM Clientes WHERE [Uf] = 'SP'", 2 | 4},
        {"SELECT * FROM Cor, Grupo", 1},
        {"SELECT * FROM [Marca do veiculo], Grupo", 1 | 2},
        {"SELECT * FROM Cor INNER JOIN Grupo ON 1 = 1", 0},
        {"SELECT * FROM Cor LEFT JOIN Grupo ON 1 = 1", 0},
        // A table is the same table under an alias.
        {"SELECT * FROM Cor AS C", 1 | 4},
        {"SELECT * FROM Cor C", 1 | 4},
        {"SELECT * FROM [Marca do veiculo] m, Grupo AS g", 1 | 2},
        // A compound query's rows are no table's.
        {"SELECT * FROM Cor UNION SELECT * FROM Cor", 0},
        {"SELECT * FROM (SELECT * FROM Cor)", 0},
        {"SELECT * FROM [SYS~Sequencial]", 0},
        {"SELECT * FROM [Tabela que não existe]", 0},
    };
    // Each table's rights are ANDed. Cor gives 1|4 and Grupo gives 1|2, so "Cor, Grupo" gives 1.
    // Joins and compound queries give 0.
    for (const auto& c : casos)
        EXPECT_EQ(frmBrowse::DireitosDaConsulta(QString::fromUtf8(c.sql)), c.direitos) << c.sql;

    // With no rights object set, even a table whose grid flags allow everything is granted 0.
    frmBrowseDireitos::Define(nullptr);
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(QStringLiteral("SELECT * FROM [Marca do veiculo]")), 0)
        << "without the shell's rights nothing is granted";
}

TEST_F(Browse, ConsultaSalvaMostraAsLinhasComOsDireitosDoGrupo) {
    QPointer<frmBrowse> j = Abre(QStringLiteral("SELECT * FROM Cor"));
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 3);
    // The grid's caption is "Consulta: " followed by the title passed to Abre.
    EXPECT_EQ(j->grdBrowse()->Lista()->Valor(PropGrade::Caption).toString(),
              QStringLiteral("Consulta: Cores"));
    EXPECT_TRUE(j->grdBrowse()->AllowInsert());
    EXPECT_FALSE(j->grdBrowse()->AllowEdit()) << "the group may not modify Cor";
    EXPECT_TRUE(j->grdBrowse()->AllowDelete());
    EXPECT_EQ(j->vgTipo(), 5);
    EXPECT_TRUE(erros.isEmpty());
    Fecha(j);

    j = Abre(QStringLiteral("SELECT * FROM [Marca do veiculo], Grupo"));
    EXPECT_FALSE(j->grdBrowse()->AllowDelete()) << "one of the two tables grants no deletion";
    Fecha(j);
}

TEST_F(Browse, UltimoFiltroVoltaSoQuandoECondicaoDaConsultaEFecharOApaga) {
    const QString secao = frmBrowse::SecaoIni();
    // Both a bracketed filter and a titled filter are stored, together with an order, before the
    // window opens.
    GravaIni(secao, QStringLiteral("Ultimo filtro"), QStringLiteral("([Descrição da cor] = 'AZUL')"),
             ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultimo filtro Com Titulo"), QStringLiteral("(Descrição da cor = 'AZUL')"),
             ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultima ordem"), QStringLiteral("[Descrição da cor] DESC"), ctx().g_ini);
    // The stored filter is restored as the current one and narrows the three colours to AZUL. The
    // titled form is kept apart for display.
    QPointer<frmBrowse> j = Abre(QStringLiteral("SELECT * FROM Cor"));
    EXPECT_EQ(j->vgUltimoFiltroComTit(), QStringLiteral("(Descrição da cor = 'AZUL')"));
    EXPECT_EQ(j->vgFiltroAtual, QStringLiteral("([Descrição da cor] = 'AZUL')"));
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 1);
    EXPECT_TRUE(avisos.isEmpty());
    Fecha(j);
    // Closing erases all four keys, including the titled order, which this test never wrote.
    for (const char* chave :
         {"Ultimo filtro", "Ultimo filtro com titulo", "Ultima ordem", "Ultima ordem com titulo"})
        EXPECT_TRUE(LeIni(secao, QString::fromLatin1(chave), ctx().g_ini).isEmpty()) << chave;

    j = Abre(QStringLiteral("SELECT * FROM Cor"));
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 3) << "the next window opens without the previous filter";
    Fecha(j);

    // This filter would break out of the parentheses that wrap it. It is expected to be refused
    // with one warning and dropped, while the sound order is kept.
    GravaIni(secao, QStringLiteral("Ultimo filtro"), QStringLiteral("1=1) OR (1=1"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Ultima ordem"), QStringLiteral("[Descrição da cor]"), ctx().g_ini);
    j = Abre(QStringLiteral("SELECT * FROM Cor"));
    EXPECT_EQ(avisos, QStringList{CarregaResString(6172)});
    EXPECT_TRUE(j->vgUltimoFiltro().isEmpty());
    EXPECT_TRUE(j->vgFiltroAtual.isEmpty());
    EXPECT_EQ(j->vgOrdemAtual, QStringLiteral("[Descrição da cor]")) << "a sound order is kept";
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 3);
    Fecha(j);
}

TEST_F(Browse, EscSoFechaForaDaEdicaoENuncaFicaMenorQueOMinimo) {
    QPointer<frmBrowse> j = Abre(QStringLiteral("SELECT * FROM Cor"));
    // The resize is clamped to at least 4215/15 = 281 by 3000/15 = 200 pixels.
    j->resize(50, 50);
    EXPECT_GE(j->width(), 4215 / 15);
    EXPECT_GE(j->height(), 3000 / 15);

    // While pre-editing, Esc does not close the window, so the QPointer still holds it after the
    // flush.
    j->grdBrowse()->SetPreEditing(true);
    QTest::keyClick(j->grdBrowse()->Lista(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->isVisible()) << "Esc while a row is being edited leaves the window open";
    j->grdBrowse()->SetPreEditing(false);
    QTest::keyClick(j->grdBrowse()->Lista(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Outside editing, Esc closes the window and it is deleted.
    EXPECT_FALSE(j);
}

TEST_F(Browse, PesquisaDoCampoDevolveALinhaEEscondeAJanela) {
    QWidget ficha;
    auto* edit = new QLineEdit(&ficha);
    FormataCampos campo;
    campo.SetCtPri(edit);
    campo.SetPesqSQLExpression(QStringLiteral("SELECT * FROM Cor ORDER BY [Descrição da cor]"));
    campo.SetPesqFieldCapture(QStringLiteral("[Cor].[Descrição da cor]"));
    campo.PesqModoAbertura = 2;
    ficha.show();

    // Passing nullptr asks for a new search window instead of reusing one.
    QPointer<frmBrowse> j = frmBrowse::PesquisaCampo(&campo, nullptr);
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->isVisible());
    EXPECT_FALSE(j->grdBrowse()->AllowDelete());
    // The caption is a resource string followed by the captured column's name, without brackets or
    // the table.
    EXPECT_EQ(j->grdBrowse()->Lista()->Valor(PropGrade::Caption).toString(),
              CarregaResString(1640) + QStringLiteral("Descrição da cor"));
    // With the rows ordered by description (AZUL, BRANCO, PRETO), index 1 is BRANCO, which Return
    // writes into the edit.
    j->grdBrowse()->SelecionaItem(1);
    QTest::keyClick(j->grdBrowse()->Lista(), Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("BRANCO"));
    EXPECT_FALSE(j->isVisible()) << "serving a field the window hides";

    campo.SetPesqSQLExpression(QStringLiteral("SELECT * FROM Cor WHERE [Descrição da cor] <> 'AZUL'"));
    // Passing the existing window reloads it with the new statement. The WHERE leaves BRANCO and
    // PRETO, so 2 rows.
    EXPECT_EQ(frmBrowse::PesquisaCampo(&campo, j), j.data()) << "the next search shows the same window";
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 2);
    QTest::keyClick(j->grdBrowse()->Lista(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(j) << "Esc hides a search window";
    EXPECT_FALSE(j->isVisible());
    // A search window only hides on Esc, so the test deletes it itself.
    delete j.data();
}

// The field's search button: its own browse window on its statement, the same one the next
// time, a new one once the user closed it, and none left behind when the field goes.
TEST_F(Browse, BotaoDePesquisaUsaAJanelaDoCampoEARefazDepoisDeFechada) {
    QWidget ficha;
    auto* edit = new QLineEdit(&ficha);
    FormataCampos campo;
    campo.SetCtPri(edit);
    const QString sql = QStringLiteral("SELECT * FROM Cor ORDER BY [Descrição da cor]");
    campo.SetPesqSQLExpression(sql);
    campo.SetPesqFieldCapture(QStringLiteral("[Cor].[Descrição da cor]"));
    campo.PesqModoAbertura = 2;
    ficha.show();
    // The form is made the active window before each press of button 1, the search button.
    const auto clica = [&] {
        QApplication::setActiveWindow(&ficha);
        campo.BotClick(1);
    };
    EXPECT_EQ(campo.vgfrmPesquisa(), nullptr);

    clica();
    QPointer<frmBrowse> j = campo.vgfrmPesquisa();
    ASSERT_TRUE(j);
    EXPECT_TRUE(j->isVisible());
    // The window keeps the field as its transfer target and its statement. The statement is also
    // left in the context's current query.
    EXPECT_EQ(j->CtTransfer.data(), &campo);
    EXPECT_EQ(j->vgQueryAtual, sql);
    EXPECT_EQ(ctx().g_query_atual, sql);
    EXPECT_EQ(j->grdBrowse()->ItemCount(), 3);
    QTest::keyClick(j->grdBrowse()->Lista(), Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());

    clica();
    EXPECT_EQ(campo.vgfrmPesquisa(), j.data()) << "the field keeps its window";
    EXPECT_TRUE(j->isVisible());

    // Fecha closes the window for real, unlike Esc, and the deferred deletion removes it.
    j->Fecha();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(j);
    EXPECT_EQ(campo.vgfrmPesquisa(), nullptr) << "a closed window is not held";

    clica();
    QPointer<frmBrowse> nova = campo.vgfrmPesquisa();
    ASSERT_TRUE(nova);
    EXPECT_TRUE(nova->isVisible());
    EXPECT_EQ(nova->grdBrowse()->ItemCount(), 3);

    // Finalizing the field takes its search window with it.
    campo.Finalize();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(nova) << "the window goes with its field";
}

// The main window's side: its document area, where child forms live.
class ShellArea : public ServicosShell {
public:
    // The shell hands out the main window and records each form it is told to update, so the test
    // can check the toolbar's follow-up.
    QWidget* JanelaPrincipal() const override { return principal; }
    void AtualizaForm(QWidget* form) override { ativados << form; }
    QWidget* principal = nullptr;
    QList<QWidget*> ativados;
};

TEST_F(Browse, PesquisaNaAreaDaJanelaPrincipalSeEscondeQuandoOutraJanelaTomaAVez) {
    QMainWindow principal;
    auto* area = new QMdiArea(&principal);
    principal.setCentralWidget(area);
    ShellArea shell;
    shell.principal = &principal;
    ctx().shell = &shell;
    principal.show();
    QApplication::setActiveWindow(&principal);
    // A second sub-window gives the area something else to activate.
    QMdiSubWindow* outra = area->addSubWindow(new QWidget);
    outra->show();

    ctx().g_query_atual = QStringLiteral("SELECT * FROM Cor");
    QPointer<frmBrowse> consulta = new frmBrowse;
    QMdiSubWindow* subConsulta = area->addSubWindow(consulta);
    consulta->Carrega();
    subConsulta->show();
    // Activating the other sub-window and then the query's sub-window makes the activation change
    // that reports the query form to the shell.
    area->setActiveSubWindow(outra);
    area->setActiveSubWindow(subConsulta);
    EXPECT_TRUE(shell.ativados.contains(consulta.data())) << "the toolbar follows the window";

    QWidget ficha;
    auto* edit = new QLineEdit(&ficha);
    FormataCampos campo;
    campo.SetCtPri(edit);
    campo.SetPesqSQLExpression(QStringLiteral("SELECT * FROM Cor"));
    campo.SetPesqFieldCapture(QStringLiteral("[Cor].[Descrição da cor]"));
    // With a main window whose centre is an MDI area, the search window is placed there as a
    // sub-window.
    QPointer<frmBrowse> j = frmBrowse::PesquisaCampo(&campo, nullptr);
    auto* sub = qobject_cast<QMdiSubWindow*>(j->parentWidget());
    ASSERT_NE(sub, nullptr) << "a child window of the main window";
    EXPECT_TRUE(sub->isVisible());
    // Giving the turn to another sub-window is expected to hide the search's sub-window.
    area->setActiveSubWindow(outra);
    EXPECT_FALSE(sub->isVisible()) << "a search window hides when it loses its turn";
    // The context's shell is cleared so that it does not point at the local shell after this test.
    // The sub-windows are deleted here.
    ctx().shell = nullptr;
    delete sub;
    delete subConsulta;
}

} // namespace
