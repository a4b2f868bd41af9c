#pragma once
#include <QString>

class QWidget;

namespace zorv {

class GListV;
class GRecordSet;
class cTooltips;

// The members that the field controller and the dialogs of this library read and call on
// the form that hosts their controls. A form implements what it has; every default does what
// callers expect of a form lacking that member: a plain window (not a record form) that is
// only being viewed, may be changed, has no recordset and answers every command with "".
class FormContract {
public:
    virtual ~FormContract() = default;

    // 1 record form, 5 browse window, 14 report window.
    virtual int vgTipo() const { return 0; }
    virtual int vgFormID() const { return 0; }
    // 1 the record forms of the standard framework, 0 most other windows.
    virtual int vgCaracteristica() const { return 0; }
    // 1 viewing, 2 inserting, 3 editing, 5 busy, -2/-3 a detail grid's row inserted/edited.
    virtual int vgSituacao() const { return 1; }
    virtual void SetVgSituacao(int situacao) { (void)situacao; }
    // The user may change records on this form.
    virtual bool vgTemAlteracao() const { return true; }
    // Set while the form loads; change handling is skipped meanwhile.
    virtual short vgPriVez() const { return 0; }
    // A record form's main recordset.
    virtual GRecordSet* vgTb() const { return nullptr; }
    virtual QString vgSQL() const { return {}; }
    virtual QString vgIdentTab() const { return {}; }

    virtual QString vgUltimoFiltro() const { return {}; }
    virtual void SetVgUltimoFiltro(const QString& v) { (void)v; }
    virtual QString vgUltimoFiltroComTit() const { return {}; }
    virtual void SetVgUltimoFiltroComTit(const QString& v) { (void)v; }
    virtual QString vgUltimaOrdem() const { return {}; }
    virtual void SetVgUltimaOrdem(const QString& v) { (void)v; }
    virtual QString vgUltimaOrdemComTit() const { return {}; }
    virtual void SetVgUltimaOrdemComTit(const QString& v) { (void)v; }
    virtual short vgFiltroEmUso() const { return 0; }
    virtual void SetVgFiltroEmUso(short v) { (void)v; }
    virtual short vgIndEmUso() const { return 0; }
    virtual void SetVgIndEmUso(short v) { (void)v; }
    virtual bool vgTemBrowse() const { return false; }
    virtual bool vgEmBrowse() const { return false; }

    // Reloads the fields from the current record.
    virtual void Reposition() {}
    // The record forms' command routine: an empty answer means success.
    virtual QString Executar(int codigo, int coluna = 0) {
        (void)codigo;
        (void)coluna;
        return {};
    }
    // A bound control changed: the record form's framework starts editing the record when the
    // next change is meant to (the shell's IniciaAlteracao).
    virtual void IniciaAlteracao() {}

    // What the main window's toolbar state and commands read. A form lacking a member keeps
    // the default: nothing allowed, bound to data, no grid, no preview, no tooltips.
    virtual bool vgSemVincDados() const { return false; }
    virtual bool vgTemInclusao() const { return false; }
    virtual bool vgTemExclusao() const { return false; }
    virtual bool vgTemProcura() const { return false; }
    virtual bool vgTemFiltro() const { return false; }
    // -1 on, 0 off; below -10 the form does not offer the command.
    virtual short vgRepeticao() const { return -99; }
    virtual short vgAlterar() const { return -99; }
    virtual QString vgIndDefault() const { return {}; }
    // The form's grid view and its data panel Painel(0).
    virtual GListV* grdBrowse() const { return nullptr; }
    virtual QWidget* Painel0() const { return nullptr; }
    virtual cTooltips* vgTooltips() const { return nullptr; }
    virtual void LigaDesligaRepeticao() {}
    virtual void LigaDesligaAlterar() {}
    // Report windows: the window itself is the one shown, else its preview vgFP is.
    virtual bool vgVisivel() const { return true; }
    virtual QWidget* vgFP() const { return nullptr; }
    // Jobs: runs the work; the caller destroys the form afterwards.
    virtual void ProssegueExecucao() {}
};

// The form a widget sits in: the nearest of the widget and its parents that keeps the
// contract; null when none does.
FormContract* FormDoWidget(const QWidget* widget);
// The main window's active child form (the active window when the program has no main
// window yet, as in the libraries' tests); null when none keeps the contract.
FormContract* FormAtivo();

} // namespace zorv
