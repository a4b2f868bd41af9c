#pragma once

class QWidget;

namespace zorv {

// A click that brings the keyboard into a one-line text box selects its whole text, as Tab
// does, so what is typed replaces it instead of landing where the click fell: every box of the
// program, whatever holds it (a spin box, an editable combo box, a dialog's own box). Installed
// once on the application.
void SelecionaTudoAoClicar();

// A box whose field controller decides itself what a click selects.
void SelecaoPropria(QWidget* caixa, bool propria);

} // namespace zorv
