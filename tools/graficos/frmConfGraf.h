#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>

#include "FormContract.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zorv {

class GBotao;
class Grafico;
class frmGrafico;

// The graph settings dialog: kind and style, grid lines, borders, pastel colours, coloured
// legends, monochrome drawing, labels, the three titles and the pulled-out pie slices of the
// active graph window's chart. A preview chart of its own shows each choice at once on sample
// values; OK writes them into the active chart and draws its saved values again; Cancel and
// Esc leave it as it was. Opened while the active child is no graph window, it says so and
// closes.
class frmConfGraf : public QDialog, public FormContract {
    Q_OBJECT
public:
    explicit frmConfGraf(QWidget* parent = nullptr);
    ~frmConfGraf() override;

    int exec() override;

    // Reads the active chart into the controls (each control's handler updates the preview).
    void CarregaConfiguracao();

    int vgTipo() const override { return TipoConfGrafico; }
    int vgFormID() const override { return 3; }

    Grafico* gra1 = nullptr;
    QLabel* labTipoGraf = nullptr;
    QComboBox* cboTipoGraf = nullptr;
    QLabel* labDestaca = nullptr;
    QComboBox* cboDestaca = nullptr;
    QLabel* labEstilo = nullptr;
    QComboBox* cboEstilo = nullptr;
    QGroupBox* fraGrade = nullptr;
    QList<QRadioButton*> opcGrade;
    QLabel* labTitGraf = nullptr;
    QLineEdit* txtTitGraf = nullptr;
    QLabel* labTitFundo = nullptr;
    QLineEdit* txtTitFundo = nullptr;
    QLabel* labTitEsq = nullptr;
    QLineEdit* txtTitEsq = nullptr;
    QList<QCheckBox*> chkConfGraf;
    GBotao* botOk = nullptr;
    GBotao* botCancela = nullptr;
    GBotao* botRestaura = nullptr;

    // The offset between a kind list position and the kind index: 3 for a chart of several
    // sets, which is offered no pies.
    int DeslocTipo = 0;

private:
    void MontaControles();
    void TipoEscolhido(int posicao);
    void EstiloEscolhido(int posicao);
    void GradeEscolhida(int indice);
    void CaixaClicada(int indice, bool marcada);
    void TituloDeixado(QLineEdit* caixa);
    void FatiasEscolhidas(int posicao);
    void Ok();
    // The pulled-out flag that slices entry `entrada` gives point i of n.
    static int Destaque(int entrada, int i, int n);

    QPointer<frmGrafico> alvo_;
};

} // namespace zorv
