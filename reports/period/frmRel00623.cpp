/*
 * Draws the sales movement listing grouped by the parts' catalogue group for the items entered
 * within the period. SQLSemPeriodo gives the joined, sorted statement, and SQLBase puts the
 * period's condition in front of its ORDER BY. DesenhaRegistro runs once per row: it compares the
 * current row's group and description with the previous and next rows' to find where groups and
 * lines start and end. It keeps the line's sums in members and the group's and grand sums in
 * vgContinuacao, slots 0 and 1 for the group and 2 and 3 for the grand total. DesenhaFimDados then
 * prints the grand slots.
 */
#include "frmRel00623.h"

#include "GRecordSet.h"

namespace zorv {

namespace {

// The lower limit given to every Quebra call of this listing.
constexpr double kFundoRel00623 = 286;

const ElementoLayout kCabecalhoRel00623[] = {
    {16.93, 22.22, "W=700|L=20", nullptr, "Código"},
    {37.03, 22.22, "W=700|L=25", nullptr, "Descrição"},
    {163.15, 22.22, "W=700|L=24|JD", nullptr, "Quantidade"},
    {190.95, 22.22, "W=700|L=19|JD", nullptr, "Subtotal"},
};
const ElementoLayout kCabecalho2Rel00623[] = {
    {16.93, 10.58, "F=Times New Roman|W=700|S=15.75|L=75", nullptr, "Movimento de vendas p/grupo"},
    {184.6, 4.23, "L=10|JD", nullptr, "Página:"},
    {191.34, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
};
const ElementoLayout kCabecalho3Rel00623[] = {
    {175.82, 9.52, "L=18", "99/99/9999", nullptr, "impressao"},
    {16.93, 4.23, "F=Times New Roman|W=700|S=12|L=129", nullptr, nullptr, "par:Nome fantasia"},
    {92.06, 12.69, "W=700|S=9.75|L=21", nullptr, "Período de"},
    {114.28, 12.69, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "inicial"},
    {136.5, 12.69, "W=700|S=9.75|L=4", nullptr, "a"},
    {140.74, 12.69, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "final"},
};
// The group heading; its y of 0 is offset by the position DesenhaTabela receives, which is
// vgPosLin.
const ElementoLayout kGrupo[] = {
    {16.93, 0, "W=700|L=13", nullptr, "Grupo:"},
    {31.74, 0, "W=700|L=63", nullptr, nullptr, "doc:Grupo"},
};
// The code and description of the row that opens a line, drawn at vgPosLin the same way as the
// group heading.
const ElementoLayout kInicioLinhaRel00623[] = {
    {16.93, 0, "L=16", nullptr, nullptr, "doc:Código da peça"},
    {37.03, 0, "L=97", nullptr, nullptr, "doc:Descrição"},
};

} // namespace

// 20530 and 623 are the window's resource number and form id, the pair the window tests check for
// this form.
frmRel00623::frmRel00623(QWidget* parent) : RelatorioPeriodo(20530, 623, false, parent) {
    setObjectName(QStringLiteral("frmRel00623"));
    Carrega();
}

frmRel00623::~frmRel00623() = default;

// SQLCarga replaces the first six characters, the word SELECT, with "SELECT TOP 1", so this
// statement must keep starting with SELECT.
QString frmRel00623::SQLSemPeriodo() {
    // The join stands in the FROM, so the one-row statement of the filter dialog never sorts
    // the product of both tables.
    return QStringLiteral(
        "SELECT [Itens da os].[Código da peça], [Itens da os].Descrição, [Peças ou serviços].Grupo, [Itens "
        "da "
        "os].Quantidade, "
        "[Itens da os].Subtotal, [Itens da os].[Data entrada] "
        "FROM [Itens da os] INNER JOIN [Peças ou serviços] ON [Itens da os].[Código da peça] = [Peças ou "
        "serviços].[Código da peça] "
        "ORDER BY [Peças ou serviços].Grupo, [Itens da os].Descrição");
}

// Both ends are compared as style-120 text, "yyyy-mm-dd hh:mi:ss", where text order follows date
// order and both ends are included. A period of 01/02/2026 to 28/02/2026 gives '2026-02-01
// 00:00:00' and '2026-02-28 00:00:00'.
QString frmRel00623::SQLBase() const {
    QString sql = SQLSemPeriodo();
    const QString onde =
        QStringLiteral("WHERE ((CONVERT(VARCHAR, [Itens da os].[Data entrada], 120) >= CONVERT(VARCHAR,") +
        DataLiteral(vgDataInicial) +
        QStringLiteral(
            ", 120)) AND (CONVERT(VARCHAR, [Itens da os].[Data entrada], 120) <= CONVERT(VARCHAR,") +
        DataLiteral(vgDataFinal) + QStringLiteral(", 120))) ");
    // The condition goes just before ORDER BY, so the sort stays the statement's last clause.
    return sql.insert(sql.indexOf(QStringLiteral("ORDER BY")), onde);
}

void frmRel00623::IniciaContinuacao() {
    // The group's quantity and subtotal, then the grand ones.
    vgContinuacao = {0.0, qlonglong(0), 0.0, qlonglong(0)};
}

// The first line starts below the second heading rule drawn at 26.71.
void frmRel00623::DesenhaMoldura() {
    vgPosLin = AjustaLinhaTexto(28.57);
    DesenhaTabela(kCabecalhoRel00623);
    Regua(13.12, 19.57, 196.98, 19.84);
    DesenhaTabela(kCabecalho2Rel00623);
    Regua(13.12, 26.71, 196.98, 26.98);
    DesenhaTabela(kCabecalho3Rel00623);
}

// Example for the rows (FILTROS,A), (FILTROS,A), (FREIOS,P): the first row opens both the group
// and the line. The second row closes the line and the group, because the next row's group
// differs. The third row opens and closes both.
void frmRel00623::DesenhaRegistro() {
    GRecordSet* rs = RsPrincipal();
    const QString grupo = Texto("Grupo"), descricao = Texto("Descrição");
    // Evaluated by Vizinho on the neighbouring row, so it reads that row's fields, not the current
    // one's.
    const auto chaveDe = [&] { return std::pair(Texto("Grupo"), Texto("Descrição")); };
    const auto antes = Vizinho(-1, chaveDe), depois = Vizinho(1, chaveDe);
    const bool inicioGrupo = !antes || antes->first != grupo;
    const bool fimGrupo = !depois || depois->first != grupo;
    const bool inicioLinha = inicioGrupo || antes->second != descricao;
    const bool fimLinha = fimGrupo || depois->second != descricao;
    if (inicioGrupo) {
        vgContinuacao[0] = 0.0;
        vgContinuacao[1] = qlonglong(0);
        cabecalhoGrupo_ = false;
        // The only break that opens a page that can be drawn alone: before a new group.
        Quebra(0, kFundoRel00623, true);
    }
    if (inicioLinha) {
        // The group's heading needs room for a line below it.
        if (Quebra(cabecalhoGrupo_ ? 0 : AjustaLinhaTexto(8.73), kFundoRel00623, false))
            cabecalhoGrupo_ = false;
        quantidadeLinha_ = 0;
        subtotalLinha_ = {};
        linhaIniciada_ = false;
    }
    // A line broken over a page shows the group's heading, its code and description again.
    if (Quebra(linhaIniciada_ ? 0 : AjustaLinhaTexto(3.43), kFundoRel00623, false)) {
        cabecalhoGrupo_ = false;
        linhaIniciada_ = false;
    }
    if (!cabecalhoGrupo_) {
        DesenhaTabela(kGrupo, vgPosLin);
        vgPosLin += AjustaLinhaTexto(5.29);
        cabecalhoGrupo_ = true;
    }
    if (!linhaIniciada_) {
        DesenhaTabela(kInicioLinhaRel00623, vgPosLin);
        linhaIniciada_ = true;
    }
    const double quantidade = rs->FieldValue(QStringLiteral("Quantidade")).toDouble();
    const Dinheiro subtotal = Dinheiro_(rs->FieldValue(QStringLiteral("Subtotal")));
    quantidadeLinha_ += quantidade;
    subtotalLinha_ = subtotalLinha_ + subtotal;
    // The group slots and the grand slots receive the same amounts. Only the group slots are
    // zeroed when a group starts.
    vgContinuacao[0] = vgContinuacao[0].toDouble() + quantidade;
    vgContinuacao[1] = Guarda(Soma(vgContinuacao[1]) + subtotal);
    vgContinuacao[2] = vgContinuacao[2].toDouble() + quantidade;
    vgContinuacao[3] = Guarda(Soma(vgContinuacao[3]) + subtotal);
    // The line's sums and the group's footer go out while their last item is current.
    if (fimLinha) {
        // The sums go on the line's y unless this break opens a page first.
        Quebra(AjustaLinhaTexto(3.43), kFundoRel00623, false);
        Item(quantidadeLinha_, 163.32, vgPosLin, QStringLiteral("L=12|JD"), QStringLiteral("99.999"));
        Item(subtotalLinha_.ParaDouble(), 190.01, vgPosLin, QStringLiteral("L=17|JD"),
             QStringLiteral("9.999.999,99"));
        vgPosLin += AjustaLinhaTexto(3.43);
    }
    if (!fimGrupo) return;
    // The footer takes 13.49 in all: a rule, the totals at +2.64, a rule at +7.53, the white "."
    // at +10.05, and the advance.
    Quebra(AjustaLinhaTexto(13.49), kFundoRel00623, false);
    const double y = vgPosLin;
    Regua(13.22, y, 196.82, y);
    Item(QStringLiteral("TOTAL DO GRUPO"), 16.93, y + 2.64, QStringLiteral("W=700|L=31"));
    Item(vgContinuacao[0].toDouble(), 162.73, y + 2.64, QStringLiteral("W=700|L=13|JD"),
         QStringLiteral("99.999"));
    Item(Soma(vgContinuacao[1]).ParaDouble(), 190.66, y + 2.64, QStringLiteral("W=700|L=24|JD"),
         QStringLiteral("9.999.999,99"));
    Regua(12.96, y + 7.53, 196.56, y + 7.8);
    Item(QStringLiteral("."), 3.17, y + 10.05, QStringLiteral("C=&HFFFFFF&|L=12"));
    vgPosLin += AjustaLinhaTexto(13.49);
}

void frmRel00623::DesenhaFimDados() {
    // Stepping back 3.44 from the 13.49 advance lands on y + 10.05, the line of the last footer's
    // white ".", when this break opens no page.
    Quebra(AjustaLinhaTexto(13.49), kFundoRel00623, true);
    // Up onto the line of the last footer's white ".".
    vgPosLin += AjustaLinhaTexto(-3.44);
    Item(QStringLiteral("TOTAL GERAL"), 16.66, vgPosLin, QStringLiteral("W=700|L=31"));
    Item(vgContinuacao[2].toDouble(), 162.73, vgPosLin + 0.26, QStringLiteral("W=700|L=13|JD"),
         QStringLiteral("99.999"));
    Item(Soma(vgContinuacao[3]).ParaDouble(), 190.66, vgPosLin + 0.26, QStringLiteral("W=700|L=24|JD"),
         QStringLiteral("9.999.999,99"));
    vgPosLin += AjustaLinhaTexto(3.7);
}

} // namespace zorv
