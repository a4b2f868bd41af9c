/*
 * Builds the toolbar panel from a fixed table, making one button per toolbar command in enum
 * order. It then places the navigation scroll bar, the order selector, the record counter and the
 * hidden focus box. The constructor only builds widgets; LigaAcoes must be called afterwards with
 * the command actions, so that each button mirrors its action's enabled and checked state and
 * forwards its clicks. Because the table index is the command, kBotoes must keep the order of the
 * Comando enum up to CmdFim.
 */
#include "BarraFerramentas.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

#include "GBotao.h"
#include "GPainel.h"
#include "Recursos.h"
#include "SeletorOrdem.h"
#include <QLineEdit>
#include "cTooltips.h"

namespace zorv {

namespace {

// Tooltip, then the normal, disabled and mouse-over pictures (0: none).
struct DescricaoBotao {
    const char* nome;
    int dica, normal, desabilitada, sobre;
};

// The table is indexed by Comando. Its numbers are resource ids given to CarregaResString and
// GFigura::DeRecurso, and a 0 in the disabled column means no disabled picture is set.
constexpr DescricaoBotao kBotoes[kBotoesBarra] = {
    {"botSalva", 300, 27, 50, 10},      {"botCancela", 301, 31, 51, 11},   {"botInclui", 302, 28, 52, 12},
    {"botExclui", 303, 29, 53, 13},     {"botProcura", 304, 65, 64, 24},   {"botFiltra", 305, 41, 58, 18},
    {"botBrowse", 306, 83, 82, 81},     {"botGrafa", 307, 33, 60, 20},     {"botImprime", 308, 34, 61, 21},
    {"botConfGraf", 309, 67, 62, 22},   {"botOrtog", 310, 69, 70, 68},     {"botRepeticao", 311, 72, 73, 71},
    {"botPaltera", 312, 845, 0, 844},   {"botPrimeiro", 313, 35, 54, 14},  {"botAnterior", 314, 36, 55, 15},
    {"botSeguinte", 315, 37, 56, 16},   {"botUltimo", 316, 38, 57, 17},    {"botConsulta", 317, 39, 63, 23},
    {"botRepara", 318, 101, 110, 100},  {"botInfo", 319, 131, 0, 130},     {"botFim", 320, 141, 0, 140},
};

constexpr int kBaseContador = 321;
constexpr int kLadoBotao = 26;

} // namespace

// A command from kBotoesBarra on, such as CmdApagaCol, has no button and gets an empty name.
const char* BarraFerramentas::NomeBotao(int comando) { return comando < kBotoesBarra ? kBotoes[comando].nome : ""; }

BarraFerramentas::BarraFerramentas(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("panTools"));
    setMovable(false);
    setFloatable(false);
    panTools_ = new GPainel(this);
    auto* linha = new QHBoxLayout(panTools_);
    linha->setContentsMargins(2, 2, 2, 2);
    linha->setSpacing(1);
    dicas_ = new cTooltips(this);
    dicas_->Create();
    for (int i = 0; i < kBotoesBarra; ++i) {
        const DescricaoBotao& d = kBotoes[i];
        auto* b = new GBotao(panTools_);
        b->setObjectName(QString::fromLatin1(d.nome));
        b->setFixedSize(kLadoBotao, kLadoBotao);
        b->SetPicture(GFigura::DeRecurso(d.normal));
        // A disabled picture is set only for a non-zero id, while the mouse-over picture is set
        // for every button.
        if (d.desabilitada) b->SetPictureDisabled(GFigura::DeRecurso(d.desabilitada));
        b->SetPictureMouseOver(GFigura::DeRecurso(d.sobre));
        b->SetButtonStyle(1);
        // The browse, repetition and Paltera buttons are toggles, matching the commands whose
        // pressed state CalculaBotoes sets.
        if (i == CmdBrowse || i == CmdRepeticao || i == CmdPaltera) b->SetButtonType(1);
        b->ModoExecucao();
        dicas_->AddTool(b, 0, CarregaResString(d.dica));
        botoes_[size_t(i)] = b;
        linha->addWidget(b);
        // The navigation box is built right after the last mode button, but it is only placed in
        // the layout after the loop.
        if (i == CmdPaltera) {
            picNavega_ = new QWidget(panTools_);
            picNavega_->setObjectName(QStringLiteral("picNavega"));
            auto* nav = new QHBoxLayout(picNavega_);
            nav->setContentsMargins(0, 0, 0, 0);
            schNavega_ = new QScrollBar(Qt::Horizontal, picNavega_);
            schNavega_->setObjectName(QStringLiteral("schNavega"));
            // 90 pixels wide, down to 50 on a small screen, so the toolbar (and the main
            // window) fits it.
            picNavega_->setMaximumWidth(90);
            schNavega_->setMinimumWidth(50);
            schNavega_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            // 0 the first record, 100 the last; an arrow moves 1, a click in the track 10.
            schNavega_->setRange(0, 100);
            schNavega_->setSingleStep(1);
            schNavega_->setPageStep(10);
            nav->addWidget(schNavega_);
        }
    }
    // The navigation bar sits between the mode buttons and the first-record button.
    linha->insertWidget(CmdPrimeiro, picNavega_);
    // The order selector's field and list button share one box with a small left margin, so they
    // sit together after the last command button.
    auto* ordem = new QWidget(panTools_);
    auto* ordemLinha = new QHBoxLayout(ordem);
    ordemLinha->setContentsMargins(4, 0, 0, 0);
    ordemLinha->setSpacing(0);
    seletor_ = new SeletorOrdem(ordem);
    ordemLinha->addWidget(seletor_->Campo());
    ordemLinha->addWidget(seletor_->BotaoLista());
    linha->addWidget(ordem);
    // The caption keeps its '#' placeholder. Because TextoContador fills it on each count, the
    // base has to be stored apart from the label's text.
    baseContador_ = CarregaResString(kBaseContador);
    labQtReg_ = new QLabel(baseContador_, panTools_);
    labQtReg_->setObjectName(QStringLiteral("labQtReg"));
    labQtReg_->setContentsMargins(6, 0, 6, 0);
    linha->addWidget(labQtReg_);
    // The stretch keeps everything to the left. picAux is never added to the layout and stays
    // hidden; it is there only to take the keyboard.
    linha->addStretch();
    picAux_ = new QWidget(panTools_);
    picAux_->setObjectName(QStringLiteral("picAux"));
    picAux_->setFocusPolicy(Qt::StrongFocus);
    picAux_->hide();
    // The timer is only created here; its interval and start are left to its user.
    timRefresh_ = new QTimer(this);
    timRefresh_->setObjectName(QStringLiteral("timRefresh"));
    addWidget(panTools_);
}

void BarraFerramentas::LigaAcoes(const PorComando<QAction*>& acoes) {
    for (int i = 0; i < kBotoesBarra; ++i) {
        GBotao* b = botoes_[size_t(i)];
        QAction* a = acoes[size_t(i)];
        // segue copies the action's state onto the button. It runs on every change of the action
        // and once at link time.
        auto segue = [b, a] {
            // Setting a toggle's value fires its click; that click is not the user's.
            const QSignalBlocker bloqueio(b);
            b->SetEnabled(a->isEnabled());
            // Only a checkable action drives the button's pressed value, and only when the two
            // differ, which avoids a needless set.
            if (a->isCheckable() && b->Value() != a->isChecked()) b->SetValue(a->isChecked());
        };
        connect(a, &QAction::changed, b, segue);
        // This initial run makes the button match the action before any change signal arrives.
        segue();
        // A click triggers the action. For a checkable action this toggles it, and the resulting
        // changed signal flows back into segue.
        connect(b, &GBotao::Click, a, &QAction::trigger);
    }
    // The scroll bar has no action of its own. It follows the first-record action, which
    // CalculaBotoes enables together with the other moves.
    QAction* primeiro = acoes[CmdPrimeiro];
    connect(primeiro, &QAction::changed, schNavega_, [this, primeiro] { schNavega_->setEnabled(primeiro->isEnabled()); });
    schNavega_->setEnabled(primeiro->isEnabled());
}

} // namespace zorv
