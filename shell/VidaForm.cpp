#include "VidaForm.h"

#include "Abridores.h"
#include "ComandosCadastroInterno.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include "BarraFerramentas.h"
#include "CaixaMensagem.h"
#include "ComandosCadastro.h"
#include "Contexto.h"
#include "DBox.h"
#include "EstadoForm.h"
#include "FormContract.h"
#include "FormataCampos.h"
#include "GAreaMDI.h"
#include "GCpMM.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "NavegacaoForm.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "SeletorOrdem.h"
#include "ServicosCadastro.h"
#include "Sessao.h"
#include "TamanhoForm.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmFiltra.h"
#include "mdiZORV.h"
#include "modZORV.h"

namespace zorv {

namespace {

constexpr int kTituloSaida = 1000;
constexpr int kPerguntaSaida = 1001;
constexpr int kPerguntaReconecta = 1138;
// A lost connection reaches here as 3251; the old unspecified-error number is what any failed
// statement gives in this system, so it does not stand for a lost connection.
constexpr long kErroConexaoFechada = 3251;
constexpr int kDireitoInclusao = 4;
constexpr int kDireitoAlteracao = 8;
constexpr int kDireitoExclusao = 16;
constexpr int kMargemLarguraTw = 200;
constexpr int kMargemAlturaTw = 470;
// Pixels between the side logo and the controls of a laid-out form.
constexpr int kFolgaLogo = 4;
constexpr int kTabIndexMaximo = 999;
const QChar kEspacoDuro(0xA0);

int LarguraLogo(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    QWidget* logo = f ? f->picLogotipo() : nullptr;
    return logo && logo->isVisibleTo(form) ? logo->width() : 0;
}

bool IniciaAlteracaoArmada() {
    return sessao().g_inicia_alteracao;
}

void ArmaAlteracaoVidaForm(bool valor) {
    sessao().g_inicia_alteracao = valor;
}

void EsvaziaSeletor() {
    if (mdiZORV* p = Principal()) p->Barra()->Seletor()->Clear();
    ctx().g_lista_ordens.clear();
}

bool TemLinhaAtualLida(GRecordSet* rs) {
    if (!rs || rs->Source().isEmpty()) return false;
    try {
        return !rs->Bof() && !rs->Eof() && rs->RecordCount() > 0;
    } catch (const GErro&) {
        return false;
    }
}

bool ConexaoPerdida(const GErro& e) {
    return e.Numero() == kErroConexaoFechada;
}

// The group's rights on the form's table; a question that fails counts as refused and is
// shown, unless the connection is gone (the load then offers to reconnect).
int DireitosDoGrupo(const QString& tabela) {
    try {
        // Without the counters and rights services nothing narrows the form's own rights.
        ServicosCadastro* servicos = Cadastro();
        return servicos ? servicos->Permissao(tabela, 0) : -1;
    } catch (const GErro& e) {
        if (ConexaoPerdida(e)) throw;
        DBox& caixa = DBox::Instancia();
        caixa.NumErro(e.Numero());
        caixa.Show();
        return 0;
    }
}

void AplicaDireitos(FormContract& f) {
    const int r = DireitosDoGrupo(f.vgIdentTab());
    f.SetVgTemInclusao(f.vgTemInclusao() && (r & kDireitoInclusao));
    f.SetVgTemAlteracao(f.vgTemAlteracao() && (r & kDireitoAlteracao));
    f.SetVgTemExclusao(f.vgTemExclusao() && (r & kDireitoExclusao));
}

// The grid view a record form was restored in, shown without swapping the window size.
void AbreEmGrade(QWidget* form, FormContract& f) {
    GListV* grade = f.grdBrowse();
    if (!grade) return;
    grade->SetAllowInsert(grade->AllowInsert() && f.vgTemInclusao());
    grade->SetAllowDelete(grade->AllowDelete() && f.vgTemExclusao());
    grade->SetAllowEdit(grade->AllowEdit() && f.vgTemAlteracao());
    const QVariant tag = form->property("Tag");
    form->setProperty("Tag", QString());
    AplicaModoGrade(form);
    form->setProperty("Tag", tag);
}

void IniciaUmaVez(QWidget* form, FormContract& f) {
    f.SetVgSituacao(SitVendo);
    EsvaziaSeletor();
    AbreRecordsetForm(form, true);
    DesabilitaReparacao();
    if (f.vgTipo() == TipoBrowse) return;
    AplicaDireitos(f);
    if (f.vgTipo() != TipoParametros && f.vgCaracteristica() == CaracRegistro && f.vgEmBrowse() &&
        f.vgTemBrowse())
        AbreEmGrade(form, f);
}

// Opens a new recordset on the table with the composed clauses and the lookups of the
// fields; it becomes vgTb once open (the form rebinds its grid view to it).
void AbreTabela(FormContract& f, const QString& fonte, const QString& condicao, const QString& ordem) {
    auto rs = std::make_unique<GRecordSet>();
    const int campos = int(f.txtCp().size());
    for (int i = 0; i < campos; ++i) {
        FormataCampos* c = f.txtCampoTab(i);
        if (!c || c->Relation().isEmpty() || c->Source().isEmpty()) continue;
        IgnoraErro([&] {
            rs->AddRelation(c->Source(), c->BoundColumn(), c->ListFields(), c->OrderFields(), c->Filter(),
                            c->Relation());
        });
    }
    rs->SetExternalOrderBy(ordem);
    rs->SetWhere(condicao);
    rs->SetSource(fonte);
    rs->OpenRecordSet();
    if (condicao.isEmpty() && ordem.isEmpty()) {
        rs->SetIndex(QString());
    } else if (rs->RecordCount() > 0) {
        rs->MoveLast();
        rs->MoveFirst();
    }
    f.SetVgTb(std::move(rs));
}

void MostraFiltroNoTitulo(QWidget* form, const FormContract& f) {
    auto* browse = dynamic_cast<frmBrowse*>(form);
    QString titulo =
        browse ? browse->grdBrowse()->Lista()->Valor(PropGrade::Caption).toString() : form->windowTitle();
    if (const qsizetype nbsp = titulo.indexOf(kEspacoDuro); nbsp >= 0) titulo.truncate(nbsp);
    if (!f.vgUltimoFiltroComTit().isEmpty())
        titulo += kEspacoDuro + QStringLiteral(" - ") + f.vgUltimoFiltroComTit();
    if (browse)
        browse->grdBrowse()->Lista()->Define(PropGrade::Caption, titulo);
    else
        form->setWindowTitle(titulo);
}

} // namespace

void AjustaForm(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!form) return;
    QWidget* moldura = Abridores::Moldura(form);
    QWidget* painel = f ? f->Painel0() : nullptr;
    // A form laid out by a layout keeps the size it gave itself: its panel has no size of its own
    // before the layout runs.
    if (painel && !form->layout() && (!f || f->vgTipo() != TipoBrowse) && !moldura->isMinimized() &&
        !(moldura->windowFlags() & Qt::FramelessWindowHint)) {
        // The window's frame allowances of the form's design, in twips.
        const int largura =
            PixelsX((LarguraLogo(form) + painel->width()) * TwipsPorPixelX() + kMargemLarguraTw);
        const int altura = PixelsY(painel->height() * TwipsPorPixelY() + kMargemAlturaTw);
        moldura->resize(largura, altura);
    }
    RestauraEstadoForm(form);
}

void IniciaFormCadastro(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    for (;;) {
        try {
            IniciaUmaVez(form, *f);
            return;
        } catch (const GErro& e) {
            if (!ConexaoPerdida(e)) return;
        }
        for (;;) {
            if (CaixaMensagem(CarregaResString(kPerguntaReconecta), CAIXA_SIM_NAO | CAIXA_PERGUNTA) !=
                RESPOSTA_SIM) {
                ctx().UsuarioLogado.clear();
                if (mdiZORV* p = Principal()) p->close();
                return;
            }
            FechaBancoDados();
            if (AbreBancoDados(true)) break;
        }
    }
}

void AbreRecordsetForm(QWidget* form, bool atualizaPosicao) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f) return;
    const bool armada = IniciaAlteracaoArmada();
    ArmaAlteracaoVidaForm(false);
    struct Restaura {
        bool valor;
        ~Restaura() { ArmaAlteracaoVidaForm(valor); }
    } restaura{armada};

    const QString fonte = f->vgIdentTab();
    const QString inicial = f->vgFiltroInicial(), ultimo = f->vgUltimoFiltro();
    QString condicao = !inicial.isEmpty() && !ultimo.isEmpty()
                           ? u'(' + inicial + QStringLiteral(") And (") + ultimo + u')'
                           : (inicial.isEmpty() ? ultimo : inicial);
    const QString ordemInicial = f->vgOrdemInicial(), ultima = f->vgUltimaOrdem();
    QString ordem = !ordemInicial.isEmpty() && !ultima.isEmpty()
                        ? ordemInicial + u',' + ultima
                        : (ordemInicial.isEmpty() ? ultima : ordemInicial);
    mdiZORV* p = Principal();
    if (p && f->vgTipo() != TipoParametros && f->vgTipo() != TipoBrowse && f->vgIndEmUso() >= 0) {
        if (p->Barra()->Seletor()->ListCount() <= f->vgIndEmUso()) CarregaOrdens(form);
        p->SelecionaOrdem(f->vgIndEmUso());
        ordem = OrdemDaEntrada(f->vgIndEmUso(), ordemInicial);
    }
    if (ordem.isEmpty()) {
        f->SetVgUltimaOrdem(QString());
        f->SetVgUltimaOrdemComTit(QString());
    }
    const bool tinhaLinha = TemLinhaAtualLida(f->vgTb());
    if (f->vgTipo() == TipoRegistro || f->vgTipo() == TipoParametros) {
        AbreTabela(*f, fonte, condicao, ordem);
        if (tinhaLinha) {
            IgnoraErro([&] { f->SincronizaTabela(); });
            IgnoraErro([&] { f->Reposition(false, false); });
        }
    }
    if (atualizaPosicao && (f->vgTipo() != TipoBrowse || tinhaLinha)) AtualizaPosicao(form);
    MostraFiltroNoTitulo(form, *f);
    for (GCpMM* midia : form->findChildren<GCpMM*>())
        if (!midia->DataField().isEmpty() && !midia->Locked()) midia->SetDataSource(f->vgTb());
    f->SetVgSQL(fonte);
}

void AtualizaForm(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || f != FormAtivo()) return;
    IgnoraErro([&] {
        AtualizaBotoesForm(form, f->vgSituacao());
        AtualizaPosicao(form);
    });
}

void DimensionaForm(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || Abridores::Moldura(form)->isMinimized()) return;
    const int logo = LarguraLogo(form);
    if (QLayout* layout = form->layout()) {
        // A laid-out form keeps its controls right of the logo through its layout's margin.
        QMargins margens = layout->contentsMargins();
        if (logo > 0 && margens.left() != logo + kFolgaLogo) {
            const int cresce = logo + kFolgaLogo - margens.left();
            margens.setLeft(logo + kFolgaLogo);
            layout->setContentsMargins(margens);
            // The window was sized before the logo's margin: it widens by what the margin took,
            // within its document area, so no row of the form is squeezed.
            auto* janela = qobject_cast<QMdiSubWindow*>(Abridores::Moldura(form));
            if (janela && cresce > 0 && !janela->isMaximized() &&
                form->width() < layout->totalSizeHint().width()) {
                int largura = janela->width() + cresce;
                if (QMdiArea* area = janela->mdiArea()) largura = qMin(largura, area->viewport()->width());
                janela->resize(largura, janela->height());
                MantemNaArea(janela);
            }
        }
    } else if (QWidget* painel = f->Painel0())
        painel->setGeometry(logo, 0, form->width() - logo, form->height());
    if (f->vgTipo() == TipoRegistro && f->vgCaracteristica() == CaracRegistro && f->vgTemBrowse())
        AjustaGrade(form);
}

void IniciaAlteracao(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || !IniciaAlteracaoArmada()) return;
    ArmaAlteracaoVidaForm(false);
    AtualizaBotoesForm(form, f->vgSituacao() == SitIncluindo ? SitIncluindo : SitAlterando);
}

bool ConfirmaSaida(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!f || f->vgSituacao() == SitVendo) return false;
    const RegistroForms& r = RegistroForms::Instancia();
    // A new record nobody typed into (no field, no grid row being typed) has no change to ask
    // about: it is discarded as "No" discards it, its reserved key given back.
    const QList<GListV*> grades = f->Grid();
    if (f->NovoIntocado() &&
        std::all_of(grades.cbegin(), grades.cend(), [](const GListV* g) { return !g || g->Status() == 1; })) {
        r.Executa(QStringLiteral("CancelaAlteracoes"), form);
        return false;
    }
    QWidget* moldura = Abridores::Moldura(form);
    if (moldura->isMinimized()) moldura->showNormal();
    // A row being typed into a grid is what the question is about: the keyboard stays in its
    // cell, as leaving the grid would store the row unasked, and is there again if the person
    // stays.
    const GListV* grade = GListV::DoControle(form->focusWidget(), form);
    if (!grade || grade->Status() == 1) {
        form->setFocus();
        // Leaving the field may have stored the record (a form that saves there): nothing is
        // left to ask.
        if (f->vgSituacao() == SitVendo) return false;
    }
    const int resposta =
        CaixaMensagem(CarregaResString(kPerguntaSaida), CAIXA_SIM_NAO_CANCELA | CAIXA_PERGUNTA,
                      CarregaResString(kTituloSaida) + form->windowTitle());
    if (resposta == RESPOSTA_SIM) {
        r.Executa(QStringLiteral("SalvaDados"), form, {0});
        return f->vgSituacao() != SitVendo;
    }
    if (resposta == RESPOSTA_NAO) {
        r.Executa(QStringLiteral("CancelaAlteracoes"), form);
        return false;
    }
    return true;
}

void FinalizaForm(QWidget* form) {
    auto* f = dynamic_cast<FormContract*>(form);
    if (!form) return;
    SalvaEstadoForm(form);
    mdiZORV* p = Principal();
    if (p && form != p && ContaFormsAbertos() == 1) {
        p->Acao(CmdRepara)->setEnabled(true);
        p->AtualizaBotoes(p, SitVendo);
        p->EsvaziaSeletorOrdem();
    }
    if (!f) return;
    f->SetVgSituacao(SitVendo);
    frmFiltra::OrdemTroca.clear();
    if (f->vgCaracteristica() == 0) return;
    if (f->vgTemFiltro()) f->SetVgSQL(QString());
    if (f->vgCaracteristica() == CaracGrafico) return;
    if (GRecordSet* rs = f->vgTb()) rs->CloseRecordset();
    f->SetVgTb(nullptr);
}

void FocaPrimeiroCampo(QWidget* form) {
    if (!form) return;
    QWidget* escolhido = nullptr;
    int menor = kTabIndexMaximo;
    int ordem = 0;
    // The tab order is the focus chain of the controls Tab reaches; a control may state its own
    // "TabIndex".
    for (QWidget* w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain()) {
        if (!form->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // Neither a grid nor a page holder or its tabs is a field.
        bool naoECampo = qobject_cast<QTabBar*>(w) || qobject_cast<QTabWidget*>(w);
        for (QWidget* a = w; a && a != form; a = a->parentWidget())
            if (qobject_cast<GListV*>(a)) naoECampo = true;
        if (naoECampo) continue;
        const QVariant declarado = w->property("TabIndex");
        const int indice = declarado.isValid() ? declarado.toInt() : ordem++;
        if (indice < menor) {
            menor = indice;
            escolhido = w;
        }
    }
    if (escolhido) escolhido->setFocus(Qt::TabFocusReason);
}

void MarcaCamposEditaveis(QWidget* form, int valor) {
    if (!form) return;
    QList<QWidget*> caixas;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            caixas << w;
    if (caixas.isEmpty()) return;
    const QVariant primeiro = caixas.first()->property("WhatsThisHelpID");
    if (primeiro.isValid() && primeiro.toInt() == valor) return;
    for (QWidget* w : std::as_const(caixas))
        if (w->property("Tag").toString() != QLatin1String("BRW")) w->setProperty("WhatsThisHelpID", valor);
}

void DesabilitaReparacao() {
    if (mdiZORV* p = Principal()) p->Acao(CmdRepara)->setEnabled(false);
}

int ContaFormsAbertos() {
    mdiZORV* p = Principal();
    if (!p) return 0;
    int n = 0;
    for (QMdiSubWindow* sub : p->AreaMDI()->subWindowList()) {
        auto* f = dynamic_cast<FormContract*>(sub->widget());
        if (!f) continue;
        const int tipo = f->vgTipo();
        if (tipo == TipoRelatorio || tipo == TipoCalculadora || tipo == TipoCalendario) continue;
        if (auto* b = dynamic_cast<frmBrowse*>(sub->widget()); b && b->CtTransfer) continue;
        if (f->CtTransfer()) continue;
        ++n;
    }
    return n;
}

} // namespace zorv
