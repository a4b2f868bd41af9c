#include "ArquivoEmUso.h"

#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace zorv {

bool ArquivoAbertoPeloProcesso(const QString& caminho) {
    struct stat alvo {};
    if (caminho.isEmpty() || ::stat(QFile::encodeName(caminho).constData(), &alvo) != 0 ||
        !S_ISREG(alvo.st_mode))
        return false;
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta) return false;
    bool achou = false;
    // Each entry names the file behind one descriptor; stat looks through it without opening.
    while (const dirent* d = ::readdir(pasta)) {
        if (d->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(pasta), d->d_name, &st, 0) == 0 && st.st_dev == alvo.st_dev &&
            st.st_ino == alvo.st_ino) {
            achou = true;
            break;
        }
    }
    ::closedir(pasta);
    return achou;
}

} // namespace zorv
