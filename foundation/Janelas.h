#pragma once
#include <QString>
#include <QtGlobal>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace zorv {

// True when a form of that object name (exact comparison) is open: a top-level window or a
// child form inside the main window's document area.
bool FormCarregado(const QString& nome);

// Centres a form that is neither minimised nor maximised: the main window in the screen's
// work area, a child form (inside a QMdiSubWindow) in the document area of the main
// window, any other window on its screen.
void CentralizaForm(QWidget* form);

// Moves the focus as the Tab key (9) does, backwards with comShift, among the controls of
// the form that holds the focus. No key is synthesised; other key codes do nothing.
void PressionaTecla(int codigoTecla, bool comShift = false);

// The program's printer, which printing and the printer set-up share for the whole run.
QPrinter& ImpressoraPrograma();
// Lets the user choose the printer and the orientation of the program's printer; cancelling
// leaves it as it was.
void ConfiguraImpressora();
// True when the system knows at least one printer.
bool TemImpressora();

// How ConfiguraImpressora runs its dialog (true = accepted); tests put their own in place.
// Returns the previous one; null restores the modal dialog.
using ExecutaDialogoImpressora = bool (*)(QPrintDialog& dialogo);
ExecutaDialogoImpressora DefineDialogoImpressora(ExecutaDialogoImpressora executa);

// Waits the given seconds while pending events run (timers, clicks), on a monotonic clock.
// A wait that starts inside another one does not run events again: it only lets the time
// pass. Zero or less returns at once.
void Espera(double segundos);

// The clock Espera reads and the way it passes time; tests put a controlled one in place.
class RelogioEspera {
public:
    virtual ~RelogioEspera() = default;
    virtual qint64 Milissegundos() = 0; // monotonic
    // Lets at most `ms` milliseconds pass, running pending events when comEventos.
    virtual void Aguarda(qint64 ms, bool comEventos) = 0;
};
// Returns the previous clock; null restores the real one.
RelogioEspera* DefineRelogioEspera(RelogioEspera* relogio);

} // namespace zorv
