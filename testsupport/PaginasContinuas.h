#pragma once
// The pages of a continuous run of a report window as pictures: the report exported to Bmp,
// one picture per page, with the picture files' blank margins taken off, so that each compares
// pixel for pixel with the preview's page picture (print type "Gráfico").
#include <QDir>
#include <QImage>
#include <QList>
#include <cmath>

#include "ReportForm.h"
#include "Twips.h"

namespace zorv::teste {

// The part of a page picture the comparison looks at: the page without the margins.
inline QImage RecortePagina(const QImage& pagina, int largura, int altura) {
    return pagina.copy(0, 0, largura, altura).convertToFormat(QImage::Format_RGB32);
}

inline QList<QImage> PaginasContinuas(ReportForm& f, const QString& pasta, int& largura, int& altura) {
    QDir().mkpath(pasta);
    const QString base = pasta + QStringLiteral("/continua.bmp");
    f.ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, kExportaBmp, base);
    // The picture files keep 260 twips of blank at the left and 360 at the top.
    const int mx = int(std::lround(260.0 / TwipsPorPixelX())),
              my = int(std::lround(360.0 / TwipsPorPixelY()));
    QList<QImage> paginas;
    for (int k = 1;; ++k) {
        const QImage figura(pasta + QStringLiteral("/continua %1.bmp").arg(k));
        if (figura.isNull()) break;
        largura = figura.width() - mx;
        altura = figura.height() - my;
        paginas << figura.copy(mx, my, largura, altura).convertToFormat(QImage::Format_RGB32);
    }
    return paginas;
}

} // namespace zorv::teste
