/*
 * Moves the active form's recordset and keeps the toolbar's position bar and order selector in
 * step with it. Navega and MudaPosicao switch off g_inicia_alteracao while they move and pull the
 * recordset back inside its ends. They then call Reposition and AtualizaPosicao.
 * g_atualizando_posicao keeps the value AtualizaPosicao writes from being taken by MudaPosicao as
 * a move. FiltraRegistros reopens the recordset after a filter. CarregaOrdens fills the order
 * selector and the pipe-separated ctx().g_lista_ordens side by side, so selector entry n and list
 * item n describe the same order; OrdemDaEntrada reads that list back.
 */
#include "NavegacaoForm.h"
#include "ComandosCadastroInterno.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>

#include "Ampulheta.h"
#include "BarraFerramentas.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormContract.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GIndex.h"
#include "GIndexes.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "GTables.h"
#include "Recursos.h"
#include "SeletorOrdem.h"
#include "Sessao.h"
#include "VidaForm.h"
#include "frmBrowse.h"
#include "frmFiltra.h"
#include "mdiZORV.h"

namespace zorv {

namespace {

constexpr int kMsgFiltroFalhou = 76;
constexpr int kTextoOrdemPropria = 140;

// Set only while AtualizaPosicao writes the bar, so MudaPosicao ignores any value change that
// write triggers.
bool g_atualizando_posicao = false;
// The bar's last value, from which MudaPosicao measures how far the new value moved.
int g_ultimo_valor_posicao = 0;

void ArmaAlteracao(bool valor) {
    sessao().g_inicia_alteracao = valor;
}

QScrollBar* BarraPosicao() {
    mdiZORV* p = Principal();
    return p ? p->Barra()->Navegacao() : nullptr;
}

// Past the end goes to the last record, before the start to the first.
void VoltaParaDentro(GRecordSet& rs) {
    IgnoraErro([&] {
        if (rs.Eof())
            rs.MoveLast();
        else if (rs.Bof())
            rs.MoveFirst();
    });
}

// Codes are 0 first, 1 previous, 2 next, 3 last, and 4 previous, falling back to first on a GErro;
// other codes do nothing. In grid view the grid's selection moves instead of the recordset.
void Move(FormContract& f, GRecordSet* rs, int codigo) {
    GListV* grade = f.vgEmBrowse() ? f.grdBrowse() : nullptr;
    switch (codigo) {
    case 0:
        grade ? grade->SelectFirstItem() : rs->MoveFirst();
        break;
    case 1:
        grade ? grade->SelectPreviousItem() : rs->MovePrevious();
        break;
    case 2:
        grade ? grade->SelectNextItem() : rs->MoveNext();
        break;
    case 3:
        grade ? grade->SelectLastItem() : rs->MoveLast();
        break;
    case 4:
        try {
            grade ? grade->SelectPreviousItem() : rs->MovePrevious();
        } catch (const GErro&) {
            grade ? grade->SelectFirstItem() : rs->MoveFirst();
        }
        break;
    default:
        break;
    }
}

QStringList EntradasOrdens() {
    return ctx().g_lista_ordens.split(u'|');
}

} // namespace

mdiZORV* Principal() {
    return dynamic_cast<mdiZORV*>(ctx().shell);
}

void Navega(QWidget* form, int codigo) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    Ampulheta ampulheta;
    ArmaAlteracao(false);
    if (GRecordSet* rs = f->vgTb()) {
        IgnoraErro([&] { Move(*f, rs, codigo); });
        // Runs even when the move threw, so a MoveNext past the last record lands back on it.
        VoltaParaDentro(*rs);
    }
    IgnoraErro([&] { f->Reposition(true, false); });
    AtualizaPosicao(form);
    ArmaAlteracao(true);
}

void AtualizaPosicao(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    QScrollBar* barra = BarraPosicao();
    GRecordSet* rs = f ? f->vgTb() : nullptr;
    if (!barra || !rs) return;
    g_atualizando_posicao = true;
    int valor = 0;
    try {
        if (rs->Eof()) {
            valor = 100;
        } else if (!rs->Bof()) {
            const qint64 total = rs->RecordCount();
            // Example: record 3 of 5 gives (3-1)*100/4 = 50. A single record leaves 0, and Eof
            // gives 100.
            if (total > 1) valor = int((qint64(rs->AbsolutePosition()) - 1) * 100 / (total - 1));
        }
    } catch (const GErro&) {
    }
    valor = std::clamp(valor, 0, 100);
    barra->setValue(valor);
    g_ultimo_valor_posicao = valor;
    g_atualizando_posicao = false;
}

void MudaPosicao(int valor) {
    if (g_atualizando_posicao) return;
    const int anterior = g_ultimo_valor_posicao;
    g_ultimo_valor_posicao = valor;
    mdiZORV* p = Principal();
    QWidget* form = p ? p->FormAtivoWidget() : nullptr;
    auto* f = dynamic_cast<FormContract*>(form);
    GRecordSet* rs = f ? f->vgTb() : nullptr;
    if (!rs) return;
    Ampulheta ampulheta;
    ArmaAlteracao(false);
    const int passo = valor - anterior;
    IgnoraErro([&] {
        // A change of exactly 1 or 10 moves relative to the current record, e.g. from 40 to 41 is
        // Move(1); any other change is measured from the first record.
        if (std::abs(passo) == 1 || std::abs(passo) == 10) {
            rs->Move(passo);
        } else {
            rs->MoveFirst();
            // Halves round to even, as the old runtime rounded.
            const double alvo = std::nearbyint(double(rs->RecordCount() - 1) * valor / 100.0);
            if (alvo > 0) rs->Move(qint32(alvo));
        }
    });
    VoltaParaDentro(*rs);
    ArmaAlteracao(true);
    IgnoraErro([&] { f->Reposition(false, false); });
    AtualizaPosicao(form);
}

void FiltraRegistros(QWidget* form, bool abreNaOrdem, int vgOq) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    ArmaAlteracao(false);
    auto* browse = dynamic_cast<frmBrowse*>(form);
    try {
        GRecordSet* rs = browse ? browse->grdBrowse()->RecordSet() : f->vgTb();
        // vgOq 1 reopens without asking, and 0 asks frmFiltra whether the filter changed. Any
        // other value only refreshes the buttons and the order selection.
        bool mudou = vgOq == 1;
        if (vgOq == 0) mudou = frmFiltra::Filtra(f, rs, abreNaOrdem ? 1 : 0);
        if (mudou) {
            Ampulheta ampulheta;
            if (browse) {
                browse->AbreRecordsetForm();
            } else {
                AbreRecordsetForm(form, true);
                // A record form in grid view reopens its grid with the form's statement, last
                // filter and last order; otherwise a record form only redraws its panel.
                if (f->vgTipo() == TipoRegistro && f->vgEmBrowse() && f->grdBrowse())
                    f->grdBrowse()->OpenRecordSet(f->vgSQL(), 1, false, f->vgUltimoFiltro(),
                                                  f->vgUltimaOrdem());
                else if (f->vgTipo() == TipoRegistro)
                    f->Reposition(false, false);
            }
        }
        AtualizaBotoesForm(form, SitVendo);
        if (mdiZORV* p = Principal(); p && f->vgTipo() == TipoRegistro) p->SelecionaOrdem(f->vgIndEmUso());
    } catch (const GErro& e) {
        // A results window whose statement no longer reads shows no rows, rather than rows its
        // grid can no longer reach (before the box, which lets the window paint).
        if (browse && browse->grdBrowse()->RecordSet() && browse->grdBrowse()->RecordSet()->state() == 0)
            IgnoraErro([&] { browse->grdBrowse()->CloseRecordset(); });
        QApplication::beep();
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(e.Numero());
        caixa.Mensagem = CarregaResString(kMsgFiltroFalhou);
        caixa.Show();
    }
    // Reached both after success and after a caught GErro, so change tracking is armed again.
    ArmaAlteracao(true);
}

void CarregaOrdens(QWidget* form) {
    mdiZORV* p = Principal();
    auto* f = dynamic_cast<FormContract*>(form);
    if (!p) return;
    SeletorOrdem* seletor = p->Barra()->Seletor();
    seletor->Clear();
    const QString propria = CarregaResString(kTextoOrdemPropria);
    // Entry 0 is the form's own order; from here each selector entry gets a matching item in
    // g_lista_ordens.
    ctx().g_lista_ordens = propria;
    seletor->AddItem(propria);
    int indices = 0;
    GRecordSet* rs = f ? f->vgTb() : nullptr;
    if (f && f->vgTipo() == TipoRegistro) {
        GDataBase* banco = rs && rs->DataBase() ? rs->DataBase() : BancoAplicacao();
        const GTable* t = banco ? banco->Tables().Item(f->vgIdentTab()) : nullptr;
        if (t) {
            for (const GIndex* i : t->Indexes()) {
                // Hidden indexes get no entry, which is why EntradaDoIndice counts only the
                // visible ones.
                if (i->Hidden()) continue;
                QStringList colunas;
                for (const GColumn* c : i->Columns())
                    colunas << c->Name() + (c->Descending() ? QStringLiteral(" DESC") : QString());
                seletor->AddItem(i->Title().isEmpty() ? i->Name() : i->Title());
                // Each index adds its column list in selector order, e.g. "Nome, Data DESC".
                ctx().g_lista_ordens += u'|' + colunas.join(QStringLiteral(", "));
                ++indices;
            }
        }
    }
    // Before the first opening the saved orders are checked against the table's columns read
    // from a recordset that fetches no row.
    GRecordSet colunas;
    if ((!rs || !rs->Table()) && f && !f->vgIdentTab().isEmpty()) {
        colunas.SetSource(f->vgIdentTab());
        colunas.SetWhere(QStringLiteral("1 = 0"));
        rs = &colunas;
    }
    if (f) frmFiltra::EncheLista(nullptr, f, 1, false, rs);
    const QString ultima = frmFiltra::OrdemTroca;
    // The last order frmFiltra chose (OrdemTroca) is added as an extra ">> " entry only when the
    // selector holds just the own order and the indexes; it then becomes the order in use.
    if (f && !ultima.isEmpty() && seletor->ListCount() == indices + 1) {
        seletor->AddItem(QStringLiteral(">> ") + ultima);
        ctx().g_lista_ordens += u'|' + ultima;
        f->SetVgIndEmUso(short(seletor->ListCount() - 1));
    }
    // A selector holding only the own order is disabled.
    seletor->SetEnabled(seletor->ListCount() > 1);
}

void PreencheOrdens(QWidget* form) {
    mdiZORV* p = Principal();
    if (!p) return;
    SeletorOrdem* seletor = p->Barra()->Seletor();
    // The enabled state is read before clearing. A disabled selector, or a window that is not a
    // form, is left empty, with an empty list of orders.
    const bool habilitado = seletor->Campo()->isEnabled();
    seletor->Clear();
    ctx().g_lista_ordens.clear();
    auto* f = dynamic_cast<FormContract*>(form);
    if (!habilitado || !f) return;
    CarregaOrdens(form);
    // An order index beyond the reloaded entries falls back to 0, the own order.
    if (f->vgIndEmUso() > seletor->ListCount() - 1) f->SetVgIndEmUso(0);
    p->SelecionaOrdem(f->vgIndEmUso());
}

QString OrdemDaEntrada(int entrada, const QString& ordemInicial) {
    // Entry 0 gives the caller's initial order rather than the list's own text, and entry 2 gives
    // the second index's columns, without any leading '*'. Out-of-range entries give an empty
    // string.
    if (entrada == 0) return ordemInicial.trimmed();
    const QStringList entradas = EntradasOrdens();
    if (entrada < 0 || entrada >= entradas.size()) return {};
    const QString e = entradas.at(entrada).trimmed();
    return e.startsWith(u'*') ? e.mid(1) : e;
}

} // namespace zorv
