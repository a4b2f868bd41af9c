#pragma once
#include <QList>
#include <QVariant>
#include <span>

#include "ReportForm.h"

namespace zorv {

class GRecordSet;

// One element of a layout table: a fixed text (texto) or a value read by its origin, at x and
// at y below the table's base line, with its whole attribute text and its mask.
struct ElementoLayout {
    double x, y;
    const char* atributos;
    const char* mascara = nullptr;
    const char* texto = nullptr;
    const char* origem = nullptr;
};

// One rule of a layout table, its y values below the table's base line.
struct ReguaLayout {
    double x1, y1, x2, y2;
};

// A report drawn from layout tables: each element a fixed text or the value of an origin
// ("prefixo:coluna", or a name the report computes), each rule a line in millimetres.
class RelatorioTabelado : public ReportForm {
    Q_OBJECT
public:
    RelatorioTabelado(int recursoBase, int formId, QWidget* parent = nullptr);
    ~RelatorioTabelado() override;

protected:
    // The value of an origin ("pagina" the shown page, "impressao" the run's date and time);
    // an invalid value leaves the element out.
    virtual QVariant Valor(const QString& origem);
    // The recordset an origin's prefix names ("par" the company parameters, "doc" the report's
    // rows); null when none or when it has no current row.
    virtual GRecordSet* Fonte(const QString& prefixo);

    void DesenhaTabela(std::span<const ElementoLayout> tabela, double base = 0);
    void DesenhaReguas(std::span<const ReguaLayout> reguas, double base = 0);
    // A rule from the first corner to the second, in the report colour given (black by default).
    void Regua(double x1, double y1, double x2, double y2, quint32 cor = 0);

    // A lookup by key; false (and no current row to read) when nothing is found, or when it could
    // not be read (FalhaDeConsulta).
    bool Procura(GRecordSet& rs, const QString& indice, const QVariantList& chave);
    // The company parameters row; null when the program has none open.
    static GRecordSet* Parametros();
};

} // namespace zorv
