#pragma once
// What the program writes to its log (warnings, caught errors) while the object lives, a line
// each; the log's previous handler comes back when it goes.
#include <QStringList>
#include <QtGlobal>

namespace zorv::teste {

class RegistroCapturado {
public:
    RegistroCapturado() {
        Linhas().clear();
        anterior_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& texto) { Linhas() << texto; });
    }
    ~RegistroCapturado() { qInstallMessageHandler(anterior_); }
    RegistroCapturado(const RegistroCapturado&) = delete;
    RegistroCapturado& operator=(const RegistroCapturado&) = delete;

    static QStringList& Linhas() {
        static QStringList linhas;
        return linhas;
    }

private:
    QtMessageHandler anterior_ = nullptr;
};

} // namespace zorv::teste
