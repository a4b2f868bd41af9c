#pragma once
#include <QString>

namespace zorv {

class ArquivoComum;

// Why the system refused a file, for the end of a sentence that names the file: the common
// causes (no room, no permission, a read-only file system, a name too long, a folder that is not
// there) in Portuguese, with the system's own text after it where that tells more (a quota); any
// other cause in the system's text. Every writer's message says its reason through it.
QString MotivoDoSistema(int numero);

// Why an ArquivoComum did not open its file, said the same way: its refusal's words (not a
// regular file, another account's), or the system's reason.
QString MotivoDaAbertura(const ArquivoComum& arquivo);

} // namespace zorv
