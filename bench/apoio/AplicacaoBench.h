#pragma once
#include <QApplication>

#include "Ambiente.h"
#include "Twips.h"

// The application of a benchmark that paints: offscreen unless a platform is named, with the
// regional settings and the twip scale the program's tests use, the same for both sides.
class AplicacaoBench : public QApplication {
public:
    AplicacaoBench(int& argc, char** argv) : QApplication((Offscreen(), argc), argv) {
        zorv::FixaRegional(QStringLiteral(","), zorv::OrdemData::DMY);
        zorv::FixaTwipsPorPixel(15);
    }

private:
    static void Offscreen() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};
