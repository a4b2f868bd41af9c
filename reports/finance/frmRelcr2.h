#pragma once
#include "ReceberPorData.h"

namespace zorv {

// Receivables by issue date.
class frmRelcr2 : public ReceberPorData {
    Q_OBJECT
public:
    explicit frmRelcr2(QWidget* parent = nullptr);
    ~frmRelcr2() override;
};

} // namespace zorv
