/*
 * Turns report elements into HTML for an export run. TextoHtml escapes text and CorHtml writes
 * colours as hex. ExportaHtml either queues an element as a row of the run's table (in "Texto"
 * printing) or writes an absolutely placed div to the open file. The open style and font tags live
 * in the export state (estiloAbre, estiloFecha, fonteTag) and carry over from one text to the
 * next; they are closed and reopened only when they change. Pictures are saved as JPEG files of
 * the run through FiguraDaRodada and linked by a path relative to the export folder.
 */
#include <QDir>
#include <QPainter>

#include "Cores.h"
#include "Numeros.h"
#include "ReportEngineInterno.h"
#include "Win1252.h"

namespace zorv {

namespace {

QString AspasReportEngineHtml(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Maps a point size onto HTML's font sizes 1 to 7: for example, 11 points gives 3 and 22 points
// gives 6.
int TamanhoHtml(double pontos) {
    if (pontos <= 9) return 1;
    if (pontos <= 10) return 2;
    if (pontos <= 12) return 3;
    if (pontos <= 16) return 4;
    if (pontos <= 20.5) return 5;
    if (pontos <= 24) return 6;
    return 7;
}

} // namespace

// The four markup characters and the characters whose Windows-1252 code is 192 to 255 (except 215
// and 247) become numeric entities. Every space becomes &nbsp;, so runs of spaces keep their width
// in the browser.
QString ReportEngine::TextoHtml(const QVariant& valor) {
    const QString texto = CStr(valor);
    QString r;
    r.reserve(texto.size() + 16);
    for (const QChar c : texto) {
        const int codigo = CodigoWin1252(c);
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"' ||
            (codigo >= 192 && codigo <= 255 && codigo != 215 && codigo != 247))
            r += QStringLiteral("&#") + QString::number(codigo) + QLatin1Char(';');
        else if (c == u' ')
            r += QLatin1String("&nbsp;");
        else
            r += c;
    }
    return r;
}

// Resolves the colour first and then writes it as upper-case hex, so red 255, green 128, blue 0
// gives "#FF8000".
QString ReportEngine::CorHtml(quint32 cor) {
    const QColor c = ResolveCor(cor);
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

void ReportEngine::ExportaHtml(Elemento& e) {
    EstadoExportacao& s = estado_;
    if (s.dono != e.saida) return;
    const bool texto = e.tipo == kImpressaoTexto;
    // In "Texto" printing, pictures and rules have no place in the table and are dropped.
    if (texto && (e.figura || e.regra)) return;
    const FonteSaida& fonte = e.saida->Fonte;
    const double ctpx = CLng(e.tpx), ctpy = CLng(e.tpy);

    QString abre, fecha;
    if (!e.regra) {
        const struct {
            bool liga;
            char letra;
        } estilos[] = {{fonte.negrito, 'B'}, {fonte.italico, 'I'}, {fonte.sublinhado, 'U'}, {fonte.riscado, 'S'}};
        // Opening tags follow the order bold, italic, underline, strike, and each closing tag is
        // put in front, so bold plus italic gives "<B><I>" and "</I></B>" and the tags nest
        // properly.
        for (const auto& est : estilos) {
            if (!est.liga) continue;
            abre += QStringLiteral("<") + QLatin1Char(est.letra) + QLatin1Char('>');
            fecha.prepend(QStringLiteral("</") + QLatin1Char(est.letra) + QLatin1Char('>'));
        }
    }

    double left = e.left, top = e.top + (texto ? 0 : s.topoPagina), largura = 0, altura = 0;
    if (e.regra) {
        // Only a horizontal rule can become an <hr>. A slanted or vertical one marks the element
        // as giving no result and writes nothing.
        if (e.a.y1 != e.a.y2) {
            e.semResultado = true;
            return;
        }
        // The rule's div is raised 8 px and is 6 px tall; its width is the rule's length in device
        // units divided by twips per pixel.
        top -= 8;
        largura = CLng((e.a.x2 - e.a.x1) * e.f) / ctpx;
        altura = 6;
    } else if (!e.figura) {
        double w = 0;
        // "Texto" printing takes the box width, then L. Other runs take L, then the JC band, then
        // the measured width of the text.
        if (texto) w = e.a.temCaixa ? e.a.caixaLargura : e.a.temL ? e.a.l : 0;
        else if (e.a.temL) w = e.a.l;
        else if (e.a.temJC) w = e.a.jc;
        else if (!e.texto.isEmpty()) w = LarguraSaida(e, e.texto);
        largura = CLng(w * e.f) / ctpx;
        altura = texto ? (e.a.temCaixa ? CLng(e.a.caixaAltura * e.f) / ctpy : 0)
                       : CLng(AlturaSaida(e, e.texto) * e.f) / ctpy;
    }
    // A right-aligned element moves left by its width, so its x becomes its right edge.
    if (e.a.jd && !texto) left -= largura;

    QString fonteTag;
    if (!e.regra)
        fonteTag =
            QStringLiteral("<font face=") + AspasReportEngineHtml(fonte.nome) + QStringLiteral(" size=") +
            AspasReportEngineHtml(QString::number(TamanhoHtml(fonte.tamanho))) + QStringLiteral(" color=") +
            AspasReportEngineHtml(CorHtml(e.saida->ForeColor)) + QLatin1Char('>');

    if (texto) {
        ElementoTabela t;
        t.linha = std::max(1.0, Int(top / s.alturaLinha));
        t.x = left;
        t.y = top;
        t.largura = largura;
        t.altura = altura;
        t.corFundo = e.a.corFundo;
        t.corBorda = e.a.corBorda;
        t.larguraBorda = e.a.larguraBorda;
        t.larguraJC = e.a.temJC ? e.a.jc : 0;
        t.jd = e.a.jd;
        t.abre = abre;
        t.fecha = fecha;
        t.fonteTag = fonteTag;
        t.texto = e.texto;
        s.elementos.push_back(t);
        s.contadorElementos = double(s.elementos.size());
        return;
    }

    if (!e.regra && !e.figura) {
        // The order matters for nesting: the old style is closed, then the old font, then the new
        // font is opened and the new style inside it. Unchanged tags stay open across texts.
        if (abre != s.estiloAbre && !s.estiloAbre.isEmpty()) Escreve(s.estiloFecha, false);
        if (fonteTag != s.fonteTag) {
            if (!s.fonteTag.isEmpty()) Escreve(QStringLiteral("</font>"), false);
            Escreve(fonteTag, false);
        }
        if (abre != s.estiloAbre) Escreve(abre, false);
        s.estiloAbre = abre;
        s.estiloFecha = fecha;
        s.fonteTag = fonteTag;
    }

    QString url;
    const int borda = e.a.larguraBorda;
    if (e.figura) {
        double wmm, hmm;
        if (e.a.temFig && e.a.figLargura > 0) {
            wmm = e.a.figLargura;
            hmm = e.a.figAltura;
        } else if (e.a.tem3D) {
            wmm = e.a.caixaLargura;
            hmm = e.a.caixaAltura;
        } else {
            wmm = e.imagem.width() * e.tpx / e.f;
            hmm = e.imagem.height() * e.tpy / e.f;
        }
        // The open font is closed before a picture's div. Clearing it makes the next text open its
        // font again.
        if (!s.fonteTag.isEmpty()) {
            Escreve(QStringLiteral("</font>"), false);
            s.fonteTag.clear();
        }
        // The picture's box is its size in pixels plus the border width on both sides.
        largura = CLng(wmm * e.f) / ctpx + 2 * borda;
        altura = CLng(hmm * e.f) / ctpy + 2 * borda;
        // The picture is laid on white, so any transparent parts come out white in the JPEG.
        QImage figura(e.imagem.size(), QImage::Format_RGB32);
        figura.fill(Qt::white);
        {
            QPainter p(&figura);
            p.drawImage(0, 0, e.imagem);
        }
        // With a FIG size, the picture is stretched to that size in pixels, at least 3 by 3,
        // inside a white margin of one pixel.
        if (e.a.temFig && e.a.figLargura > 0) {
            const QSize tamanho(std::max(3, CLng(wmm * e.f / e.tpx)), std::max(3, CLng(hmm * e.f / e.tpy)));
            QImage esticada(tamanho, QImage::Format_RGB32);
            esticada.fill(Qt::white);
            QPainter p(&esticada);
            p.drawImage(QRect(1, 1, tamanho.width() - 2, tamanho.height() - 2), e.imagem);
            p.end();
            figura = esticada;
        }
        // Without a FIG file name, the picture is named from the element counter, as "Imagem
        // N.jpg".
        const QString nome = e.a.temFig && !e.a.figArquivo.isEmpty()
                                 ? e.a.figArquivo
                                 : QStringLiteral("Imagem ") + NumeroHtml(s.contadorElementos) + QStringLiteral(".jpg");
        const QString caminho = QDir(s.pastaExportacao).filePath(nome);
        FiguraDaRodada(caminho, [&figura](const QString& arquivo, QString& erro) {
            return GravaFiguraJpg(figura, arquivo, erro);
        });
        url = caminho;
        // The link is relative to the export folder when the path lies inside it, with spaces
        // written as %20.
        if (url.startsWith(s.pastaExportacao)) url = url.mid(s.pastaExportacao.size());
        url.replace(QLatin1Char(' '), QLatin1String("%20"));
    }

    // A bordered element grows by 1 px up and left and 1 px in each size. A centred or
    // right-aligned one gets one more pixel of width, and a right-aligned one also moves one more
    // pixel left.
    if (e.a.corBorda != -1 && e.a.larguraBorda != -1) {
        left -= 1;
        top -= 1;
        largura += 1;
        altura += 1;
        if (e.a.jd || e.a.temJC) largura += 1;
        if (e.a.jd) left -= 1;
    }

    QString div = QStringLiteral("<div id=") +
                  AspasReportEngineHtml(QStringLiteral("Div") + NumeroHtml(s.contadorElementos)) +
                  QStringLiteral(" style=\"position:absolute; left:") + NumeroHtml(left) +
                  QStringLiteral("px; top:") + NumeroHtml(top) + QStringLiteral("px; width:") +
                  NumeroHtml(largura) + QStringLiteral("px; height:") + NumeroHtml(altura) +
                  QStringLiteral("px");
    if (e.figura)
        div += QStringLiteral("; background-image: url(") + url + QStringLiteral("); layer-background-image: url(") +
               url + QLatin1Char(')');
    if (!e.regra) {
        if (e.a.corFundo != -1) {
            const QString c = CorHtml(quint32(e.a.corFundo));
            div += QStringLiteral("; background-color: ") + c + QStringLiteral("; layer-background-color: ") + c;
        }
        if (e.a.corBorda != -1)
            div += QStringLiteral("; border: ") + QString::number(std::max(0, borda)) + QStringLiteral("px solid ") +
                   CorHtml(quint32(e.a.corBorda));
    }
    div += QStringLiteral("; z-index:2\">");
    if (e.regra) {
        div += QStringLiteral("<hr");
        // A rule colour of 0 leaves the <hr> in the browser's own colour.
        if (e.a.linCor != 0)
            div += QStringLiteral(" color=") + AspasReportEngineHtml(CorHtml(quint32(e.a.linCor)));
        div += QLatin1Char('>');
    } else {
        if (e.a.temJC) div += QStringLiteral("<p align=center>");
        else if (e.a.jd) div += QStringLiteral("<p align=right>");
        if (!e.figura) div += TextoHtml(e.texto);
        if (e.a.temJC || e.a.jd) div += QStringLiteral("</p>");
    }
    div += QStringLiteral("</div>");
    Escreve(div);
    // Each div written advances the counter, so the next div and the next unnamed picture take the
    // next number.
    s.contadorElementos += 1;
}

} // namespace zorv
