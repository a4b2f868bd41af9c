/*
 * Keeps the selection box, the cell editor and the picked rows and columns of the grid in step,
 * and follows the keyboard focus into and out of the grid. Selection changes end in SyncEditor,
 * which places the box over the current cell or full row and hides or places the editor; when
 * nothing can show, it moves the box out of sight. Row selection runs SelectRow, then
 * SelecionaItem, then MudaLinhaFocada, raising the source's events along the way. linhasSel_ keeps
 * picked rows in pick order and setLinhas_ holds the same rows for lookup, so both must change
 * together. FocoMudou decides whether the focus entered or left the grid; on leaving it may make
 * the source end the row being edited, sometimes deferred by a zero timer.
 */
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
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>

#include "Cores.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVMenus.h"
#include "Janelas.h"
#include "MovimentoDaPessoa.h"
#include "RecursosFigura.h"
#include "Relogio.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

// --- selection box and editor

QWidget* GListVLista::SuporteEditor() const {
    return suporte_;
}
QWidget* GListVLista::CaixaSelecao() const {
    return caixa_;
}

void GListVLista::MoveCaixaForaDeVista() {
    // Parks the box 2 by 2 just above and left of the contents area and keeps it shown, since a
    // hidden widget cannot hold the keyboard focus.
    const QPoint o = contentsRect().topLeft();
    caixa_->setGeometry(o.x() - 16, o.y() - 16, 2, 2);
    caixa_->show();
}

void GListVLista::EscondeEditor() {
    suporte_->hide();
}

void GListVLista::SyncEditor() {
    // Guard against re-entry: the focus moves below can reach FocoSaiu, which calls SyncEditor
    // again.
    if (sincronizando_) return;
    sincronizando_ = true;
    const bool pronta = fonte_ && (fonte_->ListMode() || fonte_->LinhasProntas());
    const int topo = TopRow();
    // Rows from TopRow to TopRow + LinhasPorPagina, both inclusive, count as on screen.
    const bool naTela = linhaAtual_ >= topo && linhaAtual_ <= topo + LinhasPorPagina();
    if (linhaAtual_ >= 0 && (col_ != -1 || ap_.FullRowSelect) && pronta && !ap_.HideSelect && !Congelada() &&
        naTela) {
        const int lado = LarguraBarraLateralPx();
        int x0;
        int x1;
        // With FullRowSelect, the box spans every display column from the side bar less the
        // scroll. Otherwise it covers one column, starting a pixel right of its left edge unless
        // it is the first display column, matching PintaLinha.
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
        // While the vertical scroll bar shows, the box is cut at the visible width.
        if (vbar_->isVisible()) x1 = std::min(x1, LarguraVisivel());
        const int h = AlturaLinhaPx();
        const int y0 = AreaLista().top() + (linhaAtual_ - topo) * h;
        const QPoint o = contentsRect().topLeft();
        // A zero-width column gives a zero-width box, and height h - 1 leaves the row's last pixel
        // line uncovered.
        const int largura = ColumnWidth(col_) == 0 && !ap_.FullRowSelect ? 0 : std::max(0, x1 - x0);
        const QRect nova(o.x() + x0, o.y() + y0, largura, h - 1);
        // Full work is done only when the geometry changed or editorSujo_ asks for it; otherwise
        // the box is only repainted.
        if (editorSujo_ || caixa_->geometry() != nova) {
            editorSujo_ = false;
            // ajustandoFoco_ is set around focus moves the grid makes itself.
            if (temFoco_ && caixa_->isVisible() && !FiltroComFoco() && !fonte_->PreEditing()) {
                ajustandoFoco_ = true;
                caixa_->setFocus();
                ajustandoFoco_ = false;
            }
            const bool editando = fonte_->Editing() || fonte_->PreEditing();
            // The editor stays up only when it is on this same row and column. Anything else pulls
            // the focus back from it and hides its holder.
            const bool mesmaCelula =
                editando && fonte_->EditRow() == linhaAtual_ && fonte_->EditCol() == col_;
            if (!mesmaCelula) {
                TiraFocoDoEditor();
                suporte_->hide();
            }
            caixa_->setGeometry(nova);
            caixa_->show();
            // With FullRowSelect the editor is not placed here.
            if (editando && !ap_.FullRowSelect) PosicionaEditor();
        }
        caixa_->update();
    } else {
        MoveCaixaForaDeVista();
    }
    sincronizando_ = false;
}

void GListVLista::TiraFocoDoEditor() {
    // Acts only when the focus is somewhere inside the editor holder.
    if (!suporte_->isAncestorOf(QApplication::focusWidget())) return;
    ajustandoFoco_ = true;
    caixa_->setFocus();
    ajustandoFoco_ = false;
}

void GListVLista::PosicionaEditor() {
    const QRect r = caixa_->rect();
    // The holder is inset 2 pixels on each side of the box, e.g. a 100 by 20 box gives 96 by 16 at
    // (2, 2).
    suporte_->setGeometry(2, 2, std::max(0, r.width() - 4), std::max(0, r.height() - 4));
    const bool texto = fonte_->SetupCellEditor(suporte_);
    // When SetupCellEditor returns false, the holder is parked off view at 2 by 2 but still shown
    // and focused, so keys still reach it.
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
    // Pre-editing is set first, and editorSujo_ makes SyncEditor place the editor even if the box
    // did not move.
    fonte_->DefinePreEditing(true);
    editorSujo_ = true;
    SyncEditor();
}

// --- selection

void GListVLista::MudaLinhaFocada(int nova) {
    const int antiga = linhaAtual_;
    // linhaAtual_ changes even with no source. The source forgets its edit row only on a real move
    // away from a row, and loads the new row's values unless it is -1.
    linhaAtual_ = nova;
    if (!fonte_) return;
    if (antiga != -1 && antiga != nova) fonte_->EsqueceLinhaEdicao();
    if (nova != -1) fonte_->LoadRowValues(nova);
}

void GListVLista::SetCol(int coluna) {
    // A hidden column is refused and col_ stays as it was.
    if (!ColunaVisivel(coluna)) return;
    col_ = coluna;
    Refresh();
    SyncEditor();
}

void GListVLista::ForcaCol(int coluna) {
    // Any value outside 1..NumColunas, e.g. 0 or NumColunas + 1, becomes -1, meaning no current
    // column.
    col_ = coluna < 1 || coluna > NumColunas() ? -1 : coluna;
    RedrawFrame(false);
    SyncEditor();
}

void GListVLista::SelecionaItem(int linha) {
    // Values below -1 become -1 (no row). Past the last item, or while quiet_ is above zero,
    // nothing happens.
    if (linha < -1) linha = -1;
    if (quiet_ > 0 || linha > ItemCount() - 1) return;
    // Choosing a real row drops the column selection; choosing -1 keeps it.
    if (!colunasSel_.isEmpty() && linha != -1) {
        colunasSel_.clear();
        Refresh();
    }
    if (!linhasSel_.isEmpty()) {
        // Copied before clearing so each formerly picked row can still be repainted.
        const QList<int> antes = linhasSel_;
        linhasSel_.clear();
        setLinhas_.clear();
        for (int l : antes)
            Repaint(l);
    }
    if (fonte_) fonte_->ZeraTotaisSelecionados();
    // ElevaQuiet and BaixaQuiet bracket the changes, so a nested SelecionaItem during them returns
    // at once on quiet_ > 0.
    ElevaQuiet();
    if (fonte_) fonte_->DefineEditing(false);
    if (linha != linhaAtual_) {
        const int antiga = linhaAtual_;
        MudaLinhaFocada(linha);
        // The old row is repainted to lose its highlight, and the recordset follows only for a
        // real row.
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
    // After quiet_ is lowered, an insert row is reported to the source once the rows are ready.
    if (fonte_ && EhLinhaInsercao(linha) && fonte_->LinhasProntas()) fonte_->EventoSkipInsercao(linha);
    SyncEditor();
}

void GListVLista::SelectRow(int linha, bool forca) {
    // Rows past the last are refused before any side effect, while -1 passes on to SelecionaItem.
    if (linha > ItemCount() - 1) return;
    if (fonte_ && !fonte_->Searching()) fonte_->ClearSearch();
    editorSujo_ = true;
    const int antiga = linhaAtual_;
    SelecionaItem(linha);
    // When SkipReportedRow is above zero and differs from the chosen row, the recordset is
    // positioned again on the chosen row.
    if (fonte_ && fonte_->SkipReportedRow() > 0 && fonte_->SkipReportedRow() != linha)
        fonte_->PositionRecordset(linha, true);
    // The item-select event is raised only on an actual change of row, or when forca is set.
    if ((linhaAtual_ != antiga || forca) && fonte_) fonte_->EventoItemSelect(linha);
}

void GListVLista::ClickRow(int linha) {
    if (fonte_ && !fonte_->Searching()) fonte_->ClearSearch();
    // A click on the current row raises the click event but no select.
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
    // Clamped to the last item: with 10 items, row 7 goes to 8 and rows 8 and 9 both go to 9.
    SelectRow(linhaAtual_ + 1 < ItemCount() - 1 ? linhaAtual_ + 1 : ItemCount() - 1);
}
void GListVLista::SelectPreviousItem() {
    // From row 0 or -1 the target is row 0.
    SelectRow(linhaAtual_ >= 1 ? linhaAtual_ - 1 : 0);
}

QString GListVLista::SelectedRows() const {
    if (linhasSel_.isEmpty()) return {};
    // Pipe-delimited in pick order with pipes at both ends, e.g. rows 3 and 7 give |3|7|; no rows
    // give an empty string.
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
    // Reads the same format, dropping empty parts, non-numbers and repeats, so |3||x|3|7| picks 3
    // and 7.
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
    // n is 1-based into the rows sorted ascending, and the row is returned 1-based too. E.g. with
    // picks 7 and 3, n = 1 gives 4; an out-of-range n or no picks give 0.
    return n >= 1 && n <= l.size() ? l[n - 1] + 1 : 0;
}

int GListVLista::GetColNumber(int n) const {
    // With no picked columns the answer is 1 for any n. Otherwise it is the nth column number in
    // ascending order, or 0 when n is out of range.
    if (colunasSel_.isEmpty()) return 1;
    QList<int> l = colunasSel_;
    std::sort(l.begin(), l.end());
    return n >= 1 && n <= l.size() ? l[n - 1] : 0;
}

QList<int> GListVLista::ColunasSelecionadas() const {
    QList<int> l;
    // Collected in column-number order, then stably sorted by display Position, so equal positions
    // keep number order. Columns outside 1..NumColunas are dropped.
    for (int c = 1; c <= NumColunas(); ++c)
        if (colunasSel_.contains(c)) l.append(c);
    std::stable_sort(l.begin(), l.end(),
                     [this](int a, int b) { return Estado(a)->Position < Estado(b)->Position; });
    return l;
}

void GListVLista::DeleteCols() {
    if (colunasSel_.isEmpty()) return;
    // Columns are hidden by width 0, between FreezeListView and RestoreListView.
    FreezeListView(false);
    const QList<int> cols = colunasSel_;
    for (int c : cols)
        SetColumnWidth(c, 0);
    colunasSel_.clear();
    RestoreListView(true);
    Refresh();
}

void GListVLista::LimpaColunasSelecionadas() {
    if (colunasSel_.isEmpty()) return;
    colunasSel_.clear();
    Refresh();
}

// --- focus

bool GListVLista::EhDaGrade(QWidget* w) const {
    return w && (w == this || isAncestorOf(w));
}

QWidget* GListVLista::FormPai() const {
    // Returns the ancestor sitting directly in an MDI subwindow, or else the top-level window.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    return window();
}

bool GListVLista::FormAtivo() const {
    QWidget* ativa = QApplication::activeWindow();
    if (!ativa) return false;
    // Inside an MDI area, the form is active only when its window is the application's active
    // window and its subwindow is the area's active one.
    if (QMdiSubWindow* sub = SubJanelaDe(parentWidget())) {
        QMdiArea* area = sub->mdiArea();
        return sub->window() == ativa && (!area || area->activeSubWindow() == sub);
    }
    return window() == ativa;
}

bool GListVLista::FiltroComFoco() const {
    QWidget* f = QApplication::focusWidget();
    return f && filtro_->isAncestorOf(f);
}

void GListVLista::AddControlIgnoreFocus(QWidget* controle) {
    // Kept as guarded pointers, so FocoSaiu skips controls already destroyed.
    if (controle) ignoraFoco_.append(controle);
}

void GListVLista::AddControlPickedRows(QWidget* controle) {
    if (controle) agemNasMarcadas_.append(controle);
}

void GListVLista::FocoMudou(QWidget* antigo, QWidget* novo) {
    // Moves that stay within the grid, or stay entirely outside it, do nothing.
    const bool antes = EhDaGrade(antigo);
    const bool agora = EhDaGrade(novo);
    if (!antes && agora)
        FocoEntrou(MovimentoDaPessoa::Moveu(antigo, novo));
    else if ((antes || temFoco_) && !agora)
        // temFoco_ still holds when the focus passed through the form's own window first.
        FocoSaiu(novo, MovimentoDaPessoa::Moveu(antigo, novo));
}

void GListVLista::FocoEntrou(bool moveu) {
    temFoco_ = true;
    if (fonte_) fonte_->FocoDaGrade(true);
    QWidget* form = FormPai();
    // On a form named frmBrowse with the filter bar shown, entry is handled through the filter bar
    // and returns before the usual path.
    if (form && form->objectName() == QLatin1String("frmBrowse") && ap_.ShowFilterBar) {
        // Only the person's own entry requeries and takes the keyboard to the filter bar. Given
        // back (a box closing, the window coming back) it stays where it was: a refused filter run
        // again there would bring its box back at every return.
        if (!moveu) {
            Repaint(linhaAtual_);
        } else if (col_ > 0) {
            if (fonte_) fonte_->AplicaFiltroAoEntrar();
            FocaFiltro(col_);
        }
        return;
    }
    // Otherwise a grid with no current row and no picked rows selects its first row on entry.
    if (linhaAtual_ >= 0 || !linhasSel_.isEmpty())
        Repaint(linhaAtual_);
    else
        SelectRow(0, false);
    SyncEditor();
    // A grid with no row shows the focus round its rows' area.
    if (linhaAtual_ < 0) viewport()->update();
}

void GListVLista::FocoSaiu(QWidget* novo, bool moveu) {
    const bool formAtivo = FormAtivo();
    const auto consta = [](const QList<QPointer<QWidget>>& controles, QWidget* w) {
        for (const QPointer<QWidget>& p : controles)
            if (p && (p == w || p->isAncestorOf(w))) return true;
        return false;
    };
    // A flat button hands the focus to its toolbar as its click ends: still the same click.
    const QPointer<QWidget> clicado = botaoClicado_;
    // botaoClicado_ lasts for one leave only: read and cleared here, and set again by ignorado
    // when the new widget is a registered control.
    botaoClicado_ = nullptr;
    const auto ignorado = [&](QWidget* w) {
        if (clicado && w == clicado->parentWidget()) return true;
        // Controls in agemNasMarcadas_ count only while rows are picked.
        if (consta(ignoraFoco_, w) || (!linhasSel_.isEmpty() && consta(agemNasMarcadas_, w))) {
            botaoClicado_ = w;
            return true;
        }
        return false;
    };
    // A click on no control of the form hands the focus to the form or its window, which give
    // it back to their last control: the row is not left for anything, so nothing is saved.
    if (novo && novo->isAncestorOf(this)) return;
    if (fonte_) fonte_->FocoDaGrade(false);
    if (novo && formAtivo && ignorado(novo)) {
        // A registered button acts on the grid's pending row (save, cancel) or on its picked rows
        // (delete): keep the focus here.
        caixa_->setFocus();
        return;
    }
    // Only the person's own move leaves the row: a window coming back or taking the keyboard
    // (a message, a menu, another document window brought forward) checks nothing.
    const bool editando = moveu && fonte_ && (fonte_->Editing() || fonte_->PreEditing());
    if (editando && novo && EmOutraJanela(novo)) {
        // The other window is activated by the same focus change, after this: checked here, a
        // refusal would be said in the middle of it and then lose the keyboard to that window.
        if (!linhaDeixada_) QTimer::singleShot(0, this, [this] { ConfereLinhaDeixada(); });
        linhaDeixada_ = true;
    } else if (formAtivo && editando && novo) {
        bool emGrade = false;
        for (QWidget* w = novo; w; w = w->parentWidget())
            if (qobject_cast<GListVLista*>(w)) emGrade = true;
        if (fonte_->JanelaDoEditor(novo)) emGrade = true;
        if (!emGrade && fonte_->EndRowEdit(true, true) && novo->isVisible()) {
            caixa_->setFocus();
            SyncEditor();
            return;
        }
    }
    Repaint(-1);
    temFoco_ = false;
    caixa_->update();
    if (linhaAtual_ < 0) viewport()->update();
}

void GListVLista::RecusaClique() {
    cliqueRecusado_ = true;
    // Only for the press now on its way: anything else the grid is entered by knows nothing of it.
    QTimer::singleShot(0, this, [this] { cliqueRecusado_ = false; });
}

bool GListVLista::EmOutraJanela(QWidget* w) const {
    const QMdiSubWindow* minha = SubJanelaDe(parentWidget());
    const QMdiSubWindow* outra = SubJanelaDe(w);
    // True only when both widgets sit in MDI subwindows, different ones, and w is not one of the
    // editor's windows.
    return minha && outra && outra != minha && !(fonte_ && fonte_->JanelaDoEditor(w));
}

void GListVLista::ConfereLinhaDeixada() {
    // Cleared first so a later leave can schedule a new check.
    linhaDeixada_ = false;
    QWidget* foco = QApplication::focusWidget();
    // Nothing to check once the row is stored or dropped, the keyboard back in the grid, or gone
    // to another program or to a dialog (coming back from it is no leaving).
    if (!fonte_ || !isVisible() || !(fonte_->Editing() || fonte_->PreEditing()) || !foco ||
        foco->window() != window() || EhDaGrade(foco) || fonte_->JanelaDoEditor(foco))
        return;
    // If EndRowEdit returns false, nothing more is done. Otherwise the grid's subwindow is made
    // active again and the grid takes the focus back.
    if (!fonte_->EndRowEdit(true, true)) return;
    if (QMdiSubWindow* sub = SubJanelaDe(parentWidget()); sub && sub->mdiArea())
        sub->mdiArea()->setActiveSubWindow(sub);
    RetomaFoco(Qt::ActiveWindowFocusReason);
}

void GListVLista::ArrastoForm(QMouseEvent* ev, int fase) {
    const QPoint global = ev->globalPosition().toPoint();
    // fase 0 starts the drag, later phases move the widget, and fase 2 also ends the drag.
    if (fase == 0) {
        arrastado_ = SubJanelaDe(parentWidget());
        if (!arrastado_) {
            QWidget* janela = window();
            // A top-level window first tries the platform's system move. When that starts,
            // arrastado_ stays null and later phases do nothing.
            if (janela->windowHandle() && janela->windowHandle()->startSystemMove()) return;
            arrastado_ = janela;
        }
        QWidget* pai = arrastado_->parentWidget();
        // arrastoDesvio_ is the cursor's offset from the widget's top-left in global coordinates,
        // keeping the same grab point. E.g. a press at (500, 300) on a widget at (400, 250) gives
        // (100, 50).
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
    // Walks up from the focus widget to the nearest grid. If that is another grid whose Status(-1)
    // is not 1, its row edit is ended; the walk stops at the first grid found, this one included.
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
    // Needs the filter bar shown and a column from 1 up; a missing or hidden box is not focused.
    if (!ap_.ShowFilterBar || coluna < 1) return;
    QLineEdit* c = filtro_->Caixa(coluna);
    if (c && c->isVisible()) c->setFocus();
}

} // namespace zorv
