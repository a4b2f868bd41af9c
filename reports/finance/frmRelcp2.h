#pragma once
#include "RelatorioFinanceiro.h"

namespace zorv {

// Payables by supplier: the accounts of a range of supplier names, of one situation or of
// all, grouped by the name stored on the payable.
class frmRelcp2 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcp2(QWidget* parent = nullptr);
    ~frmRelcp2() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void IniciaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    const TabelasFinanceiras& Tabelas() const override;
    QVariant ChaveGrupo() override;
    bool LinhaPassa() override;
};

} // namespace zorv
