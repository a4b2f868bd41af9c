// The receivables form's grids: settlement rows moving the account's debt, status and last
// settlement date (a reversal reopening it), a failure at any step of a row's save leaving row,
// account and counter as they were, and the overdue list with its interest at a pinned today.
#include "FinanceiroTeste.h"
#include "GListVLista.h"
#include "frmContasrc.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture that opens the receivables form through its menu entry, expecting no error, and types
// rows into its grids.
class GradesReceber : public FinanceiroTeste {
protected:
    frmContasrc* Abre() {
        form = AbreSemErro<frmContasrc>("Menu_580(0)");
        return form;
    }
    GListV* Grade(int i) const { return form->Grid().value(i); }
    // A settlement row typed on the insert line and saved.
    void NovaBaixa(const QString& data, const QString& pago, const QString& divida,
                   const QString& juros = {}) {
        GListV* g = Grade(frmContasrc::GradeBaixas);
        // The grid's last row is its insert line.
        const int linha = g->ItemCount() - 1;
        // Typed columns are 1 date, 3 interest, 5 paid and 6 debt. Interest is typed only when
        // given, so otherwise the cell keeps what the grid puts there.
        DigitaCelula(g, linha, 1, data);
        if (!juros.isEmpty()) DigitaCelula(g, linha, 3, juros);
        DigitaCelula(g, linha, 5, pago);
        DigitaCelula(g, linha, 6, divida);
        // Saving the edit writes the row and updates the account.
        g->SaveEdit();
    }
    void ExcluiLinha(GListV* g, int linha) {
        // Every confirmation question is answered yes, so the delete goes ahead.
        g->Pergunta = [](const QString&) { return true; };
        g->SelecionaItem(linha);
        // The selection is given as row numbers between bars.
        g->Lista()->DefineSelectedRows(QStringLiteral("|%1|").arg(linha));
        g->DeleteRecords();
    }

    frmContasrc* form = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, GradesReceber, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(GradesReceber, BaixasMovemDividaSituacaoEData) {
    Conta("00000001", "00000001", "2013-03-10", 100);
    ASSERT_TRUE(Abre());
    NovaBaixa("12/03/2013", "40,00", "100,00");
    ASSERT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    // 100 − 40 = 60 left, with 12/03 as the last settlement.
    EXPECT_EQ(Estado("00000001"), "ABERTO|60.0|2013-03-12");
    // Interest on top: 65,00 with 5,00 of interest settles the 60,00 left.
    NovaBaixa("11/03/2013", "65,00", "60,00", "5,00");
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0.0|2013-03-12") << "an earlier date does not move it back";
    // Row 2 holds interest 5 on a debt of 60: 65 paid − 5 interest clears the 60.
    EXPECT_EQ(Baixas(), (QStringList{"00000001|1|0.0|0.0|40.0|100.0", "00000001|2|5.0|0.0|65.0|60.0"}));
    EXPECT_EQ(Texto(form->txtCampoTab(frmContasrc::CpSituacao))->text(), "RECEBIDO") << "the form shows it";

    // Deleting the first row gives its 40,00 back and reopens the account.
    ExcluiLinha(Grade(frmContasrc::GradeBaixas), 0);
    EXPECT_EQ(Estado("00000001"), "ABERTO|40.0|2013-03-12");
    NovaBaixa("13/03/2013", "40,00", "40,00");
    EXPECT_EQ(Baixas().last(), "00000001|3|0.0|0.0|40.0|40.0") << "a deleted row's number is not used again";
    EXPECT_EQ(Estado("00000001"), "RECEBIDO|0.0|2013-03-13");
}

TEST_P(GradesReceber, LinhaInvalidaNaoGrava) {
    Conta("00000001", "00000001", "2013-03-10", 100);
    ASSERT_TRUE(Abre());
    // A paid amount of 0 is refused.
    NovaBaixa("12/03/2013", "0", "100,00");
    // The refusal may arrive as a logged message or as a message box.
    EXPECT_TRUE(mensagens.join(u'\n').contains("Valor pago invalido.") ||
                caixas.join(u'\n').contains("Valor pago invalido."))
        << mensagens.join(u'\n').toStdString() << caixas.join(u'\n').toStdString();
    // Cancelling drops the refused line so nothing is left pending.
    Grade(frmContasrc::GradeBaixas)->CancelEdit();
    EXPECT_TRUE(Baixas().isEmpty());
    // The last settlement date stays empty.
    EXPECT_EQ(Estado("00000001"), "ABERTO|100.0|");
}

TEST_P(GradesReceber, FalhaEmCadaPassoDeixaTudoComoEstava) {
    // Each trigger aborts one write of a row's save: the counter insert, the settlement insert, or
    // the account update.
    const char* const passos[] = {
        "CREATE TRIGGER falha BEFORE INSERT ON \"SYS~Sequencial\" BEGIN SELECT RAISE(ABORT, 'falha'); END",
        "CREATE TRIGGER falha BEFORE INSERT ON \"Dados da baixa cr\" BEGIN SELECT RAISE(ABORT, 'falha'); END",
        "CREATE TRIGGER falha BEFORE UPDATE ON \"Contas a receber\" BEGIN SELECT RAISE(ABORT, 'falha'); END",
    };
    Conta("00000001", "00000001", "2013-03-10", 100);
    ASSERT_TRUE(Abre());
    for (const char* passo : passos) {
        mensagens.clear();
        Sql(QString::fromUtf8(passo));
        NovaBaixa("12/03/2013", "40,00", "100,00");
        // Each failure must be reported.
        EXPECT_FALSE(mensagens.isEmpty()) << passo;
        Grade(frmContasrc::GradeBaixas)->CancelEdit();
        // The trigger is dropped on every pass so the next one can be created under the same name.
        Sql(QStringLiteral("DROP TRIGGER falha"));
        EXPECT_TRUE(Baixas().isEmpty()) << passo;
        EXPECT_EQ(Estado("00000001"), "ABERTO|100.0|") << passo;
        // An empty counter shows that the number reserved for the row was undone as well.
        EXPECT_EQ(Contador("Dados da baixa cr", "Lançamento"), QString()) << passo;
    }
    // A failing delete keeps the row and the debt.
    mensagens.clear();
    NovaBaixa("12/03/2013", "40,00", "100,00");
    ASSERT_EQ(Baixas().size(), 1) << mensagens.join(u'\n').toStdString();
    Sql("CREATE TRIGGER falha BEFORE DELETE ON \"Dados da baixa cr\" BEGIN SELECT RAISE(ABORT, 'falha'); "
        "END");
    ExcluiLinha(Grade(frmContasrc::GradeBaixas), 0);
    EXPECT_EQ(Baixas().size(), 1);
    // The kept row's debt and date stand.
    EXPECT_EQ(Estado("00000001"), "ABERTO|60.0|2013-03-12");
}

TEST_P(GradesReceber, AtrasadasSoAbertasVencidasComJurosETotal) {
    // The rate is 3 % a month, and today is pinned at 20/03/2013.
    Parametros(3, 0, 0);
    Conta("00000001", "00000001", "2013-03-10", 100); // 10 days late: 1,00
    Conta("00000002", "00000002", "2013-03-20", 100); // due today
    Conta("00000003", "00000001", "2013-04-01", 100); // not yet due
    Conta("00000004", "00000001", "2013-02-01", 100, "RECEBIDO");
    Conta("00000005", "00000001", "2013-02-01", 100, "PREJUIZO");
    Conta("00000006", "00000002", "2013-02-18", 250.5); // 30 days: 7,52 (7,515)
    ASSERT_TRUE(Abre());
    GListV* g = Grade(frmContasrc::GradeAtrasadas);
    // The overdue grid is read-only.
    EXPECT_FALSE(g->AllowInsert() || g->AllowEdit() || g->AllowDelete());
    QStringList linhas;
    for (int i = 0; i < g->ItemCount(); ++i)
        linhas << g->TextoCelula(i, 1) + u'|' + g->TextoCelula(i, 10) + u'|' + g->TextoCelula(i, 11);
    // Sorted, because row order is not part of the check.
    linhas.sort();
    // 100 × 3 % × 10/30 = 1,00. 250,50 × 3 % = 7,515, rounded to 7,52, giving 258,02. Accounts due
    // today, not yet due, received or written off are all left out.
    EXPECT_EQ(linhas, (QStringList{"00000001|1,00|101,00", "00000006|7,52|258,02"}));

    // An empty rate leaves the computed cells empty.
    Parametros(QVariant(), 0, 0);
    // Reposition re-reads the grid under the new parameters.
    form->Reposition(true, true);
    EXPECT_EQ(g->TextoCelula(0, 10), QString());
    // The account is still listed; only its computed cells are emptied.
    EXPECT_EQ(g->TextoCelula(0, 1), "00000001");
}

} // namespace
