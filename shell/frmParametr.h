#pragma once
#include <QVariant>
#include <array>
#include <memory>

#include "RecordForm.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace zorv {

class GCpMM;
class LogoLateral;

// The company parameters: the one row of "Parâmetros" (name, address and telephone printed on
// documents, the service orders' footer, the logo, late interest, discounts and the stock
// switch) as a single-record form that the toolbar drives; changes need the edit switch.
class frmParametr : public RecordForm {
    Q_OBJECT
public:
    explicit frmParametr(QWidget* parent = nullptr);
    ~frmParametr() override;

    static constexpr const char* kTabela = "Parâmetros";
    // Indices of txtCp: the eleventh does not exist.
    enum Caixa : int {
        CxEmpresa = 0,
        CxEndereco = 1,
        CxBairro = 2,
        CxCidade = 3,
        CxUf = 4,
        CxCep = 5,
        CxFone = 6,
        CxRodape = 7,
        CxJuros = 8,
        CxCarencia = 9,
        CxDesconto = 10,
        CxFantasia = 12,
        NumCaixas = 13
    };

    void DefineControles() override;
    void LigaDesligaAlterar() override;
    QWidget* picLogotipo() const override;
    // Insert, delete and modify from the group's rights, with the toolbar entries they govern
    // and the editable mark of the text boxes.
    void AtualizaPermissoes();

    FormataCampos* Caixa(int i) const { return txtCampoTab(i); }
    QRadioButton* Opcao(int grupo, int i) const { return opcoes_[size_t(grupo)][size_t(i)]; }
    FormataCampos* CampoOpcao(int grupo, int i) const { return camposOpcao_[size_t(grupo)][size_t(i)]; }
    QCheckBox* chkCp() const { return chkCp_; }
    GCpMM* mmCampo() const { return mmCampo_; }
    QPushButton* Botao() const { return botao_; }

protected:
    QString ExecutaCodigo(int codigo, short& coluna) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString ExecutaUmaVez(int codigo, short& coluna);
    void CriaControles();
    // The variables from the record (origem 0) or from the controls (1); Null is "" for a
    // text and 0 for a number, an option group or the check box.
    void CarregaVariaveis(int origem);
    QString Valida(short& coluna);
    void Limpa();
    // The option groups, check box and logo from the record, remembered as loaded.
    void MostraMarcas();
    void MarcaOpcao(int grupo, const QVariant& valor);
    void MarcaCheck(const QVariant& valor);
    // Option groups, check box and logo changed in the record since they were shown: each is
    // shown again as stored. True when any was.
    bool RecarregaMarcasMudadas();
    bool TravadoPeloCampo(QObject* controle) const;

    QLabel* picLogotipo_ = nullptr;
    std::unique_ptr<LogoLateral> banner_;
    std::array<QWidget*, NumCaixas> caixas_{};
    std::array<std::array<QRadioButton*, 2>, 2> opcoes_{};
    std::array<std::array<FormataCampos*, 2>, 2> camposOpcao_{};
    std::array<QButtonGroup*, 2> grupos_{};
    std::array<QLabel*, 2> valoresOpcao_{};
    std::array<int, 2> opcaoCarregada_{};
    QCheckBox* chkCp_ = nullptr;
    FormataCampos* campoChk_ = nullptr;
    GCpMM* mmCampo_ = nullptr;
    FormataCampos* campoMidia_ = nullptr;
    QPushButton* botao_ = nullptr;
    QVariant logoCarregado_;

    struct Variaveis {
        std::array<QVariant, NumCaixas> caixa;
        int formaJuros = 0;
        int formaDesconto = 0;
        bool controlaEstoque = false;
    } vars_;
};

} // namespace zorv
