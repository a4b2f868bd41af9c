/*
 * Paints the grid's rows and the selection box over the current cell, and reads and writes the
 * grid's appearance properties. Every property write goes through Define, which routes it by its
 * property class. Data properties go to the bound source; all others go into the appearance store
 * ap_, followed by a change signal and the restyle, repaint or layout that class needs. Painting
 * starts in viewportEvent and goes through PintaLinhas, then PintaLinha for each visible row, then
 * DesenhaCelula for each cell, with colours from CoresCelula. The current cell is skipped there
 * and drawn inside the box widget by PintaCaixaSelecao, and a first paint with nothing selected
 * queues SelecaoInicial.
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

// --- appearance

QVariant GListVLista::Valor(PropGrade id) const {
    // Data-class properties live in the bound source, not in ap_, and with no source the
    // description's default is returned. UboundMode is asked for by a fixed name instead of its
    // description key.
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
    // Keeps the menu check mark in step with the boolean now stored in ap_.
    menus_->MarcaPropriedade(id, ap_.Valor(id).toBool());
}

void GListVLista::Define(PropGrade id, const QVariant& valor) {
    const DescricaoPropriedade& d = DescricaoDe(id);
    // The value before the write, read through Valor, so difere compares against what a caller
    // would have read.
    const QVariant antes = Valor(id);
    // difere stores the new value in a throwaway appearance copy and reads it back, so the
    // comparison is made on the value as read after Guarda, not on the raw QVariant.
    auto difere = [&] {
        GListVAparencia copia;
        copia.Guarda(id, valor);
        return copia.Valor(id) != antes;
    };
    switch (d.classe) {
    case ClassePropriedade::Dados: {
        // With no source, a data property write is dropped with no signal.
        if (!fonte_) return;
        const QString nome =
            id == PropGrade::UboundMode ? QStringLiteral("UboundMode") : QString::fromLatin1(d.chave);
        fonte_->DefinePropriedadeDados(nome, valor);
        // RemoveInitialTop's menu mark is set from the given value, because ap_ does not hold data
        // properties and MarcaMenu reads ap_.
        if (id == PropGrade::RemoveInitialTop) menus_->MarcaPropriedade(id, valor.toBool());
        return;
    }
    case ClassePropriedade::Estilo:
        // Style writes that change nothing skip both the signal and the restyle.
        if (!difere()) return;
        ap_.Guarda(id, valor);
        NotificaPropriedade(id);
        ApplyListViewStyle();
        return;
    case ClassePropriedade::Pintura:
        // Paint properties store and notify even when unchanged, and the frame redraw waits while
        // carregando_ is set.
        ap_.Guarda(id, valor);
        NotificaPropriedade(id);
        if (!carregando_) RedrawFrame(false);
        return;
    case ClassePropriedade::Barra:
        if (difere()) {
            ap_.Guarda(id, valor);
            // Turning a bar on passes the source a different index for each of the four bars.
            // Turning one off leaves the source alone.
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
            // The restyle is held back while quiet_ is above zero.
            if (quiet_ == 0) ApplyListViewStyle();
        }
        // The menu mark is refreshed even when the value did not change.
        MarcaMenu(id);
        return;
    case ClassePropriedade::Listras:
        if (difere()) {
            ap_.Guarda(id, valor);
            NotificaPropriedade(id);
            ApplyListViewStyle();
            // When the source reports a CacheSize above zero, it is rebound after a stripe change.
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
        // Only Locked skips unchanged writes; other flags store and notify every time.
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
        // Font goes through SetFont, which stores it in ap_ itself and does the relayout.
        SetFont(valor.value<QFont>());
        return;
    }
}

QFont GListVLista::Font() const {
    return ap_.Font;
}

void GListVLista::SetFont(const QFont& fonte) {
    ap_.Font = fonte;
    // The control's own font too: the column titles are painted in it.
    setFont(fonte);
    // The selection box, the editor holder and the filter bar follow the grid font.
    caixa_->setFont(fonte);
    suporte_->setFont(fonte);
    filtro_->setFont(fonte);
    // Row height is reset to the minimum for the new font and the filter bar takes the same
    // height. Layout and LayoutFilterBar must follow so the rows and bars are placed with the new
    // height.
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
    // Painting and mouse handling on the rows' area are done here rather than by
    // QAbstractScrollArea; returning true marks each of these events handled.
    switch (e->type()) {
    case QEvent::Paint: {
        QPainter p(viewport());
        // Only the dirty rectangle is passed, so PintaLinhas paints only the rows it crosses.
        PintaLinhas(p, static_cast<QPaintEvent*>(e)->rect());
        return true;
    }
    case QEvent::MouseButtonPress:
        // Another button's press is the grid's own, as on its frame: it goes on to the grid,
        // whose form opens its pop-up menu there.
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
            e->ignore();
            return false;
        }
        // While Congelada() holds, the press is swallowed with no action.
        if (!Congelada()) MousePressLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonDblClick:
        if (!Congelada()) MouseDuploLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonRelease:
        // Releases are swallowed so the base class does nothing with them.
        return true;
    case QEvent::MouseMove:
        if (!Congelada()) MouseMoveLista(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::Wheel: {
        if (Congelada()) return true;
        const int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
        // One wheel notch reports an angleDelta of 120, so the step is notches times TwY(). A
        // positive delta (wheel up) gives a negative vertical step.
        Scroll(0, -qRound(delta / 120.0 * TwY()));
        // The selection box is a child widget, not painted content, so it must be moved after each
        // scroll.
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

// The deltas are ignored and the whole viewport repainted, since each paint recomputes rows from
// TopRow and columns from DeslocamentoHorizontal.
void GListVLista::scrollContentsBy(int, int) {
    viewport()->update();
}

void GListVLista::PintaLinhas(QPainter& p, const QRect& area) {
    // The whole dirty area gets the grid background first, so space below the last row, and a
    // frozen or unbound grid, show it.
    p.fillRect(area, ResolveColor(ap_.BackColor));
    if (Congelada() || !fonte_) return;
    const int h = AlturaLinhaPx();
    const int topo = TopRow();
    const int n = ItemCount();
    // Rows come from TopRow plus the pixel offset divided by the row height. E.g. h = 20, TopRow
    // 10 and an area from y 45 to 99 paint rows 12 to 14, clipped to the last item.
    const int primeira = topo + std::max(0, area.top() / h);
    const int ultima = std::min(n - 1, topo + area.bottom() / h);
    // The columns in display order and the first on screen are the same for every row.
    const QList<int> ordem = OrdemExibicao();
    const int inicio = PrimeiraColunaNaTela();
    for (int linha = primeira; linha <= ultima; ++linha)
        PintaLinha(p, linha, (linha - topo) * h, ordem, inicio);
    // The whole-area focus rectangle needs no current row, focus in the grid, an active form,
    // HideFocus off and the keyboard in the selection box.
    if (linhaAtual_ < 0 && temFoco_ && FormAtivo() && !ap_.HideFocus && caixa_->hasFocus()) {
        // With no row to stand on, the focus rectangle goes round the rows' area.
        const QColor fundo = ResolveColor(ap_.BackColor);
        // Inverse colour: each channel is 255 minus the background's, e.g. a white background
        // gives a black dotted line.
        p.setPen(QPen(QColor(255 - fundo.red(), 255 - fundo.green(), 255 - fundo.blue()), 1, Qt::DotLine));
        p.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
    if (!selecaoInicialPendente_ && fonte_ && !(fonte_->Editing() || fonte_->PreEditing()) &&
        !ap_.HideSelect) {
        const bool colunaFalta = colunasSel_.isEmpty() && col_ == -1 && !ordem.isEmpty();
        const bool linhaFalta =
            linhasSel_.isEmpty() && colunasSel_.isEmpty() && linhaAtual_ == -1 && topo == 0 && n > 0;
        if (colunaFalta || linhaFalta) {
            // The first paint picks the first column and row; done after painting, not inside it.
            selecaoInicialPendente_ = true;
            // Queued so that the selection change, which repaints and moves the box, runs after
            // this paint returns. selecaoInicialPendente_ stops later paints from queuing it
            // again.
            QMetaObject::invokeMethod(
                this, [this] { SelecaoInicial(); }, Qt::QueuedConnection);
        }
    }
}

void GListVLista::SelecaoInicial() {
    // Cleared first so a later paint can queue again if this call finds nothing to do.
    selecaoInicialPendente_ = false;
    // Conditions are checked again, since they may have changed between the paint and this call.
    if (!fonte_ || fonte_->Editing() || fonte_->PreEditing() || ap_.HideSelect) return;
    if (colunasSel_.isEmpty() && col_ == -1) col_ = GetVisibleCol(0);
    if (linhasSel_.isEmpty() && colunasSel_.isEmpty() && linhaAtual_ == -1 && TopRow() == 0 &&
        ItemCount() > 0)
        SelecionaItem(0);
    SyncEditor();
}

void GListVLista::PintaLinha(QPainter& p, int linha, int y, const QList<int>& ordem, int inicio) {
    const int h = AlturaLinhaPx();
    const int lado = LarguraBarraLateralPx();
    const int larguraVisivel = LarguraVisivel() - lado;
    // fim is the right edge of the last display column in viewport pixels: the sum of all widths
    // less the horizontal scroll.
    int fim = -DeslocamentoHorizontal();
    for (int c : ordem)
        fim += Px(ColumnWidth(c));
    // Cell background is filled only up to that edge, leaving the grid background beyond it;
    // without grid lines one extra pixel is covered.
    p.fillRect(QRect(0, y, fim + (ap_.GridLines ? 0 : 1), h), ResolveColor(ap_.CellBackColor));
    bool desenhando = false;
    int direitaMax = 0;
    for (int c : ordem) {
        // Columns before the first one on screen are skipped. From inicio on, each is drawn until
        // one starts past the visible width.
        if (c == inicio) desenhando = true;
        if (!desenhando) continue;
        // ColumnLeft is shifted by the side bar and one pixel right, except for the first display
        // column, which starts at its own left.
        int esquerda = Px(ColumnLeft(c)) - lado + 1;
        if (c == ordem.first()) esquerda -= 1;
        const int largura = Px(ColumnWidth(c));
        int direita = esquerda + largura;
        QRect cel(esquerda, y, largura, h);
        if (ap_.GridLines) {
            // With grid lines, the cell's last column of pixels holds the vertical line and its
            // last row the horizontal one, so the cell rectangle shrinks by one each way.
            --direita;
            cel = QRect(esquerda, y, std::max(0, direita - esquerda), h - 1);
            // A one-pixel rectangle covers the pixels of the one-pixel line from y to y + h - 1,
            // without the line drawing's cost.
            p.fillRect(QRect(direita, y, 1, h), ResolveColor(ap_.GridLinesColor));
        }
        direitaMax = direita;
        // The current cell is left to PintaCaixaSelecao, which draws it inside the box. With
        // FullRowSelect every cell is drawn here as well.
        const bool celulaDaCaixa = linha == linhaAtual_ && c == col_ && !ap_.FullRowSelect;
        if (!celulaDaCaixa) DesenhaCelula(p, linha, c, cel, false);
        // The column crossing the right edge is still drawn; the loop stops after it.
        if (esquerda > larguraVisivel) break;
    }
    // One horizontal line under the row, reaching two pixels past the right edge of the last drawn
    // column.
    if (ap_.GridLines) p.fillRect(QRect(0, y + h - 1, direitaMax + 2, 1), ResolveColor(ap_.GridLinesColor));
}

void GListVLista::CoresCelula(int linha, int coluna, zorv::CoresCelula& cores) const {
    // Later steps override earlier ones: grid colours, then a column's own colours, then stripes
    // on odd rows, then the disabled colours, then whatever the source's AjustaCores changes.
    quint32 texto = ap_.CellTextColor;
    quint32 fundo = ap_.CellBackColor;
    const VistaColuna* e = Estado(coluna);
    // Column colours apply only to columns above 0 that have a view state. A colour equal to
    // kCorDaGrade keeps the grid's.
    if (coluna > 0 && e) {
        if (e->TextColor != kCorDaGrade) texto = static_cast<quint32>(e->TextColor);
        if (e->BackColor != kCorDaGrade) fundo = static_cast<quint32>(e->BackColor);
    }
    quint32 selTexto = ap_.SelectTextColor;
    quint32 selFundo = ap_.SelectBackColor;
    // Rows 1, 3, 5 and so on take the stripe colours over column colours; row -1 never does.
    if (ap_.Stripes && linha >= 0 && linha % 2 == 1) {
        texto = ap_.StripesTextColor;
        fundo = ap_.StripesBackColor;
    }
    // A disabled grid paints every cell, selected or not, in button colours.
    if (!ap_.Enabled) {
        texto = selTexto = kTextoBotao;
        fundo = selFundo = kFaceBotao;
    }
    quint32 cabTexto = ap_.ColHeaderTextColor;
    quint32 cabFundo = ap_.ColHeaderBackColor;
    if (coluna > 0 && e) {
        if (e->HeaderTextColor != kCorDaGrade) cabTexto = static_cast<quint32>(e->HeaderTextColor);
        if (e->HeaderBackColor != kCorDaGrade) cabFundo = static_cast<quint32>(e->HeaderBackColor);
    }
    cores = {texto, fundo, selTexto, selFundo, cabTexto, cabFundo};
    // The source may change any of the six colours last.
    if (fonte_) fonte_->AjustaCores(linha, coluna, cores);
}

void GListVLista::DesenhaCelula(QPainter& p, int linha, int coluna, const QRect& r, bool naCaixa) {
    if (Congelada() || !fonte_) return;
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    // An EditCol above 0 names the edited column; otherwise the editor is taken to be on col_.
    const int colEditor = fonte_->EditCol() > 0 ? fonte_->EditCol() : col_;
    const bool celulaEditor = editando && linha == fonte_->EditRow() && coluna == colEditor;
    const DescricaoColuna d = Descricao(coluna);
    quint32 texto;
    quint32 fundo;
    // The cell under the editor uses the edit colours and ignores selection.
    if (celulaEditor) {
        fundo = ap_.EditBackColor;
        texto = ap_.EditTextColor;
    } else {
        zorv::CoresCelula cores;
        CoresCelula(linha, coluna, cores);
        // A cell counts as selected when its row or column is picked, or when it is in the current
        // row and is col_ or FullRowSelect is on.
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
    // Inside the box, the fill covers the whole box rectangle. With FullRowSelect it is done only
    // for the first display column, so later cells do not paint over earlier ones. fundoCaixa_
    // keeps the colour for the focus rectangle.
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
    if (d.Tipo == TIPO_LOGICO) {
        // Boolean columns draw a 13-pixel check box centred in the inner rectangle, and nothing
        // when the cell is 15 pixels wide or less.
        if (r.width() <= 15) return;
        QStyleOptionButton opt;
        // E.g. an inner width of 40 places the box at left + qRound(13.5), that is left + 14.
        opt.rect = QRect(qRound(dentro.width() / 2.0 - 6.5) + dentro.left(), dentro.top() + 1, 13, 13);
        opt.state = QStyle::State_Enabled;
        opt.state |= fonte_->ValorCelula(linha, coluna).toBool() ? QStyle::State_On : QStyle::State_Off;
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, this);
        return;
    }
    const QString t = fonte_->TextoCelula(linha, coluna);
    if (t.isEmpty()) return;
    int alinhamento = Qt::AlignLeft;
    // Columns with a combo table align right only when numeric with a numeric lookup. Otherwise
    // the column's Alignment decides: 2 centres, 1 aligns right, anything else aligns left.
    if (d.TemComboTable) {
        alinhamento = d.Tipo == TIPO_NUMERICO && d.LookupNumerico ? Qt::AlignRight : Qt::AlignLeft;
    } else if (const VistaColuna* e = Estado(coluna)) {
        alinhamento = e->Alignment == 2   ? Qt::AlignHCenter
                      : e->Alignment == 1 ? Qt::AlignRight
                                          : Qt::AlignLeft;
    }
    // Set only when it differs: a font set anew makes the painter look its glyphs up again.
    const QFont& f = FonteCelulas();
    if (p.font() != f) p.setFont(f);
    p.setPen(ResolveColor(texto));
    // Memo text wraps from the top; all other types stay on one line, centred vertically.
    if (d.Tipo == TIPO_MEMO)
        p.drawText(dentro, alinhamento | Qt::AlignTop | Qt::TextWordWrap, t);
    else
        p.drawText(dentro, alinhamento | Qt::AlignVCenter | Qt::TextSingleLine, t);
}

const QFont& GListVLista::FonteCelulas() const {
    // A cached copy of the grid font, rebuilt only when ap_.Font changes. Fractional point sizes
    // are rounded, e.g. 8.25 becomes 8, and pixel-sized fonts (pointSizeF not above 0) are kept as
    // they are.
    if (!temFonteCelulas_ || fonteCelulasDe_ != ap_.Font) {
        temFonteCelulas_ = true;
        fonteCelulasDe_ = ap_.Font;
        fonteCelulas_ = ap_.Font;
        if (fonteCelulas_.pointSizeF() > 0) fonteCelulas_.setPointSize(qRound(fonteCelulas_.pointSizeF()));
    }
    return fonteCelulas_;
}

void GListVLista::PintaCaixaSelecao(QPainter& p) {
    if (!fonte_ || linhaAtual_ < 0 || Congelada()) return;
    // The box rectangle in viewport coordinates, used to shift each cell rectangle into the box's
    // own coordinates.
    const QRect caixa = caixa_->geometry().translated(-contentsRect().topLeft());
    if (ap_.FullRowSelect) {
        const int lado = LarguraBarraLateralPx();
        const int visivel = LarguraVisivel();
        for (int c : OrdemExibicao()) {
            const QRect r = RetanguloCelula(linhaAtual_, c);
            // Cells that are empty, end left of the side bar or start past the visible width are
            // skipped.
            if (r.isEmpty() || r.right() < lado || r.left() > visivel) continue;
            DesenhaCelula(p, linhaAtual_, c, r.translated(-caixa.topLeft()), true);
        }
    } else if (col_ > 0) {
        DesenhaCelula(p, linhaAtual_, col_, caixa_->rect(), true);
    }
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    // The focus rectangle is left out while editing or pre-editing.
    if (temFoco_ && FormAtivo() && !ap_.HideFocus && !editando && caixa_->hasFocus()) {
        // A dotted rectangle in the inverse of the cell's colour, as a focus rectangle is drawn.
        const QColor fundo = fundoCaixa_;
        // Uses fundoCaixa_ as last set by DesenhaCelula; if no cell set it on this pass, the
        // earlier colour stays.
        p.setPen(QPen(QColor(255 - fundo.red(), 255 - fundo.green(), 255 - fundo.blue()), 1, Qt::DotLine));
        p.drawRect(caixa_->rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace zorv
