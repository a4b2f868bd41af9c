/*
 * Keeps the chart's values in one flat vector ordered set by set, with one pulled-out flag per
 * point shared by every set. Legends and point labels are two lists, each with its own cursor.
 * Setters clamp their input, and the count setters go through Redimensiona, which keeps the values
 * that still fit. Dados packs the state for DesenhaGrafico, which serves both paintEvent and
 * GravaArquivo. GravaArquivo writes BMP or SVG through ArquivoAtomico.
 */
#include "Grafico.h"
#include "GraficoDesenho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>

#include "ArquivoAtomico.h"

namespace zorv {

namespace {

// Longer titles are cut to this many characters.
constexpr int kMaxTituloGrafico = 80;
// A saved picture grows for its texts up to this side: a legend of thousands of entries takes a
// smaller type instead.
constexpr int kMaiorImagem = 4096;

// Styles per kind index (pies, bars, bars with depth, horizontal bars, lines, logarithmic
// lines, areas, points, polar lines, high-low-close).
constexpr int kEstilos[] = {8, 8, 6, 8, 2, 8, 8, 3, 1, 8, 4};

} // namespace

// With the default 1 set and 5 points, Redimensiona allocates 5 zeroed values and flags. Without
// that call, GraphData would index an empty vector.
Grafico::Grafico(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The chart takes no keys and draws no focus: Tab passes it by, a click (or its window) still
    // gives it the focus.
    setFocusPolicy(Qt::ClickFocus);
    Redimensiona(conjuntos_, pontos_);
}

// Indexes outside the 11 kinds report a single style.
int Grafico::EstilosDoTipo(int t) {
    return t >= 0 && t < int(std::size(kEstilos)) ? kEstilos[t] : 1;
}

// Indice still uses the old pontos_ here, so each kept value moves to its index in the new layout.
// For example, going from 2×3 to 2×2 moves old index 4 (set 2, point 2) to new index 3. The size
// check covers the first call, when valores_ is empty.
void Grafico::Redimensiona(int conjuntos, int pontos) {
    std::vector<double> valores(size_t(conjuntos) * size_t(pontos), 0.0);
    for (int s = 1; s <= std::min(conjuntos, conjuntos_); ++s)
        for (int p = 1; p <= std::min(pontos, pontos_); ++p)
            if (size_t(Indice(s, p)) < valores_.size())
                valores[size_t((s - 1) * pontos + p - 1)] = valores_[size_t(Indice(s, p))];
    valores_ = std::move(valores);
    // Flags of the remaining points are kept; points added get 0.
    destaques_.resize(size_t(pontos), 0);
    conjuntos_ = conjuntos;
    pontos_ = pontos;
    // The current set and point are pulled back inside the new bounds.
    conjunto_ = std::clamp(conjunto_, 1, conjuntos_);
    ponto_ = std::clamp(ponto_, 1, pontos_);
}

// The point count shrinks so that the product stays at most kMaxValores. For example, 5 points
// with 1000 sets keeps min(5, 3800/1000) = 3 points.
void Grafico::SetNumSets(int n) {
    n = std::clamp(n, 1, kMaxValores);
    Redimensiona(n, std::min(pontos_, kMaxValores / n));
}

void Grafico::SetNumPoints(int n) {
    n = std::clamp(n, 1, kMaxValores);
    Redimensiona(std::min(conjuntos_, kMaxValores / n), n);
}

// Both list cursors move to the same entry, which lets legends and labels be written from that
// point before any value.
void Grafico::SetThisPoint(int p) {
    ponto_ = std::clamp(p, 1, pontos_);
    legendaAtual_ = rotuloAtual_ = ponto_;
}

void Grafico::SetConjuntoAtual(int s) {
    conjunto_ = std::clamp(s, 1, conjuntos_);
}

// The point moves first and the set second. After the last value of the last set the position
// wraps to set 1, point 1.
void Grafico::Avanca() {
    if (!avanco_) return;
    if (++ponto_ > pontos_) {
        ponto_ = 1;
        if (++conjunto_ > conjuntos_) conjunto_ = 1;
    }
}

double Grafico::GraphData() const {
    return valores_[size_t(Indice(conjunto_, ponto_))];
}

void Grafico::SetGraphData(double valor) {
    valores_[size_t(Indice(conjunto_, ponto_))] = valor;
    Avanca();
}

// Positions outside the chart read as 0.
double Grafico::Valor(int conjunto, int ponto) const {
    if (conjunto < 1 || conjunto > conjuntos_ || ponto < 1 || ponto > pontos_) return 0;
    return valores_[size_t(Indice(conjunto, ponto))];
}

namespace {

// Writes the entry at `atual` (1-based) of a list, growing it with empty texts, and moves on
// when the automatic advance is on.
void GravaEntrada(QStringList& lista, int& atual, const QString& texto, bool avanca) {
    // Entries past kMaxValores are dropped, and the cursor does not move.
    if (atual > Grafico::kMaxValores) return;
    // Gaps are padded with empty texts. Writing entry 3 into an empty list gives "", "" and the
    // text.
    while (lista.size() < atual)
        lista.append(QString());
    lista[atual - 1] = texto;
    if (avanca) ++atual;
}

} // namespace

QString Grafico::LegendText() const {
    return Legenda(legendaAtual_);
}
void Grafico::SetLegendText(const QString& texto) {
    GravaEntrada(legendas_, legendaAtual_, texto, avanco_);
}
QString Grafico::RotuloPonto() const {
    return Rotulo(rotuloAtual_);
}
void Grafico::SetRotuloPonto(const QString& texto) {
    GravaEntrada(rotulos_, rotuloAtual_, texto, avanco_);
}

// The flag belongs to the current point only, whatever the current set is.
int Grafico::ExtraData() const {
    return destaques_[size_t(ponto_ - 1)];
}
void Grafico::SetExtraData(int v) {
    destaques_[size_t(ponto_ - 1)] = v;
}
int Grafico::Destacado(int ponto) const {
    return ponto >= 1 && ponto <= pontos_ ? destaques_[size_t(ponto - 1)] : 0;
}

// DataReset(9) empties the lists, so NumLegendas becomes 0, but the vectors keep their size. Any
// value other than 3 or 9 does nothing.
void Grafico::DataReset(int qual) {
    if (qual == 3 || qual == 9) std::fill(destaques_.begin(), destaques_.end(), 0);
    if (qual != 9) return;
    std::fill(valores_.begin(), valores_.end(), 0.0);
    legendas_.clear();
    rotulos_.clear();
    conjunto_ = ponto_ = legendaAtual_ = rotuloAtual_ = 1;
}

// The kind is kept within 1 to 11, the number of entries in kEstilos.
void Grafico::SetGraphType(int t) {
    tipo_ = std::clamp(t, 1, int(std::size(kEstilos)));
}
// Only the lower bound is applied here; Dados caps the style against the kind's count.
void Grafico::SetGraphStyle(int e) {
    estilo_ = std::max(0, e);
}
void Grafico::SetGridStyle(int g) {
    grade_ = std::clamp(g, 0, 3);
}
void Grafico::SetGraphTitle(const QString& t) {
    titulo_ = t.left(kMaxTituloGrafico);
}

void Grafico::SetDrawMode(int m) {
    modo_ = m;
    if (m == 2) update();
}

void Grafico::Desenha(QPainter& pintor, const QRectF& retangulo) {
    DesenhaGrafico(pintor, retangulo, Dados());
}

QSize Grafico::TamanhoLegivel(const QSize& atual) const {
    return zorv::TamanhoLegivel(Dados(), QSizeF(atual)).toSize().expandedTo(atual);
}

// Dados holds pointers to this chart's vectors and lists, so its result is valid only until they
// change. The kind becomes 0-based, and the style is capped. For example, kind 5 (index 4) offers
// 2 styles, so style 5 becomes 1.
DadosDesenho Grafico::Dados() const {
    DadosDesenho d;
    d.conjuntos = conjuntos_;
    d.pontos = pontos_;
    d.valores = &valores_;
    d.destaques = &destaques_;
    d.legendas = &legendas_;
    d.rotulos = &rotulos_;
    d.tipo = tipo_ - 1;
    d.estilo = std::min(estilo_, EstilosDoTipo(tipo_ - 1) - 1);
    d.grade = grade_;
    d.grossas = grossas_;
    d.borda = borda_;
    d.pastel = paleta_;
    d.legendaColorida = estiloLegenda_;
    d.monocromatico = cores_ == 0;
    d.rotulosVisiveis = rotulosVisiveis_;
    d.titulo = titulo_;
    d.tituloEsquerda = tituloEsquerda_;
    d.tituloAbaixo = tituloAbaixo_;
    return d;
}

DisposicaoGrafico Grafico::Disposicao(const QSizeF& tamanho) const {
    return DispoeGrafico(Dados(), QRectF(QPointF(0, 0), tamanho));
}

// A widget of empty size uses 362×293. The picture never exceeds 4096 on a side, nor falls below
// the screen size.
QSize Grafico::TamanhoDaImagem() const {
    const QSize tela = size().isEmpty() ? QSize(362, 293) : size();
    return TamanhoLegivel(tela).boundedTo(QSize(kMaiorImagem, kMaiorImagem)).expandedTo(tela);
}

void Grafico::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Desenha(p, QRectF(rect()));
}

// The error is cleared first, so ErroGravacao reports only this call. An empty name fails with no
// error text.
bool Grafico::GravaArquivo(const QString& arquivo, Formato formato) {
    erroGravacao_.clear();
    if (arquivo.isEmpty()) return false;
    const QSize tamanho = TamanhoDaImagem();
    // The picture goes to a new file beside the target and takes its name only when whole, so a
    // failed save leaves an existing file as it was; never a file of the live database.
    ArquivoAtomico novo(arquivo, ArquivoAtomico::kModoDoUsuario);
    // When the file cannot be opened, ArquivoAtomico's reason becomes the error.
    if (!novo.Abre()) {
        erroGravacao_ = novo.Erro();
        return false;
    }
    QFile& arquivoFinal = novo.Arquivo();
    bool ok = false;
    if (formato == Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&arquivoFinal);
        svg.setSize(tamanho);
        // A view box equal to the size maps drawing coordinates one to one.
        svg.setViewBox(QRect(QPoint(0, 0), tamanho));
        svg.setTitle(titulo_);
        QPainter p;
        ok = p.begin(&svg);
        if (ok) {
            Desenha(p, QRectF(QPointF(0, 0), tamanho));
            ok = p.end();
        }
    } else {
        // The picture has no alpha channel, so it is filled white before drawing, and the painter
        // is ended before the image is saved.
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        Desenha(p, QRectF(imagem.rect()));
        p.end();
        ok = imagem.save(&arquivoFinal, "BMP");
    }
    // Conclui receives whether the drawing was written. When it returns false, its error is kept
    // for ErroGravacao.
    if (novo.Conclui(ok)) return true;
    erroGravacao_ = novo.Erro();
    return false;
}

} // namespace zorv
