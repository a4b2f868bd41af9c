/*
 * Prints one service order per record, each on a new page. The page frame draws the fixed labels,
 * the rulers, the two memo boxes, the order's head values and the logo, then puts the line at the
 * top of the items area. PosicionaRelacoes finds the order's vehicle by plate and the customer
 * through that vehicle. Fonte hands out those recordsets only when they were found, and Valor
 * answers the computed fields. DesenhaRegistro seeks the order's items by code and lays them out
 * row by row, going on to a new page at the bottom of the items area, then draws the totals row.
 */
#include "frmRel00313.h"

#include <QImage>

#include "GErro.h"
#include "GRecordSet.h"

namespace zorv {

namespace {

// Each macro is pasted before a width, so N "18" becomes "F=Arial|W=700|S=9.75|L=18". Both macros
// are undefined after the tables.
#define N "F=Arial|W=700|S=9.75|L="
#define R "F=Arial|W=700|S=6|L="

// Titles, labels and the company's header values of the page frame.
const ElementoLayout kMoldura[] = {
    {95.23, 4.23, "F=Arial|W=700|S=14.25|L=25", nullptr, "Telefone:"},
    {121.69, 4.23, "F=Arial|W=700|S=14.25|L=40", nullptr, nullptr, "par:Fone"},
    {68.78, 11.64, "F=Arial|S=9.75|L=116|JC=115.99", nullptr, nullptr, "par:Endereço"},
    {68.78, 15.87, "F=Arial|S=9.75|L=116|JC=115.99", nullptr, nullptr, "endereco_empresa"},
    {94.17, 22.22, "F=Arial|W=700|S=18|L=56|JC=56.08", nullptr, "Ordem de serviço"},
    {155.55, 23.28, N "18", nullptr, "Nº da OS:"},
    {155.55, 27.51, N "19", nullptr, "Data......:"},
    {3.17, 32.8, N "37", nullptr, "DADOS DO CLIENTE:"},
    {4.23, 38.09, R "12", nullptr, "NOME:"},
    {4.23, 45.5, R "19", nullptr, "ENDEREÇO:"},
    {128.04, 45.5, R "12", nullptr, "BAIRRO:"},
    {4.23, 52.91, R "14", nullptr, "CIDADE:"},
    {87.83, 52.91, R "5", nullptr, "UF:"},
    {98.41, 52.91, R "8", nullptr, "FONE:"},
    {128.04, 52.91, R "12", nullptr, "CELULAR:"},
    {3.17, 60.31, N "40", nullptr, "DADOS DO VEICULO:"},
    {4.23, 65.6, R "13", nullptr, "VEICULO:"},
    {65.6, 65.6, "F=Arial|S=6|L=12", nullptr, "COR:"},
    {102.64, 65.6, R "18", nullptr, "PLACA/CHASSI:"},
    {125.92, 65.6, R "11", nullptr, "KM:"},
    {148.14, 65.6, R "7", nullptr, "ANO:"},
    {164.02, 65.6, R "18", nullptr, "COMBUSTÍVEL:"},
    {3.17, 74.07, N "50", nullptr, "PEÇAS OU MÃO DE OBRA:"},
    {5.29, 79.36, N "14|JC=13.75", nullptr, "CÓDIGO"},
    {64.55, 79.36, N "22|JC=22.22", nullptr, "DESCRIÇÃO"},
    {132.8, 79.36, N "12|JC=11.9", nullptr, "QTDE"},
    {145.5, 79.36, N "22|JC=22.48", nullptr, "VAL. UNIT."},
    {170.37, 79.36, N "20|JC=20.1", nullptr, "SUBTOTAL"},
    {4.23, 226.45, N "17", nullptr, "PEÇA(S):"},
    {44.97, 226.45, N "31", nullptr, "MÃO DE OBRA:"},
    {96.29, 226.45, N "22", nullptr, "DESCONTO:"},
    {142.32, 226.45, N "27", nullptr, "TOTAL GERAL:"},
    {3.17, 232.8, N "50", nullptr, "INFORMAÇÕES ADICIONAIS:"},
    {3.17, 253.96, N "18", nullptr, "OBS:"},
};

// Each entry runs from (x1, y1) to (x2, y2), as the Regua calls below use it. Entries whose ends
// are a fraction apart across draw the box edges as thin bars rather than lines.
const ReguaLayout kReguas[] = {
    // header box and order number box
    {2.64, 1.58, 193.65, 1.85}, {2.51, 2.11, 2.77, 32.01}, {193.25, 2.11, 193.51, 32.01}, {2.64, 32.01, 193.65, 32.27},
    {152.91, 21.03, 193.65, 21.29}, {152.77, 21.16, 153.04, 32.01},
    // customer box
    {2.64, 37.56, 193.65, 37.83}, {2.51, 38.09, 2.77, 59.82}, {193.25, 38.09, 193.51, 59.82}, {2.64, 45.1, 193.65, 45.1},
    {2.64, 52.51, 193.65, 52.51}, {125.66, 45.23, 125.66, 59.77}, {85.18, 52.91, 85.18, 60.05},
    {95.76, 52.91, 95.76, 60.05}, {2.64, 59.78, 193.65, 60.05},
    // vehicle box
    {2.64, 65.07, 193.65, 65.34}, {2.51, 65.39, 2.77, 72.53}, {193.25, 65.6, 193.51, 72.75}, {2.64, 72.48, 193.65, 72.75},
    {64.02, 65.6, 64.02, 72.75}, {99.73, 65.39, 99.73, 72.53}, {122.75, 65.6, 122.75, 72.75},
    {145.23, 65.6, 145.23, 72.75}, {161.11, 65.6, 161.11, 72.75},
    // items box
    {2.64, 78.32, 193.65, 78.58}, {2.51, 78.57, 2.77, 232.27}, {193.25, 78.57, 193.51, 231.21}, {2.64, 84.12, 193.65, 84.39},
    {2.64, 225.3, 193.65, 225.57}, {21.95, 78.57, 21.95, 224.86}, {124.33, 78.57, 124.33, 224.86},
    {144.44, 78.57, 144.44, 224.86}, {166.66, 78.57, 166.66, 224.86},
    // totals row
    {42.85, 225.39, 42.85, 231.48}, {94.7, 225.39, 94.7, 231.48}, {140.47, 225.39, 140.47, 231.48},
    {2.64, 231.94, 193.65, 232.2},
    // memo boxes
    {2.64, 237.67, 193.65, 237.93}, {2.64, 253.33, 193.65, 253.59}, {2.51, 237.9, 2.77, 253.63}, {193.25, 237.9, 193.51, 253.63},
    {2.64, 258.83, 193.65, 259.1}, {2.64, 274.55, 193.65, 274.81}, {2.51, 259.06, 2.77, 274.79}, {193.25, 259.06, 193.51, 274.79},
};

// The order's head values, drawn on every page of the order.
const ElementoLayout kCabecalhoOrdem[] = {
    {173.54, 23.28, N "19", nullptr, nullptr, "doc:Código da os"},
    {173.54, 27.51, N "21", "99/99/9999", nullptr, "doc:Data entrada"},
    {4.23, 41.26, N "186", nullptr, nullptr, "cli:Nome do cliente"},
    {4.23, 48.67, N "119", nullptr, nullptr, "cli:Endereço"},
    {128.04, 48.67, N "63", nullptr, nullptr, "cli:Bairro"},
    {4.23, 56.08, N "77", nullptr, nullptr, "cli:Cidade"},
    {87.83, 56.08, N "11", nullptr, nullptr, "cli:Uf"},
    {98.41, 56.08, N "26", nullptr, nullptr, "cli:Fone"},
    {128.04, 56.08, N "29", nullptr, nullptr, "cli:Celular"},
    {4.23, 68.78, N "58", "@!", nullptr, "veiculo"},
    {65.6, 68.78, N "33", nullptr, nullptr, "vei:Cor"},
    {102.64, 68.78, N "18", nullptr, nullptr, "doc:Placa ou chassi"},
    {125.92, 68.78, N "17", "999.999", nullptr, "doc:Km atual"},
    {148.14, 68.78, N "11", "9999", nullptr, "vei:Ano"},
    {164.02, 68.78, N "26", nullptr, nullptr, "vei:Combustível"},
};

// The totals, on the order's last page only.
const ElementoLayout kTotais[] = {
    {21.16, 226.45, N "22", "9.999.999,99", nullptr, "doc:Valor total peças"},
    {73.01, 226.45, N "24", "9.999.999,99", nullptr, "mao_de_obra"},
    {118.51, 226.45, N "22", "9.999.999,99", nullptr, "desconto"},
    {170.37, 226.45, N "22", "9.999.999,99", nullptr, "doc:Valor total liq"},
};

// One item row at its line.
const ElementoLayout kLinhaItem[] = {
    {4.76, 0, N "16", nullptr, nullptr, "item:Código da peça"},
    {23.8, 0, N "99", nullptr, nullptr, "cat:Descrição"},
    {142.39, 0, N "17|JD", "9.999,999", nullptr, "item:Quantidade"},
    {162.5, 0, N "17|JD", "99.999,99", nullptr, "item:Valor unitário"},
    {190.72, 0, N "23|JD", "9.999.999,99", nullptr, "item:Subtotal"},
};

#undef N
#undef R

// Bold Arial 9.75 with L=187, matching the font and width the constructor gives both memos.
const QString kAtributoMemo = QStringLiteral("F=Arial|W=700|S=9.75|L=187");
// 10620 twips is about 187.3 mm at 56.7 twips per millimetre, the division DesenhaMemos makes.
constexpr double kLarguraMemoTwips = 10620;
constexpr double kXMemo = 4.23;

} // namespace

// The four lookup tables are built before Carrega. Memos 0 and 1, filled in DesenhaMemos, share
// one bold Arial font and the width kLarguraMemoTwips. Without a preview form, this memo setup is
// skipped.
frmRel00313::frmRel00313(QWidget* parent) : RelatorioDocumento(19040, 573, parent) {
    setObjectName(QStringLiteral("frmRel00313"));
    veiculos_ = AbreTabela(QStringLiteral("Veiculos do cliente"), QStringLiteral("Placa ou chassi"));
    clientes_ = AbreTabela(QStringLiteral("Clientes"), QStringLiteral("Código do cliente"));
    itens_ = AbreTabela(QStringLiteral("Itens da os"), QStringLiteral("Código da os e seq"));
    pecas_ = AbreTabela(QStringLiteral("Peças ou serviços"), QStringLiteral("Código da peça"));
    Carrega();
    if (vgFP()) {
        FonteSaida f;
        f.nome = QStringLiteral("Arial");
        f.tamanho = 9.75;
        f.peso = 700;
        f.negrito = true;
        vgFP()->DefineMemo(0, kLarguraMemoTwips, f.ParaQFont());
        vgFP()->DefineMemo(1, kLarguraMemoTwips, f.ParaQFont());
    }
}

frmRel00313::~frmRel00313() = default;

FonteSaida frmRel00313::FonteBase() const { return FonteSaida(); }

// The customer is looked up only through a found vehicle's customer code, so an order whose plate
// matches no vehicle prints neither. With no current order, both flags clear.
void frmRel00313::PosicionaRelacoes() {
    GRecordSet* os = RsPrincipal();
    if (!os || os->Eof()) {
        temVeiculo_ = temCliente_ = false;
        return;
    }
    temVeiculo_ = Procura(*veiculos_, QStringLiteral("Placa ou chassi"), {os->FieldValue(QStringLiteral("Placa ou chassi"))});
    temCliente_ = temVeiculo_ &&
                  Procura(*clientes_, QStringLiteral("Código do cliente"),
                          {veiculos_->FieldValue(QStringLiteral("Código do cliente"))});
}

// A relation that was not found gives no recordset, so its fields are not read from whatever row
// the lookup left. Item rows always come from itens_.
GRecordSet* frmRel00313::Fonte(const QString& prefixo) {
    if (prefixo == QLatin1String("vei")) return temVeiculo_ ? veiculos_.get() : nullptr;
    if (prefixo == QLatin1String("cli")) return temCliente_ ? clientes_.get() : nullptr;
    if (prefixo == QLatin1String("item")) return itens_.get();
    if (prefixo == QLatin1String("cat")) return temPeca_ ? pecas_.get() : nullptr;
    return RelatorioDocumento::Fonte(prefixo);
}

// mao_de_obra is the total minus the parts, e.g. 500.00 - 320.00 = 180.00. desconto is the
// percentage or amount worked out by ValoresOrdem. Both reread the current order on each call and
// return doubles for the numeric masks.
QVariant frmRel00313::Valor(const QString& origem) {
    if (origem == QLatin1String("veiculo")) {
        if (!temVeiculo_) return {};
        return TextoVeiculo(veiculos_->FieldValue(QStringLiteral("Marca")), veiculos_->FieldValue(QStringLiteral("Modelo")));
    }
    if (origem == QLatin1String("endereco_empresa")) {
        GRecordSet* p = Parametros();
        if (!p) return {};
        return LinhaEnderecoEmpresa(p->FieldValue(QStringLiteral("Bairro")), p->FieldValue(QStringLiteral("Cidade")),
                                    p->FieldValue(QStringLiteral("Uf")));
    }
    if (origem == QLatin1String("mao_de_obra")) return ValoresOrdem::DaOrdem(*RsPrincipal()).MaoDeObra().ParaDouble();
    if (origem == QLatin1String("desconto")) return ValoresOrdem::DaOrdem(*RsPrincipal()).desconto.ParaDouble();
    return RelatorioDocumento::Valor(origem);
}

// The head and memos are drawn along with the frame, so each page of an order carries them.
// primeiraLinhaPagina_ gives the page's first item row its extra 1.05 gap.
void frmRel00313::DesenhaMoldura() {
    DesenhaTabela(kMoldura);
    DesenhaReguas(kReguas);
    DesenhaMemos();
    DesenhaCabecalhoOrdem();
    vgPosLin = AjustaLinhaTexto(kTopoItens);
    primeiraLinhaPagina_ = true;
}

void frmRel00313::DesenhaCabecalhoOrdem() {
    DesenhaTabela(kCabecalhoOrdem);
    const QImage logo = Logo();
    // The logo goes at the top left with a FIG size attribute. With no logo, nothing is drawn.
    if (!logo.isNull()) Item(QVariant::fromValue(logo), 4.23, 3.17, QStringLiteral("FIG=/57.14/28.04"));
}

// Fills memo 0 from the order's additional information and memo 1 from the parameters' order
// footer. It then prints both line by line into their boxes, whose bottoms are 257.14 and 278.3.
void frmRel00313::DesenhaMemos() {
    frmPreview* fp = vgFP();
    GRecordSet* p = Parametros();
    for (int i = 0; i < 2; ++i)
        AjustaMemoASaida(i, kXMemo, kLarguraMemoTwips / 56.7);
    fp->DefineTextoMemo(0, RsPrincipal()->FieldValue(QStringLiteral("Informações adicionais")).toString());
    fp->DefineTextoMemo(1, p ? p->FieldValue(QStringLiteral("Rodapé da os")).toString() : QString());
    const long ultimo[2] = {fp->ContaLinhasMemo(0), fp->ContaLinhasMemo(1)};
    const double fundo[2] = {257.14, 278.3};
    double y[2] = {AjustaLinhaTexto(239.15), AjustaLinhaTexto(260.31)};
    double altura[2] = {0, 0};
    long linha[2] = {0, 0};
    // A line is tried while lines remain and while the line, plus one more of the last height,
    // still ends above the box bottom. For example, at y 250 with height 4, 258 is past 257.14, so
    // memo 0 stops.
    auto cabe = [&](int i) { return linha[i] <= ultimo[i] && y[i] + 2 * altura[i] < fundo[i]; };
    // Both areas step together; a line that does not fit its box is not printed.
    while (cabe(0) || cabe(1)) {
        for (int i = 0; i < 2; ++i) {
            if (!cabe(i)) continue;
            // An empty memo prints empty strings instead of extracting lines, and still steps down
            // its box.
            const QString texto = fp->TextoMemo(i).isEmpty() ? QString() : fp->ExtraiLinhaMemo(i, linha[i]);
            altura[i] = Item(texto, kXMemo, y[i], kAtributoMemo);
            y[i] += AjustaLinhaTexto(altura[i]);
            ++linha[i];
        }
    }
}

void frmRel00313::DesenhaRegistro() {
    GRecordSet* os = RsPrincipal();
    Linha(0);
    const QVariant codigo = os->FieldValue(QStringLiteral("Código da os"));
    if (!PosicionaLinhas(*itens_, QStringLiteral("Código da os"), codigo)) {
        // An order without items still gets 5.82 of space before its totals.
        vgPosLin += AjustaLinhaTexto(5.82);
    } else {
        // passo is kAlturaItem passed through AjustaLinhaTexto. With 4.76, a row starting at 221
        // would end at 225.76, past kFundoItens 225.3, so it goes to the next page.
        const double passo = AjustaLinhaTexto(kAlturaItem);
        while (MesmoCodigo(*itens_, QStringLiteral("Código da os"), codigo)) {
            // The first row on a page starts 1.05 below the top of the items area.
            double y = vgPosLin + (primeiraLinhaPagina_ ? AjustaLinhaTexto(1.05) : 0);
            // Rows past the items area go on in the items area of a new page.
            if (y + passo > kFundoItens) {
                Linha(0, -1);
                y = vgPosLin + AjustaLinhaTexto(1.05);
            }
            primeiraLinhaPagina_ = false;
            // temPeca_ is set for each row, so a part missing from the catalogue prints no
            // description rather than the previous row's.
            temPeca_ = Procura(*pecas_, QStringLiteral("Código da peça"), {itens_->FieldValue(QStringLiteral("Código da peça"))});
            DesenhaTabela(kLinhaItem, y);
            // A rule closes each row at its height, and the next row starts a further 1 below the
            // step.
            Regua(2.64, y + kAlturaItem, 193.65, y + kAlturaItem);
            vgPosLin = y + passo + AjustaLinhaTexto(1);
            // Moving past the last item leaves Eof, which MesmoCodigo treats as the end of the
            // order's rows.
            itens_->MoveNext();
        }
    }
    // The totals have fixed positions, so they land in the totals row of the page where the items
    // ended.
    DesenhaTabela(kTotais);
    vgPosLin += AjustaLinhaTexto(1);
}

} // namespace zorv
