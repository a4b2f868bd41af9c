/*
 * Draws the incoming-invoice listing for a period. SQLBase selects every invoice dated between the
 * two dates. DesenhaRegistro draws one line per invoice, adds its products, discount and total to
 * the running values and counts it. DesenhaFimDados draws the closing line with the three sums and
 * the count. folga_ holds the gap after the last line, which is taken back before that closing
 * line.
 */
#include "frmRel00614.h"

#include "GRecordSet.h"

namespace zorv {

namespace {

// Bottom limit given to every Quebra here, the same as LimiteInferior.
constexpr double kFundoRel00614 = 196;

const ElementoLayout kCabecalhoRel00614[] = {
    {4.23, 22.22, "W=700|L=29", nullptr, "Cód. da entrada"},
    {55.02, 22.22, "W=700|L=28", nullptr, "Cód. fornecedor"},
    {32.8, 22.22, "W=700|L=22", nullptr, "Nº da nota"},
    {90.47, 22.22, "W=700|L=40", nullptr, "Nome fantasia/Nome"},
    {171.42, 22.22, "W=700|L=12", nullptr, "Data"},
    {223.12, 22.22, "W=700|L=30|JD", nullptr, "Total dos produtos"},
    {247.8, 22.22, "W=700|L=24|JD", nullptr, "Total desconto"},
    {275.43, 22.22, "W=700|L=22|JD", nullptr, "Total da nota"},
};
// The page label is drawn between the two rules, apart from the page number.
const ElementoLayout kCabecalhoPagina[] = {
    {270.31, 4.23, "L=10|JD", nullptr, "Página:"},
};
// Page number, print date and time, company name, title and the period's two dates.
const ElementoLayout kCabecalhoDatas[] = {
    {277.99, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
    {254, 9.52, "L=18", "99/99/9999", nullptr, "impressao"},
    {270.89, 9.52, "L=10", "99:99", nullptr, "impressao"},
    {4.23, 4.23, "F=Times New Roman|W=700|S=12|L=138", nullptr, nullptr, "par:Nome fantasia"},
    {4.23, 10.58, "F=Times New Roman|W=700|S=15.75|L=66", nullptr, "Entradas por período"},
    {91, 11.64, "W=700|S=9.75|L=21", nullptr, "Período de"},
    {113.22, 11.64, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "inicial"},
    {135.44, 11.64, "W=700|S=9.75|L=4", nullptr, "a"},
    {139.68, 11.64, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "final"},
};
const ElementoLayout kLinhaRel00614[] = {
    {4.23, 0, "L=16", nullptr, nullptr, "doc:Código da entrada"},
    {55.02, 0, "L=14", nullptr, nullptr, "doc:Código do fornecedor"},
    {32.8, 0, "L=16", nullptr, nullptr, "doc:Nº da nota"},
    {90.47, 0, "L=75", nullptr, nullptr, "doc:Nome fantasia/nome"},
    {171.42, 0, "L=18", "99/99/9999", nullptr, "doc:Data"},
    {223.17, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Total dos produtos"},
    {247.51, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Total desconto"},
    {275.02, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Total da nota"},
};

} // namespace

// Built with inicialHoje true, so focusing an empty initial date also fills in today.
frmRel00614::frmRel00614(QWidget* parent) : RelatorioPeriodo(24320, 614, true, parent) {
    setObjectName(QStringLiteral("frmRel00614"));
    Carrega();
}

frmRel00614::~frmRel00614() = default;

// There is no ORDER BY, so rows come in whatever order the database returns them.
QString frmRel00614::SQLBase() const {
    return QStringLiteral(
               "SELECT * FROM [Nota de entrada] WHERE ([Nota de entrada].[Data] >= CONVERT(VARCHAR, ") +
           DataLiteral(vgDataInicial) +
           QStringLiteral(", 120)) AND [Nota de entrada].[Data] <= CONVERT(VARCHAR, ") +
           DataLiteral(vgDataFinal) + QStringLiteral(", 120)");
}

void frmRel00614::IniciaContinuacao() {
    // Sums of the products, discounts and invoice totals, and the number of invoices.
    vgContinuacao = {qlonglong(0), qlonglong(0), qlonglong(0), qlonglong(0)};
}

void frmRel00614::DesenhaMoldura() {
    vgPosLin = AjustaLinhaTexto(29.62);
    folga_ = 0;
    DesenhaTabela(kCabecalhoRel00614);
    Regua(0, 19.57, 286.8, 19.84);
    DesenhaTabela(kCabecalhoPagina);
    Regua(0, 26.89, 286.8, 27.16);
    DesenhaTabela(kCabecalhoDatas);
}

void frmRel00614::DesenhaRegistro() {
    // Every invoice may open a page that can be drawn alone.
    Quebra(AjustaLinhaTexto(3.43), kFundoRel00614, true);
    GRecordSet* rs = RsPrincipal();
    const auto le = [&](const char* coluna) { return Dinheiro_(rs->FieldValue(QString::fromUtf8(coluna))); };
    // Money sums are kept as ten-thousandths in qlonglong, so a 250,00 total adds 2500000.
    vgContinuacao[0] = Guarda(Soma(vgContinuacao[0]) + le("Total dos produtos"));
    vgContinuacao[1] = Guarda(Soma(vgContinuacao[1]) + le("Total desconto"));
    vgContinuacao[2] = Guarda(Soma(vgContinuacao[2]) + le("Total da nota"));
    // The count is a plain integer, not money: after three invoices it holds 3.
    vgContinuacao[3] = vgContinuacao[3].toLongLong() + 1;
    DesenhaTabela(kLinhaRel00614, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
    // The gap after each line is remembered so the closing line can take it back.
    folga_ = AjustaLinhaTexto(1);
    vgPosLin += folga_;
}

void frmRel00614::DesenhaFimDados() {
    // Takes back the last line's gap before asking for room for the closing line, which may open a
    // page that can be drawn alone.
    vgPosLin -= folga_;
    folga_ = 0;
    Quebra(AjustaLinhaTexto(6.08), kFundoRel00614, true);
    vgPosLin += AjustaLinhaTexto(2.38);
    // The texts sit 2.64 below the rule drawn at vgPosLin.
    const double y = vgPosLin + 2.64;
    Regua(-0.5, vgPosLin, 286.8, vgPosLin);
    Item(QStringLiteral("Total =>"), 184.12, y, QStringLiteral("W=700|L=18"));
    Item(QStringLiteral("Quantidade de registros:"), 4.23, y, QStringLiteral("W=700|L=38"));
    const char* mascara = "9.999.999,99";
    Item(Soma(vgContinuacao[0]).ParaDouble(), 223.28, y, QStringLiteral("W=700|JD"),
         QString::fromUtf8(mascara));
    Item(Soma(vgContinuacao[1]).ParaDouble(), 247.61, y, QStringLiteral("W=700|JD"),
         QString::fromUtf8(mascara));
    Item(Soma(vgContinuacao[2]).ParaDouble(), 275.13, y, QStringLiteral("W=700|JD"),
         QString::fromUtf8(mascara));
    // The count goes through a double with an integer mask.
    Item(double(vgContinuacao[3].toLongLong()), 43.38, y, QStringLiteral("W=700"),
         QStringLiteral("99.999.999"));
    vgPosLin += AjustaLinhaTexto(6.08);
}

} // namespace zorv
