#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

#include "CelulasLinha.h"

namespace zorv {

// One field of an opened query: its name as the engine gives it, its column type, and the
// schema table and column it comes from (empty for an expression or a column the schema
// does not know).
struct CampoRecordset {
    QString Nome;
    qint32 Tipo = 0;
    QString TabelaBase;
    QString ColunaBase;
    bool AutoNumerado = false;
};

// One row held in memory. The bookmark stays with the row whatever the order or filter.
struct LinhaRecordset {
    CelulasLinha Valores;
    qint32 Marcador = 0;
    bool Excluida = false;
};

// The rows and fields of one open, shared by a recordset and its clones.
class RecordsetDados {
public:
    QVector<CampoRecordset> Campos;
    std::vector<LinhaRecordset> Linhas;
    // Rows marked deleted so far, by this recordset or a clone.
    quint64 Exclusoes = 0;

    // Rebuilds the name index after Campos was filled.
    void IndexaCampos();
    // The position of a field by name (ignoring case; a long name also by its short form),
    // -1 when none.
    int IndiceCampo(const QString& nome) const;

    // The column type of every field, in order.
    QVector<qint32> Tipos() const;

    // Appends a row with a new bookmark; answers its position.
    int Adiciona(CelulasLinha valores);
    // The position of the row with that bookmark, -1 when none.
    int IndiceDoMarcador(qint32 marcador) const;

private:
    QHash<QString, int> porNome_;
    mutable QHash<qint32, int> porMarcador_;
};

} // namespace zorv
