/*
 * Keeps a replaceable clock function in a function-local static. Agora calls it when it is set and
 * the system clock otherwise, and Hoje takes the date of Agora.
 */
#include "Relogio.h"

namespace zorv {
namespace {

FonteRelogio& fonteRelogio() {
    static FonteRelogio f;
    return f;
}

} // namespace

QDateTime Agora() {
    const FonteRelogio& f = fonteRelogio();
    return f ? f() : QDateTime::currentDateTime();
}

QDate Hoje() {
    return Agora().date();
}

FonteRelogio DefineRelogio(FonteRelogio nova) {
    FonteRelogio anterior = std::move(fonteRelogio());
    fonteRelogio() = std::move(nova);
    return anterior;
}

} // namespace zorv
