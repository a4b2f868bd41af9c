// 1,000 new records and then 1,000 edits of the test record form through SalvaDados, each
// with its dependent row in "Contas a receber", against the same writes prepared through the
// sqlite3 C API, one transaction per record and one read of the stored row after it, as the
// form shows the row as stored, on DADOS.db made from ZORV.XML. The form has no
// child grid here: reading one is not part of the save. The first pair types the keys; the
// second reserves each key through the program's counters (SYS~Sequencial) and confirms it in
// the save, and its peer runs the counters' statements too. Both write through the program's
// connection to the new database (the peer through its engine handle).
#include <QApplication>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BancoBench.h"
#include "CadastroPrograma.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "FormCadastroTeste.h"
#include "GDataBase.h"
#include "RelatorBench.h"
#include "ServicosCadastro.h"
#include "Sessao.h"

namespace {

using namespace zorv;

// Records per pass: each pass adds this many and then edits this many, so it counts 2 × 1000 =
// 2000 items.
constexpr int kRegistros = 1000;

// Zero-padded to eight decimal digits, so Codigo(42) gives "00000042". The same form serves as the
// typed key, as the counter value the peer stores, and as the value the counter check expects.
QString Codigo(int i) {
    return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
}

// The program's key counters, with every right granted: rights are asked once as the form
// loads, outside the measure, and need the resource file, which the benchmark does not open.
class ContadoresDoPrograma : public ServicosCadastro {
public:
    // Each call forwards unchanged to the object CadastroDoPrograma() returns, so the form's key
    // reservations run the program's own counter code against the connection set for the pass.
    QVariant ProximoSequencial(const QString& tabela, const QString& campo, const QVariant& inicial, int incremento,
                               const QVariantList& chave) override {
        return CadastroDoPrograma().ProximoSequencial(tabela, campo, inicial, incremento, chave);
    }
    void ConfirmaSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        CadastroDoPrograma().ConfirmaSequencial(tabela, campo, chave);
    }
    void DevolveSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        CadastroDoPrograma().DevolveSequencial(tabela, campo, chave);
    }
    // Returns -1 for every right asked, which the class comment counts as granted.
    int Permissao(const QString&, int) override { return -1; }
};

// The clients' counter: its value and pending count.
QString ContadorDosClientes(GDataBase& banco) {
    // Joins the counter's value and pending count with a space. After 1000 keys reserved and all
    // confirmed it reads "00001000 0", the string the check after the form pass compares against.
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT \"SYS~Valor\" || ' ' || \"SYS~Pendentes\" FROM "
                                               "\"SYS~Sequencial\" WHERE \"SYS~Tabela\" = 'Clientes'"),
                                true);
    // Without a counter row for Clientes the result is empty, and the counter check then fails.
    return q.next() ? q.value(0).toString() : QString();
}

// Each iteration builds a fresh database, points the program at its connection, and installs the
// counter service only when keys come from the counters. All of this happens with the timer
// paused, so only the 2000 saves are measured.
void SalvaNoForm(benchmark::State& estado, bool comChave) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        DefineConexaoAplicacao(&banco->Conexao());
        ContadoresDoPrograma contadores;
        // DefineCadastro hands back the service it replaces; it is put back after the pass so the
        // next iteration starts from the same state.
        ServicosCadastro* anterior = DefineCadastro(comChave ? &contadores : nullptr);
        auto form = std::make_unique<teste::FormCadastroTeste>(banco->Dados(), nullptr, false);
        form->Carrega();
        estado.ResumeTiming();

        for (int i = 1; i <= kRegistros; ++i) {
            // IncluiRegistro puts the form on a new record. With comChave the key field is not
            // typed, so the key comes from the counter service installed above.
            IncluiRegistro(form.get());
            if (!comChave) form->Campo(0)->SetValue(Codigo(i));
            form->Campo(1)->SetValue(QStringLiteral("CLIENTE %1").arg(i));
            short coluna = 0;
            // coluna is an out-parameter of SalvaDados; nothing here reads it afterwards.
            SalvaDados(form.get(), coluna);
        }
        // The edits walk the form's recordset from its first row, one MoveNext after each save;
        // Reposition loads the current row into the form's fields.
        GRecordSet* tb = form->vgTb();
        tb->MoveFirst();
        for (int i = 1; i <= kRegistros; ++i) {
            form->Reposition();
            // Each edit raises the session's alteration flag and puts the form in SitAlterando
            // before the save, as an edit started in the form would.
            sessao().g_inicia_alteracao = true;
            form->Campo(1)->SetValue(QStringLiteral("ALTERADO %1").arg(i));
            form->SetVgSituacao(SitAlterando);
            short coluna = 0;
            SalvaDados(form.get(), coluna);
            tb->MoveNext();
        }

        // The checks run untimed: the form must end in SitVendo, and in the counter mode the
        // counter must read "00001000 0".
        estado.PauseTiming();
        if (form->vgSituacao() != SitVendo) estado.SkipWithError("a save failed");
        if (comChave && ContadorDosClientes(banco->Dados()) != Codigo(kRegistros) + QStringLiteral(" 0"))
            estado.SkipWithError("the keys were not reserved and confirmed");
        // The form is released while the counter service and the connection it was built with are
        // still in place; only then are they undone.
        form.reset();
        DefineCadastro(anterior);
        DefineConexaoAplicacao(nullptr);
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * 2 * kRegistros);
}

void SalvaDadosForm(benchmark::State& estado) {
    SalvaNoForm(estado, false);
}
void SalvaDadosFormChave(benchmark::State& estado) {
    SalvaNoForm(estado, true);
}

// Steps a statement that returns no rows; anything but SQLITE_DONE skips the benchmark with the
// engine's message. The reset always runs, so the statement can be stepped again, and its bindings
// stay until they are rebound.
bool Passo(sqlite3* db, sqlite3_stmt* st, benchmark::State& estado) {
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) estado.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(st);
    return ok;
}

// SQLITE_TRANSIENT makes the engine copy the bytes, so temporaries such as "CLI" + codigo may end
// right after the call.
void Texto(sqlite3_stmt* st, int i, const QByteArray& v) {
    sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

// The three filter parameters (table, field, key) are bound by the contador lambda.
constexpr const char* kFiltroContador =
    " WHERE \"SYS~Tabela\" = ? AND \"SYS~Campo\" = ? AND \"SYS~Chave\" = ?";

// Runs the same writes through the engine handle of the program's connection. Without that handle
// the benchmark is skipped and the loop left at once.
void SalvaNoSqlite3(benchmark::State& estado, bool comChave) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        sqlite3* db = banco->Sqlite3DaConexao();
        if (!db) {
            estado.SkipWithError("no sqlite3 handle");
            break;
        }
        estado.ResumeTiming();

        sqlite3_stmt *insere = nullptr, *dependente = nullptr, *altera = nullptr, *desfaz = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Tipo de pessoa\") "
            "VALUES (?, ?, ?)",
            -1, &insere, nullptr);
        sqlite3_prepare_v2(
            db,
            "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Código do cliente\", "
            "\"Nome do cliente\", \"Cod~lan\") VALUES (?, ?, ?, ?)",
            -1, &dependente, nullptr);
        sqlite3_prepare_v2(db,
                           "UPDATE \"Clientes\" SET \"Nome do cliente\" = ?, \"Tipo de pessoa\" = ? WHERE "
                           "\"Código do cliente\" = ? AND \"Nome do cliente\" = ?",
                           -1, &altera, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM \"Contas a receber\" WHERE \"Cod~lan\" = ?", -1, &desfaz,
                           nullptr);
        // The form shows the row as stored (defaults, rounding, what a trigger wrote): it is read
        // once after each commit, every column of it, as the form's own statement reads it.
        sqlite3_stmt* le = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM \"Clientes\" WHERE \"Código do cliente\" = ?", -1, &le,
                           nullptr);
        // Steps the read once, then fetches every column by its stored type, as the form's read
        // does. DoNotOptimize keeps each fetch from being dropped; a missing row skips the
        // benchmark and returns false.
        const auto mostra = [&](const QByteArray& codigo) {
            Texto(le, 1, codigo);
            const bool achou = sqlite3_step(le) == SQLITE_ROW;
            if (achou)
                for (int c = 0, n = sqlite3_column_count(le); c < n; ++c) {
                    const int tipo = sqlite3_column_type(le, c);
                    if (tipo == SQLITE_BLOB)
                        benchmark::DoNotOptimize(sqlite3_column_blob(le, c));
                    else if (tipo != SQLITE_NULL)
                        benchmark::DoNotOptimize(sqlite3_column_text(le, c));
                    benchmark::DoNotOptimize(sqlite3_column_bytes(le, c));
                }
            sqlite3_reset(le);
            if (!achou) estado.SkipWithError("the saved row was not found");
            return achou;
        };
        // The counters' statements, as the program's counters run them.
        sqlite3_stmt *leContador = nullptr, *criaContador = nullptr, *avancaContador = nullptr,
                     *confirma = nullptr;
        // The counter statements are prepared only in the counter mode. Otherwise they stay null,
        // and finalizing a null statement does nothing.
        if (comChave) {
            const QByteArray filtro(kFiltroContador);
            sqlite3_prepare_v2(db, QByteArray("SELECT \"SYS~Valor\" FROM \"SYS~Sequencial\"" + filtro).constData(),
                               -1, &leContador, nullptr);
            // The first reservation creates the counter row with one pending key and a blank
            // previous value.
            sqlite3_prepare_v2(db,
                               "INSERT INTO \"SYS~Sequencial\" (\"SYS~Valor\", \"SYS~Estacao\", "
                               "\"SYS~Identificacao\", \"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", "
                               "\"SYS~ValorAnterior\", \"SYS~Pendentes\") VALUES (?, ?, ?, ?, ?, ?, ' ', 1)",
                               -1, &criaContador, nullptr);
            // Each later reservation keeps the old value as ValorAnterior, stores the new one and
            // adds one pending key; a null pending count starts from 0.
            sqlite3_prepare_v2(db,
                               QByteArray("UPDATE \"SYS~Sequencial\" SET \"SYS~ValorAnterior\" = \"SYS~Valor\", "
                               "\"SYS~Valor\" = ?, \"SYS~Estacao\" = ?, \"SYS~Identificacao\" = ?, "
                               "\"SYS~Pendentes\" = COALESCE(\"SYS~Pendentes\", 0) + 1" +
                                   filtro)
                                   .constData(),
                               -1, &avancaContador, nullptr);
            // Confirming takes one pending key off, only while some are pending, so the count
            // never goes below zero.
            sqlite3_prepare_v2(db,
                               QByteArray("UPDATE \"SYS~Sequencial\" SET \"SYS~Pendentes\" = \"SYS~Pendentes\" - 1" +
                                          filtro + " AND \"SYS~Pendentes\" > 0")
                                   .constData(),
                               -1, &confirma, nullptr);
        }
        // Binds the filter triple starting at parameter primeiro. That is 1 for the read and for
        // the confirmation, and 4 for the insert and the update, whose first three parameters are
        // value, station and identification.
        const auto contador = [&](sqlite3_stmt* st, int primeiro) {
            Texto(st, primeiro, "Clientes");
            Texto(st, primeiro + 1, QByteArray("Código do cliente"));
            Texto(st, primeiro + 2, " ");
        };
        // The next key in its own transaction, as a reservation is committed at once.
        const auto reserva = [&]() -> QByteArray {
            // Reads the counter in a transaction of its own and adds one: a stored "00000041"
            // gives 41, so the key is "00000042". With no row the value is 0 and the row is
            // created.
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            contador(leContador, 1);
            const bool existe = sqlite3_step(leContador) == SQLITE_ROW;
            const int valor =
                existe ? QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(leContador, 0))).toInt() : 0;
            sqlite3_reset(leContador);
            const QByteArray codigo = Codigo(valor + 1).toUtf8();
            sqlite3_stmt* st = existe ? avancaContador : criaContador;
            Texto(st, 1, codigo);
            Texto(st, 2, QByteArray());
            Texto(st, 3, "0");
            contador(st, 4);
            const bool ok = Passo(db, st, estado);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            return ok ? codigo : QByteArray();
        };
        // Always true outside the counter mode, so the && chain of each insert is unaffected.
        const auto confirmaChave = [&] {
            if (!comChave) return true;
            contador(confirma, 1);
            return Passo(db, confirma, estado);
        };
        // The dependent row reuses the client code as its own key and marks its origin in Cod~lan
        // as "CLI" plus the code, e.g. "CLI00000042".
        const auto geraDependente = [&](const QByteArray& codigo, const QByteArray& nome) {
            Texto(dependente, 1, codigo);
            Texto(dependente, 2, codigo);
            Texto(dependente, 3, nome);
            Texto(dependente, 4, "CLI" + codigo);
            return Passo(db, dependente, estado);
        };
        bool ok = true;
        // The reservation commits before the record's transaction opens. The insert, its dependent
        // row and the confirmation then share one transaction, and the row is read back after
        // COMMIT. The && chain stops at the first failure, and the loop then ends.
        for (int i = 1; ok && i <= kRegistros; ++i) {
            const QByteArray codigo = comChave ? reserva() : Codigo(i).toUtf8();
            const QByteArray nome = QStringLiteral("CLIENTE %1").arg(i).toUtf8();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            Texto(insere, 1, codigo);
            Texto(insere, 2, nome);
            // Tipo de pessoa takes the first ten bytes of the name: "CLIENTE 42" fits whole,
            // "CLIENTE 1000" becomes "CLIENTE 10".
            Texto(insere, 3, nome.left(10));
            ok = Passo(db, insere, estado) && geraDependente(codigo, nome) && confirmaChave();
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ok = ok && mostra(codigo);
        }
        // Each edit removes the dependent row, updates the client, matching both its code and its
        // name from before the edit, and writes the dependent row again, all in one transaction.
        // The rows are addressed by Codigo(i) in both modes.
        for (int i = 1; ok && i <= kRegistros; ++i) {
            const QByteArray codigo = Codigo(i).toUtf8();
            const QByteArray antes = QStringLiteral("CLIENTE %1").arg(i).toUtf8();
            const QByteArray nome = QStringLiteral("ALTERADO %1").arg(i).toUtf8();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            Texto(desfaz, 1, "CLI" + codigo);
            Texto(altera, 1, nome);
            // "ALTERADO 1000" is cut to "ALTERADO 1" in the same way.
            Texto(altera, 2, nome.left(10));
            Texto(altera, 3, codigo);
            Texto(altera, 4, antes);
            ok = Passo(db, desfaz, estado) && Passo(db, altera, estado) && geraDependente(codigo, nome);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ok = ok && mostra(codigo);
        }
        // All nine statements are finalized at the end of each pass, whichever of them were
        // prepared.
        for (sqlite3_stmt* st :
             {insere, dependente, altera, desfaz, le, leContador, criaContador, avancaContador, confirma})
            sqlite3_finalize(st);
    }
    estado.SetItemsProcessed(estado.iterations() * 2 * kRegistros);
}

void SalvaDadosSqlite3(benchmark::State& estado) {
    SalvaNoSqlite3(estado, false);
}
void SalvaDadosSqlite3Chave(benchmark::State& estado) {
    SalvaNoSqlite3(estado, true);
}

} // namespace

// Each benchmark runs exactly three passes and reports in milliseconds.
BENCHMARK(SalvaDadosForm)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SalvaDadosSqlite3)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SalvaDadosFormChave)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SalvaDadosSqlite3Chave)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Uses the offscreen platform unless one is already set, so the widgets need no display;
    // QApplication must exist before any form is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    // The benchmarks are handed to RelatorBench as two pairs, each form run with its sqlite3 peer;
    // its result becomes the exit status.
    const int r = relator.Executa({{QStringLiteral("SalvaDadosForm"), QStringLiteral("SalvaDadosSqlite3")},
                                   {QStringLiteral("SalvaDadosFormChave"), QStringLiteral("SalvaDadosSqlite3Chave")}});
    benchmark::Shutdown();
    return r;
}
