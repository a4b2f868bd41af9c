#pragma once
#include <QStringList>

#include "ServicoSistema.h"

namespace zorv {

// Who holds a service folder's lock, for the user to be told.
struct DonoDaTrava {
    qint64 pid = 0; // 0: nobody holds it, or its holder cannot be seen (another account's)
    QString programa;
    QStringList argumentos;
    bool arquivoProprio = true; // the lock file has no name outside the folder
};

// The backup service as a plain background process, where no service manager runs: a record
// of the install and a pid file in one folder, SIGTERM to stop. Needs no root. A service
// started by hand for the folder (without an install) is found by the lock it holds there
// (TravaPastaServico): it reads as installed and running, and stops like an installed one when
// it runs `programaAvulso`. A signal goes only to a process proven to be the service.
class ServicoProcesso : public ControleServico {
public:
    explicit ServicoProcesso(QString pastaRegistro, QString programaAvulso = {});

    int Instala(const DadosServico& dados) override;
    int Remove() override;
    int Inicia() override;
    int Para() override;
    bool Instalado() override;
    int Estado() override;

    QString ArquivoRegistro() const;
    QString ArquivoPid() const;
    static DonoDaTrava DonoDaPasta(const QString& pasta);

private:
    bool LeRegistro(DadosServico& dados) const;
    // The process proven to run this service: the holder of the service folder's lock as the
    // kernel lists it (never the lock file's text), when it runs the installed program (or,
    // without an install, `programaAvulso`), its "--dir" is this folder (the same directory,
    // whatever the spelling) and the lock file has no other name outside the folder; while
    // nobody holds the lock (a service just started), the pid recorded at the start when that
    // process runs the installed program for this folder. 0 otherwise.
    qint64 PidServico(const DadosServico& dados) const;
    // The folder the service serves: the installed one, else the record's folder.
    QString PastaServico(const DadosServico& dados) const;

    QString pasta_;
    QString programaAvulso_;
};

} // namespace zorv
