/*
 * Builds the about box and supplies the program's version string. The constructor places the
 * program's name in bold over a sunken rule. Below it goes one label holding the description,
 * maker and version, one per line, with an OK button centred underneath that accepts the dialog.
 * VersaoPrograma reads the application's version, falling back to the build constant when none is
 * set, and Texto gives back both labels' text for reuse elsewhere.
 */
#include "frmSobre.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVersionNumber>

#include "AtalhosFechamento.h"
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
    // The program's name heads the box, a rule under it; then what it is for, its maker when one
    // is named, and its version.
    lblNome_ = new QLabel(CarregaResString(kNomeSistema), this);
    lblNome_->setObjectName(QStringLiteral("lblNome"));
    lblNome_->setAlignment(Qt::AlignCenter);
    QFont negrito = lblNome_->font();
    negrito.setBold(true);
    lblNome_->setFont(negrito);
    auto* regua = new QFrame(this);
    regua->setFrameShape(QFrame::HLine);
    regua->setFrameShadow(QFrame::Sunken);
    QStringList linhas{CarregaResString(kMsgSobre), CarregaResString(kMsgFabricante),
                       CarregaResString(kMsgVersao) + VersaoPrograma()};
    // A string resource that loads empty, such as an unnamed maker, is dropped here so the box
    // shows no blank line in its place.
    linhas.removeAll(QString());
    lblInfo_ = new QLabel(this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setAlignment(Qt::AlignCenter);
    lblInfo_->setText(linhas.join(QLatin1Char('\n')));
    botOK_ = new GBotao(this);
    botOK_->setObjectName(QStringLiteral("botOK"));
    botOK_->SetPicture(GFigura::DeRecurso(kFiguraOK));
    botOK_->setFixedSize(40, 40);
    botOK_->ModoExecucao();
    auto* dicas = new cTooltips(this);
    dicas->Create();
    dicas->AddTool(botOK_, 0, CarregaResString(kDicaOK));
    connect(botOK_, &GBotao::Click, this, &QDialog::accept);
    // Esc closes it wherever the keyboard is, its button (which takes every key) included.
    new AtalhosFechamento(this);
    auto* caixa = new QVBoxLayout(this);
    caixa->addWidget(lblNome_);
    caixa->addWidget(regua);
    caixa->addWidget(lblInfo_);
    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(botOK_);
    linha->addStretch();
    caixa->addLayout(linha);
    // The dialog takes the size its contents ask for before it is centred, so the centring works
    // from its final size.
    adjustSize();
    CentralizaForm(this);
}

// The name comes first, then the info label's own newline-separated lines.
QString frmSobre::Texto() const { return lblNome_->text() + u'\n' + lblInfo_->text(); }

} // namespace zorv
