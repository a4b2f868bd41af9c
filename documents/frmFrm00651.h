#pragma once
#include "ModeloTarefa.h"

namespace zorv {

// The totals job: rebuilds the three totals of every service order from its items, in one
// transaction, then shows its message and unloads itself.
class frmFrm00651 : public ModeloTarefa {
    Q_OBJECT
public:
    explicit frmFrm00651(QWidget* parent = nullptr);

    void ProssegueExecucao() override;

    // True when the last run failed.
    bool vgCancelou = false;
};

// Registers the job under its name, so the menu entry "&Atualiza totais das OS" runs it.
void RegistraTotaisOS();

} // namespace zorv
