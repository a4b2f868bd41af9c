#pragma once
#include "RelatorioFinanceiro.h"

namespace zorv {

// Paid payables: the accounts settled in a period (a situation that begins with "PAGO"),
// grouped by settlement date, each on two lines: its identification with the amount due,
// then the settlement's amounts.
class frmRelcp3 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcp3(QWidget* parent = nullptr);
    ~frmRelcp3() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    const TabelasFinanceiras& Tabelas() const override;
    QVariant ChaveGrupo() override;
    QList<QVariant> ValoresLinha() override;
    void DesenhaLinhaConta(double y) override;
    void DesenhaRodapeGrupo() override;
};

} // namespace zorv
