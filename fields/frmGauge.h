#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

class QProgressBar;

namespace zorv {

class GBotao;
class GPainel;
class cTooltips;

// The progress window of a report run: a bar, a cancel button and a caption naming the work.
// The run creates it, sets vgFrmOrigem, calls MostraGauge, polls vgQuerCancelar between pages
// and rows and calls Fecha at the end. The cancel button and Esc only ask the run to stop
// (Esc also hides the window); the window stays alive until the run has seen it, and is
// hidden, not destroyed, when the run closes it, so a run may show it again.
class frmGauge : public QWidget {
    Q_OBJECT
public:
    explicit frmGauge(QWidget* parent = nullptr);
    ~frmGauge() override;

    const int vgCaracteristica = 0;
    const int vgFormID = 16;

    // The form that runs the work; it is busy (state 5) while the gauge shows.
    QPointer<QWidget> vgFrmOrigem;
    bool vgQuerCancelar = false;
    cTooltips* vgTooltips = nullptr;

    GPainel* pan1 = nullptr;
    QProgressBar* pgb1 = nullptr;
    // The bar's Tag: records done, "|" and the record count, which a run sets for the report
    // engine to spread a page's progress over.
    QString pgb1Tag;
    GBotao* botCancela = nullptr;

    // Shows the window for a run, owned by the main window; an empty title takes the active
    // form's caption. The caption is the title followed by resource text 10040.
    void MostraGauge(const QString& titulo = QString());
    // The end of the run: the origin form back to state 1, the window hidden.
    void Fecha();

    // What a run polls: true when the user asked to stop or the window is gone with its owner.
    static bool Cancelado(const QPointer<frmGauge>& gauge) { return !gauge || gauge->vgQuerCancelar; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void AjustaAoTitulo();
    void PedeCancelamento();
    bool mostrando_ = false;
};

} // namespace zorv
