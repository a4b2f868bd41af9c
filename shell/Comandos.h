#pragma once
#include <array>

#include "FormContract.h"

namespace zorv {

// The commands of the toolbar, in the order of its buttons, and the one "Editar" entry that
// has no button (it follows the graph command).
enum Comando : int {
    CmdSalva,
    CmdCancela,
    CmdInclui,
    CmdExclui,
    CmdProcura,
    CmdFiltra,
    CmdBrowse,
    CmdGrafa,
    CmdImprime,
    CmdConfGraf,
    CmdOrtog,
    CmdRepeticao,
    CmdPaltera,
    CmdPrimeiro,
    CmdAnterior,
    CmdSeguinte,
    CmdUltimo,
    CmdConsulta,
    CmdRepara,
    CmdInfo,
    CmdFim,
    CmdApagaCol,
    NumComandos
};

constexpr int kBotoesBarra = CmdFim + 1;

template <typename T>
using PorComando = std::array<T, NumComandos>;

} // namespace zorv
