/*
 * Prints one framed sheet per receivable of the chosen situation on the RelatorioFinanceiro base.
 * SQLBase selects and orders the accounts, and DesenhaLinhaConta draws each one's block from the
 * layout tables between rules. Valor answers the block's "juros" and "devido" cells from juros_,
 * which ValoresLinha sets for the current account. DesenhaSubBanda then seeks that account's
 * settlements in baixas_, a record set opened once and kept for later accounts, and lists them
 * under the block. DesenhaFechamento prints the three totals.
 */
#include "frmRelcr4.h"

#include "GErro.h"
#include "GRecordSet.h"
#include "JurosAtraso.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"

namespace zorv {

namespace {

// Resource number handed to the base; the situation field's caption is the string at this number
// plus 25.
constexpr int kRecursoRelcr4 = 22060;
// Index of the only filter field; defining, reading, checking and the focus default all address it
// by this number.
constexpr int CpSituacaoRelcr4 = 5;

// Each element has two coordinates, a format, an optional mask, and either a fixed text or a
// source; in tables drawn with a y, the second coordinate is an offset below it.
const ElementoLayout kCabecalhoRelcr4[] = {
    {2.91, 1.32, "W=700|L=123", nullptr, nullptr, "par:Nome fantasia"},
    {2.82, 5.55, "F=Times New Roman|W=700|S=14.25|I=-1|L=75", nullptr, "Dados completos da C.R."},
    {182.13, 1.32, "L=10|JD", nullptr, "Página:"},
    {188.89, 1.32, "L=6|JD", "9999", nullptr, "pagina"},
    {189.36, 6.61, "L=18|JD", "99/99/9999", nullptr, "impressao"},
};
const ElementoLayout kBlocoDados[] = {
    {4.93, 2.91, "W=700|L=31", nullptr, "Cód. conta receber:"},
    {37.74, 2.91, "L=16", nullptr, nullptr, "doc:Código conta receber"},
    {65.25, 2.91, "W=700|L=31", nullptr, "Nº conta receber:"},
    {93.82, 2.91, "L=36", nullptr, nullptr, "doc:Número conta receber"},
    {4.93, 16.66, "W=700|L=33", nullptr, "Descrição da conta:"},
    {37.74, 16.66, "L=63", nullptr, nullptr, "doc:Descrição da conta"},
    {4.93, 23.01, "W=700|L=21", nullptr, "Data emissão:"},
    {28.21, 23.01, "L=18", "99/99/9999", nullptr, "doc:Data emissão"},
    {82.02, 23.01, "W=700|L=21|JD", nullptr, "Vencimento:"},
    {83.24, 23.01, "L=18", "99/99/9999", nullptr, "doc:Data vencimento"},
    {170.08, 2.91, "W=700|L=17|JD", nullptr, "Situação:"},
    {170.98, 2.91, "W=700|L=23", nullptr, nullptr, "doc:Situação da conta"},
};
const ElementoLayout kBlocoValores[] = {
    {172.55, 9.25, "W=700|L=11|JD", nullptr, "Valor:"},
    // The box's amounts share one width, the room left of "Valor:": a seven-figure amount
    // stands at one size in all of them.
    {191.25, 9.25, "L=19|JD", "9.999.999,99", nullptr, "doc:Valor"},
    {191.6, 13.49, "L=19|JD", "9.999.999,99", nullptr, "doc:Dívida da conta"},
    {172.49, 17.72, "W=700|L=12|JD", nullptr, "Juros:"},
    {172.02, 13.49, "W=700|L=11|JD", nullptr, "Resta:"},
};
// The sources "juros" and "devido" are answered by Valor below, not by a record set.
const ElementoLayout kBlocoTotal[] = {
    {191.42, 17.72, "L=14|JD", "99.999,99", nullptr, "juros"},
    {192.19, 21.95, "L=19|JD", "9.999.999,99", nullptr, "devido"},
    {171.73, 21.95, "W=700|L=16|JD", nullptr, "Total Div.:"},
};
const ElementoLayout kBlocoCliente[] = {
    {5.29, 10.05, "W=700|L=12", nullptr, "Cliente:"},
    {17.98, 10.05, "L=16", nullptr, nullptr, "doc:Código do cliente"},
    {32.8, 10.05, "L=2", nullptr, "-"},
    {35.97, 10.05, "L=92", nullptr, nullptr, "doc:Nome do cliente"},
};
const ElementoLayout kCabecalhoBaixas[] = {
    {37.03, 8.46, "L=18", nullptr, "Dt. da baixa"},
    {59.25, 8.46, "L=19", nullptr, "Forma de pg"},
    {105.59, 8.46, "L=13|JD", nullptr, "Juros PG"},
    {129.75, 8.46, "L=16|JD", nullptr, "Descontos"},
    {156.44, 8.46, "L=21|JD", nullptr, "Vr. Amortizado"},
    {79.36, 0, "W=700|S=12|L=44", nullptr, "Dados das baixas"},
};
// The "bx:" fields read the settlements through Fonte, at the row DesenhaSubBanda stands on.
const ElementoLayout kBaixa[] = {
    {37.03, 0, "L=18", "99/99/9999", nullptr, "bx:Data da baixa"},
    {59.25, 0, "L=23", nullptr, nullptr, "bx:Forma de pg cr"},
    {105.71, 0, "L=20|JD", "9.999.999,99", nullptr, "bx:Juros"},
    {130.05, 0, "L=20|JD", "9.999.999,99", nullptr, "bx:Descontos"},
    {155.44, 0, "L=20|JD", "9.999.999,99", nullptr, "bx:Valor pago"},
};
// The labels follow the order of ValoresLinha's list: open debt, interest, then their sum.
const ElementoLayout kFechamentoRelcr4[] = {
    {51.03, 2.77, "L=17|JD", nullptr, "Total Aberto:"},
    {52.55, 2.77, "L=18", "9.999.999,99", nullptr, "tot:0"},
    {75.74, 2.77, "L=4|JC=3.96", nullptr, "+"},
    {93.12, 2.77, "L=12|JD", nullptr, "Juros:"},
    {93.82, 2.77, "L=14", "99.999,99", nullptr, "tot:1"},
    {113.66, 2.77, "L=4|JC=3.96", nullptr, "="},
    {138.81, 2.77, "L=18|JD", nullptr, "Total Geral.:"},
    {140.38, 2.77, "L=19", "9.999.999,99", nullptr, "tot:2"},
};

// Lowest y of the printable area: the bands' bottom, and the limit DesenhaSubBanda tests before it
// places settlement rows.
constexpr double kBaixo = 286;

// alturaLinha equals the block's height, since DesenhaLinhaConta's last rule ends at y + 28.57;
// alturaFechamento equals DesenhaFechamento's last advance, 6.21.
const BandasFinanceiras kBandasRelcr4 = [] {
    BandasFinanceiras b;
    b.primeiraLinha = 13.22;
    b.fundo = kBaixo;
    b.margemInicioGrupo = 28.57;
    b.alturaLinha = 28.57;
    b.passoLinha = 30.15;
    b.alturaFechamento = 6.21;
    return b;
}();

} // namespace

frmRelcr4::frmRelcr4(QWidget* parent) : RelatorioFinanceiro(kRecursoRelcr4, 594, parent) {
    setObjectName(QStringLiteral("frmRelcr4"));
    DeslocaOpcoes(600);
    Carrega();
}

frmRelcr4::~frmRelcr4() = default;

QString frmRelcr4::SQLBase() const {
    const QString situacao = vgSituacaoFiltro == QLatin1String("TODOS")
                                 ? QStringLiteral("[Situação da conta] <> 'TODOS'")
                                 : QStringLiteral("[Situação da conta] = ") + LiteralTexto(vgSituacaoFiltro);
    return QStringLiteral("SELECT * FROM [Contas a receber] WHERE ") + situacao +
           QStringLiteral(" ORDER BY [Data vencimento], [Código conta receber]");
}

QString frmRelcr4::SQLCarga() const {
    return QStringLiteral("SELECT TOP 1 * FROM [Contas a receber]");
}

// The filter frame is created first because it is the parent of the situation field, which offers
// the full receivables list.
void frmRelcr4::DefineCamposProprios() {
    QGroupBox* filtro = CriaMolduraFiltro(0, QRect(60, 60, 5640, 480));
    AdicionaCampo(CampoSituacao(filtro, CpSituacaoRelcr4, CarregaResString(kRecursoRelcr4 + 25),
                                QRect(1560, 105, 2300, 285), kSituacoesReceberCompleta));
}

void frmRelcr4::LeControlesProprios() {
    vgSituacaoFiltro = TextoDoCampo(CpSituacaoRelcr4);
}

// Tests the value LeControlesProprios stored, not the box.
QString frmRelcr4::ChecaProprios() {
    if (Vazio(vgSituacaoFiltro))
        return Exige(CpSituacaoRelcr4, QStringLiteral("Situação não pode ser vazio!"));
    return {};
}

void frmRelcr4::IniciaProprios() {}

// Only an empty field is filled, so a situation the user typed survives a later return of the
// focus.
void frmRelcr4::CampoProprioFocado(int indice) {
    if (indice == CpSituacaoRelcr4) PreencheVazio(indice, QStringLiteral("ABERTO"));
}

// Computes the interest afresh without touching juros_; an account with no interest gives a zero
// Dinheiro.
QString frmRelcr4::CalculaJurosAtraso() {
    return JurosAtraso::Texto(JurosDaContaAtual().value_or(Dinheiro()));
}

// "juros" is an empty QVariant when juros_ holds nothing. "devido" adds the debt to juros_, or to
// zero, in Dinheiro before turning to double: a debt of 100,00 with 2,50 interest prints 102,50.
QVariant frmRelcr4::Valor(const QString& origem) {
    if (origem == QLatin1String("juros")) return juros_ ? QVariant(juros_->ParaDouble()) : QVariant();
    if (origem == QLatin1String("devido"))
        return (Dinheiro::DeDouble(RsPrincipal()->FieldValue(QStringLiteral("Dívida da conta")).toDouble()) +
                juros_.value_or(Dinheiro()))
            .ParaDouble();
    return RelatorioFinanceiro::Valor(origem);
}

// Settlements are offered only while the set stands on a row; before PosicionaBaixas creates it,
// or past its end, the "bx:" fields get no source.
GRecordSet* frmRelcr4::Fonte(const QString& prefixo) {
    if (prefixo == QLatin1String("bx")) return baixas_ && !baixas_->Eof() ? baixas_.get() : nullptr;
    return RelatorioFinanceiro::Fonte(prefixo);
}

const BandasFinanceiras& frmRelcr4::Bandas() const {
    return kBandasRelcr4;
}

// Refreshes juros_ for the current account, the value Valor then reads; the sum is taken in
// Dinheiro, the same way Valor computes "devido".
QList<QVariant> frmRelcr4::ValoresLinha() {
    juros_ = JurosDaContaAtual();
    const Dinheiro divida =
        Dinheiro::DeDouble(RsPrincipal()->FieldValue(QStringLiteral("Dívida da conta")).toDouble());
    const Dinheiro juros = juros_.value_or(Dinheiro());
    return {divida.ParaDouble(), juros.ParaDouble(), (divida + juros).ParaDouble()};
}

void frmRelcr4::DesenhaCabecalhoPagina() {
    DesenhaTabela(kCabecalhoRelcr4);
}

void frmRelcr4::DesenhaLinhaConta(double y) {
    Regua(0, y, 197.08, y + 0.26);
    DesenhaTabela(kBlocoDados, y);
    Regua(155.2, y + 7.93, 155.2, y + 26.45);
    Regua(155.2, y + 7.67, 193.29, y + 7.67);
    DesenhaTabela(kBlocoValores, y);
    Regua(174.25, y + 21.42, 192.76, y + 21.42);
    DesenhaTabela(kBlocoTotal, y);
    Regua(155.2, y + 26.71, 193.29, y + 26.71);
    Regua(193.29, y + 7.93, 193.29, y + 26.45);
    Regua(0, y + 28.3, 197.08, y + 28.57);
    DesenhaTabela(kBlocoCliente, y);
}

bool frmRelcr4::PosicionaBaixas() {
    try {
        // Built and indexed only on the first call, then reused for every later account.
        if (!baixas_) {
            baixas_ = std::make_unique<GRecordSet>();
            baixas_->SetDataBase(BancoDados());
            baixas_->SetSource(QStringLiteral("Dados da baixa cr"));
            baixas_->SetIndex(QStringLiteral("Conta receber+lançamento"));
        }
        // Opened only while closed (state 0), so later accounts seek in the same open set.
        if (baixas_->state() == 0) {
            baixas_->OpenRecordSet();
            // The rows come in the index's order once the table's columns are known.
            baixas_->SetIndex(baixas_->Index());
        }
        if (baixas_->RecordCount() < 1) return false;
        const QVariant codigo = RsPrincipal()->FieldValue(QStringLiteral("Código conta receber"));
        // A >= seek on the code lands on the account's first row in index order if it has one, and
        // otherwise on a later account's row. NoMatch stays false in that case; DesenhaSubBanda's
        // code test then draws nothing.
        baixas_->SeekRecord(QString(), QStringLiteral(">="), {codigo});
        return !baixas_->NoMatch();
    } catch (const GErro&) {
        return false;
    }
}

void frmRelcr4::DesenhaSubBanda() {
    if (!PosicionaBaixas()) return;
    const QString codigo = RsPrincipal()->FieldValue(QStringLiteral("Código conta receber")).toString();
    // The settlements' header and first row must fit below the block, else they open a page.
    bool abrePagina = vgPosLin + 18.51 > kBaixo;
    bool cabecalho = false;
    double intervalo = 0;
    // Rows are drawn only while the code matches, so the loop stops on the next account's first
    // row.
    while (!baixas_->Eof() &&
           baixas_->FieldValue(QStringLiteral("Código conta receber")).toString() == codigo) {
        // The page number taken before Linha shows whether Linha opened a page.
        const long antes = PaginaAtual();
        if (abrePagina)
            Linha(0, -1, false);
        else if (!cabecalho)
            Linha(AjustaLinhaTexto(14.24), kBaixo, false);
        else
            Linha(AjustaLinhaTexto(4.76), kBaixo, false);
        // A new page repeats the settlements' header under the page heading.
        if (PaginaAtual() != antes) {
            cabecalho = false;
            intervalo = 0;
        }
        abrePagina = false;
        if (!cabecalho) {
            vgPosLin += AjustaLinhaTexto(1.32);
            DesenhaTabela(kCabecalhoBaixas, vgPosLin);
            Regua(34.12, vgPosLin + 12.91, 159.13, vgPosLin + 12.91);
            vgPosLin += AjustaLinhaTexto(13.75);
            intervalo = 0;
            cabecalho = true;
        }
        DesenhaTabela(kBaixa, vgPosLin);
        Regua(34.12, vgPosLin + 4.76, 159.13, vgPosLin + 4.76);
        vgPosLin += AjustaLinhaTexto(4.76);
        // The gap after each row is kept so the last one can be taken back.
        intervalo = AjustaLinhaTexto(1);
        vgPosLin += intervalo;
        baixas_->MoveNext();
    }
    // Removes the trailing gap: three rows add three gaps, and two remain, between the rows.
    vgPosLin -= intervalo;
}

double frmRelcr4::EspacoFechamento() {
    // The band is moved down by A(26.58) before it is drawn: the whole of it must fit.
    return AjustaLinhaTexto(26.58) + AjustaLinhaTexto(6.21);
}

void frmRelcr4::DesenhaFechamento() {
    vgPosLin += AjustaLinhaTexto(26.58);
    Regua(0, vgPosLin, 197.08, vgPosLin + 0.26);
    DesenhaTabela(kFechamentoRelcr4, vgPosLin);
    // In all, the band advances vgPosLin by A(26.58) + A(6.21), exactly what EspacoFechamento
    // reserved.
    vgPosLin += AjustaLinhaTexto(6.21);
}

} // namespace zorv
