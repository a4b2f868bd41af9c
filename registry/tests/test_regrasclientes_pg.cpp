// The customer's checks, its grids' row checks, statements and colours, and the deletes that
// must not leave documents naming a customer or settlements without their account, on both
// engines.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "GradesCliente.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RegrasClientes.h"
#include "VbDate.h"

using namespace zorv;
using namespace zorv::clientes;
using namespace zorv::teste;

namespace {

// One ValidaCliente case. An empty mensagem with coluna 0 means the customer is accepted.
struct CasoCliente {
    const char* descricao;
    QVariant tipo, nome, nascimento;
    const char* documento;
    const char* mensagem;
    short coluna;
};

// Each case breaks one rule past those already met, so the table shows the order: person type,
// name, birth date, then the number.
TEST(RegrasClientes, ChecagensNaOrdemComACampoQueFalha) {
    const QVariant nulo;
    // kFisica and kJuridica are the two person types that choose CPF or CNPJ checking.
    const QVariant fisica = kFisica, juridica = kJuridica;
    const QVariant nome = QStringLiteral("ANA");
    // The first case breaks every rule, yet only the type is reported, at column 13. A bad date
    // next to a bad CPF reports the date at column 3, because the date is checked first.
    const CasoCliente casos[] = {
        {"tudo vazio: o tipo antes do nome", nulo, nulo, QStringLiteral("xx"), "",
         "Tipo de pessoa não pode ser vazio!", 13},
        {"tipo em branco", QStringLiteral("  "), nome, nulo, "", "Tipo de pessoa não pode ser vazio!", 13},
        {"nome vazio", fisica, QStringLiteral(" "), QStringLiteral("xx"), "",
         "Nome do cliente não pode ser vazio!", 2},
        {"data ilegal antes do documento", fisica, nome, QStringLiteral("31/02/2020"), "111.111.111-12",
         "Campo DATA DE NASCIMENTO ilegal!", 3},
        {"data vazia passa", fisica, nome, nulo, "", "", 0},
        {"data como data passa", fisica, nome, QVariant::fromValue(VbDate::DeData(QDate(1980, 5, 10))), "",
         "", 0},
        {"data digitada passa", fisica, nome, QStringLiteral("10/05/1980"), "", "", 0},
        {"CPF com dígitos errados", fisica, nome, nulo, "529.982.247-26", "Cpf_ou_cnpj inválido!", 4},
        {"CPF certo", fisica, nome, nulo, "529.982.247-25", "", 0},
        {"CNPJ errado", juridica, nome, nulo, "11.222.333/0001-82", "CNPJ inváliddo!", 4},
        {"CNPJ certo", juridica, nome, nulo, "11.222.333/0001-81", "", 0},
        {"CPF num cliente jurídico", juridica, nome, nulo, "529.982.247-25", "CNPJ inváliddo!", 4},
        {"número vazio, física", fisica, nome, nulo, "", "", 0},
        {"número vazio, jurídica", juridica, nome, nulo, "   ", "", 0},
        {"máscara vazia, jurídica", juridica, nome, nulo, "  .   .   /    -  ", "", 0},
        {"outro tipo não checa o número", QStringLiteral("OUTRO"), nome, nulo, "123", "", 0},
    };
    for (const CasoCliente& c : casos) {
        // The four values go in as one aggregate: type, name, birth date, document text.
        const Recusa r = ValidaCliente({c.tipo, c.nome, c.nascimento, QString::fromUtf8(c.documento)});
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.descricao;
        EXPECT_EQ(r.coluna, c.coluna) << c.descricao;
    }
}

TEST(RegrasClientes, MascaraSegueOTipoDePessoa) {
    // Only kFisica gets the CPF mask. Empty text and "física" both get the CNPJ mask, so neither
    // equals kFisica.
    EXPECT_EQ(MascaraCpfCnpj(kFisica), QStringLiteral("999.999.999-99"));
    EXPECT_EQ(MascaraCpfCnpj(kJuridica), QStringLiteral("99.999.999/9999-99"));
    EXPECT_EQ(MascaraCpfCnpj(QString()), QStringLiteral("99.999.999/9999-99"));
    EXPECT_EQ(MascaraCpfCnpj(QStringLiteral("física")), QStringLiteral("99.999.999/9999-99"));
}

// Builds a vehicle row in grid order, with a trailing empty notes column. Refusals report index +
// 1: placa at index 0 is column 1, cor at index 5 is column 6.
QVariantList Veiculo(QVariant placa, QVariant marca, QVariant modelo, QVariant ano, QVariant modeloAno,
                     QVariant cor, QVariant km, QVariant combustivel) {
    return {placa, marca, modelo, ano, modeloAno, cor, km, combustivel, QVariant()};
}

// With todaLinha false (moving between cells) only the plate is checked. With true (saving the
// row) every required column is checked in column order.
TEST(GradesCliente, VeiculoSoAPlacaEntreCelulasALinhaToda) {
    const QVariant nulo;
    const QVariant placa = QStringLiteral("ABC1234"), marca = QStringLiteral("FIAT"),
                   modelo = QStringLiteral("UNO"), cor = QStringLiteral("AZUL"),
                   gasolina = QStringLiteral("GASOLINA");
    struct Caso {
        const char* descricao;
        QVariantList linha;
        bool todaLinha;
        const char* mensagem;
        short coluna;
    };
    const Caso casos[] = {
        {"sem placa, entre células", Veiculo(nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo), false,
         "Placa ou Chassi não pode ser vazio!", 1},
        {"placa sem marca, entre células", Veiculo(placa, nulo, nulo, nulo, nulo, nulo, nulo, nulo), false,
         "", 0},
        {"placa sem marca, gravando", Veiculo(placa, nulo, modelo, 2000, nulo, cor, 10, gasolina), true,
         "Marca não pode ser vazio!", 2},
        {"sem modelo", Veiculo(placa, marca, nulo, 2000, nulo, cor, 10, gasolina), true,
         "Modelo não pode ser vazio!", 3},
        {"ano 0", Veiculo(placa, marca, modelo, 0, nulo, cor, 10, gasolina), true, "Ano inválido!", 4},
        {"ano que não é número",
         Veiculo(placa, marca, modelo, QStringLiteral("abc"), nulo, cor, 10, gasolina), true, "Ano inválido!",
         4},
        {"sem cor", Veiculo(placa, marca, modelo, 2000, nulo, nulo, 10, gasolina), true,
         "Cor não pode ser vazio!", 6},
        {"km 0", Veiculo(placa, marca, modelo, 2000, nulo, cor, 0, gasolina), true, "Km inválido!", 7},
        {"sem combustível", Veiculo(placa, marca, modelo, 2000, nulo, cor, 10, nulo), true,
         "Combustivel não pode ser vazio!", 8},
        {"modelo ano e obs vazios passam", Veiculo(placa, marca, modelo, 2000, nulo, cor, 10, gasolina), true,
         "", 0},
        {"números digitados",
         Veiculo(placa, marca, modelo, QStringLiteral("2000"), nulo, cor, QStringLiteral("12.500"), gasolina),
         true, "", 0},
    };
    for (const Caso& c : casos) {
        const Recusa r = ValidaVeiculo(c.linha, c.todaLinha);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.descricao;
        EXPECT_EQ(r.coluna, c.coluna) << c.descricao;
    }
}

// Builds a receivable row: the code at index 0, situation at index 2 (column 3), issue date at 4
// (column 5), due date 5, value 6, debt 7 and last settlement date 8 (column 9).
QVariantList Conta(QVariant situacao, QVariant emissao, QVariant vencimento, QVariant valor, QVariant divida,
                   QVariant baixa) {
    return {QStringLiteral("00000001"),
            QVariant(),
            situacao,
            QVariant(),
            emissao,
            vencimento,
            valor,
            divida,
            baixa};
}

// Between cells only the situation is checked. On a whole row the dates, value and settlement date
// follow in column order; the debt column is never required.
TEST(GradesCliente, ContaAReceberChecadaNaOrdem) {
    const QVariant nulo;
    const QVariant aberto = QStringLiteral("ABERTO");
    const QVariant dia = QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 1)));
    const QVariant digitado = QStringLiteral("01/04/2024");
    struct Caso {
        const char* descricao;
        QVariantList linha;
        bool todaLinha;
        const char* mensagem;
        short coluna;
    };
    const Caso casos[] = {
        {"sem situação entre células", Conta(nulo, nulo, nulo, nulo, nulo, nulo), false,
         "Situação da conta não pode ser vazio!", 3},
        {"situação só, entre células", Conta(aberto, nulo, nulo, nulo, nulo, nulo), false, "", 0},
        {"sem emissão", Conta(aberto, nulo, digitado, 10, nulo, nulo), true,
         "Data de emissão não pode ser vazio!", 5},
        {"emissão que não é data", Conta(aberto, QStringLiteral("32/01/2024"), digitado, 10, nulo, nulo),
         true, "Data de emissão não pode ser vazio!", 5},
        {"sem vencimento", Conta(aberto, dia, nulo, 10, nulo, nulo), true,
         "Data vencimento não pode ser vazio!", 6},
        {"valor 0", Conta(aberto, dia, digitado, 0, nulo, nulo), true, "Valor inválido!", 7},
        {"baixa ilegal", Conta(aberto, dia, digitado, 10, nulo, QStringLiteral("99/99/9999")), true,
         "Campo DATA ÚLTIMA BAIXA ilegal!", 9},
        {"dívida vazia e sem baixa passam", Conta(aberto, dia, digitado, 10, nulo, nulo), true, "", 0},
        {"baixa com data passa", Conta(aberto, dia, digitado, QStringLiteral("10,50"), 5, dia), true, "", 0},
    };
    for (const Caso& c : casos) {
        const Recusa r = ValidaContaReceber(c.linha, c.todaLinha);
        EXPECT_EQ(r.mensagem, QString::fromUtf8(c.mensagem)) << c.descricao;
        EXPECT_EQ(r.coluna, c.coluna) << c.descricao;
    }
}

TEST(GradesCliente, ServicosECores) {
    // ValorServicos(a, b) gives a - b: 150 - 100 = 50.
    EXPECT_EQ(ValorServicos(150.0, 100.0), 50.0);
    EXPECT_EQ(ValorServicos(0.3, 0.1), 0.2); // exact in ten-thousandths, not 0.19999...
    // An empty first value counts as 0, so 0 - 12.5 = -12.5.
    EXPECT_EQ(ValorServicos(QVariant(), 12.5), -12.5);
    EXPECT_EQ(CorLinhaOS(QStringLiteral("ABERTA")), 0x80FFFFu);
    EXPECT_EQ(CorLinhaOS(QStringLiteral("PENDENTE")), 0x8080FFu);
    EXPECT_EQ(CorLinhaOS(QStringLiteral("AGUARDANDO PEÇAS")), 0xFFFF80u);
    // The colour functions give something that tests false for a status with no colour, such as
    // FECHADA, an empty status or RECEBIDO.
    EXPECT_FALSE(CorLinhaOS(QStringLiteral("FECHADA")));
    EXPECT_FALSE(CorLinhaOS(QString()));
    EXPECT_EQ(CorLinhaContasReceber(QStringLiteral("ABERTO")), 0xC0FFC0u);
    EXPECT_FALSE(CorLinhaContasReceber(QStringLiteral("RECEBIDO")));
}

TEST(GradesCliente, InstrucoesNaFormaJet) {
    // Clauses come one a line; the words are what count.
    EXPECT_EQ(SqlGradeCliente(GradeVeiculos, QStringLiteral("00000001")).simplified(),
              QStringLiteral("SELECT * FROM [Veiculos do cliente] WHERE [Código do cliente] = '00000001'"));
    EXPECT_EQ(
        SqlGradeCliente(GradeOS, QStringLiteral("00000001")).simplified(),
        QStringLiteral("SELECT * FROM [Ordem de serviço] WHERE [Código do cliente] = '00000001' ORDER BY "
                       "[Código da os] DESC"));
    // A quote in the code cannot end the literal.
    EXPECT_EQ(SqlGradeCliente(GradeContasReceber, QStringLiteral("0' OR '1")).simplified(),
              QStringLiteral("SELECT * FROM [Contas a receber] WHERE [Código do cliente] = '0'' OR ''1'"));
    // Grade number 3 gives an empty statement.
    EXPECT_EQ(SqlGradeCliente(3, QStringLiteral("1")), QString());
}

// On both engines, over the real structure.
class ClientesNoBanco : public ::testing::TestWithParam<Motor> {
protected:
    // Without a PostgreSQL socket the PostgreSQL run is skipped. Each test starts on a new
    // database holding two kFisica customers, 00000001 and 00000002.
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "ZORV_PG_SOCKET is not set";
        b = std::make_unique<BancoDeTeste>(GetParam());
        for (const char* codigo : {"00000001", "00000002"})
            b->Sql(QStringLiteral(
                       "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de "
                       "pessoa\") VALUES (?, ?, ?)"),
                   {QString::fromLatin1(codigo), QStringLiteral("CLIENTE ") + QString::fromLatin1(codigo),
                    kFisica});
    }
    // These helpers fill only the key columns the tests read.
    void Veiculo(const char* cliente, const char* placa) {
        b->Sql(QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou "
                              "chassi\") VALUES (?, ?)"),
               {QString::fromLatin1(cliente), QString::fromLatin1(placa)});
    }
    void Ordem(const char* os, const char* cliente) {
        b->Sql(
            QStringLiteral(
                "INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Código do cliente\") VALUES (?, ?)"),
            {QString::fromLatin1(os), QString::fromLatin1(cliente)});
    }
    void ContaReceber(const char* conta, const char* cliente) {
        b->Sql(QStringLiteral("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do "
                              "cliente\") VALUES (?, ?)"),
               {QString::fromLatin1(conta), QString::fromLatin1(cliente)});
    }
    // Runs a grade's bracketed statement on the engine and collects one column by position from
    // each row.
    QStringList Linhas(int grade, const char* cliente, int coluna) {
        QSqlQuery q = b->Banco().Execute(SqlGradeCliente(grade, QString::fromLatin1(cliente)));
        QStringList r;
        while (q.next())
            r << q.value(coluna).toString();
        return r;
    }
    // Stays null when SetUp skips.
    std::unique_ptr<BancoDeTeste> b;
};

TEST_P(ClientesNoBanco, GradesMostramSoOsDoClienteEAsOrdensMaisNovasPrimeiro) {
    Veiculo("00000001", "AAA1111");
    Veiculo("00000001", "BBB2222");
    Veiculo("00000002", "CCC3333");
    // The orders go in as 03, 10, 01. The DESC ordering must return 10, 03, 01, which the
    // zero-padded codes give as text too.
    for (const char* os : {"00000003", "00000010", "00000001"})
        Ordem(os, "00000001");
    Ordem("00000004", "00000002");
    ContaReceber("00000007", "00000001");
    ContaReceber("00000008", "00000002");

    QStringList placas = Linhas(GradeVeiculos, "00000001", 1);
    // The vehicle statement has no ORDER BY, so the plates are sorted before comparing.
    placas.sort();
    EXPECT_EQ(placas, (QStringList{"AAA1111", "BBB2222"}));
    QSqlQuery q = b->Banco().Execute(SqlGradeCliente(GradeOS, QStringLiteral("00000001")));
    QStringList ordens;
    while (q.next())
        ordens << q.value(QStringLiteral("Código da os")).toString();
    EXPECT_EQ(ordens, (QStringList{"00000010", "00000003", "00000001"}));
    QSqlQuery c = b->Banco().Execute(SqlGradeCliente(GradeContasReceber, QStringLiteral("00000002")));
    ASSERT_TRUE(c.next());
    EXPECT_EQ(c.value(QStringLiteral("Código conta receber")).toString(), QStringLiteral("00000008"));
    // Only customer 00000002's single receivable comes back.
    EXPECT_FALSE(c.next());
}

TEST_P(ClientesNoBanco, ExclusaoRecusadaEnquantoDocumentosNomeiamOCliente) {
    // With no documents, the customer can be deleted.
    EXPECT_EQ(RecusaExclusaoCliente(b->Banco(), QStringLiteral("00000001")), QString());
    struct Documento {
        const char* insere;
        const char* apaga;
    };
    const Documento documentos[] = {
        {"INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Código do cliente\") VALUES ('00000001', ?)",
         "DELETE FROM \"Ordem de serviço\""},
        {"INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Código do cliente\") VALUES ('00000001', ?)",
         "DELETE FROM \"Orçamento\""},
        {"INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\") VALUES "
         "('00000001', ?)",
         "DELETE FROM \"Contas a receber\""},
    };
    // Each document kind is inserted alone, checked against both customers, then deleted, so each
    // refusal comes from that kind only. Customer 00000002 stays deletable throughout.
    for (const Documento& d : documentos) {
        b->Sql(QString::fromUtf8(d.insere), {QStringLiteral("00000001")});
        EXPECT_EQ(RecusaExclusaoCliente(b->Banco(), QStringLiteral("00000001")), CarregaResString(13621))
            << d.insere;
        EXPECT_EQ(RecusaExclusaoCliente(b->Banco(), QStringLiteral("00000002")), QString()) << d.insere;
        b->Sql(QString::fromUtf8(d.apaga));
    }
    // Makes sure the equality checks above did not just compare two empty strings.
    EXPECT_FALSE(CarregaResString(13621).isEmpty());
}

TEST_P(ClientesNoBanco, ExclusaoDoClienteLevaSeusVeiculos) {
    Veiculo("00000001", "AAA1111");
    Veiculo("00000002", "CCC3333");
    // The delete goes straight to the table; the test expects the stored structure to remove only
    // that customer's vehicles.
    b->Sql(QStringLiteral("DELETE FROM \"Clientes\" WHERE \"Código do cliente\" = ?"),
           {QStringLiteral("00000001")});
    EXPECT_EQ(b->Coluna(QStringLiteral("SELECT \"Placa ou chassi\" FROM \"Veiculos do cliente\"")),
              QStringList{QStringLiteral("CCC3333")});
}

TEST_P(ClientesNoBanco, ContaComBaixasNaoSeExclui) {
    ContaReceber("00000007", "00000001");
    ContaReceber("00000008", "00000001");
    b->Sql(QStringLiteral(
        "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Valor pago\") "
        "VALUES ('00000007', 1, 10)"));
    // Only the receivable with a settlement row is refused; its sibling 00000008 has none and can
    // be deleted.
    EXPECT_EQ(RecusaExclusaoConta(b->Banco(), QStringLiteral("00000007")), CarregaResString(13622));
    EXPECT_EQ(RecusaExclusaoConta(b->Banco(), QStringLiteral("00000008")), QString());
    EXPECT_FALSE(CarregaResString(13622).isEmpty());
}

// Test names carry the engine name.
INSTANTIATE_TEST_SUITE_P(Motores, ClientesNoBanco, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });

} // namespace
