#pragma once
// A PostgreSQL server of the test's own, which the test may stop without disturbing the tests
// that share the suite's server: started by data/tests/pg_server.sh in a short folder of /tmp
// (a Unix socket's path holds at most 107 bytes, however long TMPDIR is), thrown away with the
// object. While it lives, ZORV_PG_SOCKET points at it, so the fixtures' databases are made there.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "PastaEmTmp.h"

namespace zorv::teste {

class ServidorPgPrivado {
public:
    ServidorPgPrivado() : antes_(qgetenv("ZORV_PG_SOCKET")) {
        if (!dir_.isValid()) {
            erro_ = QStringLiteral("sem pasta para o servidor em /tmp");
            return;
        }
        pasta_ = dir_.path();
        erro_ = Roteiro(QStringLiteral("start"));
        if (erro_.isEmpty()) qputenv("ZORV_PG_SOCKET", pasta_.toLocal8Bit());
    }
    ~ServidorPgPrivado() {
        Para();
        if (antes_.isNull())
            qunsetenv("ZORV_PG_SOCKET");
        else
            qputenv("ZORV_PG_SOCKET", antes_);
    }
    ServidorPgPrivado(const ServidorPgPrivado&) = delete;
    ServidorPgPrivado& operator=(const ServidorPgPrivado&) = delete;

    // Empty when the server runs; else why it did not start.
    const QString& Erro() const { return erro_; }

    // Stops the server at once, as a crash or a pulled cable would, and throws its data away.
    void Para() {
        if (pasta_.isEmpty() || parado_) return;
        Roteiro(QStringLiteral("stop"));
        parado_ = true;
    }

private:
    // What pg_server.sh said when it failed; empty when it did its work.
    QString Roteiro(const QString& acao) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"),
                {qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/data/tests/pg_server.sh"), acao,
                 pasta_});
        if (!p.waitForFinished(180000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("pg_server.sh ") + acao + QStringLiteral(" não terminou");
        }
        const QString saida = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : saida;
    }

    QByteArray antes_;
    PastaEmTmp dir_;
    QString pasta_;
    QString erro_;
    bool parado_ = false;
};

} // namespace zorv::teste
