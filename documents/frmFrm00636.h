#pragma once
#include "ModeloTarefa.h"

namespace zorv {

// The stock balance job: one pass over every movement, in one transaction, writing the
// running balance of each (SaldoEstoque). Loaded, run once and unloaded by its menu entry.
class frmFrm00636 : public ModeloTarefa {
    Q_OBJECT
public:
    static constexpr int kFormID = 636;
    static constexpr int kTitulo = 25180;
    static constexpr int kConcluido = 25182;

    explicit frmFrm00636(QWidget* parent = nullptr);

    // Runs the job; on return the form has unloaded itself. A failure shows the error box,
    // sets vgCancelou and rolls every balance back.
    void ProssegueExecucao() override;

    bool vgCancelou = false;
};

} // namespace zorv
