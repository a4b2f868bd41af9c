// The payment forms in the real main window: it opens ready to insert, refuses an empty
// description, saves on leaving its last box, and refuses a save over another station's flag.
#include <QCheckBox>
#include <QTest>

#include "FinanceiroTeste.h"
#include "frmFormapg.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Formas : public FinanceiroTeste {
protected:
    frmFormapg* Abre() {
        form = AbrePeloMenu<frmFormapg>("Menu_309(16)");
        sessao().g_inicia_alteracao = true;
        return form;
    }
    QLineEdit* Descricao() const { return JanelaCadastroTeste::Texto(form->txtCampoTab(0)); }
    QStringList Formas_() {
        return Coluna(
            QStringLiteral("SELECT \"Descrição da forma\" || '|' || \"Gerar conta a receber\" || '|' || "
                           "\"Gerar contas a pagar\" FROM \"Formas de pagamento\" ORDER BY 1"));
    }
    frmFormapg* form = nullptr;
};
INSTANTIATE_TEST_SUITE_P(SQLite, Formas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(Formas, AbreIncluindoESalvaAoSairDaUltimaCaixa) {
    ASSERT_TRUE(Abre());
    EXPECT_EQ(form->vgSituacao(), SitIncluindo);
    EXPECT_FALSE(form->ChkCp(0)->isChecked() || form->ChkCp(1)->isChecked());
    // Leaving the last box by Shift+Tab with an empty description: the check refuses it.
    form->ChkCp(1)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->ChkCp(1), Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(caixas.join(u'\n').contains("Descrição da forma não pode ser vazio!"))
        << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Focado(), Descricao());
    Digita(Descricao(), QStringLiteral("pix"));
    caixas.clear();
    form->ChkCp(0)->setFocus(Qt::TabFocusReason);
    form->ChkCp(0)->click();
    // Leaving the first box saves nothing; leaving the last one by Tab saves.
    QTest::keyClick(form->ChkCp(0), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(Focado(), form->ChkCp(1));
    EXPECT_TRUE(Formas_().isEmpty());
    QTest::keyClick(form->ChkCp(1), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Formas_(), QStringList{"PIX|-1|0"});
}

TEST_P(Formas, BandeiraMudadaPorOutraEstacaoRecusa) {
    Sql(QStringLiteral(
        "INSERT INTO \"Formas de pagamento\" (\"Descrição da forma\", \"Gerar conta a receber\", "
        "\"Gerar contas a pagar\") VALUES ('BOLETO', -1, 0)"));
    GravaDireitos(*banco, QStringLiteral(" "), sessao().g_grupo, QStringLiteral("FORMAS DE PAGAMENTO"),
                  QStringLiteral("1011"));
    ASSERT_TRUE(Abre());
    ASSERT_EQ(Descricao()->text(), "BOLETO");
    form->LigaDesligaAlterar();
    form->ChkCp(1)->click();
    Sql(QStringLiteral("UPDATE \"Formas de pagamento\" SET \"Gerar conta a receber\" = 0"));
    Comando(CmdSalva);
    EXPECT_TRUE(erros.contains(3600))
        << mensagens.join(u'\n').toStdString() << caixas.join(u'\n').toStdString();
    EXPECT_EQ(Formas_(), QStringList{"BOLETO|0|0"});
    EXPECT_FALSE(form->ChkCp(0)->isChecked()) << "the other station's flag is shown";
}

} // namespace
