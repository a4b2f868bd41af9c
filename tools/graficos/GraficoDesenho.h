#pragma once
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;
class QRectF;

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

// Draws the chart into the rectangle: white ground, title, legend, axis titles and the plot
// of the kind and style.
void DesenhaGrafico(QPainter& p, const QRectF& r, const DadosDesenho& d);

// The least size, not below `tamanho`, at which the drawing shows every legend entry in the
// chart's own type and the name of every point on its axis.
QSizeF TamanhoLegivel(const DadosDesenho& d, QSizeF tamanho);

} // namespace zorv
