/*
 * The modal dialog of start-up settings and login, with one widget set, built once in the
 * constructor, serving all five modes. DispoeControles hides every field, then places and shows
 * only those of the current mode and sizes the window to fit. IniciaForm sets the mode and fills
 * the fields, may attempt a silent login with the session's user, and then either runs exec() or
 * hands the shown dialog to the DefineExibicao hook. botOk_Click checks the input through Confirma
 * and then writes the mode's values into the session or runs Entra for the login; Cancel and Esc
 * set cancelou_ so the call returns false. The hooks and the last station name are function-local
 * statics shared by every instance.
 */
#include "frmControle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "CaixaMensagem.h"
#include "ConfereUsuario.h"
#include "Contexto.h"
#include "DBox.h"
#include "DialogoArquivo.h"
#include "Embaralha.h"
#include "GBotao.h"
#include "GErro.h"
#include "Janelas.h"
#include "NomeEstacao.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "Sessao.h"
#include "Twips.h"
#include "modZORV.h"

namespace zorv {
namespace {

// Layout in twips.
constexpr int kMargem = 180;
constexpr int kIcone = 480;
constexpr int kAposIcone = 210;
constexpr int kAltRotulo = 210;
constexpr int kAltCampo = 315;
constexpr int kEntreCampos = 90;
constexpr int kLargCampo = 2400;
// Full row width: two fields side by side with a 90-twip gap, 2 * 2400 + 90 = 4890 twips.
constexpr int kLargLinha = 2 * kLargCampo + 90;
constexpr int kLargBotao = 570;
constexpr int kAltBotao = 480;
constexpr int kBotaoDir = 255;
// Wrong logins allowed in mode 2 before Entra closes the dialog as cancelled.
constexpr int kMaxTentativas = 3;
// The trusted-connection box's caption: PostgreSQL reached without a user and password.
constexpr int kTextoConexaoConfiavel = 27010;

// Set by DefineExibicao; built on first use and shared by every dialog, so it stays in force until
// it is reset to null.
std::function<void(frmControle&)>& exibicao() {
    static std::function<void(frmControle&)> e;
    return e;
}

// When set, botDir_Click calls this instead of the folder dialog.
std::function<QString(const QString&, const QString&)>& escolhaPasta() {
    static std::function<QString(const QString&, const QString&)> e;
    return e;
}

// Filled on each station-mode OK and read through UltimaEstacao after the dialog is gone.
QString& ultimaEstacao() {
    static QString e;
    return e;
}

// Integer division drops fractions; for example, at 15 twips per pixel 180 twips gives 12 pixels
// and 100 twips gives 6.
int Px(int twips) { return twips / TwipsPorPixelX(); }
int Py(int twips) { return twips / TwipsPorPixelY(); }

// Empty stays empty, so a blank path never becomes "/"; "C:/dados" becomes "C:/dados/".
QString ComBarraFinal(const QString& pasta) {
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/'))) return pasta;
    return pasta + QLatin1Char('/');
}

QString TituloPasta() { return CarregaResString(5027) + QStringLiteral(" (ZORV VIEW.INI)."); }

// A maximo of 0 keeps QLineEdit's default limit; senha masks the typed text.
QLineEdit* NovoTexto(QWidget* pai, const char* nome, int maximo = 0, bool senha = false) {
    auto* t = new QLineEdit(pai);
    t->setObjectName(QLatin1String(nome));
    if (maximo > 0) t->setMaxLength(maximo);
    if (senha) t->setEchoMode(QLineEdit::Password);
    return t;
}

QString DicaConexao(const char* marca) {
    return QStringLiteral("Pode ser utilizado na String de conexão como [") + QLatin1String(marca) +
           QLatin1Char(']');
}

} // namespace

// Nothing is positioned here: DispoeControles places each widget when the mode or database type is
// known.
frmControle::frmControle(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmControle"));
    setWindowTitle(sessao().g_nome_sistema + QChar(0xA0));
    setModal(true);

    imgInf = new QLabel(this);
    imgInf->setObjectName(QStringLiteral("imgInf"));
    imgInf->setScaledContents(true);
    labInfo = new QLabel(this);
    labInfo->setObjectName(QStringLiteral("labInfo"));
    labInfo->setWordWrap(true);

    cboTipoDb = new QComboBox(this);
    cboTipoDb->setObjectName(QStringLiteral("cboTipoDb"));
    // Each Rotulo call records the label with its field in rotulos_, which is how DispoeControles
    // finds the label to put above the field.
    Rotulo(QStringLiteral("Tipo do banco"), cboTipoDb);
    txtNomeDb = NovoTexto(this, "txtNomeDb", 25);
    txtNomeDb->setToolTip(DicaConexao("DATABASE"));
    Rotulo(QStringLiteral("Nome do banco"), txtNomeDb);
    txtDirDb = NovoTexto(this, "txtDirDb");
    txtDirDb->setToolTip(DicaConexao("PATH"));
    Rotulo(QStringLiteral("Diretório do banco"), txtDirDb);
    txtServidor = NovoTexto(this, "txtServidor", 100);
    txtServidor->setToolTip(DicaConexao("SERVER"));
    Rotulo(QStringLiteral("Servidor"), txtServidor);
    txtUsuarioDb = NovoTexto(this, "txtUsuarioDb", 40);
    txtUsuarioDb->setToolTip(DicaConexao("USER"));
    Rotulo(QStringLiteral("Usuário"), txtUsuarioDb);
    txtSenhaDb = NovoTexto(this, "txtSenhaDb", 40, true);
    txtSenhaDb->setToolTip(DicaConexao("PASSWORD"));
    Rotulo(QStringLiteral("Senha"), txtSenhaDb);
    // The checkbox carries its own caption, so no label is recorded for it and RotuloDe returns
    // null for it.
    chkTrusted = new QCheckBox(CarregaResString(kTextoConexaoConfiavel), this);
    chkTrusted->setObjectName(QStringLiteral("chkTrusted"));
    chkTrusted->setToolTip(DicaConexao("TRUSTED"));
    cboProvider = new QComboBox(this);
    cboProvider->setObjectName(QStringLiteral("cboProvider"));
    cboProvider->setEditable(true);
    cboProvider->setToolTip(DicaConexao("PROVIDER"));
    Rotulo(QStringLiteral("Provider"), cboProvider);
    cboDriver = new QComboBox(this);
    cboDriver->setObjectName(QStringLiteral("cboDriver"));
    cboDriver->setEditable(true);
    cboDriver->setToolTip(DicaConexao("DRIVER"));
    Rotulo(QStringLiteral("Driver"), cboDriver);
    txtDialeto = NovoTexto(this, "txtDialeto", 1);
    txtDialeto->setToolTip(DicaConexao("DIALECT"));
    Rotulo(QStringLiteral("Dialeto"), txtDialeto);
    txtStrConn = new QPlainTextEdit(this);
    txtStrConn->setObjectName(QStringLiteral("txtStrConn"));
    // Tab moves to the next field instead of being typed into the connection string.
    txtStrConn->setTabChangesFocus(true);
    Rotulo(QStringLiteral("String de conexão"), txtStrConn);
    txtEstacao = NovoTexto(this, "txtEstacao", 25);
    Rotulo(QStringLiteral("Estação"), txtEstacao);
    txtDirConsultas = NovoTexto(this, "txtDirConsultas");
    Rotulo(QStringLiteral("Diretório para consultas"), txtDirConsultas);
    txtUsuario = NovoTexto(this, "txtUsuario", 25);
    Rotulo(CarregaResString(5050), txtUsuario);
    txtSenha = NovoTexto(this, "txtSenha", 25, true);
    Rotulo(CarregaResString(5060), txtSenha);

    botDir = new QToolButton(this);
    botDir->setObjectName(QStringLiteral("botDir"));
    botDir->setText(QStringLiteral("..."));
    // Tab skips the button; F4 in a folder field reaches it through eventFilter.
    botDir->setFocusPolicy(Qt::NoFocus);
    botOk = new GBotao(this);
    botOk->setObjectName(QStringLiteral("botOk"));
    botOk->SetPicture(GFigura::DeRecurso(235));
    botCancela = new GBotao(this);
    botCancela->setObjectName(QStringLiteral("botCancela"));
    botCancela->SetPicture(GFigura::DeRecurso(240));
    for (GBotao* b : {botOk, botCancela})
        b->ModoExecucao();

    // Focus and key events of these fields go through eventFilter, where Enter moves on or
    // confirms. The connection-string box is left out, so Enter there still types a new line.
    for (QWidget* campo : {static_cast<QWidget*>(cboTipoDb), static_cast<QWidget*>(txtNomeDb),
                           static_cast<QWidget*>(txtDirDb), static_cast<QWidget*>(txtServidor),
                           static_cast<QWidget*>(txtUsuarioDb), static_cast<QWidget*>(txtSenhaDb),
                           static_cast<QWidget*>(chkTrusted), static_cast<QWidget*>(cboProvider),
                           static_cast<QWidget*>(cboDriver), static_cast<QWidget*>(txtDialeto),
                           static_cast<QWidget*>(txtEstacao), static_cast<QWidget*>(txtDirConsultas),
                           static_cast<QWidget*>(txtUsuario), static_cast<QWidget*>(txtSenha)})
        campo->installEventFilter(this);

    // activated fires only on a user's choice, not on setCurrentIndex, which is why IniciaForm
    // calls cboTipoDb_Click itself.
    connect(cboTipoDb, &QComboBox::activated, this, [this] { cboTipoDb_Click(); });
    // Re-laying out is what enables or disables the password field for the checkbox's new state.
    connect(chkTrusted, &QCheckBox::toggled, this, [this] { DispoeControles(); });
    connect(botDir, &QToolButton::clicked, this, [this] { botDir_Click(); });
    connect(botOk, &GBotao::Click, this, [this] { botOk_Click(); });
    connect(botCancela, &GBotao::Click, this, [this] { botCancela_Click(); });
    // The login fields are forced to upper case as the user types. The cursor is restored because
    // setText moves it to the end; setText does not emit textEdited, so this does not loop.
    for (QLineEdit* t : {txtUsuario, txtSenha})
        connect(t, &QLineEdit::textEdited, t, [t](const QString& texto) {
            const QString maiusculo = texto.toUpper();
            if (maiusculo == texto) return;
            const int cursor = t->cursorPosition();
            t->setText(maiusculo);
            t->setCursorPosition(cursor);
        });
}

frmControle::~frmControle() = default;

QLabel* frmControle::Rotulo(const QString& texto, QWidget* campo) {
    auto* r = new QLabel(texto, this);
    // The label's name swaps the field's three-letter prefix: "txtNomeDb" gives "labNomeDb".
    r->setObjectName(QStringLiteral("lab") + campo->objectName().mid(3));
    rotulos_.append({campo, r});
    return r;
}

// Linear search over the recorded pairs; null for a field recorded without a label.
QLabel* frmControle::RotuloDe(QWidget* campo) const {
    for (const auto& [c, r] : rotulos_)
        if (c == campo) return r;
    return nullptr;
}

void frmControle::DefineExibicao(std::function<void(frmControle&)> exibe) { exibicao() = std::move(exibe); }

void frmControle::DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe) {
    escolhaPasta() = std::move(escolhe);
}

QString frmControle::UltimaEstacao() { return ultimaEstacao(); }

bool frmControle::Executa(int vgParaQue) {
    // The dialog lives on the stack for this call only, parented to whichever window is active.
    frmControle dialogo(QApplication::activeWindow());
    return dialogo.IniciaForm(vgParaQue);
}

int frmControle::TipoEscolhido() const {
    // With no item selected (every mode but 0, where the combo is never filled) the type is
    // undefined, so the layout shows neither database's fields.
    return cboTipoDb->currentIndex() < 0 ? BANCO_NAO_DEFINIDO : cboTipoDb->currentData().toInt();
}

bool frmControle::IniciaForm(int vgParaQue) {
    Sessao& s = sessao();
    modo_ = vgParaQue;
    falhas_ = 0;
    const QPixmap icone = CarregaResPicture(232);
    imgInf->setPixmap(icone);
    QFont fonte = labInfo->font();
    // Only the two login modes show the information text in bold.
    fonte.setBold(modo_ == MODO_LOGIN || modo_ == MODO_RELOGIN);
    labInfo->setFont(fonte);
    switch (modo_) {
    case MODO_BANCO:
        labInfo->setText(CarregaResString(5020));
        cboTipoDb->clear();
        // The item data holds the type constant that TipoEscolhido reads back.
        cboTipoDb->addItem(CarregaResString(5031), int(BANCO_SQLITE));
        cboTipoDb->addItem(CarregaResString(5032), int(BANCO_POSTGRESQL));
        break;
    case MODO_ESTACAO:
        labInfo->setText(CarregaResString(5040));
        break;
    case MODO_CONSULTAS:
        labInfo->setText(TituloPasta());
        txtDirConsultas->setText(QDir::toNativeSeparators(ctx().g_dir_app));
        txtDirConsultas->selectAll();
        break;
    default:
        labInfo->setText(CarregaResString(5090));
        // With a user already in the session, OK is pressed in code with automatico_ set, so a
        // failure shows no message. On success the dialog is never shown; otherwise the form opens
        // with the fields filled.
        if (modo_ == MODO_LOGIN && !s.g_usuario.isEmpty()) {
            txtUsuario->setText(s.g_usuario);
            txtSenha->setText(s.g_senha);
            automatico_ = true;
            botOk_Click();
            automatico_ = false;
            if (result() == QDialog::Accepted) return true;
        }
        break;
    }
    // cancelou_ and the result are reset after the silent attempt, so a dialog closed without
    // accept() reports false.
    DispoeControles();
    cancelou_ = false;
    setResult(QDialog::Rejected);
    if (modo_ == MODO_BANCO) {
        // Restores the stored type, or the first item when it is not listed, then loads its
        // settings by hand, since setCurrentIndex emits no activated.
        const int guardado = cboTipoDb->findData(int(s.Banco.Tipo));
        cboTipoDb->setCurrentIndex(guardado >= 0 ? guardado : 0);
        cboTipoDb_Click();
    }
    if (exibicao()) {
        show();
        // Lets the shown dialog finish laying out before the hook drives it; a dialog the hook
        // left open is rejected so it does not stay on screen.
        QApplication::processEvents();
        exibicao()(*this);
        if (isVisible()) reject();
    } else {
        exec();
    }
    return !cancelou_ && result() == QDialog::Accepted;
}

void frmControle::DispoeControles() {
    const int tipo = TipoEscolhido();
    const bool sqlite = tipo == BANCO_SQLITE;
    const bool pg = tipo == BANCO_POSTGRESQL;
    // Every direct child but the icon, the information text and the two buttons is hidden; poe
    // shows again only what this mode places.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w != imgInf && w != labInfo && w != botOk && w != botCancela) w->hide();

    // The login modes indent the icon by 300 twips instead of the 180-twip margin.
    const int icone = (modo_ == MODO_LOGIN || modo_ == MODO_RELOGIN) ? 300 : kMargem;
    imgInf->setGeometry(Px(icone), Py(icone), Px(kIcone), Py(kIcone));
    const int xInfo = icone + kIcone + kAposIcone;
    // For example, in mode 0 xInfo is 180 + 480 + 210 = 870, so the width is max(4890 + 180 - 870,
    // 3000) = 4200 twips.
    const int largInfo = std::max(kLargLinha + kMargem - xInfo, 3000);
    labInfo->setFixedWidth(Px(largInfo));
    // The wrapped text's pixel height for that width, turned back into twips.
    const int altInfo = labInfo->heightForWidth(Px(largInfo)) * TwipsPorPixelY();
    // Centres the text on the icon; a tall text gives a negative y, which the next line raises to
    // 60.
    const int yInfo = icone + (kIcone - altInfo) / 2;
    labInfo->setGeometry(Px(xInfo), Py(std::max(yInfo, 60)), Px(largInfo), Py(altInfo));

    // Fields start below whichever is lower, the icon or the text.
    int y = std::max(icone + kIcone, yInfo + altInfo) + kEntreCampos;
    // direita grows with each placed field and sets both the buttons' right edge and the window
    // width.
    int direita = xInfo + largInfo;
    // A field with its label above it at (x, y); returns the bottom of the field.
    const auto poe = [&](QWidget* campo, int x, int yTopo, int largura, int altura = kAltCampo) {
        int yCampo = yTopo;
        if (QLabel* r = RotuloDe(campo)) {
            r->setGeometry(Px(x), Py(yTopo), Px(largura), Py(kAltRotulo));
            r->show();
            yCampo += kAltRotulo;
        }
        campo->setGeometry(Px(x), Py(yCampo), Px(largura), Py(altura));
        campo->show();
        direita = std::max(direita, x + largura);
        return yCampo + altura;
    };
    // Puts the "..." button inside the field's right end, 30 twips from its edge and centred
    // vertically, and widens the right text margin so the text never runs under it.
    const auto botaoDentro = [&](QLineEdit* campo) {
        const QRect g = campo->geometry();
        botDir->setGeometry(g.right() - Px(30) - Px(kBotaoDir) + 1, g.top() + (g.height() - Py(kBotaoDir)) / 2,
                            Px(kBotaoDir), Py(kBotaoDir));
        botDir->show();
        botDir->raise();
        campo->setTextMargins(0, 0, Px(kBotaoDir + 30), 0);
    };

    switch (modo_) {
    case MODO_BANCO: {
        // Type and name share a row of equal height, so only the name's bottom advances y.
        poe(cboTipoDb, kMargem, y, kLargCampo);
        y = poe(txtNomeDb, kMargem + kLargCampo + 90, y, kLargCampo) + kEntreCampos;
        if (sqlite) {
            y = poe(txtDirDb, kMargem, y, kLargLinha) + kEntreCampos;
            botaoDentro(txtDirDb);
        } else if (pg) {
            y = poe(txtServidor, kMargem, y, kLargLinha) + kEntreCampos;
            poe(txtUsuarioDb, kMargem, y, kLargCampo);
            y = poe(txtSenhaDb, kMargem + kLargCampo + 90, y, kLargCampo) + kEntreCampos / 2;
            y = poe(chkTrusted, kMargem, y, kLargLinha, kAltRotulo + 60) + kEntreCampos;
        }
        if (sqlite || pg) y = poe(txtStrConn, kMargem, y, kLargLinha, 600) + kEntreCampos;
        // A trusted connection needs no password, so the field and its label are disabled; the
        // stored password is kept.
        txtSenhaDb->setEnabled(!chkTrusted->isChecked());
        RotuloDe(txtSenhaDb)->setEnabled(!chkTrusted->isChecked());
        break;
    }
    case MODO_ESTACAO:
        y = poe(txtEstacao, kMargem, y, kLargCampo) + kEntreCampos;
        break;
    case MODO_CONSULTAS:
        y = poe(txtDirConsultas, kMargem, y, kLargLinha) + kEntreCampos;
        botaoDentro(txtDirConsultas);
        break;
    default:
        // The login fields line up with the icon's left edge.
        y = poe(txtUsuario, icone, y, 3000) + kEntreCampos;
        y = poe(txtSenha, icone, y, 3000) + kEntreCampos;
        break;
    }
    y += kEntreCampos;
    botCancela->setGeometry(Px(direita - kLargBotao), Py(y), Px(kLargBotao), Py(kAltBotao));
    // Cancel sits at the right edge and OK to its left, with a 60-twip gap.
    botOk->setGeometry(Px(direita - 2 * kLargBotao - 60), Py(y), Px(kLargBotao), Py(kAltBotao));
    setFixedSize(Px(direita + kMargem), Py(y + kAltBotao + kMargem));
    CentralizaForm(this);
}

void frmControle::cboTipoDb_Click() {
    Sessao& s = sessao();
    const int tipo = TipoEscolhido();
    cboProvider->clear();
    cboDriver->clear();
    // Reloads the chosen type's settings into the session, replacing whatever was typed for the
    // previous type.
    LeConfiguracaoBanco(tipo, s.Banco);
    // An SQLite database without a stored folder defaults to the application's folder.
    if (tipo == BANCO_SQLITE && s.Banco.Diretorio.isEmpty()) s.Banco.Diretorio = ctx().g_dir_app;
    txtNomeDb->setText(s.Banco.Nome);
    txtDirDb->setText(s.Banco.Diretorio);
    txtServidor->setText(s.Banco.Servidor);
    txtUsuarioDb->setText(s.Banco.Usuario);
    chkTrusted->setChecked(s.Banco.Trusted);
    // A stored password is never shown: it stays as it is unless another is typed.
    senhaGuardada_ = s.Banco.Senha;
    txtSenhaDb->clear();
    txtStrConn->setPlainText(s.Banco.StringConnection);
    DispoeControles();
    cboTipoDb->setFocus();
}

void frmControle::botDir_Click() {
    QLineEdit* campo = modo_ == MODO_BANCO ? txtDirDb : txtDirConsultas;
    const QString inicio = campo->text().isEmpty() ? ctx().g_dir_app : campo->text();
    const QString escolhida = escolhaPasta() ? escolhaPasta()(TituloPasta(), inicio)
                                             : DialogoArquivo::Pasta(this, TituloPasta(), inicio);
    // An empty answer means cancelled, and the field keeps its text.
    if (!escolhida.isEmpty()) campo->setText(QDir::toNativeSeparators(escolhida));
    campo->setFocus();
}

void frmControle::botCancela_Click() {
    Sessao& s = sessao();
    // In the login modes the session's user data are wiped, so no earlier user stays logged in
    // after a cancelled login.
    if (modo_ == MODO_CONSULTAS) s.DiretorioConsultas.clear();
    if (modo_ == MODO_LOGIN || modo_ == MODO_RELOGIN) {
        s.g_usuario.clear();
        s.g_grupo.clear();
        s.g_senha.clear();
        s.g_obs.clear();
        ctx().UsuarioLogado.clear();
        txtUsuario->clear();
        txtSenha->clear();
    }
    cancelou_ = true;
    reject();
}

// Step 1 of OK: the mode's fields filled in, and the settings confirmed.
bool frmControle::Confirma() {
    // Beeps and asks the yes/no confirmation; only Yes lets OK go on.
    const auto pergunta = [] {
        QApplication::beep();
        return CaixaMensagem(CarregaResString(5000), CAIXA_SIM_NAO | CAIXA_EXCLAMACAO) == RESPOSTA_SIM;
    };
    switch (modo_) {
    case MODO_LOGIN:
    case MODO_RELOGIN:
        // The login needs both fields and asks nothing.
        return !txtUsuario->text().isEmpty() && !txtSenha->text().isEmpty();
    case MODO_BANCO:
        // The folder field is visible only for SQLite; other types are checked by the question
        // alone.
        if (txtDirDb->isVisible() && txtDirDb->text().trimmed().isEmpty()) return false;
        return pergunta();
    case MODO_CONSULTAS:
        return !txtDirConsultas->text().trimmed().isEmpty() && pergunta();
    case MODO_ESTACAO:
        return !txtEstacao->text().trimmed().isEmpty();
    }
    return false;
}

// Warns, then moves focus to the field the mode needs.
void frmControle::FalhaVerificacao() {
    QApplication::beep();
    CaixaMensagem(CarregaResString(5070), CAIXA_EXCLAMACAO, {}, this);
    switch (modo_) {
    case MODO_LOGIN:
    case MODO_RELOGIN:
        txtUsuario->setFocus();
        break;
    case MODO_CONSULTAS:
        (txtDirConsultas->isVisible() ? static_cast<QWidget*>(txtDirConsultas) : cboTipoDb)->setFocus();
        break;
    case MODO_ESTACAO:
        txtEstacao->setFocus();
        break;
    default:
        (txtDirDb->isVisible() ? static_cast<QWidget*>(txtDirDb) : cboTipoDb)->setFocus();
        break;
    }
}

void frmControle::botOk_Click() {
    Sessao& s = sessao();
    // A silent login goes on to Entra even when Confirma fails; Entra keeps its failures silent
    // too.
    if (!Confirma() && !automatico_) {
        FalhaVerificacao();
        return;
    }
    switch (modo_) {
    case MODO_BANCO: {
        // An empty field keeps the stored password, which was never shown (see cboTipoDb_Click).
        const QString senha = txtSenhaDb->text().isEmpty() ? senhaGuardada_ : txtSenhaDb->text();
        try {
            // A password this rejects throws GErro; its message is shown and nothing is saved.
            VerificaTextoCodificavel(senha);
        } catch (const GErro& e) {
            CaixaMensagem(e.Descricao(), CAIXA_EXCLAMACAO, {}, this);
            txtSenhaDb->setFocus();
            return;
        }
        ConfiguracaoBanco& b = s.Banco;
        b.Tipo = TipoEscolhido();
        b.Nome = txtNomeDb->text().trimmed();
        // Stored with forward slashes and a trailing slash: on Windows "C:\dados" becomes
        // "C:/dados/".
        b.Diretorio = ComBarraFinal(QDir::fromNativeSeparators(txtDirDb->text().trimmed()));
        b.Servidor = txtServidor->text().trimmed();
        b.Usuario = txtUsuarioDb->text().trimmed();
        b.Trusted = chkTrusted->isChecked();
        b.Senha = senha;
        b.Provider = cboProvider->currentText();
        b.Driver = cboDriver->currentText();
        b.StringConnection = txtStrConn->toPlainText().trimmed();
        accept();
        return;
    }
    case MODO_CONSULTAS:
        s.DiretorioConsultas = ComBarraFinal(QDir::fromNativeSeparators(txtDirConsultas->text().trimmed()));
        accept();
        return;
    case MODO_ESTACAO:
        // Kept for UltimaEstacao even when the user declines to write it.
        ultimaEstacao() = txtEstacao->text().trimmed();
        QApplication::beep();
        // Yes writes the name through GravaNomeEstacao; either answer accepts the dialog.
        if (CaixaMensagem(CarregaResString(5100), CAIXA_SIM_NAO | CAIXA_PERGUNTA, {}, this) == RESPOSTA_SIM)
            GravaNomeEstacao(ultimaEstacao());
        accept();
        return;
    default:
        Entra();
        return;
    }
}

// OK of the login: the database opened again, the user sought and the password verified.
void frmControle::Entra() {
    Sessao& s = sessao();
    // Upper-cased again because text set in code, as in the silent login, bypasses the textEdited
    // handler.
    const QString usuario = txtUsuario->text().toUpper();
    const QString senha = txtSenha->text().toUpper();
    // Closing first makes every login attempt start on a freshly opened database.
    FechaBancoDados();
    if (!AbreBancoDados(false)) {
        if (!automatico_) {
            QApplication::beep();
            CaixaMensagem(CarregaResString(1130), CAIXA_PARE, {}, this);
            txtUsuario->setFocus();
        }
        // The session's user is cleared, so no later silent login retries it.
        s.g_usuario.clear();
        s.g_senha.clear();
        return;
    }
    std::optional<UsuarioLogin> achado;
    try {
        // A thrown error is shown through DBox and leaves achado empty, which counts as a wrong
        // login below.
        achado = ConfereUsuario(*s.Conexao.Item(1), usuario, senha);
    } catch (const GErro& e) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("frmControle.botOk_Click"));
        box.NumErro(e.Numero());
        box.Show();
    }
    if (achado) {
        s.g_usuario = usuario;
        s.g_senha = senha;
        s.g_grupo = achado->Grupo;
        s.g_obs = achado->Obs;
        ctx().UsuarioLogado = usuario;
        if (s.AplicaPermissoesMenu) s.AplicaPermissoesMenu();
        accept();
        return;
    }
    // Only mode 2 counts failures; mode 3 allows any number of tries.
    if (modo_ == MODO_LOGIN) ++falhas_;
    FechaBancoDados();
    if (automatico_) {
        s.g_usuario.clear();
        s.g_senha.clear();
        return;
    }
    // With kMaxTentativas at 3, the third wrong login closes the dialog as cancelled without a
    // message.
    if (modo_ == MODO_LOGIN && falhas_ >= kMaxTentativas) {
        cancelou_ = true;
        reject();
        return;
    }
    CaixaMensagem(CarregaResString(5080), CAIXA_PARE, {}, this);
    txtUsuario->setFocus();
}

bool frmControle::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == txtUsuario || objeto == txtSenha)
            QTimer::singleShot(0, static_cast<QLineEdit*>(objeto), &QLineEdit::selectAll);
        // An empty database folder is filled with the application's folder when it gets focus.
        if (objeto == txtDirDb && txtDirDb->text().isEmpty())
            txtDirDb->setText(QDir::toNativeSeparators(ctx().g_dir_app));
        // Focus events are never consumed, so the field still receives them.
        return false;
    }
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (tecla == Qt::Key_F4 && (objeto == txtDirDb || objeto == txtDirConsultas)) {
        botDir_Click();
        return true;
    }
    if (tecla != Qt::Key_Return && tecla != Qt::Key_Enter) return false;
    // Enter in the password field confirms the dialog.
    if (objeto == txtSenha) {
        botOk_Click();
        return true;
    }
    // Enter in any other filtered field is consumed and passed to PressionaTecla, so it never
    // reaches the dialog's own key handling.
    PressionaTecla(9);
    return true;
}

void frmControle::keyPressEvent(QKeyEvent* evento) {
    // F1 is swallowed here.
    if (evento->key() == Qt::Key_F1) return;
    // Esc cancels like the Cancel button but without its clearing of the session.
    if (evento->key() == Qt::Key_Escape) {
        cancelou_ = true;
        reject();
        return;
    }
    QDialog::keyPressEvent(evento);
}

} // namespace zorv
