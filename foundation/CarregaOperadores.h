#pragma once

class QComboBox;

namespace zorv {

// Fills the combo box with the comparison operators ("LIKE" too for text columns) and
// selects the first one.
void CarregaOperadores(QComboBox* combo, bool comLike);

} // namespace zorv
