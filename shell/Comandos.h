#pragma once
#include <array>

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

// Kinds of form (vgTipo) and states (vgSituacao) the toolbar tells apart.
enum TipoForm : int {
    TipoPrincipal = 0,
    TipoRegistro = 1,
    TipoParametros = 2,
    TipoGrafico = 3,
    TipoBrowse = 5,
    TipoEstrutura = 6,
    TipoConsultas = 7,
};
enum SituacaoForm : int {
    SitVendo = 1,
    SitIncluindo = 2,
    SitAlterando = 3,
    SitExcluindo = 4,
    SitOcupado = 5,
    SitCancelandoGrade = -99,
};

template <typename T>
using PorComando = std::array<T, NumComandos>;

} // namespace zorv
