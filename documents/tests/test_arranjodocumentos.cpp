// The documents and the stock forms in the real main window as a person meets them on the
// counter's screen: each opens whole inside the document area, every shown field has its label,
// no grid column is narrower than its title; the order's net totals stand in the frame of what
// they total, its payer field has its label; the parts form's field buttons show their faces and
// the "Gerar" caption keeps clear of its picture.
#include <QApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "ArranjoTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "JanelaEstoque.h"
#include "ModeloCadastro.h"
#include "RegistroOrcamentoNota.h"
#include "frmOrd_serv.h"
#include "frmPecaserv.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ArranjoDocumentos : public JanelaEstoque {
protected:
    void SetUp() override {
        RegistraOrdemServico();
        RegistraFormsOrcamentoNota();
        JanelaEstoque::SetUp();
        if (IsSkipped()) return;
        janela->resize(1366, 740);
        janela->AtualizaEntradasRegistradas();
        QApplication::processEvents();
    }
    static QWidget* Campo(ModeloCadastro* f, const char* nome) {
        return f->findChild<QWidget*>(QString::fromLatin1(nome));
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, ArranjoDocumentos, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(ArranjoDocumentos, CadaFormAbreInteiroComRotulosEColunasInteiras) {
    // The order, the incoming invoice, the quotation, the parts and the loose entries and exits.
    for (const char* entrada :
         {"Menu_309(0)", "Menu_309(1)", "Menu_309(2)", "Menu_309(7)", "Menu_309(8)", "Menu_309(9)"}) {
        auto* form = Abre<ModeloCadastro>(entrada);
        ASSERT_TRUE(form) << entrada;
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        ASSERT_TRUE(sub) << entrada;
        EXPECT_TRUE(janela->AreaMDI()->viewport()->rect().contains(sub->geometry())) << entrada;
        // Every page of the form's tabs, chosen by a click on its tab.
        QList<QTabWidget*> abas = form->findChildren<QTabWidget*>();
        const int paginas = abas.isEmpty() ? 1 : int(abas.first()->count());
        for (int p = 0; p < paginas; ++p) {
            if (!abas.isEmpty()) {
                QTabBar* barra = abas.first()->tabBar();
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(p).center());
                QApplication::processEvents();
            }
            EXPECT_TRUE(ControlesForaDoForm(form).isEmpty())
                << entrada << " page " << p << ": " << ControlesForaDoForm(form).join(u' ').toStdString();
            EXPECT_TRUE(CamposSemRotulo(form).isEmpty())
                << entrada << " page " << p << ": " << CamposSemRotulo(form).join(u' ').toStdString();
        }
        for (GListV* g : form->Grid())
            EXPECT_TRUE(ColunasCortadas(*g).isEmpty()) << entrada << ": " << ColunasCortadas(*g).join(u'|').toStdString();
        sub->close();
        QApplication::processEvents();
    }
}

TEST_P(ArranjoDocumentos, TotaisLiquidosDaOrdemJuntoDoQueTotalizam) {
    auto* os = Abre<frmOrd_serv>("Menu_309(0)");
    ASSERT_TRUE(os);
    QWidget* moldura = Campo(os, "txtCp(6)")->parentWidget();
    for (const char* nome : {"txtCp(5)", "txtCp(19)", "txtCp(20)", "txtCp(8)", "ChkCp(1)"})
        EXPECT_EQ(Campo(os, nome)->parentWidget(), moldura) << nome;
    // The live net total right of the stored one, on the same row.
    const QRect gravado = NaJanela(Campo(os, "txtCp(20)"), os), vivo = NaJanela(Campo(os, "txtCp(8)"), os);
    EXPECT_GT(vivo.left(), gravado.right());
    EXPECT_EQ(vivo.center().y(), gravado.center().y());
}

TEST_P(ArranjoDocumentos, BotoesDosCamposDaPecaMostramSuaFace) {
    auto* pecas = Abre<frmPecaserv>("Menu_309(7)");
    ASSERT_TRUE(pecas);
    // The window widened by the side logo's margin: no row is squeezed.
    EXPECT_GE(pecas->width(), pecas->layout()->totalSizeHint().width());
    const struct {
        const char* botao;
        const char* campo;
    } casos[] = {{"bottxtCampo1(2)", "txtCp(1)"},
                 {"bottxtCampo4(0)", "txtCp(4)"},
                 {"bottxtCampo5(0)", "txtCp(5)"},
                 {"bottxtCampo6(2)", "txtCp(6)"},
                 {"bottxtCampo12(2)", "txtCp(12)"}};
    for (const auto& c : casos) {
        auto* b = pecas->findChild<QPushButton*>(QString::fromLatin1(c.botao));
        ASSERT_TRUE(b) << c.botao;
        EXPECT_TRUE(b->isVisible()) << c.botao;
        EXPECT_FALSE(b->icon().isNull() && b->text().isEmpty()) << c.botao;
        const QRect campo = NaJanela(Campo(pecas, c.campo), pecas), botao = NaJanela(b, pecas);
        EXPECT_GT(botao.left(), campo.right()) << c.botao << " overlaps its field";
        EXPECT_LE(botao.left() - campo.right(), 12) << c.botao;
        EXPECT_TRUE(botao.center().y() >= campo.top() && botao.center().y() <= campo.bottom()) << c.botao;
    }
}

TEST_P(ArranjoDocumentos, LegendaDoGerarNaoCobreSuaFigura) {
    for (const char* entrada : {"Menu_309(0)", "Menu_309(1)"}) {
        auto* form = Abre<ModeloCadastro>(entrada);
        ASSERT_TRUE(form) << entrada;
        auto* gerar = form->findChild<GBotao*>(QStringLiteral("Botao(0)"));
        ASSERT_TRUE(gerar) << entrada;
        QTabWidget* abas = form->findChild<QTabWidget*>(QStringLiteral("Tab1"));
        if (abas) abas->setCurrentIndex(1); // the payments' page
        QApplication::processEvents();
        ASSERT_TRUE(gerar->isVisible()) << entrada;
        EXPECT_FALSE(gerar->RetanguloCaption().intersects(gerar->RetanguloSlot(0))) << entrada;
        EXPECT_TRUE(gerar->rect().contains(gerar->RetanguloCaption())) << entrada;
    }
}

} // namespace
