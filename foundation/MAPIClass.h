#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "EnvioEmail.h"

namespace zorv {

// Hands a message to the user's mail program through xdg-email, which opens its compose
// window with the subject, body, recipients and attachments filled in. Nothing is sent from
// here: the outcome is at best "handed to the mail program".
class MAPIClass : public EnvioEmail {
public:
    struct Destinatario {
        QString endereco;
        QString nome;
        int tipo = 1;
    };
    struct Anexo {
        QString caminho;
        QString nome; // the part after the last separator
    };

    MAPIClass() = default;

    void IncluiAttach(const QString& caminho) override;
    void IncluiDestinatario(const QString& endereco, const QString& nome, int tipo) override;
    void LimpaDestinatarios() override { destinatarios_.clear(); }
    void LimpaAttachs() override { anexos_.clear(); }
    void Assunto(const QString& texto) override { assunto_ = texto; }
    QString Assunto() const { return assunto_; }
    void Mensagem(const QString& texto) override { mensagem_ = texto; }
    QString Mensagem() const { return mensagem_; }
    const std::vector<Destinatario>& Destinatarios() const { return destinatarios_; }
    const std::vector<Anexo>& Anexos() const { return anexos_; }

    // Runs xdg-email (found on PATH) with an argument list. Failure numbers follow its exit
    // codes: 1 a bad argument (an address that is not one), 2 a missing attachment, 3 no
    // xdg-email or no mail program, 4 the mail program failed.
    Resultado EnviaEMail() override;
    QString Erro() const override { return erro_; }

    // The arguments EnviaEMail passes, for the messages that pass the checks.
    QStringList Argumentos() const;

private:
    void Falha(int numero, const QString& descricao);

    QString assunto_;
    QString mensagem_;
    std::vector<Destinatario> destinatarios_;
    std::vector<Anexo> anexos_;
    QString erro_;
};

} // namespace zorv
