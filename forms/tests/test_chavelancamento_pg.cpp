// The link key on the real structure file, on SQLite and PostgreSQL: the key's text, the
// Int~lan of the seven source tables, and the writer of generated rows.
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "ChaveLancamento.h"
#include "Contexto.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "GuardaTransacao.h"
#include "RecordsetTeste.h"
#include "VbDate.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Keys built from the cases: the origin is padded to three digits and keeps only its last three
// (1234 gives "234"), the Int~lan is padded to eight characters and keeps only its last eight
// (9876543210 gives "76543210"), and "-001-000" always follows. A minus sign is counted as a
// character: -5 becomes "000000-5" and origin -1 becomes "0-1".
TEST(ChaveLancamento, TextoDaChave) {
    // Both parts are QVariant so that ints, doubles, qint64 and strings such as " 7" each reach
    // ChaveLancamento unchanged.
    struct Caso {
        QVariant origem, intLan;
        const char* chave;
    } casos[] = {
        {633, 12, "633-00000012-001-000"},
        {634, 12, "634-00000012-001-000"},
        {308, 12, "308-00000012-001-000"},
        {571, 12.0, "571-00000012-001-000"},
        {QStringLiteral("600"), 1, "600-00000001-001-000"},
        {8, 123456789, "008-23456789-001-000"}, // more than 8 digits: the last 8
        {610, QStringLiteral(" 7"), "610-00000007-001-000"},
        {571, qint64(12), "571-00000012-001-000"},
        {571, qint64(0), "571-00000000-001-000"},
        {571, qint64(12345678), "571-12345678-001-000"},
        {571, qint64(9876543210), "571-76543210-001-000"},
        {571, qint64(-5), "571-000000-5-001-000"},
        {1234, qint64(5), "234-00000005-001-000"},
        {-1, 3, "0-1-00000003-001-000"},
    };
    // The expected key goes into the failure message, so a failing case can be told from the
    // others.
    for (const Caso& c : casos)
        EXPECT_EQ(ChaveLancamento(c.origem, c.intLan), QString::fromUtf8(c.chave)) << c.chave;
}

// Destino maps an origin code to its tables: 999 is not among them and must raise error 3265, and
// OrigemParcelaNota writes its generated rows to "Contas a pagar".
TEST(ChaveLancamento, OrigemDesconhecidaERecusada) {
    EXPECT_EQ(NumeroDoErro([] { Destino(999); }), 3265);
    EXPECT_EQ(QString::fromUtf8(Destino(OrigemParcelaNota).tabelaGerada), "Contas a pagar");
}

// Each test runs once per engine, on a fresh BancoDeTeste built in SetUp.
class Lancamento : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // The PostgreSQL run is skipped when no server answers; the SQLite run always goes ahead.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        b = std::make_unique<BancoDeTeste>(GetParam());
    }
    // Stores a new source row of the origin's table through a recordset and answers its Int~lan.
    QVariant NovaOrigem(int origem) {
        // The row goes into the origin's source table, not the table its generated rows are
        // written to.
        const QString tabela = QString::fromUtf8(Destino(origem).tabelaOrigem);
        // sequencia grows on every call, across all origins in one test, so no two source rows
        // share a code: the third call gives "00000003".
        ++sequencia;
        const QString codigo = QStringLiteral("%1").arg(sequencia, 8, 10, QLatin1Char('0'));
        // The items and instalments belong to an order or an invoice.
        for (const char* pai : {"Ordem de serviço|Código da os", "Nota de entrada|Código da entrada"}) {
            const QStringList p = QString::fromUtf8(pai).split(u'|');
            // A parent row with the same code is inserted first, but only when the source table
            // has the parent's key column and is not the parent table itself.
            if (b->Banco().Tables().Item(tabela)->Columns().Item(p[1]) && !tabela.startsWith(p[0]))
                b->Sql(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(p[0], p[1]), {codigo});
        }
        GRecordSet rs;
        rs.SetDataBase(&b->Banco());
        rs.SetSource(tabela);
        rs.AddNew();
        const GColumns& colunas = b->Banco().Tables().Item(tabela)->Columns();
        // poe skips any column the table lacks, so one list of candidate columns serves all seven
        // source tables.
        auto poe = [&](const char* coluna, const QVariant& valor) {
            if (colunas.Item(QString::fromUtf8(coluna))) rs.SetFieldValue(QString::fromUtf8(coluna), valor);
        };
        for (const char* coluna : {"Código da peça", "Código da os", "Código da entrada"})
            poe(coluna, codigo);
        for (const char* coluna : {"Seq", "Item", "Id"})
            poe(coluna, sequencia);
        // "Parcela" takes the code's last two characters: "00000003" gives "03".
        poe("Parcela", codigo.right(2));
        rs.Update();
        // The Int~lan is read from the recordset after Update, so it is the value stored at insert
        // time.
        return IntLanDaLinha(rs);
    }
    // One "Cod~lan Descrição" string per movement row in Id order; a row with no Cod~lan shows
    // "-", so an unlinked row reads "- VELHA".
    QStringList Movimentos() {
        return b->Coluna(QStringLiteral("SELECT coalesce(\"Cod~lan\", '-') || ' ' || \"Descrição\" FROM "
                                        "\"Movimentação do estoque\" ORDER BY \"Id\""));
    }
    std::unique_ptr<BancoDeTeste> b;
    int sequencia = 0;
};

// Each of the seven origins gets two source rows. The first row's Int~lan must be non-null and
// positive, the two rows' values must differ, and the second row's value must appear exactly once
// in its table.
TEST_P(Lancamento, CadaTabelaDeOrigemDaSeuIntLanNaHoraEUnico) {
    for (int origem : {308, 571, 600, 609, 610, 633, 634}) {
        const QVariant primeiro = NovaOrigem(origem);
        const QVariant segundo = NovaOrigem(origem);
        ASSERT_FALSE(primeiro.isNull()) << origem;
        EXPECT_GT(primeiro.toLongLong(), 0) << origem;
        EXPECT_NE(primeiro.toLongLong(), segundo.toLongLong()) << origem;
        const QString tabela = QString::fromUtf8(Destino(origem).tabelaOrigem);
        EXPECT_EQ(b->Coluna(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE \"Int~lan\" = ?").arg(tabela),
                            {segundo}),
                  QStringList{"1"})
            << origem;
    }
}

TEST_P(Lancamento, GravaReescreveEExcluiPelaChave) {
    // The writer is tied to one origin and writes into that origin's generated table, here
    // "Movimentação do estoque".
    GravadorLancamento g(b->Banco(), OrigemEntradaAvulsa);
    const QString chave = ChaveLancamento(OrigemEntradaAvulsa, NovaOrigem(OrigemEntradaAvulsa));
    // No row carries the new key yet, so Localiza finds nothing.
    EXPECT_FALSE(g.Localiza(chave));
    {
        GuardaTransacao t(b->Banco());
        // Both writes use the same key inside one transaction; the second must find the row the
        // first added and edit it.
        g.Grava(chave, [](ColunasLancamento& rs) {
            rs.SetFieldValue(QStringLiteral("Descrição"), QStringLiteral("A"));
        });
        g.Grava(chave, [](ColunasLancamento& rs) {
            rs.SetFieldValue(QStringLiteral("Descrição"), QStringLiteral("B"));
        });
        // The transaction is confirmed only after both writes have returned.
        t.Confirma();
    }
    EXPECT_EQ(Movimentos(), QStringList{chave + " B"}) << "the second write edits the row the first added";
    EXPECT_EQ(b->Coluna("SELECT \"Id\" FROM \"Movimentação do estoque\""), QStringList{"1"})
        << "the row took its own key from the counter";
    // A pending count of 0 shows that the Id reserved for the new row was confirmed when the
    // transaction was confirmed.
    EXPECT_EQ(b->Coluna("SELECT \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ?",
                        {"Movimentação do estoque"}),
              QStringList{"0"})
        << "the key was confirmed";

    QString visto;
    // Exclui passes the row to its callback before removing it, and returns true because a row
    // held the key.
    EXPECT_TRUE(g.Exclui(chave, [&](GRecordSet& rs) { visto = rs.FieldValue(QStringLiteral("Descrição")).toString(); }));
    EXPECT_EQ(visto, "B") << "the row was shown to the take-back before it went";
    EXPECT_TRUE(Movimentos().isEmpty());
    // A second delete finds nothing and returns false; the callback can be left out.
    EXPECT_FALSE(g.Exclui(chave));
}

// The writer keeps the columns it found by name; a schema loaded again replaces them: a column
// the new schema no longer names is refused, though the old one named it.
TEST_P(Lancamento, GravadorSegueOEsquemaCarregadoDeNovo) {
    // One writer serves the whole test, across three schema loads.
    GravadorLancamento g(b->Banco(), OrigemEntradaAvulsa);
    const auto grava = [&](const char* descricao) {
        // Each call makes its own source row and key, so each write inserts a new row rather than
        // editing an earlier one.
        const QString chave = ChaveLancamento(OrigemEntradaAvulsa, NovaOrigem(OrigemEntradaAvulsa));
        GuardaTransacao t(b->Banco());
        g.Grava(chave, [&](ColunasLancamento& rs) {
            rs.SetFieldValue(QStringLiteral("Descrição"), QString::fromUtf8(descricao));
            rs.SetFieldValue(QStringLiteral("Saldo anterior"), 2);
        });
        t.Confirma();
    };
    grava("A");
    // The same structure file is reloaded between A and B, so B must still store "Saldo anterior".
    b->Banco().LoadSchemaXml();
    grava("B");

    // A copy of the structure file, with the column renamed, is written to a temporary folder, and
    // the context is pointed at the copy.
    const QString original = ctx().ArquivoEstrutura;
    QFile f(original);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QTemporaryDir pasta;
    const QString outro = pasta.filePath(QStringLiteral("ZORV.XML"));
    QFile o(outro);
    ASSERT_TRUE(o.open(QIODevice::WriteOnly));
    // Only the CAMPO NOME text is replaced; the rest of the file is copied as it was.
    o.write(f.readAll().replace(R"(CAMPO NOME="Saldo anterior")", R"(CAMPO NOME="Saldo antes")"));
    o.close();
    ctx().ArquivoEstrutura = outro;
    b->Banco().LoadSchemaXml();
    // After the renamed schema is loaded, setting "Saldo anterior" must fail with 3265, although
    // the writer found that column before.
    EXPECT_EQ(NumeroDoErro([&] { grava("C"); }), 3265);
    // The original path and schema are restored, so the final query and later tests see the real
    // column.
    ctx().ArquivoEstrutura = original;
    b->Banco().LoadSchemaXml();

    // Only A and B were stored, each with 2; the cast to INTEGER makes the expected text "2".
    EXPECT_EQ(b->Coluna("SELECT \"Descrição\" || ' ' || CAST(\"Saldo anterior\" AS INTEGER) FROM "
                        "\"Movimentação do estoque\" ORDER BY \"Id\""),
              (QStringList{"A 2", "B 2"}));
}

TEST_P(Lancamento, LinhaDigitadaSemCodLanNaoETocada) {
    // This row is typed in directly with no Cod~lan, so it carries no key.
    b->Sql("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Descrição da conta\") VALUES (?, ?)",
           {"00000099", "DIGITADA"});
    GravadorLancamento g(b->Banco(), OrigemParcelaNota);
    const QString chave = ChaveLancamento(OrigemParcelaNota, NovaOrigem(OrigemParcelaNota));
    g.Grava(chave, [](ColunasLancamento& rs) {
        rs.SetFieldValue(QStringLiteral("Descrição da conta"), QStringLiteral("GERADA"));
    });
    // Exclui removes the generated row and must leave the typed row alone; afterwards the table
    // holds only the typed row.
    g.Exclui(chave);
    EXPECT_EQ(b->Coluna("SELECT \"Código conta pagar\" || ' ' || \"Descrição da conta\" FROM \"Contas a pagar\""),
              QStringList{"00000099 DIGITADA"});
}

TEST_P(Lancamento, LinhaDeixadaPorOrigemExcluidaNuncaEAchadaPorOutraNova) {
    GravadorLancamento g(b->Banco(), OrigemEntradaAvulsa);
    const QVariant antigo = NovaOrigem(OrigemEntradaAvulsa);
    const QString chave = ChaveLancamento(OrigemEntradaAvulsa, antigo);
    g.Grava(chave, [](ColunasLancamento& rs) {
        rs.SetFieldValue(QStringLiteral("Descrição"), QStringLiteral("VELHA"));
    });
    // The source row goes without its writer (a delete elsewhere): its movement stays.
    b->Sql("DELETE FROM \"Entradas avulsas\" WHERE \"Int~lan\" = ?", {antigo});
    const QString nova = ChaveLancamento(OrigemEntradaAvulsa, NovaOrigem(OrigemEntradaAvulsa));
    // This write is called with its third argument set to true.
    g.Grava(
        nova,
        [](ColunasLancamento& rs) { rs.SetFieldValue(QStringLiteral("Descrição"), QStringLiteral("NOVA")); },
        true);
    const QStringList m = Movimentos();
    // Both rows must remain: the old row was not reused for the new key.
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(m[0].endsWith(" VELHA")) << m[0].toStdString();
    EXPECT_EQ(m[1], nova + " NOVA");
    // If the new source row received the old Int~lan, the two keys are the same; the old row must
    // then have lost its Cod~lan, so it shows "-".
    if (nova == chave) {
        EXPECT_EQ(m[0], "- VELHA") << "the number came back: the old row was unlinked";
    }
}

// A new generated row is inserted straight away, not through a recordset: it must store what a
// recordset's AddNew, SetFieldValue and Update store for the same values, refusals included.
TEST_P(Lancamento, LinhaNovaGuardaOQueORecordsetGuarda) {
    using Colunas = QList<std::pair<QString, QVariant>>;
    // One date is passed as a VbDate and another as a QDate, so both forms are compared.
    const QVariant dia = QVariant::fromValue(VbDate::DeData(QDate(2024, 1, 31)));
    // Columns are applied in order and may repeat; erro is the number both paths must raise, or 0
    // when none.
    struct Caso {
        const char* nome;
        Colunas colunas;
        long erro;
    };
    // Cases cover a full row, empty and null values, a column set twice, names in other letter
    // case with values given as text, no columns at all, an unknown column (3265) and a text too
    // long for its column (3163).
    const Caso casos[] = {
        {"todas",
         {{"Número conta pagar", "00000001/01"},
          {"Situação pg", "ABERTO"},
          {"Código do fornecedor", "0000001"},
          {"Nome fantasia/nome", "JOSÉ DA SILVA"},
          {"Descrição da conta", "NOTA 12"},
          {"Data emissão", dia},
          {"Data vencimento", QDate(2024, 2, 29)},
          {"Valor", 10.00005},
          {"Juros em percentual", true}},
         0},
        {"vazios",
         {{"Descrição da conta", ""}, {"Valor", QVariant()}, {"Data emissão", ""}, {"Juros", 0}},
         0},
        {"duas vezes",
         {{"Descrição da conta", "A"},
          {"Descrição da conta", ""},
          {"Situação pg", ""},
          {"Situação pg", "B"},
          {"Valor", 5},
          {"Valor", QVariant()}},
         0},
        {"outras maiúsculas e textos",
         {{"DESCRIÇÃO DA CONTA", "X"}, {"valor", "12.5"}, {"data vencimento", "2024-02-29"}},
         0},
        {"nada", {}, 0},
        {"coluna que não existe", {{"Descrição da conta", "X"}, {"Não existe", 1}}, 3265},
        {"texto longo demais", {{"Situação pg", "ABERTO DEMAIS PARA A COLUNA"}}, 3163},
    };
    // linha returns "name=value" for each column of the row with that code, with "NULL" for nulls,
    // or an empty list when no row exists. Code and Cod~lan are skipped because they differ
    // between the two paths by design.
    const auto linha = [&](const QString& codigo) {
        QSqlQuery q = b->Banco().Execute(
            QStringLiteral("SELECT * FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = ?"), {codigo},
            true);
        QStringList r;
        if (!q.next()) return r;
        for (int i = 0; i < q.record().count(); ++i) {
            const QString nome = q.record().fieldName(i);
            if (nome == "Código conta pagar" || nome == "Cod~lan") continue;
            r << nome + u'=' + (q.isNull(i) ? QStringLiteral("NULL") : q.value(i).toString());
        }
        return r;
    };
    GravadorLancamento g(b->Banco(), OrigemParcelaNota);
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // n grows per case, so case 1 uses Int~lan 1001 and reference code "90000001"; no two
        // cases share a key or a reference.
        const QString chave = ChaveLancamento(OrigemParcelaNota, 1000 + ++n);
        const QString referencia = QStringLiteral("9%1").arg(n, 7, 10, QLatin1Char('0'));
        long erroGravador = 0, erroRecordset = 0;
        QString codigo;
        {
            GuardaTransacao t(b->Banco());
            // NumeroDoErro returns the number raised, or 0; the transaction is confirmed only when
            // nothing was raised, so a refused case must leave no row.
            erroGravador = NumeroDoErro([&] {
                g.Grava(chave, [&](ColunasLancamento& r) {
                    for (const auto& [coluna, valor] : c.colunas)
                        r.SetFieldValue(coluna, valor);
                });
            });
            if (!erroGravador) t.Confirma();
        }
        {
            GuardaTransacao t(b->Banco());
            erroRecordset = NumeroDoErro([&] {
                GRecordSet rs;
                rs.SetDataBase(&b->Banco());
                rs.SetSource(QStringLiteral("Contas a pagar"));
                rs.AddNew();
                // The reference row gets a Cod~lan that no generated key can match, so the key
                // lookup below finds only the writer's row.
                rs.SetFieldValue(QStringLiteral("Cod~lan"), QStringLiteral("REFERÊNCIA"));
                rs.SetFieldValue(QStringLiteral("Código conta pagar"), referencia);
                for (const auto& [coluna, valor] : c.colunas)
                    rs.SetFieldValue(coluna, valor);
                rs.Update();
            });
            if (!erroRecordset) t.Confirma();
        }
        // Both paths must refuse with the same number, or both must succeed.
        EXPECT_EQ(erroGravador, c.erro);
        EXPECT_EQ(erroRecordset, c.erro);
        const QStringList gravada = b->Coluna(
            QStringLiteral("SELECT \"Código conta pagar\" FROM \"Contas a pagar\" WHERE \"Cod~lan\" = ?"),
            {chave});
        // On a refusal, neither the generated row nor the reference row may exist.
        if (c.erro) {
            EXPECT_TRUE(gravada.isEmpty());
            EXPECT_TRUE(linha(referencia).isEmpty());
            continue;
        }
        ASSERT_EQ(gravada.size(), 1);
        // Every column other than code and Cod~lan must hold the same text in both rows.
        EXPECT_EQ(linha(gravada.first()), linha(referencia));
        EXPECT_FALSE(linha(referencia).isEmpty());
    }
}

// Names in different letter case must reach the same column through PTab, FieldValue,
// SetFieldValue, and a bracket-quoted SQL text.
TEST_P(Lancamento, NomesComOutrasMaiusculasChegamAMesmaColuna) {
    b->Sql("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Situação do orçameto\") VALUES (?, ?)",
           {"00000001", 2});
    GRecordSet rs;
    rs.SetDataBase(&b->Banco());
    rs.SetSource(QStringLiteral("Orçamento"));
    ASSERT_TRUE(rs.PTab(QStringLiteral("CÓDIGO DO ORÇAMENTO"), {"00000001"}));
    EXPECT_EQ(rs.FieldValue(QStringLiteral("Situação Do orçameto")).toInt(), 2);
    rs.Edit();
    rs.SetFieldValue(QStringLiteral("SITUAÇÃO DO ORÇAMETO"), 3);
    rs.Update();
    EXPECT_EQ(b->Coluna("SELECT \"Situação do orçameto\" FROM \"Orçamento\""), QStringList{"3"});
    GRecordSet sql;
    // Both the table name and the column names use bracket quoting and a letter case different
    // from the schema.
    QString texto = QStringLiteral("SELECT [Situação Do orçameto] FROM [orçamento] WHERE [código Do orçamento] = '00000001'");
    sql.OpenRecordSet(texto, &b->Banco());
    EXPECT_EQ(sql.FieldValue(1).toInt(), 3);
}

// The suite runs once per engine, with each run named after its engine.
INSTANTIATE_TEST_SUITE_P(Motores, Lancamento, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
