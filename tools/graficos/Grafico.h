#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "GraficoDesenho.h"
#include "JanelaGrafico.h"

namespace zorv {

// The program's chart control: a property model of sets and points drawn with QPainter by one
// routine (Desenha) that serves the screen, the printer and the picture files.
//
// The data are NumSets sets of NumPoints points. GraphData reads and writes the value at the
// current set and point; with the automatic advance on, each assignment moves to the next
// point and after the last point to the first point of the next set. The legend texts and
// the point labels are two lists of their own: each assignment fills the next entry of its
// list (ThisPoint puts both lists back at that entry), so legends and labels can be given
// before the values without moving them. One set: one legend per point; several sets: one
// legend per set and one label per point.
//
// Kinds (GraphType 1 to 11): pie, pie with depth, vertical bars, vertical bars with depth,
// horizontal bars, lines, lines over a logarithmic scale, areas, points, polar lines and
// high-low-close; GraphStyle picks a variant of the kind (EstilosDoTipo gives how many).
class Grafico : public QWidget, public JanelaGrafico {
    Q_OBJECT
public:
    // The most values a chart holds: NumSets x NumPoints never exceeds it.
    static constexpr int kMaxValores = 3800;

    explicit Grafico(QWidget* parent = nullptr);

    // --- size and current position
    int NumSets() const { return conjuntos_; }
    // A new count keeps the values that still fit; the other count shrinks so that the chart
    // holds at most kMaxValores values.
    void SetNumSets(int n);
    int NumPoints() const { return pontos_; }
    void SetNumPoints(int n);
    int ThisPoint() const { return ponto_; }
    void SetThisPoint(int p);
    int ConjuntoAtual() const { return conjunto_; }
    void SetConjuntoAtual(int s);
    int AvancoAutomatico() const { return avanco_; }
    void SetAvancoAutomatico(int v) { avanco_ = v ? 1 : 0; }

    // --- data
    double GraphData() const;
    void SetGraphData(double valor);
    QString LegendText() const;
    void SetLegendText(const QString& texto);
    QString RotuloPonto() const;
    void SetRotuloPonto(const QString& texto);
    // The pulled-out flag of the current point (pies).
    int ExtraData() const;
    void SetExtraData(int v);
    // 3 clears the pulled-out flags; 9 clears every value, legend, label and flag and goes back
    // to set 1, point 1.
    void DataReset(int qual);

    // Readers that leave the current position alone (1-based).
    double Valor(int conjunto, int ponto) const;
    QString Legenda(int i) const { return i >= 1 && i <= legendas_.size() ? legendas_.at(i - 1) : QString(); }
    QString Rotulo(int i) const { return i >= 1 && i <= rotulos_.size() ? rotulos_.at(i - 1) : QString(); }
    int Destacado(int ponto) const;
    int NumLegendas() const { return int(legendas_.size()); }

    // --- look
    int GraphType() const { return tipo_; }
    void SetGraphType(int t);
    int GraphStyle() const { return estilo_; }
    void SetGraphStyle(int e);
    int GridStyle() const { return grade_; }
    void SetGridStyle(int g);
    int ThickLines() const { return grossas_; }
    void SetThickLines(int v) { grossas_ = v ? 1 : 0; }
    int BorderStyle() const { return borda_; }
    void SetBorderStyle(int v) { borda_ = v ? 1 : 0; }
    int Palette() const { return paleta_; }
    void SetPalette(int v) { paleta_ = v ? 1 : 0; }
    int LegendStyle() const { return estiloLegenda_; }
    void SetLegendStyle(int v) { estiloLegenda_ = v ? 1 : 0; }
    // 0 monochrome (black on white, hatched fills), 1 colour.
    int DrawStyle() const { return cores_; }
    void SetDrawStyle(int v) { cores_ = v ? 1 : 0; }
    int Labels() const { return rotulosVisiveis_; }
    void SetLabels(int v) { rotulosVisiveis_ = v ? 1 : 0; }
    QString GraphTitle() const { return titulo_; }
    // At most 80 characters are kept.
    void SetGraphTitle(const QString& t);
    QString LeftTitle() const { return tituloEsquerda_; }
    void SetLeftTitle(const QString& t) { tituloEsquerda_ = t; }
    QString BottomTitle() const { return tituloAbaixo_; }
    void SetBottomTitle(const QString& t) { tituloAbaixo_ = t; }
    // 2 redraws the chart; other values are kept and do nothing.
    int DrawMode() const { return modo_; }
    void SetDrawMode(int m);

    // How many styles kind index t (GraphType - 1) offers.
    static int EstilosDoTipo(int t);

    // The least size, not below `atual`, at which the chart shows every legend entry in its
    // own type and the name of every point on its axis.
    QSize TamanhoLegivel(const QSize& atual) const;

    // Where a drawing of the size puts its titles and legend.
    DisposicaoGrafico Disposicao(const QSizeF& tamanho) const;

    // The size of a saved picture: the chart's, grown where its titles or legend need more
    // room to show whole.
    QSize TamanhoDaImagem() const;

    // --- JanelaGrafico
    void Desenha(QPainter& pintor, const QRectF& retangulo) override;
    // BMP at TamanhoDaImagem, SVG with that size, view box and the chart's title; written
    // through ArquivoAtomico as every file a person names, which says why when it fails.
    bool GravaArquivo(const QString& arquivo, Formato formato) override;
    QString ErroGravacao() const override { return erroGravacao_; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString erroGravacao_;
    DadosDesenho Dados() const;
    int Indice(int conjunto, int ponto) const { return (conjunto - 1) * pontos_ + (ponto - 1); }
    void Redimensiona(int conjuntos, int pontos);
    void Avanca();

    int conjuntos_ = 1;
    int pontos_ = 5;
    int conjunto_ = 1;
    int ponto_ = 1;
    int avanco_ = 0;
    int legendaAtual_ = 1;
    int rotuloAtual_ = 1;
    std::vector<double> valores_;
    std::vector<int> destaques_;
    QStringList legendas_;
    QStringList rotulos_;
    int tipo_ = 3;
    int estilo_ = 0;
    int grade_ = 0;
    int grossas_ = 0;
    int borda_ = 0;
    int paleta_ = 0;
    int estiloLegenda_ = 1;
    int cores_ = 1;
    int rotulosVisiveis_ = 1;
    int modo_ = 0;
    QString titulo_;
    QString tituloEsquerda_;
    QString tituloAbaixo_;
};

} // namespace zorv
