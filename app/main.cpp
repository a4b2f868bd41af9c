#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ImprimeForm.h"
#include "RegistroCadastros.h"
#include "RegistroEstoque.h"
#include "RegistroFornecedores.h"
#include "Sessao.h"
#include "frmFrm00651.h"
#include "frmOrd_serv.h"
#include "modZORV.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TRELMA"));
    QCoreApplication::setApplicationName(QStringLiteral("ZORV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSAO));
    // Qt's own captions (a line edit's menu, the standard dialogs) in Portuguese.
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducaoQt);
    zorv::RegistraImprimeForm();
    zorv::RegistraFormsCadastro();
    zorv::RegistraOrdemServico();
    zorv::RegistraTotaisOS();
    zorv::RegistraFormsEstoque();
    zorv::RegistraFornecedores();
    int resultado = 0;
    if (zorv::Main(app.arguments())) resultado = app.exec();
    zorv::FinalizaSessao();
    return resultado;
}
