#pragma once
#include "RelatorioPeriodo.h"

namespace zorv {

// "OS realizadas por período": the service orders entered within the period, grouped by the
// month of entry, one line per order with its parts, services, net total and discount, a
// subtotal per month and the grand total.
class frmRel00607 : public RelatorioPeriodo {
    Q_OBJECT
public:
    explicit frmRel00607(QWidget* parent = nullptr);
    ~frmRel00607() override;

    // The listing's statement without its period.
    static QString SQLSemPeriodo();

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override { return QStringLiteral("SELECT TOP 1") + SQLSemPeriodo().mid(6); }
    double LarguraPaginaMm() const override { return 286.8078; }
    double AlturaPaginaMm() const override { return 196.9841; }
    double LimiteInferior() const override { return 196; }
    QVariant Valor(const QString& origem) override;
    void IniciaContinuacao() override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    void DesenhaFimDados() override;

private:
    // The four amounts of a footer line (parts, services, net, discount) under its label.
    void LinhaTotais(const char* rotulo, const char* atributos, const std::array<Dinheiro, 4>& v,
                     double xDesconto, const char* atributosDesconto);

    // The month's sums (parts, services, net, discount); the grand ones are the running values.
    std::array<Dinheiro, 4> mes_{};
    Dinheiro desconto_;
    double folga_ = 0;
};

} // namespace zorv
