#include <QApplication>
#include <gtest/gtest.h>

#include "Ambiente.h"
#include "Recursos.h"

// Every test runs inside a QApplication (offscreen unless told otherwise) with the regional
// settings pinned to "," and day-month-year, so results do not depend on the machine.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    zorv::FixaRegional(QStringLiteral(","), zorv::OrdemData::DMY);
    // A resource-file failure must fail the test that meets it, never wait on a message box.
    zorv::DefineAvisoRecursos([](const QString& mensagem) { ADD_FAILURE() << mensagem.toStdString(); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
