// Opening the data grid over a 1,000,000-row table to its first painted page and paging down
// 100 pages, against QTableView over QSqlQueryModel on the same table and the same
// connection, in one run; both painted offscreen at the same size, the table with the grid's
// columns, column widths and row height, so that both page past the same rows and paint the
// same cells. The ratio (grid time over table time) is printed at the end: the grid must not be
// slower (ratio <= 1.0).
#include <QApplication>
#include <QHeaderView>
#include <QLayout>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

#include "AplicacaoBench.h"
#include "TabelaModeloBench.h"
#include "ConexaoAplicacao.h"
#include "Ambiente.h"
#include "BancoBench.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "RelatorBench.h"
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

// The table filled once, and the program-wide connection the grid opens through.
class Banco {
public:
    Banco() : banco_(BancoBench::SQLite()) {
        banco_->PreencheMovimentos(kLinhas);
        DefineConexaoAplicacao(&banco_->Conexao());
    }
    ~Banco() {
        DefineConexaoAplicacao(nullptr);
    }
    GDataBase& Dados() { return banco_->Dados(); }

private:
    std::unique_ptr<BancoBench> banco_;
};

Banco* g_banco = nullptr;

Banco& Dados() {
    return *g_banco;
}

// Pages down by the vertical scroll bar and paints what shows, as the user's Page Down does.
void Pagina(QScrollBar* barra, QWidget* area) {
    barra->triggerAction(QAbstractSlider::SliderPageStepAdd);
    area->repaint();
}

// How the grid lays its page out: its row height and its shown columns (field and width in
// pixels) in display order.
struct Arranjo {
    int altura = 0;
    QList<std::pair<QString, int>> colunas;
};

// The grid in a shown window of the benchmark's size, its statement open.
struct GradeAberta {
    QWidget janela;
    GListV grade{&janela};

    GradeAberta() {
        janela.resize(kLargura, kAltura);
        grade.setGeometry(0, 0, kLargura, kAltura);
        janela.show();
        grade.layout()->activate();
        // Exposed before the clock matters, so that repaint() really paints.
        QApplication::processEvents();
        // The browse window's large queries arrive in the background (cursor type 4).
        grade.OpenRecordSet(kGrade, 4);
    }
};

// Read once from a grid opened as the timed one opens it, outside the clock.
Arranjo ArranjoDaGrade() {
    GradeAberta aberta;
    GListV& grade = aberta.grade;
    GListVLista* lista = grade.Lista();
    Arranjo a;
    a.altura = lista->AlturaLinhaPx();
    QList<int> ordem;
    for (int c = 1; c <= grade.ColumnCount(); ++c)
        if (lista->ColunaVisivel(c)) ordem.append(c);
    std::stable_sort(ordem.begin(), ordem.end(), [&grade](int x, int y) {
        return grade.EstadoColuna(x).Position < grade.EstadoColuna(y).Position;
    });
    for (int c : ordem)
        a.colunas.append({grade.Coluna(c).Nome, qRound(double(lista->ColumnWidth(c)) / TwipsPorPixelX())});
    return a;
}

// The table shows the grid's columns in its order and widths, one line per row of its height.
void AplicaArranjo(QTableView& tabela, const QSqlRecord& campos, const Arranjo& a) {
    QHeaderView* linhas = tabela.verticalHeader();
    linhas->setMinimumSectionSize(std::min(linhas->minimumSectionSize(), a.altura));
    linhas->setDefaultSectionSize(a.altura);
    tabela.setWordWrap(false);
    QHeaderView* colunas = tabela.horizontalHeader();
    for (int i = 0; i < campos.count(); ++i)
        tabela.setColumnHidden(i, true);
    for (int k = 0; k < a.colunas.size(); ++k) {
        const int i = campos.indexOf(a.colunas[k].first);
        if (i < 0) continue;
        tabela.setColumnHidden(i, false);
        colunas->moveSection(colunas->visualIndex(i), k);
        tabela.setColumnWidth(i, a.colunas[k].second);
    }
}

void Grade(benchmark::State& estado) {
    Dados();
    qint64 linhas = 0;
    for (auto _ : estado) {
        GradeAberta aberta;
        GListV& grade = aberta.grade;
        grade.Lista()->viewport()->repaint();
        for (int p = 0; p < kPaginas; ++p)
            Pagina(grade.Lista()->BarraVertical(), grade.Lista()->viewport());
        benchmark::DoNotOptimize(grade.Lista()->TopRow());
        if (grade.Lista()->TopRow() < kPaginas) estado.SkipWithError("a grade não paginou");
        linhas += grade.Lista()->TopRow();
    }
    // The rows paged past.
    estado.SetItemsProcessed(linhas);
}

void Tabela(benchmark::State& estado) {
    GDataBase& banco = Dados().Dados();
    static const Arranjo arranjo = ArranjoDaGrade();
    if (arranjo.colunas.isEmpty()) estado.SkipWithError("a grade não mostrou colunas");
    qint64 linhas = 0;
    for (auto _ : estado) {
        TabelaModeloBench t(kLargura, kAltura, kTabela, banco.Connection());
        QTableView& tabela = t.tabela;
        AplicaArranjo(tabela, t.modelo.record(), arranjo);
        tabela.viewport()->repaint();
        for (int p = 0; p < kPaginas; ++p)
            Pagina(tabela.verticalScrollBar(), tabela.viewport());
        benchmark::DoNotOptimize(tabela.rowAt(0));
        if (tabela.rowAt(0) < kPaginas) estado.SkipWithError("a tabela não paginou");
        linhas += tabela.rowAt(0);
    }
    estado.SetItemsProcessed(linhas);
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    benchmark::RegisterBenchmark("GListV_abre_e_pagina_100", Grade)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("QTableView_QSqlQueryModel_abre_e_pagina_100", Tabela)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    int r;
    {
        Banco banco;
        g_banco = &banco;
        RelatorBench relator;
        r = relator.Executa({{QStringLiteral("GListV_abre_e_pagina_100"),
                              QStringLiteral("QTableView_QSqlQueryModel_abre_e_pagina_100")}});
        g_banco = nullptr;
    }
    benchmark::Shutdown();
    return r;
}
