// The customer form's child grids in the real main window, while the customer is only viewed:
// vehicles checked and tied to the customer, orders newest first with their computed column
// and colours and never written, receivables with a counted code, today's due date, the
// customer's name, colours, and no delete while settlements depend on them.
#include "ClientesTeste.h"
#include "GListVLista.h"
#include "GradesCliente.h"
#include "Numeros.h"
#include "Permissoes.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture whose tests expect rows tied to customer 00000002. The other customer only owns rows
// that must stay out of the grids. The make, model and colour rows feed the grid's combo columns.
class Grades : public ClientesTeste {
protected:
    void SetUp() override {
        ClientesTeste::SetUp();
        Cliente("00000001", "OUTRO");
        Cliente("00000002", "ANA");
        Sql("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
        Sql("INSERT INTO \"Modelo\" (\"Marca\", \"Descrição do modelo\") VALUES ('FIAT', 'UNO')");
        Sql("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    }
    // Deletes the grid's row after the user's Yes.
    void ExcluiLinha(GListV* g, int linha) {
        // Replaces the grid's confirmation with an automatic Yes.
        g->Pergunta = [](const QString&) { return true; };
        g->SelecionaItem(linha);
        // The selected rows are passed as a text with the row number between bars, for example
        // "|1|" for row 1.
        g->Lista()->DefineSelectedRows(QStringLiteral("|%1|").arg(linha));
        g->DeleteRecords();
    }
    // The last item is the blank row kept for a new entry.
    int LinhaNova(GListV* g) { return g->ItemCount() - 1; }
};
INSTANTIATE_TEST_SUITE_P(SQLite, Grades, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Grades, VeiculoSoAPlacaEntreCelulasALinhaTodaAoGravarComOCodigoDoCliente) {
    ASSERT_TRUE(Abre());
    ASSERT_EQ(form->vgAlterar(), kFalso);
    GListV* g = Grade(clientes::GradeVeiculos);
    // The form is not in edit mode, yet the grid still allows inserts.
    ASSERT_TRUE(g->AllowInsert()) << "the grid follows its table's rights, not the edit switch";
    EXPECT_EQ(g->ColumnConfig(2, QStringLiteral("ComboTable")), QStringLiteral("Marca do veiculo"));
    EXPECT_EQ(g->ColumnConfig(3, QStringLiteral("ComboTable")), QStringLiteral("Modelo"));
    EXPECT_EQ(g->ColumnConfig(6, QStringLiteral("ComboTable")), QStringLiteral("Cor"));
    EXPECT_TRUE(g->ColumnConfig(3, QStringLiteral("ComboFieldsFilter")).isEmpty())
        << "models not narrowed by make";

    // The plate is typed in lower case. The query below finds it as ABC1234, so it is stored in
    // upper case.
    DigitaCelula(g, LinhaNova(g), 1, QStringLiteral("abc1234"));
    g->SetCol(4);
    EXPECT_TRUE(mensagens.isEmpty()) << "moving between cells checks only the plate: "
                                     << mensagens.join(u'\n').toStdString();
    g->SaveEdit();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Marca não pode ser vazio!")))
        << mensagens[0].toStdString();
    // After the save fails on the empty make, the cursor is put on the make column, 2.
    EXPECT_EQ(g->Col(), 2);

    mensagens.clear();
    const int linha = g->SelectedItem();
    const std::pair<int, const char*> celulas[] = {{2, "fiat"}, {3, "uno"}, {4, "2010"},
                                                   {6, "azul"}, {7, "12"},  {8, "GNV"}};
    for (const auto& [coluna, texto] : celulas)
        DigitaCelula(g, linha, coluna, QString::fromUtf8(texto));
    g->SaveEdit();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // The service order finds the vehicle and its owner by the plate.
    EXPECT_EQ(Coluna("SELECT \"Código do cliente\" || '/' || \"Marca\" || '/' || \"Combustível\" FROM "
                     "\"Veiculos do cliente\" "
                     "WHERE \"Placa ou chassi\" = 'ABC1234'"),
              QStringList{QStringLiteral("00000002/FIAT/GNV")});
    EXPECT_EQ(form->vgSituacao(), SitVendo);
}

// Every column except 7 is filled, so the only fault left is the empty Km.
TEST_P(Grades, VeiculoSemKmOuAnoRecusado) {
    ASSERT_TRUE(Abre());
    GListV* g = Grade(clientes::GradeVeiculos);
    const int linha = LinhaNova(g);
    const std::pair<int, const char*> celulas[] = {{1, "XYZ9876"}, {2, "FIAT"}, {3, "UNO"},
                                                   {4, "2010"},    {6, "AZUL"}, {8, "GNV"}};
    for (const auto& [coluna, texto] : celulas)
        DigitaCelula(g, linha, coluna, QString::fromUtf8(texto));
    g->SaveEdit();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Km inválido!"))) << mensagens[0].toStdString();
    // Nothing is written when the row check fails.
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Veiculos do cliente\""), QStringList{QStringLiteral("0")});
}

TEST_P(Grades, OrdensMaisNovasPrimeiroComServicosECoresSemEscrita) {
    const char* ordens[][4] = {{"00000003", "ABERTA", "150", "100"},
                               {"00000010", "FECHADA", "80", "80"},
                               {"00000007", "PENDENTE", "0", "0"}};
    for (const auto& o : ordens)
        Sql("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Código do cliente\", \"Situação da os\", "
            "\"Valor total\", "
            "\"Valor total peças\") VALUES (?, '00000002', ?, ?, ?)",
            {o[0], QString::fromUtf8(o[1]), QString::fromLatin1(o[2]).toDouble(),
             QString::fromLatin1(o[3]).toDouble()});
    // An order for the other customer; it must not appear in the grid.
    Sql("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Código do cliente\") VALUES ('00000099', "
        "'00000001')");
    ASSERT_TRUE(Abre());
    GListV* g = Grade(clientes::GradeOS);
    EXPECT_FALSE(g->AllowInsert());
    EXPECT_FALSE(g->AllowEdit());
    EXPECT_FALSE(g->AllowDelete());
    ASSERT_EQ(g->ItemCount(), 3);
    QStringList codigos;
    for (int i = 0; i < 3; ++i)
        codigos << g->TextoCelula(i, 1);
    // Sorted by descending order code.
    EXPECT_EQ(codigos, (QStringList{"00000010", "00000007", "00000003"}));
    // Column 11 is total minus parts. For 00000003 that is 150 − 100 = 50,00; for 00000010 it is
    // 80 − 80 = 0,00.
    EXPECT_EQ(g->TextoCelula(2, 11), QStringLiteral("50,00"));
    EXPECT_EQ(g->TextoCelula(0, 11), QStringLiteral("0,00"));
    CoresCelula padrao, cores;
    g->AjustaCores(2, 1, cores);
    EXPECT_EQ(cores.Fundo, 0x80FFFFu) << "ABERTA";
    // AjustaCores only changes what it sets, so the colours are reset before each call.
    cores = padrao;
    g->AjustaCores(1, 1, cores);
    EXPECT_EQ(cores.Fundo, 0x8080FFu) << "PENDENTE";
    cores = padrao;
    g->AjustaCores(0, 1, cores);
    EXPECT_EQ(cores.Fundo, padrao.Fundo) << "FECHADA keeps the grid's colours";
}

TEST_P(Grades, SemDireitosNaTabelaDaGradeNadaSeInclui) {
    // Rights are written for this group on the receivables table only, so the vehicle grid keeps
    // its insert right.
    GravaDireitos(*banco, QStringLiteral(" "), sessao().g_grupo, QStringLiteral("CONTAS A RECEBER"),
                  QStringLiteral("1000"));
    ASSERT_TRUE(Abre());
    EXPECT_FALSE(Grade(clientes::GradeContasReceber)->AllowInsert());
    EXPECT_FALSE(Grade(clientes::GradeContasReceber)->AllowDelete());
    EXPECT_TRUE(Grade(clientes::GradeVeiculos)->AllowInsert());
}

TEST_P(Grades, ContaNovaComCodigoReservadoDataDeHojeENomeDoCliente) {
    ASSERT_TRUE(Abre());
    GListV* g = Grade(clientes::GradeContasReceber);
    const int linha = LinhaNova(g);
    DigitaCelula(g, linha, 3, QStringLiteral("ABERTO"));
    // The code is not reserved until the cursor enters column 1. An empty counter text means no
    // counter row exists yet.
    EXPECT_TRUE(Vazio(g->ValorCelula(linha, 1))) << "no code while the cursor is elsewhere";
    EXPECT_EQ(Contador("Contas a receber", "Código conta receber"), QString());
    g->SetCol(1);
    const QString codigo = g->ValorCelula(linha, 1).toString();
    EXPECT_EQ(codigo.size(), 8) << codigo.toStdString();
    EXPECT_TRUE(Contador("Contas a receber", "Código conta receber").endsWith(QStringLiteral("/1")));
    // Cancelling the row gives the reserved code back, and the next row gets the same code.
    g->CancelEdit();
    EXPECT_TRUE(Contador("Contas a receber", "Código conta receber").endsWith(QStringLiteral("/0")))
        << "given back";

    DigitaCelula(g, linha, 3, QStringLiteral("ABERTO"));
    g->SetCol(1);
    EXPECT_EQ(g->ValorCelula(linha, 1).toString(), codigo) << "the code given back comes again";
    DigitaCelula(g, linha, 5, QStringLiteral("01/03/2024"));
    // Entering column 6 after filling column 5 fills it with the session's current date.
    g->SetCol(6);
    EXPECT_EQ(g->TextoCelula(linha, 6), QStringLiteral("15/03/2024")) << "today";
    // A value of zero is refused. "120,50" is accepted with a comma as the decimal separator.
    DigitaCelula(g, linha, 7, QStringLiteral("0"));
    g->SaveEdit();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Valor inválido!"))) << mensagens[0].toStdString();
    mensagens.clear();
    DigitaCelula(g, linha, 7, QStringLiteral("120,50"));
    g->SaveEdit();
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // The row is saved with the customer's code and name and with no link key.
    EXPECT_EQ(
        Coluna(
            "SELECT \"Código do cliente\" || '/' || \"Nome do cliente\" || '/' || coalesce(\"Cod~lan\", '') "
            "FROM \"Contas a receber\" WHERE \"Código conta receber\" = ?",
            {codigo}),
        QStringList{QStringLiteral("00000002/ANA/")})
        << "no link key";
    EXPECT_EQ(Contador("Contas a receber", "Código conta receber"), codigo + QStringLiteral("/0"))
        << "confirmed";
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    CoresCelula cores;
    g->AjustaCores(0, 1, cores);
    EXPECT_EQ(cores.Fundo, 0xC0FFC0u) << "ABERTO";
}

TEST_P(Grades, ContaComBaixasNaoSeExclui) {
    for (const char* conta : {"00000005", "00000006"})
        Sql("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", \"Situação "
            "da conta\", "
            "\"Valor\") VALUES (?, '00000002', 'RECEBIDO', 10)",
            {QString::fromLatin1(conta)});
    Sql("INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Valor pago\") VALUES "
        "('00000005', 1, 10)");
    ASSERT_TRUE(Abre());
    GListV* g = Grade(clientes::GradeContasReceber);
    ASSERT_EQ(g->ListCount(), 2);
    CoresCelula padrao, cores;
    g->AjustaCores(0, 1, cores);
    EXPECT_EQ(cores.Fundo, padrao.Fundo) << "RECEBIDO keeps the grid's colours";
    // The row order is not assumed; the row is found by its code.
    const int linha = g->TextoCelula(0, 1) == QStringLiteral("00000005") ? 0 : 1;
    // The deletion of 00000005 is refused because it has a settlement row. Both the account and
    // the settlement stay.
    ExcluiLinha(g, linha);
    EXPECT_TRUE(mensagens.join(u'\n').contains(CarregaResString(13622)))
        << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Contas a receber\""), QStringList{QStringLiteral("2")});
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Dados da baixa cr\""), QStringList{QStringLiteral("1")});

    mensagens.clear();
    // 00000006 has no settlement, so it is deleted and only 00000005 remains.
    ExcluiLinha(g, g->TextoCelula(0, 1) == QStringLiteral("00000006") ? 0 : 1);
    EXPECT_EQ(Coluna("SELECT \"Código conta receber\" FROM \"Contas a receber\""),
              QStringList{QStringLiteral("00000005")})
        << mensagens.join(u'\n').toStdString();
}

} // namespace
