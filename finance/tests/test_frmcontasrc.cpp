// The receivables form in the real main window: the counted key, the entry defaults, the
// checks in order with their focus, the customer's name after each save, another station's
// change refused, and the delete that takes the settlement rows first or is refused whole.
#include <functional>

#include "FinanceiroTeste.h"
#include "Permissoes.h"
#include "frmContasrc.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture for the receivables form.
class Contas : public FinanceiroTeste {
protected:
    frmContasrc* Abre() {
        form = AbreSemErro<frmContasrc>("Menu_580(0)");
        sessao().g_inicia_alteracao = true;
        return form;
    }
    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    // Hides the base class's Texto so that the tests can pass a field index.
    QLineEdit* Texto(int i) const { return JanelaCadastroTeste::Texto(Campo(i)); }
    void Digita(int i, const QString& texto) { BancoFormTeste::Digita(Texto(i), texto); }
    static void Foca(QWidget* w) { w->setFocus(Qt::TabFocusReason); }
    // A new account typed as a user does, the defaults taken on entering each field.
    // A code chosen in the customer look-up.
    void Cliente(const QString& codigo) {
        // Sets the value without leaving the field; PreencheNova's later focus moves leave it.
        Foca(Texto(frmContasrc::CpCliente));
        Campo(frmContasrc::CpCliente)->SetValue(codigo);
    }
    using FinanceiroTeste::Cliente;
    void PreencheNova(const QString& cliente, const QString& valor) {
        Cliente(cliente);
        Digita(frmContasrc::CpValor, valor);
        // Entering each field takes its default: the program date for both dates, the value for
        // the debt, and ABERTO for the situation.
        for (int i : {frmContasrc::CpEmissao, frmContasrc::CpVencimento, frmContasrc::CpDivida,
                      frmContasrc::CpSituacao})
            Foca(Texto(i));
    }

    frmContasrc* form = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, Contas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Contas, InsereComChaveDoContadorPadroesENomeDoCliente) {
    ASSERT_TRUE(Abre());
    // A key is drawn only on inclusion, so viewing an empty table shows none.
    EXPECT_EQ(Texto(frmContasrc::CpCodigo)->text(), QString()) << "no key drawn while viewing";
    Comando(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    EXPECT_EQ(Texto(frmContasrc::CpCodigo)->text(), "00000001");
    // The counter ends in /1 while a key is reserved and in /0 once cancelling gives it back.
    EXPECT_TRUE(Contador("Contas a receber", "Código conta receber").endsWith("/1")) << "reserved at once";
    Comando(CmdCancela);
    EXPECT_TRUE(Contador("Contas a receber", "Código conta receber").endsWith("/0")) << "given back";

    Comando(CmdInclui);
    // The key given back is drawn again.
    EXPECT_EQ(Texto(frmContasrc::CpCodigo)->text(), "00000001");
    PreencheNova("00000001", "150,00");
    EXPECT_EQ(Texto(frmContasrc::CpEmissao)->text(), "20/03/2013");
    EXPECT_EQ(Texto(frmContasrc::CpVencimento)->text(), "20/03/2013");
    EXPECT_EQ(Texto(frmContasrc::CpSituacao)->text(), "ABERTO");
    EXPECT_EQ(Campo(frmContasrc::CpDivida)->Value().toDouble(), 150) << "the debt takes the value";
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo) << (caixas + mensagens).join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Nome do cliente\" || '|' || CAST(\"Dívida da conta\" AS REAL) FROM \"Contas a "
                     "receber\""),
              QStringList{"JOSÉ DA SILVA|150.0"});
    EXPECT_EQ(Contador("Contas a receber", "Código conta receber"), "00000001/0");

    // The customer changed: the name follows at the next save; a debt already typed stays.
    form->LigaDesligaAlterar();
    Cliente(QStringLiteral("00000002"));
    // The debt is typed before the value. Entering the debt afterwards keeps 90,00 rather than
    // taking 200,00.
    Digita(frmContasrc::CpDivida, "90,00");
    Digita(frmContasrc::CpValor, "200,00");
    Foca(Texto(frmContasrc::CpDivida));
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Coluna("SELECT \"Nome do cliente\" || '|' || CAST(\"Dívida da conta\" AS REAL) FROM \"Contas a "
                     "receber\""),
              QStringList{"MARIA SOUZA|90.0"});
}

TEST_P(Contas, ChecagensNaOrdemComOCampoFocado) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    struct Passo {
        std::function<void()> preenche;
        const char* mensagem;
        int campo; // -1: no field gets the focus
    };
    // The focus starts on CpNumero, so steps that name no field expect it to stay there.
    Foca(Texto(frmContasrc::CpNumero));
    const Passo passos[] = {
        {[] {}, "Clientes não cadastrado", -1},
        {[this] { Cliente(QStringLiteral("00000009")); }, "Clientes não cadastrado", -1},
        {[this] { Cliente(QStringLiteral("00000001")); }, "Data de emissão não pode ser vazio.",
         frmContasrc::CpEmissao},
        {[this] { Texto(frmContasrc::CpEmissao)->setText("10/03/2013"); },
         "Data de vencimento não pode ser vazio.", frmContasrc::CpVencimento},
        {[this] { Texto(frmContasrc::CpVencimento)->setText("31/03/2013"); }, "Valor inválido!",
         frmContasrc::CpValor},
        {[this] { Digita(frmContasrc::CpValor, "10,00"); }, "Situação da conta não pode ser vazio!",
         frmContasrc::CpSituacao},
    };
    for (const Passo& p : passos) {
        caixas.clear();
        p.preenche();
        QWidget* antes = Focado();
        Comando(CmdSalva);
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << p.mensagem;
        EXPECT_TRUE(caixas.join(u'\n').contains(QString::fromUtf8(p.mensagem)))
            << p.mensagem << " / " << caixas.join(u'\n').toStdString();
        if (p.campo >= 0)
            EXPECT_EQ(Focado(), Texto(p.campo)) << p.mensagem;
        else
            EXPECT_EQ(Focado(), antes) << p.mensagem;
    }
    // The situation is set directly to pass the last check.
    Campo(frmContasrc::CpSituacao)->SetValue(QStringLiteral("ABERTO"));
    Comando(CmdSalva);
    EXPECT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
}

TEST_P(Contas, AlteracaoDeOutraEstacaoRecusadaCom3600) {
    Conta("00000001", "00000001", "2013-03-10", 100);
    ASSERT_TRUE(Abre());
    EXPECT_EQ(Texto(frmContasrc::CpCodigo)->text(), "00000001");
    form->LigaDesligaAlterar();
    Digita(frmContasrc::CpDescricao, "REVISAO");
    // Changes the row behind the form, as another station would.
    Sql(QStringLiteral("UPDATE \"Contas a receber\" SET \"Dívida da conta\" = 60"));
    Comando(CmdSalva);
    EXPECT_TRUE(erros.contains(3600)) << mensagens.join(u'\n').toStdString();
    // After the refusal the form shows the row as it now is, and the description is not written.
    EXPECT_EQ(Campo(frmContasrc::CpDivida)->Value().toDouble(), 60) << "the other station's value is shown";
    EXPECT_EQ(Coluna("SELECT COALESCE(\"Descrição da conta\", '') FROM \"Contas a receber\""),
              QStringList{""});
}

TEST_P(Contas, ExclusaoLevaAsBaixasPrimeiro) {
    // Two accounts with settlement rows. The form opens on 00000002, which holds two of the three
    // settlement rows.
    Conta("00000001", "00000001", "2013-03-10", 100);
    Conta("00000002", "00000001", "2013-03-10", 100);
    Sql(QStringLiteral(
        "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Valor pago\", "
        "\"Juros\", \"Descontos\") VALUES ('00000002', 1, 40, 0, 0), ('00000002', 2, 10, 0, 0), "
        "('00000001', 1, 5, 0, 0)"));
    ASSERT_TRUE(Abre());
    ASSERT_EQ(Texto(frmContasrc::CpCodigo)->text(), "00000002");
    // Confirms the deletion's question.
    resposta = RESPOSTA_SIM;
    Comando(CmdExclui);
    EXPECT_EQ(Coluna("SELECT \"Código conta receber\" FROM \"Contas a receber\""), QStringList{"00000001"})
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    // Only the deleted account's settlement rows go; 00000001's row stays.
    EXPECT_EQ(Coluna("SELECT \"Código conta receber\" FROM \"Dados da baixa cr\""), QStringList{"00000001"});
}

TEST_P(Contas, SemDireitoNasBaixasAExclusaoEhRecusadaInteira) {
    Conta("00000002", "00000001", "2013-03-10", 100);
    Sql(QStringLiteral(
        "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Valor pago\") "
        "VALUES ('00000002', 1, 40)"));
    // Records rights on DADOS DA BAIXA CR for the session's group. With them the settlement rows
    // cannot be removed, and the account stays too.
    GravaDireitos(*banco, QStringLiteral(" "), sessao().g_grupo, QStringLiteral("DADOS DA BAIXA CR"),
                  QStringLiteral("1110"));
    ASSERT_TRUE(Abre());
    resposta = RESPOSTA_SIM;
    Comando(CmdExclui);
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Contas a receber\""), QStringList{"1"});
    EXPECT_EQ(Coluna("SELECT COUNT(*) FROM \"Dados da baixa cr\""), QStringList{"1"});
    // The refusal shows resource string 17310 in a box or a message.
    EXPECT_TRUE((caixas + mensagens).join(u'\n').contains(CarregaResString(17310)))
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
}

} // namespace
