#pragma once
#include <QPointer>
#include <QTabWidget>
#include <QVariant>
#include <array>

#include "ModeloCadastro.h"

class QCheckBox;
class QLabel;

namespace zorv {

// The payables register: one bill owed to a supplier per record, with its fine and daily
// interest (amounts or percentages), its settlement and its cheque. The cheque fields show only
// for the cheque forms of payment; the supplier's name is copied into the row on every save.
class frmContaspg : public ModeloCadastro {
    Q_OBJECT
public:
    // txtCp(0) to txtCp(24) are fields 0 to 24; the two check boxes follow them.
    enum Campo : int {
        CpCodigo = 0,
        CpNumero = 1,
        CpSituacao = 2,
        CpFornecedor = 3,
        CpDescricao = 4,
        CpEmissao = 5,
        CpVencimento = 6,
        CpValor = 7,
        CpOcorrencia = 8,
        CpDataBaixa = 9,
        CpValorPago = 10,
        CpDescontos = 11,
        CpJurosPagos = 12,
        CpOutrasDespesas = 13,
        CpCheque = 14,
        CpFavorecido = 15,
        CpAgencia = 16,
        CpContaCorrente = 17,
        CpTitular = 18,
        CpDataCheque = 19,
        CpBanco = 20,
        CpForma = 21,
        CpOutrosCreditos = 22,
        CpMulta = 23,
        CpJuros = 24,
        ChkMultaPerc = 25, // ChkCp(0)
        ChkJurosPerc = 26, // ChkCp(1)
        NumCampos
    };

    explicit frmContaspg(QWidget* parent = nullptr);
    ~frmContaspg() override;

    void DefineControles() override;
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    void LigaDesligaRepeticao() override;

    QCheckBox* ChkCp(int i) const { return checks_.at(size_t(i)); }
    QLabel* Label(int i) const;
    QTabWidget* Tabs() const { return tabs_; }

protected:
    void DefineCampos() override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void AtualizaExibicao() override { MostraCamposCheque(); }
    bool MantidoNaRepeticao(int i) const override;
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CampoEntrou(int indice) override;

private:
    // Finds the supplier of the record's variables; false when there is none.
    bool PosicionaRelacoes();
    void DefinePesquisa(int campo);
    void MostraCamposCheque();
    void PadraoAoEntrar(int indice);

    QPointer<QTabWidget> tabs_;
    std::array<QCheckBox*, 2> checks_{};
    QList<QLabel*> rotulos_;
    // The record variables, one per field, as the checks read them.
    std::array<QVariant, NumCampos> var_;
    bool fornecedorAchado_ = false;
    QString nomeFornecedor_;
};

} // namespace zorv
