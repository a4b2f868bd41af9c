#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <array>
#include <functional>

namespace zorv {

// Writes a picture as a one-image GIF file: a 256-entry colour table (the picture's own
// 8-bit palette, or a fixed 5x5x5 colour cube), LZW codes of a fixed 9-bit width and a
// clear code at the start of every row, optionally with one transparent colour.
class SaveGIF {
public:
    // Moves the progress bar to a value and answers whether the user asked to cancel.
    // An exception thrown from it counts as a request to cancel.
    using BarraProgresso = std::function<bool(double valor)>;

    void SetProgress(BarraProgresso vgObProgresso, float vgValorIni, float vgMaximo);

    // Writes the file, put in place only when whole (an older file of the name stays as it was
    // otherwise). False when a file is already being written by this object, when the picture
    // is empty or larger than the format allows, or when the file cannot be written (Erro()
    // then names the file and the reason).
    bool Grava(const QImage& pic, const QString& sFileName, bool UseTrans, quint32 TransColor);
    QString Erro() const { return erro_; }

    // Raised every 10 rows with the share of rows done, in percent.
    std::function<void(int Percents)> Progress;

    // Entry of the colour cube for a colour: 25 x blue + 5 x green + red, by the nearest of
    // the levels 0, 64, 128, 192, 255 in each component.
    static int IndiceCubo(QRgb cor);
    static std::array<QRgb, 256> PaletaCubo();

private:
    void PoeCodigo(int codigo);
    void FechaBloco();

    bool ocupado_ = false;
    BarraProgresso barra_;
    float valorIni_ = 0;
    float maximo_ = 0;
    QByteArray saida_;
    QByteArray bloco_;
    QString erro_;
    int bitsUsados_ = 8;
};

} // namespace zorv
