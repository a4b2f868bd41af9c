#pragma once
#include <QHash>
#include <memory>

#include "RelatorioFinanceiro.h"

namespace zorv {

class GRecordSet;

// Payables by due date: the accounts due in a period, of one situation or of all, grouped by
// due date with the supplier's name read from the suppliers.
class frmRelcp1 : public RelatorioFinanceiro {
    Q_OBJECT
public:
    explicit frmRelcp1(QWidget* parent = nullptr);
    ~frmRelcp1() override;

    // The supplier of the current payable; null when not yet opened.
    GRecordSet* vgRsFornecedores() const { return fornecedores_.get(); }

protected:
    QString SQLBase() const override;
    QString SQLCarga() const override;
    void PosicionaRelacoes() override;
    QVariant Valor(const QString& origem) override;
    void IniciaContinuacao() override;

    void DefineCamposProprios() override;
    void LeControlesProprios() override;
    QString ChecaProprios() override;
    void CampoProprioFocado(int indice) override;
    void CampoProprioMudou(int indice) override;

    const BandasFinanceiras& Bandas() const override;
    const TabelasFinanceiras& Tabelas() const override;
    QVariant ChaveGrupo() override;
    bool LinhaPassa() override;
    void DesenhaRodapeGrupo() override;
    void DesenhaFechamento() override;

private:
    std::unique_ptr<GRecordSet> fornecedores_;
    // The current row's supplier name (invalid when none was found), and the names already
    // read in this run by supplier code: a run repeats a few suppliers over many rows.
    QVariant nomeFornecedor_;
    QHash<QString, QVariant> nomesLidos_;
};

} // namespace zorv
