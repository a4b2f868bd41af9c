/*
 * Gives a file list icons and type names from each entry's kind and name alone: roots get the
 * drive icon, folders the folder icon, everything else the file icon.
 */
#include "ProvedorIconesPorNome.h"

#include <QFileSystemModel>
#include <QMimeDatabase>

namespace zorv {

QIcon ProvedorIconesPorNome::icon(IconType tipo) const {
    return QFileIconProvider::icon(tipo);
}

QIcon ProvedorIconesPorNome::icon(const QFileInfo& info) const {
    if (info.isRoot()) return icon(Drive);
    if (info.isDir()) return icon(Folder);
    return icon(File);
}

QString ProvedorIconesPorNome::type(const QFileInfo& info) const {
    // Folders, drives and links to nothing are told apart without reading anything.
    if (!info.isFile()) return QFileIconProvider::type(info);
    // Matched by extension only, showing the type's description or, lacking one, its name.
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return tipo.comment().isEmpty() ? tipo.name() : tipo.comment();
}

void ProvedorIconesPorNome::Protege(QFileSystemModel* modelo) {
    if (!modelo || dynamic_cast<const ProvedorIconesPorNome*>(modelo->iconProvider())) return;
    auto* provedor = new ProvedorIconesPorNome;
    modelo->setIconProvider(provedor);
    QObject::connect(modelo, &QObject::destroyed, [provedor] { delete provedor; });
}

} // namespace zorv
