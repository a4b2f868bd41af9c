// Opening the data grid over a 1,000,000-row table to its first painted page and paging down
// 100 pages, against QTableView over QSqlQueryModel on the same table and the same
// connection, in one run; both painted offscreen at the same size. The ratio (grid time over
// table time) is printed at the end: the grid must not be slower (ratio <= 1.0).
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

#include "ConexaoAplicacao.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Ambiente.h"
#include "GConnection.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "StringConexao.h"
#include "Twips.h"

namespace {

using namespace zorv;

constexpr int kLinhas = 1000000;
constexpr int kPaginas = 100;
constexpr int kLargura = 800;
constexpr int kAltura = 600;

// The grid's statement in the program's dialect, and the same table for the item view.
const QString kGrade = QStringLiteral("SELECT * FROM [Movimentação do estoque]");
const QString kTabela = QStringLiteral("SELECT * FROM \"Movimentação do estoque\"");

class Banco {
public:
    Banco() {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ctx().g_dir_app = pasta_.path() + QLatin1Char('/');
        ctx().ArquivoEstrutura = QStringLiteral(ZORV_XML_CONSTRUIDO);
        banco_ = conexao_.Add(QStringLiteral("DADOS"));
        banco_->SetDataBaseType(BANCO_SQLITE);
        banco_->SetDataBaseDir(pasta_.path());
        banco_->SetDataBaseName(QStringLiteral("DADOS.db"));
        banco_->SetStringConnection(ModeloConexaoSQLite());
        banco_->OpenConnection(true);
        banco_->Execute(
            QStringLiteral("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Cod~lan\", \"Tipo movimento\", "
                           "\"Descrição\", \"Data\", \"Código da peça\", \"Quantidade\", \"Saldo anterior\", \"Saldo\") "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "SELECT i, 'ES-' || printf('%08d', i) || '-001-000', 'ENTRADA', 'PEÇA ' || i, "
                           "'2013-05-31 10:00:00', printf('%08d', i % 500), 1.5, i, i + 1.5 FROM n")
                .arg(kLinhas),
            true);
        DefineConexaoAplicacao(&conexao_);
    }
    ~Banco() {
        DefineConexaoAplicacao(nullptr);
        conexao_.Clear();
    }
    GDataBase& Dados() { return *banco_; }

private:
    QTemporaryDir pasta_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
};

Banco* g_banco = nullptr;

Banco& Dados() {
    return *g_banco;
}

double g_tempoGrade = 0;
double g_tempoTabela = 0;

// Pages down by the vertical scroll bar and paints what shows, as the user's Page Down does.
void Pagina(QScrollBar* barra, QWidget* area) {
    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    area->repaint();
}

void Grade(benchmark::State& estado) {
    Dados();
    for (auto _ : estado) {
        QWidget janela;
        janela.resize(kLargura, kAltura);
        GListV grade(&janela);
        grade.setGeometry(0, 0, kLargura, kAltura);
        janela.show();
        grade.layout()->activate();
        // Exposed before the clock matters, so that repaint() really paints.
        QApplication::processEvents();
        // The browse window's large queries arrive in the background (cursor type 4).
        grade.OpenRecordSet(kGrade, 4);
        grade.Lista()->viewport()->repaint();
        for (int p = 0; p < kPaginas; ++p) Pagina(grade.Lista()->BarraVertical(), grade.Lista()->viewport());
        benchmark::DoNotOptimize(grade.Lista()->TopRow());
        if (grade.Lista()->TopRow() < kPaginas) estado.SkipWithError("a grade não paginou");
    }
}

void Tabela(benchmark::State& estado) {
    GDataBase& banco = Dados().Dados();
    for (auto _ : estado) {
        QWidget janela;
        janela.resize(kLargura, kAltura);
        QTableView tabela(&janela);
        tabela.setGeometry(0, 0, kLargura, kAltura);
        QSqlQueryModel modelo;
        tabela.setModel(&modelo);
        janela.show();
        QApplication::processEvents();
        modelo.setQuery(QSqlQuery(kTabela, banco.Connection()));
        tabela.viewport()->repaint();
        for (int p = 0; p < kPaginas; ++p) Pagina(tabela.verticalScrollBar(), tabela.viewport());
        benchmark::DoNotOptimize(tabela.rowAt(0));
        if (tabela.rowAt(0) < kPaginas) estado.SkipWithError("a tabela não paginou");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FixaRegional(QStringLiteral(","), OrdemData::DMY);
    FixaTwipsPorPixel(15);
    benchmark::RegisterBenchmark("GListV_abre_e_pagina_100", Grade)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QTableView_QSqlQueryModel_abre_e_pagina_100", Tabela)->Unit(benchmark::kMillisecond);

    // Each run's mean time, kept for the ratio.
    class Relato : public benchmark::ConsoleReporter {
    public:
        void ReportRuns(const std::vector<Run>& runs) override {
            for (const Run& r : runs) {
                if (r.error_occurred || r.iterations == 0) continue;
                const double t = r.real_accumulated_time / double(r.iterations);
                if (r.benchmark_name().rfind("GListV", 0) == 0) g_tempoGrade = t;
                else g_tempoTabela = t;
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } relato;
    benchmark::Initialize(&argc, argv);
    {
        Banco banco;
        g_banco = &banco;
        benchmark::RunSpecifiedBenchmarks(&relato);
        g_banco = nullptr;
    }
    benchmark::Shutdown();
    if (g_tempoGrade > 0 && g_tempoTabela > 0)
        std::printf("razão GListV / QTableView: %.3f (%.1f ms / %.1f ms)\n", g_tempoGrade / g_tempoTabela,
                    g_tempoGrade * 1000, g_tempoTabela * 1000);
    return 0;
}
