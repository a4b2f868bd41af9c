/*
 * Builds pictures from the resource file or from disk, and classifies them by their leading bytes
 * as bitmap or icon/cursor. Both loaders return a null GFigura when the data cannot be found or
 * decoded.
 */
#include "GFigura.h"

#include <QFile>

#include "RecursosFigura.h"

namespace zorv {

bool GFigura::DadosSaoBitmap(const QByteArray& dados) {
    // Icon and cursor directories start with a zero word and type 1 or 2.
    if (dados.size() >= 4 && dados[0] == 0 && dados[1] == 0 && (dados[2] == 1 || dados[2] == 2) &&
        dados[3] == 0)
        return false;
    // Any other data counts as a bitmap, including data shorter than four bytes.
    return true;
}

GFigura GFigura::DeRecurso(int p) {
    QPixmap pixmap = CarregaResPicture(p);
    if (pixmap.isNull()) return {};
    // The raw bytes are fetched apart from the decoded pixmap only to classify it.
    return GFigura(std::move(pixmap), DadosSaoBitmap(CarregaResDados(p)));
}

GFigura GFigura::DeArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly)) return {};
    const QByteArray dados = arquivo.readAll();
    QPixmap pixmap;
    if (!pixmap.loadFromData(dados)) return {};
    return GFigura(std::move(pixmap), DadosSaoBitmap(dados));
}

} // namespace zorv
