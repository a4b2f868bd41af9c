/*
 * Holds the service's process-wide state in one function-local static and fills it from the
 * command line. IniciaModulo must run first, since GravaLog reads the log path and the on/off flag
 * it sets.
 */
#include "ModuloBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Ambiente.h"
#include "ArquivoAtomico.h"
#include "Relogio.h"
#include "TarefaBackup.h"
#include "Win1252.h"

namespace zorv {

ModuloBackup& modulo() {
    static ModuloBackup m;
    return m;
}

void IniciaModulo(const QStringList& argumentos) {
    ModuloBackup& m = modulo();
    QString dir = PastaDoServico(argumentos, QCoreApplication::applicationDirPath(), QDir::currentPath());
    // Every path below is this folder joined to a bare file name, so the folder must end in a
    // slash.
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    m.vgDirServico = dir;
    m.vgArqLog = dir + NomeArquivoLogServico();
    // Decided once, here: a log file created later in the run stays unwritten.
    m.vgLogAtivo = QFileInfo(m.vgArqLog).isFile();
    m.vgArqIni = dir + NomeArquivoContadores();
}

void GravaLog(const QString& mensagem) {
    const ModuloBackup& m = modulo();
    if (!m.vgLogAtivo) return;
    // Never through a link planted at the log's name.
    AnexaArquivo(
        m.vgArqLog,
        ParaWin1252(Agora().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" - ") + mensagem) + "\r\n",
        0666);
}

} // namespace zorv
