#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "CabecalhoEMail.h"

namespace zorv {

// The text side of a message: lists, address checks, header words, the body's lines, the date
// and the boundary. Pure functions, shared by the SMTP client and its tests.

// A delimited text cut at each delimiter (case-insensitive): no item for a trailing delimiter,
// an empty item between two delimiters in a row, the whole text when the delimiter is empty.
QStringList Divide(const QString& texto, const QString& delimitador);
// A value headed for a header or a command line: CR, LF and NUL removed.
QString SemQuebras(const QString& texto);
// A list item as the setters keep it: trimmed, without CR, LF, NUL and TAB.
QString LimpaItem(const QString& texto);

// Two or more labels of letters, digits and hyphens ending in an alphabetic label of at least
// two letters, or a dotted IPv4 address.
bool DominioValido(const QString& dominio);
// One "@" with a valid domain after it.
bool EnderecoValido(const QString& endereco);

// The character set of a text file (ConjuntoCaracteresTexto), read in pieces.
QString ConjuntoCaracteresArquivo(const QString& caminho);

// The body as it is sent: each line break followed by "<br>", lines over 998 characters cut
// after their last blank (or at 998).
QString PreparaMensagem(const QString& texto);

// Doubles a "." that starts a line of the DATA stream, whatever way the stream is cut into
// writes.
class TransparenciaSMTP {
public:
    QByteArray Aplica(const QByteArray& bytes);

private:
    bool inicioLinha_ = true;
    bool depoisDeCR_ = false;
};

// "+hhmm" or "-hhmm", the offset of the moment from UTC (daylight time included).
QString TextoFusoHorario(const QDateTime& momento);
// "Tue, 3 Feb 2026 14:05:09 -0300"
QString TextoData(const QDateTime& momento);
QString Fronteira(const QDateTime& momento);
// The content type of a file by its name's extension; the default for a name without one or
// of an unknown kind.
QString GetContentType(const QString& arquivo, const QString& padrao);

} // namespace zorv
