// The key counters on both engines: reservations, confirmations and give-backs between two
// workstations, keys that break pasted SQL, bounded retries, mask widths, and the repair that
// rebuilds every counter from the keys in use.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "Janelas.h"
#include "RecordsetTeste.h"
#include "ReparacaoBanco.h"
#include "Sequencial.h"
#include "Sessao.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Waits pass at once and are counted.
class EsperaContada : public RelogioEspera {
public:
    // Waits take no real time: the clock only moves when a wait adds its milliseconds, and each
    // wait is counted in vezes, which lets the tests check how many times a retry loop slept.
    qint64 Milissegundos() override { return agora; }
    void Aguarda(qint64 ms, bool) override {
        agora += ms;
        ++vezes;
    }
    qint64 agora = 0;
    int vezes = 0;
};

// One row of SYS~Sequencial read back as text; existe stays false, and every other field keeps its
// default, when no row matches.
struct Contador {
    QString valor, anterior, estacao, identificacao;
    int pendentes = 0;
    bool existe = false;
};

// Each test runs once per engine, and the PostgreSQL run is skipped without a socket. Error
// windows are turned into a list of error numbers in erros, and the wait clock is swapped for the
// counting one. Every test starts as workstation A with session 111.
class Sequencia : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        b = std::make_unique<BancoDeTeste>(GetParam());
        // The clock that was in place is kept so TearDown can put it back before the database is
        // released.
        anterior = DefineRelogioEspera(&espera);
        // Instead of showing a window, each error raised through DBox appends its number, so a
        // test can compare the whole sequence of shown errors.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros&) { erros.append(DBox::Instancia().NumErro()); };
        Estacao(QStringLiteral("ESTACAO A - "), 111);
    }
    void TearDown() override {
        DefineRelogioEspera(anterior);
        DBox::Instancia().ExibeJanela = nullptr;
        b.reset();
    }
    // Sets the global workstation name and session id that later reservations stamp into the
    // counter row, as estacao and identificacao.
    static void Estacao(const QString& nome, double sessaoId) {
        ctx().g_estacao = nome;
        sessao().g_id_sessao = sessaoId;
    }
    GDataBase& Banco() { return b->Banco(); }
    // The default chave of a single space is what ChaveSequencial gives for no parent key parts,
    // so it addresses a counter without a parent key.
    Contador Le(const QString& tabela, const QString& campo, const QString& chave = QStringLiteral(" ")) {
        QSqlQuery q = Banco().Execute(
            QStringLiteral("SELECT [SYS~Valor], [SYS~ValorAnterior], [SYS~Estacao], [SYS~Identificacao], "
                           "[SYS~Pendentes] FROM [SYS~Sequencial] WHERE [SYS~Tabela] = ? AND [SYS~Campo] = ? AND "
                           "[SYS~Chave] = ?"),
            {tabela, campo, chave});
        Contador c;
        // No row: returns the default Contador with existe false.
        if (!q.next()) return c;
        c = {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
             q.value(4).toInt(), true};
        // Table, field and parent key must pick out at most one counter row.
        EXPECT_FALSE(q.next()) << "one row per counter";
        return c;
    }
    // partes are the parent key parts the counter is kept under, and inicial, when given, is the
    // first value handed out for a new counter.
    QVariant Reserva(const QString& tabela, const QString& campo, const QVariantList& partes = {},
                     const QVariant& inicial = QVariant()) {
        return ProximoSequencial(Banco(), tabela, campo, inicial, 1, partes);
    }

    std::unique_ptr<BancoDeTeste> b;
    EsperaContada espera;
    RelogioEspera* anterior = nullptr;
    QList<long> erros;
    const QString clientes = QStringLiteral("Clientes"), codCliente = QStringLiteral("Código do cliente");
    const QString itens = QStringLiteral("Itens da os"), seq = QStringLiteral("Seq");
    const QString saidas = QStringLiteral("Saídas avulsas"), id = QStringLiteral("Id");
};

// A new clients' counter hands out 00000001 and then 00000002, padded to eight digits, and the row
// records the last value, the one before it, the reserving workstation and session, and both
// reservations as pending.
TEST_P(Sequencia, PrimeiraReservaEPreenchimentoPelaMascara) {
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000001")));
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000002")));
    const Contador c = Le(clientes, codCliente);
    EXPECT_EQ(c.valor, "00000002");
    EXPECT_EQ(c.anterior, "00000001");
    EXPECT_EQ(c.estacao, "ESTACAO A - ");
    EXPECT_EQ(c.identificacao, "111");
    EXPECT_EQ(c.pendentes, 2);

    // A stored seven-digit suppliers' counter of 0000041 is increased to 0000042, keeping the
    // width of the suppliers' key.
    Banco().Execute(QStringLiteral("INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], [SYS~Valor]) "
                                   "VALUES (?, ?, ' ', '0000041')"),
                    {QStringLiteral("Fornecedores"), QStringLiteral("Código do fornecedor")});
    EXPECT_EQ(Reserva(QStringLiteral("Fornecedores"), QStringLiteral("Código do fornecedor")),
              QVariant(QStringLiteral("0000042")));

    // A number column gives a number; a given first value is neither pending nor marked.
    EXPECT_EQ(Reserva(itens, seq, {QStringLiteral("00000007")}).toInt(), 1);
    // With a first value of 50 the counter starts at 50, but that row is left with no pending
    // count and no workstation; the next reservation continues from it with 51.
    EXPECT_EQ(Reserva(itens, seq, {QStringLiteral("00000008")}, 50).toInt(), 50);
    const Contador dado = Le(itens, seq, QStringLiteral("00000008"));
    EXPECT_EQ(dado.pendentes, 0);
    EXPECT_EQ(dado.estacao, "");
    EXPECT_EQ(Reserva(itens, seq, {QStringLiteral("00000008")}).toInt(), 51);
    // The number counter is stored unpadded, as "1".
    EXPECT_EQ(Le(itens, seq, QStringLiteral("00000007")).valor, "1") << "counters per parent key";
}

// Three reservations leave the value at 00000003 with three pending, and one confirmation takes
// the pending count down to two.
TEST_P(Sequencia, DevolucaoSoRecuaQuandoNinguemReservouDepois) {
    Reserva(clientes, codCliente);
    Reserva(clientes, codCliente);
    Reserva(clientes, codCliente);
    ConfirmaSequencial(Banco(), clientes, codCliente, {});
    EXPECT_EQ(Le(clientes, codCliente).pendentes, 2);

    // The first give-back steps the value back to 00000002 and blanks the identification. The
    // second leaves the value alone and only lowers the pending count to zero, and a confirmation
    // with nothing pending leaves it at zero rather than going below.
    DevolveSequencial(Banco(), clientes, codCliente, {});
    Contador c = Le(clientes, codCliente);
    EXPECT_EQ(c.valor, "00000002");
    EXPECT_EQ(c.pendentes, 1);
    EXPECT_EQ(c.identificacao, " ");
    DevolveSequencial(Banco(), clientes, codCliente, {});
    c = Le(clientes, codCliente);
    EXPECT_EQ(c.valor, "00000002") << "a second give-back changes only the pending count";
    EXPECT_EQ(c.pendentes, 0);
    ConfirmaSequencial(Banco(), clientes, codCliente, {});
    EXPECT_EQ(Le(clientes, codCliente).pendentes, 0) << "no pending reservation: nothing to confirm";

    // A on one connection, B on another, A gives back: B's value stays, A's is a gap.
    GDataBase& outra = b->OutraConexao();
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000003")));
    Estacao(QStringLiteral("ESTACAO B - "), 222);
    EXPECT_EQ(ProximoSequencial(outra, clientes, codCliente, {}, 1, {}), QVariant(QStringLiteral("00000004")));
    Estacao(QStringLiteral("ESTACAO A - "), 111);
    DevolveSequencial(Banco(), clientes, codCliente, {});
    c = Le(clientes, codCliente);
    EXPECT_EQ(c.valor, "00000004");
    EXPECT_EQ(c.estacao, "ESTACAO B - ");
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000005")));
}

// The parent keys hold an apostrophe, a quote-and-OR pattern and the ~ that ChaveSequencial uses
// as its separator. Each still gets its own counter starting at 1; two reservations, one give-back
// and one confirmation bring its pending count back to zero, with no error shown and no retry
// wait.
TEST_P(Sequencia, ChavesQueQuebrariamOSqlColado) {
    const QStringList partes{QStringLiteral("D'ÁVILA"), QStringLiteral("x' OR '1'='1"), QStringLiteral("a~b")};
    for (const QString& p : partes) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_EQ(Reserva(itens, seq, {p}).toInt(), 1);
        EXPECT_EQ(Reserva(itens, seq, {p}).toInt(), 2);
        DevolveSequencial(Banco(), itens, seq, {p});
        ConfirmaSequencial(Banco(), itens, seq, {p});
        EXPECT_EQ(Le(itens, seq, p).pendentes, 0);
    }
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(espera.vezes, 0);

    // ChaveSequencial gives a single space for no parts and joins parts with ~, writing a date and
    // time part as its date only. The result is cut to 100 characters.
    EXPECT_EQ(ChaveSequencial({}), " ");
    EXPECT_EQ(ChaveSequencial({QStringLiteral("A"), 12, QVariant::fromValue(Dia(2024, 2, 29, 10, 30))}),
              "A~12~2024-02-29");
    EXPECT_EQ(ChaveSequencial({QString(120, QLatin1Char('x'))}).size(), 100);
}

// The clients' counter is at the eight-digit maximum and the order's Seq counter at 999. One more
// would not fit either column, so each reservation is refused with kErroCampoPequeno and one shown
// error, and both rows keep their values and pending counts.
TEST_P(Sequencia, ValorMaisLargoQueAMascaraERecusado) {
    Banco().Execute(QStringLiteral("INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], [SYS~Valor], "
                                   "[SYS~Pendentes]) VALUES (?, ?, ' ', '99999999', 0)"),
                    {clientes, codCliente});
    Banco().Execute(QStringLiteral("INSERT INTO [SYS~Sequencial] ([SYS~Tabela], [SYS~Campo], [SYS~Chave], [SYS~Valor], "
                                   "[SYS~Pendentes]) VALUES (?, ?, 'OS1', '999', 0)"),
                    {itens, seq});
    EXPECT_EQ(NumeroDoErro([&] { Reserva(clientes, codCliente); }), kErroCampoPequeno);
    EXPECT_EQ(NumeroDoErro([&] { Reserva(itens, seq, {QStringLiteral("OS1")}); }), kErroCampoPequeno);
    EXPECT_EQ(erros, (QList<long>{kErroCampoPequeno, kErroCampoPequeno}));
    EXPECT_EQ(espera.vezes, 0) << "a refusal is not tried again";
    const Contador c = Le(clientes, codCliente);
    EXPECT_EQ(c.valor, "99999999");
    EXPECT_EQ(c.pendentes, 0);
    EXPECT_EQ(Le(itens, seq, QStringLiteral("OS1")).valor, "999");
}

// With the counters' table dropped, every attempt fails: nine waits fall between the ten attempts,
// the error is shown once, and no transaction is left open.
TEST_P(Sequencia, FalhaPermanenteTerminaNoLimiteSemReserva) {
    Reserva(clientes, codCliente);
    b->Sql(QStringLiteral("DROP TABLE \"SYS~Sequencial\""));
    EXPECT_NE(NumeroDoErro([&] { Reserva(clientes, codCliente); }), 0);
    EXPECT_EQ(espera.vezes, 9) << "ten attempts, half a second apart";
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(Banco().TransactionCount(), 0);
}

// Inside the caller's transaction the reservation opens none of its own: the count stays at 1, a
// rollback removes even the newly created counter row, and a commit keeps it.
TEST_P(Sequencia, DentroDeUmaTransacaoAbertaAReservaSegueEla) {
    Banco().BeginTrans();
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000001")));
    EXPECT_EQ(Banco().TransactionCount(), 1);
    Banco().RollBackTrans();
    EXPECT_FALSE(Le(clientes, codCliente).existe);
    Banco().BeginTrans();
    Reserva(clientes, codCliente);
    Banco().CommitTrans();
    EXPECT_EQ(Le(clientes, codCliente).valor, "00000001");
}

// A key reserved and counted saved in one step, inside the transaction that stores its row, leaves
// the counter row that the reservation and its confirmation leave: on a new counter, from a given
// first value, and over a stored row with each kind of pending count. Rolled back it leaves the
// row as it was; outside a transaction it is refused before anything is written.
TEST_P(Sequencia, ReservaConfirmadaNaTransacaoGuardaOQueReservaEConfirmacaoGuardam) {
    // The quoting function turns each column into SQL text, so NULL and an empty or blank string
    // read back differently. The name differs between SQLite and PostgreSQL; the pending count is
    // cast to text, or NULL.
    const QString q =
        GetParam() == Motor::SQLite ? QStringLiteral("quote") : QStringLiteral("quote_nullable");
    // Returns one string per matching row, so an empty list means no row and a size of 1 means
    // exactly one.
    const auto linha = [&](const QString& tabela, const QString& campo, const QString& chave) {
        QString campos;
        for (const char* c : {"SYS~Valor", "SYS~ValorAnterior", "SYS~Estacao", "SYS~Identificacao"})
            campos += QStringLiteral("%1(\"%2\") || '|' || ").arg(q, QLatin1String(c));
        return b->Coluna(
            QStringLiteral("SELECT ") + campos +
                QStringLiteral("COALESCE(CAST(\"SYS~Pendentes\" AS TEXT), 'NULL') FROM \"SYS~Sequencial\" "
                               "WHERE \"SYS~Tabela\" = ? AND \"SYS~Campo\" = ? AND \"SYS~Chave\" = ?"),
            {tabela, campo, chave});
    };
    // A null pendentes means no stored row for the case. Otherwise the text is pasted into the
    // INSERT as written, so "NULL" stores a NULL pending count.
    struct Caso {
        QString tabela, campo;
        const char* pendentes; // the stored row's pending count; none: no row yet
        QVariant inicial;
    };
    const Caso casos[] = {
        {itens, seq, nullptr, {}},
        {itens, seq, nullptr, 50},
        {itens, seq, "NULL", {}},
        {itens, seq, "0", {}},
        {itens, seq, "2", {}},
        {itens, seq, "-1", {}},
        {clientes, codCliente, nullptr, {}},
        {clientes, codCliente, "3", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.tabela + QLatin1Char(' ') + QString::fromLatin1(c.pendentes ? c.pendentes : "-") +
                      QLatin1Char(' ') + c.inicial.toString())
                         .toStdString());
        // Each case starts from an empty counter table and seeds the same row under each of the
        // four parent keys, so every step below works on an identical row of its own.
        b->Sql(QStringLiteral("DELETE FROM \"SYS~Sequencial\""));
        for (const char* parte : {"DUAS", "UMA", "DESFEITA", "FORA"})
            if (c.pendentes)
                b->Sql(QStringLiteral(
                           "INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", "
                           "\"SYS~Valor\", \"SYS~ValorAnterior\", \"SYS~Estacao\", \"SYS~Identificacao\", "
                           "\"SYS~Pendentes\") VALUES (?, ?, ?, '00000007', '00000006', 'OUTRA', '9', ") +
                           QString::fromLatin1(c.pendentes) + QLatin1Char(')'),
                       {c.tabela, c.campo, QString::fromLatin1(parte)});
        // The DESFEITA row is seeded like FORA's, so this snapshot also serves as the expected
        // FORA row after the refused call.
        const QStringList antes = linha(c.tabela, c.campo, QStringLiteral("DESFEITA"));

        // DUAS goes the two-step way, reservation then confirmation, and UMA the one-step way, in
        // the same transaction and session, so their rows must match field for field and their
        // values in value and type.
        Banco().BeginTrans();
        const QVariant duas =
            ProximoSequencial(Banco(), c.tabela, c.campo, c.inicial, 1, {QStringLiteral("DUAS")});
        ConfirmaSequencial(Banco(), c.tabela, c.campo, {QStringLiteral("DUAS")});
        const QVariant uma =
            ProximoSequencialConfirmado(Banco(), c.tabela, c.campo, c.inicial, 1, {QStringLiteral("UMA")});
        Banco().CommitTrans();
        EXPECT_EQ(uma, duas);
        EXPECT_EQ(uma.metaType(), duas.metaType());
        EXPECT_EQ(linha(c.tabela, c.campo, QStringLiteral("UMA")),
                  linha(c.tabela, c.campo, QStringLiteral("DUAS")));
        EXPECT_EQ(linha(c.tabela, c.campo, QStringLiteral("UMA")).size(), 1);

        // Rolled back, the one-step call leaves the DESFEITA row as seeded, or absent when none
        // was seeded.
        Banco().BeginTrans();
        ProximoSequencialConfirmado(Banco(), c.tabela, c.campo, c.inicial, 1, {QStringLiteral("DESFEITA")});
        Banco().RollBackTrans();
        EXPECT_EQ(linha(c.tabela, c.campo, QStringLiteral("DESFEITA")), antes);

        // Outside a transaction the one-step call is refused with kErroSemTransacao, and the FORA
        // row is untouched.
        EXPECT_EQ(NumeroDoErro([&] {
                      ProximoSequencialConfirmado(Banco(), c.tabela, c.campo, c.inicial, 1,
                                                  {QStringLiteral("FORA")});
                  }),
                  kErroSemTransacao);
        EXPECT_EQ(linha(c.tabela, c.campo, QStringLiteral("FORA")), antes);
    }
}

// Keys in use in a database whose counters hold only the adapter's marker.
void InsereChaves(BancoDeTeste& b) {
    // Marker row of the adapter, named SYS~BD~Radevado; the repair test checks that it is gone
    // afterwards.
    b.Sql(QStringLiteral("INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", \"SYS~Valor\") "
                         "VALUES ('SYS~BD~Radevado', '', '', '')"));
    // As text "9" sorts after "10" and "00000003", but the repair gives 10, so the largest key is
    // taken by number.
    for (const char* c : {"9", "10", "00000003"})
        b.Sql(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\") VALUES (?)"), {QString::fromLatin1(c)});
    // O'BRIEN is an order code with an apostrophe; the orders' counter is rebuilt as 2, from
    // 00000001 and 00000002.
    for (const char* os : {"00000001", "00000002", "O'BRIEN"})
        b.Sql(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)"), {QString::fromLatin1(os)});
    // Per order: 00000001 has Seq 1 and 7, so its counter is 007; 00000002 gives 003, O'BRIEN
    // gives 012, and the payment row gives 004 under 00000002.
    const QList<QVariantList> itens{{"00000001", 1}, {"00000001", 7}, {"00000002", 3}, {"O'BRIEN", 12}};
    for (const QVariantList& i : itens)
        b.Sql(QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, ?)"), i);
    b.Sql(QStringLiteral("INSERT INTO \"Pagamentos\" (\"Código da os\", \"Seq\") VALUES ('00000002', 4)"));
    for (int id : {5, 40})
        b.Sql(QStringLiteral("INSERT INTO \"Saídas avulsas\" (\"Id\") VALUES (?)"), {id});
}

TEST_P(Sequencia, ReparoRefazCadaContadorPelaMaiorChavePorChavePai) {
    InsereChaves(*b);
    EXPECT_TRUE(ReconstroiContadores(Banco()).isEmpty());
    EXPECT_TRUE(erros.isEmpty());
    // The last column joins workstation and previous value, so an empty end shows that rebuilt
    // rows carry neither. Fornecedores has no keys and gets no row.
    const QStringList linhas = b->Coluna(QStringLiteral(
        "SELECT \"SYS~Tabela\" || '|' || \"SYS~Chave\" || '|' || \"SYS~Valor\" || '|' || "
        "COALESCE(\"SYS~Estacao\", '') || COALESCE(\"SYS~ValorAnterior\", '') FROM \"SYS~Sequencial\" ORDER BY 1"));
    EXPECT_EQ(linhas, (QStringList{"Clientes| |10|", "Itens da os|00000001|007|", "Itens da os|00000002|003|",
                                   "Itens da os|O'BRIEN|012|", "Ordem de serviço| |2|", "Pagamentos|00000002|004|",
                                   "Saídas avulsas| |40|"}));
    // Every counted table hands out a key not in use.
    EXPECT_EQ(Reserva(clientes, codCliente), QVariant(QStringLiteral("00000011")));
    EXPECT_EQ(Reserva(itens, seq, {QStringLiteral("00000001")}).toInt(), 8);
    EXPECT_EQ(Reserva(itens, seq, {QStringLiteral("O'BRIEN")}).toInt(), 13);
    EXPECT_EQ(Reserva(QStringLiteral("Pagamentos"), seq, {QStringLiteral("00000002")}).toInt(), 5);
    EXPECT_EQ(Reserva(QStringLiteral("Saídas avulsas"), QStringLiteral("Id")).toInt(), 41);
    EXPECT_EQ(Reserva(QStringLiteral("Ordem de serviço"), QStringLiteral("Código da os")),
              QVariant(QStringLiteral("00000003")));
    EXPECT_EQ(Reserva(QStringLiteral("Fornecedores"), QStringLiteral("Código do fornecedor")),
              QVariant(QStringLiteral("0000001"))) << "an empty table gets no row and starts at 1";
}

// More parent keys than one statement writes: every order gets its own counter, and none twice.
TEST_P(Sequencia, ReparoDeMuitasChavesPaiGravaUmContadorPorOrdem) {
    // Each order gets Seq 1 and o % 9 + 2, so its counter should be that second value, for example
    // 3 for order 1 and 9 for order 250.
    constexpr int kOrdens = 250;
    Banco().BeginTrans();
    for (int o = 1; o <= kOrdens; ++o) {
        const QString os = QStringLiteral("%1").arg(o, 8, 10, QLatin1Char('0'));
        b->Sql(QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES (?)"), {os});
        for (int s : {1, o % 9 + 2})
            b->Sql(QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\") VALUES (?, ?)"), {os, s});
    }
    Banco().CommitTrans();
    EXPECT_TRUE(ReconstroiContadores(Banco()).isEmpty());
    const QStringList contadores = b->Coluna(
        QStringLiteral("SELECT \"SYS~Chave\" || '=' || \"SYS~Valor\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = "
                       "'Itens da os' ORDER BY 1"));
    // Exactly one row per order: none missing and none written twice. The zero-padded keys sort in
    // order number, so row o-1 belongs to order o.
    ASSERT_EQ(contadores.size(), kOrdens);
    // The orders on either side of 100 and 200 are checked: 100 gives 003, 101 gives 004, 200
    // gives 004 and 201 gives 005.
    for (int o : {1, 100, 101, 200, 201, kOrdens})
        EXPECT_EQ(contadores.at(o - 1), QStringLiteral("%1=%2").arg(o, 8, 10, QLatin1Char('0')).arg(o % 9 + 2, 3, 10,
                                                                                                    QLatin1Char('0')));
}

// Two payment counters are reserved, at 1 each, before the payments table is dropped.
TEST_P(Sequencia, TabelaQueFalhaGuardaSeusContadoresAntigos) {
    InsereChaves(*b);
    Reserva(QStringLiteral("Pagamentos"), seq, {QStringLiteral("00000002")});
    Reserva(QStringLiteral("Pagamentos"), seq, {QStringLiteral("00000009")});
    b->Sql(QStringLiteral("DROP TABLE \"Pagamentos\""));
    // The repair returns the tables it could not rebuild and shows one error for the table. It
    // keeps that table's old counters, rebuilds the others and removes the marker row.
    EXPECT_EQ(ReconstroiContadores(Banco()), QStringList{"Pagamentos"});
    EXPECT_EQ(erros.size(), 1);
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT \"SYS~Chave\" || '=' || \"SYS~Valor\" FROM \"SYS~Sequencial\" WHERE "
                                       "\"SYS~Tabela\" = 'Pagamentos' ORDER BY 1")),
              (QStringList{"00000002=1", "00000009=1"}));
    EXPECT_EQ(Le(itens, seq, QStringLiteral("00000001")).valor, "007") << "the other tables are rebuilt";
    EXPECT_TRUE(b->Coluna(QStringLiteral("SELECT 1 FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = 'SYS~BD~Radevado'"))
                    .isEmpty());
}

// ReparaBD is refused with kErroArquivoEmUso while a second connection is open.
TEST_P(Sequencia, CompactacaoRecusadaComOutraConexaoAberta) {
    b->OutraConexao();
    EXPECT_EQ(NumeroDoErro([&] { Banco().ReparaBD(); }), kErroArquivoEmUso);
}

// Two workstations reserve 1,000 values each of the same counter, the first value of the new
// counter included, under a parent key that holds an apostrophe: no value is handed out twice.
TEST_P(Sequencia, DuasEstacoesNuncaRecebemOMesmoValor) {
    // The workstation program must sit beside the test binary. It is given the engine, the home
    // directory and the database name, reads commands on standard input and writes the values it
    // reserved, separated by spaces.
    const QString estacao = QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_estacao_teste");
    ASSERT_TRUE(QFileInfo::exists(estacao));
    constexpr int kPorEstacao = 1000;
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int i = 0; i < 2; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(estacao, {GetParam() == Motor::SQLite ? "sqlite" : "pg", b->Casa().Dir(), Banco().DataBaseName()});
        estacoes.push_back(std::move(p));
    }
    // One command asks for 1,000 reservations of Saídas avulsas/Id under D'ÁVILA, and "fim" ends
    // the input; both processes get it at once so their reservations interleave.
    const QString comando = QStringLiteral("reserva\t%1\t%2\tD'ÁVILA\t%3\nfim\n").arg(saidas, id).arg(kPorEstacao);
    for (auto& p : estacoes)
        p->write(comando.toUtf8());
    QSet<int> vistos;
    for (auto& p : estacoes) {
        // Each process has up to 300000 ms, five minutes, to finish.
        ASSERT_TRUE(p->waitForFinished(300000));
        ASSERT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QStringList valores = QString::fromUtf8(p->readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        EXPECT_EQ(valores.size(), kPorEstacao) << valores.value(0).toStdString();
        for (const QString& v : valores) {
            // The set collects every value from both processes, so a value repeated within one
            // process or across the two fails here.
            EXPECT_FALSE(vistos.contains(v.toInt())) << "handed out twice: " << v.toStdString();
            vistos.insert(v.toInt());
        }
    }
    // 2,000 distinct values and a counter at 2000 with all 2,000 still pending, since nothing was
    // confirmed.
    EXPECT_EQ(vistos.size(), 2 * kPorEstacao);
    const Contador c = Le(saidas, id, QStringLiteral("D'ÁVILA"));
    EXPECT_EQ(c.valor, QString::number(2 * kPorEstacao));
    EXPECT_EQ(c.pendentes, 2 * kPorEstacao);
}

// Test names carry the engine name given by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, Sequencia, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
