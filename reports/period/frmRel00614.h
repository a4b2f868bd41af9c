#pragma once
#include "RelatorioPeriodo.h"

namespace zorv {

// "Entradas por período": the incoming invoices dated within the period, one line each, and a
// closing line with the sums and the number of invoices. No groups: every page can be drawn
// alone.
class frmRel00614 : public RelatorioPeriodo {
    Q_OBJECT
public:
    explicit frmRel00614(QWidget* parent = nullptr);
    ~frmRel00614() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override { return QStringLiteral("SELECT TOP 1 * FROM [Nota de entrada]"); }
    double LarguraPaginaMm() const override { return 286.8078; }
    double AlturaPaginaMm() const override { return 196.9841; }
    double LimiteInferior() const override { return 196; }
    void IniciaContinuacao() override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    void DesenhaFimDados() override;

private:
    double folga_ = 0;
};

} // namespace zorv
