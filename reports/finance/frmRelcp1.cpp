/*
 * Lists the rows of [Contas a pagar] whose due date falls in a period, filtered by one situation
 * or by all of them, grouped by due date with a subtotal per date and a grand total. The window
 * adds three fields of its own: initial date, final date and situation. As each is entered it
 * defaults to today, today plus 30 days or ABERTO. The shared financial pattern draws from
 * kTabelas and kBandasRelcp1. This class supplies the SQL, the group key, the row test, its own
 * footer and closing band, and a supplier name looked up by code and cached for the run.
 */
#include "frmRelcp1.h"

#include "GDataBase.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kRecurso = 22830;
// Indices of the window's own fields; they must stay distinct, because Campo finds a field by its
// index.
enum CamposRelcp1 { CpInicialRelcp1 = 5, CpFinalRelcp1 = 6, CpSituacaoRelcp1 = 7 };

// Entries whose last field names an origin draw the value Valor gives for it; the others draw
// their fixed text.
const ElementoLayout kCabecalho[] = {
    {1.94, 22.48, "W=700|L=15", nullptr, "Cód. Cta"},
    {86.59, 22.48, "W=700|L=21", nullptr, "Nº da conta"},
    {17.81, 22.48, "W=700|L=21", nullptr, "Fornecedor"},
    {109.87, 22.48, "W=700|L=25", nullptr, "Descrição"},
    {159.61, 22.48, "W=700|L=15", nullptr, "Emissão"},
    {194.53, 22.48, "W=700|L=9|JD", nullptr, "Valor"},
    {79.1, 8.73, "F=Times New Roman|W=700|S=14.25|I=-1|L=35", nullptr, "Contas a Pagar"},
};
const ElementoLayout kPagina[] = {
    {187.6, 3.43, "L=10|JD", nullptr, "Página:"},
    {194.35, 3.43, "L=6|JD", "9999", nullptr, "pagina"},
    {178.83, 8.73, "L=18", "99/99/9999", nullptr, "impressao"},
    {44.17, 3.43, "W=700|L=105|JC=105.02", nullptr, nullptr, "par:Nome fantasia"},
};
const ElementoLayout kFiltro[] = {
    {45.85, 16.13, "W=700|C=&H80&|L=17", nullptr, "Período de"},
    {64.37, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "ini"},
    {83.42, 16.13, "W=700|C=&H80&|L=2", nullptr, "a"},
    {86.59, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "fim"},
    {108.81, 16.13, "W=700|C=&H80&|L=15", nullptr, "Situação"},
    {123.63, 16.13, "W=700|C=&H80&|L=25", nullptr, nullptr, "sit"},
};
// Drawn at the group's y: the label, then the key from ChaveGrupo formatted as a date.
const ElementoLayout kGrupo[] = {
    {1.94, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=23", nullptr, "Vencimento:"},
    {27.33, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=26", "99/99/9999", nullptr, "grupo"},
};
const ElementoLayout kConta[] = {
    {1.94, 0, "L=16", nullptr, nullptr, "doc:Código conta pagar"},
    {86.5, 0, "L=22", nullptr, nullptr, "doc:Número conta pagar"},
    {109.78, 0, "L=48", nullptr, nullptr, "doc:Descrição da conta"},
    {159.61, 0, "L=18", "99/99/9999", nullptr, "doc:Data emissão"},
    {194.51, 0, "L=17|JD", "9.999.999,99", nullptr, "doc:Valor"},
    {17.98, 0, "L=67", nullptr, nullptr, "fornecedor"},
};
// DesenhaRodapeGrupo draws the footer pieces directly, so the rule can go between the label and
// the value.
const ElementoLayout kRotuloRodape[] = {{138.44, 1.58, "W=700|L=34", nullptr, "Total do Vencimento:"}};
const ElementoLayout kValorRodape[] = {{194.72, 1.58, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:0"}};
const ElementoLayout kFechamento[] = {
    {138.44, 1.58, "W=700|L=21", nullptr, "Total Geral:"},
    {195.19, 1.58, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:0"},
};

// Default bands, except that a group's first row is tested against 8.73 mm instead of 3.43 mm, so
// the heading and that row are checked for room together.
const BandasFinanceiras kBandasRelcp1 = [] {
    BandasFinanceiras b;
    b.alturaComCabecalho = 8.73;
    return b;
}();

// rodape and fechamento stay empty because this class overrides both of those drawing hooks.
const TabelasFinanceiras kTabelas{
    .colunas = kCabecalho, .pagina = kPagina, .filtro = kFiltro, .grupo = kGrupo, .conta = kConta};

} // namespace

frmRelcp1::frmRelcp1(QWidget* parent) : RelatorioFinanceiro(kRecurso, 596, parent) {
    setObjectName(QStringLiteral("frmRelcp1"));
    DeslocaOpcoes(1140);
    Carrega();
}

frmRelcp1::~frmRelcp1() = default;

// Filters only by due date; the situation is tested row by row in LinhaPassa. Ordering by due date
// first keeps each group's rows together, which the neighbour test relies on.
QString frmRelcp1::SQLBase() const {
    return QStringLiteral("SELECT * FROM [Contas a pagar] WHERE ") +
           CondicaoPeriodo(QStringLiteral("Data vencimento")) +
           QStringLiteral(" ORDER BY [Data vencimento], [Nome fantasia/nome], [Código conta pagar]");
}

// Returns at most one row of the same table.
QString frmRelcp1::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a pagar]");
}

void frmRelcp1::DefineCamposProprios() {
    // The rectangles are in twips; the frame and field titles are the resources 25 to 28 after
    // kRecurso.
    QGroupBox* periodo = CriaMolduraFiltro(kRecurso + 25, QRect(60, 60, 5580, 1035));
    AdicionaCampo(
        CampoData(periodo, CpInicialRelcp1, CarregaResString(kRecurso + 26), QRect(1500, 255, 1230, 285)));
    AdicionaCampo(
        CampoData(periodo, CpFinalRelcp1, CarregaResString(kRecurso + 27), QRect(4230, 255, 1230, 285)));
    AdicionaCampo(CampoSituacao(periodo, CpSituacaoRelcp1, CarregaResString(kRecurso + 28),
                                QRect(1500, 630, 2000, 285), kSituacoesPagar));
}

void frmRelcp1::LeControlesProprios() {
    LePeriodo(CpInicialRelcp1, CpFinalRelcp1, CpSituacaoRelcp1);
}

QString frmRelcp1::ChecaProprios() {
    return ChecaPeriodo(CpInicialRelcp1, CpFinalRelcp1, CpSituacaoRelcp1);
}

// The initial date defaults to today, the final date to today plus 30 days and the situation to
// ABERTO.
void frmRelcp1::CampoProprioFocado(int indice) {
    PeriodoPadrao(indice, CpInicialRelcp1, 0, CpFinalRelcp1, 30, CpSituacaoRelcp1);
}

void frmRelcp1::CampoProprioMudou(int indice) {
    if (indice == CpSituacaoRelcp1) PosicionaRelacoes();
}

// Clears the name first so that an early return prints no stale name. Names are cached by the
// code's text for the run, including a Null for a code that is not found, so each code is queried
// only once. The Fornecedores recordset is created on first use and then kept.
void frmRelcp1::PosicionaRelacoes() {
    nomeFornecedor_ = QVariant();
    GRecordSet* rs = RsPrincipal();
    if (!rs || rs->Eof() || rs->Bof()) return;
    try {
        const QVariant codigo = rs->FieldValue(QStringLiteral("Código do fornecedor"));
        if (Vazio(codigo)) return;
        const QString chave = codigo.toString();
        if (const auto lido = nomesLidos_.constFind(chave); lido != nomesLidos_.cend()) {
            nomeFornecedor_ = *lido;
            return;
        }
        if (!fornecedores_) {
            fornecedores_ = std::make_unique<GRecordSet>();
            fornecedores_->SetDataBase(BancoDados());
            fornecedores_->SetSource(QStringLiteral("Fornecedores"));
        }
        QVariant nome;
        // When PTab does not find the code, nome stays Null and is cached that way.
        if (fornecedores_->PTab(QStringLiteral("Código do fornecedor"), {codigo})) {
            try {
                nome = fornecedores_->FieldValue(QStringLiteral("Nome fantasia/nome"));
            } catch (const GErro&) {
                // A name that cannot be read is left out of the row, as a missing supplier.
            }
        }
        nomesLidos_.insert(chave, nome);
        nomeFornecedor_ = nome;
    } catch (const GErro&) {
        // No current row (3021) or a lookup that fails: the row prints without the name.
    }
}

QVariant frmRelcp1::Valor(const QString& origem) {
    if (origem == QLatin1String("fornecedor")) return nomeFornecedor_;
    return RelatorioFinanceiro::Valor(origem);
}

void frmRelcp1::IniciaContinuacao() {
    // The base totals are reset first, then the cached names are dropped.
    RelatorioFinanceiro::IniciaContinuacao();
    // Every run reads the suppliers afresh.
    nomesLidos_.clear();
}

const BandasFinanceiras& frmRelcp1::Bandas() const {
    return kBandasRelcp1;
}

const TabelasFinanceiras& frmRelcp1::Tabelas() const {
    return kTabelas;
}

// The group key is the due date, which is also the first column the SQL orders by.
QVariant frmRelcp1::ChaveGrupo() {
    return RsPrincipal()->FieldValue(QStringLiteral("Data vencimento"));
}

bool frmRelcp1::LinhaPassa() {
    return SituacaoPassa(RsPrincipal()->FieldValue(QStringLiteral("Situação pg")), vgSituacaoFiltro);
}

// Replaces the base footer: the label, the short rule from 174.25 to 194.88 mm, then subtotal 0.
void frmRelcp1::DesenhaRodapeGrupo() {
    DesenhaTabela(kRotuloRodape, vgPosLin);
    Regua(174.25, vgPosLin, 194.88, vgPosLin);
    DesenhaTabela(kValorRodape, vgPosLin);
}

// Moves 2.38 mm down, draws a light grey rule across the page and Total Geral with grand total 0,
// then moves 5.02 mm further down.
void frmRelcp1::DesenhaFechamento() {
    vgPosLin += AjustaLinhaTexto(2.38);
    Regua(0, vgPosLin, 198.67, vgPosLin, kCinzaClaro);
    DesenhaTabela(kFechamento, vgPosLin);
    vgPosLin += AjustaLinhaTexto(5.02);
}

} // namespace zorv
