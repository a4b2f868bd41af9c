#pragma once
#include <QString>
#include <functional>
#include <memory>

namespace zorv {

// One way of getting a message out: handing it to the user's mail program, or sending it
// through the program's own SMTP client. Fill it, call EnviaEMail, read the outcome.
class EnvioEmail {
public:
    enum class Resultado {
        Enviado,            // the message left through the program's own client
        EntregueAoPrograma, // the user's mail program has it; whether it goes out is up to the user
        Falhou              // Erro() says why
    };

    virtual ~EnvioEmail() = default;

    virtual void IncluiAttach(const QString& caminho) = 0;
    // tipo: 1 main recipient, 2 copy, 3 blind copy.
    virtual void IncluiDestinatario(const QString& endereco, const QString& nome, int tipo) = 0;
    virtual void LimpaDestinatarios() = 0;
    virtual void LimpaAttachs() = 0;
    virtual void Assunto(const QString& texto) = 0;
    virtual void Mensagem(const QString& texto) = 0;
    virtual Resultado EnviaEMail() = 0;
    // Empty after a message went out or was handed over.
    virtual QString Erro() const = 0;
};

// The mail path the program uses; while none is set, messages go to the user's mail program.
using FabricaEnvioEmail = std::function<std::unique_ptr<EnvioEmail>()>;
inline FabricaEnvioEmail& FabricaEnvioEmailAtual() {
    static FabricaEnvioEmail fabrica;
    return fabrica;
}

} // namespace zorv
