/*
 * Builds the error dialog from the DBox singleton and, when DBox holds no error number, from the
 * exception being handled. It shows an icon, the message and a details block, and changes the
 * fixed height to hide or show the details. The details can be copied to the clipboard or mailed
 * with a JPEG picture of the program's windows, after the user confirms a preview. Descarrega
 * clears DBox once, whether the window closes through done() or is destroyed. Picture folders
 * handed to a mail program are kept in a process-wide list until the application quits.
 */
#include "frmMsgErros.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageWriter>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QVersionNumber>
#include <exception>
#include <memory>
#include <vector>

#include "Configuracoes.h"
#include "Contexto.h"
#include "ServicosShell.h"
#include "DBox.h"
#include "EnvioEmail.h"
#include "GErro.h"
#include "Ini.h"
#include "Janelas.h"
#include "MAPIClass.h"
#include "Recursos.h"
#include "TextoQuebravel.h"
#include "Twips.h"

namespace zorv {

namespace {

// Resource string numbers read through CarregaResString; kTextoConferirExplica takes the recipient
// address as its parameter.
constexpr int kTextoCabecalho = 64;
constexpr int kTextoOrigem = 96;
constexpr int kTextoRotina = 97;
constexpr int kTextoJanelaMsgErros = 98;
constexpr int kTextoNumero = 99;
constexpr int kTextoUsuario = 101;
constexpr int kTextoVersao = 102;
constexpr int kTextoSemDescricao = 120;
constexpr int kTextoMostraDetalhes = 11300;
constexpr int kTextoEscondeDetalhes = 11301;
constexpr int kTextoCopiar = 11302;
constexpr int kTextoSemDestinatario = 11303;
constexpr int kTextoEntregue = 11304;
constexpr int kTextoConferir = 11305;
constexpr int kTextoConferirExplica = 11306;
constexpr int kTextoEnviar = 11307;
constexpr int kTextoCancelar = 11308;

// The details are joined with '\n' but are converted to CRLF for the mail body and these warnings.
const QString kCrLf = QStringLiteral("\r\n");

// Function-local static, so the list is built on first use. Each QTemporaryDir deletes its folder
// when destroyed, so holding one here keeps a delivered picture on disk until
// DescartaCapturasEntregues clears the list.
std::vector<std::unique_ptr<QTemporaryDir>>& CapturasEntregues() {
    static std::vector<std::unique_ptr<QTemporaryDir>> capturas;
    return capturas;
}

// Missing parts of the application version read as 0, so "2.1" gives "2.1.0".
QString Versao() {
    const QVersionNumber v = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

} // namespace

// Only 32514, 32515 and 32516 have their own icons; every other number, 32513 included, gets the
// critical icon.
QIcon IconeSistema(long id) {
    QStyle::StandardPixmap sp;
    switch (id) {
    case 32514:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
    case 32515:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case 32516:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    default:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    }
    return QApplication::style()->standardIcon(sp);
}

frmMsgErros::frmMsgErros(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgErros"));
    DBox& caixa = DBox::Instancia();

    // 1. The error: DBox's, or the one being handled when no number was given.
    long numero = caixa.NumErro();
    QString descricao = caixa.Description;
    QString origem = caixa.Origem;
    if (numero == 0) {
        if (const std::exception_ptr atual = std::current_exception()) {
            try {
                std::rethrow_exception(atual);
            } catch (const GErro& e) {
                numero = e.Numero();
                descricao = e.Descricao();
                origem = e.Origem();
            } catch (const std::exception& e) {
                descricao = QString::fromLocal8Bit(e.what());
            } catch (...) {
            }
        }
    }

    // 2. Window, icon and controls.
    if (QApplication::overrideCursor()) {
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        cursorTrocado_ = true;
    }
    setWindowTitle(caixa.Titulo.isEmpty() ? ctx().g_titulo : caixa.Titulo);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setFixedSize(36, 36);
    picIcon->setContentsMargins(2, 2, 0, 0);
    picIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picIcon->setPixmap(IconeSistema(caixa.Tipo).pixmap(32, 32));
    picIcon->setFocusPolicy(Qt::ClickFocus);

    labMsg = new QLabel(this);
    labMsg->setObjectName(QStringLiteral("labMsg"));
    labMsg->setWordWrap(true);
    labMsg->setTextFormat(Qt::PlainText);
    labMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A long message scrolls instead of being cut off by the fixed window size.
    auto* rolagem = new QScrollArea(this);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidget(labMsg);

    botOk = new QPushButton(QStringLiteral("&Ok"), this);
    botOk->setObjectName(QStringLiteral("botOk"));
    botOk->setDefault(true);
    // The window opens at full height, so the button starts with the "hide" text. AlternaDetalhes
    // changes both together later.
    botDetalhes = new QPushButton(CarregaResString(kTextoEscondeDetalhes), this);
    botDetalhes->setObjectName(QStringLiteral("botDetalhes"));
    botCopiar = new QPushButton(CarregaResString(kTextoCopiar), this);
    botCopiar->setObjectName(QStringLiteral("botCopiar"));
    // autoDefault is off on the secondary buttons so Enter always reaches botOk.
    botCopiar->setAutoDefault(false);
    botNotificacao = new QPushButton(QStringLiteral("&Notificar Desenvolvedor"), this);
    botNotificacao->setObjectName(QStringLiteral("botNotificacao"));
    botNotificacao->setAutoDefault(false);
    botDetalhes->setAutoDefault(false);
    linDivisao = new QFrame(this);
    linDivisao->setObjectName(QStringLiteral("linDivisao"));
    linDivisao->setFrameShape(QFrame::HLine);
    linDivisao->setFrameShadow(QFrame::Sunken);
    txtDetalhes = new QPlainTextEdit(this);
    txtDetalhes->setObjectName(QStringLiteral("txtDetalhes"));
    txtDetalhes->setReadOnly(true);
    txtDetalhes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* topo = new QHBoxLayout;
    topo->addWidget(picIcon, 0, Qt::AlignTop);
    topo->addWidget(rolagem, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(botOk);
    botoes->addWidget(botDetalhes);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(botCopiar);
    rodape->addStretch(1);
    rodape->addWidget(botNotificacao);
    auto* corpo = new QVBoxLayout(this);
    corpo->addLayout(topo, 1);
    corpo->addLayout(botoes);
    corpo->addWidget(linDivisao);
    corpo->addWidget(txtDetalhes, 3);
    corpo->addLayout(rodape);

    // AplicaAltura sets the height and the visibility of the details block together, so they
    // cannot disagree.
    setFixedWidth(PixelsX(kLarguraTwips));
    AplicaAltura(kAlturaAbertaTwips);

    // 3. The message.
    caixa.Fatal = false;
    // The text falls back in order: the text for the number, then the description, then a fixed
    // resource string.
    QString mensagem = MensagemDoErro(numero);
    if (mensagem.isEmpty()) mensagem = descricao;
    if (mensagem.isEmpty()) mensagem = CarregaResString(kTextoSemDescricao);
    // A long file name is broken where the line is full, not cut at the message's right edge
    // (two thirds of the window: what the icon, the margins and the scroll bar leave).
    PoeTextoQuebravel(*labMsg, mensagem, PixelsX(kLarguraTwips) * 2 / 3);

    // 4. Fatal errors open with their details shown.
    caixa.OcultarDetalhe(!caixa.Fatal);
    botDetalhes->setEnabled(true);

    // 5. The details.
    QStringList linhas;
    // The details run: header, description, a blank line, the origin in upper case, the routine
    // when known, a blank line, the active form when a shell exists, then number, user and
    // version.
    linhas << CarregaResString(kTextoCabecalho) << descricao << QString()
           << CarregaResString(kTextoOrigem) + origem.toUpper();
    if (!caixa.FunctionName().isEmpty()) linhas << CarregaResString(kTextoRotina) + caixa.FunctionName();
    linhas << QString();
    if (const ServicosShell* shell = ctx().shell; shell && !shell->NomeFormAtivo().isEmpty())
        linhas << CarregaResString(kTextoJanelaMsgErros) + shell->TituloFormAtivo() + QLatin1Char('(') +
                      shell->NomeFormAtivo() + QLatin1Char(')');
    linhas << CarregaResString(kTextoNumero) + QString::number(numero)
           << CarregaResString(kTextoUsuario) + ctx().UsuarioLogado
           << CarregaResString(kTextoVersao) + Versao();
    txtDetalhes->setPlainText(linhas.join(QLatin1Char('\n')));

    // A blank or missing recipient disables notification, and the tooltip explains why.
    const bool temDestino = !DestinatarioNotificacao().isEmpty();
    botNotificacao->setEnabled(temDestino);
    if (!temDestino) botNotificacao->setToolTip(CarregaResString(kTextoSemDestinatario));

    connect(botOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(botDetalhes, &QPushButton::clicked, this, &frmMsgErros::AlternaDetalhes);
    connect(botCopiar, &QPushButton::clicked, this, &frmMsgErros::Copia);
    connect(botNotificacao, &QPushButton::clicked, this, &frmMsgErros::Notifica);

    // 6. and 7.
    if (caixa.OcultarDetalhe()) AlternaDetalhes();
    CentralizaForm(this);
}

frmMsgErros::~frmMsgErros() {
    Descarrega();
}

// Descarrega runs before the base class closes the dialog, so DBox is ready even if the dialog
// object lives on.
void frmMsgErros::done(int resultado) {
    Descarrega();
    QDialog::done(resultado);
}

// Guarded by descarregado_ because both done() and the destructor call it. It clears the text
// fields and the routine name and puts back the program title.
void frmMsgErros::Descarrega() {
    if (descarregado_) return;
    descarregado_ = true;
    if (cursorTrocado_) QApplication::restoreOverrideCursor();
    DBox& caixa = DBox::Instancia();
    caixa.FunctionName(QString());
    caixa.Mensagem.clear();
    caixa.Description.clear();
    caixa.Origem.clear();
    caixa.Titulo = ctx().g_titulo;
}

// Any height other than kAlturaFechadaTwips counts as open and shows the divider, the details,
// Copy and Notify.
void frmMsgErros::AplicaAltura(int twips) {
    alturaTwips_ = twips;
    const bool aberta = twips != kAlturaFechadaTwips;
    linDivisao->setVisible(aberta);
    txtDetalhes->setVisible(aberta);
    botCopiar->setVisible(aberta);
    botNotificacao->setVisible(aberta);
    setFixedHeight(PixelsY(twips));
}

// Focus is moved to the icon label after each toggle, and the window is centred again because its
// height changed.
void frmMsgErros::AlternaDetalhes() {
    if (alturaTwips_ == kAlturaFechadaTwips) {
        AplicaAltura(kAlturaAbertaTwips);
        botDetalhes->setText(CarregaResString(kTextoEscondeDetalhes));
    } else {
        AplicaAltura(kAlturaFechadaTwips);
        botDetalhes->setText(CarregaResString(kTextoMostraDetalhes));
    }
    picIcon->setFocus();
    CentralizaForm(this);
}

void frmMsgErros::Copia() {
    if (QClipboard* area = QGuiApplication::clipboard()) area->setText(txtDetalhes->toPlainText());
}

// Returns empty without reading configuration when no ini file is set. The value is trimmed, so
// whitespace alone counts as no recipient.
QString frmMsgErros::DestinatarioNotificacao() {
    if (ctx().g_ini.isEmpty()) return QString();
    return LeConfiguracao(config::NotificarErros).trimmed();
}

// Collects visible top-level windows other than this one, skipping tooltips, popups and the
// desktop. This dialog is added last so it is painted on top. The canvas is the union of their
// geometries. For example, windows at (100,100) sized 200x100 and at (400,50) sized 100x100 give a
// 400x150 canvas, with the first drawn at (0,50). Gaps stay dark grey.
QImage frmMsgErros::CapturaJanelas() const {
    QList<QWidget*> janelas;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible()) continue;
        const Qt::WindowType tipo = w->windowType();
        if (tipo == Qt::ToolTip || tipo == Qt::Popup || tipo == Qt::Desktop) continue;
        janelas << w;
    }
    janelas << const_cast<frmMsgErros*>(this);
    QRect total;
    for (QWidget* w : janelas)
        total |= w->geometry();
    QImage figura(total.size(), QImage::Format_RGB32);
    figura.fill(QColor(64, 64, 64));
    QPainter pintor(&figura);
    for (QWidget* w : janelas)
        pintor.drawPixmap(w->geometry().topLeft() - total.topLeft(), w->grab());
    return figura;
}

void frmMsgErros::DescartaCapturasEntregues() {
    CapturasEntregues().clear();
}

void frmMsgErros::Aviso(int icone, const QString& texto) {
    QMessageBox caixa(QMessageBox::Icon(icone), windowTitle(), texto, QMessageBox::Ok, this);
    caixa.exec();
}

// The preview is scaled to fit 480x320 while keeping its proportions. Cancel is the default
// button, so Enter does not send; only Send returns true.
bool frmMsgErros::ConfirmaEnvio(const QImage& figura, const QString& destino) {
    QDialog conferir(this);
    conferir.setObjectName(QStringLiteral("frmConfirmaNotificacao"));
    conferir.setWindowTitle(CarregaResString(kTextoConferir));
    auto* explica = new QLabel(CarregaResStringParam(kTextoConferirExplica, QStringList{destino}), &conferir);
    explica->setWordWrap(true);
    auto* picFigura = new QLabel(&conferir);
    picFigura->setObjectName(QStringLiteral("picFigura"));
    picFigura->setPixmap(
        QPixmap::fromImage(figura.scaled(480, 320, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    picFigura->setAlignment(Qt::AlignCenter);
    auto* detalhes = new QPlainTextEdit(txtDetalhes->toPlainText(), &conferir);
    detalhes->setObjectName(QStringLiteral("txtDetalhes"));
    detalhes->setReadOnly(true);
    auto* botoes = new QDialogButtonBox(&conferir);
    QPushButton* enviar = botoes->addButton(CarregaResString(kTextoEnviar), QDialogButtonBox::AcceptRole);
    enviar->setObjectName(QStringLiteral("botEnviar"));
    QPushButton* cancelar = botoes->addButton(CarregaResString(kTextoCancelar), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("botCancelar"));
    cancelar->setDefault(true);
    connect(botoes, &QDialogButtonBox::accepted, &conferir, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &conferir, &QDialog::reject);
    auto* corpo = new QVBoxLayout(&conferir);
    corpo->addWidget(explica);
    corpo->addWidget(picFigura);
    corpo->addWidget(detalhes);
    corpo->addWidget(botoes);
    return conferir.exec() == QDialog::Accepted;
}

// A recipient is required before anything is captured. The picture is written as a quality-90 JPEG
// and the user must confirm the preview. The mail goes through the current factory's sender, or
// MAPIClass when the factory is empty.
void frmMsgErros::Notifica() {
    const QString destino = DestinatarioNotificacao();
    if (destino.isEmpty()) {
        Aviso(QMessageBox::Information, CarregaResString(kTextoSemDestinatario));
        return;
    }
    try {
        // The picture lives in a private folder that goes away with this object, unless the
        // mail program got it (it reads the file only when the user sends).
        auto pasta = std::make_unique<QTemporaryDir>();
        // Folder or write failures are thrown as GErro and shown by the handler below as a warning
        // with their text.
        if (!pasta->isValid()) throw GErro(75, objectName(), pasta->errorString());
        const QString arquivo = pasta->filePath(QStringLiteral("FigErro.JPG"));
        const QImage figura = CapturaJanelas();
        QImageWriter gravador(arquivo, "jpeg");
        gravador.setQuality(90);
        if (!gravador.write(figura)) throw GErro(75, objectName(), gravador.errorString());

        // On cancel the folder pointer goes out of scope, deleting the folder and its picture.
        if (!ConfirmaEnvio(figura, destino)) return;

        FabricaEnvioEmail& fabrica = FabricaEnvioEmailAtual();
        std::unique_ptr<EnvioEmail> envio = fabrica ? fabrica() : std::make_unique<MAPIClass>();
        envio->IncluiAttach(arquivo);
        envio->Assunto(QStringLiteral("Erro no sistema: ") + SemQuebrasInvisiveis(labMsg->text()));
        envio->IncluiDestinatario(destino, ctx().g_notifica_nome, 1);
        envio->Mensagem(txtDetalhes->toPlainText().replace(QLatin1Char('\n'), kCrLf));
        switch (envio->EnviaEMail()) {
        case EnvioEmail::Resultado::Enviado:
            Aviso(QMessageBox::NoIcon, QStringLiteral("A tela foi capturada e enviada com sucesso!"));
            break;
        case EnvioEmail::Resultado::EntregueAoPrograma:
            // The static initialiser connects the quit signal only on the first delivery in the
            // process; later deliveries just add to the list.
            static const bool ligado = [] {
                connect(qApp, &QCoreApplication::aboutToQuit, qApp, &frmMsgErros::DescartaCapturasEntregues);
                return true;
            }();
            Q_UNUSED(ligado);
            // Ownership of the folder moves into the static list, so the picture outlives this
            // dialog for the mail program to read.
            CapturasEntregues().push_back(std::move(pasta));
            Aviso(QMessageBox::Information, CarregaResString(kTextoEntregue));
            break;
        case EnvioEmail::Resultado::Falhou:
            Aviso(QMessageBox::Warning, QStringLiteral("Atenção! Ocorreu erro durante esse processo!") +
                                            kCrLf + kCrLf + envio->Erro());
            break;
        }
    } catch (const GErro& e) {
        Aviso(QMessageBox::Warning, QStringLiteral("Atenção! Ocorreu erros durante esse processo!") + kCrLf +
                                        kCrLf + e.Descricao());
    } catch (const std::exception&) {
        Aviso(QMessageBox::Warning, QStringLiteral("Atenção! Ocorreu erros durante esse processo!"));
    }
}

} // namespace zorv
