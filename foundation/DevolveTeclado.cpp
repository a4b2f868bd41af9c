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

#include "FiltroAplicacao.h"
#include "MovimentoDaPessoa.h"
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
        if ((evento->type() != QEvent::Show && evento->type() != QEvent::Hide) || evento->spontaneous() ||
            !objeto->isWidgetType())
            return false;
        auto* janela = static_cast<QWidget*>(objeto);
        if (!janela->isWindow()) return false;
        if (evento->type() == QEvent::Hide) {
            if (const auto aberto = abertos_.constFind(janela); aberto != abertos_.cend()) {
                const QPointer<QWidget> origem = aberto.value();
                abertos_.erase(aberto);
                aDevolver_ = origem;
                abertasDesde_.clear();
                // Once the routine that opened the dialog has gone on from it, as a window
                // manager would.
                QMetaObject::invokeMethod(
                    this, [this, origem] { Devolve(origem); }, Qt::QueuedConnection);
            }
        } else if (DialogoComum(janela)) {
            abertos_.insert(janela, Origem(janela));
        } else if (aDevolver_ &&
                   !(janela->windowType() == Qt::Popup || janela->windowType() == Qt::ToolTip)) {
            abertasDesde_ << janela;
        }
        return false;
    }

private:
    // The window the dialog opens over. A dialog that follows another at once opens before the
    // window that one hands back is active again: it opens over that window.
    QPointer<QWidget> Origem(QWidget* dialogo) const {
        QWidget* janela = QApplication::activeWindow();
        if (janela && janela != dialogo) return janela;
        if (aDevolver_ && aDevolver_->isVisible()) return aDevolver_;
        return dialogo->parentWidget() ? dialogo->parentWidget()->window() : nullptr;
    }

    // In the main window a keyboard left on something that takes no keys (the toolbar, whose
    // button handed it to its panel), or on the frame of the document window in use, belongs to
    // that document's own control.
    static QWidget* NoDocumento(QWidget* janela, QWidget* foco) {
        auto* area = janela->findChild<QMdiArea*>();
        QMdiSubWindow* documento = area ? area->activeSubWindow() : nullptr;
        if (!documento || (foco && foco != documento &&
                           (documento->isAncestorOf(foco) || foco->focusPolicy() != Qt::NoFocus)))
            return foco;
        QWidget* conteudo = documento->widget();
        if (!conteudo) return foco;
        if (QWidget* doDocumento = conteudo->focusWidget()) return doDocumento;
        return conteudo;
    }

    void Devolve(const QPointer<QWidget>& janela) {
        if (aDevolver_ == janela) aDevolver_.clear();
        if (!janela || !janela->isVisible()) return;
        // Another dialog open meanwhile, a window shown since or activated by the program keeps
        // the keyboard.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != janela) return;
        for (const QPointer<QWidget>& outra : std::as_const(abertasDesde_))
            if (outra && outra->isVisible()) return;
        QWidget* ativa = QApplication::activeWindow();
        if (ativa && ativa != janela) return;
        QWidget* foco = NoDocumento(janela, janela->focusWidget());
        if (foco && foco != janela->focusWidget() && foco->isVisible() && foco->isEnabled())
            MovimentoDaPessoa::Devolve(foco);
        if (!ativa) janela->activateWindow();
    }

    QHash<QObject*, QPointer<QWidget>> abertos_; // each dialog open and the window it opened over
    QPointer<QWidget> aDevolver_;                // the window a closed dialog is handing back
    QList<QPointer<QWidget>> abertasDesde_;      // windows shown since that dialog closed
};

} // namespace

void DevolveTecladoAposDialogos() {
    InstalaNaAplicacao<VigiaDialogos>();
}

} // namespace zorv
