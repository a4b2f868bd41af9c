// The page "Avançado" of the backup settings window over the real `quorvel`, through the process
// backend: the buttons following the service (also when it is stopped from outside), install,
// start, stop and remove by the buttons, the immediate backup and its replace question, the log
// switch; then, with stand-ins for pkexec and systemctl, the install's argument list and a
// service manager that does not answer.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Configuracoes.h"
#include "EsperaTeste.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"
#include "Recursos.h"
#include "ServicoProcesso.h"
#include "ServicoSistema.h"
#include "TarefaBackup.h"
#include "TravaPastaServico.h"
#include "Win1252.h"
#include "frmConfBak.h"

using namespace zorv;

namespace {

QString Quorvel() {
    return qEnvironmentVariable("ZORV_SHARE_DIR") + "/quorvel";
}

QString Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? DeWin1252(f.readAll()) : QString();
}

class ServicoBackup : public ::testing::Test {
protected:
    void SetUp() override {
        AbreArquivoRecursos();
        qputenv("ZORV_SERVICO", "processo");
        frmConfBak::DefineProgramaServico(Quorvel());
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            caixas << texto;
            return respostas.isEmpty() ? int(RESPOSTA_OK) : respostas.takeFirst();
        });
        QDir(casa.Dir()).mkdir("servico");
        QDir(casa.Dir()).mkdir("banco");
        QDir(casa.Dir()).mkdir("backup");
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(casa.Arquivo("banco/DADOS.db")).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        TarefaBackup t;
        t.nomeSistema = "ZORV";
        t.nomeBanco = "DADOS.db";
        t.dirBanco = casa.Arquivo("banco/");
        t.dirBackup = casa.Arquivo("backup/");
        t.nomeBackup = "Oficina";
        for (const char* nome : {"b.cfg", "a.cfg"})
            ASSERT_TRUE(GravaTarefaBackup(Arquivo(nome), t));
        QFile outro(Arquivo("notas.txt"));
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        ASSERT_TRUE(GravaConfiguracao(config::ServicoBackup, Arquivo("a.cfg")));
    }
    void TearDown() override {
        form.reset();
        ServicoProcesso(Dir()).Remove();
        DefineRespostaCaixa(nullptr);
        frmConfBak::DefineProgramaServico(QString());
        qunsetenv("ZORV_SERVICO");
        FechaArquivoRecursos();
    }
    QString Dir() const { return casa.Arquivo("servico/"); }
    QString Arquivo(const QString& nome) const { return Dir() + nome; }

    frmConfBak* Abre() {
        form = std::make_unique<frmConfBak>();
        form->show();
        QTest::mouseClick(form->tabBackup->tabBar(), Qt::LeftButton, {},
                          form->tabBackup->tabBar()->tabRect(4).center());
        return form.get();
    }
    static void Clica(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    // The buttons as they stand: "caption+" enabled, "caption-" disabled.
    QString Botoes() const {
        auto b = [](QPushButton* p) { return p->text() + (p->isEnabled() ? "+" : "-"); };
        return b(form->botInstalar) + " / " + b(form->botIniciar);
    }
    void EsperaBotoes(const QString& esperado) {
        EXPECT_TRUE(teste::Ate([&] { return Botoes() == esperado; }, 5000))
            << Botoes().toStdString() << ", esperado " << esperado.toStdString();
    }

    teste::CasaTemporaria casa;
    std::unique_ptr<frmConfBak> form;
    QStringList caixas;
    QList<int> respostas;
};

const QString kNaoInstalado = QString::fromUtf8("Instalar serviço+ / Iniciar serviço-");
const QString kParado = QString::fromUtf8("Desinstalar serviço+ / Iniciar serviço+");
const QString kRodando = QString::fromUtf8("Desinstalar serviço- / Parar serviço+");

TEST_F(ServicoBackup, BotoesSeguemOServicoInstalaIniciaParaERemove) {
    frmConfBak* f = Abre();
    EsperaBotoes(kNaoInstalado);
    // The job files of the service folder, sorted.
    ASSERT_EQ(f->lstCFG->count(), 2);
    EXPECT_EQ(f->lstCFG->item(0)->text(), "a.cfg");

    Clica(f->botInstalar);
    EsperaBotoes(kParado);
    EXPECT_TRUE(ServicoProcesso(Dir()).Instalado());
    Clica(f->botIniciar);
    EsperaBotoes(kRodando);

    // Stopped from outside the dialog.
    QFile pid(ServicoProcesso(Dir()).ArquivoPid());
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    ASSERT_EQ(::kill(pid_t(pid.readLine().trimmed().toLongLong()), SIGTERM), 0);
    EsperaBotoes(kParado);

    Clica(f->botIniciar);
    EsperaBotoes(kRodando);
    Clica(f->botIniciar);
    EsperaBotoes(kParado);
    Clica(f->botInstalar);
    EsperaBotoes(kNaoInstalado);
    EXPECT_FALSE(ServicoProcesso(Dir()).Instalado());
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
}

TEST_F(ServicoBackup, BackupImediatoPerguntaAntesDeSubstituirEOServicoORoda) {
    frmConfBak* f = Abre();
    EsperaBotoes(kNaoInstalado);
    // Not running: the not-started message, no request.
    Clica(f->botImediato);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].startsWith(QString::fromUtf8("O Serviço não foi iniciado.")));
    EXPECT_FALSE(QFile::exists(Arquivo("VorqaRefresh.ati")));

    // The log on before the start, so the service's run shows in it.
    Clica(f->chkAtivarLog);
    Clica(f->botInstalar);
    EsperaBotoes(kParado);
    Clica(f->botIniciar);
    EsperaBotoes(kRodando);

    caixas.clear();
    Clica(f->botImediato);
    EXPECT_EQ(caixas, QStringList{QString::fromUtf8("Escolha um arquivo da lista para efetuar o backup.")});
    auto seleciona = [&](int linha) {
        QTest::mouseClick(f->lstCFG->viewport(), Qt::LeftButton, {},
                          f->lstCFG->visualItemRect(f->lstCFG->item(linha)).center());
    };
    {
        // The service is held still over the two requests: on a busy machine its poll could
        // otherwise take the first before the second is asked for.
        QFile pid(ServicoProcesso(Dir()).ArquivoPid());
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const pid_t servico = pid_t(pid.readLine().trimmed().toLongLong());
        ASSERT_GT(servico, 0);
        ASSERT_EQ(::kill(servico, SIGSTOP), 0);
        const auto solta = qScopeGuard([servico] { ::kill(servico, SIGCONT); });
        caixas.clear();
        seleciona(1);
        Clica(f->botImediato);
        EXPECT_EQ(caixas, QStringList{QString::fromUtf8(
                              "O evento foi registrado para o Quorvel para ser executado imediatamente.")});
        EXPECT_EQ(LePedidoImediato(Arquivo("VorqaRefresh.ati")), "b.cfg");
        // A second request before the service took the first: asked, and No keeps the first.
        caixas.clear();
        respostas = {RESPOSTA_NAO};
        seleciona(0);
        Clica(f->botImediato);
        EXPECT_EQ(caixas, QStringList{QString::fromUtf8(
                              "Existe um backup imediato para o arquivo b.cfg\r\nDeseja alterar?")});
        EXPECT_EQ(LePedidoImediato(Arquivo("VorqaRefresh.ati")), "b.cfg");
    }

    // The running service takes it and runs the job.
    ASSERT_TRUE(
        teste::Ate([&] { return Le(Arquivo("Quorvel.Log")).contains("Backup imediato solicitado"); }, 30000));
    // The first look at the job files may come after the request, in the same pass.
    EXPECT_TRUE(teste::Ate(
        [&] { return Le(Arquivo("Quorvel.Log")).contains("Achou arquivo de backup: b.cfg"); }, 30000))
        << Le(Arquivo("Quorvel.Log")).toStdString();
    EXPECT_FALSE(QFile::exists(Arquivo("VorqaRefresh.ati")));
    ASSERT_TRUE(
        teste::Ate([&] { return !QDir(casa.Arquivo("backup")).entryList(QDir::Files).isEmpty(); }, 30000));
}

TEST_F(ServicoBackup, ChaveDoLogCriaApagaEAoAbrirAnexaOutraLinha) {
    frmConfBak* f = Abre();
    EXPECT_FALSE(f->botLogAbrir->isEnabled());
    Clica(f->chkAtivarLog);
    EXPECT_TRUE(f->botLogAbrir->isEnabled());
    const QString log = Arquivo("Quorvel.Log");
    QString texto = Le(log);
    EXPECT_TRUE(texto.endsWith(" - Log Ativado pelo Quorvel Control.\r\n")) << texto.toStdString();
    EXPECT_EQ(texto.count("\r\n"), 1);
    EXPECT_EQ(texto.mid(2, 1) + texto.mid(5, 1) + texto.mid(13, 1), "//:");
    Clica(f->chkAtivarLog);
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_FALSE(f->botLogAbrir->isEnabled());

    Clica(f->chkAtivarLog);
    form.reset();
    f = Abre();
    EXPECT_TRUE(f->chkAtivarLog->isChecked());
    EXPECT_EQ(Le(log).count(" - Log Ativado pelo Quorvel Control.\r\n"), 2);
}

// Started by hand as the README says, with no install: the page sees the service running,
// its log switch follows the log file the user creates, "Backup imediato" reaches the service
// and "Parar serviço" ends it.
TEST_F(ServicoBackup, ServicoIniciadoAMaoFicaSobControleDaPagina) {
    QProcess servico;
    servico.start(Quorvel(), {"--servico", "--dir", Dir()});
    ASSERT_TRUE(servico.waitForStarted());
    frmConfBak* f = Abre();
    EsperaBotoes(kRodando);
    EXPECT_FALSE(f->chkAtivarLog->isChecked());
    QFile log(Arquivo("Quorvel.Log"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    ASSERT_TRUE(teste::Ate([&] { return f->chkAtivarLog->isChecked(); }, 5000));
    EXPECT_TRUE(f->botLogAbrir->isEnabled());
    EXPECT_EQ(Le(log.fileName()), ""); // following the file writes nothing

    QTest::mouseClick(f->lstCFG->viewport(), Qt::LeftButton, {},
                      f->lstCFG->visualItemRect(f->lstCFG->item(0)).center());
    Clica(f->botImediato);
    EXPECT_EQ(caixas, QStringList{QString::fromUtf8(
                          "O evento foi registrado para o Quorvel para ser executado imediatamente.")});
    ASSERT_TRUE(
        teste::Ate([&] { return !QDir(casa.Arquivo("backup")).entryList(QDir::Files).isEmpty(); }, 30000));
    EXPECT_TRUE(Le(log.fileName()).contains("Backup imediato solicitado"))
        << Le(log.fileName()).toStdString();

    Clica(f->botIniciar);
    ASSERT_TRUE(servico.waitForFinished(30000));
    EXPECT_EQ(servico.exitCode(), 0);
    EsperaBotoes(kNaoInstalado);
    EXPECT_TRUE(Le(log.fileName()).endsWith("Fim de backup service\r\n"));
    EXPECT_EQ(caixas.size(), 1) << caixas.join('\n').toStdString();
    // Gone, it takes no more requests.
    Clica(f->botImediato);
    EXPECT_TRUE(caixas.value(1).startsWith(QString::fromUtf8("O Serviço não foi iniciado.")))
        << caixas.value(1).toStdString();
    EXPECT_FALSE(QFile::exists(Arquivo("VorqaRefresh.ati")));
}

// A process that keeps SIGTERM blocked, so a stop sent to it stays pending where the test can
// see it; with a lock file, it first takes a lock on it ("ofd" or "posix") and writes the text
// given there (empty: its own pid).
const char* const kAlvo = R"(
import fcntl, os, signal, struct, sys, time
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})
if sys.argv[1] != "-":
    fd = os.open(sys.argv[1], os.O_RDWR | os.O_CREAT, 0o644)
    if sys.argv[2] == "ofd":
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqixxxx", fcntl.F_WRLCK, 0, 0, 0, 0))
    else:
        fcntl.lockf(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    os.ftruncate(fd, 0)
    os.pwrite(fd, ((sys.argv[3] or str(os.getpid())) + "\n").encode(), 0)
print("pronto", flush=True)
time.sleep(600)
)";

bool IniciaAlvo(QProcess& p, const QStringList& argumentos) {
    p.start("/usr/bin/python3", QStringList{"-c", kAlvo} + argumentos);
    return p.waitForStarted() &&
           teste::Ate([&] { return p.readAllStandardOutput().contains("pronto"); }, 10000);
}

// Whether a SIGTERM waits, blocked, for the process.
bool SigtermPendente(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("SigPnd:") || linha.startsWith("ShdPnd:"))
            if (linha.mid(7).trimmed().toULongLong(nullptr, 16) & (1ULL << (SIGTERM - 1))) return true;
    return false;
}

// Who holds the folder's lock, the file's text naming another process of the account.
// "Parar serviço" stops only the lock's real holder, and only when it runs the service program
// for this very folder (however its "--dir" spells it) through a lock file of the folder's own;
// of any other holder the user is told who it is, and no process gets a signal: not the one the
// file names, not another program, not the service of another folder whose lock file was linked
// or moved in.
TEST_F(ServicoBackup, PararAvisaSoODonoRealDaTravaQuandoEleEhOServico) {
    enum Dono { Servico, ServicoRelativo, ServicoPorLink, OutroOfd, OutroPosix, OutraLigada, OutraMovida };
    const struct {
        const char* caso;
        Dono dono;
    } casos[] = {
        {"serviço com o texto trocado", Servico},
        {"serviço com a pasta relativa à sua pasta de trabalho", ServicoRelativo},
        {"serviço pela pasta através de um link", ServicoPorLink},
        {"outro programa, trava de descrição", OutroOfd},
        {"outro programa, trava clássica, seu próprio pid", OutroPosix},
        {"serviço de outra pasta cujo arquivo de trava ganhou um nome nesta", OutraLigada},
        {"serviço de outra pasta cujo arquivo de trava foi movido para esta", OutraMovida},
    };
    const QString trava = TravaPastaServico::Arquivo(Dir());
    const QString quorvel = QFileInfo(Quorvel()).canonicalFilePath();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        caixas.clear();
        QFile::remove(trava);
        QTemporaryDir outra;
        QProcess vitima, outro, servico;
        ASSERT_TRUE(IniciaAlvo(vitima, {"-"}));
        const bool doServico = c.dono == Servico || c.dono == ServicoRelativo || c.dono == ServicoPorLink;
        QString esperado; // the message, when the holder is not this folder's service
        if (c.dono == OutroOfd || c.dono == OutroPosix) {
            const QStringList argumentos{trava, c.dono == OutroOfd ? "ofd" : "posix",
                                         c.dono == OutroOfd ? QString::number(vitima.processId())
                                                            : QString()};
            ASSERT_TRUE(IniciaAlvo(outro, argumentos));
            const QString comando = QFileInfo("/usr/bin/python3").canonicalFilePath() + " -c " + kAlvo + " " +
                                    argumentos.join(' ');
            esperado =
                CarregaResStringParam(26840, QStringList{Dir(), QString::number(outro.processId()), comando});
        } else if (doServico) {
            QString pasta = Dir();
            if (c.dono == ServicoRelativo) {
                servico.setWorkingDirectory(casa.Dir());
                pasta = "servico";
            } else if (c.dono == ServicoPorLink) {
                pasta = outra.filePath("atalho");
                ASSERT_TRUE(QFile::link(Dir(), pasta));
            }
            servico.start(Quorvel(), {"--servico", "--dir", pasta});
            ASSERT_TRUE(servico.waitForStarted());
            ASSERT_TRUE(
                teste::Ate([&] { return Le(trava).trimmed().toLongLong() == servico.processId(); }, 10000));
            ASSERT_TRUE(teste::GravaBytes(trava, (QString::number(vitima.processId()) + "\n").toUtf8()));
        } else {
            // The other folder's service cannot act on a stop sent to it, so one shows as pending.
            servico.setChildProcessModifier([] {
                sigset_t s;
                ::sigemptyset(&s);
                ::sigaddset(&s, SIGTERM);
                ::sigprocmask(SIG_BLOCK, &s, nullptr);
            });
            servico.start(Quorvel(), {"--servico", "--dir", outra.path()});
            ASSERT_TRUE(servico.waitForStarted());
            const QString travaOutra = TravaPastaServico::Arquivo(outra.path());
            ASSERT_TRUE(teste::Ate(
                [&] { return Le(travaOutra).trimmed().toLongLong() == servico.processId(); }, 10000));
            const QByteArray de = QFile::encodeName(travaOutra), para = QFile::encodeName(trava);
            ASSERT_EQ(c.dono == OutraLigada ? ::link(de.constData(), para.constData())
                                            : ::rename(de.constData(), para.constData()),
                      0);
            esperado =
                CarregaResStringParam(26840, QStringList{Dir(), QString::number(servico.processId()),
                                                         quorvel + " --servico --dir " + outra.path()});
            if (c.dono == OutraLigada) esperado += "\n" + CarregaResStringParam(26841, QStringList{trava});
        }
        frmConfBak* f = Abre();
        EsperaBotoes(kRodando);
        Clica(f->botIniciar);
        if (doServico) {
            EXPECT_TRUE(servico.waitForFinished(15000));
            EsperaBotoes(kNaoInstalado);
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
        } else {
            EXPECT_TRUE(teste::Ate([&] { return !caixas.isEmpty(); }, 10000));
            EXPECT_EQ(caixas, QStringList{esperado});
            for (QProcess* p : {&outro, &servico})
                if (p->state() == QProcess::Running) EXPECT_FALSE(SigtermPendente(p->processId()));
            EsperaBotoes(kRodando);
        }
        EXPECT_FALSE(SigtermPendente(vitima.processId()));
        form.reset();
        for (QProcess* p : {&vitima, &outro, &servico}) {
            p->kill();
            p->waitForFinished();
        }
    }
}

// Stand-ins for pkexec and systemctl on the PATH: each records its arguments, one per line.
class ServicoSystemd : public ServicoBackup {
protected:
    void SetUp() override {
        ServicoBackup::SetUp();
        qputenv("ZORV_SERVICO", "systemd");
        qputenv("ZORV_PASTA_UNIDADES", QFile::encodeName(unidades.path()));
        caminho = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()) + ":" + caminho);
    }
    void TearDown() override {
        form.reset();
        qputenv("PATH", caminho);
        qunsetenv("ZORV_PASTA_UNIDADES");
        ServicoBackup::TearDown();
    }
    void Programa(const QString& nome, const QString& corpo) {
        QFile f(bin.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n" + corpo + "\n").toUtf8());
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString Registro(const QString& nome) const { return bin.filePath(nome + ".args"); }
    QString Gravador(const QString& nome) const {
        return "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + Registro(nome) + "'; echo --- >> '" +
               Registro(nome) + "'";
    }

    QTemporaryDir bin, unidades;
    QByteArray caminho;
};

TEST_F(ServicoSystemd, InstalarPassaPorPkexecComUmaListaDeArgumentos) {
    Programa("pkexec", Gravador("pkexec"));
    Programa("systemctl", Gravador("systemctl") + "\nexit 1");
    frmConfBak* f = Abre();
    EsperaBotoes(kNaoInstalado);
    Clica(f->botInstalar);
    if (::geteuid() != 0) {
        const QString conta = ContaSolicitante();
        const QString esperado = Quorvel() + "\n-I\n--dir\n" + Dir() + "\n--conta\n" + conta + "\n---\n";
        EXPECT_TRUE(teste::Ate([&] { return Le(Registro("pkexec")) == esperado; }, 5000))
            << Le(Registro("pkexec")).toStdString();
        return;
    }
    // Run as root, the install needs no pkexec: the installed program runs itself, and refuses
    // root as the service's account.
    ASSERT_TRUE(teste::Ate([&] { return !f->ServicoOcupado(); }, 10000));
    EXPECT_FALSE(QFile::exists(unidades.filePath("quorvel.service")));
    EXPECT_FALSE(QFile::exists(Registro("pkexec")));
    // The case of a user without root: this test again, as nobody, who must reach the tests'
    // programs and libraries (a build inside a private folder is out of its reach).
    for (QDir d = QFileInfo(QCoreApplication::applicationFilePath()).absoluteDir();; d.cdUp()) {
        if (!(QFileInfo(d.absolutePath()).permissions() & QFileDevice::ExeOther))
            GTEST_SKIP() << "a conta nobody não alcança " << d.absolutePath().toStdString();
        if (d.isRoot()) break;
    }
    // Its temporary files go to a folder of its own that it reaches, whatever this one's TMPDIR.
    const teste::PastaEmTmp tmp(teste::kOutraConta);
    ASSERT_TRUE(tmp.Dada());
    QProcess outro;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("TMPDIR", tmp.path());
    outro.setProcessEnvironment(ambiente);
    outro.setProcessChannelMode(QProcess::MergedChannels);
    outro.start("setpriv",
                {"--reuid=" + QString::number(teste::kOutraConta), "--regid=" + QString::number(teste::kOutraConta),
                 "--clear-groups", QCoreApplication::applicationFilePath(),
                 "--gtest_filter=ServicoSystemd.InstalarPassaPorPkexecComUmaListaDeArgumentos"});
    ASSERT_TRUE(outro.waitForFinished(60000));
    const QByteArray saida = outro.readAll();
    EXPECT_EQ(outro.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test")) << saida.toStdString();
}

TEST_F(ServicoSystemd, GerenciadorQueNaoRespondeNaoPrendeAJanela) {
    Programa("systemctl", "sleep 5");
    QFile unidade(unidades.filePath("quorvel.service"));
    ASSERT_TRUE(unidade.open(QIODevice::WriteOnly));
    unidade.write("[Service]\n");
    unidade.close();
    Abre();
    int disparos = 0;
    QTimer relogio;
    QObject::connect(&relogio, &QTimer::timeout, [&] { ++disparos; });
    relogio.start(100);
    QTest::qWait(2000);
    EXPECT_GE(disparos, 10);
    EXPECT_TRUE(form->ServicoOcupado());
}

} // namespace
