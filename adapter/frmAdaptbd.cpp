/*
 * Builds and runs the adapter's modal database settings dialog. The constructor creates and wires
 * every control, Iniciaform fills the kind list and shows the dialog, and DispoeControles lays the
 * controls out again whenever the kind or the trusted box changes. cboTipoDb_Click reloads the
 * fields from the stored settings for the chosen kind, and botOk_Click copies them back into the
 * ConfiguracaoBanco held by reference. Two static hooks let tests replace the modal wait and the
 * folder dialog. Positions are computed in twips and converted to pixels only when a control is
 * placed.
 */
#include "frmAdaptbd.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QToolButton>

#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DialogoArquivo.h"
#include "GBotao.h"
#include "GErro.h"
#include "GFigura.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "Twips.h"
#include "modRadeva.h"

namespace zorv {

namespace {

// Lives in a function-local static, created on first call; while it is empty Iniciaform falls back
// to exec().
std::function<void(frmAdaptbd&)>& ExibicaoAdaptbd() {
    static std::function<void(frmAdaptbd&)> f;
    return f;
}
// Folder picker used by botDir_Click; while empty, DialogoArquivo::Pasta is used instead.
std::function<QString(const QString&, const QString&)>& EscolhaPasta() {
    static std::function<QString(const QString&, const QString&)> f;
    return f;
}

// Layout measures, in twips.
constexpr int kEsquerda = 120; // left of the type label: the first column
// Two columns plus the gap give the full row width used below: 2 * 2565 + 90 = 5220 twips.
constexpr int kLargura = 2565; // one column's inputs
constexpr int kEntreColunas = 90;
constexpr int kAltRotulo = 195;
constexpr int kAltCampo = 315;
constexpr int kAltConexao = 795;
constexpr int kTopoTipo = 750;
constexpr int kBotao = 450;
constexpr int kBotaoDir = 285;
constexpr int kAltBotaoDir = 255;
// 195 + 60 = 255 twips: the trusted box's row is a little taller than a plain label.
constexpr int kAltConfiavel = kAltRotulo + 60;

// The trusted-connection box's caption, the desktop's settings' own text (the INI key keeps its
// name).
constexpr int kTextoConexaoConfiavel = 27010;

// Positions a widget by a rectangle in twips and shows it. DispoeControles hides every control
// first, so only the controls passed here end up visible.
void Poe(QWidget* w, int x, int y, int largura, int altura) {
    w->setGeometry(RetanguloEmPixels(QRect(x, y, largura, altura)));
    w->show();
}

} // namespace

frmAdaptbd::frmAdaptbd(ConfiguracaoBanco& cfg, QWidget* parent) : QDialog(parent), cfg_(cfg) {
    setObjectName(QStringLiteral("frmAdaptbd"));
    // After CustomizeWindowHint only the title hint is requested, so no other title-bar buttons
    // are asked for; the size is fixed later by DispoeControles.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    imgInf = new QLabel(this);
    imgInf->setScaledContents(true);
    imgInf->setPixmap(CarregaResPicture(232));
    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);

    cboTipoDb = new QComboBox(this);
    labTipoDb = Rotulo(QStringLiteral("Tipo do banco"));
    txtNomeDb = new QLineEdit(this);
    // The name and server are limited to 25 characters; the user and password to 40.
    txtNomeDb->setMaxLength(25);
    labNomeDb = Rotulo(QStringLiteral("Nome do banco"));
    txtServidor = new QLineEdit(this);
    txtServidor->setMaxLength(25);
    labServidor = Rotulo(QStringLiteral("Servidor"));
    txtDirDb = new QLineEdit(this);
    labDirDb = Rotulo(QStringLiteral("Diretório do banco"));
    botDir = new QToolButton(this);
    botDir->setText(QStringLiteral("..."));
    botDir->setFocusPolicy(Qt::NoFocus);
    cboProvider = new QComboBox(this);
    cboProvider->setEditable(true);
    labProvider = Rotulo(QStringLiteral("Provider"));
    cboDriver = new QComboBox(this);
    cboDriver->setEditable(true);
    labDriver = Rotulo(QStringLiteral("Driver"));
    chkTrusted = new QCheckBox(CarregaResString(kTextoConexaoConfiavel), this);
    chkTrusted->setObjectName(QStringLiteral("chkTrusted"));
    txtUsuarioDb = new QLineEdit(this);
    txtUsuarioDb->setMaxLength(40);
    labUsuarioDb = Rotulo(QStringLiteral("Usuário"));
    txtSenhaDb = new QLineEdit(this);
    txtSenhaDb->setMaxLength(40);
    txtSenhaDb->setEchoMode(QLineEdit::Password);
    labSenhaDb = Rotulo(QStringLiteral("Senha"));
    txtStrConn = new QPlainTextEdit(this);
    txtStrConn->setTabChangesFocus(true);
    labStrConn = Rotulo(QStringLiteral("String de conexão"));

    // Each tooltip names the marker under which that field's value can appear in the connection
    // string template.
    const auto dica = [](QWidget* w, const char* marca) {
        w->setToolTip(QStringLiteral("Pode ser utilizado na String de conexão como ") +
                      QLatin1String(marca));
    };
    dica(txtNomeDb, "[DATABASE]");
    dica(txtServidor, "[SERVER]");
    dica(txtDirDb, "[PATH]");
    dica(cboProvider, "[PROVIDER]");
    dica(cboDriver, "[DRIVER]");
    dica(chkTrusted, "[TRUSTED]");
    dica(txtUsuarioDb, "[USER]");
    dica(txtSenhaDb, "[PASSWORD]");

    botOk = new GBotao(this);
    botOk->setObjectName(QStringLiteral("botOk"));
    botOk->SetPicture(GFigura::DeRecurso(235));
    botCancela = new GBotao(this);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    botCancela->SetPicture(GFigura::DeRecurso(240));

    // These inputs route their keys through eventFilter: Enter moves to the next control, and F4
    // in the folder field opens the picker. botDir has no focus, and txtStrConn is left out so
    // Enter can break lines there.
    for (QWidget* w :
         std::initializer_list<QWidget*>{cboTipoDb, txtNomeDb, txtServidor, txtDirDb, cboProvider, cboDriver,
                                         chkTrusted, txtUsuarioDb, txtSenhaDb})
        w->installEventFilter(this);

    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex, so Iniciaform
    // calls cboTipoDb_Click itself after setting the kind.
    connect(cboTipoDb, qOverload<int>(&QComboBox::activated), this, [this] { cboTipoDb_Click(); });
    connect(chkTrusted, &QCheckBox::clicked, this, [this] { DispoeControles(); });
    connect(botDir, &QToolButton::clicked, this, [this] { botDir_Click(); });
    connect(botOk, &GBotao::Click, this, [this] { botOk_Click(); });
    connect(botCancela, &GBotao::Click, this, [this] { Cancela(); });

    setWindowTitle(CarregaResString(1020) + QChar(0xA0));
    CentralizaForm(this);
}

frmAdaptbd::~frmAdaptbd() = default;

// The label is parented to the dialog, so Qt deletes it with the dialog; the defaulted destructor
// relies on that ownership for every control.
QLabel* frmAdaptbd::Rotulo(const QString& texto) {
    auto* l = new QLabel(texto, this);
    return l;
}

void frmAdaptbd::DefineExibicao(std::function<void(frmAdaptbd&)> exibe) {
    ExibicaoAdaptbd() = std::move(exibe);
}

void frmAdaptbd::DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe) {
    EscolhaPasta() = std::move(escolhe);
}

// Station mode returns 0 without showing anything. Any GErro raised while preparing also returns 0
// without showing the dialog.
int frmAdaptbd::Iniciaform(int vgParaQue) {
    modo_ = vgParaQue;
    // The adapter asks for no station name: without one the program ends.
    if (modo_ != MODO_BANCO) return 0;
    try {
        setWindowIcon(QIcon(CarregaResPicture(232)));
        labInfo->setText(CarregaResString(5020) + QLatin1Char(' ') + QStringLiteral("DADOS"));
        cboTipoDb->clear();
        cboTipoDb->addItem(CarregaResString(5031), int(BANCO_SQLITE));
        cboTipoDb->addItem(CarregaResString(5032), int(BANCO_POSTGRESQL));
        DispoeControles();
        // Reset before showing, so a dialog reused for a second call starts out not cancelled.
        cancelado_ = false;
        // The stored kind is looked up by its item data; when it is absent (for example -1), the
        // first item, SQLite, is selected.
        const int atual = cboTipoDb->findData(int(cfg_.Tipo));
        cboTipoDb->setCurrentIndex(atual >= 0 ? atual : 0);
        cboTipoDb_Click();
    } catch (const GErro&) {
        return 0;
    }
    // The test hook takes the place of exec() and must close the dialog itself.
    if (ExibicaoAdaptbd())
        ExibicaoAdaptbd()(*this);
    else
        exec();
    // cancelado_ is set by Cancela and by any close other than accept, so only a confirmed Ok
    // gives -1.
    return cancelado_ ? 0 : -1;
}

// Every control is hidden first, and then only those that belong to the current kind are placed
// again.
void frmAdaptbd::DispoeControles() {
    const QList<QWidget*> todos{labTipoDb,    cboTipoDb,  labNomeDb,  txtNomeDb,  labServidor,
                                txtServidor,  labDirDb,   txtDirDb,   botDir,     labProvider,
                                cboProvider,  labDriver,  cboDriver,  chkTrusted, labUsuarioDb,
                                txtUsuarioDb, labSenhaDb, txtSenhaDb, labStrConn, txtStrConn};
    // The layout hides and shows again the control that holds the keyboard (the trusted box just
    // ticked): it keeps the keyboard.
    const QPointer<QWidget> foco = focusWidget();
    // Runs when the method returns. QPointer becomes null if the focused widget is destroyed
    // meanwhile, and focus is handed back only when that widget is visible again and has lost it.
    const QScopeGuard devolveFoco([&] {
        if (foco && foco->isVisible() && foco != focusWidget()) foco->setFocus();
    });
    for (QWidget* w : todos)
        w->hide();
    Poe(imgInf, 120, 150, 480, 480);
    // t is -1 when no kind is selected; pares then stays empty, and only the kind and name rows
    // and the buttons are shown.
    const int t = cboTipoDb->currentIndex() >= 0 ? cboTipoDb->currentData().toInt() : -1;
    const int L = kEsquerda;
    // largura = 5220 twips spans both columns; coluna2 = 120 + 2565 + 90 = 2775.
    const int largura = 2 * kLargura + kEntreColunas;
    const int coluna2 = L + kLargura + kEntreColunas;
    // Beside the picture, centred on it; tall enough for the heading's two lines.
    Poe(labInfo, 120 + 480 + 210, 150, 4425, 480);
    Poe(labTipoDb, L, kTopoTipo, kLargura, kAltRotulo);
    // 750 + 195 + 30 = 975: the inputs of the first row sit 30 twips below their labels.
    const int topoCampo = kTopoTipo + kAltRotulo + 30;
    Poe(cboTipoDb, L, topoCampo, kLargura, kAltCampo);
    Poe(labNomeDb, coluna2, kTopoTipo, kLargura, kAltRotulo);
    Poe(txtNomeDb, coluna2, topoCampo, kLargura, kAltCampo);
    // The password stays editable unless the trusted box is ticked on a server kind. On SQLite the
    // box is hidden but may still be ticked, so SQLite always frees the password.
    const bool senhaLivre = !chkTrusted->isChecked() || t == BANCO_SQLITE;
    labSenhaDb->setEnabled(senhaLivre);
    txtSenhaDb->setEnabled(senhaLivre);

    // Bottom of the last placed input, starting at 975 + 315 = 1290.
    int ultimo = topoCampo + kAltCampo;
    struct Par {
        QLabel* rotulo; // none for the trusted box, which carries its own caption
        QWidget* campo;
        int largura, altura;
    };
    QList<Par> pares;
    if (t == BANCO_SQLITE)
        pares = {{labDirDb, txtDirDb, largura, kAltCampo},
                 {labProvider, cboProvider, kLargura, kAltCampo},
                 {labSenhaDb, txtSenhaDb, kLargura, kAltCampo},
                 {labStrConn, txtStrConn, largura, kAltConexao}};
    else if (t == BANCO_POSTGRESQL)
        // A server's login may be the system's own, without the user and password above it.
        pares = {{labServidor, txtServidor, largura, kAltCampo},
                 {labUsuarioDb, txtUsuarioDb, kLargura, kAltCampo},
                 {labSenhaDb, txtSenhaDb, kLargura, kAltCampo},
                 {nullptr, chkTrusted, largura, kAltConfiavel},
                 {labStrConn, txtStrConn, largura, kAltConexao}};
    // Each pair starts 90 twips below the previous input. For SQLite's first pair: label top 1380,
    // input top 1380 + 195 + 30 = 1605, and ultimo becomes 1920. The trusted box has no label, so
    // it sits at the label's top.
    for (const Par& p : pares) {
        const int topoRotulo = ultimo + 90;
        const int topoEntrada = p.rotulo ? topoRotulo + kAltRotulo + 30 : topoRotulo;
        if (p.rotulo) Poe(p.rotulo, L, topoRotulo, p.largura, kAltRotulo);
        Poe(p.campo, L, topoEntrada, p.largura, p.altura);
        ultimo = topoEntrada + p.altura;
        if (p.campo == txtDirDb) {
            // Sits inside the right end of the folder field: x = 120 + 5220 - 285 - 30 = 5025, 30
            // twips below the field's top. It is raised so it draws above the line edit.
            Poe(botDir, L + largura - kBotaoDir - 30, topoRotulo + kAltRotulo + 30 + 30, kBotaoDir,
                kAltBotaoDir);
            botDir->raise();
        }
    }
    // Cancel is flush with the right edge and Ok sits just left of it; the dialog ends 120 twips
    // below the buttons and is 5220 + 240 = 5460 twips wide.
    const int topoBotao = ultimo + 150;
    Poe(botCancela, L + largura - kBotao, topoBotao, kBotao, kBotao);
    Poe(botOk, L + largura - 2 * kBotao, topoBotao, kBotao, kBotao);
    setFixedSize(PixelsX(largura + 2 * L), PixelsY(topoBotao + kBotao + 120));
    // Re-centred because the height changes with the kind.
    CentralizaForm(this);
}

void frmAdaptbd::cboTipoDb_Click() {
    // The first layout shows the controls of the new kind, so the isVisible check below holds. The
    // last call applies the reloaded trusted state to the password and the box.
    DispoeControles();
    cboProvider->clear();
    cboDriver->clear();
    const qint32 tipo = cboTipoDb->currentData().toInt();
    // The provider list gets a single entry, the Qt SQL driver name for the kind.
    cboProvider->addItem(tipo == BANCO_POSTGRESQL ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"));
    // Reads the stored settings of this kind into cfg_; its fields then fill the inputs.
    LeConfiguracaoBanco(tipo, cfg_);
    txtNomeDb->setText(cfg_.Nome);
    txtDirDb->setText(cfg_.Diretorio);
    txtServidor->setText(cfg_.Servidor);
    txtUsuarioDb->setText(cfg_.Usuario);
    chkTrusted->setChecked(cfg_.Trusted);
    // A stored password is never shown: it stays as it is unless another is typed.
    txtSenhaDb->clear();
    txtStrConn->setPlainText(cfg_.StringConnection);
    if (cboTipoDb->isVisible()) cboTipoDb->setFocus();
    if (cboProvider->count() == 1) cboProvider->setCurrentIndex(0);
    if (cboDriver->count() == 1) cboDriver->setCurrentIndex(0);
    DispoeControles();
}

// The picker starts in the typed folder, or in the home folder when none is typed. A cancelled
// pick returns empty and keeps the current text.
void frmAdaptbd::botDir_Click() {
    const QString titulo = CarregaResString(5027) + QStringLiteral(" (ZORV VIEW.INI).");
    const QString inicio = txtDirDb->text().isEmpty() ? ctx().g_dir_app : txtDirDb->text();
    const QString pasta =
        EscolhaPasta() ? EscolhaPasta()(titulo, inicio) : DialogoArquivo::Pasta(this, titulo, inicio);
    if (modo_ == MODO_BANCO) {
        if (!pasta.isEmpty()) txtDirDb->setText(pasta);
        txtDirDb->setFocus();
    }
}

// Any answer other than yes shows a second message and leaves the dialog open with nothing stored.
void frmAdaptbd::botOk_Click() {
    QApplication::beep();
    const QString titulo = CarregaResString(1040);
    if (CaixaMensagem(CarregaResString(5000), CAIXA_SIM_NAO + CAIXA_EXCLAMACAO, titulo, this) !=
        RESPOSTA_SIM) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(5070), CAIXA_EXCLAMACAO, titulo, this);
        return;
    }
    if (modo_ == MODO_BANCO) {
        // -1 when no kind is selected.
        cfg_.Tipo = cboTipoDb->currentIndex() >= 0 ? cboTipoDb->currentData().toInt() : -1;
        cfg_.Nome = txtNomeDb->text();
        QString dir = txtDirDb->text();
        // A folder is stored with a trailing slash, for example "/dados" becomes "/dados/"; an
        // empty folder stays empty.
        if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
        cfg_.Diretorio = dir;
        cfg_.Servidor = txtServidor->text();
        cfg_.Usuario = txtUsuarioDb->text();
        cfg_.Trusted = chkTrusted->isChecked();
        // An empty password field keeps the password already in cfg_.
        if (!txtSenhaDb->text().isEmpty()) cfg_.Senha = txtSenhaDb->text();
        cfg_.Provider = cboProvider->currentText();
        cfg_.Driver = cboDriver->currentText();
        cfg_.StringConnection = txtStrConn->toPlainText();
    }
    // cancelado_ stays false, so Iniciaform returns -1.
    accept();
}

// The flag is set before reject(), since reject() alone does not set it.
void frmAdaptbd::Cancela() {
    cancelado_ = true;
    reject();
}

void frmAdaptbd::closeEvent(QCloseEvent* evento) {
    // Any close that did not come through accept counts as cancelling.
    if (result() != QDialog::Accepted) cancelado_ = true;
    QDialog::closeEvent(evento);
}

bool frmAdaptbd::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        // Focusing an empty folder field fills in the home folder; false lets focus proceed
        // normally.
        if (objeto == txtDirDb && txtDirDb->text().isEmpty()) txtDirDb->setText(ctx().g_dir_app);
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // F4 in the folder field opens the picker and is consumed.
    if (tecla == Qt::Key_F4 && objeto == txtDirDb) {
        botDir_Click();
        return true;
    }
    // Enter moves to the next control instead of reaching the dialog's default button.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return false;
}

void frmAdaptbd::keyPressEvent(QKeyEvent* evento) {
    // F1 is swallowed. Escape goes through Cancela, so cancelado_ is set, which QDialog's own
    // Escape handling alone would not do.
    if (evento->key() == Qt::Key_F1) return;
    if (evento->key() == Qt::Key_Escape) {
        Cancela();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace zorv
