/*
 * Backup settings window. Five tabs built by the Monta methods hold the fields of one backup job:
 * CarregaConfiguracao fills them from the job file that ZORV.INI names, and TarefaDaTela reads
 * them back into a TarefaBackup. Edits call MarcaAlteracao, which turns Aplicar and Cancelar on;
 * Aplica saves through GravaConfiguracaoBackup, and Descarta reloads from the file.
 * HabilitaControles works out the enabled state of the tabs and fields from the enable box, the
 * schedule editor's state in situacao_, the list selection and the stored counts. While priVez_ is
 * set, MarcaAlteracao does nothing, so text the code itself puts in the boxes never counts as a
 * change.
 */
#include "frmConfBak.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "AtalhosFechamento.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Configuracoes.h"
#include "Contexto.h"
#include "DialogoArquivo.h"
#include "Embaralha.h"
#include "EstadoForm.h"
#include "GBotao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GFigura.h"
#include "GravaConfiguracaoBackup.h"
#include "Ini.h"
#include "MotorPostgreSQL.h"
#include "Recursos.h"
#include "RecursosFigura.h"
#include "ServicosShell.h"
#include "TrabalhoServicoBackup.h"

namespace zorv {

namespace {

QString R(int id) {
    return CarregaResString(id);
}

// The database the job copies: database 1 of the program's connection.
QString NomeBanco() {
    // Gives an empty name when the application has no database.
    GDataBase* b = BancoAplicacao();
    return b ? b->DataBaseName() : QString();
}
QString DirBanco() {
    GDataBase* b = BancoAplicacao();
    const QString dir = b ? b->DataBaseDir() : QString();
    // Falls back to the program's folder when there is no database or it reports no folder.
    return dir.isEmpty() ? ctx().g_dir_app : dir;
}

// The database the job backs up: the workstation's own. A PostgreSQL one goes as the program
// reaches it (server, port, database and login from its settings and template), the password
// scrambled as ZORV.INI keeps it; an SQLite file by its folder and name.
void BancoDaEstacao(TarefaBackup& t) {
    GDataBase* b = BancoAplicacao();
    // With no database, or any type but PostgreSQL, only the name and folder are set; tipoBanco is
    // left as TarefaBackup sets it.
    if (!b || b->DataBaseType() != BANCO_POSTGRESQL) {
        t.nomeBanco = NomeBanco();
        t.dirBanco = DirBanco();
        return;
    }
    const MotorPostgreSQL::Parametros p = MotorPostgreSQL::ParametrosDe(*b, b->PartesConexao(false));
    t.tipoBanco = TipoBancoPostgreSQL();
    t.nomeBanco = p.Banco;
    t.servidorBanco = p.Host;
    // A port of 0 or below gives an empty text, so the job then carries no port.
    t.portaBanco = p.Porta > 0 ? QString::number(p.Porta) : QString();
    t.usuarioBanco = p.Usuario;
    // An empty password stays empty rather than being passed to CodificaTexto.
    t.senhaBanco = p.Senha.isEmpty() ? QString() : CodificaTexto(p.Senha);
}

// Every folder the dialog stores ends with "/": the service uses the history folder as a
// plain prefix of the archive's name.
QString ComBarra(const QString& pasta) {
    const QString p = pasta.trimmed();
    // Trims first, then appends a slash: " /dados/bak " gives "/dados/bak/". An empty folder stays
    // empty instead of becoming "/".
    return p.isEmpty() || p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/');
}

// The database the job backs up, as the page "Geral" shows it.
QString DescricaoBanco() {
    TarefaBackup t;
    BancoDaEstacao(t);
    // For a file database, folder "/dados" and name "loja.db" show as "/dados/loja.db".
    if (!EhTarefaPostgreSQL(t)) return ComBarra(t.dirBanco) + t.nomeBanco;
    // An empty server is shown as resource text 26102, and the port, when there is one, follows
    // after ":".
    QString servidor = t.servidorBanco.isEmpty() ? CarregaResString(26102) : t.servidorBanco;
    if (!t.portaBanco.isEmpty()) servidor += QLatin1Char(':') + t.portaBanco;
    // Without a login of its own the service's account logs in.
    if (t.usuarioBanco.isEmpty()) return CarregaResStringParam(26103, QStringList{t.nomeBanco, servidor});
    // With a login, the message takes three parameters: database, server and user.
    return CarregaResStringParam(26101, QStringList{t.nomeBanco, servidor, t.usuarioBanco});
}

QString Marca(bool v) {
    // Flags are stored as "1" or "0"; CarregaConfiguracao reads any nonzero value back as checked.
    return v ? QStringLiteral("1") : QStringLiteral("0");
}

// Only title labels are bold; the text comes from the resource with the given number.
QLabel* Rotulo(QWidget* pai, const QString& nome, int texto, bool titulo = false) {
    auto* l = new QLabel(R(texto), pai);
    l->setObjectName(nome);
    if (titulo) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// A maximum of 0 or below leaves the box's length unlimited.
QLineEdit* Caixa(QWidget* pai, const QString& nome, int maximo = 0) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0) e->setMaxLength(maximo);
    return e;
}

GBotao* BotaoPasta(QWidget* pai, int i) {
    auto* b = new GBotao(pai);
    // The index in the object name matches the one PegaDiretorio and TituloPasta receive for this
    // button.
    b->setObjectName(QStringLiteral("botPegaDir(%1)").arg(i));
    b->SetPicture(GFigura::DeRecurso(3));
    b->setFixedSize(24, 22);
    b->ModoExecucao();
    return b;
}

GBotao* BotaoFigura(QWidget* pai, const QString& nome, int dica, int figura, int desabilitada,
                    int legenda = 0) {
    auto* b = new GBotao(pai);
    b->setObjectName(nome);
    // The caption is set only when a resource number is given; 0 leaves the button with its
    // picture alone.
    if (legenda) {
        b->SetCaption(R(legenda));
        b->SetCaptionAlign(4);
    }
    b->SetPicture(GFigura::DeRecurso(figura));
    if (desabilitada) b->SetPictureDisabled(GFigura::DeRecurso(desabilitada));
    b->setToolTip(R(dica));
    b->ModoExecucao();
    return b;
}

QString TextoDe(const QPlainTextEdit* e) {
    return e->toPlainText();
}

// The folder picker's title, also the tooltip of its button.
QString TituloPasta(int i) {
    // Indexes 0, 1 and 2 match the three boxes PegaDiretorio fills: the job file, the backup
    // folder and the history folder.
    return i == 0   ? R(10130)
           : i == 1 ? R(10131)
                    : QStringLiteral("Selecione o diretório onde será executado o serviço(Quorvel)");
}

} // namespace

frmConfBak::frmConfBak(QWidget* parent)
    : QWidget(parent), trabalho_(std::make_unique<TrabalhoServicoBackup>()) {
    setWindowTitle(R(10100));
    setWindowIcon(QIcon(CarregaResPicture(548)));
    auto* raiz = new QVBoxLayout(this);
    tabBackup = new QTabWidget(this);
    tabBackup->setObjectName(QStringLiteral("tabBackup"));
    // HabilitaControles refers to the tabs by position (0 to 4), so adding or reordering a tab
    // here means changing those indexes there too.
    tabBackup->addTab(MontaGeral(), QIcon(CarregaResPicture(547)), R(10101) + QLatin1Char(' '));
    tabBackup->addTab(MontaArmazenamento(), QIcon(CarregaResPicture(548)), R(10102) + QLatin1Char(' '));
    tabBackup->addTab(MontaNotificacao(), QIcon(CarregaResPicture(549)), R(10103) + QLatin1Char(' '));
    tabBackup->addTab(MontaCronograma(), QIcon(CarregaResPicture(550)), R(10104) + QLatin1Char(' '));
    tabBackup->addTab(MontaAvancado(), QStringLiteral("Avançado"));
    raiz->addWidget(tabBackup);
    // A document window: Esc and Ctrl+F4 close it, which keeps it open while changes are pending.
    new AtalhosFechamento(this);

    botAplicar = BotaoFigura(this, QStringLiteral("botAplicar"), 10194, 551, 552);
    botCancelar = BotaoFigura(this, QStringLiteral("botCancelar"), 10195, 553, 554);
    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    baixo->addWidget(botAplicar);
    baixo->addWidget(botCancelar);
    raiz->addLayout(baixo);
    resize(560, 420);

    // Load: the editor viewing, the period list, the job file ZORV.INI names (or the default).
    priVez_ = true;
    situacao_ = AgendaVendo;
    PreenchePeriodos();
    caminhoTarefa_ = LeConfiguracao(config::ServicoBackup);
    // With no path in ZORV.INI, the job file gets its default name inside the database's folder.
    if (caminhoTarefa_.isEmpty()) caminhoTarefa_ = ArquivoTarefaPadrao(ComBarra(DirBanco()), NomeBanco());
    dirServico_ = PastaServicoBackup(caminhoTarefa_);
    // dirServico_ holds only a folder that exists; otherwise it stays empty.
    if (!QDir(dirServico_).exists()) dirServico_.clear();
    CarregaConfiguracao();
    priVez_ = false;
    // Starts with nothing pending: both buttons off, which closeEvent reads as "free to close".
    alterado_ = false;
    botAplicar->SetEnabled(false);
    botCancelar->SetEnabled(false);
    HabilitaControles();
    tabBackup->setCurrentIndex(0);
    // Connecting after loading means the initial setText calls trigger none of the handlers.
    Conecta();
    IniciaServicoPagina();
}

frmConfBak::~frmConfBak() = default;

QWidget* frmConfBak::MontaGeral() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    // Labels take resources 10105 to 10109, and label 0 is the bold page title.
    for (int i = 0; i < 5; ++i)
        labConfigGeral[i] = Rotulo(p, QStringLiteral("labConfigGeral(%1)").arg(i), 10105 + i, i == 0);
    txtServico = Caixa(p, QStringLiteral("txtServico"));
    botPegaDir[0] = BotaoPasta(p, 0);
    labBanco = Rotulo(p, QStringLiteral("labBanco"), 26100);
    // A box that only shows: a database deep in its folders scrolls in it instead of widening the
    // window past the screen, and the whole name can still be read, selected and copied.
    txtBanco = new QLineEdit(DescricaoBanco(), p);
    txtBanco->setObjectName(QStringLiteral("txtBanco"));
    txtBanco->setReadOnly(true);
    txtBanco->setFocusPolicy(Qt::ClickFocus);
    txtBanco->setCursorPosition(0);
    txtBanco->setToolTip(txtBanco->text());
    chkHabilitado = new QCheckBox(R(10115), p);
    chkHabilitado->setObjectName(QStringLiteral("chkHabilitado"));
    txtResponsavel = Caixa(p, QStringLiteral("txtResponsavel"), 50);
    txtSenha = Caixa(p, QStringLiteral("txtSenha"), 20);
    txtSenha->setEchoMode(QLineEdit::Password);
    txtComplemento = new QPlainTextEdit(p);
    txtComplemento->setObjectName(QStringLiteral("txtComplemento"));
    txtComplemento->setTabChangesFocus(true); // Tab moves on, as from every box
    g->addWidget(labConfigGeral[0], 0, 0, 1, 3);
    g->addWidget(labConfigGeral[1], 1, 0);
    g->addWidget(txtServico, 1, 1);
    g->addWidget(botPegaDir[0], 1, 2);
    g->addWidget(labBanco, 2, 0);
    g->addWidget(txtBanco, 2, 1, 1, 2);
    g->addWidget(chkHabilitado, 3, 1, 1, 2);
    g->addWidget(labConfigGeral[2], 4, 0);
    g->addWidget(txtResponsavel, 4, 1, 1, 2);
    g->addWidget(labConfigGeral[3], 5, 0);
    g->addWidget(txtSenha, 5, 1, 1, 2);
    g->addWidget(labConfigGeral[4], 6, 0, Qt::AlignTop);
    g->addWidget(txtComplemento, 6, 1, 1, 2);
    return p;
}

QWidget* frmConfBak::MontaArmazenamento() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    // Labels take resources 10120 to 10128. Labels 4 to 7 head the four counts, and label 8 heads
    // the choice for old files.
    for (int i = 0; i < 9; ++i)
        labArmazena[i] = Rotulo(p, QStringLiteral("labArmazena(%1)").arg(i), 10120 + i, i == 0);
    txtDirBackup = Caixa(p, QStringLiteral("txtDirBackup"));
    botPegaDir[1] = BotaoPasta(p, 1);
    txtNomeBackup = Caixa(p, QStringLiteral("txtNomeBackup"), 20);
    for (int i = 0; i < 4; ++i) {
        // Three characters per count, so at most 999 kept copies of each kind.
        txtNumBackup[i] = Caixa(p, QStringLiteral("txtNumBackup(%1)").arg(i), 3);
        txtNumBackup[i]->setMaximumWidth(50);
    }
    Label1 = Rotulo(p, QStringLiteral("Label1"), 10135);
    for (int i = 0; i < 3; ++i) {
        chkFazer[i] = new QCheckBox(R(10140 + i), p);
        chkFazer[i]->setObjectName(QStringLiteral("chkFazer(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        optArmazena[i] = new QRadioButton(R(10150 + i), p);
        optArmazena[i]->setObjectName(QStringLiteral("optArmazena(%1)").arg(i));
    }
    txtDirHistorico = Caixa(p, QStringLiteral("txtDirHistorico"));
    botPegaDir[2] = BotaoPasta(p, 2);

    g->addWidget(labArmazena[0], 0, 0, 1, 6);
    g->addWidget(labArmazena[1], 1, 0);
    g->addWidget(txtDirBackup, 1, 1, 1, 4);
    g->addWidget(botPegaDir[1], 1, 5);
    g->addWidget(labArmazena[2], 2, 0);
    g->addWidget(txtNomeBackup, 2, 1, 1, 4);
    g->addWidget(labArmazena[3], 3, 0, 1, 6);
    auto* contagens = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        contagens->addWidget(labArmazena[4 + i], 0, i);
        contagens->addWidget(txtNumBackup[i], 1, i);
    }
    g->addLayout(contagens, 4, 0, 1, 6);
    auto* armazenar = new QHBoxLayout;
    armazenar->addWidget(Label1);
    for (QCheckBox* c : chkFazer)
        armazenar->addWidget(c);
    armazenar->addStretch();
    g->addLayout(armazenar, 5, 0, 1, 6);
    g->addWidget(labArmazena[8], 6, 0, 1, 6);
    auto* opcoes = new QHBoxLayout;
    opcoes->addWidget(optArmazena[0]);
    opcoes->addWidget(optArmazena[1]);
    opcoes->addStretch();
    g->addLayout(opcoes, 7, 0, 1, 6);
    // The history folder belongs to "Mover para pasta": set in under the options.
    auto* historico = new QHBoxLayout;
    historico->setContentsMargins(20, 0, 0, 0);
    historico->addWidget(txtDirHistorico);
    g->addLayout(historico, 8, 0, 1, 5);
    g->addWidget(botPegaDir[2], 8, 5);
    g->setRowStretch(9, 1);
    return p;
}

QWidget* frmConfBak::MontaNotificacao() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    for (int i = 0; i < 7; ++i)
        labNotifica[i] = Rotulo(p, QStringLiteral("labNotifica(%1)").arg(i), 10160 + i, i == 0);
    chkEMail = new QCheckBox(R(10170), p);
    chkEMail->setObjectName(QStringLiteral("chkEMail"));
    // Limits in the order CarregaConfiguracao fills the boxes: SMTP server, recipient and sender
    // at 50, the two subjects at 60.
    const int maximos[] = {50, 50, 50, 60, 60};
    for (int i = 0; i < 5; ++i)
        txtEMail[i] = Caixa(p, QStringLiteral("txtEMail(%1)").arg(i), maximos[i]);
    txtMensagem = new QPlainTextEdit(p);
    // Named as the sixth box of the txtEMail set, although it is a member of its own.
    txtMensagem->setObjectName(QStringLiteral("txtEMail(5)"));
    txtMensagem->setTabChangesFocus(true);
    g->addWidget(labNotifica[0], 0, 0, 1, 2);
    g->addWidget(chkEMail, 1, 1);
    for (int i = 0; i < 5; ++i) {
        g->addWidget(labNotifica[1 + i], 2 + i, 0);
        g->addWidget(txtEMail[i], 2 + i, 1);
    }
    g->addWidget(labNotifica[6], 7, 0, Qt::AlignTop);
    g->addWidget(txtMensagem, 7, 1);
    return p;
}

QWidget* frmConfBak::MontaCronograma() {
    auto* p = new QWidget;
    auto* g = new QGridLayout(p);
    for (int i = 0; i < 3; ++i)
        labAgenda[i] = Rotulo(p, QStringLiteral("labAgenda(%1)").arg(i), 10180 + i, i == 0);
    lstHorarios = new QTreeWidget(p);
    lstHorarios->setObjectName(QStringLiteral("lstHorarios"));
    lstHorarios->setColumnCount(2);
    lstHorarios->setHeaderLabels({QStringLiteral("Dia da semana"), QStringLiteral("Horário")});
    lstHorarios->setRootIsDecorated(false);
    lstHorarios->setSelectionMode(QAbstractItemView::SingleSelection);
    cboPeriodo = new QComboBox(p);
    cboPeriodo->setObjectName(QStringLiteral("cboPeriodo"));
    // The time box holds at most 8 characters, and this window's event filter receives its events.
    txtCp = Caixa(p, QStringLiteral("txtCp"), 8);
    txtCp->setMaximumWidth(70);
    txtCp->installEventFilter(this);
    vscHorario = new QScrollBar(Qt::Vertical, p);
    vscHorario->setObjectName(QStringLiteral("vscHorario"));
    // The spinner's value runs from 32767 at the top to 0 at the bottom (ValorSpinner), so the
    // up arrow, the wheel and the up key raise it.
    vscHorario->setRange(0, kMaximoSpinner);
    vscHorario->setSingleStep(1);
    vscHorario->setPageStep(10);
    // The scroll bar is exactly as tall as the time box beside it, so the two read as one spinner.
    vscHorario->setFixedHeight(txtCp->sizeHint().height());
    botInclui = BotaoFigura(p, QStringLiteral("botInclui"), 10192, 555, 556);
    botSalva = BotaoFigura(p, QStringLiteral("botSalva"), 10190, 551, 552);
    botCancela = BotaoFigura(p, QStringLiteral("botCancela"), 10191, 553, 554);
    botExclui = BotaoFigura(p, QStringLiteral("botExclui"), 10193, 557, 558);

    g->addWidget(labAgenda[0], 0, 0, 1, 2);
    g->addWidget(lstHorarios, 1, 0, 4, 1);
    auto* edicao = new QGridLayout;
    edicao->addWidget(labAgenda[1], 0, 0);
    edicao->addWidget(cboPeriodo, 1, 0, 1, 2);
    edicao->addWidget(labAgenda[2], 2, 0);
    auto* hora = new QHBoxLayout;
    hora->setSpacing(0);
    hora->addWidget(txtCp);
    hora->addWidget(vscHorario);
    hora->addStretch();
    edicao->addLayout(hora, 3, 0, 1, 2);
    g->addLayout(edicao, 1, 1);
    auto* botoes = new QHBoxLayout;
    for (GBotao* b : {botInclui, botSalva, botCancela, botExclui})
        botoes->addWidget(b);
    botoes->addStretch();
    g->addLayout(botoes, 2, 1);
    g->setRowStretch(3, 1);
    g->setColumnStretch(0, 1);
    return p;
}

void frmConfBak::Conecta() {
    // Plain edits only mark a change. Edits that can change what is enabled also rerun
    // HabilitaControles, through marcaEHabilita.
    auto marca = [this] { MarcaAlteracao(true); };
    auto marcaEHabilita = [this] {
        MarcaAlteracao(true);
        HabilitaControles();
    };
    for (QLineEdit* e : {txtResponsavel, txtSenha, txtDirBackup, txtNomeBackup, txtDirHistorico})
        connect(e, &QLineEdit::textChanged, this, marca);
    for (QLineEdit* e : txtEMail)
        connect(e, &QLineEdit::textChanged, this, marca);
    for (QPlainTextEdit* e : {txtComplemento, txtMensagem})
        connect(e, &QPlainTextEdit::textChanged, this, marca);
    for (QLineEdit* e : txtNumBackup)
        connect(e, &QLineEdit::textChanged, this, marcaEHabilita);
    for (QCheckBox* c : chkFazer)
        connect(c, &QCheckBox::clicked, this, marcaEHabilita);
    for (QRadioButton* o : optArmazena)
        connect(o, &QRadioButton::clicked, this, marcaEHabilita);
    connect(chkEMail, &QCheckBox::clicked, this, marcaEHabilita);
    // Turning the job on or off also returns the schedule editor to viewing, which reopens the
    // tabs it had closed.
    connect(chkHabilitado, &QCheckBox::clicked, this, [this] {
        MarcaAlteracao(true);
        situacao_ = AgendaVendo;
        HabilitaControles();
    });
    connect(lstHorarios, &QTreeWidget::itemSelectionChanged, this, [this] {
        // Selection changes during a load are ignored; the load itself calls HabilitaControles
        // afterwards.
        if (!priVez_) HabilitaControles();
    });
    // activated fires only on a user's choice, so the setCurrentIndex in HabilitaControles does
    // not reach this handler.
    connect(cboPeriodo, &QComboBox::activated, this, [this] { MudouPeriodoOuHora(); });
    connect(txtCp, &QLineEdit::textChanged, this, [this] { MudouPeriodoOuHora(); });
    connect(vscHorario, &QScrollBar::valueChanged, this, [this] { MudouSpinner(ValorSpinner()); });
    connect(botInclui, &GBotao::Click, this, [this] { Inclui(); });
    connect(botSalva, &GBotao::Click, this, [this] { SalvaItem(); });
    connect(botCancela, &GBotao::Click, this, [this] { CancelaItem(); });
    connect(botExclui, &GBotao::Click, this, [this] { ExcluiItem(); });
    for (int i = 0; i < 3; ++i) {
        botPegaDir[i]->setToolTip(TituloPasta(i));
        connect(botPegaDir[i], &GBotao::Click, this, [this, i] { PegaDiretorio(i); });
    }
    connect(botAplicar, &GBotao::Click, this, [this] { Aplica(); });
    connect(botCancelar, &GBotao::Click, this, [this] { Descarta(); });
}

void frmConfBak::CarregaConfiguracao() {
    txtServico->setText(caminhoTarefa_);
    const TarefaBackup t = LeTarefaBackup(caminhoTarefa_);
    // Any nonzero stored flag checks the box, as Marca writes "1".
    chkHabilitado->setChecked(InteiroPerfil(t.backupHabilitado, 0) != 0);
    txtResponsavel->setText(t.responsavel);
    txtComplemento->setPlainText(t.complemento);
    txtDirBackup->setText(t.dirBackup);
    txtNomeBackup->setText(t.nomeBackup);
    txtDirHistorico->setText(t.dirHistorico);
    const QString email[] = {t.servidorSmtp, t.enderecoTo, t.enderecoFrom, t.assuntoSucesso, t.assuntoErro};
    for (int i = 0; i < 5; ++i)
        txtEMail[i]->setText(email[i]);
    txtMensagem->setPlainText(t.mensagemAdicional);
    // The password is kept encoded in the job file and shown decoded; an empty one is not passed
    // to DecodificaTexto.
    txtSenha->setText(t.senha.isEmpty() ? QString() : DecodificaTexto(t.senha));
    const QString contagens[] = {t.backupsDiarios, t.backupsSemanais, t.backupsMensais, t.backupsAnuais};
    for (int i = 0; i < 4; ++i)
        txtNumBackup[i]->setText(contagens[i]);
    const QString fazer[] = {t.fazerSemanal, t.fazerMensal, t.fazerAnual};
    for (int i = 0; i < 3; ++i)
        chkFazer[i]->setChecked(InteiroPerfil(fazer[i], 0) != 0);
    // Only the options 0 and 1 exist: any other stored action shows as "Mover para pasta", the
    // way the service treats it.
    optArmazena[InteiroPerfil(t.acaoArquivosAntigos, 0) != 0 ? 1 : 0]->setChecked(true);
    chkEMail->setChecked(InteiroPerfil(t.enviarEmail, 0) != 0);
    SaiDaHora();
    // The list is cleared before it is refilled, so a reload through Descarta does not duplicate
    // the schedule.
    lstHorarios->clear();
    for (const ItemAgenda& item : t.itens)
        new QTreeWidgetItem(lstHorarios, QStringList{item.periodo, item.hora});
}

TarefaBackup frmConfBak::TarefaDaTela() const {
    TarefaBackup t;
    t.nomeSistema = R(1020);
    BancoDaEstacao(t);
    t.backupHabilitado = Marca(chkHabilitado->isChecked());
    t.responsavel = txtResponsavel->text();
    // Encoded the way CarregaConfiguracao decodes it; an empty box stores an empty password.
    t.senha = txtSenha->text().isEmpty() ? QString() : CodificaTexto(txtSenha->text());
    t.complemento = TextoDe(txtComplemento);
    // Both folders are stored with a trailing slash (see ComBarra).
    t.dirBackup = ComBarra(txtDirBackup->text());
    t.nomeBackup = txtNomeBackup->text();
    t.backupsDiarios = txtNumBackup[0]->text();
    t.backupsSemanais = txtNumBackup[1]->text();
    t.backupsMensais = txtNumBackup[2]->text();
    t.backupsAnuais = txtNumBackup[3]->text();
    t.fazerSemanal = Marca(chkFazer[0]->isChecked());
    t.fazerMensal = Marca(chkFazer[1]->isChecked());
    t.fazerAnual = Marca(chkFazer[2]->isChecked());
    // Only "0" (option 0) or "1" (option 1) is ever written.
    t.acaoArquivosAntigos = Marca(optArmazena[1]->isChecked());
    t.dirHistorico = ComBarra(txtDirHistorico->text());
    t.enviarEmail = Marca(chkEMail->isChecked());
    t.servidorSmtp = txtEMail[0]->text();
    t.enderecoTo = txtEMail[1]->text();
    t.enderecoFrom = txtEMail[2]->text();
    t.assuntoSucesso = txtEMail[3]->text();
    t.assuntoErro = txtEMail[4]->text();
    t.mensagemAdicional = TextoDe(txtMensagem);
    // The schedule is saved in the list's visual order, one item per row.
    for (int k = 0; k < lstHorarios->topLevelItemCount(); ++k) {
        const QTreeWidgetItem* item = lstHorarios->topLevelItem(k);
        t.itens.push_back({item->text(0), item->text(1)});
    }
    return t;
}

bool frmConfBak::SalvaConfiguracao() {
    // A password the encoding would not give back is refused rather than stored altered.
    try {
        if (!txtSenha->text().isEmpty()) VerificaTextoCodificavel(txtSenha->text());
    } catch (const GErro& e) {
        CaixaMensagem(e.Descricao(), CAIXA_EXCLAMACAO, {}, this);
        // Brings the "Geral" page forward, since it holds the password box.
        tabBackup->setCurrentIndex(0);
        txtSenha->setFocus();
        return false;
    }
    const TarefaBackup t = TarefaDaTela();
    const ResultadoConfiguracaoBackup r = GravaConfiguracaoBackup(txtServico->text(), t);
    // Once ZORV.INI took the path, the window follows it even if a later step failed.
    if (r.falha != ResultadoConfiguracaoBackup::Configuracao) {
        caminhoTarefa_ = LeConfiguracao(config::ServicoBackup);
        dirServico_ = QDir(r.dirServico).exists() ? r.dirServico : QString();
    }
    if (!r.Ok()) {
        // Message 11 is for a missing service folder and 10153 for every other failure; both name
        // r.arquivo.
        const int mensagem = r.falha == ResultadoConfiguracaoBackup::PastaAusente ? 11 : 10153;
        CaixaMensagem(CarregaResStringParam(mensagem, QStringList{r.arquivo}), CAIXA_EXCLAMACAO, {}, this);
        return false;
    }
    // The folders show as they were stored.
    priVez_ = true;
    txtDirBackup->setText(t.dirBackup);
    txtDirHistorico->setText(t.dirHistorico);
    priVez_ = false;
    MarcaAlteracao(false);
    return true;
}

void frmConfBak::Aplica() {
    // An enabled job needs the service program; without it nothing is saved and the "Geral" page
    // comes forward.
    if (chkHabilitado->isChecked() && !QFileInfo(ProgramaServico()).isFile()) {
        CaixaMensagem(R(10152), CAIXA_INFORMACAO, {}, this);
        tabBackup->setCurrentIndex(0);
        txtServico->setFocus();
        return;
    }
    SalvaConfiguracao();
    // The editor goes back to viewing and the controls are recomputed whatever SalvaConfiguracao
    // returned.
    situacao_ = AgendaVendo;
    HabilitaControles();
    AtualizaBotoesServico();
}

void frmConfBak::Descarta() {
    // Reloads from the job file without the reload counting as an edit, then clears the pending
    // state.
    priVez_ = true;
    CarregaConfiguracao();
    priVez_ = false;
    MarcaAlteracao(false);
    situacao_ = AgendaVendo;
    HabilitaControles();
}

void frmConfBak::MarcaAlteracao(bool alterado) {
    // Ignored during loads and programmatic fills.
    if (priVez_) return;
    alterado_ = alterado;
    // Both buttons always switch together; botAplicar's state is what closeEvent reads as "changes
    // pending".
    if (botAplicar->Enabled() != alterado) {
        botAplicar->SetEnabled(alterado);
        botCancelar->SetEnabled(alterado);
    }
}

void frmConfBak::HabilitaControles() {
    const bool h = chkHabilitado->isChecked();
    const bool vendo = situacao_ == AgendaVendo;
    const bool sel = !lstHorarios->selectedItems().isEmpty();
    // Only the choice of a page is refused: the page shown keeps working. "Geral" holds the
    // enable box itself, so it stays reachable with the backup off (its boxes follow H).
    // The tab bar moves off a page it disables: it is put back.
    QTabBar* abas = tabBackup->tabBar();
    const int atual = tabBackup->currentIndex();
    // Tab 0 is open only while viewing, tabs 1 and 2 need the job enabled and viewing, tab 3 needs
    // only the job enabled, and tab 4 is always open. For example, while a schedule item is being
    // edited, only tabs 3 and 4 can be picked.
    abas->setTabEnabled(0, vendo);
    for (int i = 1; i < 3; ++i)
        abas->setTabEnabled(i, h && vendo);
    abas->setTabEnabled(3, h);
    abas->setTabEnabled(4, true);
    tabBackup->setCurrentIndex(atual);
    for (QLabel* l : labConfigGeral)
        l->setEnabled(h);
    for (QWidget* w : std::initializer_list<QWidget*>{txtServico, labBanco, txtBanco, txtResponsavel,
                                                      txtSenha, txtComplemento})
        w->setEnabled(h);
    // For example, counts "7", "4", "0" and "0" add up to 11, which enables the old-file options;
    // when all four are "0", the options are disabled.
    int soma = 0;
    for (QLineEdit* e : txtNumBackup)
        soma += InteiroPerfil(e->text(), 0);
    labArmazena[8]->setEnabled(soma > 0);
    optArmazena[0]->setEnabled(soma > 0);
    optArmazena[1]->setEnabled(soma > 0);
    // The history folder is used only when copies are kept and option 1, move to a folder, is
    // chosen.
    const bool historico = soma > 0 && optArmazena[1]->isChecked();
    txtDirHistorico->setEnabled(historico);
    botPegaDir[2]->SetEnabled(historico);
    // chkFazer[i] enables label 5+i and count box i+1; the daily count, box 0, is always enabled.
    for (int i = 0; i < 3; ++i) {
        labArmazena[5 + i]->setEnabled(chkFazer[i]->isChecked());
        txtNumBackup[1 + i]->setEnabled(chkFazer[i]->isChecked());
    }
    const bool email = h && chkEMail->isChecked();
    for (int i = 1; i < 7; ++i)
        labNotifica[i]->setEnabled(email);
    for (QLineEdit* e : txtEMail)
        e->setEnabled(email);
    txtMensagem->setEnabled(email);
    botInclui->SetEnabled(vendo);
    botExclui->SetEnabled(vendo && lstHorarios->topLevelItemCount() > 0);
    // The period and time fields open while an item is being edited, or while viewing with a row
    // selected.
    const bool edita = !vendo || sel;
    for (QWidget* w :
         std::initializer_list<QWidget*>{labAgenda[1], cboPeriodo, labAgenda[2], txtCp, vscHorario})
        w->setEnabled(edita);
    // Saving an item needs the job enabled, the editor editing, a period chosen and a non-empty
    // time.
    botSalva->SetEnabled(h && !vendo && cboPeriodo->currentIndex() >= 0 && !txtCp->text().isEmpty());
    botCancela->SetEnabled(h && !vendo);
    // Copies the selected row into the editor under priVez_, then restores the previous value,
    // because this method may itself run inside a load.
    if (sel && vendo && h) {
        const QTreeWidgetItem* item = lstHorarios->selectedItems().first();
        const bool antes = priVez_;
        priVez_ = true;
        // An exact, case-sensitive match; a period not in the list gives -1 and leaves the combo
        // box empty.
        cboPeriodo->setCurrentIndex(
            cboPeriodo->findText(item->text(0), Qt::MatchExactly | Qt::MatchCaseSensitive));
        txtCp->setText(item->text(1));
        priVez_ = antes;
    }
}

void frmConfBak::PegaDiretorio(int i) {
    // The picker returns empty on cancel; the box below still gets the focus, and the change is
    // still marked.
    QString pasta = DialogoArquivo::Pasta(this, TituloPasta(i));
    if (!pasta.isEmpty()) {
        pasta = ComBarra(pasta);
        // For the service, the box gets the default job file path inside the chosen folder, not
        // the folder itself.
        if (i == 0)
            txtServico->setText(ArquivoTarefaPadrao(pasta, NomeBanco()));
        else if (i == 1)
            txtDirBackup->setText(pasta);
        else
            txtDirHistorico->setText(pasta);
    }
    QLineEdit* caixas[] = {txtServico, txtDirBackup, txtDirHistorico};
    caixas[i]->setFocus();
    // If the service program is missing, the new path is cleared again and the method returns
    // before marking a change.
    if (i == 0 && !pasta.isEmpty() && !QFileInfo(ProgramaServico()).isFile()) {
        txtServico->clear();
        txtServico->setFocus();
        CaixaMensagem(R(10152), CAIXA_INFORMACAO, {}, this);
        return;
    }
    MarcaAlteracao(true);
}

void frmConfBak::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // The saved window state is restored only on the first show, so hiding and showing again keeps
    // the current geometry.
    if (estadoRestaurado_) return;
    estadoRestaurado_ = true;
    RestauraEstadoForm(this);
}

void frmConfBak::closeEvent(QCloseEvent* evento) {
    // While changes are pending, the close is refused with a message, so unsaved edits are not
    // lost.
    if (botAplicar->Enabled()) {
        // Whatever asked for the close (the window's own button, the main window ending).
        CaixaMensagem(R(10118) + QStringLiteral("\r\n") + R(10119), CAIXA_EXCLAMACAO, ctx().g_titulo, this);
        evento->ignore();
        return;
    }
    // The timer is stopped and the shell told the form is finishing only when the close goes
    // ahead.
    tmrCheck->stop();
    if (ctx().shell) ctx().shell->FinalizaForm(this);
    evento->accept();
}

} // namespace zorv
