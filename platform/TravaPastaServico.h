#pragma once
#include <QString>

namespace zorv {

// The lock a running backup service holds on ".quorvel.lock" in its service folder for its
// whole run, however it was started (by the service manager, by the process backend or by
// hand). An open-file-description record lock: the kernel drops it when the process ends,
// however it ends, so a file left behind never reads as a live service, and no other
// descriptor the service opens on the file can release it. The file holds the owner's pid.
class TravaPastaServico {
public:
    explicit TravaPastaServico(const QString& pasta);
    ~TravaPastaServico();
    TravaPastaServico(const TravaPastaServico&) = delete;
    TravaPastaServico& operator=(const TravaPastaServico&) = delete;

    // Takes the lock and writes this process's pid; false when another process holds it or
    // the file cannot be opened.
    bool Toma();

    // The pid of the process that holds the folder's lock; 0 when none does (nothing runs
    // there) or its pid cannot be read yet. Takes no lock itself.
    static qint64 Dono(const QString& pasta);
    static QString Arquivo(const QString& pasta);

private:
    QString arquivo_;
    int fd_ = -1;
};

} // namespace zorv
