// A stored query over a 100,000-row table run as the list of queries runs it: the statement
// checked, its results window opened on the check's read-only connection (under the query
// tools' role, in a READ ONLY transaction, on PostgreSQL) and taken to its last row; against
// QTableView over QSqlQueryModel on the same statement, on the station's connection, fetched
// to its last row and scrolled there. Both painted offscreen at the same size, on SQLite and on
// PostgreSQL (the server of ZORV_PG_SOCKET, or a private one, as the tests start theirs). The
// ratio (ours over the model) must stay at most 1.5.
#include <QApplication>
#include <QLayout>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

#include "AplicacaoBench.h"
#include "TabelaModeloBench.h"
#include "Ambiente.h"
#include "BancoBench.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "GDataBase.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "RelatorBench.h"
#include "Twips.h"
#include "VerificaConsulta.h"
#include "frmBrowse.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 100000;
constexpr int kLargura = 800;
constexpr int kAltura = 600;

// The stored statement, as the query builder writes it.
const QString kArmazenada = QStringLiteral("SELECT * FROM [Movimentação do estoque]");

BancosMovimentos g_bancos(kLinhas);

BancoBench* Banco(bool pg, benchmark::State& estado) {
    return pg ? g_bancos.PostgreSQL(estado) : &g_bancos.SQLite();
}

// One run of the stored query through its results window, to its last row.
bool RodaConsulta(const std::shared_ptr<VerificaConsulta>& verifica) {
    if (!verifica->Verifica(kArmazenada).Aceita) return false;
    ctx().g_query_atual = kArmazenada;
    frmBrowse janela;
    janela.resize(kLargura, kAltura);
    janela.grdBrowse()->SetLeitura(verifica);
    janela.vgTitConsulta = QStringLiteral("Movimentos");
    janela.Carrega();
    janela.show();
    QApplication::processEvents();
    // The rows come in between events, as the user waits for them; then to the last one.
    for (GRecordSet* rs = janela.grdBrowse()->RecordSet(); rs && !rs->AsyncComplete();)
        QApplication::processEvents();
    janela.grdBrowse()->SelectLastItem();
    janela.grdBrowse()->Lista()->viewport()->repaint();
    return janela.grdBrowse()->ListCount() == kLinhas;
}

void Consulta(benchmark::State& estado, bool pg) {
    BancoBench* b = Banco(pg, estado);
    if (!b) return;
    DefineConexaoAplicacao(&b->Conexao());
    // The list of queries holds its check, and its connection, before any run; a first run
    // outside the clock reads the fonts and warms the server, as for the peer.
    auto verifica = std::make_shared<VerificaConsulta>(b->Dados(), [](const QString&) { return true; });
    RodaConsulta(verifica);
    for (auto _ : estado)
        if (!RodaConsulta(verifica)) {
            estado.SkipWithError("a janela não chegou ao fim");
            break;
        }
    DefineConexaoAplicacao(nullptr);
}

// One run of the same statement through QSqlQueryModel in a table view, to its last row.
bool RodaModelo(GDataBase& banco, const QString& sql) {
    TabelaModeloBench t(kLargura, kAltura, sql, banco.Connection());
    while (t.modelo.canFetchMore())
        t.modelo.fetchMore();
    t.tabela.scrollToBottom();
    t.tabela.viewport()->repaint();
    return t.modelo.rowCount() == kLinhas;
}

void Modelo(benchmark::State& estado, bool pg) {
    BancoBench* b = Banco(pg, estado);
    if (!b) return;
    const QString sql = b->Dados().TrataSQL(kArmazenada);
    RodaModelo(b->Dados(), sql);
    for (auto _ : estado)
        if (!RodaModelo(b->Dados(), sql)) {
            estado.SkipWithError("o modelo não chegou ao fim");
            break;
        }
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // The window reads its texts from the built ZORV.RES.
    ctx().ArquivoRecursos = QCoreApplication::applicationDirPath() + QStringLiteral("/../out/ZORV.RES");
    AbreArquivoRecursos();
    for (const bool pg : {false, true}) {
        const QString motor = pg ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("ConsultaArmazenada_") + motor),
                                     [pg](benchmark::State& e) { Consulta(e, pg); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
        benchmark::RegisterBenchmark(qPrintable(QStringLiteral("QSqlQueryModel_") + motor),
                                     [pg](benchmark::State& e) { Modelo(e, pg); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2);
    }
    benchmark::Initialize(&argc, argv);
    int r;
    {
        RelatorBench relator;
        r = relator.Executa(
            {{QStringLiteral("ConsultaArmazenada_SQLite"), QStringLiteral("QSqlQueryModel_SQLite")},
             {QStringLiteral("ConsultaArmazenada_PostgreSQL"), QStringLiteral("QSqlQueryModel_PostgreSQL")}});
    }
    g_bancos.Solta();
    benchmark::Shutdown();
    return r;
}
