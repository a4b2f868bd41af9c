// Windows kept on the screen on a real X display, under a stand-in window manager that frames
// a window late, as one busy elsewhere does: it tells the window's frame (_NET_FRAME_EXTENTS, as
// every current window manager does) only seconds after the window showed. A window filling
// the screen's available area is then fitted in, its frame whole on the screen.
#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

#include "EsperaTeste.h"
#include "JanelasNaTela.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Its own connection to the display, as a window manager has.
class GerenteLento {
public:
    GerenteLento() : x_(xcb_connect(nullptr, nullptr)) {
        raiz_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        extents_ = Atomo("_NET_FRAME_EXTENTS");
        suportados_ = Atomo("_NET_SUPPORTED");
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, raiz_, suportados_, XCB_ATOM_ATOM, 32, 1, &extents_);
        xcb_flush(x_);
    }
    ~GerenteLento() {
        xcb_delete_property(x_, raiz_, suportados_);
        xcb_flush(x_);
        xcb_disconnect(x_);
    }
    // The frame it puts round the window (left, right, top, bottom) where the window stood: the
    // window moves in by the frame's left and top.
    void Emoldura(WId janela, quint32 esquerda, quint32 direita, quint32 cima, quint32 baixo) {
        const quint32 valores[] = {esquerda, direita, cima, baixo};
        const auto w = xcb_window_t(janela);
        xcb_change_property(x_, XCB_PROP_MODE_REPLACE, w, extents_, XCB_ATOM_CARDINAL, 32, 4, valores);
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> g(
            xcb_get_geometry_reply(x_, xcb_get_geometry(x_, w), nullptr), &free);
        if (g) {
            const quint32 lugar[] = {quint32(g->x + int(esquerda)), quint32(g->y + int(cima))};
            xcb_configure_window(x_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, lugar);
        }
        xcb_flush(x_);
    }

private:
    xcb_atom_t Atomo(const char* nome) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> r(
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, uint16_t(strlen(nome)), nome), nullptr), &free);
        return r ? r->atom : XCB_ATOM_NONE;
    }

    xcb_connection_t* x_;
    xcb_window_t raiz_ = XCB_NONE;
    xcb_atom_t extents_ = XCB_ATOM_NONE, suportados_ = XCB_ATOM_NONE;
};

TEST(JanelasNaTelaX11, MolduraTardiaFicaInteiraNaTela) {
    MantemJanelasNaTela();
    GerenteLento gerente;
    QWidget janela;
    const QRect area = janela.screen()->availableGeometry();
    janela.setGeometry(area);
    janela.show();
    ASSERT_TRUE(Ate([&] { return janela.isVisible() && janela.testAttribute(Qt::WA_Mapped); }, 10000));
    // Busy elsewhere, the window manager frames the window two seconds later.
    QTest::qWait(2000);
    gerente.Emoldura(janela.winId(), 1, 1, 20, 5);
    ASSERT_TRUE(Ate([&] { return janela.frameGeometry().size() != janela.size(); }, 10000))
        << "the frame never came to the window";
    ASSERT_TRUE(Ate([&] { return area.contains(janela.frameGeometry()); }, 10000))
        << "frame " << janela.frameGeometry().x() << "," << janela.frameGeometry().y() << " "
        << janela.frameGeometry().width() << "x" << janela.frameGeometry().height() << " on " << area.width()
        << "x" << area.height();
    EXPECT_EQ(janela.frameGeometry().size() - janela.size(), QSize(2, 25));
}

} // namespace
