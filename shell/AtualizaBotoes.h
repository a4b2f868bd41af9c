#pragma once
#include <QString>

#include "Comandos.h"

class QWidget;

namespace zorv {

class FormContract;

// What the toolbar reads of a form: its kind, state and members, and the printer flag.
struct EstadoForm {
    int tipo = TipoPrincipal;
    int caracteristica = 0;
    int situacao = SitVendo;
    bool semVincDados = false;
    bool temTb = false;  // the form has a main recordset (for kind 5: its grid's)
    int linhas = 0;      // rows of that recordset
    bool fim = true;     // the recordset is at its end (no current row)
    bool filtrado = false; // vgUltimoFiltro is not empty
    bool temInclusao = false;
    bool temExclusao = false;
    bool temAlteracao = false;
    bool temFiltro = false;
    bool temProcura = false;
    bool temBrowse = false;
    bool emBrowse = false;
    int repeticao = -99;
    int alterar = -99;
    bool temIndDefault = false;
    bool temImpressora = false;
};

// The enabled and pressed state of every command, and the facts worked out on the way.
struct EstadoBotoes {
    PorComando<bool> habilitado{};
    PorComando<bool> pressionado{};
    // Commands this routine leaves alone (repair, database information, end).
    PorComando<bool> tocado{};
    bool seletorOrdem = false;
    bool vendo = false;    // V: a record is being viewed
    bool filtrado = false; // L
    bool camposEditaveis = false; // kinds 1 and 2 bound to data
    bool preencheOrdens = false;  // the order selector is refilled for the form
};

// The toolbar's rules: a pure function of the form's state.
EstadoBotoes CalculaBotoes(const EstadoForm& f);

// Reads the members of a form's contract; null is the main window with no active child.
EstadoForm LeEstadoForm(const FormContract* form, int situacao, bool temImpressora);

// The record counter: the base caption with "#" replaced by the row count.
QString TextoContador(const QString& base, int linhas);

} // namespace zorv
