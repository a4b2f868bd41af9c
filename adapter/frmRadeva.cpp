/*
 * Main window of the adapter. Carrega loads the texts, gets the station name and the database
 * settings (asking through frmAdaptbd when none can be read), and fills the folder field.
 * botOk_Click then builds a Radevacao, passing in the settings, the folder and this window, and
 * runs it. radeva().vgEstado moves between ESTADO_OCIOSO, ESTADO_RODANDO and ESTADO_CANCELADO and
 * decides whether Cancela and closing end at once or ask first. Every dialog opened here first
 * drops the stay-on-top flag, then restores it from chkSempreVisivel.
 */
#include "frmRadeva.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "Arquivos.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DialogoArquivo.h"
#include "Janelas.h"
#include "NomeEstacao.h"
#include "Radevacao.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmAdapDif.h"
#include "frmAdaptbd.h"
#include "modRadeva.h"

namespace zorv {

namespace {

// Folder picker for botDir_Click; while empty, DialogoArquivo::Pasta is used.
std::function<QString(const QString&, const QString&)>& EscolhaPastaRadeva() {
    static std::function<QString(const QString&, const QString&)> f;
    return f;
}

// The question before adapting a database outside the home folder.
constexpr int kTextoBancoFora = 26600;

// Converts a rectangle given in twips to a pixel rectangle.
QRect TwRadeva(int x, int y, int l, int a) {
    return RetanguloEmPixels(QRect(x, y, l, a));
}

} // namespace

frmRadeva::frmRadeva(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmRadeva"));
    // Starts on top, matching chkSempreVisivel, which is ticked below.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    setFixedSize(PixelsX(4965), PixelsY(2450));

    labTitulo = new QLabel(this);
    labTitulo->setAlignment(Qt::AlignCenter);
    QFont negrito = labTitulo->font();
    negrito.setBold(true);
    labTitulo->setFont(negrito);
    labTitulo->setGeometry(TwRadeva(60, 60, 4875, 195));

    fraDEF = new QGroupBox(this);
    fraDEF->setGeometry(TwRadeva(60, 750, 3825, 855));
    labDEF = new QLabel(fraDEF);
    labDEF->setGeometry(TwRadeva(90, 240, 2715, 195));
    txtDir = new QLineEdit(fraDEF);
    txtDir->setGeometry(TwRadeva(90, 480, 3345, 285));
    botDir = new QToolButton(fraDEF);
    botDir->setText(QStringLiteral("..."));
    botDir->setGeometry(TwRadeva(3450, 480, 315, 285));

    botOk = new QPushButton(QStringLiteral("&Ok"), this);
    botOk->setGeometry(TwRadeva(3960, 330, 975, 315));
    // Enabled by the textChanged connection only while the folder field is not empty.
    botOk->setEnabled(false);
    botCancela = new QPushButton(QStringLiteral("&Cancela  "), this);
    botCancela->setGeometry(TwRadeva(3960, 660, 975, 315));

    labGauge = new QLabel(this);
    labGauge->setAlignment(Qt::AlignCenter);
    labGauge->setFrameShape(QFrame::Box);
    labGauge->setGeometry(TwRadeva(4110, 1080, 675, 255));
    // Shown only while a run is in progress.
    labGauge->hide();

    chkSempreVisivel = new QCheckBox(QStringLiteral("Sempre visível"), this);
    chkSempreVisivel->setGeometry(TwRadeva(120, 1680, 1935, 255));
    chkSempreVisivel->setChecked(true);

    connect(txtDir, &QLineEdit::textChanged, this,
            [this](const QString& t) { botOk->setEnabled(!t.isEmpty()); });
    connect(botDir, &QToolButton::clicked, this, [this] { botDir_Click(); });
    connect(botOk, &QPushButton::clicked, this, [this] { botOk_Click(); });
    connect(botCancela, &QPushButton::clicked, this, [this] { botCancela_Click(); });
    connect(chkSempreVisivel, &QCheckBox::clicked, this,
            [this] { SempreVisivel(this, chkSempreVisivel->isChecked()); });
}

frmRadeva::~frmRadeva() = default;

void frmRadeva::DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe) {
    EscolhaPastaRadeva() = std::move(escolhe);
}

// Returns false when the program should not go on: no station name, or database settings not
// confirmed.
bool frmRadeva::Carrega() {
    labTitulo->setText(QStringLiteral("ZORV - Controle de Serviços").toUpper());
    AbreArquivoRecursos();
    CarregaTextosContexto();
    setWindowTitle(CarregaResString(1020));
    titulo_ = CarregaResString(1040);
    ctx().g_titulo = titulo_;

    // The callback shows frmAdaptbd in station mode, which returns at once without a dialog, and
    // it always yields an empty name.
    const QString estacao = NomeEstacao([this] {
        SempreVisivel(this, false);
        frmAdaptbd dialogo(cfg_, this);
        dialogo.Iniciaform(frmAdaptbd::MODO_ESTACAO);
        RestauraTopo();
        return QString();
    });
    if (estacao.isEmpty()) return false;
    ctx().g_estacao = estacao + QStringLiteral(" - ");

    // When no settings can be read, the settings dialog asks. Any result other than -1 (confirmed)
    // ends Carrega with false; confirmed settings are written with GravaConfiguracaoBanco.
    if (!LeConfiguracaoBanco(-1, cfg_)) {
        SempreVisivel(this, false);
        frmAdaptbd dialogo(cfg_, this);
        const int resposta = dialogo.Iniciaform(frmAdaptbd::MODO_BANCO);
        RestauraTopo();
        if (resposta != -1) return false;
        GravaConfiguracaoBanco(cfg_);
    }
    fraDEF->setTitle(QStringLiteral("Banco de dados"));
    labDEF->setText(QStringLiteral("Diretório do arquivo a adaptar"));
    // The frame's caption takes the style's room: its contents start below it.
    const int desce = std::max(0, fraDEF->contentsRect().top() + 2 - labDEF->y());
    for (QWidget* w : std::initializer_list<QWidget*>{labDEF, txtDir, botDir})
        w->move(w->x(), w->y() + desce);
    fraDEF->resize(fraDEF->width(), fraDEF->height() + desce);
    // Moves the check box down only if the grown frame would now reach it, leaving 4 px below the
    // frame.
    chkSempreVisivel->move(chkSempreVisivel->x(),
                           std::max(chkSempreVisivel->y(), fraDEF->geometry().bottom() + 4));
    // The stored folder, or the home folder when none is stored.
    txtDir->setText(!cfg_.Diretorio.isEmpty() ? cfg_.Diretorio : ctx().g_dir_app);
    CentralizaForm(this);
    radeva().vgEstado = ESTADO_OCIOSO;
    return true;
}

void frmRadeva::RestauraTopo() {
    SempreVisivel(this, chkSempreVisivel->isChecked());
}

// After a pick, any kind other than PostgreSQL checks that the database file exists in that
// folder; a missing file only warns, and the folder stays set.
void frmRadeva::botDir_Click() {
    SempreVisivel(this, false);
    const QString pasta = EscolhaPastaRadeva() ? EscolhaPastaRadeva()(labDEF->text(), txtDir->text())
                                               : DialogoArquivo::Pasta(this, labDEF->text(), txtDir->text());
    RestauraTopo();
    if (pasta.isEmpty()) return;
    txtDir->setText(pasta);
    QString arquivo = pasta;
    if (!arquivo.endsWith(QLatin1Char('/'))) arquivo += QLatin1Char('/');
    arquivo += cfg_.Nome;
    if (cfg_.Tipo != BANCO_POSTGRESQL && !ExisteArquivoRadeva(arquivo)) {
        QApplication::beep();
        Mensagem(QStringLiteral("Arquivo não existe no diretório informado!\r\n(") + arquivo +
                     QLatin1Char(')'),
                 CAIXA_EXCLAMACAO, titulo_);
    }
}

// True without asking when the target file does not exist or lies inside the home folder.
// Otherwise it asks yes or no, with the second button as the default.
bool frmRadeva::ConfirmaBancoFora(const QString& pasta) {
    const QString alvo = NomesRadevacao::De(pasta, cfg_.Nome).Alvo;
    if (!ExisteArquivoRadeva(alvo) || DentroDaPasta(alvo, ctx().g_dir_app)) return true;
    QApplication::beep();
    return Mensagem(CarregaResStringParam(kTextoBancoFora, QStringList{alvo, ctx().g_dir_app}),
                    CAIXA_SIM_NAO + CAIXA_PERGUNTA + CAIXA_SEGUNDO_PADRAO, titulo_) == RESPOSTA_SIM;
}

void frmRadeva::botOk_Click() {
    // Disabled at once so a second click cannot start another run.
    botOk->setEnabled(false);
    // On PostgreSQL the folder only holds the log: the home folder's.
    const QString pasta = cfg_.Tipo == BANCO_POSTGRESQL ? ctx().g_dir_app : txtDir->text();
    if (cfg_.Tipo != BANCO_POSTGRESQL && !ConfirmaBancoFora(pasta)) {
        // Refused: Ok is enabled again by the same rule as the textChanged connection.
        botOk->setEnabled(!txtDir->text().isEmpty());
        return;
    }
    labGauge->show();
    // The new structure file lies where the program's other files are, as ZORV.RES does.
    Radevacao run(cfg_, pasta, ctx().ArquivoEstrutura, titulo_, radeva(), *this);
    const Radevacao::Resultado r = run.Executa();
    if (r == Radevacao::Resultado::Aviso) {
        // Refused before anything was touched: the window stays ready for another try.
        labGauge->hide();
        radeva().vgEstado = ESTADO_OCIOSO;
        botOk->setEnabled(!txtDir->text().isEmpty());
        return;
    }
    // Every run past its first checks ends the program.
    Ocupado(false);
    labGauge->hide();
    radeva().vgEstado = ESTADO_OCIOSO;
    // Set before close() so closeEvent accepts the close instead of asking.
    terminou_ = true;
    emit Fim();
    close();
}

// When idle, the window ends at once. During a run it asks: yes sets ESTADO_CANCELADO, and no sets
// ESTADO_RODANDO.
void frmRadeva::botCancela_Click() {
    if (radeva().vgEstado == ESTADO_OCIOSO) {
        terminou_ = true;
        emit Fim();
        close();
        return;
    }
    QApplication::beep();
    const int r = Mensagem(QStringLiteral("A adaptação não terminou ainda! Deseja realmente cancelar?"),
                           CAIXA_SIM_NAO + CAIXA_PERGUNTA + CAIXA_SEGUNDO_PADRAO, titulo_);
    radeva().vgEstado = r == RESPOSTA_SIM ? ESTADO_CANCELADO : ESTADO_RODANDO;
}

void frmRadeva::EscolheTabela(EstadoRadeva& estado, const QString& mensagem, const QStringList& tabelas) {
    // The dialog works on the shared estado, so its choices remain in estado after this local
    // dialog is gone; the list and message are filled before Iniciaform.
    frmAdapDif dialogo(estado, this);
    dialogo.lstTabelas->clear();
    dialogo.lstTabelas->addItems(tabelas);
    dialogo.labMsg->setText(mensagem);
    dialogo.Iniciaform(frmAdapDif::MODO_TABELA);
    SempreVisivel(this, false);
    dialogo.Exibe();
    RestauraTopo();
    repaint();
}

void frmRadeva::RelacionaCampos(EstadoRadeva& estado, const QString& mensagem) {
    frmAdapDif dialogo(estado, this);
    dialogo.labMsg->setText(mensagem);
    dialogo.Iniciaform(frmAdapDif::MODO_CAMPOS);
    SempreVisivel(this, false);
    dialogo.Exibe();
    RestauraTopo();
    repaint();
}

// Wraps CaixaMensagem so that the box is never hidden behind this on-top window.
int frmRadeva::Mensagem(const QString& texto, int estilo, const QString& titulo) {
    SempreVisivel(this, false);
    const int r = CaixaMensagem(texto, estilo, titulo, this);
    RestauraTopo();
    return r;
}

// Guards against re-entry: a call made from inside processEvents returns at once.
void frmRadeva::Cede() {
    if (cedendo_) return;
    cedendo_ = true;
    QCoreApplication::processEvents();
    cedendo_ = false;
}

void frmRadeva::Progresso(int porcento) {
    labGauge->setText(QString::number(porcento) + QLatin1Char('%'));
}

void frmRadeva::MostraLog(const QString& caminho) {
    AbreArquivo(caminho);
}

// Sets the wait cursor only when no override cursor is active; clearing pops every stacked
// override cursor, not just one.
void frmRadeva::Ocupado(bool sim) {
    if (sim && !QApplication::overrideCursor())
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!sim)
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

void frmRadeva::changeEvent(QEvent* evento) {
    // Regaining activation puts the window back on top whatever the check box says.
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) SempreVisivel(this, true);
    QWidget::changeEvent(evento);
}

void frmRadeva::closeEvent(QCloseEvent* evento) {
    // Closed during a run: the Cancela question; the run ends the program itself.
    if (!terminou_ && radeva().vgEstado != ESTADO_OCIOSO) {
        evento->ignore();
        botCancela_Click();
        return;
    }
    terminou_ = true;
    emit Fim();
    evento->accept();
}

} // namespace zorv
