#include "SelecaoAoClicar.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>

#include "FiltroAplicacao.h"

namespace zorv {

namespace {

const char* const kSelecaoPropria = "zorvSelecaoPropria";

// The text box a widget that takes the focus types into: itself, or the box inside a spin box
// or an editable combo box.
QLineEdit* CaixaDeTexto(QObject* objeto) {
    if (auto* e = qobject_cast<QLineEdit*>(objeto)) return e;
    if (auto* c = qobject_cast<QComboBox*>(objeto)) return c->isEditable() ? c->lineEdit() : nullptr;
    if (qobject_cast<QAbstractSpinBox*>(objeto))
        return static_cast<QWidget*>(objeto)->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

class VigiaSelecao : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(evento)->reason() == Qt::MouseFocusReason) {
                QLineEdit* caixa = CaixaDeTexto(objeto);
                if (caixa && !caixa->isReadOnly() && !objeto->property(kSelecaoPropria).toBool() &&
                    !caixa->property(kSelecaoPropria).toBool()) {
                    caixa_ = caixa;
                    dono_ = static_cast<QWidget*>(objeto);
                }
            }
            break;
        case QEvent::FocusOut:
            if (objeto == dono_) Esquece();
            break;
        case QEvent::MouseButtonRelease:
            // The release of the click that brought the focus: the press has placed the caret; a
            // drag keeps what it selected, and the next click places the caret.
            if (caixa_ && (objeto == caixa_ || objeto == dono_)) {
                if (!caixa_->hasSelectedText()) caixa_->selectAll();
                Esquece();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Esquece() {
        caixa_ = nullptr;
        dono_ = nullptr;
    }

    QPointer<QLineEdit> caixa_;
    QPointer<QWidget> dono_;
};

} // namespace

void SelecionaTudoAoClicar() {
    InstalaNaAplicacao<VigiaSelecao>();
}

void SelecaoPropria(QWidget* caixa, bool propria) {
    if (caixa) caixa->setProperty(kSelecaoPropria, propria ? QVariant(true) : QVariant());
}

} // namespace zorv
