// The payables settlement dialog in the real main window: the suggestions follow the payable
// and the payment date, a partial and a total settlement through "&Prossegue", the refusals
// with their focus, the cheque fields by form of payment, and a lock during the settlement.
#include <QPushButton>

#include "ContasPagarJanela.h"
#include "frmBaixapg.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Indexes of the dialog's fields in the order txtCampoTab takes them. Campo and Tx turn each index
// into the field and its line edit.
enum {
    Conta = 0,
    Juros = 1,
    Desconto = 2,
    ValorPago = 3,
    DataPg = 4,
    Tipo = 5,
    Forma = 6,
    CC = 7,
    Cheque = 8,
    Favorecido = 9,
    Titular = 10,
    DataCheque = 11,
    Agencia = 12,
    Banco = 13,
    Outras = 14,
    Creditos = 15
};

// Fixture for the settlement dialog. Every helper goes through form, so each test asserts that
// Abre returned a dialog before it calls any of them.
class BaixaPagar : public ContasPagarJanela {
protected:
    // Opens the dialog through its menu entry and keeps the pointer for the helpers. The result is
    // also returned so that ASSERT_TRUE can stop the test when nothing opened.
    frmBaixapg* Abre() {
        form = AbreSemErro<frmBaixapg>("Menu_580(4)");
        return form;
    }
    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    QLineEdit* Tx(int i) const { return Texto(Campo(i)); }
    // Tab focus followed by processEvents lets the dialog's focus-in handling run before the test
    // reads anything. The suggestions are filled on entry: entering DataPg fills today's date and,
    // from it, the interest.
    void Entra(int i) {
        Tx(i)->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void Escreve(int i, const QString& texto) {
        Digita(Tx(i), texto);
        QApplication::processEvents();
    }
    // A value picked from a list, then the field left.
    void Escolhe(int i, const QVariant& v) {
        Entra(i);
        Campo(i)->SetValue(v);
        // Leaving the field means focusing another one. Desconto is the exit for every field
        // except Desconto itself, which leaves to Creditos, because focusing the same field would
        // not leave it.
        Entra(i == Desconto ? Creditos : Desconto);
    }
    // Clearing caixas first makes the assertions see only the boxes raised by this click.
    void Prossegue() {
        caixas.clear();
        QTest::mouseClick(form->botOk(), Qt::LeftButton);
        QApplication::processEvents();
    }
    // isVisibleTo(form) asks whether the field would be visible whenever the dialog is, so the
    // check does not depend on the window being on screen.
    bool Visivel(int i) const { return Tx(i)->isVisibleTo(form); }

    frmBaixapg* form = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, BaixaPagar, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(BaixaPagar, SugestoesSeguemAContaEADataDePagamento) {
    // 200,00 due 12 March, 1% a day and a 2% fine; today is 15 March.
    InsereConta(*banco, {"00000701", "ABERTO", 200, QDate(2024, 3, 12), 2, true, 1, true});
    // A second payable with other terms: 80,00 due 14 March, used below to show the suggestions
    // being recomputed.
    InsereConta(*banco, {"00000702", "ABERTO", 80, QDate(2024, 3, 14), 5, false, 0.5, false});
    ASSERT_TRUE(Abre());
    EXPECT_EQ(form->windowTitle(), CarregaResString(18690));
    Entra(Conta);
    Escolhe(Conta, QStringLiteral("00000701"));
    EXPECT_EQ(form->Label(0)->text(), QStringLiteral("PEÇAS"));
    EXPECT_EQ(form->Label(4)->text(), QStringLiteral("12/03/2024"));
    EXPECT_EQ(form->Label(6)->text(), QStringLiteral("200,00"));
    // The interest is computed from the payment date, so it stays empty until that date is filled.
    EXPECT_TRUE(Tx(Juros)->text().isEmpty()) << "no payment date yet";

    Entra(DataPg);
    const std::optional<VbDate> hoje = DataDoVariant(Campo(DataPg)->Value());
    ASSERT_TRUE(hoje);
    EXPECT_EQ(hoje->Data(), QDate(2024, 3, 15)) << "today, from the program clock";
    // 12 to 15 March is 3 days; 3 x 1% of 200,00 gives 6,00.
    EXPECT_EQ(Tx(Juros)->text(), QStringLiteral("6,00")) << "3 days of 1% of 200,00";
    Entra(Forma);
    EXPECT_EQ(Campo(Forma)->Text(), QStringLiteral("DINHEIRO"));
    Entra(Outras);
    EXPECT_EQ(Campo(Outras)->Value().toDouble(), 4.0) << "the fine, 2% of 200,00";
    // The discount is typed by hand. It is kept when the payable changes below, which is why 1,50
    // is still subtracted at the end.
    Escolhe(Desconto, 1.5);
    Entra(ValorPago);
    EXPECT_EQ(Campo(ValorPago)->Value().toDouble(), 208.5) << "200 + 6 + 4 - 1,50";

    // Another payable and an earlier date: the suggestions follow.
    Escolhe(Conta, QStringLiteral("00000702"));
    Entra(Desconto);
    // 14 to 15 March is one day past the due date of the second payable, at 0,50 a day.
    EXPECT_EQ(Tx(Juros)->text(), QStringLiteral("0,50")) << "one day of 0,50";
    EXPECT_EQ(form->Label(6)->text(), QStringLiteral("80,00"));
    // Typing the due date itself as the payment date leaves no days late.
    Escreve(DataPg, QStringLiteral("14/03/2024"));
    Entra(Desconto);
    EXPECT_EQ(Tx(Juros)->text(), QStringLiteral("0,00")) << "paid on the due date";
    // Both fields are emptied so that the values checked next come from entering them again for
    // this payable and date.
    Escreve(ValorPago, QString());
    Escreve(Outras, QString());
    Entra(Desconto);
    Entra(Outras);
    EXPECT_EQ(Campo(Outras)->Value().toDouble(), 0.0) << "no fine on the due date";
    Entra(ValorPago);
    // 80,00 + 0,00 interest + 0,00 fine - 1,50 discount kept from before gives 78,50.
    EXPECT_EQ(Campo(ValorPago)->Value().toDouble(), 78.5) << "80 - 1,50";
}

TEST_P(BaixaPagar, ParcialPeloDialogoECodigoJaBaixadoRecusado) {
    InsereConta(*banco, {"00000701"});
    ASSERT_TRUE(Abre());
    // Pays 60,00 of a payable whose total of 100,00 is settled in a later test.
    Escolhe(Conta, QStringLiteral("00000701"));
    Escreve(DataPg, QStringLiteral("05/03/2024"));
    Escolhe(Tipo, QStringLiteral("PARCIAL"));
    Entra(Forma);
    Escolhe(ValorPago, 60.0);
    Prossegue();
    EXPECT_TRUE(
        caixas.contains(QString::number(CAIXA_INFORMACAO) + QStringLiteral(" Baixa realizada com sucesso.")))
        << caixas.join(u'\n').toStdString() << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(
        Linha("00000701",
              "[Situação pg], [Última ocorrência], [Data da baixa], [Valor pago], [Forma de pagamento cp]"),
        QStringLiteral("PAGO PARCIAL|BAIXA PARCIAL|2024-03-05|60.00|DINHEIRO"))
        << "a day from 1 to 12 stays the day";
    // The unpaid 40,00 becomes a new open row, so the table holds two rows from here on.
    EXPECT_EQ(ContaLinhas(*banco, QStringLiteral("[Situação pg] = 'ABERTO' AND Valor = 40")), 1);
    EXPECT_TRUE(SemValor(Campo(Conta)->Value())) << "the dialog is cleared";
    EXPECT_TRUE(form->Label(0)->text().isEmpty());
    // After a successful settlement the dialog is emptied and the focus goes to Tipo.
    EXPECT_EQ(Focado(), Tx(Tipo));

    // The same code typed again: it is no longer open.
    Escolhe(Conta, QStringLiteral("00000701"));
    Entra(DataPg);
    Entra(Forma);
    Prossegue();
    // The payable now has a partial status, so a second settlement gets exactly one stop box
    // naming that status.
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(QString::number(CAIXA_PARE))) << caixas[0].toStdString();
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("PAGO PARCIAL"))) << caixas[0].toStdString();
    EXPECT_EQ(ContaLinhas(*banco), 2) << "no second rest";
    EXPECT_EQ(Campo(Conta)->Value().toString(), QStringLiteral("00000701"))
        << "a refused settlement keeps the fields";
}

// The cases share one dialog and run in order, each building on the fields the previous one left.
TEST_P(BaixaPagar, RecusasComOCampoFocado) {
    InsereConta(*banco, {"00000701"});
    ASSERT_TRUE(Abre());
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* trecho;
        // Field expected to hold the focus after the refusal.
        int campo;
    } casos[] = {
        {"código ausente", [this] { Escolhe(Conta, QStringLiteral("00000077")); },
         "Contas a pagar não cadastrado", Conta},
        {"data vazia",
         [this] {
             Escolhe(Conta, QStringLiteral("00000701"));
             Entra(Forma);
         },
         "Data PG não pode ser vazio!", DataPg},
        {"data inválida", [this] { Escreve(DataPg, QStringLiteral("31/02/2024")); }, "Campo DATA PG ilegal!",
         DataPg},
        {"parcial que quita",
         [this] {
             // A partial payment of the full 100,00 would settle the whole payable, so it is
             // refused with a message pointing to TOTAL and the focus on Tipo.
             Escreve(DataPg, QStringLiteral("15/03/2024"));
             Escolhe(Tipo, QStringLiteral("PARCIAL"));
             Escolhe(ValorPago, 100.0);
         },
         "TOTAL", Tipo},
    };
    for (const Caso& c : casos) {
        c.prepara();
        Prossegue();
        ASSERT_EQ(caixas.size(), 1) << c.nome << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(caixas[0].contains(QString::fromUtf8(c.trecho)))
            << c.nome << ": " << caixas[0].toStdString();
        EXPECT_EQ(Focado(), Tx(c.campo))
            << c.nome << " " << (Focado() ? Focado()->objectName().toStdString() : "-");
    }
    // None of the refusals wrote anything.
    EXPECT_EQ(Linha("00000701", "[Situação pg]"), QStringLiteral("ABERTO"));
    // Switching to TOTAL with the same fields lets the settlement go through at 100,00.
    Escolhe(Tipo, QStringLiteral("TOTAL"));
    Prossegue();
    EXPECT_EQ(Linha("00000701", "[Situação pg], [Valor pago]"), QStringLiteral("PAGO|100.00"))
        << caixas.join(u'\n').toStdString();
}

TEST_P(BaixaPagar, CamposDeChequePelaFormaComOsValoresGuardados) {
    ASSERT_TRUE(Abre());
    // Favorecido is typed under CHEQUE and Titular under CHEQUE TERCEIROS, because each is visible
    // only under its own form of payment.
    Escolhe(Forma, QStringLiteral("CHEQUE"));
    Escreve(Favorecido, QStringLiteral("ana"));
    Escolhe(Forma, QStringLiteral("CHEQUE TERCEIROS"));
    Escreve(Titular, QStringLiteral("beto"));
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
        Escolhe(Forma, QString::fromUtf8(c.forma));
        // The five cheque fields share one visibility: shown for both cheque forms, hidden for the
        // rest.
        for (int i : {CC, Cheque, DataCheque, Agencia, Banco})
            EXPECT_EQ(Visivel(i), c.cheque) << c.forma << " field " << i;
        EXPECT_EQ(Visivel(Favorecido), c.favorecido) << c.forma;
        EXPECT_EQ(Visivel(Titular), c.titular) << c.forma;
        // Hiding a field keeps its text, which stays uppercased as typed.
        EXPECT_EQ(Tx(Favorecido)->text(), QStringLiteral("ANA"));
        EXPECT_EQ(Tx(Titular)->text(), QStringLiteral("BETO"));
    }
}

// A lock held by another connection: the settlement is not retried, its error is shown and
// nothing is written.
TEST_P(BaixaPagar, TravaDuranteABaixaMostraOErro) {
    InsereConta(*banco, {"00000701"});
    ASSERT_TRUE(Abre());
    Escolhe(Conta, QStringLiteral("00000701"));
    Entra(DataPg);
    Entra(Forma);
    // A transaction opened on the test's own connection writes a supplier row, so that table stays
    // locked while Prossegue runs.
    banco->BeginTrans();
    Sql(QStringLiteral("UPDATE Fornecedores SET [Razão social] = 'X'"));
    Prossegue();
    // The rollback releases the lock only after the click has been handled.
    banco->RollBackTrans();
    ASSERT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
    // One box carrying error number 3218, and the row still open, show that the failure was
    // reported without retrying or writing.
    EXPECT_TRUE(caixas[0].contains(QStringLiteral("Erro nº: 3218 - "))) << caixas[0].toStdString();
    EXPECT_EQ(Linha("00000701", "[Situação pg]"), QStringLiteral("ABERTO"));
    EXPECT_EQ(Campo(Conta)->Value().toString(), QStringLiteral("00000701"));
}

} // namespace
