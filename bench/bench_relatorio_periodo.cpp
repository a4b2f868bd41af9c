// The entries-by-period listing over 36,999 "Nota de entrada" rows of one month (1,000 pages),
// on DADOS.db made from ZORV.XML: printed whole to a PDF QPrinter through its window and the
// report template, against the same statement read through the sqlite3 C interface and the
// same texts (formatted with QLocale), rules and fonts drawn by QPainter at the same millimetre
// positions; and the preview drawing page 1,000 against page 1, each from its own index entry
// after a run that indexed every page. Then the sales by group over 20,000 items and 5,000
// catalogue rows on SQLite and on PostgreSQL (the server of ZORV_PG_SOCKET, or a private one
// started for the run), and over 200,000 items on SQLite: opened to the preview's first page
// against its joined statement read through the engine's C interface; and printed whole to a
// PDF against the same statement read with one prepared statement and its groups, lines and
// totals drawn by QPainter into a PDF.
#include <QApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "AplicacaoBench.h"
#include "Ambiente.h"
#include "BancoBench.h"
#include "CaixasBench.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GDataBase.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RelatorBench.h"
#include "ReportEngine.h"
#include "Twips.h"
#include "frmRel00614.h"
#include "frmRel00623.h"

namespace {

using namespace zorv;

// PreencheNotas numbers the rows 1 to kNotas, so the last page carries 36 rows and the closing
// line.
constexpr int kNotas = 36999; // 37 a page: 1,000 pages, the closing line on the last

// The SQLite database for the period listing and the 20,000-item sales. main creates it and resets
// it last but one.
std::unique_ptr<BancoBench> g_banco;
// Created at the first PostgreSQL() call. It is kept even when it yields no socket, so the reason
// stays available to Banco().
std::unique_ptr<ServidorPgBench> g_servidor;
// Stays null when the server has no socket. Every PostgreSQL benchmark then skips.
std::unique_ptr<BancoBench> g_postgresql;
// Every box is answered and kept: a run that said something did not measure its listing.
std::unique_ptr<CaixasBench> g_caixas;

// Gathers the box texts collected so far. If there are any, it skips the benchmark with them
// joined by " | " (boxes "A" and "B" give "A | B") and returns true.
bool Falhou(benchmark::State& estado) {
    const QStringList textos = g_caixas->Colhe();
    if (textos.isEmpty()) return false;
    estado.SkipWithError(qPrintable(textos.join(QStringLiteral(" | "))));
    return true;
}

// A fixture statement that fails ends the program: over an empty table the listing would
// only say that it has no data.
void Preenche(BancoBench& banco, const QString& sql) {
    try {
        banco.Dados().Execute(sql, true);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "preparação da base (%s): %s\n%s\n", qPrintable(banco.Pasta()), e.what(),
                     qPrintable(sql));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

// Any database other than the PostgreSQL one counts as SQLite, so the 200,000-item database does
// too.
bool EhSQLite(BancoBench& banco) {
    return &banco != g_postgresql.get();
}

// The whole numbers from `de` to `ate` as the rows n(i) of SQLite's SELECT that follows.
QString SerieSQLite(int de, int ate) {
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
        .arg(de)
        .arg(ate);
}

// The incoming invoices of February 2026 (SQLite only: the PDF pairs run there).
void PreencheNotas(BancoBench& banco) {
    Preenche(
        banco,
        QStringLiteral("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", "
                       "\"Nº da nota\", \"Nome fantasia/nome\", \"Data\", \"Total dos produtos\", "
                       "\"Total desconto\", \"Total da nota\") ") +
            SerieSQLite(1, kNotas) +
            QStringLiteral(
                "SELECT printf('%08d', i), '0000007', CAST(100000 + i AS TEXT), "
                "'DISTRIBUIDORA DE PEÇAS ' || (i % 50), printf('2026-02-%02d 00:00:00', 1 + i % 28), "
                "i * 1.25, i % 7, i * 1.25 - i % 7 FROM n"));
}

// 5,000 catalogue rows in 20 groups and `itens` items of February 2026, 999 to an order.
void PreencheItens(BancoBench& banco, int itens = 20000) {
    const QString ordens =
        QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Data entrada\") ");
    const QString pecas =
        QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Grupo\") ");
    const QString linhas =
        QStringLiteral("INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", "
                       "\"Descrição\", \"Quantidade\", \"Subtotal\", \"Data entrada\") ");
    if (EhSQLite(banco)) {
        Preenche(banco, ordens + SerieSQLite(0, itens / 999 + 1) +
                            QStringLiteral("SELECT printf('9%07d', i), '2026-02-01 00:00:00' FROM n"));
        Preenche(banco,
                 pecas + SerieSQLite(1, 5000) +
                     QStringLiteral("SELECT printf('%08d', i), 'PEÇA ' || i, 'GRUPO ' || (i % 20) FROM n"));
        Preenche(banco, linhas + SerieSQLite(0, itens - 1) +
                            QStringLiteral("SELECT printf('9%07d', i / 999), i % 999 + 1, "
                                           "printf('%08d', 1 + i % 5000), 'ITEM ' || (i / 3), 1 + i % 4, "
                                           "i * 0.5, printf('2026-02-%02d 00:00:00', 1 + i % 28) FROM n"));
        return;
    }
    // The PostgreSQL branch writes fixed counts, 21 orders and 20,000 items, which is what
    // PostgreSQL() asks for. The dates are 1 February plus i % 28 days, as in the SQLite branch.
    Preenche(banco, ordens + QStringLiteral("SELECT '9' || lpad(i::text, 7, '0'), timestamp '2026-02-01' "
                                            "FROM generate_series(0, 20) AS g(i)"));
    Preenche(banco, pecas + QStringLiteral("SELECT lpad(i::text, 8, '0'), 'PEÇA ' || i, 'GRUPO ' || (i % 20) "
                                           "FROM generate_series(1, 5000) AS g(i)"));
    Preenche(banco, linhas + QStringLiteral("SELECT '9' || lpad((i / 999)::text, 7, '0'), i % 999 + 1, "
                                            "lpad((1 + i % 5000)::text, 8, '0'), 'ITEM ' || (i / 3), "
                                            "1 + i % 4, i * 0.5, timestamp '2026-02-01' + (i % 28) * "
                                            "interval '1 day' FROM generate_series(0, 19999) AS g(i)"));
    // ANALYZE gathers planner statistics on the freshly filled PostgreSQL tables.
    Preenche(banco, QStringLiteral("ANALYZE"));
}

// The database is made and filled once, only when the server gives a socket. Otherwise every call
// returns null.
BancoBench* PostgreSQL() {
    if (!g_servidor) g_servidor = std::make_unique<ServidorPgBench>();
    if (!g_postgresql && !g_servidor->Socket().isEmpty()) {
        g_postgresql = BancoBench::PostgreSQL(g_servidor->Socket());
        PreencheItens(*g_postgresql);
    }
    return g_postgresql.get();
}

// 200,000 items on a SQLite database of their own, made at its first use.
std::unique_ptr<BancoBench> g_grande;

// Because Banco() calls this before the benchmark's loop, the 200,000-item fill falls outside the
// timed iterations.
BancoBench* Grande() {
    if (!g_grande) {
        g_grande = BancoBench::SQLite();
        PreencheItens(*g_grande, 200000);
    }
    return g_grande.get();
}

enum class Base { SQLite, PostgreSQL, SQLiteGrande };

// Returns null only for PostgreSQL without a socket, after skipping the benchmark with the
// server's reason.
BancoBench* Banco(benchmark::State& estado, Base base) {
    if (base == Base::SQLite) return g_banco.get();
    if (base == Base::SQLiteGrande) return Grande();
    if (BancoBench* b = PostgreSQL()) return b;
    estado.SkipWithError(qPrintable(g_servidor->Motivo()));
    return nullptr;
}

// The sales-by-group listing's statement as the window ran it last, per database.
QMap<const BancoBench*, QString> g_sqlGrupo;

// "Movimento de vendas p/grupo" opened and its period typed, on the database's connection;
// then OK pressed: to the preview (its first page shows), or to the printer, a PDF file,
// for the whole listing.
void MovimentoPorGrupo(benchmark::State& estado, Base base, bool inteira) {
    // Switches the application connection to the chosen database and switches it back to g_banco
    // on every path after the loop. A fresh window is opened on each iteration.
    BancoBench* banco = Banco(estado, base);
    if (!banco) return;
    DefineConexaoAplicacao(&banco->Conexao());
    QTemporaryDir dir;
    QPrinter& printer = ImpressoraPrograma();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("grupo.pdf")));
    for (auto _ : estado) {
        frmRel00623 f;
        f.CampoData(RelatorioPeriodo::CpInicial)->SetText(QStringLiteral("01/02/2026"));
        f.CampoData(RelatorioPeriodo::CpFinal)->SetText(QStringLiteral("28/02/2026"));
        if (inteira) f.opcFrame0Cp[DestImpressora]->click();
        f.botOk_Click();
        if (Falhou(estado)) break;
        // A preview run counts as drawn only when the report's page counter reached at least 1. A
        // print run counts only when the PDF is non-empty; a missing file also reads as size 0.
        if (!inteira && f.vgFP()->vgContaPg < 1) {
            estado.SkipWithError("a listagem não desenhou sua página");
            break;
        }
        if (inteira && QFileInfo(printer.outputFileName()).size() == 0) {
            estado.SkipWithError("a listagem não foi impressa");
            break;
        }
        // Keeps the statement the window last ran, rewritten by that database's TrataSQL, for its
        // peers.
        g_sqlGrupo[banco] = banco->Dados().TrataSQL(f.vgQueryAtual);
    }
    DefineConexaoAplicacao(&g_banco->Conexao());
}

// The peer: the same statement, as the engine rewrote it, read to its end through the
// engine's C interface.
void JuncaoItens(benchmark::State& estado, Base base) {
    // Runs the stored statement to its end on each iteration and sums the column second from the
    // end. A sum of 0 means the rows were not read, and the benchmark skips.
    const bool postgresql = base == Base::PostgreSQL;
    BancoBench* banco = Banco(estado, base);
    if (!banco) return;
    if (g_sqlGrupo.value(banco).isEmpty()) {
        estado.SkipWithError("a listagem não rodou antes");
        return;
    }
    const QByteArray sql = g_sqlGrupo.value(banco).toUtf8();
    for (auto _ : estado) {
        double soma = 0;
        if (!postgresql) {
            sqlite3* db = banco->AbreSqlite3(true);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
            const int subtotal = sqlite3_column_count(st) - 2;
            while (sqlite3_step(st) == SQLITE_ROW)
                soma += sqlite3_column_double(st, subtotal);
            sqlite3_finalize(st);
            sqlite3_close(db);
        } else {
            // A new libpq connection is opened on each iteration. PQexec then brings the whole
            // result into memory before the loop sums it.
            PGconn* c = PQconnectdb(banco->ConexaoLibpq().constData());
            PGresult* r = PQexec(c, sql.constData());
            const int subtotal = PQnfields(r) - 2;
            for (int i = 0, n = PQntuples(r); i < n; ++i)
                soma += std::strtod(PQgetvalue(r, i, subtotal), nullptr);
            PQclear(r);
            PQfinish(c);
        }
        if (soma == 0) {
            estado.SkipWithError("o comando não leu os itens");
            break;
        }
        benchmark::DoNotOptimize(soma);
    }
}

// The window with the period typed in, as its fields take it.
std::unique_ptr<frmRel00614> Janela() {
    auto f = std::make_unique<frmRel00614>();
    f->CampoData(RelatorioPeriodo::CpInicial)->SetText(QStringLiteral("01/02/2026"));
    f->CampoData(RelatorioPeriodo::CpFinal)->SetText(QStringLiteral("28/02/2026"));
    return f;
}

// Unlike the sales runs, which reuse nothing either, the window here is built inside the loop, so
// opening it is part of each timed pass.
void NossoPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    QPrinter& printer = ImpressoraPrograma();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("nosso.pdf")));
    for (auto _ : estado) {
        auto f = Janela();
        f->opcFrame0Cp[DestImpressora]->click();
        f->botOk_Click();
        if (Falhou(estado)) break;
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

// 56.7 twips make a millimetre and tp is twips per device pixel. At 1200 dpi, tp is 1.2 and x =
// 4.23 mm lands at 4.23 × 56.7 / 1.2 ≈ 199.87 px. Right-aligned text ends at x.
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

// One pixel is added to the bottom, so a rule with y1 equal to y2 is still one pixel high.
void Regua(QPainter& p, double tp, double x1, double y1, double x2, double y2) {
    p.fillRect(QRectF(QPointF(x1 * 56.7 / tp, y1 * 56.7 / tp), QPointF(x2 * 56.7 / tp, y2 * 56.7 / tp + 1)),
               Qt::black);
}

// A page head: its texts and its two rules across [x1, x2] at the y's given (each 0.27 mm thick).
void Cabecalho(QPainter& p, double tp, std::initializer_list<Texto> textos, double x1, double x2,
               double regra1, double regra2) {
    // The texts are drawn first and the two rules after them.
    for (const Texto& t : textos)
        DesenhaTexto(p, tp, t);
    Regua(p, tp, x1, regra1, x2, regra1 + 0.27);
    Regua(p, tp, x1, regra2, x2, regra2 + 0.27);
}

// Paints the period listing on landscape A4, whose bottom is 196 mm. The statement and the period
// texts are literal here, not taken from the window.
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
        // Twips per device pixel, the divisor that DesenhaTexto and Regua apply to their
        // millimetre positions.
        const double tp = 1440.0 / printer.logicalDpiX();
        sqlite3* db = g_banco->AbreSqlite3(true);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT * FROM \"Nota de entrada\" WHERE (\"Data\" >= '2026-02-01 00:00:00') AND \"Data\" <= "
            "'2026-02-28 00:00:00'",
            -1, &st, nullptr);
        // The columns are matched by name, so the positions of SELECT * are not relied on.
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
        // st_ holds the total of the invoices; the statement already owns the name st.
        double y = 196, sp = 0, sd = 0, st_ = 0;
        int pagina = 0, n = 0;
        auto cabecalho = [&] {
            // The post-increment skips newPage on the first call, and the page number drawn below
            // is already the new one, so the first page shows 1.
            if (pagina++) printer.newPage();
            Cabecalho(p, tp,
                      {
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
                          {4.23, 10.58, true, false, QStringLiteral("Entradas por período"), 15.75,
                           "Times New Roman"},
                          {91, 11.64, true, false, QStringLiteral("Período de"), 9.75},
                          {113.22, 11.64, true, false, QStringLiteral("01/02/2026"), 9.75},
                          {135.44, 11.64, true, false, QStringLiteral("a"), 9.75},
                          {139.68, 11.64, true, false, QStringLiteral("28/02/2026"), 9.75},
                      },
                      0, 286.8, 19.57, 26.89);
            y = 29.62;
        };
        auto texto = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Rows start at 29.62 mm and advance 4.43 mm, and a row must start no later than
            // 192.57 mm. That allows (192.57 − 29.62) / 4.43 ≈ 36.8, so 37 rows fit on each page.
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
        // After the last page's 36 rows, y is 189.1, minus 1 gives 188.1, which is not past 196 −
        // 6.08 = 189.92. The closing line therefore stays on that page, 2.38 mm lower, under a
        // rule from −0.5 to 286.8 mm.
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

// The rows of the sales-by-group statement, read with one prepared statement: code,
// description, group, quantity, subtotal. `linha` gets each row in turn.
struct LinhaGrupo {
    QString codigo, descricao, grupo;
    double quantidade = 0, subtotal = 0;
};

// Reads the columns by position, 0 to 4. SQLite takes each text with its byte length. PostgreSQL
// prepares the statement as "grupo" on a new connection and runs it once, with the whole result in
// memory.
void LeJuncao(BancoBench& banco, bool postgresql, const QByteArray& sql,
              const std::function<void(const LinhaGrupo&)>& linha) {
    LinhaGrupo l;
    if (!postgresql) {
        sqlite3* db = banco.AbreSqlite3(true);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
        const auto texto = [&](int c) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                     sqlite3_column_bytes(st, c));
        };
        while (sqlite3_step(st) == SQLITE_ROW) {
            l.codigo = texto(0);
            l.descricao = texto(1);
            l.grupo = texto(2);
            l.quantidade = sqlite3_column_double(st, 3);
            l.subtotal = sqlite3_column_double(st, 4);
            linha(l);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return;
    }
    PGconn* c = PQconnectdb(banco.ConexaoLibpq().constData());
    PQclear(PQprepare(c, "grupo", sql.constData(), 0, nullptr));
    PGresult* r = PQexecPrepared(c, "grupo", 0, nullptr, nullptr, nullptr, 0);
    for (int i = 0, n = PQntuples(r); i < n; ++i) {
        l.codigo = QString::fromUtf8(PQgetvalue(r, i, 0));
        l.descricao = QString::fromUtf8(PQgetvalue(r, i, 1));
        l.grupo = QString::fromUtf8(PQgetvalue(r, i, 2));
        l.quantidade = std::strtod(PQgetvalue(r, i, 3), nullptr);
        l.subtotal = std::strtod(PQgetvalue(r, i, 4), nullptr);
        linha(l);
    }
    PQclear(r);
    PQfinish(c);
}

// The peer of the whole sales-by-group listing: its statement read once, and the page heads,
// group headings, one line per description with its sums, the group footers and the grand
// total drawn by QPainter into a PDF at the listing's positions.
void QPainterJuncaoPdf(benchmark::State& estado, Base base) {
    BancoBench* banco = Banco(estado, base);
    if (!banco) return;
    if (g_sqlGrupo.value(banco).isEmpty()) {
        estado.SkipWithError("a listagem não rodou antes");
        return;
    }
    const QByteArray sql = g_sqlGrupo.value(banco).toUtf8();
    QTemporaryDir dir;
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    for (auto _ : estado) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("par.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        QPainter p(&printer);
        const double tp = 1440.0 / printer.logicalDpiX();
        constexpr double kFundo = 286;
        double y = kFundo + 1;
        int pagina = 0;
        auto cabecalho = [&] {
            if (pagina++) printer.newPage();
            Cabecalho(p, tp,
                      {
                          {16.93, 22.22, true, false, QStringLiteral("Código")},
                          {37.03, 22.22, true, false, QStringLiteral("Descrição")},
                          {163.15, 22.22, true, true, QStringLiteral("Quantidade")},
                          {190.95, 22.22, true, true, QStringLiteral("Subtotal")},
                          {16.93, 10.58, true, false, QStringLiteral("Movimento de vendas p/grupo"), 15.75,
                           "Times New Roman"},
                          {184.6, 4.23, false, true, QStringLiteral("Página:")},
                          {191.34, 4.23, false, true, QString::number(pagina)},
                          {175.82, 9.52, false, false, hoje},
                          {16.93, 4.23, true, false, QStringLiteral("AUTO CENTER"), 12, "Times New Roman"},
                          {92.06, 12.69, true, false, QStringLiteral("Período de"), 9.75},
                          {114.28, 12.69, true, false, QStringLiteral("01/02/2026"), 9.75},
                          {136.5, 12.69, true, false, QStringLiteral("a"), 9.75},
                          {140.74, 12.69, true, false, QStringLiteral("28/02/2026"), 9.75},
                      },
                      13.12, 196.98, 19.57, 26.71);
            y = 28.57;
        };
        // Starts a page when none exists yet or when altura no longer fits above the bottom. It
        // returns whether it did.
        auto quebra = [&](double altura) {
            if (pagina == 0 || y + altura > kFundo) {
                cabecalho();
                return true;
            }
            return false;
        };
        QString grupo, descricao;
        bool aberto = false, cabecalhoGrupo = false;
        double qLinha = 0, sLinha = 0, qGrupo = 0, sGrupo = 0, qGeral = 0, sGeral = 0;
        // Before drawing, it checks for 3.43 mm, which the earlier check in the callback has
        // already secured, since y has not moved since then.
        const auto fechaLinha = [&] {
            quebra(3.43);
            DesenhaTexto(p, tp, {163.32, y, false, true, br.toString(qLinha, 'f', 0)});
            DesenhaTexto(p, tp, {190.01, y, false, true, br.toString(sLinha, 'f', 2)});
            y += 3.43;
        };
        // The group footer's 13.49 mm holds a top rule, the totals 2.64 mm down, and a thicker
        // rule from 7.53 to 7.8 mm.
        const auto fechaGrupo = [&] {
            quebra(13.49);
            Regua(p, tp, 13.22, y, 196.82, y);
            DesenhaTexto(p, tp, {16.93, y + 2.64, true, false, QStringLiteral("TOTAL DO GRUPO")});
            DesenhaTexto(p, tp, {162.73, y + 2.64, true, true, br.toString(qGrupo, 'f', 0)});
            DesenhaTexto(p, tp, {190.66, y + 2.64, true, true, br.toString(sGrupo, 'f', 2)});
            Regua(p, tp, 12.96, y + 7.53, 196.56, y + 7.8);
            y += 13.49;
        };
        LeJuncao(*banco, base == Base::PostgreSQL, sql, [&](const LinhaGrupo& l) {
            const bool novoGrupo = !aberto || l.grupo != grupo;
            const bool novaLinha = novoGrupo || l.descricao != descricao;
            // The line is closed before its group, so the group footer always follows its last
            // line.
            if (aberto && novaLinha) fechaLinha();
            if (aberto && novoGrupo) fechaGrupo();
            if (novoGrupo) {
                qGrupo = sGrupo = 0;
                cabecalhoGrupo = false;
            }
            if (novaLinha) {
                // A group heading (5.29 mm) plus a line (3.43 mm) needs 8.73 mm; a line under a
                // heading already drawn needs 3.43 mm. A page break clears the flag, so the
                // group's heading is repeated at the top of the new page.
                if (quebra(cabecalhoGrupo ? 3.43 : 8.73)) cabecalhoGrupo = false;
                if (!cabecalhoGrupo) {
                    DesenhaTexto(p, tp, {16.93, y, true, false, QStringLiteral("Grupo:")});
                    DesenhaTexto(p, tp, {31.74, y, true, false, l.grupo});
                    y += 5.29;
                    cabecalhoGrupo = true;
                }
                DesenhaTexto(p, tp, {16.93, y, false, false, l.codigo});
                DesenhaTexto(p, tp, {37.03, y, false, false, l.descricao});
                qLinha = sLinha = 0;
            }
            aberto = true;
            grupo = l.grupo;
            descricao = l.descricao;
            qLinha += l.quantidade;
            sLinha += l.subtotal;
            qGrupo += l.quantidade;
            sGrupo += l.subtotal;
            qGeral += l.quantidade;
            sGeral += l.subtotal;
        });
        // The last line and group close here, because inside the callback they close only when a
        // later row differs.
        if (aberto) {
            fechaLinha();
            fechaGrupo();
        }
        quebra(13.49);
        // These are drawn above y, 10.05 mm below the last footer's top, which is 2.25 mm under
        // its lower rule.
        DesenhaTexto(p, tp, {16.66, y - 3.44, true, false, QStringLiteral("TOTAL GERAL")});
        DesenhaTexto(p, tp, {162.73, y - 3.18, true, true, br.toString(qGeral, 'f', 0)});
        DesenhaTexto(p, tp, {190.66, y - 3.18, true, true, br.toString(sGeral, 'f', 2)});
        p.end();
        // The PDF is still finished first. A sum of 0 means no items were read.
        if (sGeral == 0) {
            estado.SkipWithError("o comando não leu os itens");
            break;
        }
    }
}

// The preview after a run that went to the last page (every page indexed).
std::unique_ptr<frmRel00614> g_previa;

// The first call presses OK and carries the run to the last page, so every page is indexed. Each
// timed pass then draws only the requested page, and it counts only if the report's page counter
// equals that page.
void PaginaSozinha(benchmark::State& estado, int pagina) {
    if (!g_previa) {
        g_previa = Janela();
        g_previa->botOk_Click();
        g_previa->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    }
    for (auto _ : estado) {
        g_previa->ProssegueExecucao(SaidaRelatorio::Pagina, pagina);
        if (Falhou(estado)) break;
        if (g_previa->vgFP()->vgContaPg != pagina) {
            estado.SkipWithError("a página não foi desenhada");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    MotorRelatorio(); // the font substitutions, for both sides
    // Created before anything can show a box, so that every message is collected.
    g_caixas = std::make_unique<CaixasBench>();
    g_banco = BancoBench::SQLite();
    // The windows' captions come from the built resource file beside the program.
    ctx().ArquivoRecursos = QCoreApplication::applicationDirPath() + QStringLiteral("/../out/ZORV.RES");
    AbreArquivoRecursos();
    // The fixtures go through the database's own Dados(), before the application connection is
    // set.
    PreencheNotas(*g_banco);
    PreencheItens(*g_banco);
    DefineConexaoAplicacao(&g_banco->Conexao());
    benchmark::RegisterBenchmark("EntradasPorPeriodo_pdf_1000_paginas", NossoPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("QPainterSqlite3_pdf_1000_paginas", QPainterSqlite3Pdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Twenty iterations each, since drawing a single page takes far less time than a whole
    // listing.
    benchmark::RegisterBenchmark("Pagina1000_sozinha", [](benchmark::State& e) { PaginaSozinha(e, 1000); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("Pagina1_sozinha", [](benchmark::State& e) { PaginaSozinha(e, 1); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    // The sales by group over 20,000 items and 5,000 catalogue rows, on both engines (the
    // PostgreSQL pair on the server of ZORV_PG_SOCKET, or a private one started for the run),
    // and over 200,000 items on SQLite.
    const std::pair<Base, std::string> bases[] = {{Base::SQLite, "20000_itens_SQLite"},
                                                  {Base::PostgreSQL, "20000_itens_PostgreSQL"},
                                                  {Base::SQLiteGrande, "200000_itens_SQLite"}};
    // Opening to the preview and reading the raw join are registered only for the 20,000-item
    // databases. The whole print and its peer are registered for all three, once for the 200,000
    // items and three times otherwise.
    for (const auto& [base, nome] : bases) {
        if (base != Base::SQLiteGrande) {
            benchmark::RegisterBenchmark(("MovimentoPorGrupo_abre_" + nome).c_str(),
                                         [base](benchmark::State& e) { MovimentoPorGrupo(e, base, false); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
            benchmark::RegisterBenchmark(("Juncao_" + nome).c_str(),
                                         [base](benchmark::State& e) { JuncaoItens(e, base); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
        }
        const int vezes = base == Base::SQLiteGrande ? 1 : 3;
        benchmark::RegisterBenchmark(("MovimentoPorGrupo_" + nome).c_str(),
                                     [base](benchmark::State& e) { MovimentoPorGrupo(e, base, true); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(vezes);
        benchmark::RegisterBenchmark(("QPainterJuncao_pdf_" + nome).c_str(),
                                     [base](benchmark::State& e) { QPainterJuncaoPdf(e, base); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(vezes);
    }
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("EntradasPorPeriodo_pdf_1000_paginas"),
                                    QStringLiteral("QPainterSqlite3_pdf_1000_paginas")},
                                   {QStringLiteral("Pagina1000_sozinha"), QStringLiteral("Pagina1_sozinha")},
                                   {QStringLiteral("MovimentoPorGrupo_abre_20000_itens_SQLite"),
                                    QStringLiteral("Juncao_20000_itens_SQLite")},
                                   {QStringLiteral("MovimentoPorGrupo_abre_20000_itens_PostgreSQL"),
                                    QStringLiteral("Juncao_20000_itens_PostgreSQL")},
                                   {QStringLiteral("MovimentoPorGrupo_20000_itens_SQLite"),
                                    QStringLiteral("QPainterJuncao_pdf_20000_itens_SQLite")},
                                   {QStringLiteral("MovimentoPorGrupo_20000_itens_PostgreSQL"),
                                    QStringLiteral("QPainterJuncao_pdf_20000_itens_PostgreSQL")},
                                   {QStringLiteral("MovimentoPorGrupo_200000_itens_SQLite"),
                                    QStringLiteral("QPainterJuncao_pdf_200000_itens_SQLite")}});
    benchmark::Shutdown();
    // The preview window goes before the connection is cleared. The PostgreSQL database is
    // released before its server, and the boxes collector is released last.
    g_previa.reset();
    DefineConexaoAplicacao(nullptr);
    g_grande.reset();
    g_postgresql.reset();
    g_servidor.reset();
    g_banco.reset();
    g_caixas.reset();
    return r;
}
