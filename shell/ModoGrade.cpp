/*
 * Switches a form between its record panel and its grid view, and handles the grid's context menu
 * and column commands. AplicaModoGrade does the switch: it trades the window's size with the one
 * remembered in the form's "Tag" property and binds or unbinds the grid's recordset while keeping
 * the current row. It then shows one view and hides the other. AlternaBrowse flips the form's flag
 * and then calls it. AjustaGrade places the grid beside the logo and under picFundo, while
 * MenuGrade, ApagaColunas and RemontaGrade act on the grid's columns.
 */
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMdiSubWindow>
#include <QMenu>

#include "Abridores.h"
#include "CaixaMensagem.h"
#include "FormContract.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "NavegacaoForm.h"
#include "Recursos.h"
#include "Twips.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

constexpr int kMsgSemColunas = 1535;
constexpr int kBotaoDireito = 2;

// Positions of the entries CriaMenuPropGrades builds; the two must stay in the same order.
enum EntradaPropGrade { GrdApgCol, GrdFiltra, GrdGraf, GrdImp, GrdProcura, GrdConstroi };

void Mostra(QWidget* w, bool visivel) {
    if (w) w->setVisible(visivel);
}

// The "Tag" of a form holds the other view's window size as "width|height" in twips.
QString TamanhoEmTag(const QWidget* moldura) {
    return QString::number(moldura->width() * TwipsPorPixelX()) + u'|' +
           QString::number(moldura->height() * TwipsPorPixelY());
}

// Example: "9000|6000" sets tamanho to 9000 by 6000 twips in pixels. Anything other than two
// positive integers returns false and leaves tamanho untouched.
bool TagParaTamanho(const QString& tag, QSize& tamanho) {
    const QStringList partes = tag.split(u'|');
    bool okL = false, okA = false;
    if (partes.size() != 2) return false;
    const int l = partes.at(0).trimmed().toInt(&okL), a = partes.at(1).trimmed().toInt(&okA);
    if (!okL || !okA || l <= 0 || a <= 0) return false;
    tamanho = QSize(PixelsX(l), PixelsY(a));
    return true;
}

// Columns are 1-based, and any column of zero or negative width counts as hidden.
int ColunasOcultas(GListV& grade) {
    int n = 0;
    for (int c = 1; c <= grade.ColumnCount(); ++c)
        if (grade.Lista()->ColumnWidth(c) <= 0) ++n;
    return n;
}

} // namespace

void AplicaModoGrade(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    GListV* grade = f ? f->grdBrowse() : nullptr;
    if (!grade) return;
    QWidget* painel = f->Painel0();
    QWidget* fundo = f->picFundo();
    QWidget* moldura = Abridores::Moldura(form);
    try {
        // Only a normal window trades sizes. Its current size goes into the Tag for the next
        // switch back, and the size stored by the previous switch, if any, is applied. The views
        // are hidden before the resize, and the branches below show the right one.
        if (!moldura->isMinimized() && !moldura->isMaximized()) {
            QSize anterior;
            const bool tinha = TagParaTamanho(form->property("Tag").toString(), anterior);
            form->setProperty("Tag", TamanhoEmTag(moldura));
            if (tinha) {
                Mostra(painel, false);
                Mostra(grade, false);
                Mostra(fundo, false);
                moldura->resize(anterior);
            }
        }
        if (f->vgEmBrowse()) {
            AjustaGrade(form);
            // Binding moves the recordset to its first row: the current one is noted before.
            GRecordSet* rs = f->vgTb();
            // AbsolutePosition is 1-based and grid items 0-based, so record 5 becomes item 4; at
            // Bof or Eof no item is reselected.
            const int linha = rs && !rs->Eof() && !rs->Bof() ? rs->AbsolutePosition() - 1 : -1;
            grade->SetRecordSet(rs);
            if (linha >= 0) grade->SelecionaItem(linha);
            Mostra(painel, false);
            Mostra(grade, true);
            Mostra(fundo, true);
            grade->setFocus();
        } else {
            // Leaving grid view unbinds the grid; Reposition and AtualizaPosicao then update the
            // panel's fields and the position bar.
            grade->SetRecordSet(nullptr);
            Mostra(grade, false);
            Mostra(fundo, false);
            Mostra(painel, true);
            f->Reposition(false, false);
            AtualizaPosicao(form);
        }
    } catch (const GErro&) {
    }
    // Runs even after a GErro, so the Browse command's check mark follows the form's flag.
    if (mdiZORV* p = Principal()) p->Acao(CmdBrowse)->setChecked(f->vgEmBrowse());
}

void AjustaGrade(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    GListV* grade = f ? f->grdBrowse() : nullptr;
    if (!grade || !f->vgEmBrowse()) return;
    QWidget* logo = f->picLogotipo();
    // The grid starts right of a visible logo, below picFundo, and fills the rest of the form;
    // nothing moves when the grid already has that width and the form's full height.
    const int esquerda = logo && logo->isVisibleTo(form) ? logo->width() : 0;
    const int largura = form->width() - esquerda, altura = form->height();
    if (grade->height() == altura && grade->width() == largura) return;
    QWidget* fundo = f->picFundo();
    const int topo = fundo ? fundo->height() : 0;
    grade->setGeometry(esquerda, topo, largura, altura - topo);
    if (fundo) {
        fundo->setGeometry(esquerda, 0, largura, topo);
        fundo->update();
    }
}

void AlternaBrowse(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    mdiZORV* p = Principal();
    // Ignored while vgPriVez is set, and for windows that are not forms.
    if (!f || !p || p->vgPriVez()) return;
    f->SetVgEmBrowse(!f->vgEmBrowse());
    AplicaModoGrade(form);
    p->AtualizaBotoes(form, SitVendo);
    if (f->vgAlterar() == -1) form->setFocus();
}

void MenuGrade(QWidget* form, int botao) {
    mdiZORV* p = Principal();
    auto* f = dynamic_cast<FormContract*>(form);
    GListV* grade = f ? f->grdBrowse() : nullptr;
    // Only a right click on the active form's grid shows the menu.
    if (botao != kBotaoDireito || !p || !grade || !form || form != p->FormAtivoWidget()) return;
    const QList<QAction*> entradas = p->MenuPropGrades()->actions();
    entradas.at(GrdApgCol)->setEnabled(!grade->Lista()->ColunasSelecionadas().isEmpty());
    bool comLinhas = false;
    try {
        // Procurar needs a record-type form with at least one row; a GErro while counting leaves
        // it disabled.
        comLinhas = f->vgTipo() == TipoRegistro && f->vgTb() && f->vgTb()->RecordCount() > 0;
    } catch (const GErro&) {
    }
    entradas.at(GrdProcura)->setEnabled(comLinhas);
    entradas.at(GrdConstroi)->setEnabled(ColunasOcultas(*grade) > 0);
    p->MenuPropGrades()->popup(QCursor::pos());
}

void ApagaColunas(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    GListV* grade = f ? f->grdBrowse() : nullptr;
    if (!grade) return;
    if (grade->Lista()->ColunasSelecionadas().isEmpty()) {
        QApplication::beep();
        CaixaMensagem(CarregaResString(kMsgSemColunas), CAIXA_EXCLAMACAO);
        return;
    }
    grade->DeleteCols();
}

void RemontaGrade(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    GListV* grade = f ? f->grdBrowse() : nullptr;
    if (!grade) return;
    GListVLista* lista = grade->Lista();
    for (int c = 1; c <= grade->ColumnCount(); ++c) {
        // Captions containing '~' are skipped, as are columns that are already visible.
        if (grade->ColumnCaption(c).contains(u'~') || lista->ColumnWidth(c) > 0) continue;
        // Back to the width the column was added with, or to its natural width.
        lista->SetColumnWidth(c, -2);
        if (lista->ColumnWidth(c) <= 0) lista->SetColumnWidth(c, -1);
    }
    // Clearing the selection afterwards keeps Apagar colunas disabled in MenuGrade until new
    // columns are picked.
    lista->LimpaColunasSelecionadas();
}

} // namespace zorv
