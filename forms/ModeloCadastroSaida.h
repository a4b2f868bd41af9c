#pragma once
// The record form's watch on its fields' leaving, for ModeloCadastro.cpp alone.
#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>
#include <QPointer>

#include "Abridores.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "ModeloCadastro.h"
#include "MovimentoDaPessoa.h"
#include "ServicosShell.h"

namespace zorv {

// Sees a field's focus leave after its controller has formatted the field. A focus that only
// goes to another window, top-level or document, is no leaving: a field left for another document
// window is left when the focus comes back to another control of this form, before that control
// takes it, as a move inside the form would; coming back to the field itself leaves nothing.
class ModeloCadastro::FiltroSaida : public QObject {
public:
    explicit FiltroSaida(ModeloCadastro& form) : form_(form), volta_(*this) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::FocusOut || form_.vgPriVez()) return false;
        // Another window taking the keyboard leaves no field.
        if (!MovimentoDaPessoa::Moveu()) return false;
        const Qt::FocusReason r = static_cast<QFocusEvent*>(evento)->reason();
        const int indice = objeto->property("zorvCampo").toInt();
        Solta();
        // Closing a new record nobody typed into discards it: its fields are not left to be
        // checked or stored.
        if (form_.fechando_ && form_.NovoIntocado()) return false;
        if ((r == Qt::MouseFocusReason && (NaPropriaMoldura() || NoCancela())) || ParaOutraJanela()) {
            Espera(objeto, indice);
            return false;
        }
        form_.CampoSaiu(indice);
        // A refusal gave the keyboard back to the field while it was being left (its window may
        // wait for the desktop to make it active again once the message closed). The field stands
        // as a refused save leaves it, its whole text selected for what is typed next (the leaving
        // may have rewritten it since), and its box does not see this leaving, which would drop
        // the selection and hide the caret.
        auto* campo = static_cast<QWidget*>(objeto);
        if (campo->window()->focusWidget() != campo) return false;
        if (FormataCampos* c = form_.txtCampoTab(indice)) c->SetFocus();
        return true;
    }

private:
    // Sees, over the whole program, the focus come into a control while a field waits.
    class Volta : public QObject {
    public:
        explicit Volta(FiltroSaida& filtro) : filtro_(filtro) {}
        bool eventFilter(QObject* objeto, QEvent* evento) override {
            return evento->type() == QEvent::FocusIn && filtro_.Voltou(objeto);
        }

    private:
        FiltroSaida& filtro_;
    };

    // Activating another document window first takes the active state from this one, which then
    // clears the focus (menu, next-window key); a click gives the focus straight to the other's
    // control, before the other window is activated.
    bool ParaOutraJanela() const {
        QMdiSubWindow* sub = Abridores::SubJanela(&form_);
        if (!sub) return false;
        QWidget* destino = QApplication::focusWidget();
        if (!destino) return !(sub->windowState() & Qt::WindowActive);
        QMdiSubWindow* outra = Abridores::SubJanela(destino);
        return outra && outra != sub;
    }
    // A press on this window's own frame (its title bar, its close button) gives the focus to
    // the frame, which hands it back to the field at once; Tab from the form's last control also
    // passes through the frame, and that is a leaving.
    bool NaPropriaMoldura() const {
        QMdiSubWindow* sub = Abridores::SubJanela(&form_);
        return sub && QApplication::focusWidget() == sub;
    }
    // A press on the main window's Cancel discards what the field holds: leaving it would check
    // it, and in a form that saves on leaving, store what is being cancelled.
    static bool NoCancela() {
        const QWidget* destino = QApplication::focusWidget();
        return destino && ctx().shell && ctx().shell->BotoesSalvaCancela().value(1) == destino;
    }
    // The field is left only when the focus comes into another control of this form.
    void Espera(QObject* campo, int indice) {
        deixado_ = qobject_cast<QWidget*>(campo);
        indiceDeixado_ = indice;
        qApp->installEventFilter(&volta_);
    }
    void Solta() {
        deixado_ = nullptr;
        qApp->removeEventFilter(&volta_);
    }
    // True when the control must not take the focus: the question put it back in the field.
    bool Voltou(QObject* objeto) {
        auto* w = qobject_cast<QWidget*>(objeto);
        // The form itself and its window's frame pass the focus on to a control.
        if (!w || w != QApplication::focusWidget() || !form_.isAncestorOf(w) || form_.descarregado_)
            return false;
        const QPointer<QWidget> campo = deixado_;
        const int indice = indiceDeixado_;
        Solta();
        if (!campo || w == campo || campo->isAncestorOf(w) || form_.vgPriVez()) return false;
        form_.CampoSaiu(indice);
        return QApplication::focusWidget() != w;
    }

    ModeloCadastro& form_;
    Volta volta_;
    QPointer<QWidget> deixado_;
    int indiceDeixado_ = 0;
};

} // namespace zorv
