#pragma once
#include "ReceberPorData.h"

namespace zorv {

// Receivables by due date.
class frmRelcr1 : public ReceberPorData {
    Q_OBJECT
public:
    explicit frmRelcr1(QWidget* parent = nullptr);
    ~frmRelcr1() override;
};

} // namespace zorv
