// GRecordSet on PostgreSQL next to SQLite: the same fixture gives the same rows through
// filter, sort, find, bookmarks and seek; two workstations editing one row; a DELETE that
// would remove two rows.
#include <gtest/gtest.h>

#include "GTable.h"
#include "GuardaTransacao.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Each test gets a fresh test database for one engine, already holding the client and account
// rows. The PostgreSQL case is skipped when no server is reachable, and the SQLite case always
// runs.
class RecordsetMotores : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        // The database must exist before the fixture rows go in, and both inserts finish before
        // any test body opens a recordset.
        b = std::make_unique<BancoDeTeste>(GetParam());
        InsereClientes(*b);
        InsereContas(*b);
    }
    // TearDown runs after the test body returns, so every recordset declared as a local in a test
    // is destroyed before the database it points to.
    void TearDown() override { b.reset(); }

    // Opens a recordset on a source. The order matters: database, then source, then open. The
    // caller owns the result, but it keeps a pointer to b's database and must not outlive b.
    std::unique_ptr<GRecordSet> Abre(const QString& source) {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(&b->Banco());
        rs->SetSource(source);
        rs->OpenRecordSet();
        return rs;
    }
    std::unique_ptr<BancoDeTeste> b;
};

} // namespace

TEST_P(RecordsetMotores, FiltroOrdemBuscaEMarcadoresDaoAsMesmasLinhas) {
    auto rs = Abre("Clientes");
    EXPECT_EQ(rs->Table(), b->Banco().Tables().Item("Clientes"));
    EXPECT_EQ(rs->RecordCount(), 8);

    // The filter compares the name case-insensitively and brackets the column name. Only client
    // 00000001 matches.
    rs->SetFilter("[Nome do cliente] = 'joão da silva'");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"), QStringList({"00000001"}));
    // `*` works as the LIKE wildcard, and the date compares as ISO text. Clients 00000001 and
    // 00000008 match.
    rs->SetFilter("[Nome do cliente] LIKE 'JOÃO*' AND [Data de nascimento] >= '1980-05-10'");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"), QStringList({"00000001", "00000008"}));
    // Clearing the filter brings back all 8 rows, so the sort below orders every row.
    rs->SetFilter("");

    // Cities ascend, and within one city the names descend.
    rs->SetSort("[Cidade], [Nome do cliente] DESC");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"),
              QStringList({"00000002", "00000006", "00000008", "00000007", "00000004", "00000005", "00000003",
                           "00000001"}));
    // Find lands on the first PE row in the current sort order, which is 00000004 in the list
    // above.
    rs->Find("[Uf] = 'PE'");
    EXPECT_EQ(rs->FieldValue("Código do cliente").toString(), "00000004");
    // The bookmark names the row itself, not its position. It still reaches Bruno Lima after the
    // sort is cleared and the cursor has moved to the last row.
    const QVariant marca = rs->BookMark();
    rs->SetSort("");
    rs->MoveLast();
    rs->SetBookMark(marca);
    EXPECT_EQ(rs->FieldValue("Nome do cliente").toString(), "Bruno Lima");

    // Seeks name the index in upper case and take the date as dd/mm/yyyy. This is the same day as
    // the filter's '1980-05-10'.
    rs->SeekRecord("DATA DE NASCIMENTO", "=", {"10/05/1980"});
    EXPECT_EQ(rs->FieldValue("Código do cliente").toString(), "00000001");
    // Two names start with "jo". The seek stops on the first in key order, "joão da silva", not on
    // "joão pereira".
    rs->SeekRecord("NOME DO CLIENTE", "LIKE", {"jo*"});
    EXPECT_EQ(rs->FieldValue("Código do cliente").toString(), "00000001");
    // PTab reports the find as true and ignores case, as the stored name is lower case (see the
    // relation test).
    EXPECT_TRUE(rs->PTab("NOME DO CLIENTE", {"JOÃO PEREIRA"}));
    EXPECT_EQ(rs->FieldValue("Código do cliente").toString(), "00000008");
    // An empty value still counts as found and lands on 00000005.
    EXPECT_TRUE(rs->PTab("NOME DO CLIENTE", {""}));
    EXPECT_EQ(rs->FieldValue("Código do cliente").toString(), "00000005");

    // Values come back typed alike from both engines.
    auto contas = Abre("Contas a pagar");
    // The two 12.5 values tie, so the code keeps their order fixed.
    contas->SetSort("[Valor] DESC, [Código conta pagar]");
    // Both engines give numbers as the same text, with no trailing zeros.
    EXPECT_EQ(Percorre(*contas, "Valor"), QStringList({"1234.5", "100", "12.5", "12.5"}));
    EXPECT_EQ(Percorre(*contas, "Juros em percentual"), QStringList({"-1", "0", "0", "-1"}));
    // Percorre leaves the cursor past the end, so it is moved back before reading.
    contas->MoveFirst();
    EXPECT_EQ(DataDoVariant(contas->FieldValue("Data vencimento"))->TextoDataHora(), "2013-01-31 00:00:00");
}

TEST_P(RecordsetMotores, RelacaoDeBuscaEEscritaGerada) {
    // The vehicle row goes in through plain SQL, owned by client 00000008.
    b->Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") VALUES "
           "('00000008', "
           "'ABC1234')");
    GRecordSet rs;
    rs.SetDataBase(&b->Banco());
    rs.SetSource("Veiculos do cliente");
    // The related fields come back named "<field>_Clientes".
    rs.AddRelation("Clientes", "", "Nome do cliente;Cidade", "", "",
                   "[Veiculos do cliente].[Código do cliente] = [Clientes].[Código do cliente]");
    rs.OpenRecordSet();
    EXPECT_EQ(rs.FieldValue("Nome do cliente_Clientes").toString(), "joão pereira");
    EXPECT_EQ(rs.FieldValue("Cidade_Clientes").toString(), "Natal");
    rs.Edit();
    // The value holds a quote, and the plain SELECT below shows it was written intact.
    rs.SetFieldValue("Cor", "D'Ávila");
    rs.Update();
    EXPECT_EQ(b->Coluna("SELECT \"Cor\" FROM \"Veiculos do cliente\""), QStringList({"D'Ávila"}));
    rs.AddNew();
    rs.SetFieldValue("Código do cliente", "00000002");
    rs.SetFieldValue("Placa ou chassi", "XYZ9876");
    // Saving the new row rereads the relation for its new client 00000002.
    rs.Update();
    EXPECT_EQ(rs.FieldValue("Nome do cliente_Clientes").toString(), "Álvaro Dias");
    // Only the row just added is deleted, leaving the one inserted through SQL.
    rs.Delete();
    EXPECT_EQ(b->Coluna("SELECT count(*) FROM \"Veiculos do cliente\""), QStringList({"1"}));
}

TEST_P(RecordsetMotores, OrigemDosCamposVemDoMotor) {
    auto rs = std::make_unique<GRecordSet>();
    rs->SetDataBase(&b->Banco());
    QString sql =
        "SELECT \"Código do cliente\" AS \"K\", \"Nome do cliente\" AS \"N\", upper(\"Uf\") AS \"U\" "
        "FROM \"Clientes\" WHERE \"Código do cliente\" = '00000002'";
    // Opens a raw statement: aliased columns plus an expression, upper("Uf").
    rs->OpenRecordSet(sql, nullptr, true);
    // The columns are traced back to the table despite the aliases, so the rows can still be
    // written.
    EXPECT_TRUE(rs->Editable());
    rs->Edit();
    rs->SetFieldValue("N", "Álvaro Z");
    // U comes from an expression. The check below shows Uf still reads PR, so only N reaches the
    // table.
    rs->SetFieldValue("U", "zz");
    rs->Update();
    EXPECT_EQ(b->Coluna("SELECT \"Nome do cliente\" || \"Uf\" FROM \"Clientes\" WHERE \"Código do cliente\" "
                        "= '00000002'"),
              QStringList({"Álvaro ZPR"}));

    // A select list without the key gets it, hidden, so that its rows can be written.
    GRecordSet semChave;
    semChave.SetDataBase(&b->Banco());
    // The source is a SELECT, with its filter and order given apart from it.
    semChave.SetSource("SELECT [Nome do cliente], [Uf] FROM Clientes");
    semChave.SetWhere("[Uf] = 'PE'");
    semChave.SetOrderBy("[Nome do cliente]");
    semChave.OpenRecordSet();
    // The two selected fields plus the added key make 3 columns, with the hidden key third.
    EXPECT_EQ(semChave.Table()->Columns().Count(), 3);
    EXPECT_TRUE(semChave.Table()->Columns().Item(3)->Hidden());
    // This is the last PE client by name, which the check below expects to be 00000004.
    semChave.MoveLast();
    semChave.Edit();
    semChave.SetFieldValue("Nome do cliente", "Bruno L.");
    semChave.Update();
    EXPECT_EQ(
        b->Coluna("SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000004'"),
        QStringList({"Bruno L."}));
}

TEST_P(RecordsetMotores, SegundoEscritorRecebeErroENadaESobrescrito) {
    // A second connection stands for another workstation editing the same row.
    GDataBase& outro = b->OutraConexao();
    auto a = Abre("Contas a pagar");
    GRecordSet rb;
    rb.SetDataBase(&outro);
    rb.SetSource("Contas a pagar");
    rb.OpenRecordSet();
    a->MoveFirst();
    rb.MoveFirst();
    a->Edit();
    rb.Edit();
    // The text uses a decimal comma, and it is stored as 999.99.
    a->SetFieldValue("Valor", "999,99");
    a->Update();
    rb.SetFieldValue("Valor", "1,00");
    // The first save changed the row after rb read it, so rb's save fails with this number. The
    // row keeps the first writer's value.
    EXPECT_EQ(NumeroDoErro([&] { rb.Update(); }), -2147217864);
    EXPECT_EQ(b->Coluna("SELECT \"Valor\" FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = '00000001'"),
              QStringList({"999.99"}));

    // Deleted by the first, the second finds nothing to delete.
    a->Delete();
    // Drops rb's pending edit so that Delete acts on the row as rb last read it, which is now
    // gone.
    rb.CancelUpdate();
    EXPECT_EQ(NumeroDoErro([&] { rb.Delete(); }), -2147217885);
}

TEST_P(RecordsetMotores, ExclusaoQueAtingiriaDuasLinhasNaoExcluiNenhuma) {
    // A table with no key, holding two identical rows.
    BancoDeTeste s(GetParam(), kEstruturaSemChave);
    for (int i = 0; i < 2; ++i)
        s.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('igual', 1)");
    GRecordSet rs;
    rs.SetDataBase(&s.Banco());
    rs.SetSource("Anotações");
    rs.OpenRecordSet();
    // Deleting the current row would match both identical rows, so it is refused with 3600 and
    // neither row goes.
    EXPECT_EQ(NumeroDoErro([&] { rs.Delete(); }), 3600);
    {
        // Scoped transaction; Confirma commits it.
        GuardaTransacao t(s.Banco());
        s.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('dentro', 2)");
        EXPECT_EQ(NumeroDoErro([&] { rs.Delete(); }), 3600);
        // The transaction is still usable after the refused statement.
        s.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('depois', 3)");
        t.Confirma();
    }
    // The two identical rows remain, plus 'dentro' and 'depois', making 4. So nothing was deleted
    // and both inserts were committed.
    EXPECT_EQ(s.Coluna("SELECT count(*) FROM \"Anotações\""), QStringList({"4"}));
}

namespace {

// Every row of a recordset, each field's text ("<null>" for Null).
QList<QStringList> Linhas(GRecordSet& rs) {
    QList<QStringList> r;
    // An empty result returns at once, without moving.
    if (rs.RecordCount() == 0) return r;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        QStringList linha;
        // Fields are numbered from 1.
        for (int c = 1; c <= int(rs.Fields().size()); ++c) {
            const QVariant v = rs.FieldValue(c);
            linha << (ValorNulo(v) ? QStringLiteral("<null>") : v.toString());
        }
        r << linha;
    }
    return r;
}

} // namespace

// A statement opened with a filter and an order as a results window hands them gives the rows
// the engine gives for that filter and order over the statement's rows: over a compound
// query's whole (its members' own WHERE kept, its own ORDER BY and LIMIT too), into the clauses
// of any other; an order of expressions is split at its own commas only; texts and names
// holding commas, parentheses and keywords are read as the engine reads them.
TEST_P(RecordsetMotores, FiltroEOrdemSobreAsLinhasDaConsulta) {
    // Each case gives a statement, filter and order to the recordset, plus an equivalent statement
    // run as it stands. The two must give the same rows.
    struct Caso {
        const char* sql;
        const char* where;
        const char* ordem;
        const char* esperado;
    };
    // The quoted text holds a comma, parentheses and UNION, so splitting inside the quotes would
    // break the statement. The expected statements leave that condition out and still give the
    // same rows.
    const char* uniao =
        "SELECT Cidade AS c, Uf FROM Clientes WHERE Uf = 'PR' UNION SELECT [Nome do cliente], Uf "
        "FROM Clientes WHERE Uf = 'SP' AND Cidade <> 'x, (y) UNION z' ORDER BY 1 DESC";
    const Caso casos[] = {
        {uniao, "", "", uniao},
        {uniao, "Uf = 'SP'", "",
         "SELECT * FROM (SELECT Cidade AS c, Uf FROM Clientes WHERE Uf = 'PR' UNION SELECT [Nome do "
         "cliente], Uf "
         "FROM Clientes WHERE Uf = 'SP') AS q WHERE Uf = 'SP' ORDER BY 1 DESC"},
        {uniao, "c <> 'Curitiba'", "Uf DESC, c",
         "SELECT * FROM (SELECT Cidade AS c, Uf FROM Clientes WHERE Uf = 'PR' UNION SELECT [Nome do "
         "cliente], Uf "
         "FROM Clientes WHERE Uf = 'SP') AS q WHERE c <> 'Curitiba' ORDER BY Uf DESC, c"},
        {"SELECT Uf FROM Clientes UNION ALL SELECT Uf FROM [Clientes] ORDER BY 1 LIMIT 5", "Uf <> 'PE'",
         "1 DESC",
         "SELECT * FROM (SELECT Uf FROM Clientes UNION ALL SELECT Uf FROM Clientes ORDER BY 1 LIMIT 5) AS q "
         "WHERE "
         "Uf <> 'PE' ORDER BY 1 DESC"},
        {"SELECT Uf, Cidade FROM Clientes INTERSECT SELECT Uf, Cidade FROM Clientes WHERE Uf IN ('PR', 'RN')",
         "", "Cidade, Uf",
         "SELECT DISTINCT Uf, Cidade FROM Clientes WHERE Uf IN ('PR', 'RN') ORDER BY Cidade, Uf"},
        {"SELECT Uf FROM Clientes EXCEPT SELECT Uf FROM Clientes WHERE Cidade = 'Natal'", "Uf <> 'PR'", "Uf",
         "SELECT DISTINCT Uf FROM Clientes WHERE Uf NOT IN ('RN', 'PR') ORDER BY Uf"},
        {"SELECT [Código do cliente], Cidade FROM Clientes", "Cidade <> 'Natal, RN'",
         "IIf(Uf = 'PR', 0, 1), Len(Cidade) - Len(Uf), [Código do cliente] DESC",
         "SELECT [Código do cliente], Cidade FROM Clientes WHERE Cidade <> 'Natal, RN' ORDER BY IIf(Uf = "
         "'PR', 0, "
         "1), Len(Cidade) - Len(Uf), [Código do cliente] DESC"},
        {"SELECT [Código do cliente], Uf FROM Clientes", "",
         "(SELECT COUNT(*) FROM Clientes d WHERE d.Uf = Clientes.Uf) DESC, 1",
         "SELECT [Código do cliente], Uf FROM Clientes ORDER BY (SELECT COUNT(*) FROM Clientes d WHERE d.Uf "
         "= "
         "Clientes.Uf) DESC, 1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.sql) + " / " + c.where + " / " + c.ordem);
        GRecordSet rs;
        rs.SetDataBase(&b->Banco());
        // The filter and order are set before the source, and the open joins the three.
        rs.SetWhere(QString::fromUtf8(c.where));
        rs.SetOrderBy(QString::fromUtf8(c.ordem));
        rs.SetSource(QString::fromUtf8(c.sql));
        rs.OpenRecordSet();
        GRecordSet esperado;
        esperado.SetDataBase(&b->Banco());
        // The expected statement is run through TrataSQL, which turns its bracketed names into the
        // engine's dialect before it runs as it stands.
        QString sql = b->Banco().TrataSQL(QString::fromUtf8(c.esperado));
        esperado.OpenRecordSet(sql, nullptr, true);
        const QList<QStringList> linhas = Linhas(esperado);
        // Fails if the expected statement returns no rows.
        EXPECT_FALSE(linhas.isEmpty());
        // On failure, prints the statement the recordset actually built.
        EXPECT_EQ(Linhas(rs), linhas) << rs.RsSource().toStdString();
    }
}

// Runs every test on both engines, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, RecordsetMotores, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
