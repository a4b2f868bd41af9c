/*
 * Lists receivables of one situation within a range of customer names, grouped by name, with late
 * interest per row. ValoresLinha computes the interest through CalculaJurosAtraso and keeps it in
 * juros_ for the "juros" column that Valor serves. It returns value, debt and interest as the
 * three sums NumeroTotais declares. Unlike the payables reports, it filters the situation in SQL
 * and draws its own page header, group header, rows, footer and closing, so it supplies bands but
 * no tables.
 */
#include "frmRelcr3.h"

#include "GRecordSet.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kRecursoRelcr3 = 21700;
enum CamposRelcr3 { CpClienteInicial = 5, CpSituacaoRelcr3 = 6, CpClienteFinal = 7 };

// These are the headings of the first columns. Those for debt, interest and last settlement date
// sit in kFiltroRelcr3 at the same height, 20.63.
const ElementoLayout kColunasRelcr3[] = {
    {1.14, 20.63, "W=700|L=15", nullptr, "Cód. Cta"},
    {15.96, 20.63, "W=700|L=21", nullptr, "Nº da conta"},
    {40.29, 20.63, "W=700|L=25", nullptr, "Descrição"},
    {93.2, 20.63, "W=700|L=15", nullptr, "Emissão"},
    {111.19, 20.63, "W=700|L=13", nullptr, "Venc."},
    {163.05, 20.63, "W=700|L=9|JD", nullptr, "Valor"},
    {53.7, 6.87, "F=Times New Roman|W=700|S=14.25|I=-1|L=80|JC=79.89", nullptr,
     "Contas a Receber por Cliente"},
};
const ElementoLayout kPaginaRelcr3[] = {
    {186.8, 1.58, "L=10|JD", nullptr, "Página:"},
    {193.56, 1.58, "L=6|JD", "9999", nullptr, "pagina"},
    {178.04, 6.87, "L=18", "99/99/9999", nullptr, "impressao"},
};
const ElementoLayout kFiltroRelcr3[] = {
    {76.27, 14.28, "W=700|C=&H80&|L=15", nullptr, "Situação"},
    {91.09, 14.28, "W=700|C=&H80&|L=25", nullptr, nullptr, "sit"},
    {181.81, 20.63, "W=700|L=14|JD", nullptr, "Dívida"},
    {194.83, 20.63, "W=700|L=10|JD", nullptr, "Juros"},
    {129.18, 20.63, "W=700|L=25", nullptr, "Dt. última baixa"},
};
const ElementoLayout kEmpresaRelcr3[] = {
    {43.38, 0, "W=700|L=102|JC=101.58", nullptr, nullptr, "par:Nome fantasia"}};
const ElementoLayout kGrupoRelcr3[] = {
    {1.14, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=16", nullptr, "Cliente:"},
    {16.93, 0, "F=Times New Roman|W=700|S=12|I=-1|C=&H800000&|L=105", nullptr, nullptr, "grupo"},
};
// "juros" is not a column of the row: Valor answers it from juros_. Its mask, 99.999,99, is
// narrower than the other amounts' masks.
const ElementoLayout kLinhaRelcr3[] = {
    {1.14, 0, "L=16", nullptr, nullptr, "doc:Código conta receber"},
    {15.96, 0, "L=22", nullptr, nullptr, "doc:Número conta receber"},
    {40.29, 0, "L=51", nullptr, nullptr, "doc:Descrição da conta"},
    {93.2, 0, "L=18", "99/99/9999", nullptr, "doc:Data emissão"},
    {111.19, 0, "L=19", "99/99/9999", nullptr, "doc:Data vencimento"},
    {163.53, 0, "L=19|JD", "9.999.999,99", nullptr, "doc:Valor"},
    {181.58, 0, "L=18|JD", "9.999.999,99", nullptr, "doc:Dívida da conta"},
    {194.59, 0, "L=14|JD", "99.999,99", nullptr, "juros"},
    {129.18, 0, "L=18", "99/99/9999", nullptr, "doc:Data última baixa"},
};
const ElementoLayout kRotuloRodapeRelcr3[] = {{125.92, 1.58, "W=700|L=15", nullptr, "Subtotal:"}};
const ElementoLayout kSubtotalValorRelcr3[] = {{163.53, 1.58, "L=19|JD", "9.999.999,99", nullptr, "sub:0"}};
// sub:1 and sub:2 are the debt and interest sums, drawn after the grey rule.
const ElementoLayout kSubtotais[] = {
    {181.58, 1.58, "L=18|JD", "9.999.999,99", nullptr, "sub:1"},
    {194.59, 1.58, "L=14|JD", "99.999,99", nullptr, "sub:2"},
};
const ElementoLayout kFechamentoRelcr3[] = {
    {126.01, 0, "W=700|L=19", nullptr, "Total Geral:"},
    {163.88, 0, "L=22|JD", "9.999.999,99", nullptr, "tot:0"},
    {181.58, 0, "L=18|JD", "9.999.999,99", nullptr, "tot:1"},
    {194.65, 0, "L=13|JD", "99.999,99", nullptr, "tot:2"},
};

// Fields left out keep the values BandasFinanceiras gives them; the row height is not set here.
const BandasFinanceiras kBandasRelcr3 = [] {
    BandasFinanceiras b;
    b.fundo = 286;
    b.margemInicioGrupo = 3.43;
    b.alturaRodape = 7.4;
    b.alturaFechamento = 7.4;
    return b;
}();

} // namespace

frmRelcr3::frmRelcr3(QWidget* parent) : RelatorioFinanceiro(kRecursoRelcr3, 593, parent) {
    setObjectName(QStringLiteral("frmRelcr3"));
    DeslocaOpcoes(1350);
    Carrega();
}

frmRelcr3::~frmRelcr3() = default;

QString frmRelcr3::SQLBase() const {
    // The situation and both names go through the literal routine.
    const QString situacao = vgSituacaoFiltro == QLatin1String("TODOS")
                                 ? QStringLiteral("[Situação da conta] <> 'TODOS'")
                                 : QStringLiteral("[Situação da conta] = ") + LiteralTexto(vgSituacaoFiltro);
    // The name leads the sort, matching ChaveGrupo; due date, number and code order the rows
    // within one customer. Both name bounds are inclusive.
    return QStringLiteral("SELECT * FROM [Contas a receber] WHERE ") + situacao +
           QStringLiteral(" AND ([Nome do cliente] >= ") + LiteralTexto(vgClienteInicial) +
           QStringLiteral(") AND [Nome do cliente] <= ") + LiteralTexto(vgClienteFinal) +
           QStringLiteral(" ORDER BY [Nome do cliente], [Data vencimento], [Número conta receber], "
                          "[Código conta receber]");
}

QString frmRelcr3::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a receber]");
}

void frmRelcr3::DefineCamposProprios() {
    // The situation field sits at 255, then the two customer fields 300 apart, at 555 and 855.
    QGroupBox* filtro = CriaMolduraFiltro(kRecursoRelcr3 + 25, QRect(60, 60, 5640, 1230));
    AdicionaCampo(CampoSituacao(filtro, CpSituacaoRelcr3, CarregaResString(kRecursoRelcr3 + 27),
                                QRect(1560, 255, 2000, 285), kSituacoesReceber));
    AdicionaCampo(CampoCliente(filtro, CpClienteInicial, CarregaResString(kRecursoRelcr3 + 26),
                               QRect(1560, 555, 3900, 285)));
    AdicionaCampo(CampoCliente(filtro, CpClienteFinal, CarregaResString(kRecursoRelcr3 + 28),
                               QRect(1560, 855, 3900, 285)));
}

void frmRelcr3::LeControlesProprios() {
    vgClienteInicial = TextoDoCampo(CpClienteInicial);
    vgSituacaoFiltro = TextoDoCampo(CpSituacaoRelcr3);
    vgClienteFinal = TextoDoCampo(CpClienteFinal);
}

QString frmRelcr3::ChecaProprios() {
    // The first empty field wins, situation before the names. An empty result means the filter is
    // complete; a start name above the end name still passes and selects nothing.
    if (Vazio(vgSituacaoFiltro))
        return Exige(CpSituacaoRelcr3, QStringLiteral("Situação não pode ser vazio!"));
    if (Vazio(vgClienteInicial))
        return Exige(CpClienteInicial, QStringLiteral("Clientes incial não pode ser vazio!"));
    if (Vazio(vgClienteFinal))
        return Exige(CpClienteFinal, QStringLiteral("Cliente final não pode ser vazio!"));
    return {};
}

void frmRelcr3::CampoProprioFocado(int indice) {
    // Entering the situation field hands it to PreencheVazio with "ABERTO". Unlike frmRelcp2,
    // nothing sets this field when the form starts.
    if (indice == CpSituacaoRelcr3) PreencheVazio(indice, QStringLiteral("ABERTO"));
}

std::optional<Dinheiro> frmRelcr3::CalculaJurosAtraso() {
    // Reads the row the main record set stands on, through JurosDaContaAtual.
    return JurosDaContaAtual();
}

QVariant frmRelcr3::Valor(const QString& origem) {
    // An empty juros_ gives an invalid value, so the cell stays blank rather than showing zero.
    if (origem == QLatin1String("juros")) return juros_ ? QVariant(juros_->ParaDouble()) : QVariant();
    return RelatorioFinanceiro::Valor(origem);
}

const BandasFinanceiras& frmRelcr3::Bandas() const {
    return kBandasRelcr3;
}

QVariant frmRelcr3::ChaveGrupo() {
    return RsPrincipal()->FieldValue(QStringLiteral("Nome do cliente"));
}

QList<QVariant> frmRelcr3::ValoresLinha() {
    // Stores this row's interest in juros_ for Valor. With no rate, the cell stays blank while the
    // interest sum gets 0.0. The three values follow the sub/tot indexes 0, 1 and 2: value, debt
    // and interest.
    juros_ = CalculaJurosAtraso();
    GRecordSet* rs = RsPrincipal();
    return {rs->FieldValue(QStringLiteral("Valor")), rs->FieldValue(QStringLiteral("Dívida da conta")),
            juros_ ? juros_->ParaDouble() : 0.0};
}

void frmRelcr3::DesenhaCabecalhoPagina() {
    // Each page restarts on the 1.58 line, where the page number sits. The company name is then
    // drawn on that same line through vgPosLin.
    vgPosLin = AjustaLinhaTexto(1.58);
    DesenhaTabela(kColunasRelcr3);
    Regua(0, 19.09, 197, 19.09);
    DesenhaTabela(kPaginaRelcr3);
    Regua(0, 25.52, 197, 25.52);
    DesenhaTabela(kFiltroRelcr3);
    DesenhaTabela(kEmpresaRelcr3, vgPosLin);
    // Rows start 25.39 lower, near 26.97 before any adjustment, below the rule at 25.52.
    vgPosLin += AjustaLinhaTexto(25.39);
}

void frmRelcr3::DesenhaCabecalhoGrupo() {
    DesenhaTabela(kGrupoRelcr3, vgPosLin);
}

void frmRelcr3::DesenhaLinhaConta(double y) {
    DesenhaTabela(kLinhaRelcr3, y);
}

void frmRelcr3::DesenhaRodapeGrupo() {
    DesenhaTabela(kRotuloRodapeRelcr3, vgPosLin);
    // A rule sits over the subtotals at the footer's top, and a light grey rule 7.4 lower, the
    // footer band's height.
    Regua(121.07, vgPosLin, 194.88, vgPosLin);
    DesenhaTabela(kSubtotalValorRelcr3, vgPosLin);
    Regua(0, vgPosLin + 7.4, 198.67, vgPosLin + 7.4, kCinzaClaro);
    DesenhaTabela(kSubtotais, vgPosLin);
}

void frmRelcr3::DesenhaFechamento() {
    // The closing line is drawn after a step of 1.58, and a step of 3.43 follows it.
    vgPosLin += AjustaLinhaTexto(1.58);
    DesenhaTabela(kFechamentoRelcr3, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
}

} // namespace zorv
