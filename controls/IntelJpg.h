#pragma once
#include <QImage>
#include <QString>
#include <functional>

namespace zorv {

// Raster operations of the block copies (the usual three-operand codes; brush white).
namespace Rop {
constexpr quint32 SRCCOPY = 0x00CC0020;
constexpr quint32 SRCPAINT = 0x00EE0086;
constexpr quint32 SRCAND = 0x008800C6;
constexpr quint32 SRCINVERT = 0x00660046;
constexpr quint32 SRCERASE = 0x00440328;
constexpr quint32 NOTSRCCOPY = 0x00330008;
constexpr quint32 DSTINVERT = 0x00550009;
constexpr quint32 BLACKNESS = 0x00000042;
constexpr quint32 WHITENESS = 0x00FF0062;
} // namespace Rop

// A 24-bit picture section (blue, green, red bytes, rows padded to 4 bytes) that is filled
// from a picture and written as a JPEG file. Rows are held top line first.
class IntelJpg {
public:
    IntelJpg();
    ~IntelJpg();
    IntelJpg(const IntelJpg&) = delete;
    IntelJpg& operator=(const IntelJpg&) = delete;

    // Copies a picture into a new section of its size; leaves no section for a null picture.
    void CreateFromPicture(const QImage& picThis);
    void CreateFromPicture(const QPixmap& picThis);
    bool Create(int lWidth, int lHeight);

    int BytesPerScanLine() const { return (width_ * 3 + 3) & ~3; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Block copies between the section and another picture; a negative width or height
    // means the section's.
    void LoadPictureBlt(const QImage& origem, int lSrcLeft = 0, int lSrcTop = 0, int lSrcWidth = -1,
                        int lSrcHeight = -1, quint32 eRop = Rop::SRCCOPY);
    void PaintPicture(QImage& destino, int lDestLeft = 0, int lDestTop = 0, int lDestWidth = -1,
                      int lDestHeight = -1, int lSrcLeft = 0, int lSrcTop = 0,
                      quint32 eRop = Rop::SRCCOPY) const;

    // The section as a paint device (null when there is none), and its first pixel row.
    QImage* hdc() { return secao_.isNull() ? nullptr : &secao_; }
    const QImage& Secao() const { return secao_; }
    uchar* DIBSectionBitsPtr() { return secao_.isNull() ? nullptr : secao_.bits(); }

    void ClearUp();

    // Writes the section as a JPEG file at a quality from 0 to 100, put in place only when whole
    // (an older file of the name stays as it was otherwise); false (after a message) when there
    // is no section or the file cannot be written, Erro() then naming the file and the reason.
    bool SaveJPG(const QString& sFile, int lQuality);
    QString Erro() const { return erro_; }

    // Shows the writer's failure messages; a message box unless replaced.
    std::function<void(const QString&)> Aviso;

private:
    QImage secao_;
    QString erro_;
    int width_ = 0;
    int height_ = 0;
};

// Applies a three-operand raster operation to one byte of source and destination.
uchar AplicaRop(quint32 eRop, uchar origem, uchar destino);

} // namespace zorv
