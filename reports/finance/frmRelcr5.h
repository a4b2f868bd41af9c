#pragma once
#include "RelatorioFinanceiro.h"

namespace zorv {

// Receipts: the settlement rows of the receivables dated in a period, one line each, with
// the totals of the amount paid, the interest and the discounts.
class frmRelcr5 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcr5(QWidget* parent = nullptr);
    ~frmRelcr5() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    int NumeroTotais() const override { return 3; }
    bool TemGrupos() const override { return false; }
    QList<QVariant> ValoresLinha() override;
    void DesenhaCabecalhoPagina() override;
    void DesenhaCabecalhoGrupo() override {}
    void DesenhaLinhaConta(double y) override;
    void DesenhaRodapeGrupo() override {}
    void DesenhaFechamento() override;
};

} // namespace zorv
