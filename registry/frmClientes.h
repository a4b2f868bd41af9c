#pragma once
#include <QPointer>
#include <QTabWidget>
#include <array>

#include "ModeloCadastro.h"
#include "RegrasClientes.h"

class QLabel;

namespace zorv {

class GBotao;
class GCpMM;

// The customer register: one customer per record with its document number, pictures and notes,
// and three child grids of the customer's vehicles, service orders (read only) and receivables.
class frmClientes : public ModeloCadastro {
    Q_OBJECT
public:
    // Field numbers (txtCp(i), txtCampoTab(i)).
    enum Campo : int {
        CpCodigo = 0,
        CpNome,
        CpNascimento,
        CpCpfCnpj,
        CpEndereco,
        CpBairro,
        CpCidade,
        CpUf,
        CpCep,
        CpFone,
        CpCelular,
        CpObs,
        CpTipoPessoa,
        NumCampos
    };

    explicit frmClientes(QWidget* parent = nullptr);
    ~frmClientes() override;

    void DefineControles() override;
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;

    QTabWidget* Tabs() const { return tabs_; }
    GCpMM* mmCampo(int i) const { return midias_.at(size_t(i)); }
    GBotao* Botao(int i) const { return botoes_.at(size_t(i)); }
    FormataCampos* Txtcpf_cnpj() const { return txtCampoTab(CpCpfCnpj); }

protected:
    void DefineCampos() override;
    void ColunasDaGrade(int indice, GListV& grade) override;
    void CarregaVariaveis(int origem) override;
    QString Valida(short& coluna) override;
    void AtualizaExibicao() override;
    void AtualizaControles() override;
    bool CampoTecla(int indice, QKeyEvent* tecla) override;
    void CampoSaiu(int indice) override;
    void CampoAlterado(int indice) override;
    void CorDaGrade(int indice, int Row, int Column, CoresCelula& cores) override;
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void CampoEntrou(int indice) override;

private:
    QVariant TrataGradeVeiculos(const QVariantList& Columns, int op, int Column, bool& ok, int& errColumn,
                                QString& errorMessage);
    QVariant TrataGradeOS(int op, int Column, int& errColumn);
    QVariant TrataGradeContasReceber(const QVariantList& Columns, int op, int Column, bool& ok,
                                     int& errColumn, QString& errorMessage);
    // The customer's code into the row a grid is about to write.
    void GravaClienteNaLinha(int indice);
    bool AjustaMascaraCpfCnpj();
    void AtualizaCampoCpfCnpj();
    void PerguntaDocumentoInvalido();
    void PadraoAoEntrar(int indice);
    QString CodigoCliente() const;

    QPointer<QTabWidget> tabs_;
    std::array<GCpMM*, 3> midias_{};
    std::array<GBotao*, 3> botoes_{};
    std::array<QLabel*, NumCampos> rotulos_{};
    // The record variables, one per field, as the checks read them.
    std::array<QVariant, NumCampos> var_;
    QPointer<GRecordSet> contasRegistradas_;
    // Set while a Yes to the leave-field question hands the focus on.
    bool saidaLiberada_ = false;
};

} // namespace zorv
