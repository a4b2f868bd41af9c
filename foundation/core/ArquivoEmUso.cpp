#include "ArquivoEmUso.h"

#include <QList>

#include "Recursos.h"

#include <climits>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

constexpr int kTextoGravacaoRecusada = 26001;
// The files SQLite keeps beside a database while it is open (the database itself first).
constexpr const char* kArquivosDoBanco[] = {"", "-wal", "-shm", "-journal"};

struct Identidade {
    dev_t dev = 0;
    ino_t ino = 0;
    bool valida = false;
    bool operator==(const Identidade& o) const { return valida && o.valida && dev == o.dev && ino == o.ino; }
};

Identidade DoStat(const struct stat& st) {
    return {st.st_dev, st.st_ino, true};
}

// The regular file at the name, every link followed; none where nothing (or no regular file)
// stands.
Identidade IdentidadeDe(const QByteArray& caminho) {
    struct stat st {};
    if (caminho.isEmpty() || ::stat(caminho.constData(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return DoStat(st);
}

// The folder entry a name comes to once every symbolic link in it is followed, a dangling one
// included: the folder, by its identity, and the last name, which is where a write would create
// the file. None for a name that ends in a folder.
struct Entrada {
    Identidade pasta;
    QByteArray nome;
    bool operator==(const Entrada& o) const { return pasta == o.pasta && nome == o.nome; }
};

Entrada EntradaDe(QByteArray caminho) {
    // As many links as the kernel follows in one name.
    for (int i = 0; i < 40; ++i) {
        char alvo[PATH_MAX];
        const ssize_t n = ::readlink(caminho.constData(), alvo, sizeof alvo);
        if (n <= 0) break; // no link there
        const QByteArray destino(alvo, n);
        // A relative target counts from the link's own folder.
        caminho = destino.startsWith('/') ? destino : caminho.left(caminho.lastIndexOf('/') + 1) + destino;
    }
    const qsizetype barra = caminho.lastIndexOf('/');
    Entrada e;
    e.nome = caminho.mid(barra + 1);
    if (e.nome.isEmpty() || e.nome == "." || e.nome == "..") return {};
    const QByteArray pasta = barra < 0 ? QByteArray(".") : barra == 0 ? QByteArray("/") : caminho.left(barra);
    struct stat st {};
    if (::stat(pasta.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    e.pasta = DoStat(st);
    return e;
}

// Whether the descriptor's description lists a lock the process holds on its file.
bool DescritorComTrava(const char* descritor) {
    QFile info(QStringLiteral("/proc/self/fdinfo/") + QLatin1String(descritor));
    if (!info.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& linha : info.readAll().split('\n'))
        if (linha.startsWith("lock:") && linha.contains("POSIX")) return true;
    return false;
}

struct ArquivoVivo {
    Identidade id;
    Entrada entrada;
};

// Every file of every database the process holds a lock on, whether it exists now or not: the
// locked files themselves, and the database's companions named after it (a locked -shm names
// the database it belongs to).
QList<ArquivoVivo> ArquivosVivos() {
    QList<ArquivoVivo> vivos;
    QList<QByteArray> bancos;
    DIR* pasta = ::opendir("/proc/self/fd");
    if (!pasta) return vivos;
    // Each entry stands for one descriptor; stat and readlink look through it without opening.
    while (const dirent* d = ::readdir(pasta)) {
        if (d->d_name[0] == '.') continue;
        struct stat st {};
        if (::fstatat(::dirfd(pasta), d->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode) ||
            !DescritorComTrava(d->d_name))
            continue;
        vivos.append({DoStat(st), {}});
        char alvo[PATH_MAX];
        const ssize_t n = ::readlinkat(::dirfd(pasta), d->d_name, alvo, sizeof alvo);
        if (n <= 0 || alvo[0] != '/') continue;
        QByteArray banco(alvo, n);
        if (banco.endsWith("-shm")) banco.chop(4);
        if (!bancos.contains(banco)) bancos.append(banco);
    }
    ::closedir(pasta);
    for (const QByteArray& banco : bancos)
        for (const char* sufixo : kArquivosDoBanco) {
            const QByteArray arquivo = banco + sufixo;
            vivos.append({IdentidadeDe(arquivo), EntradaDe(arquivo)});
        }
    return vivos;
}

} // namespace

bool ArquivoTravadoPeloProcesso(const QString& caminho) {
    if (caminho.isEmpty()) return false;
    const QByteArray nome = QFile::encodeName(caminho);
    const Identidade arquivo = IdentidadeDe(nome);
    const Entrada entrada = EntradaDe(nome);
    if (!arquivo.valida && !entrada.pasta.valida) return false;
    for (const ArquivoVivo& vivo : ArquivosVivos())
        if (arquivo == vivo.id || entrada == vivo.entrada) return true;
    return false;
}

std::optional<QString> RecusaGravacao(const QString& caminho) {
    if (!ArquivoTravadoPeloProcesso(caminho)) return std::nullopt;
    const QString texto = CarregaResStringParam(kTextoGravacaoRecusada, QStringList{caminho});
    if (!texto.trimmed().isEmpty()) return texto;
    return QStringLiteral("O arquivo %1 é o banco de dados aberto pelo programa ou um dos arquivos dele (ou "
                          "leva a um deles): gravar nele destruiria o banco de dados. Nada foi gravado. "
                          "Escolha outro arquivo.")
        .arg(caminho);
}

} // namespace zorv
