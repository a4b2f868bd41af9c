// The registers in the real main window as a person meets them: each opens at a size that shows
// all its controls inside the document area, with the program's icon; every field has its
// label; "Cascata" never shrinks a window below that size; maximising a new record runs no
// command; the grids' columns are never narrower than their titles.
#include <QApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "ArranjoTeste.h"
#include "GAreaMDI.h"
#include "JanelaCadastroTeste.h"
#include "ModeloCadastro.h"
#include "RecursosFigura.h"
#include "RegistroCadastros.h"
#include "RegistroFornecedores.h"
#include "frmClientes.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Resource picture number passed to CarregaResPicture to build the reference icon that every
// register's subwindow icon is compared with, pixel by pixel at 16x16.
constexpr int kFiguraPrograma = 1;

// Opens registers through the real main window's menu, with the counter session, the register
// forms and the supplier forms registered before the base set-up; a skipped base set-up returns
// before the program's connection is used.
class ArranjoCadastros : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        SessaoDoBalcao();
        RegistraFormsCadastro();
        RegistraFornecedores();
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        UsaConexaoDoPrograma();
    }
    // Returns the opened form as the common register base, so one loop can walk customers,
    // suppliers and catalogues alike.
    ModeloCadastro* Abre(const char* entrada) { return AbrePeloMenu<ModeloCadastro>(entrada); }
    // The form's parent is its MDI subwindow; the cast yields null for a form not placed in the
    // MDI area, which the tests assert against.
    static QMdiSubWindow* Janela(QWidget* form) { return qobject_cast<QMdiSubWindow*>(form->parentWidget()); }
    // The viewport's rect, so the MDI area's frame and scroll bars are not counted as visible
    // room.
    QRect AreaVisivel() const { return janela->AreaMDI()->viewport()->rect(); }
    // The counter's screen.
    void TelaDoBalcao() {
        // Size set before any form opens, so opening sizes and the cascade are measured against
        // the same document area in every run.
        janela->resize(1366, 740);
        QApplication::processEvents();
    }
};

INSTANTIATE_TEST_SUITE_P(SQLite, ArranjoCadastros, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// The registers of this library: customers, suppliers, makes (placed in twips), models and two
// catalogues.
const char* const kEntradas[] = {"Menu_309(4)", "Menu_309(5)", "Menu_309(11)", "Menu_309(12)", "Menu_309(13)",
                                 "Menu_309(15)"};

TEST_P(ArranjoCadastros, CadaFormAbreInteiroDentroDaAreaComRotulosEIcone) {
    TelaDoBalcao();
    // Converted to an image once, so each subwindow's icon is compared by its pixels.
    const QImage icone = QIcon(CarregaResPicture(kFiguraPrograma)).pixmap(16, 16).toImage();
    ASSERT_FALSE(icone.isNull());
    for (const char* entrada : kEntradas) {
        ModeloCadastro* form = Abre(entrada);
        ASSERT_TRUE(form) << entrada;
        QMdiSubWindow* sub = Janela(form);
        ASSERT_TRUE(sub) << entrada;
        // The list is built a second time only so the failure message can name the controls that
        // fall outside.
        EXPECT_TRUE(ControlesForaDoForm(form).isEmpty()) << entrada << ": " << ControlesForaDoForm(form).join(u' ').toStdString();
        EXPECT_TRUE(CamposSemRotulo(form).isEmpty()) << entrada << ": " << CamposSemRotulo(form).join(u' ').toStdString();
        // The subwindow's geometry is in the MDI area's coordinates, so containment in the
        // viewport rect means the whole window, frame included, opens visible.
        EXPECT_TRUE(AreaVisivel().contains(sub->geometry())) << entrada;
        EXPECT_EQ(sub->windowIcon().pixmap(16, 16).toImage(), icone) << entrada;
        // Closed, with events processed, so the next entry opens with the previous subwindow gone.
        sub->close();
        QApplication::processEvents();
    }
}

TEST_P(ArranjoCadastros, CascataNaoEncolheJanelaAbaixoDoConteudo) {
    TelaDoBalcao();
    QList<ModeloCadastro*> forms;
    // Two catalogue forms and the customer form are open together, so the cascade has several
    // windows to stack.
    for (const char* entrada : {"Menu_309(11)", "Menu_309(12)", "Menu_309(4)"}) forms << Abre(entrada);
    for (ModeloCadastro* f : forms) ASSERT_TRUE(f);
    QAction* cascata = janela->Menu(QStringLiteral("Menu_Cascata"));
    ASSERT_TRUE(cascata);
    cascata->trigger();
    QApplication::processEvents();
    for (ModeloCadastro* f : forms) {
        EXPECT_TRUE(ControlesForaDoForm(f).isEmpty()) << f->objectName().toStdString() << ": "
                                                      << ControlesForaDoForm(f).join(u' ').toStdString();
        // A floor of 120 pixels for each cascaded height, alongside the check that no control
        // falls outside its form.
        EXPECT_GE(Janela(f)->height(), 120) << f->objectName().toStdString();
    }
}

TEST_P(ArranjoCadastros, MaximizarUmaMarcaNovaNaoGravaNemPergunta) {
    ModeloCadastro* marcas = Abre("Menu_309(11)");
    ASSERT_TRUE(marcas);
    // A new make form opens inserting; the test needs that state to show that maximising leaves it
    // untouched.
    ASSERT_EQ(marcas->vgSituacao(), SitIncluindo);
    QLineEdit* descricao = Texto(marcas->txtCampoTab(0));
    // A click and then keystrokes, so the text arrives as user input before the window is resized.
    QTest::mouseClick(descricao, Qt::LeftButton);
    QTest::keyClicks(descricao, QStringLiteral("FIAT"));
    // Maximise, then restore, each step processed on its own; afterwards there must be no box, no
    // error text, no saved row, the same state and the typed text still in place.
    Janela(marcas)->showMaximized();
    QApplication::processEvents();
    Janela(marcas)->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Marca do veiculo\"")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(marcas->vgSituacao(), SitIncluindo);
    EXPECT_EQ(descricao->text(), QStringLiteral("FIAT"));
}

TEST_P(ArranjoCadastros, ColunasDasGradesDoClienteMostramOTituloInteiro) {
    auto* clientes = AbrePeloMenu<frmClientes>("Menu_309(4)");
    ASSERT_TRUE(clientes);
    // Every grid of the customer form is checked, whatever tab it sits on; a null entry in Grid()
    // fails the test at once.
    for (GListV* g : clientes->Grid()) {
        ASSERT_TRUE(g);
        EXPECT_TRUE(ColunasCortadas(*g).isEmpty()) << g->objectName().toStdString() << ": "
                                                   << ColunasCortadas(*g).join(u'|').toStdString();
    }
}

} // namespace
