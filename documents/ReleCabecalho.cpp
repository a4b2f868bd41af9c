/*
 * Defers one header redisplay per burst of requests, flagging the form through a dynamic property
 * until the queued call runs on the event loop.
 */
#include "ReleCabecalho.h"

#include <QMetaObject>

#include "ModeloCadastro.h"

namespace zorv {

namespace {

const char kPendente[] = "zorvReleCabecalho";

} // namespace

void ReleCabecalhoAposGrade(ModeloCadastro& form) {
    if (form.property(kPendente).toBool()) return;
    form.setProperty(kPendente, true);
    QMetaObject::invokeMethod(
        &form,
        [&form] {
            // Cleared first, so a later request queues a new call.
            form.setProperty(kPendente, false);
            if (form.vgSituacao() == SitVendo) form.Reposition(false, true);
        },
        Qt::QueuedConnection);
}

} // namespace zorv
