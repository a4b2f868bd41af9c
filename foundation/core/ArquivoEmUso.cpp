#include "ArquivoEmUso.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace zorv {

namespace {

struct Identidade {
    dev_t dev = 0;
    ino_t ino = 0;
    bool valida = false;
};

Identidade IdentidadeDe(const QString& caminho) {
    struct stat st {};
    if (caminho.isEmpty() || ::stat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return {st.st_dev, st.st_ino, true};
}

// Whether the descriptor's description lists a lock the process holds on its file.
bool DescritorComTrava(const char* descritor) {
    QFile info(QStringLiteral("/proc/self/fdinfo/") + QLatin1String(descritor));
    if (!info.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linha : info.readAll().split('\n'))
        if (linha.startsWith("lock:") && linha.contains("POSIX")) return true;
    return false;
}

} // namespace

bool ArquivoTravadoPeloProcesso(const QString& caminho) {
    const Identidade arquivo = IdentidadeDe(caminho);
    if (!arquivo.valida) return false;
    // The companion files of a database are in use as long as the database is.
    Identidade banco;
    for (const char* sufixo : {"-wal", "-shm", "-journal"})
        if (caminho.endsWith(QLatin1String(sufixo))) banco = IdentidadeDe(caminho.chopped(qsizetype(qstrlen(sufixo))));
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta) return false;
    bool travado = false;
    // Each entry names the file behind one descriptor; stat looks through it without opening.
    while (const dirent* d = ::readdir(pasta)) {
        if (d->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(pasta), d->d_name, &st, 0) != 0) continue;
        const bool mesmo = (st.st_dev == arquivo.dev && st.st_ino == arquivo.ino) ||
                           (banco.valida && st.st_dev == banco.dev && st.st_ino == banco.ino);
        if (mesmo && DescritorComTrava(d->d_name)) {
            travado = true;
            break;
        }
    }
    ::closedir(pasta);
    return travado;
}

} // namespace zorv
