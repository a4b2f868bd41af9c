#pragma once
#include <span>

#include "RelatorioFinanceiro.h"

namespace zorv {

// The receivables of a period by one of their dates (due or issue), of one situation or of
// all, grouped by that date, each with its value and its debt, both summed per group and
// overall. The two windows differ in the date and in a few places of their layout.
class ReceberPorData : public RelatorioFinanceiro {
    Q_OBJECT
public:
    // What one window gives: its date column and its layout tables.
    struct Desenho {
        const char* coluna;
        std::span<const ElementoLayout> colunas, pagina, grupo, linha, rotuloRodape, fechamento;
    };

    ReceberPorData(int recursoBase, int formId, const Desenho& desenho, QWidget* parent = nullptr);
    ~ReceberPorData() override;

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;
    double LarguraPaginaMm() const override { return 196.9841; }

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void IniciaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    int NumeroTotais() const override { return 2; }
    QVariant ChaveGrupo() override;
    bool LinhaPassa() override;
    QList<QVariant> ValoresLinha() override;
    void DesenhaCabecalhoPagina() override;
    void DesenhaCabecalhoGrupo() override;
    void DesenhaLinhaConta(double y) override;
    void DesenhaRodapeGrupo() override;
    void DesenhaFechamento() override;

private:
    int recurso_;
    Desenho desenho_;
};

} // namespace zorv
