/*
 * Builds the period part shared by the period listings. The constructor moves the template's
 * options down and builds a frame holding two date fields. Each field is a label, a masked line
 * edit and a calendar button, joined by a FormataCampos. Its captions come from resources, with
 * built-in fallbacks. The overrides turn the fields into vgDataInicial and vgDataFinal, reject an
 * empty date, give the dates to the header as "inicial" and "final", and fill an empty field with
 * today when it gets focus. Texto and Quebra are drawing helpers for the listings.
 */
#include "RelatorioPeriodo.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "FormataCampos.h"
#include "GBotao.h"
#include "LiteralSQL.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "Twips.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Room the "Período" frame takes above the template's options, in twips.
constexpr int kAlturaPeriodo = 960;
// Resource number of the picture on both calendar buttons, passed to GFigura::DeRecurso.
constexpr int kFiguraBotaoData = 3;

// Loads resource string numero and uses the built-in text when the resource comes back empty, so a
// caption always shows.
QString TextoOuDesenho(int numero, const char* desenho) {
    const QString t = CarregaResString(numero);
    return t.isEmpty() ? QString::fromUtf8(desenho) : t;
}

// The value of a date field: the date, or null when empty or not a valid date.
QVariant DataDoCampo(const FormataCampos* campo) {
    // A field not yet created gives null, the same as an empty one.
    if (!campo) return {};
    const QVariant v = campo->Value();
    if (Vazio(v) || !EhData(v)) return {};
    const auto d = DataDoVariant(v);
    if (!d || !d->Data().isValid()) return {};
    return d->Data();
}

} // namespace

// Captions come from resources recursoBase + 25 to + 27; for example, base 19770 reads 19795,
// 19796 and 19797. The options are moved down before the frame is built, so the frame at the top
// of Painel0 does not cover them.
RelatorioPeriodo::RelatorioPeriodo(int recursoBase, int formId, bool inicialHoje, QWidget* parent)
    : RelatorioTabelado(recursoBase, formId, parent), inicialHoje_(inicialHoje) {
    DeslocaOpcoes(kAlturaPeriodo);
    CriaPeriodo();
    Frame4->setTitle(TextoOuDesenho(recursoBase + 25, "Período"));
    labInicial_->setText(TextoOuDesenho(recursoBase + 26, "Inicial"));
    labFinal_->setText(TextoOuDesenho(recursoBase + 27, "Final"));
}

// Finalizes each date field; a pointer still null is skipped.
RelatorioPeriodo::~RelatorioPeriodo() {
    for (FormataCampos* c : {fcInicial_, fcFinal_})
        if (c) c->Finalize();
}

void RelatorioPeriodo::CriaPeriodo() {
    Frame4 = new QGroupBox(Painel0());
    Frame4->setObjectName(QStringLiteral("Frame4"));
    // Positions are given in twips and converted to pixels; the frame is 870 high, inside the 960
    // freed above the options.
    Frame4->setGeometry(RetanguloEmPixels(QRect(60, 60, 5580, 870)));
    struct Lugar {
        int indice, x;
        QLabel** rotulo;
        QLineEdit** texto;
        GBotao** botao;
        FormataCampos** campo;
    } lugares[] = {{CpInicial, 180, &labInicial_, &txtInicial_, &botInicial_, &fcInicial_},
                   {CpFinal, 2940, &labFinal_, &txtFinal_, &botFinal_, &fcFinal_}};
    // Both fields share one layout shifted by x: label at x, edit 780 to its right, button 2100 to
    // its right. For example, the final field's edit starts at 2940 + 780 = 3720.
    for (const Lugar& l : lugares) {
        auto* rotulo = new QLabel(Frame4);
        // Names carry the field's index, giving for example labtxtCampo5, txtCp5 and
        // bottxtCampo5(0) for the initial date.
        rotulo->setObjectName(QStringLiteral("labtxtCampo%1").arg(l.indice));
        rotulo->setGeometry(RetanguloEmPixels(QRect(l.x, 360, 780, 255)));
        auto* texto = new QLineEdit(Frame4);
        texto->setObjectName(QStringLiteral("txtCp%1").arg(l.indice));
        texto->setMaxLength(254);
        texto->setGeometry(RetanguloEmPixels(QRect(l.x + 780, 330, 1320, 315)));
        auto* botao = new GBotao(Frame4);
        botao->setObjectName(QStringLiteral("bottxtCampo%1(0)").arg(l.indice));
        botao->setGeometry(RetanguloEmPixels(QRect(l.x + 2100, 330, 270, 315)));
        botao->SetPicture(GFigura::DeRecurso(kFiguraBotaoData));
        botao->ModoExecucao();
        auto* campo = new FormataCampos(this);
        campo->SetCtPri(texto);
        campo->SetCtTit(rotulo);
        campo->SetDataType(FormataCampos::Data);
        campo->SetMask(QStringLiteral("99/99/9999"));
        campo->CriaCtFdo(l.indice);
        // Kind 0 on a date field: the drop-down calendar under the field.
        campo->SetCtBot(0, botao);
        // Hands the field to the template under its index, 5 or 6.
        LigaCampoProprio(campo, l.indice);
        *l.rotulo = rotulo;
        *l.texto = texto;
        *l.botao = botao;
        *l.campo = campo;
    }
}

// Goes through QDate and VbDate to the literal form that LiteralData gives.
QString RelatorioPeriodo::DataLiteral(const QVariant& data) const {
    return LiteralData(VbDate::DeData(data.toDate()));
}

// The header's "inicial" and "final" sources get the dates read from the fields; any other source
// goes to the template.
QVariant RelatorioPeriodo::Valor(const QString& origem) {
    if (origem == QLatin1String("inicial")) return vgDataInicial;
    if (origem == QLatin1String("final")) return vgDataFinal;
    return RelatorioTabelado::Valor(origem);
}

// Both dates go through DataDoCampo, so text that is not a valid date becomes null and
// ChecaProprios then reports it as empty.
void RelatorioPeriodo::LeControlesProprios() {
    vgDataInicial = DataDoCampo(fcInicial_);
    vgDataFinal = DataDoCampo(fcFinal_);
}

QString RelatorioPeriodo::ChecaProprios() {
    // The two dates are never compared: a reversed period just lists nothing.
    if (vgDataInicial.isNull()) {
        // The initial date is checked first, so when both are empty only its message is returned
        // and it gets the focus.
        txtInicial_->setFocus();
        return QStringLiteral("Data inicial não pode ser vazio!");
    }
    if (vgDataFinal.isNull()) {
        txtFinal_->setFocus();
        return QStringLiteral("Data final não pode ser vazio!");
    }
    // An empty string means both dates passed.
    return {};
}

void RelatorioPeriodo::IniciaProprios() {
    for (FormataCampos* c : {fcInicial_, fcFinal_})
        if (c) c->SetText(QString());
}

void RelatorioPeriodo::CampoProprioFocado(int indice) {
    // The final field is filled on focus whenever it is empty; the initial one only when the form
    // was built with inicialHoje. Other indexes are ignored.
    if (indice != CpFinal && !(indice == CpInicial && inicialHoje_)) return;
    PreencheCampoVazio(CampoData(indice), QVariant::fromValue(VbDate::DeData(Hoje())));
}

QString RelatorioPeriodo::Texto(const char* coluna) const {
    // Reads by column name from the main record set and converts the value to text.
    return RsPrincipal()->FieldValue(QString::fromUtf8(coluna)).toString();
}

// Compares the page number before and after Linha, so any page that Linha opens counts as a break.
bool RelatorioPeriodo::Quebra(double altura, double limite, bool iniciavel) {
    const long antes = PaginaAtual();
    Linha(altura, limite, iniciavel);
    return PaginaAtual() != antes;
}

} // namespace zorv
