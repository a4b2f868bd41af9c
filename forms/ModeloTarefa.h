#pragma once
#include <QWidget>
#include <memory>

#include "FormContract.h"

namespace zorv {

// The frame of the dialog and job forms (no record forms): the load with the hourglass, the
// caption from its resource string, the contract values of such a form and the tooltips; the
// unload through FinalizaForm; Esc closes the form without condition. A form gives its own
// load steps in Inicia (a failure there reaches the error box as "Form_Load") and releases
// its recordsets and gauge in Finaliza; a job runs in ProssegueExecucao.
class ModeloTarefa : public QWidget, public FormContract {
    Q_OBJECT
public:
    ModeloTarefa(int formId, int textoTitulo, QWidget* parent = nullptr);
    ~ModeloTarefa() override;

    // The load; the form's constructor calls it once its controls exist.
    void Carrega();

    int vgTipo() const override { return TipoPrincipal; }
    int vgFormID() const override { return vgFormID_; }
    int vgCaracteristica() const override { return CaracOutro; }
    int vgSituacao() const override { return vgSituacao_; }
    void SetVgSituacao(int v) override { vgSituacao_ = v; }
    short vgPriVez() const override { return vgPriVez_; }
    void SetVgPriVez(short v) override { vgPriVez_ = v; }
    bool vgTemFiltro() const override { return false; }
    QString vgIdentTab() const override { return {}; }
    cTooltips* vgTooltips() const override { return vgTooltips_.get(); }

protected:
    virtual void Inicia() {}
    virtual void Finaliza() {}

    void closeEvent(QCloseEvent* evento) override;

private:
    int vgFormID_;
    int textoTitulo_;
    int vgSituacao_ = SitVendo;
    short vgPriVez_ = kVerdadeiro;
    std::unique_ptr<cTooltips> vgTooltips_;
    bool finalizado_ = false;
};

} // namespace zorv
