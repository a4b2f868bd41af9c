/*
 * Implements the delete, insert and cancel commands, the discard question and the transaction
 * helper they share. Errors travel as Falha. Responde turns a non-empty form answer into one, and
 * Transacao::ComEspera turns database and standard errors into one, retrying while DBox reports a
 * lock. A Transacao uses the application connection when there is one and otherwise the database
 * of the form's recordset. Inicia, Passo and Confirma run in that order, and Desfaz rolls back
 * only a transaction that Inicia opened. RegistraRotinasCadastro then makes these commands
 * available to forms by name through RegistroForms.
 */
#include "ComandosCadastro.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "CaixaMensagem.h"
#include "CicloForm.h"
#include "ComandosCadastroInterno.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormContract.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "ServicosShell.h"
#include "Sessao.h"

namespace zorv {

namespace {

constexpr int kMaxEsperas = 10;
constexpr double kSegundosEspera = 3;
constexpr int kMsgConfirmaExclusao = 50;
constexpr int kMsgExclusaoFalhou = 123;
constexpr int kPerguntaDescarte = 1002;
constexpr long kErroRegistroExcluido = 3167;
constexpr long kErroLinhaExcluida = -2147217885;

Falha FalhaDoErro(const GErro& e) {
    return {e.Origem(), e.Numero(), e.Descricao()};
}

} // namespace

// An empty answer means success. Any other answer is split into origin, number and description and
// thrown as Falha, which ends the step that called it.
void Responde(const QString& resposta) {
    if (resposta.isEmpty()) return;
    const RespostaExecutar r = DivideResposta(resposta);
    throw Falha{r.origem, r.numero, r.descricao};
}

// Runs cleanup whose own failure must not replace the error already being handled, so every
// exception is swallowed.
void Ignora(const std::function<void()>& trabalho) noexcept {
    try {
        trabalho();
    } catch (...) {
    }
}

// The application connection takes precedence. The form's database is used only when there is no
// connection, and with neither, Begin, Commit and Rollback do nothing.
Transacao::Transacao(FormContract* form) {
    conexao_ = ConexaoAplicacao();
    if (!conexao_ && form && form->vgTb()) banco_ = form->vgTb()->DataBase();
}

void Transacao::Begin() {
    if (conexao_)
        conexao_->BeginTrans();
    else if (banco_)
        banco_->BeginTrans();
}
void Transacao::Commit() {
    if (conexao_)
        conexao_->CommitTrans();
    else if (banco_)
        banco_->CommitTrans();
}
void Transacao::Rollback() {
    if (conexao_)
        conexao_->RollBackTrans();
    else if (banco_)
        banco_->RollBackTrans();
}

// With aninhado, the work runs inside its own begin and commit pair. nivel marks a level that was
// begun and not yet committed, so only a failure between the two rolls it back.
void Transacao::ComEspera(const std::function<void()>& trabalho, bool aninhado) {
    for (;;) {
        bool nivel = false;
        try {
            if (aninhado) {
                Begin();
                nivel = true;
            }
            trabalho();
            if (aninhado) {
                nivel = false;
                Commit();
            }
            return;
        } catch (const Falha&) {
            // A Falha is already in the form shown to the user, so it passes on unchanged after
            // the rollback.
            if (nivel) Ignora([this] { Rollback(); });
            throw;
        } catch (const GErro& e) {
            if (nivel) Ignora([this] { Rollback(); });
            DBox& caixa = DBox::Instancia();
            caixa.NumErro(e.Numero());
            // DBox classifies the number, and only a lock is retried. tentativas_ is not reset in
            // ComEspera, so the limit of kMaxEsperas waits covers every step of the same
            // Transacao.
            if (!caixa.Bloqueado || ++tentativas_ > kMaxEsperas) throw FalhaDoErro(e);
        } catch (const std::exception& e) {
            if (nivel) Ignora([this] { Rollback(); });
            throw Falha{QStringLiteral("ZORV"), -1, QString::fromUtf8(e.what())};
        }
        // A lock: wait with the commands blocked, the window still live.
        ServicosShell* shell = ctx().shell;
        if (shell) shell->DefineOcupado(true);
        // After the wait the loop runs the whole work again, including its own Begin when the step
        // is nested.
        Espera(kSegundosEspera);
        if (shell) shell->DefineOcupado(false);
    }
}

void Transacao::Inicia() {
    // Begin also runs under the lock-retry loop. aberta_ is set only after Begin succeeds, so
    // Desfaz does nothing when the start fails.
    ComEspera([this] { Begin(); }, false);
    aberta_ = true;
}

void Transacao::Passo(const std::function<void()>& trabalho, bool comPonto) {
    ComEspera(trabalho, comPonto);
}

void Transacao::Confirma() {
    ComEspera([this] { Commit(); }, false);
    // aberta_ is cleared only after a successful commit. A failed commit therefore leaves Desfaz
    // free to roll back.
    aberta_ = false;
}

void Transacao::Desfaz() noexcept {
    if (!aberta_) return;
    aberta_ = false;
    Ignora([this] { Rollback(); });
}

void MostraResposta(const QString& resposta, const QString& funcao) {
    const RespostaExecutar r = DivideResposta(resposta);
    // An answer that does not have three parts is shown as plain text with a beep. A three-part
    // answer goes through the error box.
    if (!r.triplo) {
        QApplication::beep();
        CaixaMensagem(resposta, CAIXA_PARE, ctx().g_titulo);
        return;
    }
    MostraFalha({r.origem, r.numero, r.descricao}, funcao);
}

void MostraFalha(const Falha& falha, const QString& funcao, const QString& mensagem) {
    DBox& caixa = DBox::Instancia();
    caixa.FunctionName(funcao);
    caixa.NumErro(falha.numero);
    caixa.Mensagem = mensagem;
    caixa.Description = falha.descricao;
    caixa.Origem = falha.origem;
    caixa.Fatal = false;
    caixa.Show();
}

CursorEspera::CursorEspera() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
CursorEspera::~CursorEspera() {
    QApplication::restoreOverrideCursor();
}

void AtualizaBotoesForm(QWidget* form, int situacao) {
    // When a shell exists, it owns the toolbar and form state, and a null form stands for the main
    // window.
    if (ctx().shell) {
        ctx().shell->AtualizaBotoes(form ? form : ctx().shell->JanelaPrincipal(), situacao);
        return;
    }
    // Without a shell, the flag is on only while viewing, so the first change after returning to
    // viewing starts an edit.
    sessao().g_inicia_alteracao = situacao == SitVendo;
    if (auto* f = dynamic_cast<FormContract*>(form)) {
        f->SetVgSituacao(situacao);
        // Record and parameter forms then lock or unlock their fields for the new situation.
        if (f->vgTipo() == TipoRegistro || f->vgTipo() == TipoParametros) f->Executar(ExBloqueiaCampos);
    }
}

void CancelaAlteracoes(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    try {
        // The Alterar mode saved by IncluiRegistro is restored first, whichever path follows.
        f->SetVgAlterar(f->vgUltAlterar());
        const int situacao = f->vgSituacao();
        // A negative situation is a grid state. While viewing or in a grid state, only a grid's
        // edit is cancelled.
        if (situacao == SitVendo || situacao < 0) {
            // The form's active control, which the panel's toggle below takes the keyboard from;
            // the form's own record of it holds while a question box had the keyboard.
            const QPointer<GListV> grade = GListV::DoControle(form->focusWidget());
            if (QWidget* painel = f->Painel0()) {
                painel->setEnabled(false);
                painel->setEnabled(true);
            }
            if (situacao < 0) f->SetVgSituacao(SitCancelandoGrade);
            Ignora([&] {
                f->Grid_LostFocus(grade ? grade->Index() : -1);
                if (grade) grade->CancelEdit();
            });
            return;
        }
        if (f->vgTipo() == TipoBrowse) {
            if (GListV* g = f->grdBrowse(); g && g->Status() != 1) g->CancelEdit();
            return;
        }
        f->Executar(ExDevolveChave);
        // A record form in its grid view cancels through the grid. Otherwise the form returns to
        // viewing and the toolbar follows.
        if (f->vgCaracteristica() == CaracRegistro && f->vgEmBrowse() && f->grdBrowse()) {
            f->grdBrowse()->CancelEdit();
        } else {
            f->SetVgSituacao(SitVendo);
            AtualizaBotoesForm(form, SitVendo);
        }
        f->Reposition();
        if (f->vgAlterar() == kVerdadeiro) form->setFocus();
    } catch (...) {
        if (!FormAtivo())
            AtualizaBotoesForm(nullptr, SitVendo);
        else
            Navega(dynamic_cast<QWidget*>(FormAtivo()), 4);
    }
}

bool ConfirmaDescarte(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return true;
    const int situacao = f->vgSituacao();
    // Only an insert, an edit or a grid state asks the question. No is the default button, and any
    // other answer confirms the discard.
    if (situacao != SitIncluindo && situacao != SitAlterando && situacao >= 0) return true;
    return CaixaMensagem(CarregaResString(kPerguntaDescarte),
                         CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO,
                         ctx().g_titulo) != RESPOSTA_NAO;
}

void IncluiRegistro(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    try {
        sessao().g_inicia_alteracao = false;
        // The current mode is kept in vgUltAlterar so that CancelaAlteracoes can restore it, and
        // the new record is made editable.
        f->SetVgUltAlterar(f->vgAlterar());
        f->SetVgAlterar(kVerdadeiro);
        AtualizaBotoesForm(form, SitIncluindo);
        f->Executar(ExNovoRegistro);
        f->Reposition();
        FocaPrimeiroCampo(form);
    } catch (...) {
        // When a form is still active, a failure leaves its state as it was.
        if (!FormAtivo()) AtualizaBotoesForm(nullptr, SitVendo);
    }
}

bool ExcluiRegistro(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || !f->vgTemExclusao()) return false;
    const bool emGrade = f->vgCaracteristica() == CaracRegistro && f->vgEmBrowse();

    GListV* grade = GListV::DoControle(QApplication::focusWidget(), form);
    // A detail grid of the form that has selected rows deletes those rows itself. The record
    // stays, and false is returned.
    if (grade && grade != f->grdBrowse() && f->Grid().contains(grade) && grade->SelectedRowsCount() > 0) {
        QApplication::beep();
        grade->DeleteRecords();
        return false;
    }

    bool excluiu = false;
    QApplication::beep();
    // In the grid view no question is shown, and the delete goes ahead as confirmed.
    const bool confirmado = emGrade || CaixaMensagem(CarregaResString(kMsgConfirmaExclusao),
                                                     CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO,
                                                     ctx().g_titulo) == RESPOSTA_SIM;
    if (confirmado) {
        sessao().g_inicia_alteracao = false;
        CursorEspera cursor;
        f->SetVgSituacao(SitExcluindo);
        GRecordSet* tb = f->vgTb();
        QVariant marca;
        Transacao transacao(f);
        try {
            transacao.Inicia();
            // The bookmark is taken after the transaction opens, so that a failed delete can
            // return to the same row.
            if (tb) marca = tb->BookMark();
            // A non-empty answer from the form ends the step before Delete. A lock makes ComEspera
            // run both calls again.
            transacao.Passo([&] {
                Responde(f->Executar(ExDesfazGeradosExclusao));
                tb->Delete();
            });
            transacao.Confirma();
            excluiu = true;
            if (!emGrade) {
                f->SetVgSituacao(SitVendo);
                Navega(form, 4);
            }
        } catch (const Falha& falha) {
            if (tb) Ignora([&] { tb->CancelUpdate(); });
            transacao.Desfaz();
            const bool foiExcluido =
                falha.numero == kErroRegistroExcluido || falha.numero == kErroLinhaExcluida;
            // If the row was already gone, a record form moves off it. Otherwise the cursor
            // returns to the bookmarked row.
            if (!emGrade && f->vgCaracteristica() == CaracRegistro && foiExcluido) {
                Ignora([&] { Navega(form, 4); });
            } else if (tb && marca.isValid()) {
                Ignora([&] { tb->SetBookMark(marca); });
            }
            MostraFalha(falha, QStringLiteral("ExcluiRegistro"), CarregaResString(kMsgExclusaoFalhou));
        }
    }
    // In the grid view, the form's refresh, focus and toolbar are left to the grid.
    if (!emGrade) {
        Ignora([&] { RemontaForm(form); });
        if (f->vgAlterar() == kVerdadeiro) form->setFocus();
        AtualizaBotoesForm(form, SitVendo);
    }
    return excluiu;
}

void RegistraRotinasCadastro() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraRotina(QStringLiteral("SalvaDados"), [](QWidget* form, const QVariantList& args) {
        // The column arrives in the first argument and is returned as the result, since SalvaDados
        // can change it. A missing argument reads as 0.
        short coluna = short(args.value(0).toInt());
        SalvaDados(form, coluna);
        // A field the save disabled (one typed only on a new record) took the keyboard with it:
        // the form's first field takes it, so the next key reaches the form.
        if (form && form->isVisible() && !QApplication::focusWidget() && form->window()->isActiveWindow())
            FocaPrimeiroCampo(form);
        return int(coluna);
    });
    r.RegistraRotina(QStringLiteral("CancelaAlteracoes"), [](QWidget* form, const QVariantList&) {
        CancelaAlteracoes(form);
        return 0;
    });
    r.RegistraRotina(QStringLiteral("IncluiRegistro"), [](QWidget* form, const QVariantList&) {
        IncluiRegistro(form);
        return 0;
    });
    r.RegistraRotina(QStringLiteral("ExcluiRegistro"),
                     [](QWidget* form, const QVariantList&) { return ExcluiRegistro(form) ? -1 : 0; });
}

} // namespace zorv
