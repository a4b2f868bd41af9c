// The save of a record form: one transaction over the record and what it generates, lock
// waits, the vanished-row restart, the rollback and the position restore.
#include <QApplication>
#include <QWidget>
#include <functional>

#include "Abridores.h"
#include "ArquivoEmUso.h"
#include "CaixaMensagem.h"
#include "CicloForm.h"
#include "ComandosCadastro.h"
#include "ComandosCadastroInterno.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormContract.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "JanelaGrafico.h"
#include "Recursos.h"
#include "Sessao.h"
#include "cCommonDialog.h"

namespace zorv {

namespace {

constexpr long kErroLinhaNaoAtualizada = -2147217864;
constexpr int kMaxReinicios = 10;
constexpr int kMsgSalvarComo = 60;
// Path/file access error, and the text before the file's name.
constexpr long kErroArquivo = 75;
constexpr int kMsgArquivoNaoGravado = 2672;

// The save's counters and what it keeps between its steps.
struct Salvamento {
    Salvamento(QWidget* w, FormContract* c) : form(w), f(c), transacao(c) {}
    QWidget* form;
    FormContract* f;
    Transacao transacao;
    int reinicios = 0;
    int passo = 0; // 1 row added or in edit, 2 updated, 3 code 2 done, 4 code 25 done
    QVariant marca;
    bool editando = false;

    void Passos() {
        GRecordSet* tb = f->vgTb();
        if (editando) {
            transacao.Passo([&] {
                Responde(f->Executar(ExConcorrencia));
                tb->Edit();
                if (passo == 0) {
                    Responde(f->Executar(ExDesfazGerados));
                    passo = 1;
                }
            });
        } else if (passo == 0) {
            // A new row in the recordset's buffer writes nothing: no savepoint.
            transacao.Passo([&] { tb->AddNew(); }, false);
            passo = 1;
        }
        if (passo < 2) {
            transacao.Passo([&] {
                Responde(f->Executar(ExCamposNoRegistro));
                Responde(f->Executar(ExAntesUpdate));
                tb->Update();
            });
            marca = tb->BookMark();
            passo = 2;
        }
        if (passo < 3) {
            transacao.Passo([&] { Responde(f->Executar(ExGeraDependentes)); });
            passo = 3;
        }
        if (passo < 4) {
            transacao.Passo([&] { Responde(f->Executar(ExConfirmaChave)); });
            passo = 4;
        }
    }

    // A row not found for the update: the recordset is opened again and the steps resume.
    void Reinicia() {
        GRecordSet* tb = f->vgTb();
        if (passo < 3) Ignora([&] { tb->CancelUpdate(); });
        Ignora([&] { tb->CloseRecordset(); });
        AbreRecordsetForm(form, true);
        if (marca.isValid()) Ignora([&] { f->vgTb()->SetBookMark(marca); });
        ++reinicios;
    }

    void Desfaz() {
        GRecordSet* tb = f->vgTb();
        if (tb && passo < 3) Ignora([&] { tb->CancelUpdate(); });
        transacao.Desfaz();
        if (!tb) return;
        Ignora([&] {
            if (marca.isValid()) {
                tb->SetBookMark(marca);
            } else if (tb->RecordCount() > 0) {
                tb->MoveFirst();
                if (!tb->Bof()) tb->MovePrevious();
            }
        });
    }
};

// The keyboard back into the form, to the field it last held, unless the save already left it
// there: a pass through the form would leave that field and enter it anew, asking the field's
// question on leaving and filling it as on a new entry. A save that went through leaves it in
// another document window the person went on to. With the main window not active yet (a message
// just closed, and the desktop gives the window back after this) the field is the one it holds
// the keyboard for.
void TecladoNoForm(QWidget* form, bool salvou = false) {
    QWidget* foco = QApplication::focusWidget();
    if (!foco) foco = form->window()->focusWidget();
    if (foco && (form->isAncestorOf(foco) || (salvou && Abridores::SubJanela(foco)))) return;
    form->setFocus();
}

bool TemLinhaAchada(GRecordSet* tb) {
    return tb && tb->RecordCount() > 0 && !tb->Bof() && !tb->Eof() && !tb->NoMatch();
}

void SalvaGrafico(QWidget* form, FormContract* f) {
    JanelaGrafico* gra = f->gra();
    cCommonDialog dialogo;
    dialogo.CancelError(true);
    dialogo.InitDir(ctx().g_dir_app);
    dialogo.DialogTitle(CarregaResString(kMsgSalvarComo));
    dialogo.Filter(QStringLiteral("Bitmaps (*.bmp)|*.bmp|SVG (*.svg)|*.svg"));
    dialogo.FilterIndex(0);
    dialogo.Flags(8192);
    try {
        dialogo.ShowSave();
    } catch (const GErro&) {
        return;
    }
    QString nome = dialogo.filename();
    const JanelaGrafico::Formato formato = JanelaGrafico::FormatoDoArquivo(
        nome, dialogo.FilterIndex() == 2 ? JanelaGrafico::Svg : JanelaGrafico::Bmp);
    if (gra && gra->GravaArquivo(nome, formato)) return;
    // A picture that was not written is reported: the user must not believe it saved.
    DBox& box = DBox::Instancia();
    box.FunctionName(QStringLiteral("SalvaDados"));
    box.NumErro(kErroArquivo);
    // The chart's writer says which file and why (a file of the live database named as such).
    const QString porque = gra ? gra->ErroGravacao() : QString();
    box.Description = !porque.isEmpty()
                          ? porque
                          : RecusaGravacao(nome).value_or(CarregaResString(kMsgArquivoNaoGravado) + nome);
    box.Origem = QString::number(f->vgFormID()) + QStringLiteral(" - ") + form->windowTitle();
    box.Show();
}

} // namespace

void SalvaDados(QWidget* form, short& coluna) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    const int situacao = f->vgSituacao();
    const int tipo = f->vgTipo();
    if ((situacao == SitVendo || situacao < 0) && tipo != TipoGrafico) {
        if (situacao < 0) Ignora([&] { f->SaveGrids(); });
        return;
    }
    if (tipo == TipoBrowse) {
        if (GListV* g = f->grdBrowse(); g && g->Status() != 1) g->SaveEdit();
        return;
    }
    CursorEspera cursor;
    if (tipo == TipoGrafico) {
        SalvaGrafico(form, f);
        if (!FormAtivo()) AtualizaBotoesForm(nullptr, SitVendo);
        return;
    }

    sessao().g_inicia_alteracao = false;
    Salvamento s(form, f);
    if (TemLinhaAchada(f->vgTb())) s.marca = f->vgTb()->BookMark();

    const QString validacao = f->Executar(ExValida, &coluna);
    if (!validacao.isEmpty()) {
        MostraResposta(validacao, QStringLiteral("SalvaDados"));
        TecladoNoForm(form);
        return;
    }

    s.editando = situacao == SitAlterando;
    const bool incluindo = situacao == SitIncluindo;
    std::optional<Falha> falha;
    try {
        s.transacao.Inicia();
        for (;;) {
            try {
                s.Passos();
                break;
            } catch (const Falha& e) {
                if (e.numero != kErroLinhaNaoAtualizada || s.reinicios >= kMaxReinicios) throw;
                s.Reinicia();
            }
        }
        s.transacao.Confirma();
        if (tipo == TipoParametros && sessao().g_parametros) sessao().g_parametros->Requery();
    } catch (const Falha& e) {
        falha = e;
    }

    if (falha) {
        if (s.transacao.Aberta()) s.Desfaz();
        if (!f->vgEmBrowse()) Ignora([&] { FocaPrimeiroCampo(form); });
        MostraFalha(*falha, QStringLiteral("SalvaDados"));
        if (DBox::Instancia().Fatal) CancelaAlteracoes(form);
        TecladoNoForm(form);
        if (!FormAtivo()) AtualizaBotoesForm(nullptr, SitVendo);
        return;
    }

    Ignora([&] { f->Executar(ExAposCommit); });
    if (incluindo) f->SetVgAlterar(f->vgUltAlterar());
    Ignora([&] { RemontaForm(form); });
    f->SetVgSituacao(SitVendo);
    if (f->vgTemBrowse() && f->vgEmBrowse())
        if (GListV* g = f->grdBrowse()) Ignora([&] { g->CancelEdit(); });
    Ignora([&] { f->Reposition(s.editando, s.editando); });
    Ignora([&] { AtualizaPosicao(form); });
    if (!f->vgEmBrowse()) {
        AtualizaBotoesForm(form, SitVendo);
        // However the save was started: the toolbar's button left the keyboard on the toolbar.
        TecladoNoForm(form, true);
    } else if (GListV* g = f->grdBrowse()) {
        g->setFocus();
    }
    if (!FormAtivo()) AtualizaBotoesForm(nullptr, SitVendo);
}

} // namespace zorv
