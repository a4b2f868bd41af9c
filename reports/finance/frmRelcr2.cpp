/*
 * Sets up the receivables-by-date report to group by "Data emissão". The constructor hands
 * ReceberPorData the grouping column and the layout tables below, and nothing else is overridden.
 * Each row shows the amount and the account's debt, and the closing prints them as tot:0 and
 * tot:1.
 */
#include "frmRelcr2.h"

namespace zorv {

namespace {

const ElementoLayout kColunasRelcr2[] = {
    {1.94, 22.48, "W=700|L=15", nullptr, "Cód. Cta"},
    {68.6, 22.48, "W=700|L=21", nullptr, "Nº da conta"},
    {16.75, 22.48, "W=700|L=21", nullptr, "Cliente"},
    {91.88, 22.48, "W=700|L=25", nullptr, "Descrição"},
    {140.47, 22.48, "W=700|L=20", nullptr, "Vencimento"},
    {174.43, 22.48, "W=700|L=9|JD", nullptr, "Valor"},
    {79.18, 8.73, "F=Times New Roman|W=700|S=14.25|I=-1|L=38", nullptr, "Contas a Receber"},
};
// Here the company name rides in the page table rather than in a filter table.
const ElementoLayout kPaginaRelcr2[] = {
    {187.6, 3.43, "L=10|JD", nullptr, "Página:"},
    {194.35, 3.43, "L=6|JD", "9999", nullptr, "pagina"},
    {178.83, 8.73, "L=18", "99/99/9999", nullptr, "impressao"},
    {36.5, 3.43, "W=700|L=119|JC=119.04", nullptr, nullptr, "par:Nome fantasia"},
};
const ElementoLayout kGrupoRelcr2[] = {
    {1.85, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=18", nullptr, "Emissão:"},
    {20.98, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=26", "99/99/9999", nullptr, "grupo"},
};
// Two amounts per row, "Valor" then "Dívida da conta". The closing prints tot:0 under the first,
// at about 175, and tot:1 under the second, at about 196.
const ElementoLayout kLinhaRelcr2[] = {
    {1.94, 0, "L=16", nullptr, nullptr, "doc:Código conta receber"},
    {68.6, 0, "L=21", nullptr, nullptr, "doc:Número conta receber"},
    {16.66, 0, "L=50", nullptr, nullptr, "doc:Nome do cliente"},
    {91.88, 0, "L=48", nullptr, nullptr, "doc:Descrição da conta"},
    {140.56, 0, "L=18", "99/99/9999", nullptr, "doc:Data vencimento"},
    // As wide as the debt beside it: a seven-figure amount at the size of its neighbours.
    {174.49, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Valor"},
    {195.82, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Dívida da conta"},
};
// The footer table holds only its label.
const ElementoLayout kRotuloRodapeRelcr2[] = {{134.12, 1.58, "W=700|L=17", nullptr, "Subtotal:"}};
const ElementoLayout kFechamentoRelcr2[] = {
    {134.21, 0, "W=700|L=21", nullptr, "Total Geral:"},
    {175.26, 0, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:0"},
    {196.23, 0, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:1"},
};

} // namespace

frmRelcr2::frmRelcr2(QWidget* parent)
    : ReceberPorData(21310, 591,
                     {"Data emissão", kColunasRelcr2, kPaginaRelcr2, kGrupoRelcr2, kLinhaRelcr2,
                      kRotuloRodapeRelcr2, kFechamentoRelcr2},
                     parent) {
    setObjectName(QStringLiteral("frmRelcr2"));
    Carrega();
}

frmRelcr2::~frmRelcr2() = default;

} // namespace zorv
