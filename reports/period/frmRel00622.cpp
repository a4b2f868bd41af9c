/*
 * Draws the sales-movement listing: the service-order items entered in the period, sorted by
 * description, with one line per part that sums its quantity and subtotal. Each item's group key
 * is its part's description, looked up by code in "Peças ou serviços" through vgRsPecas and cached
 * in catalogo_. DesenhaRegistro compares the key with the previous and next rows. It draws code
 * and description when a group starts or moves to a new page, and the group's sums when it ends.
 * DesenhaFimDados draws the grand totals; vgContinuacao holds the grand sums in slots 0 and 1 and
 * the group's sums in 2 and 3.
 */
#include "frmRel00622.h"

#include "GErro.h"
#include "GRecordSet.h"

namespace zorv {

namespace {

// Bottom limit for the taller page this listing uses.
constexpr double kFundoRel00622 = 286;
// Part code column, read from the items and searched in the catalogue.
const char* const kIndicePeca = "Código da peça";

const ElementoLayout kCabecalhoRel00622[] = {
    {11.64, 17.98, "W=700|L=14", nullptr, "Código"},
    {162.26, 17.98, "W=700|L=21|JD", nullptr, "Quantidade"},
    {187.95, 17.98, "W=700|L=16|JD", nullptr, "Subtotal"},
    {11.64, 7.4, "F=Times New Roman|W=700|S=15.75|L=68", nullptr, "Movimento de vendas"},
    {181.42, 4.23, "L=10|JD", nullptr, "Página:"},
    {188.18, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
};
const ElementoLayout kCabecalho2Rel00622[] = {
    {164.19, 9.52, "L=18", "99/99/9999", nullptr, "impressao"},
    {181.21, 9.52, "L=9", "99:99", nullptr, "impressao"},
    {30.68, 17.98, "W=700|L=18", nullptr, "Descrição"},
    {11.64, 2.11, "F=Times New Roman|W=700|S=12|L=132", nullptr, nullptr, "par:Nome fantasia"},
};
const ElementoLayout kCabecalho3Rel00622[] = {
    {70.1, 8.73, "W=700|S=9.75|L=21", nullptr, "Período de"},
    {92.32, 8.73, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "inicial"},
    {114.55, 8.73, "W=700|S=9.75|L=4", nullptr, "a"},
    {118.78, 8.73, "W=700|S=9.75|L=22", "99/99/9999", nullptr, "final"},
};
const ElementoLayout kInicioLinha[] = {
    {11.64, 0, "L=16", nullptr, nullptr, "doc:Código da peça"},
    {30.68, 0, "L=94", nullptr, nullptr, "doc:Descrição"},
};

// Two keys match only when both descriptions were found and are equal, so each item of a code
// missing from the catalogue makes its own line.
bool MesmaLinha(const std::optional<QString>& a, const std::optional<QString>& b) {
    return a && b && *a == *b;
}

} // namespace

frmRel00622::frmRel00622(QWidget* parent) : RelatorioPeriodo(20150, 622, false, parent) {
    setObjectName(QStringLiteral("frmRel00622"));
    // The catalogue record set is set up on the form's database before Carrega.
    vgRsPecas = std::make_unique<GRecordSet>();
    vgRsPecas->SetDataBase(BancoDados());
    vgRsPecas->SetSource(QStringLiteral("Peças ou serviços"));
    Carrega();
}

frmRel00622::~frmRel00622() {
    if (vgRsPecas) vgRsPecas->CloseRecordset();
}

QString frmRel00622::SQLBase() const {
    // Sorting by description keeps items with the same description next to each other, which the
    // grouping in DesenhaRegistro needs.
    return QStringLiteral("SELECT * FROM [Itens da os] WHERE ([Data entrada] >= CONVERT(VARCHAR, ") +
           DataLiteral(vgDataInicial) + QStringLiteral(", 120)) AND [Data entrada] <= CONVERT(VARCHAR, ") +
           DataLiteral(vgDataFinal) + QStringLiteral(", 120) ORDER BY Descrição");
}

// Puts the catalogue on the current item's part and caches what was found; a GErro from the search
// is swallowed and caches nothing.
void frmRel00622::PosicionaRelacoes() {
    GRecordSet* rs = RsPrincipal();
    if (!rs || !vgRsPecas) return;
    try {
        // No current item (an empty table) leaves the catalogue where it is.
        if (rs->Eof() || rs->Bof()) return;
        const QString codigo = rs->FieldValue(QString::fromUtf8(kIndicePeca)).toString();
        std::optional<QString> descricao;
        if (Procura(*vgRsPecas, QString::fromUtf8(kIndicePeca), {codigo}))
            descricao = vgRsPecas->FieldValue(QStringLiteral("Descrição")).toString();
        // Overwrites any cached description for this code.
        catalogo_.insert(codigo, descricao);
    } catch (const GErro&) {
    }
}

// The cache is checked first. On a miss, the catalogue is searched, and a failed search or a GErro
// is cached as nullopt, so the cache answers later lookups of that code too.
std::optional<QString> frmRel00622::DescricaoCatalogo(const QString& codigo) {
    if (const auto i = catalogo_.constFind(codigo); i != catalogo_.cend()) return i.value();
    std::optional<QString> descricao;
    try {
        if (Procura(*vgRsPecas, QString::fromUtf8(kIndicePeca), {codigo}))
            descricao = vgRsPecas->FieldValue(QStringLiteral("Descrição")).toString();
    } catch (const GErro&) {
    }
    catalogo_.insert(codigo, descricao);
    return descricao;
}

void frmRel00622::IniciaContinuacao() {
    // Grand quantity and subtotal, then the current line's.
    vgContinuacao = {0.0, qlonglong(0), 0.0, qlonglong(0)};
    // Clears the cache so each run reads the catalogue again.
    catalogo_.clear();
}

void frmRel00622::DesenhaMoldura() {
    vgPosLin = AjustaLinhaTexto(25.39);
    DesenhaTabela(kCabecalhoRel00622);
    Regua(6.77, 23.8, 196.98, 24.07);
    DesenhaTabela(kCabecalho2Rel00622);
    Regua(6.77, 16.4, 196.98, 16.66);
    DesenhaTabela(kCabecalho3Rel00622);
}

void frmRel00622::DesenhaRegistro() {
    GRecordSet* rs = RsPrincipal();
    const auto chaveDe = [&] { return DescricaoCatalogo(Texto(kIndicePeca)); };
    const std::optional<QString> chave = chaveDe();
    // Vizinho gives nullopt past either end, which makes the first row start a line and the last
    // row end one.
    const auto antes = Vizinho(-1, chaveDe), depois = Vizinho(1, chaveDe);
    const bool inicioLinha = !antes || !MesmaLinha(*antes, chave);
    const bool fimLinha = !depois || !MesmaLinha(*depois, chave);
    // Cache misses during the neighbour lookups may have moved the catalogue, so it is put back on
    // the current item's part.
    PosicionaRelacoes();
    if (inicioLinha) {
        // Starts the new line's quantity and subtotal from zero.
        vgContinuacao[2] = 0.0;
        vgContinuacao[3] = qlonglong(0);
        linhaIniciada_ = false;
        // The only break that opens a page that can be drawn alone: before a new line.
        Quebra(0, kFundoRel00622, true);
    }
    // A line broken over a page shows its code and description again there.
    if (Quebra(linhaIniciada_ ? 0 : AjustaLinhaTexto(3.43), kFundoRel00622, false)) linhaIniciada_ = false;
    if (!linhaIniciada_) {
        DesenhaTabela(kInicioLinha, vgPosLin);
        linhaIniciada_ = true;
    }
    // Each item adds to both the grand sums and the line's sums; e.g. items of 2 and 3 units leave
    // 5 in slot 2.
    const double quantidade = rs->FieldValue(QStringLiteral("Quantidade")).toDouble();
    const Dinheiro subtotal = Dinheiro_(rs->FieldValue(QStringLiteral("Subtotal")));
    vgContinuacao[0] = vgContinuacao[0].toDouble() + quantidade;
    vgContinuacao[1] = Guarda(Soma(vgContinuacao[1]) + subtotal);
    vgContinuacao[2] = vgContinuacao[2].toDouble() + quantidade;
    vgContinuacao[3] = Guarda(Soma(vgContinuacao[3]) + subtotal);
    if (!fimLinha) return;
    // The line's sums go out while its last item is current.
    Quebra(AjustaLinhaTexto(3.43), kFundoRel00622, false);
    // vgPosLin was not advanced after the code and description, so the sums go on their row, and
    // then the row ends.
    Item(vgContinuacao[2].toDouble(), 162.26, vgPosLin, QStringLiteral("L=12|JD"), QStringLiteral("99.999"));
    Item(Soma(vgContinuacao[3]).ParaDouble(), 187.89, vgPosLin, QStringLiteral("L=17|JD"),
         QStringLiteral("9.999.999,99"));
    vgPosLin += AjustaLinhaTexto(3.43);
}

void frmRel00622::DesenhaFimDados() {
    // The grand total may open a page that can be drawn alone, and it leaves 2.38 above its rule.
    Quebra(AjustaLinhaTexto(5.02), kFundoRel00622, true);
    vgPosLin += AjustaLinhaTexto(2.38);
    const double y = vgPosLin + 1.58;
    Item(QStringLiteral("TOTAL"), 11.64, y, QStringLiteral("W=700|L=12"));
    Regua(6.5, vgPosLin, 196.98, vgPosLin);
    Item(vgContinuacao[0].toDouble(), 162.26, y, QStringLiteral("W=700|L=12|JD"), QStringLiteral("99.999"));
    Item(Soma(vgContinuacao[1]).ParaDouble(), 188.66, y, QStringLiteral("W=700|L=22|JD"),
         QStringLiteral("9.999.999,99"));
    vgPosLin += AjustaLinhaTexto(5.02);
}

} // namespace zorv
