#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "Cores.h"
#include "PaginaGrade.h"
#include "ReportEngineInterno.h"

namespace zorv {

namespace {

// A rectangle between two corners, both edges included, as the old filled boxes were.
QRect RetanguloCantos(int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized(); }

void DesenhaTexto(QPainter& p, const QFont& fonte, const QColor& cor, QPointF pos, const QString& texto) {
    p.setFont(fonte);
    p.setPen(cor);
    const QFontMetricsF fm(fonte, p.device());
    p.drawText(QPointF(pos.x(), pos.y() + fm.ascent()), texto);
}

} // namespace

void ReportEngine::DesenhaCaixas(Elemento& e) {
    if (e.procura || e.a.caixas.empty()) return;
    if (!(e.exporta == kExportaNenhum || e.exporta == kExportaTexto || e.exporta >= kExportaJpg)) return;
    QPainter& p = e.saida->Painter();
    const bool grafico = e.tipo == kImpressaoGrafico;
    for (const CaixaLida& c : e.a.caixas) {
        double x = c.x, y = c.y, w = c.largura, h = c.altura;
        if (c.larguraBorda > 0) {
            if (c.corBorda != -1 && grafico) {
                p.setPen(QPen(ResolveCor(quint32(c.corBorda)), c.larguraBorda, Qt::SolidLine, Qt::SquareCap));
                p.drawLine(e.Px(x), e.Py(y), e.Px(x + w), e.Py(y));
                p.drawLine(e.Px(x), e.Py(y), e.Px(x), e.Py(y + h));
                p.drawLine(e.Px(x), e.Py(y + h), e.Px(x + w), e.Py(y + h));
                p.drawLine(e.Px(x + w), e.Py(y), e.Px(x + w), e.Py(y + h));
                const double bx = c.larguraBorda * e.tpx / e.f;
                const double by = c.larguraBorda * e.tpy / e.f;
                x += bx;
                y += by;
                w -= 2 * bx;
                h -= 2 * by;
            }
        }
        if (c.alinhadaDireita) x -= 2 * e.tpx / e.f;
        if (c.corFundo != -1 && grafico)
            p.fillRect(RetanguloCantos(e.Px(x), e.Py(y), e.Px(x + w), e.Py(y + h)), ResolveCor(quint32(c.corFundo)));
    }
}

std::pair<EstadoPintor, EstadoPintor> ReportEngine::CriaFonteRotacionada(ReportSurface& saida, double angulo) {
    QPainter& p = saida.Painter();
    EstadoPintor anterior{p.font(), p.transform()};
    p.setFont(saida.Fonte.ParaQFont());
    QTransform t = p.transform();
    t.rotate(-angulo);
    p.setTransform(t);
    return {anterior, EstadoPintor{p.font(), t}};
}

void ReportEngine::Desenha3D(Elemento& e) {
    QPainter& p = e.saida->Painter();
    const auto [anterior, nova] = CriaFonteRotacionada(*e.saida, e.a.angulo);
    const int px = e.Px(e.x), py = e.Py(e.y);
    auto em = [&](int dx, int dy, quint32 cor) {
        QTransform t = anterior.transformacao;
        t.translate(px + dx, py + dy);
        t.rotate(-e.a.angulo);
        p.setTransform(t);
        DesenhaTexto(p, nova.fonte, ResolveCor(cor), QPointF(0, 0), e.texto);
    };
    if (e.a.corSombra != -1)
        for (int d = 1; d <= e.a.profundidade; ++d) em(d, d, quint32(e.a.corSombra));
    if (e.a.corContorno != -1) {
        em(-1, 0, quint32(e.a.corContorno));
        em(1, 0, quint32(e.a.corContorno));
        em(0, -1, quint32(e.a.corContorno));
        em(0, 1, quint32(e.a.corContorno));
    }
    em(0, 0, e.saida->ForeColor);
    p.setTransform(anterior.transformacao);
    p.setFont(anterior.fonte);
    if (e.exporta != kExportaHtml) {
        e.terminou = true;
        return;
    }
    // In HTML the drawn region (the BOX numbers) goes on as a picture of that size.
    e.imagem = RecortaFigura(e);
    e.figura = true;
}

QImage ReportEngine::RecortaFigura(Elemento& e) {
    const QRect r(e.Px(e.a.caixaX), e.Py(e.a.caixaY), std::max(1, e.Px(e.a.caixaLargura)),
                  std::max(1, e.Py(e.a.caixaAltura)));
    if (QImage* img = e.saida->Imagem()) return img->copy(r);
    if (e.saida->Dispositivo() && e.saida->Dispositivo()->devType() == QInternal::Image)
        return static_cast<QImage*>(e.saida->Dispositivo())->copy(r);
    QImage branca(r.size(), QImage::Format_RGB32);
    branca.fill(Qt::white);
    return branca;
}

void ReportEngine::Desenha(Elemento& e) {
    QPainter& p = e.saida->Painter();
    if (e.regra) {
        const QColor cor = ResolveCor(quint32(e.a.linCor));
        if (e.diagonal) {
            p.setPen(QPen(cor, 1));
            p.drawLine(e.Px(e.a.x1), e.Py(e.a.y1), e.Px(e.a.x2), e.Py(e.a.y2));
        } else {
            p.fillRect(RetanguloCantos(e.Px(e.a.x1), e.Py(e.a.y1), e.Px(e.a.x2), e.Py(e.a.y2)), cor);
        }
    } else if (e.figura) {
        if (e.a.temFig && e.a.figLargura > 0)
            p.drawImage(QRect(e.Px(e.x), e.Py(e.y), e.Px(e.a.figLargura), e.Py(e.a.figAltura)), e.imagem);
        else
            p.drawImage(QPoint(e.Px(e.x), e.Py(e.y)), e.imagem);
    } else if (!e.texto.isEmpty()) {
        DesenhaTexto(p, Medida(e.saida->Fonte, p.device()).qfont, ResolveCor(e.saida->ForeColor),
                     QPointF(e.Px(e.x), e.Py(e.y)), e.texto);
    }
}

int ReportEngine::ColunaGrade(double v, double fg) const {
    return std::max(1, int(Int(v * fg / estado_.larguraCaractere)));
}

int ReportEngine::LinhaGrade(double y, double fg) const {
    // A position whole lines down stands on that line, whatever the rounding of the steps that
    // led there.
    return int(Int(y * fg / estado_.alturaLinha + 1e-6));
}

double ReportEngine::BordaDireita(double borda) {
    // A column's heading, rows and totals are laid a fraction of a millimetre apart: they end
    // on one border of the grid, the first of them the run met.
    std::vector<double>& bordas = estado_.bordasDireitas;
    for (const double b : bordas)
        if (std::abs(b - borda) < 0.5) return b;
    if (bordas.size() < 256) bordas.push_back(borda);
    return borda;
}

double ReportEngine::AlturaLinhaNaGrade(const ReportSurface& saida, int exporta, int tipo) const {
    const EstadoExportacao& s = estado_;
    if (!NaGrade(exporta, tipo) || s.dono != &saida || s.alturaLinha <= 0) return 0;
    Elemento e;
    e.exporta = exporta;
    e.f = FatorSaida(saida);
    return s.alturaLinha / e.FatorGrade();
}

int ReportEngine::ColunasNaGrade(const ReportSurface& saida, int exporta, int tipo, double x,
                                 double largura) const {
    const EstadoExportacao& s = estado_;
    if (!NaGrade(exporta, tipo) || s.dono != &saida || s.larguraCaractere <= 0) return 0;
    Elemento e;
    e.exporta = exporta;
    e.f = FatorSaida(saida);
    const double fg = e.FatorGrade();
    const int primeira = ColunaGrade(x, fg);
    const int ultima = std::min(s.ColunasDeTexto(), int(Int((x + largura) * fg / s.larguraCaractere)));
    return std::max(1, ultima - primeira + 1);
}

void ReportEngine::ExportaGrade(Elemento& e) {
    EstadoExportacao& s = estado_;
    if (s.dono != e.saida || s.larguraCaractere <= 0 || s.alturaLinha <= 0) return;
    const double fg = e.FatorGrade();
    int coluna, linha;
    int ancora = 0; // the column a right or centred text is aligned on (from 1)
    QString texto;
    if (e.regra) {
        coluna = ColunaGrade(e.a.x1, fg);
        linha = LinhaGrade(e.a.y1, fg);
        texto = QString(std::max(0, int(Int((e.a.x2 - e.a.x1) * fg / s.larguraCaractere))), QLatin1Char('_'));
    } else {
        // Text in the paper's colour is not seen on the page, nor is it in the text.
        if ((e.saida->ForeColor & 0xFFFFFFu) == 0xFFFFFFu) return;
        texto = e.texto;
        // Aligned in whole characters of the grid, not by the width a font gives the text: a
        // right edge or a band's middle stays where it is whatever the text's length.
        const double largura = double(texto.size()) * s.larguraCaractere / fg;
        if (e.a.jd) {
            const double borda = BordaDireita(e.x0 * fg / s.larguraCaractere);
            coluna = std::max(1, int(Int(borda - double(texto.size()))));
            ancora = std::max(1, int(Int(borda)));
        } else {
            coluna = ColunaGrade(e.a.temJC ? e.x0 + (e.a.jc - largura) / 2 : e.x, fg);
            ancora = ColunaGrade(e.x0, fg);
        }
        linha = LinhaGrade(e.y, fg);
    }
    if (linha < 1) linha = 1;
    if (linha >= s.linhasPagina.size()) return; // outside the page grid
    if (e.regra) {
        // Rules go onto the page when it is written, where they cover no text.
        if (s.regrasPagina.size() < size_t(s.linhasPagina.size()))
            s.regrasPagina.resize(size_t(s.linhasPagina.size()));
        s.regrasPagina[size_t(linha)].push_back({coluna - 1, int(texto.size())});
        return;
    }
    // The grid is coarser than the drawing: the line is laid anew with every text it takes, so
    // that each stands apart from its neighbours and inside the page.
    if (s.textosPagina.size() < size_t(s.linhasPagina.size()))
        s.textosPagina.resize(size_t(s.linhasPagina.size()));
    EstadoExportacao::TextosLinha& textos = s.textosPagina[size_t(linha)];
    QString& l = s.linhasPagina[linha];
    if (textos.assentada != l) textos = {};
    // The same text again at the same place is drawn over itself.
    for (const TextoGrade& t : textos.textos)
        if (t.coluna == coluna - 1 && t.texto == texto) return;
    const double banda = e.a.temL ? e.a.l : e.a.temJC ? e.a.jc : e.a.temJA ? e.a.ja : 0;
    const AlinhamentoGrade alinhamento = e.a.jd      ? AlinhamentoGrade::Direita
                                         : e.a.temJC ? AlinhamentoGrade::Centro
                                                     : AlinhamentoGrade::Esquerda;
    textos.textos.push_back({coluna - 1, texto, int(Int(banda * fg / s.larguraCaractere)), e.numero,
                             alinhamento,
                             alinhamento == AlinhamentoGrade::Esquerda ? coluna - 1 : ancora - 1});
    l = AssentaLinhaGrade(textos.textos, s.ColunasDeTexto())
            .leftJustified(s.colunasPorPagina, QLatin1Char(' '));
    textos.assentada = l;
}

void ReportEngine::AssentaColunas() {
    EstadoExportacao& s = estado_;
    // The texts of the lines the page holds (a line that no longer reads as laid belongs to a
    // page begun since).
    std::vector<size_t> indices;
    std::vector<std::vector<TextoGrade>> linhas;
    for (size_t i = 1; i < s.textosPagina.size() && i < size_t(s.linhasPagina.size()); ++i) {
        const EstadoExportacao::TextosLinha& t = s.textosPagina[i];
        if (t.textos.empty() || t.assentada != s.linhasPagina[qsizetype(i)]) continue;
        indices.push_back(i);
        linhas.push_back(t.textos);
    }
    // The page's longest rule across it (a heading's, a frame's) ends where its lines do.
    int colunas = s.ColunasDeTexto();
    std::pair<int, int> regra{0, 0};
    for (const auto& regras : s.regrasPagina)
        for (const std::pair<int, int>& r : regras)
            if (r.second > regra.second) regra = r;
    if (2 * regra.second >= colunas) colunas = std::min(colunas, regra.first + regra.second);
    const QStringList assentadas = AssentaPaginaGrade(linhas, colunas);
    for (size_t k = 0; k < indices.size(); ++k) {
        QString& l = s.linhasPagina[qsizetype(indices[k])];
        l = assentadas[qsizetype(k)].leftJustified(s.colunasPorPagina, QLatin1Char(' '));
        s.textosPagina[indices[k]].assentada = l;
    }
}

void ReportEngine::AssentaRegras() {
    EstadoExportacao& s = estado_;
    // A rule falls on the line the grid gives it when that line holds no text; else on the
    // free line above or below it, else it gives way to the text.
    const auto semTexto = [&](int linha) {
        if (linha < 1 || linha >= s.linhasPagina.size()) return false;
        for (const QChar c : std::as_const(s.linhasPagina[linha]))
            if (c != QLatin1Char(' ') && c != QLatin1Char('_')) return false;
        return true;
    };
    const auto regra = [&](int linha) {
        return semTexto(linha) && s.linhasPagina[linha].contains(QLatin1Char('_'));
    };
    const auto traca = [&](int linha, int inicio, int fim) {
        QString& l = s.linhasPagina[linha];
        if (l.size() < fim) l = l.leftJustified(fim, QLatin1Char(' '));
        for (int k = inicio; k < fim; ++k)
            l[k] = QLatin1Char('_');
    };
    // The lines that took a rule moved off its own.
    std::vector<int> deslocadas;
    for (int linha = 1; linha < int(s.regrasPagina.size()) && linha < s.linhasPagina.size(); ++linha) {
        for (const auto& [inicio, tamanho] : s.regrasPagina[size_t(linha)]) {
            int destino = -1;
            for (int d : {linha, linha - 1, linha + 1})
                if (semTexto(d)) {
                    destino = d;
                    break;
                }
            if (destino < 0) continue;
            // No further than the texts: the page's last column runs past its edge.
            traca(destino, inicio, std::min(inicio + tamanho, s.ColunasDeTexto()));
            if (destino != linha) deslocadas.push_back(destino);
        }
    }
    // A rule moved beside its text has no text between it and a rule on the next line beyond it
    // (a band's rule over its totals, moved under them, and the rule that closes the band): they
    // are one rule, on the line next to the text.
    for (const int linha : deslocadas)
        for (const int vizinha : {linha - 1, linha + 1}) {
            if (!regra(linha) || !regra(vizinha)) continue;
            QString& l = s.linhasPagina[vizinha];
            for (int k = 0; k < l.size(); ++k)
                if (l[k] == QLatin1Char('_')) {
                    traca(linha, k, k + 1);
                    l[k] = QLatin1Char(' ');
                }
        }
    s.regrasPagina.clear();
}

void ReportEngine::ExportaTabela(Elemento& e) {
    EstadoExportacao& s = estado_;
    if (s.dono != e.saida || s.alturaLinha <= 0) return;
    ElementoTabela t;
    t.linha = std::max(1.0, Int(e.y / s.alturaLinha));
    t.x = e.x0;
    t.y = e.y;
    t.largura = e.a.temCaixa ? e.a.caixaLargura : e.a.temL ? e.a.l : 0;
    t.altura = e.a.temCaixa ? e.a.caixaAltura : 0;
    t.corFundo = e.a.corFundo;
    t.corBorda = e.a.corBorda;
    t.larguraBorda = e.a.larguraBorda;
    t.larguraJC = e.a.temJC ? e.a.jc : 0;
    t.jd = e.a.jd;
    t.texto = e.texto;
    t.larguraTexto = LarguraSaida(e, e.texto);
    t.larguraBranco = LarguraSaida(e, QStringLiteral(" "));
    t.fonte = e.saida->Fonte;
    t.cor = e.saida->ForeColor;
    s.elementos.push_back(t);
    s.contadorElementos = double(s.elementos.size());
}

} // namespace zorv
