/*
 * Holds a texture and a watermark as converted images and paints them with QPainter. SetPicture
 * and Setfilename replace the texture: they keep the source in picture_ and an RGB32 copy in
 * textura_, and set filename_ only when that copy exists. So an empty filename means no texture.
 * SetTransPicture keeps an ARGB32 copy with the top-left colour made fully transparent. TileArea
 * tiles, stretches or centres the texture by backgroundType_ and the offsets, and TransPaint
 * centres the watermark in the same space.
 */
#include "cPicTile.h"

#include <QApplication>
#include <QImageReader>
#include <QPainter>
#include <cmath>

#include "Cores.h"

namespace zorv {

namespace {

// Modulo that never goes negative, for negative offsets: Resto(-10, 64) = 54.
int Resto(int a, int b) {
    return ((a % b) + b) % b;
}
// Under the default rounding mode halves go to even, e.g. 2.5 becomes 2 and 3.5 becomes 4.
int ArredondaCPicTile(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

void cPicTile::SetPicture(const QImage& figura) {
    textura_ = QImage();
    filename_.clear();
    picture_ = figura;
    if (figura.isNull()) return;
    textura_ = figura.convertToFormat(QImage::Format_RGB32);
    if (textura_.isNull()) return;
    filename_ = QStringLiteral("PICTURE");
}

void cPicTile::Setfilename(const QString& nome) {
    // Setting the same name again does not reload the file.
    if (nome == filename_) return;
    textura_ = QImage();
    filename_.clear();
    picture_ = QImage();
    if (nome.isEmpty()) return;
    QImage carregada;
    // Either option sends the file through LoadPictureTransparent, which reads it only as a
    // bitmap.
    if (mapSystemColors_ || loadTransparent_) {
        QString erro;
        if (!LoadPictureTransparent(carregada, nome, erro, loadTransparent_)) return;
    } else {
        carregada = QImageReader(nome).read();
    }
    if (carregada.isNull()) return;
    picture_ = carregada;
    textura_ = carregada.convertToFormat(QImage::Format_RGB32);
    if (!textura_.isNull()) filename_ = nome;
}

void cPicTile::SetTransPicture(const QImage& figura) {
    transPicture_ = figura;
    marca_ = QImage();
    if (figura.isNull()) return;
    marca_ = figura.convertToFormat(QImage::Format_ARGB32);
    // Each pixel equal to the top-left one becomes 0, fully transparent black.
    const QRgb transparente = marca_.pixel(0, 0);
    for (int y = 0; y < marca_.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(marca_.scanLine(y));
        for (int x = 0; x < marca_.width(); ++x)
            if (linha[x] == transparente) linha[x] = 0;
    }
}

void cPicTile::TileArea(QPainter& hdc, int x, int y, int width, int height) const {
    const int bw = textura_.width(), bh = textura_.height();
    if (bw == 0 || bh == 0) return;
    switch (backgroundType_) {
    case 1:
        // Type 1 stretches the whole texture from the destination offset to width and height; x
        // and y are not used.
        hdc.drawImage(QRect(xDest_, yDest_, width - xDest_, height - yDest_), textura_);
        return;
    case 2: {
        // Type 2 centres in the space right of and below the offsets: width 100, xDest_ 0 and a
        // texture 40 wide give cx = 30. The origin offsets crop the source.
        const int cx = xDest_ + ArredondaCPicTile((width - xDest_ - bw) / 2.0);
        const int cy = yDest_ + ArredondaCPicTile((height - yDest_ - bh) / 2.0);
        hdc.drawImage(QPoint(cx, cy), textura_,
                      QRect(xOrigem_, yOrigem_, bw, bh).intersected(textura_.rect()));
        return;
    }
    default:
        break;
    }
    // Default is tiling, laid in the area's own coordinates so separately painted areas line up.
    // The first row and column start partway into the texture, at position plus origin offset
    // modulo its size.
    const int fimX = x + width, fimY = y + height;
    int dy = y + yDest_;
    // Example: y 100, yOrigem_ 0, texture 64 high gives sy 36, so the first row is 28 pixels tall,
    // then full 64-pixel rows follow, the last cut at fimY.
    int sy = Resto(y + yOrigem_, bh);
    int alturaLinha = bh - sy;
    while (dy < fimY) {
        if (dy + alturaLinha > fimY) alturaLinha = fimY - dy;
        int dx = x + xDest_;
        int sx = Resto(x + xOrigem_, bw);
        int larguraColuna = bw - sx;
        while (dx < fimX) {
            if (dx + larguraColuna > fimX) larguraColuna = fimX - dx;
            hdc.drawImage(QPoint(dx, dy), textura_, QRect(sx, sy, larguraColuna, alturaLinha));
            dx += larguraColuna;
            sx = 0;
            larguraColuna = bw;
        }
        dy += alturaLinha;
        sy = 0;
        alturaLinha = bh;
    }
}

void cPicTile::TransPaint(QPainter& hdc, int width, int height) const {
    const int tw = marca_.width(), th = marca_.height();
    if (tw == 0 || th == 0) return;
    // Centred like a type 2 texture: width 300, xDest_ 0 and a watermark 20 wide give x = 280 / 2
    // = 140.
    const int x = xDest_ + ArredondaCPicTile((width - xDest_ - tw) / 2.0);
    const int y = yDest_ + ArredondaCPicTile((height - yDest_ - th) / 2.0);
    hdc.drawImage(QPoint(x, y), marca_);
}

bool cPicTile::LoadPictureTransparent(QImage& pic, const QString& sFileName, QString& sError,
                                      bool bLoadTransparent) const {
    QImageReader leitor(sFileName, "bmp");
    QImage imagem = leitor.read();
    if (imagem.isNull()) {
        sError = QStringLiteral("Impossível abrir o arquivo bitmap.");
        return false;
    }
    if (bLoadTransparent) {
        // The beep is given only inside a GUI application.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
        // Only a bitmap with a colour table has an entry to replace.
        if (imagem.colorCount() > 0) {
            // Only the table entry changes, so every pixel sharing the top-left index takes the
            // window colour.
            const int indice = imagem.pixelIndex(0, 0);
            imagem.setColor(indice, ResolveCor(kFundoJanela).rgb());
        }
    } else {
        const QRgb escura = ResolveCor(kSombra3D).rgb(), face = ResolveCor(kFaceBotao).rgb(),
                   clara = ResolveCor(kLuz3D).rgb();
        auto mapeia = [&](QRgb c) {
            // Alpha is masked off so the greys match on RGB alone.
            switch (c & 0xFFFFFF) {
            case 0x808080:
                return escura;
            case 0xC0C0C0:
                return face;
            case 0xDFDFDF:
                return clara;
            default:
                return c;
            }
        };
        if (imagem.colorCount() > 0) {
            for (int i = 0; i < imagem.colorCount(); ++i)
                imagem.setColor(i, mapeia(imagem.color(i)));
        } else {
            // Images without a colour table are converted to RGB32 and remapped pixel by pixel.
            imagem = imagem.convertToFormat(QImage::Format_RGB32);
            for (int y = 0; y < imagem.height(); ++y) {
                auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
                for (int x = 0; x < imagem.width(); ++x)
                    linha[x] = mapeia(linha[x]);
            }
        }
    }
    pic = imagem;
    return true;
}

} // namespace zorv
