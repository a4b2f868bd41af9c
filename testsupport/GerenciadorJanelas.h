#pragma once
// A window manager on the test's X display, as a person's desktop has one: it frames and stacks
// the program's windows and hands the activation back to the main window when one of its boxes
// closes, late, on its own schedule. Needs xcb linked into the test.
#include <QProcess>
#include <gtest/gtest.h>
#include <QStandardPaths>
#include <cstdlib>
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
    // manages it.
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
        return processo_->waitForStarted(10000) && Ate([] { return Gerenciado(); }, 10000);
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

private:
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
