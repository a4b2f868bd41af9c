/*
 * Turns a form's state into the toolbar's enabled and pressed flags. LeEstadoForm copies what the
 * toolbar needs from a form contract into an EstadoForm, and a null form gives the defaults.
 * CalculaBotoes then works out every command's state from that snapshot alone, and TextoContador
 * builds the record counter's caption. Reading and deciding are kept apart, so the rules run
 * without a live form: the caller reads first, then calculates.
 */
#include "AtualizaBotoes.h"

#include "FormContract.h"
#include "GErro.h"
#include "GListV.h"
#include "GRecordSet.h"

namespace zorv {

namespace {

// Tests membership in a short literal list. For example, Entre(5, {1, 2, 5}) matches on the third
// value, and an empty list gives false.
bool Entre(int v, std::initializer_list<int> valores) {
    for (int x : valores)
        if (v == x) return true;
    return false;
}

// A mode of 0 or -1 means the form offers the toggle, and -1 is also its pressed state (see the
// pressionado block). The default of -99 therefore leaves the command off.
bool Oferece(int modo) { return modo == 0 || modo == -1; }

} // namespace

EstadoBotoes CalculaBotoes(const EstadoForm& f) {
    EstadoBotoes b;
    const bool registro = f.tipo == TipoRegistro;
    // Only record and parameter forms that are bound to data count here; the filter and editable
    // flags below depend on it.
    const bool comDados = Entre(f.tipo, {TipoRegistro, TipoParametros}) && !f.semVincDados;
    // A current row needs a recordset, at least one row and a position before the end. A read
    // failure in LeEstadoForm sets fim, which clears this.
    const bool temLinha = f.temTb && f.linhas > 0 && !f.fim;
    // For any other kind, such as a graph or the main window, vendo stays false, so every rule
    // below that needs V stays off.
    if (f.tipo == TipoBrowse || comDados) b.vendo = f.situacao == SitVendo && temLinha;
    b.filtrado = comDados && f.filtrado;
    b.camposEditaveis = comDados && (f.situacao == SitIncluindo || (temLinha && f.temAlteracao));
    const bool V = b.vendo;
    const bool variasLinhas = registro && V && f.linhas > 1;
    // A browse window moves through its rows as a record form does.
    const bool navega = (registro || f.tipo == TipoBrowse) && V && f.linhas > 1;

    auto& h = b.habilitado;
    // Save and cancel apply to record, parameter and browse forms while an edit or insert is
    // pending, that is, in any situation other than viewing, deleting or busy.
    const bool gravavel =
        Entre(f.tipo, {TipoRegistro, TipoParametros, TipoBrowse}) && !Entre(f.situacao, {SitVendo, SitExcluindo, SitOcupado});
    h[CmdSalva] = f.tipo == TipoGrafico || gravavel;
    h[CmdCancela] = gravavel;
    h[CmdInclui] = registro && f.situacao == SitVendo && f.temInclusao && !f.emBrowse;
    h[CmdExclui] = registro && V && f.temExclusao;
    h[CmdProcura] = variasLinhas && f.temProcura;
    if (f.tipo == TipoBrowse) h[CmdFiltra] = true;
    else if (registro) h[CmdFiltra] = V ? f.temFiltro : b.filtrado;
    h[CmdBrowse] = registro && f.caracteristica == 1 && f.situacao == SitVendo && f.temBrowse;
    h[CmdGrafa] = V && (f.emBrowse || f.tipo == TipoBrowse);
    // Removing a column goes with graphing: both need a viewed row in the grid view or a browse
    // window.
    h[CmdApagaCol] = h[CmdGrafa];
    h[CmdImprime] = f.temImpressora && ((V && Entre(f.tipo, {TipoRegistro, TipoParametros, TipoBrowse})) ||
                                        Entre(f.tipo, {TipoGrafico, TipoEstrutura}));
    h[CmdConfGraf] = f.tipo == TipoGrafico;
    h[CmdOrtog] = Entre(f.tipo, {TipoRegistro, TipoParametros}) && !f.emBrowse;
    h[CmdRepeticao] = registro && Oferece(f.repeticao);
    h[CmdPaltera] = Entre(f.tipo, {TipoRegistro, TipoParametros}) && f.situacao != SitIncluindo && Oferece(f.alterar) &&
                    f.temAlteracao;
    // All four moves share one flag, which needs a viewed row and at least two rows. With a single
    // row, none of them is enabled.
    for (Comando c : {CmdPrimeiro, CmdAnterior, CmdSeguinte, CmdUltimo})
        h[c] = navega;
    // Every window except the queries window itself enables this command.
    h[CmdConsulta] = f.tipo != TipoConsultas;

    auto& p = b.pressionado;
    p[CmdBrowse] = h[CmdBrowse] && f.emBrowse;
    const bool comModos = Entre(f.tipo, {TipoRegistro, TipoParametros});
    p[CmdRepeticao] = comModos && f.repeticao == -1;
    p[CmdPaltera] = comModos && f.alterar == -1;

    // Each command starts as set by this routine; repair, information and end are then marked as
    // left to the caller.
    b.tocado.fill(true);
    for (Comando c : {CmdRepara, CmdInfo, CmdFim}) b.tocado[c] = false;
    b.seletorOrdem = registro && V && f.temIndDefault;
    b.preencheOrdens = registro && V;
    return b;
}

EstadoForm LeEstadoForm(const FormContract* form, int situacao, bool temImpressora) {
    EstadoForm e;
    e.situacao = situacao;
    e.temImpressora = temImpressora;
    if (!form) return e;
    e.tipo = form->vgTipo();
    e.caracteristica = form->vgCaracteristica();
    e.semVincDados = form->vgSemVincDados();
    GRecordSet* rs = form->vgTb();
    // A browse form's rows come from its grid's recordset, which replaces vgTb whenever the grid
    // exists.
    if (e.tipo == TipoBrowse && form->grdBrowse()) rs = form->grdBrowse()->RecordSet();
    if (rs) {
        e.temTb = true;
        try {
            e.linhas = rs->RecordCount();
            e.fim = rs->Eof();
        } catch (const GErro&) {
            // A statement that no longer reads (its table dropped, its right lost) leaves no rows
            // to move through; the record counter says why.
            e.linhas = 0;
            e.fim = true;
        }
    }
    e.filtrado = !form->vgUltimoFiltro().isEmpty();
    e.temInclusao = form->vgTemInclusao();
    e.temExclusao = form->vgTemExclusao();
    e.temAlteracao = form->vgTemAlteracao();
    e.temFiltro = form->vgTemFiltro();
    e.temProcura = form->vgTemProcura();
    e.temBrowse = form->vgTemBrowse();
    e.emBrowse = form->vgEmBrowse();
    e.repeticao = form->vgRepeticao();
    e.alterar = form->vgAlterar();
    e.temIndDefault = !form->vgIndDefault().isEmpty();
    return e;
}

QString TextoContador(const QString& base, int linhas) {
    QString t = base;
    // The sign is dropped and every '#' is replaced. For example, a base of "# rows" with -12
    // gives "12 rows".
    return t.replace(QLatin1Char('#'), QString::number(linhas < 0 ? -linhas : linhas));
}

} // namespace zorv
