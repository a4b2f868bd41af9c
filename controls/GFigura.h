#pragma once
#include <QMetaType>
#include <QPixmap>
#include <QString>

namespace zorv {

// A picture as the controls take it: the pixels and whether it is a bitmap. Bitmaps (BMP,
// GIF, JPEG, PNG) are fitted to a control's picture box; icons and cursors keep their own
// size.
struct GFigura {
    QPixmap Pixmap;
    bool Bitmap = true;

    GFigura() = default;
    GFigura(QPixmap pixmap, bool bitmap = true) : Pixmap(std::move(pixmap)), Bitmap(bitmap) {}

    bool isNull() const { return Pixmap.isNull(); }
    int Largura() const { return Pixmap.width(); }
    int Altura() const { return Pixmap.height(); }

    // Picture p of the resource file, its kind told by the file's first bytes; null when absent.
    static GFigura DeRecurso(int p);
    // A picture file; null when it cannot be read.
    static GFigura DeArquivo(const QString& caminho);
    // Icon and cursor files are not bitmaps; everything else is.
    static bool DadosSaoBitmap(const QByteArray& dados);

    friend bool operator==(const GFigura& a, const GFigura& b) {
        if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
        return a.Bitmap == b.Bitmap && a.Pixmap.cacheKey() == b.Pixmap.cacheKey();
    }
};

} // namespace zorv

Q_DECLARE_METATYPE(zorv::GFigura)
