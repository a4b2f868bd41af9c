/*
 * Chooses the service controller and finds the name of the account that asked for a privileged
 * action.
 */
#include "ServicoSistema.h"

#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

#include "ServicoProcesso.h"
#include "ServicoSystemd.h"

namespace zorv {

std::unique_ptr<ControleServico> ControleServicoPadrao(const QString& pastaRegistro,
                                                       const QString& programaAvulso) {
    // ZORV_SERVICO overrides detection, and any value other than systemd picks the plain process;
    // when it is unset, a /run/systemd/system directory selects systemd.
    const QString escolha = qEnvironmentVariable("ZORV_SERVICO");
    const bool systemd = escolha.isEmpty() ? QFileInfo(QStringLiteral("/run/systemd/system")).isDir()
                                           : escolha == QLatin1String("systemd");
    if (!systemd) return std::make_unique<ServicoProcesso>(pastaRegistro, programaAvulso);
    const QString unidades = qEnvironmentVariable("ZORV_PASTA_UNIDADES");
    // ZORV_PASTA_UNIDADES, when set, gives the folder for units; otherwise the default
    // constructor's folder is used.
    if (unidades.isEmpty()) return std::make_unique<ServicoSystemd>();
    return std::make_unique<ServicoSystemd>(unidades);
}

QString ContaSolicitante() {
    bool ok = false;
    const uid_t pkexec = qEnvironmentVariable("PKEXEC_UID").toUInt(&ok);
    // A PKEXEC_UID that parses wins even when no account has that id, giving empty without trying
    // SUDO_USER; the real user id's name is the last resort.
    if (ok) {
        const passwd* pw = getpwuid(pkexec);
        return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
    }
    const QString sudo = qEnvironmentVariable("SUDO_USER");
    if (!sudo.isEmpty()) return sudo;
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

} // namespace zorv
