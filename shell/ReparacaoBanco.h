#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

class GDataBase;

// A counter the repair rebuilds: the table, its counted column and the parent-key columns
// the count runs within.
struct ContadorTabela {
    QString tabela;
    QString campo;
    QStringList pais;
};
// The counters of the program's tables, in the order the repair rebuilds them.
const QList<ContadorTabela>& ContadoresReparados();

// Rebuilds the counters of one table from the highest key in use, one per parent key, under
// a savepoint of the open transaction. A text key counts by its numeric value. False when it
// failed: the error box has shown why and the savepoint left nothing behind.
bool ArrumaSequencia(GDataBase& banco, const QString& vgTabela, const QString& vgCp, const QStringList& vgCpChv);

// Step 4 of the repair in one transaction: every counter deleted and rebuilt; a table whose
// rebuild failed gets its old counter rows back. Answers those tables. A failure outside a
// table's rebuild rolls everything back and raises.
QStringList ReconstroiContadores(GDataBase& banco);

// The repair of the main window: confirmation, compaction, reopening, the rebuild and the
// messages. Ends the program when the database cannot be opened again.
void ReparaBD();

// Runs the repair when the counters hold only the adapter's marker row. True when it ran.
bool VerificaMarcaAdaptador();

} // namespace zorv
