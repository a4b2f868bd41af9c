#pragma once

class QWidget;

namespace zorv {

class GBotao;

// Enables or disables a document's Gerar button. Disabled while it holds the keyboard (a new
// record started from it by Ctrl+I), it hands the keyboard back to the control before it in its
// frame: left to itself the keyboard would go on along the Tab order into the installments grid,
// and entering that grid stores the header as the screen shows it, before the new record is set
// up. The control before it is a check box, which checks nothing on leaving.
void HabilitaGerar(GBotao& gerar, bool habilitado, QWidget* anterior);

} // namespace zorv
