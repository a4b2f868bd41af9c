#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Aiosmtpd.h"
#include "ApoioTeste.h"
#include "DiscoPequeno.h"
#include "EsperaTeste.h"
#include "Ini.h"
#include "PastaServicoTeste.h"
#include "ServicoProcesso.h"
#include "TarefaBackup.h"
#include "Win1252.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

TEST(QuorvelBackup, ServicoSegueMarcadoresRodaPedidoImediatoEMandaOAviso) {
    ASSERT_TRUE(teste::PythonImporta("aiosmtpd"));
    teste::Aiosmtpd smtp;
    ASSERT_TRUE(smtp.Pronto());
    PastaServico svc;
    qputenv("ZORV_PORTA_SMTP", QByteArray::number(smtp.porta));
    ServicoProcesso ctl(svc.Dir());
    ASSERT_EQ(ctl.Instala({Quorvel(), svc.Dir(), "nobody"}), SERVICO_OK);
    ASSERT_EQ(ctl.Inicia(), SERVICO_OK);
    qunsetenv("ZORV_PORTA_SMTP");

    // The first pass looks at the clock and plans from the job files; the old log is gone.
    ASSERT_TRUE(Ate([&] { return svc.Log().contains("Achou arquivo de backup: loja.cfg"); }, 15000));
    EXPECT_TRUE(svc.Log().mid(11).startsWith(QString::fromUtf8("Início do quorvel em: ")));
    EXPECT_FALSE(svc.Log().contains("linha de outra vez"));

    // A new job file with its refresh marker, and an immediate request. The service may look for
    // the marker just before it is written and take it up on its next pass.
    ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("outra.CFG"), svc.tarefa));
    ASSERT_TRUE(GravaMarcadorRefresh(svc.Dir()));
    ASSERT_TRUE(GravaPedidoImediato(svc.Dir(), "loja.cfg"));
    ASSERT_TRUE(Ate([&] { return svc.Log().contains("Backup imediato efetuado as: "); }, 15000));
    ASSERT_TRUE(Ate([&] { return svc.Log().contains("Achou arquivo de backup: outra.CFG"); }, 15000));
    EXPECT_FALSE(QFile::exists(svc.Arquivo("VorqaRefresh.at")));
    EXPECT_FALSE(QFile::exists(svc.Arquivo("VorqaRefresh.ati")));
    EXPECT_TRUE(svc.Log().contains("Backup imediato solicitado... Hora atual: "));
    const QStringList arquivos = QDir(svc.raiz.filePath("backup")).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_TRUE(arquivos[0].startsWith("Oficina-") && arquivos[0].endsWith(".zip"));

    const QJsonObject m = smtp.Mensagem();
    EXPECT_EQ(m["quantas"].toInt(), 1);
    EXPECT_EQ(m["subject"].toString(), "Backup ok");
    EXPECT_EQ(m["to"].toString(), "dono@oficina.example");
    EXPECT_TRUE(Le(smtp.caixa.filePath("corpo")).contains("Backup do dia realizado com sucesso!"));
    EXPECT_TRUE(Le(smtp.caixa.filePath("corpo")).contains(arquivos[0]));

    EXPECT_EQ(ctl.Para(), SERVICO_OK);
    ASSERT_TRUE(Ate([&] { return ctl.Estado() == int(ESTADO_PARADO); }, 15000)) << "estado " << ctl.Estado();
    EXPECT_TRUE(svc.Log().endsWith("Fim de backup service\r\n"));
    EXPECT_EQ(ctl.Remove(), SERVICO_OK);
}

// Started by hand in service mode: a second instance neither runs nor empties the log, and a
// SIGTERM ends the first with its event-log lines (on stderr too where no syslog listens).
TEST(QuorvelBackup, InstanciaUnicaELinhasDoRegistroDeEventos) {
    PastaServico svc;
    QProcess p;
    p.start(Quorvel(), {"--servico", "--dir", svc.Dir()});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(Ate([&] { return svc.Log().contains("Achou arquivo de backup: loja.cfg"); }, 15000));
    QProcess segundo;
    segundo.start(Quorvel(), {"--servico", "--dir", svc.Dir()});
    ASSERT_TRUE(segundo.waitForFinished(15000));
    EXPECT_EQ(segundo.exitCode(), 0);
    EXPECT_EQ(svc.Log().count(QString::fromUtf8("Início do quorvel em: ")), 1);
    EXPECT_TRUE(svc.Log().contains("Achou arquivo de backup: loja.cfg"));

    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(svc.Log().endsWith("Fim de backup service\r\n"));
    if (!QFile::exists("/dev/log")) {
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const qsizetype a = err.indexOf("VOQ Backup Service - Backup service iniciado.");
        const qsizetype b = err.indexOf("VOQ Backup Service - Finalizando Backup service...");
        const qsizetype c = err.indexOf("VOQ Backup Service - Backup service finalizado.");
        EXPECT_TRUE(a >= 0 && a < b && b < c) << err.toStdString();
    }
}

// One daily slot: the morning's archive survives an evening run whose zip fails (the file-size
// limit stands in for a full disk), byte for byte; its entry carries the database's own date.
TEST(QuorvelBackup, ZipQueFalhaDeixaOArquivoDoSlotIntacto) {
    PastaServico svc;
    svc.tarefa.enviarEmail = "0";
    svc.tarefa.backupsDiarios = "1";
    ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
    svc.BancoAleatorio(3000000);
    const QString banco = svc.raiz.filePath("banco/DADOS.db");
    const QDateTime data(QDate(2025, 3, 4), QTime(10, 20, 30));
    QFile arquivoBanco(banco);
    ASSERT_TRUE(arquivoBanco.open(QIODevice::ReadWrite));
    ASSERT_TRUE(arquivoBanco.setFileTime(data, QFileDevice::FileModificationTime));
    arquivoBanco.close();

    svc.RodaUmaVez();
    ASSERT_EQ(svc.NomesBackup().size(), 1) << svc.NomesBackup().join(' ').toStdString();
    const QString zip = svc.Backup(svc.NomesBackup()[0]);
    EXPECT_TRUE(zip.contains("Oficina-D001-")) << zip.toStdString();
    ASSERT_EQ(PastaServico::UnzipTeste(zip), 0);
    const QByteArray manha = teste::LeBytes(zip);
    QProcess info;
    info.start("zipinfo", {"-T", zip});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QByteArray linhas = info.readAllStandardOutput();
    EXPECT_TRUE(linhas.contains(" 20250304.102030 DADOS.db")) << linhas.toStdString();

    const rlim_t limite = rlim_t(QFileInfo(banco).size() + 16); // the copy fits, its zip does not
    svc.RodaUmaVez([limite] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit r{limite, limite};
        ::setrlimit(RLIMIT_FSIZE, &r);
    });
    EXPECT_TRUE(svc.Log().contains("Retorno: -40")) << svc.Log().toStdString();
    EXPECT_EQ(svc.NomesBackup(), QStringList({QFileInfo(zip).fileName()}));
    EXPECT_TRUE(teste::LeBytes(zip) == manha);
}

// Two daily slots, three runs in one day: the third is killed while zipping. Both earlier
// archives stay whole; the next run removes the dead run's work folder.
TEST(QuorvelBackup, ProcessoMortoNaoLevaArquivosNemDeixaPastaDeTrabalho) {
    PastaServico svc;
    svc.tarefa.enviarEmail = "0";
    svc.tarefa.backupsDiarios = "2";
    ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
    svc.BancoAleatorio(40000000);
    svc.RodaUmaVez();
    svc.RodaUmaVez();
    const QStringList dois = svc.NomesBackup();
    ASSERT_EQ(dois.size(), 2) << dois.join(' ').toStdString();
    const QByteArray um = teste::LeBytes(svc.Backup(dois[0]));
    const QByteArray outro = teste::LeBytes(svc.Backup(dois[1]));

    ASSERT_TRUE(GravaPedidoImediato(svc.Dir(), "loja.cfg"));
    QProcess p;
    p.start(Quorvel(), {"--servico", "--dir", svc.Dir()});
    ASSERT_TRUE(p.waitForStarted());
    // Killed as soon as the new archive has bytes in the work folder.
    auto Zipando = [&] {
        for (const QString& n : svc.NomesBackup())
            if (n.startsWith(".quorvel-"))
                for (const QFileInfo& f : QDir(svc.Backup(n)).entryInfoList(QDir::Files | QDir::Hidden))
                    if ((f.fileName().endsWith(".zip") || f.fileName().endsWith(".zip.novo")) && f.size() > 0)
                        return true;
        return false;
    };
    for (int i = 0; i < 60000 && !Zipando() && p.state() == QProcess::Running; ++i)
        QTest::qWait(1);
    ASSERT_TRUE(Zipando());
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
    ASSERT_TRUE(p.waitForFinished(15000));
    EXPECT_TRUE(teste::LeBytes(svc.Backup(dois[0])) == um);
    EXPECT_TRUE(teste::LeBytes(svc.Backup(dois[1])) == outro);

    svc.RodaUmaVez();
    EXPECT_EQ(svc.NomesBackup(), dois);
    for (const QString& n : svc.NomesBackup())
        EXPECT_EQ(PastaServico::UnzipTeste(svc.Backup(n)), 0) << n.toStdString();
    EXPECT_TRUE(teste::LeBytes(svc.Backup(dois[1])) == outro);
    EXPECT_TRUE(svc.Log().contains("Removida pasta de trabalho abandonada: ")) << svc.Log().toStdString();
}

// Hostile job files beside a good one: each is refused (logged with its file and key) or runs
// harmlessly, none leaves the backup folder, and the good job's immediate request is served.
TEST(QuorvelBackup, TarefasHostisNaoImpedemAsOutras) {
    PastaServico svc;
    svc.tarefa.enviarEmail = "0";
    svc.tarefa.itens = {{QString::fromUtf8("DIÁRIO"), "23:59"}};
    ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
    QDir(svc.raiz.path()).mkdir("pasta.cfg");
    // Each case writes its own file; most are the good job with one value changed.
    using Cria = std::function<void(const QString& cfg)>;
    auto Com = [&](std::function<void(TarefaBackup&)> muda) -> Cria {
        return [&svc, muda](const QString& cfg) {
            TarefaBackup t = svc.tarefa;
            muda(t);
            ASSERT_TRUE(GravaTarefaBackup(cfg, t));
        };
    };
    auto Nome = [&](const char* nome) { return Com([nome](TarefaBackup& t) { t.nomeBackup = nome; }); };
    struct Caso {
        const char* arquivo;
        Cria cria;
        const char* recusa; // the log's refusal, or nothing when the job is merely harmless
    };
    const Caso casos[] = {
        {"lixo.cfg",
         [](const QString& cfg) {
             QByteArray b;
             for (int i = 0; i < 5000; ++i)
                 b += char((i * 7919) % 256);
             ASSERT_TRUE(teste::GravaBytes(cfg, b));
         },
         nullptr},
        {"relativa.cfg", Com([](TarefaBackup& t) { t.dirBackup = "backup"; }), nullptr},
        {"pasta.cfg", [&](const QString& cfg) { QFile::link(svc.raiz.filePath("pasta.cfg"), cfg); }, nullptr},
        {"ligacao.cfg", [](const QString& cfg) { QFile::link("/dev/null", cfg); },
         "ligacao.cfg: não é um arquivo comum"},
        {"fila.cfg", [](const QString& cfg) { ::mkfifo(QFile::encodeName(cfg).constData(), 0600); },
         "fila.cfg: não é um arquivo comum"},
        {"diarios.cfg", Com([](TarefaBackup& t) { t.backupsDiarios = "2000000000"; }),
         "diarios.cfg, [Armazenamento] \"Número de backups diários\" = 2000000000: o máximo é 999"},
        {"agenda.cfg",
         [&](const QString& cfg) {
             ASSERT_TRUE(GravaTarefaBackup(cfg, svc.tarefa));
             GravaIni("Agendamento", QString::fromUtf8("Número"), QString("2000000000"), cfg);
         },
         "agenda.cfg, [Agendamento] \"Número\" = 2000000000: o máximo é 11520"},
        {"fora.cfg", Nome("../fora"), "fora.cfg, [Armazenamento] \"Nome para o backup\" = ../fora: não é"},
        {"oculto.cfg", Nome(".oculto"), "oculto.cfg, [Armazenamento] \"Nome para o backup\" = .oculto"},
        {"barra.cfg", Nome("a\\b"), "barra.cfg, [Armazenamento] \"Nome para o backup\" = a\\b"},
        {"vazio.cfg", Nome(""), "vazio.cfg, [Armazenamento] \"Nome para o backup\" = : não é"},
        {"controle.cfg",
         Nome("a\x01"
              "b"),
         "controle.cfg, [Armazenamento] \"Nome para o backup\" = a"},
    };
    for (const Caso& c : casos)
        c.cria(svc.Arquivo(c.arquivo));
    ASSERT_TRUE(GravaPedidoImediato(svc.Dir(), "fora.cfg"));
    QProcess p;
    p.start(Quorvel(), {"--servico", "--dir", svc.Dir()});
    ASSERT_TRUE(p.waitForStarted());
    ASSERT_TRUE(Ate([&] { return !QFile::exists(svc.Arquivo("VorqaRefresh.ati")); }, 30000))
        << svc.Log().toStdString();
    ASSERT_TRUE(GravaPedidoImediato(svc.Dir(), "loja.cfg"));
    ASSERT_TRUE(Ate([&] { return svc.Log().count("Backup imediato efetuado as: ") == 2; }, 30000))
        << svc.Log().toStdString();
    EXPECT_EQ(QDir(svc.Backup()).entryList({"Oficina-*.zip"}, QDir::Files).size(), 1)
        << svc.Log().toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(15000));

    const QString log = svc.Log();
    for (const Caso& c : casos)
        if (c.recusa)
            EXPECT_TRUE(log.contains(QString::fromUtf8("Arquivo de configuração recusado: ") + svc.Dir() +
                                     "/" + QString::fromUtf8(c.recusa)))
                << c.recusa << "\n"
                << log.toStdString();
    EXPECT_EQ(QDir(svc.raiz.path()).entryList({"*.zip"}, QDir::Files), QStringList());
    EXPECT_EQ(QDir(svc.Dir()).entryList({"*.zip"}, QDir::Files), QStringList());
}

} // namespace

// One daily slot whose earlier archive a run displaces, with a file of that name already at the
// place it goes to: action 0 puts it in the account's temporary folder, action 1 in the history
// folder; the older file there goes first, the displaced one can be taken back whole.
// The displaced archive moves whole; a history folder on a file system of its own takes a copy,
// and a link left at the archive's name there (leading to a name where nothing is) goes itself:
// the archive is never written where it leads.
TEST(QuorvelBackup, ArquivoDeslocadoVaiParaATemporariaOuParaOHistorico) {
    const struct {
        const char* acao;
        bool historico;
        bool outroDisco; // the history folder on a file system of its own, a link at the name
    } casos[] = {{"0", false, false}, {"1", true, false}, {"1", true, true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        PastaServico svc;
        const QString tmp = svc.raiz.filePath("tmp");
        std::unique_ptr<DiscoPequeno> disco;
        if (c.outroDisco) {
            disco = std::make_unique<DiscoPequeno>(4 << 20);
            if (!disco->Montado()) GTEST_SKIP() << "outro sistema de arquivos só como root";
        }
        const QString historico = c.outroDisco ? disco->Pasta() + "/" : svc.raiz.filePath("historico/");
        QDir().mkpath(tmp);
        QDir().mkpath(historico);
        svc.tarefa.enviarEmail = "0";
        svc.tarefa.backupsDiarios = "1";
        svc.tarefa.acaoArquivosAntigos = c.acao;
        svc.tarefa.dirHistorico = historico;
        ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
        const QString destino =
            c.historico ? historico : tmp + "/quorvel-" + QString::number(::geteuid()) + "/";
        QDir().mkpath(destino);
        const QString nome = "Oficina-D001-2001-01-01.zip";
        ASSERT_TRUE(teste::GravaBytes(svc.Backup(nome), "de ontem"));
        const QString fora = svc.raiz.filePath("fora.zip");
        if (c.outroDisco)
            ASSERT_TRUE(QFile::link(fora, destino + nome));
        else
            ASSERT_TRUE(teste::GravaBytes(destino + nome, "mais antigo"));

        const bool tinha = qEnvironmentVariableIsSet("TMPDIR");
        const QByteArray antes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp));
        svc.RodaUmaVez();
        tinha ? qputenv("TMPDIR", antes) : qunsetenv("TMPDIR");

        const QStringList nomes = svc.NomesBackup();
        ASSERT_EQ(nomes.size(), 1) << nomes.join(' ').toStdString();
        EXPECT_TRUE(nomes[0].startsWith("Oficina-D001-") && nomes[0] != nome) << nomes[0].toStdString();
        EXPECT_EQ(teste::LeBytes(destino + nome), "de ontem");
        EXPECT_FALSE(QFileInfo(destino + nome).isSymLink());
        EXPECT_EQ(QDir(destino).entryList(QDir::Files), QStringList{nome});
        EXPECT_EQ(teste::LeBytes(fora), "<ausente>");
        EXPECT_TRUE(svc.Log().contains(c.historico ? "move arquivo vgDirBackup$ + z$, vgDirHist$ + z$  (2)"
                                                   : "move arquivo vgDirBackup$ + z$, vgDirTemp$ + z$ "))
            << svc.Log().toStdString();
    }
}
