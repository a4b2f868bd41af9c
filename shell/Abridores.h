#pragma once
#include <QString>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace zorv {

// The ways the main window brings a form up. Forms come from RegistroForms by name; a form
// that is already open is only brought forward.
class Abridores {
public:
    explicit Abridores(QMdiArea* area) : area_(area) {}

    // The open form of that name inside the document area; null when none is.
    QWidget* FormAberto(const QString& nome) const;
    // Opener R (record forms and dialogs): restored when minimised, else shown; then focused.
    // A form that fails to open is reported in the error box and the program goes on.
    QWidget* AbreRegistro(const QString& nome);
    // Opener P (report windows): the report window, or its preview when that is what shows.
    QWidget* AbreRelatorio(const QString& nome);
    // Opener T (tool windows): restored or shown, without taking the focus.
    QWidget* AbreFerramenta(const QString& nome);
    // A modal dialog: shown and waited for, then destroyed.
    void AbreModal(const QString& nome);
    // Job J: created, run through ProssegueExecucao, destroyed.
    void ExecutaTarefa(const QString& nome);

    // Loads the form (an open one as it is) without showing it, so that its caller can set it up
    // before an opener shows it; a failure is reported when relataErro, else raised.
    QWidget* Carrega(const QString& nome, bool relataErro);

    // Puts a form in a document window of the area, closed with it and sized to show it whole.
    static QMdiSubWindow* PoeNaArea(QMdiArea* area, QWidget* form);
    static QMdiSubWindow* SubJanela(QWidget* form);
    // The frame the user moves and sizes: the document window around a form, else the form.
    static QWidget* Moldura(QWidget* form);
    // Restored when minimised, else shown.
    static void RestauraOuMostra(QWidget* form);
    // Activates the form's window and gives it the focus; a form just made (`novo`) takes it on
    // itself.
    static void Foca(QWidget* form, bool novo = false);

private:
    QMdiArea* area_;
};

// Shows a failure to open a form in the error box.
void RelataFalhaAbertura(const QString& nome);

} // namespace zorv
