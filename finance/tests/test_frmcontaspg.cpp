// The payables form in the real main window: insert, edit and delete with the supplier's name
// copied on each save, the checks in their order with their focus, repeat mode, the cheque
// fields by form of payment, and the refusal of a row another station changed.
#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>
#include <functional>

#include "ContasPagarJanela.h"
#include "GListV.h"
#include "frmContaspg.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

using C = frmContaspg;

// Fixture for the payables form, which has two tabs: the main data and the settlement page.
class ContasPagar : public ContasPagarJanela {
protected:
    // Opens the form through its menu entry and sets the session's g_inicia_alteracao flag once it
    // is open.
    frmContaspg* Abre() {
        form = AbreSemErro<frmContaspg>("Menu_580(3)");
        sessao().g_inicia_alteracao = true;
        return form;
    }
    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    QLineEdit* Tx(int i) const { return Texto(Campo(i)); }
    // Dia(15) is 15/03/2024; the month defaults to March 2024.
    static QVariant Dia(int d, int m = 3) { return QVariant::fromValue(VbDate::DeData(QDate(2024, m, d))); }
    // A value set as a pick from a list or a calendar does, then the field left as Tab does.
    void Escolhe(int i, const QVariant& v) {
        // The settlement's page holds fields 8 to 22; the field is left for one on its page.
        const bool baixa = i >= C::CpOcorrencia && i <= C::CpOutrosCreditos;
        // Shows the field's page first so that the field can take the focus.
        form->Tabs()->setCurrentIndex(baixa ? 1 : 0);
        Tx(i)->setFocus(Qt::TabFocusReason);
        Campo(i)->SetValue(v);
        // The exit is a different field on the same page. On the settlement page, CpOcorrencia
        // leaves to CpDataBaixa and any other field to CpOcorrencia. On the main page, CpNumero
        // leaves to CpDescricao and any other field to CpNumero.
        const int saida = baixa ? (i == C::CpOcorrencia ? C::CpDataBaixa : C::CpOcorrencia)
                                : (i == C::CpNumero ? C::CpDescricao : C::CpNumero);
        Tx(saida)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    // Clicks only when the state differs, since a click would toggle a box that is already right.
    // The click at x 8, half height, lands on the box indicator.
    void Marca(int i, bool ligado) {
        QCheckBox* chk = form->ChkCp(i);
        if (chk->isChecked() != ligado)
            QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(8, chk->height() / 2));
    }
    // The six fields the save checks demand, filled in the order the user would fill them.
    void PreencheObrigatorios() {
        DigitaNo(Campo(C::CpNumero), QStringLiteral("nf 10"));
        Escolhe(C::CpSituacao, QStringLiteral("ABERTO"));
        Escolhe(C::CpFornecedor, QStringLiteral("0000001"));
        Escolhe(C::CpEmissao, Dia(1));
        Escolhe(C::CpVencimento, Dia(15));
        Escolhe(C::CpValor, 150.0);
    }
    // Visibility relative to the form, independent of the window being on screen.
    bool Visivel(int i) const { return Tx(i)->isVisibleTo(form); }

    frmContaspg* form = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, ContasPagar, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(ContasPagar, IncluiAlteraEExcluiComONomeDoFornecedorEmCadaGravacao) {
    ASSERT_TRUE(Abre());
    EXPECT_TRUE(form->windowTitle().startsWith(CarregaResString(18300))) << form->windowTitle().toStdString();
    // Inclusion draws the new key at once; it has 8 characters.
    Comando(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    const QString codigo = Tx(C::CpCodigo)->text();
    ASSERT_EQ(codigo.size(), 8);
    PreencheObrigatorios();
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo)
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    // Linha takes a C string, so the key is converted to bytes first.
    const QByteArray c = codigo.toLatin1();
    // The number is stored uppercased, and the supplier's name is copied from Fornecedores on the
    // save.
    EXPECT_EQ(Linha(c.constData(),
                    "[Número conta pagar], [Situação pg], [Código do fornecedor], [Nome fantasia/nome], "
                    "[Data emissão], [Data vencimento], Valor, [Mora/multa em percentual]"),
              QStringLiteral("NF 10|ABERTO|0000001|FORNECEDOR UM|2024-03-01|2024-03-15|150.00|0.00"));

    // The supplier renamed elsewhere: the next save of the payable carries the new name.
    Sql(QStringLiteral(
            "UPDATE Fornecedores SET [Nome fantasia/nome] = ? WHERE [Código do fornecedor] = '0000001'"),
        {QStringLiteral("D'AMICO & FILHOS")});
    // The edit state starts with the typing that follows, as the assertion after it shows.
    Comando(CmdPaltera);
    DigitaNo(Campo(C::CpDescricao), QStringLiteral("pneus"));
    ASSERT_EQ(form->vgSituacao(), SitAlterando);
    Escolhe(C::CpValor, 175.5);
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Linha(c.constData(), "[Descrição da conta], Valor, [Nome fantasia/nome]"),
              QStringLiteral("PNEUS|175.50|D'AMICO & FILHOS"));

    // Queues the yes answer to the deletion's confirmation.
    respostas = {int(RESPOSTA_SIM)};
    Comando(CmdExclui);
    EXPECT_EQ(ContaLinhas(*banco), 0) << caixas.join(u'\n').toStdString();
}

// The steps run on one inclusion and add up. Each fixes the previous refusal, so the next check in
// the save's order is reached.
TEST_P(ContasPagar, ChecagensNaOrdemComOCampoFocado) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    struct Passo {
        std::function<void()> preenche;
        const char* mensagem;
        int campo; // -1: the focus stays where it was
    };
    const Passo passos[] = {
        {[] {}, "Fornecedores não cadastrado", -1},
        {[this] { Escolhe(C::CpFornecedor, QStringLiteral("0000009")); }, "Fornecedores não cadastrado", -1},
        {[this] { Escolhe(C::CpFornecedor, QStringLiteral("0000001")); }, "Campo NÚMERO CONTA PAGAR ilegal!",
         C::CpNumero},
        {[this] { DigitaNo(Campo(C::CpNumero), QStringLiteral("X1")); }, "Situação pg não pode ser vazio!",
         C::CpSituacao},
        {[this] {
             Escolhe(C::CpSituacao, QStringLiteral("ABERTO"));
             // An impossible date set straight into the text is reported as empty, not as illegal.
             Tx(C::CpEmissao)->setText(QStringLiteral("31/02/2024"));
         },
         "Data emissão não pode ser vazio!", C::CpEmissao},
        {[this] { Escolhe(C::CpEmissao, Dia(1)); }, "Data vencimento não pode ser vazio!", C::CpVencimento},
        {[this] { Escolhe(C::CpVencimento, Dia(20)); }, "Valor não pode ser vazio!", C::CpValor},
        {[this] {
             Escolhe(C::CpValor, 10.0);
             form->Tabs()->setCurrentIndex(1);
             // The settlement date is on the second page, so that page is shown before the text is
             // set.
             Tx(C::CpDataBaixa)->setText(QStringLiteral("31/02/2024"));
         },
         "Campo DATA DA BAIXA ilegal!", C::CpDataBaixa},
        {[this] {
             // The settlement date is emptied again, since an empty one is accepted, and the
             // cheque date is checked next.
             Tx(C::CpDataBaixa)->setText(QString());
             Escolhe(C::CpForma, QStringLiteral("CHEQUE"));
             Tx(C::CpDataCheque)->setText(QStringLiteral("45/13/2024"));
         },
         "Campo DATA DO CHEQUE ilegal!", C::CpDataCheque},
    };
    for (const Passo& p : passos) {
        // Cleared per step so that the message check sees only this save's boxes.
        caixas.clear();
        p.preenche();
        QWidget* antes = Focado();
        Comando(CmdSalva);
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << p.mensagem;
        EXPECT_TRUE(caixas.join(u'\n').contains(QString::fromUtf8(p.mensagem)))
            << p.mensagem << " / " << caixas.join(u'\n').toStdString();
        // No field named: the focus stays on the field that had it (the form, when none had).
        QWidget* esperado = p.campo >= 0                                      ? Campo(p.campo)->CtPriWidget()
                            : antes && antes->property("zorvCampo").isValid() ? antes
                                                                              : static_cast<QWidget*>(form);
        EXPECT_EQ(Focado(), esperado)
            << p.mensagem << " " << (Focado() ? Focado()->objectName().toStdString() : "-") << " / "
            << (antes ? antes->objectName().toStdString() : "-");
    }
    // With the last bad date emptied, the save passes every check.
    Tx(C::CpDataCheque)->setText(QString());
    Comando(CmdSalva);
    EXPECT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(ContaLinhas(*banco, QStringLiteral("[Data da baixa] IS NULL AND [Data do cheque] IS NULL")), 1)
        << "empty settlement and cheque dates are accepted";

    // Entering an empty date field fills today's date while inserting, not while viewing.
    form->Tabs()->setCurrentIndex(1);
    Tx(C::CpDataBaixa)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(SemValor(Campo(C::CpDataBaixa)->Value()));
    Comando(CmdInclui);
    form->Tabs()->setCurrentIndex(1);
    // Focusing CpOcorrencia first makes the move to CpDataBaixa a real entry, which fills today's
    // date, 15/03/2024, while inserting.
    Tx(C::CpOcorrencia)->setFocus(Qt::TabFocusReason);
    Tx(C::CpDataBaixa)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Campo(C::CpDataBaixa)->Text(), QStringLiteral("15/03/2024"));
}

TEST_P(ContasPagar, RepeticaoLevaSeisCamposEAsDuasCaixasParaANovaConta) {
    ASSERT_TRUE(Abre());
    // Turns repeat mode on before the first inclusion.
    Comando(CmdRepeticao);
    ASSERT_EQ(form->vgRepeticao(), kVerdadeiro);
    Comando(CmdInclui);
    const QString primeira = Tx(C::CpCodigo)->text();
    PreencheObrigatorios();
    DigitaNo(Campo(C::CpDescricao), QStringLiteral("aluguel"));
    Escolhe(C::CpMulta, 2.0);
    Escolhe(C::CpJuros, 0.5);
    Marca(0, true);
    Marca(1, true);
    Escolhe(C::CpForma, QStringLiteral("CHEQUE"));
    DigitaNo(Campo(C::CpFavorecido), QStringLiteral("ana"));
    Comando(CmdSalva);
    // After the save the form is either viewing or already inserting again. Only the first case
    // needs a new inclusion.
    ASSERT_NE(form->vgSituacao(), SitAlterando) << caixas.join(u'\n').toStdString();
    if (form->vgSituacao() != SitIncluindo) Comando(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    // The new payable gets its own key, of the same size.
    EXPECT_NE(Tx(C::CpCodigo)->text(), primeira);
    EXPECT_EQ(Tx(C::CpCodigo)->text().size(), 8);
    // Carried over: situation, supplier, description, emission date, fine, interest and both
    // boxes.
    EXPECT_EQ(Campo(C::CpSituacao)->Text(), QStringLiteral("ABERTO"));
    EXPECT_EQ(Campo(C::CpFornecedor)->Value().toString(), QStringLiteral("0000001"));
    EXPECT_EQ(Campo(C::CpDescricao)->Text(), QStringLiteral("ALUGUEL"));
    EXPECT_EQ(Campo(C::CpEmissao)->Text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(Campo(C::CpMulta)->Value().toDouble(), 2.0);
    EXPECT_EQ(Campo(C::CpJuros)->Value().toDouble(), 0.5);
    EXPECT_TRUE(form->ChkCp(0)->isChecked());
    EXPECT_TRUE(form->ChkCp(1)->isChecked());
    // Not carried over: each of these is empty, or is zero and not a date.
    for (int i : {C::CpNumero, C::CpVencimento, C::CpValor, C::CpForma, C::CpFavorecido})
        EXPECT_TRUE(SemValor(Campo(i)->Value()) ||
                    (Campo(i)->Value().toDouble() == 0 && !EhData(Campo(i)->Value())))
            << "field " << i << " " << Campo(i)->Text().toStdString();
    // Cancelled so that toggling repeat mode below starts from a clean state.
    Comando(CmdCancela);

    // The second CmdRepeticao switches repeat mode off.
    Comando(CmdRepeticao);
    Comando(CmdInclui);
    EXPECT_TRUE(Campo(C::CpFornecedor)->Value().toString().trimmed().isEmpty());
    EXPECT_FALSE(form->ChkCp(0)->isChecked()) << "outside repeat mode the boxes start cleared";
    EXPECT_FALSE(form->ChkCp(1)->isChecked());
}

TEST_P(ContasPagar, FormaDePagamentoMostraOsCamposDeChequeEGuardaOsValores) {
    ASSERT_TRUE(Abre());
    Comando(CmdInclui);
    PreencheObrigatorios();
    form->Tabs()->setCurrentIndex(1);
    Escolhe(C::CpForma, QStringLiteral("CHEQUE"));
    // The cheque number 123 is stored as 00000123.
    DigitaNo(Campo(C::CpCheque), QStringLiteral("123"));
    DigitaNo(Campo(C::CpFavorecido), QStringLiteral("ana"));
    Escolhe(C::CpForma, QStringLiteral("CHEQUE TERCEIROS"));
    DigitaNo(Campo(C::CpTitular), QStringLiteral("beto"));
    struct Caso {
        const char* forma;
        bool cheque, favorecido, titular;
    } casos[] = {
        {"CHEQUE", true, true, false},
        {"CHEQUE TERCEIROS", true, false, true},
        {"DINHEIRO", false, false, false},
        {"CARTÃO", false, false, false},
        {"DÉBITO EM CONTA", false, false, false},
    };
    for (const Caso& c : casos) {
        Escolhe(C::CpForma, QString::fromUtf8(c.forma));
        for (int i : {C::CpCheque, C::CpAgencia, C::CpContaCorrente, C::CpDataCheque, C::CpBanco})
            EXPECT_EQ(Visivel(i), c.cheque) << c.forma << " field " << i;
        // Labels 21 and 16 follow the cheque fields and Favorecido.
        EXPECT_EQ(form->Label(21)->isVisibleTo(form), c.cheque) << c.forma;
        EXPECT_EQ(Visivel(C::CpFavorecido), c.favorecido) << c.forma;
        EXPECT_EQ(form->Label(16)->isVisibleTo(form), c.favorecido) << c.forma;
        EXPECT_EQ(Visivel(C::CpTitular), c.titular) << c.forma;
        EXPECT_EQ(Tx(C::CpFavorecido)->text(), QStringLiteral("ANA")) << c.forma;
        EXPECT_EQ(Tx(C::CpTitular)->text(), QStringLiteral("BETO")) << c.forma;
    }
    // The percentage labels follow the boxes.
    form->Tabs()->setCurrentIndex(0);
    // With box 0 cleared, label 23 is shown and label 25 hidden; checking the box swaps them, and
    // label 24 is shown.
    EXPECT_TRUE(form->Label(23)->isVisibleTo(form));
    EXPECT_FALSE(form->Label(25)->isVisibleTo(form));
    Marca(0, true);
    EXPECT_FALSE(form->Label(23)->isVisibleTo(form));
    EXPECT_TRUE(form->Label(25)->isVisibleTo(form));
    EXPECT_TRUE(form->Label(24)->isVisibleTo(form));

    const QByteArray codigo = Tx(C::CpCodigo)->text().toLatin1();
    Comando(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    // The last form chosen was DÉBITO EM CONTA, yet the hidden cheque values are saved with it.
    EXPECT_EQ(Linha(codigo.constData(), "[Forma de pagamento cp], [Número do cheque], Favorecido, Titular"),
              QStringLiteral("DÉBITO EM CONTA|00000123|ANA|BETO"));
}

TEST_P(ContasPagar, ContaAlteradaEmOutraEstacaoNaoEGravada) {
    InsereConta(*banco, {"00000001"});
    ASSERT_TRUE(Abre());
    ASSERT_EQ(Tx(C::CpCodigo)->text(), QStringLiteral("00000001"));
    Comando(CmdBrowse);
    ASSERT_TRUE(form->vgEmBrowse());
    // Changes the row behind the form, as another station would.
    Sql(QStringLiteral("UPDATE [Contas a pagar] SET Valor = 5 WHERE [Código conta pagar] = '00000001'"));
    // The answer is split on '|'. Field 1 is the code, 3601, and the rest is resource string 122.
    const QString resposta = form->Executar(ExConcorrencia);
    EXPECT_EQ(resposta.section(u'|', 1, 1), QStringLiteral("3601")) << resposta.toStdString();
    EXPECT_EQ(resposta.section(u'|', 2), CarregaResString(122));
    // The second CmdBrowse switches browse mode off.
    Comando(CmdBrowse);
    ASSERT_FALSE(form->vgEmBrowse());

    Comando(CmdPaltera);
    DigitaNo(Campo(C::CpDescricao), QStringLiteral("minha"));
    ASSERT_EQ(form->vgSituacao(), SitAlterando);
    // The row changes after the edit began, so the save is refused with 3600. The row keeps the
    // other station's value and the old description.
    Sql(QStringLiteral("UPDATE [Contas a pagar] SET Valor = 999 WHERE [Código conta pagar] = '00000001'"));
    Comando(CmdSalva);
    EXPECT_TRUE(erros.contains(3600)) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Linha("00000001", "[Descrição da conta], Valor"), QStringLiteral("PEÇAS|999.00"));
}

} // namespace
