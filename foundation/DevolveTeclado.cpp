#include "DevolveTeclado.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QHash>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>

#include "frmMsgErros.h"

namespace zorv {

namespace {

// The dialogs that hand the keyboard back: they never place it themselves when they close.
bool DialogoComum(const QObject* o) {
    return qobject_cast<const QMessageBox*>(o) || qobject_cast<const QFileDialog*>(o) ||
           qobject_cast<const QColorDialog*>(o) || qobject_cast<const QFontDialog*>(o) ||
           qobject_cast<const QAbstractPrintDialog*>(o) || qobject_cast<const QPageSetupDialog*>(o) ||
           qobject_cast<const QInputDialog*>(o) || qobject_cast<const frmMsgErros*>(o);
}

class VigiaDialogos : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        switch (evento->type()) {
        case QEvent::WindowActivate:
            // The window system has given the activation to a window: what was handed back is done.
            devolvida_ = {};
            break;
        case QEvent::Show:
            if (!evento->spontaneous() && DialogoComum(objeto) && static_cast<QWidget*>(objeto)->isWindow())
                abertos_.insert(objeto, Origem(static_cast<QWidget*>(objeto)));
            break;
        case QEvent::Hide:
            if (!evento->spontaneous())
                if (const auto aberto = abertos_.constFind(objeto); aberto != abertos_.cend()) {
                    const Lugar lugar = aberto.value();
                    abertos_.erase(aberto);
                    Devolve(lugar);
                }
            break;
        default: break;
        }
        return false;
    }

private:
    struct Lugar {
        QPointer<QWidget> janela;
        QPointer<QWidget> foco;
    };

    // The window the dialog opens over and where its keyboard is. A dialog that follows another
    // at once opens before the window system has activated the window given back: it is that one.
    Lugar Origem(QWidget* dialogo) const {
        QWidget* janela = QApplication::activeWindow();
        if (janela == dialogo) janela = nullptr;
        if (!janela && devolvida_.janela && devolvida_.janela->isVisible()) return devolvida_;
        if (!janela && dialogo->parentWidget()) janela = dialogo->parentWidget()->window();
        if (!janela) return {};
        QWidget* foco = janela->isActiveWindow() ? QApplication::focusWidget() : janela->focusWidget();
        return {janela, NoDocumento(janela, foco)};
    }

    // In the main window a keyboard left on something that takes no keys (the toolbar, whose
    // button handed it to its panel) belongs to the document window in use.
    static QWidget* NoDocumento(QWidget* janela, QWidget* foco) {
        auto* area = janela->findChild<QMdiArea*>();
        QMdiSubWindow* documento = area ? area->activeSubWindow() : nullptr;
        if (!documento || (foco && (documento->isAncestorOf(foco) || foco->focusPolicy() != Qt::NoFocus)))
            return foco;
        if (QWidget* doDocumento = documento->focusWidget()) return doDocumento;
        return documento->widget() ? documento->widget() : foco;
    }

    void Devolve(const Lugar& lugar) {
        if (!lugar.janela || !lugar.janela->isVisible()) return;
        // Another dialog still open keeps the keyboard until it closes in turn.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != lugar.janela) return;
        lugar.janela->activateWindow();
        if (lugar.foco && lugar.foco->window() == lugar.janela && lugar.foco->isVisible() && lugar.foco->isEnabled())
            lugar.foco->setFocus(Qt::ActiveWindowFocusReason);
        devolvida_ = lugar;
    }

    QHash<QObject*, Lugar> abertos_;
    Lugar devolvida_; // handed back, not yet activated by the window system
};

} // namespace

void DevolveTecladoAposDialogos() {
    static QPointer<VigiaDialogos> vigia;
    if (vigia || !qApp) return;
    vigia = new VigiaDialogos(qApp);
    qApp->installEventFilter(vigia);
}

} // namespace zorv
