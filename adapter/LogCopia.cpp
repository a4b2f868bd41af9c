/*
 * Writes the copy-error log. It is made at the first Registra, opened through ArquivoComum for
 * appending, and wrapped in a QFile over that descriptor. Each write is converted to Windows-1252
 * and flushed at once. A refusal to create the log is kept in recusa_ and thrown again on every
 * later call. RemoveAnterior clears an earlier run's log by working through a descriptor of its
 * folder.
 */
#include "LogCopia.h"

#include <QFileInfo>
#include <QScopeGuard>

#include "ArquivoComum.h"
#include "ArquivoDeOutraConta.h"
#include "ArquivoEmUso.h"
#include "GErro.h"
#include "MotivoDoSistema.h"
#include "Relogio.h"
#include "Textos.h"
#include "Win1252.h"
#include "modRadeva.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorv {

namespace {
const QString kFimLinha = QStringLiteral("\r\n");
const QString kBranco = QStringLiteral(" ");
const QString kOrigemLog = QStringLiteral("LogCopia");
} // namespace

LogCopia::LogCopia(const QString& caminho, std::function<void()> aoCriar)
    : caminho_(caminho), aoCriar_(std::move(aoCriar)) {}

LogCopia::~LogCopia() {
    Fecha();
}

QString LogCopia::Cabecalho() {
    // The column widths 6, 27, 27 and 7 are the same ones Linha uses, so the lines sit under the
    // heading.
    return QStringLiteral("ERROS ENCONTRADOS NA RADEVAÇÃO DO BANCO DE DADOS em ") +
           Hoje().toString(QStringLiteral("dd/MM/yyyy")) + kFimLinha + kFimLinha +
           PreencheDireita(QStringLiteral("REG"), 6, kBranco) +
           PreencheDireita(QStringLiteral("ORIGEM"), 27, kBranco) +
           PreencheDireita(QStringLiteral("DESTINO"), 27, kBranco) +
           PreencheDireita(QStringLiteral("# ERRO"), 7, kBranco) + QStringLiteral("MENSAGEM") + kFimLinha +
           kFimLinha;
}

QString LogCopia::Linha(qint64 registro, const QString& origem, const QString& destino, long numero,
                        const QString& mensagem) {
    QString m = mensagem;
    // Line breaks become blanks so each failure stays on one line. CR LF is replaced first, so it
    // gives one blank, not two.
    m.replace(QLatin1String("\r\n"), kBranco)
        .replace(QLatin1Char('\n'), kBranco)
        .replace(QLatin1Char('\r'), kBranco);
    return PreencheDireita(QString::number(registro), 6, kBranco) + PreencheDireita(origem, 27, kBranco) +
           PreencheDireita(destino, 27, kBranco) + PreencheDireita(QString::number(numero), 7, kBranco) + m +
           kFimLinha;
}

void LogCopia::Registra(qint64 registro, const QString& origem, const QString& destino, long numero,
                        const QString& mensagem) {
    // The first call creates the log and writes its heading before the line.
    if (!criado_) Cria();
    Grava(Linha(registro, origem, destino, numero, mensagem));
}

void LogCopia::Cria() {
    // Records the reason, drops the descriptor and throws; every later call then stops at the
    // recusa_ check.
    const auto recusa = [this](const QString& motivo) {
        recusa_ = QStringLiteral("Não foi possível criar ") + caminho_ + QStringLiteral(": ") + motivo;
        aberto_.reset();
        throw GErro(kErroCaminhoArquivo, kOrigemLog, recusa_);
    };
    if (!recusa_.isEmpty()) throw GErro(kErroCaminhoArquivo, kOrigemLog, recusa_);
    // A name that leads to a file of the database being adapted is never opened.
    if (const std::optional<QString> banco = RecusaGravacao(caminho_)) recusa(*banco);
    // The run took the older log away at its start: a regular file of this account's own that
    // came to the name meanwhile keeps its bytes, and the log follows them.
    aberto_ = std::make_unique<ArquivoComum>(caminho_, O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (aberto_->estado() != ArquivoComum::Estado::Aberto) recusa(MotivoDaAbertura(*aberto_));
    // DontCloseHandle leaves the descriptor to aberto_, which Fecha closes.
    if (!arquivo_.open(aberto_->fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        recusa(arquivo_.errorString());
    criado_ = true;
    // aoCriar runs before the heading is written.
    if (aoCriar_) aoCriar_();
    Grava(Cabecalho());
}

void LogCopia::Grava(const QString& texto) {
    const QByteArray bytes = ParaWin1252(texto);
    // A short write or a failed flush throws, and the text is not kept to try again.
    if (arquivo_.write(bytes) != bytes.size() || !arquivo_.flush())
        throw GErro(kErroCaminhoArquivo, kOrigemLog,
                    QStringLiteral("Não foi possível gravar ") + caminho_ + QStringLiteral(": ") +
                        arquivo_.errorString());
}

void LogCopia::Fecha() {
    arquivo_.close();
    if (aberto_) aberto_->Fecha();
}

void LogCopia::RemoveAnterior(const QString& caminho) {
    const auto recusa = [&](const QString& motivo) {
        throw GErro(kErroCaminhoArquivo, kOrigemLog,
                    QStringLiteral("Não foi possível apagar ") + caminho + QStringLiteral(": ") + motivo);
    };
    const QFileInfo info(caminho);
    // Looked at and taken away through its folder, never through a link at the name.
    const int pasta =
        ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (pasta < 0) {
        // A missing folder means there is no earlier log to remove.
        if (errno == ENOENT) return;
        recusa(MotivoDoSistema(errno));
    }
    const auto fecha = qScopeGuard([pasta] { ::close(pasta); });
    const QByteArray nome = QFile::encodeName(info.fileName());
    struct stat st {};
    // AT_SYMLINK_NOFOLLOW reads the entry itself, so a link is examined as a link and not as what
    // it leads to.
    if (::fstatat(pasta, nome.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        recusa(MotivoDoSistema(errno));
    }
    if (S_ISREG(st.st_mode)) {
        struct stat dePasta {};
        if (::fstat(pasta, &dePasta) != 0) recusa(MotivoDoSistema(errno));
        if (const std::optional<QString> dono = ArquivoDeOutraConta(dePasta, st)) recusa(*dono);
    } else if (!S_ISLNK(st.st_mode)) {
        // A pipe, a device, a folder: someone else's, not a log to take away.
        recusa(ArquivoComum::MotivoNaoComum());
    }
    // unlinkat with flag 0 removes the name only. A name already gone (ENOENT) counts as done.
    if (::unlinkat(pasta, nome.constData(), 0) != 0 && errno != ENOENT) recusa(MotivoDoSistema(errno));
}

} // namespace zorv
