/*
 * Lists open payables whose due date is before today, grouped by due date. The report has no
 * filter fields of its own: SQLBase takes the cut-off from the program's clock each time it builds
 * the query. It sorts by due date, supplier name and code, so the due date ChaveGrupo reads
 * arrives in runs. The company name takes the place of a filter line in the tables.
 */
#include "frmRelcp4.h"

#include "GRecordSet.h"
#include "LiteralSQL.h"
#include "Relogio.h"
#include "VbDate.h"

namespace zorv {

namespace {

const ElementoLayout kCabecalhoRelcp4[] = {
    {1.94, 22.48, "W=700|L=15", nullptr, "Cód. Cta"},
    {84.47, 22.48, "W=700|L=21", nullptr, "Nº da conta"},
    // The heading of the supplier names, as the listing has it.
    {17.81, 22.48, "W=700|L=21", nullptr, "Cliente"},
    {108.81, 22.48, "W=700|L=25", nullptr, "Descrição"},
    {160.67, 22.48, "W=700|L=15", nullptr, "Emissão"},
    {194.53, 22.48, "W=700|L=9|JD", nullptr, "Valor"},
    {68.51, 8.73, "F=Times New Roman|W=700|S=14.25|I=-1|L=57", nullptr, "Contas a Pagar Atrazadas"},
};
const ElementoLayout kPaginaRelcp4[] = {
    {187.6, 3.43, "L=10|JD", nullptr, "Página:"},
    {194.35, 3.43, "L=6|JD", "9999", nullptr, "pagina"},
    {178.83, 8.73, "L=18", "99/99/9999", nullptr, "impressao"},
};
const ElementoLayout kEmpresa[] = {
    {46.56, 3.17, "W=700|L=104|JC=103.7", nullptr, nullptr, "par:Nome da empresa"},
};
const ElementoLayout kGrupoRelcp4[] = {
    {1.94, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=23", nullptr, "Vencimento:"},
    {27.33, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=26", "99/99/9999", nullptr, "grupo"},
};
const ElementoLayout kContaRelcp4[] = {
    {1.94, 0, "L=16", nullptr, nullptr, "doc:Código conta pagar"},
    {84.39, 0, "L=26", nullptr, nullptr, "doc:Número conta pagar"},
    {17.81, 0, "L=63", nullptr, nullptr, "doc:Nome fantasia/nome"},
    {108.73, 0, "L=49", nullptr, nullptr, "doc:Descrição da conta"},
    {160.58, 0, "L=18", "99/99/9999", nullptr, "doc:Data emissão"},
    {194.51, 0, "L=17|JD", "9.999.999,99", nullptr, "doc:Valor"},
};
const ElementoLayout kRodapeRelcp4[] = {
    {138.44, 1.58, "W=700|L=34", nullptr, "Total do Vencimento:"},
    {194.72, 1.58, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:0"},
};
const ElementoLayout kFechamentoRelcp4[] = {
    {138.44, 0, "W=700|L=21", nullptr, "Total Geral:"},
    {195.19, 0, "W=700|L=22|JD", "9.999.999,99", nullptr, "tot:0"},
};

// The gap before a group equals the row height, 8.73, while bandaComPrimeira gives the joint band
// 10.05. passoAntesRodape is set to 0 rather than left as BandasFinanceiras gives it.
const BandasFinanceiras kBandasRelcp4 = [] {
    BandasFinanceiras b;
    b.margemInicioGrupo = 8.73;
    b.alturaLinha = 8.73;
    b.passoAntesRodape = 0;
    b.alturaRodape = 7.4;
    b.alturaFechamento = 7.4;
    b.bandaComPrimeira = 10.05;
    return b;
}();

// kEmpresa fills the filter slot: there is no filter to print, only the company name.
const TabelasFinanceiras kTabelasRelcp4{.colunas = kCabecalhoRelcp4,
                                        .pagina = kPaginaRelcp4,
                                        .filtro = kEmpresa,
                                        .grupo = kGrupoRelcp4,
                                        .conta = kContaRelcp4,
                                        .rodape = kRodapeRelcp4,
                                        .faixaRodape = 7.4,
                                        .fechamento = kFechamentoRelcp4};

} // namespace

// Unlike the other payables reports, there is no DeslocaOpcoes call and there are no fields of its
// own.
frmRelcp4::frmRelcp4(QWidget* parent) : RelatorioFinanceiro(23940, 599, parent) {
    setObjectName(QStringLiteral("frmRelcp4"));
    Carrega();
}

frmRelcp4::~frmRelcp4() = default;

// The comparison is strict: on any run day, an account due that day is left out and one due the
// day before is listed. The date goes through LiteralData and CONVERT style 120, and only rows
// whose situation is exactly "ABERTO" are taken.
QString frmRelcp4::SQLBase() const {
    // The cut-off is today at midnight, as the program's clock gives it.
    return QStringLiteral("SELECT * FROM [Contas a pagar] WHERE ([Data vencimento] < CONVERT(VARCHAR, ") +
           LiteralData(VbDate::DeData(Hoje())) +
           QStringLiteral(
               ", 120)) AND [Situação pg] = 'ABERTO' ORDER BY [Data vencimento], [Nome fantasia/nome], [Código conta pagar]");
}

QString frmRelcp4::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a pagar]");
}

const BandasFinanceiras& frmRelcp4::Bandas() const {
    return kBandasRelcp4;
}

const TabelasFinanceiras& frmRelcp4::Tabelas() const {
    return kTabelasRelcp4;
}

QVariant frmRelcp4::ChaveGrupo() {
    // This is the same column as the first ORDER BY key in SQLBase.
    return RsPrincipal()->FieldValue(QStringLiteral("Data vencimento"));
}

} // namespace zorv
