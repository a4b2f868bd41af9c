#include "GuardaModelosArquivo.h"

#include <QApplication>
#include <QFileSystemModel>
#include <QWidget>

#include "ProvedorIconesPorNome.h"

namespace zorv {

bool GuardaModelosArquivo::eventFilter(QObject* objeto, QEvent* evento) {
    // A window is polished as it is first shown, before its event loop lets a model list
    // anything.
    if (evento->type() == QEvent::Polish && objeto->isWidgetType() &&
        static_cast<QWidget*>(objeto)->isWindow())
        for (QFileSystemModel* modelo : objeto->findChildren<QFileSystemModel*>())
            ProvedorIconesPorNome::Protege(modelo);
    return false;
}

namespace {

void InstalaGuardaModelos() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->installEventFilter(new GuardaModelosArquivo(app));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstalaGuardaModelos)

} // namespace zorv
