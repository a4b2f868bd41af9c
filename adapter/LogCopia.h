#pragma once
#include <QFile>
#include <QString>
#include <functional>
#include <memory>

namespace zorv {

// The copy-error log: created at the first failure of a run (after `aoCriar`, which shows
// the message), a heading of four lines, then one fixed-width line per failure, in
// Windows-1252 with CR LF.
class LogCopia {
public:
    LogCopia(const QString& caminho, std::function<void()> aoCriar);
    ~LogCopia();

    // One line: record ordinal, source name, new table, error number, message. A log that
    // cannot be written raises GErro.
    void Registra(qint64 registro, const QString& origem, const QString& destino, long numero,
                  const QString& mensagem);
    bool Criado() const { return criado_; }
    const QString& Caminho() const { return caminho_; }
    void Fecha();

    // The four heading lines and one failure line, as they are written.
    static QString Cabecalho();
    static QString Linha(qint64 registro, const QString& origem, const QString& destino, long numero,
                         const QString& mensagem);

private:
    void Grava(const QString& texto);

    QString caminho_;
    std::function<void()> aoCriar_;
    std::unique_ptr<QFile> arquivo_;
    bool criado_ = false;
};

} // namespace zorv
