#pragma once
#include <QList>
#include <QSslCertificate>
#include <QStringList>

#include "EnvioEmail.h"

namespace zorv {

// The mail path through the program's own SMTP client: EnviaEMail answers Enviado only after
// the server accepted the message. It waits for the outcome in a local event loop, as the
// error window expects an answer from one call.
class EnvioEmailSMTP : public EnvioEmail {
public:
    struct Servidor {
        QString host;
        int porta = 25;
        QString remetente;
        QString nomeRemetente;
        QString usuario; // authentication when not empty
        QString senha;
        QList<QSslCertificate> autoridades;
    };

    explicit EnvioEmailSMTP(Servidor servidor) : servidor_(std::move(servidor)) {}

    void IncluiAttach(const QString& caminho) override { anexos_.append(caminho); }
    void IncluiDestinatario(const QString& endereco, const QString& nome, int tipo) override;
    void LimpaDestinatarios() override;
    void LimpaAttachs() override { anexos_.clear(); }
    void Assunto(const QString& texto) override { assunto_ = texto; }
    void Mensagem(const QString& texto) override { mensagem_ = texto; }
    Resultado EnviaEMail() override;
    QString Erro() const override { return erro_; }

private:
    Servidor servidor_;
    QStringList para_, paraNomes_, cc_, ccNomes_, bcc_, anexos_;
    QString assunto_, mensagem_, erro_;
};

} // namespace zorv
