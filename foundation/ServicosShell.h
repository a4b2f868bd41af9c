#pragma once
#include <QList>
#include <QString>

#include "Contexto.h"

class QWidget;

namespace zorv {

// What the libraries ask of the main window. The shell implements it and sets ctx().shell;
// until then (and in tests of the libraries) each member answers as when no form is open.
class ServicosShell {
public:
    virtual ~ServicosShell() = default;
    // Name and caption of the active child form; empty when none is open.
    virtual QString NomeFormAtivo() const { return {}; }
    virtual QString TituloFormAtivo() const { return {}; }
    // The main window: owner of the program's dialogs and message boxes.
    virtual QWidget* JanelaPrincipal() const { return nullptr; }
    // Sets the form's situation and enables the toolbar and menu entries to match.
    virtual void AtualizaBotoes(QWidget* form, int situacao) {
        (void)form;
        (void)situacao;
    }

    // The main window's order selector (g_seletor_ordem): entry 0 means no index order, then
    // the active table's visible indexes, then saved orders; an entry beginning ">> " is an
    // order the filter dialog added. Without a main window it is an empty list.
    virtual QString SeletorOrdemText() const { return {}; }
    virtual int SeletorOrdemListIndex() const { return -1; }
    virtual int SeletorOrdemListCount() const { return 0; }
    virtual QString SeletorOrdemList(int indice) const {
        (void)indice;
        return {};
    }
    virtual void SeletorOrdemAddItem(const QString& texto) { (void)texto; }
    virtual void SeletorOrdemRemoveItem(int indice) { (void)indice; }
    // Puts the order selector back on its first entry (a grid view was sorted by a column).
    virtual void SeletorOrdemPrimeiro() {}

    // Steps of the record-form framework on a form: AtualizaForm (toolbar and position bar
    // follow the form when it is the active one), AjustaForm (restores its saved window state),
    // FinalizaForm (saves it), RemontaForm (every other open form refreshes after a change).
    virtual void AtualizaForm(QWidget* form) { (void)form; }
    virtual void AjustaForm(QWidget* form) { (void)form; }
    virtual void FinalizaForm(QWidget* form) { (void)form; }
    virtual void RemontaForm(QWidget* form) { (void)form; }
    // The main window's Save and Cancel buttons: a grid does not count a click on them as
    // leaving it.
    virtual QList<QWidget*> BotoesSalvaCancela() const { return {}; }
    // The control with the focus on the main window itself; null when none has it.
    virtual QWidget* ControleAtivo() const { return nullptr; }
    // Where the rows of a table are registered: the path of the main window's menu entry that
    // opens the record form keeping them, its captions joined by " > " ("Cadastros > Formas de
    // pagamento"); empty when no entry the user sees opens one.
    virtual QString MenuDoCadastro(const QString& tabela) const {
        (void)tabela;
        return {};
    }
    // The program-wide busy flag: set while a save waits on a lock; the command dispatcher
    // and the forms' own buttons do nothing while it is set.
    virtual bool Ocupado() const { return false; }
    virtual void DefineOcupado(bool ocupado) { (void)ocupado; }
};

} // namespace zorv
