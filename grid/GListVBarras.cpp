/*
 * Draws and handles input for three strips that sit inside a GListVLista: the side bar (row icons,
 * row selection, row-height dragging), the filter bar (a line edit and an optional button per
 * column, placed over the columns) and the bottom strip (stacked aggregate bars above the status
 * line). Each strip keeps only a pointer to its list and reads appearance, geometry, scroll
 * position and the data side (FonteGrade) from it on every paint or event. The side bar writes the
 * selection straight into the list's linhasSel_ and setLinhas_, then asks the list and data side
 * to resync and recount. Resizing a row runs across press, move and release, with resizeRow_ above
 * zero throughout.
 */
#include "GListVBarras.h"
#include "Cores.h"

#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>
#include <algorithm>

#include "GListVLista.h"
#include "Numeros.h"
#include "TipoColuna.h"

namespace zorv {

namespace {

// All RGB bits set and the high bit clear, so ResolveColor takes it as a plain colour rather than
// a system one.
constexpr quint32 kBranco = 0xFFFFFF;

// Returns the image unchanged when the grid is enabled or there is no image; otherwise returns
// Qt's disabled-mode rendering at the same size.
QPixmap Acinzenta(const QPixmap& img, bool habilitada) {
    if (habilitada || img.isNull()) return img;
    return QIcon(img).pixmap(img.size(), QIcon::Disabled);
}

} // namespace

// --- side bar

GListVBarraLateral::GListVBarraLateral(GListVLista* lista) : QWidget(lista), g_(lista) {
    setObjectName(QStringLiteral("picBarra"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // A click that focuses the bar hands keyboard focus to the list's selection box, so keys go on
    // acting on the grid.
    setFocusProxy(lista->CaixaSelecao());
}

// Row tops are measured below this filter strip, which counts as zero pixels while the filter bar
// is hidden.
int GListVBarraLateral::AlturaFiltroPx() const {
    return g_->Aparencia().ShowFilterBar ? g_->PxY(g_->FilterBarHeight()) : 0;
}

// For example, a 20 px filter strip, TopRow 5 and 14 px rows put row 7 at 20 + 2 * 14 = 48; rows
// above TopRow get negative tops.
int GListVBarraLateral::TopoLinha(int linha) const {
    return AlturaFiltroPx() + (linha - g_->TopRow()) * g_->AlturaLinhaPx();
}

void GListVBarraLateral::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GListVAparencia& a = g_->Aparencia();
    // A hidden side bar paints nothing, not even its background.
    if (a.HideLeftBar) return;
    const int w = width();
    p.fillRect(rect(), g_->ResolveColor(a.LeftBackColor));
    p.setPen(g_->ResolveColor(kSombraBotao));
    // The shadow line at w - 2 is the bar's right edge; cells and the filter area stop short of
    // it.
    p.drawLine(w - 2, 0, w - 2, height());
    const int filtro = AlturaFiltroPx();
    if (a.ShowFilterBar) {
        p.fillRect(QRect(0, 1, w - 2, filtro - 2), g_->ResolveColor(a.FilterBackColor));
        p.setPen(g_->ResolveColor(kSombraBotao));
        p.drawLine(0, filtro - 1, w - 2, filtro - 1);
        p.setPen(g_->ResolveColor(kBranco));
        p.drawLine(0, filtro, w - 2, filtro);
        const QPixmap img = Acinzenta(g_->Icone(354), a.Enabled);
        if (!img.isNull()) p.drawPixmap(w / 2 - 9, filtro / 2 - 8, img);
    }
    // Without a data side only the frame and the filter area are drawn.
    if (!g_->Fonte()) return;
    // TopRow + LinhasPorPagina may be one past the full page, so a partly shown last row is drawn;
    // the clip keeps rows off the filter area.
    const int ultima = std::min(g_->ItemCount() - 1, g_->TopRow() + g_->LinhasPorPagina());
    p.setClipRect(QRect(0, filtro + 1, w, height() - filtro - 1));
    for (int linha = g_->TopRow(); linha <= ultima; ++linha)
        PintaCelula(p, linha);
}

void GListVBarraLateral::PintaCelula(QPainter& p, int linha) {
    const GListVAparencia& a = g_->Aparencia();
    FonteGrade* fonte = g_->Fonte();
    const int w = width();
    const int h = g_->AlturaLinhaPx();
    const int topo = TopoLinha(linha);
    const int base = topo + h - 1;
    p.fillRect(QRect(1, topo, std::max(0, w - 4), h), g_->ResolveColor(a.LeftBackColor));
    p.setPen(g_->ResolveColor(kSombraBotao));
    p.drawLine(0, base - 1, w - 2, base - 1);
    p.setPen(g_->ResolveColor(kBranco));
    p.drawLine(0, base, w - 2, base);
    int imagem = 0;
    // Icon choice: the insertion row gets 352 only while it is the row being edited, else 353; the
    // current row gets 352 while editing, else 350; any other selected row 351; every other row
    // gets no icon.
    const bool editando = fonte->Editing();
    if (g_->EhLinhaInsercao(linha))
        imagem = fonte->EditRow() == linha && editando ? 352 : 353;
    else if (linha == g_->Row())
        imagem = editando ? 352 : 350;
    else if (g_->LinhaSelecionada(linha))
        imagem = 351;
    if (imagem == 0) return;
    const QPixmap img = Acinzenta(g_->Icone(imagem), a.Enabled);
    if (!img.isNull()) p.drawPixmap(w / 2 - 9, (topo + base) / 2 - 8, img);
}

// resizeRow_ is one past the row whose bottom edge was grabbed, so the guide stays between that
// row's top plus the minimum row height plus 1 px and the bar's height; e.g. top 48 and a 10 px
// minimum give 59.
int GListVBarraLateral::LimiteGuia(int y) const {
    const int minimo = TopoLinha(resizeRow_ - 1) + g_->PxY(g_->MinRowHeight()) + 1;
    return std::clamp(y, minimo, std::max(minimo, height()));
}

void GListVBarraLateral::mousePressEvent(QMouseEvent* ev) {
    FonteGrade* fonte = g_->Fonte();
    if (!fonte || g_->Congelada()) return;
    const GListVAparencia& a = g_->Aparencia();
    const int y = qRound(ev->position().y());
    const int shift = GListVLista::ModifierState(ev->modifiers());
    const int filtro = AlturaFiltroPx();
    const int h = g_->AlturaLinhaPx();
    const int n = g_->ItemCount();
    // acerto ends as the first row whose bottom is not above y: with no filter, 14 px rows and
    // TopRow 0, y = 20 passes row 0 (bottom 14) and stops at row 1 (bottom 28).
    int acerto = g_->TopRow();
    int borda = -1;
    for (int linha = g_->TopRow(); linha < n && TopoLinha(linha) <= height(); ++linha) {
        const int base = TopoLinha(linha) + h;
        // An edge grab needs no modifier and a distance to the row's bottom of at most 30 twips
        // once converted through TwY.
        if (shift == 0 && std::abs(base - y) * g_->TwY() <= 30) borda = linha;
        if (base < y)
            acerto = linha + 1;
        else if (base > y)
            break;
    }
    // Grabbing an edge below the filter strip starts a row resize: the list is frozen and the
    // guide is given in the list's coordinates by adding the bar's top.
    if (borda >= 0 && y > filtro) {
        resizeRow_ = borda + 1;
        g_->FreezeListView(true);
        g_->DefineGuia(-1, geometry().top() + LimiteGuia(y));
        return;
    }
    // A press in the filter area only marks it; the filter is applied on release if the pointer is
    // still there.
    if (a.ShowFilterBar && y < filtro) {
        pressionouFiltro_ = true;
        return;
    }
    const bool insercao = g_->Valor(PropGrade::AllowInsert).toBool();
    // With inserting allowed the last item is the insertion row and cannot be picked here; clicks
    // below the rows or past the page are ignored as well.
    const int limite = insercao ? n - 1 : n;
    if (acerto >= limite || acerto > g_->TopRow() + g_->LinhasPorPagina()) return;
    if (fonte->Editing() || fonte->PreEditing()) {
        // The row is picked with the keyboard in the grid, where Delete and Ctrl+E act on it.
        g_->TiraFocoDoEditor();
        // A true result from EndRowEdit ends the click without touching the selection.
        if (fonte->EndRowEdit(true, true)) return;
    }
    // linhasSel_ keeps the selection order and setLinhas_ mirrors it for lookups, so every change
    // here updates both.
    QList<int>& sel = g_->linhasSel_;
    QSet<int>& conj = g_->setLinhas_;
    // Shift (bit 1) extends from the nearest selected row above the click down to it: with {2, 9}
    // selected, a click on row 6 adds 3 to 6. If no selected row lies above, nothing is added.
    if ((shift & 1) && !sel.isEmpty()) {
        int acima = -1;
        for (int l : sel) {
            g_->Repaint(l);
            if (l < acerto) acima = std::max(acima, l);
        }
        if (acima >= 0) {
            for (int l = acima + 1; l <= acerto; ++l) {
                if (conj.contains(l)) continue;
                sel.append(l);
                conj.insert(l);
                g_->Repaint(l);
            }
        }
    } else {
        const bool ctrl = shift & 2;
        // Clicking the only selected row clears the selection; otherwise, without Ctrl (bit 2),
        // the old selection and its totals are dropped, and the clicked row is then toggled in or
        // out.
        const bool soEsta = sel.size() == 1 && sel.first() == acerto;
        if (!soEsta) {
            // The current item is deselected unless Ctrl is held while there is no current row.
            if (!(g_->Row() == -1 && ctrl)) g_->SelecionaItem(-1);
            if (!ctrl) {
                for (int l : sel)
                    g_->Repaint(l);
                sel.clear();
                conj.clear();
                fonte->ZeraTotaisSelecionados();
            }
            if (conj.remove(acerto))
                sel.removeAll(acerto);
            else {
                sel.append(acerto);
                conj.insert(acerto);
            }
        } else {
            sel.clear();
            conj.clear();
        }
    }
    // Picking rows clears the current column; the editor is resynced, totals recomputed and the
    // status line redrawn with the new count.
    g_->col_ = -1;
    g_->SyncEditor();
    fonte->ComputeLocalTotals(true);
    g_->DrawStatusBar(false);
    g_->Repaint(acerto);
    update();
}

void GListVBarraLateral::mouseMoveEvent(QMouseEvent* ev) {
    const int y = qRound(ev->position().y());
    // During a resize, moving only drags the guide.
    if (resizeRow_ > 0) {
        g_->DefineGuia(-1, geometry().top() + LimiteGuia(y));
        return;
    }
    const int filtro = AlturaFiltroPx();
    const int h = g_->AlturaLinhaPx();
    const int n = g_->ItemCount();
    const int ultima = std::min(n - 1, g_->TopRow() + g_->LinhasPorPagina());
    const int shift = GListVLista::ModifierState(ev->modifiers());
    if (n > 0 && y > filtro) {
        for (int linha = g_->TopRow(); linha <= ultima; ++linha) {
            // Hover uses a 2 px tolerance, with icon 360 as the cursor when present, else a split
            // cursor; over the rows icon 361, else a pointing hand; anywhere else the default
            // cursor.
            if (shift == 0 && std::abs(TopoLinha(linha) + h - y) <= 2) {
                const QPixmap img = g_->Icone(360);
                setCursor(img.isNull() ? QCursor(Qt::SplitVCursor) : QCursor(img));
                return;
            }
        }
        if (y >= filtro + 1 && y <= TopoLinha(ultima) + h) {
            const QPixmap img = g_->Icone(361);
            setCursor(img.isNull() ? QCursor(Qt::PointingHandCursor) : QCursor(img));
            return;
        }
    }
    unsetCursor();
}

void GListVBarraLateral::mouseReleaseEvent(QMouseEvent* ev) {
    FonteGrade* fonte = g_->Fonte();
    const int y = qRound(ev->position().y());
    if (resizeRow_ > 0) {
        // New height is the guide position minus the row's top, stored as (pixels - 1) in twips
        // and at least MinRowHeight: guide 70 and top 48 give 21 px worth of twips.
        const int novo = LimiteGuia(y) - TopoLinha(resizeRow_ - 1);
        const int topo = g_->TopRow();
        // The scroll position is zeroed while RowHeight changes and then put back, so the same row
        // stays on top.
        g_->vbar_->setValue(0);
        g_->Define(PropGrade::RowHeight, std::max(g_->MinRowHeight(), (novo - 1) * g_->TwY()));
        g_->vbar_->setValue(topo);
        // Setting resizeRow_ to -1 ends the resize before the list is unfrozen and refreshed.
        resizeRow_ = -1;
        unsetCursor();
        g_->RestoreListView(true);
        g_->SyncEditor();
        g_->Refresh();
        return;
    }
    if (pressionouFiltro_) {
        pressionouFiltro_ = false;
        // The filter is applied only if the release is still inside a shown filter strip and a
        // data side exists.
        if (fonte && g_->Aparencia().ShowFilterBar && y < AlturaFiltroPx()) fonte->ApplyFilterAndOrder();
    }
}

void GListVBarraLateral::mouseDoubleClickEvent(QMouseEvent* ev) {
    // A plain double click clears the selection and its totals and puts the row height back to the
    // minimum.
    if (GListVLista::ModifierState(ev->modifiers()) != 0) return;
    g_->linhasSel_.clear();
    g_->setLinhas_.clear();
    if (FonteGrade* fonte = g_->Fonte()) fonte->ZeraTotaisSelecionados();
    g_->Define(PropGrade::RowHeight, g_->MinRowHeight());
    g_->Refresh();
}

// --- filter bar

GListVBarraFiltro::GListVBarraFiltro(GListVLista* lista) : QWidget(lista), g_(lista) {
    setObjectName(QStringLiteral("picFilter"));
    setAutoFillBackground(false);
}

// Makes sure columns 1 to colunas each have a box and button; boxes for higher columns are hidden,
// not deleted.
void GListVBarraFiltro::Ajusta(int colunas) {
    for (int c = 1; c <= colunas; ++c)
        Caixa(c);
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it) {
        if (it.key() <= colunas) continue;
        it.value()->hide();
        botoes_.value(it.key())->hide();
    }
    Posiciona();
}

QLineEdit* GListVBarraFiltro::Caixa(int coluna) {
    // Filter columns start at 1.
    if (coluna < 1) return nullptr;
    if (QLineEdit* c = caixas_.value(coluna)) {
        // A box made before the data side was attached is handed to it now.
        FonteGrade* fonte = g_->Fonte();
        // preparadas_ records which data side each box was handed to, so PreparaFiltro runs again
        // only when the data side changes.
        if (fonte && preparadas_.value(coluna) != fonte) {
            preparadas_.insert(coluna, fonte);
            fonte->PreparaFiltro(coluna, c, botoes_.value(coluna));
        }
        return c;
    }
    auto* caixa = new QLineEdit(this);
    caixa->setObjectName(QStringLiteral("txtFilter"));
    caixa->setProperty("Index", coluna);
    // A box of the grid's own, no field of the form: the form's marking its fields read-only
    // (no row, no right to change) leaves it taking what the person types.
    caixa->setProperty("Tag", QStringLiteral("BRW"));
    caixa->setFrame(false);
    caixa->hide();
    auto* botao = new QToolButton(this);
    botao->setObjectName(QStringLiteral("botFilter"));
    botao->setProperty("Index", coluna);
    botao->setFocusPolicy(Qt::NoFocus);
    botao->hide();
    caixas_.insert(coluna, caixa);
    botoes_.insert(coluna, botao);
    // The list filters the box's events, which lets it react to keys typed in the filters.
    caixa->installEventFilter(g_);
    if (FonteGrade* fonte = g_->Fonte()) {
        preparadas_.insert(coluna, fonte);
        fonte->PreparaFiltro(coluna, caixa, botao);
    }
    return caixa;
}

QToolButton* GListVBarraFiltro::Botao(int coluna) {
    // Creating through Caixa keeps each button paired with its box, so the lookup below finds one
    // for any column from 1 up.
    Caixa(coluna);
    return botoes_.value(coluna);
}

int GListVBarraFiltro::ColunaDaCaixa(QWidget* w) const {
    for (auto it = caixas_.cbegin(); it != caixas_.cend(); ++it)
        if (it.value() == w) return it.key();
    // 0 means the widget is not a filter box, since columns start at 1.
    return 0;
}

void GListVBarraFiltro::Posiciona() {
    const GListVAparencia& a = g_->Aparencia();
    if (!a.ShowFilterBar) return;
    const int n = g_->NumColunas();
    const int lado = g_->LarguraBarraLateralPx();
    const int altura = g_->PxY(g_->FilterBarHeight());
    const QList<int> ordem = g_->OrdemExibicao();
    QPalette pal = palette();
    pal.setColor(QPalette::Base, g_->ResolveColor(a.FilterBackColor));
    pal.setColor(QPalette::Text, g_->ResolveColor(a.FilterTextColor));
    for (auto it = caixas_.begin(); it != caixas_.end(); ++it) {
        const int c = it.key();
        QLineEdit* caixa = it.value();
        QToolButton* botao = botoes_.value(c);
        const DescricaoColuna d = g_->Descricao(c);
        const int largura = g_->Px(g_->ColumnWidth(c));
        // A box is hidden for a column past the count, a hidden column, one 3 px wide or less, or
        // one scrolled out of view.
        if (c > n || d.Oculta || largura <= 3 || !g_->ColunaVisivel(c)) {
            caixa->hide();
            botao->hide();
            continue;
        }
        const bool primeira = ordem.value(0) == c;
        const VistaColuna* e = g_->Estado(c);
        // Columns of Tipo 4 keep the alignment they have; others follow the column's Alignment (2
        // centre, 1 right, else left).
        if (d.Tipo != 4) {
            caixa->setAlignment(e->Alignment == 2   ? Qt::AlignHCenter
                                : e->Alignment == 1 ? Qt::AlignRight
                                                    : Qt::AlignLeft);
        }
        caixa->setReadOnly(!d.Vinculada);
        caixa->setPalette(pal);
        // The button shows for a combo-list column or a date column whose mask has '/', and only
        // when the column is wider than the button plus 2 px.
        const bool comBotao =
            (d.TemComboFieldsList || (d.Tipo == TIPO_DATA && d.Mascara.contains(QLatin1Char('/')))) &&
            largura > kLarguraBotao + 2;
        // Positions are relative to the strip, which starts after the side bar; the first shown
        // column is inset 1 px, others 2. Column left 100, side bar 20 and width 60 give x 82 and
        // a 58 px box, minus the button width when shown.
        const int esquerda = g_->Px(g_->ColumnLeft(c)) + (primeira ? 1 : 2) - lado;
        const int larguraCaixa = largura - (primeira ? 1 : 2) - (comBotao ? kLarguraBotao : 0);
        caixa->setGeometry(esquerda, 1, std::max(0, larguraCaixa), std::max(0, altura - 2));
        caixa->show();
        if (comBotao) {
            botao->setGeometry(esquerda + larguraCaixa, 1, kLarguraBotao, std::max(0, altura - 2));
            botao->show();
        } else {
            botao->hide();
        }
    }
    update();
}

void GListVBarraFiltro::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GListVAparencia& a = g_->Aparencia();
    p.fillRect(rect(), g_->ResolveColor(a.FilterBackColor));
    const QColor sombra = g_->ResolveColor(kSombraBotao);
    const QColor branco = g_->ResolveColor(kBranco);
    p.setPen(branco);
    p.drawLine(0, 0, width(), 0);
    p.drawLine(0, 0, 0, height());
    const int lado = g_->LarguraBarraLateralPx();
    const int visivel = g_->LarguraVisivel();
    // Each column's right edge gets a shadow and a white line; drawing stops after the first edge
    // past the visible width.
    for (int c : g_->OrdemExibicao()) {
        const int x = g_->Px(g_->ColumnRight(c)) - lado;
        if (x < 0) continue;
        p.setPen(sombra);
        p.drawLine(x, 0, x, height());
        p.setPen(branco);
        p.drawLine(x + 1, 0, x + 1, height());
        if (x + lado > visivel) break;
    }
    p.setPen(sombra);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

// --- status and aggregate bars

GListVBarraStatus::GListVBarraStatus(GListVLista* lista) : QWidget(lista), g_(lista) {
    setObjectName(QStringLiteral("picStatus"));
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(lista->CaixaSelecao());
    // A small 50 px field at the right of the status line, in 6.75 pt Arial, starting at "0" and
    // hidden until Posiciona shows it.
    picTop_ = new QWidget(this);
    picTop_->setObjectName(QStringLiteral("picTop"));
    txtTop_ = new QLineEdit(picTop_);
    txtTop_->setObjectName(QStringLiteral("txtTop"));
    txtTop_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTop_->setFrame(false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(6.75);
    txtTop_->setFont(f);
    txtTop_->setText(QStringLiteral("0"));
    picTop_->hide();
}

void GListVBarraStatus::Posiciona() {
    const GListVAparencia& a = g_->Aparencia();
    // Shown only when the status line is visible and ShowTopField is on; it sits in the status
    // line, the bottom StatusBarHeight pixels, below any aggregate bars.
    const bool mostra = !a.HideStatus && a.ShowTopField;
    picTop_->setVisible(mostra);
    if (!mostra) return;
    const int alturaStatus = g_->PxY(g_->StatusBarHeight());
    const int topo = height() - alturaStatus;
    const int largura = 50;
    picTop_->setGeometry(width() - 2 - largura, topo + 3, largura, std::max(0, alturaStatus - 4));
    txtTop_->setGeometry(1, 1, largura - 2, std::max(0, alturaStatus - 6));
}

QString GListVBarraStatus::TextoRegistros() const {
    static const QString kFormato = QStringLiteral("#,###,###,###,###");
    const int atual = g_->Row();
    QString t;
    // Current row number (one-based, so index 4 shows 5) over ListCount, both through Formata; "?"
    // replaces the number with no current row or on the insertion row.
    if (atual < 0 || g_->EhLinhaInsercao(atual))
        t = QStringLiteral("?/");
    else
        t = Formata(QVariant(double(atual + 1)), kFormato) + QLatin1Char('/');
    return t + Formata(QVariant(double(g_->ListCount())), kFormato);
}

int GListVBarraStatus::ImagemStatus() const {
    FonteGrade* fonte = g_->Fonte();
    // 371 while editing; 368 without a data side, without a recordset, or when rows are ready;
    // otherwise 369 or 370 depending on alterna_.
    if (fonte && fonte->Editing()) return 371;
    if (!fonte || !fonte->TemRecordset() || fonte->LinhasProntas()) return 368;
    return alterna_ ? 370 : 369;
}

void GListVBarraStatus::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GListVAparencia& a = g_->Aparencia();
    p.fillRect(rect(), g_->ResolveColor(a.StatusBackColor));
    FonteGrade* fonte = g_->Fonte();
    const QColor sombra = g_->ResolveColor(kSombraBotao);
    const QColor branco = g_->ResolveColor(kBranco);
    struct Barra {
        bool mostra;
        quint32 fundo;
        quint32 texto;
        int imagem;
    };
    const Barra barras[] = {{a.ShowSumBar, a.SumBackColor, a.SumTextColor, 372},
                            {a.ShowMaxBar, a.MaxBackColor, a.MaxTextColor, 373},
                            {a.ShowMinBar, a.MinBackColor, a.MinTextColor, 374},
                            {a.ShowAvgBar, a.AvgBackColor, a.AvgTextColor, 375}};
    // Shown aggregate bars stack from the top in the order sum, max, min, avg, each
    // AggregateBarHeight plus 2 px; k picks both the column flag and the TextoAgregado kind.
    const int alturaBarra = g_->Px(g_->AggregateBarHeight()) + 2;
    const int visivel = g_->LarguraVisivel();
    int topo = 0;
    for (int k = 0; k < 4; ++k) {
        const Barra& b = barras[k];
        if (!b.mostra) continue;
        p.fillRect(QRect(0, topo, width(), alturaBarra), g_->ResolveColor(b.fundo));
        if (fonte) {
            p.setFont(font());
            p.setPen(g_->ResolveColor(b.texto));
            const int inicio = g_->PrimeiraColunaNaTela();
            bool desenhando = false;
            for (int c : g_->OrdemExibicao()) {
                if (c == inicio) desenhando = true;
                if (!desenhando) continue;
                const int esquerda = g_->Px(g_->ColumnLeft(c));
                if (esquerda > visivel) break;
                const DescricaoColuna d = g_->Descricao(c);
                const VistaColuna* e = g_->Estado(c);
                const bool marcada = k == 0   ? e->ShowSumCol
                                     : k == 1 ? e->ShowMaxCol
                                     : k == 2 ? e->ShowMinCol
                                              : e->ShowAvgCol;
                // A value is written only for Tipo 1 columns that are not hidden and flagged for
                // this bar, starting at the first column on screen and right-aligned within the
                // column width minus 2.
                if (d.Tipo != 1 || d.Oculta || !marcada) continue;
                const QString t = fonte->TextoAgregado(c, k);
                const QRect r(esquerda, topo, g_->Px(g_->ColumnWidth(c)) - 2, alturaBarra);
                p.drawText(r, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, t);
            }
        }
        p.setPen(sombra);
        p.drawLine(0, topo, width(), topo);
        p.setPen(branco);
        p.drawLine(0, topo + 1, width(), topo + 1);
        const QPixmap img = Acinzenta(g_->Icone(b.imagem), a.Enabled);
        if (!img.isNull()) p.drawPixmap(2, topo + alturaBarra / 2 - 5, img);
        topo += alturaBarra;
    }
    if (a.HideStatus) return;
    const int alturaStatus = g_->PxY(g_->StatusBarHeight());
    const QFontMetrics fm(font());
    p.setFont(font());
    p.setPen(g_->ResolveColor(a.StatusTextColor));
    const QString texto = TextoRegistros();
    // The status line starts below the last aggregate bar: record text at x 20, then the
    // selected-row icon and count, and "TOP" just left of the field.
    const int yTexto = topo + alturaStatus / 2 - fm.height() / 2 + 1;
    p.drawText(QPoint(20, yTexto + fm.ascent()), texto);
    if (g_->SelectedRowsCount() > 0) {
        const int xImagem = 20 + fm.horizontalAdvance(texto) + 8;
        const QPixmap marca = Acinzenta(g_->Icone(351), a.Enabled);
        if (!marca.isNull()) p.drawPixmap(xImagem, topo + alturaStatus / 2 - 6, marca);
        p.drawText(QPoint(xImagem + 16, yTexto + fm.ascent()),
                   Formata(QVariant(double(g_->SelectedRowsCount())), QStringLiteral("#,###,###,###,###")));
    }
    if (a.ShowTopField) {
        const QString top = QStringLiteral("TOP");
        p.drawText(QPoint(picTop_->x() - 4 - fm.horizontalAdvance(top), yTexto + fm.ascent()), top);
    }
    p.setPen(sombra);
    p.drawLine(0, topo, width(), topo);
    p.setPen(branco);
    p.drawLine(0, topo + 1, width(), topo + 1);
    const QPixmap img = Acinzenta(g_->Icone(ImagemStatus()), a.Enabled);
    if (!img.isNull()) p.drawPixmap(2, topo + alturaStatus / 2 - 7, img);
}

void GListVBarraStatus::mousePressEvent(QMouseEvent* ev) {
    // Left-button drags move the form, with phases 0, 1 and 2 for press, move and release;
    // arrastando_ keeps moves and releases without a press from reaching ArrastoForm.
    if (ev->button() != Qt::LeftButton) return;
    arrastando_ = true;
    g_->ArrastoForm(ev, 0);
}

void GListVBarraStatus::mouseMoveEvent(QMouseEvent* ev) {
    if (arrastando_) g_->ArrastoForm(ev, 1);
}

void GListVBarraStatus::mouseReleaseEvent(QMouseEvent* ev) {
    if (!arrastando_) return;
    arrastando_ = false;
    g_->ArrastoForm(ev, 2);
}

} // namespace zorv
