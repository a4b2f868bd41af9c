#pragma once
#include <optional>

#include "RelatorioFinanceiro.h"

namespace zorv {

// Receivables by customer: the accounts of one situation and of a range of customer names,
// grouped by the name, each with its late interest; value, debt and interest summed per
// customer and overall.
class frmRelcr3 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcr3(QWidget* parent = nullptr);
    ~frmRelcr3() override;

    QString vgClienteInicial, vgClienteFinal;

    // The late interest of the current row (the reports' rule, today as reference); nothing
    // when the company has no rate.
    std::optional<Dinheiro> CalculaJurosAtraso();

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;
    double LarguraPaginaMm() const override { return 196.9841; }
    QVariant Valor(const QString& origem) override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    int NumeroTotais() const override { return 3; }
    QVariant ChaveGrupo() override;
    QList<QVariant> ValoresLinha() override;
    void DesenhaCabecalhoPagina() override;
    void DesenhaCabecalhoGrupo() override;
    void DesenhaLinhaConta(double y) override;
    void DesenhaRodapeGrupo() override;
    void DesenhaFechamento() override;

private:
    std::optional<Dinheiro> juros_;
};

} // namespace zorv
