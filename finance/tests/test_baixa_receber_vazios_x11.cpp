// The receivables settlement dialog on a real X display with a window manager, opened and used by
// hand: leaving the settlement date or the payment form empty asks once per move of the person,
// from one empty field to the other too; No keeps the keyboard in the field left, Yes lets it go
// where the person sent it, and the list of open accounts stays as it was. The box closing and
// the window coming back ask nothing more. A customer whose accounts cannot be read is said once.
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <functional>

#include "BalcaoNaTela.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "TeclasFechamentoTeste.h"
#include "frmFrm00604.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

using C = frmFrm00604;

class BaixaComCamposVazios : public BalcaoNaTela {
protected:
    void SetUp() override {
        BalcaoNaTela::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
        // Customer 1 owes 100,00, due after today; no interest.
        Insere("INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Juros por atrazo\", \"Carência\", "
               "\"Forma de cobrança do juros\") VALUES ('OFICINA', 0, 0, 0)");
        sessao().g_parametros = BancoAplicacao()->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', "
               "'ANA')");
        Insere(
            "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", \"Nome do "
            "cliente\", \"Situação da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", \"Dívida da "
            "conta\") VALUES ('00000011', '00000001', 'ANA', 'ABERTO', '2024-03-01 00:00:00', "
            "'2024-03-30 00:00:00', 100, 100)");
    }
    void TearDown() override {
        sessao().g_parametros.reset();
        BalcaoNaTela::TearDown();
    }
    // The dialog opened from the main menu by clicks, as the person opens it.
    C* AbreBaixa() { return AbrePelaMao<C>("Menu_580(1)"); }
    // Customer 1 typed into the customer field (the field looks her up), then Tab: the list shows
    // her account, and the date entered by Tab has today.
    static void ClienteComTab(C* f) {
        ClicaCampo(f->Campo(C::CpCliente));
        Escreve(QStringLiteral("1"));
        Tecla(Qt::Key_Tab);
    }
    // The box of the list's first row, clicked.
    static void MarcaPrimeira(C* f) {
        QTreeWidget* l = f->ListView1();
        ASSERT_GT(l->topLevelItemCount(), 0);
        ClicaMarca(l, 0);
        ASSERT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked);
    }
    // The settlement date clicked (it gets today when empty) and its text rubbed out by keys.
    static void DataApagada(C* f) {
        ClicaCampo(f->Campo(C::CpDataBaixa));
        ASSERT_EQ(Foco(), f->txtCp(C::CpDataBaixa)) << CadeiaDoFoco();
        Tecla(Qt::Key_Home);
        Tecla(Qt::Key_End, Qt::ShiftModifier);
        Tecla(Qt::Key_Delete);
        ASSERT_TRUE(Vazio(f->Campo(C::CpDataBaixa)->Value()))
            << f->txtCp(C::CpDataBaixa)->text().toStdString();
    }
    // A click on the middle of the dialog's title bar.
    static void ClicaNoTitulo(C* f) {
        QMdiSubWindow* sub = Abridores::SubJanela(f);
        ASSERT_NE(sub, nullptr);
        Clica(sub, QPoint(sub->width() / 2, f->y() / 2));
    }
    // The checked rows of the list, by account.
    static QStringList Marcadas(C* f) {
        QStringList r;
        for (int i = 0; i < f->ListView1()->topLevelItemCount(); ++i)
            if (f->ListView1()->topLevelItem(i)->checkState(0) == Qt::Checked)
                r << f->ListView1()->topLevelItem(i)->text(C::ColCodigo);
        return r;
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, BaixaComCamposVazios, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// What the person does in the dialog just opened, then how the keyboard leaves an empty field;
// the field the question is about, its answer, and the field that holds the keyboard after it.
struct Caso {
    const char* nome;
    std::function<void(C*)> antes;
    std::function<void(C*)> sai;
    int perguntado;
    QMessageBox::StandardButton resposta;
    int ficaEm;
};

TEST_P(BaixaComCamposVazios, CampoVazioPerguntaUmaVezPorMovimento) {
    const auto clicaForma = [](C* f) { ClicaCampo(f->Campo(C::CpFormaPg)); };
    const auto clicaData = [](C* f) { ClicaCampo(f->Campo(C::CpDataBaixa)); };
    const auto clicaCliente = [](C* f) { ClicaCampo(f->Campo(C::CpCliente)); };
    const auto tab = [](C*) { Tecla(Qt::Key_Tab); };
    // Customer 1's account checked, then the date rubbed out.
    const auto contaMarcadaDataApagada = [](C* f) {
        ClienteComTab(f);
        MarcaPrimeira(f);
        DataApagada(f);
    };
    const Caso casos[] = {
        {"Forma PG clicked, then Data da Baixa; Não", clicaForma, clicaData, C::CpFormaPg, QMessageBox::No,
         C::CpFormaPg},
        {"Forma PG clicked, then Data da Baixa; Sim", clicaForma, clicaData, C::CpFormaPg, QMessageBox::Yes,
         C::CpDataBaixa},
        {"date emptied, Tab into an empty Forma PG; Não", DataApagada, tab, C::CpDataBaixa, QMessageBox::No,
         C::CpDataBaixa},
        {"date emptied, Tab into an empty Forma PG; Sim", DataApagada, tab, C::CpDataBaixa, QMessageBox::Yes,
         C::CpFormaPg},
        {"an account checked, the date emptied, the customer clicked; Não", contaMarcadaDataApagada,
         clicaCliente, C::CpDataBaixa, QMessageBox::No, C::CpDataBaixa},
        {"an account checked, the date emptied, the customer clicked; Sim", contaMarcadaDataApagada,
         clicaCliente, C::CpDataBaixa, QMessageBox::Yes, C::CpCliente},
    };
    // The question of each field, as the box shows it.
    const auto pergunta = [](int campo) {
        return (campo == C::CpDataBaixa ? QStringLiteral("Data da baixa não pode ser vazio.")
                                        : QStringLiteral("Forma de pagamento não pode ser vazio.")) +
               QStringLiteral("\r\n\r\n") + CarregaResString(82);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        C* f = AbreBaixa();
        ASSERT_NE(f, nullptr);
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes{c.resposta};
        PessoaNasCaixas(pessoa, vistas, botoes);
        c.antes(f);
        if (HasFatalFailure()) return;
        const QStringList marcadas = Marcadas(f);
        c.sai(f);
        ASSERT_TRUE(VoltouA(f)) << "the dialog never had the keyboard back: " << CadeiaDoFoco();
        QApplication::processEvents();
        EXPECT_EQ(vistas, QStringList{pergunta(c.perguntado)}) << "asked once";
        EXPECT_TRUE(botoes.isEmpty()) << "never answered";
        EXPECT_EQ(Foco(), f->txtCp(c.ficaEm)) << CadeiaDoFoco();
        EXPECT_EQ(Marcadas(f), marcadas) << "the list was read again";
        EXPECT_TRUE(Vazio(f->Campo(c.perguntado)->Value())) << f->txtCp(c.perguntado)->text().toStdString();

        // The box closed, another program's window and the dialog's own title bar clicked ask
        // nothing and read nothing: the keyboard is where it was.
        ASSERT_TRUE(OutroProgramaEVolta());
        ASSERT_TRUE(VoltouA(f)) << CadeiaDoFoco();
        ClicaNoTitulo(f);
        ASSERT_TRUE(VoltouA(f)) << CadeiaDoFoco();
        QApplication::processEvents();
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Foco(), f->txtCp(c.ficaEm)) << CadeiaDoFoco();
        EXPECT_EQ(Marcadas(f), marcadas) << "the list was read again";
        FechaTudo();
    }
}

// The customer's open accounts cannot be read (their table is gone): leaving the customer by Tab
// says so once, in the error window, and the keyboard goes on to the date; a window coming back
// says nothing more. The table back, leaving the customer again lists her account.
TEST_P(BaixaComCamposVazios, ContasQueNaoSeLeemSaoDitasUmaVez) {
    C* f = AbreBaixa();
    ASSERT_NE(f, nullptr);
    Insere("ALTER TABLE \"Contas a receber\" RENAME TO \"Contas guardadas\"");
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    PessoaNasCaixas(pessoa, vistas, botoes);
    ClienteComTab(f);
    ASSERT_TRUE(VoltouA(f)) << CadeiaDoFoco();
    QApplication::processEvents();
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(Foco(), f->txtCp(C::CpDataBaixa)) << CadeiaDoFoco();
    EXPECT_EQ(f->ListView1()->topLevelItemCount(), 0);
    ASSERT_TRUE(OutroProgramaEVolta());
    ASSERT_TRUE(VoltouA(f)) << CadeiaDoFoco();
    QApplication::processEvents();
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();

    // The date typed over where the keyboard is, then the customer left again.
    Insere("ALTER TABLE \"Contas guardadas\" RENAME TO \"Contas a receber\"");
    Tecla(Qt::Key_Home);
    Tecla(Qt::Key_End, Qt::ShiftModifier);
    Escreve(QStringLiteral("15032024"));
    ClicaCampo(f->Campo(C::CpCliente));
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(VoltouA(f)) << CadeiaDoFoco();
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(f->ListView1()->topLevelItemCount(), 1);
    FechaTudo();
}

} // namespace
