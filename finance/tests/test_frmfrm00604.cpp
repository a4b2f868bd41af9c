// The receivables settlement dialog in the real main window: the worked example end to end, the
// change booked whole, the amounts cleared with the list, re-pricing on a new date, the rights
// and the empty rate refused, nothing settled said so, and a typed apostrophe kept as text.
#include <QLabel>
#include <QRegularExpression>
#include <QTreeWidget>

#include "FinanceiroTeste.h"
#include "GBotao.h"
#include "Permissoes.h"
#include "frmFrm00604.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture driving the settlement dialog through the main window's menu. Each test fills customer,
// date and payment form, ticks rows and confirms, then reads the stored settlements and account
// states.
class Baixa : public FinanceiroTeste {
protected:
    void SetUp() override {
        FinanceiroTeste::SetUp();
        // A skipped run stops here, before the parameters or any account is written.
        if (IsSkipped()) return;
        // 10 % a month: A, 12 days late on 20/03, costs 4,00; B, 3 days late, 2,00.
        Parametros(10, 0, 0);
        // Customer 00000001 has three accounts and 00000002 only one, so switching customer lists
        // a single row.
        Conta("00000001", "00000001", "2013-03-08", 100);
        Conta("00000002", "00000001", "2013-03-17", 200);
        Conta("00000003", "00000001", "2013-03-19", 300);
        Conta("00000004", "00000002", "2013-03-01", 80);
    }
    frmFrm00604* Abre() {
        form = AbrePeloMenu<frmFrm00604>("Menu_580(1)");
        return form;
    }
    QLineEdit* Texto(int i) const { return form->txtCp(i); }
    void Digita(int i, const QString& texto) { BancoFormTeste::Digita(Texto(i), texto); }
    // The customer, the settlement date (today, on entering it) and the payment form; leaving
    // the customer lists its open accounts.
    void Prepara(const QString& cliente = QStringLiteral("00000001")) {
        Cliente(cliente);
        Texto(frmFrm00604::CpDataBaixa)->setFocus(Qt::TabFocusReason);
        Digita(frmFrm00604::CpFormaPg, QStringLiteral("DINHEIRO"));
        // The customer is set a second time once date and payment form are in place; moving focus
        // to the discount leaves it, so the list is built with the date already filled.
        Cliente(cliente);
        Texto(frmFrm00604::CpDesconto)->setFocus(Qt::TabFocusReason);
    }
    // A code chosen in the customer look-up.
    void Cliente(const QString& codigo) {
        Texto(frmFrm00604::CpCliente)->setFocus(Qt::TabFocusReason);
        // The value goes through the field's controller while the customer field holds focus, as a
        // pick from the look-up would.
        form->Campo(frmFrm00604::CpCliente)->SetValue(codigo);
    }
    using FinanceiroTeste::Cliente;
    void Marca(int linha, bool marcado = true) {
        // An ASSERT inside a helper returns only from the helper; the failure is recorded and the
        // test carries on.
        ASSERT_LT(linha, form->ListView1()->topLevelItemCount());
        // The check box in column 0 is what the dialog reacts to; toggling it reprices the
        // selection.
        form->ListView1()->topLevelItem(linha)->setCheckState(0, marcado ? Qt::Checked : Qt::Unchecked);
    }
    double Valor(int i) const { return form->Campo(i)->Value().toDouble(); }
    void Confirma() {
        form->botOk()->Click();
        // Events posted by the click are handled before the test inspects the result.
        QApplication::processEvents();
    }

    frmFrm00604* form = nullptr;
};
// Only the SQLite engine runs this suite.
INSTANTIATE_TEST_SUITE_P(SQLite, Baixa, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Baixa, ExemploDoDialogo) {
    ASSERT_TRUE(Abre());
    Prepara();
    EXPECT_EQ(Texto(frmFrm00604::CpDataBaixa)->text(), "20/03/2013");
    QTreeWidget* l = form->ListView1();
    ASSERT_EQ(l->topLevelItemCount(), 3) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(l->topLevelItem(0)->text(0), "001");
    // Column 6 shows the amount with a decimal comma; column 5 shows the days late, 12 for A from
    // 08/03 to 20/03.
    EXPECT_EQ(l->topLevelItem(1)->text(6), "200,00");
    EXPECT_EQ(l->topLevelItem(0)->text(5), "12");
    Marca(0);
    Marca(1);
    // A 100 + B 200 = 300 selected; interest 4 + 2 = 6; total 306.
    EXPECT_EQ(Valor(frmFrm00604::CpTotalSelecionado), 300);
    EXPECT_EQ(Valor(frmFrm00604::CpJuros), 6);
    EXPECT_EQ(Valor(frmFrm00604::CpTotal), 306);
    // A ticked row is tinted in column 1.
    EXPECT_EQ(l->topLevelItem(0)->background(1).color(), QColor(0xC0, 0xFF, 0xC0));
    Digita(frmFrm00604::CpDesconto, QStringLiteral("10,00"));
    Texto(frmFrm00604::CpTotal)->setFocus(Qt::TabFocusReason);
    // 306 − 10 discount = 296, computed once focus leaves the discount.
    EXPECT_EQ(Valor(frmFrm00604::CpTotal), 296);
    // Paying 250 clears 254 of debt (250 + 10 − 6), A's 100 and 154 of B's 200. Each row balances
    // as paid + discount − interest: 98,42 + 3,94 − 2,36 = 100 and 151,58 + 6,06 − 3,64 = 154.
    Digita(frmFrm00604::CpTotal, QStringLiteral("250,00"));
    caixas.clear();
    // The confirmation question is answered yes.
    respostas = {RESPOSTA_SIM};
    Confirma();
    EXPECT_EQ(Baixas(),
              (QStringList{"00000001|1|2.36|3.94|98.42|100.0", "00000002|1|3.64|6.06|151.58|200.0"}))
        << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0.0|2013-03-20");
    // 200 − 154 = 46 stays open with today as the last settlement; C is untouched and has no date.
    EXPECT_EQ(Estado("00000002"), "ABERTO|46.0|2013-03-20");
    EXPECT_EQ(Estado("00000003"), "ABERTO|300.0|");
    ASSERT_EQ(caixas.size(), 2) << caixas.join(u'\n').toStdString();
    EXPECT_TRUE(caixas[0].endsWith("Corfirma a baixa da(s) parcela(s) selecionada(s)?"));
    EXPECT_TRUE(caixas[1].endsWith("Parcela(s) baixada(s) com sucesso!"));
    // The list is reloaded without the settled account.
    EXPECT_EQ(l->topLevelItemCount(), 2);
    for (int i : {frmFrm00604::CpDesconto, frmFrm00604::CpJuros, frmFrm00604::CpTotal,
                  frmFrm00604::CpTotalSelecionado})
        EXPECT_EQ(Valor(i), 0) << i;
    // Focus returns to the customer for the next settlement.
    EXPECT_EQ(Focado(), Texto(frmFrm00604::CpCliente));
}

TEST_P(Baixa, TrocoComJurosInteiros) {
    ASSERT_TRUE(Abre());
    Prepara();
    Marca(0);
    Digita(frmFrm00604::CpTotal, QStringLiteral("150,00"));
    respostas = {RESPOSTA_SIM};
    Confirma();
    // 150 is tendered against 104 (100 + 4 interest). The row records 104 paid and no discount;
    // the 46 over is reported as change.
    EXPECT_EQ(Baixas(), QStringList{"00000001|1|4.0|0.0|104.0|100.0"});
    EXPECT_TRUE(caixas.join(u'\n').contains("Troco de 46,00")) << caixas.join(u'\n').toStdString();
}

TEST_P(Baixa, NovaDataRepreciaENovaListaZeraMarcas) {
    ASSERT_TRUE(Abre());
    Prepara();
    Marca(0);
    EXPECT_EQ(Valor(frmFrm00604::CpJuros), 4);
    // Re-dating reprices ticked rows: 100 × 10 % × 15/30 = 5.
    Digita(frmFrm00604::CpDataBaixa, QStringLiteral("23/03/2013"));
    EXPECT_EQ(Valor(frmFrm00604::CpJuros), 5) << "15 days at 10 %";
    EXPECT_EQ(Valor(frmFrm00604::CpTotal), 105);
    Marca(0, false);
    // Unticking the only ticked row brings the interest back to zero.
    EXPECT_EQ(Valor(frmFrm00604::CpJuros), 0);
    Marca(1);
    Digita(frmFrm00604::CpDesconto, QStringLiteral("1,00"));
    // Switching customer rebuilds the list and clears the ticks and their sums.
    Cliente(QStringLiteral("00000002"));
    Texto(frmFrm00604::CpDesconto)->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form->ListView1()->topLevelItemCount(), 1);
    for (int i : {frmFrm00604::CpJuros, frmFrm00604::CpTotal, frmFrm00604::CpTotalSelecionado})
        EXPECT_EQ(Valor(i), 0) << i;
    EXPECT_EQ(Valor(frmFrm00604::CpDesconto), 1) << "the discount stays";
}

TEST_P(Baixa, RecusasSemEscrever) {
    ASSERT_TRUE(Abre());
    Prepara();
    // Nothing checked.
    Confirma();
    // The dialog refuses before asking any question.
    EXPECT_TRUE(caixas.join(u'\n').contains("Nenhum registro foi selecionado para dar baixa."));
    // A total that leaves nothing for the debts.
    Marca(0);
    // 3,00 is below even A's 4,00 of interest.
    Digita(frmFrm00604::CpTotal, QStringLiteral("3,00"));
    caixas.clear();
    respostas = {RESPOSTA_SIM};
    Confirma();
    EXPECT_TRUE(caixas.join(u'\n').contains(CarregaResString(17312))) << caixas.join(u'\n').toStdString();
    // No success box follows the refusal.
    EXPECT_FALSE(caixas.join(u'\n').contains("Parcela(s) baixada(s) com sucesso!"));
    // Without the right to change receivables.
    GravaDireitos(*banco, QStringLiteral(" "), sessao().g_grupo, QStringLiteral("CONTAS A RECEBER"),
                  QStringLiteral("1101"));
    Prepara();
    Marca(0);
    caixas.clear();
    Confirma();
    EXPECT_TRUE(caixas.join(u'\n').contains(CarregaResString(17311))) << caixas.join(u'\n').toStdString();
    // No settlement row was written by any of the refusals above.
    EXPECT_TRUE(Baixas().isEmpty());
    // An empty rate: the row is not priced and stays unchecked.
    Parametros(QVariant(), 0, 0);
    Prepara();
    caixas.clear();
    Marca(1);
    // Without a rate the row cannot be priced, so its tick is undone and a message names the
    // interest parameter.
    EXPECT_EQ(form->ListView1()->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE(caixas.join(u'\n').contains("Juros por atrazo")) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Valor(frmFrm00604::CpTotalSelecionado), 0);
}

// The dialog shows its side banner down its whole height, clear of the fields.
TEST_P(Baixa, FaixaLateralAoLadoDosCampos) {
    ASSERT_TRUE(Abre());
    QApplication::processEvents();
    auto* faixa = form->findChild<QLabel*>(QStringLiteral("picLogotipo"));
    ASSERT_NE(faixa, nullptr);
    EXPECT_TRUE(faixa->isVisible());
    // The banner is exactly as tall as the form.
    EXPECT_EQ(faixa->height(), form->height());
    EXPECT_FALSE(faixa->pixmap().isNull());
    // Dividing by the device pixel ratio compares logical pixels, so a high-DPI pixmap is not
    // counted at twice its size.
    EXPECT_GE(faixa->pixmap().height() / faixa->pixmap().devicePixelRatio(), form->height());
    // The fields' captions stand right of it.
    for (QLabel* rotulo : form->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^labtxtCampo"))))
        EXPECT_GT(rotulo->mapTo(form, QPoint(0, 0)).x(), faixa->geometry().right()) << rotulo->objectName().toStdString();
}

TEST_P(Baixa, ApostrofoNoClienteEhSoTexto) {
    ASSERT_TRUE(Abre());
    // The quotes stay part of the looked-up code: no customer matches, so the list is empty.
    Prepara(QStringLiteral("1' OR '1'='1"));
    EXPECT_EQ(form->ListView1()->topLevelItemCount(), 0);
    Confirma();
    EXPECT_TRUE(caixas.join(u'\n').contains("Clientes não cadastrado")) << caixas.join(u'\n').toStdString();
    // No error messages were logged, so the text reached the look-up without breaking it.
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

} // namespace
