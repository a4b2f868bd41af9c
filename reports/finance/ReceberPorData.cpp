/*
 * A report of accounts receivable grouped by a date column that the Desenho names.
 * RelatorioFinanceiro runs the report and calls these overrides. SQLBase limits Contas a receber
 * to the period on that column and sorts by it first, so ChaveGrupo, reading the same column,
 * changes only between groups. LinhaPassa drops rows whose situation fails the filter, and
 * ValoresLinha hands over Valor and Dívida da conta for the subtotals. The Desenha methods place
 * desenho_'s layout tables at the page head, group head, each row, the group footer and the
 * closing.
 */
#include "ReceberPorData.h"

#include "GRecordSet.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv {

namespace {

// These field indices are shared by DefineCamposProprios, Campo, LePeriodo, ChecaPeriodo and
// PeriodoPadrao. They also appear in the widget names, for example "txtCp(5)".
enum Campos { CpInicial = 5, CpFinal = 6, CpSituacao = 7 };

const ElementoLayout kSubtotalValor[] = {{174.79, 1.58, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:0"}};
const ElementoLayout kSubtotalDivida[] = {{195.76, 1.58, "W=700|L=21|JD", "9.999.999,99", nullptr, "sub:1"}};

// The bands are built once during static initialisation. Bandas returns a reference to this
// object, which lasts as long as the program.
const BandasFinanceiras kBandas = [] {
    BandasFinanceiras b;
    b.fundo = 286;
    b.alturaComCabecalho = 8.73;
    b.alturaRodape = 7.4;
    b.alturaFechamento = 7.4;
    return b;
}();

} // namespace

ReceberPorData::ReceberPorData(int recursoBase, int formId, const Desenho& desenho, QWidget* parent)
    : RelatorioFinanceiro(recursoBase, formId, parent), recurso_(recursoBase), desenho_(desenho) {
    DeslocaOpcoes(1140);
}

ReceberPorData::~ReceberPorData() = default;

QString ReceberPorData::SQLBase() const {
    const QString coluna = QString::fromUtf8(desenho_.coluna);
    // Customer name and account code follow the date column so that rows within one date come out
    // in a fixed order.
    return QStringLiteral("SELECT * FROM [Contas a receber] WHERE ") + CondicaoPeriodo(coluna) +
           QStringLiteral(" ORDER BY [") + coluna +
           QStringLiteral("], [Nome do cliente], [Código conta receber]");
}

QString ReceberPorData::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a receber]");
}

void ReceberPorData::DefineCamposProprios() {
    // Frame geometry is in twips. The period frame spans 60 to 2205, and the situation frame
    // starts at 2295 beside it. Caption resources are recurso_ plus 25 to 28.
    QGroupBox* periodo = CriaMolduraFiltro(recurso_ + 25, QRect(60, 75, 2145, 1050));
    AdicionaCampo(CampoData(periodo, CpInicial, CarregaResString(recurso_ + 26), QRect(605, 315, 1270, 285)));
    AdicionaCampo(CampoData(periodo, CpFinal, CarregaResString(recurso_ + 27), QRect(605, 675, 1270, 285)));
    QGroupBox* situacao = CriaMolduraFiltro(recurso_ + 28, QRect(2295, 75, 2190, 1050));
    situacao->setObjectName(QStringLiteral("Frame5"));
    // An empty caption makes no label, so the frame's title serves as the caption.
    AdicionaCampo(
        CampoSituacao(situacao, CpSituacao, QString(), QRect(270, 435, 1635, 285), kSituacoesReceber));
}

void ReceberPorData::LeControlesProprios() {
    LePeriodo(CpInicial, CpFinal, CpSituacao);
}

QString ReceberPorData::ChecaProprios() {
    return ChecaPeriodo(CpInicial, CpFinal, CpSituacao);
}

void ReceberPorData::IniciaProprios() {
    // Campo may return null; when the field exists, the situation starts at ABERTO.
    if (const CampoFiltro* c = Campo(CpSituacao)) c->controlador->SetValue(QStringLiteral("ABERTO"));
}

void ReceberPorData::CampoProprioFocado(int indice) {
    PeriodoPadrao(indice, CpInicial, 0, CpFinal, 30, CpSituacao);
}

const BandasFinanceiras& ReceberPorData::Bandas() const {
    return kBandas;
}

QVariant ReceberPorData::ChaveGrupo() {
    return RsPrincipal()->FieldValue(QString::fromUtf8(desenho_.coluna));
}

bool ReceberPorData::LinhaPassa() {
    return SituacaoPassa(RsPrincipal()->FieldValue(QStringLiteral("Situação da conta")), vgSituacaoFiltro);
}

QList<QVariant> ReceberPorData::ValoresLinha() {
    return {RsPrincipal()->FieldValue(QStringLiteral("Valor")),
            RsPrincipal()->FieldValue(QStringLiteral("Dívida da conta"))};
}

void ReceberPorData::DesenhaCabecalhoPagina() {
    DesenhaTabela(desenho_.colunas);
    Regua(0, 20.94, 197, 20.94);
    DesenhaTabela(desenho_.pagina);
    Regua(0, 27.38, 197, 27.38);
    static const ElementoLayout kFiltro[] = {
        {47.97, 16.13, "W=700|C=&H80&|L=17", nullptr, "Período de"},
        {66.49, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "ini"},
        {86.59, 16.13, "W=700|C=&H80&|L=3", nullptr, "a"},
        {89.77, 16.13, "W=700|C=&H80&|L=19", "99/99/9999", nullptr, "fim"},
        {111.99, 16.13, "W=700|C=&H80&|L=15", nullptr, "Situação"},
        {126.8, 16.13, "W=700|C=&H80&|L=25", nullptr, nullptr, "sit"},
        {195.81, 22.48, "W=700|L=11|JD", nullptr, "Dívida"},
    };
    DesenhaTabela(kFiltro);
}

void ReceberPorData::DesenhaCabecalhoGrupo() {
    DesenhaTabela(desenho_.grupo, vgPosLin);
}

void ReceberPorData::DesenhaLinhaConta(double y) {
    DesenhaTabela(desenho_.linha, y);
}

void ReceberPorData::DesenhaRodapeGrupo() {
    DesenhaTabela(desenho_.rotuloRodape, vgPosLin);
    Regua(154.12, vgPosLin, 196.98, vgPosLin);
    DesenhaTabela(kSubtotalValor, vgPosLin);
    // The light grey rule lies 7.4 below the footer line, the same height as alturaRodape.
    Regua(0, vgPosLin + 7.4, 198.67, vgPosLin + 7.4, kCinzaClaro);
    DesenhaTabela(kSubtotalDivida, vgPosLin);
}

void ReceberPorData::DesenhaFechamento() {
    // Both advances go through AjustaLinhaTexto, so vgPosLin ends below the closing block for
    // anything drawn after it.
    vgPosLin += AjustaLinhaTexto(1.58);
    DesenhaTabela(desenho_.fechamento, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
}

} // namespace zorv
