/*
 * Runs the program's start-up and keeps the session's database connection and shared recordsets
 * open or closed. Main walks numbered steps in order: the context and resource file, a single
 * instance per home folder, the workstation, the database settings, the stored-queries folder,
 * opening the database, building the hidden main window, the printer probe, the supervisor check
 * and the first login. Any failed step ends the start-up with false, undoing what earlier steps
 * built. The functions share their state through sessao() and ctx(). Login hides the main window
 * while its dialog is open, and MostraPrincipal shows it again.
 */
#include "modZORV.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

#include "Ambiente.h"
#include "Ampulheta.h"
#include "CaixaMensagem.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Configuracoes.h"
#include "Contexto.h"
#include "DBox.h"
#include "ErrosBanco.h"
#include "FuncoesSQL.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GTable.h"
#include "GaranteSupervisor.h"
#include "NomeEstacao.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "Sessao.h"
#include "frmControle.h"
#include "mdiZORV.h"

namespace zorv {
namespace {

// The key the connection is added under in the session's connection list; it is also the parameter
// of the "create the database?" question.
const QString kChaveDados = QStringLiteral("DADOS");
// Without a system printer the prints go to PDF files: the start-up says so.
constexpr int kAvisoImpressaoPdf = 1086;
// The help guide was found nowhere: the folders looked in follow the text.
constexpr int kTextoSemAjuda = 26503;
// The guide was found but no browser opened it: the text names the file.
constexpr int kTextoGuiaNaoAberto = 26631;

// Hands the guide to the desktop's opener. An opener that cannot start, or that ends in failure
// (no browser to open it with), is said with the guide's place, so it can be opened by hand;
// the opener is not waited for, as it may run as long as the browser it starts.
void AbreGuia(const QString& arquivo) {
    // An absolute path, so that the URL and the warning name the same file whatever the working
    // folder is.
    const QString caminho = QFileInfo(arquivo).absoluteFilePath();
    const auto avisa = [caminho] {
        CaixaMensagem(
            CarregaResStringParam(kTextoGuiaNaoAberto, QStringList{QDir::toNativeSeparators(caminho)}),
            CAIXA_EXCLAMACAO);
    };
    const QUrl url = QUrl::fromLocalFile(caminho);
    // Without xdg-open, QDesktopServices is used instead, and its boolean result is the only
    // failure signal there is.
    const QString abridor = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (abridor.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) avisa();
        return;
    }
    // Parented to qApp so that it outlives this function; it deletes itself once it has finished
    // or failed to start.
    auto* processo = new QProcess(qApp);
    processo->setStandardOutputFile(QProcess::nullDevice());
    processo->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(processo, &QProcess::finished, processo,
                     [processo, avisa](int codigo, QProcess::ExitStatus estado) {
                         if (estado != QProcess::NormalExit || codigo != 0) avisa();
                         processo->deleteLater();
                     });
    QObject::connect(processo, &QProcess::errorOccurred, processo,
                     [processo, avisa](QProcess::ProcessError erro) {
                         // Other errors such as a crash are followed by finished, which warns and
                         // deletes the process. A failed start emits no finished, so it is handled
                         // here.
                         if (erro != QProcess::FailedToStart) return;
                         avisa();
                         processo->deleteLater();
                     });
    processo->start(abridor, {url.toString()});
}

// The start-up messages shown before the program's own title is known.
void AvisoSemTitulo(const QString& texto) {
    // Titled with the application name, because g_nome_sistema is not loaded from the resources
    // yet.
    CaixaMensagem(texto, CAIXA_EXCLAMACAO, QCoreApplication::applicationName());
}

bool VerificaRecursos() {
    const QString nome = QStringLiteral("ZORV.RES");
    if (!AbreArquivoRecursos()) {
        AvisoSemTitulo(QStringLiteral("Arquivo de recursos ") + nome +
                       QStringLiteral(" não encontrado no diretório do aplicativo! Reinstale o "
                                      "programa para correção do problema."));
        return false;
    }
    // The file opened but holds no readable slots.
    if (SlotsRecursos() == 0) {
        AvisoSemTitulo(QStringLiteral("Arquivo de recursos ") + nome +
                       QStringLiteral(" está corrompido! Reinstale o programa para correção do problema."));
        return false;
    }
    return true;
}

// Step 5: one program per home folder.
bool InstanciaPrimeira() {
    Sessao& s = sessao();
    s.Instancia = std::make_unique<InstanciaUnica>(ctx().g_dir_app);
    // Only the first instance listens for requests from later ones; each request is counted and
    // brings a window forward.
    if (s.Instancia->Primeira()) {
        QObject::connect(s.Instancia.get(), &InstanciaUnica::AtivacaoPedida, [] {
            ++sessao().AtivacoesPedidas;
            AtivaJanela();
        });
        return true;
    }
    // When the other instance was reached (Chamada is true), this one ends without a message,
    // since that instance comes forward instead.
    if (s.Instancia->TravaImpossivel())
        CaixaMensagem(CarregaResStringParam(11350, QStringList{QDir::toNativeSeparators(ctx().g_dir_app)}),
                      CAIXA_PARE);
    else if (!s.Instancia->Chamada())
        // Another program holds this home folder: this one ends, saying why its window did not come.
        CaixaMensagem(CarregaResStringParam(11351, QStringList{QDir::toNativeSeparators(ctx().g_dir_app),
                                                               s.Instancia->MotivoSemChamada()}),
                      CAIXA_EXCLAMACAO);
    // A later instance keeps no lock object.
    s.Instancia.reset();
    return false;
}

// Step 10: the stored-queries folder, asked for when missing.
bool LeDiretorioConsultas() {
    Sessao& s = sessao();
    QString pasta = LeConfiguracao(config::DiretorioConsultas);
    // Only leading spaces are removed, so a setting made only of spaces counts as missing.
    while (pasta.startsWith(QLatin1Char(' ')))
        pasta.remove(0, 1);
    if (pasta.isEmpty()) {
        // The dialog leaves the chosen folder in s.DiretorioConsultas; saving it means the next
        // start-up skips the question.
        if (!frmControle::Executa(frmControle::MODO_CONSULTAS)) return false;
        pasta = s.DiretorioConsultas;
        GravaConfiguracao(config::DiretorioConsultas, pasta);
    }
    s.g_arq_consultas = QDir(pasta).filePath(QStringLiteral("ZORV VIEW.INI"));
    return true;
}

// An empty "Parâmetros" gets one row holding each column's default; pictures stay empty.
void SemeiaParametros(GRecordSet& rs) {
    // A table that already has rows is left untouched.
    if (rs.RecordCount() > 0) return;
    rs.AddNew();
    for (GColumn* c : rs.Table()->Columns()) {
        // Skips picture columns, internal sequence columns and columns without a default.
        if (c->ColumnType() == TIPO_IMAGEM || c->SeqInterno() || c->Default().isEmpty()) continue;
        rs.SetFieldValue(c->Name(), c->Default());
    }
    rs.Update();
    // Leaves the recordset on the seeded row.
    rs.MoveFirst();
}

std::unique_ptr<GRecordSet> RecordsetDe(GDataBase* banco, const QString& tabela) {
    auto rs = std::make_unique<GRecordSet>();
    rs->SetDataBase(banco);
    // The brackets let table names with "~" or spaces, such as "SYS~Sequencial", pass as one name.
    rs->SetSource(QStringLiteral("SELECT * FROM [") + tabela + QLatin1Char(']'));
    return rs;
}

} // namespace

bool AbreBancoDados(bool silencioso) {
    Sessao& s = sessao();
    bool criar = false;
    bool perguntou = false;
    // Runs at most twice: the first "database missing" error asks once whether to create it, then
    // retries with criar set to the answer.
    for (;;) {
        try {
            // Each attempt starts from a closed connection, so nothing from a half-finished
            // attempt remains.
            FechaBancoDados();
            GDataBase* banco = s.Conexao.Add(kChaveDados);
            AplicaConfiguracao(s.Banco, *banco);
            banco->OpenConnection(criar);
            // The connection becomes the application's only after OpenConnection succeeded.
            DefineConexaoAplicacao(&s.Conexao);
            s.g_sequencial = RecordsetDe(banco, QStringLiteral("SYS~Sequencial"));
            s.g_sequencial->SetIndex(QStringLiteral("Chave sequencial"));
            s.g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
            SemeiaParametros(*s.g_parametros);
            s.g_grupos = RecordsetDe(banco, QStringLiteral("PW~Grupos"));
            s.g_usuarios = RecordsetDe(banco, QStringLiteral("PW~Usuarios"));
            s.g_tabelas = RecordsetDe(banco, QStringLiteral("PW~Tabelas"));
            return true;
        } catch (const GErro& e) {
            // Asked only once; if the database is still missing after the retry, this falls
            // through to the error path.
            if (e.Numero() == kErroBancoAusente && !perguntou) {
                perguntou = true;
                criar = CaixaMensagem(CarregaResStringParam(1083, QStringList{kChaveDados}),
                                      CAIXA_SIM_NAO | CAIXA_PERGUNTA) == RESPOSTA_SIM;
                continue;
            }
            // Silent mode skips the error box but still closes everything.
            if (!silencioso) {
                DBox& box = DBox::Instancia();
                box.FunctionName(QStringLiteral("AbreBancoDados"));
                box.NumErro(e.Numero());
                box.Show();
            }
            FechaBancoDados();
            return false;
        }
    }
}

void FechaBancoDados() {
    Sessao& s = sessao();
    // Login rights are taken away before the recordsets and connection they may depend on.
    RetiraDireitosLogin();
    for (auto* rs : {&s.g_sequencial, &s.g_parametros, &s.g_grupos, &s.g_usuarios, &s.g_tabelas})
        rs->reset();
    // Clears the application's connection only when it is this session's, leaving any other one
    // alone.
    if (ConexaoAplicacao() == &s.Conexao) DefineConexaoAplicacao(nullptr);
    s.Conexao.Clear();
}

void FechaBancoDadosSilencioso() { FechaBancoDados(); }

bool Login(int vgParaQue) {
    Sessao& s = sessao();
    // Every mode except the first login clears the user's fields first, so a user name left empty
    // by the dialog means no one logged in.
    if (vgParaQue != frmControle::MODO_LOGIN) {
        s.g_usuario.clear();
        s.g_grupo.clear();
        s.g_senha.clear();
        s.g_obs.clear();
        ctx().UsuarioLogado.clear();
    }
    // Hidden while the dialog is open; Principal is still null during the first start-up.
    if (s.Principal) s.Principal->Oculta();
    frmControle::Executa(vgParaQue);
    if (s.g_usuario.isEmpty()) return false;
    MostraPrincipal();
    return true;
}

void MostraPrincipal() {
    Sessao& s = sessao();
    if (s.Principal) s.Principal->Exibe();
    // Each setOverrideCursor needs its own restore, so the loop pops the whole stack.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void ArquivoAjuda() {
    const QString guia = QStringLiteral("ZORV.html");
    // Looks in the Help subfolder first, then beside it.
    QString arquivo = LocalizaArquivoInstalado(ctx().g_dir_app, QStringLiteral("Help/") + guia);
    if (arquivo.isEmpty()) arquivo = LocalizaArquivoInstalado(ctx().g_dir_app, guia);
    if (!arquivo.isEmpty()) {
        AbreGuia(arquivo);
        return;
    }
    QStringList lugares;
    // Lists every installation place as its Help subfolder and then the place itself, after the
    // message, for the user to search by hand.
    for (const QString& lugar : LugaresInstalacao(ctx().g_dir_app))
        lugares << QDir::toNativeSeparators(QDir(lugar).filePath(QStringLiteral("Help"))) << QDir::toNativeSeparators(lugar);
    CaixaMensagem(CarregaResStringParam(kTextoSemAjuda, QStringList{guia}) + QStringLiteral("\n") +
                      lugares.join(QLatin1Char('\n')),
                  CAIXA_EXCLAMACAO);
}

void AtivaJanela(QWidget* janela) {
    // Falls back from the given window to the open modal dialog, then to the main window.
    if (!janela) janela = QApplication::activeModalWidget();
    if (!janela) janela = sessao().Principal.data();
    if (!janela) return;
    // show() alone does not restore a minimized window.
    if (janela->isMinimized())
        janela->showNormal();
    else
        janela->show();
    janela->raise();
    janela->activateWindow();
}

bool Main(const QStringList& argumentos) {
    Sessao& s = sessao();
    // 1-3: the home folder, the resource file and the texts read from it.
    IniciaContexto(argumentos);
    // Nothing else can run without the resource texts.
    if (!VerificaRecursos()) return false;
    CarregaTextosContexto();
    s.g_nome_sistema = CarregaResString(1020);
    s.g_projeto = CarregaResString(1025);
    // 4: nothing reads it back; kept for the tools that look for the program.
    QSettings(QStringLiteral("TRELMA"), QStringLiteral("ZORV"))
        .setValue(QStringLiteral("Dir"), QDir::toNativeSeparators(ctx().g_dir_app));
    // 5
    if (!InstanciaPrimeira()) return false;
    // 6-7 came with the context: separators, title, ZORV.INI.
    // 8: the workstation.
    const QString estacao = NomeEstacao([] {
        // Runs the workstation dialog when it is asked for; a cancelled dialog gives an empty
        // name, which ends the start-up.
        return frmControle::Executa(frmControle::MODO_ESTACAO) ? frmControle::UltimaEstacao() : QString();
    });
    if (estacao.isEmpty()) return false;
    ctx().g_estacao = estacao + QStringLiteral(" - ");
    ctx().g_ajuda_ativa = LeConfiguracaoNumero(config::AjudaAtiva) != 0;
    // 9: the database settings.
    if (!LeConfiguracaoBanco(-1, s.Banco)) {
        // Settings are saved only after the dialog confirms them.
        if (!frmControle::Executa(frmControle::MODO_BANCO)) return false;
        GravaConfiguracaoBanco(s.Banco);
    }
    // 10
    if (!LeDiretorioConsultas()) return false;
    // 11-13
    Ampulheta ampulheta;
    s.g_barra = LeConfiguracaoNumero(config::BarraFerramentas);
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // Not silent: a failure here shows the database error box before the beep.
    if (!AbreBancoDados(false)) {
        QApplication::beep();
        return false;
    }
    // 14: the main window loads now, hidden until a user logs in.
    ampulheta.Solta();
    // Principal is a guarded pointer, so deleting the window on a later failure leaves it null.
    s.Principal = new mdiZORV();
    // Appends a non-breaking space to the system name.
    s.Principal->setWindowTitle(s.g_nome_sistema + QChar(0xA0));
    s.g_id_sessao = NovoIdSessao();
    // 15
    s.g_tem_impressora = ProbeImpressora();
    if (!s.g_tem_impressora) {
        QApplication::beep();
        // Sets the toolbar's state with the main window as the form and state 0, before the PDF
        // warning is shown.
        s.Principal->AtualizaBotoes(s.Principal, 0);
        CaixaMensagem(CarregaResString(kAvisoImpressaoPdf), CAIXA_EXCLAMACAO);
    }
    // 16
    s.g_funcoes_sql = FuncoesSQLPadrao();
    // 17
    if (!GaranteSupervisor(*s.Conexao.Item(1))) {
        // Closes the database before deleting the window, unlike the login failure below, which
        // deletes the window first.
        FechaBancoDados();
        QApplication::beep();
        CaixaMensagem(CarregaResString(1130), CAIXA_PARE);
        delete s.Principal.data();
        return false;
    }
    // 18
    if (!Login(frmControle::MODO_LOGIN)) {
        // The window goes first, then the database closes without a message.
        delete s.Principal.data();
        FechaBancoDadosSilencioso();
        return false;
    }
    // 19
    s.Principal->AtualizaBotoes(s.Principal, 0);
    return true;
}

} // namespace zorv
