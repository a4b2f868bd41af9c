#pragma once
// The backup service's tests over the real `quorvel`: a service folder with one job, run once
// per immediate request.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ApoioTeste.h"
#include "EsperaTeste.h"
#include "TarefaBackup.h"
#include "Win1252.h"

namespace zorv::teste {

inline QString Quorvel() {
    return qEnvironmentVariable("ZORV_SHARE_DIR") + "/quorvel";
}

inline QString Le(const QString& arquivo) {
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

    QString Backup(const QString& nome = {}) const { return raiz.filePath("backup/") + nome; }
    // Every name in the backup folder, hidden ones included.
    QStringList NomesBackup() const {
        return QDir(Backup()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
    }
    // The database replaced by random bytes on small pages: deflate cannot shrink them, so its
    // archive outgrows it and zipping it takes a while.
    void BancoAleatorio(int bytes) {
        const QString banco = raiz.filePath("banco/DADOS.db");
        QFile::remove(banco);
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(banco).constData(), &db);
        sqlite3_exec(db,
                     ("PRAGMA page_size=512; CREATE TABLE t(b); INSERT INTO t VALUES (randomblob(" +
                      std::to_string(bytes) + "))")
                         .c_str(),
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The service started with an immediate request for the job. The modifier runs in the
    // child before the program starts.
    void Inicia(QProcess& p, const std::function<void()>& modificador = {}) {
        ASSERT_TRUE(
            teste::GravaBytes(Arquivo("Quorvel.Log"), "")); // the log on, without the last run's lines
        ASSERT_TRUE(GravaPedidoImediato(Dir(), "loja.cfg"));
        if (modificador) p.setChildProcessModifier(modificador);
        p.start(Quorvel(), {"--servico", "--dir", Dir()});
        ASSERT_TRUE(p.waitForStarted());
    }
    // One run of the service: started with an immediate request for the job, stopped once it
    // is served.
    void RodaUmaVez(const std::function<void()>& modificador = {}) {
        QProcess p;
        ASSERT_NO_FATAL_FAILURE(Inicia(p, modificador));
        ASSERT_TRUE(Ate([&] { return Log().contains("Backup imediato efetuado as: "); }, 60000))
            << Log().toStdString();
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(15000));
    }
    static int UnzipTeste(const QString& zip) {
        QProcess p;
        p.start("unzip", {"-tq", zip});
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir raiz;
    TarefaBackup tarefa;
};

} // namespace zorv::teste
