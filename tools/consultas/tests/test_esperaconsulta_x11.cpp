// The wait of a long stored query on a real X display: its button reads "Cancelar", and Esc,
// typed where the keyboard is, reaches the program through the X server and cancels the query;
// the station then runs the next one.
#include <QElapsedTimer>
#include <memory>
#include <xcb/xcb.h>

#include "EsperaConsulta.h"
#include "EsperaTeste.h"
#include "GBotao.h"
#include "GListV.h"
#include "JanelaConsultasTeste.h"
#include "frmBrowse.h"
#include "frmGauge.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A client of its own on the display, as a person's keyboard is: a key goes to the window the
// server gives the keyboard to.
class TecladoX {
public:
    TecladoX() : conexao_(xcb_connect(nullptr, nullptr)) {}
    ~TecladoX() { xcb_disconnect(conexao_); }
    bool Aberto() const { return !xcb_connection_has_error(conexao_); }

    // The window that has the keyboard.
    xcb_window_t Foco() {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> r(
            xcb_get_input_focus_reply(conexao_, xcb_get_input_focus(conexao_), nullptr), &free);
        return r ? r->focus : XCB_NONE;
    }

    // Presses and lets go the key of a keysym, in the window that has the keyboard.
    bool Tecla(xcb_keysym_t simbolo) {
        const xcb_keycode_t codigo = Codigo(simbolo);
        const xcb_window_t foco = Foco();
        if (!codigo || foco == XCB_NONE) return false;
        const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(conexao_)).data->root;
        for (const uint8_t tipo : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t e{};
            e.response_type = tipo;
            e.detail = codigo;
            e.time = XCB_CURRENT_TIME;
            e.root = raiz;
            e.event = foco;
            e.child = XCB_NONE;
            e.same_screen = 1;
            xcb_send_event(conexao_, 1, foco,
                           tipo == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                           reinterpret_cast<const char*>(&e));
        }
        return xcb_flush(conexao_) > 0;
    }

private:
    xcb_keycode_t Codigo(xcb_keysym_t simbolo) {
        const xcb_setup_t* setup = xcb_get_setup(conexao_);
        const int quantos = setup->max_keycode - setup->min_keycode + 1;
        std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&free)> r(
            xcb_get_keyboard_mapping_reply(
                conexao_, xcb_get_keyboard_mapping(conexao_, setup->min_keycode, uint8_t(quantos)), nullptr),
            &free);
        if (!r) return 0;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r.get());
        for (int k = 0; k < quantos; ++k)
            for (int j = 0; j < r->keysyms_per_keycode; ++j)
                if (simbolos[k * r->keysyms_per_keycode + j] == simbolo)
                    return xcb_keycode_t(setup->min_keycode + k);
        return 0;
    }

    xcb_connection_t* conexao_;
};

constexpr xcb_keysym_t kEscape = 0xff1b;

class EsperaConsultaX11 : public JanelaConsultasTeste {
protected:
    void TearDown() override {
        EsperaConsulta::AvisoPadraoMs = 500;
        EsperaConsulta::LimiteMs = qint64(MotorBanco::kTempoLeituraSeg) * 1000;
        JanelaConsultasTeste::TearDown();
    }
    frmGauge* Espera() const {
        for (frmGauge* g : janela->findChildren<frmGauge*>())
            if (g->isVisible()) return g;
        return nullptr;
    }
    // Once the wait shows and has the keyboard (from the events the wait lets run), notes how its
    // button reads and types Esc on the display; gives up after half a minute.
    void EscNaEspera(QElapsedTimer desde = {}) {
        if (!desde.isValid()) desde.start();
        QMetaObject::invokeMethod(
            qApp,
            [this, desde] {
                frmGauge* g = Espera();
                if (!g || teclado.Foco() != xcb_window_t(g->winId())) {
                    if (desde.elapsed() < 30000) EscNaEspera(desde);
                    return;
                }
                legenda = g->botCancela->Caption();
                legendaCabe = g->botCancela->rect().contains(g->botCancela->RetanguloCaption());
                teclou = teclado.Tecla(kEscape);
            },
            Qt::QueuedConnection);
    }

    TecladoX teclado;
    QString legenda;
    bool legendaCabe = false;
    bool teclou = false;
};

TEST_P(EsperaConsultaX11, EscNaEsperaCancelaEAEstacaoSegue) {
    ASSERT_TRUE(teclado.Aberto());
    // The three customers twenty times over: billions of rows counted.
    QString longa = QStringLiteral("SELECT COUNT(*) FROM Clientes");
    for (char c = 'b'; c <= 't'; ++c)
        longa += QStringLiteral(", Clientes AS ") + QLatin1Char(c);
    Grava("Longa", longa.toUtf8().constData());
    Grava("Cidades", "SELECT Cidade FROM Clientes");
    janela->activateWindow();
    ASSERT_TRUE(Ate([this] { return janela->isActiveWindow(); }, 10000));
    // The wait shows at once; a query the Esc missed ends at the limit, with another message.
    EsperaConsulta::AvisoPadraoMs = 0;
    EsperaConsulta::LimiteMs = 60000;

    frmSeleQueries* lista = AbreLista();
    ASSERT_NE(lista, nullptr);
    ClicaItem(lista->lstConsultas(), QStringLiteral("Longa"));
    textosErro.clear();
    EscNaEspera();
    Clica(lista->botOk());
    EXPECT_TRUE(teclou);
    EXPECT_EQ(legenda, CarregaResString(10000));
    EXPECT_TRUE(legendaCabe);
    ASSERT_EQ(textosErro.size(), 1) << textosErro.join(u'\n').toStdString();
    EXPECT_TRUE(textosErro.first().contains(CarregaResString(26243))) << textosErro.first().toStdString();
    EXPECT_EQ(Espera(), nullptr);
    EXPECT_TRUE(janela->findChildren<frmBrowse*>().isEmpty());

    // The station goes on: the list still open runs another query, whose rows show.
    ASSERT_EQ(janela->findChild<frmSeleQueries*>(), lista);
    textosErro.clear();
    ClicaItem(lista->lstConsultas(), QStringLiteral("Cidades"));
    Clica(lista->botOk());
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    ASSERT_EQ(janela->findChildren<frmBrowse*>().size(), 1);
    EXPECT_EQ(janela->findChild<frmBrowse*>()->grdBrowse()->ListCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Motores, EsperaConsultaX11, ::testing::Values(Motor::SQLite),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });

} // namespace
