#pragma once
#include <QDate>
#include <QString>

namespace zorv {

// The service's notification mail: one message buffer for the process, sent to one recipient
// through a plain SMTP dialogue (no authentication, no TLS) on port 25.

// The error text EnviaEMail answers; an empty text means the server accepted the message.
inline QString ErroEnvioEMail() {
    return QStringLiteral("Ocorreu um erro ao enviar o e-mail");
}

void LimpaEMail();
// Appends the text, and CR LF after it unless the text already holds a line feed.
void AdicionaLinhaEMail(const QString& texto);
const QString& TextoEMail();
// "Sun, 5 Jan 2025": English day and month names, the day without a leading zero.
QString DataRFC822(const QDate& dia);
QString DataRFC822();
// The message's header lines, each folded, and the empty line that ends them, all of one
// moment: the Message-Id, To, Subject, From, Date with the local offset, and the MIME lines
// for an HTML body of Windows-1252 bytes. The lines added after them are that body: sent as
// they are (8bit), or in quoted-printable when one is longer than a server takes.
void AdicionaCabecalhoEMail(const QString& destinatario, const QString& assunto, const QString& remetente);

// Sends the text on the open connection, with CR LF after it unless it holds a line feed.
void EnviaTextoSMTP(const QString& texto);
// Sends the command and CR LF and waits up to 5 seconds for the server's next reply: "00" when
// its code is `esperado`, "01" otherwise.
QString ComandoSMTP(const QString& comando, const QString& esperado);

// Sends the buffer: empty when the server accepted the message, else ErroEnvioEMail(). The
// connection wait ends early on a stop request of the service; the outcome goes to the log.
// After the message, QUIT's reply is awaited and the connection dropped; nothing a server
// sends is held beyond a reply's bound.
QString EnviaEMail(const QString& servidor, const QString& remetente, const QString& destinatario,
                   const QString& assunto);

// Tests only: the server's port (the service always uses 25). Returns the previous one.
int DefinePortaSMTP(int porta);

} // namespace zorv
