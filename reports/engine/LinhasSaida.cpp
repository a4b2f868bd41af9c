/*
 * Turns the table elements collected for an export into output lines, either as Word paragraphs or
 * as HTML tables. GravaLinhasTabela sorts the elements by line with OrdenaElementos, then by x
 * within each line. It groups equal lines into LinhaSaida records, each numbered from its y and
 * the shared line height. For Word it writes one tab-positioned paragraph per line and empty
 * paragraphs for skipped numbers, moving the gauge and stopping on cancel. For HTML it builds one
 * table per line, merges neighbours that open alike, and fills gaps with empty rows or breaks.
 */
#include <QProgressBar>
#include <cmath>

#include "EscritorDocx.h"
#include "Numeros.h"
#include "ReportEngineInterno.h"
#include "frmGauge.h"

namespace zorv {

namespace {

// One output line built from the element table: its y, line number, height and elements.
struct LinhaSaida {
    // The rounded y of the line's first element; the first line always takes 0.
    double y = 0;
    // The 1-based number y divided by the line height gives, at least 1; the tall-line pass may
    // lower it.
    int numero = 1;
    double altura = 0;
    // Pointers into the sorted element table, valid only while that vector is left unchanged.
    std::vector<const ElementoTabela*> elementos;
    QString html;     // HTML: the line's table
    QString abertura; // HTML: the table's opening tag, up to its ">"
    int celulas = 0;
};

QString Aspas(const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); }

} // namespace

// A partition sort on linha over [lo, hi] inclusive that does not keep the order of equals; lo 0
// and hi 4 give meio 2. The pivot passes through CLng, so fractional keys compare against a whole
// pivot. ProcessaEventos on each pass keeps the window answering during long sorts.
void ReportEngine::OrdenaElementos(std::vector<ElementoTabela>& t, int lo, int hi) {
    // Rows are 0-based here; the middle row is taken as the 1-based rounding picks it.
    const int meio = CLng((lo + hi + 2) / 2.0) - 1;
    const double pivo = CLng(t[size_t(meio)].linha);
    int i = lo, j = hi;
    while (i <= j) {
        while (pivo > t[size_t(i)].linha && i < hi) ++i;
        while (pivo < t[size_t(j)].linha && j > lo) --j;
        if (i <= j) {
            std::swap(t[size_t(i)], t[size_t(j)]);
            ++i;
            --j;
        }
        ProcessaEventos();
    }
    if (lo < j) OrdenaElementos(t, lo, j);
    if (i < hi) OrdenaElementos(t, i, hi);
}

void ReportEngine::GravaLinhasTabela(Elemento& e) {
    EstadoExportacao& s = estado_;
    std::vector<ElementoTabela>& t = s.elementos;
    const bool word = e.exporta == kExportaWord;
    if (word && !s.documento) return;
    const int n = int(t.size());
    // An empty or single-element table skips sorting; OrdenaElementos needs at least two rows.
    if (n > 1) OrdenaElementos(t, 0, n - 1);
    // Within a line, by x.
    for (int ini = 0; ini < n;) {
        int fim = ini;
        const double linha = t[size_t(ini)].linha;
        while (fim + 1 < n && t[size_t(fim + 1)].linha == linha) ++fim;
        if (fim > ini) {
            for (int k = ini; k <= fim; ++k) t[size_t(k)].linha = t[size_t(k)].x;
            OrdenaElementos(t, ini, fim);
            for (int k = ini; k <= fim; ++k) t[size_t(k)].linha = linha;
        }
        ini = fim + 1;
    }

    std::vector<LinhaSaida> linhas;
    for (int k = 0; k < n; ++k) {
        const ElementoTabela& el = t[size_t(k)];
        // A new LinhaSaida starts at each change of linha, taking the y of its leftmost element.
        // For example, with alturaLinha 5, y 12.4 rounds to 12 and gives number 2.
        if (linhas.empty() || k == 0 || t[size_t(k - 1)].linha != el.linha) {
            LinhaSaida l;
            l.y = linhas.empty() ? 0 : std::nearbyint(el.y);
            l.numero = std::max(1, int(Int(l.y / s.alturaLinha)));
            linhas.push_back(l);
        }
        linhas.back().altura = std::max(linhas.back().altura, el.altura);
        linhas.back().elementos.push_back(&el);
    }
    // A line taller than one line height pushes the lines after it down less.
    for (size_t k = 0; k < linhas.size(); ++k) {
        if (linhas[k].altura <= s.alturaLinha) continue;
        const int extra = int(Int(linhas[k].altura / s.alturaLinha)) - 1;
        if (extra <= 0) continue;
        for (size_t m = k + 1; m < linhas.size(); ++m)
            if (linhas[m].numero - extra >= linhas[m - 1].numero) linhas[m].numero -= extra;
    }

    if (word) {
        // QPointer drops to null if the gauge form is destroyed while events are processed.
        QPointer<frmGauge> gauge = e.saida->vgFG;
        const int inicio = gauge && gauge->pgb1 ? gauge->pgb1->value() : 0;
        const QStringList tag = gauge ? gauge->pgb1Tag.split(QLatin1Char('|')) : QStringList();
        const double feitos = ValorNumerico(tag.value(0)), total = ValorNumerico(tag.value(1));
        int k = 0;
        // After each paragraph the bar moves on and a cancel ends the page.
        auto avanca = [&]() {
            ++k;
            if (gauge && gauge->pgb1 && total > 0 && !linhas.empty()) {
                // The bar's tag holds two numbers split by '|', and this table's share is scaled
                // by the first over the second. For example, starting value 20, tag 30|60, 10
                // lines and k 5 give 20 + 15*100/60 = 45.
                double v = inicio + (feitos * k / double(linhas.size())) * 100 / total;
                if (v >= gauge->pgb1->maximum()) v = 100;
                gauge->pgb1->setValue(int(v));
            }
            ProcessaEventos();
            return gauge && gauge->vgQuerCancelar;
        };
        int j = 0;
        for (const LinhaSaida& l : linhas) {
            // Skipped line numbers become empty paragraphs, each counted as a gauge step and a
            // chance to cancel.
            while (l.numero > j + 1) {
                s.documento->Paragrafo({}, s.fontePadrao);
                ++j;
                if (avanca()) return;
            }
            std::vector<EscritorDocx::Parte> partes;
            for (const ElementoTabela* el : l.elementos) {
                EscritorDocx::Parte p;
                p.texto = el->texto;
                p.fonte = el->fonte;
                p.cor = el->cor;
                p.tabulacaoMm = el->x;
                // A right-justified part steps back by its text width, and a centred one moves
                // right by half its slack, truncated to hundredths. For example, x 10, width 50
                // and text 20 give 10 + 15 = 25.
                if (el->jd) p.tabulacaoMm = el->x - el->larguraTexto;
                else if (el->larguraJC > 0)
                    p.tabulacaoMm = el->x + Int((el->largura - el->larguraTexto + 0.005) * 100) / 100 / 2;
                // The shared export state keeps the tab position of the last part written.
                s.posicaoTab = p.tabulacaoMm;
                partes.push_back(p);
            }
            s.documento->Paragrafo(partes, s.fontePadrao);
            j = l.numero;
            if (avanca()) return;
        }
        return;
    }

    // HTML with the "Texto" print type: one table per line.
    const QString nl = QStringLiteral("\r\n");
    const QString recuo(s.passoIndentacao, QLatin1Char(' '));
    for (LinhaSaida& l : linhas) {
        QString linha = recuo + QStringLiteral("<tr>") + nl;
        double direita = 0;
        int maiorBorda = 0;
        std::vector<double> espacos;
        for (const ElementoTabela* el : l.elementos) {
            // A gap before an element becomes a spacer cell whose width is a numbered placeholder
            // between \x01 marks, because the line's widest border is known only after all its
            // cells.
            if (el->x > direita) {
                linha += recuo + recuo + QStringLiteral("<td width=\"\x01") + QString::number(espacos.size()) +
                         QStringLiteral("\x01\" border=0>&nbsp;</td>") + nl;
                espacos.push_back(el->x - direita);
            }
            const int borda = std::max(0, el->larguraBorda);
            linha += recuo + recuo + QStringLiteral("<td width=") + Aspas(NumeroHtml(el->largura));
            if (el->larguraJC > 0) linha += QStringLiteral(" align=center");
            else if (el->jd) linha += QStringLiteral(" align=right");
            linha += QStringLiteral(" border=") + Aspas(QString::number(borda));
            if (borda > 0) linha += QStringLiteral(" bordercolor=") + Aspas(CorHtml(quint32(std::max<qint64>(0, el->corBorda))));
            linha += QLatin1Char('>') + el->fonteTag + el->abre + TextoHtml(el->texto) + el->fecha;
            if (!el->fonteTag.isEmpty()) linha += QStringLiteral("</font>");
            linha += QStringLiteral("</td>") + nl;
            maiorBorda = std::max(maiorBorda, borda);
            direita = el->x + el->largura;
        }
        // Each placeholder becomes the gap less four times the widest border plus one, at least 1:
        // a gap of 20 with border 2 gives 13.
        for (size_t k = 0; k < espacos.size(); ++k)
            linha.replace(QLatin1Char('\x01') + QString::number(k) + QLatin1Char('\x01'),
                          QString::number(std::max(1, CLng(espacos[k] - 4 * maiorBorda + 1))));
        linha += recuo + QStringLiteral("</tr>") + nl;
        s.maiorBorda = maiorBorda;
        // The opening tag depends only on the line's right edge and widest border, and those are
        // what the merge below compares.
        l.abertura = QStringLiteral("<table width=") + Aspas(NumeroHtml(direita)) + QStringLiteral(" border=") +
                     Aspas(QString::number(maiorBorda)) +
                     QStringLiteral(" cellpadding=\"0\" cellspacing=\"0\" hspace=\"0\" bordercolor=\"#FFFFFF\">");
        l.html = l.abertura + nl + linha + QStringLiteral("</table>");
    }
    // Lines whose tables open alike become one table.
    for (size_t k = 0; k + 1 < linhas.size(); ++k) {
        if (linhas[k].abertura != linhas[k + 1].abertura) continue;
        // The first of two lines that open alike loses its closing tag and the second its opening,
        // so a run of them is written as one table.
        if (linhas[k].html.endsWith(QStringLiteral("</table>"))) linhas[k].html.chop(8);
        if (linhas[k + 1].html.startsWith(linhas[k + 1].abertura + nl))
            linhas[k + 1].html = linhas[k + 1].html.mid(linhas[k + 1].abertura.size() + nl.size());
    }
    int j = 0;
    int celulas = 0;
    bool dentroTabela = false;
    for (const LinhaSaida& l : linhas) {
        // Inside a merged table a skipped number becomes an empty row of the line height spanning
        // the previous line's cell count, spacer cells included; outside one it becomes a break.
        while (l.numero > j + 1) {
            if (dentroTabela)
                Escreve(recuo + QStringLiteral("<tr>") + nl + recuo + recuo + QStringLiteral("<td height=") +
                        Aspas(NumeroHtml(s.alturaLinha)) + QStringLiteral("colspan=") + Aspas(QString::number(celulas)) +
                        QStringLiteral("></td>") + nl + recuo + QStringLiteral("</tr>"));
            else
                Escreve(QStringLiteral("<br>"));
            ++j;
        }
        if (l.html.startsWith(QLatin1String("<table"))) dentroTabela = true;
        Escreve(l.html);
        j = l.numero;
        celulas = int(l.html.count(QLatin1String("</td>")));
        if (l.html.endsWith(QLatin1String("</table>"))) dentroTabela = false;
    }
    Escreve(QStringLiteral("<br>"));
    Escreve(QStringLiteral("<hr>"));
}

} // namespace zorv
