/*
 * Holds the one Contexto, built on the first call to ctx().
 */
#include "Contexto.h"

namespace zorv {

Contexto& ctx() {
    static Contexto c;
    return c;
}

} // namespace zorv
