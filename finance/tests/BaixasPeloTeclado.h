#pragma once
// The two settlement dialogs by the hand at the counter: one account (or customer) typed, then
// another, and the settlement confirmed; what is stored is the second one's.
#include <QPointer>
#include <QTreeWidget>
#include <functional>

#include "BalcaoTeste.h"
#include "ContasPagarTeste.h"
#include "GBotao.h"
#include "GRecordSet.h"
#include "frmBaixapg.h"
#include "frmFrm00604.h"

namespace zorv::teste {

// The payables dialog's "Outras desp." field.
constexpr int kOutrasDespesas = 14;

class BaixasPeloTeclado : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
    }
    void TearDown() override {
        sessao().g_parametros.reset();
        BalcaoTeste::TearDown();
    }
    // A field's box clicked, its text typed over, the box left by Tab.
    static void NoCampo(FormataCampos* c, const QString& texto) {
        CampoTexto(c, texto);
        Tecla(Qt::Key_Tab);
    }
    // Receivables due after today, so no interest, on a company with a rate of 0.
    void ContasReceber() {
        Insere(
            "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Juros por atrazo\", \"Carência\", \"Forma de "
            "cobrança do juros\") VALUES ('OFICINA', 0, 0, 0)");
        sessao().g_parametros = BancoAplicacao()->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        for (const auto& [conta, cliente, valor] :
             {std::tuple{"00000011", "00000001", 100.0}, std::tuple{"00000012", "00000002", 80.0}}) {
            Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, 'X')",
                   {QString::fromLatin1(cliente)});
            Insere("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", "
                   "\"Nome do "
                   "cliente\", \"Situação da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", "
                   "\"Dívida "
                   "da conta\") VALUES (?, ?, 'X', 'ABERTO', '2024-03-01 00:00:00', '2024-03-30 00:00:00', "
                   "?, ?)",
                   {QString::fromLatin1(conta), QString::fromLatin1(cliente), valor, valor});
        }
    }
    // Customer 1's second open account: 00000013, 40,00, due after the first.
    void SegundaContaDoCliente1() {
    Insere("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", "
           "\"Nome do cliente\", \"Situação da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", "
           "\"Dívida da conta\") VALUES ('00000013', '00000001', 'X', 'ABERTO', '2024-03-01 00:00:00', "
           "'2024-03-31 00:00:00', 40, 40)");
    }
    // The receivables dialog opened from its menu, a customer's open accounts listed for today
    // paid in DINHEIRO.
    frmFrm00604* BaixaReceber(const QString& cliente) {
        auto* f = Abre<frmFrm00604>("Menu_580(1)");
        if (!f) return nullptr;
        NoCampo(f->Campo(frmFrm00604::CpCliente), cliente);
        ClicaCampo(f->Campo(frmFrm00604::CpDataBaixa));
        NoCampo(f->Campo(frmFrm00604::CpFormaPg), QStringLiteral("DINHEIRO"));
        return f;
    }
    // The box of the first row of the receivables dialog's list, clicked.
    void MarcaPrimeira(frmFrm00604* f) {
        QTreeWidget* l = f->ListView1();
        ASSERT_GT(l->topLevelItemCount(), 0);
        ClicaMarca(l, 0);
        ASSERT_EQ(l->topLevelItem(0)->checkState(0), Qt::Checked) << Todas().toStdString();
    }
};

// The payables settlement: an overdue payable of 90,00 with a fine of 5,00, then one of 50,00
// due today. The fine and the amount the dialog suggested follow the payable picked; an amount
// the person typed stays.
TEST_P(BaixasPeloTeclado, ContasAPagarUmaDepoisDaOutra) {
    InsereFornecedor(*banco, QStringLiteral("0000001"), QStringLiteral("FORNECEDOR UM"));
    struct Caso {
        const char* nome;
        const char* digitado; // typed into "Valor Pago" on the first payable; empty: the suggestion
        const char* mostrado; // "Valor Pago" on the second payable
        const char* gravado;  // the second payable's situation, amount paid and other expenses
    };
    const Caso casos[] = {
        {"suggested amount", "", "50,00", "PAGO|50.00|0.00"},
        {"typed amount", "45", "45,00", "PAGO|45.00|0.00"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString primeira = QStringLiteral("%1").arg(++n * 10 + 2, 8, 10, QLatin1Char('0'));
        const QString segunda = QStringLiteral("%1").arg(n * 10 + 1, 8, 10, QLatin1Char('0'));
        InsereConta(*banco, {qPrintable(primeira), "ABERTO", 90, QDate(2024, 3, 10), 5});
        InsereConta(*banco, {qPrintable(segunda), "ABERTO", 50, QDate(2024, 3, 15)});
        auto* f = Abre<frmBaixapg>("Menu_580(4)");
        ASSERT_NE(f, nullptr);
        const auto campo = [f](int i) { return f->txtCampoTab(i); };
        NoCampo(campo(BxConta), primeira);
        ClicaCampo(campo(BxDataPg));
        ClicaCampo(campo(BxForma));
        ClicaCampo(campo(kOutrasDespesas));
        EXPECT_EQ(Linha(campo(kOutrasDespesas))->text(), QStringLiteral("5,00"));
        ClicaCampo(campo(BxValorPago));
        EXPECT_EQ(Linha(campo(BxValorPago))->text(), QStringLiteral("95,00"));
        if (*c.digitado) Escreve(QString::fromLatin1(c.digitado));
        Tecla(Qt::Key_Tab);
        NoCampo(campo(BxConta), segunda);
        EXPECT_TRUE(Linha(campo(kOutrasDespesas))->text().isEmpty()) << "no fine on the due date";
        EXPECT_EQ(Linha(campo(BxValorPago))->text(), QString::fromLatin1(c.mostrado));
        caixas.clear();
        Clica(f->botOk());
        EXPECT_TRUE(caixas.join(u'\n').contains(QStringLiteral("Baixa realizada com sucesso.")))
            << Todas().toStdString();
        EXPECT_EQ(
            LinhaConta(*banco, segunda, QStringLiteral("[Situação pg], [Valor pago], [Outras despesas]")),
            QString::fromLatin1(c.gravado));
        EXPECT_EQ(LinhaConta(*banco, primeira, QStringLiteral("[Situação pg]")), QStringLiteral("ABERTO"));
        Abridores::Moldura(f)->close();
        QApplication::processEvents();
    }
}

// The receivables settlement: customer 1's account checked, then customer 2 typed and its
// account checked; the amount received and the settlement are customer 2's.
TEST_P(BaixasPeloTeclado, ContasAReceberDeUmClienteDepoisDoOutro) {
    ContasReceber();
    auto* f = BaixaReceber(QStringLiteral("00000001"));
    ASSERT_NE(f, nullptr);
    const auto campo = [f](int i) { return f->Campo(i); };
    MarcaPrimeira(f);
    EXPECT_EQ(Linha(campo(frmFrm00604::CpTotal))->text(), QStringLiteral("100,00"));
    NoCampo(campo(frmFrm00604::CpCliente), QStringLiteral("00000002"));
    EXPECT_EQ(Linha(campo(frmFrm00604::CpTotal))->text(), QStringLiteral("0,00"));
    MarcaPrimeira(f);
    EXPECT_EQ(Linha(campo(frmFrm00604::CpTotal))->text(), QStringLiteral("80,00"));
    respostas = {RESPOSTA_SIM};
    Clica(f->botOk());
    for (const char* sql :
         {"SELECT \"Código conta receber\" FROM \"Dados da baixa cr\"",
          "SELECT \"Código conta receber\" FROM \"Dados da baixa cr\" WHERE \"Valor pago\" = 80"})
        EXPECT_EQ(Linhas(sql), QStringList{QStringLiteral("00000012")}) << sql << Todas().toStdString();
    EXPECT_EQ(
        Linhas("SELECT \"Situação da conta\" FROM \"Contas a receber\" ORDER BY \"Código conta receber\""),
        (QStringList{QStringLiteral("ABERTO"), QStringLiteral("RECEBIDO")}));
}

// The dialogs' buttons by their Alt keys, typed where the keyboard is, as a click presses them:
// Alt+T ticks every account of the customer ("Todos") and Alt+C settles them ("Confirma"); in the
// payables dialog Alt+C closes it ("Cancela"). The main menu's "Cadastros", which marks C too,
// stays shut.
TEST_P(BaixasPeloTeclado, TeclasAltPressionamOsBotoes) {
    ContasReceber();
    SegundaContaDoCliente1();
    auto* f = BaixaReceber(QStringLiteral("00000001"));
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->ListView1()->topLevelItemCount(), 2) << Todas().toStdString();
    Tecla(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(Linha(f->Campo(frmFrm00604::CpTotal))->text(), QStringLiteral("140,00"));
    respostas = {RESPOSTA_SIM};
    Tecla(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(Linhas("SELECT \"Código conta receber\" FROM \"Dados da baixa cr\" ORDER BY 1"),
              (QStringList{QStringLiteral("00000011"), QStringLiteral("00000013")}))
        << Todas().toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    QPointer<frmBaixapg> pagar = Abre<frmBaixapg>("Menu_580(4)");
    ASSERT_FALSE(pagar.isNull());
    ClicaCampo(pagar->txtCampoTab(BxConta));
    Tecla(Qt::Key_C, Qt::AltModifier);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pagar.isNull() || !pagar->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Space on the row that has the keyboard ticks it, as a click on its box does, and Space again
// unticks it; the totals follow. The row is reached by a click on one of its cells, or by Down
// from the row above. A row ticked by Space is the one settled.
TEST_P(BaixasPeloTeclado, EspacoMarcaALinhaDoTeclado) {
    ContasReceber();
    SegundaContaDoCliente1();
    auto* f = BaixaReceber(QStringLiteral("00000001"));
    ASSERT_NE(f, nullptr);
    const auto campo = [f](int i) { return f->Campo(i); };
    QTreeWidget* l = f->ListView1();
    // By due date: 00000011 (100,00), then 00000013 (40,00).
    ASSERT_EQ(l->topLevelItemCount(), 2) << Todas().toStdString();
    ASSERT_EQ(l->topLevelItem(1)->text(frmFrm00604::ColCodigo), QStringLiteral("00000013"));
    const auto celula = [l](int linha) {
        return l->visualRect(l->model()->index(linha, frmFrm00604::ColVencimento)).center();
    };
    const auto marcadas = [l] {
        QString r;
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            r += l->topLevelItem(i)->checkState(frmFrm00604::ColNumero) == Qt::Checked ? u'X' : u'-';
        return r;
    };
    const auto total = [&] { return Linha(campo(frmFrm00604::CpTotal))->text(); };
    struct Caso {
        const char* nome;
        std::function<void()> chega;
    };
    const Caso casos[] = {
        {"a click on its due date", [&] { Clica(l->viewport(), celula(1)); }},
        {"Down from the first row",
         [&] {
             Clica(l->viewport(), celula(0));
             Tecla(Qt::Key_Down);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        c.chega();
        ASSERT_EQ(Foco(), l) << NomeFoco().toStdString();
        Tecla(Qt::Key_Space);
        EXPECT_EQ(marcadas(), QStringLiteral("-X"));
        EXPECT_EQ(total(), QStringLiteral("40,00"));
        Tecla(Qt::Key_Space);
        EXPECT_EQ(marcadas(), QStringLiteral("--"));
        EXPECT_EQ(total(), QStringLiteral("0,00"));
    }
    Tecla(Qt::Key_Space);
    respostas = {RESPOSTA_SIM};
    Clica(f->botOk());
    EXPECT_EQ(Linhas("SELECT \"Código conta receber\" FROM \"Dados da baixa cr\""),
              QStringList{QStringLiteral("00000013")})
        << Todas().toStdString();
}

} // namespace zorv::teste
