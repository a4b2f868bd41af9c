/*
 * Prints a price table of the main recordset's products grouped by Grupo. A check box added to the
 * options panel chooses whether zero-stock products print, and Imprimivel applies that choice to
 * each record. DesenhaRegistro uses GrupoVizinho to find the nearest printable row on each side. A
 * different previous group opens a group header, and a different next group closes the group with
 * a rule. The page frame clears the header flag, so a group that runs onto a new page gets its
 * header again.
 */
#include "frmRel00629.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <optional>

#include "GBotao.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Recursos.h"
#include "TamanhoForm.h"
#include "Twips.h"

namespace zorv {

namespace {

const ElementoLayout kTitulosColunas[] = {
    {4.23, 21.16, "L=14", nullptr, "Código"},
    {20.1, 21.16, "L=17", nullptr, "Descrição"},
    {98.41, 21.16, "L=23", nullptr, "Código de barras"},
    {188.49, 21.16, "L=25|JD", nullptr, "Preço de venda"},
    {123.8, 21.16, "L=16", nullptr, "Subgrupo"},
};
const ElementoLayout kTitulo[] = {
    {4.23, 10.58, "F=Times New Roman|W=700|S=15.75|L=66", nullptr, "Tabela de preço por Grupo"},
};
const ElementoLayout kCabecalhoPaginaRel00629[] = {
    {181.42, 4.23, "L=10|JD", nullptr, "Página:"},
    {188.16, 4.23, "L=6|JD", "9999", nullptr, "pagina"},
    {172.64, 9.52, "L=18", "99/99/9999", nullptr, "impressao"},
    {4.23, 4.23, "F=Times New Roman|W=700|S=12|L=114", nullptr, nullptr, "par:Nome fantasia"},
};

const ElementoLayout kCabecalhoGrupo[] = {
    {4.23, 0, "W=700|L=13", nullptr, "Grupo:"},
    {16.93, 0, "W=700|L=63", nullptr, nullptr, "doc:Grupo"},
};

const ElementoLayout kLinhaProduto[] = {
    {4.23, 0, "L=16", nullptr, nullptr, "doc:Código da peça"},
    {20.1, 0, "L=75", nullptr, nullptr, "doc:Descrição"},
    {98.41, 0, "L=25", nullptr, nullptr, "doc:Código de barras"},
    {188.25, 0, "L=20|JD", "9.999.999,99", nullptr, "doc:Preço de venda"},
    {123.8, 0, "L=43", nullptr, nullptr, "doc:Subgrupo"},
};

constexpr double kLimiteRel00629 = 286;

} // namespace

// Carrega runs first because the panel, frame, labels and fields placed below come from it.
// Resource 25055 gives the caption, with built-in text used when it is empty.
frmRel00629::frmRel00629(QWidget* parent) : RelatorioDocumento(25030, 629, parent) {
    setObjectName(QStringLiteral("frmRel00629"));
    Carrega();
    ChkCp0 = new QCheckBox(Painel0());
    ChkCp0->setObjectName(QStringLiteral("ChkCp(0)"));
    const QString legenda = CarregaResString(25055);
    ChkCp0->setText(legenda.isEmpty() ? QStringLiteral("Incluir os produtos com estoque zerado?") : legenda);
    // The destination frame beside this column has already grown to its options' captions: the
    // column keeps its distance from the frame's right edge.
    const int desloca =
        std::max(0, Frame[0]->geometry().right() - RetanguloEmPixels(QRect(60, 60, 2145, 1620)).right());
    // For example, if the frame's right edge ends 40 pixels past its design rectangle, every
    // control here moves 40 pixels right. A frame that did not grow moves nothing.
    ChkCp0->setGeometry(RetanguloEmPixels(QRect(2280, 120, 3300, 255)).translated(desloca, 0));
    ChkCp0->show();
    // The check box takes the top of the column; the format and file controls move down.
    auto lugar = [desloca](QWidget* w, int x, int y, int largura, int altura) {
        if (w) w->setGeometry(RetanguloEmPixels(QRect(x, y, largura, altura)).translated(desloca, 0));
    };
    lugar(Label[0], 2295, 510, 3000, 255);
    lugar(txtCampo[2], 2325, 780, 3030, 255);
    lugar(bottxtCampo2, 5370, 780, 255, 255);
    lugar(Label[1], 2295, 1125, 3000, 255);
    AcomodaMolduras(Painel0());
}

frmRel00629::~frmRel00629() = default;

bool frmRel00629::Imprimivel() {
    if (ChkCp0 && ChkCp0->isChecked()) return true;
    // With the box unchecked, only positive current stock prints, so products with zero or
    // negative stock are left out.
    return RsPrincipal()->FieldValue(QStringLiteral("Estoque atual")).toDouble() > 0;
}

// Steps from the current record past unprintable rows, then restores the bookmark, so the caller's
// record is unchanged. At either end it returns no value, which differs from every group, so the
// first and last printable rows open and close their groups.
std::optional<QString> frmRel00629::GrupoVizinho(int passo) {
    GRecordSet* rs = RsPrincipal();
    const QVariant marca = rs->BookMark();
    std::optional<QString> grupo;
    for (;;) {
        if (passo < 0) rs->MovePrevious();
        else rs->MoveNext();
        if (rs->Eof() || rs->Bof()) break;
        if (Imprimivel()) {
            grupo = rs->FieldValue(QStringLiteral("Grupo")).toString();
            break;
        }
    }
    rs->SetBookMark(marca);
    return grupo;
}

void frmRel00629::DesenhaMoldura() {
    vgPosLin = 28.57;
    DesenhaTabela(kTitulosColunas);
    Regua(0, 19.57, 196.98, 19.84);
    DesenhaTabela(kTitulo);
    Regua(0, 25.83, 196.98, 26.1);
    DesenhaTabela(kCabecalhoPaginaRel00629);
    cabecalhoGrupo_ = false;
}

void frmRel00629::DesenhaRegistro() {
    if (!Imprimivel()) return;
    GRecordSet* rs = RsPrincipal();
    const QString grupo = rs->FieldValue(QStringLiteral("Grupo")).toString();
    // The group state follows from the neighbours, so a page started directly knows it.
    if (GrupoVizinho(-1) != grupo) cabecalhoGrupo_ = false;
    // 8.73 is about the header's 5.29 plus the row's 3.43, asked for when a header is due.
    Linha(AjustaLinhaTexto(cabecalhoGrupo_ ? 3.43 : 8.73));
    if (!cabecalhoGrupo_) {
        DesenhaTabela(kCabecalhoGrupo, vgPosLin);
        vgPosLin += AjustaLinhaTexto(5.29);
        cabecalhoGrupo_ = true;
    }
    DesenhaTabela(kLinhaProduto, vgPosLin);
    vgPosLin += AjustaLinhaTexto(3.43);
    // Rows within a group are 1 apart. The last row of a group gets 2.38, a rule, and 1 more.
    if (GrupoVizinho(1) == grupo) {
        vgPosLin += AjustaLinhaTexto(1);
        return;
    }
    vgPosLin += AjustaLinhaTexto(2.38);
    // A rule that would fall past 286 goes onto a new page instead.
    if (vgPosLin > kLimiteRel00629) Linha(0, -1);
    Regua(0, vgPosLin, 197.88, vgPosLin);
    vgPosLin += AjustaLinhaTexto(1);
}

} // namespace zorv
