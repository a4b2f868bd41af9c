/*
 * Lists the settlement rows of receivables dated within a typed period on the RelatorioFinanceiro
 * base. SQLBase filters the settlements table on "Data da baixa" through CondicaoPeriodo. Each row
 * becomes one line at the y the base passes, and ValoresLinha feeds the three totals that
 * DesenhaFechamento prints under a double rule. Both dates, read into vgDataInicial and
 * vgDataFinal, must be filled before the report runs.
 */
#include "frmRelcr5.h"

#include "GRecordSet.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Resource number for the base; +25 captions the period frame, and +26 and +27 caption the two
// dates.
constexpr int kRecursoRelcr5 = 22440;
enum CamposRelcr5 { CpInicialRelcr5 = 5, CpFinalRelcr5 = 6 };

const ElementoLayout kColunasRelcr5[] = {
    {4.23, 22.22, "W=700|L=19", nullptr, "Cód. conta"},
    {27.51, 22.22, "W=700|L=18", nullptr, "Data baixa"},
    {51.85, 22.22, "W=700|L=19", nullptr, "Forma de pg cr"},
    {100.41, 22.22, "W=700|L=11|JD", nullptr, "Juros"},
    {127.64, 22.22, "W=700|L=16|JD", nullptr, "Descontos"},
    {157.09, 22.22, "W=700|L=19|JD", nullptr, "Valor pago"},
};
const ElementoLayout kTitulo[] = {{78.3, 8.46, "W=700|S=13.5|L=29|JC=28.57", nullptr, "Recebidas"}};
const ElementoLayout kPaginaRelcr5[] = {
    {181.42, 4.23, "L=10|JD", nullptr, "Página:"},
    {188.18, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
    {172.66, 9.52, "L=16", "99/99/9999", nullptr, "impressao"},
    {32.27, 4.23, "W=700|S=9.75|L=117|JC=116.93", nullptr, nullptr, "par:Nome fantasia"},
    {63.49, 15.87, "W=700|C=&H80&|L=17", nullptr, "Período de"},
    {81.48, 15.87, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "ini"},
    {100.52, 15.87, "W=700|C=&H80&|L=4", nullptr, "a"},
    {103.7, 15.87, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "fim"},
};
const ElementoLayout kLinhaRelcr5[] = {
    {4.23, 0, "L=16", nullptr, nullptr, "doc:Código conta receber"},
    {27.51, 0, "L=18", "99/99/9999", nullptr, "doc:Data da baixa"},
    {51.85, 0, "L=23", nullptr, nullptr, "doc:Forma de pg cr"},
    {100.42, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Juros"},
    {127.93, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Descontos"},
    {156.5, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Valor pago"},
};
const ElementoLayout kFechamentoRelcr5[] = {
    {60.31, 2.11, "W=700|C=&H800000&|L=19", nullptr, "TOTAL =>"},
    {156.97, 2.11, "W=700|C=&H800000&|L=21|JD", "9.999.999,99", nullptr, "tot:0"},
    {100.89, 2.11, "W=700|C=&H800000&|L=21|JD", "9.999.999,99", nullptr, "tot:1"},
    {128.29, 2.11, "W=700|C=&H800000&|L=23|JD", "9.999.999,99", nullptr, "tot:2"},
};

// Fields left unset keep BandasFinanceiras' defaults. primeiraLinha 30.68 starts the rows below
// the header's lower rule at 28.04, and alturaFechamento equals DesenhaFechamento's last advance.
const BandasFinanceiras kBandasRelcr5 = [] {
    BandasFinanceiras b;
    b.primeiraLinha = 30.68;
    b.fundo = 280;
    b.margemInicioGrupo = 3.43;
    b.alturaFechamento = 5.55;
    return b;
}();

} // namespace

frmRelcr5::frmRelcr5(QWidget* parent) : RelatorioFinanceiro(kRecursoRelcr5, 592, parent) {
    setObjectName(QStringLiteral("frmRelcr5"));
    DeslocaOpcoes(720);
    Carrega();
}

frmRelcr5::~frmRelcr5() = default;

// Ordered by date, then account, then entry, so one account's settlements on one day stay together
// in entry order.
QString frmRelcr5::SQLBase() const {
    return QStringLiteral("SELECT * FROM [Dados da baixa cr] WHERE ") +
           CondicaoPeriodo(QStringLiteral("Data da baixa")) +
           QStringLiteral(" ORDER BY [Data da baixa], [Código conta receber], [Lançamento]");
}

QString frmRelcr5::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Dados da baixa cr]");
}

void frmRelcr5::DefineCamposProprios() {
    QGroupBox* periodo = CriaMolduraFiltro(kRecursoRelcr5 + 25, QRect(60, 75, 5565, 630));
    AdicionaCampo(CampoData(periodo, CpInicialRelcr5, CarregaResString(kRecursoRelcr5 + 26),
                            QRect(605, 255, 1270, 285)));
    AdicionaCampo(CampoData(periodo, CpFinalRelcr5, CarregaResString(kRecursoRelcr5 + 27),
                            QRect(4010, 255, 1270, 285)));
}

void frmRelcr5::LeControlesProprios() {
    vgDataInicial = DataDoCampo(CpInicialRelcr5);
    vgDataFinal = DataDoCampo(CpFinalRelcr5);
}

// The initial date is checked first, so when both are empty its message is the one shown.
QString frmRelcr5::ChecaProprios() {
    if (Vazio(vgDataInicial))
        return Exige(CpInicialRelcr5, QStringLiteral("Data inicial não pode ser vazio!"));
    if (Vazio(vgDataFinal)) return Exige(CpFinalRelcr5, QStringLiteral("Data finall não pode ser vazio!"));
    return {};
}

// Only empty fields are filled: the start takes 30 days before Hoje() and the end takes today, so
// 15/03/2026 gives 13/02/2026.
void frmRelcr5::CampoProprioFocado(int indice) {
    const QDate hoje = Hoje();
    if (indice == CpInicialRelcr5)
        PreencheVazio(indice, QVariant::fromValue(VbDate::DeData(hoje.addDays(-30))));
    else if (indice == CpFinalRelcr5)
        PreencheVazio(indice, QVariant::fromValue(VbDate::DeData(hoje)));
}

const BandasFinanceiras& frmRelcr5::Bandas() const {
    return kBandasRelcr5;
}

// Field values are passed as read, with no Dinheiro conversion.
QList<QVariant> frmRelcr5::ValoresLinha() {
    GRecordSet* rs = RsPrincipal();
    return {rs->FieldValue(QStringLiteral("Valor pago")), rs->FieldValue(QStringLiteral("Juros")),
            rs->FieldValue(QStringLiteral("Descontos"))};
}

// The column headings sit between the rules at 20.63 and 27.77; the title and the page data are
// drawn after them.
void frmRelcr5::DesenhaCabecalhoPagina() {
    DesenhaTabela(kColunasRelcr5);
    Regua(-0.09, 20.63, 197, 20.89);
    DesenhaTabela(kTitulo);
    Regua(-0.09, 27.77, 197, 28.04);
    DesenhaTabela(kPaginaRelcr5);
}

void frmRelcr5::DesenhaLinhaConta(double y) {
    DesenhaTabela(kLinhaRelcr5, y);
}

// Two rules 0.79 apart mark the totals; the final advance of 5.55 matches alturaFechamento.
void frmRelcr5::DesenhaFechamento() {
    vgPosLin += AjustaLinhaTexto(1.85);
    Regua(-0.09, vgPosLin, 197, vgPosLin);
    Regua(-0.09, vgPosLin + 0.79, 197, vgPosLin + 0.79);
    DesenhaTabela(kFechamentoRelcr5, vgPosLin);
    vgPosLin += AjustaLinhaTexto(5.55);
}

} // namespace zorv
