#pragma once
#include <QDate>
#include <QPointer>
#include <array>
#include <memory>

#include "Dinheiro.h"
#include "ModeloTarefa.h"

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorv {

class FormataCampos;
class GBotao;
class LogoLateral;

// The receivables settlement dialog: the open accounts of one customer in a checkable list,
// each check adding its debt and its late interest at the settlement date; "&Confirma" settles
// the checked accounts with the money handed over (BaixaParcelas).
class frmFrm00604 : public ModeloTarefa {
    Q_OBJECT
public:
    enum Campo : int {
        CpCliente = 0,
        CpDataBaixa,
        CpDesconto,
        CpJuros,
        CpTotal,
        CpFormaPg,
        CpTotalSelecionado,
        NumCampos
    };
    // The list's columns.
    enum Coluna : int {
        ColNumero = 0,
        ColCodigo,
        ColNumeroConta,
        ColVencimento,
        ColUltimaBaixa,
        ColAtraso,
        ColDivida
    };

    explicit frmFrm00604(QWidget* parent = nullptr);
    ~frmFrm00604() override;

    QString Executar(int codigo, short* vgColumn = nullptr) override;

    FormataCampos* Campo(int i) const { return vgFcCampo_.at(size_t(i)); }
    QLineEdit* txtCp(int i) const { return textos_.at(size_t(i)); }
    QTreeWidget* ListView1() const { return lista_; }
    GBotao* botOk() const { return botOk_; }
    GBotao* botCancela() const { return botCancela_; }
    GBotao* Botao(int i) const { return i == 0 ? todos_ : nullptr; }

    void CarregaContasAbertas();
    void MarcaTodas();
    void BaixaParcelas();

protected:
    void Inicia() override;
    void Finaliza() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void LeCampos();
    void DataAoEntrar();
    void MarcaParcela(QTreeWidgetItem* item);
    // Every checked row priced again at the settlement date: "Juros" their sum.
    void ReprecificaMarcadas();
    void AtualizaTotais();
    void PintaMarcadas();
    // The list rebuilt on leaving the customer; a statement that fails is said in the error window,
    // as the dialog's other failed statements are, and the list is left as it was.
    void RecarregaContas();
    // A failed statement said in the error window, under the dialog's number and caption.
    void MostraErro(long numero, const QString& descricao, const QString& rotina = {});
    void RecalculaTotal();
    void ZeraMarcas();
    bool Valida(int campo);
    void Confirma();
    std::optional<Dinheiro> JurosDaLinha(QTreeWidgetItem* item, QString& falta) const;

    std::array<FormataCampos*, NumCampos> vgFcCampo_{};
    std::array<QLineEdit*, NumCampos> textos_{};
    std::array<QLabel*, NumCampos> rotulos_{};
    QTreeWidget* lista_ = nullptr;
    GBotao* botOk_ = nullptr;
    GBotao* botCancela_ = nullptr;
    GBotao* todos_ = nullptr;
    QPointer<QLabel> picLogotipo_;
    std::unique_ptr<LogoLateral> logo_;
    int colunaOrdem_ = -1;
    bool ordemCrescente_ = true;
    bool mudandoLista_ = false;
    // A question of an empty field is on: the keyboard it moves leaves no field.
    bool perguntando_ = false;

    QString vgCodCliente;
    QDate vgDataBaixa;
    Dinheiro vgDesconto, vgJuros, vgValorTotal, vgTotalSelecionado;
    QString vgFormaPg;
};

void RegistraBaixaReceber();

} // namespace zorv
