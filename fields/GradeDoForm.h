#pragma once

class QWidget;

namespace zorv {

class GListV;
class GRecordSet;

// The grid view of a record form or a browse window and the rows it shows.
struct GradeDoForm {
    GListV* grade = nullptr;
    // The grid's own recordset (its order and filter), else the form's vgTb.
    GRecordSet* linhas = nullptr;
};

// Finds them for a form: the grid's recordset comes first.
GradeDoForm GradeELinhas(QWidget* form);

} // namespace zorv
