/*
 * Declares the incoming-invoice form, a ModeloCadastro subclass that overrides the base form's
 * hooks (code steps, field enter, leave and change, validation, display) and keeps the record's
 * working values in v_. The private helpers build the controls, look up the supplier, gate the
 * Gerar button and the price checkbox, and serve the two grids through their handlers. gerar_,
 * checks_ and the grid pointers are created in MontaControles with the panel as their Qt parent.
 */
#pragma once
#include <QCheckBox>
#include <QPointer>

#include "ModeloCadastro.h"

namespace zorv {

class GBotao;
class GListV;

// The incoming invoice: the header of "Nota de entrada" with the items grid Grid(0), the
// installments grid Grid(1) and the frame "Lançamento de parcelas"; the rules live in
// ItensNotaEntrada and ParcelasNotaEntrada.
class frmFrm00608 : public ModeloCadastro {
    Q_OBJECT
public:
    // The constructor also stores this number in vgFormID_.
    static constexpr int kFormId = 608;

    explicit frmFrm00608(QWidget* parent = nullptr);
    ~frmFrm00608() override;

    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    void LigaDesligaAlterar() override;

    // Index 0 gives the Gerar button; any other index gives null.
    GBotao* Botao(int i) const { return i == 0 ? gerar_ : nullptr; }
    // Gives null for any index other than 0 or 1.
    QCheckBox* ChkCp(int i) const { return checks_.value(i); }

    // The working values of the record (CarregaVariaveis).
    struct Variaveis {
        QString codigo, fornecedor, nomeFornecedor, numero;
        // Kept as a variant, so Valida can reject a date that is empty or does not convert.
        QVariant data;
        bool atualizaPreco = false;
        double totalProdutos = 0, totalDesconto = 0, totalNota = 0;
        // Read from the screen's unbound fields, never from the stored row.
        QString formaParcelas;
        int parcelas = 0;
        bool primeiraAVista = false;
    };
    const Variaveis& Valores() const { return v_; }

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void AtualizaExibicao() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    void CampoEntrou(int indice) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaControles();
    void LocalizaFornecedor();
    void DefinePesquisaFornecedor();
    void HabilitaGeraParcelas();
    void TravaChecks();
    void GeraParcelas();
    void AposCommit();

    QVariant TrataGradeItensNota(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                                 QString& mensagem);
    QVariant TrataGradePagamentosNota(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                                      QString& mensagem);
    QVariant NumeroPadrao(int grade, const QString& tabela, const QString& campo, const QVariant& atual,
                          const QVariant& inicial);
    void DevolveNumero(int grade, const QString& tabela, const QString& campo);

    Variaveis v_;
    // Set by LocalizaFornecedor; also false when the lookup itself failed.
    bool fornecedorExiste_ = false;
    // Empty whenever the supplier was not found; ExGeraDependentes stores it into the row as it
    // stands.
    QString nomeFornecedorLocalizado_;
    // The form state when a save, delete or new record began; AposCommit acts only when it was an
    // edit, then resets it to viewing.
    int situacaoAntesDoSave_ = 0;
    GBotao* gerar_ = nullptr;
    QList<QCheckBox*> checks_;
    GListV* itens_ = nullptr;
    GListV* parcelas_ = nullptr;
};

} // namespace zorv
