/*
 * Hands the keyboard back to the earlier control before disabling Gerar while it has focus, then
 * sets its enabled state.
 */
#include "BotaoGerar.h"

#include "GBotao.h"

namespace zorv {

void HabilitaGerar(GBotao& gerar, bool habilitado, QWidget* anterior) {
    if (!habilitado && anterior && gerar.window()->focusWidget() == &gerar)
        anterior->setFocus(Qt::BacktabFocusReason);
    gerar.setEnabled(habilitado);
}

} // namespace zorv
