/*
 * Starts the adaptation program. It names the application, installs Qt's Portuguese captions when
 * found, and reads the context from the arguments. It then shows frmRadeva until Fim quits the
 * loop; a failed Carrega exits with 0.
 */
#include <QLibraryInfo>
#include <QTranslator>

#include "AplicacaoZORV.h"
#include "Contexto.h"
#include "RecursosFigura.h"
#include "frmRadeva.h"

int main(int argc, char** argv) {
    zorv::AplicacaoZORV app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TRELMA"));
    QCoreApplication::setApplicationName(QStringLiteral("ZORV"));
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducaoQt);
    zorv::IniciaContexto(app.arguments());
    zorv::frmRadeva janela;
    if (!janela.Carrega()) return 0;
    // Queued, so quit comes once the Fim emission has returned.
    QObject::connect(&janela, &zorv::frmRadeva::Fim, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    janela.show();
    return app.exec();
}
