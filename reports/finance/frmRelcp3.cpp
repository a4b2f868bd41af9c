/*
 * Lists payables settled within a chosen period, grouped by settlement date. SQLBase keeps rows
 * whose "Data da baixa" falls in the period that LePeriodo reads and ChecaPeriodo checks, and it
 * sorts by that date so the key ChaveGrupo reads arrives in runs. DesenhaLinhaConta draws each
 * account from two tables, and ValoresLinha feeds the amount paid, not the amount due, to the day
 * and overall totals. The group footer is drawn here with its own rules; the shared tables carry
 * only headings, page data, filter text, group heading and closing.
 */
#include "frmRelcp3.h"

#include "GRecordSet.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kRecursoRelcp3 = 23590;
enum CamposRelcp3 { CpInicialRelcp3 = 5, CpFinalRelcp3 = 6 };

// Headings come in two rows: 22.48 for an account's first line and 26.45 for its second. Most
// headings of the second row sit in kFiltroRelcp3 at that same height.
const ElementoLayout kCabecalhoRelcp3[] = {
    {159.61, 22.22, "W=700|L=19", nullptr, "Vencimento"},
    {2.99, 22.48, "W=700|L=15", nullptr, "Cód. Cta"},
    {83.24, 22.48, "W=700|L=21", nullptr, "Nº da conta"},
    {17.63, 22.48, "W=700|L=21", nullptr, "Fornecedor"},
    {104.4, 22.48, "W=700|L=25", nullptr, "Descrição"},
    {194.24, 26.45, "W=700|L=17|JD", nullptr, "Valor pago"},
    {194.71, 22.48, "W=700|L=9|JD", nullptr, "Valor"},
    {82.53, 8.46, "F=Times New Roman|W=700|S=14.25|I=-1|L=31", nullptr, "Contas Pagas"},
};
const ElementoLayout kPaginaRelcp3[] = {
    {187.42, 3.43, "L=10|JD", nullptr, "Página:"},
    {194.18, 3.43, "L=6|JD", "9999", nullptr, "pagina"},
    {178.65, 8.73, "L=18", "99/99/9999", nullptr, "impressao"},
};
const ElementoLayout kFiltroRelcp3[] = {
    {67.9, 16.13, "W=700|C=&H80&|L=17", nullptr, "Período de"},
    {86.41, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "ini"},
    {105.46, 16.13, "W=700|C=&H80&|L=2", nullptr, "a"},
    {108.64, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "fim"},
    {97, 26.45, "W=700|L=12|JD", nullptr, "Juros"},
    {125.88, 26.45, "W=700|L=25|JD", nullptr, "Outras despesas"},
    {145.39, 26.45, "W=700|L=17|JD", nullptr, "Descontos"},
    {172.5, 26.45, "W=700|L=24|JD", nullptr, "Outros créditos"},
    {2.99, 26.45, "W=700|L=24", nullptr, "Forma de pag."},
    {45.5, 3.17, "W=700|L=105|JC=104.76", nullptr, nullptr, "par:Nome fantasia"},
};
const ElementoLayout kGrupoRelcp3[] = {
    {2.99, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=30", nullptr, "Data da Baixa:"},
    {31.56, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=26", "99/99/9999", nullptr, "grupo"},
};
const ElementoLayout kContaRelcp3[] = {
    {2.99, 0, "L=16", nullptr, nullptr, "doc:Código conta pagar"},
    {83.33, 0, "L=25", nullptr, nullptr, "doc:Número conta pagar"},
    {17.72, 0, "L=63", nullptr, nullptr, "doc:Nome fantasia/nome"},
    {104.49, 0, "L=52", nullptr, nullptr, "doc:Descrição da conta"},
    {159.61, 0, "L=18", "99/99/9999", nullptr, "doc:Data vencimento"},
    // As wide as the amount paid under it: a seven-figure amount at the size of its neighbours.
    {194.24, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Valor"},
};
// The account's second line, kBaixaRelcp3 below its first.
constexpr double kBaixaRelcp3 = 3.96;
// Each amount on the second line reads its own column of the row. "Valor pago" lines up under
// "Valor", at about 194.6.
const ElementoLayout kBaixaContaRelcp3[] = {
    {194.6, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Valor pago"},
    {97.07, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Juros pagos"},
    {125.64, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Outras despesas"},
    {145.74, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Descontos"},
    {172.2, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Outros créditos"},
    {3.17, 0, "L=47", nullptr, nullptr, "doc:Forma de pagamento cp"},
};
// "sub:0" is the day's sum of the one value ValoresLinha gives, the amount paid.
const ElementoLayout kRodapeRelcp3[] = {
    {150.88, 0.52, "W=700|L=21", nullptr, "Total do dia:"},
    {194.54, 0.52, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:0"},
};
const ElementoLayout kFechamentoRelcp3[] = {
    {150.97, 0, "W=700|L=21", nullptr, "Total Geral:"},
    {195.01, 0, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:0"},
};

// A row band is 7.4 high and holds both lines, the second starting 3.96 below the first. The
// footer band of 5.55 matches the rule DesenhaRodapeGrupo draws 5.55 below its start.
const BandasFinanceiras kBandasRelcp3 = [] {
    BandasFinanceiras b;
    b.primeiraLinha = 32.01;
    b.alturaLinha = 7.4;
    b.alturaComCabecalho = 12.69;
    b.passoLinha = 7.4;
    b.alturaRodape = 5.55;
    b.alturaFechamento = 5.55;
    return b;
}();

// There is no account or footer table here, because DesenhaLinhaConta and DesenhaRodapeGrupo draw
// those from the tables above. The heading rule at 30.55 sits just above the first row, at 32.01.
const TabelasFinanceiras kTabelasRelcp3{.colunas = kCabecalhoRelcp3,
                                        .pagina = kPaginaRelcp3,
                                        .filtro = kFiltroRelcp3,
                                        .reguaCabecalho = 30.55,
                                        .grupo = kGrupoRelcp3,
                                        .fechamento = kFechamentoRelcp3};

} // namespace

frmRelcp3::frmRelcp3(QWidget* parent) : RelatorioFinanceiro(kRecursoRelcp3, 598, parent) {
    setObjectName(QStringLiteral("frmRelcp3"));
    DeslocaOpcoes(720);
    Carrega();
}

frmRelcp3::~frmRelcp3() = default;

QString frmRelcp3::SQLBase() const {
    // CondicaoPeriodo builds the period condition on "Data da baixa", and the situation test
    // matches with Like and a "*" wildcard. Sorting by settlement date, then account code, keeps
    // each day together.
    return QStringLiteral("SELECT * FROM [Contas a pagar] WHERE (") +
           CondicaoPeriodo(QStringLiteral("Data da baixa")) +
           QStringLiteral(") AND [Situação pg] Like 'PAGO*' ORDER BY [Data da baixa], [Código conta pagar]");
}

QString frmRelcp3::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a pagar]");
}

void frmRelcp3::DefineCamposProprios() {
    // The frame takes its caption from resource kRecursoRelcp3 + 25. The two date fields share one
    // row, at 1500 and 4230.
    QGroupBox* periodo = CriaMolduraFiltro(kRecursoRelcp3 + 25, QRect(60, 60, 5580, 615));
    AdicionaCampo(CampoData(periodo, CpInicialRelcp3, CarregaResString(kRecursoRelcp3 + 26),
                            QRect(1500, 255, 1230, 285)));
    AdicionaCampo(CampoData(periodo, CpFinalRelcp3, CarregaResString(kRecursoRelcp3 + 27),
                            QRect(4230, 255, 1230, 285)));
}

void frmRelcp3::LeControlesProprios() {
    // LePeriodo reads both date fields at once; ChecaProprios then hands the same two fields to
    // ChecaPeriodo.
    LePeriodo(CpInicialRelcp3, CpFinalRelcp3);
}

QString frmRelcp3::ChecaProprios() {
    return ChecaPeriodo(CpInicialRelcp3, CpFinalRelcp3);
}

void frmRelcp3::CampoProprioFocado(int indice) {
    // Whichever field took focus, PeriodoPadrao gets both: the start field with offset -30 and the
    // end field with 0.
    PeriodoPadrao(indice, CpInicialRelcp3, -30, CpFinalRelcp3, 0);
}

const BandasFinanceiras& frmRelcp3::Bandas() const {
    return kBandasRelcp3;
}

const TabelasFinanceiras& frmRelcp3::Tabelas() const {
    return kTabelasRelcp3;
}

QVariant frmRelcp3::ChaveGrupo() {
    return RsPrincipal()->FieldValue(QStringLiteral("Data da baixa"));
}

QList<QVariant> frmRelcp3::ValoresLinha() {
    // Each row gives one summed value, the amount paid. So the totals add "Valor pago" while the
    // first line's right column shows "Valor": an account of 100,00 paid with 102,00 adds 102,00
    // to its day.
    return {RsPrincipal()->FieldValue(QStringLiteral("Valor pago"))};
}

void frmRelcp3::DesenhaLinhaConta(double y) {
    DesenhaTabela(kContaRelcp3, y);
    // A whole text line below in "Texto", where a step shorter than a line would put both
    // lines on one, past the page's edge.
    DesenhaTabela(kBaixaContaRelcp3, y + AjustaLinhaTexto(kBaixaRelcp3));
}

void frmRelcp3::DesenhaRodapeGrupo() {
    DesenhaTabela(kRodapeRelcp3, vgPosLin);
    // A short rule first spans the amount column, from 174.16 to 195.59, at the footer's top. A
    // full-width rule then closes the day 5.55 lower, the footer band's height.
    Regua(174.16, vgPosLin, 195.59, vgPosLin);
    Regua(0, vgPosLin + 5.55, 197.61, vgPosLin + 5.55);
}

} // namespace zorv
