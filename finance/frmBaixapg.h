#pragma once
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "EfetuaBaixa.h"
#include "ModeloTarefa.h"

namespace zorv {

class FormataCampos;
class LogoLateral;

// The payables settlement dialog: picks one open payable, suggests its interest, fine and
// amount due from the payment date, and settles it in full or in part through EfetuaBaixa.
// It clears itself after each settlement and stays open for the next.
class frmBaixapg : public ModeloTarefa {
    Q_OBJECT
public:
    enum Campo : int { NumCampos = 16 };

    explicit frmBaixapg(QWidget* parent = nullptr);
    ~frmBaixapg() override;

    QString Executar(int codigo, short* vgColumn = nullptr) override;
    FormataCampos* txtCampoTab(int i) const override { return campos_.value(i); }

    QPushButton* botOk() const { return botOk_; }
    QPushButton* botCancela() const { return botCancela_; }
    QLabel* Label(int i) const { return rotulos_.value(i); }
    // The payable the dialog stands on.
    const std::optional<ContaPagar>& Conta() const { return conta_; }

protected:
    void Inicia() override;
    void Finaliza() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void DefineControles();
    void CarregaVariaveis();
    void PosicionaRelacoes();
    void ListaContasAbertas(int modo);
    void HabilitaCamposCheque();
    void MostraDadosConta();
    void LimpaCampos();
    // What the fields hold, as the settlement takes it.
    DadosBaixa Dados() const;
    void Prossegue();
    void AoEntrar(int indice);
    void Alterado(int indice);
    // The five steps after a default or a suggestion was written into a field.
    void Atualiza();
    QString CodigoConta() const;
    QDate DataPagamento() const;
    Dinheiro Valor(int indice) const;
    // The fine or the amount due the dialog suggests for the field, from the payable and the
    // other fields; nothing without a payable.
    std::optional<Dinheiro> Sugestao(int indice) const;
    // Writes the suggestion into the field and remembers what the field then shows.
    void Sugere(int indice);
    // A field still showing the dialog's suggestion gets the suggestion for the payable and
    // values now on screen; one the user changed keeps what the user typed.
    void RenovaSugestoes();

    QList<FormataCampos*> campos_;
    QList<QLabel*> rotulos_;
    std::array<QVariant, NumCampos> var_;
    std::optional<ContaPagar> conta_;
    // The amounts the dialog wrote into the fine and amount fields, as the fields showed them.
    std::map<int, Dinheiro> sugeridos_;
    QPointer<QPushButton> botOk_;
    QPointer<QPushButton> botCancela_;
    QPointer<QGroupBox> frame0_;
    QPointer<QGroupBox> frame1_;
    QPointer<QLabel> picLogotipo_;
    std::unique_ptr<LogoLateral> logo_;
};

} // namespace zorv
