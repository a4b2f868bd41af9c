/*
 * Draws the service-order listing for a period. SQLBase puts the period condition into
 * SQLSemPeriodo's statement, so rows come sorted by month of entry and then by entry date. For
 * each row, DesenhaRegistro checks the previous and next rows to see whether the row opens or
 * closes a month. It then draws the month heading, the order's line and, at a month's end, the
 * subtotal, adding the four amounts to mes_ and to the running values. DesenhaFimDados draws the
 * grand total from the running values, and folga_ carries the gap after the last line so a footer
 * can take it back.
 */
#include "frmRel00607.h"

#include "GRecordSet.h"
#include "RelatorioDocumento.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Bottom limit given to every Quebra here, the same as LimiteInferior.
constexpr double kFundo = 196;
const char* const kMoeda = "9.999.999,99";
const char* const kMoedaDesconto = "99.999,99";

// Headings drawn by DesenhaMoldura above the first rule.
const ElementoLayout kCabecalho[] = {
    {4.23, 17.98, "W=700|L=23", nullptr, "Código da OS"},
    {27.51, 17.98, "W=700|L=11", nullptr, "Data"},
    {45.5, 17.98, "W=700|L=22", nullptr, "Placa/Chassi"},
    {81.07, 17.98, "W=700|L=16|JD", nullptr, "Km atual"},
    {83.59, 17.98, "W=700|L=21", nullptr, "Cód. cliente"},
    {104.76, 17.98, "W=700|L=16", nullptr, "Nome"},
    {4.23, 8.46, "F=Times New Roman|W=700|S=14.25|L=83", nullptr, "OS realizadas por período"},
};
const ElementoLayout kCabecalho2[] = {
    {270.31, 4.23, "L=10|JD", nullptr, "Página:"},
    {277.99, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
    {254, 9.52, "L=18", "99/99/9999", nullptr, "impressao"},
    {270.89, 9.52, "L=10", "99:99", nullptr, "impressao"},
    {209.83, 17.98, "W=700|L=22|JD", nullptr, "Total Peças"},
    {235.16, 17.98, "W=700|L=23|JD", nullptr, "Total Serviços"},
    {277.73, 17.98, "W=700|L=19|JD", nullptr, "Total Liq."},
};
const ElementoLayout kCabecalho3[] = {
    {4.23, 3.17, "F=Times New Roman|W=700|S=12|L=126", nullptr, nullptr, "par:Nome fantasia"},
    {84.65, 9.52, "W=700|S=9.75|L=21", nullptr, "Período de"},
    {106.87, 9.52, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "inicial"},
    {129.1, 9.52, "W=700|S=9.75|L=4", nullptr, "a"},
    {133.33, 9.52, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "final"},
    {252.97, 17.98, "W=700|L=17|JD", nullptr, "Desconto"},
};
// Entries prefixed "doc:" carry the statement's column names; "data" and "desconto" are answered
// by Valor.
const ElementoLayout kLinha[] = {
    {4.23, 0, "L=16", nullptr, nullptr, "doc:Código da os"},
    {27.51, 0, "L=18", "99/99/9999", nullptr, "data"},
    {45.5, 0, "L=19", nullptr, nullptr, "doc:Placa ou chassi"},
    {81.72, 0, "L=14|JD", "999.999", nullptr, "doc:Km atual"},
    {83.59, 0, "L=16", nullptr, nullptr, "doc:Código do cliente"},
    {104.76, 0, "L=86", nullptr, nullptr, "doc:Nome do cliente"},
    {209.12, 0, "JD", kMoeda, nullptr, "doc:Total Peças"},
    {234.51, 0, "JD", kMoeda, nullptr, "doc:Total Serviço"},
    {276.88, 0, "L=16|JD", kMoeda, nullptr, "doc:Total Liq"},
    {253.03, 0, "L=16|JD", kMoedaDesconto, nullptr, "desconto"},
};
// Month heading; its value is the statement's Ano/Mês column.
const ElementoLayout kMes[] = {
    {26.45, 0, "W=700|S=12|L=22", nullptr, nullptr, "doc:Ano/Mês"},
    {4.23, 0, "W=700|S=12|L=25", nullptr, "Ano/Mês:"},
};

} // namespace

// Resource base 19770 and form 607; the initial date is not filled with today on focus.
frmRel00607::frmRel00607(QWidget* parent) : RelatorioPeriodo(19770, 607, false, parent) {
    setObjectName(QStringLiteral("frmRel00607"));
    Carrega();
}

frmRel00607::~frmRel00607() = default;

// The month key is Format(..., 'yyyy/mm'), so an entry on 5 March 2023 gives "2023/03". Sorting by
// it keeps each month's orders together, which the grouping in DesenhaRegistro needs. Services are
// the total minus the parts.
QString frmRel00607::SQLSemPeriodo() {
    return QStringLiteral(
        "SELECT [Ordem de serviço].[Código da os], Format([Ordem de serviço].[Data entrada], 'yyyy/mm') AS "
        "[Ano/Mês], "
        "[Ordem de serviço].[Data entrada], [Ordem de serviço].[Placa ou chassi], [Ordem de serviço].[Km "
        "atual], "
        "[Ordem de serviço].[Código do cliente], [Ordem de serviço].[Nome do cliente], [Ordem de "
        "serviço].[Valor total "
        "peças] AS [Total Peças], "
        "[Ordem de serviço].[Valor total]-[Ordem de serviço].[Valor total peças] AS [Total Serviço], [Ordem "
        "de "
        "serviço].[Valor total liq] AS [Total Liq], "
        "[Ordem de serviço].[Desc por perc], [Ordem de serviço].Desconto "
        "FROM [Ordem de serviço] "
        "ORDER BY Format([Ordem de serviço].[Data entrada], 'yyyy/mm'), [Ordem de serviço].[Data entrada]");
}

QString frmRel00607::SQLBase() const {
    QString sql = SQLSemPeriodo();
    const QString onde =
        QStringLiteral("WHERE ([Ordem de serviço].[Data entrada] >= CONVERT(VARCHAR, ") +
        DataLiteral(vgDataInicial) +
        QStringLiteral(", 120)) AND [Ordem de serviço].[Data entrada] <= CONVERT(VARCHAR, ") +
        DataLiteral(vgDataFinal) + QStringLiteral(", 120) ");
    // The WHERE goes just before ORDER BY, which appears once, at the end of SQLSemPeriodo's
    // statement.
    return sql.insert(sql.indexOf(QStringLiteral("ORDER BY")), onde);
}

QVariant frmRel00607::Valor(const QString& origem) {
    // The discount that DesenhaRegistro worked out for the current order before drawing its line.
    if (origem == QLatin1String("desconto")) return desconto_.ParaDouble();
    // The entry date as a QDate, or null when the column does not hold a date.
    if (origem == QLatin1String("data")) {
        const auto d = DataDoVariant(RsPrincipal()->FieldValue(QStringLiteral("Data entrada")));
        return d ? QVariant(d->Data()) : QVariant();
    }
    return RelatorioPeriodo::Valor(origem);
}

void frmRel00607::IniciaContinuacao() {
    // The grand sums of parts, services, net totals and discounts.
    vgContinuacao = {qlonglong(0), qlonglong(0), qlonglong(0), qlonglong(0)};
}

void frmRel00607::DesenhaMoldura() {
    // Rows start below the heading block; folga_ is reset so the first footer on a page takes no
    // gap back.
    vgPosLin = AjustaLinhaTexto(24.33);
    folga_ = 0;
    DesenhaTabela(kCabecalho);
    Regua(0, 22.66, 286.8, 22.92);
    DesenhaTabela(kCabecalho2);
    Regua(0, 16.4, 286.8, 16.66);
    DesenhaTabela(kCabecalho3);
}

// Draws a rule over the amount columns, then the label and the four amounts 1.58 below it, and
// moves down one footer height. The discount's x and attributes differ between the subtotal and
// the grand total.
void frmRel00607::LinhaTotais(const char* rotulo, const char* atributos, const std::array<Dinheiro, 4>& v,
                              double xDesconto, const char* atributosDesconto) {
    Regua(156.08, vgPosLin, 279.36, vgPosLin);
    const double y = vgPosLin + 1.58;
    Item(QString::fromUtf8(rotulo), 161.37, y, QString::fromUtf8(atributos));
    Item(v[0].ParaDouble(), 209.35, y, QStringLiteral("W=700|JD"), QString::fromUtf8(kMoeda));
    Item(v[1].ParaDouble(), 234.81, y, QStringLiteral("W=700|JD"), QString::fromUtf8(kMoeda));
    Item(v[2].ParaDouble(), 277.11, y, QStringLiteral("W=700|L=21|JD"), QString::fromUtf8(kMoeda));
    Item(v[3].ParaDouble(), xDesconto, y, QString::fromUtf8(atributosDesconto),
         QString::fromUtf8(kMoedaDesconto));
    vgPosLin += AjustaLinhaTexto(5.02);
}

void frmRel00607::DesenhaRegistro() {
    GRecordSet* rs = RsPrincipal();
    const QString mes = Texto("Ano/Mês");
    const auto mesDe = [&] { return Texto("Ano/Mês"); };
    // Vizinho gives nullopt past either end, and nullopt never equals a month text, so the first
    // row opens a month and the last row closes one.
    const bool inicioMes = Vizinho(-1, mesDe) != mes;
    const bool fimMes = Vizinho(1, mesDe) != mes;
    if (inicioMes) {
        // Starts the new month's sums from zero.
        mes_ = {};
        // The only break that opens a page that can be drawn alone.
        Quebra(0, kFundo, true);
    }
    // The month's heading needs room for the order's line below it.
    Quebra(AjustaLinhaTexto(inicioMes ? 10.84 : 3.43), kFundo, false);
    if (inicioMes) {
        DesenhaTabela(kMes, vgPosLin);
        vgPosLin += AjustaLinhaTexto(7.4);
        folga_ = 0;
    }
    const Dinheiro pecas = Dinheiro_(rs->FieldValue(QStringLiteral("Total Peças")));
    const Dinheiro servico = Dinheiro_(rs->FieldValue(QStringLiteral("Total Serviço")));
    const Dinheiro liquido = Dinheiro_(rs->FieldValue(QStringLiteral("Total Liq")));
    // The discount comes from the gross amount (parts plus services), the stored discount and
    // whether it is a percentage.
    desconto_ = ValoresOrdem::Desconto(pecas + servico, Dinheiro_(rs->FieldValue(QStringLiteral("Desconto"))),
                                       rs->FieldValue(QStringLiteral("Desc por perc")).toInt() != 0);
    const std::array<Dinheiro, 4> valores = {pecas, servico, liquido, desconto_};
    // Each amount goes into the month's sum and into the running value. The running value is kept
    // as ten-thousandths in a qlonglong, so 12,50 is stored as 125000.
    for (size_t i = 0; i < 4; ++i) {
        mes_[i] = mes_[i] + valores[i];
        vgContinuacao[int(i)] = Guarda(Soma(vgContinuacao[int(i)]) + valores[i]);
    }
    DesenhaTabela(kLinha, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
    // The gap after each order line is remembered so that a footer can take it back.
    folga_ = AjustaLinhaTexto(1);
    vgPosLin += folga_;
    if (!fimMes) return;
    // The month's footer is drawn while its last order is current, so a page it opens is
    // reached by searching and shows what a continuous run shows.
    vgPosLin -= folga_;
    // With the order's gap taken back, leaves 1.32 above the subtotal's rule, and the break asks
    // for room for the whole footer line.
    vgPosLin += AjustaLinhaTexto(1.32);
    Quebra(AjustaLinhaTexto(5.02), kFundo, false);
    LinhaTotais("Subtotal =>", "W=700|L=20", mes_, 252.8, "W=700|JD");
    folga_ = AjustaLinhaTexto(1);
    vgPosLin += folga_;
}

void frmRel00607::DesenhaFimDados() {
    // Takes back the last line's gap; the grand total may open a page that can be drawn alone.
    vgPosLin -= folga_;
    folga_ = 0;
    Quebra(AjustaLinhaTexto(5.02), kFundo, true);
    vgPosLin += AjustaLinhaTexto(1.32);
    std::array<Dinheiro, 4> total;
    // Turns the running values back into money for the footer.
    for (int i = 0; i < 4; ++i)
        total[size_t(i)] = Soma(vgContinuacao[i]);
    LinhaTotais("Total Geral =>", "W=700|L=23", total, 252.97, "W=700|L=17|JD");
}

} // namespace zorv
