#pragma once
#include <QFileIconProvider>

class QFileSystemModel;

namespace zorv {

// Icons and type names of a file list from each entry's name and kind alone. Qt's own provider
// opens every listed file to guess its type from the first bytes; on the live database (or its
// -wal and -shm files) that open and close drops the program's SQLite locks, and another
// program then takes the database for unused. This one never opens a file.
class ProvedorIconesPorNome : public QFileIconProvider {
public:
    QIcon icon(IconType tipo) const override;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // Gives the model a provider of this kind (freed with the model) unless it has one.
    static void Protege(QFileSystemModel* modelo);
};

} // namespace zorv
