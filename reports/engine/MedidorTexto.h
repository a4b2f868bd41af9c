#pragma once
#include <QFont>
#include <QString>

class QPaintDevice;

namespace zorv {

// Measures text for the report engine, in twips, as a device shows it. The engine measures
// through one of these so that its arithmetic can be checked with widths known in advance.
class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    virtual double Largura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const;
    // Height of the text's lines (one line at least).
    virtual double Altura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const;
};

// Every character 0.6 of the point size wide (12 twips a point) and lines 1.2 of it high
// (24 twips a point): the widths of a fixed-pitch font of any size, known in advance.
class MedidorFixo : public MedidorTexto {
public:
    double Largura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const override;
    double Altura(const QFont& fonte, const QString& texto, const QPaintDevice* dispositivo) const override;
};

} // namespace zorv
