/*
 * Draws a grouped grid report page by page through the `elemento_` callback, and exports the same
 * rows as delimited or fixed-width text. A column belongs to a break level when its title appears,
 * between bars, in that level's expression; the other columns are the detail. `Inicio` gives the
 * state for the first page, and `DesenhaPagina` restores record position, open group keys and sums
 * from an `InicioPagina` and returns the same for the next page, so pages must be drawn in order,
 * each from the previous one's answer. Layout state (`posLin_`, column x and rows from
 * `Distribui`, `xDetalhe_`) is shared by the drawing methods and rebuilt on each page.
 */
#include "RelatorioGrade.h"

#include <QFile>

#include "ArquivoAtomico.h"
#include "FormataCampos.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "ReportEngine.h"
#include "Textos.h"
#include "TipoColuna.h"
#include "Titulos.h"
#include "Win1252.h"

namespace zorv {

namespace {

// Numbers inside attribute texts are written with ".", as the engine reads them.
QString Num(double v) {
    // Four decimals, then trailing zeros and a bare point dropped: 2.5 gives "2.5000" then "2.5",
    // 3 gives "3", and a tiny negative that rounds to "-0.0000" ends as "0".
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.')) t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString AtributoLargura(const ColunaImpressao& c) {
    QString a = QStringLiteral("L=") + Num(c.largura);
    // Numeric columns take the JD attribute, matching the x that `Distribui` gives them at their
    // right edge.
    if (c.tipo == TIPO_NUMERICO) a += QStringLiteral("|JD");
    return a;
}

Dinheiro ValorSomado(const QVariant& v) {
    // Empty values, and values that do not convert to a number, add a default `Dinheiro` to a sum.
    if (SemValor(v)) return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Dinheiro::DeDouble(d) : Dinheiro();
}

bool NomeNaExpressao(const QString& expressao, const QString& nome) {
    // A title matches whole and regardless of case, and only where bars stand on both sides of it:
    // "|Cliente|Data|" names "cliente" but not "Cli".
    const QString alvo = QLatin1Char('|') + nome.toCaseFolded() + QLatin1Char('|');
    return expressao.toCaseFolded().contains(alvo);
}

} // namespace

bool DefinicaoGrade::ColunaDoNivel(int coluna, int nivel) const {
    // Levels count from 1, so level n reads `expressoes[n-1]`; levels out of range, or no breaks
    // at all, claim no column.
    if (SemQuebras() || nivel < 1 || nivel > expressoes.size()) return false;
    return NomeNaExpressao(expressoes.at(nivel - 1), colunas[size_t(coluna)].titulo);
}

bool DefinicaoGrade::ColunaDeQuebra(int coluna) const {
    for (int i = 1; i <= Niveis(); ++i)
        if (ColunaDoNivel(coluna, i)) return true;
    return false;
}

RelatorioGrade::RelatorioGrade(DefinicaoGrade def, GRecordSet& rs, Elemento elemento, Medida largura,
                               Medida altura)
    : def_(std::move(def)), rs_(rs), elemento_(std::move(elemento)), largura_(std::move(largura)),
      altura_(std::move(altura)) {}

InicioPagina RelatorioGrade::Inicio() {
    InicioPagina p;
    rs_.MoveFirst();
    // -2 stands in the bookmark's place when there are no rows.
    p.marcador = rs_.Eof() ? QVariant(-2) : rs_.BookMark();
    // One empty key per level, and one even without levels; an empty key means the level has no
    // open group, which `FechaGrupos` skips.
    for (int i = 0; i < std::max(1, def_.Niveis()); ++i)
        p.chaves << QString();
    p.somasGerais.assign(def_.totaisGerais.size(), Dinheiro());
    p.somasQuebra.assign(def_.totaisQuebra.size(), Dinheiro());
    return p;
}

QString RelatorioGrade::ChaveQuebra(int nivel) {
    // Without breaks every row shares the key "*".
    if (def_.SemQuebras()) return QStringLiteral("*");
    QString chave;
    // The expression names columns by their titles; each is read through its own field.
    for (const QString& nome : def_.expressoes.at(nivel - 1).split(u'|', Qt::SkipEmptyParts)) {
        // A name matching a column title is read through that column's field (the last match
        // wins); otherwise the name itself is read as a field.
        QString campo = nome;
        for (const ColunaImpressao& c : def_.colunas)
            if (c.titulo.compare(nome, Qt::CaseInsensitive) == 0) campo = c.campo;
        const QVariant v = rs_.FieldValue(campo);
        // Each value is followed by a bar, so values A and B give "A|B|".
        chave += TextoSimples(v) + QLatin1Char('|');
    }
    return chave;
}

// Lays columns left to right from x0 with 2 units between them, wrapping to row 1, 2... at x 10
// when a column would pass the page width; a column starting a row never wraps. With page width
// 100, x0 10 and widths 50 and 45, the second would start at 62 and end at 107, so it goes to row
// 1 at x 10. Returns the count of rows, 1 for an empty list.
int RelatorioGrade::Distribui(const std::vector<int>& colunas, double x0) {
    double x = x0;
    int linha = 0;
    bool primeira = true;
    for (int i : colunas) {
        ColunaImpressao& c = def_.colunas[size_t(i)];
        if (!primeira) x += 2;
        if (!primeira && x + c.largura > def_.larguraPagina) {
            x = 10;
            ++linha;
            primeira = true;
        }
        c.linha = linha;
        c.x = c.tipo == TIPO_NUMERICO ? x + c.largura : x;
        x += c.largura;
        primeira = false;
    }
    return linha + 1;
}

std::vector<int> RelatorioGrade::ColunasDetalhe() const {
    std::vector<int> r;
    for (int i = 0; i < int(def_.colunas.size()); ++i)
        if (!def_.ColunaDeQuebra(i)) r.push_back(i);
    return r;
}

std::vector<int> RelatorioGrade::ColunasDoNivel(int nivel) const {
    std::vector<int> r;
    for (int i = 0; i < int(def_.colunas.size()); ++i)
        if (def_.ColunaDoNivel(i, nivel)) r.push_back(i);
    return r;
}

void RelatorioGrade::Cabecalho(int numero) {
    elemento_(def_.titulo, 3, 6, QStringLiteral("S=15|B=True"), QString());
    // The label column starts far enough left for the page label plus 14 units; each value follows
    // its label 2 units on, and rows step down by the label's height plus 1.
    const double x0 = def_.larguraPagina - largura_(def_.rotuloPagina) - 14;
    double y = 4;
    const auto linha = [&](const QString& rotulo, const QVariant& valor, const QString& mascara) {
        elemento_(rotulo, x0, y, QString(), QString());
        elemento_(valor, x0 + largura_(rotulo) + 2, y, QString(), mascara);
        y += altura_(rotulo) + 1;
    };
    linha(def_.rotuloPagina, numero, QStringLiteral("9999"));
    linha(def_.rotuloData, def_.data, QStringLiteral("99/99/9999"));
    linha(def_.rotuloHora, def_.hora, QStringLiteral("99:99"));
    // The body starts at 28 whatever the header took.
    posLin_ = 28;
}

void RelatorioGrade::CabecalhoColunas(const std::vector<int>& colunas, double x0) {
    const int linhas = Distribui(colunas, x0);
    for (int i : colunas) {
        const ColunaImpressao& c = def_.colunas[size_t(i)];
        // Headings sit on the rows `Distribui` chose, rows `Hx() + 2` apart.
        elemento_(c.campo, c.x, posLin_ + c.linha * (Hx() + 2), AtributoLargura(c), QString());
    }
    // A full-width rule 6 below the last heading row, the body resuming 2 under it.
    const double y = posLin_ + (linhas - 1) * (Hx() + 2) + 6;
    elemento_(QVariant(), 0, y, QStringLiteral("LIN=B0/0/%1/%2/%1").arg(Num(y), Num(def_.larguraPagina)),
              QString());
    posLin_ = y + 2;
}

void RelatorioGrade::ValoresColunas(const std::vector<int>& colunas) {
    double y = posLin_, xAnterior = -1;
    for (int i : colunas) {
        const ColunaImpressao& c = def_.colunas[size_t(i)];
        // An x left of the previous one means the column wrapped in `Distribui`, so the value
        // drops a line.
        if (c.x < xAnterior) y += Hx();
        xAnterior = c.x;
        elemento_(rs_.FieldValue(c.campo), c.x, y, AtributoLargura(c), TituloDoCampo(c.campo, 1));
    }
    posLin_ = y + Hx();
}

void RelatorioGrade::ImprimeTotaisQuebra(int nivel) {
    for (size_t t = 0; t < def_.totaisQuebra.size(); ++t) {
        const TotalQuebra& tq = def_.totaisQuebra[t];
        if (tq.nivel != nivel) continue;
        // A total on a column outside the detail (x -1) prints nothing but is still zeroed below.
        const double x = tq.coluna >= 0 ? xDetalhe_[size_t(tq.coluna)] : -1;
        if (x >= 0) {
            const ColunaImpressao& c = def_.colunas[size_t(tq.coluna)];
            // x is the right edge for numeric columns, so the left edge subtracts the width; the
            // rule runs from 4 units inside the left edge to the right edge.
            const double esquerda = c.tipo == TIPO_NUMERICO ? x - c.largura : x;
            const double direita = esquerda + c.largura;
            // Callers add 5 to `posLin_` before closing groups, so the rule sits where the rows
            // ended and the sum one unit below it.
            const double y = posLin_ - 5;
            elemento_(QVariant(), 0, y,
                      QStringLiteral("LIN=B0/%1/%2/%3/%2").arg(Num(esquerda + 4), Num(y), Num(direita)),
                      QString());
            elemento_(somasQuebra_[t].ParaDouble(), direita, posLin_ - 4,
                      QStringLiteral("L=") + Num(c.largura) + QStringLiteral("|JD"), c.mascara);
        }
        // Every total of the level is zeroed so the next group sums from nothing.
        somasQuebra_[t] = Dinheiro();
    }
}

void RelatorioGrade::FechaGrupos(int desde) {
    // The innermost open group closes first, each with its own sums.
    bool primeiro = true;
    for (int n = def_.Niveis(); n >= desde; --n) {
        // A level with no open group, as at the start, prints no totals.
        if (chaves_[n - 1].isEmpty()) continue;
        if (!primeiro) posLin_ += 5;
        primeiro = false;
        ImprimeTotaisQuebra(n);
        // Clearing the key lets the level compare unequal to the next row's key and open again.
        chaves_[n - 1].clear();
    }
}

void RelatorioGrade::TotaisGerais() {
    // Rule 2 below the body across the page, totals 1 below it.
    posLin_ += 2;
    elemento_(QVariant(), 0, posLin_,
              QStringLiteral("LIN=B0/0/%1/%2/%1").arg(Num(posLin_), Num(def_.larguraPagina)), QString());
    posLin_ += 1;
    double xAnterior = -1, y = posLin_;
    for (size_t t = 0; t < def_.totaisGerais.size(); ++t) {
        const int i = def_.totaisGerais[t];
        const double x = xDetalhe_[size_t(i)];
        if (x < 0) continue;
        const ColunaImpressao& c = def_.colunas[size_t(i)];
        // Each grand total is right-aligned at its column's right edge; one whose edge falls left
        // of the previous one goes a line lower.
        const double direita = c.tipo == TIPO_NUMERICO ? x : x + c.largura;
        if (direita < xAnterior) y += Hx();
        xAnterior = direita;
        elemento_(somasGerais_[t].ParaDouble(), direita, y,
                  QStringLiteral("L=") + Num(c.largura) + QStringLiteral("|JD"), c.mascara);
    }
    posLin_ = y + Hx();
}

void RelatorioGrade::Soma() {
    // Each row adds to every grand total and every break total; `ImprimeTotaisQuebra` zeroes a
    // break total when its group closes.
    for (size_t t = 0; t < def_.totaisGerais.size(); ++t)
        somasGerais_[t] += ValorSomado(rs_.FieldValue(def_.colunas[size_t(def_.totaisGerais[t])].campo));
    for (size_t t = 0; t < def_.totaisQuebra.size(); ++t)
        somasQuebra_[t] +=
            ValorSomado(rs_.FieldValue(def_.colunas[size_t(def_.totaisQuebra[t].coluna)].campo));
}

// Sets `fim` when the rows run out or `aposRegistro` cancels, after the open groups' and grand
// totals are drawn; otherwise the answer is where the next page resumes.
InicioPagina RelatorioGrade::DesenhaPagina(const InicioPagina& inicio, int numero, bool& fim) {
    fim = false;
    cancelado_ = false;
    rs_.SetBookMark(inicio.marcador);
    chaves_ = inicio.chaves;
    somasGerais_ = inicio.somasGerais;
    somasQuebra_ = inicio.somasQuebra;
    // The height of "X" is the line step for everything below.
    hx_ = altura_(QStringLiteral("X"));

    const std::vector<int> detalhe = ColunasDetalhe();
    // -1 marks columns outside the detail; totals on them print nothing.
    xDetalhe_.assign(def_.colunas.size(), -1);
    Distribui(detalhe, XDetalhe());
    for (int i : detalhe)
        xDetalhe_[size_t(i)] = def_.colunas[size_t(i)].x;

    const auto aqui = [&](int linhaMemo) {
        InicioPagina p;
        p.marcador = rs_.Eof() ? QVariant(-2) : rs_.BookMark();
        p.chaves = chaves_;
        p.somasGerais = somasGerais_;
        p.somasQuebra = somasQuebra_;
        p.linhaMemo = linhaMemo;
        return p;
    };

    Cabecalho(numero);
    bool quebraDevida = false;
    // When the first row opens a new group, the loop draws the group heading and then the detail
    // headings, so they are not drawn here; a page resuming a memo always gets them.
    if (inicio.linhaMemo == 0 && !rs_.Eof())
        for (int n = 1; n <= def_.Niveis(); ++n)
            quebraDevida = quebraDevida || ChaveQuebra(n) != chaves_[n - 1];
    if (!quebraDevida) CabecalhoColunas(detalhe, XDetalhe());

    // Prints the memo lines of the current row from `primeira`, one a line from y; answers
    // the line to resume at on the next page (0 when the memo ended here).
    const auto linhasMemo = [&](int primeira, double y, double& ultimoY) -> int {
        for (int i : detalhe) {
            const ColunaImpressao& c = def_.colunas[size_t(i)];
            if (c.tipo != TIPO_MEMO) continue;
            const QStringList linhas = LinhasMemo(c);
            for (int k = primeira; k < linhas.size(); ++k) {
                // A memo line that would pass 5 units beyond the page height ends the page; its
                // index is where the next page resumes the same row.
                if (y + 5 > def_.alturaPagina) return k;
                elemento_(linhas.at(k), xDetalhe_[size_t(i)], y, QStringLiteral("L=") + Num(c.largura),
                          QString());
                ultimoY = std::max(ultimoY, y);
                y += Hx();
            }
            break; // one memo column is followed; further ones print their first line only
        }
        return 0;
    };

    // Resuming a memo cut at the last page's end: its remaining lines come first, and only once
    // they all fit does the cursor leave the row.
    if (inicio.linhaMemo > 0 && !rs_.Eof()) {
        double ultimoY = posLin_ - Hx();
        const int resta = linhasMemo(inicio.linhaMemo, posLin_, ultimoY);
        if (resta > 0) return aqui(resta);
        posLin_ = ultimoY + Hx();
        rs_.MoveNext();
        // `aposRegistro` answering true stops the rows; the page then closes with totals.
        if (aposRegistro && aposRegistro()) cancelado_ = true;
    }

    while (!rs_.Eof() && !cancelado_) {
        bool mudou = false;
        for (int n = 1; n <= std::max(1, def_.Niveis()); ++n) {
            // A full page stops before the row, which then starts the next page; this check runs
            // even without breaks.
            if (PaginaCheia()) return aqui(0);
            if (def_.SemQuebras()) break;
            const QString chave = ChaveQuebra(n);
            // `FechaGrupos(n)` clears level n and every inner level, so each inner level then
            // compares unequal and opens again with its own heading.
            if (chave == chaves_[n - 1]) continue;
            // 5 units before the first changed level only.
            if (!mudou) posLin_ += 5;
            FechaGrupos(n);
            chaves_[n - 1] = chave;
            const std::vector<int> doNivel = ColunasDoNivel(n);
            // Group headings indent by level: x 2 for level 1, 12 for level 2.
            CabecalhoColunas(doNivel, 10.0 * n - 8);
            ValoresColunas(doNivel);
            mudou = true;
        }
        if (mudou) {
            posLin_ += 5;
            // Detail headings repeat under each new group's heading.
            CabecalhoColunas(detalhe, XDetalhe());
        }

        double y = posLin_, xAnterior = -1, yMemo = -1;
        for (int i : detalhe) {
            const ColunaImpressao& c = def_.colunas[size_t(i)];
            const double x = xDetalhe_[size_t(i)];
            // As in `ValoresColunas`, a column left of the previous one drops a line.
            if (x < xAnterior) y += Hx();
            xAnterior = x;
            if (c.tipo == TIPO_MEMO) {
                const QStringList linhas = LinhasMemo(c);
                // Only a memo's first line prints with the row; `yMemo` keeps the first memo
                // column's line for the rest.
                elemento_(linhas.value(0), x, y, QStringLiteral("L=") + Num(c.largura), QString());
                if (yMemo < 0) yMemo = y;
                continue;
            }
            elemento_(rs_.FieldValue(c.campo), x, y, AtributoLargura(c), TituloDoCampo(c.campo, 1));
        }
        Soma();
        double ultimoY = y;
        if (yMemo >= 0) {
            // The memo continues from its second line below its first; `ultimoY` becomes the
            // lowest line drawn, so the next row starts below the taller of row and memo.
            const int resta = linhasMemo(1, yMemo + Hx(), ultimoY);
            if (resta > 0) return aqui(resta);
        }
        posLin_ = ultimoY + Hx();
        rs_.MoveNext();
        if (aposRegistro && aposRegistro()) cancelado_ = true;
    }

    // Rows ran out on a full page: the totals are left to the next page.
    if (!cancelado_ && PaginaCheia()) return aqui(0);
    posLin_ += 5;
    FechaGrupos(1);
    TotaisGerais();
    fim = true;
    return aqui(0);
}

QStringList RelatorioGrade::LinhasMemo(const ColunaImpressao& c) {
    const QString texto = TextoSimples(rs_.FieldValue(c.campo));
    // A `quebraMemo` hook, when set, wraps the text to the column's `larguraMemo`; without it the
    // text splits only at its own line breaks, CRLF counting as one.
    if (quebraMemo) return quebraMemo(texto, c.larguraMemo);
    QString t = texto;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
}

QString TextoSimples(const QVariant& valor) {
    // Invalid or null values, and values `CStr` rejects with `GErro`, give empty text.
    if (!valor.isValid() || valor.isNull()) return {};
    try {
        return CStr(valor);
    } catch (const GErro&) {
        return {};
    }
}

QString CampoDelimitado(const QString& valor, const QString& separador, const QString& delimitador) {
    // Quotes only when needed: the value holds the separator, the delimiter, a CR or LF, or starts
    // or ends with a space. Inner delimiters are doubled, so with '"' the value a"b gives "a""b".
    const bool cita = (!separador.isEmpty() && valor.contains(separador)) ||
                      (!delimitador.isEmpty() && valor.contains(delimitador)) || valor.contains(u'\r') ||
                      valor.contains(u'\n') || valor.startsWith(u' ') || valor.endsWith(u' ');
    if (!cita) return valor;
    QString v = valor;
    if (!delimitador.isEmpty()) v.replace(delimitador, delimitador + delimitador);
    return delimitador + v + delimitador;
}

QString LinhaDelimitada(const QStringList& valores, const QString& separador, const QString& delimitador) {
    QStringList campos;
    for (const QString& v : valores)
        campos << CampoDelimitado(v, separador, delimitador);
    return campos.join(separador);
}

// Builds a fixed-width field: numbers right-aligned to the mask's length or, without a mask, the
// column size (longer text stays whole), so mask "999.99" and "3.50" give "  3.50"; logicals as 0
// or the integer's absolute value; other types padded right to the column size when it is above
// zero.
QString CampoSDF(const ColunaImpressao& coluna, const QVariant& valor) {
    switch (coluna.tipo) {
    case TIPO_NUMERICO: {
        // One formatter, kept across calls.
        static FormataCampos formatador;
        const QString t =
            formatador.FormatField(valor, coluna.mascaraEsquema, FormataCampos::Numero).trimmed();
        const int largura =
            coluna.mascaraEsquema.isEmpty() ? int(coluna.tamanho) : int(coluna.mascaraEsquema.size());
        return t.size() >= largura ? t : QString(largura - t.size(), u' ') + t;
    }
    case TIPO_LOGICO:
        return SemValor(valor) ? QStringLiteral("0") : QString::number(std::abs(valor.toInt()));
    case TIPO_DATA: {
        // An empty date keeps its place in the line.
        const QString formato = MascaraParaFormato(coluna.mascaraEsquema);
        return PreencheDireita(Formata(valor, formato), int(formato.size()), QStringLiteral(" "));
    }
    default: {
        const int n = int(coluna.tamanho);
        const QString t = TextoSimples(valor);
        return n > 0 ? PreencheDireita(t, n, QStringLiteral(" ")) : t;
    }
    }
}

// Writes a line for each group heading and each row, in Windows-1252 with CRLF endings; answers
// empty text on success or cancel, or an error message naming the file error.
QString ExportaTextoDados(const DefinicaoGrade& def, GRecordSet& rs, const QString& arquivo, bool sdf,
                          const QString& separador, const QString& delimitador,
                          const std::function<bool()>& cancelado) {
    // A file the person named, shared as the umask says like the report's other exports.
    ArquivoAtomico f(arquivo, ArquivoAtomico::kModoDoUsuario);
    if (!f.Abre()) return QStringLiteral("%1 - %2").arg(kErroArquivoExportacao).arg(f.Erro());
    const auto escreve = [&](const std::vector<int>& colunas) {
        QStringList valores;
        QString linha;
        for (int i : colunas) {
            const ColunaImpressao& c = def.colunas[size_t(i)];
            const QVariant v = rs.FieldValue(c.campo);
            if (sdf)
                linha += CampoSDF(c, v);
            else
                valores << TextoSimples(v);
        }
        if (!sdf) linha = LinhaDelimitada(valores, separador, delimitador);
        f.Arquivo().write(ParaWin1252(linha) + "\r\n");
    };
    // A column named by several levels is written on each of those levels' lines.
    std::vector<std::vector<int>> niveis(size_t(def.Niveis()));
    std::vector<int> detalhe;
    for (int i = 0; i < int(def.colunas.size()); ++i) {
        bool deQuebra = false;
        for (int n = 1; n <= def.Niveis(); ++n)
            if (def.ColunaDoNivel(i, n)) {
                niveis[size_t(n - 1)].push_back(i);
                deQuebra = true;
            }
        if (!deQuebra) detalhe.push_back(i);
    }
    // A report with empty callbacks, used only to read break keys from the current row.
    RelatorioGrade chaves(def, rs, {}, {}, {});
    QStringList anteriores;
    for (int n = 0; n < def.Niveis(); ++n)
        anteriores << QString();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        // A cancelled export puts nothing in place: what stood under the name stays as it was.
        if (cancelado && cancelado()) return {};
        bool mudou = false;
        for (int n = 1; n <= def.Niveis(); ++n) {
            const QString chave = chaves.ChaveQuebra(n);
            // Once an outer level's key changes, every inner level writes its heading line too,
            // even with an unchanged key.
            if (!mudou && chave == anteriores[n - 1]) continue;
            mudou = true;
            anteriores[n - 1] = chave;
            escreve(niveis[size_t(n - 1)]);
        }
        escreve(detalhe);
    }
    // Only when `Conclui` succeeds does the export answer empty text.
    if (!f.Conclui()) return QStringLiteral("%1 - %2").arg(kErroArquivoExportacao).arg(f.Erro());
    return {};
}

} // namespace zorv
