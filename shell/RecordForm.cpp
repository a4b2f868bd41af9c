#include "RecordForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include "AtalhosFechamento.h"
#include "CicloForm.h"
#include "ComandosCadastro.h"
#include "ConfereOriginais.h"
#include "GDataBase.h"
#include "FormataCampos.h"
#include "GColumn.h"
#include "GColumns.h"
#include "GErro.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GTable.h"
#include "MovimentoDaPessoa.h"
#include "Recursos.h"
#include "Sessao.h"
#include "cTooltips.h"

namespace zorv {

namespace {

constexpr int kMsgAlteradoPorOutro = 122;
constexpr long kErroConcorrencia = 3600;
constexpr long kErroConcorrenciaGrade = 3601;
constexpr long kErroItemNaoEncontrado = 3265;
constexpr long kErroLinhaExcluidaRecordForm = -2147217885;

} // namespace

// A child grid's own events that the framework follows: its status.
class RecordForm::OuvinteGrade : public GListVListener {
public:
    explicit OuvinteGrade(RecordForm& form) : form_(form) {}
    void StatusChanged(GListV& grade, int NewStatus) override { form_.StatusGrade(grade, NewStatus); }

private:
    RecordForm& form_;
};

RecordForm::RecordForm(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    connect(qApp, &QApplication::focusChanged, this, &RecordForm::FocoMudou);
}

RecordForm::~RecordForm() {
    // The widget's own destruction still moves the focus.
    disconnect(qApp, nullptr, this, nullptr);
    for (GradeFilha& g : grades_)
        if (g.grade) g.grade->SetListener(nullptr);
    if (grdBrowse_) grdBrowse_->SetListener(nullptr);
}

void RecordForm::SetVgTb(std::unique_ptr<GRecordSet> tb) {
    if (grdBrowse_ && grdBrowse_->RecordSet() == vgTb_.get()) grdBrowse_->SetRecordSet(tb.get());
    vgTb_ = std::move(tb);
}

int RecordForm::AdicionaCampo(FormataCampos* campo) {
    campos_ << campo;
    return int(campos_.size()) - 1;
}

int RecordForm::AdicionaGrade(GListV* grade) {
    const int indice = int(grades_.size());
    grade->SetIndex(indice);
    GradeFilha g;
    g.grade = grade;
    g.ouvinte = std::make_unique<OuvinteGrade>(*this);
    g.retorno = std::make_unique<GListVRetorno>(
        indice,
        [this](int i, const QVariantList& c, int codigo, int linha, int coluna, bool& valido, int& saida,
               QString& msg) { return TrataGrades(i, c, codigo, linha, coluna, valido, saida, msg); },
        g.ouvinte.get());
    grade->SetListener(g.retorno.get());
    grades_.push_back(std::move(g));
    return indice;
}

void RecordForm::DefineGrdBrowse(GListV* grade) {
    grdBrowse_ = grade;
    grade->SetListener(this);
    grade->installEventFilter(this);
    // In the grid view the grid is the whole window: Esc and Ctrl+F4 in it close the form, which
    // asks about unsaved changes as any close does.
    new AtalhosFechamento(this, {}, [this](QWidget* alvo) {
        return vgEmBrowse_ && grdBrowse_ && (alvo == grdBrowse_ || grdBrowse_->isAncestorOf(alvo));
    });
}

QList<QWidget*> RecordForm::txtCp() const {
    QList<QWidget*> r;
    for (FormataCampos* c : campos_)
        r << (c ? c->CtPriWidget() : nullptr);
    return r;
}

QList<GListV*> RecordForm::Grid() const {
    QList<GListV*> r;
    for (const GradeFilha& g : grades_)
        r << g.grade.data();
    return r;
}

FormataCampos* RecordForm::txtCampoTab(int i) const {
    return i >= 0 && i < campos_.size() ? campos_[i] : nullptr;
}

void RecordForm::Carrega(bool abreNovo) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    vgPriVez_ = kVerdadeiro;
    vgSituacao_ = SitVendo;
    if (!vgTooltips_) vgTooltips_ = std::make_unique<cTooltips>();
    if (vgFiltroOriginal_.isEmpty() && !vgFiltroInicial_.isEmpty()) vgFiltroOriginal_ = vgFiltroInicial_;
    DefineControles();
    AjustaForm(this);
    IniciaFormCadastro(this);
    if (abreNovo && vgTemInclusao_ && !vgEmBrowse_) {
        vgAlterar_ = kVerdadeiro;
        vgPriVez_ = kFalso;
        vgSituacao_ = SitIncluindo;
        Executar(ExNovoRegistro);
    }
    vgPriVez_ = kFalso;
    Reposition(false, true);
    QApplication::restoreOverrideCursor();
}

QString RecordForm::TriploDoErro(const GErro& e) const {
    QString descricao = e.Descricao();
    if (e.Numero() == kErroItemNaoEncontrado && !campoEmTrabalho_.isEmpty())
        descricao += QStringLiteral("\n\n") + campoEmTrabalho_;
    return e.Origem() + u'|' + QString::number(e.Numero()) + u'|' + descricao;
}

QString RecordForm::Executar(int codigo, short* vgColumn) {
    short coluna = -1;
    const short priVez = vgPriVez_;
    priVezNaEntrada_ = priVez;
    if (codigo == ExNovoRegistro || codigo == ExMostraRegistro || codigo == ExConcorrencia)
        vgPriVez_ = kVerdadeiro;
    campoEmTrabalho_.clear();
    QString resposta;
    try {
        resposta = ExecutaCodigo(codigo, coluna);
    } catch (const GErro& e) {
        resposta = TriploDoErro(e);
        if (e.Numero() == kErroLinhaExcluidaRecordForm) {
            vgPriVez_ = priVez;
            Navega(this, 4);
            AtualizaBotoesForm(this, vgSituacao_);
        }
    } catch (const std::exception& e) {
        resposta = objectName() + QStringLiteral("|-1|") + QString::fromUtf8(e.what());
    }
    vgPriVez_ = priVez;
    if (vgColumn) *vgColumn = coluna;
    return resposta;
}

void RecordForm::LimpaCampos() {
    const bool repete = vgRepeticao_ == kVerdadeiro;
    for (int i = 0; i < campos_.size(); ++i) {
        FormataCampos* c = campos_[i];
        if (!c || c->DataField().isEmpty() || (repete && MantidoNaRepeticao(i))) continue;
        c->SetSetOriginalValue(true);
        c->SetValue(QVariant());
    }
}

void RecordForm::CarregaCampos() {
    GRecordSet* tb = vgTb_.get();
    if (!TemLinhaAtual(tb)) {
        LimpaCampos();
        return;
    }
    tb->Resync();
    // Kept only for a read outside any transaction: inside one, what the row shows may still be
    // rolled back without the mark moving.
    GDataBase* banco = tb->DataBase();
    carregada_ = {tb, tb->BookMark(),
                  banco && banco->TransactionCount() == 0 ? banco->VersaoDados() : std::nullopt};
    // The bound column is read once per field: it is a property of the control.
    for (FormataCampos* c : std::as_const(campos_)) {
        if (!c) continue;
        const QString campo = c->DataField();
        if (campo.isEmpty()) continue;
        campoEmTrabalho_ = campo;
        c->SetSetOriginalValue(true);
        c->SetValue(tb->FieldValue(campo));
    }
    campoEmTrabalho_.clear();
}

bool RecordForm::LinhaComoCarregada(GRecordSet* tb) {
    GDataBase* banco = tb->DataBase();
    // Outside a transaction the engine has not looked at the file since its last read.
    if (!carregada_.versao || carregada_.tb != tb || !banco || banco->TransactionCount() <= 0) return false;
    return carregada_.marca == tb->BookMark() && banco->VersaoDados() == carregada_.versao;
}

QWidget* RecordForm::CriaPainel0() {
    auto* painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Painel(0)"));
    DefinePainel0(painel);
    return painel;
}

QString RecordForm::ExecutaCodigo(int codigo, short& coluna) {
    (void)coluna;
    GRecordSet* tb = vgTb_.get();
    switch (codigo) {
    case ExNovoRegistro:
        if (priVezNaEntrada_ == 0) LimpaCampos();
        return {};
    case ExMostraRegistro:
        CarregaCampos();
        return {};
    case ExCamposNoRegistro: {
        if (!tb) return {};
        const GTable* tabela = tb->Table();
        for (FormataCampos* c : std::as_const(campos_)) {
            if (!c) continue;
            const QString campo = c->DataField();
            if (campo.isEmpty()) continue;
            campoEmTrabalho_ = campo;
            const QVariant v = c->Value();
            if (MesmoValor(v, tb->FieldValue(campo))) continue;
            // The column is looked up by name only for a value that goes into the record.
            const GColumn* col = tabela ? tabela->Columns().Item(campo) : nullptr;
            if (!col || !col->SeqInterno()) tb->SetFieldValue(campo, v);
        }
        campoEmTrabalho_.clear();
        return {};
    }
    case ExConcorrencia: {
        if (!TemLinhaAtual(tb)) return {};
        // Read again unless nothing can have changed it since the fields were loaded from it.
        if (!LinhaComoCarregada(tb)) tb->Resync();
        const QList<int> mudados = ConfereOriginais(campos_, *tb);
        if (mudados.isEmpty()) return {};
        if (!vgEmBrowse_) {
            for (int i : mudados) {
                campos_[i]->SetSetOriginalValue(true);
                campos_[i]->SetValue(tb->FieldValue(campos_[i]->DataField()));
            }
        }
        return windowTitle() + u'|' +
               QString::number(vgEmBrowse_ ? kErroConcorrenciaGrade : kErroConcorrencia) + u'|' +
               CarregaResString(kMsgAlteradoPorOutro);
    }
    case ExBloqueiaCampos: {
        // Only bound fields follow the edit switch; a field bound to no column (an order's
        // installment frame) takes typing whenever it is editable.
        const bool livre = vgSituacao_ == SitIncluindo || vgAlterar_ == kVerdadeiro;
        for (FormataCampos* c : std::as_const(campos_))
            if (c) c->SetLocked(!(c->Editable && (livre || c->DataField().isEmpty())));
        return {};
    }
    default:
        return {};
    }
}

QVariant RecordForm::TrataGrades(int, const QVariantList&, int, int, int, bool&, int&, QString&) {
    return {};
}

void RecordForm::Reposition(bool ForceRebind, bool LockGrids) {
    if (vgPriVez_) return;
    try {
        if (vgSituacao_ != SitIncluindo && vgSituacao_ != SitAlterando) Executar(ExMostraRegistro);
        GRecordSet* tb = vgTb_.get();
        const bool semRegistro = !tb || tb->Bof() || tb->Eof();
        for (GradeFilha& g : grades_) {
            if (!g.grade) continue;
            try {
                if (semRegistro || vgSituacao_ == SitIncluindo ||
                    (vgEmBrowse_ && vgSituacao_ != SitExcluindo)) {
                    g.grade->CloseRecordset();
                    continue;
                }
                bool valido = true;
                int saida = -1;
                QString msg;
                const QString sql =
                    TrataGrades(g.grade->Index(), {}, RETORNO_SQL_DETALHE, -1, -1, valido, saida, msg)
                        .toString();
                if (g.grade->Status() == 1 && (sql != g.grade->SQLSource() || ForceRebind)) {
                    if (!g.grade->Source().isEmpty()) g.grade->CloseRecordset();
                    // A grid whose form gave it columns keeps them; one without gets the table's.
                    g.grade->OpenRecordSet(sql, 1, g.grade->ColumnCount() == 0);
                }
            } catch (const std::exception&) {
            }
        }
        vgTemAlteracaoGrids_ = LockGrids ? kFalso : kVerdadeiro;
        Executar(ExBloqueiaCampos);
        if (vgSituacao_ == SitVendo && vgEmBrowse_ && !vgFrmImpCons_ && grdBrowse_) grdBrowse_->Refresh();
    } catch (const std::exception&) {
    }
}

void RecordForm::SaveGrids() {
    for (GradeFilha& g : grades_)
        if (g.grade && g.grade->Status() != 1) g.grade->SaveEdit();
}

void RecordForm::CancelGrids() {
    for (GradeFilha& g : grades_)
        if (g.grade && g.grade->Status() != 1) g.grade->CancelEdit();
}

void RecordForm::LigaDesligaAlterar() {
    vgAlterar_ = vgAlterar_ == kVerdadeiro ? kFalso : kVerdadeiro;
    vgUltAlterar_ = vgAlterar_;
    AtualizaBotoesForm(this, vgSituacao_);
}

void RecordForm::LigaDesligaRepeticao() {
    if (vgRepeticao_ < -10) return;
    vgRepeticao_ = vgRepeticao_ == kVerdadeiro ? kFalso : kVerdadeiro;
    AtualizaBotoesForm(this, vgSituacao_);
}

void RecordForm::IniciaAlteracao() {
    zorv::IniciaAlteracao(this);
}

void RecordForm::closeEvent(QCloseEvent* evento) {
    if (finalizado_) return;
    if (vgSituacao_ != SitVendo && sessao().g_inicia_alteracao) AtualizaForm(this);
    if (ConfirmaSaida(this)) {
        evento->ignore();
        return;
    }
    finalizado_ = true;
    FinalizaForm(this);
    evento->accept();
}

void RecordForm::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    DimensionaForm(this);
}

void RecordForm::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    // An MDI child is activated through its sub-window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !property("zorvAtivacao").toBool()) {
        setProperty("zorvAtivacao", true);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates antes, Qt::WindowStates agora) {
                    if ((agora & Qt::WindowActive) && !(antes & Qt::WindowActive)) AtualizaForm(this);
                });
        // The area activates a new window as it shows it, before its form sees the show.
        if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) AtualizaForm(this);
    }
}

void RecordForm::DeleteData(GListV&, ArgsLinha& a) {
    a.IsValid = ExcluiRegistro(this);
}

void RecordForm::SaveData(GListV&, ArgsLinha& a) {
    short coluna = short(a.Column);
    SalvaDados(this, coluna);
    a.Column = coluna;
    a.IsValid = vgSituacao_ == SitVendo;
}

void RecordForm::StatusChanged(GListV& grade, int NewStatus) {
    if (NewStatus == SitExcluindo) {
        GRecordSet* rs = grade.RecordSet();
        if (rs && rs->BookMark().toLongLong() >= 0) Reposition(false, true);
    }
    AtualizaBotoesForm(this, NewStatus);
    RemontaForm(this);
}

void RecordForm::ItemSelect(GListV& grade, int, const QVariantList&) {
    if (vgPriVez_ || grade.isHidden()) return;
    AtualizaPosicao(this);
    if (vgSituacao_ == SitVendo) Executar(ExMostraRegistro);
}

void RecordForm::SkipRecord(GListV&, const QVariantList&, const QVariant&) {
    if (vgSituacao_ == SitVendo) Reposition(false, true);
}

void RecordForm::InitEdit(GListV&, bool&) {
    Reposition(false, true);
}

void RecordForm::GetColumnFilter(GListV&, int Column, const QVariantList&, QString& Filter) {
    if (FormataCampos* c = txtCampoTab(Column - 1)) Filter = c->Filter();
}

bool RecordForm::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == grdBrowse_ && evento->type() == QEvent::MouseButtonPress)
        MenuGrade(this, int(static_cast<QMouseEvent*>(evento)->button()));
    return QWidget::eventFilter(objeto, evento);
}

void RecordForm::StatusGrade(GListV&, int s) {
    AtualizaBotoesForm(this, s == 1 ? SitVendo : -s);
    RemontaForm(this);
    if (vgSituacao_ == SitVendo) Reposition(false, vgTemAlteracaoGrids_ == kFalso);
}

// The form given the keyboard hands it on to its field: as the person's Tab into the window, or
// as a window coming back (the field the keyboard has just left to the form, before the closing
// question, gets it back as it was left).
void RecordForm::focusInEvent(QFocusEvent* evento) {
    QWidget::focusInEvent(evento);
    if (!ultimoCampo_ || !ultimoCampo_->isVisible() || !ultimoCampo_->isEnabled()) return;
    const Qt::FocusReason razao = evento->reason();
    if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
        ultimoCampo_->setFocus(razao);
    else
        MovimentoDaPessoa::Devolve(ultimoCampo_);
}

void RecordForm::FocoMudou(QWidget* antes, QWidget* agora) {
    // A field the keyboard only passes through as the window hides is not where it was left.
    if (agora && isAncestorOf(agora) && agora->isVisible())
        for (const FormataCampos* c : std::as_const(campos_))
            if (c && c->CtPriWidget() == agora) ultimoCampo_ = agora;
    // A window hidden for a moment (its document window being maximised or restored) moves the
    // focus on its own: no command runs for it.
    if (!isVisible()) return;
    // A grid is entered only by the person's own move: a window coming back (this one's message
    // closing, another document window closing) gives the keyboard back to it and saves nothing.
    if (!MovimentoDaPessoa::Moveu(antes, agora)) return;
    for (GradeFilha& g : grades_) {
        GListV* grade = g.grade;
        if (!grade || !agora || !(grade == agora || grade->isAncestorOf(agora))) continue;
        if (antes && (grade == antes || grade->isAncestorOf(antes))) return;
        if (vgSituacao_ != SitVendo && vgSituacao_ > 0 && grade->Status() == 1) {
            short coluna = 0;
            SalvaDados(this, coluna);
            if (vgSituacao_ != SitVendo) {
                if (GListVLista* lista = grade->Lista()) lista->RecusaClique();
                // The refusal gave the keyboard to its field, which holds it also while the window
                // waits to be active again after the message; with none, the first field takes it.
                QWidget* foco = window()->focusWidget();
                if (!foco || grade == foco || grade->isAncestorOf(foco)) FocaPrimeiroCampo(this);
            }
        }
        return;
    }
}

} // namespace zorv
