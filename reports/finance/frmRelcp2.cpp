/*
 * Lists payables whose stored supplier name lies in a typed range, grouped by that name. SQLBase
 * bounds the names and sorts by name, due date and code, so the name that ChaveGrupo reads arrives
 * in runs. LinhaPassa then drops rows whose situation fails the chosen filter, since the query
 * does not test it. DefineCamposProprios builds the three filter fields, LeControlesProprios
 * copies them into the vg members, and ChecaProprios tests those copies before the query uses
 * them. Layout comes from the constant tables and bands below.
 */
#include "frmRelcp2.h"

#include "GRecordSet.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kRecursoRelcp2 = 23210;
// Field numbers. The situation field sits between the two supplier fields in number, but it is
// built first and checked first.
enum CamposRelcp2 { CpFornecedorInicial = 5, CpSituacaoRelcp2 = 6, CpFornecedorFinal = 7 };

// Each entry holds a position, a style, an optional mask, and either fixed text or a source name.
// Sources with "doc:" name a column of the current row.
const ElementoLayout kCabecalhoRelcp2[] = {
    {1.94, 22.48, "W=700|L=15", nullptr, "Cód. Cta"},
    {20.98, 22.48, "W=700|L=21", nullptr, "Nº da conta"},
    {48.5, 22.48, "W=700|L=25", nullptr, "Descrição"},
    {120.45, 22.48, "W=700|L=15", nullptr, "Emissão"},
    {145.85, 22.48, "W=700|L=23", nullptr, "Vencimento"},
    {194.53, 22.48, "W=700|L=9|JD", nullptr, "Valor"},
    {64.55, 8.46, "F=Times New Roman|W=700|S=14.25|I=-1|L=69", nullptr, "Contas a Pagar por Fornecedor"},
};
const ElementoLayout kPaginaRelcp2[] = {
    {187.6, 3.43, "L=10|JD", nullptr, "Página:"},
    {194.35, 3.43, "L=6|JD", "9999", nullptr, "pagina"},
    {178.83, 8.73, "L=18", "99/99/9999", nullptr, "impressao"},
};
const ElementoLayout kFiltroRelcp2[] = {
    {77.07, 16.13, "W=700|C=&H80&|L=15", nullptr, "Situação"},
    {91.88, 16.13, "W=700|C=&H80&|L=25", nullptr, nullptr, "sit"},
    {47.61, 4.23, "W=700|L=106|JC=105.82", nullptr, nullptr, "par:Nome fantasia"},
};
const ElementoLayout kGrupoRelcp2[] = {
    {26.19, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=87", nullptr, nullptr, "grupo"},
    {1.85, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=22", nullptr, "Fornecedor:"},
};
const ElementoLayout kContaRelcp2[] = {
    {1.94, 0, "L=16", nullptr, nullptr, "doc:Código conta pagar"},
    {20.89, 0, "L=22", nullptr, nullptr, "doc:Número conta pagar"},
    {48.41, 0, "L=68", nullptr, nullptr, "doc:Descrição da conta"},
    {120.45, 0, "L=18", "99/99/9999", nullptr, "doc:Data emissão"},
    {145.85, 0, "L=18", "99/99/9999", nullptr, "doc:Data vencimento"},
    {194.51, 0, "L=17|JD", "9.999.999,99", nullptr, "doc:Valor"},
};
// "sub:0" and "tot:0" print the first summed value of the rows, per supplier group and over the
// whole run.
const ElementoLayout kRodape[] = {
    {138.44, 1.58, "W=700|L=34", nullptr, "Total do Vencimento:"},
    {194.72, 1.58, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:0"},
};
const ElementoLayout kFechamentoRelcp2[] = {
    {138.44, 0, "W=700|L=21", nullptr, "Total Geral:"},
    {195.19, 0, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:0"},
};

// Fields not assigned keep the values BandasFinanceiras starts with. Here the gap before a group
// equals one row height, 5.02.
const BandasFinanceiras kBandasRelcp2 = [] {
    BandasFinanceiras b;
    b.margemInicioGrupo = 5.02;
    b.alturaLinha = 5.02;
    b.alturaRodape = 7.4;
    b.alturaFechamento = 7.4;
    return b;
}();

// Designated initializers must follow the member order of TabelasFinanceiras. Members left out,
// such as the heading rule, take their default.
const TabelasFinanceiras kTabelasRelcp2{.colunas = kCabecalhoRelcp2,
                                        .pagina = kPaginaRelcp2,
                                        .filtro = kFiltroRelcp2,
                                        .grupo = kGrupoRelcp2,
                                        .conta = kContaRelcp2,
                                        .rodape = kRodape,
                                        .faixaRodape = 7.4,
                                        .fechamento = kFechamentoRelcp2};

} // namespace

frmRelcp2::frmRelcp2(QWidget* parent) : RelatorioFinanceiro(kRecursoRelcp2, 597, parent) {
    setObjectName(QStringLiteral("frmRelcp2"));
    DeslocaOpcoes(1245);
    Carrega();
}

frmRelcp2::~frmRelcp2() = default;

// Both bounds are inclusive and compared as text. From "A" to "M" keeps a supplier named exactly
// "M" but not "MARIA", which sorts after "M". The query carries no situation condition; LinhaPassa
// applies it row by row.
QString frmRelcp2::SQLBase() const {
    // The names go through the literal routine: a name holding an apostrophe or SQL text is
    // compared as the text it is.
    return QStringLiteral("SELECT * FROM [Contas a pagar] WHERE ([Nome fantasia/nome] >= ") +
           LiteralTexto(vgFornecedorInicial) + QStringLiteral(") AND [Nome fantasia/nome] <= ") +
           LiteralTexto(vgFornecedorFinal) +
           QStringLiteral(" ORDER BY [Nome fantasia/nome], [Data vencimento], [Código conta pagar]");
}

QString frmRelcp2::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a pagar]");
}

void frmRelcp2::DefineCamposProprios() {
    // The three fields stand 300 apart vertically, at 165, 465 and 765, inside a frame 1125 high.
    // Their labels are resources kRecursoRelcp2 + 25 to + 27.
    QGroupBox* filtro = CriaMolduraFiltro(0, QRect(60, 60, 5580, 1125));
    AdicionaCampo(CampoSituacao(filtro, CpSituacaoRelcp2, CarregaResString(kRecursoRelcp2 + 26),
                                QRect(1560, 165, 2000, 285), kSituacoesPagar));
    AdicionaCampo(CampoFornecedor(filtro, CpFornecedorInicial, CarregaResString(kRecursoRelcp2 + 25),
                                  QRect(1560, 465, 3900, 285)));
    AdicionaCampo(CampoFornecedor(filtro, CpFornecedorFinal, CarregaResString(kRecursoRelcp2 + 27),
                                  QRect(1560, 765, 3900, 285)));
}

void frmRelcp2::LeControlesProprios() {
    // ChecaProprios and SQLBase test these copies, not the controls, so the copies must be read
    // first.
    vgFornecedorInicial = TextoDoCampo(CpFornecedorInicial);
    vgSituacaoFiltro = TextoDoCampo(CpSituacaoRelcp2);
    vgFornecedorFinal = TextoDoCampo(CpFornecedorFinal);
}

// Returns the first failure, situation before the supplier bounds, through Exige on that field; an
// empty result means all three are filled. Only emptiness is checked: an initial name above the
// final one passes, and then no row can meet both bounds.
QString frmRelcp2::ChecaProprios() {
    if (Vazio(vgSituacaoFiltro))
        return Exige(CpSituacaoRelcp2, QStringLiteral("Situação não pode ser vazio!"));
    if (Vazio(vgFornecedorInicial))
        return Exige(CpFornecedorInicial, QStringLiteral("Fornecedor inicial não pode ser vazio!"));
    if (Vazio(vgFornecedorFinal))
        return Exige(CpFornecedorFinal, QStringLiteral("Fornecedor final não pode ser vazio!"));
    return {};
}

void frmRelcp2::IniciaProprios() {
    // Campo may return no field, and then the default situation is left unset.
    if (const CampoFiltro* c = Campo(CpSituacaoRelcp2)) c->controlador->SetValue(QStringLiteral("ABERTO"));
}

void frmRelcp2::CampoProprioFocado(int indice) {
    // Only the situation field reacts to focus; the supplier fields keep what was typed.
    if (indice == CpSituacaoRelcp2) PreencheVazio(indice, QStringLiteral("ABERTO"));
}

const BandasFinanceiras& frmRelcp2::Bandas() const {
    return kBandasRelcp2;
}

const TabelasFinanceiras& frmRelcp2::Tabelas() const {
    return kTabelasRelcp2;
}

QVariant frmRelcp2::ChaveGrupo() {
    // The key is the column SQLBase sorts by first, so equal keys arrive together.
    return RsPrincipal()->FieldValue(QStringLiteral("Nome fantasia/nome"));
}

bool frmRelcp2::LinhaPassa() {
    // The row's "Situação pg" is weighed against the chosen situation by SituacaoPassa. Rows
    // rejected here were still fetched by the query.
    return SituacaoPassa(RsPrincipal()->FieldValue(QStringLiteral("Situação pg")), vgSituacaoFiltro);
}

} // namespace zorv
