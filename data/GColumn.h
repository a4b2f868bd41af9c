#pragma once
#include <QString>
#include <QVariant>

#include "TipoColuna.h"

namespace zorv {

class GObjeto;

// The attributes a column is made with, in the order the collection's Add takes them.
// `Tipo` is a code (a number, or a text that reads as one) or a type name as written.
struct DadosColuna {
    QString Name;
    QString Title;
    QVariant Tipo;
    QString Mask;
    double Size = 0;
    qint16 QDecimal = 0;
    bool Hidden = false;
    bool Nullable = false;
    bool System = false;
    bool SeqInterno = false;
    qint32 Sequencia = 0;
    bool Descending = false;
    QString Default;
    bool UpdatableColumn = true;
    QString NameFilter;
};

// One column of the schema model: its definition from the structure file and a value buffer.
class GColumn {
public:
    GColumn(GObjeto* parent, const DadosColuna& dados, qint32 posicao);

    const QString& Name() const { return name_; }
    void SetName(const QString& v) { name_ = v; }

    const QVariant& Value() const { return value_; }
    // Marks a change when the text form differs from the old one (null reads as the empty
    // text); the flag is never cleared by a write.
    void SetValue(const QVariant& v);

    bool HasChange() const { return hasChange_; }
    void SetHasChange(bool v) { hasChange_ = v; }

    const QString& NameFilter() const { return nameFilter_; }
    void SetNameFilter(const QString& v) { nameFilter_ = v; }

    // Read as decimal text and written as text, as callers of the model expect.
    QString Index() const { return QString::number(index_); }
    void SetIndex(const QString& v);
    qint32 Posicao() const { return index_; }

    const QString& Title() const { return title_; }
    void SetTitle(const QString& v) { title_ = v; }
    const QString& Mask() const { return mask_; }
    void SetMask(const QString& v) { mask_ = v; }
    qint32 ColumnType() const { return columnType_; }
    void SetColumnType(qint32 v) { columnType_ = v; }
    const QString& ColumnTypeName() const { return columnTypeName_; }
    double Size() const { return size_; }
    void SetSize(double v) { size_ = v; }
    qint16 QDecimal() const { return qDecimal_; }
    void SetQDecimal(qint16 v) { qDecimal_ = v; }
    // True whenever the name holds "~", whatever the stored flag says.
    bool Hidden() const;
    void SetHidden(bool v) { hidden_ = v; }
    bool Nullable() const { return nullable_; }
    void SetNullable(bool v) { nullable_ = v; }
    bool System() const { return system_; }
    void SetSystem(bool v) { system_ = v; }
    bool SeqInterno() const { return seqInterno_; }
    void SetSeqInterno(bool v) { seqInterno_ = v; }
    qint32 Sequencia() const { return sequencia_; }
    void SetSequencia(qint32 v) { sequencia_ = v; }
    bool Descending() const { return descending_; }
    void SetDescending(bool v) { descending_ = v; }
    GObjeto* Parent() const { return parent_; }
    void SetParent(GObjeto* v) { parent_ = v; }
    const QString& Default() const { return default_; }
    void SetDefault(const QString& v) { default_ = v; }
    bool UpdatableColumn() const { return updatable_; }
    void SetUpdatableColumn(bool v) { updatable_ = v; }

    // The column type code of an ADO data type number given as text.
    static qint32 GetTypeDb(const QString& tipoAdo);
    // The name of a type code ("TEXTO" ... "IMAGEM"), empty outside 0 to 5.
    static QString NomeTipo(qint32 codigo);
    // The code of a type name compared in upper case; 0 for an unknown name.
    static qint32 CodigoTipo(const QString& nome);

    // The attributes of this column, ready to make a copy of it.
    DadosColuna Dados() const;

private:
    QString name_;
    QVariant value_;
    bool hasChange_ = false;
    QString nameFilter_;
    qint32 index_ = 0;
    QString title_;
    QString mask_;
    qint32 columnType_ = 0;
    QString columnTypeName_;
    double size_ = 0;
    qint16 qDecimal_ = 0;
    bool hidden_ = false;
    bool nullable_ = false;
    bool system_ = false;
    bool seqInterno_ = false;
    qint32 sequencia_ = 0;
    bool descending_ = false;
    GObjeto* parent_ = nullptr;
    QString default_;
    bool updatable_ = true;
};

} // namespace zorv
