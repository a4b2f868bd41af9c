#pragma once
#include <QApplication>
#include <QImage>
#include <QPainter>

#include "Ambiente.h"
#include "Twips.h"

// The application of a benchmark that paints: offscreen unless a platform is named, with the
// regional settings and the twip scale the program's tests use, the same for both sides.
class AplicacaoBench : public QApplication {
public:
    AplicacaoBench(int& argc, char** argv) : QApplication((Offscreen(), argc), argv) {
        zorv::FixaRegional(QStringLiteral(","), zorv::OrdemData::DMY);
        zorv::FixaTwipsPorPixel(15);
        Aquece();
    }

private:
    // The font database is read and the application font loaded here, once, so that neither
    // side of a pair pays for it in its first timed run.
    static void Aquece() {
        QImage imagem(64, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagem);
        p.setFont(QApplication::font());
        p.drawText(imagem.rect(), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("0"));
    }
    static void Offscreen() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};
