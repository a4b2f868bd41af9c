#pragma once
#include <QHash>
#include <QMdiArea>
#include <QPointer>

#include "cFormBG.h"

class QMdiSubWindow;

namespace zorv {

// The main window's client area, behind the child forms: the texture and watermark of its
// background painter over the application-workspace colour. A document window lives as long as
// its form and stays inside the area: when the form closes itself (its own button, Esc, the end
// of its work) or goes away, its window closes too; a window shown lies inside the area, as far
// as its form's least size allows. What lies past the area is reached through its scroll bars.
// A window that closes or is minimised hands the activation and the keyboard to the window in
// front that is not minimised, also when it goes while holding the keyboard (a dialog of the area
// closed by its own key or button), which leaves no window of the area in use; a minimised window
// takes them only by the person's choice (a click on its icon, Ctrl+F6, Ctrl+Tab, the menu) or
// when no other is open. A window brought back (by the menu, by another one closing, by a
// click on its title bar) gives the keyboard back to the control the person left it on, whatever
// control Qt restores. The access keys of a document window's buttons press them, before
// any menu of the main window that marks the same letter.
class GAreaMDI : public QMdiArea {
    Q_OBJECT
public:
    explicit GAreaMDI(QWidget* parent = nullptr);
    ~GAreaMDI() override;

    cFormBG& Fundo() { return fundo_; }

    // The document window inside its area: moved in, and shrunk to the area when it is larger
    // (never below the least size of its frame and form, so a larger one starts at the area's
    // top-left corner). Maximised and minimised windows are left as they are.
    static void MantemNaArea(QMdiSubWindow* janela);

    // The document window in front: the active one, else the one shown on top that is not
    // minimised, else the minimised one on top.
    QMdiSubWindow* JanelaNaFrente() const;

    // The least room the area asks of the main window: that of a minimised window, whatever its
    // document windows need (they are kept inside the area, or scrolled to), so that a large one
    // never widens the main window past the screen.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // The form of the document window that holds the control; null outside this area's windows.
    QWidget* DocumentoDe(QWidget* controle) const;
    // The window shown on top that is not minimised, else the minimised one on top.
    QMdiSubWindow* JanelaDeCima() const;
    // Once a window has gone or been minimised: the window in front that is not minimised is the
    // one in use, and when the keyboard is left on nothing shown in the main window in use, it
    // gets it, on its own control.
    void DevolveTeclado();
    // Where the keyboard lands in a document window: the control the person put it on is kept;
    // one a window coming back restored instead is corrected.
    void FocoMudou(QWidget* antes, QWidget* agora);
    // A document window about to be activated: a window coming back.
    void Ativando();
    QMdiSubWindow* JanelaDe(QWidget* controle) const;
    cFormBG fundo_;
    QHash<QMdiSubWindow*, QPointer<QWidget>> ultimoControle_;
    QPointer<QMdiSubWindow> voltando_; // the window being activated now
};

} // namespace zorv
