#pragma once
#include <QString>

namespace zorv {

// Why the system refused a file, for the end of a sentence that names the file: the common
// causes (no room, no permission, a read-only file system, a name too long, a folder that is not
// there) in Portuguese, with the system's own text after it where that tells more (a quota); any
// other cause in the system's text. Every writer's message says its reason through it.
QString MotivoDoSistema(int numero);

} // namespace zorv
