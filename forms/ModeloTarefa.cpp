/*
 * Loads and unloads a dialog or job form. The constructor makes the form delete itself once closed
 * and binds Esc to closing its frame. Carrega keeps vgPriVez set while it sets the caption, builds
 * the tooltips, runs the form's Inicia and restores the saved layout, and any GErro goes to the
 * error box. closeEvent runs the unload steps only once.
 */
#include "ModeloTarefa.h"

#include <QCloseEvent>
#include <QShortcut>

#include "Abridores.h"
#include "Ampulheta.h"
#include "CicloForm.h"
#include "ComandosCadastroInterno.h"
#include "DBox.h"
#include "GErro.h"
#include "Recursos.h"
#include "cTooltips.h"

namespace zorv {

ModeloTarefa::ModeloTarefa(int formId, int textoTitulo, QWidget* parent)
    : QWidget(parent), vgFormID_(formId), textoTitulo_(textoTitulo) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setContext(Qt::WidgetWithChildrenShortcut);
    // Esc pressed in the form or any child control closes the frame, with no question asked.
    connect(esc, &QShortcut::activated, this, [this] { Abridores::Moldura(this)->close(); });
}

ModeloTarefa::~ModeloTarefa() = default;

void ModeloTarefa::Carrega() {
    Ampulheta ampulheta;
    vgPriVez_ = kVerdadeiro;
    vgSituacao_ = SitVendo;
    try {
        setWindowTitle(CarregaResString(textoTitulo_));
        vgTooltips_ = std::make_unique<cTooltips>();
        vgTooltips_->Create();
        Inicia();
        // The place and size it was closed at, as every window.
        AjustaForm(this);
    } catch (const GErro& e) {
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(e.Numero());
        caixa.FunctionName(QStringLiteral("Form_Load"));
        caixa.Origem = QString::number(vgFormID_) + QStringLiteral(" - ") + windowTitle();
        caixa.Show();
    }
    // Cleared even after a caught error, so the form then behaves as loaded.
    vgPriVez_ = kFalso;
}

void ModeloTarefa::closeEvent(QCloseEvent* evento) {
    // A second close event skips FinalizaForm and Finaliza, since the form's resources are already
    // released.
    if (!finalizado_) {
        finalizado_ = true;
        Ignora([this] { FinalizaForm(this); });
        Ignora([this] { Finaliza(); });
        vgTooltips_.reset();
    }
    // The close is always accepted, so WA_DeleteOnClose then destroys the form.
    evento->accept();
}

} // namespace zorv
