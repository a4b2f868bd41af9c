#pragma once
#include <QString>

class QPainter;
class QRectF;

namespace zorv {

// The graph window's chart (the contract's gra): the save writes it to a file, the grid print
// dialog and the reports draw it.
class JanelaGrafico {
public:
    enum Formato { Bmp, Svg };
    virtual ~JanelaGrafico() = default;
    // The format of a picture to be named `arquivo`: its extension's (.bmp or .svg, in any case).
    // A name of another extension, or none, gets the extension of `escolhido`, so the file's
    // bytes are always what its name says.
    static Formato FormatoDoArquivo(QString& arquivo, Formato escolhido);
    // Writes the chart to the file; false when it was not written.
    virtual bool GravaArquivo(const QString& arquivo, Formato formato) = 0;
    // Why the last GravaArquivo failed, naming the file; empty when the chart tells nothing.
    virtual QString ErroGravacao() const { return {}; }
    // Draws the chart into the painter's rectangle.
    virtual void Desenha(QPainter& pintor, const QRectF& retangulo) = 0;
};

} // namespace zorv
