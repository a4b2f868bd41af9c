/*
 * Implements the drawing loop shared by the financial listings, on top of the tabular report base.
 * The window's own filter fields are bound, placed first in the tab order and read into the period
 * and situation filters. DesenhaRegistro then draws each recordset row that passes the listing's
 * row test. It learns whether a row opens or closes its group by looking at the nearest passing
 * row on either side, so it needs no state from earlier rows. Soma adds each row to the per-group
 * subtotals and to the grand totals kept in vgContinuacao, which the layout tables read through
 * Valor.
 */
#include "RelatorioFinanceiro.h"

#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <algorithm>

#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "JurosAtraso.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

// The Null the date readers return: built from nullptr, so it holds a type but still tests as
// null.
QVariant Nulo() {
    return QVariant::fromValue(nullptr);
}

} // namespace

RelatorioFinanceiro::RelatorioFinanceiro(int recursoBase, int formId, QWidget* parent)
    : RelatorioTabelado(recursoBase, formId, parent) {}

RelatorioFinanceiro::~RelatorioFinanceiro() = default;

// The own fields are defined before the base binds the template's controls, and PoeCamposPrimeiro
// runs last because it needs the complete focus chain. A GErro at any step skips the remaining
// steps and is shown through the DBox instance, with the form id and title as its origin.
void RelatorioFinanceiro::DefineControles() {
    try {
        DefineCamposProprios();
        RelatorioTabelado::DefineControles();
        PoeCamposPrimeiro();
    } catch (const GErro& erro) {
        DBox& box = DBox::Instancia();
        box.FunctionName(QStringLiteral("DefineControles0"));
        box.NumErro(erro.Numero());
        box.Description = erro.Descricao();
        box.Origem = QString::number(vgFormID()) + QStringLiteral(" - ") + windowTitle();
        box.Show();
    }
}

void RelatorioFinanceiro::PoeCamposPrimeiro() {
    if (campos_.empty()) return;
    // The filter fields come first in the tab order, so the window opens in the first of them.
    auto proprio = [this](QWidget* w) {
        for (const CampoFiltro& c : campos_)
            if (w == c.texto || w == static_cast<QWidget*>(c.botao)) return true;
        return false;
    };
    QList<QWidget*> modelo;
    // Collects every other widget of the window in focus-chain order, walking until the chain
    // comes back to the window itself.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (!proprio(w)) modelo << w;
    QWidget* anterior = nullptr;
    // Chains the filter texts in the order they were added, then appends the other widgets after
    // the last text, keeping their former relative order.
    for (const CampoFiltro& c : campos_) {
        if (anterior) setTabOrder(anterior, c.texto);
        anterior = c.texto;
    }
    for (QWidget* w : modelo) {
        setTabOrder(anterior, w);
        anterior = w;
    }
    campos_.front().texto->setFocus();
}

// Only the first focus arrival is redirected; focado_ stays true, so later activations leave the
// focus wherever it lands.
void RelatorioFinanceiro::focusInEvent(QFocusEvent* evento) {
    RelatorioTabelado::focusInEvent(evento);
    if (focado_ || campos_.empty()) return;
    focado_ = true;
    campos_.front().texto->setFocus();
}

void RelatorioFinanceiro::AdicionaCampo(const CampoFiltro& campo) {
    // The order of these calls is the tab order PoeCamposPrimeiro later gives the fields.
    campos_.push_back(campo);
    LigaCampoProprio(campo.controlador, campo.indice);
}

// A linear search: if two fields share an index, the one added first wins.
const CampoFiltro* RelatorioFinanceiro::Campo(int indice) const {
    for (const CampoFiltro& c : campos_)
        if (c.indice == indice) return &c;
    return nullptr;
}

QGroupBox* RelatorioFinanceiro::CriaMolduraFiltro(int recursoTitulo, const QRect& lugarTw) {
    auto* moldura = new QGroupBox(Painel0());
    moldura->setObjectName(QStringLiteral("Frame4"));
    if (recursoTitulo > 0) moldura->setTitle(CarregaResString(recursoTitulo));
    moldura->setGeometry(RetanguloEmPixels(lugarTw));
    return moldura;
}

// A controller that throws GErro while reading gives Null, the same as an empty field, so callers
// only have to test for Null.
QVariant RelatorioFinanceiro::DataDoCampo(int indice) const {
    const CampoFiltro* c = Campo(indice);
    if (!c) return Nulo();
    try {
        const QVariant v = c->controlador->Value();
        return Vazio(v) ? Nulo() : v;
    } catch (const GErro&) {
        return Nulo();
    }
}

QString RelatorioFinanceiro::TextoDoCampo(int indice) const {
    const CampoFiltro* c = Campo(indice);
    return c ? c->controlador->Text() : QString();
}

// False both when no field has that index and when PreencheCampoVazio does not write.
bool RelatorioFinanceiro::PreencheVazio(int indice, const QVariant& valor) {
    const CampoFiltro* c = Campo(indice);
    return c && PreencheCampoVazio(c->controlador, valor);
}

// Returns the message unchanged so a check can return Exige(...) directly; a missing field still
// yields the message and the default call.
QString RelatorioFinanceiro::Exige(int indice, const QString& mensagem) {
    if (const CampoFiltro* c = Campo(indice)) c->texto->setFocus();
    // The field takes its default as the focus arrives, also while OK holds the window.
    CampoProprioFocado(indice);
    return mensagem;
}

// The situation text is read only for an index above 0; otherwise vgSituacaoFiltro keeps its
// previous value.
void RelatorioFinanceiro::LePeriodo(int inicial, int final, int situacao) {
    vgDataInicial = DataDoCampo(inicial);
    vgDataFinal = DataDoCampo(final);
    if (situacao > 0) vgSituacaoFiltro = TextoDoCampo(situacao);
}

// Stops at the first empty value, so only one field gets the focus and its message; an empty
// string means every check passed.
QString RelatorioFinanceiro::ChecaPeriodo(int inicial, int final, int situacao) {
    if (Vazio(vgDataInicial)) return Exige(inicial, QStringLiteral("Data inicial não pode ser vazio!"));
    if (Vazio(vgDataFinal)) return Exige(final, QStringLiteral("Data final não pode ser vazio!"));
    if (situacao > 0 && Vazio(vgSituacaoFiltro))
        return Exige(situacao, QStringLiteral("Situação não pode ser vazio!"));
    return {};
}

// Example: with diasInicial 0 and diasFinal 30, an empty initial field gets today and an empty
// final field gets today plus 30 days; a field that already holds a value is left unchanged.
void RelatorioFinanceiro::PeriodoPadrao(int indice, int inicial, int diasInicial, int final, int diasFinal,
                                        int situacao) {
    const QDate hoje = Hoje();
    if (indice == inicial)
        PreencheVazio(indice, QVariant::fromValue(VbDate::DeData(hoje.addDays(diasInicial))));
    else if (indice == final)
        PreencheVazio(indice, QVariant::fromValue(VbDate::DeData(hoje.addDays(diasFinal))));
    else if (situacao > 0 && indice == situacao)
        PreencheVazio(indice, QStringLiteral("ABERTO"));
}

// Example: for column Data vencimento this gives ([Data vencimento] >= CONVERT(VARCHAR, ini, 120))
// AND [Data vencimento] <= CONVERT(VARCHAR, fim, 120), with the literals written by LiteralData.
// The brackets let column names that contain spaces through.
QString RelatorioFinanceiro::CondicaoPeriodo(const QString& coluna) const {
    const std::optional<VbDate> ini = DataDoVariant(vgDataInicial), fim = DataDoVariant(vgDataFinal);
    // The window refuses to run without both dates; a statement without them selects nothing.
    if (!ini || !fim) return QStringLiteral("(1 = 0)");
    const QString c = QLatin1Char('[') + coluna + QLatin1Char(']');
    return QStringLiteral("(") + c + QStringLiteral(" >= CONVERT(VARCHAR, ") + LiteralData(*ini) +
           QStringLiteral(", 120)) AND ") + c + QStringLiteral(" <= CONVERT(VARCHAR, ") + LiteralData(*fim) +
           QStringLiteral(", 120)");
}

bool RelatorioFinanceiro::SituacaoPassa(const QVariant& situacao, const QString& escolha) {
    // The recordset reads a Null text as empty: neither passes.
    if (situacao.isNull() || !situacao.isValid()) return false;
    const QString s = situacao.toString();
    if (s.isEmpty()) return false;
    if (escolha == QLatin1String("TODOS")) return s != QLatin1String("TODOS");
    return s == escolha;
}

// Two nulls are equal and one null is not. When both values read as dates they are compared by
// their date-time text; otherwise they are compared as strings, ignoring case.
bool RelatorioFinanceiro::MesmaChave(const QVariant& a, const QVariant& b) {
    const bool nuloA = a.isNull() || !a.isValid(), nuloB = b.isNull() || !b.isValid();
    if (nuloA || nuloB) return nuloA == nuloB;
    const std::optional<VbDate> da = DataDoVariant(a), db = DataDoVariant(b);
    if (da && db) return da->TextoDataHora() == db->TextoDataHora();
    return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive) == 0;
}

// Sets NumeroTotais grand totals to an integer zero and creates as many zero subtotals, the sizes
// that Soma and the sub:/tot: lookups index into.
void RelatorioFinanceiro::IniciaContinuacao() {
    vgContinuacao = QVector<QVariant>(NumeroTotais(), QVariant(qint64(0)));
    subtotais_.assign(size_t(NumeroTotais()), Dinheiro());
}

// An index out of range reads as zero money instead of failing, so a layout that names sub:5
// prints zero.
Dinheiro RelatorioFinanceiro::Subtotal(int i) const {
    return i >= 0 && size_t(i) < subtotais_.size() ? subtotais_[size_t(i)] : Dinheiro();
}

// Reads the due date, the last settlement date and the debt from the current main row; a missing
// or non-date field becomes an invalid QDate before the rule computes the interest against today.
std::optional<Dinheiro> RelatorioFinanceiro::JurosDaContaAtual() {
    GRecordSet* rs = RsPrincipal();
    auto data = [&](const char* coluna) {
        const std::optional<VbDate> d = DataDoVariant(rs->FieldValue(QString::fromUtf8(coluna)));
        return d ? d->Data() : QDate();
    };
    const ContaEmAtraso conta{
        data("Data vencimento"), data("Data última baixa"),
        Dinheiro::DeDouble(rs->FieldValue(QStringLiteral("Dívida da conta")).toDouble())};
    JurosAtraso regra(ParametrosJuros::DoSistema());
    regra.ZeroAntesDeUmDia(true);
    return regra.Calcula(conta, Hoje());
}

// The grand totals are stored in vgContinuacao as qint64 counts and converted back here; an index
// beyond its size reads as zero.
Dinheiro RelatorioFinanceiro::TotalGeral(int i) const {
    return i >= 0 && i < vgContinuacao.size() ? Dinheiro::DeDezMilesimos(vgContinuacao[i].toLongLong())
                                              : Dinheiro();
}

// Example: sub:0 takes the text after the colon as index 0 and returns the first subtotal as a
// double. An unknown origin falls through to the template's origins.
QVariant RelatorioFinanceiro::Valor(const QString& origem) {
    if (origem == QLatin1String("ini")) return vgDataInicial;
    if (origem == QLatin1String("fim")) return vgDataFinal;
    if (origem == QLatin1String("sit")) return vgSituacaoFiltro;
    if (origem == QLatin1String("grupo")) return ChaveGrupo();
    if (origem.startsWith(QLatin1String("sub:"))) return Subtotal(origem.mid(4).toInt()).ParaDouble();
    if (origem.startsWith(QLatin1String("tot:"))) return TotalGeral(origem.mid(4).toInt()).ParaDouble();
    return RelatorioTabelado::Valor(origem);
}

// Every table is empty by default, so a listing must override Tabelas or the drawing hooks for
// anything to appear.
const TabelasFinanceiras& RelatorioFinanceiro::Tabelas() const {
    static const TabelasFinanceiras nenhuma;
    return nenhuma;
}

// One total: the row's Valor column, taken from the main recordset.
QList<QVariant> RelatorioFinanceiro::ValoresLinha() {
    return {RsPrincipal()->FieldValue(QStringLiteral("Valor"))};
}

// Draws in a fixed order: the column headings, a rule at 20.94 mm, the page's pieces, a rule at
// reguaCabecalho, then the filter line.
void RelatorioFinanceiro::DesenhaCabecalhoPagina() {
    const TabelasFinanceiras& t = Tabelas();
    DesenhaTabela(t.colunas);
    Regua(0, 20.94, 197, 20.94);
    DesenhaTabela(t.pagina);
    Regua(0, t.reguaCabecalho, 197, t.reguaCabecalho);
    DesenhaTabela(t.filtro);
}

void RelatorioFinanceiro::DesenhaCabecalhoGrupo() {
    DesenhaTabela(Tabelas().grupo, vgPosLin);
}

void RelatorioFinanceiro::DesenhaLinhaConta(double y) {
    DesenhaTabela(Tabelas().conta, y);
}

void RelatorioFinanceiro::DesenhaRodapeGrupo() {
    const TabelasFinanceiras& t = Tabelas();
    DesenhaTabela(t.rodape, vgPosLin);
    Regua(t.reguaRodapeX1, vgPosLin, t.reguaRodapeX2, vgPosLin);
    // The grey rule is drawn only when faixaRodape is positive, that many mm below the footer
    // line.
    if (t.faixaRodape > 0) Regua(0, vgPosLin + t.faixaRodape, 198.67, vgPosLin + t.faixaRodape, kCinzaClaro);
}

// Leaves vgPosLin below the closing band: 1.58 mm down to its line, then 3.43 mm after it, both
// through AjustaLinhaTexto.
void RelatorioFinanceiro::DesenhaFechamento() {
    vgPosLin += AjustaLinhaTexto(1.58);
    DesenhaTabela(Tabelas().fechamento, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
}

// Each new page starts at the first body line with no pending gap to take back, then redraws the
// page heading.
void RelatorioFinanceiro::DesenhaMoldura() {
    vgPosLin = AjustaLinhaTexto(Bandas().primeiraLinha);
    intervalo_ = 0;
    DesenhaCabecalhoPagina();
}

// Skips rows that fail LinhaPassa and compares only the first row that passes. The bookmark is
// restored, so the caller's row stays current. Reaching either end answers false, so the first and
// last passing rows open and close their groups.
bool RelatorioFinanceiro::VizinhoNoGrupo(int passo, const QVariant& chave) {
    GRecordSet* rs = RsPrincipal();
    const QVariant marca = rs->BookMark();
    bool mesmo = false;
    for (;;) {
        if (passo < 0)
            rs->MovePrevious();
        else
            rs->MoveNext();
        if (rs->Eof() || rs->Bof()) break;
        if (LinhaPassa()) {
            mesmo = MesmaChave(ChaveGrupo(), chave);
            break;
        }
    }
    rs->SetBookMark(marca);
    return mesmo;
}

// Adds each value from ValoresLinha to its subtotal and to its grand total; values beyond the
// number of grand totals are ignored. Example: with a subtotal of 100, a row of 10.25 makes it
// 110.25 and raises the grand total by 10.25.
void RelatorioFinanceiro::Soma() {
    const QList<QVariant> valores = ValoresLinha();
    // Keeps the subtotals the same length as the grand totals, starting them from zero if the
    // lengths differ.
    if (subtotais_.size() != size_t(vgContinuacao.size()))
        subtotais_.assign(size_t(vgContinuacao.size()), Dinheiro());
    for (qsizetype i = 0; i < valores.size() && i < vgContinuacao.size(); ++i) {
        const Dinheiro v = Dinheiro::DeDouble(valores[i].toDouble());
        subtotais_[size_t(i)] += v;
        vgContinuacao[i] = (TotalGeral(int(i)) + v).DezMilesimos();
    }
}

void RelatorioFinanceiro::DesenhaRegistro() {
    // Rows that fail LinhaPassa are neither drawn nor summed. Without groups, every row is both a
    // start and an end: its subtotals restart each time and no footer is drawn.
    if (!LinhaPassa()) return;
    const BandasFinanceiras& b = Bandas();
    const bool grupos = TemGrupos();
    bool inicio = true, fim = true;
    if (grupos) {
        const QVariant chave = ChaveGrupo();
        // Example: for keys A, A, B where the middle row fails the row test, the B row's previous
        // passing neighbour is the first row, with key A, so the B row starts a new group.
        inicio = !VizinhoNoGrupo(-1, chave);
        fim = !VizinhoNoGrupo(1, chave);
    }
    if (inicio) {
        std::fill(subtotais_.begin(), subtotais_.end(), Dinheiro());
        cabecalhoPendente_ = grupos;
        // The group start: the one break from which a page may be drawn alone.
        Linha(b.margemInicioGrupo > 0 ? AjustaLinhaTexto(b.margemInicioGrupo) : 0, b.fundo, true);
    }
    // With bandaComPrimeira set, the heading and the first row form one band; its only room test
    // is the group-start break above it.
    const bool banda = cabecalhoPendente_ && b.bandaComPrimeira > 0;
    if (!banda) {
        const double h =
            cabecalhoPendente_ && b.alturaComCabecalho > 0 ? b.alturaComCabecalho : b.alturaLinha;
        // Nothing of the group is drawn yet at its first row, so a page opened there starts it.
        Linha(AjustaLinhaTexto(h), b.fundo, inicio);
    }
    // Summed before anything is drawn, so a footer drawn on this same row already includes the
    // row.
    Soma();
    if (banda) {
        DesenhaCabecalhoGrupo();
        DesenhaLinhaConta(vgPosLin + b.passoCabecalho);
        vgPosLin += AjustaLinhaTexto(b.bandaComPrimeira);
        // This band is followed by no 1 mm gap, so there is nothing to take back later.
        intervalo_ = 0;
    } else {
        if (cabecalhoPendente_) {
            DesenhaCabecalhoGrupo();
            vgPosLin += AjustaLinhaTexto(b.passoCabecalho);
        }
        DesenhaLinhaConta(vgPosLin);
        vgPosLin += AjustaLinhaTexto(b.passoLinha);
        DesenhaSubBanda();
        // The gap is remembered in intervalo_ so that a following footer or the closing band can
        // remove it.
        intervalo_ = AjustaLinhaTexto(1);
        vgPosLin += intervalo_;
    }
    cabecalhoPendente_ = false;
    if (!grupos || !fim) return;
    // The footer is drawn while the group's last row is current: a page it opens is reached
    // by walking from the group's start.
    vgPosLin -= intervalo_;
    intervalo_ = 0;
    vgPosLin += AjustaLinhaTexto(b.passoAntesRodape);
    Linha(AjustaLinhaTexto(b.alturaRodape), b.fundo, false);
    DesenhaRodapeGrupo();
    vgPosLin += AjustaLinhaTexto(b.alturaRodape);
    intervalo_ = AjustaLinhaTexto(1);
    vgPosLin += intervalo_;
}

// Takes back the trailing gap of the last row or footer, then tests the room for the closing band
// with the same true flag as a group start.
void RelatorioFinanceiro::DesenhaFimDados() {
    vgPosLin -= intervalo_;
    intervalo_ = 0;
    Linha(EspacoFechamento(), Bandas().fundo, true);
    DesenhaFechamento();
}

} // namespace zorv
