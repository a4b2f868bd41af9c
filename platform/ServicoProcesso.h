#pragma once
#include "ServicoSistema.h"

namespace zorv {

// The backup service as a plain background process, where no service manager runs: a record
// of the install and a pid file in one folder, SIGTERM to stop. Needs no root.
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
    // The pid recorded at the start, when that process still runs and is the installed program.
    qint64 PidVivo(const DadosServico& dados) const;

    QString pasta_;
};

} // namespace zorv
