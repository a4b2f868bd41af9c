#pragma once
// One filter of a kind watching every event of the application.
#include <QApplication>
#include <QPointer>

namespace zorv {

// Installs a `Filtro` (a QObject made with its parent) on the application the first time it is
// called while there is one; later calls do nothing. The application owns it.
template <typename Filtro> void InstalaNaAplicacao() {
    static QPointer<Filtro> filtro;
    if (filtro || !qApp) return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace zorv
