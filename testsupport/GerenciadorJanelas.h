#pragma once
// A window manager on the test's X display, as a person's desktop has one: it frames and stacks
// the program's windows and hands the activation back to the main window when one of its boxes
// closes, late, on its own schedule. Needs xcb linked into the test.
#include <QPoint>
#include <QSize>
#include <QProcess>
#include <QWidget>
#include <gtest/gtest.h>
#include <QStandardPaths>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

#include "EsperaTeste.h"

namespace zorv::teste {

class GerenciadorJanelas {
public:
    GerenciadorJanelas() = default;
    GerenciadorJanelas(const GerenciadorJanelas&) = delete;
    GerenciadorJanelas& operator=(const GerenciadorJanelas&) = delete;
    ~GerenciadorJanelas() {
        if (!processo_) return;
        processo_->terminate();
        if (!processo_->waitForFinished(5000)) processo_->kill();
    }

    // Openbox started on the display, unless a window manager already runs there; true once one
    // manages it (frames the windows shown).
    bool Inicia() {
        if (Gerenciado()) return true;
        const QString programa = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        if (programa.isEmpty()) return false;
        processo_ = std::make_unique<QProcess>();
        processo_->setProgram(programa);
        processo_->setArguments({QStringLiteral("--sm-disable")});
        processo_->setStandardOutputFile(QProcess::nullDevice());
        processo_->setStandardErrorFile(QProcess::nullDevice());
        processo_->start();
        return processo_->waitForStarted(10000) && Ate([] { return Gerenciado(); }, 10000) &&
               EmolduraUmaJanela();
    }

    // A window manager names its check window on the root window (EWMH).
    static bool Gerenciado() {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        bool sim = false;
        if (!xcb_connection_has_error(x)) {
            const char nome[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* atomo =
                xcb_intern_atom_reply(x, xcb_intern_atom(x, 1, sizeof nome - 1, nome), nullptr);
            const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
            if (atomo && atomo->atom != XCB_NONE) {
                xcb_get_property_reply_t* r = xcb_get_property_reply(
                    x, xcb_get_property(x, 0, raiz, atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
                sim = r && xcb_get_property_value_length(r) == sizeof(xcb_window_t);
                std::free(r);
            }
            std::free(atomo);
        }
        xcb_disconnect(x);
        return sim;
    }

    // A window manager names itself before it takes the windows shown: a window shown between
    // the two is never framed. It is at work once it frames a window of its own, shown again
    // until it does.
    static bool EmolduraUmaJanela() {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        bool sim = false;
        if (!xcb_connection_has_error(x)) {
            const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
            const xcb_window_t janela = xcb_generate_id(x);
            xcb_create_window(x, XCB_COPY_FROM_PARENT, janela, tela->root, 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, tela->root_visual, 0, nullptr);
            const auto emoldurada = [&] {
                xcb_query_tree_reply_t* r = xcb_query_tree_reply(x, xcb_query_tree(x, janela), nullptr);
                const bool sim = r && r->parent != tela->root;
                std::free(r);
                return sim;
            };
            for (int vez = 0; vez < 20 && !sim; ++vez) {
                xcb_unmap_window(x, janela);
                xcb_map_window(x, janela);
                xcb_flush(x);
                sim = Ate(emoldurada, 500);
            }
            xcb_destroy_window(x, janela);
            xcb_flush(x);
        }
        xcb_disconnect(x);
        return sim;
    }

    // What a person asks of the window manager by dragging a window's title bar and corner: its
    // frame's top left at `canto` of the screen and the window `tamanho` large (an EWMH request to
    // the root window, from the person's side).
    static void MoveMoldura(WId janela, QPoint canto, QSize tamanho) {
        constexpr quint32 kNoroeste = 1, kTudo = 0xFu << 8, kDaPessoa = 2u << 12;
        PedeAoGerenciador(janela, "_NET_MOVERESIZE_WINDOW",
                          {kNoroeste | kTudo | kDaPessoa, quint32(canto.x()), quint32(canto.y()),
                           quint32(tamanho.width()), quint32(tamanho.height())});
    }

private:
    static void PedeAoGerenciador(WId janela, const char* pedido, const std::array<quint32, 5>& dados) {
        xcb_connection_t* x = xcb_connect(nullptr, nullptr);
        if (!xcb_connection_has_error(x)) {
            xcb_intern_atom_reply_t* atomo =
                xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(pedido)), pedido), nullptr);
            xcb_client_message_event_t evento{};
            evento.response_type = XCB_CLIENT_MESSAGE;
            evento.format = 32;
            evento.window = xcb_window_t(janela);
            evento.type = atomo ? atomo->atom : XCB_ATOM_NONE;
            for (size_t i = 0; i < dados.size(); ++i) evento.data.data32[i] = dados[i];
            const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
            // Checked: the server has taken the request before the connection closes.
            std::free(xcb_request_check(
                x, xcb_send_event_checked(x, 0, raiz,
                                          XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                                          reinterpret_cast<const char*>(&evento))));
            std::free(atomo);
        }
        xcb_disconnect(x);
    }

    std::unique_ptr<QProcess> processo_;
};

// The window manager for a whole test program, from before its first window shows:
// `::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas)` at namespace scope.
class ComGerenciadorJanelas : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_TRUE(gerenciador_.Inicia()) << "no window manager on the display"; }

private:
    GerenciadorJanelas gerenciador_;
};

} // namespace zorv::teste
