/*
 * Draws a service order twice, side by side on one landscape page. Constant tables give each
 * element's text or data origin, position, attributes and mask for the left and the right copy.
 * DesenhaMoldura lays out the frame and labels at absolute positions. DesenhaRegistro then draws
 * the head, item rows, totals line and payment rows of the current order, moving vgPosLin down and
 * calling Continua whenever a band would pass kLimite. DesenhaRodape follows the payments with the
 * footer memo in the right copy only, keeping its next line in vgContinuacao[0] so that a later
 * page resumes it; itensNaPagina_ and cabecalhoPagamento_ are cleared whenever the frame is drawn.
 */
#include "frmRel00639.h"

#include <algorithm>

#include "GErro.h"
#include "GRecordSet.h"

namespace zorv {

namespace {

// T fills a fixed label: the same text in both copies, with no origin and no masks. Both macros
// take y before x, in the struct's field order.
#define T(t, y0, y1, x0, x1, a0, a1) {{t, t}, nullptr, {y0, y1}, {x0, x1}, {a0, a1}, {nullptr, nullptr}}
// V fills a data element whose value comes from Valor(origem) in both copies. Each copy has its
// own mask, and nullptr prints the value as it comes.
#define V(o, y0, y1, x0, x1, a0, a1, m0, m1) {{nullptr, nullptr}, o, {y0, y1}, {x0, x1}, {a0, a1}, {m0, m1}}
// These attribute prefixes take a number literal after them through string-literal concatenation,
// so MS "16" becomes "F=MS Sans Serif|S=8.25|L=16".
#define MS "F=MS Sans Serif|S=8.25|L="
#define MSW "F=MS Sans Serif|W=700|S=8.25|L="
#define TB "W=700|S=8.25|L="

// The labels of the page frame, at absolute positions.
const ElementoDuasVias kRotulos[] = {
    T("ORDEM DE SERVIÇO", 1.05, 1.05, 1.05, 144.97, "S=8.25|L=32", "S=8.25|L=32"),
    T("OS Nº:", 7, 7, 1.05, 144.97, "L=8", "L=8"),
    T("DATA ENTRADA:", 7, 7, 19.04, 162.96, "L=18", "L=18"),
    T("CLIENTE:", 7, 7, 40.21, 184.12, "L=21", "L=21"),
    T("-", 9.2, 9.52, 55.02, 198.94, "S=8.25|L=3", "S=8.25|L=3"),
    T("ENDEREÇO:", 13.75, 13.75, 1.05, 144.97, "L=14", "L=14"),
    T("BAIRRO:", 13.75, 13.75, 81.48, 226.45, "L=10", "L=10"),
    T("CIDADE:", 20.7, 20.7, 1.05, 144.97, "L=10", "L=10"),
    T("UF:", 20.89, 20.7, 81.48, 226.45, "L=4", "L=4"),
    T("FONE:", 20.7, 20.7, 88.88, 233.86, "L=7", "L=7"),
    T("CELULAR:", 20.7, 20.7, 112.16, 257.14, "L=12", "L=12"),
    T("VEICULO:", 27.51, 27.51, 1.05, 144.97, "L=11", "L=11"),
    T("COR:", 27.51, 27.51, 46.56, 192.85, "L=8", "L=8"),
    T("PLACA/CHASSI:", 27.51, 27.51, 76.19, 220.1, "L=17", "L=18"),
    T("KM:", 27.51, 27.51, 94.17, 238.09, "L=12", "L=12"),
    T("ANO:", 27.51, 27.51, 106.87, 251.85, "L=6", "L=6"),
    T("COMBUSTÍVEL:", 27.51, 27.51, 117.46, 262.43, "L=18", "L=18"),
    T("CÓDIGO", 35.18, 35.18, 1.32, 144.97, TB "14", TB "14"),
    T("DESCRIÇÃO", 35.18, 35.18, 41.53, 186.24, TB "19", TB "19"),
    T("QTDE", 35.18, 35.18, 95.18, 240.15, TB "10|JD", TB "10|JD"),
    T("VAL. UNIT.", 35.18, 35.18, 115.67, 258.91, TB "17|JD", TB "15|JD"),
    T("SUBTOTAL", 35.18, 35.18, 137.37, 280.49, TB "17|JD", TB "17|JD"),
};

// Frame rules are drawn with no offset, four coordinates each. The first entry has equal first and
// third values and spans nearly the page height of 196.98, so it is the divider between the left
// copy and the right one.
const ReguaLayout kReguasMoldura[] = {
    {141.13, 0.68, 141.13, 197.77}, {0, 6.21, 286.77, 6.48}, {0, 13.22, 286.77, 13.22}, {0, 20.08, 286.77, 20.08},
    {0, 26.98, 286.77, 26.98}, {0.03, 33.95, 286.8, 34.22}, {0, 39.95, 286.77, 40.22},
    {16.4, 6.34, 16.4, 13.28}, {38.62, 6.34, 38.62, 13.28}, {160.58, 6.34, 160.58, 13.28}, {182.8, 6.34, 182.8, 13.28},
    {79.1, 13.1, 79.1, 19.84}, {224.07, 13.1, 224.07, 19.84},
    {79.1, 20.19, 79.1, 26.93}, {87.56, 20.19, 87.56, 26.93}, {109.78, 20.19, 109.78, 26.93},
    {224.07, 20.19, 224.07, 26.93}, {232.53, 20.19, 232.53, 26.93}, {254.76, 20.19, 254.76, 26.93},
    {74.86, 27, 74.86, 33.73}, {92.85, 27, 92.85, 33.73}, {105.55, 27, 105.55, 33.73}, {116.13, 27, 116.13, 33.73},
    {218.78, 27, 218.78, 33.73}, {236.77, 27, 236.77, 33.73}, {250.52, 27, 250.52, 33.73}, {261.11, 27, 261.11, 33.73},
    {44.44, 27, 44.44, 34.14}, {192.06, 27, 192.06, 34.14},
};

// The order's head, below the line the page start set.
const ElementoDuasVias kCabecalho[] = {
    V("par:Nome fantasia", 0, 0, 32.8, 176.71, "S=8.25|L=83", "S=8.25|L=83", nullptr, "@!"),
    // The masked telephones of the right copy hold an eleven-digit number printed as text.
    V("par:Fone", 0, 0, 118.51, 262.43, "S=8.25|L=21", "S=8.25|L=25", nullptr, "(99)#9999-9999"),
    V("doc:Código da os", 8.46, 8.46, 1.05, 144.97, MS "16", MS "16", nullptr, "99999999"),
    V("doc:Data entrada", 8.46, 8.46, 19.04, 162.96, MS "18", MS "18", "99/99/9999", "99/99/9999"),
    V("doc:Código do cliente", 8.46, 8.46, 40.21, 184.12, MS "16", MS "16", nullptr, "99999999"),
    V("doc:Nome do cliente", 8.46, 8.46, 57.14, 201.05, MS "78", MS "78", nullptr, "@!"),
    V("cli:Endereço", 15.04, 15.04, 1.05, 144.97, MS "76", MS "76", nullptr, "@!"),
    V("cli:Bairro", 15.04, 15.04, 81.48, 226.45, MS "54", MS "54", nullptr, "@!"),
    V("cli:Cidade", 22.22, 22.22, 1.05, 144.97, MS "75", MS "74", nullptr, "@!"),
    V("cli:Uf", 22.22, 22.22, 81.48, 226.45, MS "6", MS "6", nullptr, "!!"),
    V("cli:Fone", 22.22, 22.22, 88.88, 233.86, MS "23", MS "25", nullptr, "(99)#9999-9999"),
    V("cli:Celular", 22.22, 22.22, 112.16, 257.14, MS "25", MS "25", nullptr, "(99)#9999-9999"),
    V("veiculo", 29.04, 29.1, 1.05, 144.97, MS "42", MS "46", "@!", "@!"),
    V("vei:Cor", 29.04, 29.1, 46.56, 192.85, MS "28", MS "24", nullptr, "@!"),
    V("doc:Placa ou chassi", 29.04, 29.04, 76.19, 220.1, MS "14", MS "14", nullptr, "@!"),
    V("doc:Km atual", 29.04, 29.04, 94.17, 238.09, MS "14", MS "14", "999.999", "999.999"),
    V("vei:Ano", 29.04, 29.04, 106.87, 251.85, MS "8", MS "11", "9999", "9999"),
    V("vei:Combustível", 29.1, 29.04, 117.46, 262.43, MS "22", MS "22", nullptr, nullptr),
};
// X positions of the vertical rules between the column titles, four per copy. Each right-copy
// value lies about 144 past its left one, as 16.17 and 160.28. DesenhaRegistro draws them from
// 33.06 to 40.29 below the head's top.
const double kDivisoresTitulos[] = {16.17, 84.12, 99.13, 117.19, 160.28, 228.25, 243.15, 260.26};

// One item row, with y measured from the row's vgPosLin. The right copy's values sit 0.26 lower.
const ElementoDuasVias kLinhaItemRel00639[] = {
    V("item:Código da peça", 1.02, 1.28, 1.05, 145, MS "14", MS "13", nullptr, "99999999"),
    V("item:Descrição", 1.02, 1.28, 17.98, 161.92, MS "63", MS "63", nullptr, "@!"),
    V("item:Quantidade", 1.02, 1.28, 98, 242.1, MS "13|JD", MS "13|JD", "9.999,999", "9.999,999"),
    V("item:Valor unitário", 1.02, 1.28, 114.05, 257.97, MS "13|JD", MS "13|JD", "99.999,99", "99.999,99"),
    V("item:Subtotal", 1.02, 1.28, 136.04, 279.9, MS "17|JD", MS "18|JD", "9.999.999,99", "9.999.999,99"),
};
// Vertical rules drawn on every item row over its full 4.74 height, so the columns stay ruled from
// row to row.
const double kDivisoresItem[] = {16.13, 84.12, 117.19, 99.13, 160.31, 228.3, 243.12, 260.31};

// The totals line, drawn once per order at vgPosLin. The labor label is written out in full
// because its text differs between the copies, which T cannot express.
const ElementoDuasVias kTotaisRel00639[] = {
    T("Peças:", 2.24, 2.51, 1.05, 145.23, MSW "28", MSW "12"),
    V("doc:Valor total peças", 2.24, 2.51, 11.64, 156.87, MSW "21|JC=21.16", MSW "21|JC=21.16",
      "9.999.999,99", "9.999.999,99"),
    {{"M. de Obra:", "M. de obra:"},
     nullptr,
     {2.24, 2.51},
     {34.92, 180.15},
     {MSW "20", MSW "21"},
     {nullptr, nullptr}},
    V("mao_de_obra", 2.24, 2.51, 53.96, 198.14, MSW "21|JC=21.16", MSW "21|JC=21.16", "9.999.999,99",
      "9.999.999,99"),
    T("Desc.:", 2.24, 2.51, 77.24, 221.16, MSW "12", MSW "12"),
    V("desconto", 2.24, 2.51, 88.88, 232.8, MSW "16|JC=15.87", MSW "16|JC=15.87", "99.999,99", "99.999,99"),
    T("Total:", 2.24, 2.51, 107.4, 252.38, MSW "10", MSW "10"),
    V("doc:Valor total liq", 2.24, 2.51, 117.46, 261.64, MSW "22|JC=22.22", MSW "22|JC=22.22", "9.999.999,99",
      "9.999.999,99"),
};
// Rules of the totals band, offset by vgPosLin. The top and bottom lines lie 7.14 apart, the band
// height DesenhaRegistro reserves, with the separators between them.
const ReguaLayout kReguasTotais[] = {
    {0, 0, 286.77, 0.26},           {0, 6.87, 286.77, 7.14},        {33.73, 0.13, 33.99, 6.86},
    {75.52, 0.13, 75.79, 6.86},     {105.95, 0.13, 106.21, 6.86},   {178.96, 0.13, 179.23, 6.86},
    {219.7, 0.13, 219.97, 6.86},    {250.92, 0.13, 251.19, 6.74},
};

// Payment header texts, placed by CabecalhoPagamento after a 1.05 gap. The rule beneath them is
// drawn there separately.
const ElementoDuasVias kCabecalhoPagamento[] = {
    T("CONDIÇÕES DE PAGAMENTO", 0, 0, 42.32, 191.53, TB "44|JC=44.44", TB "44|JC=44.44"),
    T("PARC.", 4.23, 4.23, 21.16, 170.37, "S=8.25|L=11", "S=8.25|L=11"),
    T("FORMA DE PAGAMENTO", 4.23, 4.23, 33.86, 183.06, "S=8.25|L=36", "S=8.25|L=36"),
    T("VENCIMENTO", 4.23, 4.23, 73.01, 222.22, "S=8.25|L=22", "S=8.25|L=22"),
    T("VALOR", 4.23, 4.23, 109.82, 258.5, "S=8.25|L=13|JD", "S=8.25|L=13|JD"),
};

// One payment row, every element at the row's vgPosLin, advanced by 3.43 in DesenhaRegistro.
const ElementoDuasVias kLinhaPagamento[] = {
    V("pag:Seq", 0, 0, 21.16, 170.37, MS "7", MS "7", "999", "999"),
    V("pag:Descrição da forma", 0, 0, 33.86, 183.06, MS "33", MS "33", nullptr, "@!"),
    V("pag:Data vencimento", 0, 0, 73.01, 222.22, MS "18", MS "18", "99/99/9999", "99/99/9999"),
    V("pag:Valor", 0, 0, 109.94, 259.15, MS "20|JD", MS "20|JD", "9.999.999,99", "9.999.999,99"),
};

#undef T
#undef V
#undef MS
#undef MSW
#undef TB

// JA=138.62 is the footer width in millimetres: 7860 twips divided by 56.7 twips per millimetre
// gives 138.62.
const QString kAtributoRodape = QStringLiteral("F=MS Sans Serif|S=8.25|JA=138.62");
constexpr double kLarguraRodapeTwips = 7860;
// Left edge of the footer text, just right of the 141.13 divider, so the footer prints in the
// right copy alone.
constexpr double kXRodape = 143.91;

} // namespace

// Each table opens on the index its later lookups use: Procura by customer, or by customer and
// plate, and PosicionaLinhas and MesmoCodigo by order code. The footer memo's width is set once,
// in twips and with the output font, and only when a preview window exists.
frmRel00639::frmRel00639(QWidget* parent) : RelatorioDocumento(19390, 639, parent) {
    setObjectName(QStringLiteral("frmRel00639"));
    clientes_ = AbreTabela(QStringLiteral("Clientes"), QStringLiteral("Código do cliente"));
    veiculos_ = AbreTabela(QStringLiteral("Veiculos do cliente"), QStringLiteral("Cliente e placa ou chassi"));
    itens_ = AbreTabela(QStringLiteral("Itens da os"), QStringLiteral("Código da os e seq"));
    pagamentos_ = AbreTabela(QStringLiteral("Pagamentos"), QStringLiteral("Código da os e seq pagamento"));
    Carrega();
    if (vgFP()) vgFP()->DefineMemo(0, kLarguraRodapeTwips, FonteSaida().ParaQFont());
}

frmRel00639::~frmRel00639() = default;

FonteSaida frmRel00639::FonteBase() const {
    FonteSaida f;
    f.nome = QStringLiteral("Arial");
    f.tamanho = 6;
    return f;
}

// Seeks the customer and the vehicle of the current order. The vehicle key pairs the order's
// customer with its plate, so a vehicle filed under another customer is not found. With no current
// order both flags are cleared, and Fonte then gives no source for "cli" or "vei".
void frmRel00639::PosicionaRelacoes() {
    GRecordSet* os = RsPrincipal();
    if (!os || os->Eof()) {
        temCliente_ = temVeiculo_ = false;
        return;
    }
    const QVariant cliente = os->FieldValue(QStringLiteral("Código do cliente"));
    temCliente_ = Procura(*clientes_, QStringLiteral("Código do cliente"), {cliente});
    temVeiculo_ = Procura(*veiculos_, QStringLiteral("Cliente e placa ou chassi"),
                          {cliente, os->FieldValue(QStringLiteral("Placa ou chassi"))});
}

// For "cli" and "vei" this answers no record set when PosicionaRelacoes found no row, instead of
// whatever row the table stands on. Any other prefix falls back to the base class.
GRecordSet* frmRel00639::Fonte(const QString& prefixo) {
    if (prefixo == QLatin1String("cli")) return temCliente_ ? clientes_.get() : nullptr;
    if (prefixo == QLatin1String("vei")) return temVeiculo_ ? veiculos_.get() : nullptr;
    if (prefixo == QLatin1String("item")) return itens_.get();
    if (prefixo == QLatin1String("pag")) return pagamentos_.get();
    return RelatorioDocumento::Fonte(prefixo);
}

// "veiculo" answers an invalid QVariant when there is no vehicle, which DesenhaDuasVias skips;
// otherwise it joins make and model through TextoVeiculo, giving "FIAT - UNO MILLE". Labor and
// discount are computed by ValoresOrdem from the current order row.
QVariant frmRel00639::Valor(const QString& origem) {
    if (origem == QLatin1String("veiculo")) {
        if (!temVeiculo_) return {};
        return TextoVeiculo(veiculos_->FieldValue(QStringLiteral("Marca")), veiculos_->FieldValue(QStringLiteral("Modelo")));
    }
    if (origem == QLatin1String("mao_de_obra")) return ValoresOrdem::DaOrdem(*RsPrincipal()).MaoDeObra().ParaDouble();
    if (origem == QLatin1String("desconto")) return ValoresOrdem::DaOrdem(*RsPrincipal()).desconto.ParaDouble();
    return RelatorioDocumento::Valor(origem);
}

// Draws every element of a table in both copies, with y offset by base. A fixed label takes the
// copy's own text.
void frmRel00639::DesenhaDuasVias(std::span<const ElementoDuasVias> tabela, double base) {
    for (const ElementoDuasVias& e : tabela) {
        for (int via = 0; via < 2; ++via) {
            // A GErro from one value is dropped for that copy only, so the rest of the page still
            // prints.
            try {
                const QVariant v = e.origem ? Valor(QString::fromUtf8(e.origem)) : QVariant(QString::fromUtf8(e.texto[via]));
                // An invalid value prints nothing, as with the vehicle text of an order that has
                // no vehicle.
                if (!v.isValid()) continue;
                Item(v, e.x[via], base + e.y[via], QString::fromUtf8(e.atributos[via]),
                     e.mascara[via] ? QString::fromUtf8(e.mascara[via]) : QString());
            } catch (const GErro&) {
            }
        }
    }
}

// Draws a page's frame and labels at absolute positions, then sets vgPosLin to the head's top.
void frmRel00639::DesenhaMoldura() {
    vgPosLin = AjustaLinhaTexto(1.05);
    DesenhaReguas(kReguasMoldura);
    DesenhaDuasVias(kRotulos, 0);
    // Cleared with every frame, so the page's first item row gets its small gap again and its
    // payment rows get their header again.
    itensNaPagina_ = false;
    cabecalhoPagamento_ = false;
}

void frmRel00639::Continua() {
    Linha(0, -1);
    // Resumes at the head's top plus the head's 40.21 height. The head band stays empty on
    // continuation pages, while the frame's labels repeat there.
    vgPosLin = AjustaLinhaTexto(1.05) + AjustaLinhaTexto(40.21);
}

void frmRel00639::CabecalhoPagamento() {
    vgPosLin += AjustaLinhaTexto(1.05);
    DesenhaDuasVias(kCabecalhoPagamento, vgPosLin);
    // The rule sits 8.33 below the texts, and the 9.52 advance moves past it, so the first payment
    // row starts clear of it.
    Regua(0, vgPosLin + 8.33, 286.77, vgPosLin + 8.59);
    vgPosLin += AjustaLinhaTexto(9.52);
    cabecalhoPagamento_ = true;
}

// Draws one order: head, items, totals, payments and footer, with page breaks through Continua.
// RegistroEmPaginaNova makes every order start on a new page.
void frmRel00639::DesenhaRegistro() {
    GRecordSet* os = RsPrincipal();
    const QVariant codigo = os->FieldValue(QStringLiteral("Código da os"));
    Linha(0);
    DesenhaDuasVias(kCabecalho, vgPosLin);
    // The title dividers, placed in the band below the head where the frame prints the column
    // titles.
    for (double x : kDivisoresTitulos) Regua(x, vgPosLin + 33.06, x, vgPosLin + 40.29);
    // 40.21 is the head's height, the same step Continua skips.
    vgPosLin += AjustaLinhaTexto(40.21);

    itensNaPagina_ = false;
    // PosicionaLinhas puts itens_ on the order's first row and answers false when the order has
    // none. MesmoCodigo then ends the loop at the first row of another order.
    if (PosicionaLinhas(*itens_, QStringLiteral("Código da os"), codigo)) {
        // When not even the first row (4.77) fits above kLimite, the first pass breaks the page
        // before drawing. The flag serves only that one pass.
        bool forcada = vgPosLin + 4.77 > kLimite;
        const double passo = AjustaLinhaTexto(4.74);
        while (MesmoCodigo(*itens_, QStringLiteral("Código da os"), codigo)) {
            // A row moves on once its top passes kLimite less the row height. If
            // AjustaLinhaTexto(4.74) came to 4.74, a row at 191.2 would stay and one at 191.3
            // would go to a new page.
            if (forcada || vgPosLin > kLimite - passo) Continua();
            forcada = false;
            if (!itensNaPagina_) {
                // A 0.03 gap goes only above the first item row of each page.
                vgPosLin += AjustaLinhaTexto(0.03);
                itensNaPagina_ = true;
            }
            DesenhaDuasVias(kLinhaItemRel00639, vgPosLin);
            for (double x : kDivisoresItem) Regua(x, vgPosLin, x, vgPosLin + 4.74);
            vgPosLin += passo;
            itens_->MoveNext();
        }
    }
    // The totals line comes from the order; it moves to a new page like a row.
    vgPosLin += AjustaLinhaTexto(0.37);
    // The 7.14 totals band goes to a new page when it no longer fits, even with no items before
    // it.
    if (vgPosLin > kLimite - AjustaLinhaTexto(7.14)) Continua();
    DesenhaDuasVias(kTotaisRel00639, vgPosLin);
    DesenhaReguas(kReguasTotais, vgPosLin);
    vgPosLin += AjustaLinhaTexto(7.14);

    vgPosLin += AjustaLinhaTexto(0.52);
    // An order with no payment rows returns here, so it prints neither the payment header nor the
    // footer.
    cabecalhoPagamento_ = false;
    if (!PosicionaLinhas(*pagamentos_, QStringLiteral("Código da os"), codigo)) return;
    // As with the items, this breaks before the first payment row when less than 12.96 remains.
    bool forcada = vgPosLin + 12.96 > kLimite;
    double folga = 0;
    while (MesmoCodigo(*pagamentos_, QStringLiteral("Código da os"), codigo)) {
        // Breaks the page when a 3.43 row doesn't fit, or when the header is still to be drawn and
        // 9.65 doesn't fit, so the header isn't set at the foot without room under it.
        if (forcada || vgPosLin > kLimite - AjustaLinhaTexto(3.43) ||
            (!cabecalhoPagamento_ && vgPosLin > kLimite - AjustaLinhaTexto(9.65)))
            Continua();
        forcada = false;
        if (!cabecalhoPagamento_) CabecalhoPagamento();
        // vgContinuacao[0] holds the footer's next memo line while DesenhaRodape is being
        // continued. While it is nonzero, the rows are walked without being drawn and without
        // their 3.43 advance; only the 1-unit gap is added.
        if (vgContinuacao[0].toLongLong() == 0) {
            DesenhaDuasVias(kLinhaPagamento, vgPosLin);
            vgPosLin += AjustaLinhaTexto(3.43);
        }
        folga = AjustaLinhaTexto(1);
        vgPosLin += folga;
        pagamentos_->MoveNext();
    }
    // The last row's trailing gap is taken back, so the footer's own 1.19 gap follows the last row
    // directly.
    vgPosLin -= folga;
    DesenhaRodape();
}

// Prints the "OBS:" label, a rule and the parameters' footer memo line by line in the right copy,
// continuing over as many pages as the memo needs.
void frmRel00639::DesenhaRodape() {
    vgPosLin += AjustaLinhaTexto(1.19);
    // The "OBS:" label moves to a new page like a row, under the repeated payment header.
    if (vgPosLin > kLimite - AjustaLinhaTexto(8.33)) {
        Continua();
        CabecalhoPagamento();
    }
    Item(QStringLiteral("OBS:"), 143.91, vgPosLin + 0.66, QStringLiteral("W=700|S=8.25|L=11"));
    Regua(0, vgPosLin, 286.77, vgPosLin + 0.26);
    double deslocamento = AjustaLinhaTexto(4.89), alturaUltima = 0;
    frmPreview* fp = vgFP();
    GRecordSet* p = Parametros();
    // 7860 / 56.7 gives 138.62 mm, the same width the constructor set, now placed at kXRodape.
    AjustaMemoASaida(0, kXRodape, kLarguraRodapeTwips / 56.7);
    // Without a parameters record the memo text is empty.
    fp->DefineTextoMemo(0, p ? p->FieldValue(QStringLiteral("Rodapé da os")).toString() : QString());
    const long ultima = fp->ContaLinhasMemo(0);
    // Starts at the line kept in vgContinuacao[0]: zero for a fresh footer, or the next undrawn
    // line when a page began mid-footer.
    long contador = vgContinuacao[0].toLongLong();
    while (contador <= ultima) {
        // After a break deslocamento drops to 0, since Continua has already moved vgPosLin to the
        // top of the rows.
        if (vgPosLin + deslocamento + alturaUltima > kLimite) {
            Continua();
            deslocamento = 0;
        }
        if (!cabecalhoPagamento_) CabecalhoPagamento();
        // With an empty memo, each pass prints an empty string instead of extracting a line.
        const QString linha = fp->TextoMemo(0).isEmpty() ? QString() : fp->ExtraiLinhaMemo(0, contador);
        alturaUltima = Item(linha, kXRodape, vgPosLin + deslocamento, kAtributoRodape);
        deslocamento += AjustaLinhaTexto(alturaUltima);
        // Stores the next line to draw after each one, so a page reached in the middle of the
        // footer resumes from there.
        vgContinuacao[0] = qlonglong(++contador);
    }
    // Cleared at the end, so the next order's payment rows are drawn again and its footer starts
    // from the first line.
    vgContinuacao[0] = qlonglong(0);
    // Advances by the footer's height, or at least the 8.33 that the break test before the label
    // reserved.
    vgPosLin += std::max(deslocamento, AjustaLinhaTexto(8.33));
}

} // namespace zorv
