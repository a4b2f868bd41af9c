#pragma once
#include <QApplication>
#include <QSet>
#include <QString>

namespace zorv {

// The application object of the program's windows (and of the tests): an error that escapes an
// event handler (a paint, a timer, a click, a key) ends that event, never the program. It is
// logged and shown in the error window; one met inside a paint is shown once the paint is over,
// and shown only the first time it is met there (a paint repeats with every expose). An event
// that comes by itself (a timer, a paint, a posted call) and fails again at the same place while
// its error is on screen or just closed is only logged (ErroCapturado.h); a key or a click that
// fails is answered each time.
class AplicacaoZORV : public QApplication {
    Q_OBJECT
public:
    AplicacaoZORV(int& argc, char** argv);

    bool notify(QObject* receptor, QEvent* evento) override;

    // True while a paint is being delivered: no modal window may open now.
    static bool Pintando();

private:
    QSet<QString> errosDePintura_;
};

} // namespace zorv
