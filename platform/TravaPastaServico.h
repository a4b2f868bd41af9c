#pragma once
#include <QString>

namespace zorv {

// The lock a running backup service holds on ".quorvel.lock" in its service folder for its
// whole run, however it was started (by the service manager, by the process backend or by
// hand). An open-file-description record lock: the kernel drops it when the process ends,
// however it ends, so a file left behind never reads as a live service, and no other
// descriptor the service opens on the file can release it. The file holds the owner's pid,
// which is only a hint: the folder may be writable by others. The file is the service
// account's alone (0600): an account that could open it could hold a lock on it and keep the
// service from starting.
class TravaPastaServico {
public:
    explicit TravaPastaServico(const QString& pasta);
    ~TravaPastaServico();
    TravaPastaServico(const TravaPastaServico&) = delete;
    TravaPastaServico& operator=(const TravaPastaServico&) = delete;

    // Takes the lock and writes this process's pid. False when another service holds it, and
    // false with the reason in *motivo when the file cannot be this service's own: a link, a
    // folder or a FIFO at its name, a file of another account, a file with another name
    // elsewhere, a read lock (which no service takes) held on it. A file of this account that
    // others may read is made private first.
    bool Toma(QString* motivo = nullptr);

    // Whether any process holds a record lock on the folder's lock file, or the file is another
    // account's that this one may not open. Takes no lock itself.
    static bool Presa(const QString& pasta);
    // The one process that holds the folder's lock, as the kernel lists it (never the file's
    // text); 0 when none does, when several do, or when the holder cannot be seen (a process
    // of another account). `soDaPasta`, when given, is set, for a held file, to whether it is a
    // plain file whose only name is the one in the folder (a hard link from another folder's lock
    // file is not). Takes no lock itself.
    static qint64 Dono(const QString& pasta, bool* soDaPasta = nullptr);
    static QString Arquivo(const QString& pasta);

private:
    QString arquivo_;
    int fd_ = -1;
};

} // namespace zorv
