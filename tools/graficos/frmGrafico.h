#pragma once
#include <QString>
#include <QWidget>
#include <vector>

#include "EstadoForm.h"
#include "FormContract.h"
#include "JanelaGrafico.h"

namespace zorv {

class GPainel;
class Grafico;

// A graph window: a child of the main window's document area that charts the values the
// graphing gave it, keeps a copy of them (DadosSalvos) so that the settings dialog can change
// the kind and draw them again, and keeps its chart settings and place in ZORV.INI under its
// caption. To the main window it is a form of type 3 with the chart as its gra.
class frmGrafico : public QWidget, public FormContract, public JanelaGrafico, public EstadoGrafico {
    Q_OBJECT
public:
    explicit frmGrafico(QWidget* parent = nullptr);

    // The load, once the window sits in its document area: caption from ctx().g_query_atual,
    // icon, size, centred, the saved state restored, and then placed beside the newest other
    // graph of the same window.
    void Carrega();

    // Once the chart holds its values, and after its settings changed: the window grows until
    // they show (the titles and every legend entry whole in the chart's own type, every point's
    // name), as far as the document area allows, and stays inside the area. Never shrinks it.
    void MostraOsValores();

    // Copies every value of the chart into DadosSalvos (set by set, point by point) and writes
    // them back.
    void SalvaDados();
    void RestauraDados();

    Grafico* Chart() const { return gra1; }

    // --- the form contract
    int vgTipo() const override { return TipoGrafico; }
    int vgCaracteristica() const override { return CaracGrafico; }
    int vgFormID() const override { return FormIdGrafico; }
    int vgSituacao() const override { return situacao_; }
    void SetVgSituacao(int s) override { situacao_ = s; }
    JanelaGrafico* gra() const override { return const_cast<frmGrafico*>(this); }

    // --- JanelaGrafico, through the chart
    bool GravaArquivo(const QString& arquivo, Formato formato) override;
    QString ErroGravacao() const override;
    void Desenha(QPainter& pintor, const QRectF& retangulo) override;

    // --- EstadoGrafico, by the chart's property names
    QVariant PropriedadeGrafico(const QString& nome) const override;
    void DefinePropriedadeGrafico(const QString& nome, const QVariant& valor) override;
    void DataReset(int qual) override;
    void DefinePontoAtual(int ponto) override;

    // The caption of the window whose grid was charted.
    QString vgQueryAtual;
    std::vector<float> DadosSalvos;

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Ativou();
    void AbreConfiguracao();
    void Posiciona();

    GPainel* Painel = nullptr;
    Grafico* gra1 = nullptr;
    int situacao_ = SitVendo;
    bool ligadoSubjanela_ = false;
};

} // namespace zorv
