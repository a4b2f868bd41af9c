/*
 * Parametrized GUI tests of the query builder, run once on SQLite and once on PostgreSQL, that
 * drive it as a person would: clicks on lists and options, typed text and keys. Each test opens
 * the builder through fixture helpers such as Abre or AbreNaVisaoSQL and then checks several
 * things. These are the statement text it builds, the messages collected in `caixas`, and what
 * ends up in the query store (Armazem) or in the INI file itself. Several tests also check that
 * the database rows are unchanged and that another query can still be saved or run afterwards.
 */
#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>

#include "AtaquesConsulta.h"
#include "ClausulasSQL.h"
#include "GBotao.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "MontaSQLTeste.h"
#include "RoteiroModal.h"
#include "frmBrowse.h"
#include "frmMontaSQL.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// An empty subclass gives the parametrized suite its own name, under which every test below is
// instantiated for each engine.
class MontaSQL : public MontaSQLTeste {};

// Qualified names as the builder writes them: a field name with spaces is bracketed, a plain one
// is not. They serve as expected clause texts and filter fields.
const QString kNome = QStringLiteral("Clientes.[Nome do cliente]");
const QString kCidade = QStringLiteral("Clientes.Cidade");

} // namespace

TEST_P(MontaSQL, ConsultaMontadaComCliquesGravaEReabre) {
    Abre();
    // Before any table or field is chosen, saving is off and the filter frame is disabled; picking
    // fields enables the frame.
    EXPECT_FALSE(m->botGrava->Enabled());
    EXPECT_FALSE(m->fraFiltragem->isEnabled());
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    // The list shows the accented table title, while the expected statement names the table
    // without the accent, as [Veiculos do cliente].
    ClicaItem(m->lstTabelas, QStringLiteral("Veículos do cliente"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Marca"));
    EXPECT_TRUE(m->fraFiltragem->isEnabled());
    EXPECT_EQ(m->TextoSQL(),
              QStringLiteral("SELECT Clientes.[Nome do cliente], Clientes.Cidade, [Veiculos do "
                             "cliente].Marca\r\nFROM Clientes, [Veiculos do cliente]\r\n"));
    // SUM needs a group first.
    caixas.clear();
    // Choosing SUM before any group exists raises exactly one message (resource 4534) and puts the
    // function combo back on its first entry.
    Escolhe(m->cboFunc, CarregaResString(4546), QString(), false);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(Caixa(0), CarregaResString(4534));
    EXPECT_EQ(m->cboFunc->currentIndex(), 0);
    Aba(1);
    ClicaItem(m->lstCampoGrupo, QStringLiteral("Nome do cliente"));
    ClicaItem(m->lstCampoGrupo, QStringLiteral("Cidade"));
    ClicaItem(m->lstCampoGrupo, QStringLiteral("Marca"));
    // The order option clicked before each field applies to that field. Cidade is added under
    // opcOrdem[0] and Nome under opcOrdem[1], which the expected ORDER BY shows as plain and DESC.
    Clica(m->opcOrdem[0]);
    ClicaItem(m->lstCampoOrdem, QStringLiteral("Cidade"));
    Clica(m->opcOrdem[1]);
    ClicaItem(m->lstCampoOrdem, QStringLiteral("Nome do cliente"));
    Aba(0);
    caixas.clear();
    // With the three groups in place, the same SUM choice now passes without any message.
    Escolhe(m->cboFunc, CarregaResString(4546));
    EXPECT_TRUE(caixas.isEmpty());
    // The typed "table->field" form ends up as SUM([Veiculos do cliente].[Km]) As [Total km] in
    // the SELECT list.
    Digita(m->cboCampoFunc->lineEdit(), QStringLiteral("[Veiculos do cliente]->Km"));
    Digita(m->txtTitCol, QStringLiteral("Total km"));
    Clica(m->botConcaFunc);
    Aba(2);
    // A top value of 100 with the second top option gives "TOP 100 PERCENT".
    Digita(m->txtTop, QStringLiteral("100"));
    Clica(m->OpcTop[1]);
    // The quote in O'BRIEN is doubled in the WHERE text. The date 31/12/1950 becomes
    // CDate('1950-12-31 00:00:00') and the value 1.000,5 becomes 1000.5.
    Filtro(QStringLiteral("Nome do cliente"), kNome, QStringLiteral("<>"), QStringLiteral("O'BRIEN"), false);
    Filtro(QString(), QStringLiteral("Clientes.[Data de nascimento]"), QStringLiteral(">"),
           QStringLiteral("31/12/1950"), false);
    // With its last argument true, this row is joined to the previous one by OR inside a single
    // parenthesis; the other rows are joined by AND.
    Filtro(QString(), QStringLiteral("[Veiculos do cliente].Km"), QStringLiteral("<"),
           QStringLiteral("1.000,5"), true);
    // The second filter option compares one field with another, giving the join condition Código =
    // Código as the last AND term.
    Clica(m->opcFiltro[1]);
    Escolhe(m->cboCampos, QString(), QStringLiteral("Clientes.[Código do cliente]"));
    Escolhe(m->cboValor, QString(), QStringLiteral("[Veiculos do cliente].[Código do cliente]"));
    Clica(m->botConcatena);
    const QString esperado = QStringLiteral(
        "SELECT TOP 100 PERCENT Clientes.[Nome do cliente], Clientes.Cidade, [Veiculos do "
        "cliente].Marca, SUM([Veiculos do cliente].[Km]) As [Total km]\r\n"
        "FROM Clientes, [Veiculos do cliente]\r\n"
        "WHERE (Clientes.[Nome do cliente] <> 'O''BRIEN') AND (Clientes.[Data de nascimento] > "
        "CDate('1950-12-31 00:00:00') OR [Veiculos do cliente].Km < 1000.5) AND "
        "(Clientes.[Código do cliente] = [Veiculos do cliente].[Código do cliente])\r\n"
        "GROUP BY Clientes.[Nome do cliente], Clientes.Cidade, [Veiculos do cliente].Marca\r\n"
        "ORDER BY Clientes.Cidade, Clientes.[Nome do cliente] DESC\r\n");
    EXPECT_EQ(m->TextoSQL(), esperado);
    // Turned into engine SQL by TrataSQL, the statement returns one row: of the three customers,
    // only ANA passes every filter.
    EXPECT_EQ(Coluna(banco->TrataSQL(esperado)), QStringList{QStringLiteral("ANA")});
    Nome(QStringLiteral("Por cliente"));
    Clica(m->botGrava);
    // After saving, the builder is no longer marked changed. The record is not hand-edited,
    // belongs to the session user JOÃO, and its Filtro is the WHERE clause taken from the expected
    // text.
    EXPECT_FALSE(m->Alterado);
    const auto gravada = Armazem().Procura(QStringLiteral("Por cliente"));
    ASSERT_TRUE(gravada);
    EXPECT_FALSE(gravada->EdicaoManual);
    EXPECT_EQ(gravada->Usuario, QStringLiteral("JOÃO"));
    EXPECT_EQ(gravada->Filtro, ClausulaSQL(esperado, SQL_WHERE, true));

    // A hand-edited query keeps its state.
    Clica(m->chkExpSQL);
    // In the SQL view, Ctrl+End only moves the caret. The typed space is what turns on hand
    // editing and disables the builder tabs and the table list.
    m->txtCriterio->setFocus();
    QTest::keyClick(m->txtCriterio, Qt::Key_End, Qt::ControlModifier);
    EXPECT_FALSE(m->EdicaoManual()) << "moving through the text is no edit";
    QTest::keyClicks(m->txtCriterio, QStringLiteral(" "));
    EXPECT_TRUE(m->EdicaoManual());
    EXPECT_FALSE(m->tabMonta->isEnabled());
    EXPECT_FALSE(m->lstTabelas->isEnabled());
    Nome(QStringLiteral("Manual"));
    Clica(m->botGrava);
    ASSERT_TRUE(Armazem().Procura(QStringLiteral("Manual")));
    EXPECT_TRUE(Armazem().Procura(QStringLiteral("Manual"))->EdicaoManual);

    // Typed SQL that is not a plain read is refused and stores nothing.
    const QByteArray antes = [&] {
        // A snapshot of the store file's bytes, empty if it cannot be opened, to compare after the
        // refused save.
        QFile f(sessao().g_arq_consultas);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    m->txtCriterio->setFocus();
    m->txtCriterio->selectAll();
    // With the whole text selected, typing replaces the statement with the DELETE.
    QTest::keyClicks(m->txtCriterio, QStringLiteral("DELETE FROM Clientes"));
    caixas.clear();
    Clica(m->botGrava);
    ASSERT_EQ(caixas.size(), 1);
    // The single refusal starts with resource 4470 and carries more text after it. The builder
    // stays changed, the file's bytes are unchanged, and Clientes still has its 3 rows.
    EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(4470))) << Caixa(0).toStdString();
    EXPECT_GT(Caixa(0).size(), CarregaResString(4470).size());
    EXPECT_TRUE(m->Alterado);
    QFile f(sessao().g_arq_consultas);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Clientes\"")), QStringList{QStringLiteral("3")});

    // Reopening: clear without saving, then pick the stored names.
    respostas = {RESPOSTA_NAO};
    // The prepared RESPOSTA_NAO answers the clear's prompt with No, so the hand-edited text is
    // dropped rather than saved.
    Clica(m->botLimpa);
    EXPECT_FALSE(m->EdicaoManual());
    // Reopening the builder-made query restores its top value and option, the builder state and a
    // WHERE clause equal to the stored filter. Reopening the hand-edited one restores hand editing
    // and the SQL view and leaves the builder unchanged.
    Escolhe(m->cboNomeQuery, QStringLiteral("Por cliente"));
    EXPECT_EQ(m->txtTop->text(), QStringLiteral("100"));
    EXPECT_TRUE(m->OpcTop[1]->isChecked());
    EXPECT_FALSE(m->EdicaoManual());
    EXPECT_TRUE(m->tabMonta->isEnabled());
    EXPECT_EQ(ClausulaSQL(m->TextoSQL(), SQL_WHERE, true), gravada->Filtro);
    Escolhe(m->cboNomeQuery, QStringLiteral("Manual"));
    EXPECT_TRUE(m->EdicaoManual());
    EXPECT_TRUE(m->chkExpSQL->isChecked());
    EXPECT_FALSE(m->tabMonta->isEnabled());
    EXPECT_FALSE(m->Alterado);
}

// Tab in the statement box goes on to the next control, whether the box shows the readable text
// or the SQL: it types nothing and starts no hand editing.
TEST_P(MontaSQL, TabSaiDoTextoDaConsulta) {
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
    // The builder is made the active window so that the mouse click below can give the statement
    // box keyboard focus.
    QApplication::setActiveWindow(m.get());
    for (const bool sql : {false, true}) {
        SCOPED_TRACE(sql ? "SQL" : "readable");
        // The first pass checks the readable view; the second switches to the SQL view first.
        if (sql) Clica(m->chkExpSQL);
        const QString antes = m->txtCriterio->toPlainText();
        // A click just inside the viewport's corner gives the box focus before Tab is pressed.
        QTest::mouseClick(m->txtCriterio->viewport(), Qt::LeftButton, {}, QPoint(6, 6));
        ASSERT_EQ(QApplication::focusWidget(), m->txtCriterio);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), m->txtCriterio);
        EXPECT_EQ(m->txtCriterio->toPlainText(), antes);
        EXPECT_FALSE(m->EdicaoManual());
    }
}

TEST_P(MontaSQL, TextoLegivelNaoSeDigitaEColunaSemGrupo) {
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    // The readable view starts with resource 4500. Typed letters and Delete leave its text as it
    // was and do not start hand editing.
    EXPECT_TRUE(m->txtCriterio->toPlainText().startsWith(CarregaResString(4500)));
    const QString legivel = m->txtCriterio->toPlainText();
    m->txtCriterio->setFocus();
    QTest::keyClicks(m->txtCriterio, QStringLiteral("abc"));
    QTest::keyClick(m->txtCriterio, Qt::Key_Delete);
    EXPECT_EQ(m->txtCriterio->toPlainText(), legivel);
    EXPECT_FALSE(m->EdicaoManual());
    Aba(1);
    // Cidade is shown but only Nome is grouped, so the statement has a column that is neither
    // grouped nor aggregated.
    ClicaItem(m->lstCampoGrupo, QStringLiteral("Nome do cliente"));
    Nome(QStringLiteral("Sem grupo"));
    caixas.clear();
    Clica(m->botGrava);
    // PostgreSQL refuses such a statement at save time, with a message starting with 4430 that
    // contains 4440, and nothing is stored. SQLite accepts it, and the query is stored.
    if (GetParam() == Motor::PostgreSQL) {
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(4430))) << Caixa(0).toStdString();
        EXPECT_TRUE(Caixa(0).contains(CarregaResString(4440)));
        EXPECT_FALSE(Armazem().Procura(QStringLiteral("Sem grupo")));
        EXPECT_TRUE(m->Alterado);
    } else {
        EXPECT_TRUE(caixas.isEmpty());
        EXPECT_TRUE(Armazem().Procura(QStringLiteral("Sem grupo")));
    }
}

TEST_P(MontaSQL, GravacaoQueFalhaAvisaENadaGrava) {
    // A plain file named "comum" is created, so the store path below has a file where its folder
    // should be and cannot be written.
    QFile comum(casa.Arquivo(QStringLiteral("comum")));
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    sessao().g_arq_consultas = casa.Arquivo(QStringLiteral("comum/ZORV VIEW.INI"));
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    Nome(QStringLiteral("Perdida"));
    caixas.clear();
    Clica(m->botGrava);
    ASSERT_EQ(caixas.size(), 1);
    // Only the first line of resource 7075 is compared with the start of the message. After the
    // failure, the builder stays changed, saving stays enabled and no store file appears.
    EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(7075).section(u'\n', 0, 0))) << Caixa(0).toStdString();
    EXPECT_TRUE(m->Alterado);
    EXPECT_TRUE(m->botGrava->Enabled());
    EXPECT_FALSE(QFile::exists(sessao().g_arq_consultas));
}

// The statements of the attack, written by hand into the store and typed into the builder, on a
// workstation whose login owns the database (a superuser on the test server): none runs nor is
// stored (those written by hand stay listed, each saying why it cannot run, to be deleted), no
// other session is touched, nothing is created, and the station goes on saving.
TEST_P(MontaSQL, AtaquesGravadosAMaoOuDigitadosNaoFazemNada) {
    // A second connection to the same database stands for another station. On PostgreSQL its
    // backend pid is read so the statements can target that session; on SQLite the pid stays "1".
    GConnection outraConexao;
    GDataBase* outra = GetParam() == Motor::SQLite ? BancoSQLite(outraConexao, casa.Dir(), nomeBanco)
                                                   : BancoPostgreSQL(outraConexao, nomeBanco);
    outra->OpenConnection(false);
    QString pid = QStringLiteral("1");
    if (GetParam() == Motor::PostgreSQL) {
        QSqlQuery q = outra->Execute(QStringLiteral("SELECT pg_backend_pid()"), true);
        ASSERT_TRUE(q.next());
        pid = q.value(0).toString();
    }
    const QStringList ataques = AtaquesDeConsulta(pid);
    QByteArray bytes;
    LeArquivoIni(sessao().g_arq_consultas, bytes);
    ConteudoIni ini(bytes);
    for (int i = 0; i < ataques.size(); ++i) {
        ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Nome da consulta %1").arg(i + 1),
                  QStringLiteral("Gravado %1").arg(i + 1));
        ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("SQL %1.1").arg(i + 1), ataques.at(i));
        ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Usuário %1").arg(i + 1),
                  QStringLiteral("*TODOS*"));
    }
    ASSERT_TRUE(GravaArquivoIni(sessao().g_arq_consultas, ini.Bytes()));
    // The file is read back after the write so `bytes` holds it exactly as stored, for the
    // comparison at the end.
    LeArquivoIni(sessao().g_arq_consultas, bytes);
    const QStringList antes =
        Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" ORDER BY \"Código do cliente\""));
    Abre();
    QStringList gravados;
    // The list shows the written queries from the last to the first, so the expected names are
    // built counting down.
    for (int i = int(ataques.size()); i >= 1; --i)
        gravados << QStringLiteral("Gravado %1").arg(i);
    EXPECT_EQ(Nomes(lista->lstConsultas()), gravados);
    for (const QString& nome : gravados) {
        SCOPED_TRACE(nome.toStdString());
        ClicaItem(lista->lstConsultas(), nome);
        // Each written statement shows a notice on the list. Running it gives one message starting
        // with resource 7085 and opens no browse window.
        EXPECT_TRUE(lista->txtAviso()->isVisibleTo(lista));
        caixas.clear();
        Clica(lista->botOk());
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(7085))) << Caixa(0).toStdString();
    }
    EXPECT_TRUE(janela->findChildren<frmBrowse*>().isEmpty());
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    // The same statements are then typed into the builder's SQL view, each under a new name. Each
    // is refused with resource 4470 and nothing is stored under its name.
    Clica(m->chkExpSQL);
    for (int i = 0; i < ataques.size(); ++i) {
        SCOPED_TRACE(ataques.at(i).toStdString());
        m->txtCriterio->setFocus();
        m->txtCriterio->selectAll();
        QTest::keyClicks(m->txtCriterio, ataques.at(i));
        Nome(QStringLiteral("Digitado %1").arg(i + 1));
        caixas.clear();
        Clica(m->botGrava);
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(4470))) << Caixa(0).toStdString();
        EXPECT_FALSE(Armazem().Procura(QStringLiteral("Digitado %1").arg(i + 1)));
    }
    QByteArray depois;
    LeArquivoIni(sessao().g_arq_consultas, depois);
    // After all the refusals, the store file matches its bytes right after the direct write, and
    // the customer names are unchanged.
    EXPECT_EQ(depois, bytes);
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" ORDER BY \"Código do cliente\"")),
        antes);
    if (GetParam() == Motor::PostgreSQL) {
        // On PostgreSQL no large object exists, and the other session's pid is still listed in
        // pg_stat_activity.
        EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_largeobject_metadata")),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(Coluna(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE pid = ") + pid),
                  QStringList{QStringLiteral("1")});
    }
    // The other station saves, and this one saves a name with accents.
    outra->BeginTrans();
    // The other connection can still update and commit. This station can still write and read back
    // a name with accents.
    outra->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Cidade\" = 'Jundiaí'"), true);
    EXPECT_NO_THROW(outra->CommitTrans());
    Sql(QStringLiteral(
        "UPDATE \"Clientes\" SET \"Nome do cliente\" = 'JOSÉ DA CONCEIÇÃO' WHERE \"Código do cliente\" = "
        "'00000001'"));
    EXPECT_EQ(
        Coluna(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = "
                              "'00000001'")),
        QStringList{QStringLiteral("JOSÉ DA CONCEIÇÃO")});
}

// Two users on one store: a name that another user keeps to himself is refused with a message
// and his query stays; a shared one, or the user's own, is replaced.
TEST_P(MontaSQL, NomeDeConsultaDeOutroUsuarioNaoSeSubstitui) {
    // Three queries are stored beforehand with the same SQL: one kept by MARIA, one shared with
    // every user, one owned by JOÃO, the session user.
    Grava("De Maria", "SELECT Uf FROM Clientes", "MARIA");
    Grava("De todos", "SELECT Uf FROM Clientes", "*TODOS*");
    Grava("Do Joao", "SELECT Uf FROM Clientes", "JOÃO");
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    // Each case has a stored name, whether saving over it replaces the SQL, and the owner expected
    // afterwards.
    struct Caso {
        const char* nome;
        bool substitui;
        const char* dono;
    };
    const Caso casos[] = {
        {"De Maria", false, "MARIA"}, {"De todos", true, "JOÃO"}, {"Do Joao", true, "JOÃO"}};
    for (const Caso& c : casos) {
        const QString nome = QString::fromUtf8(c.nome);
        SCOPED_TRACE(c.nome);
        Nome(nome);
        caixas.clear();
        Clica(m->botGrava);
        const auto e = Armazem().Procura(nome);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Usuario, QString::fromUtf8(c.dono));
        EXPECT_EQ(e->Sql, c.substitui ? QStringLiteral("SELECT Clientes.Cidade FROM Clientes")
                                      : QStringLiteral("SELECT Uf FROM Clientes"));
        if (c.substitui) {
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_EQ(Caixa(0), CarregaResStringParam(26210, QStringList{nome}));
            EXPECT_TRUE(m->Alterado);
        }
        // The next name starts from a changed query.
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
        // The two clicks take Cidade out and put it back, so the statement text stays SELECT
        // Clientes.Cidade FROM Clientes.
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    }
    // Maria, on her station, replaces her own. The list in front offers no other list: it is
    // closed first.
    m.reset();
    Clica(lista->botRetorna());
    // The user is changed before Abre, so the new builder saves as MARIA and may replace the query
    // she owns.
    sessao().g_usuario = QStringLiteral("MARIA");
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
    Nome(QStringLiteral("De Maria"));
    caixas.clear();
    Clica(m->botGrava);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Armazem().Procura(QStringLiteral("De Maria"))->Sql,
              QStringLiteral("SELECT Clientes.[Nome do cliente] FROM Clientes"));
}

// The builder names a field with its table where two tables of the query share its title.
TEST_P(MontaSQL, CamposDeMesmoTituloLevamATabela) {
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
    ClicaItem(m->lstTabelas, QStringLiteral("Veículos do cliente"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Marca"));
    QStringList campos;
    for (int i = 0; i < m->cboCampos->count(); ++i)
        campos << m->cboCampos->itemText(i);
    // Both tables have a "Código do cliente", so the field combo lists it only as "Table->field"
    // for each table and never bare; the unique "Marca" stays bare.
    EXPECT_TRUE(campos.contains(QStringLiteral("Clientes->Código do cliente")))
        << campos.join(u'|').toStdString();
    EXPECT_TRUE(campos.contains(QStringLiteral("Veículos do cliente->Código do cliente")));
    EXPECT_FALSE(campos.contains(QStringLiteral("Código do cliente")));
    EXPECT_TRUE(campos.contains(QStringLiteral("Marca")));
    Aba(1);
    QStringList ordem;
    for (int i = 0; i < m->lstCampoOrdem->count(); ++i)
        ordem << m->lstCampoOrdem->item(i)->text();
    // The order list on the second tab uses the same table-qualified form.
    EXPECT_TRUE(ordem.contains(QStringLiteral("Veículos do cliente->Código do cliente")));
}

// A double-click on a field does what its click does, once: the field joins the statement's
// columns, groups or orders, and the next double-click takes it out again.
TEST_P(MontaSQL, DuploCliqueMarcaEDesmarcaOCampoUmaVez) {
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    struct Caso {
        QListWidget* lista;
        int aba, clausula;
        QString campo, marcado, desmarcado;
    };
    // The shown-fields list starts with Cidade marked, so a double-click on UF extends the SELECT
    // and a second one brings it back. The group and order lists start empty and go to Cidade and
    // back to empty.
    const Caso casos[] = {
        {m->lstCamposMostrar, 0, SQL_SELECT, QStringLiteral("UF"),
         QStringLiteral("Clientes.Cidade, Clientes.Uf"), kCidade},
        {m->lstCampoGrupo, 1, SQL_GROUP_BY, QStringLiteral("Cidade"), kCidade, QString()},
        {m->lstCampoOrdem, 1, SQL_ORDER_BY, QStringLiteral("Cidade"), kCidade, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.lista->objectName().toStdString());
        Aba(c.aba);
        // The first double-click expects the marked clause and the second the unmarked one. Each
        // time, the item's selection must match, which shows that a double-click toggles once
        // rather than twice.
        for (const QString& esperado : {c.marcado, c.desmarcado}) {
            DuploClicaItem(c.lista, c.campo);
            EXPECT_EQ(ClausulaSQL(m->TextoSQL(), c.clausula), esperado);
            const auto itens = c.lista->findItems(c.campo, Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1);
            EXPECT_EQ(itens.first()->isSelected(), esperado == c.marcado);
        }
    }
}

// Statements typed in the SQL view whose texts hold what reads as SQL (a quote, ";", WHERE,
// ORDER BY, FROM) are saved as typed, the first one over a query stored under its name, listed
// and run with the rows they select; one with a line break inside a text is refused with a
// message and stores nothing.
TEST_P(MontaSQL, TextosQueParecemSQLGravamListamERodam) {
    // Q1 is stored beforehand so the first typed case saves over an existing query under its name.
    Grava("Q1", "SELECT Uf FROM Clientes");
    struct Caso {
        const char* sql;
        QStringList cidades;
    };
    // Each case pairs a statement whose quoted texts hold a quote, ";", WHERE, ORDER BY or FROM
    // with the cities it must return, in row order.
    const Caso casos[] = {
        {"SELECT Cidade FROM Clientes WHERE Cidade <> 'x'';DELETE FROM Clientes' ORDER BY Cidade",
         {QStringLiteral("RIO"), QStringLiteral("SANTOS"), QStringLiteral("SÃO PAULO")}},
        {"SELECT Cidade FROM Clientes WHERE [Nome do cliente] = 'O''BRIEN' OR Cidade = ' WHERE x ORDER BY y "
         "FROM z'",
         {QStringLiteral("RIO")}},
        {"SELECT Cidade, 'FROM Clientes;' AS [Origem WHERE] FROM Clientes WHERE Uf <> ';' AND Uf <> 'RJ' "
         "ORDER "
         "BY Cidade DESC",
         {QStringLiteral("SÃO PAULO"), QStringLiteral("SANTOS")}},
    };
    AbreNaVisaoSQL();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const QString sql = QString::fromUtf8(casos[i].sql), nome = QStringLiteral("Q%1").arg(i + 1);
        SCOPED_TRACE(casos[i].sql);
        GravaDigitada(sql, nome);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        const auto e = Armazem().Procura(nome);
        ASSERT_TRUE(e);
        // Completa gives back the full stored statement, which must equal what was typed,
        // character for character.
        EXPECT_EQ(e->Completa(), sql);
        EXPECT_GE(m->cboNomeQuery->findText(nome), 0) << "listed";
    }
    // A CRLF inside a quoted text is refused with message 26740, which quotes that literal, and
    // nothing is stored.
    const QString quebrada = QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade = 'a\r\nb'");
    GravaDigitada(quebrada, QStringLiteral("Quebrada"));
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(Caixa(0), CarregaResStringParam(26740, QStringList{QStringLiteral("'a\r\nb'")}));
    EXPECT_FALSE(Armazem().Procura(QStringLiteral("Quebrada")));
    FechaSemGravar();

    // Each saved query is run from the list. The grid's rows are read from 1 to ListCount, and the
    // Cidade column is compared with the expected cities.
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].sql);
        frmBrowse* navegador = RodaDaLista(QStringLiteral("Q%1").arg(i + 1));
        ASSERT_NE(navegador, nullptr);
        GListV* grade = navegador->grdBrowse();
        QStringList cidades;
        for (int linha = 1; linha <= grade->ListCount(); ++linha)
            cidades << grade->ColumnValue(linha, QStringLiteral("Cidade")).toString();
        EXPECT_EQ(cidades, casos[i].cidades);
    }
    // Clientes still has 3 rows, so the DELETE inside the first case's literal never ran.
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Clientes\"")), QStringList{QStringLiteral("3")});
}

// The first key typed into the SQL view turns it to hand editing and lands where the caret
// stands, whether it types, deletes or pastes; the statement saved is the one the box shows.
TEST_P(MontaSQL, PrimeiraTeclaNoSQLFicaOndeEstaOCursor) {
    const QString clausula = QStringLiteral(" WHERE Clientes.Uf = 'PR'");
    // For Backspace, the "s" of Clientes is deleted first and so is typed again before the clause.
    // Delete does the same after a Left. For Ctrl+V, the clause comes from the clipboard and
    // nothing is typed.
    const struct {
        const char* caso;
        QList<QKeyCombination> teclas; // pressed at the end of the FROM line, before the typing
        QString digitado;
    } casos[] = {
        {"typing", {}, clausula},
        {"Backspace", {Qt::Key_Backspace}, u's' + clausula},
        {"Delete", {Qt::Key_Left, Qt::Key_Delete}, u's' + clausula},
        {"Ctrl+V", {Qt::ControlModifier | Qt::Key_V}, QString()},
    };
    // The clipboard holds the clause for the paste case.
    QApplication::clipboard()->setText(clausula);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString nome = QStringLiteral("Por UF ") + QLatin1String(c.caso);
        // Each case opens a new builder and clears it, so hand editing from the previous case does
        // not carry over.
        Abre();
        Clica(m->botLimpa);
        Nome(nome);
        ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
        ClicaItem(m->lstCamposMostrar, QStringLiteral("Nome do cliente"));
        Clica(m->chkExpSQL);
        // The SQL view separates lines with "\n", while TextoSQL returns the same statement with
        // "\r\n".
        ASSERT_EQ(m->txtCriterio->toPlainText(),
                  QStringLiteral("SELECT Clientes.[Nome do cliente]\nFROM Clientes\n"));
        // A click past the end of the FROM line, then End.
        QApplication::setActiveWindow(m.get());
        // Block 1 is the FROM line. A click near the viewport's right edge at that line's height,
        // then End, leaves the caret after "Clientes" without starting hand editing.
        QTextCursor linha(m->txtCriterio->document()->findBlockByNumber(1));
        const int y = m->txtCriterio->cursorRect(linha).center().y();
        QTest::mouseClick(m->txtCriterio->viewport(), Qt::LeftButton, {},
                          QPoint(m->txtCriterio->viewport()->width() - 4, y));
        ASSERT_EQ(QApplication::focusWidget(), m->txtCriterio);
        Tecla(Qt::Key_End);
        EXPECT_FALSE(m->EdicaoManual());
        for (const QKeyCombination t : c.teclas)
            Tecla(t.key(), t.keyboardModifiers());
        Escreve(c.digitado);
        EXPECT_TRUE(m->EdicaoManual());
        EXPECT_FALSE(m->tabMonta->isEnabled());
        EXPECT_EQ(
            m->txtCriterio->toPlainText(),
            QStringLiteral("SELECT Clientes.[Nome do cliente]\nFROM Clientes WHERE Clientes.Uf = 'PR'\n"));
        EXPECT_EQ(m->TextoSQL(), QStringLiteral("SELECT Clientes.[Nome do cliente]\r\nFROM Clientes WHERE "
                                                "Clientes.Uf = 'PR'\r\n"));
        caixas.clear();
        Clica(m->botGrava);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        const auto gravada = Armazem().Procura(nome);
        ASSERT_TRUE(gravada);
        EXPECT_TRUE(gravada->EdicaoManual);
        // The stored Filtro is only the WHERE condition, and Completa joins the lines with single
        // spaces.
        EXPECT_EQ(gravada->Filtro, QStringLiteral("Clientes.Uf = 'PR'"));
        EXPECT_EQ(gravada->Completa(),
                  QStringLiteral("SELECT Clientes.[Nome do cliente] FROM Clientes WHERE Clientes.Uf = 'PR'"));
        // The builder and then the list are closed, so the next case's Abre starts from nothing
        // open.
        Clica(m->botRetorna);
        m.reset();
        Clica(lista->botRetorna());
    }
}

// A statement typed into the builder whose LIKE escape the engine refuses is not saved, and the
// message says why in the program's words, on either engine.
TEST_P(MontaSQL, EscapeDeLikeRecusadoDizPorQueEmPortugues) {
    AbreNaVisaoSQL();
    // The escape 'ab' has two characters. The refusal is resource 4470 followed by 27007 on SQLite
    // or 27006 on PostgreSQL.
    GravaDigitada(QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade LIKE Uf ESCAPE 'ab'"),
                  QStringLiteral("Escape longo"));
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(Caixa(0),
              CarregaResString(4470) + CarregaResString(GetParam() == Motor::SQLite ? 27007 : 27006));
    EXPECT_FALSE(Armazem().Procura(QStringLiteral("Escape longo")));
}

// A refusal quotes what the person typed as it was typed: the "%s" of a statement typed into the
// SQL view, and a filter row's value that holds a "[2]" and looks like markup, read on the real
// message box as a screen reader reads it.
TEST_P(MontaSQL, RecusaCitaODigitadoComoFoiDigitado) {
    AbreNaVisaoSQL();
    GravaDigitada(QStringLiteral("SELECT FORMAT('%s', [Nome do cliente]) FROM Clientes"),
                  QStringLiteral("Formato"));
    ASSERT_EQ(caixas.size(), 1);
    // The "%s" inside FORMAT must appear in the refusal as typed, not replaced or dropped.
    EXPECT_TRUE(Caixa(0).startsWith(CarregaResString(4470))) << Caixa(0).toStdString();
    EXPECT_TRUE(Caixa(0).contains(QStringLiteral("FORMAT('%s', [Nome do cliente])")))
        << Caixa(0).toStdString();
    EXPECT_FALSE(Armazem().Procura(QStringLiteral("Formato")));
    FechaSemGravar();

    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    // The value holds tags and a "[2]", which could be taken for markup or for a message
    // placeholder.
    const QString valor = QStringLiteral("<b>1[2]</b>");
    QString lido;
    // Between this and RespondeAsCaixas, the refusal comes up as a real QMessageBox, handled by
    // the RoteiroModal step once the box is the active window.
    DefineRespostaCaixa(nullptr);
    {
        RoteiroModal pessoa;
        pessoa.Quando<QMessageBox>(
            QStringLiteral("lê a recusa"), [](QMessageBox* c) { return c->isActiveWindow(); },
            [&lido](QMessageBox* c) {
                // The step reads the accessible name of the box's text label, as a screen reader
                // would, and then closes the box with Return.
                auto* rotulo = c->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                if (QAccessibleInterface* a =
                        rotulo ? QAccessible::queryAccessibleInterface(rotulo) : nullptr)
                    lido = a->text(QAccessible::Name);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
        Filtro(QString(), QStringLiteral("Clientes.[Data de nascimento]"), QStringLiteral(">"), valor, false);
        // An empty Faltam means the step ran, so the refusal did show.
        EXPECT_TRUE(pessoa.Faltam().isEmpty()) << "no refusal came";
    }
    RespondeAsCaixas();
    // The text read must start with resource 7090 up to its "[1]", then the value unchanged, then
    // a quote. No filter is added to the WHERE clause.
    EXPECT_TRUE(lido.startsWith(CarregaResString(7090).section(QStringLiteral("[1]"), 0, 0) + valor + u'"'))
        << lido.toStdString();
    EXPECT_TRUE(ClausulaSQL(m->TextoSQL(), SQL_WHERE).isEmpty()) << m->TextoSQL().toStdString();
}

// Every test runs once per engine, and each instance is named with NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, MontaSQL, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
