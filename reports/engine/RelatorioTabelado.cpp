/*
 * Resolves the elements of layout tables to values and draws them. DesenhaTabela takes each
 * element's fixed text, or else asks Valor for its origin; Valor splits "prefix:column" at the
 * first colon and reads the column from the recordset that Fonte names. Rules are drawn as items
 * with no value that carry rule attributes. Procura closes the recordset whenever a lookup gives
 * no row, so a caller never reads a stale one.
 */
#include "RelatorioTabelado.h"

#include "GErro.h"
#include "GRecordSet.h"
#include "LinguagemRelatorio.h"
#include "Sessao.h"

namespace zorv {

RelatorioTabelado::RelatorioTabelado(int recursoBase, int formId, QWidget* parent)
    : ReportForm(recursoBase, formId, parent) {}

RelatorioTabelado::~RelatorioTabelado() = default;

GRecordSet* RelatorioTabelado::Fonte(const QString& prefixo) {
    if (prefixo == QLatin1String("par")) return Parametros();
    if (prefixo == QLatin1String("doc")) return RsPrincipal();
    return nullptr;
}

// The two computed names are checked before any split; e.g. "doc:nome" splits at index 3 into
// "doc" and "nome". An origin with no colon, an unknown prefix or a recordset past its last row
// answers an invalid QVariant.
QVariant RelatorioTabelado::Valor(const QString& origem) {
    if (origem == QLatin1String("pagina")) return qint32(PaginaAtual());
    if (origem == QLatin1String("impressao")) return DataImpressao;
    const qsizetype dois = origem.indexOf(QLatin1Char(':'));
    if (dois < 0) return {};
    GRecordSet* rs = Fonte(origem.left(dois));
    if (!rs || rs->Eof()) return {};
    return rs->FieldValue(origem.mid(dois + 1));
}

void RelatorioTabelado::DesenhaTabela(std::span<const ElementoLayout> tabela, double base) {
    for (const ElementoLayout& e : tabela) {
        // Each element stands alone: one that cannot be read is left out.
        try {
            QVariant v;
            if (e.texto)
                v = QString::fromUtf8(e.texto);
            else
                v = Valor(QString::fromUtf8(e.origem));
            // An invalid value is skipped, while a valid Null value is still passed to Item.
            if (!v.isValid()) continue;
            Item(v, e.x, base + e.y, QString::fromUtf8(e.atributos),
                 e.mascara ? QString::fromUtf8(e.mascara) : QString());
        } catch (const GErro&) {
        }
    }
}

void RelatorioTabelado::Regua(double x1, double y1, double x2, double y2, quint32 cor) {
    Item(QVariant(), x1, y1, AtributoRegua(x1, y1, x2, y2, cor));
}

void RelatorioTabelado::DesenhaReguas(std::span<const ReguaLayout> reguas, double base) {
    for (const ReguaLayout& r : reguas)
        Regua(r.x1, base + r.y1, r.x2, base + r.y2);
}

bool RelatorioTabelado::Procura(GRecordSet& rs, const QString& indice, const QVariantList& chave) {
    try {
        // A key with any Null or empty part closes the recordset without calling PTab. A PTab that
        // finds nothing, or throws GErro, also ends with the recordset closed.
        for (const QVariant& v : chave)
            if (v.isNull() || v.toString().isEmpty()) {
                rs.CloseRecordset();
                return false;
            }
        if (rs.PTab(indice, chave)) return true;
    } catch (const GErro& erro) {
        FalhaDeConsulta(erro);
    }
    rs.CloseRecordset();
    return false;
}

GRecordSet* RelatorioTabelado::Parametros() {
    GRecordSet* p = sessao().g_parametros.get();
    // A parameters recordset in state 0, or at its end, counts as none.
    return p && p->state() != 0 && !p->Eof() ? p : nullptr;
}

} // namespace zorv
