/*
 * Keeps the rights in force as one pointer it does not own; Atuais falls back to a static default
 * that grants nothing.
 */
#include "frmBrowseDireitos.h"

namespace zorv {

namespace {

const frmBrowseDireitos* g_direitos = nullptr;

} // namespace

void frmBrowseDireitos::Define(const frmBrowseDireitos* direitos) {
    g_direitos = direitos;
}

const frmBrowseDireitos& frmBrowseDireitos::Atuais() {
    static const frmBrowseDireitos nenhum;
    return g_direitos ? *g_direitos : nenhum;
}

} // namespace zorv
