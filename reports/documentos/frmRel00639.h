#pragma once
#include "RelatorioDocumento.h"

namespace zorv {

// One element of the two-copy page: its text or origin, y, x, attributes and mask for the
// left copy [0] and the right copy [1].
struct ElementoDuasVias {
    const char* texto[2];
    const char* origem;
    double y[2], x[2];
    const char* atributos[2];
    const char* mascara[2];
};

// The service order in two copies side by side on a landscape page: the head, items,
// totals line and payment conditions in both, and the footer text in the right copy.
class frmRel00639 : public RelatorioDocumento {
    Q_OBJECT
public:
    explicit frmRel00639(QWidget* parent = nullptr);
    ~frmRel00639() override;

    static constexpr double kLimite = 196;

protected:
    QString SQLBase() const override { return QStringLiteral("SELECT * FROM [Ordem de serviço]"); }
    void PosicionaRelacoes() override;
    bool RegistroEmPaginaNova() const override { return true; }
    double LarguraPaginaMm() const override { return 286.8078; }
    double AlturaPaginaMm() const override { return 196.9841; }
    double LimiteInferior() const override { return kLimite; }
    FonteSaida FonteBase() const override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    GRecordSet* Fonte(const QString& prefixo) override;
    QVariant Valor(const QString& origem) override;
    QList<GRecordSet*> RecordsetsLinhas() const override { return {itens_.get(), pagamentos_.get()}; }

private:
    void DesenhaDuasVias(std::span<const ElementoDuasVias> tabela, double base);
    // A page break inside the order: the rows go on below the frame.
    void Continua();
    void CabecalhoPagamento();
    void DesenhaRodape();

    std::unique_ptr<GRecordSet> clientes_, veiculos_, itens_, pagamentos_;
    bool temCliente_ = false, temVeiculo_ = false;
    bool itensNaPagina_ = false, cabecalhoPagamento_ = false;
};

} // namespace zorv
