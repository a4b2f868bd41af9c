#pragma once
#include <QString>
#include <QVariant>
#include <memory>

#include "FonteGrade.h"

namespace zorv {

class FormataCampos;

// What the grid keeps beside each of its columns (same 1-based index as in Columns): the
// view's geometry and marks (VistaColuna), the cell of the row under edit, the lookup, search
// and action-button settings, the locks and the aggregates.
struct ColumnState : VistaColuna {
    bool Locked = false;

    // The cell of the current row: being edited, and as loaded.
    QString EditText;
    QString OriginalText;
    QVariant EditValue;
    QVariant OriginalValue;
    bool FromDefault = false;

    // Lookup settings, handed to the field controllers as Source, BoundColumn, ShowFields,
    // ListFields, OrderFields, Filter and Relation; the extensors choose a button's look.
    QString ComboDataBase;
    QString ComboTable;
    QString ComboFieldCapture;
    QString ComboFieldsShow;
    QString ComboFieldsList;
    QString ComboFieldsOrder;
    QString ComboFieldsFilter;
    QString ComboFieldsRelation;
    QString ComboExtensor;
    QString PesqFieldCapture;
    QString PesqSQLExpression;
    QString PesqBD;
    QString PesqExtensor;
    int PesqModoAbertura = 0;
    QString ActionButtonExtensor;

    // Totals over the whole query, and over the picked rows.
    double Sum = 0;
    double Max = 0;
    double Min = 0;
    double Avg = 0;
    double SelSum = 0;
    double SelMax = 0;
    double SelMin = 0;
    double SelAvg = 0;

    // The form's own field of this column (not owned), and the column's controller that
    // turns a stored code into its lookup text (made when first needed).
    FormataCampos* FormField = nullptr;
    std::shared_ptr<FormataCampos> LookupField;

    bool EhLookup() const { return !ComboTable.isEmpty() || !ComboFieldsList.isEmpty(); }
    bool EhRelacao() const { return !ComboTable.isEmpty() && !ComboFieldsRelation.isEmpty(); }
    static int Extensor(const QString& valor) { return valor.trimmed().toInt(); }

    // A column added again at the same index starts afresh, but keeps its bar choices and
    // the field controllers it already had.
    void Recomeca() {
        ColumnState novo;
        novo.ShowSumCol = ShowSumCol;
        novo.ShowMaxCol = ShowMaxCol;
        novo.ShowMinCol = ShowMinCol;
        novo.ShowAvgCol = ShowAvgCol;
        novo.FormField = FormField;
        novo.LookupField = LookupField;
        *this = std::move(novo);
    }
};

} // namespace zorv
