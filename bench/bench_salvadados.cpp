// 1,000 new records and then 1,000 edits of the test record form through SalvaDados, each
// with its dependent row in "Contas a receber" and no key confirmation, against the same
// writes prepared through the sqlite3 C API, one transaction per record, on DADOS.db made
// from ZORV.XML. The form has no child grid here: reading one is not part of the save.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "BancoBench.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "FormCadastroTeste.h"
#include "FuncoesSQLite.h"
#include "GDataBase.h"
#include "RelatorBench.h"
#include "Sessao.h"

namespace {

using namespace zorv;

constexpr int kRegistros = 1000;

QString Codigo(int i) {
    return QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0'));
}

void SalvaDadosForm(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        DefineConexaoAplicacao(&banco->Conexao());
        auto form = std::make_unique<teste::FormCadastroTeste>(banco->Dados(), nullptr, false);
        form->Carrega();
        estado.ResumeTiming();

        for (int i = 1; i <= kRegistros; ++i) {
            IncluiRegistro(form.get());
            form->Campo(0)->SetValue(Codigo(i));
            form->Campo(1)->SetValue(QStringLiteral("CLIENTE %1").arg(i));
            short coluna = 0;
            SalvaDados(form.get(), coluna);
        }
        GRecordSet* tb = form->vgTb();
        tb->MoveFirst();
        for (int i = 1; i <= kRegistros; ++i) {
            form->Reposition();
            sessao().g_inicia_alteracao = true;
            form->Campo(1)->SetValue(QStringLiteral("ALTERADO %1").arg(i));
            form->SetVgSituacao(SitAlterando);
            short coluna = 0;
            SalvaDados(form.get(), coluna);
            tb->MoveNext();
        }

        estado.PauseTiming();
        if (form->vgSituacao() != SitVendo) estado.SkipWithError("a save failed");
        form.reset();
        DefineConexaoAplicacao(nullptr);
        estado.ResumeTiming();
    }
}

bool Passo(sqlite3* db, sqlite3_stmt* st, benchmark::State& estado) {
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    if (!ok) estado.SkipWithError(sqlite3_errmsg(db));
    sqlite3_reset(st);
    return ok;
}

void Texto(sqlite3_stmt* st, int i, const QByteArray& v) {
    sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
}

void SalvaDadosSqlite3(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = BancoBench::SQLite();
        sqlite3* db = nullptr;
        const QByteArray uri = UriArquivo(banco->ArquivoSQLite(), "rw").toUtf8();
        if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) !=
                SQLITE_OK ||
            RegistraFuncoesSQLite(db) != SQLITE_OK) {
            estado.SkipWithError("sqlite3_open_v2");
            break;
        }
        sqlite3_exec(db, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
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
        const auto geraDependente = [&](const QByteArray& codigo, const QByteArray& nome) {
            Texto(dependente, 1, codigo);
            Texto(dependente, 2, codigo);
            Texto(dependente, 3, nome);
            Texto(dependente, 4, "CLI" + codigo);
            return Passo(db, dependente, estado);
        };
        bool ok = true;
        for (int i = 1; ok && i <= kRegistros; ++i) {
            const QByteArray codigo = Codigo(i).toUtf8();
            const QByteArray nome = QStringLiteral("CLIENTE %1").arg(i).toUtf8();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            Texto(insere, 1, codigo);
            Texto(insere, 2, nome);
            Texto(insere, 3, nome.left(10));
            ok = Passo(db, insere, estado) && geraDependente(codigo, nome);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        for (int i = 1; ok && i <= kRegistros; ++i) {
            const QByteArray codigo = Codigo(i).toUtf8();
            const QByteArray antes = QStringLiteral("CLIENTE %1").arg(i).toUtf8();
            const QByteArray nome = QStringLiteral("ALTERADO %1").arg(i).toUtf8();
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            Texto(desfaz, 1, "CLI" + codigo);
            Texto(altera, 1, nome);
            Texto(altera, 2, nome.left(10));
            Texto(altera, 3, codigo);
            Texto(altera, 4, antes);
            ok = Passo(db, desfaz, estado) && Passo(db, altera, estado) && geraDependente(codigo, nome);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        for (sqlite3_stmt* st : {insere, dependente, altera, desfaz})
            sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

} // namespace

BENCHMARK(SalvaDadosForm)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SalvaDadosSqlite3)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("SalvaDadosForm"), QStringLiteral("SalvaDadosSqlite3")}});
    benchmark::Shutdown();
    return r;
}
