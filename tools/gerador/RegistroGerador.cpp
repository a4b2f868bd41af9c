/*
 * Registers the four report-generator wrappers as named routines in the form registry. Each lambda
 * reads its arguments by position from the list it is given, calls the wrapper and answers 0. A
 * missing position reads as an empty text or as zero, so a short list still reaches the wrapper
 * with defaults.
 */
#include "RegistroGerador.h"

#include "Quadrel.h"
#include "RegistroForms.h"

namespace zorv {

namespace {

QString Texto(const QVariantList& a, int i) {
    return i < a.size() ? a.at(i).toString() : QString();
}
int Numero(const QVariantList& a, int i) {
    return i < a.size() ? a.at(i).toInt() : 0;
}

} // namespace

void RegistraGeradorRelatorios() {
    RegistroForms& r = RegistroForms::Instancia();
    r.RegistraRotina(QStringLiteral("TR_ConfiguraBaseDados"), [](QWidget*, const QVariantList& a) {
        Quadrel::TR_ConfiguraBaseDados(Texto(a, 0), Numero(a, 1), Texto(a, 2));
        return 0;
    });
    r.RegistraRotina(QStringLiteral("TR_CadastraModulos"), [](QWidget*, const QVariantList& a) {
        Quadrel::TR_CadastraModulos(Texto(a, 0), Numero(a, 1), Texto(a, 2));
        return 0;
    });
    r.RegistraRotina(QStringLiteral("TR_AbreGerador"), [](QWidget*, const QVariantList& a) {
        Quadrel::TR_AbreGerador(Texto(a, 0), Texto(a, 1), Texto(a, 2), Numero(a, 3));
        return 0;
    });
    r.RegistraRotina(QStringLiteral("TR_ConfiguraModulos"), [](QWidget*, const QVariantList& a) {
        Quadrel::TR_ConfiguraModulos(Texto(a, 0), Texto(a, 1), Texto(a, 2));
        return 0;
    });
}

} // namespace zorv
