#pragma once

namespace zorv {

// The main window's keys of ZORV.INI whose reading has a rule of its own.

// "Opcoes" "Tempo refresh": whole seconds up to the first non-digit; missing or 0 gives the
// default, which is written back; at most an hour.
int LeTempoRefresh();
// "Opcoes" "WindowState": only a maximised window (2) is honoured.
bool LeJanelaMaximizada();

} // namespace zorv
