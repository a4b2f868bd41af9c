#pragma once
// The modes files are made with: the process's umask held for a while, and a file's mode read
// back as its octal digits.
#include <QFile>
#include <QString>
#include <sys/stat.h>

namespace zorv::teste {

// The process's umask while it lives (a writer running under it).
class MascaraDeModo {
public:
    explicit MascaraDeModo(mode_t mascara) : anterior_(::umask(mascara)) {}
    ~MascaraDeModo() { ::umask(anterior_); }
    MascaraDeModo(const MascaraDeModo&) = delete;
    MascaraDeModo& operator=(const MascaraDeModo&) = delete;

private:
    mode_t anterior_;
};

// The permission bits of the file at the name, in octal ("640"); "ausente" when there is none.
inline QString ModoDoArquivo(const QString& caminho) {
    struct stat st {};
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? QString::number(st.st_mode & 07777, 8)
                                                                    : QStringLiteral("ausente");
}

} // namespace zorv::teste
