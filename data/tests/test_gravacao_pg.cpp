// What a write stores, the same on SQLite and on the private PostgreSQL server: amounts kept
// to 4 places on every write path, the declared types in each catalogue, an internally
// numbered column given back by the insert, a text longer than its column refused with 3163,
// LIKE patterns with a typed "\", "%" or "_", and text compared by one rule in memory and in SQL.
#include <QFile>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

#include "ApoioTeste.h"
#include "Contexto.h"
#include "Dinheiro.h"
#include "ErrosBanco.h"
#include "GTable.h"
#include "LiteralSQL.h"
#include "MotorBanco.h"
#include "RecordsetEscrita.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const QString kConta = QStringLiteral("Contas a pagar");

class Gravacao : public ::testing::TestWithParam<Motor> {
protected:
    // Runs before every test body, once per engine. GTEST_SKIP here stops the test before the body
    // runs, so a skipped PostgreSQL run never builds `b` and never touches `outra_`.
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        // Each test gets its own BancoDeTeste for the engine it was instantiated with. The helpers
        // below all reach the database through it.
        b = std::make_unique<BancoDeTeste>(GetParam());
    }
    // Resetting an empty unique_ptr does nothing, so this is also fine after a skipped SetUp.
    void TearDown() override { b.reset(); }

    // Inserts one payable with bound values. Only the code and "Valor" are given, so every other
    // column takes its default. Tests use it to seed a row and then change it by another path.
    void NovaConta(const QString& codigo, const QVariant& valor = 0) {
        b->Sql(QStringLiteral(
                   "INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Valor\") VALUES (?, ?)"),
               {codigo, valor});
    }
    // A column of one payable as a fresh connection reads it.
    QVariant Le(const QString& codigo, const QString& coluna) {
        // The other connection is looked up once and cached in `outra_`. The value then comes from
        // the database rather than from whatever the writing recordset holds in memory.
        if (!outra_) outra_ = &b->OutraConexao();
        GDataBase& outra = *outra_;
        // The column name is pasted into the quoted identifier, while the code is bound. The call
        // passes true as its last argument, as the other plain-SQL reads of this file do.
        QSqlQuery q = outra.Execute(
            QStringLiteral("SELECT \"%1\" FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = ?")
                .arg(coluna),
            {codigo}, true);
        // With no row it returns an invalid QVariant, which tests compare to QVariant() to mean
        // "row absent". Every value is converted as TIPO_NUMERICO whatever the column, so this
        // reader only suits numeric columns.
        return q.next() ? outra.MotorDoBanco().ValorDoBanco(q.value(0), TIPO_NUMERICO) : QVariant();
    }
    // The structure file with "Descrição da conta" 5 characters long, loaded until the schema is
    // loaded again from `original_` (DescricaoDeVolta).
    void DescricaoCurta() {
        // Keeps the current structure path so DescricaoDeVolta can put it back.
        original_ = ctx().ArquivoEstrutura;
        QFile f(original_);
        // An ASSERT inside a void helper only returns from the helper. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE so that a failed open also stops the test.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Writes a copy of the structure into a new temporary directory, with the attribute text
        // for a 40-long description replaced by a 5-long one. The replace needs that attribute
        // text to match exactly; otherwise the copy is unchanged and the later 3163 expectations
        // fail. `pasta_` keeps the directory alive until the fixture ends.
        UsaEstrutura(
            pasta_.emplace().path() + QLatin1Char('/'),
            f.readAll().replace(R"(CAMPO NOME="Descrição da conta" TIPO="TEXTO" MASCARA="@!" TAMANHO="40")",
                                R"(CAMPO NOME="Descrição da conta" TIPO="TEXTO" MASCARA="@!" TAMANHO="5")"));
        // Reloading the schema is what makes later writes see the 5-character limit. Changing the
        // file alone does not.
        b->Banco().LoadSchemaXml();
    }
    void DescricaoDeVolta() {
        // Points the context back at the saved structure and reloads it, so the description takes
        // 40 characters again for the rest of the test.
        ctx().ArquivoEstrutura = original_;
        b->Banco().LoadSchemaXml();
    }
    // A trigger refusing a payable's write of "Valor" 666 (`evento`: INSERT or UPDATE).
    void RecusaValor666(const char* evento) {
        // Becomes the trigger's event word, e.g. "INSERT" gives BEFORE INSERT.
        const QString quando = QString::fromLatin1(evento);
        // PostgreSQL needs a plpgsql function and a trigger calling it. SQLite puts the condition
        // in WHEN and refuses with RAISE(ABORT). On both engines the trigger has the same name,
        // `zorv_recusa`, and refuses before the row is written.
        if (GetParam() == Motor::PostgreSQL) {
            b->Sql(
                QStringLiteral("CREATE FUNCTION zorv_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                               "IF NEW.\"Valor\" = 666 THEN RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; "
                               "END $$"));
            b->Sql(QStringLiteral("CREATE TRIGGER zorv_recusa BEFORE %1 ON \"Contas a pagar\" "
                                  "FOR EACH ROW EXECUTE FUNCTION zorv_recusa()")
                       .arg(quando));
        } else {
            b->Sql(QStringLiteral("CREATE TRIGGER zorv_recusa BEFORE %1 ON \"Contas a pagar\" "
                                  "WHEN NEW.\"Valor\" = 666 BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                       .arg(quando));
        }
    }
    // Opens a recordset on the test database with `source` as either a table name or a statement.
    // The caller owns the result, and it must be released before `b` is.
    std::unique_ptr<GRecordSet> Abre(const QString& source) {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(&b->Banco());
        rs->SetSource(source);
        rs->OpenRecordSet();
        return rs;
    }
    // Reset in TearDown; null for a run skipped in SetUp.
    std::unique_ptr<BancoDeTeste> b;
    // Cached by Le on first use; null until then.
    GDataBase* outra_ = nullptr;
    // Empty until DescricaoCurta creates the directory that holds the shortened structure copy.
    std::optional<QTemporaryDir> pasta_;
    // Structure path saved by DescricaoCurta and restored by DescricaoDeVolta.
    QString original_;
};

// Halves at the 5th place (below and above the binary double), negatives, the largest amount
// of the masks and a third.
const double kQuantias[] = {1.00005,  1.00015,      2.00025,    -12.34565,
                            -0.00005, 9999999.9999, 1.2345 / 3, 0.1 + 0.2};

// Each amount is written three ways: through a recordset, by an UPDATE with a bound double, and by
// an UPDATE with a literal. All three must store and read back the value ArredondaDinheiro gives
// for it.
TEST_P(Gravacao, AsMesmasQuantiasVoltamIguaisPorRecordsetEPorSQL) {
    // One counter numbers all three rows of an amount. Only the recordset code increments it; the
    // S and L codes reuse the same n.
    int n = 0;
    for (const double v : kQuantias) {
        const double esperado = ArredondaDinheiro(v);
        // Width 7, base 10, padded with '0' after the prefix, so the first amount's code is
        // "R0000001", eight characters in all.
        const QString porRecordset = QStringLiteral("R%1").arg(++n, 7, 10, QLatin1Char('0'));
        auto rs = Abre(kConta);
        rs->AddNew();
        rs->SetFieldValue("Código conta pagar", porRecordset);
        rs->SetFieldValue("Valor", v);
        rs->Update();
        // The value the recordset holds after Update must already be the rounded one, not the
        // double it was given.
        EXPECT_EQ(rs->FieldValue("Valor").toDouble(), esperado) << v;
        EXPECT_EQ(Le(porRecordset, "Valor").toDouble(), esperado) << v;

        const QString porSet = QStringLiteral("S%1").arg(n, 7, 10, QLatin1Char('0'));
        // The row starts at 0, so only the following UPDATE can put the amount there.
        NovaConta(porSet);
        b->Banco().Execute(
            QStringLiteral("UPDATE \"Contas a pagar\" SET \"Valor\" = ? WHERE \"Código conta pagar\" = ?"),
            {v, porSet});
        EXPECT_EQ(Le(porSet, "Valor").toDouble(), esperado) << v;

        // Written as a literal, a tie is the decimal half it is written as, as the money rounding reads it.
        const QString literal = QStringLiteral("L%1").arg(n, 7, 10, QLatin1Char('0'));
        NovaConta(literal);
        // The amount is printed with 15 significant digits, so the server reads the decimal text.
        // For example, 0.1 + 0.2 prints as "0.3" and 1.00005 as "1.00005", not as the binary
        // double's longer digits.
        b->Banco().Execute(
            QStringLiteral("UPDATE \"Contas a pagar\" SET \"Valor\" = %1 WHERE \"Código conta pagar\" = '%2'")
                .arg(QString::number(v, 'g', 15), literal));
        EXPECT_EQ(Le(literal, "Valor").toDouble(), esperado) << v;
    }
}

// Arithmetic done inside SQL statements must also be stored at 4 places. The bracketed names show
// these statements go through the engine's translation via Banco().Execute.
TEST_P(Gravacao, ExpressoesDeSQLGravamQuatroCasas) {
    NovaConta("00000001", 0.2);
    // Starting from 0.2, the sum 0.2 + 0.1 must be stored so that an equality with the literal 0.3
    // finds the row.
    b->Banco().Execute(QStringLiteral("UPDATE [Contas a pagar] SET [Valor] = [Valor] + 0.1"));
    QSqlQuery q = b->Banco().Execute(
        QStringLiteral("SELECT [Código conta pagar] FROM [Contas a pagar] WHERE [Valor] = 0.3"));
    EXPECT_TRUE(q.next()) << "0.2 + 0.1 is stored as 0.3";
    // Replacing the query releases the finished SELECT before the next statements write on the
    // same connection.
    q = QSqlQuery();

    b->Banco().Execute(QStringLiteral("UPDATE [Contas a pagar] SET [Valor] = 1.2346"));
    // 1.2346 / 3 = 0.411533…, which is stored as 0.4115.
    b->Banco().Execute(QStringLiteral("UPDATE [Contas a pagar] SET [Juros] = [Valor] / 3"));
    EXPECT_EQ(Le("00000001", "Juros").toDouble(), 0.4115);

    // 10 / 3 must be stored as 3.3333, so it is not kept as an integer division result of 3.
    // 2.00005 rounds its half up to 2.0001.
    b->Banco().Execute(QStringLiteral("INSERT INTO [Contas a pagar] ([Código conta pagar], [Valor], [Juros]) "
                                      "VALUES ('00000002', 10 / 3, 2.00005)"));
    EXPECT_EQ(Le("00000002", "Valor").toDouble(), 3.3333);
    EXPECT_EQ(Le("00000002", "Juros").toDouble(), 2.0001);

    // The stored 1.2346 divided by 7 is 0.176371…, which is stored as 0.1764. This covers INSERT …
    // SELECT as a write path too.
    b->Banco().Execute(QStringLiteral(
        "INSERT INTO [Contas a pagar] ([Código conta pagar], [Valor]) "
        "SELECT '00000003', [Valor] / 7 FROM [Contas a pagar] WHERE [Código conta pagar] = '00000001'"));
    EXPECT_EQ(Le("00000003", "Valor").toDouble(), 0.1764);
}

// For every schema column that is not SeqInterno, compares the type TipoDeclarado gives with what
// the engine's own catalogue reports for the created table.
TEST_P(Gravacao, CatalogoMostraOTipoDeclarado) {
    const MotorBanco& m = b->Banco().MotorDoBanco();
    int dinheiro = 0;
    for (const GTable* t : b->Banco().Tables()) {
        for (const GColumn* c : t->Columns()) {
            if (c->SeqInterno()) continue;
            const MotorBanco::TipoColuna tipo = m.TipoDeclarado(*c);
            // A column counts as money when it is TIPO_NUMERICO with a scale above 0. For those
            // TipoDeclarado must give 4 places, and for every other column -1.
            const bool comDecimais = c->ColumnType() == TIPO_NUMERICO && MotorBanco::EscalaNumerica(*c) > 0;
            EXPECT_EQ(tipo.Casas, comDecimais ? 4 : -1) << c->Name().toStdString();
            QString noCatalogo;
            if (GetParam() == Motor::SQLite) {
                QSqlQuery q =
                    b->Banco().Execute(QStringLiteral("SELECT type FROM pragma_table_info(?) WHERE name = ?"),
                                       {NomeCurto(t->Name()), NomeCurto(c->Name())}, true);
                if (q.next()) noCatalogo = q.value(0).toString();
            } else {
                // On PostgreSQL, format_type shows the type with its modifier, e.g. numeric(19,4).
                // The table name goes through MotorBanco::Aspas before the regclass cast, which
                // parses its text by SQL identifier rules, where unquoted names are folded to
                // lower case.
                QSqlQuery q = b->Banco().Execute(
                    QStringLiteral("SELECT format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                                   "WHERE a.attrelid = CAST(? AS regclass) AND a.attname = ?"),
                    {MotorBanco::Aspas(NomeCurto(t->Name())), NomeCurto(c->Name())}, true);
                if (q.next()) noCatalogo = q.value(0).toString();
            }
            if (comDecimais) {
                ++dinheiro;
                // Money columns must be NUMERIC(19,4) on PostgreSQL. On SQLite they must be
                // whatever MotorBanco::TipoNumerico gives for the column. Both sides are
                // upper-cased because the catalogues may report lower case.
                EXPECT_EQ(noCatalogo.toUpper(), GetParam() == Motor::SQLite ? MotorBanco::TipoNumerico(*c)
                                                                            : QStringLiteral("NUMERIC(19,4)"))
                    << t->Name().toStdString() << "." << c->Name().toStdString();
            }
            // On PostgreSQL date columns are left out of this comparison. Every other column, and
            // every column on SQLite, must show exactly the declared SQL type.
            if (GetParam() == Motor::SQLite || c->ColumnType() != TIPO_DATA)
                EXPECT_EQ(noCatalogo.toUpper(), tipo.Sql.toUpper())
                    << t->Name().toStdString() << "." << c->Name().toStdString();
        }
    }
    // Makes sure the loop actually met money columns, more than 20 of them, and did not pass by
    // checking nothing.
    EXPECT_GT(dinheiro, 20);
}

TEST_P(Gravacao, ColunaNumeradaVoltaDoInsert) {
    // Writes go to "Peças ou serviços", whose "Int~lan" column is numbered by the database and not
    // by the test.
    RecordsetEscrita escrita(b->Banco(), QStringLiteral("Peças ou serviços"));
    // Inserts only the code and looks for "Int~lan" in the returned row map without regard to
    // case. It returns an invalid QVariant when the key is missing, which the ValorNulo assertion
    // then catches.
    const auto insere = [&](const QString& codigo) {
        const QVariantMap linha = escrita.Insere({{QStringLiteral("Código da peça"), codigo}});
        for (auto it = linha.cbegin(); it != linha.cend(); ++it)
            if (it.key().compare(QLatin1String("Int~lan"), Qt::CaseInsensitive) == 0) return it.value();
        return QVariant();
    };
    const QVariant um = insere("00000001");
    const QVariant dois = insere("00000002");
    ASSERT_FALSE(ValorNulo(um));
    // Consecutive inserts must get consecutive numbers, e.g. 1 then 2.
    EXPECT_EQ(dois.toInt(), um.toInt() + 1);
    // The number handed back must be the one actually stored in that row.
    const QStringList gravado = b->Coluna(QStringLiteral(
        "SELECT \"Int~lan\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000002'"));
    EXPECT_EQ(gravado, QStringList({dois.toString()}));

    // The number of a deleted highest row: SQLite numbers by the highest present, PostgreSQL
    // by its sequence, which never gives a number twice.
    b->Sql(QStringLiteral("DELETE FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000002'"));
    const QVariant tres = insere("00000003");
    // Traced: rows numbered 1 and 2, then 2 is deleted. The next insert gets 2 on SQLite and 3 on
    // PostgreSQL.
    EXPECT_EQ(tres.toInt(), GetParam() == Motor::SQLite ? dois.toInt() : dois.toInt() + 1);
}

TEST_P(Gravacao, TextoMaiorQueAColunaERecusadoComONome) {
    NovaConta("00000001");
    // 41 is one more than the 40 characters the structure declares for "Descrição da conta".
    const QString longo(41, QLatin1Char('X'));
    // Runs a write and returns the GErro's number, after checking that the message names the
    // column. It returns 0 when nothing was thrown, so a write that goes through fails the
    // comparison with kErroCampoPequeno.
    const auto recusa = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const GErro& e) {
            EXPECT_TRUE(e.Descricao().contains(QStringLiteral("Descrição da conta")))
                << e.Descricao().toStdString();
            return e.Numero();
        }
        return 0L;
    };
    auto rs = Abre(kConta);
    rs->Edit();
    rs->SetFieldValue("Descrição da conta", longo);
    EXPECT_EQ(recusa([&] { rs->Update(); }), kErroCampoPequeno);
    // Leaves the refused edit before AddNew starts the next one.
    rs->CancelUpdate();
    rs->AddNew();
    rs->SetFieldValue("Código conta pagar", "00000002");
    rs->SetFieldValue("Descrição da conta", longo);
    EXPECT_EQ(recusa([&] { rs->Update(); }), kErroCampoPequeno);
    rs->CancelUpdate();

    // The same refusal must come from a translated UPDATE with a bound value, not only from the
    // recordset.
    EXPECT_EQ(recusa([&] {
                  b->Banco().Execute(QStringLiteral("UPDATE [Contas a pagar] SET [Descrição da conta] = ?"),
                                     {longo});
              }),
              kErroCampoPequeno);
    // The native INSERT, flagged true, is refused the same way.
    EXPECT_EQ(recusa([&] {
                  b->Banco().Execute(QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", "
                                                    "\"Descrição da conta\") VALUES (?, ?)"),
                                     {"00000003", longo}, true);
              }),
              kErroCampoPequeno);
    // None of the four refused writes may leave a row: only the one NovaConta inserted remains.
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT count(*) FROM \"Contas a pagar\"")), QStringList({"1"}));
    // The existing row keeps the description it had before, which Coluna reads as an empty text,
    // so the refused UPDATE changed nothing.
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT \"Descrição da conta\" FROM \"Contas a pagar\"")),
              QStringList({""}));

    // Forty characters fit, accented ones counted as one each.
    b->Banco().Execute(QStringLiteral("UPDATE [Contas a pagar] SET [Descrição da conta] = ?"),
                       {QString(40, QChar(0xC7))});
}

// Backslash, "%" and "_" in a pattern must match only themselves, with "*" as the wildcard. The
// same must hold when a seek sends the pattern as a bound value.
TEST_P(Gravacao, LikeTomaBarraPercentualESublinhadoComoTexto) {
    const QStringList descricoes = {"C:\\DOCS\\NOTAS", "C:DOCS",       "PECA 3\\4", "PECA 34", "FIM\\", "FIM",
                                    "DESCONTO 50%",    "DESCONTO 500", "A_B",       "AXB"};
    // Codes "00000001" onwards, padded to 8 digits.
    int n = 0;
    for (const QString& d : descricoes)
        b->Sql(QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Descrição da "
                              "conta\") VALUES (?, ?)"),
               {QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')), d});
    // Each pattern with the exact descriptions an SQL filter must return, in ascending order. For
    // example, "*50%" must find "DESCONTO 50%" but not "DESCONTO 500", and "*3\4" must find "PECA
    // 3\4" but not "PECA 34".
    const struct {
        const char* padrao;
        QStringList achados;
    } casos[] = {
        {"C:\\DOCS*", {"C:\\DOCS\\NOTAS"}}, {"*3\\4", {"PECA 3\\4"}}, {"FIM\\", {"FIM\\"}},
        {"*50%", {"DESCONTO 50%"}},         {"A_B", {"A_B"}},         {"c:*", {"C:\\DOCS\\NOTAS", "C:DOCS"}},
    };
    for (const auto& c : casos) {
        // The pattern goes in as a text literal built by LiteralTexto, so the quoting is that
        // function's.
        const QString filtro =
            QStringLiteral("[Descrição da conta] LIKE ") + LiteralTexto(QString::fromUtf8(c.padrao));
        // The expected lists are sorted, so the statement orders by description. "c:*" also checks
        // that the comparison ignores case, finding both "C:" rows.
        const QStringList porSQL = Coluna(
            b->Banco().Execute(QStringLiteral("SELECT [Descrição da conta] FROM [Contas a pagar] WHERE ") +
                               filtro + QStringLiteral(" ORDER BY [Descrição da conta]")));
        EXPECT_EQ(porSQL, c.achados) << c.padrao;
        // The seek sends its LIKE value bound.
        auto rs = Abre(kConta);
        // Seeking by the description index makes SeekRecord compare that column.
        rs->SetIndex(QStringLiteral("Descrição da conta"));
        rs->SeekRecord(QString(), QStringLiteral("LIKE"), {QString::fromUtf8(c.padrao)});
        EXPECT_FALSE(rs->NoMatch()) << c.padrao;
        // The seek only has to land on one of the rows the SQL filter finds, not on any particular
        // one.
        if (!rs->NoMatch())
            EXPECT_TRUE(c.achados.contains(rs->FieldValue("Descrição da conta").toString())) << c.padrao;
    }
}

// The same filters must select the same rows whether run as SQL or applied by the recordset in
// memory, and sorting by the description must give the same order.
TEST_P(Gravacao, TextoComparadoPelaMesmaRegraNaMemoriaENoSQL) {
    const QStringList nomes = {"JOÃO", "joão", "Joao",   "JOAOZINHO", "joãozinho",
                               "José", "JOSE", "Álvaro", "alvaro",    "Bruno"};
    int n = 0;
    for (const QString& d : nomes)
        b->Sql(QStringLiteral("INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Descrição da "
                              "conta\") VALUES (?, ?)"),
               {QStringLiteral("%1").arg(++n, 8, 10, QLatin1Char('0')), d});
    // The filters cover equality with and without accents, inequality, LIKE at both ends, and
    // ordering comparisons across case and accents.
    const char* filtros[] = {
        "[Descrição da conta] = 'joão'",    "[Descrição da conta] = 'JOAO'",
        "[Descrição da conta] <> 'José'",   "[Descrição da conta] LIKE 'jo*'",
        "[Descrição da conta] LIKE 'JOÃ*'", "[Descrição da conta] LIKE '*zinho'",
        "[Descrição da conta] >= 'joão'",   "[Descrição da conta] < 'jose'",
        "[Descrição da conta] > 'ALVARO'",
    };
    for (const char* f : filtros) {
        const QString filtro = QString::fromUtf8(f);
        QStringList porSQL = Coluna(b->Banco().Execute(
            QStringLiteral("SELECT [Código conta pagar] FROM [Contas a pagar] WHERE ") + filtro));
        // Both sides are sorted, so only which rows matched is compared, not their order.
        porSQL.sort();
        auto rs = Abre(kConta);
        // SetFilter on an opened recordset filters the rows already read. Percorre then walks them
        // and collects the code of each.
        rs->SetFilter(filtro);
        QStringList naMemoria = Percorre(*rs, "Código conta pagar");
        naMemoria.sort();
        EXPECT_EQ(naMemoria, porSQL) << f;
    }
    auto rs = Abre(kConta);
    // The in-memory sort is compared with the database's ORDER BY on the same column.
    rs->SetSort(QStringLiteral("[Descrição da conta]"));
    const QStringList ordenado = Percorre(*rs, "Descrição da conta");
    QStringList porSQL = Coluna(b->Banco().Execute(
        QStringLiteral("SELECT [Descrição da conta] FROM [Contas a pagar] ORDER BY [Descrição da conta]")));
    // Equal texts apart from case may come in either order.
    const auto chaves = [](const QStringList& l) {
        QStringList r;
        for (const QString& s : l)
            r << s.toCaseFolded();
        return r;
    };
    EXPECT_EQ(chaves(ordenado), chaves(porSQL));
}

// A write a trigger refuses half way (after the trigger has written elsewhere) leaves nothing
// of itself: not the row, not the trigger's own write. Inside a transaction the work before it
// stays and commits; on SQLite a trigger may refuse by aborting or by failing the statement.
TEST_P(Gravacao, EscritaRecusadaPeloGatilhoNaoDeixaNada) {
    // Chooses the trigger syntax; the cases below run the same on both engines.
    const bool servidor = GetParam() == Motor::PostgreSQL;
    // The refusing trigger first writes here. After each refused write this table must be empty
    // again, which shows the trigger's own write was undone along with the row.
    b->Sql(QStringLiteral("CREATE TABLE zorv_rastro (x VARCHAR(20))"));
    // One plpgsql function refuses both 666 and 777 after the row is written, and the trigger
    // fires it for INSERT and UPDATE alike.
    if (servidor) {
        b->Sql(QStringLiteral("CREATE FUNCTION zorv_recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "IF NEW.\"Valor\" IN (666, 777) THEN "
                              "INSERT INTO zorv_rastro VALUES (NEW.\"Código conta pagar\"); "
                              "RAISE EXCEPTION 'recusado'; END IF; RETURN NEW; END $$"));
        b->Sql(QStringLiteral("CREATE TRIGGER zorv_recusa AFTER INSERT OR UPDATE ON \"Contas a pagar\" "
                              "FOR EACH ROW EXECUTE FUNCTION zorv_recusa()"));
    } else {
        // Four triggers: for INSERT and for UPDATE, 666 refuses with ABORT and 777 with FAIL. The
        // name is built from event and value, e.g. "zorv_recusa_UPDATE_777".
        for (const char* quando : {"INSERT", "UPDATE"})
            for (const auto& [valor, modo] : {std::pair{666, "ABORT"}, std::pair{777, "FAIL"}})
                b->Sql(QStringLiteral("CREATE TRIGGER \"zorv_recusa_%1_%2\" AFTER %1 ON \"Contas a pagar\" "
                                      "WHEN NEW.\"Valor\" = %2 BEGIN "
                                      "INSERT INTO zorv_rastro VALUES (NEW.\"Código conta pagar\"); "
                                      "SELECT RAISE(%3, 'recusado'); END")
                           .arg(QLatin1String(quando))
                           .arg(valor)
                           .arg(QLatin1String(modo)));
    }
    // One write to try: insert or update, with or without an open transaction, and the value that
    // sets off the trigger.
    struct Caso {
        bool insere;
        bool emTransacao;
        int valor;
    };
    // An insert that fails the statement on SQLite keeps what it did so far (the engine's rule
    // for FAIL), so it is refused by aborting only.
    const Caso casos[] = {{true, false, 666}, {true, true, 666},   {false, false, 666},
                          {false, true, 666}, {false, false, 777}, {false, true, 777}};
    int n = 0;
    for (const Caso& c : casos) {
        // Each case uses its own row "R1".."R6" and, inside a transaction, its own earlier row
        // "B1".."B6", so no case sees another's rows.
        const QString codigo = QStringLiteral("R%1").arg(++n);
        const QString antes = QStringLiteral("B%1").arg(n);
        SCOPED_TRACE(codigo.toStdString() + (c.insere ? " insert" : " update") +
                     (c.emTransacao ? " in a transaction" : "") + " " + std::to_string(c.valor));
        // An update needs its row already there, with Valor 1. The expectations below look for
        // that 1.
        if (!c.insere) NovaConta(codigo, 1);
        // The statement selects only this case's row, so for an insert it opens empty.
        auto rs = Abre(QStringLiteral("SELECT * FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = '%1'")
                           .arg(codigo));
        if (c.emTransacao) {
            // The row written before the refused one must outlive the refusal and be committed
            // below.
            b->Banco().BeginTrans();
            NovaConta(antes, 2);
        }
        if (c.insere) {
            rs->AddNew();
            rs->SetFieldValue("Código conta pagar", codigo);
        } else {
            ASSERT_EQ(rs->RecordCount(), 1);
            rs->Edit();
        }
        rs->SetFieldValue("Valor", c.valor);
        // Any non-zero error number counts as the refusal; the number differs by engine and by
        // mode.
        EXPECT_NE(NumeroDoErro([&] { rs->Update(); }), 0);
        // Drops the refused edit so the recordset is no longer in edit mode for the commit and the
        // next case.
        rs->CancelUpdate();
        if (c.emTransacao) b->Banco().CommitTrans();
        EXPECT_EQ(b->Coluna(QStringLiteral("SELECT x FROM zorv_rastro")), QStringList());
        // Le returns an invalid QVariant for a missing row. An insert must leave no row, and an
        // update must leave Valor at 1.
        EXPECT_EQ(Le(codigo, QStringLiteral("Valor")), c.insere ? QVariant() : QVariant(1));
        EXPECT_EQ(Le(antes, QStringLiteral("Valor")), c.emTransacao ? QVariant(2) : QVariant());
    }
}

// A row a recordset inserts shows what the database stored (a default, what a trigger set),
// whether the recordset's statement selects the new row or not.
TEST_P(Gravacao, LinhaInseridaMostraOQueOBancoGuardou) {
    // Both triggers set "Situação pg" to 'ABERTO' on insert. PostgreSQL can change NEW in a BEFORE
    // trigger; the SQLite trigger updates the stored row afterwards, finding it by rowid.
    if (GetParam() == Motor::PostgreSQL) {
        b->Sql(QStringLiteral("CREATE FUNCTION zorv_situacao() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                              "NEW.\"Situação pg\" := 'ABERTO'; RETURN NEW; END $$"));
        b->Sql(QStringLiteral("CREATE TRIGGER zorv_situacao BEFORE INSERT ON \"Contas a pagar\" "
                              "FOR EACH ROW EXECUTE FUNCTION zorv_situacao()"));
    } else {
        b->Sql(QStringLiteral("CREATE TRIGGER zorv_situacao AFTER INSERT ON \"Contas a pagar\" BEGIN "
                              "UPDATE \"Contas a pagar\" SET \"Situação pg\" = 'ABERTO' "
                              "WHERE rowid = NEW.rowid; END"));
    }
    // F1 opens the whole table. F2 opens a statement whose WHERE the new row, with Valor 5, does
    // not meet.
    const struct {
        const char* codigo;
        const char* onde;
    } casos[] = {{"F1", ""}, {"F2", " WHERE \"Valor\" > 100"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        auto rs = Abre(QStringLiteral("SELECT * FROM \"Contas a pagar\"") + QString::fromUtf8(c.onde));
        rs->AddNew();
        rs->SetFieldValue("Código conta pagar", QString::fromUtf8(c.codigo));
        rs->SetFieldValue("Valor", 5);
        // After Update the recordset must show the stored row, including values neither it nor the
        // test wrote.
        rs->Update();
        EXPECT_EQ(rs->FieldValue("Código conta pagar").toString(), QString::fromUtf8(c.codigo));
        EXPECT_EQ(rs->FieldValue("Valor").toDouble(), 5.0);
        EXPECT_EQ(rs->FieldValue("Juros").toDouble(), 0.0) << "the column's default";
        EXPECT_EQ(rs->FieldValue("Situação pg").toString(), QStringLiteral("ABERTO")) << "set by the trigger";
    }
}

// An insert run again with the same columns is built once per schema: it follows a schema loaded
// again (a text column made shorter refuses what it took before), a table rebuilt on the
// connection (its row still comes back), a closed and reopened connection, and a failed write.
TEST_P(Gravacao, InsercaoRepetidaSegueOEsquemaATabelaEAConexao) {
    // Every insert below goes through a new RecordsetEscrita with the same three columns. The
    // comments name what each step must still be honoured by.
    GDataBase& banco = b->Banco();
    // Writes a 10-character description, which fits in 40 but not in 5. The last argument is false
    // for every call.
    const auto conta = [&](const QString& codigo, const QVariant& valor = 1) {
        return RecordsetEscrita(banco, kConta)
            .Insere({{QStringLiteral("Código conta pagar"), codigo},
                     {QStringLiteral("Descrição da conta"), QStringLiteral("0123456789")},
                     {QStringLiteral("Valor"), valor}},
                    false);
    };
    conta(QStringLiteral("00000001"));

    ASSERT_NO_FATAL_FAILURE(DescricaoCurta());
    // With the schema reloaded at 5 characters, the same insert must now be refused with 3163.
    EXPECT_EQ(NumeroDoErro([&] { conta(QStringLiteral("00000002")); }), 3163);
    DescricaoDeVolta();
    // Back at 40 characters, the same columns are accepted again.
    conta(QStringLiteral("00000003"));

    // A write the table refuses, then the same columns again.
    RecusaValor666("INSERT");
    EXPECT_NE(NumeroDoErro([&] { conta(QStringLiteral("00000004"), 666); }), 0);
    // The next insert with the same columns must still work after the refused one.
    conta(QStringLiteral("00000005"));

    // A table of the connection's own, rebuilt on it: on SQLite without a rowid of its own, so
    // its row can only come back by RETURNING.
    const auto proprio = [&](const QString& chave) {
        return RecordsetEscrita(banco, QStringLiteral("zorv_proprio"))
            .Insere({{QStringLiteral("chave"), chave}, {QStringLiteral("texto"), QStringLiteral("x")}})
            .value(QStringLiteral("chave"))
            .toString();
    };
    b->Sql(QStringLiteral("CREATE TABLE zorv_proprio (chave VARCHAR(8) PRIMARY KEY, texto VARCHAR(8))"));
    EXPECT_EQ(proprio(QStringLiteral("A")), QStringLiteral("A"));
    b->Sql(QStringLiteral("DROP TABLE zorv_proprio"));
    b->Sql(GetParam() == Motor::SQLite
               ? QStringLiteral("CREATE TABLE zorv_proprio (chave VARCHAR(8) PRIMARY KEY, texto VARCHAR(8)) "
                                "WITHOUT ROWID")
               : QStringLiteral("CREATE TABLE zorv_proprio (chave VARCHAR(8) PRIMARY KEY, texto VARCHAR(8))"));
    EXPECT_EQ(proprio(QStringLiteral("B")), QStringLiteral("B"));
    // The insert must also work on a reopened connection, and so must the schema table afterwards.
    banco.CloseConnection();
    banco.OpenConnection(false);
    EXPECT_EQ(proprio(QStringLiteral("C")), QStringLiteral("C"));
    conta(QStringLiteral("00000006"));

    // Rows 2 and 4 were refused; the other four are stored, each with its full 10-character
    // description.
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT \"Código conta pagar\" || ' ' || \"Descrição da conta\" FROM "
                                       "\"Contas a pagar\" ORDER BY 1")),
              (QStringList{"00000001 0123456789", "00000003 0123456789", "00000005 0123456789",
                           "00000006 0123456789"}));
}

// An update run again with the same columns and criterion is built once per schema, as the
// insert is: it follows a schema loaded again, a criterion whose value turns Null, a write the
// table refuses, a rolled-back transaction, a table rebuilt on the connection and a reopened one.
TEST_P(Gravacao, AtualizacaoRepetidaSegueOEsquemaATabelaEAConexao) {
    // Every update below goes through a new RecordsetEscrita with the same SET columns.
    GDataBase& banco = b->Banco();
    for (const char* codigo : {"00000001", "00000002"})
        NovaConta(QString::fromUtf8(codigo));
    // The row is found by its code and, when `antes` is given, also by its current Valor. A Null
    // `antes` must match a Null in the row.
    const auto altera = [&](const QString& codigo, const QVariant& descricao, const QVariant& valor,
                            const QVariant& antes = QVariant()) {
        QList<RecordsetEscrita::Valor> criterio{{QStringLiteral("Código conta pagar"), codigo}};
        if (antes.isValid()) criterio << RecordsetEscrita::Valor{QStringLiteral("Valor"), antes};
        RecordsetEscrita(banco, kConta)
            .Atualiza({{QStringLiteral("Descrição da conta"), descricao}, {QStringLiteral("Valor"), valor}},
                      criterio);
    };
    // Reads each row as "code description value", with "-" standing for Null.
    const auto linhas = [&] {
        return b->Coluna(
            QStringLiteral("SELECT \"Código conta pagar\" || ' ' || COALESCE(\"Descrição da conta\", "
                           "'-') || ' ' || COALESCE(CAST(\"Valor\" AS VARCHAR(20)), '-') FROM "
                           "\"Contas a pagar\" ORDER BY 1"));
    };
    altera(QStringLiteral("00000001"), QStringLiteral("0123456789"), 1);

    ASSERT_NO_FATAL_FAILURE(DescricaoCurta());
    // Under the 5-character schema, a 10-character description is refused with 3163.
    EXPECT_EQ(NumeroDoErro([&] { altera(QStringLiteral("00000002"), QStringLiteral("ABCDEFGHIJ"), 2); }),
              3163);
    DescricaoDeVolta();
    altera(QStringLiteral("00000002"), QStringLiteral("ABCDEFGHIJ"), 2);

    // The same columns with the criterion's value Null, then not Null again.
    b->Sql(QStringLiteral(
        "UPDATE \"Contas a pagar\" SET \"Valor\" = NULL WHERE \"Código conta pagar\" = '00000001'"));
    // The criterion carries a Null Valor, which must find the row whose Valor was just set to
    // Null.
    altera(QStringLiteral("00000001"), QStringLiteral("NULO"), 3, QVariant::fromValue(nullptr));
    // Valor is 3 after the previous step, so this criterion matches, and Valor becomes 4.
    altera(QStringLiteral("00000001"), QStringLiteral("TRES"), 4, 3);
    // Valor is now 4, so a criterion of 3 finds no row.
    EXPECT_EQ(NumeroDoErro([&] { altera(QStringLiteral("00000001"), QStringLiteral("X"), 5, 3); }),
              -2147217864)
        << "the row no longer holds the value read";

    // A write the table refuses, then the same statement again.
    RecusaValor666("UPDATE");
    // Refused by the BEFORE UPDATE trigger on Valor 666.
    EXPECT_NE(NumeroDoErro([&] { altera(QStringLiteral("00000002"), QStringLiteral("RECUSADO"), 666); }), 0);
    altera(QStringLiteral("00000002"), QStringLiteral("ACEITO"), 6);

    // Written inside a transaction that is rolled back, then again.
    banco.BeginTrans();
    altera(QStringLiteral("00000002"), QStringLiteral("DESFEITO"), 7);
    banco.RollBackTrans();
    altera(QStringLiteral("00000002"), QStringLiteral("REFEITO"), 8);

    // A table of the connection's own, rebuilt on it with its columns in another order and a
    // shorter text, then the connection closed and reopened.
    const auto proprio = [&](const QString& chave, const QString& texto) {
        RecordsetEscrita(banco, QStringLiteral("zorv_proprio"))
            .Atualiza({{QStringLiteral("texto"), texto}}, {{QStringLiteral("chave"), chave}});
    };
    b->Sql(QStringLiteral("CREATE TABLE zorv_proprio (chave VARCHAR(8) PRIMARY KEY, texto VARCHAR(8))"));
    b->Sql(QStringLiteral("INSERT INTO zorv_proprio (chave, texto) VALUES ('A', 'a')"));
    proprio(QStringLiteral("A"), QStringLiteral("primeiro"));
    b->Sql(QStringLiteral("DROP TABLE zorv_proprio"));
    // Same columns in the other order. An update built for the first table must not write "texto"
    // into the wrong column.
    b->Sql(QStringLiteral("CREATE TABLE zorv_proprio (texto VARCHAR(8), chave VARCHAR(8) PRIMARY KEY)"));
    b->Sql(QStringLiteral("INSERT INTO zorv_proprio (chave, texto) VALUES ('A', 'a')"));
    proprio(QStringLiteral("A"), QStringLiteral("segundo"));
    // After reopening, the update to the schema table must still work.
    banco.CloseConnection();
    banco.OpenConnection(false);
    altera(QStringLiteral("00000001"), QStringLiteral("REABERTO"), 9);
    // The table's last update must be the one that stuck.
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT chave || ' ' || texto FROM zorv_proprio")),
              QStringList{"A segundo"});

    const QStringList esperadas{QStringLiteral("00000001 REABERTO 9"), QStringLiteral("00000002 REFEITO 8")};
    const QStringList lidas = linhas();
    // Values are compared by prefix because the cast Valor can carry trailing decimals, e.g.
    // "9.0000" from a NUMERIC(19,4) on PostgreSQL.
    ASSERT_EQ(lidas.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(lidas[i].startsWith(esperadas[i])) << lidas[i].toStdString();
}

// Every test of the suite runs once per engine, named by NomeMotor, e.g.
// Motores/Gravacao.X/SQLite.
INSTANTIATE_TEST_SUITE_P(Motores, Gravacao, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
