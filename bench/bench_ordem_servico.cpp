// A 50-item service order saved through the rules (each item in a transaction of its own with
// its row, movement, part stock and order totals), then a series of 6 installments with their
// receivables, against the same writes prepared once and run through the sqlite3 C API in the
// same transactions, on DADOS.db made from ZORV.XML. Both write through the one connection the
// scenario opened (the peer through its engine handle).
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "BancoBench.h"
#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "ItensOrdemServico.h"
#include "OrdemServicoTeste.h"
#include "PagamentosOrdemServico.h"
#include "RelatorBench.h"

namespace {

using namespace zorv;

constexpr int kItens = 50;
constexpr int kParcelas = 6;
const QString kOS = QStringLiteral("00000001");

QString Peca(int i) {
    return QStringLiteral("%1").arg(i % 5 + 1, 8, 10, QLatin1Char('0'));
}

std::unique_ptr<BancoBench> Cenario() {
    auto banco = BancoBench::SQLite();
    GDataBase& b = banco->Dados();
    teste::DefineControleEstoque(b, true);
    teste::InsereCliente(b, QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"));
    teste::InsereVeiculo(b, QStringLiteral("00000001"), QStringLiteral("ABC1234"), 1000);
    for (int i = 0; i < 5; ++i)
        teste::InserePeca(b, Peca(i), i == 4 ? QStringLiteral("SERVIÇO") : QStringLiteral("PEÇA"),
                          QStringLiteral("PEÇA %1").arg(i), 1000, 12.5);
    teste::InsereForma(b, QStringLiteral("BOLETO"), true);
    teste::InsereOrdem(b, kOS, QStringLiteral("ABC1234"), QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"),
                       QDate(2024, 1, 31), true, 5);
    return banco;
}

void OrdemRegras(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = Cenario();
        GDataBase& b = banco->Dados();
        estado.ResumeTiming();
        ItensOrdemServico itens(b);
        for (int i = 1; i <= kItens; ++i) {
            ItemOS item{kOS, i, Peca(i), {}, 1500, Dinheiro::DeDouble(12.5), 0};
            GuardaTransacao g(b);
            item.intLan = itens.Insere(item);
            itens.Aplica(item, true);
            g.Confirma();
        }
        const QString r = PagamentosOrdemServico(b).GeraParcelas(kOS, QStringLiteral("BOLETO"), kParcelas, false);
        estado.PauseTiming();
        if (!r.isEmpty()) estado.SkipWithError("installments refused");
        estado.ResumeTiming();
    }
    estado.SetItemsProcessed(estado.iterations() * (kItens + kParcelas));
}

struct Comando {
    sqlite3* db;
    sqlite3_stmt* st = nullptr;
    Comando(sqlite3* d, const char* sql) : db(d) { sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Comando() { sqlite3_finalize(st); }
    Comando& T(int i, const QByteArray& v) {
        sqlite3_bind_text(st, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Comando& D(int i, double v) {
        sqlite3_bind_double(st, i, v);
        return *this;
    }
    Comando& I(int i, qint64 v) {
        sqlite3_bind_int64(st, i, v);
        return *this;
    }
    // Steps once; answers whether a row came. A failure is kept for the run to report.
    bool Passo() {
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && falha.isEmpty()) falha = sqlite3_errmsg(db);
        return rc == SQLITE_ROW;
    }
    QByteArray falha;
    void Fim() { sqlite3_reset(st); }
};

// A counter's value read by its whole key, then moved on; its row is made on first use, as the
// rules make it (the scenario starts without counters).
void Avanca(Comando& le, Comando& avanca, Comando& cria, const char* tabela, const char* campo,
            const QByteArray& chave) {
    const bool existe = le.T(1, tabela).T(2, campo).T(3, chave).Passo();
    benchmark::DoNotOptimize(sqlite3_column_text(le.st, 0));
    le.Fim();
    Comando& c = existe ? avanca : cria;
    c.T(1, tabela).T(2, campo).T(3, chave).Passo();
    c.Fim();
}

void OrdemSqlite3(benchmark::State& estado) {
    for (auto _ : estado) {
        estado.PauseTiming();
        const auto banco = Cenario();
        sqlite3* db = banco->Sqlite3DaConexao();
        if (!db) {
            estado.SkipWithError("no sqlite3 handle");
            break;
        }
        estado.ResumeTiming();
        {
            // New link numbers and counter values are read by a SELECT, as the rules read them: a
            // RETURNING clause builds and frees a temporary table on every run.
            Comando proximoItem(db, "SELECT coalesce(max(\"Int~lan\"), 0) + 1 FROM \"Itens da os\"");
            Comando insereItem(db, "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", "
                                   "\"Quantidade\", \"Valor unitário\", \"Int~lan\") VALUES (?, ?, ?, ?, ?, ?)");
            Comando peca(db, "SELECT \"Tipo\", \"Descrição\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = ?");
            Comando parametros(db, "SELECT \"Controlar estoque\" FROM \"Parâmetros\"");
            Comando achaMov(db, "SELECT \"Id\" FROM \"Movimentação do estoque\" WHERE \"Cod~lan\" = ?");
            Comando leContador(db, "SELECT \"SYS~Valor\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = ? AND "
                                   "\"SYS~Campo\" = ? AND \"SYS~Chave\" = ?");
            Comando contador(db, "UPDATE \"SYS~Sequencial\" SET \"SYS~Valor\" = \"SYS~Valor\" + 1 WHERE \"SYS~Tabela\" = "
                                 "? AND \"SYS~Campo\" = ? AND \"SYS~Chave\" = ?");
            Comando criaContador(db, "INSERT INTO \"SYS~Sequencial\" (\"SYS~Tabela\", \"SYS~Campo\", \"SYS~Chave\", "
                                     "\"SYS~Valor\", \"SYS~Pendentes\") VALUES (?, ?, ?, '1', 0)");
            Comando insereMov(db, "INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", "
                                  "\"Descrição\", \"Data\", \"Código da peça\", \"Quantidade\") VALUES (?, ?, 'SAÍDA', ?, "
                                  "'2024-02-10 00:00:00', ?, ?)");
            Comando ordem(db, "SELECT \"Desc por perc\", \"Desconto\", \"Data entrada\" FROM \"Ordem de serviço\" WHERE "
                              "\"Código da os\" = ?");
            Comando alteraItem(db, "UPDATE \"Itens da os\" SET \"Descrição\" = ?, \"Subtotal\" = ?, \"Data entrada\" = ? "
                                   "WHERE \"Código da os\" = ? AND \"Seq\" = ?");
            Comando totais(db, "UPDATE \"Ordem de serviço\" SET \"Valor total peças\" = coalesce(\"Valor total peças\", "
                               "0) + ?, \"Valor total\" = coalesce(\"Valor total\", 0) + ? WHERE \"Código da os\" = ?");
            Comando total(db, "SELECT \"Valor total\", \"Desc por perc\", \"Desconto\" FROM \"Ordem de serviço\" WHERE "
                              "\"Código da os\" = ?");
            Comando liquido(db, "UPDATE \"Ordem de serviço\" SET \"Valor total liq\" = ? WHERE \"Código da os\" = ?");
            Comando estoque(db, "UPDATE \"Peças ou serviços\" SET \"Saídas\" = coalesce(\"Saídas\", 0) + ?, \"Estoque "
                                "atual\" = coalesce(\"Estoque atual\", 0) - ? WHERE \"Código da peça\" = ?");
            Comando proximoPag(db, "SELECT coalesce(max(\"Int~lan\"), 0) + 1 FROM \"Pagamentos\"");
            Comando inserePag(db, "INSERT INTO \"Pagamentos\" (\"Código da os\", \"Descrição da forma\", \"Data "
                                  "vencimento\", \"Valor\", \"Seq\", \"Int~lan\") VALUES (?, 'BOLETO', ?, ?, ?, ?)");
            // The series reads the order's customer, entry date and net total, and whether the form
            // makes receivables; each receivable's link key is looked up before it is written.
            Comando cabecalho(
                db, "SELECT \"Código do cliente\", \"Nome do cliente\", \"Data entrada\", \"Valor total "
                    "liq\" FROM \"Ordem de serviço\" WHERE \"Código da os\" = ?");
            Comando forma(
                db, "SELECT \"Gerar conta a receber\" FROM \"Formas de pagamento\" WHERE \"Descrição da "
                    "forma\" = ?");
            Comando achaReceber(db, "SELECT 1 FROM \"Contas a receber\" WHERE \"Cod~lan\" = ?");
            Comando insereReceber(
                db, "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Número conta "
                    "receber\", \"Situação da conta\", \"Código do cliente\", \"Nome do cliente\", "
                    "\"Descrição da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", \"Dívida "
                    "da conta\", \"Cod~lan\") VALUES (?, ?, 'ABERTO', ?, ?, "
                    "'O.S. Nº 00000001', '2024-01-31 00:00:00', ?, ?, ?, ?)");
            const QByteArray os = kOS.toUtf8();
            for (int i = 1; i <= kItens; ++i) {
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                const QByteArray cod = Peca(i).toUtf8();
                proximoItem.Passo();
                const qint64 intLan = sqlite3_column_int64(proximoItem.st, 0);
                proximoItem.Fim();
                insereItem.T(1, os).I(2, i).T(3, cod).D(4, 1.5).D(5, 12.5).I(6, intLan).Passo();
                insereItem.Fim();
                peca.T(1, cod).Passo();
                const QByteArray desc = reinterpret_cast<const char*>(sqlite3_column_text(peca.st, 1));
                peca.Fim();
                parametros.Passo();
                parametros.Fim();
                const QByteArray chave = QStringLiteral("571-%1-001-000").arg(intLan, 8, 10, QLatin1Char('0')).toUtf8();
                achaMov.T(1, chave).Passo();
                achaMov.Fim();
                Avanca(leContador, contador, criaContador, "Movimentação do estoque", "Id", " ");
                insereMov.I(1, i).T(2, chave).T(3, "O.S. Nº: " + os).T(4, cod).D(5, 1.5).Passo();
                insereMov.Fim();
                ordem.T(1, os).Passo();
                ordem.Fim();
                alteraItem.T(1, desc).D(2, 17.81).T(3, "2024-01-31 00:00:00").T(4, os).I(5, i).Passo();
                alteraItem.Fim();
                totais.D(1, 18.75).D(2, 18.75).T(3, os).Passo();
                totais.Fim();
                total.T(1, os).Passo();
                total.Fim();
                liquido.D(1, 17.81).T(2, os).Passo();
                liquido.Fim();
                estoque.D(1, 1.5).D(2, 1.5).T(3, cod).Passo();
                estoque.Fim();
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            }
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            cabecalho.T(1, os).Passo();
            const auto texto = [&](int c) {
                return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(cabecalho.st, c)),
                                  sqlite3_column_bytes(cabecalho.st, c));
            };
            const QByteArray cliente = texto(0), nome = texto(1);
            benchmark::DoNotOptimize(sqlite3_column_text(cabecalho.st, 2));
            benchmark::DoNotOptimize(sqlite3_column_double(cabecalho.st, 3));
            cabecalho.Fim();
            forma.T(1, "BOLETO").Passo();
            benchmark::DoNotOptimize(sqlite3_column_int(forma.st, 0));
            forma.Fim();
            for (int k = 1; k <= kParcelas; ++k) {
                Avanca(leContador, contador, criaContador, "Pagamentos", "Seq", os);
                proximoPag.Passo();
                const qint64 intLan = sqlite3_column_int64(proximoPag.st, 0);
                proximoPag.Fim();
                inserePag.T(1, os).T(2, "2024-02-29 00:00:00").D(3, 148.44).I(4, k).I(5, intLan).Passo();
                inserePag.Fim();
                const QByteArray chave = QStringLiteral("600-%1-001-000").arg(intLan, 8, 10, QLatin1Char('0')).toUtf8();
                achaReceber.T(1, chave).Passo();
                achaReceber.Fim();
                Avanca(leContador, contador, criaContador, "Contas a receber", "Código conta receber", " ");
                insereReceber.T(1, QByteArray::number(k).rightJustified(8, '0'))
                    .T(2, os + "/0" + QByteArray::number(k))
                    .T(3, cliente)
                    .T(4, nome)
                    .T(5, "2024-02-29 00:00:00")
                    .D(6, 148.44)
                    .D(7, 148.44)
                    .T(8, chave)
                    .Passo();
                insereReceber.Fim();
            }
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            for (const Comando* c :
                 {&proximoItem, &insereItem,   &peca,         &parametros, &achaMov,    &leContador,
                  &contador,    &criaContador, &insereMov,    &ordem,      &alteraItem, &totais,
                  &total,       &liquido,      &estoque,      &proximoPag, &inserePag,  &cabecalho,
                  &forma,       &achaReceber,  &insereReceber})
                if (!c->falha.isEmpty()) estado.SkipWithError(c->falha.constData());
        }
    }
    estado.SetItemsProcessed(estado.iterations() * (kItens + kParcelas));
}

} // namespace

BENCHMARK(OrdemRegras)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(OrdemSqlite3)->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("OrdemRegras"), QStringLiteral("OrdemSqlite3")}});
    benchmark::Shutdown();
    return r;
}
