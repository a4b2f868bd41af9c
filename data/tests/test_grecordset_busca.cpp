// The key seek of GRecordSet: the comparison it builds and the rows it finds on SQLite.
#include <gtest/gtest.h>

#include "BuscaChave.h"
#include "GColumn.h"
#include "GTable.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

std::unique_ptr<GColumn> Coluna(const char* nome, qint32 tipo, bool nulavel) {
    DadosColuna d;
    d.Name = nome;
    d.Tipo = tipo;
    d.Nullable = nulavel;
    return std::make_unique<GColumn>(nullptr, d, 1);
}

} // namespace

TEST(BuscaChave, ComparacaoEmMemoriaEEmSQL) {
    const auto nome = Coluna("Nome do cliente", TIPO_TEXTO, true);
    const auto data = Coluna("Data", TIPO_DATA, true);
    const auto valor = Coluna("Valor", TIPO_NUMERICO, false);
    const auto ativo = Coluna("Ativo", TIPO_LOGICO, false);
    struct Caso {
        const GColumn* coluna;
        const char* op;
        QVariant valor;
        const char* filtro;
        const char* sql;
        QVariantList ligados;
    };
    const Caso casos[] = {
        {nome.get(), "=", "D'Ávila", "[Nome do cliente] = 'D''Ávila'", "[Nome do cliente] = ?", {"D'Ávila"}},
        // The wildcard of a LIKE value stays one: "AB*" is a prefix search.
        {nome.get(), "Like", "AB*", "[Nome do cliente] LIKE 'AB*'", "[Nome do cliente] LIKE ? ESCAPE '\\'", {"AB%"}},
        {nome.get(),
         "LIKE",
         "a_b*",
         "[Nome do cliente] LIKE 'a_b*'",
         "[Nome do cliente] LIKE ? ESCAPE '\\'",
         {"a\\_b%"}},
        // An empty value of a nullable text column compares with Null.
        {nome.get(), "=", "", "[Nome do cliente] = NULL", "[Nome do cliente] IS NULL", {}},
        {nome.get(), ">=", "", "", "", {}},
        {valor.get(), "=", "12,5", "Valor = 12.5", "Valor = ?", {12.5}},
        {valor.get(), "=", "1 OR 1=1", "Valor = 1", "Valor = ?", {1.0}},
        {ativo.get(), "=", true, "Ativo = -1", "Ativo = ?", {-1}},
        // A date alone stands for its whole day.
        {data.get(),
         "=",
         "10/05/1980",
         "Data >= '1980-05-10 00:00:00' AND Data <= '1980-05-10 23:59:59'",
         "Data >= ? AND Data <= ?",
         {"1980-05-10 00:00:00", "1980-05-10 23:59:59"}},
        {data.get(), ">", "10/05/1980", "Data > '1980-05-10 23:59:59'", "Data > ?", {"1980-05-10 23:59:59"}},
        {data.get(),
         ">=",
         "10/05/1980",
         "Data >= '1980-05-10 00:00:00'",
         "Data >= ?",
         {"1980-05-10 00:00:00"}},
        {data.get(), "<", "10/05/1980", "Data < '1980-05-10 00:00:00'", "Data < ?", {"1980-05-10 00:00:00"}},
        {data.get(),
         "<=",
         "10/05/1980",
         "Data <= '1980-05-10 23:59:59'",
         "Data <= ?",
         {"1980-05-10 23:59:59"}},
        {data.get(),
         "=",
         "10/05/1980 14:30",
         "Data = '1980-05-10 14:30:00'",
         "Data = ?",
         {"1980-05-10 14:30:00"}},
        {data.get(),
         "=",
         "14:30",
         "Data = '1899-12-30 14:30:00'",
         "Format(Data, 'hh:mm:ss') = ?",
         {"14:30:00"}},
        // Not a date: with "=" it finds the Nulls, with any other operator the rest.
        {data.get(), "=", "amanhã", "Data = NULL", "Data IS NULL", {}},
        {data.get(), "<", "amanhã", "Data <> NULL", "Data IS NOT NULL", {}},
    };
    for (const Caso& c : casos) {
        const QVariantList valores = {c.valor};
        const BuscaChave busca({c.coluna}, c.op, valores);
        EXPECT_EQ(busca.Filtro(valores).toStdString(), c.filtro)
            << c.op << " " << c.valor.toString().toStdString();
        QVariantList ligados;
        EXPECT_EQ(busca.CondicaoSQL(valores, ligados).toStdString(), c.sql)
            << c.op << " " << c.valor.toString().toStdString();
        EXPECT_EQ(ligados, c.ligados) << c.op << " " << c.valor.toString().toStdString();
    }

    // Several columns join with AND; a template serves values of the same shapes.
    const BuscaChave duas({nome.get(), valor.get()}, "=", {"x", 1});
    QVariantList ligados;
    EXPECT_EQ(duas.CondicaoSQL({"y", 2}, ligados), "[Nome do cliente] = ? AND Valor = ?");
    EXPECT_EQ(ligados, QVariantList({"y", 2.0}));
    EXPECT_EQ(BuscaChave::ChaveModelo({data.get()}, "=", {"10/05/1980"}),
              BuscaChave::ChaveModelo({data.get()}, "=", {"01/01/2000"}));
    EXPECT_NE(BuscaChave::ChaveModelo({data.get()}, "=", {"10/05/1980"}),
              BuscaChave::ChaveModelo({data.get()}, "=", {"10/05/1980 10:00"}));
    EXPECT_THROW(BuscaChave({nome.get()}, "=", {"a", "b"}), GErro);
    EXPECT_THROW(BuscaChave({nome.get()}, "<>", {"a"}), GErro);
}

namespace {

class BuscaSQLite : public ::testing::Test {
protected:
    void SetUp() override {
        InsereClientes(b);
        InsereContas(b);
        rs.SetDataBase(&b.Banco());
        rs.SetSource("Clientes");
    }
    BancoDeTeste b{Motor::SQLite};
    GRecordSet rs;
};

} // namespace

TEST_F(BuscaSQLite, PTabReabreNaLinhaDaChave) {
    EXPECT_TRUE(rs.PTab("Código do cliente", {"00000004"}));
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldValue("Nome do cliente").toString(), "Bruno Lima");
    EXPECT_EQ(rs.Source(), "Clientes");

    EXPECT_FALSE(rs.PTab("", {"00000099"}));
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_TRUE(rs.NoMatch());
    // Typed text is a value, never SQL.
    EXPECT_FALSE(rs.PTab("", {"x' OR '1'='1"}));
    EXPECT_EQ(rs.RecordCount(), 0);

    // Eleven values (or none): no seek, the answer of the last one.
    EXPECT_TRUE(rs.PTab("", {"00000001"}));
    QVariantList onze;
    for (int i = 0; i < 11; ++i)
        onze << "00000099";
    EXPECT_TRUE(rs.PTab("", onze));
    EXPECT_TRUE(rs.PTab("", {}));
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000001");

    // An empty value of a nullable column finds the rows where it is Null.
    EXPECT_TRUE(rs.PTab("NOME DO CLIENTE", {""}));
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000005");
    EXPECT_TRUE(rs.PTab("NOME DO CLIENTE", {"joão da silva"}));
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000001");

    // A seek in memory afterwards opens the whole query again.
    rs.SetIndex("Código do cliente");
    rs.SeekRecord("", ">=", {"00000006"});
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.RecordCount(), 8);
    EXPECT_EQ(rs.FieldValue("Nome do cliente").toString(), "ABC Peças");
}

TEST_F(BuscaSQLite, SeekEmMemoriaPorTipoDeValor) {
    struct Caso {
        const char* indice;
        const char* op;
        QVariantList valores;
        const char* codigo; // the row found, in index order; empty when none
    };
    const Caso casos[] = {
        // A day alone: its first row at any time; ">" after the whole day.
        {"DATA DE NASCIMENTO", "=", {"10/05/1980"}, "00000001"},
        {"DATA DE NASCIMENTO", ">", {"10/05/1980"}, "00000006"},
        {"DATA DE NASCIMENTO", ">", {"09/05/1980"}, "00000001"},
        {"DATA DE NASCIMENTO", ">=", {"10/05/1980 09:00"}, "00000004"},
        {"DATA DE NASCIMENTO", "=", {"31/01/1975 14:30"}, "00000002"},
        {"NOME DO CLIENTE", "=", {"D'ÁVILA"}, ""},
        {"NOME DO CLIENTE", "=", {"MARIA D'ÁVILA"}, "00000003"},
        {"NOME DO CLIENTE", "Like", {"AB*"}, "00000006"},
        {"NOME DO CLIENTE", "LIKE", {"joão*"}, "00000001"},
        {"NOME DO CLIENTE", ">", {"joão da silva"}, "00000008"},
        {"NOME DO CLIENTE", "=", {""}, "00000005"},
        {"Cidade", "=", {"são paulo"}, "00000001"},
        {"Código do cliente", "<", {"00000001"}, ""},
    };
    for (const Caso& c : casos) {
        rs.SetIndex("Código do cliente");
        rs.MoveFirst();
        rs.SeekRecord(c.indice, c.op, c.valores);
        const std::string onde =
            std::string(c.indice) + " " + c.op + " " + c.valores.first().toString().toStdString();
        EXPECT_EQ(rs.NoMatch(), QString(c.codigo).isEmpty()) << onde;
        // Found: on that row; not found: back on the row it stood on.
        EXPECT_EQ(rs.FieldValue("Código do cliente").toString().toStdString(),
                  QString(c.codigo).isEmpty() ? "00000001" : c.codigo)
            << onde;
        EXPECT_EQ(rs.Filter(), "") << onde;
        EXPECT_EQ(rs.Index(), "Código do cliente") << onde;
        EXPECT_EQ(rs.RecordCount(), 8) << onde;
    }
}

TEST_F(BuscaSQLite, SeekNumericoComVirgulaEIndicesAlternados) {
    GRecordSet contas;
    contas.SetDataBase(&b.Banco());
    contas.SetSource("Contas a pagar");
    contas.SetIndex("Código conta pagar");
    contas.SeekRecord("Valor", "=", {"12,5"});
    ASSERT_FALSE(contas.NoMatch());
    EXPECT_EQ(contas.FieldValue("Descrição da conta").toString(), "Luz");

    // Each index keeps its own comparison when the seeks alternate.
    for (int volta = 0; volta < 2; ++volta) {
        contas.SeekRecord("VENCIMENTO DA CONTA", ">=", {"01/02/2013"});
        EXPECT_EQ(contas.FieldValue("Descrição da conta").toString(), "Luz");
        contas.SeekRecord("Código conta pagar", ">=", {"00000003"});
        EXPECT_EQ(contas.FieldValue("Descrição da conta").toString(), "Água");
    }
    contas.SeekRecord("VENCIMENTO DA CONTA", "=", {"31/01/2013"});
    EXPECT_EQ(contas.FieldValue("Descrição da conta").toString(), "Aluguel");
}
