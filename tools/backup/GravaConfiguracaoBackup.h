#pragma once
#include <QString>

#include "TarefaBackup.h"

namespace zorv {

// What an apply of the backup settings did: the step that failed (none when all went through)
// and the file that step was writing.
struct ResultadoConfiguracaoBackup {
    enum Passo {
        Nenhum,       // everything written, the refresh marker left for the service
        Configuracao, // ZORV.INI could not be written or did not read back the path
        Tarefa,       // the job file could not be written
        PastaAusente, // the service folder does not exist
        Marcador,     // the refresh marker could not be written
    };
    Passo falha = Nenhum;
    QString arquivo;    // the file of the failed step
    QString dirServico; // the job file's folder, with a trailing "/"
    bool Ok() const { return falha == Nenhum; }
};

// The service folder of a job file path: the path up to and including its last "/" (empty
// when it has none).
QString PastaServicoBackup(const QString& caminhoTarefa);

// Applies one job: ZORV.INI's "Serviço de backup" written and read back, the job file written
// at that path, then the refresh marker in its folder. It stops at the first failed step, so
// the service is never told of a job that was not written.
ResultadoConfiguracaoBackup GravaConfiguracaoBackup(const QString& caminhoTarefa, const TarefaBackup& tarefa);

} // namespace zorv
