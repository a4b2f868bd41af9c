#pragma once
// A PostgreSQL server of the test's own (data/tests/pg_server.sh), which the test may stop while
// the program works on it. Its Unix socket lives in a short folder under /tmp: a socket's path
// holds 107 bytes, whatever TMPDIR is.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <cstdlib>

namespace zorv::teste {

class ServidorPgProprio {
public:
    ServidorPgProprio() {
        QByteArray modelo("/tmp/zpgXXXXXX");
        if (!::mkdtemp(modelo.data())) {
            motivo_ = QStringLiteral("sem pasta para o servidor");
            return;
        }
        QString saida;
        if (!Script(QStringLiteral("start"), QString::fromLocal8Bit(modelo), &saida)) {
            motivo_ = QStringLiteral("o servidor PostgreSQL não iniciou: ") + saida;
            Script(QStringLiteral("stop"), QString::fromLocal8Bit(modelo));
            return;
        }
        socket_ = QString::fromLocal8Bit(modelo);
    }
    ~ServidorPgProprio() { Para(); }
    ServidorPgProprio(const ServidorPgProprio&) = delete;
    ServidorPgProprio& operator=(const ServidorPgProprio&) = delete;

    // The folder of its socket; empty when it did not start (Motivo says why) or was stopped.
    const QString& Socket() const { return socket_; }
    const QString& Motivo() const { return motivo_; }
    // Stops it at once, as a server that goes down (its connections are cut), and throws it away.
    void Para() {
        if (socket_.isEmpty()) return;
        Script(QStringLiteral("stop"), socket_);
        socket_.clear();
    }

private:
    static bool Script(const QString& acao, const QString& pasta, QString* saida = nullptr) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/data/tests/pg_server.sh"), acao,
                 pasta});
        const bool ok =
            p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (saida) *saida = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

    QString socket_;
    QString motivo_;
};

} // namespace zorv::teste
