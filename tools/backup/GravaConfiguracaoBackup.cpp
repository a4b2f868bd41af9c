/*
 * Writes one backup job in a fixed order of steps: the path is written into ZORV.INI and read
 * back, then the job file is written, then the folder is checked and the refresh marker is
 * written. Each step's failure is reported with the file it concerns.
 */
#include "GravaConfiguracaoBackup.h"

#include <QDir>
#include <QFileInfo>

#include "Configuracoes.h"
#include "Contexto.h"

namespace zorv {

QString PastaServicoBackup(const QString& caminhoTarefa) {
    // For example, "/srv/bak/tarefa.ini" gives "/srv/bak/"; "tarefa.ini", which has no slash,
    // gives an empty string.
    const qsizetype barra = caminhoTarefa.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : caminhoTarefa.left(barra + 1);
}

ResultadoConfiguracaoBackup GravaConfiguracaoBackup(const QString& caminhoTarefa,
                                                    const TarefaBackup& tarefa) {
    using R = ResultadoConfiguracaoBackup;
    R r;
    // Compares the value read back with the trimmed path, so a value the INI stores differently
    // counts as a failed write.
    if (!GravaConfiguracao(config::ServicoBackup, caminhoTarefa) ||
        LeConfiguracao(config::ServicoBackup) != caminhoTarefa.trimmed()) {
        r.falha = R::Configuracao;
        r.arquivo = ctx().g_ini;
        return r;
    }
    // From here on, every step uses the path as ZORV.INI gives it back, not the argument.
    const QString caminho = LeConfiguracao(config::ServicoBackup);
    r.dirServico = PastaServicoBackup(caminho);
    r.arquivo = caminho;
    if (caminho.isEmpty() || QFileInfo(caminho).isDir() || !GravaTarefaBackup(caminho, tarefa)) {
        r.falha = R::Tarefa;
        return r;
    }
    if (r.dirServico.isEmpty() || !QDir(r.dirServico).exists()) {
        r.falha = R::PastaAusente;
        r.arquivo = r.dirServico;
        return r;
    }
    if (!GravaMarcadorRefresh(r.dirServico)) {
        r.falha = R::Marcador;
        r.arquivo = r.dirServico + NomeMarcadorRefresh();
    }
    return r;
}

} // namespace zorv
