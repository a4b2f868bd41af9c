#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace zorv {

// The service's scheduler: every pass looks for the marker files of the service folder; about
// once a minute, at once after a refresh marker and when the clock went back, it looks at the
// clock, rebuilds today's plan from the job files when the date changed or a marker asked,
// and starts at most one due job. Times of day come from the program clock (Agora()), so tests
// pin and move it; the wait between passes is injected too.
class AgendaBackup {
public:
    struct Entrada {
        QString arquivo; // the job file's full path
        QString hora;    // "hh:mm"
    };
    // Runs one job; false when a stop of the service cut it short.
    using Execucao = std::function<bool(const QString& arquivo, const QString& hora, const QString& data)>;
    using Espera = std::function<void()>;

    // By default a job is ExecutaBackup and the wait lasts 10 seconds or until a stop.
    explicit AgendaBackup(Execucao executa = {}, Espera espera = {});

    // Passes, each followed by the wait, until a stop is requested; the running job and the
    // rest of its pass end first. A failure of one job or one pass is logged and the loop goes on.
    void Executa();
    void Passo();

    bool VerificaRefresh();
    // True when an immediate request was taken (run, or refused), unless a stop cut its job short.
    bool VerificaBackupImediato();
    // Sorts entries lo..hi (counted from 1) by the minutes of their time.
    static void OrdenaAgenda(QList<Entrada>& plano, int lo, int hi);

    const QList<Entrada>& Plano() const { return plano_; }
    int ProximoBak() const { return vgProximoBak_; }

private:
    void RefazPlano(bool mesmaData);
    // False when a stop cut the job short.
    bool Roda(const QString& arquivo, const QString& hora, const QString& data);
    QString Chave(const Entrada& e) const { return e.arquivo + QLatin1Char('\n') + e.hora; }

    Execucao executa_;
    Espera espera_;
    QList<Entrada> plano_;
    int vgProximoBak_ = 0;
    QString dataPlano_;
    int marca_ = 0;
    // The items run on dataPlano_: a rebuild within their minute must not take them again.
    QSet<QString> executados_;
};

} // namespace zorv
