/*
 * Sends a report e-mail through the program's SMTP client. Recipients, display names, attachments,
 * subject and text collect in lists, which stay until cleared. EnviaEMail builds a fresh client on
 * each call and joins every list with one delimiter. It then starts the send and waits in a local
 * event loop for the success or failure signal.
 */
#include "EnvioEmailSMTP.h"

#include <QEventLoop>

#include "clsEnviaEMail.h"

namespace zorv {

void EnvioEmailSMTP::IncluiDestinatario(const QString& endereco, const QString& nome, int tipo) {
    // Type 3 goes to Bcc without a name, 2 to Cc, and any other value to To. Names are stored
    // beside their addresses, so the joined lists line up by position.
    if (tipo == 3) {
        bcc_.append(endereco);
    } else if (tipo == 2) {
        cc_.append(endereco);
        ccNomes_.append(nome);
    } else {
        para_.append(endereco);
        paraNomes_.append(nome);
    }
}

void EnvioEmailSMTP::LimpaDestinatarios() {
    para_.clear();
    paraNomes_.clear();
    cc_.clear();
    ccNomes_.clear();
    bcc_.clear();
}

EnvioEmail::Resultado EnvioEmailSMTP::EnviaEMail() {
    erro_.clear();
    clsEnviaEMail cliente;
    // The lists travel as delimited texts; a character no address or path holds keeps them whole.
    const QString delimitador(QChar(0x1F));
    cliente.Delimiter(delimitador);
    cliente.SMTPHostValidation(0);
    cliente.SMTPHost(servidor_.host);
    cliente.SMTPPort(servidor_.porta);
    cliente.from(servidor_.remetente);
    cliente.FromDisplayName(servidor_.nomeRemetente);
    cliente.AdicionaAutoridades(servidor_.autoridades);
    // Authentication is switched on only when a user name is set.
    if (!servidor_.usuario.isEmpty()) {
        cliente.UseAuthentication(true);
        cliente.Username(servidor_.usuario);
        cliente.Password(servidor_.senha);
    }
    cliente.Recipient(para_.join(delimitador));
    cliente.RecipientDisplayName(paraNomes_.join(delimitador));
    cliente.CcRecipient(cc_.join(delimitador));
    cliente.CcDisplayName(ccNomes_.join(delimitador));
    cliente.BccRecipient(bcc_.join(delimitador));
    cliente.Attachment(anexos_.join(delimitador));
    cliente.Subject(assunto_);
    cliente.message(mensagem_);

    QEventLoop laco;
    bool enviado = false;
    QObject::connect(&cliente, &clsEnviaEMail::SendSuccesful, &laco, [&] {
        enviado = true;
        laco.quit();
    });
    QObject::connect(&cliente, &clsEnviaEMail::SendFailed, &laco, [&](const QString& explicacao) {
        erro_ = explicacao.trimmed();
        laco.quit();
    });
    cliente.send();
    // Waits only while the client is busy. A send that already ended inside send() has set enviado
    // or erro_, and no quit would end the loop.
    if (cliente.Ocupado()) laco.exec();
    if (enviado) return Resultado::Enviado;
    // A failure with no explanation still gets a text, so Erro is never empty after Falhou.
    if (erro_.isEmpty()) erro_ = QStringLiteral("A mensagem não foi enviada");
    return Resultado::Falhou;
}

} // namespace zorv
