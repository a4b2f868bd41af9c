#pragma once
// Waits that pass at once, counted, and the other workstation: zorv_estacao_teste over the
// same database in a process of its own (its commands in testsupport/EstacaoTeste.cpp).
#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <functional>

#include "Janelas.h"
#include "RecordsetTeste.h"

namespace zorv::teste {

// `aoEsperar` runs inside each wait (with its number).
class RelogioContado : public RelogioEspera {
public:
    qint64 Milissegundos() override { return agora_; }
    void Aguarda(qint64 ms, bool comEventos) override {
        agora_ += ms;
        ++esperas;
        if (comEventos) QCoreApplication::processEvents();
        if (aoEsperar) aoEsperar(esperas);
    }
    int esperas = 0;
    std::function<void(int)> aoEsperar;

private:
    qint64 agora_ = 0;
};

class SegundaEstacao {
public:
    SegundaEstacao(Motor motor, const QString& casa, const QString& banco) {
        processo.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/zorv_estacao_teste"),
            {motor == Motor::SQLite ? QStringLiteral("sqlite") : QStringLiteral("pg"), casa, banco});
        processo.waitForStarted();
    }
    ~SegundaEstacao() {
        if (processo.state() == QProcess::NotRunning) return;
        processo.write("fim\n");
        if (!processo.waitForFinished(10000)) processo.kill();
        processo.waitForFinished();
    }
    // One command (its fields) and the answer's line.
    QString Manda(const QStringList& campos, int msEspera = 120000) {
        processo.write((campos.join(u'\t') + u'\n').toUtf8());
        while (!processo.canReadLine())
            if (!processo.waitForReadyRead(msEspera))
                return QStringLiteral("sem resposta: ") + processo.readAllStandardError();
        return QString::fromUtf8(processo.readLine()).trimmed();
    }
    QProcess processo;
};

} // namespace zorv::teste
