#pragma once
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <array>

#include "ModeloCadastro.h"

class QLabel;

namespace zorv {

class GBotao;

// The supplier register: one supplier per record, its name drawn in relief above three tabs
// (the data, the complement with the e-mail and home-page buttons, and the contacts grid).
class frmForneced : public ModeloCadastro {
    Q_OBJECT
public:
    // Field numbers (txtCp(i), txtCampoTab(i)).
    enum Campo : int {
        CpCodigo = 0,
        CpNome,
        CpInscricao,
        CpCpfCnpj,
        CpEndereco,
        CpBairro,
        CpCidade,
        CpUf,
        CpCep,
        CpCaixaPostal,
        CpFone,
        CpFax,
        CpRazaoSocial,
        CpTipoPessoa,
        CpCelular,
        CpFundacao,
        CpRamo,
        CpEmail,
        CpObs,
        CpHomePage,
        NumCampos
    };
    static constexpr int kNumRotulos = 22;

    explicit frmForneced(QWidget* parent = nullptr);
    ~frmForneced() override;

    void DefineControles() override;
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    void LigaDesligaAlterar() override;
    void LigaDesligaRepeticao() override;

    QTabWidget* Tabs() const { return tabs_; }
    QLabel* pic3D() const { return pic3D_; }
    QLabel* Rotulo(int i) const { return rotulos_.at(size_t(i)); }
    // The buttons beside "E-mail" (bottxtCampo17(0)) and "Home-page" (bottxtCampo19(0)).
    GBotao* BotaoEmail() const { return botaoEmail_; }
    GBotao* BotaoPagina() const { return botaoPagina_; }
    FormataCampos* Txtcpf_cnpj() const { return txtCampoTab(CpCpfCnpj); }

    // Draws the trade name in relief into pic3D(0); an empty name leaves it empty.
    void DesenhaNome3D();

protected:
    void DefineCampos() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    QVariantList ChaveDoRegistro() const override { return {var_[CpCodigo]}; }
    void AtualizaExibicao() override;
    void AtualizaControles() override;
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    QString ExecutaCodigo(int codigo, short& coluna) override;
    bool MantidoNaRepeticao(int i) const override { return i >= CpEndereco && i <= CpCep; }
    void CampoEntrou(int indice) override;

private:
    QVariant TrataGradeContatos(const QVariantList& Columns, int op, int Column, bool& ok, int& errColumn,
                                QString& errorMessage);
    void MostraCamposTipoPessoa();
    bool AjustaMascaraCpfCnpj();
    void AtualizaCampoCpfCnpj();
    void AcionaBotaoCampo(int indice);
    void DataFundacaoAoEntrar();
    QString Texto(int i) const { return var_[size_t(i)].toString(); }

    QPointer<QTabWidget> tabs_;
    QPointer<QLabel> pic3D_;
    std::array<QLabel*, kNumRotulos> rotulos_{};
    GBotao* botaoEmail_ = nullptr;
    GBotao* botaoPagina_ = nullptr;
    // The record variables, one per field, as the checks, the layout and the buttons read them.
    std::array<QVariant, NumCampos> var_;
};

} // namespace zorv
