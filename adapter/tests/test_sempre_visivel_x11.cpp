// The start window's "Sempre visível" box on a real X display with a window manager: the window
// leaves the band above the others while a message box is up and, the box answered by the person,
// has the keyboard where the person had it; the check box moves it in and out of the band and
// keeps the keyboard.
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "ApoioAdaptador.h"
#include "CasaTemporaria.h"
#include "GerenciadorJanelas.h"
#include "NomeEstacao.h"
#include "RoteiroModal.h"
#include "TeclasFechamentoTeste.h"
#include "Twips.h"
#include "frmRadeva.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

xcb_atom_t Atomo(xcb_connection_t* x, const char* nome) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(nome)), nome), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

// Above the other windows as the window manager keeps it: _NET_WM_STATE_ABOVE among the
// window's states.
bool AcimaDasOutras(WId janela) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    bool sim = false;
    if (!xcb_connection_has_error(x)) {
        const xcb_atom_t estado = Atomo(x, "_NET_WM_STATE"), acima = Atomo(x, "_NET_WM_STATE_ABOVE");
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            x, xcb_get_property(x, 0, xcb_window_t(janela), estado, XCB_ATOM_ATOM, 0, 32), nullptr);
        if (r) {
            const auto* atomos = static_cast<const xcb_atom_t*>(xcb_get_property_value(r));
            for (int i = 0; i < xcb_get_property_value_length(r) / int(sizeof(xcb_atom_t)); ++i)
                sim = sim || atomos[i] == acima;
        }
        std::free(r);
    }
    xcb_disconnect(x);
    return sim;
}

// Whether the box is ticked, and how the person answers the message: Return where the keyboard
// is, or a click on its button.
struct Caso {
    bool marcado;
    bool peloTeclado;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << (c.marcado ? "ticked" : "unticked") << (c.peloTeclado ? ", Return" : ", click");
}

class SempreVisivelX11 : public ::testing::TestWithParam<Caso> {
protected:
    void SetUp() override {
        ASSERT_TRUE(GerenciadorJanelas::Gerenciado());
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        CarregaTextosContexto();
        DefineFonteNomeComputador([] { return QStringLiteral("TESTE"); });
        radeva() = EstadoRadeva{};
        DefineRespostaCaixa({});
    }
    void TearDown() override {
        DefineFonteNomeComputador({});
        frmRadeva::DefineEscolhaPasta({});
        FixaTwipsPorPixel(0);
    }

    static void Clica(QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    }
    // The window in use with the keyboard in `onde`, once the desktop has given it.
    static bool TecladoEm(QWidget* janela, QWidget* onde) {
        return Ate([&] { return janela->isActiveWindow() && QApplication::focusWidget() == onde; }, 10000);
    }
    static std::string Foco() {
        QWidget* w = QApplication::focusWidget();
        QWidget* ativa = QApplication::activeWindow();
        return "keyboard in " +
               (w ? w->objectName() + u':' + QString::fromLatin1(w->metaObject()->className())
                  : QStringLiteral("nothing"))
                   .toStdString() +
               ", active " + (ativa ? ativa->objectName().toStdString() : std::string("none"));
    }

    CasaTemporaria casa;
};

// The window activated, above the others whether the box is ticked or not, the keyboard in the
// folder box; "..." gives a folder without the database file and the warning comes, answered
// by the person.
TEST_P(SempreVisivelX11, MessageBoxAnsweredLeavesTheWindowAsTheBoxAsks) {
    const Caso caso = GetParam();
    ConfiguracaoSQLite(casa.Dir());
    frmRadeva f;
    f.txtDir->setObjectName(QStringLiteral("txtDir"));
    ASSERT_TRUE(f.Carrega());
    f.show();
    ASSERT_TRUE(AtivaNoDesktop(&f));
    ASSERT_TRUE(Ate([&] { return AcimaDasOutras(f.winId()); }, 10000))
        << "activated, the window is above the others";
    // The box as the case has it, by the person's click.
    if (f.chkSempreVisivel->isChecked() != caso.marcado) Clica(f.chkSempreVisivel);
    ASSERT_EQ(f.chkSempreVisivel->isChecked(), caso.marcado);
    Clica(f.txtDir);
    f.txtDir->end(false);
    ASSERT_TRUE(TecladoEm(&f, f.txtDir)) << Foco();

    const QString pasta = casa.Arquivo(QStringLiteral("vazia"));
    frmRadeva::DefineEscolhaPasta([pasta](const QString&, const QString&) { return pasta; });
    QStringList vistas;
    QList<bool> acimaNaCaixa;
    RoteiroModal pessoa;
    pessoa.Quando<QMessageBox>(
        QStringLiteral("answers the warning"),
        [](QMessageBox* caixa) {
            QWidget* foco = QApplication::focusWidget();
            return caixa->isActiveWindow() && foco && caixa->isAncestorOf(foco);
        },
        [&, caso](QMessageBox* caixa) {
            vistas << caixa->text();
            acimaNaCaixa << AcimaDasOutras(f.winId());
            if (caso.peloTeclado)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                Clica(caixa->button(QMessageBox::Ok));
        });
    Clica(f.botDir);
    ASSERT_EQ(pessoa.Faltam(), QStringList{});
    ASSERT_EQ(vistas.size(), 1);
    EXPECT_TRUE(vistas[0].startsWith(QStringLiteral("Arquivo não existe"))) << vistas[0].toStdString();
    EXPECT_EQ(acimaNaCaixa, QList<bool>{false}) << "the window stood above the box";

    // The desktop hands the window back with the keyboard where it was.
    ASSERT_TRUE(TecladoEm(&f, f.txtDir)) << Foco();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    EXPECT_EQ(f.txtDir->text(), pasta + u'x');
    EXPECT_EQ(f.chkSempreVisivel->isChecked(), caso.marcado);
    // Ticked, it is back above the others. (Unticked, the activation the closed box hands back
    // may put it there too: the window goes above the others whenever it is activated.)
    if (caso.marcado) {
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_TRUE(Ate([&] { return AcimaDasOutras(f.winId()); }, 10000)) << "not above the others";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, SempreVisivelX11,
                         ::testing::Values(Caso{false, true}, Caso{false, false}, Caso{true, true},
                                           Caso{true, false}));

// The box clicked takes the window out of the band and clicked again puts it back.
TEST_F(SempreVisivelX11, TheBoxTakesTheWindowOutOfTheBandAndBack) {
    ConfiguracaoSQLite(casa.Dir());
    frmRadeva f;
    ASSERT_TRUE(f.Carrega());
    f.show();
    ASSERT_TRUE(AtivaNoDesktop(&f));
    ASSERT_TRUE(Ate([&] { return AcimaDasOutras(f.winId()); }, 10000));
    for (const bool marcado : {false, true}) {
        Clica(f.chkSempreVisivel);
        EXPECT_EQ(f.chkSempreVisivel->isChecked(), marcado);
        EXPECT_TRUE(Ate([&] { return f.isVisible() && AcimaDasOutras(f.winId()) == marcado; }, 10000))
            << "ticked " << marcado;
        EXPECT_TRUE(TecladoEm(&f, f.chkSempreVisivel)) << Foco();
    }
}

} // namespace
