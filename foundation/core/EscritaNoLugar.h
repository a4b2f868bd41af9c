#pragma once
#include <QString>
#include <QtGlobal>

namespace zorv {

// What became of a file written over its own bytes (EscreveNoLugar).
struct EscritaNoLugar {
    enum class Fim {
        Gravado,
        NaoComum,   // something other than a regular file (a link included) stands at the name
        Recusado,   // nothing was written: the older file is whole
        Incompleto, // a failure after the older bytes were touched
    };
    Fim fim = Fim::Gravado;
    // Why not, for the end of a sentence that names the file; an incomplete file says so.
    QString motivo;

    // How long a write waits for another writer's lock on the file to go before giving up.
    static constexpr qint64 kEsperaMs = 2000;
};

// Writes the whole content of `origem` (a descriptor read from its start, never moved) over the
// regular file at `destino`, keeping its owner, mode and links, for a file that cannot be
// replaced by a rename.
//
// The room the new content needs is reserved on the disk first, and where the file system
// cannot reserve, the holes of an older file with holes get their zeros and the part past the
// older file's end is written, all before any older byte changes: a disk without room refuses
// with the older file whole. The write holds locks on the file that other writers respect, a
// record lock and a whole-file lock (flock), and respects either held by another program; while
// another holds one, it waits up to kEsperaMs and then refuses, saying the file is in use. The
// file is opened as ArquivoComum opens one: a link or anything but a regular file at the name is
// NaoComum, and in a folder with the sticky bit that other accounts may write, a file of another
// account is refused, naming it: the person's data would sit in a file its owner controls.
EscritaNoLugar EscreveNoLugar(const QString& destino, int origem);

} // namespace zorv
