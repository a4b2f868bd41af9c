#pragma once
#include <QFile>
#include <QString>
#include <optional>

namespace zorv {

// True when `caminho` is a file of a database this process has open: one it holds a POSIX lock
// on (the live SQLite database, its -shm file, ZORV.lock), or the -wal, -shm or -journal file
// beside such a database, reached through any symbolic or hard link and however the name is
// spelled. A name where no file stands yet counts when a write there would create one of those
// files (a link left dangling towards DADOS.db-journal, say). Opening one of those by other
// means and closing it would drop every POSIX lock the process holds on it, SQLite's among
// them, so no other program would see the database in use; writing one would destroy the
// database. Callers refuse such a file. Nothing is opened to answer: the files are compared by
// device and inode, or by folder and name (the kernel lists each descriptor's file and locks in
// /proc/self).
bool ArquivoTravadoPeloProcesso(const QString& caminho);

// Nothing when the program may write a file at `caminho`; otherwise the refusal: the message,
// naming the file, that tells the user why not (it is a file of the live database), never empty
// (a fixed text stands in when the resource file cannot give its own). Every writer of a file a
// user named asks it right before touching the name, so a link made after the name was chosen
// is caught too.
std::optional<QString> RecusaGravacao(const QString& caminho);

// A file a user named, written in place: open() refuses a file of the live database before
// touching the name, with RecusaGravacao's message in errorString(). QFile writes through a link
// and gives the file the mode of ModoDoUsuario: a new file is created 0666 under the umask, an
// existing one is written over in place. A file that must stay whole on failure goes through
// ArquivoAtomico (kModoDoUsuario) instead.
template <class Dispositivo> class GravacaoDoUsuario : public Dispositivo {
public:
    using Dispositivo::Dispositivo;
    // The other overloads stay hidden: none of them would ask.
    bool open(QIODevice::OpenMode modo) override {
        const std::optional<QString> recusa = RecusaGravacao(this->fileName());
        if (!recusa) return Dispositivo::open(modo);
        this->setErrorString(*recusa);
        return false;
    }
};
using ArquivoDoUsuario = GravacaoDoUsuario<QFile>;

} // namespace zorv
