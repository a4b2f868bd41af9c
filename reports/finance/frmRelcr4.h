#pragma once
#include <memory>
#include <optional>

#include "RelatorioFinanceiro.h"

namespace zorv {

class GRecordSet;

// The complete sheet of every receivable of one situation: a framed block with its data, its
// late interest, what it still owes and the total due, then its settlements in entry order;
// the closing band sums debt, interest and both.
class frmRelcr4 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcr4(QWidget* parent = nullptr);
    ~frmRelcr4() override;

    // The current receivable's late interest as text ("0" when nothing is due).
    QString CalculaJurosAtraso();
    // The settlements, in "Conta receber+lançamento" order; null until first used.
    GRecordSet* vgRsBaixas() const { return baixas_.get(); }

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;
    double LarguraPaginaMm() const override { return 196.9841; }
    QVariant Valor(const QString& origem) override;
    GRecordSet* Fonte(const QString& prefixo) override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void IniciaProprios() override;
    void CampoProprioFocado(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    int NumeroTotais() const override { return 3; }
    bool TemGrupos() const override { return false; }
    QList<QVariant> ValoresLinha() override;
    void DesenhaCabecalhoPagina() override;
    void DesenhaCabecalhoGrupo() override {}
    void DesenhaLinhaConta(double y) override;
    void DesenhaSubBanda() override;
    void DesenhaRodapeGrupo() override {}
    void DesenhaFechamento() override;
    double EspacoFechamento() override;

private:
    // Positions the settlements on the current receivable's first; false when it has none.
    bool PosicionaBaixas();

    std::unique_ptr<GRecordSet> baixas_;
    std::optional<Dinheiro> juros_;
};

} // namespace zorv
