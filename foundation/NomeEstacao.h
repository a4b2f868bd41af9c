#pragma once
#include <QString>
#include <functional>

namespace zorv {

// The workstation name, which prefixes every per-workstation section of ZORV.INI: the
// computer name (an unreadable one, or one of 50 characters or more, counts as empty), else
// the environment variable named by resource text 1137, else the name stored in the user's
// settings ("TRELMA", "ZORV", key "Estacao"), else what `pedeNome` answers (the settings
// dialog in its station mode; empty when cancelled). Empty when every source is.
QString NomeEstacao(const std::function<QString()>& pedeNome = {});

// Stores the name in the user's settings, where the next start finds it.
void GravaNomeEstacao(const QString& nome);

// Where the computer name comes from; tests put their own in place. Null restores the system's.
using FonteNomeComputador = std::function<QString()>;
void DefineFonteNomeComputador(FonteNomeComputador fonte);

} // namespace zorv
