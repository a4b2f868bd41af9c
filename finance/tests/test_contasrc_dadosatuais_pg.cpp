// The receivables form shows the accounts as they are now, on SQLite and on PostgreSQL: the
// overdue list follows a save and a settlement made in the form, and the grid view takes the
// order chosen in the filter dialog. Everything by clicks and keys in the real main window.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "BarraFerramentas.h"
#include "FinanceiroTeste.h"
#include "GBotao.h"
#include "frmContasrc.h"
#include "frmFiltra.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// `form` is null until Abre succeeds. Every helper that reads fields or grids assumes Abre was
// called first.
class ContasAtuais : public FinanceiroTeste {
protected:
    frmContasrc* Abre() {
        // AbreSemErro is asserted non-null by the tests, so a failed open stops a test before any
        // field is touched.
        form = AbreSemErro<frmContasrc>("Menu_580(0)");
        return form;
    }
    FormataCampos* Campo(int i) const { return form->txtCampoTab(i); }
    void Digita(int i, const QString& texto) { BancoFormTeste::Digita(Texto(Campo(i)), texto); }
    // The click goes to the widget's centre. Pending events are then processed so the slots it
    // triggers have run before the next step.
    static void Clica(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
    void Botao(int comando) { Clica(janela->Barra()->Botao(comando)); }
    // The tab is chosen by clicking its rectangle on the bar. The assertion makes sure the click
    // really switched pages.
    static void Aba(QTabWidget* abas, int indice) {
        QTabBar* barra = abas->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(indice).center());
        QApplication::processEvents();
        ASSERT_EQ(abas->currentIndex(), indice);
    }
    // The texts a grid shows in the column of the stored field given, row after row.
    static QStringList Mostrados(GListV* g, const QString& campo) {
        // Grid columns are counted from 1, and the last column whose stored name matches wins. If
        // none matches, the expectation fails and an empty list comes back. Empty cells are left
        // out of the result.
        int coluna = -1;
        for (int c = 1; c <= g->ColumnCount(); ++c)
            if (g->Coluna(c).Nome == campo) coluna = c;
        EXPECT_GT(coluna, 0) << campo.toStdString();
        QStringList r;
        for (int linha = 0; linha < g->ItemCount() && coluna > 0; ++linha) {
            const QString t = g->TextoCelula(linha, coluna);
            if (!t.isEmpty()) r << t;
        }
        return r;
    }
    QStringList Atrasadas() {
        // Tab 1 holds the overdue grid. The codes are sorted so the comparison ignores display
        // order. The form goes back to tab 0 so its fields stay reachable for the steps that
        // follow.
        Aba(form->Tabs(), 1);
        QStringList r = Mostrados(form->Grid().value(frmContasrc::GradeAtrasadas),
                                  QStringLiteral("Código conta receber"));
        r.sort();
        Aba(form->Tabs(), 0);
        return r;
    }

    frmContasrc* form = nullptr;
};

TEST_P(ContasAtuais, AtrasadasSeguemAGravacaoEABaixa) {
    Conta("90000001", "00000001", "2013-03-10", 100);
    Conta("90000002", "00000002", "2013-04-10", 40);
    ASSERT_TRUE(Abre());
    // Account 90000001, due 2013-03-10, is listed; 90000002, due 2013-04-10, is not.
    EXPECT_EQ(Atrasadas(), QStringList{"90000001"});

    // A new account past due, typed and saved in the form.
    Botao(CmdInclui);
    ASSERT_EQ(form->vgSituacao(), SitIncluindo);
    Texto(Campo(frmContasrc::CpCliente))->setFocus();
    Campo(frmContasrc::CpCliente)->SetValue(QStringLiteral("00000002"));
    Digita(frmContasrc::CpValor, QStringLiteral("50,00"));
    for (int i :
         {frmContasrc::CpEmissao, frmContasrc::CpVencimento, frmContasrc::CpDivida, frmContasrc::CpSituacao})
        Texto(Campo(i))->setFocus();
    Digita(frmContasrc::CpEmissao, QStringLiteral("01032013"));
    Digita(frmContasrc::CpVencimento, QStringLiteral("15032013"));
    Texto(Campo(frmContasrc::CpSituacao))->setFocus();
    Botao(CmdSalva);
    ASSERT_EQ(form->vgSituacao(), SitVendo) << (caixas + mensagens).join(u'\n').toStdString();
    // The code of the new account is read from the form after saving, because the test does not
    // type it.
    const QString nova = Texto(Campo(frmContasrc::CpCodigo))->text();
    EXPECT_EQ(Atrasadas(), (QStringList{nova, "90000001"}));

    // The new account settled whole in its settlement grid.
    GListV* baixas = form->Grid().value(frmContasrc::GradeBaixas);
    // The new settlement is typed into the grid's last row: a date in column 1 and 50,00 in
    // columns 5 and 6.
    const int linha = baixas->ItemCount() - 1;
    DigitaCelula(baixas, linha, 1, QStringLiteral("20/03/2013"));
    DigitaCelula(baixas, linha, 5, QStringLiteral("50,00"));
    DigitaCelula(baixas, linha, 6, QStringLiteral("50,00"));
    baixas->SaveEdit();
    QApplication::processEvents();
    const QString situacao = QStringLiteral(
        "SELECT \"Situação da conta\" FROM \"Contas a receber\" WHERE \"Código conta receber\" = ?");
    // The status is read from the database, not from the form. A failure prints the messages the
    // form raised.
    ASSERT_EQ(Coluna(situacao, {nova}), QStringList{"RECEBIDO"}) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(Atrasadas(), QStringList{"90000001"});
}

// Due dates 03-05, 03-25 and 03-15 make descending due-date order (90000002, 90000003, 90000001)
// differ from both code order and ascending order.
TEST_P(ContasAtuais, GradeSegueAOrdemDoFiltro) {
    Conta("90000001", "00000001", "2013-03-05", 10);
    Conta("90000002", "00000001", "2013-03-25", 20);
    Conta("90000003", "00000002", "2013-03-15", 30);
    ASSERT_TRUE(Abre());
    Botao(CmdBrowse);
    ASSERT_TRUE(form->vgEmBrowse());
    QString criterio;
    // The timer is set before clicking the filter button. It fires once the dialog is up, while
    // Botao(CmdFiltra) has not yet returned. It then picks the order tab, descending, and the
    // "Data vencimento" field, copies the criterion and presses OK.
    QTimer::singleShot(0, [&] {
        frmFiltra* d = frmFiltra::Instancia();
        ASSERT_NE(d, nullptr);
        QTabBar* abas = d->tabFiltro->tabBar();
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
        QRadioButton* decrescente = d->opcOrdem[1];
        // The click lands 6 pixels in from the left at mid-height, on the button's indicator side.
        QTest::mouseClick(decrescente, Qt::LeftButton, {}, QPoint(6, decrescente->height() / 2));
        const auto itens = d->lstCampoOrdem->findItems(QStringLiteral("Data vencimento"), Qt::MatchExactly);
        ASSERT_EQ(itens.size(), 1);
        d->lstCampoOrdem->scrollToItem(itens.first());
        QTest::mouseClick(d->lstCampoOrdem->viewport(), Qt::LeftButton, {},
                          d->lstCampoOrdem->visualItemRect(itens.first()).center());
        // The criterion is copied after the order field is chosen and before OK closes the dialog.
        criterio = d->txtCriterio->toPlainText();
        QTest::mouseClick(d->botOk, Qt::LeftButton);
    });
    Botao(CmdFiltra);
    EXPECT_TRUE(criterio.contains(QStringLiteral("Data vencimento DESC"))) << criterio.toStdString();
    EXPECT_EQ(Mostrados(form->grdBrowse(), QStringLiteral("Código conta receber")),
              (QStringList{"90000002", "90000003", "90000001"}));
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Motores, ContasAtuais, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
