#pragma once
#include <QString>

namespace zorv {

// The main window's keys of ZORV.INI, each read in one place.

// "Opcoes" "Tempo refresh": whole seconds up to the first non-digit; missing or 0 gives 25,
// which is written back; at most an hour.
int LeTempoRefresh();
// "Opcoes" "WindowState": only a maximised window (2) is honoured.
bool LeJanelaMaximizada();
void GravaEstadoJanela(int estado);
// The station's "Geral" flags, written as "-1" or " 0".
void GravaFlagEstacao(const QString& chave, bool ligado);

} // namespace zorv
