/*
 * Console entry point: names the application and returns ExecutaQuorvel's result for its
 * arguments.
 */
#include <QCoreApplication>

#include "Quorvel.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorvel"));
    return zorv::ExecutaQuorvel(QCoreApplication::arguments());
}
