#pragma once
#include <QApplication>
#include <QSet>
#include <QString>

#include "MarcaDoAto.h"

namespace zorv {

// The application object of the program's windows (and of the tests): an error that escapes an
// event handler (a paint, a timer, a click, a key) ends that event, never the program. It is
// logged and shown in the error window; one met inside a paint is shown once the paint is over,
// and shown only the first time it is met there (a paint repeats with every expose). An event
// that comes by itself (a timer, a paint, a call no act posted) and fails again at the same place
// with the same error while that error is on screen or just closed is only logged
// (ErroCapturado.h); another error is shown. A key or a click that fails is answered each time,
// and so is the work it started, sent or posted (MarcaDoAto).
class AplicacaoZORV : public QApplication {
    Q_OBJECT
public:
    AplicacaoZORV(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;

    // True while a paint is being delivered: no modal window may open now.
    static bool Pintando();

private:
    QSet<QString> errosDePintura_;
    MarcaDoAto marca_;
};

} // namespace zorv
