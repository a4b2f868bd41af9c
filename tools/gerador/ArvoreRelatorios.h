#pragma once
#include <QHash>
#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "ConexaoTemporaria.h"

namespace zorv {

// The report generator's folders and the reports a group may run, as read from its tables
// "Pastas" (FolderID, FolderName, parentId), "relatorios" (FolderID, ItemID, ItemName) and
// "RelatoriosAcessos" (Grupo, ItemID). Ids are compared as texts.
struct ArvoreRelatorios {
    struct Relatorio {
        QString id, nome;
    };
    struct Pasta {
        QString nome;
        QStringList filhas;          // subfolders' ids, by name
        QList<Relatorio> relatorios; // the allowed ones, by name
    };
    // Only folders whose chain of parents reaches the top (a parentId that is empty or names
    // no folder): a folder that is its own ancestor, and all below it, is left out. A folder id
    // given twice keeps its first row.
    QHash<QString, Pasta> pastas;
    QStringList raizes; // top-level folders, by name
    // The folders above an allowed report (the report's own folder included).
    QSet<QString> comRelatorio;
};

// The generator's database file on a connection of its own, closed with the object: read-only,
// and every statement on it may read only the three tables above (the engine refuses any
// other, any write and any loading of code). Raises GErro when it cannot be opened.
class BancoRelatorios {
public:
    explicit BancoRelatorios(const QString& caminho);
    QSqlDatabase& Conexao() { return banco_; }

private:
    ConexaoTemporaria nome_{"zorv-quadrel"};
    QSqlDatabase banco_; // released before nome_ closes the connection
};

// Reads the tree on a read-only connection to the generator's database: the reports of the
// group's rows in "RelatoriosAcessos" (the group compared ignoring case) and, when
// `permitidos` lists ids between bars ("|3|7|"), only those. Raises GErro when a table or
// column cannot be read.
ArvoreRelatorios LeArvoreRelatorios(QSqlDatabase& banco, const QString& grupo, const QString& permitidos);

} // namespace zorv
