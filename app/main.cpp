#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "GrafaSelecao.h"
#include "ImprimeForm.h"
#include "RegistroCadastros.h"
#include "RegistroDocumentos.h"
#include "RegistroPeriodo.h"
#include "RegistroContasPagar.h"
#include "RegistroFinanceiro.h"
#include "RegistroEstoque.h"
#include "RegistroReceber.h"
#include "RegistroOrcamentoNota.h"
#include "RegistroFornecedores.h"
#include "RegistroConfiguracaoBackup.h"
#include "RegistroGerador.h"
#include "Sessao.h"
#include "frmFrm00651.h"
#include "frmOrd_serv.h"
#include "frmEnviaEMail.h"
#include "modZORV.h"
#include "RegistroConsultas.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The windows are placed in twips for MS Sans Serif 8.25; the desktop's default font is wider
    // and cuts captions and column titles.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(8.25);
    QApplication::setFont(fonte);
    QCoreApplication::setOrganizationName(QStringLiteral("TRELMA"));
    QCoreApplication::setApplicationName(QStringLiteral("ZORV"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSAO));
    // Qt's own captions (a line edit's menu, the standard dialogs) in Portuguese.
    QTranslator traducaoQt;
    if (traducaoQt.load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&traducaoQt);
    zorv::RegistraImprimeForm();
    zorv::frmEnviaEMail::Registra();
    zorv::RegistraFormsCadastro();
    zorv::RegistraOrdemServico();
    zorv::RegistraTotaisOS();
    zorv::RegistraFormsEstoque();
    zorv::RegistraRelatoriosDocumentos();
    zorv::RegistraRelatoriosPeriodo();
    zorv::RegistraFormsReceber();
    zorv::RegistraFormsPagar();
    zorv::RegistraRelatoriosFinanceiros();
    zorv::RegistraFormsOrcamentoNota();
    zorv::RegistraConsultas();
    zorv::RegistraFornecedores();
    zorv::RegistraGraficos();
    zorv::RegistraConfiguracaoBackup();
    zorv::RegistraGeradorRelatorios();
    int resultado = 0;
    if (zorv::Main(app.arguments())) resultado = app.exec();
    zorv::FinalizaSessao();
    return resultado;
}
