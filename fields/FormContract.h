#pragma once
#include <QList>
#include <QString>
#include <memory>

class QWidget;

namespace zorv {

class CampoTransferencia;
class FormataCampos;
class GListV;
class GRecordSet;
class JanelaGrafico;
class cTooltips;

// Kinds of form (vgTipo).
enum TipoForm : int {
    TipoPrincipal = 0,
    TipoRegistro = 1,
    TipoParametros = 2,
    TipoGrafico = 3,
    TipoConfGrafico = 4,
    TipoBrowse = 5,
    TipoEstrutura = 6,
    TipoConsultas = 7,
    TipoSenhas = 9,
    TipoCalculadora = 11,
    TipoCalendario = 12,
    TipoRelatorio = 14,
    TipoImpressao = 15,
};

// vgCaracteristica: who opens and drives the form's main recordset.
enum CaracteristicaForm : int {
    CaracOutro = 0,
    CaracRegistro = 1,
    CaracGrafico = 5,
    CaracBrowse = 6,
};

// States (vgSituacao). A negative state is a child grid's row being edited: the grid's
// status negated, or SitCancelandoGrade while that edit is being cancelled.
enum SituacaoForm : int {
    SitVendo = 1,
    SitIncluindo = 2,
    SitAlterando = 3,
    SitExcluindo = 4,
    SitOcupado = 5,
    SitGradeIncluindo = -2,
    SitGradeAlterando = -3,
    SitCancelandoGrade = -99,
};

// The codes Executar answers.
enum CodigoExecutar : int {
    ExValida = 0,                // screen into the variables, checked; coluna = failing field
    ExDesfazGeradosExclusao = 1, // inside the delete, before the row goes
    ExGeraDependentes = 2,       // after Update: what the record generates elsewhere
    ExDesfazGerados = 3,         // after Edit: undo what the stored version generated
    ExNovoRegistro = 4,          // clear the fields, reserve a counted key
    ExCarregaVariaveis = 5,      // reload the variables from the current record
    ExDevolveChave = 8,          // cancel: give a reserved key back
    ExMostraRegistro = 12,       // load the fields from the current row
    ExCamposNoRegistro = 13,     // changed fields into vgTb
    ExAposCommit = 22,
    ExAntesUpdate = 23,
    ExConcorrencia = 24,   // compare originals with the stored row
    ExConfirmaChave = 25,  // confirm a reserved key before the commit
    ExBloqueiaCampos = 27, // lock the fields the state does not allow to change
};

// Form numbers (vgFormID) the framework itself names.
enum NumeroForm : int {
    FormIdPrincipal = 1,
    FormIdBrowse = 2,
    FormIdGrafico = 4,
    FormIdParametros = 305,
};

// Boolean contract variables kept as 16-bit integers (vgRepeticao and vgAlterar also take
// kIndisponivel for a command the form does not offer).
constexpr short kVerdadeiro = -1;
constexpr short kFalso = 0;
constexpr short kIndisponivel = -99;

// The members the main window, the framework routines, the field controller and the dialogs
// read and call on a form. A form implements what it has; every default does what callers
// expect of a form lacking that member: a plain window (not a record form) that is only being
// viewed, may be changed, has no recordset, answers every command with "" and ignores the
// methods it does not declare.
class FormContract {
public:
    virtual ~FormContract() = default;

    // Kind, characteristic and number.
    virtual int vgTipo() const { return TipoPrincipal; }
    virtual int vgFormID() const { return 0; }
    virtual int vgCaracteristica() const { return CaracOutro; }
    virtual int vgSituacao() const { return SitVendo; }
    virtual void SetVgSituacao(int situacao) { (void)situacao; }

    // Filter and order: the form's fixed condition and order, the user's current ones (with
    // and without field titles), and the filter the form was opened with.
    virtual QString vgFiltroInicial() const { return {}; }
    virtual void SetVgFiltroInicial(const QString& v) { (void)v; }
    virtual QString vgOrdemInicial() const { return {}; }
    virtual void SetVgOrdemInicial(const QString& v) { (void)v; }
    virtual QString vgUltimoFiltro() const { return {}; }
    virtual void SetVgUltimoFiltro(const QString& v) { (void)v; }
    virtual QString vgUltimoFiltroComTit() const { return {}; }
    virtual void SetVgUltimoFiltroComTit(const QString& v) { (void)v; }
    virtual QString vgUltimaOrdem() const { return {}; }
    virtual void SetVgUltimaOrdem(const QString& v) { (void)v; }
    virtual QString vgUltimaOrdemComTit() const { return {}; }
    virtual void SetVgUltimaOrdemComTit(const QString& v) { (void)v; }
    virtual QString vgFiltroOriginal() const { return {}; }
    virtual void SetVgFiltroOriginal(const QString& v) { (void)v; }
    virtual short vgFiltroEmUso() const { return 0; }
    virtual void SetVgFiltroEmUso(short v) { (void)v; }
    // Entry of the order selector in use (0: vgOrdemInicial); vgIndDefault names the key index.
    virtual short vgIndEmUso() const { return 0; }
    virtual void SetVgIndEmUso(short v) { (void)v; }
    virtual QString vgIndDefault() const { return {}; }

    virtual short vgUltimoTabIndex() const { return 0; }
    virtual short vgPrimeiroTabIndex() const { return 0; }

    // Busy guard: set while the form loads and while Executar or Reposition runs.
    virtual short vgPriVez() const { return 0; }
    virtual void SetVgPriVez(short v) { (void)v; }

    // The main recordset: its source as last opened, its table, and the recordset itself,
    // which every reopening replaces (the form owns it).
    virtual QString vgSQL() const { return {}; }
    virtual void SetVgSQL(const QString& v) { (void)v; }
    virtual QString vgIdentTab() const { return {}; }
    virtual GRecordSet* vgTb() const { return nullptr; }
    virtual void SetVgTb(std::unique_ptr<GRecordSet> tb);

    // Rights and offered commands.
    virtual bool vgSemVincDados() const { return false; }
    virtual bool vgTemInclusao() const { return false; }
    virtual void SetVgTemInclusao(bool v) { (void)v; }
    virtual bool vgTemExclusao() const { return false; }
    virtual void SetVgTemExclusao(bool v) { (void)v; }
    virtual bool vgTemProcura() const { return false; }
    virtual bool vgTemFiltro() const { return false; }
    // The field controller locks a field of a viewing form when this is false.
    virtual bool vgTemAlteracao() const { return true; }
    virtual void SetVgTemAlteracao(bool v) { (void)v; }
    virtual short vgTemAlteracaoGrids() const { return kVerdadeiro; }
    virtual void SetVgTemAlteracaoGrids(short v) { (void)v; }
    virtual bool vgTemBrowse() const { return false; }
    virtual void SetVgTemBrowse(bool v) { (void)v; }
    virtual bool vgEmBrowse() const { return false; }
    virtual void SetVgEmBrowse(bool v) { (void)v; }
    // Repeat and edit modes: kVerdadeiro on, kFalso off, below -10 not offered.
    virtual short vgRepeticao() const { return kIndisponivel; }
    virtual void SetVgRepeticao(short v) { (void)v; }
    virtual short vgAlterar() const { return kIndisponivel; }
    virtual void SetVgAlterar(short v) { (void)v; }
    virtual short vgUltAlterar() const { return kFalso; }
    virtual void SetVgUltAlterar(short v) { (void)v; }

    // The grid print and export window open for this form (null when none).
    virtual QWidget* vgFrmImpCons() const { return nullptr; }
    virtual void SetVgFrmImpCons(QWidget* v) { (void)v; }
    virtual cTooltips* vgTooltips() const { return nullptr; }

    // Browse window: the form that opened it, the stored query's title, the filter and order
    // in force. Browse window, calendar and calculator: the field they serve.
    virtual int vgFromFormID() const { return 0; }
    virtual QString vgTitConsulta() const { return {}; }
    virtual QString vgFiltroAtual() const { return {}; }
    virtual QString vgOrdemAtual() const { return {}; }
    virtual CampoTransferencia* CtTransfer() const { return nullptr; }

    // Report windows: the window itself is the one shown, else its preview vgFP is.
    virtual bool vgVisivel() const { return true; }
    virtual QWidget* vgFP() const { return nullptr; }

    // Controls reached by name: the grid view, the fields' panel Painel(0), the side logo, the
    // background behind the grid view, the bound text boxes txtCp, the child grids Grid and
    // the graph window's chart gra.
    virtual GListV* grdBrowse() const { return nullptr; }
    virtual QWidget* Painel0() const { return nullptr; }
    virtual QWidget* picLogotipo() const { return nullptr; }
    virtual QWidget* picFundo() const { return nullptr; }
    virtual QList<QWidget*> txtCp() const { return {}; }
    virtual QList<GListV*> Grid() const { return {}; }
    virtual JanelaGrafico* gra() const { return nullptr; }

    // The command routine. The form sets *vgColumn to -1 on entry and, on a failed
    // validation, to the failing field's 1-based position. The answer is empty for success, a
    // message for the user, or "source|number|description".
    virtual QString Executar(int codigo, short* vgColumn = nullptr) {
        if (vgColumn) *vgColumn = -1;
        (void)codigo;
        return {};
    }
    // Shows the current record; does nothing while vgPriVez is set.
    virtual void Reposition(bool ForceRebind = false, bool LockGrids = false) {
        (void)ForceRebind;
        (void)LockGrids;
    }
    // Moves vgTb back onto the record whose key the form holds (after a reopening).
    virtual void SincronizaTabela() {}
    // Child grids whose status is not 1 commit (SaveGrids) or drop (CancelGrids) their row.
    virtual void SaveGrids() {}
    virtual void CancelGrids() {}
    virtual void LigaDesligaAlterar() {}
    virtual void LigaDesligaRepeticao() {}
    // The cancel command names the active control's index.
    virtual void Grid_LostFocus(int indice) { (void)indice; }
    // The controller of bound field i (null when the form has none).
    virtual FormataCampos* txtCampoTab(int i) const {
        (void)i;
        return nullptr;
    }
    // Binds each field to its controller (the form's load calls it).
    virtual void DefineControles() {}
    // The operator pop-up's entry 0 to 8.
    virtual void ClickOperador(int indice) { (void)indice; }
    // A bound control changed: the framework starts an edit when the next change is meant to.
    virtual void IniciaAlteracao() {}
    // A new record nobody has typed into: nothing of it is pending to be saved.
    virtual bool NovoIntocado() const { return false; }
    // Jobs: runs the work; the caller destroys the form afterwards.
    virtual void ProssegueExecucao() {}
};

// The form a widget sits in: the nearest of the widget and its parents that keeps the
// contract; null when none does.
FormContract* FormDoWidget(const QWidget* widget);
// The main window's active child form (the active window when the program has no main
// window yet, as in the libraries' tests); null when none keeps the contract.
FormContract* FormAtivo();

// Executar's answer split at its first and second "|": source, number, description. An
// answer without "|" is a message: number 0 and the whole text as the description.
struct RespostaExecutar {
    QString origem;
    int numero = 0;
    QString descricao;
    bool triplo = false;
};
RespostaExecutar DivideResposta(const QString& resposta);

} // namespace zorv
