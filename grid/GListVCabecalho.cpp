/*
 * The grid's caption bar and column header strip: it paints the titles, sort marks and separators,
 * and turns mouse input into column picks, sort changes, column resizing, column moves, menus, the
 * close button and dragging the form. Most state lives in the GListVLista reached through g_:
 * geometry comes from Px, ColumnLeft/ColumnRight and OrdemExibicao, and this code writes the
 * grid's tempoClique_, colunasSel_ and col_. A press sets one mode: resizeCol_ for a border,
 * arrastandoForm_ for the caption bar, or estado_ 1 with dragCol_ for a title. A move turns
 * estado_ 1 into 2 once past a threshold, and AtualizaDestino then tracks dropCol_. The release
 * finishes that mode, for example Solta for a move. paintEvent reads dragCol_ and dropCol_ through
 * SeparadorDeDestino to mark the drop place.
 */
#include "GListVCabecalho.h"
#include "Cores.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "GListVLista.h"
#include "GListVMenus.h"
#include "TeclasVK.h"

namespace zorv {

namespace {

// Light edge colour for separators and for the close button's frame and cross shadow, passed
// through ResolveColor like every colour here.
constexpr quint32 kBrancoGListVCabecalho = 0xFFFFFF;
// Colour of the drop separator and of the side bar edge while a moved column would land before the
// first column.
constexpr quint32 kAzul = 0xFF0000;

} // namespace

// imagemMovida_ is a child of the grid, not of the header, so it is placed in grid coordinates and
// every use adds geometry().left()/top(); it ignores the mouse so events keep reaching the header.
GListVCabecalho::GListVCabecalho(GListVLista* lista) : QWidget(lista), g_(lista) {
    setObjectName(QStringLiteral("picHeader"));
    setMouseTracking(true);
    // The header never keeps the focus: a click hands it to the selection box.
    setFocusPolicy(Qt::ClickFocus);
    // Clicks hand focus to the selection box through this proxy.
    setFocusProxy(lista->CaixaSelecao());
    imagemMovida_ = new QLabel(lista);
    imagemMovida_->setObjectName(QStringLiteral("picMove"));
    imagemMovida_->setAttribute(Qt::WA_TransparentForMouseEvents);
    imagemMovida_->hide();
}

// Caption bar height in pixels via the grid's PxY conversion; the title band starts here.
int GListVCabecalho::CaptionPx() const {
    return g_->PxY(g_->CaptionBarHeight());
}

// Full header height (caption bar plus title band) in pixels; the band ends here.
int GListVCabecalho::AlturaPx() const {
    return g_->PxY(g_->HeaderHeightFull());
}

// Both ends are inclusive, so the line between caption bar and titles counts as band.
bool GListVCabecalho::NaFaixa(int y) const {
    return y >= CaptionPx() && y <= AlturaPx();
}

// Fixed 14x14 box, 3 px from the top and 20 px from the right edge; for a 300 px wide header it
// spans x 280..293.
QRect GListVCabecalho::RetanguloFechar() const {
    return QRect(width() - 20, 3, 14, 14);
}

// Returns -1 inside the caption bar. Tolerance is 30 divided by TwX, at least 1: with TwX 15 a
// pointer 2 px from a border still hits. Hidden columns are skipped, and the loop keeps the last
// match in index order, so where borders coincide (a zero-width column) the higher index wins.
int GListVCabecalho::ColunaNaBorda(int x, int y) const {
    if (y <= CaptionPx()) return -1;
    const int tolerancia = std::max(1, 30 / g_->TwX());
    int achada = -1;
    const int n = g_->NumColunas();
    for (int c = 1; c <= n; ++c) {
        if (g_->Descricao(c).Oculta) continue;
        if (std::abs(x - g_->Px(g_->ColumnRight(c))) <= tolerancia) achada = c;
    }
    return achada;
}

// Walks the display order; with ultima false it stops at the first column containing x, with true
// it keeps the last. That differs where one column's right edge equals the next one's left.
// Returns -1 when no column covers x.
int GListVCabecalho::ColunaEm(int x, bool ultima) const {
    int achada = -1;
    for (int c : g_->OrdemExibicao()) {
        const int e = g_->Px(g_->ColumnLeft(c));
        const int d = g_->Px(g_->ColumnRight(c));
        if (x >= e && x <= d) {
            achada = c;
            if (!ultima) break;
        }
    }
    return achada;
}

// Falls back to the side bar width when no column is displayed, so checks against it then reject
// every x past the side bar.
int GListVCabecalho::DireitaUltimaVisivel() const {
    const QList<int> ordem = g_->OrdemExibicao();
    return ordem.isEmpty() ? g_->LarguraBarraLateralPx() : g_->Px(g_->ColumnRight(ordem.last()));
}

// The corner under the side bar is a button only when the side bar, header and grid control all
// show, and not in full-row select without a caption bar.
bool GListVCabecalho::NoCantoDaGrade(const QPoint& p) const {
    const GListVAparencia& a = g_->Aparencia();
    if (a.HideLeftBar || a.HideHeader || !a.ShowGridControl) return false;
    if (a.FullRowSelect && !a.ShowGridCaption) return false;
    return NaFaixa(p.y()) && p.x() < g_->LarguraBarraLateralPx();
}

// Uses the grid's icon with its hotspot at the centre; id 0 or a missing icon falls back to the
// standard shape.
void GListVCabecalho::AplicaCursor(int id, Qt::CursorShape alternativo) {
    const QPixmap img = id ? g_->Icone(id) : QPixmap();
    if (!img.isNull())
        setCursor(QCursor(img, img.width() / 2, img.height() / 2));
    else
        setCursor(alternativo);
}

// --- painting

int GListVCabecalho::SeparadorDeDestino() const {
    // -1 unless a column is being dragged and has a target; dropCol_ n+1 means after the last
    // displayed column.
    if (dragCol_ < 1 || dropCol_ == -1) return -1;
    const int n = g_->NumColunas();
    const QList<int> ordem = g_->OrdemExibicao();
    if (ordem.isEmpty()) return -1;
    const VistaColuna* movida = g_->Estado(dragCol_);
    const int ultima = ordem.last();
    const int alvo = dropCol_ == n + 1 ? g_->Estado(ultima)->Position + 1 : g_->Estado(dropCol_)->Position;
    // A drop on the column itself, or just after its own place, changes nothing, so no mark:
    // dragged Position 3 onto the column at Position 4 gives alvo 4 = 3+1.
    if (alvo == movida->Position + 1 || dropCol_ == dragCol_) return -1;
    // Dropping before the first displayed column marks the side bar edge; paintEvent compares this
    // value with lado.
    if (dropCol_ != n + 1 && dropCol_ == ordem.first()) return g_->LarguraBarraLateralPx();
    int antes;
    if (dropCol_ == n + 1) {
        antes = ultima;
    } else {
        // Otherwise the mark is the right edge of the column GetVisibleCol(1, dropCol_) returns,
        // or of the last column when it returns -1.
        antes = g_->GetVisibleCol(1, dropCol_);
        if (antes == -1) antes = ultima;
    }
    return g_->Px(g_->ColumnRight(antes));
}

void GListVCabecalho::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const GListVAparencia& a = g_->Aparencia();
    const bool habilitada = a.Enabled;
    const int cap = CaptionPx();
    const int alt = AlturaPx();
    const int lado = g_->LarguraBarraLateralPx();
    const int larguraVisivel = g_->LarguraVisivel();
    const QColor sombra = g_->ResolveColor(kSombraBotao);
    const QColor branco = g_->ResolveColor(kBrancoGListVCabecalho);
    p.fillRect(rect(), g_->ResolveColor(a.ColHeaderBackColor));
    FonteGrade* fonte = g_->Fonte();
    const int destino = SeparadorDeDestino();
    const QList<int> ordem = g_->OrdemExibicao();

    // Titles are drawn only when the header shows and a data source is attached.
    if (!a.HideHeader && fonte) {
        QFont pequena(QStringLiteral("Arial"), 5);
        pequena.setWeight(QFont::Light);
        // Columns before PrimeiraColunaNaTela in display order are scrolled out; drawing starts at
        // it.
        const int inicio = g_->PrimeiraColunaNaTela();
        bool desenhando = false;
        for (int c : ordem) {
            if (c == inicio) desenhando = true;
            if (!desenhando) continue;
            const int direita = g_->Px(g_->ColumnRight(c));
            const int largura = g_->Px(g_->ColumnWidth(c));
            // Skips columns of zero width or whose right edge lies under the side bar.
            if (direita <= (a.HideLeftBar ? 1 : lado - 1) || largura <= 0) continue;
            // Steps off the separator lines: 1 px for the first column, 2 px for the rest.
            const int esquerda = g_->Px(g_->ColumnLeft(c)) + 1 + (c != ordem.first() ? 1 : 0);
            const QRect cel(esquerda, cap + 1, largura, alt - cap - 1);
            const DescricaoColuna d = g_->Descricao(c);
            const VistaColuna* e = g_->Estado(c);
            if (!a.HideCaption || a.HeaderHeight > 0) {
                quint32 texto;
                quint32 fundo;
                // Colour order: disabled grid, picked column, current column, then the current
                // row's per-cell header colours.
                if (!habilitada) {
                    texto = kSombraBotao;
                    fundo = kFaceBotao;
                } else if (g_->ColunaSelecionada(c)) {
                    texto = kTextoDestaque;
                    fundo = kSombra3D;
                } else if (c == g_->Col()) {
                    texto = a.ColSelectTextColor;
                    fundo = a.ColSelectBackColor;
                } else {
                    CoresCelula cores;
                    g_->CoresCelula(g_->Row(), c, cores);
                    texto = cores.TextoCabecalho;
                    fundo = cores.FundoCabecalho;
                }
                p.fillRect(cel, g_->ResolveColor(fundo));
                if (!a.HideCaption) {
                    QRect titulo = cel.adjusted(2, 0, 0, 0);
                    // The sort mark needs more than 21 px. Type 1 columns get it on the left with
                    // a right-aligned title; others get it on the right. The title rect shrinks by
                    // 12 px on the mark's side, and the precedence number is drawn over the mark
                    // in a small font.
                    if (e->OrderDirection != 0 && largura > 21) {
                        const QPixmap marca = g_->Icone(e->OrderDirection == 1 ? 356 : 357);
                        const int y = cap + (alt - cap) / 2 - 4;
                        const int xMarca = d.Tipo == 1 ? cel.left() : cel.right() - 14;
                        if (!marca.isNull()) p.drawPixmap(xMarca, y, marca);
                        p.setFont(pequena);
                        p.setPen(g_->ResolveColor(texto));
                        const QString num = QString::number(e->OrderPrecedence);
                        if (d.Tipo == 1) {
                            p.drawText(QRect(cel.left() + 3, y, 10, 14), Qt::AlignCenter, num);
                            titulo.setLeft(titulo.left() + 12);
                        } else {
                            p.drawText(QRect(xMarca + 3, y, cel.right() - xMarca - 3, 14), Qt::AlignCenter,
                                       num);
                            titulo.setRight(titulo.right() - 12);
                        }
                    }
                    QString t = d.Titulo;
                    // The " *" suffix appears only while the source is editing and the column has
                    // changed.
                    if (e->Changed && fonte->Editing()) t += QStringLiteral(" *");
                    p.setFont(font());
                    p.setPen(g_->ResolveColor(texto));
                    if (d.Tipo == 1)
                        p.drawText(titulo.adjusted(0, 0, -3, 0),
                                   Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, t);
                    else
                        p.drawText(titulo, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t);
                }
            }
            // Each separator is a dark line at the right edge plus a light one just after it. Both
            // turn to the drop colour when this edge is SeparadorDeDestino, with icon 355 drawn 16
            // px to its left.
            const bool marcado = destino == direita;
            p.setPen(marcado ? g_->ResolveColor(kAzul) : sombra);
            p.drawLine(direita, std::max(0, cap - 1), direita, alt);
            p.setPen(marcado ? g_->ResolveColor(kAzul) : branco);
            p.drawLine(direita + 1, std::max(0, cap - 1), direita + 1, alt);
            if (marcado) {
                const QPixmap queda = g_->Icone(355);
                if (!queda.isNull()) p.drawPixmap(direita - 16, cap + 1, queda);
            }
            // Stops after the first column reaching past the visible width.
            if (direita > larguraVisivel) break;
        }
        p.setPen(branco);
        p.drawLine(0, cap, width(), cap);
        // Repaints the side bar's part of the band over any title drawn under it. Its edge takes
        // the drop colour when the drop is before the first column, and the grid control icon is
        // centred on the header height, greyed when the grid is disabled.
        if (!a.HideLeftBar) {
            const bool antesDaPrimeira = destino == lado && destino >= 0;
            p.fillRect(QRect(0, cap + 1, lado - 1, alt - cap - 1), g_->ResolveColor(a.ColHeaderBackColor));
            p.setPen(antesDaPrimeira ? g_->ResolveColor(kAzul) : sombra);
            p.drawLine(lado - 1, cap, lado - 1, alt);
            p.setPen(antesDaPrimeira ? g_->ResolveColor(kAzul) : branco);
            p.drawLine(lado, cap, lado, alt);
            if (a.ShowGridControl) {
                QPixmap img = g_->Icone(376);
                if (!habilitada && !img.isNull()) img = QIcon(img).pixmap(img.size(), QIcon::Disabled);
                if (!img.isNull()) p.drawPixmap(lado / 2 - 9, cap + g_->PxY(a.HeaderHeight) / 2 - 8, img);
            }
            if (antesDaPrimeira && !ordem.isEmpty()) {
                const QPixmap queda = g_->Icone(355);
                if (!queda.isNull()) p.drawPixmap(g_->Px(g_->ColumnLeft(ordem.first())) - 18, cap + 1, queda);
            }
        }
    }
    // Bottom line of the whole strip.
    if (!a.HideHeader || a.ShowGridCaption) {
        p.setPen(sombra);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }
    // Caption bar: background, light top line, dark bottom line when titles follow, bold centred
    // caption, then the close button.
    if (a.ShowGridCaption) {
        p.fillRect(QRect(0, 0, width(), cap), g_->ResolveColor(a.CaptionBackColor));
        p.setPen(branco);
        p.drawLine(0, 0, width(), 0);
        if (!a.HideHeader) {
            p.setPen(sombra);
            p.drawLine(0, cap - 1, width(), cap - 1);
        }
        QFont negrito = font();
        negrito.setBold(true);
        p.setFont(negrito);
        p.setPen(g_->ResolveColor(habilitada ? a.CaptionTextColor : kSombraBotao));
        p.drawText(QRect(0, 0, width(), cap), Qt::AlignCenter | Qt::TextSingleLine, a.Caption);
        PintaBotaoFechar(p);
    }
}

// Drawn only when visible and both the caption bar and close button are on. When the pointer is
// over it the frame looks raised, or sunken while botaoFechar_ is 1.
void GListVCabecalho::PintaBotaoFechar(QPainter& p) {
    const GListVAparencia& a = g_->Aparencia();
    if (!isVisible() || !a.ShowGridCaption || !a.ShowCloseButton) return;
    const QRect caixa = RetanguloFechar();
    p.fillRect(caixa, g_->ResolveColor(a.CaptionBackColor));
    const bool quente = caixa.contains(mouse_);
    if (quente) {
        const QColor claro = g_->ResolveColor(kBrancoGListVCabecalho);
        const QColor escuro = g_->ResolveColor(kSombraBotao);
        const bool afundado = botaoFechar_ == 1;
        p.setPen(afundado ? escuro : claro);
        p.drawLine(caixa.topLeft(), caixa.topRight());
        p.drawLine(caixa.topLeft(), caixa.bottomLeft());
        p.setPen(afundado ? claro : escuro);
        p.drawLine(caixa.bottomLeft(), caixa.bottomRight());
        p.drawLine(caixa.topRight(), caixa.bottomRight());
    }
    // The cross sits 1 px down-right except when hovered and not pressed, so pressing looks like
    // sinking.
    const int desloca = quente && botaoFechar_ != 1 ? 0 : 1;
    const QRect x(caixa.left() + 3 + desloca, caixa.top() + 3 + desloca, 6, 6);
    // Drawn twice: a light copy 1 px down-right, then the dark one on top, for an embossed look.
    auto cruz = [&](const QColor& cor, int d) {
        p.setPen(QPen(cor, 2));
        p.drawLine(x.topLeft() + QPoint(d, d), x.bottomRight() + QPoint(d, d));
        p.drawLine(x.topRight() + QPoint(d, d), x.bottomLeft() + QPoint(d, d));
    };
    cruz(g_->ResolveColor(kBrancoGListVCabecalho), 1);
    cruz(g_->ResolveColor(quente ? kTextoBotao : 0x404040), 0);
}

// --- mouse

void GListVCabecalho::mousePressEvent(QMouseEvent* ev) {
    // Only left and right buttons count, and nothing happens when neither header nor caption bar
    // shows.
    const GListVAparencia& a = g_->Aparencia();
    if (ev->button() != Qt::LeftButton && ev->button() != Qt::RightButton) return;
    if (a.HideHeader && !a.ShowGridCaption) return;
    const QPoint pt = ev->position().toPoint();
    mouse_ = pt;
    pressX_ = pt.x();
    const int shift = GListVLista::ModifierState(ev->modifiers());
    const int borda = ColunaNaBorda(pt.x(), pt.y());
    if (borda > 0 && ev->button() == Qt::LeftButton) {
        // A second left press on a border within one second of tempoClique_ calls SetColumnWidth
        // with -2 and sets borderDblClick_ so the release is skipped. The second test rejects a
        // stored time later than now, as after the day's seconds restart.
        if (g_->SegundosDoDia() - g_->tempoClique_ < 1.0 && g_->SegundosDoDia() >= g_->tempoClique_) {
            borderDblClick_ = true;
            g_->SetColumnWidth(borda, -2);
            return;
        }
        // Otherwise a resize starts: the list freezes, the press time is kept for the double-click
        // test and the guide shows at the current right edge.
        resizeCol_ = borda;
        g_->FreezeListView(true);
        g_->tempoClique_ = g_->SegundosDoDia();
        g_->DefineGuia(g_->Px(g_->ColumnRight(borda)), -1);
        return;
    }
    // A press on the side bar inside the band does nothing here; the corner menu opens on release.
    if (NaFaixa(pt.y()) && !a.HideLeftBar && pt.x() < g_->LarguraBarraLateralPx()) return;
    // A press counts on titles only inside the band, left of the last right edge, with no
    // modifiers, and not in full-row select without a caption bar.
    const bool colunas = NaFaixa(pt.y()) && pt.x() <= DireitaUltimaVisivel() && shift == 0 &&
                         (!a.FullRowSelect || a.ShowGridCaption);
    if (!colunas) {
        // A caption bar press outside the close box drags the form; on the box it only shows the
        // button pressed.
        if (pt.y() < CaptionPx() && !(a.ShowCloseButton && RetanguloFechar().contains(pt))) {
            arrastandoForm_ = true;
            g_->ArrastoForm(ev, 0);
        } else if (pt.y() < CaptionPx()) {
            botaoFechar_ = 1;
            update(RetanguloFechar());
        }
        return;
    }
    const int coluna = ColunaEm(pt.x(), false);
    if (coluna < 1) return;
    // Left button arms a move: estado_ 1, with dragOffsetX_ holding the press x for now. The title
    // cell is grabbed into imagemMovida_ and placed over it, but stays hidden until the move
    // threshold.
    if (ev->button() == Qt::LeftButton) {
        dropCol_ = -1;
        dragCol_ = coluna;
        estado_ = 1;
        dragOffsetX_ = pt.x();
        const int esquerda = g_->Px(g_->ColumnLeft(coluna));
        imagemMovida_->setPixmap(
            grab(QRect(esquerda, CaptionPx(), g_->Px(g_->ColumnWidth(coluna)), AlturaPx() - CaptionPx())));
        imagemMovida_->setGeometry(geometry().left() + esquerda, geometry().top() + CaptionPx(),
                                   g_->Px(g_->ColumnWidth(coluna)), AlturaPx() - CaptionPx());
    } else {
        // Right button opens the column menu at the pointer.
        g_->menus_->MostraMenuColuna(coluna, ev->globalPosition().toPoint());
    }
}

// borda is the dragged image's left edge. The target is the first displayed column whose left edge
// lies within 10 px of it, or n+1 within 8 px of the last right edge. With dragOffsetX_ 20 and x
// 220, borda is 200 and a column starting at 193 matches.
void GListVCabecalho::AtualizaDestino(int x) {
    const int anterior = dropCol_;
    const int borda = x - dragOffsetX_;
    const QList<int> ordem = g_->OrdemExibicao();
    dropCol_ = -1;
    for (int c : ordem) {
        if (std::abs(g_->Px(g_->ColumnLeft(c)) - borda) <= 10) {
            dropCol_ = c;
            break;
        }
    }
    if (dropCol_ == -1 && !ordem.isEmpty() && std::abs(g_->Px(g_->ColumnRight(ordem.last())) - borda) <= 8)
        dropCol_ = g_->NumColunas() + 1;
    // Redraws only when the target changes.
    if (dropCol_ != anterior) g_->RedrawFrame(false);
}

void GListVCabecalho::mouseMoveEvent(QMouseEvent* ev) {
    const GListVAparencia& a = g_->Aparencia();
    if (a.HideHeader && !a.ShowGridCaption) return;
    QPoint pt = ev->position().toPoint();
    mouse_ = pt;
    // Form drags take every move until release.
    if (arrastandoForm_) {
        g_->ArrastoForm(ev, 1);
        return;
    }
    // Leaving the band while the button is held on a title cancels the move.
    if (estado_ == 1 && (!a.FullRowSelect || a.ShowGridCaption)) {
        if (!NaFaixa(pt.y())) {
            EncerraArrasto();
            unsetCursor();
            return;
        }
        const int distancia = std::abs(pt.x() - pressX_);
        // Distance is weighed as pixels times TwX. With TwX 15 a 3 px move gives 45 > 30, so the
        // move starts. dragOffsetX_ becomes the grip point inside the column, so the image keeps
        // its place under the pointer.
        if (distancia * g_->TwX() > 30) {
            estado_ = 2;
            AplicaCursor(364, Qt::ClosedHandCursor);
            imagemMovida_->show();
            imagemMovida_->raise();
            dragOffsetX_ = pressX_ - g_->Px(g_->ColumnLeft(dragCol_));
        } else if (distancia > 0 && distancia * g_->TwX() <= 15) {
            AplicaCursor(363, Qt::OpenHandCursor);
        }
    }
    if (estado_ == 2) {
        // No confinement: the drag follows the pointer clamped to the header strip.
        pt.setX(std::clamp(pt.x(), 0, std::max(0, width() - 4)));
        // Outside the band the target clears but estado_ stays 2, so the move resumes on return.
        if (pt.y() < CaptionPx() || pt.y() > AlturaPx()) {
            if (dropCol_ != -1) {
                dropCol_ = -1;
                g_->RedrawFrame(false);
            }
            return;
        }
        // The image moves horizontally only; its y stays where the press put it.
        imagemMovida_->move(geometry().left() + pt.x() - dragOffsetX_, imagemMovida_->y());
        AtualizaDestino(pt.x());
        return;
    }
    if (resizeCol_ > 0) {
        // The guide can't go left of the column's left edge (2 px further for the first displayed
        // column) or past the header's width.
        int esquerda = g_->Px(g_->ColumnLeft(resizeCol_));
        if (g_->OrdemExibicao().value(0) == resizeCol_) esquerda -= 2;
        g_->DefineGuia(std::clamp(pt.x(), esquerda, std::max(esquerda, width())), -1);
        return;
    }
    AvaliaCursor(pt, ev->modifiers());
}

void GListVCabecalho::AvaliaCursor(const QPoint& pt, Qt::KeyboardModifiers m) {
    const GListVAparencia& a = g_->Aparencia();
    const int shift = GListVLista::ModifierState(m);
    // In the caption bar the cursor resets and the close box repaints for its hover frame.
    if (pt.y() < CaptionPx()) {
        unsetCursor();
        if (a.ShowGridCaption) update(RetanguloFechar());
        return;
    }
    // Border cursors appear only with no modifiers: icon 359 for a zero-width column, 358
    // otherwise.
    const int borda = shift == 0 ? ColunaNaBorda(pt.x(), pt.y()) : -1;
    if (borda > 0) {
        if (g_->ColumnWidth(borda) == 0)
            AplicaCursor(359, Qt::SplitHCursor);
        else
            AplicaCursor(358, Qt::SizeHorCursor);
        return;
    }
    if (a.FullRowSelect && !a.ShowGridCaption) {
        unsetCursor();
        return;
    }
    const int coluna = ColunaEm(pt.x(), false);
    if (pt.x() > DireitaUltimaVisivel() || pt.x() < g_->LarguraBarraLateralPx() || coluna < 1) {
        unsetCursor();
        return;
    }
    FonteGrade* fonte = g_->Fonte();
    // With ModifierState exactly 2 over a bound column, the cursor depends on the column's sort
    // direction and on whether it holds the highest precedence among sorted columns.
    if (shift == 2 && fonte && g_->Descricao(coluna).Vinculada) {
        const VistaColuna* e = g_->Estado(coluna);
        int maior = 0;
        for (int c = 1; c <= g_->NumColunas(); ++c)
            if (g_->Estado(c)->OrderDirection != 0) maior = std::max(maior, g_->Estado(c)->OrderPrecedence);
        const bool ultimaChave = e->OrderDirection != 0 && e->OrderPrecedence == maior;
        if (e->OrderDirection == 1)
            AplicaCursor(366, Qt::UpArrowCursor);
        else if (e->OrderDirection == -1 && ultimaChave)
            AplicaCursor(367, Qt::ForbiddenCursor);
        else
            AplicaCursor(365, Qt::PointingHandCursor);
        return;
    }
    AplicaCursor(362, Qt::PointingHandCursor);
}

void GListVCabecalho::EncerraArrasto() {
    // Clears only the move state; resizeCol_ and the cursor are left to the caller.
    imagemMovida_->hide();
    estado_ = -1;
    dragCol_ = -1;
    dropCol_ = -1;
}

void GListVCabecalho::Solta() {
    FonteGrade* fonte = g_->Fonte();
    // Needs a source, a target and a dragged column other than the target.
    if (fonte && dropCol_ != -1 && dropCol_ != dragCol_ && dragCol_ > 0) {
        const int n = g_->NumColunas();
        const int colAtual = g_->Col();
        const int posAtual = colAtual > 0 ? g_->Estado(colAtual)->Position : 0;
        VistaColuna* movida = g_->Estado(dragCol_);
        const int origem = movida->Position;
        const QList<int> ordem = g_->OrdemExibicao();
        int alvo;
        // After the last column, alvo is the last column's Position. Otherwise it is the target's
        // Position, less 1 when moving right, since the dragged column's old slot closes.
        // Positions 1..5, dragging Position 2 onto Position 5 gives alvo 4.
        if (dropCol_ == n + 1) {
            alvo = g_->Estado(ordem.last())->Position;
        } else {
            alvo = g_->Estado(dropCol_)->Position;
            if (origem < alvo) --alvo;
        }
        if (alvo != origem) {
            // Columns between the two places shift by one toward the old slot, so Positions stay a
            // permutation. In the example, 3 and 4 become 2 and 3, and the dragged column takes 4,
            // just before the column still at 5.
            for (int c = 1; c <= n; ++c) {
                VistaColuna* e = g_->Estado(c);
                if (c == dragCol_) continue;
                if (alvo < origem && e->Position >= alvo && e->Position < origem)
                    ++e->Position;
                else if (alvo > origem && e->Position > origem && e->Position <= alvo)
                    --e->Position;
            }
            movida->Position = alvo;
            // The width and layout refresh runs between freeze and restore.
            g_->FreezeListView(true);
            g_->ReapplyColumnWidths();
            g_->LayoutColumns();
            g_->RestoreListView(true);
            // If the current column moved, col_ becomes whichever column now holds the old
            // position, so the cursor stays at the same place on screen.
            if (colAtual > 0 && g_->Estado(colAtual)->Position != posAtual) {
                g_->col_ = g_->ColumnAtPosition(posAtual);
                g_->MarcaEditorSujo();
                g_->GoToColumn();
            }
        }
    }
    // The drag target clears and the frame redraws even when nothing moved.
    dragCol_ = dropCol_ = -1;
    g_->RedrawFrame(false);
}

void GListVCabecalho::mouseReleaseEvent(QMouseEvent* ev) {
    const GListVAparencia& a = g_->Aparencia();
    const QPoint pt = ev->position().toPoint();
    mouse_ = pt;
    // A form drag ends on any button.
    if (arrastandoForm_) {
        arrastandoForm_ = false;
        g_->ArrastoForm(ev, 2);
        return;
    }
    if (ev->button() != Qt::LeftButton || (a.HideHeader && !a.ShowGridCaption)) return;
    if (borderDblClick_) {
        borderDblClick_ = false;
        return;
    }
    FonteGrade* fonte = g_->Fonte();
    // Width is the clamped release x minus the left edge, converted by TwX: left 100, release at
    // 160, TwX 15 gives 60 px, so 900. A changed width also resets tempoClique_ to 0, so the next
    // press can't count as a double-click.
    if (resizeCol_ > 0) {
        const int esquerda = g_->Px(g_->ColumnLeft(resizeCol_));
        const int largura = std::max(0, std::clamp(pt.x(), esquerda, std::max(esquerda, width())) - esquerda);
        if (largura * g_->TwX() != g_->ColumnWidth(resizeCol_)) {
            g_->tempoClique_ = 0;
            g_->SetColumnWidth(resizeCol_, double(largura) * g_->TwX());
            g_->LayoutColumns();
        }
        // Restore, editor sync and redraw run even when the width stayed the same.
        resizeCol_ = -1;
        unsetCursor();
        g_->RestoreListView(true);
        g_->SyncEditor();
        g_->RedrawFrame(false);
        AvaliaCursor(pt, ev->modifiers());
        return;
    }
    // A real move ends with Solta before its state is cleared.
    if (estado_ == 2) {
        Solta();
        EncerraArrasto();
        unsetCursor();
        g_->DrawHeader();
        return;
    }
    // The corner button opens the grid menu on release.
    if (NoCantoDaGrade(pt)) {
        EncerraArrasto();
        g_->menus_->MostraMenuGrade(ev->globalPosition().toPoint());
        return;
    }
    if (NaFaixa(pt.y()) && (!a.FullRowSelect || a.ShowGridCaption) && fonte) {
        bool segue = true;
        // While editing, the click proceeds only when focus is outside any GListVLista, the form
        // is active and EndRowEdit returns false. With focus inside the grid the click does
        // nothing.
        if (fonte->Editing() || fonte->PreEditing()) {
            segue = false;
            bool emGrade = false;
            for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
                if (qobject_cast<GListVLista*>(w)) emGrade = true;
            if (g_->FormAtivo() && !emGrade) {
                const bool fica = fonte->EndRowEdit(true, true);
                g_->SyncEditor();
                segue = !fica;
            }
        }
        // On a shared border the column further right in display order wins.
        const int coluna = segue ? ColunaEm(pt.x(), true) : -1;
        bool escolheu = false;
        if (coluna > 0) {
            const int shift = GListVLista::ModifierState(ev->modifiers());
            const bool ctrl = shift & 2;
            // Without modifier bit 2, or on an unbound column, the click changes the column pick.
            // Clicking the only picked column clears it. Otherwise the item selection is dropped,
            // and then bit 1 toggles the column while no bit 1 replaces the pick with it.
            if (!ctrl || !g_->Descricao(coluna).Vinculada) {
                QList<int>& sel = g_->colunasSel_;
                const bool soEsta = sel.size() == 1 && sel.first() == coluna;
                if (!soEsta) {
                    g_->SelecionaItem(-1);
                    if (!(shift & 1)) sel.clear();
                    if (sel.contains(coluna))
                        sel.removeAll(coluna);
                    else
                        sel.append(coluna);
                } else {
                    sel.clear();
                }
                escolheu = true;
            } else {
                // Bit 2 on a bound column calls DefineOrderColumn with 99 instead.
                fonte->DefineOrderColumn(coluna, 99);
            }
            g_->Refresh();
        }
        // Only a press that armed a move reaches here with estado_ not -1; a pick then calls
        // ForcaCol(-1) before the header redraws.
        if (estado_ != -1) {
            EncerraArrasto();
            if (escolheu) g_->ForcaCol(-1);
            g_->DrawHeader();
        }
    } else if (pt.y() < CaptionPx() && a.ShowGridCaption) {
        // The close event fires on release inside the box, clearing the pressed look either way.
        const bool noBotao = a.ShowCloseButton && RetanguloFechar().contains(pt);
        botaoFechar_ = 0;
        update(RetanguloFechar());
        if (noBotao && fonte) fonte->EventoCloseButtonClick();
    }
    // Every path through the band ends with the move state cleared and the cursor re-evaluated.
    EncerraArrasto();
    AvaliaCursor(pt, ev->modifiers());
}

// Qt sends the second press of a double click here instead of to mousePressEvent, so forwarding it
// keeps fast clicks working.
void GListVCabecalho::mouseDoubleClickEvent(QMouseEvent* ev) {
    // A quick second press counts as a press of its own (the one-second rule decides).
    mousePressEvent(ev);
}

void GListVCabecalho::leaveEvent(QEvent* e) {
    // An off-widget point makes the close box not hot, and the repaint removes its hover frame.
    mouse_ = QPoint(-1, -1);
    if (g_->Aparencia().ShowCloseButton) update(RetanguloFechar());
    QWidget::leaveEvent(e);
}

} // namespace zorv
