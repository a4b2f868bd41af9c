/*
 * Measures text in twips for the report engine, either from the font's real metrics at a device's
 * logical DPI (96 when no device is given) or from fixed per-point widths that need no device.
 */
#include "MedidorTexto.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QStringList>

namespace zorv {

namespace {
// Counts newlines plus one, so empty text and text without a newline both count as one line.
int Linhas(const QString& texto) { return std::max<int>(1, int(texto.count(QLatin1Char('\n'))) + 1); }
} // namespace

double MedidorTexto::Largura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const {
    const QFontMetricsF fm(fonte, dispositivo);
    double maior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) maior = std::max(maior, fm.horizontalAdvance(linha));
    const int dpi = dispositivo ? dispositivo->logicalDpiX() : 96;
    // The widest line, converted from pixels to twips at 1440 an inch: 100 pixels at 96 dpi gives
    // 1500.
    return maior * 1440.0 / dpi;
}

double MedidorTexto::Altura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const {
    const QFontMetricsF fm(fonte, dispositivo);
    const int dpi = dispositivo ? dispositivo->logicalDpiY() : 96;
    return fm.height() * Linhas(texto) * 1440.0 / dpi;
}

double MedidorFixo::Largura(const QFont& fonte, const QString& texto, const QPaintDevice*) const {
    qsizetype maior = 0;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) maior = std::max(maior, linha.size());
    return double(maior) * fonte.pointSizeF() * 12.0;
}

double MedidorFixo::Altura(const QFont& fonte, const QString& texto, const QPaintDevice*) const {
    return fonte.pointSizeF() * 24.0 * Linhas(texto);
}

} // namespace zorv
