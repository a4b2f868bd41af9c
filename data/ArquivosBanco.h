#pragma once
#include <QString>
#include <sys/types.h>

namespace zorv {

// File steps of creating and compacting a database file, each raising GErro on failure.

// True only when nothing at all (not even a dangling link) lies at the path.
bool ArquivoAusente(const QString& caminho);
// The "file:" URI of a path with the given open mode ("rw" opens an existing file only).
QString UriArquivo(const QString& caminho, const char* modo);
// Flushes a file, or a folder's entries, to the disk.
void SincronizaArquivo(const QString& caminho);
void SincronizaPasta(const QString& pasta);
// Gives the file a second name only when that name is free (never replaces an existing
// file), then drops the first name.
void PublicaArquivo(const QString& temporario, const QString& destino);
// Removes a file and the journal files SQLite keeps beside it; never raises.
void RemoveArquivoBanco(const QString& caminho) noexcept;

} // namespace zorv
