#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Aiosmtpd.h"
#include "ServicoProcesso.h"
#include "TarefaBackup.h"
#include "Win1252.h"

using namespace zorv;

namespace {

QString Quorvel() {
    return qEnvironmentVariable("ZORV_SHARE_DIR") + "/quorvel";
}

QString Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? DeWin1252(f.readAll()) : QString();
}

// A service folder with the log switch on (holding a line of an earlier run) and one job
// over a small database, mailing its outcome.
struct PastaServico {
    PastaServico() {
        for (const char* p : {"servico", "banco", "backup"})
            QDir(raiz.path()).mkdir(p);
        QFile log(Arquivo("Quorvel.Log"));
        log.open(QIODevice::WriteOnly);
        log.write("linha de outra vez\r\n");
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(raiz.filePath("banco/DADOS.db")).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        tarefa.nomeSistema = "ZORV";
        tarefa.nomeBanco = "DADOS.db";
        tarefa.dirBanco = raiz.filePath("banco");
        tarefa.backupHabilitado = "1";
        tarefa.dirBackup = raiz.filePath("backup");
        tarefa.nomeBackup = "Oficina";
        tarefa.enviarEmail = "1";
        tarefa.servidorSmtp = "127.0.0.1";
        tarefa.enderecoTo = "dono@oficina.example";
        tarefa.enderecoFrom = "quorvel@oficina.example";
        tarefa.assuntoSucesso = "Backup ok";
        tarefa.assuntoErro = "Backup falhou";
        EXPECT_TRUE(GravaTarefaBackup(Arquivo("loja.cfg"), tarefa));
    }
    QString Dir() const { return raiz.filePath("servico"); }
    QString Arquivo(const QString& nome) const { return raiz.filePath("servico/" + nome); }
    QString Log() const { return Le(Arquivo("Quorvel.Log")); }

    QTemporaryDir raiz;
    TarefaBackup tarefa;
};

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
    QTRY_VERIFY_WITH_TIMEOUT(svc.Log().contains("Achou arquivo de backup: loja.cfg"), 15000);
    EXPECT_TRUE(svc.Log().mid(11).startsWith(QString::fromUtf8("Início do Quorvel.exe em: ")));
    EXPECT_FALSE(svc.Log().contains("linha de outra vez"));

    // A new job file with its refresh marker, and an immediate request. The service may look for
    // the marker just before it is written and take it up on its next pass.
    ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("outra.CFG"), svc.tarefa));
    ASSERT_TRUE(GravaMarcadorRefresh(svc.Dir()));
    ASSERT_TRUE(GravaPedidoImediato(svc.Dir(), "loja.cfg"));
    QTRY_VERIFY_WITH_TIMEOUT(svc.Log().contains("Backup imediato efetuado as: "), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(svc.Log().contains("Achou arquivo de backup: outra.CFG"), 15000);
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
    QTRY_COMPARE_WITH_TIMEOUT(ctl.Estado(), int(ESTADO_PARADO), 15000);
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
    QTRY_VERIFY_WITH_TIMEOUT(svc.Log().contains("Achou arquivo de backup: loja.cfg"), 15000);
    QProcess segundo;
    segundo.start(Quorvel(), {"--servico", "--dir", svc.Dir()});
    ASSERT_TRUE(segundo.waitForFinished(15000));
    EXPECT_EQ(segundo.exitCode(), 0);
    EXPECT_EQ(svc.Log().count(QString::fromUtf8("Início do Quorvel.exe em: ")), 1);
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

} // namespace
