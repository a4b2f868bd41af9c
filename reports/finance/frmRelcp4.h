#pragma once
#include "RelatorioFinanceiro.h"

namespace zorv {

// Overdue payables: the open accounts due before today, grouped by due date, each group's
// heading drawn as one band with its first account.
class frmRelcp4 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcp4(QWidget* parent = nullptr);
    ~frmRelcp4() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;

    const BandasFinanceiras& Bandas() const override;
    const TabelasFinanceiras& Tabelas() const override;
    QVariant ChaveGrupo() override;
};

} // namespace zorv
