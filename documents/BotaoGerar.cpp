#include "BotaoGerar.h"

#include "FormataCampos.h"
#include "GBotao.h"

namespace zorv {

void HabilitaGerar(GBotao& gerar, bool habilitado, FormataCampos* forma) {
    if (!habilitado && forma && gerar.window()->focusWidget() == &gerar) forma->SetFocus();
    gerar.setEnabled(habilitado);
}

} // namespace zorv
