#include "ArquivosJuntos.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include "ArquivoAtomico.h"
#include "ArquivoComum.h"
#include "MotivoDoSistema.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {

const QByteArray kMarcaAfastado = QByteArrayLiteral(".anterior.");

// The hidden name an older file waits under beside its own: the start of its name (cut between
// characters when the whole does not fit the folder's limit), what it is, and a random ending.
QByteArray NomeAfastado(const QByteArray& nome, long maior) {
    const QByteArray fim = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    if (maior <= 0) maior = NAME_MAX;
    qsizetype cabe = std::clamp<qsizetype>(maior - 1 - kMarcaAfastado.size() - fim.size(), 0, nome.size());
    while (cabe > 0 && cabe < nome.size() && (uchar(nome[cabe]) & 0xC0) == 0x80)
        --cabe;
    return '.' + nome.left(cabe) + kMarcaAfastado + fim;
}

// A rename that never replaces a name that already holds something; false with errno.
bool RenomeiaSemTrocar(const QByteArray& de, const QByteArray& para) {
    if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system that cannot be asked so (NFS): the name is looked at first.
    struct stat st {};
    if (::lstat(para.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(de.constData(), para.constData()) == 0;
}

QString NaoGravou(const QString& caminho, const QString& motivo) {
    return QStringLiteral("Não foi possível gravar o arquivo ") + caminho + QStringLiteral(": ") + motivo;
}

QString NaoRepos(const QString& caminho, const QString& motivo) {
    return QStringLiteral("Não foi possível repor o arquivo anterior ") + caminho + QStringLiteral(": ") +
           motivo;
}

} // namespace

ArquivosJuntos::~ArquivosJuntos() {
    if (!trocas_.empty()) Desfaz();
}

bool ArquivosJuntos::Falha(const QString& erro) {
    erro_ = erro;
    return false;
}

bool ArquivosJuntos::Poe(const QString& caminho, const QByteArray& bytes) {
    erro_.clear();
    ArquivoAtomico novo(caminho, ArquivoAtomico::kModoDoUsuario);
    if (!novo.Abre()) return Falha(novo.Erro());
    // A write that falls short is said by Conclui.
    novo.Arquivo().write(bytes);
    Troca t;
    t.caminho = QFileInfo(caminho).absoluteFilePath();
    t.nome = QFile::encodeName(t.caminho);
    if (!Afasta(t)) return false;
    if (!novo.Conclui()) {
        erro_ = novo.Erro();
        const QString naoReposto = Repoe(t);
        if (!naoReposto.isEmpty()) erro_ += QLatin1Char('\n') + naoReposto;
        return false;
    }
    struct stat st {};
    if (::lstat(t.nome.constData(), &st) == 0) {
        t.dev = st.st_dev;
        t.ino = st.st_ino;
    }
    trocas_.push_back(std::move(t));
    return true;
}

bool ArquivosJuntos::Afasta(Troca& t) {
    struct stat st {};
    if (::lstat(t.nome.constData(), &st) != 0) {
        if (errno == ENOENT) return true;
        return Falha(NaoGravou(t.caminho, MotivoDoSistema(errno)));
    }
    if (!S_ISREG(st.st_mode)) return Falha(t.caminho + QStringLiteral(": ") + ArquivoComum::MotivoNaoComum());
    const QFileInfo info(t.caminho);
    const QByteArray pasta = QFile::encodeName(info.absolutePath());
    const QByteArray nome = QFile::encodeName(info.fileName());
    const long maior = ::pathconf(pasta.constData(), _PC_NAME_MAX);
    int motivo = EEXIST;
    for (int tentativa = 0; tentativa < 100 && motivo == EEXIST; ++tentativa) {
        const QByteArray afastado = pasta + '/' + NomeAfastado(nome, maior);
        if (RenomeiaSemTrocar(t.nome, afastado)) {
            t.anterior = Anterior::Afastado;
            t.afastado = afastado;
            t.modo = st.st_mode & 07777;
            // Private while it waits: a run killed now leaves it to its owner alone.
            ::fchmodat(AT_FDCWD, afastado.constData(), t.modo & 0700, AT_SYMLINK_NOFOLLOW);
            return true;
        }
        motivo = errno;
    }
    if (motivo != EACCES && motivo != EPERM) return Falha(NaoGravou(t.caminho, MotivoDoSistema(motivo)));
    // A folder that lets nothing be renamed: the file is written in place, and its bytes are kept
    // to be written back.
    ArquivoComum anterior(t.caminho, O_RDONLY);
    if (anterior.estado() != ArquivoComum::Estado::Aberto)
        return Falha(NaoGravou(t.caminho, MotivoDaAbertura(anterior)));
    QFile leitura;
    if (!leitura.open(anterior.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return Falha(NaoGravou(t.caminho, leitura.errorString()));
    t.bytes = leitura.readAll();
    if (leitura.error() != QFileDevice::NoError) return Falha(NaoGravou(t.caminho, leitura.errorString()));
    t.anterior = Anterior::EmMemoria;
    return true;
}

bool ArquivosJuntos::TemONovo(const Troca& t) {
    struct stat st {};
    return t.ino != 0 && ::lstat(t.nome.constData(), &st) == 0 && st.st_dev == t.dev && st.st_ino == t.ino;
}

QString ArquivosJuntos::Repoe(const Troca& t) {
    switch (t.anterior) {
    case Anterior::Nenhum:
        if (TemONovo(t) && ::unlink(t.nome.constData()) != 0)
            return QStringLiteral("Não foi possível remover o arquivo ") + t.caminho + QStringLiteral(": ") +
                   MotivoDoSistema(errno);
        return {};
    case Anterior::Afastado: {
        const QString onde = QStringLiteral("; ele está em ") + QFile::decodeName(t.afastado);
        struct stat st {};
        const bool vazio = ::lstat(t.nome.constData(), &st) != 0 && errno == ENOENT;
        // A name some other writer took meanwhile is left to it.
        if (!vazio && !TemONovo(t))
            return NaoRepos(t.caminho, QStringLiteral("outro arquivo tomou o seu nome") + onde);
        ::fchmodat(AT_FDCWD, t.afastado.constData(), t.modo, AT_SYMLINK_NOFOLLOW);
        if (::rename(t.afastado.constData(), t.nome.constData()) != 0)
            return NaoRepos(t.caminho, MotivoDoSistema(errno) + onde);
        return {};
    }
    case Anterior::EmMemoria: {
        // The writer's words name the file.
        QString erro;
        if (!GravaArquivoDoUsuario(t.caminho, t.bytes, &erro)) return erro;
        return {};
    }
    }
    return {};
}

QStringList ArquivosJuntos::Desfaz() {
    QStringList naoRepostos;
    // The last first: a name put twice gets its first older file back last.
    for (auto t = trocas_.rbegin(); t != trocas_.rend(); ++t)
        if (const QString erro = Repoe(*t); !erro.isEmpty()) naoRepostos << erro;
    trocas_.clear();
    return naoRepostos;
}

void ArquivosJuntos::Conclui() {
    for (const Troca& t : trocas_)
        if (t.anterior == Anterior::Afastado) ::unlink(t.afastado.constData());
    trocas_.clear();
}

} // namespace zorv
