#pragma once
#include <QFont>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

namespace zorv {

// What the drawing of a chart reads: the values set by set, the legends and labels, and the
// look. Kind t is GraphType - 1.
struct DadosDesenho {
    int conjuntos = 1;
    int pontos = 1;
    const std::vector<double>* valores = nullptr; // set 1 point 1, set 1 point 2, ...
    const std::vector<int>* destaques = nullptr;  // per point
    const QStringList* legendas = nullptr;
    const QStringList* rotulos = nullptr;
    int tipo = 2;
    int estilo = 0;
    int grade = 0;
    bool grossas = false;
    bool borda = false;
    bool pastel = false;
    bool legendaColorida = true;
    bool monocromatico = false;
    bool rotulosVisiveis = true;
    QString titulo;
    QString tituloEsquerda;
    QString tituloAbaixo;

    double Valor(int conjunto, int ponto) const {
        return (*valores)[size_t((conjunto - 1) * pontos + ponto - 1)];
    }
};

// Where a drawing puts its titles and legend in its rectangle, and the room left for the plot.
// A text that does not fit its room is drawn cut short with an ellipsis.
struct DisposicaoGrafico {
    struct Texto {
        QString inteiro;      // as given
        QString mostrado;     // as drawn
        QRectF caixa;         // its room, in the rectangle's coordinates
        double largura = 0;   // the whole text's advance in its type
        bool vertical = false; // drawn upwards along the room's height (the left title)
        bool Inteiro() const { return mostrado == inteiro && largura <= (vertical ? caixa.height() : caixa.width()); }
    };
    QFont fonte, fonteTitulo, fonteLegenda;
    Texto titulo, tituloAbaixo, tituloEsquerda;
    // The legend's entries shown, each with its sample box; `entradas` is how many it has.
    QList<Texto> legendas;
    QList<QRectF> amostras;
    int entradas = 0;
    QRectF legenda; // the room the legend was given
    QRectF plano;
};

DisposicaoGrafico DispoeGrafico(const DadosDesenho& d, const QRectF& r);

// Draws the chart into the rectangle: white ground, title, legend, axis titles and the plot
// of the kind and style.
void DesenhaGrafico(QPainter& p, const QRectF& r, const DadosDesenho& d);

// The least size, not below `tamanho`, at which the drawing shows its titles and every legend
// entry whole in the chart's own type, and the name of every point on its axis.
QSizeF TamanhoLegivel(const DadosDesenho& d, QSizeF tamanho);

} // namespace zorv
