/*
 * Re-reads the records shown by the other open MDI forms so they show data changed elsewhere.
 * RemontaForm goes over every open form but the one given, skipping those with characteristic 0,
 * graphic ones and those not in viewing state; it re-reads each and drops that form's errors.
 * RefreshForms repositions the record forms other than the active one, refreshes their browse grid
 * when in browse, and navigates with code 4 when their row is gone. Browse-type forms only have
 * their grid refreshed.
 */
#include <QApplication>
#include <QMdiSubWindow>

#include "FormContract.h"
#include "GAreaMDI.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "NavegacaoForm.h"
#include "VidaForm.h"
#include "frmBrowse.h"
#include "Sessao.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

constexpr long kRegistroExcluido = 3167;
constexpr long kLinhaSumiu = -2147217885;
// As the grid's own re-positioning: a row deleted again and again is given up after three.
constexpr int kTentativasRemonta = 3;

bool RegistroExcluido(const GErro& e) { return e.Numero() == kRegistroExcluido || e.Numero() == kLinhaSumiu; }

QList<QWidget*> FormsAbertos() {
    QList<QWidget*> r;
    if (mdiZORV* p = Principal())
        for (QMdiSubWindow* sub : p->AreaMDI()->subWindowList())
            if (sub->widget()) r << sub->widget();
    return r;
}

// Re-reads the current row (setting the bookmark to itself) and shows it.
void ReleLinha(FormContract& f, GRecordSet& rs) {
    // At BOF or EOF there is no current row to re-read, so the first one is taken.
    if (rs.Bof() || rs.Eof()) rs.MoveFirst();
    rs.SetBookMark(rs.BookMark());
    rs.Resync();
    if (f.vgCaracteristica() == CaracRegistro) f.Reposition(false, false);
}

void RemontaUm(FormContract& f) {
    if (f.vgTipo() == TipoBrowse) {
        if (GListV* g = f.grdBrowse()) g->Refresh();
        return;
    }
    GRecordSet* rs = f.vgTb();
    if (!rs) return;
    // An empty recordset has no row to re-read, so it is queried again before repositioning.
    if (rs->RecordCount() == 0) {
        rs->Requery();
        f.Reposition(false, false);
        return;
    }
    // A deleted row steps back one row, or to the first, and tries again; with three tries,
    // failures at attempts 0, 1 and 2 rethrow on the last (2 + 1 >= 3).
    for (int tentativa = 0;; ++tentativa) {
        try {
            ReleLinha(f, *rs);
            return;
        } catch (const GErro& e) {
            if (!RegistroExcluido(e) || tentativa + 1 >= kTentativasRemonta) throw;
        }
        try {
            rs->MovePrevious();
            if (rs->Bof()) rs->MoveFirst();
        } catch (const GErro&) {
            rs->MoveFirst();
        }
    }
}

} // namespace

void RemontaForm(QWidget* form) {
    // The flag is put back after the pass, so re-reading other forms leaves it as it was.
    const bool armada = sessao().g_inicia_alteracao;
    for (QWidget* w : FormsAbertos()) {
        auto* f = dynamic_cast<FormContract*>(w);
        if (!f || w == form || f->vgCaracteristica() == 0 || f->vgCaracteristica() == CaracGrafico ||
            f->vgSituacao() != SitVendo)
            continue;
        try {
            RemontaUm(*f);
        } catch (const GErro&) {
        }
    }
    sessao().g_inicia_alteracao = armada;
}

void RefreshForms() {
    // Static guard: a call made while a pass is running returns at once, as does one made while
    // the main window is busy.
    static bool rodando = false;
    mdiZORV* p = Principal();
    if (rodando || !p || p->Ocupado()) return;
    rodando = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ContaFormsAbertos() >= 1) {
        QWidget* ativo = p->FormAtivoWidget();
        for (QWidget* w : FormsAbertos()) {
            auto* f = dynamic_cast<FormContract*>(w);
            if (!f || w == ativo || f->vgTipo() != TipoRegistro || f->vgCaracteristica() != CaracRegistro ||
                f->vgSituacao() != SitVendo || f->vgPriVez())
                continue;
            try {
                f->Reposition(false, false);
                if (f->vgEmBrowse() && f->grdBrowse()) f->grdBrowse()->Refresh();
            } catch (const GErro& e) {
                if (RegistroExcluido(e)) Navega(w, 4);
            }
        }
    }
    QApplication::restoreOverrideCursor();
    rodando = false;
}

} // namespace zorv
