#pragma once
#include <QString>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

#include "GConnection.h"

struct sqlite3;

namespace zorv {

class GDataBase;

// The database a benchmark measures: made from the built ZORV.XML in a fresh home folder
// (SQLite) or on a PostgreSQL server, and kept for all the runs of the program.
class BancoBench {
public:
    // SQLite: DADOS.db in a fresh home folder.
    static std::unique_ptr<BancoBench> SQLite();
    // PostgreSQL: a new database on the server whose socket folder is `socket`.
    static std::unique_ptr<BancoBench> PostgreSQL(const QString& socket);
    ~BancoBench();

    GConnection& Conexao() { return conexao_; }
    GDataBase& Dados() { return *banco_; }
    // The home folder; the SQLite file lies in it.
    QString Pasta() const { return pasta_.path(); }
    QString ArquivoSQLite() const;
    // The SQLite file opened through the engine's C interface with the program's SQL
    // functions registered (unless `funcoes` is false: the engine's own), as the raw peers use
    // it; null when it cannot be opened.
    sqlite3* AbreSqlite3(bool somenteLeitura = false, bool funcoes = true) const;
    // The engine's handle under the program's own connection (Dados()): a peer that writes
    // through it shares the connection's settings, schema and page cache, as the same work
    // done by hand would. Not to be closed.
    sqlite3* Sqlite3DaConexao() const;
    // libpq's connection text for the same PostgreSQL database.
    QByteArray ConexaoLibpq() const;

    // A database of the same settings on another connection (the file, or the server's
    // database), not yet opened.
    GDataBase* Abre(GConnection& conexao) const;

    // Fills "Movimentação do estoque" with n rows made by the engine itself: Id i, code
    // "ES-<i in 8 digits>-001-000", "PEÇA <i>", 31/05/2013 10:00, part i % 500, 1.5, i, i + 1.5.
    void PreencheMovimentos(int n);

    // The statement that inserts one stock movement with nine values, in that order.
    static const char* InsereMovimento();

private:
    BancoBench() = default;
    void Cria();

    QTemporaryDir pasta_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
    QString socket_;
    QString nome_;
};

// The tests' private PostgreSQL server (data/tests/pg_server.sh) for one benchmark run: the
// server named by ZORV_PG_SOCKET when set, otherwise one started now in a temporary folder
// and stopped when this object goes. Socket() is empty when none could be had, and
// Motivo() then says why.
class ServidorPgBench {
public:
    ServidorPgBench();
    ~ServidorPgBench();
    const QString& Socket() const { return socket_; }
    const QString& Motivo() const { return motivo_; }

private:
    QString socket_;
    QString motivo_;
    bool proprio_ = false;
};

// The two databases of a benchmark over "Movimentação do estoque" filled with `linhas` rows,
// each made at its first use and kept for all the runs: SQLite, and PostgreSQL on the server of
// ServidorPgBench.
class BancosMovimentos {
public:
    explicit BancosMovimentos(int linhas) : linhas_(linhas) {}
    ~BancosMovimentos() { Solta(); }
    BancoBench& SQLite();
    // Null when no server could be had: the benchmark is then skipped with the reason.
    BancoBench* PostgreSQL(benchmark::State& estado);
    // Lets go of both, the server last (before the program's end, while Qt still runs).
    void Solta();

private:
    int linhas_;
    std::unique_ptr<BancoBench> sqlite_;
    std::unique_ptr<BancoBench> postgresql_;
    std::unique_ptr<ServidorPgBench> servidor_;
};

} // namespace zorv
