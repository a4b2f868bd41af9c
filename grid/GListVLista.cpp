#include "GListVLista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "Cores.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVMenus.h"
#include "RecursosFigura.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

// The selection box laid over the current cell (or row); it draws that cell and holds the
// focus while the grid browses.
class CaixaSelecaoGrade : public QWidget {
public:
    explicit CaixaSelecaoGrade(GListVLista* lista) : QWidget(lista), lista_(lista) {
        setObjectName(QStringLiteral("picSel"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        lista_->PintaCaixaSelecao(p);
    }
    void mousePressEvent(QMouseEvent* ev) override { lista_->CliqueCaixa(ev, false); }
    void mouseReleaseEvent(QMouseEvent* ev) override {
        if (rect().contains(ev->position().toPoint())) lista_->CliqueCaixa(ev, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* ev) override { lista_->CliqueCaixa(ev, true); }

private:
    GListVLista* lista_;
};

// The holder of the in-place editor (the data side puts its text boxes and buttons in it).
class SuporteEditorGrade : public QWidget {
public:
    explicit SuporteEditorGrade(QWidget* pai) : QWidget(pai) {
        setObjectName(QStringLiteral("picEdit"));
        setFocusPolicy(Qt::StrongFocus);
    }
};

namespace {

// The still image shown while the grid is frozen, with the guide line of a size drag.
class CoberturaGrade : public QWidget {
public:
    explicit CoberturaGrade(QWidget* pai) : QWidget(pai) {
        setObjectName(QStringLiteral("picFundo"));
        hide();
    }
    QPixmap imagem;
    int guiaX = -1;
    int guiaY = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, imagem);
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        if (guiaX >= 0) p.drawLine(guiaX, guiaY >= 0 ? 0 : 0, guiaX, height());
        if (guiaY >= 0) p.drawLine(0, guiaY, width(), guiaY);
    }
};

bool TextoTodoSelecionado(QWidget* editor) {
    if (auto* le = qobject_cast<QLineEdit*>(editor))
        return !le->text().isEmpty() && le->selectedText() == le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString t = pe->toPlainText();
        return !t.isEmpty() && pe->textCursor().selectedText().size() == t.size();
    }
    if (auto* te = qobject_cast<QTextEdit*>(editor)) {
        const QString t = te->toPlainText();
        return !t.isEmpty() && te->textCursor().selectedText().size() == t.size();
    }
    return false;
}

// The caret sits after the last character (nothing selected).
bool CursorNoFim(QWidget* editor) {
    if (auto* le = qobject_cast<QLineEdit*>(editor))
        return !le->hasSelectedText() && le->cursorPosition() == le->text().size();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor))
        return !pe->textCursor().hasSelection() && pe->textCursor().atEnd();
    if (auto* te = qobject_cast<QTextEdit*>(editor))
        return !te->textCursor().hasSelection() && te->textCursor().atEnd();
    return true;
}

template <typename Editor> bool CursorNaLinha(Editor* ed, QTextCursor::MoveOperation op) {
    QTextCursor c = ed->textCursor();
    c.clearSelection();
    return !c.movePosition(op);
}

// Whether the caret is on the first (Up) or last (Down) line of a multi-line editor.
bool NaLinhaExtrema(QWidget* editor, bool primeira) {
    const auto op = primeira ? QTextCursor::Up : QTextCursor::Down;
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor)) return CursorNaLinha(pe, op);
    if (auto* te = qobject_cast<QTextEdit*>(editor)) return CursorNaLinha(te, op);
    return true;
}

void Desseleciona(QWidget* editor, bool paraOFim) {
    auto ajusta = [&](auto* ed) {
        QTextCursor c = ed->textCursor();
        c.clearSelection();
        c.movePosition(paraOFim ? QTextCursor::End : QTextCursor::Start);
        ed->setTextCursor(c);
    };
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor))
        ajusta(pe);
    else if (auto* te = qobject_cast<QTextEdit*>(editor))
        ajusta(te);
    else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        le->deselect();
        le->setCursorPosition(paraOFim ? le->text().size() : 0);
    }
}

double SegundosDoDia() {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

int GListVLista::ModifierState(Qt::KeyboardModifiers m) {
    int s = ShiftVK(m);
    if (m & Qt::GroupSwitchModifier) s |= 6;
    return s;
}

// --- construction

GListVLista::GListVLista(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("GVirtListView"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setMouseTracking(true);
    viewport()->setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    relogio_ = SegundosDoDia;
    ap_.Font = font();

    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    vbar_->hide();
    hbar_->hide();
    connect(vbar_, &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        barra_->update();
        cabecalho_->update();
        SyncEditor();
    });
    connect(hbar_, &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        LayoutFilterBar();
        RedrawFrame(false);
        SyncEditor();
    });

    caixa_ = new CaixaSelecaoGrade(this);
    suporte_ = new SuporteEditorGrade(caixa_);
    suporte_->hide();
    caixa_->installEventFilter(this);
    suporte_->installEventFilter(this);
    setFocusProxy(caixa_);

    barra_ = new GListVBarraLateral(this);
    filtro_ = new GListVBarraFiltro(this);
    status_ = new GListVBarraStatus(this);
    cabecalho_ = new GListVCabecalho(this);
    menus_ = new GListVMenus(this);
    cobertura_ = new CoberturaGrade(this);
    status_->CaixaTop()->installEventFilter(this);

    alturaFiltro_ = (QFontMetrics(ap_.Font).height() + 5) * TwY();
    connect(qApp, &QApplication::focusChanged, this, &GListVLista::FocoMudou);

    // A grid starts the way a form loads it with no saved values: the font sets the row height.
    carregando_ = true;
    SetFont(ap_.Font);
    carregando_ = false;
    AplicaBorda();
    MoveCaixaForaDeVista();
    ApplyListViewStyle();
}

GListVLista::~GListVLista() {
    disconnect(qApp, &QApplication::focusChanged, this, &GListVLista::FocoMudou);
}

void GListVLista::DefineFonte(FonteGrade* fonte) {
    fonte_ = fonte;
    linhaAtual_ = -1;
    col_ = -1;
    linhasSel_.clear();
    setLinhas_.clear();
    colunasSel_.clear();
    ColunasMudaram();
}

void GListVLista::DefineRelogio(std::function<double()> relogio) {
    relogio_ = relogio ? std::move(relogio) : std::function<double()>(SegundosDoDia);
}

double GListVLista::Agora() const {
    return relogio_();
}

// --- small helpers

int GListVLista::TwX() const {
    return std::max(1, TwipsPorPixelX());
}
int GListVLista::TwY() const {
    return std::max(1, TwipsPorPixelY());
}
int GListVLista::Px(double twips) const {
    return qRound(twips / TwX());
}
int GListVLista::PxY(double twips) const {
    return qRound(twips / TwY());
}
int GListVLista::ItemCount() const {
    return fonte_ ? std::max(0, fonte_->ItemCount()) : 0;
}
int GListVLista::ListCount() const {
    return fonte_ ? std::max(0, fonte_->ListCount()) : 0;
}
int GListVLista::NumColunas() const {
    return fonte_ ? fonte_->ColumnCount() : 0;
}
bool GListVLista::TemLinhaInsercao() const {
    return fonte_ && ItemCount() == ListCount() + 1;
}
bool GListVLista::EhLinhaInsercao(int linha) const {
    return linha >= 0 && TemLinhaInsercao() && linha == ItemCount() - 1;
}
DescricaoColuna GListVLista::Descricao(int coluna) const {
    if (!fonte_ || coluna < 1 || coluna > NumColunas()) return {};
    return fonte_->Coluna(coluna);
}
VistaColuna* GListVLista::Estado(int coluna) const {
    if (!fonte_ || coluna < 1 || coluna > NumColunas()) return nullptr;
    return &fonte_->EstadoColuna(coluna);
}

bool GListVLista::ColunaVisivel(int coluna) const {
    const VistaColuna* e = Estado(coluna);
    return e && !Descricao(coluna).Oculta && e->Width >= 1;
}

QList<int> GListVLista::OrdemExibicao() const {
    QList<int> ordem;
    const int n = NumColunas();
    for (int c = 1; c <= n; ++c)
        if (ColunaVisivel(c)) ordem.append(c);
    std::stable_sort(ordem.begin(), ordem.end(),
                     [this](int a, int b) { return Estado(a)->Position < Estado(b)->Position; });
    return ordem;
}

int GListVLista::LarguraBarraLateralPx() const {
    return ap_.HideLeftBar ? 0 : Px(ap_.LeftBarWidth);
}
int GListVLista::AlturaCabecalhoPx() const {
    return PxY(HeaderHeightFull());
}
int GListVLista::AlturaFiltroPx() const {
    return ap_.ShowFilterBar ? PxY(alturaFiltro_) : 0;
}
int GListVLista::AlturaBarrasInferioresPx() const {
    return PxY(BottomBarsHeight());
}

// --- fixed heights (twips)

int GListVLista::CaptionHeight() const {
    return 16 * TwY();
}
int GListVLista::StatusBarHeight() const {
    return 17 * TwX();
}
int GListVLista::AggregateBarHeight() const {
    return 18 * TwX();
}
int GListVLista::CaptionBarHeight() const {
    return ap_.ShowGridCaption ? CaptionHeight() + 4 * TwY() : 0;
}
int GListVLista::HeaderHeightFull() const {
    return (ap_.HideHeader ? 0 : qRound(ap_.HeaderHeight)) + CaptionBarHeight();
}
int GListVLista::BottomBarsHeight() const {
    int h = ap_.HideStatus ? 0 : StatusBarHeight();
    for (bool b : {ap_.ShowSumBar, ap_.ShowMaxBar, ap_.ShowMinBar, ap_.ShowAvgBar})
        if (b) h += AggregateBarHeight() + 2 * TwX();
    return h;
}
int GListVLista::MinRowHeight() const {
    return (QFontMetrics(ap_.Font).height() + 6) * TwY();
}
int GListVLista::TextWidth(const QString& texto) const {
    return QFontMetrics(ap_.Font).horizontalAdvance(texto) * TwX();
}
int GListVLista::TextHeight(const QString& texto) const {
    return QFontMetrics(ap_.Font).boundingRect(QRect(0, 0, 100000, 100000), 0, texto).height() * TwY();
}

// --- geometry

int GListVLista::AlturaLinhaPx() const {
    return std::max(1, Px(ap_.RowHeight));
}

int GListVLista::LinhasPorPagina() const {
    return std::max(1, viewport()->height() / AlturaLinhaPx());
}

int GListVLista::TopRow() const {
    return std::clamp(vbar_->value(), 0, std::max(0, ItemCount() - 1));
}

int GListVLista::LastVisibleRow() const {
    return std::min(ItemCount() - 1, TopRow() + LinhasPorPagina() - 1);
}

int GListVLista::DeslocamentoHorizontal() const {
    return hbar_->value();
}

int GListVLista::LarguraVisivel() const {
    return contentsRect().width() - (vbar_->isVisible() ? vbar_->width() : 0);
}

QRect GListVLista::AreaLista() const {
    return viewport()->geometry().translated(-contentsRect().topLeft());
}

long GListVLista::ColumnLeft(int coluna) const {
    if (coluna < 0) return 0;
    if (coluna == 0) return ap_.HideLeftBar ? 0 : qRound(ap_.LeftBarWidth);
    const VistaColuna* e = Estado(coluna);
    if (!e) return 0;
    return e->Left - static_cast<long>(DeslocamentoHorizontal()) * TwX();
}

long GListVLista::ColumnRight(int coluna) const {
    if (coluna < 0) return 0;
    return ColumnLeft(coluna) + ColumnWidth(coluna);
}

long GListVLista::ColumnWidth(int coluna) const {
    const VistaColuna* e = Estado(coluna);
    if (coluna <= 0 || !e) return 0;
    return qRound(e->Width);
}

void GListVLista::SetColumnWidth(int coluna, double largura) {
    VistaColuna* e = Estado(coluna);
    if (!e) return;
    const DescricaoColuna d = Descricao(coluna);
    if (largura == -1) {
        if (d.Oculta) {
            largura = 0;
        } else {
            largura = TextWidth(d.Titulo) + 8 * TwX();
            if (d.Vinculada) {
                if (d.Tipo == 3)
                    largura = std::max(largura, 200.0 * TwX());
                else
                    largura =
                        std::max(largura, double(d.Tamanho) * TextWidth(QStringLiteral("X")) + 4 * TwX());
            }
        }
    } else if (largura == -2) {
        largura = e->InitialWidth;
    } else if (largura < 0) {
        largura = 0;
    }
    e->Width = largura;
    LayoutColumns();
    LayoutFilterBar();
    SyncEditor();
}

int GListVLista::ColumnAtPosition(int posicao) const {
    const int n = NumColunas();
    for (int c = 1; c <= n; ++c)
        if (Estado(c)->Position == posicao) return c;
    return posicao;
}

int GListVLista::GetVisibleCol(int qual, int referencia, bool pulaTravadas) const {
    const int n = NumColunas();
    if (n == 0) return -1;
    auto liberada = [&](int c) {
        return !pulaTravadas || (fonte_ && fonte_->CelulaLiberada(linhaAtual_, c));
    };
    if ((qual == 1 || qual == 2) && referencia == 0) {
        qual = 0;
        pulaTravadas = false;
    }
    if (qual == 0 || qual == 3) {
        int primeira = -1;
        for (int i = 0; i < n; ++i) {
            const int c = ColumnAtPosition(qual == 0 ? i + 1 : n - i);
            if (!ColunaVisivel(c)) continue;
            if (primeira < 0) primeira = c;
            if (liberada(c)) return c;
        }
        return primeira;
    }
    const VistaColuna* ref = Estado(referencia);
    if (!ref) return -1;
    if (qual == 2) {
        for (int pos = ref->Position + 1; pos <= n; ++pos) {
            const int c = ColumnAtPosition(pos);
            if (ColunaVisivel(c) && liberada(c)) return c;
        }
    } else if (qual == 1) {
        for (int pos = ref->Position - 1; pos >= 1; --pos) {
            const int c = ColumnAtPosition(pos);
            if (ColunaVisivel(c) && liberada(c)) return c;
        }
    }
    return -1;
}

void GListVLista::LayoutColumns() {
    const int n = NumColunas();
    // Hidden and zero-width columns take no room, so the edges follow the columns on screen.
    double esquerda = ap_.HideLeftBar ? 0 : ap_.LeftBarWidth;
    for (int pos = 1; pos <= n; ++pos) {
        const int c = ColumnAtPosition(pos);
        VistaColuna* e = Estado(c);
        if (!e) continue;
        e->Left = qRound(esquerda);
        if (ColunaVisivel(c)) esquerda += e->Width;
    }
    Layout(); // the horizontal scroll bar follows the columns' total width
    viewport()->update();
    cabecalho_->update();
    status_->update();
}

void GListVLista::ReapplyColumnWidths() {
    const int n = NumColunas();
    for (int c = 1; c <= n; ++c)
        SetColumnWidth(c, Estado(c)->Width);
}

int GListVLista::PrimeiraColunaNaTela() const {
    const int esquerda = LarguraBarraLateralPx();
    const QList<int> ordem = OrdemExibicao();
    for (int c : ordem)
        if (Px(ColumnRight(c)) > esquerda) return c;
    return ordem.isEmpty() ? -1 : ordem.first();
}

QRect GListVLista::GetItemInfo(int linha) const {
    if (linha == -1) linha = linhaAtual_;
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty()) return {};
    return QRect((r.left() + 3) * TwX(), (r.top() - 1) * TwY(), r.width() * TwX(), r.height() * TwY());
}

QRect GListVLista::RetanguloLinha(int linha) const {
    if (linha < 0 || linha >= ItemCount()) return {};
    const int h = AlturaLinhaPx();
    const int y = AreaLista().top() + (linha - TopRow()) * h;
    const QRect area = AreaLista();
    if (y + h <= area.top() || y >= area.bottom() + 1) return {};
    return QRect(area.left(), y, area.width(), h);
}

QRect GListVLista::RetanguloCelula(int linha, int coluna) const {
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty() || !ColunaVisivel(coluna)) return {};
    int esquerda = Px(ColumnLeft(coluna));
    if (OrdemExibicao().value(0) != coluna) esquerda += 1;
    return QRect(esquerda, r.top(), Px(ColumnWidth(coluna)), r.height());
}

int GListVLista::LinhaEm(int yControle) const {
    const QRect area = AreaLista();
    if (yControle < area.top() || yControle > area.bottom()) return -1;
    const int linha = TopRow() + (yControle - area.top()) / AlturaLinhaPx();
    return linha < ItemCount() ? linha : -1;
}

int GListVLista::ColunaEm(int xControle) const {
    for (int c : OrdemExibicao()) {
        const int e = Px(ColumnLeft(c));
        if (xControle >= e && xControle < e + Px(ColumnWidth(c))) return c;
    }
    return -1;
}

QColor GListVLista::ResolveColor(quint32 cor) const {
    auto it = coresResolvidas_.constFind(cor);
    if (it != coresResolvidas_.cend()) return *it;
    const QColor c = ResolveCor(cor, palette());
    coresResolvidas_.insert(cor, c);
    return c;
}

QPixmap GListVLista::Icone(int id) const {
    auto it = icones_.constFind(id);
    if (it != icones_.cend()) return *it;
    const QPixmap p = CarregaResPicture(id);
    icones_.insert(id, p);
    return p;
}

// --- layout

void GListVLista::Layout() {
    const QRect cr = contentsRect();
    const int alturaCab = ap_.HideHeader && !ap_.ShowGridCaption ? 0 : AlturaCabecalhoPx();
    const int esquerda = LarguraBarraLateralPx();
    const int filtro = AlturaFiltroPx();
    const int baixo = AlturaBarrasInferioresPx();
    const int vw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int h = AlturaLinhaPx();

    int largura = 0;
    for (int c : OrdemExibicao())
        largura += Px(ColumnWidth(c));
    bool precisaV = false;
    bool precisaH = false;
    for (int volta = 0; volta < 2; ++volta) {
        const int alturaLista = cr.height() - alturaCab - filtro - baixo - (precisaH ? vw : 0);
        precisaV = ItemCount() > std::max(1, alturaLista / h);
        const int larguraLista = cr.width() - esquerda - (precisaV ? vw : 0);
        precisaH = !ap_.HideHScroll && largura > larguraLista;
    }
    setViewportMargins(esquerda, alturaCab + filtro, precisaV ? vw : 0, baixo + (precisaH ? vw : 0));
    const int alturaLista = std::max(0, cr.height() - alturaCab - filtro - baixo - (precisaH ? vw : 0));
    const int larguraLista = std::max(0, cr.width() - esquerda - (precisaV ? vw : 0));
    const QPoint o = cr.topLeft();

    vbar_->setVisible(precisaV);
    hbar_->setVisible(precisaH);
    if (precisaV) vbar_->setGeometry(o.x() + cr.width() - vw, o.y() + alturaCab + filtro, vw, alturaLista);
    if (precisaH)
        hbar_->setGeometry(o.x() + esquerda, o.y() + alturaCab + filtro + alturaLista, larguraLista, vw);

    cabecalho_->setVisible(!ap_.HideHeader || ap_.ShowGridCaption);
    cabecalho_->setGeometry(o.x(), o.y(), cr.width(), alturaCab);
    const int livre = cr.height() - alturaCab - baixo;
    barra_->setVisible(!ap_.HideLeftBar && livre > 0);
    barra_->setGeometry(o.x(), o.y() + alturaCab, esquerda, std::max(0, livre));
    filtro_->setVisible(ap_.ShowFilterBar);
    filtro_->setGeometry(o.x() + esquerda, o.y() + alturaCab, std::max(0, cr.width() - esquerda), filtro);
    status_->setVisible(!ap_.HideStatus || ap_.ShowSumBar || ap_.ShowMaxBar || ap_.ShowMinBar ||
                        ap_.ShowAvgBar);
    status_->setGeometry(o.x(), o.y() + cr.height() - baixo, cr.width(), baixo);
    status_->Posiciona();

    // The strips cover the list's edges and the selection box.
    caixa_->raise();
    vbar_->raise();
    hbar_->raise();
    barra_->raise();
    cabecalho_->raise();
    status_->raise();
    filtro_->raise();
    if (cobertura_->isVisible()) cobertura_->raise();
    AtualizaRolagem();
}

void GListVLista::AtualizaRolagem() {
    const int porPagina = LinhasPorPagina();
    const int maxV = std::max(0, ItemCount() - porPagina);
    vbar_->blockSignals(true);
    vbar_->setRange(0, maxV);
    vbar_->setPageStep(porPagina);
    vbar_->setSingleStep(1);
    vbar_->blockSignals(false);
    int largura = 0;
    for (int c : OrdemExibicao())
        largura += Px(ColumnWidth(c));
    const int larguraLista = viewport()->width();
    hbar_->blockSignals(true);
    hbar_->setRange(0, std::max(0, largura - larguraLista));
    hbar_->setPageStep(std::max(1, larguraLista));
    hbar_->setSingleStep(16);
    hbar_->blockSignals(false);
}

void GListVLista::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Layout();
    LayoutFilterBar();
    SyncEditor();
}

void GListVLista::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    ApplyListViewStyle();
}

void GListVLista::changeEvent(QEvent* e) {
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) coresResolvidas_.clear();
    QAbstractScrollArea::changeEvent(e);
}

void GListVLista::ContagemMudou() {
    const int n = ItemCount();
    if (linhaAtual_ >= n) linhaAtual_ = -1;
    for (int i = linhasSel_.size() - 1; i >= 0; --i) {
        if (linhasSel_[i] >= n) {
            setLinhas_.remove(linhasSel_[i]);
            linhasSel_.removeAt(i);
        }
    }
    Layout();
    viewport()->update();
    RedrawFrame(false);
    SyncEditor();
}

void GListVLista::ColunasMudaram() {
    const int n = NumColunas();
    colunasSel_.erase(std::remove_if(colunasSel_.begin(), colunasSel_.end(), [n](int c) { return c > n; }),
                      colunasSel_.end());
    if (col_ > n) col_ = -1;
    filtro_->Ajusta(n);
    LayoutColumns();
    Layout();
    LayoutFilterBar();
    RedrawFrame(false);
    SyncEditor();
}

// --- style and drawing

void GListVLista::ApplyListViewStyle() {
    if (quiet_ > 0) return;
    coresResolvidas_.clear();
    SyncEnabled();
    Layout();
    LayoutColumns();
    LayoutFilterBar();
    Refresh();
    SyncEditor();
}

void GListVLista::SyncEnabled() {
    if (isEnabled() != ap_.Enabled) {
        setEnabled(ap_.Enabled);
        Refresh();
    }
}

void GListVLista::AplicaBorda() {
    switch (ap_.BorderStyle) {
    case 0:
        setFrameStyle(QFrame::NoFrame);
        break;
    case 1:
        setFrameStyle(QFrame::Box | QFrame::Plain);
        break;
    case 2:
        setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        break;
    default:
        break; // other values are kept without effect
    }
}

void GListVLista::Refresh() {
    if (quiet_ > 0 || carregando_) return;
    if (isVisible()) {
        if (Congelada()) return;
        viewport()->update();
        caixa_->update();
    }
    RedrawFrame(false);
}

void GListVLista::Repaint(int linha) {
    if (linha == -1) linha = linhaAtual_;
    if (linha < 0 || linha < TopRow() || linha > TopRow() + LinhasPorPagina()) return;
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty()) return;
    viewport()->update(QRect(0, r.top() - AreaLista().top(), viewport()->width(), r.height()));
    barra_->update();
    if (linha == linhaAtual_) caixa_->update();
}

void GListVLista::RedrawFrame(bool pisca) {
    DrawHeader();
    DrawStatusBar(pisca);
    DrawLeftBar();
}

void GListVLista::DrawHeader() {
    LayoutFilterBar();
    cabecalho_->update();
}

void GListVLista::DrawStatusBar(bool pisca) {
    if (pisca) status_->Pisca();
    status_->update();
}

void GListVLista::DrawLeftBar() {
    barra_->update();
}

void GListVLista::LayoutFilterBar() {
    filtro_->Posiciona();
}

void GListVLista::FreezeListView(bool esconde) {
    ++congelado_;
    if (congelado_ > 1) return;
    auto* c = static_cast<CoberturaGrade*>(cobertura_);
    c->imagem = grab();
    c->guiaX = c->guiaY = -1;
    c->setGeometry(rect());
    c->show();
    c->raise();
    imagemCongelada_ = c->imagem;
    if (esconde) viewport()->hide();
}

void GListVLista::RestoreListView(bool mostra) {
    if (congelado_ > 0) --congelado_;
    if (congelado_ > 0) return;
    auto* c = static_cast<CoberturaGrade*>(cobertura_);
    if (mostra) viewport()->show();
    c->hide();
    c->imagem = QPixmap();
    imagemCongelada_ = QPixmap();
    viewport()->update();
}

void GListVLista::DefineGuia(int x, int y) {
    auto* c = static_cast<CoberturaGrade*>(cobertura_);
    c->guiaX = x;
    c->guiaY = y;
    c->update();
}

void GListVLista::Scroll(int dx, int dy) {
    if (dx == 0 && dy < 0 && TopRow() == 0) return;
    if (dx == 0 && dy >= 1 && LastVisibleRow() >= ItemCount() - 1) return;
    editorSujo_ = true;
    if (dy != 0) {
        const int h = AlturaLinhaPx();
        int linhas = qRound(double(dy) / h);
        if (linhas == 0) linhas = dy > 0 ? 1 : -1;
        vbar_->setValue(vbar_->value() + linhas);
    }
    if (dx != 0) hbar_->setValue(hbar_->value() + dx);
    Repaint(-1);
}

void GListVLista::ScrollToColumn() {
    if (col_ < 1 || !ColunaVisivel(col_)) return;
    const int esquerda = Px(ColumnLeft(col_));
    const int largura = Px(ColumnWidth(col_));
    const int area = LarguraVisivel();
    const int lado = LarguraBarraLateralPx();
    const int pos = hbar_->value();
    int passo = 0;
    if (esquerda < lado || area < largura) {
        const int d = esquerda - lado;
        passo = d + pos < 1 ? d : d + 1;
    } else if (Px(ColumnRight(col_)) > area) {
        passo = Px(ColumnRight(col_)) - area + 5;
    }
    if (passo != 0) hbar_->setValue(pos + passo);
    LayoutFilterBar();
    RedrawFrame(false);
}

void GListVLista::GoToColumn() {
    ScrollToColumn();
    SyncEditor();
    Repaint(-1);
}

void GListVLista::EnsureVisible(int linha) {
    if (linha < 0 || linha >= ItemCount()) return;
    const int topo = TopRow();
    const int porPagina = LinhasPorPagina();
    if (linha < topo)
        vbar_->setValue(linha);
    else if (linha > topo + porPagina - 1)
        vbar_->setValue(linha - porPagina + 1);
}

// --- appearance

QVariant GListVLista::Valor(PropGrade id) const {
    const DescricaoPropriedade& d = DescricaoDe(id);
    if (d.classe == ClassePropriedade::Dados) {
        if (!fonte_) return d.padraoLido;
        const QString nome =
            id == PropGrade::UboundMode ? QStringLiteral("UboundMode") : QString::fromLatin1(d.chave);
        return fonte_->PropriedadeDados(nome);
    }
    return ap_.Valor(id);
}

void GListVLista::NotificaPropriedade(PropGrade id) {
    emit PropriedadeMudou(QString::fromLatin1(DescricaoDe(id).chave));
}

void GListVLista::MarcaMenu(PropGrade id) {
    menus_->MarcaPropriedade(id, ap_.Valor(id).toBool());
}

void GListVLista::Define(PropGrade id, const QVariant& valor) {
    const DescricaoPropriedade& d = DescricaoDe(id);
    const QVariant antes = Valor(id);
    auto difere = [&] {
        GListVAparencia copia;
        copia.Guarda(id, valor);
        return copia.Valor(id) != antes;
    };
    switch (d.classe) {
    case ClassePropriedade::Dados: {
        if (!fonte_) return;
        const QString nome =
            id == PropGrade::UboundMode ? QStringLiteral("UboundMode") : QString::fromLatin1(d.chave);
        fonte_->DefinePropriedadeDados(nome, valor);
        if (id == PropGrade::RemoveInitialTop) menus_->MarcaPropriedade(id, valor.toBool());
        return;
    }
    case ClassePropriedade::Estilo:
        if (!difere()) return;
        ap_.Guarda(id, valor);
        NotificaPropriedade(id);
        ApplyListViewStyle();
        return;
    case ClassePropriedade::Pintura:
        ap_.Guarda(id, valor);
        NotificaPropriedade(id);
        if (!carregando_) RedrawFrame(false);
        return;
    case ClassePropriedade::Barra:
        if (difere()) {
            ap_.Guarda(id, valor);
            if (valor.toBool() && fonte_) {
                switch (id) {
                case PropGrade::ShowSumBar:
                    fonte_->SetAllColumnsScalar(0);
                    break;
                case PropGrade::ShowMaxBar:
                    fonte_->SetAllColumnsScalar(1);
                    break;
                case PropGrade::ShowMinBar:
                    fonte_->SetAllColumnsScalar(2);
                    break;
                case PropGrade::ShowAvgBar:
                    fonte_->SetAllColumnsScalar(3);
                    break;
                default:
                    break;
                }
            }
            NotificaPropriedade(id);
            if (quiet_ == 0) ApplyListViewStyle();
        }
        MarcaMenu(id);
        return;
    case ClassePropriedade::Listras:
        if (difere()) {
            ap_.Guarda(id, valor);
            NotificaPropriedade(id);
            ApplyListViewStyle();
            if (fonte_ && fonte_->PropriedadeDados(QStringLiteral("CacheSize")).toInt() > 0) fonte_->ReBind();
        }
        MarcaMenu(id);
        return;
    case ClassePropriedade::SalvaFlag:
        if (difere()) {
            ap_.Guarda(id, valor);
            NotificaPropriedade(id);
        }
        MarcaMenu(id);
        return;
    case ClassePropriedade::Flag:
        if (id == PropGrade::Locked && !difere()) return;
        ap_.Guarda(id, valor);
        NotificaPropriedade(id);
        return;
    case ClassePropriedade::Habilitado:
        ap_.Guarda(id, valor);
        SyncEnabled();
        return;
    case ClassePropriedade::Borda:
        ap_.Guarda(id, valor);
        AplicaBorda();
        return;
    case ClassePropriedade::Fonte:
        SetFont(valor.value<QFont>());
        return;
    }
}

QFont GListVLista::Font() const {
    return ap_.Font;
}

void GListVLista::SetFont(const QFont& fonte) {
    ap_.Font = fonte;
    caixa_->setFont(fonte);
    suporte_->setFont(fonte);
    filtro_->setFont(fonte);
    ap_.RowHeight = MinRowHeight();
    alturaFiltro_ = ap_.RowHeight;
    NotificaPropriedade(PropGrade::Font);
    Layout();
    LayoutFilterBar();
    Refresh();
}

void GListVLista::SpecialPopupDisabled(int flags) {
    menus_->DesabilitaEspeciais(flags);
}

// --- painting of the rows

bool GListVLista::viewportEvent(QEvent* e) {
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter p(viewport());
        PintaLinhas(p, static_cast<QPaintEvent*>(e)->rect());
        return true;
    }
    case QEvent::MouseButtonPress:
        if (!Congelada()) MousePressLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonDblClick:
        if (!Congelada()) MouseDuploLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonRelease:
        return true;
    case QEvent::MouseMove:
        if (!Congelada()) MouseMoveLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::Wheel: {
        if (Congelada()) return true;
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        Scroll(0, -qRound(delta / 120.0 * TwY()));
        SyncEditor();
        return true;
    }
    default:
        return QAbstractScrollArea::viewportEvent(e);
    }
}

void GListVLista::paintEvent(QPaintEvent* e) {
    QAbstractScrollArea::paintEvent(e);
}

void GListVLista::scrollContentsBy(int, int) {
    viewport()->update();
}

void GListVLista::PintaLinhas(QPainter& p, const QRect& area) {
    p.fillRect(area, ResolveColor(ap_.BackColor));
    if (Congelada() || !fonte_) return;
    const int h = AlturaLinhaPx();
    const int topo = TopRow();
    const int n = ItemCount();
    const int primeira = topo + std::max(0, area.top() / h);
    const int ultima = std::min(n - 1, topo + area.bottom() / h);
    for (int linha = primeira; linha <= ultima; ++linha)
        PintaLinha(p, linha, (linha - topo) * h);
    if (!selecaoInicialPendente_ && fonte_ && !(fonte_->Editing() || fonte_->PreEditing()) &&
        !ap_.HideSelect) {
        const bool colunaFalta = colunasSel_.isEmpty() && col_ == -1 && !OrdemExibicao().isEmpty();
        const bool linhaFalta =
            linhasSel_.isEmpty() && colunasSel_.isEmpty() && linhaAtual_ == -1 && topo == 0 && n > 0;
        if (colunaFalta || linhaFalta) {
            // The first paint picks the first column and row; done after painting, not inside it.
            selecaoInicialPendente_ = true;
            QMetaObject::invokeMethod(
                this, [this] { SelecaoInicial(); }, Qt::QueuedConnection);
        }
    }
}

void GListVLista::SelecaoInicial() {
    selecaoInicialPendente_ = false;
    if (!fonte_ || fonte_->Editing() || fonte_->PreEditing() || ap_.HideSelect) return;
    if (colunasSel_.isEmpty() && col_ == -1) col_ = GetVisibleCol(0);
    if (linhasSel_.isEmpty() && colunasSel_.isEmpty() && linhaAtual_ == -1 && TopRow() == 0 &&
        ItemCount() > 0)
        SelecionaItem(0);
    SyncEditor();
}

void GListVLista::PintaLinha(QPainter& p, int linha, int y) {
    const int h = AlturaLinhaPx();
    const int lado = LarguraBarraLateralPx();
    const int larguraVisivel = LarguraVisivel() - lado;
    const QList<int> ordem = OrdemExibicao();
    int fim = -DeslocamentoHorizontal();
    for (int c : ordem)
        fim += Px(ColumnWidth(c));
    p.fillRect(QRect(0, y, fim + (ap_.GridLines ? 0 : 1), h), ResolveColor(ap_.CellBackColor));
    const int inicio = PrimeiraColunaNaTela();
    bool desenhando = false;
    int direitaMax = 0;
    for (int c : ordem) {
        if (c == inicio) desenhando = true;
        if (!desenhando) continue;
        int esquerda = Px(ColumnLeft(c)) - lado + 1;
        if (c == ordem.first()) esquerda -= 1;
        const int largura = Px(ColumnWidth(c));
        int direita = esquerda + largura;
        QRect cel(esquerda, y, largura, h);
        if (ap_.GridLines) {
            --direita;
            cel = QRect(esquerda, y, std::max(0, direita - esquerda), h - 1);
            p.setPen(ResolveColor(ap_.GridLinesColor));
            p.drawLine(direita, y, direita, y + h - 1);
        }
        direitaMax = direita;
        const bool celulaDaCaixa = linha == linhaAtual_ && c == col_ && !ap_.FullRowSelect;
        if (!celulaDaCaixa) DesenhaCelula(p, linha, c, cel, false);
        if (esquerda > larguraVisivel) break;
    }
    if (ap_.GridLines) {
        p.setPen(ResolveColor(ap_.GridLinesColor));
        p.drawLine(0, y + h - 1, direitaMax + 1, y + h - 1);
    }
}

void GListVLista::CoresCelula(int linha, int coluna, zorv::CoresCelula& cores) const {
    quint32 texto = ap_.CellTextColor;
    quint32 fundo = ap_.CellBackColor;
    const VistaColuna* e = Estado(coluna);
    if (coluna > 0 && e) {
        if (e->TextColor != kCorDaGrade) texto = static_cast<quint32>(e->TextColor);
        if (e->BackColor != kCorDaGrade) fundo = static_cast<quint32>(e->BackColor);
    }
    quint32 selTexto = ap_.SelectTextColor;
    quint32 selFundo = ap_.SelectBackColor;
    if (ap_.Stripes && linha >= 0 && linha % 2 == 1) {
        texto = ap_.StripesTextColor;
        fundo = ap_.StripesBackColor;
    }
    if (!ap_.Enabled) {
        texto = selTexto = 0x80000012;
        fundo = selFundo = 0x8000000F;
    }
    quint32 cabTexto = ap_.ColHeaderTextColor;
    quint32 cabFundo = ap_.ColHeaderBackColor;
    if (coluna > 0 && e) {
        if (e->HeaderTextColor != kCorDaGrade) cabTexto = static_cast<quint32>(e->HeaderTextColor);
        if (e->HeaderBackColor != kCorDaGrade) cabFundo = static_cast<quint32>(e->HeaderBackColor);
    }
    cores = {texto, fundo, selTexto, selFundo, cabTexto, cabFundo};
    if (fonte_) fonte_->AjustaCores(linha, coluna, cores);
}

void GListVLista::DesenhaCelula(QPainter& p, int linha, int coluna, const QRect& r, bool naCaixa) {
    if (Congelada() || !fonte_) return;
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    const int colEditor = fonte_->EditCol() > 0 ? fonte_->EditCol() : col_;
    const bool celulaEditor = editando && linha == fonte_->EditRow() && coluna == colEditor;
    const DescricaoColuna d = Descricao(coluna);
    quint32 texto;
    quint32 fundo;
    if (celulaEditor) {
        fundo = ap_.EditBackColor;
        texto = ap_.EditTextColor;
    } else {
        zorv::CoresCelula cores;
        CoresCelula(linha, coluna, cores);
        const bool selecionada = LinhaSelecionada(linha) || ColunaSelecionada(coluna) ||
                                 (linha == linhaAtual_ && (coluna == col_ || ap_.FullRowSelect));
        if (selecionada && !ap_.HideSelect) {
            texto = cores.TextoSelecionado;
            fundo = cores.FundoSelecionado;
        } else {
            texto = cores.Texto;
            fundo = cores.Fundo;
        }
    }
    const bool celulaAtual = linha == linhaAtual_ && (ap_.FullRowSelect || coluna == col_);
    if (celulaAtual && naCaixa) {
        if (!ap_.FullRowSelect || coluna == OrdemExibicao().value(0)) {
            fundoCaixa_ = ResolveColor(fundo);
            p.fillRect(caixa_->rect(), fundoCaixa_);
        }
    } else if (celulaAtual) {
        p.fillRect(r, ResolveColor(fundo));
    } else if (fundo != 0 && ResolveColor(fundo) != ResolveColor(ap_.CellBackColor)) {
        p.fillRect(r, ResolveColor(fundo));
    }
    if (celulaEditor && d.Tipo != 4) return;
    const QRect dentro = r.adjusted(4, 2, -4, -2);
    if (d.Tipo == 4) {
        if (r.width() <= 15) return;
        QStyleOptionButton opt;
        opt.rect = QRect(qRound(dentro.width() / 2.0 - 6.5) + dentro.left(), dentro.top() + 1, 13, 13);
        opt.state = QStyle::State_Enabled;
        opt.state |= fonte_->ValorCelula(linha, coluna).toBool() ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
        return;
    }
    const QString t = fonte_->TextoCelula(linha, coluna);
    if (t.isEmpty()) return;
    int alinhamento = Qt::AlignLeft;
    if (d.TemComboTable) {
        alinhamento = d.Tipo == 1 && d.LookupNumerico ? Qt::AlignRight : Qt::AlignLeft;
    } else if (const VistaColuna* e = Estado(coluna)) {
        alinhamento = e->Alignment == 2   ? Qt::AlignHCenter
                      : e->Alignment == 1 ? Qt::AlignRight
                                          : Qt::AlignLeft;
    }
    QFont f = ap_.Font;
    if (f.pointSizeF() > 0) f.setPointSize(qRound(f.pointSizeF()));
    p.setFont(f);
    p.setPen(ResolveColor(texto));
    if (d.Tipo == 3)
        p.drawText(dentro, alinhamento | Qt::AlignTop | Qt::TextWordWrap, t);
    else
        p.drawText(dentro, alinhamento | Qt::AlignVCenter | Qt::TextSingleLine, t);
}

void GListVLista::PintaCaixaSelecao(QPainter& p) {
    if (!fonte_ || linhaAtual_ < 0 || Congelada()) return;
    const QRect caixa = caixa_->geometry().translated(-contentsRect().topLeft());
    if (ap_.FullRowSelect) {
        const int lado = LarguraBarraLateralPx();
        const int visivel = LarguraVisivel();
        for (int c : OrdemExibicao()) {
            const QRect r = RetanguloCelula(linhaAtual_, c);
            if (r.isEmpty() || r.right() < lado || r.left() > visivel) continue;
            DesenhaCelula(p, linhaAtual_, c, r.translated(-caixa.topLeft()), true);
        }
    } else if (col_ > 0) {
        DesenhaCelula(p, linhaAtual_, col_, caixa_->rect(), true);
    }
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    if (temFoco_ && FormAtivo() && !ap_.HideFocus && !editando && caixa_->hasFocus()) {
        // A dotted rectangle in the inverse of the cell's colour, as a focus rectangle is drawn.
        const QColor fundo = fundoCaixa_;
        p.setPen(QPen(QColor(255 - fundo.red(), 255 - fundo.green(), 255 - fundo.blue()), 1, Qt::DotLine));
        p.drawRect(caixa_->rect().adjusted(0, 0, -1, -1));
    }
}

// --- selection box and editor

QWidget* GListVLista::SuporteEditor() const {
    return suporte_;
}
QWidget* GListVLista::CaixaSelecao() const {
    return caixa_;
}

void GListVLista::MoveCaixaForaDeVista() {
    const QPoint o = contentsRect().topLeft();
    caixa_->setGeometry(o.x() - 16, o.y() - 16, 2, 2);
    caixa_->show();
}

void GListVLista::EscondeEditor() {
    suporte_->hide();
}

void GListVLista::SyncEditor() {
    if (sincronizando_) return;
    sincronizando_ = true;
    const bool pronta = fonte_ && (fonte_->ListMode() || fonte_->LinhasProntas());
    const int topo = TopRow();
    const bool naTela = linhaAtual_ >= topo && linhaAtual_ <= topo + LinhasPorPagina();
    if (linhaAtual_ >= 0 && (col_ != -1 || ap_.FullRowSelect) && pronta && !ap_.HideSelect && !Congelada() &&
        naTela) {
        const int lado = LarguraBarraLateralPx();
        int x0;
        int x1;
        if (ap_.FullRowSelect) {
            x0 = lado - DeslocamentoHorizontal();
            x1 = x0;
            for (int c : OrdemExibicao())
                x1 += Px(ColumnWidth(c));
        } else {
            const int esquerda = Px(ColumnLeft(col_));
            x0 = esquerda + (OrdemExibicao().value(0) == col_ ? 0 : 1);
            x1 = esquerda + Px(ColumnWidth(col_));
        }
        if (vbar_->isVisible()) x1 = std::min(x1, LarguraVisivel());
        const int h = AlturaLinhaPx();
        const int y0 = AreaLista().top() + (linhaAtual_ - topo) * h;
        const QPoint o = contentsRect().topLeft();
        const int largura = ColumnWidth(col_) == 0 && !ap_.FullRowSelect ? 0 : std::max(0, x1 - x0);
        const QRect nova(o.x() + x0, o.y() + y0, largura, h - 1);
        if (editorSujo_ || caixa_->geometry() != nova) {
            editorSujo_ = false;
            if (temFoco_ && caixa_->isVisible() && !FiltroComFoco() && !fonte_->PreEditing()) {
                ajustandoFoco_ = true;
                caixa_->setFocus();
                ajustandoFoco_ = false;
            }
            const bool editando = fonte_->Editing() || fonte_->PreEditing();
            const bool mesmaCelula =
                editando && fonte_->EditRow() == linhaAtual_ && fonte_->EditCol() == col_;
            if (!mesmaCelula) suporte_->hide();
            caixa_->setGeometry(nova);
            caixa_->show();
            if (editando && !ap_.FullRowSelect) PosicionaEditor();
        }
        caixa_->update();
    } else {
        MoveCaixaForaDeVista();
    }
    sincronizando_ = false;
}

void GListVLista::PosicionaEditor() {
    const QRect r = caixa_->rect();
    suporte_->setGeometry(2, 2, std::max(0, r.width() - 4), std::max(0, r.height() - 4));
    const bool texto = fonte_->SetupCellEditor(suporte_);
    if (!texto) {
        suporte_->setGeometry(-20, -20, 2, 2);
        suporte_->show();
        if (temFoco_ && FormAtivo() && !FiltroComFoco()) suporte_->setFocus();
    } else {
        suporte_->show();
        suporte_->raise();
    }
    // Keys reach the grid before the editor: re-installing puts this filter first.
    if (QWidget* ed = fonte_->EditorCelula()) ed->installEventFilter(this);
}

bool GListVLista::PodeAbrirEditor() const {
    return fonte_ && !(fonte_->Editing() || fonte_->PreEditing()) && fonte_->LinhasProntas();
}

void GListVLista::AbreEditor() {
    fonte_->DefinePreEditing(true);
    editorSujo_ = true;
    SyncEditor();
}

// --- selection

void GListVLista::MudaLinhaFocada(int nova) {
    const int antiga = linhaAtual_;
    linhaAtual_ = nova;
    if (!fonte_) return;
    if (antiga != -1 && antiga != nova) fonte_->EsqueceLinhaEdicao();
    if (nova != -1) fonte_->LoadRowValues(nova);
}

void GListVLista::SetCol(int coluna) {
    if (!ColunaVisivel(coluna)) return;
    col_ = coluna;
    Refresh();
    SyncEditor();
}

void GListVLista::ForcaCol(int coluna) {
    col_ = coluna < 1 || coluna > NumColunas() ? -1 : coluna;
    RedrawFrame(false);
    SyncEditor();
}

void GListVLista::SelecionaItem(int linha) {
    if (linha < -1) linha = -1;
    if (quiet_ > 0 || linha > ItemCount() - 1) return;
    if (!colunasSel_.isEmpty() && linha != -1) {
        colunasSel_.clear();
        Refresh();
    }
    if (!linhasSel_.isEmpty()) {
        const QList<int> antes = linhasSel_;
        linhasSel_.clear();
        setLinhas_.clear();
        for (int l : antes)
            Repaint(l);
    }
    if (fonte_) fonte_->ZeraTotaisSelecionados();
    ElevaQuiet();
    if (fonte_) fonte_->DefineEditing(false);
    if (linha != linhaAtual_) {
        const int antiga = linhaAtual_;
        MudaLinhaFocada(linha);
        Repaint(antiga);
        if (linha >= 0 && fonte_) fonte_->PositionRecordset(linha, true);
    }
    if (linha >= 0)
        EnsureVisible(linha);
    else if (fonte_ && fonte_->PreEditing())
        fonte_->EndRowEdit(false, true);
    Repaint(linha);
    DrawLeftBar();
    DrawStatusBar(false);
    DrawHeader();
    BaixaQuiet();
    if (fonte_ && EhLinhaInsercao(linha) && fonte_->LinhasProntas()) fonte_->EventoSkipInsercao(linha);
    SyncEditor();
}

void GListVLista::SelectRow(int linha, bool forca) {
    if (linha > ItemCount() - 1) return;
    if (fonte_ && !fonte_->Searching()) fonte_->ClearSearch();
    editorSujo_ = true;
    const int antiga = linhaAtual_;
    SelecionaItem(linha);
    if (fonte_ && fonte_->SkipReportedRow() > 0 && fonte_->SkipReportedRow() != linha)
        fonte_->PositionRecordset(linha, true);
    if ((linhaAtual_ != antiga || forca) && fonte_) fonte_->EventoItemSelect(linha);
}

void GListVLista::ClickRow(int linha) {
    if (fonte_ && !fonte_->Searching()) fonte_->ClearSearch();
    if (linha != linhaAtual_) SelectRow(linha, false);
    if (fonte_) fonte_->EventoItemClick(linha);
}

void GListVLista::SelectFirstItem() {
    SelectRow(0);
}
void GListVLista::SelectLastItem() {
    SelectRow(ListCount() - 1);
}
void GListVLista::SelectNextItem() {
    SelectRow(linhaAtual_ + 1 < ItemCount() - 1 ? linhaAtual_ + 1 : ItemCount() - 1);
}
void GListVLista::SelectPreviousItem() {
    SelectRow(linhaAtual_ >= 1 ? linhaAtual_ - 1 : 0);
}

QString GListVLista::SelectedRows() const {
    if (linhasSel_.isEmpty()) return {};
    QString t = QStringLiteral("|");
    for (int l : linhasSel_)
        t += QString::number(l) + QLatin1Char('|');
    return t;
}

QString GListVLista::SelectedCols() const {
    if (colunasSel_.isEmpty()) return {};
    QString t = QStringLiteral("|");
    for (int c : colunasSel_)
        t += QString::number(c) + QLatin1Char('|');
    return t;
}

void GListVLista::DefineSelectedRows(const QString& texto) {
    linhasSel_.clear();
    setLinhas_.clear();
    for (const QString& parte : texto.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int l = parte.toInt(&ok);
        if (ok && !setLinhas_.contains(l)) {
            linhasSel_.append(l);
            setLinhas_.insert(l);
        }
    }
    viewport()->update();
    RedrawFrame(false);
}

QList<int> GListVLista::LinhasSelecionadas() const {
    QList<int> l = linhasSel_;
    std::sort(l.begin(), l.end());
    return l;
}

void GListVLista::RemoveLinhaSelecionada(int linha) {
    if (!setLinhas_.remove(linha)) return;
    linhasSel_.removeAll(linha);
    Repaint(linha);
    DrawStatusBar(false);
}

int GListVLista::GetSelectedRowNumber(int n) const {
    if (linhasSel_.isEmpty()) return 0;
    const QList<int> l = LinhasSelecionadas();
    return n >= 1 && n <= l.size() ? l[n - 1] + 1 : 0;
}

int GListVLista::GetColNumber(int n) const {
    if (colunasSel_.isEmpty()) return 1;
    QList<int> l = colunasSel_;
    std::sort(l.begin(), l.end());
    return n >= 1 && n <= l.size() ? l[n - 1] : 0;
}

QList<int> GListVLista::ColunasSelecionadas() const {
    QList<int> l;
    for (int c = 1; c <= NumColunas(); ++c)
        if (colunasSel_.contains(c)) l.append(c);
    std::stable_sort(l.begin(), l.end(),
                     [this](int a, int b) { return Estado(a)->Position < Estado(b)->Position; });
    return l;
}

void GListVLista::DeleteCols() {
    if (colunasSel_.isEmpty()) return;
    FreezeListView(false);
    const QList<int> cols = colunasSel_;
    for (int c : cols)
        SetColumnWidth(c, 0);
    colunasSel_.clear();
    RestoreListView(true);
    Refresh();
}

// --- focus

bool GListVLista::EhDaGrade(QWidget* w) const {
    return w && (w == this || isAncestorOf(w));
}

QWidget* GListVLista::FormPai() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return window();
}

bool GListVLista::FormAtivo() const {
    QWidget* ativa = QApplication::activeWindow();
    if (!ativa) return false;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            QMdiArea* area = sub->mdiArea();
            return sub->window() == ativa && (!area || area->activeSubWindow() == sub);
        }
    }
    return window() == ativa;
}

bool GListVLista::FiltroComFoco() const {
    QWidget* f = QApplication::focusWidget();
    return f && filtro_->isAncestorOf(f);
}

void GListVLista::AddControlIgnoreFocus(QWidget* controle) {
    if (controle) ignoraFoco_.append(controle);
}

void GListVLista::FocoMudou(QWidget* antigo, QWidget* novo) {
    const bool antes = EhDaGrade(antigo);
    const bool agora = EhDaGrade(novo);
    if (!antes && agora)
        FocoEntrou();
    else if (antes && !agora)
        FocoSaiu(novo);
}

void GListVLista::FocoEntrou() {
    temFoco_ = true;
    if (fonte_) fonte_->FocoDaGrade(true);
    QWidget* form = FormPai();
    if (form && form->objectName() == QLatin1String("frmBrowse") && ap_.ShowFilterBar) {
        if (col_ > 0) {
            if (fonte_) fonte_->ApplyFilterAndOrder();
            FocaFiltro(col_);
        }
        return;
    }
    if (linhaAtual_ >= 0 || !linhasSel_.isEmpty())
        Repaint(linhaAtual_);
    else
        SelectRow(0, false);
    SyncEditor();
}

void GListVLista::FocoSaiu(QWidget* novo) {
    const bool formAtivo = FormAtivo();
    auto ignorado = [this](QWidget* w) {
        for (const QPointer<QWidget>& p : ignoraFoco_)
            if (p && (p == w || p->isAncestorOf(w))) return true;
        return false;
    };
    if (fonte_) fonte_->FocoDaGrade(false);
    if (novo && formAtivo && ignorado(novo)) {
        // A registered button (save, cancel) acts on the grid's pending row: keep the focus here.
        caixa_->setFocus();
        return;
    }
    if (formAtivo && fonte_ && (fonte_->Editing() || fonte_->PreEditing()) && novo) {
        bool emGrade = false;
        for (QWidget* w = novo; w; w = w->parentWidget())
            if (qobject_cast<GListVLista*>(w)) emGrade = true;
        if (!emGrade && fonte_->EndRowEdit(true, true) && novo->isVisible()) {
            caixa_->setFocus();
            SyncEditor();
            return;
        }
    }
    Repaint(-1);
    temFoco_ = false;
    caixa_->update();
}

void GListVLista::ArrastoForm(QMouseEvent* ev, int fase) {
    const QPoint global = ev->globalPosition().toPoint();
    if (fase == 0) {
        arrastado_ = nullptr;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                arrastado_ = sub;
                break;
            }
        }
        if (!arrastado_) {
            QWidget* janela = window();
            if (janela->windowHandle() && janela->windowHandle()->startSystemMove()) return;
            arrastado_ = janela;
        }
        QWidget* pai = arrastado_->parentWidget();
        arrastoDesvio_ = global - (pai && !arrastado_->isWindow() ? pai->mapToGlobal(arrastado_->pos())
                                                                  : arrastado_->pos());
        return;
    }
    if (!arrastado_) return;
    const QPoint alvo = global - arrastoDesvio_;
    QWidget* pai = arrastado_->parentWidget();
    arrastado_->move(pai && !arrastado_->isWindow() ? pai->mapFromGlobal(alvo) : alvo);
    if (fase == 2) arrastado_ = nullptr;
}

void GListVLista::SalvaEdicaoDeOutraGrade() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (auto* g = qobject_cast<GListVLista*>(w)) {
            if (g != this && g->Fonte() && g->Fonte()->Status(-1) != 1) g->Fonte()->EndRowEdit(true, true);
            return;
        }
    }
}

// --- filter bar and top box

QLineEdit* GListVLista::CaixaFiltro(int coluna) {
    return filtro_->Caixa(coluna);
}

QToolButton* GListVLista::BotaoFiltro(int coluna) {
    return filtro_->Botao(coluna);
}

QLineEdit* GListVLista::CaixaTop() const {
    return status_->CaixaTop();
}

void GListVLista::FocaFiltro(int coluna) {
    if (!ap_.ShowFilterBar || coluna < 1) return;
    QLineEdit* c = filtro_->Caixa(coluna);
    if (c && c->isVisible()) c->setFocus();
}

// --- keys

void GListVLista::TeclaLista(int vk, int shift) {
    ultimaTecla_ = vk;
    if (!fonte_) return;
    int codigo = vk;
    fonte_->EventoKeyDown(codigo, shift);
    if (!HandleKeyDown(vk, shift)) MoveLinhaPagina(vk);
    TeclaSoltaOuCaractere(vk, shift, true);
    TeclaSoltaOuCaractere(vk, shift, false);
}

// The character and key-up the list gets right after the key-down: a key the grid swallowed
// raises nothing while no edit is open.
bool GListVLista::TeclaSoltaOuCaractere(int vk, int shift, bool caractere) {
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    if (vk == swallowKey_ && !editando) {
        swallowKey_ = 0;
        return false;
    }
    int codigo = vk;
    if (caractere)
        fonte_->EventoKeyPress(codigo, shift);
    else
        fonte_->EventoKeyUp(codigo, shift);
    return true;
}

// The list's own keyboard moves (Page Up/Down, Home, End): the data side loads the new row.
void GListVLista::MoveLinhaPagina(int vk) {
    const int n = ItemCount();
    if (n == 0 || linhaAtual_ < 0) return;
    const int porPagina = LinhasPorPagina();
    const int topo = TopRow();
    int nova = linhaAtual_;
    switch (vk) {
    case 33:
        nova = linhaAtual_ <= topo ? std::max(0, linhaAtual_ - (porPagina - 1)) : topo;
        break;
    case 34: {
        const int ultima = std::min(n - 1, topo + porPagina - 1);
        nova = linhaAtual_ >= ultima ? std::min(n - 1, linhaAtual_ + porPagina - 1) : ultima;
        break;
    }
    case 36:
        nova = 0;
        break;
    case 35:
        nova = n - 1;
        break;
    default:
        return;
    }
    if (nova == linhaAtual_) return;
    const int antiga = linhaAtual_;
    MudaLinhaFocada(nova);
    EnsureVisible(nova);
    Repaint(antiga);
    Repaint(nova);
    RedrawFrame(false);
    editorSujo_ = true;
    SyncEditor();
}

bool GListVLista::MoveColuna(int direcao, bool converteuEnter, int shift) {
    // direcao 1 = Left (previous column), 2 = Right (next column)
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    const int vk = direcao == 1 ? 37 : 39;
    const DescricaoColuna d = Descricao(col_);
    if (ap_.FullRowSelect) return true;
    if (editando && shift != 2 && !converteuEnter && d.Tipo != 4 && !CursorNoFim(fonte_->EditorCelula()))
        return true;
    const bool emEdicao = fonte_->Editing();
    if (emEdicao && fonte_->ValidateCell()) return true;
    const int nova = GetVisibleCol(direcao, col_, emEdicao);
    if (nova != -1) {
        col_ = nova;
        editorSujo_ = true;
        GoToColumn();
        ultimoMovimento_ = direcao == 1 ? 0 : 1;
    } else {
        bool fica = false;
        if (emEdicao) fica = fonte_->EndRowEdit(true, false);
        const bool extremo = direcao == 1 ? linhaAtual_ == 0 : linhaAtual_ == ItemCount() - 1;
        if (!fica && !extremo) {
            SelectRow(direcao == 1 ? linhaAtual_ - 1 : linhaAtual_ + 1);
            col_ = GetVisibleCol(direcao == 1 ? 3 : 0);
            editorSujo_ = true;
            GoToColumn();
            if (emEdicao) ultimoMovimento_ = direcao == 1 ? 0 : 1;
        }
    }
    if (shift == 0) swallowKey_ = vk;
    return true;
}

bool GListVLista::HandleKeyDown(int& vk, int shift) {
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    const int original = vk;
    bool converteu = false;
    QWidget* editor = fonte_->EditorCelula();
    const DescricaoColuna d = Descricao(col_);
    const VistaColuna* e = Estado(col_);
    if (editando && vk == 13) {
        const bool quebraLinha = d.Tipo == 3 && !TextoTodoSelecionado(editor) && e && e->Changed;
        if (!quebraLinha) {
            int nav = fonte_->Editing() && EhLinhaInsercao(linhaAtual_)
                          ? fonte_->PropriedadeDados(QStringLiteral("NavigationAddMode")).toInt()
                          : fonte_->PropriedadeDados(QStringLiteral("NavigationEditNavigation")).toInt();
            if (nav == -1) nav = ultimoMovimento_;
            static constexpr int kSetas[] = {37, 39, 38, 40};
            if (nav >= 0 && nav <= 3) {
                vk = kSetas[nav];
                converteu = true;
            }
        }
    }
    bool consumida = false;
    const bool gate = vk != 46 && vk != 16 && vk != 17 && vk != 18 &&
                      (linhaAtual_ == -1 || (shift == 2 && vk == 32) || (col_ == -1 && !ap_.FullRowSelect));
    if (gate) {
        swallowKey_ = vk;
        consumida = true;
    } else {
        switch (vk) {
        case 13:
        case 113:
            if (!editando && !ap_.FullRowSelect && fonte_->LinhasProntas() && !ap_.Locked) AbreEditor();
            break;
        case 27:
            if (editando) {
                fonte_->EndRowEdit(false, true);
                RedrawFrame(false);
                consumida = true;
            }
            break;
        case 33:
        case 34: {
            const bool extremo = vk == 33 ? linhaAtual_ == 0 : linhaAtual_ == ItemCount() - 1;
            if (editando && fonte_->EndRowEdit(true, false))
                consumida = true;
            else if (extremo) {
                swallowKey_ = vk;
                consumida = true;
            }
            break;
        }
        case 35:
        case 36:
            if (shift == 2) {
                consumida = true;
                const int alvo = GetVisibleCol(vk == 36 ? 0 : 3);
                if (alvo != col_ && alvo != -1 && !(fonte_->Editing() && fonte_->ValidateCell())) {
                    col_ = alvo;
                    editorSujo_ = true;
                    GoToColumn();
                }
            } else if (editando) {
                consumida = true;
            }
            break;
        case 37:
        case 39:
            consumida = MoveColuna(vk == 37 ? 1 : 2, converteu, shift);
            break;
        case 38:
        case 40: {
            consumida = true;
            const bool sobe = vk == 38;
            if (d.Tipo == 3 && editor && editando) {
                if (TextoTodoSelecionado(editor)) {
                    Desseleciona(editor, !sobe);
                    break;
                }
                if (!NaLinhaExtrema(editor, sobe)) break;
            } else if (shift == 0 && editando && fonte_->EditorPegaSeta(vk, shift)) {
                swallowKey_ = vk;
                break;
            }
            if (fonte_->EndRowEdit(true, false)) {
                swallowKey_ = vk;
                break;
            }
            ultimoMovimento_ = sobe ? 2 : 3;
            if (sobe) {
                if (linhaAtual_ > 0)
                    SelectRow(linhaAtual_ - 1);
                else if (ap_.ShowFilterBar)
                    FocaFiltro(col_);
            } else if (linhaAtual_ < ItemCount() - 1) {
                SelectRow(linhaAtual_ + 1);
            }
            swallowKey_ = vk;
            break;
        }
        case 46:
            if (!editando) {
                fonte_->DeleteSelectedRecords();
                DeleteCols();
                suporte_->setFocus();
                SyncEditor();
            }
            break;
        case 114:
            if (ap_.ShowFilterBar) FocaFiltro(col_);
            break;
        case 116:
            fonte_->ReBind();
            swallowKey_ = 116;
            break;
        default:
            break;
        }
    }
    if (original == 13 && converteu) swallowKey_ = 13;
    return consumida;
}

void GListVLista::TeclaCaixaFiltro(int coluna, QKeyEvent* ev, bool& consumida) {
    const int vk = CodigoVK(ev);
    const int shift = ModifierState(ev->modifiers());
    QLineEdit* caixa = filtro_->Caixa(coluna);
    consumida = false;
    switch (vk) {
    case 39:
    case 37: {
        const bool direita = vk == 39;
        if (direita ? caixa->cursorPosition() < caixa->text().size() || caixa->hasSelectedText()
                    : caixa->cursorPosition() > 0 || caixa->hasSelectedText())
            break;
        int alvo = GetVisibleCol(direita ? 2 : 1, coluna);
        if (alvo == -1) alvo = GetVisibleCol(direita ? 0 : 3);
        if (alvo != -1) FocaFiltro(alvo);
        consumida = true;
        return;
    }
    case 27:
        ultimaTecla_ = 27;
        if (fonte_) {
            int codigo = 27;
            fonte_->EventoKeyDown(codigo, shift);
            int k = 27;
            HandleKeyDown(k, shift);
        }
        consumida = true;
        return;
    case 38:
        consumida = true;
        return;
    case 40:
    case 34: {
        if (col_ == -1 && !ap_.FullRowSelect) col_ = coluna;
        if (vk == 40) {
            if (linhaAtual_ == -1) SelectRow(0);
        } else {
            SelectRow(std::max(0, LastVisibleRow()));
        }
        caixa_->setFocus();
        consumida = true;
        return;
    }
    default:
        break;
    }
    if (fonte_ && (vk == 13 || vk != 0)) consumida = fonte_->TeclaFiltro(coluna, vk, shift);
    if (vk == 13) consumida = true;
    if (!consumida && fonte_ && !ev->text().isEmpty() && ev->text().at(0).isPrint())
        consumida = fonte_->CaractereFiltro(coluna, ev->text().at(0).unicode());
}

void GListVLista::TeclaCaixaTop(QKeyEvent* ev, bool& consumida) {
    consumida = false;
    const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
    const QString t = ev->text();
    const bool caractere = !t.isEmpty() && (t.at(0).isPrint() || ev->key() == Qt::Key_Return ||
                                            ev->key() == Qt::Key_Enter || ev->key() == Qt::Key_Backspace);
    if (!caractere) return;
    if (editando) {
        consumida = true;
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        caixa_->setFocus();
        if (fonte_) fonte_->TopDigitado();
        consumida = true;
        return;
    }
    if (ev->key() == Qt::Key_Backspace || t.at(0).isDigit()) return;
    consumida = true;
}

// --- mouse on the list

void GListVLista::MousePressLista(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton || !fonte_) return;
    SalvaEdicaoDeOutraGrade();
    caixa_->setFocus();
    const QPoint pt = ev->position().toPoint() + viewport()->geometry().topLeft() - contentsRect().topLeft();
    const int shift = ModifierState(ev->modifiers());
    const int colAntiga = col_;
    const int linhaAntiga = linhaAtual_;
    const int linha = LinhaEm(pt.y());
    const int coluna = linha >= 0 ? ColunaEm(pt.x()) : -1;
    if (shift != 0) return; // rows are picked on the side bar; a modified click changes nothing
    bool fica = false;
    const bool acertou = linha >= 0 && coluna > 0;
    if (!acertou && !ap_.HideSelect) {
        if (fonte_->Editing()) {
            const int status = fonte_->Status(-1);
            fonte_->EndRowEdit(true, false);
            if (status == 2 && !fonte_->Editing()) {
                col_ = GetVisibleCol(0);
                SelectRow(ItemCount() - 1);
            }
        }
        return;
    }
    if (linha >= 0 && linha != linhaAtual_ && fonte_->Editing()) {
        fica = fonte_->EndRowEdit(true, false);
        if (!fica && linha > LastVisibleRow()) EnsureVisible(linha);
    }
    if (!fica) {
        if (linha < 0) {
            col_ = -1;
        } else if (coluna != col_ && !ap_.FullRowSelect) {
            if (fonte_->Editing() && fonte_->ValidateCell())
                fica = true;
            else
                col_ = coluna;
        }
        const bool editando = fonte_->Editing() || fonte_->PreEditing();
        if (!fica && linha < 0 && editando) fica = fonte_->EndRowEdit(true, true);
        if (!fica && !(fonte_->Editing() || fonte_->PreEditing())) tempoClique_ = Agora();
    }
    if (fica) return;
    if ((linha >= 0 || ap_.HideSelect) && linha != linhaAtual_) ClickRow(linha);
    if (col_ != colAntiga) {
        editorSujo_ = true;
        ScrollToColumn();
        if (linhaAtual_ == linhaAntiga) SyncEditor();
    }
    const DescricaoColuna d = Descricao(col_);
    if (d.Tipo == 4 && (fonte_->Editing() || fonte_->PreEditing())) {
        const QRect cel = RetanguloCelula(linhaAtual_, col_);
        if (NoCheckDaCelula(pt, cel)) {
            fonte_->SetupCellEditor(suporte_);
            fonte_->ToggleCheckCell();
        }
    }
}

bool GListVLista::NoCheckDaCelula(const QPoint& p, const QRect& celula) const {
    if (celula.isEmpty()) return false;
    const QRect dentro = celula.adjusted(4, 2, -4, -2);
    const QRect check(qRound(dentro.width() / 2.0 - 6.5) + dentro.left(), celula.top() + 1, 13, 13);
    return check.contains(p);
}

void GListVLista::MouseDuploLista(QMouseEvent* ev) {
    if (ev->button() != Qt::LeftButton || !fonte_) return;
    if (ModifierState(ev->modifiers()) != 0) return;
    const QPoint pt = ev->position().toPoint() + viewport()->geometry().topLeft() - contentsRect().topLeft();
    const int linha = LinhaEm(pt.y());
    if (linha < 0 || ColunaEm(pt.x()) < 1) return;
    if (PodeAbrirEditor()) AbreEditor();
}

void GListVLista::MouseMoveLista(QMouseEvent* ev) {
    if (!fonte_) return;
    const QPoint pt = ev->position().toPoint() + viewport()->geometry().topLeft() - contentsRect().topLeft();
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    if (ap_.TrackSelect && temFoco_ && !editando && ev->position().x() < viewport()->width()) {
        const int linha = LinhaEm(pt.y());
        const int coluna = ColunaEm(pt.x());
        if (linha >= 0) {
            if (!ap_.FullRowSelect && coluna > 0 && coluna != col_) {
                col_ = coluna;
                GoToColumn();
            }
            if (linha != linhaAtual_) SelectRow(linha);
            SyncEditor();
        }
    }
    fonte_->EventoMouseMove();
}

void GListVLista::CliqueCaixa(QMouseEvent* ev, bool duplo) {
    if (!fonte_ || Congelada()) return;
    const int shift = ModifierState(ev->modifiers());
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    if (duplo) {
        if (shift == 0 && !ap_.FullRowSelect && PodeAbrirEditor() && !ap_.Locked) AbreEditor();
        return;
    }
    if (ev->type() == QEvent::MouseButtonPress) {
        if (ev->button() != Qt::LeftButton) return;
        if (shift == 0 && Descricao(col_).Tipo == 4 && editando) {
            const QRect r = caixa_->rect();
            const QRect check(qRound(r.width() / 2.0 - 6.5) + 2, qRound(r.height() / 2.0 - 6.5) + 1, 13, 13);
            if (check.contains(ev->position().toPoint())) {
                fonte_->SetupCellEditor(suporte_);
                fonte_->ToggleCheckCell();
            }
        }
        return;
    }
    if (ev->button() != Qt::LeftButton) return;
    if (!editando && !ap_.FullRowSelect) {
        if (Agora() - tempoClique_ < 1.0 && Agora() >= tempoClique_ && PodeAbrirEditor()) AbreEditor();
    } else if (ap_.FullRowSelect) {
        ClickRow(linhaAtual_);
    }
}

// --- events

bool GListVLista::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) {
            ProcessaTeclaGrade(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void GListVLista::ProcessaTeclaGrade(QKeyEvent* ev) {
    const int vk = CodigoVK(ev);
    if (vk == 0 || Congelada()) return;
    TeclaLista(vk, ModifierState(ev->modifiers()));
}

bool GListVLista::eventFilter(QObject* objeto, QEvent* e) {
    const QEvent::Type t = e->type();
    if (objeto == caixa_) {
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            ProcessaTeclaGrade(k);
            return true;
        }
        if (t == QEvent::FocusIn) {
            caixaComFoco_ = true;
            const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
            if (!ajustandoFoco_ && editando && suporte_->isVisible()) suporte_->setFocus();
            SyncEditor();
            caixa_->update();
        } else if (t == QEvent::FocusOut) {
            if (!suporte_->isVisible()) caixaComFoco_ = false;
            SyncEditor();
            caixa_->update();
        }
        return false;
    }
    if (objeto == suporte_) {
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            const int vk = CodigoVK(k);
            ProcessaTeclaGrade(k);
            if (vk != 0 && vk == swallowKey_) {
                swallowKey_ = 0;
                return true;
            }
            const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
            if (vk == 32 && editando && Descricao(col_).Tipo == 4) fonte_->ToggleCheckCell();
            return true;
        }
        if (t == QEvent::FocusIn) {
            caixaComFoco_ = true;
            QWidget* ed = fonte_ ? fonte_->EditorCelula() : nullptr;
            if (FormAtivo() && col_ > 0 && Descricao(col_).Tipo != 4 && ed && ed->isEnabled() &&
                ed->isVisible())
                ed->setFocus();
        } else if (t == QEvent::FocusOut) {
            caixaComFoco_ = false;
        }
        return false;
    }
    if (objeto == status_->CaixaTop() && t == QEvent::KeyPress) {
        bool consumida = false;
        TeclaCaixaTop(static_cast<QKeyEvent*>(e), consumida);
        return consumida;
    }
    if (auto* w = qobject_cast<QWidget*>(objeto)) {
        const int coluna = filtro_->ColunaDaCaixa(w);
        if (coluna > 0) {
            if (t == QEvent::KeyPress) {
                bool consumida = false;
                TeclaCaixaFiltro(coluna, static_cast<QKeyEvent*>(e), consumida);
                return consumida;
            }
            if (t == QEvent::FocusIn) {
                if (fonte_) fonte_->FocoFiltro(coluna, true);
                if (col_ != coluna && ColunaVisivel(coluna)) {
                    col_ = coluna;
                    Refresh();
                    SyncEditor();
                }
            } else if (t == QEvent::FocusOut) {
                if (fonte_) fonte_->FocoFiltro(coluna, false);
            }
            return false;
        }
        // The editor the data side placed in the holder: the grid sees its keys first.
        if (t == QEvent::KeyPress && fonte_ && w == fonte_->EditorCelula()) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            const int vk = CodigoVK(k);
            ProcessaTeclaGrade(k);
            if (vk != 0 && vk == swallowKey_) {
                swallowKey_ = 0;
                return true;
            }
            return false;
        }
    }
    return QAbstractScrollArea::eventFilter(objeto, e);
}

} // namespace zorv
