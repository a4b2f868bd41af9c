#include "RegistroPrograma.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QTranslator>

#include "GrafaSelecao.h"
#include "ImprimeForm.h"
#include "Janelas.h"
#include "JanelasNaTela.h"
#include "RegistroCadastros.h"
#include "RegistroConfiguracaoBackup.h"
#include "RegistroConsultas.h"
#include "RegistroContasPagar.h"
#include "RegistroDocumentos.h"
#include "RegistroEstoque.h"
#include "RegistroFinanceiro.h"
#include "RegistroFornecedores.h"
#include "RegistroGerador.h"
#include "RegistroOrcamentoNota.h"
#include "RegistroPeriodo.h"
#include "RegistroReceber.h"
#include "SelecaoAoClicar.h"
#include "frmEnviaEMail.h"
#include "frmFrm00651.h"
#include "frmOrd_serv.h"

namespace zorv {

void RegistraJanelasPrograma() {
    RegistraImprimeForm();
    frmEnviaEMail::Registra();
    RegistraFormsCadastro();
    RegistraOrdemServico();
    RegistraTotaisOS();
    RegistraFormsEstoque();
    RegistraRelatoriosDocumentos();
    RegistraRelatoriosPeriodo();
    RegistraFormsReceber();
    RegistraFormsPagar();
    RegistraRelatoriosFinanceiros();
    RegistraFormsOrcamentoNota();
    RegistraConsultas();
    RegistraFornecedores();
    RegistraGraficos();
    RegistraConfiguracaoBackup();
    RegistraGeradorRelatorios();
}

void AparenciaPrograma(QApplication& app) {
    // The windows are placed in twips for MS Sans Serif 8.25; the desktop's default font is wider
    // and cuts captions and column titles.
    QFont fonte(QStringLiteral("Liberation Sans"));
    fonte.setPointSizeF(8.25);
    QApplication::setFont(fonte);
    auto* traducaoQt = new QTranslator(&app);
    if (traducaoQt->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(traducaoQt);
    // A size or place kept from a larger screen, or a dialog placed past the screen's edge, is
    // brought back onto the screen when shown.
    MantemJanelasNaTela();
    SelecionaTudoAoClicar();
    ListasVaziasForaDoTab();
}

} // namespace zorv
