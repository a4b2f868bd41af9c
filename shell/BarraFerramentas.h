#pragma once
#include <QToolBar>

#include "Comandos.h"

class QAction;
class QLabel;
class QScrollBar;
class QTimer;

namespace zorv {

class GBotao;
class GPainel;
class SeletorOrdem;
class cTooltips;

// The toolbar panel panTools: the 21 command buttons, the navigation bar, the order
// selector, the record counter, the refresh timer and the hidden focus box picAux.
class BarraFerramentas : public QToolBar {
    Q_OBJECT
public:
    explicit BarraFerramentas(QWidget* parent = nullptr);

    // Each button follows its command's action: enabled, pressed, and a click triggers it.
    void LigaAcoes(const PorComando<QAction*>& acoes);

    GBotao* Botao(int comando) const { return botoes_[size_t(comando)]; }
    QScrollBar* Navegacao() const { return schNavega_; }
    SeletorOrdem* Seletor() const { return seletor_; }
    QLabel* Contador() const { return labQtReg_; }
    QTimer* TimerRefresh() const { return timRefresh_; }
    QWidget* PicAux() const { return picAux_; }
    cTooltips* Dicas() const { return dicas_; }

    // The counter's caption as loaded (resource 321, with "#" for the count).
    QString BaseContador() const { return baseContador_; }

    static const char* NomeBotao(int comando);

private:
    GPainel* panTools_;
    std::array<GBotao*, kBotoesBarra> botoes_{};
    QWidget* picNavega_;
    QScrollBar* schNavega_;
    SeletorOrdem* seletor_;
    QLabel* labQtReg_;
    QTimer* timRefresh_;
    QWidget* picAux_;
    cTooltips* dicas_;
    QString baseContador_;
};

} // namespace zorv
