#pragma once
#include <QImage>
#include <QPixmap>
#include <QString>

class QPainter;

namespace zorv {

// A texture and a watermark held in memory and painted into any area: the texture tiled,
// stretched or centred, the watermark centred with the colour of its top-left pixel left
// transparent. Sizes and positions in pixels.
class cPicTile {
public:
    // The texture as held for painting; null when there is none.
    const QImage& PicturehDC() const { return textura_; }

    bool LoadTransparent() const { return loadTransparent_; }
    void SetLoadTransparent(bool valor) { loadTransparent_ = valor; }
    int BackgroundType() const { return backgroundType_; }
    void SetBackgroundType(int valor) { backgroundType_ = valor; }
    bool MapSystemColors() const { return mapSystemColors_; }
    void SetMapSystemColors(bool valor) { mapSystemColors_ = valor; }
    int XDestOffset() const { return xDest_; }
    void SetXDestOffset(int valor) { xDest_ = valor; }
    int YDestOffset() const { return yDest_; }
    void SetYDestOffset(int valor) { yDest_ = valor; }
    int XOriginOffset() const { return xOrigem_; }
    void SetXOriginOffset(int valor) { xOrigem_ = valor; }
    int YOriginOffset() const { return yOrigem_; }
    void SetYOriginOffset(int valor) { yOrigem_ = valor; }
    int BitmapWidth() const { return textura_.width(); }
    int BitmapHeight() const { return textura_.height(); }

    // The texture's file name; "PICTURE" when it was given as a picture; empty for none.
    QString filename() const { return filename_; }
    // Loads the texture from a file; a file that cannot be loaded leaves no texture.
    void Setfilename(const QString& nome);
    QImage Picture() const { return picture_; }
    void SetPicture(const QImage& figura);
    void SetPicture(const QPixmap& figura) { SetPicture(figura.toImage()); }
    QImage TransPicture() const { return transPicture_; }
    void SetTransPicture(const QImage& figura);
    void SetTransPicture(const QPixmap& figura) { SetTransPicture(figura.toImage()); }
    QImage Palette() const { return picture_; }

    void TileArea(QPainter& hdc, int x, int y, int width, int height) const;
    void TransPaint(QPainter& hdc, int width, int height) const;
    // Loads a bitmap file into pic: with bLoadTransparent the colour-table entry of the
    // top-left pixel becomes the window colour, otherwise the standard greys become the
    // system's 3D colours. False with the reason in sError when it cannot be loaded.
    bool LoadPictureTransparent(QImage& pic, const QString& sFileName, QString& sError,
                                bool bLoadTransparent) const;

private:
    bool loadTransparent_ = false;
    int backgroundType_ = 0;
    bool mapSystemColors_ = false;
    int xDest_ = 0, yDest_ = 0, xOrigem_ = 0, yOrigem_ = 0;
    QString filename_;
    QImage picture_;
    QImage textura_;
    QImage transPicture_;
    QImage marca_; // the watermark with its transparent colour cut out
};

} // namespace zorv
