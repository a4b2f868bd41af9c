#include "AtalhosFechamento.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "Contexto.h"
#include "FiltroAplicacao.h"
#include "GListV.h"
#include "ServicosShell.h"

namespace zorv {

namespace {

bool TeclaEsc(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_Escape && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool TeclaCtrlF4(const QKeyEvent& tecla) {
    return tecla.key() == Qt::Key_F4 && (tecla.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// A grid between the control and the frame is editing a row (or has a typed key waiting to
// start the edit).
bool GradeEditando(QWidget* alvo, const QWidget* moldura) {
    const GListV* grade = GListV::DoControle(alvo, moldura);
    return grade && (grade->Status() != 1 || grade->PreEditing());
}

QList<QPointer<AtalhosFechamento>>& Regras() {
    static QList<QPointer<AtalhosFechamento>> regras;
    return regras;
}

// Ctrl+F4 typed on the main window's own controls (the toolbar, where its buttons leave the
// keyboard) is the document window in use's, as in any multiple-document program: it goes on as
// if typed in that window's form.
QWidget* AlvoDoFechamento(QWidget* alvo) {
    for (const QPointer<AtalhosFechamento>& r : std::as_const(Regras())) {
        auto* area = r ? qobject_cast<QMdiArea*>(r->parent()) : nullptr;
        if (!area || area->window() != alvo->window()) continue;
        for (QWidget* w = alvo; w && !w->isWindow(); w = w->parentWidget())
            if (qobject_cast<QMdiSubWindow*>(w)) return alvo;
        QMdiSubWindow* emUso = area->activeSubWindow();
        return emUso && emUso->widget() ? emUso->widget() : alvo;
    }
    return alvo;
}

// The one filter: a closing key goes to the rule of the innermost window around the control it
// reaches, within that control's own window; the document area's rule comes last.
class VigiaFechamento : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress && evento->type() != QEvent::ShortcutOverride) return false;
        const auto& tecla = *static_cast<QKeyEvent*>(evento);
        const bool esc = TeclaEsc(tecla);
        if (!(esc || TeclaCtrlF4(tecla)) || !objeto->isWidgetType()) return false;
        QWidget* alvo = static_cast<QWidget*>(objeto);
        if (!esc) alvo = AlvoDoFechamento(alvo);
        const auto [regra, moldura] = Regra(alvo, esc);
        if (!moldura) return false;
        // Claimed here, so the key comes back as a key press and no shortcut of the frame or of a
        // control takes it first.
        if (evento->type() == QEvent::ShortcutOverride) {
            evento->accept();
            return true;
        }
        // Esc ends a grid's row edit; Ctrl+F4 closes the window all the same, whose close asks
        // about the typed row as about any change pending.
        if (esc && GradeEditando(alvo, moldura)) return false;
        if (ctx().shell && ctx().shell->Ocupado()) return true;
        regra->Fecha(moldura);
        return true;
    }

private:
    static std::pair<AtalhosFechamento*, QWidget*> Regra(QWidget* alvo, bool esc) {
        Regras().removeAll(nullptr);
        AtalhosFechamento* daArea = nullptr;
        for (QWidget* w = alvo; w; w = w->parentWidget()) {
            for (const QPointer<AtalhosFechamento>& r : std::as_const(Regras())) {
                if (r->parent() != w) continue;
                if (qobject_cast<QMdiArea*>(w)) {
                    daArea = r;
                } else if (QWidget* moldura = r->Moldura(alvo, esc)) {
                    return {r, moldura};
                }
            }
            if (w->isWindow()) break;
        }
        if (daArea)
            if (QWidget* moldura = daArea->Moldura(alvo, esc)) return {daArea, moldura};
        return {nullptr, nullptr};
    }
};

void Vigia() {
    InstalaNaAplicacao<VigiaFechamento>();
}

} // namespace

AtalhosFechamento::AtalhosFechamento(QWidget* janela, std::function<void()> fecha, Onde onde)
    : QObject(janela), janela_(janela), fecha_(std::move(fecha)), onde_(std::move(onde)) {
    Regras() << this;
    Vigia();
}

AtalhosFechamento::AtalhosFechamento(QMdiArea* area) : QObject(area), area_(area) {
    Regras() << this;
    Vigia();
}

QWidget* AtalhosFechamento::Moldura(QWidget* alvo, bool esc) const {
    if (area_) {
        if (esc) return nullptr;
        for (QWidget* w = alvo; w && !w->isWindow(); w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w); sub && sub->mdiArea() == area_) return sub;
        return nullptr;
    }
    if (!janela_ || (onde_ && !onde_(alvo))) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(janela_->parentWidget())) return sub;
    return janela_;
}

void AtalhosFechamento::Fecha(QWidget* moldura) const {
    if (fecha_)
        fecha_();
    else
        moldura->close();
}

} // namespace zorv
