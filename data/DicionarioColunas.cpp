/*
 * Keeps the one column dictionary as a function-local static, built on first call.
 */
#include "DicionarioColunas.h"

namespace zorv {

GColumns& DicionarioColunas() {
    static GColumns dicionario;
    return dicionario;
}

} // namespace zorv
