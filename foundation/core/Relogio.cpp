#include "Relogio.h"

namespace zorv {
namespace {

FonteRelogio& fonte() {
    static FonteRelogio f;
    return f;
}

} // namespace

QDateTime Agora() {
    const FonteRelogio& f = fonte();
    return f ? f() : QDateTime::currentDateTime();
}

QDate Hoje() {
    return Agora().date();
}

FonteRelogio DefineRelogio(FonteRelogio nova) {
    FonteRelogio anterior = std::move(fonte());
    fonte() = std::move(nova);
    return anterior;
}

} // namespace zorv
