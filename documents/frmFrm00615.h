#pragma once
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

#include "ModeloCadastro.h"

namespace zorv {

class GBotao;
class GListV;

// The quotation: the header of "Orçamento" with its status options and the items grid Grid(0);
// the line rules live in RegrasOrcamento. Botao(0) prints the quotation through frmRel00618.
class frmFrm00615 : public ModeloCadastro {
    Q_OBJECT
public:
    static constexpr int kFormId = 615;

    explicit frmFrm00615(QWidget* parent = nullptr);
    ~frmFrm00615() override;

    GBotao* Botao(int i) const { return i == 0 ? botao_ : nullptr; }
    QRadioButton* opcFrame0Cp(int i) const { return opcoes_.value(i); }
    QLabel* labopcFrame0() const { return labSituacao_; }
    GListV* Itens() const { return itens_; }

    // The working values of the record (CarregaVariaveis).
    struct Variaveis {
        QString codigo, codigoCliente, nomeCliente, obs;
        QVariant data;
        double total = 0;
        int situacao = 0;
    };
    const Variaveis& Valores() const { return v_; }

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CampoEntrou(int indice) override;

private:
    void MontaControles();
    void SelecionaSituacao(int valor);
    void OpcaoClicada(int valor);
    void TravaOpcoes();
    void DefinePesquisaCliente();
    void Imprime();
    QString NomeDoCliente() const;
    QVariant TrataGradeItensOrcamento(const QVariantList& Columns, int op, int Row, int Column, bool& ok, int& coluna,
                                      QString& mensagem);

    Variaveis v_;
    GBotao* botao_ = nullptr;
    GListV* itens_ = nullptr;
    QPointer<QLabel> labSituacao_;
    QButtonGroup* grupo_ = nullptr;
    QList<QRadioButton*> opcoes_;
};

} // namespace zorv
