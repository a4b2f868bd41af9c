#include <QApplication>
#include <gtest/gtest.h>

#include "Ambiente.h"

// Every test runs inside a QApplication (offscreen unless told otherwise) with the regional
// settings pinned to "," and day-month-year, so results do not depend on the machine.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorv::FixaRegional(QStringLiteral(","), zorv::OrdemData::DMY);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
