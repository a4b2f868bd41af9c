/*
 * Builds and holds the benchmark databases. BancoBench opens one database named DADOS through the
 * program's own connection objects: SQLite in its temporary folder, or PostgreSQL under a fresh
 * name. It can also open the same SQLite file raw or hand out the program connection's engine
 * handle. ServidorPgBench uses a named server or starts one, and stops only one it started.
 * BancosMovimentos makes each database on first use, fills it once, and releases them with the
 * server last.
 */
#include "BancoBench.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QUuid>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FuncoesSQLite.h"
#include "GDataBase.h"
#include "MotorSQLite.h"
#include "StringConexao.h"

namespace zorv {

namespace {

// Column list shared by both fill statements; each appends its own SELECT in the same nine-column
// order.
const QString kColunas =
    QStringLiteral("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", "
                   "\"Descrição\", \"Data\", "
                   "\"Código da peça\", \"Quantidade\", \"Saldo anterior\", \"Saldo\") ");

} // namespace

std::unique_ptr<BancoBench> BancoBench::SQLite() {
    // The constructor is private, so the object is made here with new and not through make_unique.
    std::unique_ptr<BancoBench> b(new BancoBench);
    b->Cria();
    return b;
}

std::unique_ptr<BancoBench> BancoBench::PostgreSQL(const QString& socket) {
    std::unique_ptr<BancoBench> b(new BancoBench);
    b->socket_ = socket;
    // Twelve hex digits of a fresh UUID, so several benchmark databases can live on one server at
    // once. The name and socket are set before Cria, because Abre reads them.
    b->nome_ = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
    b->Cria();
    return b;
}

void BancoBench::Cria() {
    // The context is set before the database is opened: the SQL words, the home folder with a
    // trailing slash, and the structure file the database is built from.
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    ctx().g_dir_app = pasta_.path() + QLatin1Char('/');
    ctx().ArquivoEstrutura = QStringLiteral(ZORV_XML_CONSTRUIDO);
    banco_ = Abre(conexao_);
    banco_->OpenConnection(true);
}

BancoBench::~BancoBench() {
    // The connection is cleared in the body, before any member is destroyed.
    conexao_.Clear();
}

GDataBase* BancoBench::Abre(GConnection& conexao) const {
    GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
    // An empty socket means SQLite: DADOS.db in the home folder. Otherwise the server, user
    // postgres and the generated name fill the bracketed fields of the connection text.
    if (socket_.isEmpty()) {
        b->SetDataBaseType(BANCO_SQLITE);
        b->SetDataBaseDir(pasta_.path());
        b->SetDataBaseName(QStringLiteral("DADOS.db"));
        b->SetStringConnection(ModeloConexaoSQLite());
    } else {
        b->SetDataBaseType(BANCO_POSTGRESQL);
        b->SetServer(socket_);
        b->SetUsername(QStringLiteral("postgres"));
        b->SetDataBaseName(nome_);
        b->SetStringConnection(QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER]"));
    }
    return b;
}

sqlite3* BancoBench::AbreSqlite3(bool somenteLeitura, bool funcoes) const {
    sqlite3* db = nullptr;
    // The read-only or read-write mode goes into the URI as well as into the open flags.
    const QByteArray uri = UriArquivo(ArquivoSQLite(), somenteLeitura ? "ro" : "rw").toUtf8();
    // Without the connection's mutex, as the program's own connections are opened: otherwise
    // every step and column read of the raw side would lock and unlock it.
    const int modo = (somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI |
                     SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(uri.constData(), &db, modo, nullptr) == SQLITE_OK &&
        (!funcoes || RegistraFuncoesSQLite(db) == SQLITE_OK))
        return db;
    // sqlite3_open_v2 can hand back a handle even when it fails, and a failed function
    // registration leaves one open. Both are closed here before null is returned; closing null
    // does nothing.
    sqlite3_close(db);
    return nullptr;
}

sqlite3* BancoBench::Sqlite3DaConexao() const {
    return MotorSQLite::Handle(banco_->Connection());
}

QString BancoBench::ArquivoSQLite() const {
    return pasta_.filePath(QStringLiteral("DADOS.db"));
}

QByteArray BancoBench::ConexaoLibpq() const {
    // The socket folder goes in as host, which libpq takes as a Unix-socket directory when it
    // starts with a slash.
    return QStringLiteral("host=%1 dbname=%2 user=postgres").arg(socket_, nome_).toUtf8();
}

void BancoBench::PreencheMovimentos(int n) {
    if (socket_.isEmpty()) {
        // A recursive CTE counts from 1 to n inside the engine, so no row crosses from the
        // program. For example, i = 42 gives the code ES-00000042-001-000 and the part 00000042.
        banco_->Execute(
            kColunas +
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "SELECT i, 'ES-' || printf('%08d', i) || '-001-000', 'ENTRADA', 'PEÇA ' || i, "
                               "'2013-05-31 10:00:00', printf('%08d', i % 500), 1.5, i, i + 1.5 FROM n")
                    .arg(n),
            true);
        return;
    }
    // generate_series and lpad do the same on PostgreSQL. ANALYZE then gives the planner
    // statistics for the new rows.
    banco_->Execute(kColunas +
                        QStringLiteral("SELECT i, 'ES-' || lpad(i::text, 8, '0') || '-001-000', 'ENTRADA', "
                                       "'PEÇA ' || i, timestamp '2013-05-31 10:00:00', "
                                       "lpad((i % 500)::text, 8, '0'), 1.5, i, i + 1.5 "
                                       "FROM generate_series(1, %1) AS g(i)")
                            .arg(n),
                    true);
    banco_->Execute(QStringLiteral("ANALYZE"), true);
}

const char* BancoBench::InsereMovimento() {
    return "INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", \"Descrição\", "
           "\"Data\", \"Código da peça\", \"Quantidade\", \"Saldo anterior\", \"Saldo\") "
           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
}

ServidorPgBench::ServidorPgBench() {
    socket_ = qEnvironmentVariable("ZORV_PG_SOCKET");
    // A socket named in ZORV_PG_SOCKET is used as it is and never stopped, since proprio_ stays
    // false.
    if (!socket_.isEmpty()) return;
    // In /tmp, whatever TMPDIR says: the socket's address must fit in 107 bytes, and run as root
    // the server's own account must reach the folder.
    const QString pasta =
        QStringLiteral("/tmp/zorv-pg-bench-") + QString::number(QCoreApplication::applicationPid());
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(ZORV_PG_SERVER_SH), QStringLiteral("start"), pasta});
    // The start script gets two minutes. On failure its merged output becomes the reason, stop is
    // still run to clear what it left, and the socket stays empty.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        motivo_ = QStringLiteral("o servidor PostgreSQL não iniciou: ") + QString::fromLocal8Bit(p.readAll());
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(ZORV_PG_SERVER_SH), QStringLiteral("stop"), pasta});
        return;
    }
    socket_ = pasta;
    proprio_ = true;
}

ServidorPgBench::~ServidorPgBench() {
    if (proprio_)
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(ZORV_PG_SERVER_SH), QStringLiteral("stop"), socket_});
}

BancoBench& BancosMovimentos::SQLite() {
    // Made and filled on the first call only; later calls return the same database.
    if (!sqlite_) {
        sqlite_ = BancoBench::SQLite();
        sqlite_->PreencheMovimentos(linhas_);
    }
    return *sqlite_;
}

BancoBench* BancosMovimentos::PostgreSQL(benchmark::State& estado) {
    // The server object is made once even when it failed, so a missing server is not retried and
    // each later call skips with the same reason.
    if (!servidor_) servidor_ = std::make_unique<ServidorPgBench>();
    if (!postgresql_ && !servidor_->Socket().isEmpty()) {
        postgresql_ = BancoBench::PostgreSQL(servidor_->Socket());
        postgresql_->PreencheMovimentos(linhas_);
    }
    if (!postgresql_) estado.SkipWithError(qPrintable(servidor_->Motivo()));
    return postgresql_.get();
}

void BancosMovimentos::Solta() {
    // The PostgreSQL database goes before the server, so its connection ends while the server
    // still runs.
    postgresql_.reset();
    servidor_.reset();
    sqlite_.reset();
}

} // namespace zorv
