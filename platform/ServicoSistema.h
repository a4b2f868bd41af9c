#pragma once
#include <QString>
#include <memory>

namespace zorv {

// Results and states of the service layer, in the numbers of the Windows control manager that
// the callers (the service's switches, the main program's backup dialog) already know.
enum ResultadoServico : int {
    SERVICO_OK = 0,
    ERRO_ACESSO_NEGADO = 5,
    ERRO_NOME_INVALIDO = 123,
    ERRO_SERVICO_JA_RODANDO = 1056,
    ERRO_CONTA_INVALIDA = 1057,
    ERRO_SERVICO_NAO_INSTALADO = 1060,
    // Something holds the service's folder, but it cannot be told to be the service: no stop is
    // sent to it.
    ERRO_DONO_DESCONHECIDO = 1061,
    ERRO_SERVICO_NAO_ATIVO = 1062,
    ERRO_SERVICO_FALHOU = 1066,
    ERRO_SERVICO_JA_INSTALADO = 1073,
};

enum EstadoDoServico : int {
    ESTADO_DESCONHECIDO = 0, // not installed, or the state cannot be read
    ESTADO_PARADO = 1,
    ESTADO_INICIANDO = 2,
    ESTADO_PARANDO = 3,
    ESTADO_RODANDO = 4,
};

// What an install registers: the installed program, the folder it serves (its "--dir") and
// the account it runs under.
struct DadosServico {
    QString programa;
    QString pastaServico;
    QString conta;
};

// The service switch: the service manager starts the program with it, a start by hand lacks it.
inline const QString& ChaveServico() {
    static const QString chave = QStringLiteral("--servico");
    return chave;
}

// Installs, removes, starts and stops the backup service and reads its state. Every call
// answers at once; start and stop do not wait for the service to reach its new state.
class ControleServico {
public:
    virtual ~ControleServico() = default;
    virtual int Instala(const DadosServico& dados) = 0;
    virtual int Remove() = 0;
    virtual int Inicia() = 0;
    virtual int Para() = 0;
    virtual bool Instalado() = 0;
    virtual int Estado() = 0;
};

// The layer this machine uses: systemd where it is the service manager, otherwise the plain
// process backend, which keeps its record in `pastaRegistro` and stops a service started by hand
// there (not installed) only when it runs `programaAvulso`. ZORV_SERVICO ("systemd" or
// "processo") forces the choice and ZORV_PASTA_UNIDADES replaces systemd's unit folder.
std::unique_ptr<ControleServico> ControleServicoPadrao(const QString& pastaRegistro,
                                                       const QString& programaAvulso = {});

// The account an install runs the service under when none is given: the user who asked for it
// through pkexec or sudo, else the one running this program. Empty when it cannot be told.
QString ContaSolicitante();

} // namespace zorv
