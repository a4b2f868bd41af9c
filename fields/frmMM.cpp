#include "frmMM.h"

#include <QCloseEvent>

#include "Contexto.h"
#include "GCpMM.h"
#include "Ini.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr short kOpcaoMostraBotoes = 12;

} // namespace

frmMM::frmMM(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmMM"));
    gmm = new GCpMM(this);
    gmm->setObjectName(QStringLiteral("gmm"));
    gmm->SetHasToolBar(true);
    gmm->SetSmallChange(20);
    gmm->SetAllowMaximize(false);
    const int visivel = LeIniInteiro(SecaoIni(), ChaveBotoeira(), -1, ctx().g_ini).toInt();
    gmm->SetToolBarVisible(visivel != 0);
    connect(gmm, &GCpMM::OptionSelected, this,
            [this](short& opcao, short&, bool&) { OpcaoEscolhida(opcao); });
    gmm->setGeometry(rect());
}

frmMM::~frmMM() = default;

// Raised before the option inverts the toolbar: the state kept is the one it is about to take.
void frmMM::OpcaoEscolhida(short opcao) {
    if (opcao != kOpcaoMostraBotoes) return;
    const bool novo = !gmm->ToolBarVisible();
    GravaIni(SecaoIni(), ChaveBotoeira(), novo ? QStringLiteral("-1") : QStringLiteral("0"), ctx().g_ini);
}

void frmMM::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    gmm->setGeometry(rect());
}

void frmMM::closeEvent(QCloseEvent* evento) {
    if (!gmm->DataChanged()) {
        evento->accept();
        return;
    }
    const QString texto = CarregaResString(93);
    const QMessageBox::StandardButton resposta =
        Pergunta ? Pergunta(texto)
                 : QMessageBox::warning(this, ctx().g_titulo, texto,
                                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (resposta == QMessageBox::Cancel) {
        evento->ignore();
        return;
    }
    // A failed save has told the user why and left the change pending (DataChanged still
    // set): the window stays open with it.
    if (resposta == QMessageBox::Yes && !gmm->SaveWithUpdate()) {
        evento->ignore();
        return;
    }
    gmm->SetDataChanged(false);
    evento->accept();
}

} // namespace zorv
