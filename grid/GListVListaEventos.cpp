/*
 * Routes keyboard and mouse input for the grid's list. Key presses from the list itself, caixa_,
 * the holder (suporte_), the cell editor, the filter boxes and the top box arrive through event or
 * eventFilter and mostly go through TeclaLista and HandleKeyDown, which first tell the data side
 * (fonte_) and then move the current row (linhaAtual_) or column (col_). swallowKey_ holds a key
 * the grid has already acted on, so that its character step and the holder's or editor's own
 * handling of it are skipped. Moves that leave a row or a cell ask the data side first through
 * EndRowEdit or ValidateCell, and a true answer keeps the current position.
 */
#include "GListVLista.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTime>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <utility>

#include "Cores.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVMenus.h"
#include "MovimentoDaPessoa.h"
#include "RecursosFigura.h"
#include "Relogio.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

namespace {

// True only when the editor holds text and all of it is selected. An empty editor or a widget of
// another type gives false.
bool TextoTodoSelecionado(QWidget* editor) {
    if (auto* le = qobject_cast<QLineEdit*>(editor))
        return !le->text().isEmpty() && le->selectedText() == le->text();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString t = pe->toPlainText();
        // QTextCursor::selectedText turns each line break into a paragraph separator, one
        // character for one, so comparing sizes still matches a full selection.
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
    // A widget of any other type counts as being at the end, so it never holds back MoveColuna's
    // column change.
    return true;
}

// Tests whether the caret, moved by op with its selection dropped, can't go further. movePosition
// fails on the first line for Up and on the last line for Down. The move is made on a copy of the
// cursor, so the editor's caret stays where it is.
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
    // Single-line editors and other widgets count as being on both extreme lines, so Up and Down
    // always go past them to the row move.
    return true;
}

// Drops the selection and puts the caret at the end (paraOFim) or at the start. For the text edits
// the adjusted cursor copy has to be set back with setTextCursor to take effect. Widgets of other
// types are left alone.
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

} // namespace

// --- keys

void GListVLista::TeclaLista(int vk, int shift) {
    // Recorded before the fonte_ check, so the last key is kept even when there is no data side.
    ultimaTecla_ = vk;
    if (!fonte_) return;
    // codigo is a copy of vk, so nothing the data side does to it reaches HandleKeyDown.
    int codigo = vk;
    fonte_->EventoKeyDown(codigo, shift);
    // HandleKeyDown may rewrite vk, turning Enter into an arrow. A key it doesn't consume then
    // gets the page, Home and End moves, and MoveLinhaPagina returns at once for any other key.
    if (!HandleKeyDown(vk, shift)) MoveLinhaPagina(vk);
    // The character step and then the key-up step run with the possibly rewritten vk. A swallowed
    // key clears swallowKey_ on the character step, so the key-up still goes to the data side.
    TeclaSoltaOuCaractere(vk, shift, true);
    TeclaSoltaOuCaractere(vk, shift, false);
}

// The character and key-up the list gets right after the key-down: a key the grid swallowed
// raises nothing while no edit is open.
bool GListVLista::TeclaSoltaOuCaractere(int vk, int shift, bool caractere) {
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    // A swallowed key is dropped only while no edit or pre-edit is open. Clearing swallowKey_ here
    // means that only the first of TeclaLista's two calls is skipped.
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
    // With no rows, or with no current row, there is nothing to move from.
    if (n == 0 || linhaAtual_ < 0) return;
    const int porPagina = LinhasPorPagina();
    const int topo = TopRow();
    int nova = linhaAtual_;
    switch (vk) {
    case VK_PRIOR:
        // Page Up from below the top row first jumps to the top row. From the top row it goes back
        // porPagina-1 rows, clamped at 0. For example, with topo 20 and 10 rows per page, row 20
        // becomes row 11.
        nova = linhaAtual_ <= topo ? std::max(0, linhaAtual_ - (porPagina - 1)) : topo;
        break;
    case VK_NEXT: {
        const int ultima = std::min(n - 1, topo + porPagina - 1);
        // Page Down mirrors this with ultima, the page's last row. For example, with topo 20,
        // porPagina 10 and n 100, ultima is 29: row 25 becomes 29, and row 29 becomes 38, capped
        // at n-1.
        nova = linhaAtual_ >= ultima ? std::min(n - 1, linhaAtual_ + porPagina - 1) : ultima;
        break;
    }
    case VK_HOME:
        nova = 0;
        break;
    case VK_END:
        nova = n - 1;
        break;
    default:
        return;
    }
    // When the row is already the target, as with Home on row 0, there is no repaint and no editor
    // sync.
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

// Moves the current cell one visible column left (1) or right (2). At the row's edge it wraps to
// the neighbouring row's last or first visible column. It returns true on every path, so the arrow
// always counts as consumed.
bool GListVLista::MoveColuna(int direcao, bool converteuEnter, int shift) {
    // direcao 1 = Left (previous column), 2 = Right (next column)
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    // The arrow code this move stands for. It is stored in swallowKey_ at the end for an
    // unmodified key.
    const int vk = direcao == 1 ? 37 : 39;
    const DescricaoColuna d = Descricao(col_);
    if (ap_.FullRowSelect) return true;
    // While typing, an arrow stays in the editor until the caret is at the end of the text. A
    // converted Enter, shift 2 or a Tipo 4 cell skips this check.
    if (editando && shift != 2 && !converteuEnter && d.Tipo != 4 && !CursorNoFim(fonte_->EditorCelula()))
        return true;
    const bool emEdicao = fonte_->Editing();
    // A true from ValidateCell keeps the current cell.
    if (emEdicao && fonte_->ValidateCell()) return true;
    // With a direction and a column, GetVisibleCol gives the neighbour, or -1 past the row's edge.
    // The one-argument form used below takes 0 for the first visible column and 3 for the last.
    const int nova = GetVisibleCol(direcao, col_, emEdicao);
    if (nova != -1) {
        col_ = nova;
        editorSujo_ = true;
        GoToColumn();
        // Records 0 for left and 1 for right; up and down record 2 and 3 in HandleKeyDown. These
        // are the kSetas indexes that an Enter navigation of -1 repeats.
        ultimoMovimento_ = direcao == 1 ? 0 : 1;
    } else {
        bool fica = false;
        // Leaving the row saves it first, and a true from EndRowEdit keeps the row.
        if (emEdicao) fica = fonte_->EndRowEdit(true, false);
        // There is no wrap leftwards from the first row or rightwards from the last row.
        const bool extremo = direcao == 1 ? linhaAtual_ == 0 : linhaAtual_ == ItemCount() - 1;
        if (!fica && !extremo) {
            SelectRow(direcao == 1 ? linhaAtual_ - 1 : linhaAtual_ + 1);
            col_ = GetVisibleCol(direcao == 1 ? 3 : 0);
            editorSujo_ = true;
            GoToColumn();
            // Unlike the move within a row, the wrap records the direction only when an edit was
            // open.
            if (emEdicao) ultimoMovimento_ = direcao == 1 ? 0 : 1;
        }
    }
    // Only an unmodified arrow is swallowed. Tab calls this with shift 1, so nothing is swallowed
    // for it.
    if (shift == 0) swallowKey_ = vk;
    return true;
}

// Acts on a key-down and returns whether the key was consumed. vk is in and out: while editing,
// Enter can become the arrow that the navigation setting names, and the caller then carries on
// with that arrow.
bool GListVLista::HandleKeyDown(int& vk, int shift) {
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    const int original = vk;
    bool converteu = false;
    QWidget* editor = fonte_->EditorCelula();
    const DescricaoColuna d = Descricao(col_);
    const VistaColuna* e = Estado(col_);
    if (editando && vk == 13) {
        // On a Tipo 3 cell marked Changed, Enter with any of the text unselected is left to the
        // editor. Only an unchanged cell or a fully selected one lets Enter navigate.
        const bool quebraLinha = d.Tipo == 3 && !TextoTodoSelecionado(editor) && e && e->Changed;
        if (!quebraLinha) {
            // The insertion row reads the add-mode setting and every other row reads the edit
            // setting. A value of -1 means repeat the last move.
            int nav = fonte_->Editing() && EhLinhaInsercao(linhaAtual_)
                          ? fonte_->PropriedadeDados(QStringLiteral("NavigationAddMode")).toInt()
                          : fonte_->PropriedadeDados(QStringLiteral("NavigationEditNavigation")).toInt();
            if (nav == -1) nav = ultimoMovimento_;
            static constexpr int kSetas[] = {37, 39, 38, 40};
            // Values 0 to 3 index kSetas: 0 left, 1 right, 2 up, 3 down. Any other value keeps vk
            // unchanged.
            if (nav >= 0 && nav <= 3) {
                vk = kSetas[nav];
                converteu = true;
            }
        }
    }
    bool consumida = false;
    // Every key except 46, 16, 17 and 18 is swallowed without action in three cases: there is no
    // current row, the key is 32 with shift 2, or no column is current outside full-row selection.
    const bool gate = vk != 46 && vk != 16 && vk != 17 && vk != 18 &&
                      (linhaAtual_ == -1 || (shift == 2 && vk == 32) || (col_ == -1 && !ap_.FullRowSelect));
    if (gate) {
        swallowKey_ = vk;
        consumida = true;
    } else {
        switch (vk) {
        case 13:
        case 113:
            // Opening the editor needs no edit already open, cell mode, rows ready and a grid that
            // isn't locked.
            if (!editando && !ap_.FullRowSelect && fonte_->LinhasProntas() && !ap_.Locked) AbreEditor();
            break;
        case 27:
            if (editando) {
                fonte_->EndRowEdit(false, true);
                RedrawFrame(false);
                // The closed editor had the keyboard: it stays in the grid, not on the form.
                RetomaFoco();
                consumida = true;
            }
            break;
        case VK_PRIOR:
        case VK_NEXT: {
            // A true from EndRowEdit consumes the key and keeps the row. At the first row with
            // Page Up, or the last row with Page Down, the key is swallowed and consumed.
            // Otherwise TeclaLista's page move runs.
            const bool extremo = vk == VK_PRIOR ? linhaAtual_ == 0 : linhaAtual_ == ItemCount() - 1;
            if (editando && fonte_->EndRowEdit(true, false))
                consumida = true;
            else if (extremo) {
                swallowKey_ = vk;
                consumida = true;
            }
            break;
        }
        case VK_END:
        case VK_HOME:
            // With shift 2 the key jumps to the first visible column (36) or the last one, unless
            // ValidateCell returns true during an edit. Unmodified while editing, it is consumed
            // so that TeclaLista makes no row jump.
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
        case VK_LEFT:
        case VK_RIGHT:
            consumida = MoveColuna(vk == 37 ? 1 : 2, converteu, shift);
            break;
        case VK_UP:
        case VK_DOWN: {
            consumida = true;
            const bool sobe = vk == 38;
            // In a Tipo 3 editor the arrow first collapses a full selection, Up to the start and
            // Down to the end. It then moves between lines inside the text, and it leaves the row
            // only from the first or last line.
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
            // The row is saved before moving. A true keeps the row, and the key is swallowed.
            if (fonte_->EndRowEdit(true, false)) {
                swallowKey_ = vk;
                break;
            }
            ultimoMovimento_ = sobe ? 2 : 3;
            if (sobe) {
                // Up from row 0 goes into the filter bar when the bar is shown.
                if (linhaAtual_ > 0)
                    SelectRow(linhaAtual_ - 1);
                else if (ap_.ShowFilterBar)
                    FocaFiltro(col_);
            } else if (linhaAtual_ < ItemCount() - 1) {
                SelectRow(linhaAtual_ + 1);
            }
            // The arrow is swallowed even when no move was possible at the first or last row.
            swallowKey_ = vk;
            break;
        }
        case 46:
            if (!editando) {
                // Only with no edit open: the selected records are deleted, then DeleteCols runs
                // and focus goes back to the holder.
                fonte_->DeleteSelectedRecords();
                DeleteCols();
                suporte_->setFocus();
                SyncEditor();
            }
            break;
        case 114:
            if (ap_.ShowFilterBar) FocaFiltro(col_);
            break;
        case 115:
            // F4 opens the cell's list, as on a form's field; on a cell not yet being edited it
            // opens its editor first (all a note cell has).
            if (shift != 0) break;
            if (!editando && !ap_.FullRowSelect && !ap_.Locked && PodeAbrirEditor()) {
                AbreEditor();
                swallowKey_ = vk;
                consumida = true;
            }
            // Checked again after AbreEditor, so an editor opened just above can open its list in
            // the same key press.
            if ((fonte_->Editing() || fonte_->PreEditing()) && fonte_->AbreListaDaCelula()) {
                swallowKey_ = vk;
                consumida = true;
            }
            break;
        case 116:
            // The key is swallowed, but consumida stays false, so TeclaLista still passes it to
            // MoveLinhaPagina, which ignores it.
            fonte_->ReBind();
            swallowKey_ = 116;
            break;
        default:
            break;
        }
    }
    // The filters compare swallowKey_ with the key as typed, so a converted Enter stores 13 here.
    // This keeps the editor from receiving it and replaces any arrow swallowed during the move.
    if (original == 13 && converteu) swallowKey_ = 13;
    return consumida;
}

// Handles a key in filter box coluna. At the text's edges the arrows move to the neighbouring
// filter box. Key 27 is run as a grid key, Up is eaten, and Down and Page Down go into the rows.
// Any other key goes to the data side.
void GListVLista::TeclaCaixaFiltro(int coluna, QKeyEvent* ev, bool& consumida) {
    const int vk = CodigoVK(ev);
    const int shift = ModifierState(ev->modifiers());
    QLineEdit* caixa = filtro_->Caixa(coluna);
    consumida = false;
    switch (vk) {
    case VK_RIGHT:
    case VK_LEFT: {
        const bool direita = vk == 39;
        // When the caret isn't at that edge, or text is selected, the box keeps the arrow for its
        // own text.
        if (direita ? caixa->cursorPosition() < caixa->text().size() || caixa->hasSelectedText()
                    : caixa->cursorPosition() > 0 || caixa->hasSelectedText())
            break;
        int alvo = GetVisibleCol(direita ? 2 : 1, coluna);
        // Past the last column Right wraps to the first visible column, and past the first column
        // Left wraps to the last.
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
            // Goes straight to HandleKeyDown, skipping TeclaLista's page moves and its character
            // and key-up steps.
            HandleKeyDown(k, shift);
        }
        consumida = true;
        return;
    case VK_UP:
        consumida = true;
        return;
    case VK_DOWN:
    case VK_NEXT: {
        // If no column is current, the grid takes the filter box's column.
        if (col_ == -1 && !ap_.FullRowSelect) col_ = coluna;
        if (vk == 40) {
            if (linhaAtual_ == -1) SelectRow(0);
        } else {
            // Down selects row 0 only when no row is current. Page Down selects the last visible
            // row, or row 0 when a negative row is reported.
            SelectRow(std::max(0, LastVisibleRow()));
        }
        caixa_->setFocus();
        consumida = true;
        return;
    }
    default:
        break;
    }
    // Any nonzero code goes to TeclaFiltro, and 13 counts as consumed whatever TeclaFiltro
    // answers.
    if (fonte_ && (vk == 13 || vk != 0)) consumida = fonte_->TeclaFiltro(coluna, vk, shift);
    if (vk == 13) consumida = true;
    // A printable character that wasn't taken as a key goes to CaractereFiltro as its UTF-16 unit.
    if (!consumida && fonte_ && !ev->text().isEmpty() && ev->text().at(0).isPrint())
        consumida = fonte_->CaractereFiltro(coluna, ev->text().at(0).unicode());
}

// Filters typing in the status bar's top box. Only printable text, Return, Enter and Backspace are
// examined; every other key passes through.
void GListVLista::TeclaCaixaTop(QKeyEvent* ev, bool& consumida) {
    consumida = false;
    const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
    const QString t = ev->text();
    const bool caractere = !t.isEmpty() && (t.at(0).isPrint() || ev->key() == Qt::Key_Return ||
                                            ev->key() == Qt::Key_Enter || ev->key() == Qt::Key_Backspace);
    if (!caractere) return;
    // While a cell edit is open, all such typing is eaten, so the box's text can't change.
    if (editando) {
        consumida = true;
        return;
    }
    // Return and Enter move focus to caixa_ and tell the data side. Digits and Backspace reach the
    // box, and any other character is blocked.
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
    // cliqueRecusado_ is read and cleared both before and after the other grid's edit is saved and
    // focus moves. A refusal raised by then drops this click.
    if (ev->button() != Qt::LeftButton || !fonte_ || std::exchange(cliqueRecusado_, false)) return;
    SalvaEdicaoDeOutraGrade();
    caixa_->setFocus();
    if (std::exchange(cliqueRecusado_, false)) return;
    // Shifts the point from viewport coordinates to contents coordinates; that point is what
    // LinhaEm, ColunaEm and NoCheckDaCelula receive.
    const QPoint pt = ev->position().toPoint() + viewport()->geometry().topLeft() - contentsRect().topLeft();
    const int shift = ModifierState(ev->modifiers());
    const int colAntiga = col_;
    const int linhaAntiga = linhaAtual_;
    const int linha = LinhaEm(pt.y());
    // Column 0 counts as a miss below, so only columns from 1 up are cells.
    const int coluna = linha >= 0 ? ColunaEm(pt.x()) : -1;
    if (shift != 0) return; // rows are picked on the side bar; a modified click changes nothing
    bool fica = false;
    const bool acertou = linha >= 0 && coluna > 0;
    // A click off the cells, with HideSelect off, only ends an open edit. If the row's Status was
    // 2 and the edit really closed, the grid goes to the last row's first visible column.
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
    // A click on another row saves the edited row first. A true keeps the old row; otherwise a
    // target below the last visible row is scrolled into view.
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
        // The click time is kept only when no edit is open afterwards. CliqueCaixa uses it to open
        // the editor on a release within a second.
        if (!fica && !(fonte_->Editing() || fonte_->PreEditing())) tempoClique_ = SegundosDoDia();
    }
    if (fica) return;
    if ((linha >= 0 || ap_.HideSelect) && linha != linhaAtual_) ClickRow(linha);
    if (col_ != colAntiga) {
        editorSujo_ = true;
        ScrollToColumn();
        // When the row didn't change, the editor is synced here for the new column.
        if (linhaAtual_ == linhaAntiga) SyncEditor();
    }
    const DescricaoColuna d = Descricao(col_);
    // On a Tipo 4 cell under edit, a press inside the check square toggles it.
    if (d.Tipo == 4 && (fonte_->Editing() || fonte_->PreEditing())) {
        const QRect cel = RetanguloCelula(linhaAtual_, col_);
        if (NoCheckDaCelula(pt, cel)) {
            fonte_->SetupCellEditor(suporte_);
            fonte_->ToggleCheckCell();
        }
    }
}

// The check square is 13x13, centred across the cell inset by 4 px on each side, and one pixel
// below the cell's top. For example, a 60 px cell at x 100 gives an inset width of 52; 26-6.5 is
// 19.5, which rounds to 20, so the square spans x 124 to 136.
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
    // Only an unmodified left double-click on a cell (column 1 or above) of a row opens the
    // editor.
    if (linha < 0 || ColunaEm(pt.x()) < 1) return;
    if (PodeAbrirEditor()) AbreEditor();
}

void GListVLista::MouseMoveLista(QMouseEvent* ev) {
    if (!fonte_) return;
    const QPoint pt = ev->position().toPoint() + viewport()->geometry().topLeft() - contentsRect().topLeft();
    const bool editando = fonte_->Editing() || fonte_->PreEditing();
    // Hot tracking: while the grid has focus and no edit is open, moving over the rows makes the
    // hovered cell current. Positions right of the viewport's width are ignored.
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
    // The data side hears of every move, tracked or not.
    fonte_->EventoMouseMove();
}

// Clicks on caixa_. A double-click opens the editor. A press on a Tipo 4 cell under edit toggles
// it when the press hits the check square. A release opens the editor if it comes soon after the
// list press.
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
            // The check square is centred in the box. For example, a 40x20 box gives x
            // qRound(13.5)+2 = 16 and y qRound(3.5)+1 = 5.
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
        // A release less than a second after the list press that set tempoClique_ opens the
        // editor. A stored time later than now never does.
        if (SegundosDoDia() - tempoClique_ < 1.0 && SegundosDoDia() >= tempoClique_ && PodeAbrirEditor()) AbreEditor();
    } else if (ap_.FullRowSelect) {
        ClickRow(linhaAtual_);
    }
}

// --- events

bool GListVLista::event(QEvent* e) {
    // Every key press except Tab and Backtab is taken here. A printable key may open the editor as
    // its first character; any other key goes through the grid's key path. Returning true keeps
    // QAbstractScrollArea from handling the key.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) {
            if (!AbreEditorComTecla(k)) ProcessaTeclaGrade(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

// Tab and Shift+Tab move to the next and previous cell as Enter's arrows do, the cell checked and
// the row saved when Tab leaves it; from the grid's last cell (its first, going back), with no row
// being typed, they go on to the form's next (previous) control, so the keyboard reaches what
// follows the grid.
bool GListVLista::TabEntreCelulas(QKeyEvent* ev) {
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    // Tab works only in cell mode with a current cell; otherwise false leaves Tab to normal focus
    // moves.
    if (!fonte_ || Congelada() || ap_.FullRowSelect || col_ <= 0 || linhaAtual_ < 0) return false;
    const bool volta = ev->key() == Qt::Key_Backtab || (ev->modifiers() & Qt::ShiftModifier);
    const bool extremo =
        GetVisibleCol(volta ? 1 : 2, col_, false) == -1 && linhaAtual_ == (volta ? 0 : ItemCount() - 1);
    // At the last cell going forward, or the first going back, with no edit open, false lets focus
    // leave the grid.
    if (extremo && !fonte_->Editing()) return false;
    // converteuEnter true skips the caret-at-end test, and shift 1 leaves swallowKey_ untouched.
    MoveColuna(volta ? 1 : 2, true, 1);
    return true;
}

// A printable key on a cell with no edit open starts the edit and is its first character, however
// the cell became current (click, Tab, Enter, arrows).
bool GListVLista::AbreEditorComTecla(QKeyEvent* ev) {
    const QString texto = ev->text();
    if (texto.isEmpty() || !texto.at(0).isPrint() ||
        (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Tipo 4 cells, locked grids and full-row selection never open the editor from typing.
    if (!fonte_ || Congelada() || ap_.FullRowSelect || ap_.Locked || col_ <= 0 || linhaAtual_ < 0 ||
        Descricao(col_).Tipo == 4 || !PodeAbrirEditor())
        return false;
    AbreEditor();
    QWidget* editor = fonte_->EditorCelula();
    // If no usable editor appeared, false sends the key through the grid's key path, even though
    // AbreEditor has already run.
    if (!editor || !editor->isVisible() || !editor->isEnabled()) return false;
    if (!editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
    // A new event with the same type, key, modifiers, text, repeat flag and count is delivered
    // synchronously to the editor.
    QKeyEvent copia(ev->type(), ev->key(), ev->modifiers(), texto, ev->isAutoRepeat(), ev->count());
    QApplication::sendEvent(editor, &copia);
    return true;
}

void GListVLista::ProcessaTeclaGrade(QKeyEvent* ev) {
    const int vk = CodigoVK(ev);
    // Keys without a VK code (0) and keys on a frozen grid are ignored.
    if (vk == 0 || Congelada()) return;
    TeclaLista(vk, ModifierState(ev->modifiers()));
}

bool GListVLista::eventFilter(QObject* objeto, QEvent* e) {
    const QEvent::Type t = e->type();
    if (objeto == caixa_) {
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Tab's result decides whether caixa_ sees the Tab: false lets focus move on.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return TabEntreCelulas(k);
            if (AbreEditorComTecla(k)) return true;
            ProcessaTeclaGrade(k);
            // Every other key press on caixa_ is eaten.
            return true;
        }
        if (t == QEvent::FocusIn) {
            caixaComFoco_ = true;
            const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
            // During an edit, caixa_ passes focus on to the visible holder unless ajustandoFoco_
            // is set.
            if (!ajustandoFoco_ && editando && suporte_->isVisible()) suporte_->setFocus();
            SyncEditor();
            caixa_->update();
        } else if (t == QEvent::FocusOut) {
            // caixaComFoco_ is cleared only when the holder is hidden.
            if (!suporte_->isVisible()) caixaComFoco_ = false;
            // The cell follows the row without calling the keyboard back: whether it stays in
            // the grid is FocoSaiu's to say, once it knows where the keyboard goes.
            const QScopedValueRollback<bool> saindo(temFoco_, false);
            SyncEditor();
            caixa_->update();
        }
        return false;
    }
    if (objeto == suporte_) {
        if (t == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return TabEntreCelulas(k);
            if (AbreEditorComTecla(k)) return true;
            const int vk = CodigoVK(k);
            ProcessaTeclaGrade(k);
            // The holder eats the key here only if swallowKey_ still holds it.
            // TeclaSoltaOuCaractere has already cleared it when no edit was open.
            if (vk != 0 && vk == swallowKey_) {
                swallowKey_ = 0;
                return true;
            }
            const bool editando = fonte_ && (fonte_->Editing() || fonte_->PreEditing());
            // Space toggles a Tipo 4 cell under edit. Every key press on the holder is eaten
            // either way.
            if (vk == 32 && editando && Descricao(col_).Tipo == 4) fonte_->ToggleCheckCell();
            return true;
        }
        if (t == QEvent::FocusIn) {
            caixaComFoco_ = true;
            QWidget* ed = fonte_ ? fonte_->EditorCelula() : nullptr;
            // Focus entering the holder passes to a visible, enabled editor, but only on a current
            // column that isn't Tipo 4 and while the form is active.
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
        // A column above 0 means the widget is one of filtro_'s filter boxes.
        const int coluna = filtro_->ColunaDaCaixa(w);
        if (coluna > 0) {
            if (t == QEvent::KeyPress) {
                bool consumida = false;
                TeclaCaixaFiltro(coluna, static_cast<QKeyEvent*>(e), consumida);
                return consumida;
            }
            if (t == QEvent::FocusIn) {
                if (fonte_) fonte_->FocoFiltro(coluna, true);
                // As the data side does: only the person's move makes the column current.
                if (col_ != coluna && ColunaVisivel(coluna) && MovimentoDaPessoa::Moveu()) {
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
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return TabEntreCelulas(k);
            const int vk = CodigoVK(k);
            ProcessaTeclaGrade(k);
            if (vk != 0 && vk == swallowKey_) {
                swallowKey_ = 0;
                return true;
            }
            // Keys that weren't swallowed still reach the editor after the grid has handled them.
            return false;
        }
    }
    // Objects none of the branches above handle, and events those branches don't act on, fall to
    // QAbstractScrollArea.
    return QAbstractScrollArea::eventFilter(objeto, e);
}

} // namespace zorv
