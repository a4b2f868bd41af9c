// A recordset that outlives its database, or its database's schema: nothing freed is read
// (ctest runs this file under valgrind too), every later use raises 3704, and a database
// given again makes it usable.
#include <gtest/gtest.h>

#include "GTable.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The error number that each use of the recordset must raise once its database has been dropped
// from the connection.
constexpr long kFechado = 3704;

// A named preparation applied to a new recordset before its database goes; the name also becomes
// the instantiated test's suffix through the generator at the end of the file.
struct Preparo {
    const char* nome;
    std::function<void(GRecordSet&)> prepara;
};

class BancoQueSeVai : public ::testing::TestWithParam<Preparo> {
protected:
    void SetUp() override {
        // One vehicle row for customer "00000001" gives the relation case a row to join against.
        InsereClientes(b);
        b.Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") VALUES (?, ?)",
              {"00000001", "ABC1234"});
        banco = Abre();
    }
    // The forms' connection: another GConnection over the fixture's file.
    GDataBase* Abre() {
        GDataBase* d = BancoSQLite(conexao, b.Casa().Dir());
        d->OpenConnection();
        return d;
    }

    BancoDeTeste b{Motor::SQLite};
    GConnection conexao;
    // Cleared after each drop, because the recordset's database no longer belongs to the
    // connection, and reassigned from Abre before the pass ends.
    GDataBase* banco = nullptr;
};

// The four states a recordset can be in when its database goes: open table moved to the last
// record, source named but never opened, a relation query open, and an unsaved edit.
const Preparo kPreparos[] = {
    {"TabelaAberta",
     [](GRecordSet& rs) {
         rs.SetSource("Clientes");
         rs.OpenRecordSet();
         rs.MoveLast();
     }},
    {"TabelaAindaNaoAberta", [](GRecordSet& rs) { rs.SetSource("Clientes"); }},
    {"ConsultaComRelacao",
     [](GRecordSet& rs) {
         rs.SetSource("Veiculos do cliente");
         rs.AddRelation("Clientes", "", "Nome do cliente", "", "",
                        "[Veiculos do cliente].[Código do cliente] = [Clientes].[Código do cliente]");
         rs.OpenRecordSet();
     }},
    {"EmEdicao",
     [](GRecordSet& rs) {
         rs.SetSource("Clientes");
         rs.SetIndex("NOME DO CLIENTE");
         // The seek names no index, so it relies on the one set on the line above.
         rs.SeekRecord("", "=", {"Bruno Lima"});
         rs.Edit();
         // Leaves a changed field pending in edit mode; the Status check after the drop expects
         // this edit to be discarded with the database.
         rs.SetFieldValue("Fone", "9999");
     }},
};

} // namespace

TEST_P(BancoQueSeVai, CadaUsoDepoisDaExclusaoDoBancoFalhaCom3704) {
    // Each preparation runs twice: the first pass drops the database by clearing the whole
    // connection, and the second by removing its entry by name, which must report success.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "Remove" : "Clear");
        if (!banco) banco = Abre();
        GRecordSet rs;
        rs.SetDataBase(banco);
        GetParam().prepara(rs);
        if (remove)
            ASSERT_TRUE(conexao.Remove("DADOS"));
        else
            conexao.Clear();
        banco = nullptr;

        // The recordset must let go of its own pointers to the database and to its table, not keep
        // them dangling.
        EXPECT_EQ(rs.DataBase(), nullptr);
        EXPECT_EQ(rs.Table(), nullptr);
        EXPECT_EQ(rs.Status(), 1) << "a pending edit went with the database";
        // Each entry pairs a label printed on failure with one use; NumeroDoErro runs it and gives
        // the error number raised, 0 when none, as the reopen check below expects.
        const std::pair<const char*, std::function<void()>> usos[] = {
            {"Requery", [&] { rs.Requery(); }},
            {"FieldValue", [&] { rs.FieldValue(1); }},
            {"MoveFirst", [&] { rs.MoveFirst(); }},
            {"RecordCount", [&] { rs.RecordCount(); }},
            {"Edit", [&] { rs.Edit(); }},
            {"Delete", [&] { rs.Delete(); }},
            {"SeekRecord", [&] { rs.SeekRecord("NOME DO CLIENTE", "=", {"Bruno Lima"}); }},
            {"PTab", [&] { rs.PTab("NOME DO CLIENTE", {"Bruno Lima"}); }},
            {"Clone", [&] { rs.Clone(); }},
        };
        for (const auto& [nome, uso] : usos)
            EXPECT_EQ(NumeroDoErro(uso), kFechado) << nome;
        EXPECT_TRUE(rs.NewSource().isEmpty());

        // A database given again serves the same source.
        banco = Abre();
        rs.SetDataBase(banco);
        // Requery reopens the kept source against the new database before any move is tried.
        rs.Requery();
        EXPECT_EQ(NumeroDoErro([&] { rs.MoveFirst(); }), 0);
        EXPECT_FALSE(rs.Eof());
        EXPECT_NE(rs.Table(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Recordset, BancoQueSeVai, ::testing::ValuesIn(kPreparos),
                         [](const ::testing::TestParamInfo<Preparo>& i) { return std::string(i.param.nome); });

// Reopening the connection reloads the schema; a recordset bound to the database must follow its
// source to the new table object by name, whether it was opened or only given a source.
TEST(EsquemaRecarregado, RecordsetDeUmaTabelaPassaATabelaNovaDoEsquema) {
    BancoDeTeste b{Motor::SQLite};
    InsereClientes(b);
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.OpenRecordSet();
    rs.SetIndex("NOME DO CLIENTE");
    rs.SeekRecord("", "=", {"Bruno Lima"});
    GRecordSet soFonte;
    soFonte.SetDataBase(&b.Banco());
    soFonte.SetSource("Contas a pagar");

    // A reconnection (after a repair, say) reads the structure file again.
    b.Banco().OpenConnection();
    // Compared by pointer against the item of the freshly loaded table collection.
    EXPECT_EQ(rs.Table(), b.Banco().Tables().Item("Clientes"));
    EXPECT_EQ(soFonte.Table(), b.Banco().Tables().Item("Contas a pagar"));
    // The record found before the reload is still the current one after it.
    EXPECT_EQ(rs.FieldValue("Nome do cliente").toString(), "Bruno Lima");
    rs.SeekRecord("", "=", {"Álvaro Dias"});
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000002");
    rs.Requery();
    // After Requery, the count is expected to be the eight customer rows inserted at the start.
    EXPECT_EQ(rs.RecordCount(), 8);
    EXPECT_EQ(soFonte.RecordCount(), 0);
}
