/*
 * Adapts a record form's single row callback to the grid listener interface, one adapter per
 * detail grid, each holding that grid's array index. The row events (validate, before edit, before
 * update, after update, before delete) hand the callback the members of ArgsLinha, so its answers
 * land in the arguments the grid reads back. The value events (cell text, default, filter, search)
 * take the callback's returned QVariant and overwrite their preset only when it is valid.
 * SkipRecord and CancelEdit reach both the callback and `demais`. Every other event reaches only
 * `demais` and does nothing when it is null.
 */
#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "GListVListener.h"

namespace zorv {

// Operation codes under which a record form's row callback receives its detail grids' events.
enum CodigoRetornoGrade : int {
    // These numbers are passed to the callback as they stand, so renumbering one changes which
    // branch of the form's callback receives the event.
    RETORNO_VALIDATE_DATA = 0,
    RETORNO_BEFORE_DELETE = 1,
    RETORNO_AFTER_UPDATE = 2,
    RETORNO_BEFORE_EDIT = 3,
    RETORNO_GET_COLUMN_VALUE = 6,
    RETORNO_SKIP_RECORD = 7,
    RETORNO_CANCEL_EDIT = 8,
    RETORNO_DEFAULT_VALUE = 10,
    RETORNO_COLUMN_FILTER = 21,
    RETORNO_BEFORE_UPDATE = 23,
    RETORNO_SQL_DETALHE = 28, // called by the form itself: the statement of a detail grid
    RETORNO_SQL_SEARCH = 30,
};

// The record form's one callback for all its detail grids: the grid's array index, the row's
// values, the code, the row, the column, the validity flag, an output column and a message;
// it answers the cell text (6), the default value (10), the filter (21) or the search
// statement (30).
using RetornoLinhaGrade = std::function<QVariant(int indice, const QVariantList& Columns, int codigo, int Row,
                                                 int Column, bool& IsValid, int& ColunaSaida, QString& ErrorMessage)>;

// Routes a grid's events to the form's row callback under their codes; the other events go
// to `demais` when given.
class GListVRetorno : public GListVListener {
public:
    // `demais` is kept as a raw pointer and never deleted here, so it must outlive the adapter
    // because every forwarded event dereferences it.
    GListVRetorno(int indice, RetornoLinhaGrade retorno, GListVListener* demais = nullptr)
        : indice_(indice), retorno_(std::move(retorno)), demais_(demais) {}

    // These five row events end at the callback; none of them is passed on to `demais`.
    void ValidateData(GListV& g, ArgsLinha& a) override { Linha(RETORNO_VALIDATE_DATA, a); (void)g; }
    void BeforeDeleteRecord(GListV& g, ArgsLinha& a) override { Linha(RETORNO_BEFORE_DELETE, a); (void)g; }
    void AfterUpdateRecord(GListV& g, ArgsLinha& a) override { Linha(RETORNO_AFTER_UPDATE, a); (void)g; }
    void BeforeEditRecord(GListV& g, ArgsLinha& a) override { Linha(RETORNO_BEFORE_EDIT, a); (void)g; }
    void BeforeUpdateRecord(GListV& g, ArgsLinha& a) override { Linha(RETORNO_BEFORE_UPDATE, a); (void)g; }

    // The callback returns an invalid QVariant when it has no answer, and that leaves NewText as
    // the grid preset it.
    void GetColumnValue(GListV&, int Row, int Column, const QVariantList& Columns, QString& NewText) override {
        const QVariant r = Chama(RETORNO_GET_COLUMN_VALUE, Columns, Row, Column);
        if (r.isValid()) NewText = r.toString();
    }
    void GetColumnDefaultValue(GListV&, int Column, const QVariantList& Columns, QVariant& DefaultValue) override {
        // Row is -1 because this event carries no row. The filter and search events below do the
        // same.
        const QVariant r = Chama(RETORNO_DEFAULT_VALUE, Columns, -1, Column);
        if (r.isValid()) DefaultValue = r;
    }
    void GetColumnFilter(GListV&, int Column, const QVariantList& Columns, QString& Filter) override {
        const QVariant r = Chama(RETORNO_COLUMN_FILTER, Columns, -1, Column);
        if (r.isValid()) Filter = r.toString();
    }
    void GetColumnSQLSearch(GListV&, int Column, const QVariantList& Columns, QString& SQLSearch) override {
        const QVariant r = Chama(RETORNO_SQL_SEARCH, Columns, -1, Column);
        if (r.isValid()) SQLSearch = r.toString();
    }
    void SkipRecord(GListV& g, const QVariantList& Columns, const QVariant& BookMark) override {
        // The callback's answer is ignored and it never sees the bookmark; only `demais` receives
        // that.
        Chama(RETORNO_SKIP_RECORD, Columns, -1, -1);
        if (demais_) demais_->SkipRecord(g, Columns, BookMark);
    }
    void CancelEdit(GListV& g, int vgItem) override {
        // No row values travel with this code, and vgItem is passed in the Row position.
        Chama(RETORNO_CANCEL_EDIT, {}, vgItem, -1);
        if (demais_) demais_->CancelEdit(g, vgItem);
    }

    // Everything else goes on unchanged.
    void GetColor(GListV& g, int Row, int Column, CoresCelula& c) override { if (demais_) demais_->GetColor(g, Row, Column, c); }
    // Events without a code skip the callback; with no `demais` their arguments stay as preset.
    void KeyDown(GListV& g, ArgsTecla& a) override { if (demais_) demais_->KeyDown(g, a); }
    void KeyUp(GListV& g, ArgsTecla& a) override { if (demais_) demais_->KeyUp(g, a); }
    void KeyPress(GListV& g, ArgsTecla& a) override { if (demais_) demais_->KeyPress(g, a); }
    void ItemClick(GListV& g, int Row, const QVariantList& c) override { if (demais_) demais_->ItemClick(g, Row, c); }
    void ItemSelect(GListV& g, int Row, const QVariantList& c) override { if (demais_) demais_->ItemSelect(g, Row, c); }
    void ColumnActionButtonClick(GListV& g, const QVariantList& c, int Row, int Column, bool& Cancel) override {
        if (demais_) demais_->ColumnActionButtonClick(g, c, Row, Column, Cancel);
    }
    void InitEdit(GListV& g, bool& c) override { if (demais_) demais_->InitEdit(g, c); }
    void GetTextEnable(GListV& g, int Row, int Column, bool& e) override { if (demais_) demais_->GetTextEnable(g, Row, Column, e); }
    void GetColumnLocked(GListV& g, int Row, int Column, const QVariantList& c, FormataCampos* f, bool& l) override {
        if (demais_) demais_->GetColumnLocked(g, Row, Column, c, f, l);
    }
    // This event has no code, so unlike AfterUpdateRecord it never reaches the callback.
    void AfterDeleteRecord(GListV& g, ArgsLinha& a) override { if (demais_) demais_->AfterDeleteRecord(g, a); }
    void SaveData(GListV& g, ArgsLinha& a) override { if (demais_) demais_->SaveData(g, a); }
    void DeleteData(GListV& g, ArgsLinha& a) override { if (demais_) demais_->DeleteData(g, a); }
    void StatusChanged(GListV& g, int s) override { if (demais_) demais_->StatusChanged(g, s); }
    void RecordSetChanged(GListV& g, GRecordSet* rs) override { if (demais_) demais_->RecordSetChanged(g, rs); }
    void MenuButtonClick(GListV& g, bool& c) override { if (demais_) demais_->MenuButtonClick(g, c); }
    void CloseButtonClick(GListV& g) override { if (demais_) demais_->CloseButtonClick(g); }
    void MouseMove(GListV& g) override { if (demais_) demais_->MouseMove(g); }
    void ActionButtonClick(GListV& g) override { if (demais_) demais_->ActionButtonClick(g); }
    void ActionDoubleClick(GListV& g, const QVariantList& c, int Column, bool& Cancel) override {
        if (demais_) demais_->ActionDoubleClick(g, c, Column, Cancel);
    }

private:
    // The validity flag, output column and message are locals discarded after the call, so nothing
    // the callback writes to them reaches the grid. An empty std::function yields an invalid
    // QVariant, which every caller reads as "no answer".
    QVariant Chama(int codigo, const QVariantList& Columns, int Row, int Column) {
        bool valido = true;
        int coluna = -1;
        QString mensagem;
        return retorno_ ? retorno_(indice_, Columns, codigo, Row, Column, valido, coluna, mensagem) : QVariant();
    }
    void Linha(int codigo, ArgsLinha& a) {
        // a.Column is bound to both the Column and the ColunaSaida parameters. The callback
        // therefore sees one variable through two references: writing the output column also
        // changes the column it reads, and the grid moves the cursor to whatever value is left
        // there.
        if (retorno_) retorno_(indice_, a.Columns, codigo, a.Row, a.Column, a.IsValid, a.Column, a.ErrorMessage);
    }

    // This index is the first argument of every callback call, which is how one callback tells
    // several grids apart.
    int indice_;
    RetornoLinhaGrade retorno_;
    GListVListener* demais_;
};

} // namespace zorv
