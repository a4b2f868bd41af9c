/*
 * Prints each quotation, in code order, as a block with its number, customer and date, followed by
 * its items and a TOTAL line. The items header is drawn lazily: DesenhaMoldura clears
 * cabecalhoItens_ on a new page, and the next row or the TOTAL draws the header there again. The
 * quantity and money sums run in vgContinuacao as integer ten-thousandths, and Valor reads them
 * back for the TOTAL line.
 */
#include "frmRel00618.h"

#include "GErro.h"
#include "GRecordSet.h"

namespace zorv {

namespace {

// TNR puts bold Times New Roman before a size. It is undefined after the page header tables.
#define TNR "F=Times New Roman|W=700|S="

const ElementoLayout kCabecalhoPagina[] = {
    {3.17, 10.58, TNR "15.75|L=35", nullptr, "Orçamento"},
};
const ElementoLayout kCabecalhoPagina2[] = {
    {181.42, 4.23, "L=10|JD", nullptr, "Página:"},
    {188.18, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
    {164.19, 9.52, "L=16", "99/99/9999", nullptr, "impressao"},
    // 10 mm, not 7: "99:99" in Courier's advance, as the text print measures it.
    {181.12, 9.52, "L=10", "99:99", nullptr, "impressao"},
    {3.17, 4.23, TNR "12|L=99", nullptr, nullptr, "par:Nome fantasia"},
    {108.46, 4.23, TNR "12|L=12", nullptr, "Fone:"},
    {120.63, 4.23, TNR "12|L=30", nullptr, nullptr, "par:Fone"},
};
#undef TNR

const ElementoLayout kBlocoOrcamento[] = {
    {4.23, 0, "W=700|L=28", nullptr, "Nº do orçamento"},
    {4.23, 5.29, "L=16", nullptr, nullptr, "doc:Código do orçamento"},
    {33.86, 0, "W=700|L=29", nullptr, "Cliente"},
    {33.86, 5.29, "L=84", nullptr, nullptr, "doc:Nome do cliente"},
    {121.69, 0, "W=700|L=11", nullptr, "Data"},
    {121.69, 5.29, "L=18", "99/99/9999", nullptr, "doc:Data"},
};

const ElementoLayout kCabecalhoItens[] = {
    {4.23, 8.46, "W=700|L=12", nullptr, "Código"},
    {20.1, 8.46, "W=700|L=17", nullptr, "Descrição"},
    {130.52, 8.46, "W=700|L=21|JD", nullptr, "Quantidade"},
    {151.39, 8.46, "W=700|L=17|JD", nullptr, "Vr. unitário"},
    {172.37, 8.46, "W=700|L=11|JD", nullptr, "Total"},
    {71.95, 0, "W=700|S=12|L=42", nullptr, "Itens do orçamento"},
};

const ElementoLayout kLinhaItemRel00618[] = {
    {4.23, 0, "L=16", nullptr, nullptr, "item:Código da peça"},
    {20.1, 0, "L=84", nullptr, nullptr, "item:Descrição"},
    {130.57, 0, "L=11|JD", "9.999,999", nullptr, "item:Quantidade"},
    {151.44, 0, "L=16|JD", "99.999,99", nullptr, "item:Valor unitário"},
    {172.38, 0, "L=20|JD", "9.999.999,99", nullptr, "item:Total"},
};

const ElementoLayout kTotal[] = {
    {4.23, 1.45, "W=700|L=12", nullptr, "TOTAL"},
    {130.51, 1.45, "L=12|JD", "9.999", nullptr, "soma_quantidade"},
    {172.02, 1.45, "L=17|JD", "9.999.999,99", nullptr, "soma_total"},
};

constexpr double kLimite = 286;

// Turns a stored count back into money, e.g. 15000 into 1.5. Sums kept as integers add exactly
// across rows.
Dinheiro Soma(const QVariant& v) { return Dinheiro::DeDezMilesimos(v.toLongLong()); }

} // namespace

frmRel00618::frmRel00618(QWidget* parent) : RelatorioDocumento(24670, 618, parent) {
    setObjectName(QStringLiteral("frmRel00618"));
    itens_ = AbreTabela(QStringLiteral("Itens do orçamento"), QStringLiteral("Código e seq"));
    Carrega();
}

frmRel00618::~frmRel00618() = default;

GRecordSet* frmRel00618::Fonte(const QString& prefixo) {
    if (prefixo == QLatin1String("item")) return itens_.get();
    return RelatorioDocumento::Fonte(prefixo);
}

// Index 0 holds the quantity sum and index 1 the money sum, both filled by DesenhaRegistro.
QVariant frmRel00618::Valor(const QString& origem) {
    // The running sums of the quotation, kept as whole ten-thousandths.
    if (origem == QLatin1String("soma_quantidade")) return Soma(vgContinuacao[0]).ParaDouble();
    if (origem == QLatin1String("soma_total")) return Soma(vgContinuacao[1]).ParaDouble();
    return RelatorioDocumento::Valor(origem);
}

// The quotation blocks start at 22.22, below the rule at 18.43.
void frmRel00618::DesenhaMoldura() {
    vgPosLin = 22.22;
    DesenhaTabela(kCabecalhoPagina);
    Regua(0, 18.43, 197, 18.69);
    DesenhaTabela(kCabecalhoPagina2);
    cabecalhoItens_ = false;
}

void frmRel00618::CabecalhoItens() {
    DesenhaTabela(kCabecalhoItens, vgPosLin);
    Regua(2.11, vgPosLin + 13.97, 194.7, vgPosLin + 13.97);
    // The 15.87 step covers the title, the column labels at 8.46 and the rule at 13.97.
    vgPosLin += AjustaLinhaTexto(15.87);
    cabecalhoItens_ = true;
}

void frmRel00618::DesenhaRegistro() {
    GRecordSet* orc = RsPrincipal();
    const QVariant codigo = orc->FieldValue(QStringLiteral("Código do orçamento"));
    Linha(AjustaLinhaTexto(8.73));
    DesenhaTabela(kBlocoOrcamento, vgPosLin);
    vgPosLin += AjustaLinhaTexto(10.58);
    cabecalhoItens_ = false;
    // The sums restart for each quotation, so its TOTAL counts only its own items.
    vgContinuacao = {qlonglong(0), qlonglong(0)};

    if (PosicionaLinhas(*itens_, QStringLiteral("Código do orçamento"), codigo)) {
        // 19.31 is about the header's 15.87 plus one row's 3.43. When both do not fit under the
        // block, the first row opens a new page.
        bool forcada = vgPosLin + 19.31 > kLimite;
        const double passo = AjustaLinhaTexto(3.43);
        double folga = 0;
        while (MesmoCodigo(*itens_, QStringLiteral("Código do orçamento"), codigo)) {
            // A new page is taken when the row no longer fits above 286, or when the header is
            // still due and less than 13.97 is left.
            if (forcada || vgPosLin > kLimite - passo || (!cabecalhoItens_ && vgPosLin > kLimite - AjustaLinhaTexto(13.97)))
                Linha(0, -1);
            forcada = false;
            if (!cabecalhoItens_) CabecalhoItens();
            const auto le = [&](const char* coluna) {
                return Dinheiro::DeDouble(itens_->FieldValue(QString::fromUtf8(coluna)).toDouble());
            };
            // Each row's quantity and total go through DeDouble to ten-thousandths before being
            // added.
            vgContinuacao[0] = qlonglong((Soma(vgContinuacao[0]) + le("Quantidade")).DezMilesimos());
            vgContinuacao[1] = qlonglong((Soma(vgContinuacao[1]) + le("Total")).DezMilesimos());
            DesenhaTabela(kLinhaItemRel00618, vgPosLin);
            vgPosLin += passo;
            folga = AjustaLinhaTexto(1);
            vgPosLin += folga;
            itens_->MoveNext();
        }
        // The TOTAL block moves to a new page like a row, under the repeated items header.
        vgPosLin -= folga;
        // The last row's 1 gap is taken back and replaced by 1.45 before the TOTAL, which needs
        // 4.89 of room.
        vgPosLin += AjustaLinhaTexto(1.45);
        if (vgPosLin > kLimite - AjustaLinhaTexto(4.89)) {
            Linha(0, -1);
            CabecalhoItens();
        }
        Regua(2.11, vgPosLin, 194.7, vgPosLin);
        DesenhaTabela(kTotal, vgPosLin);
        vgPosLin += AjustaLinhaTexto(4.89);
    }
    // Each quotation, with or without items, ends with a gap of 1.
    vgPosLin += AjustaLinhaTexto(1);
}

} // namespace zorv
