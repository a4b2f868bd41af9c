// Opening a GRecordSet on a 100,000-row table and walking every row, reading three columns
// (a text, a date, a number) by name, against the same walk through the engine's own C
// interface: sqlite3 on SQLite, libpq on PostgreSQL. The database is made from ZORV.XML.
//
// The PostgreSQL pair runs when ZORV_PG_SOCKET names the socket folder of a server that
// takes the user postgres without a password, such as the tests' private one:
//     bash data/tests/pg_server.sh start /tmp/zorv-pg-bench
//     ZORV_PG_SOCKET=/tmp/zorv-pg-bench build/bench/bench_recordset
//     bash data/tests/pg_server.sh stop /tmp/zorv-pg-bench
// Without it those two are skipped. The ratios are printed at the end.
#include <QCoreApplication>
#include <QMap>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "FuncoesSQLite.h"
#include "GConnection.h"
#include "GRecordSet.h"
#include "StringConexao.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 100000;

// Every row; the statement is the same text for both engines.
const QString kConsulta = QStringLiteral("SELECT * FROM \"Movimentação do estoque\"");

const QString kPreenche =
    QStringLiteral("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", "
                   "\"Descrição\", \"Data\", "
                   "\"Código da peça\", \"Quantidade\", \"Saldo anterior\", \"Saldo\") ");

// The database of one engine, made and filled once for all the runs.
class Banco {
public:
    virtual ~Banco() { conexao_.Clear(); }
    GDataBase& Dados() { return *banco_; }

protected:
    void Prepara() {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ctx().g_dir_app = pasta_.path() + QLatin1Char('/');
        ctx().ArquivoEstrutura = QStringLiteral(ZORV_XML_CONSTRUIDO);
        banco_->OpenConnection(true);
    }
    QTemporaryDir pasta_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
};

class BancoSQLite : public Banco {
public:
    BancoSQLite() {
        banco_ = conexao_.Add(QStringLiteral("DADOS"));
        banco_->SetDataBaseType(BANCO_SQLITE);
        banco_->SetDataBaseDir(pasta_.path());
        banco_->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco_->SetStringConnection(ModeloConexaoSQLite());
        Prepara();
        banco_->Execute(
            kPreenche +
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "SELECT i, 'ES-' || printf('%08d', i) || '-001-000', 'ENTRADA', 'PEÇA ' || i, "
                               "'2013-05-31 10:00:00', printf('%08d', i % 500), 1.5, i, i + 1.5 FROM n")
                    .arg(kLinhas),
            true);
        arquivo = pasta_.filePath(QStringLiteral("DADOS.db"));
    }
    QString arquivo;
};

class BancoPostgreSQL : public Banco {
public:
    explicit BancoPostgreSQL(const QString& socket) : socket_(socket) {
        nome_ = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128).left(12);
        banco_ = conexao_.Add(QStringLiteral("DADOS"));
        banco_->SetDataBaseType(BANCO_POSTGRESQL);
        banco_->SetServer(socket);
        banco_->SetUsername(QStringLiteral("postgres"));
        banco_->SetDataBaseName(nome_);
        banco_->SetStringConnection(QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER]"));
        Prepara();
        banco_->Execute(
            kPreenche + QStringLiteral("SELECT i, 'ES-' || lpad(i::text, 8, '0') || '-001-000', 'ENTRADA', "
                                       "'PEÇA ' || i, timestamp '2013-05-31 10:00:00', "
                                       "lpad((i % 500)::text, 8, '0'), 1.5, i, i + 1.5 "
                                       "FROM generate_series(1, %1) AS g(i)")
                            .arg(kLinhas),
            true);
        banco_->Execute(QStringLiteral("ANALYZE"), true);
    }
    QByteArray Conexao() const {
        return QStringLiteral("host=%1 dbname=%2 user=postgres").arg(socket_, nome_).toUtf8();
    }

private:
    QString socket_;
    QString nome_;
};

BancoSQLite& SQLite() {
    static BancoSQLite b;
    return b;
}

BancoPostgreSQL* PostgreSQL() {
    static std::unique_ptr<BancoPostgreSQL> b = [] {
        const QString socket = qEnvironmentVariable("ZORV_PG_SOCKET");
        return socket.isEmpty() ? nullptr : std::make_unique<BancoPostgreSQL>(socket);
    }();
    return b.get();
}

void Percorre(benchmark::State& estado, GDataBase& banco) {
    for (auto _ : estado) {
        GRecordSet rs;
        rs.SetDataBase(&banco);
        QString sql = kConsulta;
        rs.OpenRecordSet(sql, nullptr, true);
        double soma = 0;
        qint64 texto = 0;
        int linhas = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            texto += rs.FieldValue(QStringLiteral("Descrição")).toString().size();
            benchmark::DoNotOptimize(rs.FieldValue(QStringLiteral("Data")));
            soma += rs.FieldValue(QStringLiteral("Quantidade")).toDouble();
            ++linhas;
        }
        if (linhas != kLinhas) estado.SkipWithError("contagem de linhas errada");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
    }
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void RecordsetSQLite(benchmark::State& estado) {
    Percorre(estado, SQLite().Dados());
}

void Sqlite3(benchmark::State& estado) {
    sqlite3* db = nullptr;
    const QByteArray uri = UriArquivo(SQLite().arquivo, "ro").toUtf8();
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK ||
        RegistraFuncoesSQLite(db) != SQLITE_OK) {
        estado.SkipWithError("sqlite3_open_v2");
        return;
    }
    const QByteArray sql = kConsulta.toUtf8();
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        // Found by name, as the recordset finds them.
        int descricao = -1, data = -1, quantidade = -1;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const QString nome = QString::fromUtf8(sqlite3_column_name(st, i));
            if (nome == QLatin1String("Descrição"))
                descricao = i;
            else if (nome == QLatin1String("Data"))
                data = i;
            else if (nome == QLatin1String("Quantidade"))
                quantidade = i;
        }
        double soma = 0;
        qint64 texto = 0;
        int linhas = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            texto += sqlite3_column_bytes(st, descricao);
            benchmark::DoNotOptimize(sqlite3_column_text(st, descricao));
            benchmark::DoNotOptimize(sqlite3_column_text(st, data));
            soma += sqlite3_column_double(st, quantidade);
            ++linhas;
        }
        sqlite3_finalize(st);
        if (linhas != kLinhas) estado.SkipWithError("contagem de linhas errada");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
    }
    sqlite3_close(db);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

void RecordsetPostgreSQL(benchmark::State& estado) {
    BancoPostgreSQL* b = PostgreSQL();
    if (!b) {
        estado.SkipWithError("sem servidor PostgreSQL (ZORV_PG_SOCKET)");
        return;
    }
    Percorre(estado, b->Dados());
}

void Libpq(benchmark::State& estado) {
    BancoPostgreSQL* b = PostgreSQL();
    if (!b) {
        estado.SkipWithError("sem servidor PostgreSQL (ZORV_PG_SOCKET)");
        return;
    }
    PGconn* c = PQconnectdb(b->Conexao().constData());
    if (PQstatus(c) != CONNECTION_OK) {
        estado.SkipWithError(PQerrorMessage(c));
        PQfinish(c);
        return;
    }
    const QByteArray sql = kConsulta.toUtf8();
    for (auto _ : estado) {
        PGresult* r = PQexec(c, sql.constData());
        const int descricao = PQfnumber(r, "\"Descrição\"");
        const int data = PQfnumber(r, "\"Data\"");
        const int quantidade = PQfnumber(r, "\"Quantidade\"");
        double soma = 0;
        qint64 texto = 0;
        const int linhas = PQntuples(r);
        for (int i = 0; i < linhas; ++i) {
            texto += PQgetlength(r, i, descricao);
            benchmark::DoNotOptimize(PQgetvalue(r, i, data));
            soma += std::strtod(PQgetvalue(r, i, quantidade), nullptr);
        }
        PQclear(r);
        if (linhas != kLinhas) estado.SkipWithError("contagem de linhas errada");
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
    }
    PQfinish(c);
    estado.SetItemsProcessed(estado.iterations() * kLinhas);
}

// Keeps each run's time per iteration, so the ratios can be printed after the table.
class Relator : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred)
                tempos[QString::fromStdString(r.benchmark_name())] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> tempos;
};

double Tempo(const Relator& r, const char* nome) {
    for (auto it = r.tempos.cbegin(); it != r.tempos.cend(); ++it)
        if (it.key().startsWith(QLatin1String(nome) + QLatin1Char('/')) || it.key() == QLatin1String(nome))
            return it.value();
    return 0;
}

} // namespace

BENCHMARK(RecordsetSQLite)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Sqlite3)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordsetPostgreSQL)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(Libpq)->Iterations(5)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Relator relator;
    benchmark::RunSpecifiedBenchmarks(&relator);
    const auto razao = [&](const char* nosso, const char* nativo) {
        const double a = Tempo(relator, nosso), b = Tempo(relator, nativo);
        if (a > 0 && b > 0) std::printf("%s / %s: %.2f\n", nosso, nativo, a / b);
    };
    razao("RecordsetSQLite", "Sqlite3");
    razao("RecordsetPostgreSQL", "Libpq");
    benchmark::Shutdown();
    return 0;
}
