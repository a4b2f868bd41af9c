#pragma once
#include "RelatorioPeriodo.h"

namespace zorv {

// "Movimento de vendas p/grupo": the items of the orders entered within the period with their
// parts' groups; per group a heading, lines merging neighbouring items of one description,
// the group's total, and the grand total on the line of the last group's white ".".
class frmRel00623 : public RelatorioPeriodo {
    Q_OBJECT
public:
    explicit frmRel00623(QWidget* parent = nullptr);
    ~frmRel00623() override;

    // The listing's statement without its period: the items joined to their catalogue rows.
    static QString SQLSemPeriodo();

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override { return QStringLiteral("SELECT TOP 1") + SQLSemPeriodo().mid(6); }
    void IniciaContinuacao() override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    void DesenhaFimDados() override;

private:
    bool cabecalhoGrupo_ = false;
    bool linhaIniciada_ = false;
    double quantidadeLinha_ = 0;
    Dinheiro subtotalLinha_;
};

} // namespace zorv
