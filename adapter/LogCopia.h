#pragma once
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

namespace zorv {

class ArquivoComum;

// The copy-error log: made at the first failure of a run (then `aoCriar` shows the message), a
// heading of four lines, then one fixed-width line per failure, in Windows-1252 with CR LF.
// It lies beside the database, maybe in a folder other accounts write, and the name stands free
// from the run's start to its first failure: it is opened as every writer opens a file
// (ArquivoComum), never through a link, nothing but a regular file, never another account's
// file in a shared folder, and is held open to the run's end.
class LogCopia {
public:
    LogCopia(const QString& caminho, std::function<void()> aoCriar);
    ~LogCopia();
    LogCopia(const LogCopia&) = delete;
    LogCopia& operator=(const LogCopia&) = delete;

    // One line: record ordinal, source name, new table, error number, message. A log that
    // cannot be made or written raises GErro 75 with the reason; once refused, it stays so.
    void Registra(qint64 registro, const QString& origem, const QString& destino, long numero,
                  const QString& mensagem);
    bool Criado() const { return criado_; }
    const QString& Caminho() const { return caminho_; }
    void Fecha();

    // Takes away the log of an earlier run, at a run's start: the account's own regular file,
    // or a link (the link alone goes, never what it leads to). Anything else at the name, or
    // another account's file in a shared folder, stays and is refused: GErro 75 with the reason.
    static void RemoveAnterior(const QString& caminho);

    // The four heading lines and one failure line, as they are written.
    static QString Cabecalho();
    static QString Linha(qint64 registro, const QString& origem, const QString& destino, long numero,
                         const QString& mensagem);

private:
    void Cria();
    void Grava(const QString& texto);

    QString caminho_;
    std::function<void()> aoCriar_;
    std::unique_ptr<ArquivoComum> aberto_;
    QFile arquivo_; // over aberto_'s descriptor
    bool criado_ = false;
    QString recusa_;
};

} // namespace zorv
