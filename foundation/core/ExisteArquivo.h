#pragma once
#include <QString>

namespace zorv {

// -1 when a file or folder matches the path (hidden ones and folders included; "*" and "?"
// in the last part match any name in that folder), 0 when nothing matches, 2 for an empty
// path or when the look-up itself fails (a name the system refuses, a folder it may not
// read). Never raises; callers treat only -1 as present.
int ExisteArquivo(const QString& caminho);

} // namespace zorv
