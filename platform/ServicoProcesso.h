#pragma once
#include "ServicoSistema.h"

namespace zorv {

// The backup service as a plain background process, where no service manager runs: a record
// of the install and a pid file in one folder, SIGTERM to stop. Needs no root. A service
// started by hand for the folder (without an install) is found by the lock it holds there
// (TravaPastaServico): it reads as installed and running, and stops like an installed one.
class ServicoProcesso : public ControleServico {
public:
    explicit ServicoProcesso(QString pastaRegistro);

    int Instala(const DadosServico& dados) override;
    int Remove() override;
    int Inicia() override;
    int Para() override;
    bool Instalado() override;
    int Estado() override;

    QString ArquivoRegistro() const;
    QString ArquivoPid() const;

private:
    bool LeRegistro(DadosServico& dados) const;
    // The service folder's lock holder; else the pid recorded at the start, when that process
    // still runs and is the installed program.
    qint64 PidVivo(const DadosServico& dados) const;
    // The folder the service serves: the installed one, else the record's folder.
    QString PastaServico(const DadosServico& dados) const;

    QString pasta_;
};

} // namespace zorv
