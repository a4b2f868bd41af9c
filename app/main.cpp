/*
 * Starts the main program: appearance and window registry set before zorv::Main; the event loop
 * runs only when Main returns true, and FinalizaSessao runs either way.
 */
#include "AplicacaoZORV.h"
#include "RegistroPrograma.h"
#include "Sessao.h"
#include "modZORV.h"

int main(int argc, char** argv) {
    zorv::AplicacaoZORV app(argc, argv);
    zorv::AparenciaPrograma(app);
    QCoreApplication::setOrganizationName(QStringLiteral("TRELMA"));
    QCoreApplication::setApplicationName(QStringLiteral("ZORV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSAO));
    zorv::RegistraJanelasPrograma();
    int resultado = 0;
    if (zorv::Main(app.arguments())) resultado = app.exec();
    zorv::FinalizaSessao();
    return resultado;
}
