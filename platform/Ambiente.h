#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// The home folder of the program: "--dir PATH" on the command line, else ZORV_HOME, else
// $XDG_DATA_HOME/zorv. Created when missing. Returned without a trailing separator.
QString DiretorioCasa(const QStringList& argumentos);

// The folder a backup service started with `argumentos` serves: its "--dir" (relative to
// `base`, its working folder), else `padrao` (its program's folder); cleaned as text, without a
// trailing separator. The service takes its folder so, and the settings window asks it so of a
// running one.
QString PastaDoServico(const QStringList& argumentos, const QString& padrao, const QString& base);

// Where a file shipped with the program is found: the home folder first, then
// ZORV_SHARE_DIR, then <prefix>/share/zorv beside the executable, then the executable's own
// folder (a run from the build tree). Empty when none holds it.
QString LocalizaArquivoInstalado(const QString& home, const QString& nome);
// The folders LocalizaArquivoInstalado looks in, in its order.
QStringList LugaresInstalacao(const QString& home);

// The computer name (the workstation), as the system reports it.
QString NomeComputador();

// Regional settings. The system locale gives them; tests pin them in-process.
enum class OrdemData { DMY, MDY, YMD };
QString SeparadorDecimalRegional();
OrdemData OrdemDataRegional();
void FixaRegional(const QString& separadorDecimal, OrdemData ordem);
void LiberaRegional();

} // namespace zorv
