// The filters and orders the dialog builds run on both engines and select the same rows: the
// dialog is driven offscreen over a database made from the structure file, on SQLite and on
// the private PostgreSQL server.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "RecordsetTeste.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "frmFiltra.h"

using namespace zorv;
using teste::Motor;

namespace {

class JanelaRelatorio : public QWidget, public FormContract {
public:
    // Stands in for the form that calls the dialog: it is what IniciaTabDoFiltro gets as its first
    // argument, and it reports the object name "frmRelatorio" and a fixed type value of 14.
    JanelaRelatorio() { setObjectName(QStringLiteral("frmRelatorio")); }
    int vgTipo() const override { return 14; }
};

// Each TEST_P runs once for each Motor listed in INSTANTIATE_TEST_SUITE_P, on a fresh database
// built in SetUp.
class FiltroMotores : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // Without a reachable PostgreSQL server, that instance is skipped instead of failed, so
        // the SQLite run still counts.
        if (GetParam() == Motor::PostgreSQL && !teste::TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        b = std::make_unique<teste::BancoDeTeste>(GetParam());
        ASSERT_TRUE(AbreArquivoRecursos());
        const QString sql =
            QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", "
                           "\"Descrição\", \"Preço de venda\", \"Inativo\") VALUES (?, ?, ?, ?, ?)");
        // Worked data: "PEÇA" rows are 1, 3 and 12, and Inativo -1 rows are 3, 6 and 12. The codes
        // are inserted out of order (12 before 6), so any order in a result comes from the ORDER
        // BY and not from insertion.
        const QList<QVariantList> linhas = {
            {"00000001", "PEÇA", "ANA", 45.0, 0},     {"00000002", "X", "BETO", 10.0, 0},
            {"00000003", "PEÇA", "D'AVILA", 1.5, -1}, {"00000004", "SERVIÇO", "ABC", 31.0, 0},
            {"00000012", "PEÇA", "ABD", 1.5, -1},     {"00000006", "X", "CARLOS", 50.0, -1},
        };
        for (const QVariantList& l : linhas)
            b->Sql(sql, l);
        teste::InsereContas(*b);
    }
    // Resources are closed before the database is dropped, the reverse of SetUp's order.
    void TearDown() override {
        FechaArquivoRecursos();
        b.reset();
    }

    // The four static strings are where the dialog leaves its result, so they are cleared first; a
    // test then reads only what this dialog wrote. Showing and activating the dialog lets the
    // simulated clicks and keys reach its widgets.
    std::unique_ptr<frmFiltra> Abre(GRecordSet& rs) {
        frmFiltra::FiltroTroca.clear();
        frmFiltra::FiltroTrocaComTit.clear();
        frmFiltra::OrdemTroca.clear();
        frmFiltra::OrdemTrocaComTit.clear();
        auto d = std::make_unique<frmFiltra>();
        d->IniciaTabDoFiltro(&janela, &rs);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }

    // Picks the field and operator by their visible text and, when juncao is given, clicks that
    // AND/OR button 6 px in and halfway down, using the first button's height. It then types the
    // value key by key and adds the condition with botConcatena.
    static void Condicao(frmFiltra& d, const QString& titulo, const QString& op, const QString& digitado,
                         int juncao = -1) {
        d.cboCampos->setCurrentIndex(d.cboCampos->findText(titulo));
        d.cboOperador->setCurrentIndex(d.cboOperador->findText(op));
        if (juncao >= 0)
            QTest::mouseClick(d.opcAndOr[size_t(juncao)], Qt::LeftButton, {},
                              QPoint(6, d.opcAndOr[0]->height() / 2));
        d.txtCp0->setFocus();
        for (const QChar c : digitado) {
            // An ASCII character is sent with its upper-case Qt::Key code; any other character
            // goes as Key_unknown carrying only its text.
            const char16_t u = c.toUpper().unicode();
            QTest::sendKeyEvent(QTest::Click, d.txtCp0, u < 0x80 ? Qt::Key(u) : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
        QTest::mouseClick(d.botConcatena, Qt::LeftButton);
    }

    // The dialog keeps a pointer to the recordset, so each one is held in tabelas until the
    // fixture ends instead of dying on return.
    GRecordSet& Tabela(const QString& nome) {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(&b->Banco());
        rs->SetSource(nome);
        tabelas.push_back(std::move(rs));
        return *tabelas.back();
    }

    // Runs the dialog's text as WHERE and ORDER BY on a separate recordset and returns the key
    // column's values in the order they are read.
    QStringList Seleciona(const QString& tabela, const QString& chave, const QString& filtro,
                          const QString& ordem) {
        GRecordSet r;
        r.SetDataBase(&b->Banco());
        r.SetSource(tabela);
        r.SetWhere(filtro);
        r.SetOrderBy(ordem);
        return teste::Percorre(r, chave);
    }

    std::unique_ptr<teste::BancoDeTeste> b;
    JanelaRelatorio janela;
    std::vector<std::unique_ptr<GRecordSet>> tabelas;
};

TEST_P(FiltroMotores, FiltroEOrdemDoDialogoRodam) {
    const QString pecas = QStringLiteral("Peças ou serviços");
    // Worked case: Descrição = ANA selects row 1; OR Tipo = x adds rows 2 and 6; AND price < 46
    // drops 6 (50). Ordered by Tipo, "PEÇA" comes before "X", giving 1 then 2.
    auto d = Abre(Tabela(pecas));
    Condicao(*d, QStringLiteral("Descrição"), QStringLiteral("="), QStringLiteral("Ana"));
    // The expected text shows juncao 1 joining with OR and 0 with AND, and the Descrição value
    // upper-cased while Tipo keeps 'x'.
    Condicao(*d, QStringLiteral("Tipo"), QStringLiteral("="), QStringLiteral("x"), 1);
    Condicao(*d, QStringLiteral("Preço de venda"), QStringLiteral("<"), QStringLiteral("46"), 0);
    // Order fields are added in click order. Scrolling first puts the item where its rect can be
    // clicked.
    for (const char* t : {"Tipo", "Descrição"}) {
        const auto item = d->lstCampoOrdem->findItems(QString::fromUtf8(t), Qt::MatchExactly).first();
        d->lstCampoOrdem->scrollToItem(item);
        QTest::mouseClick(d->lstCampoOrdem->viewport(), Qt::LeftButton, {},
                          d->lstCampoOrdem->visualItemRect(item).center());
    }
    EXPECT_EQ(frmFiltra::FiltroTroca,
              QStringLiteral("(Descrição = 'ANA' OR Tipo = 'x') AND ([Preço de venda] < 46)"));
    EXPECT_EQ(frmFiltra::OrdemTroca, QStringLiteral("Tipo, Descrição"));
    EXPECT_EQ(
        Seleciona(pecas, QStringLiteral("Código da peça"), frmFiltra::FiltroTroca, frmFiltra::OrdemTroca),
        (QStringList{"00000001", "00000002"}));
}

TEST_P(FiltroMotores, CadaValorSelecionaOQueDiz) {
    struct Caso {
        QString tabela, titulo, op, digitado;
        QStringList linhas;
    };
    const QString pecas = QStringLiteral("Peças ou serviços"), contas = QStringLiteral("Contas a pagar");
    // A typed quote stays text: "d'avila" finds D'AVILA, and the OR '1'='1 attempt selects
    // nothing. "*" acts as the LIKE wildcard, and "1,5" with a comma finds the 1.5 prices.
    const QList<Caso> casos = {
        {pecas, "Descrição", "=", "d'avila", {"00000003"}},
        {pecas, "Descrição", "=", "x' OR '1'='1", {}},
        {pecas, "Descrição", "LIKE", "ab*", {"00000004", "00000012"}},
        {pecas, "Tipo", "=", "peça", {"00000001", "00000003", "00000012"}},
        {pecas, "Preço de venda", "=", "1,5", {"00000003", "00000012"}},
        {pecas, "Inativo", "=", "1", {"00000003", "00000006", "00000012"}},
        {contas, "Data vencimento", "=", "31012013", {"00000001"}},
        {contas, "Data vencimento", "<=", "10022013", {"00000001", "00000002", "00000003"}},
        {contas, "Data vencimento", "=", "", {"00000004"}},
        {contas, "Juros em percentual", "<>", "0", {"00000001", "00000004"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.titulo + u' ' + c.op + u' ' + c.digitado).toStdString());
        const QString chave =
            c.tabela == pecas ? QStringLiteral("Código da peça") : QStringLiteral("Código conta pagar");
        auto d = Abre(Tabela(c.tabela));
        Condicao(*d, c.titulo, c.op, c.digitado);
        // Stops the case if the button built no filter, since an empty WHERE would select every
        // row.
        ASSERT_FALSE(frmFiltra::FiltroTroca.isEmpty());
        EXPECT_EQ(
            Seleciona(c.tabela, chave, frmFiltra::FiltroTroca, QLatin1Char('[') + chave + QLatin1Char(']')),
            c.linhas)
            << frmFiltra::FiltroTroca.toStdString();
    }
}

TEST_P(FiltroMotores, LikeTomaBarraESublinhadoComoTexto) {
    const QString pecas = QStringLiteral("Peças ou serviços");
    const QStringList descricoes = {"C:\\DOCS\\NOTAS", "C:DOCS", "PECA 3\\4", "PECA 34",
                                    "FIM\\",           "FIM",    "A_B",       "AXB"};
    // Codes run 00000021 to 00000028, one for each description in list order, so "C:\DOCS\NOTAS"
    // is 21 and "A_B" is 27.
    int n = 20;
    for (const QString& d : descricoes)
        b->Sql(QStringLiteral(
                   "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\") VALUES (?, ?)"),
               {QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')), d});
    const struct {
        const char* digitado;
        QStringList linhas;
    } casos[] = {
        {"c:\\docs*", {"00000021"}}, {"*3\\4", {"00000023"}}, {"fim\\", {"00000025"}}, {"a_b", {"00000027"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        auto d = Abre(Tabela(pecas));
        Condicao(*d, QStringLiteral("Descrição"), QStringLiteral("LIKE"), QString::fromUtf8(c.digitado));
        ASSERT_FALSE(frmFiltra::FiltroTroca.isEmpty());
        EXPECT_EQ(Seleciona(pecas, QStringLiteral("Código da peça"), frmFiltra::FiltroTroca,
                            QStringLiteral("[Código da peça]")),
                  c.linhas)
            << frmFiltra::FiltroTroca.toStdString();
    }
}

// A LIKE typed in the dialog over long memos ends at once: on SQLite the program's like() costs
// about the texts' length, however the pattern repeats what they hold. (The server matches with
// its own LIKE.)
TEST_P(FiltroMotores, LikeLongoSobreMemosTerminaLogo) {
    // Only SQLite runs this, since the server matches LIKE itself.
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "o LIKE do servidor é o dele";
    const QString clientes = QStringLiteral("Clientes"), chave = QStringLiteral("Código do cliente");
    // Forty rows of 2,000,001 characters; only row 7 ends in 'b', so exactly one row matches.
    const QString obs(2000000, u'a');
    for (int i = 1; i <= 40; ++i)
        b->Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Obs\") VALUES (?, ?)"),
               {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), obs + (i == 7 ? u'b' : u'a')});
    auto d = Abre(Tabela(clientes));
    Condicao(*d, QStringLiteral("Obs"), QStringLiteral("LIKE"), u'*' + QString(250, u'a') + u'b');
    // Confirms the typed 250-'a' run reached the filter intact before the timing means anything.
    ASSERT_TRUE(frmFiltra::FiltroTroca.contains(QString(250, u'a'))) << frmFiltra::FiltroTroca.toStdString();
    // Timing starts after the inserts and the dialog, so it covers only the query.
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(Seleciona(clientes, chave, frmFiltra::FiltroTroca, QLatin1Char('[') + chave + QLatin1Char(']')),
              QStringList{QStringLiteral("00000007")});
    // A bound far above a match in the texts' length, far below one that tries every place.
    EXPECT_LT(relogio.elapsed(), 8000);
}

// Each instance is named after its engine through NomeMotor, so results read as SQLite or
// PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, FiltroMotores, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) { return teste::NomeMotor(info.param).toStdString(); });

} // namespace
