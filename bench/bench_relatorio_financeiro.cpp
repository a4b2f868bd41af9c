// The payables by due date listing over about 45,000 payables (1,000 pages) to a PDF printer
// through the report window and its template, against the same statement read through the
// sqlite3 C interface and the same texts, rules and fonts drawn with QPainter at the same
// positions.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sqlite3.h>

#include "AplicacaoBench.h"
#include "Ambiente.h"
#include "BancoBench.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "FormataCampos.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RelatorBench.h"
#include "ReportEngine.h"
#include "Sessao.h"
#include "Twips.h"
#include "VbDate.h"
#include "frmRelcp1.h"
#include "frmRelcr4.h"

namespace {

using namespace zorv;

// Each of the kPorVencimento payables in a row shares one due date, so 45,000 payables span 4,500
// consecutive days starting at kPrimeiroVencimento.
constexpr int kContas = 45000;
constexpr int kPorVencimento = 10;
const QDate kPrimeiroVencimento(2010, 1, 1);

// The one SQLite database that all four benchmarks read. main resets it only after the application
// connection and the parameters recordset are let go.
std::unique_ptr<BancoBench> g_banco;
// Built in main from the first and last due dates. The peer never runs it as it stands, only its
// rewrite below.
QString g_sql;    // the listing's statement
// The text the peer prepares with sqlite3. It is g_sql after the engine's TrataSQL.
QString g_sqlPar; // the same, rewritten for SQLite

// Preenche gives payable i the due date kPrimeiroVencimento + i / kPorVencimento. The last
// payable, i = 44,999, therefore falls 44,999 / 10 = 4,499 days after the first.
QDate UltimoVencimento() {
    return kPrimeiroVencimento.addDays((kContas - 1) / kPorVencimento);
}

// Writes the fixture with the raw sqlite3 handle inside one transaction and closes that handle.
// Only then does it hand the database to the application connection and open the parameters
// through it, so the recordset sees rows that are already committed.
void Preenche() {
    g_banco = BancoBench::SQLite();
    sqlite3* db = g_banco->AbreSqlite3();
    // Without this BEGIN and the COMMIT further down, SQLite would commit each of the roughly
    // 45,050 INSERTs on its own.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // The single parameters row. Its "Nome fantasia" is the company text that the peer writes
    // literally in its page head.
    sqlite3_exec(db,
                 "INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Controlar estoque\") "
                 "VALUES ('OFICINA BENCH LTDA', 'AUTO CENTER BENCH', 0)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* f = nullptr;
    sqlite3_prepare_v2(
        db, "INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") VALUES (?, ?)",
        -1, &f, nullptr);
    // Fifty suppliers whose codes are zero-padded to 7 digits, so supplier 3 is "0000003". This is
    // the same form the payables carry, so the peer's lookup by code finds them.
    for (int i = 1; i <= 50; ++i) {
        const QByteArray codigo = QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nome = QStringLiteral("FORNECEDOR DE PEÇAS %1").arg(i).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because both QByteArrays are destroyed at
        // the end of each pass.
        sqlite3_bind_text(f, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(f, 2, nome.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(f);
        // Reset lets the next pass step the same prepared INSERT again with new bindings.
        sqlite3_reset(f);
    }
    sqlite3_finalize(f);
    sqlite3_stmt* c = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Contas a pagar\" (\"Código conta pagar\", \"Número conta pagar\", \"Situação pg\", "
        "\"Código do fornecedor\", \"Nome fantasia/nome\", \"Descrição da conta\", \"Data emissão\", "
        "\"Data vencimento\", \"Valor\") VALUES (?, ?, 'ABERTO', ?, ?, ?, ?, ?, ?)",
        -1, &c, nullptr);
    // Payable i goes to supplier 1 + i % 50 and falls due i / 10 days after the first date. For
    // example, i = 23 gives supplier 24, due two days after kPrimeiroVencimento, issued 15 days
    // before that.
    for (int i = 0; i < kContas; ++i) {
        const int f = 1 + i % 50;
        const QDate venc = kPrimeiroVencimento.addDays(i / kPorVencimento);
        // The seven texts in placeholder order 1 to 7: code, number, supplier code, supplier name,
        // description, issue date and due date. The situation 'ABERTO' is a literal in the
        // statement, so the value is placeholder 8.
        const QByteArray dados[] = {
            QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("NF-%1").arg(i + 1).toUtf8(),
            QStringLiteral("%1").arg(f, 7, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("FORNECEDOR DE PEÇAS %1").arg(f).toUtf8(),
            QStringLiteral("PEÇAS E SERVIÇOS DA NOTA %1").arg(i + 1).toUtf8(),
            VbDate::DeData(venc.addDays(-15)).TextoDataHora().toUtf8(),
            VbDate::DeData(venc).TextoDataHora().toUtf8(),
        };
        for (int k = 0; k < 7; ++k)
            sqlite3_bind_text(c, k + 1, dados[k].constData(), -1, SQLITE_TRANSIENT);
        // Values cycle with period 997, from 10 up to 10 + 996 × 1.37 = 1,374.52, so payable 997
        // has payable 0's value again.
        sqlite3_bind_double(c, 8, 10 + (i % 997) * 1.37);
        sqlite3_step(c);
        sqlite3_reset(c);
    }
    sqlite3_finalize(c);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The application connection and the global parameters recordset are set only now, after the
    // raw handle has been closed.
    DefineConexaoAplicacao(&g_banco->Conexao());
    sessao().g_parametros = g_banco->Dados().OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
}

// A path inside the temporary directory. The file goes away with the directory when the
// QTemporaryDir leaves scope.
QString Arquivo(QTemporaryDir& dir, const char* nome) {
    return dir.filePath(QString::fromLatin1(nome));
}

// The peers' printer: a whole A4 page into a PDF file.
void PreparaPdf(QPrinter& printer, const QString& arquivo) {
    // With setFullPage(true), the painter's origin is the paper's corner rather than the printable
    // area, so the millimetre positions count from the page edge.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(arquivo);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setFullPage(true);
}

// Points the program's own printer at a PDF file. It fills the window's due-date range and
// situation once, then presses OK on each iteration, so only the report run itself is timed.
void NossoPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
    ImpressoraPrograma().setOutputFileName(Arquivo(dir, "nosso.pdf"));
    frmRelcp1 f;
    f.Campo(5)->controlador->SetValue(QVariant::fromValue(VbDate::DeData(kPrimeiroVencimento)));
    f.Campo(6)->controlador->SetValue(QVariant::fromValue(VbDate::DeData(UltimoVencimento())));
    f.Campo(7)->controlador->SetValue(QStringLiteral("ABERTO"));
    f.opcFrame0Cp[DestImpressora]->click();
    for (auto _ : estado)
        f.botOk_Click();
}

// The peer's page: the texts of the layout at their millimetre positions.
struct Pintor {
    // The listing's fonts: the default face, in bold, and the title's Times 14.25 bold italic; the
    // group heading's differs per listing.
    Pintor(QPainter& painter, const QPrinter& printer, const FonteSaida& fonteGrupo)
        : p(painter), escala(printer.logicalDpiX() / 25.4), grupo(fonteGrupo.ParaQFont()) {
        // A default FonteSaida gives the normal face, and the same object with peso 700 gives the
        // bold one. The title is a Times bold italic.
        FonteSaida base;
        normal = base.ParaQFont();
        base.peso = 700;
        negrito = base.ParaQFont();
        titulo = Times(14.25).ParaQFont();
    }
    // A bold italic Times New Roman of the given point size. It is used for the title and, in the
    // payables peer, for the group heading at 12 points.
    static FonteSaida Times(double tamanho) {
        FonteSaida t;
        t.nome = QStringLiteral("Times New Roman");
        t.tamanho = tamanho;
        t.peso = 700;
        t.italico = true;
        return t;
    }

    QPainter& p;
    // logicalDpiX / 25.4. At 1200 dpi, for example, one millimetre is about 47.24 device pixels.
    double escala; // device pixels per mm
    QFont grupo, normal, negrito, titulo;

    // Draws t with its top at y millimetres, adding the font's ascent to reach the baseline. When
    // direita is set, x is the text's right edge, so the advance width is subtracted first.
    void Texto(const QString& t, double x, double y, const QFont& f, bool direita = false,
               QColor cor = Qt::black) {
        p.setFont(f);
        p.setPen(cor);
        // The metrics are taken on the painter's device, so the width comes in printer pixels, the
        // same unit as x * escala.
        const QFontMetricsF fm(f, p.device());
        double px = x * escala;
        if (direita) px -= fm.horizontalAdvance(t);
        p.drawText(QPointF(px, y * escala + fm.ascent()), t);
    }
    // A rule one device pixel thick from x1 to x2 millimetres at height y.
    void Regua(double x1, double y, double x2, QColor cor = Qt::black) {
        p.fillRect(QRectF(QPointF(x1 * escala, y * escala), QPointF(x2 * escala, y * escala + 1)), cor);
    }
};

// On each iteration it opens its own sqlite3 handle, prepares the listing's statement and a
// supplier-name lookup, and paints every page into a fresh PDF. A page's usable height ends at 284
// mm.
void QPainterSqlite3Pdf(benchmark::State& estado) {
    QTemporaryDir dir;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    auto dinheiro = [&](double v) { return local.toString(v, 'f', 2); };
    // Takes the first 10 characters of a stored "yyyy-MM-dd..." text and shows them as dd/MM/yyyy.
    // A NULL column gives an empty string.
    auto data = [](const unsigned char* t) {
        return t ? QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(t)).left(10),
                                     QStringLiteral("yyyy-MM-dd"))
                       .toString(QStringLiteral("dd/MM/yyyy"))
                 : QString();
    };
    // A NULL column gives an empty QString instead of reading through a null pointer.
    auto texto = [](const unsigned char* t) {
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    };
    for (auto _ : estado) {
        sqlite3* db = g_banco->AbreSqlite3(true);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, g_sqlPar.toUtf8().constData(), -1, &q, nullptr);
        sqlite3_stmt* forn = nullptr;
        sqlite3_prepare_v2(
            db, "SELECT \"Nome fantasia/nome\" FROM \"Fornecedores\" WHERE \"Código do fornecedor\" = ?", -1,
            &forn, nullptr);
        // The printer is built on each iteration, so each pass writes a whole new par.pdf over the
        // last one.
        QPrinter printer(QPrinter::HighResolution);
        PreparaPdf(printer, Arquivo(dir, "par.pdf"));
        QPainter p(&printer);
        Pintor d(p, printer, Pintor::Times(12));
        const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        int pagina = 0;
        // y is the cursor in millimetres from the page top. gap is the 1 mm spacing added after
        // the last band drawn; it is taken back when a footer or the end follows, so that spacing
        // never stacks.
        double y = 0, gap = 0;
        // Starts a page, with no newPage before the first one. It draws the column heads, title,
        // rules, page number, date, company and period, then leaves y just under the second rule
        // at 27.38 mm.
        auto cabecalho = [&] {
            if (pagina > 0) printer.newPage();
            ++pagina;
            d.Texto(QStringLiteral("Cód. Cta"), 1.94, 22.48, d.negrito);
            d.Texto(QStringLiteral("Nº da conta"), 86.59, 22.48, d.negrito);
            d.Texto(QStringLiteral("Fornecedor"), 17.81, 22.48, d.negrito);
            d.Texto(QStringLiteral("Descrição"), 109.87, 22.48, d.negrito);
            d.Texto(QStringLiteral("Emissão"), 159.61, 22.48, d.negrito);
            d.Texto(QStringLiteral("Valor"), 194.53, 22.48, d.negrito, true);
            d.Texto(QStringLiteral("Contas a Pagar"), 79.1, 8.73, d.titulo);
            d.Regua(0, 20.94, 197);
            d.Texto(QStringLiteral("Página:"), 187.6, 3.43, d.normal, true);
            d.Texto(QString::number(pagina), 194.35, 3.43, d.normal, true);
            d.Texto(hoje, 178.83, 8.73, d.normal);
            d.Texto(QStringLiteral("AUTO CENTER BENCH"), 44.17, 3.43, d.negrito);
            d.Regua(0, 27.38, 197);
            const QColor vermelho(128, 0, 0);
            d.Texto(QStringLiteral("Período de"), 45.85, 16.13, d.negrito, false, vermelho);
            d.Texto(kPrimeiroVencimento.toString(QStringLiteral("dd/MM/yyyy")), 64.37, 16.13, d.negrito,
                    false, vermelho);
            d.Texto(QStringLiteral("a"), 83.42, 16.13, d.negrito, false, vermelho);
            d.Texto(UltimoVencimento().toString(QStringLiteral("dd/MM/yyyy")), 86.59, 16.13, d.negrito, false,
                    vermelho);
            d.Texto(QStringLiteral("Situação"), 108.81, 16.13, d.negrito, false, vermelho);
            d.Texto(QStringLiteral("ABERTO"), 123.63, 16.13, d.negrito, false, vermelho);
            y = 28.83;
            gap = 0;
        };
        QString chave;
        double subtotal = 0, total = 0;
        // The next row is always stepped ahead, so that after each row the loop knows whether the
        // due date changes or the rows have ended before it draws the footer.
        bool temLinha = sqlite3_step(q) == SQLITE_ROW;
        while (temLinha) {
            // Columns are read by position in the table's column order: 0 code, 1 number, 3
            // supplier code, 5 description, 6 issue date, 7 due date, 8 value. Only the first 10
            // characters of the due date form the group key, so the time part is ignored.
            const QString venc = texto(sqlite3_column_text(q, 7)).left(10);
            const bool inicio = venc != chave;
            if (inicio) {
                chave = venc;
                subtotal = 0;
                // A new due date needs room for its 5.29 mm heading plus one 3.43 mm row, which is
                // 8.72 mm. The second test therefore keeps a heading from being left alone at a
                // page's foot.
                if (pagina == 0 || y > 284) cabecalho();
                if (y > 284 - 8.73) cabecalho();
                d.Texto(QStringLiteral("Vencimento:"), 1.94, y, d.grupo, false, QColor(0, 0, 128));
                d.Texto(data(sqlite3_column_text(q, 7)), 27.33, y, d.grupo, false, QColor(0, 0, 128));
                y += 5.29;
            } else if (y > 284 - 3.43) {
                cabecalho();
            }
            const double valor = sqlite3_column_double(q, 8);
            subtotal += valor;
            total += valor;
            // The supplier name comes from "Fornecedores" by the row's supplier code, not from the
            // payable's own name column. The lookup is reset after each row so that it can be
            // bound again.
            sqlite3_bind_text(forn, 1, reinterpret_cast<const char*>(sqlite3_column_text(q, 3)), -1,
                              SQLITE_TRANSIENT);
            const QString nome =
                sqlite3_step(forn) == SQLITE_ROW ? texto(sqlite3_column_text(forn, 0)) : QString();
            sqlite3_reset(forn);
            d.Texto(texto(sqlite3_column_text(q, 0)), 1.94, y, d.normal);
            d.Texto(texto(sqlite3_column_text(q, 1)), 86.5, y, d.normal);
            d.Texto(texto(sqlite3_column_text(q, 5)), 109.78, y, d.normal);
            d.Texto(data(sqlite3_column_text(q, 6)), 159.61, y, d.normal);
            d.Texto(dinheiro(valor), 194.51, y, d.normal, true);
            d.Texto(nome, 17.98, y, d.normal);
            y += 3.43;
            gap = 1;
            y += gap;
            temLinha = sqlite3_step(q) == SQLITE_ROW;
            // When the rows end or the next due date differs, the group footer follows. Its
            // trailing gap is taken back, 1.32 mm is added, and 5.02 mm must fit. For example, ten
            // rows starting at 34.12 end at 78.42; the footer then spans 78.74 to 83.76, and the
            // next group starts at 84.76.
            if (!temLinha || texto(sqlite3_column_text(q, 7)).left(10) != chave) {
                y -= gap;
                gap = 0;
                y += 1.32;
                if (y + 5.02 > 284) cabecalho();
                d.Texto(QStringLiteral("Total do Vencimento:"), 138.44, y + 1.58, d.negrito);
                d.Regua(174.25, y, 194.88);
                d.Texto(dinheiro(subtotal), 194.72, y + 1.58, d.negrito, true);
                y += 5.02;
                gap = 1;
                y += gap;
            }
        }
        // The final gap is dropped. The grand total needs 5.02 mm and sits 2.38 mm below the last
        // footer, under a light grey rule.
        y -= gap;
        if (y > 284 - 5.02) cabecalho();
        y += 2.38;
        d.Regua(0, y, 198.67, QColor(224, 224, 224));
        d.Texto(QStringLiteral("Total Geral:"), 138.44, y + 1.58, d.negrito);
        d.Texto(dinheiro(total), 195.19, y + 1.58, d.negrito, true);
        // The painter is ended before the statements and the handle are released. The page count
        // is reported as the "paginas" counter.
        p.end();
        sqlite3_finalize(forn);
        sqlite3_finalize(q);
        sqlite3_close(db);
        estado.counters["paginas"] = pagina;
    }
}

} // namespace

// The complete receivables sheet over about 4,400 receivables with 3 settlements each (about
// 1,000 pages) to a PDF printer through its window, against the receivables read through the
// sqlite3 C interface, each one's settlements by one prepared SELECT, the late interest in
// plain C++, and the same texts, rules and fonts drawn with QPainter at the same positions.
namespace {

// 4,400 receivables with 3 settlements each makes 13,200 settlement rows. Five receivables share
// each due date, starting at kPrimeiroRecebimento.
constexpr int kReceber = 4400;
constexpr int kBaixasPorConta = 3;
const QDate kPrimeiroRecebimento(2011, 1, 1);
// Set in main through TrataSQL. It is read only by the receivables peer.
QString g_sqlReceber; // the sheet's statement, rewritten for SQLite

// Adds the receivables to the database that Preenche created, so g_banco must already exist. The
// parameters UPDATE supplies the interest settings that the peer reads back.
void PreencheReceber() {
    sqlite3* db = g_banco->AbreSqlite3();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    // 2 % a month after 5 days of grace.
    sqlite3_exec(db,
                 "UPDATE \"Parâmetros\" SET \"Forma de cobrança do juros\" = 0, \"Juros por atrazo\" = 2, "
                 "\"Carência\" = 5",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* c = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Número conta receber\", "
        "\"Situação da conta\", \"Código do cliente\", \"Nome do cliente\", \"Descrição da conta\", "
        "\"Data emissão\", \"Data vencimento\", \"Valor\", \"Dívida da conta\", \"Data última "
        "baixa\") VALUES (?, ?, 'ABERTO', ?, ?, ?, ?, ?, ?, ?, ?)",
        -1, &c, nullptr);
    // Each settlement carries a fixed 1.25 in interest, 0.5 in discount and 20 paid. Only the
    // account, the entry number, the date and the payment form are bound.
    sqlite3_stmt* b = nullptr;
    sqlite3_prepare_v2(
        db,
        "INSERT INTO \"Dados da baixa cr\" (\"Código conta receber\", \"Lançamento\", \"Data da "
        "baixa\", \"Forma de pg cr\", \"Juros\", \"Descontos\", \"Valor pago\") VALUES (?, ?, ?, ?, "
        "1.25, 0.5, 20)",
        -1, &b, nullptr);
    // The payment form cycles with (i + k) % 3, so consecutive settlements and receivables rotate
    // through the three forms.
    const char* formas[] = {"DINHEIRO", "CHEQUE", "CARTÃO"};
    for (int i = 0; i < kReceber; ++i) {
        const int cl = 1 + i % 50;
        const QDate venc = kPrimeiroRecebimento.addDays(i / 5);
        // Values run from 100 to 100 + 996 × 1.37 = 1,464.52 and repeat every 997 receivables.
        const double valor = 100 + (i % 997) * 1.37;
        const QByteArray codigo = QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray dados[] = {
            codigo,
            QStringLiteral("CR-%1").arg(i + 1).toUtf8(),
            QStringLiteral("%1").arg(cl, 8, 10, QLatin1Char('0')).toUtf8(),
            QStringLiteral("CLIENTE DA OFICINA %1").arg(cl).toUtf8(),
            QStringLiteral("SERVIÇOS DA ORDEM %1").arg(i + 1).toUtf8(),
            VbDate::DeData(venc.addDays(-30)).TextoDataHora().toUtf8(),
            VbDate::DeData(venc).TextoDataHora().toUtf8(),
        };
        for (int k = 0; k < 7; ++k)
            sqlite3_bind_text(c, k + 1, dados[k].constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(c, 8, valor);
        // The debt is the value less the three settlements of 20 each. Receivable 0, worth 100,
        // therefore owes 40.
        sqlite3_bind_double(c, 9, valor - 20 * kBaixasPorConta);
        // Settlement k is dated venc + (k − 10), which is 9, 8 and 7 days before the due date. The
        // last settlement is stored as venc − 7, the same as settlement 3.
        const QByteArray ultima = VbDate::DeData(venc.addDays(kBaixasPorConta - 10)).TextoDataHora().toUtf8();
        sqlite3_bind_text(c, 10, ultima.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(c);
        sqlite3_reset(c);
        for (int k = 1; k <= kBaixasPorConta; ++k) {
            const QByteArray data = VbDate::DeData(venc.addDays(k - 10)).TextoDataHora().toUtf8();
            sqlite3_bind_text(b, 1, codigo.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(b, 2, k);
            sqlite3_bind_text(b, 3, data.constData(), -1, SQLITE_TRANSIENT);
            // SQLITE_STATIC is enough here because the payment forms are string literals that live
            // as long as the program.
            sqlite3_bind_text(b, 4, formas[(i + k) % 3], -1, SQLITE_STATIC);
            sqlite3_step(b);
            sqlite3_reset(b);
        }
    }
    sqlite3_finalize(b);
    sqlite3_finalize(c);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Like the payables run: the program's printer goes to a PDF, the window's situation is set to
// ABERTO once, and only OK is timed.
void NossaFolhaPdf(benchmark::State& estado) {
    QTemporaryDir dir;
    ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
    ImpressoraPrograma().setOutputFileName(Arquivo(dir, "nossa_folha.pdf"));
    frmRelcr4 f;
    f.Campo(5)->controlador->SetValue(QStringLiteral("ABERTO"));
    f.opcFrame0Cp[DestImpressora]->click();
    for (auto _ : estado)
        f.botOk_Click();
}

// A column's index in a statement's result by its name.
int Coluna(sqlite3_stmt* q, const char* nome) {
    for (int i = 0; i < sqlite3_column_count(q); ++i)
        if (qstrcmp(sqlite3_column_name(q, i), nome) == 0) return i;
    return -1;
}

// On each iteration it reads the interest parameters and the open receivables, fetches each
// receivable's settlements with one rebound prepared SELECT, works out late interest in C++, and
// paints the sheet with its page bottom at 286 mm.
void QPainterSqlite3Folha(benchmark::State& estado) {
    QTemporaryDir dir;
    const QLocale local(QLocale::Portuguese, QLocale::Brazil);
    auto dinheiro = [&](double v) { return local.toString(v, 'f', 2); };
    // Gives an invalid QDate for a NULL column. The interest step below relies on this to fall
    // back to the due date.
    auto dataDe = [](const unsigned char* t) {
        return t ? QDate::fromString(QString::fromLatin1(reinterpret_cast<const char*>(t)).left(10),
                                     QStringLiteral("yyyy-MM-dd"))
                 : QDate();
    };
    auto texto = [](const unsigned char* t) {
        return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
    };
    for (auto _ : estado) {
        sqlite3* db = g_banco->AbreSqlite3(true);
        // These stay 0 when "Parâmetros" has no row, which gives a rate of 0 and no grace period.
        double taxa = 0, carencia = 0, modo = 0;
        sqlite3_stmt* par = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT \"Juros por atrazo\", \"Carência\", \"Forma de cobrança do juros\", \"Nome "
            "fantasia\" FROM \"Parâmetros\"",
            -1, &par, nullptr);
        QString fantasia;
        if (sqlite3_step(par) == SQLITE_ROW) {
            taxa = sqlite3_column_double(par, 0);
            carencia = sqlite3_column_double(par, 1);
            modo = sqlite3_column_double(par, 2);
            fantasia = texto(sqlite3_column_text(par, 3));
        }
        sqlite3_finalize(par);
        sqlite3_stmt* q = nullptr;
        sqlite3_prepare_v2(db, g_sqlReceber.toUtf8().constData(), -1, &q, nullptr);
        // The columns are found by name, because the rewritten SELECT * is not assumed to keep any
        // particular position.
        const int cCodigo = Coluna(q, "Código conta receber"), cNumero = Coluna(q, "Número conta receber"),
                  cSituacao = Coluna(q, "Situação da conta"), cCliente = Coluna(q, "Código do cliente"),
                  cNome = Coluna(q, "Nome do cliente"), cDescricao = Coluna(q, "Descrição da conta"),
                  cEmissao = Coluna(q, "Data emissão"), cVenc = Coluna(q, "Data vencimento"),
                  cValor = Coluna(q, "Valor"), cDivida = Coluna(q, "Dívida da conta"),
                  cUltima = Coluna(q, "Data última baixa");
        sqlite3_stmt* bx = nullptr;
        sqlite3_prepare_v2(
            db,
            "SELECT \"Data da baixa\", \"Forma de pg cr\", \"Juros\", \"Descontos\", \"Valor pago\" "
            "FROM \"Dados da baixa cr\" WHERE \"Código conta receber\" = ? ORDER BY \"Lançamento\"",
            -1, &bx, nullptr);
        QPrinter printer(QPrinter::HighResolution);
        PreparaPdf(printer, Arquivo(dir, "par_folha.pdf"));
        QPainter p(&printer);
        FonteSaida grupo;
        grupo.peso = 700;
        grupo.tamanho = 12;
        Pintor d(p, printer, grupo);
        const QDate hoje = QDate::currentDate();
        const QString textoHoje = hoje.toString(QStringLiteral("dd/MM/yyyy"));
        int pagina = 0;
        double y = 0;
        auto cabecalho = [&] {
            if (pagina > 0) printer.newPage();
            ++pagina;
            d.Texto(fantasia, 2.91, 1.32, d.negrito);
            d.Texto(QStringLiteral("Dados completos da C.R."), 2.82, 5.55, d.titulo);
            d.Texto(QStringLiteral("Página:"), 182.13, 1.32, d.normal, true);
            d.Texto(QString::number(pagina), 188.89, 1.32, d.normal, true);
            d.Texto(textoHoje, 189.36, 6.61, d.normal, true);
            y = 13.22;
        };
        // A vertical rule one device pixel wide from y1 to y2 millimetres.
        auto vertical = [&](double x, double y1, double y2) {
            p.fillRect(QRectF(QPointF(x * d.escala, y1 * d.escala), QPointF(x * d.escala + 1, y2 * d.escala)),
                       Qt::black);
        };
        double totalDivida = 0, totalJuros = 0;
        while (sqlite3_step(q) == SQLITE_ROW) {
            const double divida = sqlite3_column_double(q, cDivida);
            const QDate venc = dataDe(sqlite3_column_text(q, cVenc)),
                        ultima = dataDe(sqlite3_column_text(q, cUltima));
            // Interest counts from the later of the last settlement and the due date. With the
            // fixture's last settlement 7 days before the due date, the base is always the due
            // date.
            const QDate baseJuros = ultima.isValid() && ultima > venc ? ultima : venc;
            const qint64 dias = baseJuros.isValid() ? baseJuros.daysTo(hoje) : 0;
            double juros = 0;
            // Interest is charged only with at least one day counted, a positive debt and more
            // days than the grace period. In mode 0 it is pro rata: a debt of 40 at 2 % over 45
            // days gives 40 × (2 × 45 / 30) / 100 = 1.2. In any other mode it is floor((45 + 30) /
            // 30) × 2 = 4.
            if (dias >= 1 && divida > 0 && dias > carencia)
                juros = modo == 0 ? divida * (taxa * double(dias) / 30) / 100
                                  : std::floor((dias + 30) / 30.0) * taxa;
            // Rounds to cents in the current rounding mode, so 1.234 becomes 1.23.
            juros = std::nearbyint(juros * 100) / 100;
            // A receivable's card needs 28.57 mm. A new page starts when less than that remains
            // above 286 mm.
            if (pagina == 0 || y > 286 - 28.57) cabecalho();
            totalDivida += divida;
            totalJuros += juros;
            d.Regua(0, y, 197.08);
            d.Texto(QStringLiteral("Cód. conta receber:"), 4.93, y + 2.91, d.negrito);
            d.Texto(texto(sqlite3_column_text(q, cCodigo)), 37.74, y + 2.91, d.normal);
            d.Texto(QStringLiteral("Nº conta receber:"), 65.25, y + 2.91, d.negrito);
            d.Texto(texto(sqlite3_column_text(q, cNumero)), 93.82, y + 2.91, d.normal);
            d.Texto(QStringLiteral("Descrição da conta:"), 4.93, y + 16.66, d.negrito);
            d.Texto(texto(sqlite3_column_text(q, cDescricao)), 37.74, y + 16.66, d.normal);
            d.Texto(QStringLiteral("Data emissão:"), 4.93, y + 23.01, d.negrito);
            d.Texto(dataDe(sqlite3_column_text(q, cEmissao)).toString(QStringLiteral("dd/MM/yyyy")), 28.21,
                    y + 23.01, d.normal);
            d.Texto(QStringLiteral("Vencimento:"), 82.02, y + 23.01, d.negrito, true);
            d.Texto(venc.toString(QStringLiteral("dd/MM/yyyy")), 83.24, y + 23.01, d.normal);
            d.Texto(QStringLiteral("Situação:"), 170.08, y + 2.91, d.negrito, true);
            d.Texto(texto(sqlite3_column_text(q, cSituacao)), 170.98, y + 2.91, d.negrito);
            vertical(155.2, y + 7.93, y + 26.45);
            d.Regua(155.2, y + 7.67, 193.29);
            d.Texto(QStringLiteral("Valor:"), 172.55, y + 9.25, d.negrito, true);
            d.Texto(dinheiro(sqlite3_column_double(q, cValor)), 191.25, y + 9.25, d.normal, true);
            d.Texto(dinheiro(divida), 191.6, y + 13.49, d.normal, true);
            d.Texto(QStringLiteral("Juros:"), 172.49, y + 17.72, d.negrito, true);
            d.Texto(QStringLiteral("Resta:"), 172.02, y + 13.49, d.negrito, true);
            d.Regua(174.25, y + 21.42, 192.76);
            d.Texto(dinheiro(juros), 191.42, y + 17.72, d.normal, true);
            d.Texto(dinheiro(divida + juros), 192.19, y + 21.95, d.normal, true);
            d.Texto(QStringLiteral("Total Div.:"), 171.73, y + 21.95, d.negrito, true);
            d.Regua(155.2, y + 26.71, 193.29);
            vertical(193.29, y + 7.93, y + 26.45);
            d.Regua(0, y + 28.3, 197.08);
            d.Texto(QStringLiteral("Cliente:"), 5.29, y + 10.05, d.negrito);
            d.Texto(texto(sqlite3_column_text(q, cCliente)), 17.98, y + 10.05, d.normal);
            d.Texto(QStringLiteral("-"), 32.8, y + 10.05, d.normal);
            d.Texto(texto(sqlite3_column_text(q, cNome)), 35.97, y + 10.05, d.normal);
            // The card takes 30.15 mm in all, including the space below its closing rule at 28.3
            // mm.
            y += 30.15;
            // The settlements' sub-band.
            sqlite3_bind_text(bx, 1, reinterpret_cast<const char*>(sqlite3_column_text(q, cCodigo)), -1,
                              SQLITE_TRANSIENT);
            // abre is set when the settlements' heading (13.75 mm) plus one row (4.76 mm), 18.51
            // mm in all, would cross the bottom. The first settlement then opens a page. A
            // receivable with no settlements draws nothing here.
            bool abre = y + 18.51 > 286, cabecalhoFeito = false;
            double gap = 0;
            while (sqlite3_step(bx) == SQLITE_ROW) {
                // A page break resets cabecalhoFeito, so the "Dados das baixas" heading is drawn
                // again at the top of the new page before the rows continue.
                if (abre || y > 286 - 4.76 || (!cabecalhoFeito && y > 286 - 14.24)) {
                    cabecalho();
                    cabecalhoFeito = false;
                    gap = 0;
                }
                abre = false;
                // The heading adds 1.32 mm, puts the title at y and the column titles 8.46 mm
                // lower, then moves 13.75 mm down to the first row.
                if (!cabecalhoFeito) {
                    y += 1.32;
                    d.Texto(QStringLiteral("Dt. da baixa"), 37.03, y + 8.46, d.normal);
                    d.Texto(QStringLiteral("Forma de pg"), 59.25, y + 8.46, d.normal);
                    d.Texto(QStringLiteral("Juros PG"), 105.59, y + 8.46, d.normal, true);
                    d.Texto(QStringLiteral("Descontos"), 129.75, y + 8.46, d.normal, true);
                    d.Texto(QStringLiteral("Vr. Amortizado"), 156.44, y + 8.46, d.normal, true);
                    d.Texto(QStringLiteral("Dados das baixas"), 79.36, y, d.grupo);
                    d.Regua(34.12, y + 12.91, 159.13);
                    y += 13.75;
                    cabecalhoFeito = true;
                }
                d.Texto(dataDe(sqlite3_column_text(bx, 0)).toString(QStringLiteral("dd/MM/yyyy")), 37.03, y,
                        d.normal);
                d.Texto(texto(sqlite3_column_text(bx, 1)), 59.25, y, d.normal);
                d.Texto(dinheiro(sqlite3_column_double(bx, 2)), 105.71, y, d.normal, true);
                d.Texto(dinheiro(sqlite3_column_double(bx, 3)), 130.05, y, d.normal, true);
                d.Texto(dinheiro(sqlite3_column_double(bx, 4)), 155.44, y, d.normal, true);
                d.Regua(34.12, y + 4.76, 159.13);
                y += 4.76;
                gap = 1;
                y += gap;
            }
            // The reset frees bx to be bound to the next receivable's code. The last row's 1 mm
            // gap is swapped for the 1 mm that separates cards.
            sqlite3_reset(bx);
            y -= gap;
            y += 1;
        }
        // The spacing after the last card is dropped. The totals band needs 26.58 mm of space plus
        // 6.21 mm for itself before the bottom.
        y -= 1;
        if (y > 286 - 26.58 - 6.21) cabecalho();
        y += 26.58;
        d.Regua(0, y, 197.08);
        d.Texto(QStringLiteral("Total Aberto:"), 51.03, y + 2.77, d.normal, true);
        d.Texto(dinheiro(totalDivida), 52.55, y + 2.77, d.normal);
        d.Texto(QStringLiteral("+"), 75.74, y + 2.77, d.normal);
        d.Texto(QStringLiteral("Juros:"), 93.12, y + 2.77, d.normal, true);
        d.Texto(dinheiro(totalJuros), 93.82, y + 2.77, d.normal);
        d.Texto(QStringLiteral("="), 113.66, y + 2.77, d.normal);
        d.Texto(QStringLiteral("Total Geral.:"), 138.81, y + 2.77, d.normal, true);
        d.Texto(dinheiro(totalDivida + totalJuros), 140.38, y + 2.77, d.normal);
        p.end();
        sqlite3_finalize(bx);
        sqlite3_finalize(q);
        sqlite3_close(db);
        estado.counters["paginas"] = pagina;
    }
}

} // namespace

int main(int argc, char** argv) {
    AplicacaoBench app(argc, argv);
    // The engine gets a comma as its decimal separator, the same one the peers' pt-BR QLocale
    // uses.
    ctx().g_sep_decimal = QStringLiteral(",");
    MotorRelatorio();
    // A run to the printer answers nothing; the boxes pass.
    DefineRespostaCaixa([](const QString&, int, const QString&) { return RESPOSTA_OK; });
    // Preenche also sets the application connection and the parameters, so it runs before the
    // windows and resources are used.
    Preenche();
    // The windows read their texts from the built ZORV.RES beside the structure file.
    ctx().ArquivoRecursos = QFileInfo(ctx().ArquivoEstrutura).dir().filePath(QStringLiteral("ZORV.RES"));
    AbreArquivoRecursos();
    // The peer reads the listing's statement, as the engine rewrites it for SQLite.
    g_sql = QStringLiteral(
                "SELECT * FROM [Contas a pagar] WHERE ([Data vencimento] >= CONVERT(VARCHAR, '%1', 120)) AND "
                "[Data vencimento] <= CONVERT(VARCHAR, '%2', 120) ORDER BY [Data vencimento], [Nome "
                "fantasia/nome]")
                .arg(VbDate::DeData(kPrimeiroVencimento).TextoDataHora(),
                     VbDate::DeData(UltimoVencimento()).TextoDataHora());
    g_sqlPar = g_banco->Dados().TrataSQL(g_sql);
    // Each benchmark is timed in milliseconds over exactly 3 iterations.
    benchmark::RegisterBenchmark("ContasPagar_pdf_1000_paginas", NossoPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("QPainterSqlite3_contas_pagar_pdf_1000_paginas", QPainterSqlite3Pdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Registering a benchmark runs nothing, so the receivables are in place before any of the four
    // benchmarks runs.
    PreencheReceber();
    g_sqlReceber = g_banco->Dados().TrataSQL(QStringLiteral(
        "SELECT * FROM [Contas a receber] WHERE [Situação da conta] = 'ABERTO' ORDER BY [Data vencimento]"));
    benchmark::RegisterBenchmark("DadosCompletosCR_pdf_1000_paginas", NossaFolhaPdf)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("QPainterSqlite3_dados_completos_pdf_1000_paginas", QPainterSqlite3Folha)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    // Each pair given to Executa puts an engine benchmark beside its QPainter peer. Its result
    // becomes the program's exit code.
    benchmark::Initialize(&argc, argv);
    RelatorBench relator;
    const int r = relator.Executa({{QStringLiteral("ContasPagar_pdf_1000_paginas"),
                                    QStringLiteral("QPainterSqlite3_contas_pagar_pdf_1000_paginas")},
                                   {QStringLiteral("DadosCompletosCR_pdf_1000_paginas"),
                                    QStringLiteral("QPainterSqlite3_dados_completos_pdf_1000_paginas")}});
    benchmark::Shutdown();
    // Teardown runs in reverse: the parameters recordset first, then the application connection,
    // and the database last.
    sessao().g_parametros.reset();
    DefineConexaoAplicacao(nullptr);
    // The connection closes while Qt's SQL layer is still there.
    g_banco.reset();
    return r;
}
