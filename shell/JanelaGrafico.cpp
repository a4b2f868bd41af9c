/*
 * Picks a chart file's format from its extension, or appends the chosen one: "chart.png" with Svg
 * becomes "chart.png.svg".
 */
#include "JanelaGrafico.h"

#include <QFileInfo>

namespace zorv {

JanelaGrafico::Formato JanelaGrafico::FormatoDoArquivo(QString& arquivo, Formato escolhido) {
    const QString extensao = QFileInfo(arquivo).suffix();
    if (extensao.compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) return Svg;
    if (extensao.compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) return Bmp;
    arquivo += escolhido == Svg ? QLatin1String(".svg") : QLatin1String(".bmp");
    return escolhido;
}

} // namespace zorv
