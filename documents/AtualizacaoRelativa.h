#pragma once
#include <QList>
#include <QString>
#include <QVariant>

namespace zorv {

class GDataBase;

struct Incremento {
    QString coluna;
    QVariant valor; // added to the stored value (a Null column counts as 0)
};

struct ValorChave {
    QString coluna;
    QVariant valor;
};

// One relative UPDATE, "SET col = Nz(col, 0) + ?", bound, on the row(s) of the key: stock columns
// and totals change where they stand, so two workstations writing at once lose no update. It
// rounds nothing itself (the stored value is rounded by the engine layer). Answers the rows touched.
qint32 SomaColunas(GDataBase& banco, const QString& tabela, const QList<Incremento>& incrementos,
                   const QList<ValorChave>& chave);

} // namespace zorv
