#pragma once
#include "RelatorioDocumento.h"

namespace zorv {

// The service order on one portrait page: the shop's header with its logo, the order's
// customer and vehicle, its items, totals and the two memo areas.
class frmRel00313 : public RelatorioDocumento {
    Q_OBJECT
public:
    explicit frmRel00313(QWidget* parent = nullptr);
    ~frmRel00313() override;

    // The items area: its first row's line and the line past which no row may start.
    static constexpr double kTopoItens = 84.65;
    static constexpr double kFundoItens = 225.3;
    static constexpr double kAlturaItem = 4.76;

protected:
    QString SQLBase() const override { return QStringLiteral("SELECT * FROM [Ordem de serviço]"); }
    void PosicionaRelacoes() override;
    bool RegistroEmPaginaNova() const override { return true; }
    FonteSaida FonteBase() const override;
    void DesenhaMoldura() override;
    void DesenhaRegistro() override;
    GRecordSet* Fonte(const QString& prefixo) override;
    QVariant Valor(const QString& origem) override;
    QList<GRecordSet*> RecordsetsLinhas() const override { return {itens_.get()}; }

private:
    void DesenhaMemos();
    void DesenhaCabecalhoOrdem();

    std::unique_ptr<GRecordSet> veiculos_, clientes_, itens_, pecas_;
    bool temVeiculo_ = false, temCliente_ = false, temPeca_ = false;
    bool primeiraLinhaPagina_ = false;
};

} // namespace zorv
