/*
 * Runs the backup job end to end against a temporary tree of service, database, backup, history
 * and tmp folders, then checks the report, the archives on disk, the ini counters and the log. The
 * Job fixture points the module's paths into that tree, turns logging on and pins the clock; Roda
 * writes the job file from tarefa and runs ExecutaBackup. Helpers open SQLite files with the
 * program's functions, build a reference DADOS.db once, run unzip and fork a committing writer.
 * The last test compares the lines of CorpoEmailBackup directly, without a job.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Aiosmtpd.h"
#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "EMail.h"
#include "ExecutaBackup.h"
#include "FilhoComPrazo.h"
#include "FuncoesSQLite.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "Ini.h"
#include "ModuloBackup.h"
#include "RelogioFixo.h"
#include "StringConexao.h"
#include "TarefaBackup.h"
#include "TipoBanco.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// Runs SQL on a plain handle with the program's functions and collation registered.
sqlite3* Abre(const QString& arquivo) {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(arquivo).constData(), &db);
    RegistraFuncoesSQLite(db);
    // A 10-second busy timeout lets this handle wait out another process's locks instead of
    // failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 10000);
    return db;
}

// Gives the first column of the first row as text, or "<erro>" when the statement fails to prepare
// or yields no row; sqlite3_finalize is called either way and accepts a null statement.
QString Texto(sqlite3* db, const char* sql) {
    sqlite3_stmt* st = nullptr;
    QString r = "<erro>";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return r;
}

// DADOS.db made from the built ZORV.XML once for the whole program; tests copy it.
QString BancoZorv() {
    // The static folder lives until the program ends, so the returned path stays valid for every
    // test; the lambda runs only on the first call.
    static QTemporaryDir guarda;
    static const QString arquivo = [] {
        teste::CasaTemporaria casa;
        GConnection conexao;
        GDataBase* banco = conexao.Add("DADOS");
        banco->SetDataBaseType(BANCO_SQLITE);
        banco->SetDataBaseDir(casa.Dir());
        banco->SetDataBaseName("DADOS.db");
        banco->SetStringConnection(ModeloConexaoSQLite());
        banco->OpenConnection(true);
        conexao.Clear();
        const QString destino = guarda.filePath("DADOS.db");
        // Copied out before casa goes out of scope at the end of the lambda.
        QFile::copy(casa.Arquivo("DADOS.db"), destino);
        return destino;
    }();
    return arquivo;
}

// The service folder, the database folder, the backup and history folders; the log on, the
// clock pinned; the job file written through the contract's writer.
class Job : public ::testing::Test {
public:
    Job() {
        for (const char* p : {"servico", "banco", "backup", "historico", "tmp"})
            QDir(raiz.path()).mkdir(p);
        // Displaced archives of action 0 go to a temporary folder of the test's own.
        tinhaTmp_ = qEnvironmentVariableIsSet("TMPDIR");
        tmpAntes_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(raiz.filePath("tmp")));
        // The module's service folder, log and ini paths are pointed into this test's tree; the
        // ini is where Contador reads the counters.
        ModuloBackup& m = modulo();
        m.vgDirServico = raiz.filePath("servico") + "/";
        m.vgArqLog = m.vgDirServico + "Quorvel.Log";
        m.vgArqIni = m.vgDirServico + "Quorvel.ini";
        m.vgLogAtivo = true;
        tarefa.nomeSistema = "ZORV";
        tarefa.nomeBanco = "DADOS.db";
        tarefa.dirBanco = raiz.filePath("banco"); // without its final separator
        // Settings are strings, as the job file holds them: "3" daily backups gives the slots D001
        // to D003.
        tarefa.backupHabilitado = "1";
        tarefa.dirBackup = raiz.filePath("backup");
        tarefa.nomeBackup = "Oficina";
        tarefa.backupsDiarios = "3";
        tarefa.dirHistorico = raiz.filePath("historico");
    }
    ~Job() override {
        modulo().vgLogAtivo = false;
        // Restores TMPDIR exactly: back to its old value, or removed when it was not set.
        tinhaTmp_ ? qputenv("TMPDIR", tmpAntes_) : qunsetenv("TMPDIR");
    }

    QString Banco() const { return raiz.filePath("banco/DADOS.db"); }
    // With no name this is the folder with a trailing slash, the form the report's action texts
    // use.
    QString Backup(const QString& nome = {}) const { return raiz.filePath("backup/") + nome; }
    QString Cfg() const { return modulo().vgDirServico + "loja.cfg"; }
    // A small database of its own, enough for the rotation.
    void BancoPequeno() {
        sqlite3* db = Abre(Banco());
        sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    RelatorioBackup Roda() {
        // The job file is rewritten on each call, so changes to tarefa take effect. Archive names
        // follow the pinned clock, not the date passed here: the rotation test changes only
        // relogio and gets 2027 names.
        EXPECT_TRUE(GravaTarefaBackup(Cfg(), tarefa));
        return ExecutaBackup(Cfg(), "23:00", "14/12/2026");
    }
    // Every name in the folder, hidden ones included.
    static QStringList Nomes(const QString& pasta) {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                     QDir::Name);
    }
    // The log is decoded from windows-1252 before text checks.
    QString Log() const { return DeWin1252(teste::LeBytes(modulo().vgArqLog)); }
    QString Contador(const char* chave) const {
        return LeIni("ZORV - DADOS.db", QString::fromUtf8(chave), modulo().vgArqIni);
    }

    bool tinhaTmp_ = false;
    QByteArray tmpAntes_;
    QTemporaryDir raiz;
    TarefaBackup tarefa;
    // Pinned at 23:00 on 14/12/2026, the date Roda passes, so a first daily run names its archive
    // Oficina-D001-2026-12-14.zip.
    teste::RelogioFixo relogio{QDateTime(QDate(2026, 12, 14), QTime(23, 0, 0))};
};

// Gives unzip's exit code, or -1 when it did not exit normally, with its standard output: -tq
// tests an archive, -Z1 lists member names one per line, -p writes a member to stdout.
std::pair<int, QByteArray> Unzip(const QStringList& argumentos) {
    QProcess p;
    p.start("unzip", argumentos);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// A committing writer in another process: batches of five stock movements, one transaction
// each, the WAL never checkpointed, so committed rows live only in the "-wal" file.
pid_t Escritor(const QString& banco, const QString& pronto) {
    // The parent gets the child's id and returns at once; the child never leaves the loop below
    // and is ended by the test with SIGKILL.
    const pid_t filho = ::fork();
    if (filho != 0) return filho;
    sqlite3* db = Abre(banco);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    // ?1 appears twice, so Id and Cod~lan come from the same bound number; only parameter 1 is
    // bound.
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", \"Descrição\", "
        "\"Data\", \"Código da peça\", \"Quantidade\", \"Saldo anterior\", \"Saldo\") "
        "VALUES (?, printf('ES-%08d-001-000', ?1), 'ENTRADA', 'PEÇA', '2013-05-31 10:00:00', '00000001', "
        "1.5, 1, 2.5)",
        -1, &st, nullptr);
    // Batch k binds ids 5k+1 to 5k+5, so after any whole number of batches the row count is a
    // multiple of 5 and equals the highest Id.
    for (int lote = 0;; ++lote) {
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int i = 1; i <= 5; ++i) {
            sqlite3_bind_int(st, 1, lote * 5 + i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        // The ready file appears once batch 20 has committed, 21 batches or 105 rows, the floor
        // the test checks.
        if (lote == 20) QFile(pronto).open(QIODevice::WriteOnly);
    }
}

TEST_F(Job, BancoEmWalComEscritorAtivoDaUmEstadoConfirmado) {
    ASSERT_TRUE(QFile::copy(BancoZorv(), Banco()));
    const QString pronto = raiz.filePath("pronto");
    const pid_t escritor = Escritor(Banco(), pronto);
    ASSERT_GT(escritor, 0);
    // Waits up to 3000 x 10 ms = 30 seconds for the writer's ready file.
    for (int i = 0; i < 3000 && !QFile::exists(pronto); ++i)
        ::usleep(10000);
    ASSERT_TRUE(QFile::exists(pronto));
    // The backup runs while the writer keeps committing; the writer is killed only after it
    // returns.
    const RelatorioBackup r = Roda();
    ::kill(escritor, SIGKILL);
    ::waitpid(escritor, nullptr, 0);

    ASSERT_TRUE(r.sucesso) << r.erro.toStdString() << Log().toStdString();
    const QString zip = Backup("Oficina-D001-2026-12-14.zip");
    EXPECT_EQ(r.arquivoBackup, zip);
    EXPECT_EQ(Nomes(Backup()), QStringList({"Oficina-D001-2026-12-14.zip"})); // no work folder left
    EXPECT_EQ(Unzip({"-tq", zip}).first, 0);
    EXPECT_EQ(Unzip({"-Z1", zip}).second, "DADOS.db\n");
    const QString copia = raiz.filePath("copia.db");
    // The archive's only member is extracted to a file so its state can be queried.
    ASSERT_TRUE(teste::GravaBytes(copia, Unzip({"-p", zip, "DADOS.db"}).second));
    sqlite3* db = Abre(copia);
    EXPECT_EQ(Texto(db, "PRAGMA integrity_check"), "ok");
    // A committed state means whole batches: a count that is a multiple of 5 and a highest Id
    // equal to the count, so no batch is partly present or missing in the middle.
    const int linhas = Texto(db, "SELECT count(*) FROM \"Movimentação do estoque\"").toInt();
    EXPECT_GE(linhas, 105); // the commits before the copy, found only in the WAL
    EXPECT_EQ(linhas % 5, 0);
    EXPECT_EQ(Texto(db, "SELECT max(\"Id\") FROM \"Movimentação do estoque\"").toInt(), linhas);
    sqlite3_close(db);

    const QString log = Log();
    // Each stage of the job must appear in the log, from the settings it read to the closing line.
    for (const char* linha :
         {"vgDirBackup ", "vgNomeBackup Oficina", "vgNomeBanco DADOS.db", "vgDirBanco$ ", "banco encontrado",
          "vai copiar de: ", "copiou de: ", "Vai chamar o backup.", "Acabou a compactação", "Retorno: 0",
          "Apaga do temp", "Sem erros....", "Processo concluído"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(linha))) << linha;
    EXPECT_EQ(Contador("Último backup diário"), "1");
    // acoes is a list of messages, each ended by '|'.
    EXPECT_EQ(r.acoes,
              QString::fromUtf8("Realizado backup diário, arquivo de backup gerado: '") + zip + "'.|");
}

// Eleven runs over ten days across a month's and a year's end: three daily slots, two weekly,
// two monthly, one yearly, displaced archives moved to the history folder.
TEST_F(Job, RotacaoPorDiasSemanasMesesEAnos) {
    BancoPequeno();
    tarefa.fazerSemanal = tarefa.fazerMensal = tarefa.fazerAnual = "1";
    tarefa.backupsSemanais = "2";
    tarefa.backupsMensais = "2";
    tarefa.backupsAnuais = "1";
    tarefa.acaoArquivosAntigos = "1";
    // Ten runs at 23:00 from 27/12/2026 to 05/01/2027, the clock moved before each, crossing a
    // month's and a year's end.
    for (QDate d(2026, 12, 27); d <= QDate(2027, 1, 5); d = d.addDays(1)) {
        relogio.agora = QDateTime(d, QTime(23, 0));
        ASSERT_TRUE(Roda().sucesso) << d.toString().toStdString();
    }
    // A second run on 05/01/2027 moves the daily slot from 1 to 2 on the same date, so D001 and
    // D002 both carry 2027-01-05 and D002's archive of 03/01 goes to history.
    const RelatorioBackup ultimo = Roda();
    ASSERT_TRUE(ultimo.sucesso);
    // Daily slots cycle 1, 2, 3 over the eleven runs, so D001 ran on 27/12, 30/12, 02/01 and
    // 05/01; with acaoArquivosAntigos at 1 each reuse moves the slot's older archive to history.
    // With one yearly slot, the 2027 archive takes A001 and the 2026 one is in history.
    EXPECT_EQ(Nomes(Backup()),
              QStringList({"Oficina-A001-ANO-2027.zip", "Oficina-D001-2027-01-05.zip",
                           "Oficina-D002-2027-01-05.zip", "Oficina-D003-2027-01-04.zip",
                           "Oficina-M001-MES-12-2026.zip", "Oficina-M002-MES-01-2027.zip",
                           "Oficina-S001-SEM-02-2027-01.zip", "Oficina-S002-SEM-01-2027-01.zip"}));
    EXPECT_EQ(Nomes(raiz.filePath("historico")),
              QStringList({"Oficina-A001-ANO-2026.zip", "Oficina-D001-2026-12-27.zip",
                           "Oficina-D001-2026-12-30.zip", "Oficina-D001-2027-01-02.zip",
                           "Oficina-D002-2026-12-28.zip", "Oficina-D002-2026-12-31.zip",
                           "Oficina-D002-2027-01-03.zip", "Oficina-D003-2026-12-29.zip",
                           "Oficina-D003-2027-01-01.zip", "Oficina-S001-SEM-05-2026-12.zip"}));
    // Counters hold the last slot used per kind: eleven daily runs over three slots end on slot 2.
    EXPECT_EQ(Contador("Último backup diário"), "2");
    EXPECT_EQ(Contador("Último backup semanal"), "1");
    EXPECT_EQ(Contador("Último backup mensal"), "2");
    EXPECT_EQ(Contador("Último backup anual"), "1");
    EXPECT_EQ(Unzip({"-tq", Backup("Oficina-S002-SEM-01-2027-01.zip")}).first, 0);
    EXPECT_EQ(
        ultimo.acoes,
        QString::fromUtf8(
            "Arquivo de backup diário antigo denominado Oficina-D002-2027-01-03.zip do diretório '") +
            Backup() +
            QString::fromUtf8("' movido para o diretório de histórico.|Realizado backup diário, arquivo "
                              "de backup gerado: '") +
            Backup("Oficina-D002-2027-01-05.zip") + "'.|");
    EXPECT_TRUE(Log().contains("move arquivo vgDirBackup$ + z$, vgDirHist$ + z$  (2)"));
}

// Each failure leaves the archives as they were and nothing behind, and says why.
TEST_F(Job, FalhasNaoMudamNadaEDizemPorque) {
    // prepara alters the job or its files; the run must then fail with erro in the report and log
    // in the log.
    struct Caso {
        const char* nome;
        std::function<void(TarefaBackup&, Job&)> prepara;
        const char* erro;
        const char* log;
    };
    const Caso casos[] = {
        {"banco ausente", [](TarefaBackup&, Job& j) { QFile::remove(j.Banco()); },
         "O banco de dados não foi encontrado no local especificado!", "Erro, banco não encontrado em "},
        {"nao e banco",
         [](TarefaBackup&, Job& j) { ASSERT_TRUE(teste::GravaBytes(j.Banco(), QByteArray(5000, 'x'))); },
         "Erro ao fazer a cópia temporária do banco de dados para o diretório: '",
         "Erro na cópia do banco de dados: "},
        {"pasta vazia", [](TarefaBackup& t, Job&) { t.dirBackup = ""; },
         "O diretório para backup não foi informado", "Erro, diretório para backup inválido: ''"},
        {"pasta relativa", [](TarefaBackup& t, Job&) { t.dirBackup = "backup"; },
         "O diretório para backup não foi informado", "Erro, diretório para backup inválido: 'backup/'"},
        {"historico vazio",
         [](TarefaBackup& t, Job&) {
             t.acaoArquivosAntigos = "1";
             t.dirHistorico = "";
         },
         "O diretório de histórico não foi informado", "Erro, diretório de histórico inválido: ''"},
        {"pasta sem escrita", [](TarefaBackup& t, Job& j) { t.dirBackup = j.Banco() + "/sub"; },
         "Erro ao fazer a cópia temporária do banco de dados para o diretório: '",
         "Erro ao criar a pasta de trabalho em "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The log is recreated empty for each case so the checks see only this run's lines.
        QFile::remove(modulo().vgArqLog);
        QFile(modulo().vgArqLog).open(QIODevice::WriteOnly);
        QFile::remove(Banco());
        BancoPequeno();
        // An archive in slot 1 that a successful run would displace; it must stay with its bytes.
        ASSERT_TRUE(teste::GravaBytes(Backup("Oficina-D001-2026-12-10.zip"), "arquivo antigo"));
        // tarefa is restored after the run so each case starts from the fixture's settings.
        TarefaBackup salvo = tarefa;
        c.prepara(tarefa, *this);
        const RelatorioBackup r = Roda();
        tarefa = salvo;
        EXPECT_FALSE(r.sucesso);
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << r.erro.toStdString();
        EXPECT_TRUE(Log().contains(QString::fromUtf8(c.log))) << Log().toStdString();
        EXPECT_TRUE(Log().contains(QString::fromUtf8("Processo concluído")));
        EXPECT_EQ(Nomes(Backup()), QStringList({"Oficina-D001-2026-12-10.zip"}));
        EXPECT_EQ(teste::LeBytes(Backup("Oficina-D001-2026-12-10.zip")), "arquivo antigo");
        EXPECT_TRUE(Nomes(raiz.filePath("historico")).isEmpty());
        // No ini file: a failed run writes no counters.
        EXPECT_FALSE(QFile::exists(modulo().vgArqIni));
        const QStringList corpo = CorpoEmailBackup(r);
        EXPECT_TRUE(corpo.contains("<font color=red size=+1>Erros ocorridos</font>"));
        // The error text appears exactly once in the mail body, HTML-escaped.
        EXPECT_TRUE(corpo.filter(QString::fromUtf8(c.erro).toHtmlEscaped()).size() == 1);
    }
}

// A pipe no one writes, standing at the counters' name, does not hold the job: the counters read
// as missing, the archive is made, their refused write is logged, and the pipe stays.
TEST_F(Job, PipeNoNomeDosContadoresNaoSeguraOTrabalho) {
    BancoPequeno();
    // A FIFO at the ini path: opening it blocks until the other end is opened, so a job that
    // waited on it would never finish.
    ASSERT_EQ(::mkfifo(QFile::encodeName(modulo().vgArqIni).constData(), 0600), 0);
    ASSERT_TRUE(GravaTarefaBackup(Cfg(), tarefa));
    // The job runs in a child with a deadline; an empty result is taken as the job not finishing.
    const std::optional<QByteArray> feito = teste::NoFilhoComPrazo([&] {
        return QByteArray(ExecutaBackup(Cfg(), "23:00", "14/12/2026").sucesso ? "sucesso" : "falha");
    });
    ASSERT_TRUE(feito) << "o trabalho não terminou";
    EXPECT_EQ(*feito, "sucesso");
    EXPECT_TRUE(Log().contains("Erro ao gravar os contadores: ")) << Log().toStdString();
    EXPECT_EQ(Nomes(Backup()), QStringList({"Oficina-D001-2026-12-14.zip"}));
    struct stat st {};
    // lstat sees the node itself, which must still be a FIFO, not replaced by a regular file.
    ASSERT_EQ(::lstat(QFile::encodeName(modulo().vgArqIni).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The zip fails while writing (the file-size limit, with its signal ignored): the displaced
// archive comes back, an archive of the same name is untouched, the work copy is gone.
TEST_F(Job, ZipQueFalhaAoEscreverDevolveOsArquivos) {
    // Random bytes on small pages: deflate cannot shrink them, so the archive outgrows the copy.
    sqlite3* db = Abre(Banco());
    // page_size takes effect only when set before the first table is created.
    sqlite3_exec(db, "PRAGMA page_size=512; CREATE TABLE t(b); INSERT INTO t VALUES (randomblob(3000000))",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const qint64 tamanho = QFileInfo(Banco()).size();
    ASSERT_TRUE(teste::GravaBytes(Backup("Oficina-D001-2026-12-10.zip"), "deslocado"));
    ASSERT_TRUE(teste::GravaBytes(Backup("Oficina-2026-12-14.zip"), "mesmo nome"));
    ASSERT_TRUE(teste::GravaBytes(Backup("Oficina-D001-2026-12-14.zip"), "mesmo dia"));
    // A counter of 5 stored first; the failed runs must leave it as it was.
    ASSERT_TRUE(
        GravaIni("ZORV - DADOS.db", QString::fromUtf8("Último backup diário"), "5", modulo().vgArqIni));

    // With three daily slots and with "0", the failed run must leave all three archives as they
    // were.
    for (const char* diarios : {"3", "0"}) {
        SCOPED_TRACE(diarios);
        tarefa.backupsDiarios = diarios;
        ASSERT_TRUE(GravaTarefaBackup(Cfg(), tarefa));
        // Forked so that setrlimit and the ignored signal stay in the child and do not limit the
        // test process.
        const pid_t filho = ::fork();
        ASSERT_GE(filho, 0);
        if (filho == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit r{rlim_t(tamanho + 16), rlim_t(tamanho + 16)}; // the copy fits, its zip does not
            ::setrlimit(RLIMIT_FSIZE, &r);
            ::_exit(ExecutaBackup(Cfg(), "23:00", "14/12/2026").sucesso ? 0 : 3);
        }
        int estado = 0;
        ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
        ASSERT_TRUE(WIFEXITED(estado));
        // Exit code 3 means ExecutaBackup returned a failure, not that the child died of a signal.
        EXPECT_EQ(WEXITSTATUS(estado), 3);
        EXPECT_EQ(Nomes(Backup()), QStringList({"Oficina-2026-12-14.zip", "Oficina-D001-2026-12-10.zip",
                                                "Oficina-D001-2026-12-14.zip"}));
        EXPECT_EQ(teste::LeBytes(Backup("Oficina-D001-2026-12-10.zip")), "deslocado");
        EXPECT_EQ(teste::LeBytes(Backup("Oficina-2026-12-14.zip")), "mesmo nome");
        EXPECT_EQ(teste::LeBytes(Backup("Oficina-D001-2026-12-14.zip")), "mesmo dia");
    }
    EXPECT_TRUE(Log().contains("Retorno: -40"));
    EXPECT_EQ(Contador("Último backup diário"), "5");

    // Without the limit the same job displaces slot 1's first archive into the temporary folder
    // ("Excluir arquivo").
    tarefa.backupsDiarios = "3";
    // Runs in the test process, with no size limit.
    const RelatorioBackup r = Roda();
    ASSERT_TRUE(r.sucesso);
    EXPECT_EQ(Nomes(Backup()), QStringList({"Oficina-2026-12-14.zip", "Oficina-D001-2026-12-14.zip"}));
    // The same-day D001 archive is replaced by the new backup.
    EXPECT_NE(teste::LeBytes(Backup("Oficina-D001-2026-12-14.zip")), "mesmo dia");
    EXPECT_EQ(Contador("Último backup diário"), "1");
    EXPECT_TRUE(r.acoes.startsWith(QString::fromUtf8("Excluído arquivo de backup diário antigo denominado "
                                                     "Oficina-D001-2026-12-10.zip do diretório '")));
    // The temporary folder follows TMPDIR, which the fixture pointed at the tree's tmp folder.
    EXPECT_EQ(teste::LeBytes(PastaTemporariaServico() + "Oficina-D001-2026-12-10.zip"), "deslocado");
}

// The one mail that says a backup failed reaches the server and reads back whole, however long
// the subject, the settings' extra message and the error text (lines of over 1,000 characters
// a server refuses).
TEST_F(Job, AvisoDeFalhaComTextosLongosChegaInteiro) {
    ASSERT_TRUE(teste::PythonImporta("aiosmtpd"));
    teste::Aiosmtpd smtp;
    ASSERT_TRUE(smtp.Pronto());
    const int portaAntes = DefinePortaSMTP(smtp.porta);
    BancoPequeno();
    // A backup folder under a file: the work folder cannot be made, and the error names it.
    QString pasta = Banco();
    for (int i = 0; i < 6; ++i)
        pasta += "/" + QString::fromUtf8("cópias da oficina São José ").repeated(8).left(200) +
                 QString(20 + i, QLatin1Char('z'));
    tarefa.dirBackup = pasta;
    tarefa.enviarEmail = "1";
    tarefa.servidorSmtp = "127.0.0.1";
    tarefa.enderecoTo = "dono@oficina.example";
    tarefa.enderecoFrom = "quorvel@oficina.example";
    // 47 characters repeated 25 times and trimmed: 1,174 characters with accents and a dash,
    // longer than a mail line may be.
    tarefa.assuntoErro =
        QString::fromUtf8("Falha no backup da oficina São José — conferir ").repeated(25).trimmed();
    // 1,091 characters of sentences plus a 200-character run without blanks: 1,291 in all.
    tarefa.mensagemAdicional =
        QString::fromUtf8("Trocar a fita às sextas e guardar a cópia no cofre. ").repeated(21).trimmed() +
        QString(200, QLatin1Char('y'));
    const RelatorioBackup r = Roda();
    DefinePortaSMTP(portaAntes);
    ASSERT_FALSE(r.sucesso);
    ASSERT_GT(r.erro.size(), 1300) << r.erro.toStdString();
    ASSERT_GT(tarefa.mensagemAdicional.size(), 1100);
    EXPECT_TRUE(Log().contains("E-mail enviado pelo servidor 127.0.0.1: fim da mensagem, resposta 250."))
        << Log().toStdString();

    const QJsonObject m = smtp.Mensagem();
    EXPECT_EQ(m["quantas"].toInt(), 1);
    EXPECT_EQ(m["assunto"].toString(), tarefa.assuntoErro);
    // Long lines make the body quoted-printable rather than 8bit, and the decoded texts must still
    // equal the originals.
    EXPECT_EQ(m["cte"].toString(), "quoted-printable");
    const QString corpo = QString::fromUtf8(teste::LeBytes(smtp.caixa.filePath("corpo")));
    EXPECT_TRUE(corpo.contains("<font color=blue>" + tarefa.mensagemAdicional + "</font>"));
    EXPECT_TRUE(corpo.contains("<li><font color=red>" + r.erro.toHtmlEscaped() + "</font></li>"));
}

// The report is filled by hand so every line of CorpoEmailBackup can be compared exactly; <, >, &
// and quotes in the fields must come out as entities.
TEST(CorpoEmail, LinhasDoRelatorioComTextosEscapados) {
    RelatorioBackup r;
    r.sucesso = true;
    r.data = "14/12/2026"; // a Monday
    r.hora = "23:00";
    r.sistema = "ZORV";
    r.responsavel = "Ana <chefe> & \"Cia\"";
    r.complemento = "Loja 2";
    // The blanks around the message are trimmed in the output.
    r.mensagemAdicional = "  Conferir <b>fita</b>  ";
    r.nomeBanco = "DADOS.db";
    r.dirBanco = "/srv/a&b";
    r.dirBackup = "/srv/backup/";
    // Only the file name of the archive appears in the body.
    r.arquivoBackup = "/srv/backup/Oficina-2026-12-14.zip";
    r.inicioData = r.fimData = "14/12/2026";
    r.inicioHora = "23:00:00";
    r.fimHora = "23:00:07";
    // acoes and errosPassos are '|'-ended lists; each item becomes one <li> line.
    r.acoes = "Um|Dois <x>|";
    r.errosPassos = "Erro ao realizar o backup semanal em: 'S&.zip'.|";
    const QStringList esperado = {
        "<HTML><HEAD>",
        "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
        "<STYLE></STYLE>",
        "</HEAD>",
        "<BODY scroll=yes>",
        "<p align=\"center\"><font color=black size=+2>Backup do dia realizado com sucesso!</font></p>",
        "<br>",
        QString::fromUtf8("<font color=black size=+1>Informações sobre o backup</font>"),
        "<hr>",
        QString::fromUtf8("Backup de Segunda-feira, do horário: <font color=blue>23:00</font>"),
        QString::fromUtf8("<br>Responsável: <font color=blue>Ana &lt;chefe&gt; &amp; &quot;Cia&quot;</font>"),
        "<br>Complemento: <font color=blue>Loja 2</font>",
        "<p>Sistema: <font color=blue>ZORV</font>",
        "<br>Nome do banco de dados: <font color=blue>DADOS.db</font>",
        "<br>Caminho do banco de dados: <font color=blue>/srv/a&amp;b</font>",
        "<br>",
        QString::fromUtf8("<br>Diretório para backup: <font color=blue>/srv/backup/</font>"),
        "<br>Nome do arquivo de backup: <font color=blue>Oficina-2026-12-14.zip</font>",
        "</p>",
        "<p>Backup iniciado em: <font color=blue>14/12/2026 - 23:00:00</font>",
        QString::fromUtf8("<br>Backup concluído em: <font color=blue>14/12/2026 - 23:00:07</font></p>"),
        "<p>Mensagem adicional: <font color=blue>Conferir &lt;b&gt;fita&lt;/b&gt;</font></p>",
        "<br>",
        QString::fromUtf8("<font color=blue size=+1>Ações realizadas</font>"),
        "<hr><br>",
        "<li><p><font color=black>Um</font></p></li>",
        "<li><p><font color=black>Dois &lt;x&gt;</font></p></li>",
        "<br>",
        "<font color=red size=+1>Erros ocorridos</font>",
        "<hr><br>",
        "<li><font color=red>Erro ao realizar o backup semanal em: 'S&amp;.zip'.</font></li>",
        "</BODY>",
        "</HTML>"};
    EXPECT_EQ(CorpoEmailBackup(r), esperado);

    // On failure the timing, additional message and archive name lines go, and erro is listed just
    // before the step errors, above the closing two tags.
    r.sucesso = false;
    r.data = "19/12/2026"; // a Saturday
    // A time with seconds is printed as given.
    r.hora = "14:30:05";
    r.mensagemAdicional = "   ";
    r.acoes.clear();
    r.erro = "O banco sumiu";
    const QStringList falha = CorpoEmailBackup(r);
    EXPECT_TRUE(
        falha.contains(QString::fromUtf8("Backup de Sábado, do horário: <font color=blue>14:30:05</font>")));
    EXPECT_TRUE(falha.contains(
        "<p align=\"center\"><font color=red size=+2>Erro ao realizar o backup do dia!</font></p>"));
    EXPECT_FALSE(falha.join("").contains("Backup iniciado") ||
                 falha.join("").contains("Mensagem adicional") ||
                 falha.join("").contains("Nome do arquivo de backup"));
    EXPECT_EQ(
        falha.mid(falha.size() - 4, 2),
        QStringList({"<li><font color=red>O banco sumiu</font></li>",
                     "<li><font color=red>Erro ao realizar o backup semanal em: 'S&amp;.zip'.</font></li>"}));
}

} // namespace
