// The entries-by-period listing over 36,999 "Nota de entrada" rows of one month (1,000 pages),
// on DADOS.db made from ZORV.XML: printed whole to a PDF QPrinter through its window and the
// report template, against the same statement read through the sqlite3 C interface and the
// same texts (formatted with QLocale), rules and fonts drawn by QPainter at the same millimetre
// positions; and the preview drawing page 1,000 against page 1, each from its own index entry
// after a run that indexed every page; and the sales by group over 20,000 items and 5,000
// catalogue rows, opened and run to its end, against its joined statement alone.
#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "Ambiente.h"
#include "BancoBench.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RelatorBench.h"
#include "ReportEngine.h"
#include "Twips.h"
#include "frmRel00614.h"
#include "frmRel00623.h"

namespace {

using namespace zorv;

constexpr int kNotas = 36999; // 37 a page: 1,000 pages, the closing line on the last
std::unique_ptr<BancoBench> g_banco;

void PreencheNotas() {
    sqlite3* db = g_banco->AbreSqlite3();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", \"Nº da nota\", "
        "\"Nome fantasia/nome\", \"Data\", \"Total dos produtos\", \"Total desconto\", \"Total da nota\") "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &st, nullptr);
    for (int i = 1; i <= kNotas; ++i) {
        const QByteArray codigo = QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nota = QByteArray::number(100000 + i);
        const QByteArray nome = QStringLiteral("DISTRIBUIDORA DE PEÇAS %1").arg(i % 50).toUtf8();
        const QByteArray data =
            QStringLiteral("2026-02-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(st, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, "00000007", -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 3, nota.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, nome.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, data.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 6, i * 1.25);
        sqlite3_bind_double(st, 7, i % 7);
        sqlite3_bind_double(st, 8, i * 1.25 - i % 7);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// 5,000 catalogue rows in 20 groups and 20,000 items of February 2026 on one order.
void PreencheItens() {
    sqlite3* db = g_banco->AbreSqlite3();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Data entrada\") VALUES ('99999999', "
                 "'2025-01-01 00:00:00')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* peca = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Grupo\") VALUES (?, ?, ?)",
        -1, &peca, nullptr);
    for (int p = 1; p <= 5000; ++p) {
        const QByteArray codigo = QStringLiteral("%1").arg(p, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descricao = QStringLiteral("PEÇA %1").arg(p).toUtf8();
        const QByteArray grupo = QStringLiteral("GRUPO %1").arg(p % 20).toUtf8();
        sqlite3_bind_text(peca, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(peca, 2, descricao.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(peca, 3, grupo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(peca);
        sqlite3_reset(peca);
    }
    sqlite3_finalize(peca);
    sqlite3_stmt* item = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", \"Descrição\", "
        "\"Quantidade\", \"Subtotal\", \"Data entrada\") VALUES ('99999999', ?, ?, ?, ?, ?, ?)",
        -1, &item, nullptr);
    for (int i = 1; i <= 20000; ++i) {
        const QByteArray codigo = QStringLiteral("%1").arg(1 + i % 5000, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descricao = QStringLiteral("ITEM %1").arg(i / 3).toUtf8();
        const QByteArray data =
            QStringLiteral("2026-02-%1 00:00:00").arg(1 + i % 28, 2, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_int(item, 1, i);
        sqlite3_bind_text(item, 2, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(item, 3, descricao.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(item, 4, 1 + i % 4);
        sqlite3_bind_double(item, 5, i * 0.5);
        sqlite3_bind_text(item, 6, data.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(item);
        sqlite3_reset(item);
    }
    sqlite3_finalize(item);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// "Movimento de vendas p/grupo" opened and run through every item (the preview's last page),
// against the joined statement stepped through the sqlite3 C interface.
void MovimentoPorGrupo(benchmark::State& estado) {
    for (auto _ : estado) {
        frmRel00623 f;
        f.CampoData(RelatorioPeriodo::CpInicial)->SetText(QStringLiteral("01/02/2026"));
        f.CampoData(RelatorioPeriodo::CpFinal)->SetText(QStringLiteral("28/02/2026"));
        f.botOk_Click();
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    }
}

void Sqlite3JuncaoItens(benchmark::State& estado) {
    for (auto _ : estado) {
        sqlite3* db = g_banco->AbreSqlite3(true);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT i.\"Código da peça\", i.\"Descrição\", p.\"Grupo\", i.\"Quantidade\", i.\"Subtotal\", "
            "i.\"Data entrada\" FROM \"Itens da os\" i INNER JOIN \"Peças ou serviços\" p ON "
            "i.\"Código da peça\" = p.\"Código da peça\" WHERE i.\"Data entrada\" >= '2026-02-01 "
            "00:00:00' AND i.\"Data entrada\" <= '2026-02-28 00:00:00' ORDER BY p.\"Grupo\", "
            "i.\"Descrição\"",
            -1, &st, nullptr);
        double soma = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            soma += sqlite3_column_double(st, 4);
        benchmark::DoNotOptimize(soma);
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

// The window with the period typed in, as its fields take it.
std::unique_ptr<frmRel00614> Janela() {
    auto f = std::make_unique<frmRel00614>();
    f->CampoData(RelatorioPeriodo::CpInicial)->SetText(QStringLiteral("01/02/2026"));
    f->CampoData(RelatorioPeriodo::CpFinal)->SetText(QStringLiteral("28/02/2026"));
    return f;
}

void NossoPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    QPrinter& printer = ImpressoraPrograma();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("nosso.pdf")));
    for (auto _ : estado) {
        auto f = Janela();
        f->opcFrame0Cp[DestImpressora]->click();
        f->botOk_Click();
    }
}

// The peer: the same rows, texts, rules and fonts straight through QPainter.
struct Texto {
    double x, y;
    bool negrito, direita;
    QString texto;
    double tamanho = 8.25;
    const char* fonte = "MS Sans Serif";
};

void DesenhaTexto(QPainter& p, double tp, const Texto& t) {
    FonteSaida fs;
    fs.nome = QString::fromLatin1(t.fonte);
    fs.tamanho = t.tamanho;
    fs.negrito = t.negrito;
    fs.peso = t.negrito ? 700 : 400;
    const QFont f = fs.ParaQFont();
    p.setFont(f);
    const QFontMetricsF fm(f, p.device());
    double x = t.x * 56.7 / tp;
    if (t.direita) x -= fm.horizontalAdvance(t.texto);
    p.drawText(QPointF(x, t.y * 56.7 / tp + fm.ascent()), t.texto);
}

void Regua(QPainter& p, double tp, double x1, double y1, double x2, double y2) {
    p.fillRect(QRectF(QPointF(x1 * 56.7 / tp, y1 * 56.7 / tp), QPointF(x2 * 56.7 / tp, y2 * 56.7 / tp + 1)),
               Qt::black);
}

void QPainterSqlite3Pdf(benchmark::State& estado) {
    QTemporaryDir dir;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (auto _ : estado) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("par.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setFullPage(true);
        QPainter p(&printer);
        const double tp = 1440.0 / printer.logicalDpiX();
        sqlite3* db = g_banco->AbreSqlite3(true);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT * FROM \"Nota de entrada\" WHERE (\"Data\" >= '2026-02-01 00:00:00') AND \"Data\" <= "
            "'2026-02-28 00:00:00'",
            -1, &st, nullptr);
        const int cols = sqlite3_column_count(st);
        auto coluna = [&](const char* nome) {
            for (int c = 0; c < cols; ++c)
                if (QString::fromUtf8(sqlite3_column_name(st, c)) == QString::fromUtf8(nome)) return c;
            return -1;
        };
        const int cCodigo = coluna("Código da entrada"), cForn = coluna("Código do fornecedor"),
                  cNota = coluna("Nº da nota"), cNome = coluna("Nome fantasia/nome"), cData = coluna("Data"),
                  cProd = coluna("Total dos produtos"), cDesc = coluna("Total desconto"),
                  cTotal = coluna("Total da nota");
        double y = 196, sp = 0, sd = 0, st_ = 0;
        int pagina = 0, n = 0;
        auto cabecalho = [&] {
            if (pagina++) printer.newPage();
            const Texto fixos[] = {
                {4.23, 22.22, true, false, QStringLiteral("Cód. da entrada")},
                {55.02, 22.22, true, false, QStringLiteral("Cód. fornecedor")},
                {32.8, 22.22, true, false, QStringLiteral("Nº da nota")},
                {90.47, 22.22, true, false, QStringLiteral("Nome fantasia/Nome")},
                {171.42, 22.22, true, false, QStringLiteral("Data")},
                {223.12, 22.22, true, true, QStringLiteral("Total dos produtos")},
                {247.8, 22.22, true, true, QStringLiteral("Total desconto")},
                {275.43, 22.22, true, true, QStringLiteral("Total da nota")},
                {270.31, 4.23, false, true, QStringLiteral("Página:")},
                {277.99, 4.23, false, true, QString::number(pagina)},
                {254, 9.52, false, false, hoje},
                {270.89, 9.52, false, false, QStringLiteral("09:30")},
                {4.23, 10.58, true, false, QStringLiteral("Entradas por período"), 15.75, "Times New Roman"},
                {91, 11.64, true, false, QStringLiteral("Período de"), 9.75},
                {113.22, 11.64, true, false, QStringLiteral("01/02/2026"), 9.75},
                {135.44, 11.64, true, false, QStringLiteral("a"), 9.75},
                {139.68, 11.64, true, false, QStringLiteral("28/02/2026"), 9.75},
            };
            for (const Texto& t : fixos)
                DesenhaTexto(p, tp, t);
            Regua(p, tp, 0, 19.57, 286.8, 19.84);
            Regua(p, tp, 0, 26.89, 286.8, 27.16);
            y = 29.62;
        };
        auto texto = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (pagina == 0 || y > 196 - 3.43) cabecalho();
            const double prod = sqlite3_column_double(st, cProd), desc = sqlite3_column_double(st, cDesc),
                         total = sqlite3_column_double(st, cTotal);
            sp += prod;
            sd += desc;
            st_ += total;
            ++n;
            const QDate data = QDate::fromString(texto(cData).left(10), Qt::ISODate);
            const Texto linha[] = {
                {4.23, y, false, false, texto(cCodigo)},
                {55.02, y, false, false, texto(cForn)},
                {32.8, y, false, false, texto(cNota)},
                {90.47, y, false, false, texto(cNome)},
                {171.42, y, false, false, br.toString(data, QStringLiteral("dd/MM/yyyy"))},
                {223.17, y, false, true, br.toString(prod, 'f', 2)},
                {247.51, y, false, true, br.toString(desc, 'f', 2)},
                {275.02, y, false, true, br.toString(total, 'f', 2)},
            };
            for (const Texto& t : linha)
                DesenhaTexto(p, tp, t);
            y += 4.43;
        }
        y -= 1;
        if (y > 196 - 6.08) cabecalho();
        y += 2.38;
        Regua(p, tp, -0.5, y, 286.8, y);
        const Texto fecho[] = {
            {184.12, y + 2.64, true, false, QStringLiteral("Total =>")},
            {4.23, y + 2.64, true, false, QStringLiteral("Quantidade de registros:")},
            {223.28, y + 2.64, true, true, br.toString(sp, 'f', 2)},
            {247.61, y + 2.64, true, true, br.toString(sd, 'f', 2)},
            {275.13, y + 2.64, true, true, br.toString(st_, 'f', 2)},
            {43.38, y + 2.64, true, false, br.toString(n)},
        };
        for (const Texto& t : fecho)
            DesenhaTexto(p, tp, t);
        sqlite3_finalize(st);
        sqlite3_close(db);
        p.end();
    }
}

// The preview after a run that went to the last page (every page indexed).
std::unique_ptr<frmRel00614> g_previa;

void PaginaSozinha(benchmark::State& estado, int pagina) {
    if (!g_previa) {
        g_previa = Janela();
        g_previa->botOk_Click();
        g_previa->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    }
    for (auto _ : estado) {
        g_previa->ProssegueExecucao(SaidaRelatorio::Pagina, pagina);
        if (g_previa->vgFP()->vgContaPg != pagina) estado.SkipWithError("a página não foi desenhada");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FixaRegional(QStringLiteral(","), OrdemData::DMY);
    FixaTwipsPorPixel(15);
    MotorRelatorio(); // the font substitutions, for both sides
    g_banco = BancoBench::SQLite();
    // The windows' captions come from the built resource file beside the program.
    ctx().ArquivoRecursos = QCoreApplication::applicationDirPath() + QStringLiteral("/../out/ZORV.RES");
    AbreArquivoRecursos();
    PreencheNotas();
    PreencheItens();
    DefineConexaoAplicacao(&g_banco->Conexao());
    benchmark::RegisterBenchmark("EntradasPorPeriodo_pdf_1000_paginas", NossoPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("QPainterSqlite3_pdf_1000_paginas", QPainterSqlite3Pdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Pagina1000_sozinha", [](benchmark::State& e) { PaginaSozinha(e, 1000); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("Pagina1_sozinha", [](benchmark::State& e) { PaginaSozinha(e, 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("MovimentoPorGrupo_20000_itens", MovimentoPorGrupo)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("Sqlite3_juncao_20000_itens", Sqlite3JuncaoItens)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa(
        {{QStringLiteral("EntradasPorPeriodo_pdf_1000_paginas"),
          QStringLiteral("QPainterSqlite3_pdf_1000_paginas")},
         {QStringLiteral("Pagina1000_sozinha"), QStringLiteral("Pagina1_sozinha")},
         {QStringLiteral("MovimentoPorGrupo_20000_itens"), QStringLiteral("Sqlite3_juncao_20000_itens")}});
    benchmark::Shutdown();
    g_previa.reset();
    DefineConexaoAplicacao(nullptr);
    g_banco.reset();
    return r;
}
