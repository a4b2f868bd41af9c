#include "frmSobre.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "GBotao.h"
#include "Janelas.h"
#include "Recursos.h"
#include "cTooltips.h"

namespace zorv {

namespace {
constexpr int kNomeSistema = 1020;
constexpr int kMsgSobre = 8000;
constexpr int kMsgFabricante = 1030;
constexpr int kMsgVersao = 8015;
constexpr int kDicaOK = 8020;
constexpr int kFiguraOK = 160;
} // namespace

QString VersaoPrograma() {
    QString v = QCoreApplication::applicationVersion();
    if (v.isEmpty()) v = QStringLiteral(ZORV_VERSAO);
    const QVersionNumber n = QVersionNumber::fromString(v);
    return QStringLiteral("%1.%2.%3").arg(n.majorVersion()).arg(n.minorVersion()).arg(n.microVersion());
}

frmSobre::frmSobre(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSobre"));
    setWindowTitle(QStringLiteral("Sobre esta aplicação..."));
    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignCenter);
    lblInfo_->setText(QStringList{CarregaResString(kNomeSistema), QStringLiteral("*"), CarregaResString(kMsgSobre),
                                  CarregaResString(kMsgFabricante), CarregaResString(kMsgVersao) + VersaoPrograma()}
                          .join(QLatin1Char('\n')));
    botOK_ = new GBotao(this);
    botOK_->setObjectName(QStringLiteral("botOK"));
    botOK_->SetPicture(GFigura::DeRecurso(kFiguraOK));
    botOK_->setFixedSize(40, 40);
    botOK_->ModoExecucao();
    auto* dicas = new cTooltips(this);
    dicas->Create();
    dicas->AddTool(botOK_, 0, CarregaResString(kDicaOK));
    connect(botOK_, &GBotao::Click, this, &QDialog::accept);
    auto* caixa = new QVBoxLayout(this);
    caixa->addWidget(lblInfo_);
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(botOK_);
    linha->addStretch();
    caixa->addLayout(linha);
    adjustSize();
    CentralizaForm(this);
}

QString frmSobre::Texto() const { return lblInfo_->text(); }

} // namespace zorv
