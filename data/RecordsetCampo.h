#pragma once
#include <QString>
#include <QVariant>

namespace zorv {

class GRecordSet;

// One field of a recordset's current row, by its column's position: its name, and its
// value read and written as GRecordSet::FieldValue reads and writes it.
class RecordsetCampo {
public:
    RecordsetCampo(GRecordSet* rs, int posicao, QString nome)
        : rs_(rs), posicao_(posicao), nome_(std::move(nome)) {}
    const QString& Name() const { return nome_; }
    int Posicao() const { return posicao_; }
    QVariant Value() const;
    void SetValue(const QVariant& valor) const;

private:
    GRecordSet* rs_;
    int posicao_;
    QString nome_;
};

} // namespace zorv
