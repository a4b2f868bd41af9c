#pragma once
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QMdiSubWindow;
class QPrintDialog;
class QPrinter;
class QWidget;

namespace zorv {

class ArquivoAtomico;

// True when a form of that object name (exact comparison) is open: a top-level window or a
// child form inside the main window's document area.
bool FormCarregado(const QString& nome);

// The document window that holds the widget (or is it), null outside any.
QMdiSubWindow* SubJanelaDe(QWidget* w);

// Centres a form that is neither minimised nor maximised: the main window in the screen's
// work area, a child form (inside a QMdiSubWindow) in the document area of the main
// window, any other window on its screen.
void CentralizaForm(QWidget* form);

// The width a window needs for its title bar to show the title whole: the title in the bold
// font of title bars and the room of the bar's icon and buttons.
int LarguraDoTitulo(const QString& titulo);
// Widens the window, through its layout when it has one, to LarguraDoTitulo of its title.
void AlargaAoTitulo(QWidget& janela);

// Makes a control that a click focuses a Tab stop or not; a control that takes no focus at all
// is left so.
void ParadaTab(QWidget* controle, bool parada);
// Every list of the program (list, tree, table) is a Tab stop only while it holds an item: an
// empty one has nothing for the keys and nothing to show the focus on. Installed once on the
// application.
void ListasVaziasForaDoTab();

// Moves the focus as the Tab key (9) does, backwards with comShift, among the controls of
// the form that holds the focus. No key is synthesised; other key codes do nothing.
void PressionaTecla(int codigoTecla, bool comShift = false);

// The program's printer, which printing and the printer set-up share for the whole run. With
// no system printer it writes PDF files, whose name each job asks when it starts.
QPrinter& ImpressoraPrograma();
// The margins, in millimetres, of the printable area a page is drawn in: the system's default
// printer's, else 6.35 mm on every side. The PDF printer and the preview's page take them.
QMarginsF MargensImpressao();
// Lets the user choose the printer and the orientation of the program's printer; cancelling
// leaves it as it was. Without a system printer it says that prints go to PDF files.
void ConfiguraImpressora();
// True when the system knows at least one printer.
bool TemImpressora();

// One job on the program's printer, from its start to its end. A PDF printer without a file
// asks for one (the job's caption suggests it) and forgets it again when the job ends, so the
// next job asks anew; `Iniciado` is false when the user named none, or when the file cannot be
// written (a file of the live database, a folder that takes no file: the user is told why). The
// dialog and the messages stand over the window the print was asked from. A job of text pages
// (`texto`) may also be named a plain text file (.txt).
//
// A printer that writes a file writes it beside the name, under a new file of its own, which
// takes the name only when the job ended whole (ConcluiArquivoImpressao): a failed or cancelled
// job leaves what stood under the name as it was, and nothing beside it. The paper, orientation
// and copies a job sets last as long as the job: when it ends, the program's printer (a new one,
// if the job's replaced it) has again the set-up the person left.
class TrabalhoImpressao {
public:
    explicit TrabalhoImpressao(const QString& titulo, bool texto = false);
    ~TrabalhoImpressao();
    TrabalhoImpressao(const TrabalhoImpressao&) = delete;
    TrabalhoImpressao& operator=(const TrabalhoImpressao&) = delete;
    bool Iniciado() const { return iniciado_; }
    // The file the job's pages go to (the name asked or the printer's own), empty when they go
    // to a printer.
    QString Arquivo() const { return arquivo_; }

private:
    friend QString ConcluiArquivoImpressao(QPrinter& impressora);
    friend void DescartaArquivoImpressao(QPrinter& impressora);

    // Asks the PDF file's name; false when the user named none.
    bool PerguntaArquivo(const QString& titulo, bool texto);
    // The job's new file when `impressora` is writing it, else null.
    ArquivoAtomico* NovoDe(const QPrinter& impressora) const;

    bool iniciado_ = true;
    bool perguntado_ = false; // the name was asked by this job, and is forgotten at its end
    QString arquivo_;
    std::unique_ptr<ArquivoAtomico> novo_; // the file the printer writes, until it takes the name
    QPageLayout papel_;
    int copias_ = 1;
    TrabalhoImpressao* anterior_;
};

// After the last page of a job on the program's printer: a file the printer wrote for a job
// takes its name when whole (it ends with the PDF writer's end-of-file line); otherwise it goes
// (the PDF writer does not tell a failed write: a full disk, a file size limit), the printer is
// replaced by a new one set up alike (its PDF writer writes nothing more once a write failed),
// and the reason is answered, naming the file. Empty when the job is whole, went to a printer or
// wrote to what is not a plain file. A file the printer wrote by its name outside a job is
// removed when not whole.
QString ConcluiArquivoImpressao(QPrinter& impressora);
// A job given up (cancelled) before its end: the file the printer writes for it never takes its
// name; outside a job the file at the printer's name goes.
void DescartaArquivoImpressao(QPrinter& impressora);

// How a job asks the PDF file's name: given the suggested path, it answers the chosen one,
// empty when the user cancels. Tests put their own in place; null restores the file dialog.
using PerguntaArquivoPdf = std::function<QString(const QString& sugestao)>;
void DefinePerguntaArquivoPdf(PerguntaArquivoPdf pergunta);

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
