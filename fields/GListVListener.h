#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "FonteGrade.h"

namespace zorv {

class FormataCampos;
class GListV;
class GRecordSet;

// The answer a form gives to a row event of the grid: whether the row is accepted (for
// SaveData whether it was saved, for DeleteData whether it was deleted), the column the
// cursor should go to (-1 none) and the message to show.
struct ArgsLinha {
    int Row = -1;
    QVariantList Columns; // the row's values, 1 to ColumnCount at indexes 0 to n - 1
    bool IsValid = true;
    int Column = -1;
    QString ErrorMessage;
};

// A key on the list: the Windows key code (KeyAscii for KeyPress), the modifiers (Shift 1,
// Ctrl 2, Alt 4) and the edited values of the current row.
struct ArgsTecla {
    int KeyCode = 0;
    int Shift = 0;
    QVariantList Columns;
};

// The grid's events, in their numbered order; a form implements the ones it handles. The
// grid that raises an event comes first, so a form with an array of grids tells them apart
// by GListV::Index(). Arguments the form may answer are references (or members of the
// argument structs) and are read back after the call.
class GListVListener {
public:
    virtual ~GListVListener() = default;

    // 1: the text of an unbound cell, or of any cell in unbound mode (preset: the text found).
    virtual void GetColumnValue(GListV& grade, int Row, int Column, const QVariantList& Columns, QString& NewText) {
        (void)grade, (void)Row, (void)Column, (void)Columns, (void)NewText;
    }
    // 2: a default for an empty cell of the row under edit (preset Null: an invalid QVariant).
    virtual void GetColumnDefaultValue(GListV& grade, int Column, const QVariantList& Columns, QVariant& DefaultValue) {
        (void)grade, (void)Column, (void)Columns, (void)DefaultValue;
    }
    // 3: the filter of a lookup column's list (preset: ComboFieldsFilter).
    virtual void GetColumnFilter(GListV& grade, int Column, const QVariantList& Columns, QString& Filter) {
        (void)grade, (void)Column, (void)Columns, (void)Filter;
    }
    // 4: the search statement of a column with a search button (preset "").
    virtual void GetColumnSQLSearch(GListV& grade, int Column, const QVariantList& Columns, QString& SQLSearch) {
        (void)grade, (void)Column, (void)Columns, (void)SQLSearch;
    }
    // 5: the six colours of a cell being painted.
    virtual void GetColor(GListV& grade, int Row, int Column, CoresCelula& cores) {
        (void)grade, (void)Row, (void)Column, (void)cores;
    }
    // 6, 7, 8
    virtual void KeyDown(GListV& grade, ArgsTecla& a) { (void)grade, (void)a; }
    virtual void KeyUp(GListV& grade, ArgsTecla& a) { (void)grade, (void)a; }
    virtual void KeyPress(GListV& grade, ArgsTecla& a) { (void)grade, (void)a; }
    // 9, 10 (Columns: the row's values as loaded)
    virtual void ItemClick(GListV& grade, int Row, const QVariantList& Columns) { (void)grade, (void)Row, (void)Columns; }
    virtual void ItemSelect(GListV& grade, int Row, const QVariantList& Columns) { (void)grade, (void)Row, (void)Columns; }
    // 11: true in Cancel stops the field controller's own button action.
    virtual void ColumnActionButtonClick(GListV& grade, const QVariantList& Columns, int Row, int Column, bool& Cancel) {
        (void)grade, (void)Columns, (void)Row, (void)Column, (void)Cancel;
    }
    // 12: true undoes the first change of a row; no edit starts.
    virtual void InitEdit(GListV& grade, bool& CancelEdit) { (void)grade, (void)CancelEdit; }
    // 13: false makes the cell read-only.
    virtual void GetTextEnable(GListV& grade, int Row, int Column, bool& Enabled) {
        (void)grade, (void)Row, (void)Column, (void)Enabled;
    }
    // 14: true locks a cell the grid found writable.
    virtual void GetColumnLocked(GListV& grade, int Row, int Column, const QVariantList& Columns, FormataCampos* FormField,
                                 bool& vgLocked) {
        (void)grade, (void)Row, (void)Column, (void)Columns, (void)FormField, (void)vgLocked;
    }
    // 15: leaving a cell (Column preset to it) or before a row is saved (Column preset -1).
    virtual void ValidateData(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    // 16: a row edit was dropped, or a defaulted sequence value was given up.
    virtual void CancelEdit(GListV& grade, int vgItem) { (void)grade, (void)vgItem; }
    // 17 to 21, inside the save or delete transaction; IsValid false cancels.
    virtual void BeforeEditRecord(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    virtual void BeforeUpdateRecord(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    virtual void AfterUpdateRecord(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    virtual void BeforeDeleteRecord(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    virtual void AfterDeleteRecord(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    // 22: ManualUpdate; IsValid is DataSaved (preset true).
    virtual void SaveData(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    // 23: ManualDelete or unbound mode; IsValid is DataDeleted (preset false).
    virtual void DeleteData(GListV& grade, ArgsLinha& a) { (void)grade, (void)a; }
    // 24: the recordset moved onto a row not reported yet (-2 as bookmark: no record).
    virtual void SkipRecord(GListV& grade, const QVariantList& Columns, const QVariant& BookMark) {
        (void)grade, (void)Columns, (void)BookMark;
    }
    // 25: 1 browsing, 2 adding, 3 editing, 4 deleting.
    virtual void StatusChanged(GListV& grade, int NewStatus) { (void)grade, (void)NewStatus; }
    // 26
    virtual void RecordSetChanged(GListV& grade, GRecordSet* NewRecordSet) { (void)grade, (void)NewRecordSet; }
    // 27: true keeps the grid menu closed.
    virtual void MenuButtonClick(GListV& grade, bool& Cancel) { (void)grade, (void)Cancel; }
    // 28, 29, 30
    virtual void CloseButtonClick(GListV& grade) { (void)grade; }
    virtual void MouseMove(GListV& grade) { (void)grade; }
    virtual void ActionButtonClick(GListV& grade) { (void)grade; }
    // 31: double click in the cell editor; Cancel is not read.
    virtual void ActionDoubleClick(GListV& grade, const QVariantList& Columns, int Column, bool& Cancel) {
        (void)grade, (void)Columns, (void)Column, (void)Cancel;
    }
};

} // namespace zorv
