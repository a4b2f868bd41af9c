/*
 * The list window of a virtual grid: a QAbstractScrollArea whose viewport paints rows asked of a
 * FonteGrade, framed by a header, side bar, filter bar and status strip that Layout places around
 * the viewport through setViewportMargins. Geometry is kept in twips and turned into pixels with
 * TwX/TwY, and column edges come from each VistaColuna's Left and Width, walked in Position order.
 * Data-side changes come in through ContagemMudou and ColunasMudaram, which run LayoutColumns,
 * Layout and AtualizaRolagem, then repaint and SyncEditor. Freezing lays a grabbed image over the
 * grid and is counted, so each FreezeListView needs its own RestoreListView. While quiet_ is
 * raised or carregando_ is set, restyling and repainting are held back.
 */
#include "GListVLista.h"
#include "TipoColuna.h"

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
#include "Relogio.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

// The selection box laid over the current cell (or row); it draws that cell and holds the
// focus while the grid browses.
class CaixaSelecaoGrade : public QWidget {
public:
    // Parented to the list, which makes this box its focus proxy; StrongFocus lets it hold the
    // keyboard while the grid browses.
    explicit CaixaSelecaoGrade(GListVLista* lista) : QWidget(lista), lista_(lista) {
        setObjectName(QStringLiteral("picSel"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Drawing is left to the list, so the cell under the box is painted by the same code that
    // paints the rows.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        lista_->PintaCaixaSelecao(p);
    }
    void mousePressEvent(QMouseEvent* ev) override {
        // Another button's press is the grid's own, as on the rows under the box.
        if (ev->button() != Qt::LeftButton) {
            ev->ignore();
            return;
        }
        lista_->CliqueCaixa(ev, false);
    }
    // Only a release inside the box is passed on, so a press dragged off the box and released
    // elsewhere does not count as a click.
    void mouseReleaseEvent(QMouseEvent* ev) override {
        if (rect().contains(ev->position().toPoint())) lista_->CliqueCaixa(ev, false);
    }
    void mouseDoubleClickEvent(QMouseEvent* ev) override { lista_->CliqueCaixa(ev, true); }

private:
    // Not owned: the list is the parent widget and outlives the box.
    GListVLista* lista_;
};

// The holder of the in-place editor (the data side puts its text boxes and buttons in it).
class SuporteEditorGrade : public QWidget {
public:
    // Made a child of the selection box, so the editor's holder moves and hides along with the
    // box.
    explicit SuporteEditorGrade(QWidget* pai) : QWidget(pai) {
        setObjectName(QStringLiteral("picEdit"));
        setFocusPolicy(Qt::StrongFocus);
    }
};

namespace {

// The still image shown while the grid is frozen, with the guide line of a size drag.
class CoberturaGrade : public QWidget {
public:
    // Starts hidden; FreezeListView sizes it over the whole control and shows it.
    explicit CoberturaGrade(QWidget* pai) : QWidget(pai) {
        setObjectName(QStringLiteral("picFundo"));
        hide();
    }
    QPixmap imagem;
    // -1 in either guide coordinate means no guide line on that axis.
    int guiaX = -1;
    int guiaY = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, imagem);
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        // The vertical guide runs the full height of the image at guiaX.
        if (guiaX >= 0) p.drawLine(guiaX, guiaY >= 0 ? 0 : 0, guiaX, height());
        if (guiaY >= 0) p.drawLine(0, guiaY, width(), guiaY);
    }
};

} // namespace

// Bit 6 is Ctrl (2) and Alt (4) together, so AltGr, reported as GroupSwitchModifier, reads as
// Ctrl+Alt on top of whatever ShiftVK gives.
int GListVLista::ModifierState(Qt::KeyboardModifiers m) {
    int s = ShiftVK(m);
    if (m & Qt::GroupSwitchModifier) s |= 6;
    return s;
}

// --- construction

GListVLista::GListVLista(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("GVirtListView"));
    // The area's own scroll bars are never used: vbar_ and hbar_ below are placed, sized and shown
    // by Layout.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    // The viewport's focus proxy is the list, and a policy set on the viewport lands on the list:
    // the list's own policy comes after it, or a click on a cell would give the focus to the form.
    viewport()->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    // The viewport paints every pixel of its rows itself, so Qt neither fills nor erases it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    ap_.Font = font();

    vbar_ = new QScrollBar(Qt::Vertical, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    // The bars never take the keyboard, so clicking them leaves it in the current cell.
    vbar_->setFocusPolicy(Qt::NoFocus);
    hbar_->setFocusPolicy(Qt::NoFocus);
    vbar_->hide();
    hbar_->hide();
    // Vertical scrolling moves the rows, the side bar and the header's row-dependent parts, and
    // the editor must follow its cell.
    connect(vbar_, &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        barra_->update();
        cabecalho_->update();
        SyncEditor();
    });
    // Horizontal scrolling shifts every column's screen left edge, so the filter boxes and the
    // frame strips are laid out and redrawn again.
    connect(hbar_, &QScrollBar::valueChanged, this, [this] {
        viewport()->update();
        LayoutFilterBar();
        RedrawFrame(false);
        SyncEditor();
    });

    caixa_ = new CaixaSelecaoGrade(this);
    suporte_ = new SuporteEditorGrade(caixa_);
    suporte_->hide();
    // Both filters send the box's and the editor holder's events through this list's eventFilter.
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

    // The filter bar is the font's line height plus 5 pixels, kept in twips.
    alturaFiltro_ = (QFontMetrics(ap_.Font).height() + 5) * TwY();
    // Focus changes anywhere in the application reach FocoMudou, which tells entering and leaving
    // the grid apart.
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
    // Dropped explicitly, so focus changes raised while the child widgets are torn down do not
    // reach FocoMudou on a list that is half destroyed.
    disconnect(qApp, &QApplication::focusChanged, this, &GListVLista::FocoMudou);
}

// Row, column and selection indexes belong to the old source, so all are cleared before the
// columns are laid out again for the new one.
void GListVLista::DefineFonte(FonteGrade* fonte) {
    fonte_ = fonte;
    linhaAtual_ = -1;
    col_ = -1;
    linhasSel_.clear();
    setLinhas_.clear();
    colunasSel_.clear();
    ColunasMudaram();
}

double GListVLista::SegundosDoDia() {
    // Milliseconds since midnight as seconds, so 13:00:00.250 gives 46800.25; the value starts
    // again from 0 at midnight.
    return Agora().time().msecsSinceStartOfDay() / 1000.0;
}

// --- small helpers

int GListVLista::TwX() const {
    // Kept at 1 or more, so Px and PxY never divide by zero.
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
    // A null source, or a negative count from it, reads as 0 rows.
    return fonte_ ? std::max(0, fonte_->ItemCount()) : 0;
}
int GListVLista::ListCount() const {
    return fonte_ ? std::max(0, fonte_->ListCount()) : 0;
}
int GListVLista::NumColunas() const {
    return fonte_ ? fonte_->ColumnCount() : 0;
}
bool GListVLista::TemLinhaInsercao() const {
    // The insertion row is one item beyond the list's records and is always the last index: with
    // ListCount 10 and ItemCount 11 it is row 10.
    return fonte_ && ItemCount() == ListCount() + 1;
}
bool GListVLista::EhLinhaInsercao(int linha) const {
    return linha >= 0 && TemLinhaInsercao() && linha == ItemCount() - 1;
}
DescricaoColuna GListVLista::Descricao(int coluna) const {
    // Columns are numbered from 1; 0 and out-of-range numbers give an empty description (and a
    // null state below).
    if (!fonte_ || coluna < 1 || coluna > NumColunas()) return {};
    return fonte_->Coluna(coluna);
}
VistaColuna* GListVLista::Estado(int coluna) const {
    if (!fonte_ || coluna < 1 || coluna > NumColunas()) return nullptr;
    return &fonte_->EstadoColuna(coluna);
}

bool GListVLista::ColunaVisivel(int coluna) const {
    const VistaColuna* e = Estado(coluna);
    // A column shows only when it is not hidden and is at least 1 twip wide.
    return e && !Descricao(coluna).Oculta && e->Width >= 1;
}

QList<int> GListVLista::OrdemExibicao() const {
    QList<int> ordem;
    const int n = NumColunas();
    for (int c = 1; c <= n; ++c)
        if (ColunaVisivel(c)) ordem.append(c);
    // stable_sort keeps columns with equal Position in column-number order.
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
    // The caption bar adds 4 pixels of padding: at 15 twips per pixel that is 16*15 + 60 = 300
    // twips.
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
int GListVLista::LarguraDoTitulo(const QString& titulo) const {
    constexpr int kMargens = 8, kMarcaOrdem = 12; // pixels
    // A 40-pixel title at 15 twips per pixel needs (40 + 8 + 12) * 15 = 900 twips.
    return TextWidth(titulo) + (kMargens + kMarcaOrdem) * TwX();
}
int GListVLista::TextHeight(const QString& texto) const {
    // The huge rectangle keeps lines from wrapping, so the height counts only the text's own line
    // breaks.
    return QFontMetrics(ap_.Font).boundingRect(QRect(0, 0, 100000, 100000), 0, texto).height() * TwY();
}

// --- geometry

int GListVLista::AlturaLinhaPx() const {
    // At least 1 pixel, so LinhasPorPagina and LinhaEm never divide by zero.
    return std::max(1, Px(ap_.RowHeight));
}

int GListVLista::LinhasPorPagina() const {
    // Only whole rows count, with at least 1: a 100-pixel viewport with 18-pixel rows holds 5.
    return std::max(1, viewport()->height() / AlturaLinhaPx());
}

int GListVLista::TopRow() const {
    // The bar's value is clamped into the rows that exist, giving 0 when the grid is empty.
    return std::clamp(vbar_->value(), 0, std::max(0, ItemCount() - 1));
}

int GListVLista::LastVisibleRow() const {
    // With no rows this is -1.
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

// Column 0 (the side bar) gives the side bar's width; data columns give their stored Left less the
// horizontal scroll in twips, so Left 3000 scrolled 20 pixels at 15 twips per pixel gives 2700.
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
    // -1 picks a width from the content: 0 for a hidden column, else title plus 8 pixels, widened
    // for bound columns to 200 pixels for memos or Tamanho "X" widths plus 4 pixels (10 * 105 + 60
    // = 1110 twips with a 7-pixel X at 15 twips per pixel); -2 restores InitialWidth and any other
    // negative becomes 0.
    if (largura == -1) {
        if (d.Oculta) {
            largura = 0;
        } else {
            largura = TextWidth(d.Titulo) + 8 * TwX();
            if (d.Vinculada) {
                if (d.Tipo == TIPO_MEMO)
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
    // The new width moves every column to its right, then the filter boxes and the editor that sit
    // over them.
    LayoutColumns();
    LayoutFilterBar();
    SyncEditor();
}

int GListVLista::ColumnAtPosition(int posicao) const {
    const int n = NumColunas();
    // A linear search; when no column has that Position, the position number itself is returned as
    // the column.
    for (int c = 1; c <= n; ++c)
        if (Estado(c)->Position == posicao) return c;
    return posicao;
}

// qual 0 is the first column shown, 3 the last, 2 the next after referencia and 1 the previous;
// with pulaTravadas only cells the source reports as free on the current row are taken.
int GListVLista::GetVisibleCol(int qual, int referencia, bool pulaTravadas) const {
    const int n = NumColunas();
    if (n == 0) return -1;
    auto liberada = [&](int c) {
        return !pulaTravadas || (fonte_ && fonte_->CelulaLiberada(linhaAtual_, c));
    };
    // Next or previous from column 0 means the first column, with locked cells no longer skipped.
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
        // When every shown column is locked, the first (or last) shown one is returned anyway;
        // next and previous give -1 instead.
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
        // Every column gets a Left, hidden ones included; a hidden column shares the left edge of
        // the next column shown.
        e->Left = qRound(esquerda);
        if (ColunaVisivel(c)) esquerda += e->Width;
    }
    Layout(); // the horizontal scroll bar follows the columns' total width
    viewport()->update();
    cabecalho_->update();
    status_->update();
}

void GListVLista::ReapplyColumnWidths() {
    // Each call lays out all columns again, so this costs one full layout per column.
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
    // -1 stands for the current row; an off-screen row gives an empty rectangle.
    if (linha == -1) linha = linhaAtual_;
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty()) return {};
    return QRect((r.left() + 3) * TwX(), (r.top() - 1) * TwY(), r.width() * TwX(), r.height() * TwY());
}

QRect GListVLista::RetanguloLinha(int linha) const {
    if (linha < 0 || linha >= ItemCount()) return {};
    const int h = AlturaLinhaPx();
    // Rows above TopRow get a negative offset and fall in the off-screen test below.
    const int y = AreaLista().top() + (linha - TopRow()) * h;
    const QRect area = AreaLista();
    // QRect's bottom() is inclusive, hence the +1 for the first pixel below the area.
    if (y + h <= area.top() || y >= area.bottom() + 1) return {};
    return QRect(area.left(), y, area.width(), h);
}

QRect GListVLista::RetanguloCelula(int linha, int coluna) const {
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty() || !ColunaVisivel(coluna)) return {};
    int esquerda = Px(ColumnLeft(coluna));
    // Every column but the first in display order starts one pixel to the right.
    if (OrdemExibicao().value(0) != coluna) esquerda += 1;
    return QRect(esquerda, r.top(), Px(ColumnWidth(coluna)), r.height());
}

QPoint GListVLista::CentroCelula(int linha, int coluna) const {
    const QRect r = RetanguloCelula(linha, coluna);
    if (r.isEmpty()) return {};
    // Moved from control coordinates into the viewport's own.
    return r.center() - viewport()->geometry().topLeft() + contentsRect().topLeft();
}

void GListVLista::RetomaFoco(Qt::FocusReason razao) {
    if (!isVisible()) return;
    QWidget* editor = fonte_ ? fonte_->EditorCelula() : nullptr;
    // The editor takes the keyboard only when it shows and is enabled; otherwise the selection box
    // takes it, and a hidden list does nothing.
    if (editor && editor->isVisible() && editor->isEnabled())
        editor->setFocus(razao);
    else
        caixa_->setFocus(razao);
}

int GListVLista::LinhaEm(int yControle) const {
    const QRect area = AreaLista();
    if (yControle < area.top() || yControle > area.bottom()) return -1;
    // Rows are found by whole row heights from TopRow; y outside the area, or below the last row,
    // gives -1.
    const int linha = TopRow() + (yControle - area.top()) / AlturaLinhaPx();
    return linha < ItemCount() ? linha : -1;
}

int GListVLista::ColunaEm(int xControle) const {
    for (int c : OrdemExibicao()) {
        const int e = Px(ColumnLeft(c));
        // Hit test in pixels over shown columns, left edge included and right edge excluded.
        if (xControle >= e && xControle < e + Px(ColumnWidth(c))) return c;
    }
    return -1;
}

QColor GListVLista::ResolveColor(quint32 cor) const {
    // Results are cached per colour value; the cache is cleared on palette or style changes and in
    // ApplyListViewStyle.
    auto it = coresResolvidas_.constFind(cor);
    if (it != coresResolvidas_.cend()) return *it;
    const QColor c = ResolveCor(cor, palette());
    coresResolvidas_.insert(cor, c);
    return c;
}

QPixmap GListVLista::Icone(int id) const {
    auto it = icones_.constFind(id);
    if (it != icones_.cend()) return *it;
    // Whatever CarregaResPicture returns is cached per id, a null pixmap included, so each id is
    // loaded at most once.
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
    // Two passes settle the bars: a vertical bar narrows the list and can call for a horizontal
    // one, which shortens the list and can call for the vertical one.
    for (int volta = 0; volta < 2; ++volta) {
        const int alturaLista = cr.height() - alturaCab - filtro - baixo - (precisaH ? vw : 0);
        // The vertical bar shows when there are more rows than fit in whole row heights.
        precisaV = ItemCount() > std::max(1, alturaLista / h);
        const int larguraLista = cr.width() - esquerda - (precisaV ? vw : 0);
        precisaH = !ap_.HideHScroll && largura > larguraLista;
    }
    // The margins reserve the strips and the bars around the viewport, which fills the rest.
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
    // The side bar hides when the header and bottom bars leave it no height.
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
    // A frozen grid's still image must stay above everything just raised.
    if (cobertura_->isVisible()) cobertura_->raise();
    AtualizaRolagem();
}

void GListVLista::AtualizaRolagem() {
    const int porPagina = LinhasPorPagina();
    // The vertical range is in rows and ends where a full last page shows: 100 rows at 20 per page
    // give 0 to 80.
    const int maxV = std::max(0, ItemCount() - porPagina);
    // Signals are blocked so range changes do not run the scroll handlers' repaint and editor
    // moves.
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
    // The horizontal range is in pixels: the total width of the shown columns less the viewport's
    // width.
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
    // Palette or style colours may now resolve differently, so resolved colours are dropped.
    if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) coresResolvidas_.clear();
    QAbstractScrollArea::changeEvent(e);
}

void GListVLista::ContagemMudou() {
    const int n = ItemCount();
    if (linhaAtual_ >= n) linhaAtual_ = -1;
    // Walked backwards so removeAt does not skip an entry; each dropped row leaves both the list
    // and the set.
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
    // Selected columns and the current column past the new column count are dropped.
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
    // Skipped entirely while quiet changes are under way.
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
    // 0 no frame, 1 plain box, 2 sunken styled panel.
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
        // A frozen grid returns before any drawing, frame strips included; a hidden one redraws
        // only its frame strips.
        if (Congelada()) return;
        viewport()->update();
        caixa_->update();
    }
    RedrawFrame(false);
}

void GListVLista::Repaint(int linha) {
    if (linha == -1) linha = linhaAtual_;
    // Rows before TopRow or beyond one past the page are not repainted; the extra row is the
    // partly shown one.
    if (linha < 0 || linha < TopRow() || linha > TopRow() + LinhasPorPagina()) return;
    const QRect r = RetanguloLinha(linha);
    if (r.isEmpty()) return;
    // The row's strip is given in viewport coordinates, across the full width.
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
    // Nested freezes only count; the first one took the image.
    if (congelado_ > 0) {
        ++congelado_;
        return;
    }
    auto* c = static_cast<CoberturaGrade*>(cobertura_);
    // The still image is taken before the grid counts as frozen: a frozen grid paints no rows.
    c->imagem = grab();
    congelado_ = 1;
    c->guiaX = c->guiaY = -1;
    c->setGeometry(rect());
    c->show();
    c->raise();
    imagemCongelada_ = c->imagem;
    if (esconde) viewport()->hide();
}

void GListVLista::RestoreListView(bool mostra) {
    // Each restore undoes one freeze; only the last one hides the image and frees both pixmaps.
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
    // A purely vertical scroll stops at the top and at the last row.
    if (dx == 0 && dy < 0 && TopRow() == 0) return;
    if (dx == 0 && dy >= 1 && LastVisibleRow() >= ItemCount() - 1) return;
    editorSujo_ = true;
    if (dy != 0) {
        const int h = AlturaLinhaPx();
        // dy comes in pixels and moves whole rows, at least one: 40 pixels with 18-pixel rows move
        // 2 rows.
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
    // A column left of the side bar, or wider than the list, is scrolled so its left meets the
    // side bar, one pixel further unless that would take the value to 0 or below.
    if (esquerda < lado || area < largura) {
        const int d = esquerda - lado;
        passo = d + pos < 1 ? d : d + 1;
    } else if (Px(ColumnRight(col_)) > area) {
        // A column past the right edge is scrolled so it ends 5 pixels inside the visible width.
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
    // The least scroll that shows the row: a row above becomes the top one, a row below becomes
    // the bottom one, so row 50 with 20 rows per page makes row 31 the top.
    if (linha < topo)
        vbar_->setValue(linha);
    else if (linha > topo + porPagina - 1)
        vbar_->setValue(linha - porPagina + 1);
}

} // namespace zorv
