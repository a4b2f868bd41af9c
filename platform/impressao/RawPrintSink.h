#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

namespace zorv {

// Where a raw print job's bytes go: a printer queue (the printer's own language passes
// untouched) or a file. One job at a time; the bytes of a job reach the printer only when
// the job is finished, and a cancelled job leaves nothing behind.
class RawPrintSink {
public:
    virtual ~RawPrintSink() = default;
    // Opens the printer by name; false (with Erro()) when there is no such printer.
    virtual bool AbreImpressora(const QString& nome) = 0;
    // Starts a job; answers its number, 0 when it could not start.
    virtual int IniciaTrabalho(const QString& titulo) = 0;
    // Writes bytes of the open job; answers how many were taken (-1 on failure).
    virtual qint64 Escreve(const QByteArray& dados) = 0;
    // Ends the open job, handing it to the printer; false when the printer refused it.
    virtual bool TerminaTrabalho() = 0;
    // Deletes the open job with what was written.
    virtual void CancelaTrabalho() = 0;
    virtual bool TrabalhoAberto() const = 0;
    // The last failure in words.
    virtual QString Erro() const = 0;

    // A CUPS queue (CUPS_SERVER and the user's settings choose the server).
    static std::unique_ptr<RawPrintSink> Cups();
    // A file: each job is appended to it; a cancelled job, or one a write of which failed, is
    // cut off again when it ends (and a file it created goes away). Only a regular file standing
    // at the name itself takes a job (ArquivoComum): a link, a pipe or a device there is refused
    // at once, as is another account's file in a shared folder.
    static std::unique_ptr<RawPrintSink> Arquivo(const QString& caminho);
};

// The name of the default CUPS printer; empty when there is none (or no server).
QString ImpressoraPadraoCups();

} // namespace zorv
