// PostgreSQL jobs through the real `quorvel` on the tests' private server: a database of the
// program with rows in every table, backed up and restored by the README's command into a new
// database, every table compared; then a login whose password is kept in the job, right and
// wrong, and a server that does not run; then a dump held by a table lock, while the service is
// stopped, or killed and started again.
#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Aiosmtpd.h"
#include "Contexto.h"
#include "Embaralha.h"
#include "GColumn.h"
#include "GTable.h"
#include "PastaEmTmp.h"
#include "PastaServicoTeste.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "TipoColuna.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

QString Socket() {
    return qEnvironmentVariable("ZORV_PG_SOCKET");
}

QString Aspas(const QString& nome) {
    return '"' + QString(nome).replace('"', "\"\"") + '"';
}

// A plain connection to a database of the private server, as `postgres` or another login.
QSqlDatabase Conecta(const QString& banco, const QString& usuario = "postgres", const QString& senha = {}) {
    const QString nome = QUuid::createUuid().toString();
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", nome);
    db.setHostName(Socket());
    db.setDatabaseName(banco);
    db.setUserName(usuario);
    db.setPassword(senha);
    db.open();
    return db;
}

void Executa(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Two rows in every table of the structure, every column given a value of its kind that depends
// on the row alone (texts with accents, cut to their size; a memo with a line break), so row i
// of a table refers to row i of each table it names. The program's triggers, which would
// count and check on each insert, are off while filling.
void PreencheTodas(BancoDeTeste& b) {
    b.Sql("SET session_replication_role = replica");
    const GTables& tabelas = b.Banco().Tables();
    for (int t = 1; t <= tabelas.Count(); ++t) {
        const GTable* tabela = tabelas.Item(t);
        for (int i = 1; i <= 2; ++i) {
            QStringList nomes, marcas;
            QVariantList valores;
            for (int c = 1; c <= tabela->Columns().Count(); ++c) {
                const GColumn* col = tabela->Columns().Item(c);
                QVariant v;
                switch (col->ColumnType()) {
                case TIPO_TEXTO:
                    v = (QString::number(i) + QString::fromUtf8("Çé")).left(int(col->Size()));
                    break;
                case TIPO_MEMO:
                    v = QString::fromUtf8("%1 linha\ncom ação").arg(i);
                    break;
                case TIPO_NUMERICO:
                    v = i;
                    break;
                case TIPO_DATA:
                    v = Dia(2024, 2, i, 10, 20, 30).TextoDataHora();
                    break;
                case TIPO_LOGICO:
                    v = i == 1 ? -1 : 0;
                    break;
                case TIPO_IMAGEM:
                    v = QByteArray("\x00\xff\x01", 3) + char(i);
                    break;
                default:
                    continue;
                }
                nomes << Aspas(col->Name());
                marcas << "?";
                valores << v;
            }
            b.Sql("INSERT INTO " + Aspas(tabela->Name()) + " (" + nomes.join(", ") + ") VALUES (" +
                      marcas.join(", ") + ")",
                  valores);
        }
    }
    b.Sql("SET session_replication_role = origin");
}

// Every table of the database's public schema with all its rows as one text, rows sorted.
QMap<QString, QString> Tabelas(const QString& banco) {
    QMap<QString, QString> r;
    {
        QSqlDatabase db = Conecta(banco);
        EXPECT_TRUE(db.isOpen()) << db.lastError().text().toStdString();
        QSqlQuery nomes(db);
        nomes.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' AND "
                   "table_type = 'BASE TABLE'");
        while (nomes.next()) {
            const QString t = nomes.value(0).toString();
            QSqlQuery linhas(db);
            EXPECT_TRUE(linhas.exec(
                "SELECT coalesce(string_agg(x::text, E'\\n' ORDER BY x::text), '') FROM " + Aspas(t) + " x"))
                << linhas.lastError().text().toStdString();
            linhas.next();
            r[t] = linhas.value(0).toString();
        }
    }
    return r;
}

class BackupPostgreSQL : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        banco = std::make_unique<BancoDeTeste>(Motor::PostgreSQL);
        nome = banco->Banco().DataBaseName();
        svc.tarefa.tipoBanco = "PostgreSQL";
        svc.tarefa.nomeBanco = nome;
        svc.tarefa.dirBanco = "";
        svc.tarefa.servidorBanco = Socket();
        svc.tarefa.usuarioBanco = "postgres";
        svc.tarefa.backupsDiarios = "1";
        svc.tarefa.enviarEmail = "0";
        // Displaced archives go to a temporary folder of the test's own.
        QDir().mkpath(tmp.path());
        tinhaTmp = qEnvironmentVariableIsSet("TMPDIR");
        tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }
    void TearDown() override {
        tinhaTmp ? qputenv("TMPDIR", tmpAntes) : qunsetenv("TMPDIR");
        banco.reset();
        for (const QString& c : QSqlDatabase::connectionNames())
            QSqlDatabase::removeDatabase(c);
    }
    // One run of the job through the real service.
    void Roda() {
        ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
        svc.RodaUmaVez();
    }

    QString Deslocado(const QString& arquivo) const {
        return tmp.path() + "/quorvel-" + QString::number(::geteuid()) + "/" + arquivo;
    }

    PastaServico svc;
    QTemporaryDir tmp;
    bool tinhaTmp = false;
    QByteArray tmpAntes;
    std::unique_ptr<BancoDeTeste> banco;
    QString nome;
};

TEST_F(BackupPostgreSQL, ArquivoRestauradoTemAsMesmasLinhasEmCadaTabela) {
    PreencheTodas(*banco);
    const QMap<QString, QString> original = Tabelas(nome);
    ASSERT_GT(original.size(), 20);
    for (auto t = original.begin(); t != original.end(); ++t)
        EXPECT_GE(t.value().count('\n'), 1) << t.key().toStdString(); // two rows at least

    Roda();
    EXPECT_TRUE(svc.Log().contains("Retorno: 0")) << svc.Log().toStdString();
    const QStringList nomes = svc.NomesBackup();
    ASSERT_EQ(nomes.size(), 1) << nomes.join(' ').toStdString() << svc.Log().toStdString();
    const QString zip = svc.Backup(nomes[0]);
    // The dump holds every table: its archive is the service account's alone.
    struct stat modo {};
    ASSERT_EQ(::stat(QFile::encodeName(zip).constData(), &modo), 0);
    EXPECT_EQ(modo.st_mode & 0777, 0600u);
    QProcess lista;
    lista.start("unzip", {"-Z1", zip});
    ASSERT_TRUE(lista.waitForFinished(60000));
    EXPECT_EQ(lista.readAllStandardOutput(), (nome + ".dump\n").toUtf8());

    // The README's restore, into a new database.
    const QString novo = nome + "_r";
    {
        QSqlDatabase db = Conecta("postgres");
        Executa(db, "CREATE DATABASE " + Aspas(novo));
    }
    QProcess restaura;
    restaura.setProcessChannelMode(QProcess::MergedChannels);
    restaura.start("bash", {"-o", "pipefail", "-c",
                            "unzip -p \"$1\" | pg_restore --no-owner --exit-on-error --host=\"$2\" "
                            "--username=postgres --dbname=\"$3\"",
                            "restaura", zip, Socket(), novo});
    ASSERT_TRUE(restaura.waitForFinished(120000));
    ASSERT_EQ(restaura.exitCode(), 0) << restaura.readAll().toStdString();
    const QMap<QString, QString> restaurado = Tabelas(novo);
    EXPECT_EQ(restaurado.keys(), original.keys());
    for (auto t = original.begin(); t != original.end(); ++t)
        EXPECT_EQ(restaurado.value(t.key()), t.value()) << t.key().toStdString();
}

// A login that needs its password (the server asks this one alone for it): the job's scrambled
// password, right, makes the archive; wrong, or with the server not running, the run fails as a
// failed copy does, says why in the log, mails the failure and keeps the slot's archive.
TEST_F(BackupPostgreSQL, SenhaDoBancoCertaErradaEServidorParado) {
    ASSERT_TRUE(PythonImporta("aiosmtpd"));
    CasaTemporaria casa; // the built ZORV.RES, whose key the service also reads
    ASSERT_TRUE(AbreArquivoRecursos());
    ctx().g_chave_senha = CarregaResString(1026);
    FechaArquivoRecursos();

    const QString login = "quorvel_" + QUuid::createUuid().toString(QUuid::Id128).left(12);
    QString hba, regras;
    {
        QSqlDatabase db = Conecta("postgres");
        Executa(db, "CREATE ROLE " + login + " LOGIN PASSWORD 'certa:1\\x' IN ROLE pg_read_all_data");
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("SHOW hba_file") && q.next());
        hba = q.value(0).toString();
        regras = QString::fromUtf8(teste::LeBytes(hba));
        ASSERT_TRUE(teste::GravaBytes(hba, ("local all " + login + " scram-sha-256\n" + regras).toUtf8()));
        Executa(db, "SELECT pg_reload_conf()");
    }
    // The server has taken the rule once a login without the password is refused.
    ASSERT_TRUE(Ate([&] { return !Conecta(nome, login).isOpen(); }, 20000));
    ASSERT_TRUE(Conecta(nome, login, "certa:1\\x").isOpen());

    // A folder no server listens in, short enough for the socket's address: the copy fails as
    // for a server that does not run, not for a name too long.
    const PastaEmTmp semServidor;
    const struct {
        const char* caso;
        const char* senha;
        QString servidor;
        const char* motivo; // in the log's copy error; nothing: the run succeeds
    } casos[] = {
        {"senha certa", "certa:1\\x", Socket(), nullptr},
        {"senha errada", "errada", Socket(), "password authentication failed"},
        {"servidor parado", "certa:1\\x", semServidor.path(), "Is the server running"},
    };
    const QString guardado = "Oficina-D001-2001-01-01.zip";
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QDir(svc.Backup()).removeRecursively();
        QDir().mkpath(svc.Backup());
        ASSERT_TRUE(teste::GravaBytes(svc.Backup(guardado), "guardado"));
        QFile::remove(svc.Arquivo("Quorvel.ini"));
        Aiosmtpd smtp;
        ASSERT_TRUE(smtp.Pronto());
        qputenv("ZORV_PORTA_SMTP", QByteArray::number(smtp.porta));
        svc.tarefa.enviarEmail = "1";
        svc.tarefa.usuarioBanco = login;
        svc.tarefa.senhaBanco = CodificaTexto(QString::fromUtf8(c.senha));
        svc.tarefa.servidorBanco = c.servidor;
        Roda();
        qunsetenv("ZORV_PORTA_SMTP");
        const QJsonObject m = smtp.Mensagem();
        const QString corpo = QString::fromUtf8(teste::LeBytes(smtp.caixa.filePath("corpo")));
        if (!c.motivo) {
            EXPECT_EQ(m["subject"].toString(), "Backup ok");
            ASSERT_EQ(svc.NomesBackup().size(), 1);
            EXPECT_NE(svc.NomesBackup()[0], guardado);
            EXPECT_EQ(teste::LeBytes(Deslocado(guardado)), "guardado");
            continue;
        }
        EXPECT_TRUE(svc.Log().contains(QString::fromUtf8("Erro na cópia do banco de dados: ")))
            << svc.Log().toStdString();
        EXPECT_TRUE(svc.Log().contains(c.motivo)) << svc.Log().toStdString();
        EXPECT_TRUE(svc.Log().contains(QString::fromUtf8("Processo concluído")));
        EXPECT_EQ(m["subject"].toString(), "Backup falhou");
        EXPECT_TRUE(corpo.contains("Erro ao realizar o backup do dia!")) << corpo.toStdString();
        EXPECT_TRUE(corpo.contains(QString::fromUtf8("Erro ao fazer a cópia temporária do banco de dados")))
            << corpo.toStdString();
        EXPECT_EQ(svc.NomesBackup(), QStringList{guardado});
        EXPECT_EQ(teste::LeBytes(svc.Backup(guardado)), "guardado");
    }

    ASSERT_TRUE(teste::GravaBytes(hba, regras.toUtf8()));
    QSqlDatabase db = Conecta("postgres");
    Executa(db, "SELECT pg_reload_conf()");
}

// The service's pg_dump held by a table lock of the test's own, and the job's password, for the
// cases where the service ends in the middle of the dump.
class DespejoPreso : public BackupPostgreSQL {
protected:
    void SetUp() override {
        BackupPostgreSQL::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(AbreArquivoRecursos()); // the key of the built ZORV.RES, which the service reads
        ctx().g_chave_senha = CarregaResString(1026);
        FechaArquivoRecursos();
        senha = "segredo-" + QUuid::createUuid().toString(QUuid::Id128).left(12); // 25 at most
        svc.tarefa.senhaBanco = CodificaTexto(senha);
        ASSERT_TRUE(teste::GravaBytes(svc.Backup(guardado), "guardado"));
        trava = Conecta(nome);
        Executa(trava, "CREATE TABLE trava_despejo (x integer)");
        Prende();
    }
    // A table lock in a transaction of the test's own, which holds pg_dump until it ends.
    void Prende() {
        Executa(trava, "BEGIN");
        Executa(trava, "LOCK TABLE trava_despejo IN ACCESS EXCLUSIVE MODE");
        preso = true;
    }
    // Ends the test's transaction, and with it the table lock.
    void Solta() {
        if (preso) Executa(trava, "ROLLBACK");
        preso = false;
    }
    void TearDown() override {
        Solta();
        if (servico.state() != QProcess::NotRunning) {
            servico.kill();
            servico.waitForFinished(30000);
        }
        trava = QSqlDatabase();
        BackupPostgreSQL::TearDown();
    }
    // The service started for the job, until its pg_dump waits for the table lock.
    void IniciaAtePreso() {
        ASSERT_TRUE(GravaTarefaBackup(svc.Arquivo("loja.cfg"), svc.tarefa));
        ASSERT_NO_FATAL_FAILURE(svc.Inicia(servico));
        ASSERT_TRUE(Ate([&] { return SessoesQuorvel("wait_event_type = 'Lock'") == 1; }, 60000))
            << svc.Log().toStdString();
        for (const QString& p : QDir("/proc").entryList(QDir::Dirs)) {
            const QList<QByteArray> stat = teste::LeBytes("/proc/" + p + "/stat").split(' ');
            if (stat.size() > 3 && stat[1] == "(pg_dump)" && stat[3].toLongLong() == servico.processId())
                pgDump = p.toLongLong();
        }
        ASSERT_GT(pgDump, 0);
    }
    // The server's sessions of the service on the database that also meet the condition.
    int SessoesQuorvel(const QString& condicao = "true") {
        QSqlDatabase db = Conecta("postgres");
        QSqlQuery q(db);
        if (!q.exec(
                "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'quorvel' AND datname = '" +
                nome + "' AND " + condicao) ||
            !q.next())
            return -1;
        return q.value(0).toInt();
    }
    // The files under the test's temporary folder that hold the job's password.
    QStringList ComSenha() const {
        QStringList achados;
        QDirIterator it(tmp.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString arquivo = it.next();
            if (teste::LeBytes(arquivo).contains(senha.toUtf8())) achados << arquivo;
        }
        return achados;
    }

    const QString guardado = "Oficina-D001-2001-01-01.zip";
    QString senha;
    QSqlDatabase trava;
    bool preso = false;
    QProcess servico;
    qint64 pgDump = 0;
};

// Stopped in the middle of the dump: pg_dump and the service end within seconds, the log says
// the job was stopped and neither that it concluded nor that it was effected, the slot keeps its
// archive whole and nothing else is left, the password file included. The same job let through
// before the stop logs both.
TEST_F(DespejoPreso, ParadaEncerraPgDumpEOServicoSemDeixarNada) {
    const struct {
        const char* caso;
        bool paradoNoDespejo;
    } casos[] = {{"parado no despejo", true}, {"despejo até o fim", false}};
    const QString interrompido = QString::fromUtf8("Backup interrompido: o serviço está parando.\r\n");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (!preso) Prende();
        ASSERT_NO_FATAL_FAILURE(IniciaAtePreso());
        if (!c.paradoNoDespejo) {
            Solta();
            ASSERT_TRUE(Ate([&] { return svc.Log().contains("Backup imediato efetuado as: "); }, 60000))
                << svc.Log().toStdString();
        }
        ASSERT_EQ(::kill(pid_t(servico.processId()), SIGTERM), 0);
        EXPECT_TRUE(servico.waitForFinished(15000)) << svc.Log().toStdString();
        EXPECT_TRUE(Ate([&] { return !QFile::exists("/proc/" + QString::number(pgDump)); }, 10000));
        EXPECT_TRUE(Ate([&] { return SessoesQuorvel() == 0; }, 10000));
        Solta();
        if (servico.state() != QProcess::NotRunning) ASSERT_TRUE(servico.waitForFinished(60000));
        const QString log = svc.Log();
        EXPECT_EQ(log.contains(interrompido), c.paradoNoDespejo) << log.toStdString();
        EXPECT_EQ(log.contains(QString::fromUtf8("Processo concluído")), !c.paradoNoDespejo)
            << log.toStdString();
        EXPECT_EQ(log.contains("Backup imediato efetuado as: "), !c.paradoNoDespejo) << log.toStdString();
        EXPECT_FALSE(log.contains(QString::fromUtf8("Erro na cópia"))) << log.toStdString();
        EXPECT_TRUE(log.endsWith("Fim de backup service\r\n")) << log.toStdString();
        if (c.paradoNoDespejo) {
            EXPECT_EQ(svc.NomesBackup(), QStringList{guardado});
            EXPECT_EQ(teste::LeBytes(svc.Backup(guardado)), "guardado");
        }
        EXPECT_EQ(ComSenha(), QStringList{});
    }
}

// Killed in the middle of the dump, with the dump: its password file lies in the account's
// private folder, a second service of the account starting meanwhile leaves it to the running
// dump, and the next start of the service removes it.
TEST_F(DespejoPreso, MortoDeixaASenhaSoNaPastaParticularAteOProximoInicio) {
    ASSERT_NO_FATAL_FAILURE(IniciaAtePreso());
    const QString particular = tmp.path() + "/quorvel-" + QString::number(::geteuid()) + "/";
    QStringList arquivos = ComSenha();
    ASSERT_EQ(arquivos.size(), 1);
    EXPECT_EQ(QFileInfo(arquivos[0]).path() + "/", particular);

    PastaServico outra;
    QFile::remove(outra.Arquivo("loja.cfg"));
    QProcess segundo;
    ASSERT_NO_FATAL_FAILURE(outra.Inicia(segundo));
    EXPECT_TRUE(Ate([&] { return outra.Log().contains("Pedido de backup imediato recusado"); }, 30000))
        << outra.Log().toStdString();
    ::kill(pid_t(segundo.processId()), SIGTERM);
    EXPECT_TRUE(segundo.waitForFinished(30000));
    EXPECT_EQ(ComSenha(), arquivos);

    ::kill(pid_t(servico.processId()), SIGKILL);
    ::kill(pid_t(pgDump), SIGKILL);
    ASSERT_TRUE(servico.waitForFinished(30000));
    Solta();
    EXPECT_EQ(ComSenha(), arquivos);
    svc.RodaUmaVez();
    EXPECT_TRUE(svc.Log().contains("Retorno: 0")) << svc.Log().toStdString();
    EXPECT_EQ(ComSenha(), QStringList{});
}

} // namespace
