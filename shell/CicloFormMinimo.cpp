/*
 * Implements the record forms' life-cycle routines through the FormContract interface; most of
 * them do nothing when the widget is not a contract. Opening a form sets it to viewing and builds
 * its recordset. Navigation moves the recordset and repositions the form, leaving a form asks
 * whether to save, discard or stay, and closing drops the recordset. The session flag
 * g_inicia_alteracao is switched off around moves and reopenings, so that the fields the form
 * refills do not start an edit through IniciaAlteracao.
 */
#include "CicloForm.h"

#include <QApplication>
#include <QWidget>

#include "CaixaMensagem.h"
#include "ComandosCadastro.h"
#include "Contexto.h"
#include "FormContract.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "ServicosShell.h"
#include "Sessao.h"

namespace zorv {

namespace {

FormContract* Contrato(QWidget* form) {
    return dynamic_cast<FormContract*>(form);
}

QWidget* FormAtivoWidget() {
    return dynamic_cast<QWidget*>(FormAtivo());
}

} // namespace

void AjustaForm(QWidget*) {}

void IniciaFormCadastro(QWidget* form) {
    FormContract* f = Contrato(form);
    if (!f) return;
    f->SetVgSituacao(SitVendo);
    AbreRecordsetForm(form, true);
}

void AbreRecordsetForm(QWidget* form, bool atualizaPosicao) {
    FormContract* f = Contrato(form);
    if (!f) return;
    // The flag is saved and cleared so that reloading the record is not taken as the user's first
    // change; it is restored at the end.
    const bool inicia = sessao().g_inicia_alteracao;
    sessao().g_inicia_alteracao = false;
    // Joins two optional parts. With both present, filters a and b give "(a) And (b)" and orders
    // give "a,b"; when one part is empty, the other is returned unchanged.
    const auto junta = [](const QString& a, const QString& b, const QString& sep) {
        if (!a.isEmpty() && !b.isEmpty())
            return sep == QLatin1String(",") ? a + sep + b : u'(' + a + sep + b + u')';
        return a.isEmpty() ? b : a;
    };
    const QString condicao = junta(f->vgFiltroInicial(), f->vgUltimoFiltro(), QStringLiteral(") And ("));
    const QString ordem = junta(f->vgOrdemInicial(), f->vgUltimaOrdem(), QStringLiteral(","));
    GRecordSet* velho = f->vgTb();
    bool tinhaLinha = false;
    try {
        // Only a form that stood on a real row is brought back to it. Any error while reading the
        // old recordset counts as having no row.
        tinhaLinha =
            velho && !velho->Source().isEmpty() && !velho->Bof() && !velho->Eof() && velho->RecordCount() > 0;
    } catch (const std::exception&) {
    }
    auto tb = std::make_unique<GRecordSet>();
    tb->SetExternalOrderBy(ordem);
    tb->SetWhere(condicao);
    tb->SetSource(f->vgIdentTab());
    tb->OpenRecordSet();
    if (!condicao.isEmpty() || !ordem.isEmpty())
        if (tb->RecordCount() > 0) {
            tb->MoveLast();
            tb->MoveFirst();
        }
    f->SetVgTb(std::move(tb));
    // The form is resynchronised and repositioned on the new recordset. If that fails, it stays on
    // whatever row the new recordset opened on.
    if (tinhaLinha) {
        try {
            f->SincronizaTabela();
            f->Reposition();
        } catch (const std::exception&) {
        }
    }
    if (atualizaPosicao) AtualizaPosicao(form);
    f->SetVgSQL(f->vgIdentTab());
    sessao().g_inicia_alteracao = inicia;
}

void AtualizaForm(QWidget* form) {
    FormContract* f = Contrato(form);
    // Only the active form updates the toolbar and position bar; forms in the background are left
    // as they are.
    if (f && form == FormAtivoWidget()) {
        AtualizaBotoesForm(form, f->vgSituacao());
        AtualizaPosicao(form);
    }
}

void DimensionaForm(QWidget*) {}

void IniciaAlteracao(QWidget* form) {
    FormContract* f = Contrato(form);
    // Acts once per move. The first change clears the flag, so later keystrokes do not come back
    // here until Navega, or AtualizaBotoesForm returning to viewing without a shell, sets it
    // again.
    if (!f || !sessao().g_inicia_alteracao) return;
    sessao().g_inicia_alteracao = false;
    AtualizaBotoesForm(form, f->vgSituacao() == SitIncluindo ? SitIncluindo : SitAlterando);
}

bool ConfirmaSaida(QWidget* form) {
    FormContract* f = Contrato(form);
    // A form that is only viewing closes without a question, since false lets it close.
    if (!f || f->vgSituacao() == SitVendo) return false;
    form->setFocus();
    const int r = CaixaMensagem(CarregaResString(1001), CAIXA_SIM_NAO_CANCELA | CAIXA_PERGUNTA,
                                CarregaResString(1000) + form->windowTitle());
    if (r == RESPOSTA_SIM) {
        short coluna = 0;
        SalvaDados(form, coluna);
        // After Yes, the form stays open only if the save left it out of viewing.
        return f->vgSituacao() != SitVendo;
    }
    if (r == RESPOSTA_NAO) {
        CancelaAlteracoes(form);
        return false;
    }
    // Cancel, and any answer other than Yes or No, keeps the form open.
    return true;
}

void FinalizaForm(QWidget* form) {
    FormContract* f = Contrato(form);
    if (!f) return;
    f->SetVgSituacao(SitVendo);
    // CaracOutro forms keep both their SQL and their recordset. Graph forms clear a filtered SQL
    // but keep their recordset.
    if (f->vgCaracteristica() == CaracOutro) return;
    if (f->vgTemFiltro()) f->SetVgSQL({});
    if (f->vgCaracteristica() == CaracGrafico) return;
    if (GRecordSet* tb = f->vgTb()) tb->CloseRecordset();
    f->SetVgTb(nullptr);
}

void FocaPrimeiroCampo(QWidget* form) {
    if (!form) return;
    // Walks the focus chain from the form and stops when it returns there. It takes the first
    // descendant that is visible, enabled and reachable by Tab, skipping grids and anything inside
    // one.
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || qobject_cast<GListV*>(w)) continue;
        bool dentroDeGrade = false;
        for (QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
            if (qobject_cast<GListV*>(p)) dentroDeGrade = true;
        if (dentroDeGrade || !w->isVisibleTo(form) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        w->setFocus();
        return;
    }
}

void Navega(QWidget* form, int codigo) {
    FormContract* f = Contrato(form);
    GRecordSet* tb = f ? f->vgTb() : nullptr;
    // The flag is cleared during the move so that refilled fields do not start an edit. Setting it
    // again at the end makes the next change after the move start one.
    sessao().g_inicia_alteracao = false;
    if (tb) {
        try {
            switch (codigo) {
            case 0:
                tb->MoveFirst();
                break;
            case 1:
                tb->MovePrevious();
                break;
            case 2:
                tb->MoveNext();
                break;
            case 3:
                tb->MoveLast();
                break;
            default:
                // Code 4, used after a delete, tries the previous row and falls back to the first
                // when that move throws.
                try {
                    tb->MovePrevious();
                } catch (const std::exception&) {
                    tb->MoveFirst();
                }
            }
            // A move past either end leaves the cursor at EOF or BOF, so it is pulled back to the
            // last or first row. For example, moving next on the last row stays on it.
            if (tb->Eof())
                tb->MoveLast();
            else if (tb->Bof())
                tb->MoveFirst();
        } catch (const std::exception&) {
        }
    }
    if (f) {
        try {
            // The form repositions even without a recordset, and any error here is ignored.
            f->Reposition(true);
        } catch (const std::exception&) {
        }
    }
    AtualizaPosicao(form);
    sessao().g_inicia_alteracao = true;
}

void AtualizaPosicao(QWidget*) {}

void RemontaForm(QWidget*) {}

void MenuGrade(QWidget*, int) {}

} // namespace zorv
