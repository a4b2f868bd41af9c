/*
 * Runs a backup scheduler loop. Executa calls Passo, logs any exception, and waits between passes
 * until a stop is requested. Each pass first handles marker files in the service folder: an
 * immediate-backup request, and a refresh marker. It then acts only when more than a minute has
 * passed, the clock went back, or a refresh was asked for. On a new date, or on refresh, the day's
 * plan is rebuilt from the job files, and the next due entry runs. plano_ is kept sorted by minute
 * of the day, vgProximoBak_ is a 1-based index into it (0 means nothing is pending), and
 * executados_ keeps rebuilds from repeating entries already run that day.
 */
#include "AgendaBackup.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <cmath>

#include "ExecutaBackup.h"
#include "Ini.h"
#include "ModuloBackup.h"
#include "Monotonico.h"
#include "Numeros.h"
#include "Parada.h"
#include "Relogio.h"
#include "RotinasServico.h"
#include "TarefaBackup.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Times and dates as the system writes them (regional short date, "hh:mm:ss").
QString HoraTexto(const QTime& t) {
    return CStr(QVariant::fromValue(VbDate::DeHora(t)));
}
QString DataTexto(const QDate& d) {
    return CStr(QVariant::fromValue(VbDate::DeData(d)));
}
// Whole seconds since midnight, from 0 to 86399.
int SegundosDoDia() {
    return Agora().time().msecsSinceStartOfDay() / 1000;
}

// "hh:mm" of a 24-hour clock; anything else is no time.
QTime HoraDoItem(const QString& texto) {
    // Accepts "00:00" through "23:59" only. For example, "09:05" gives QTime(9, 5), while "9:05"
    // or "24:00" give an invalid time.
    static const QRegularExpression forma(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
    if (!forma.match(texto).hasMatch()) return QTime();
    return QTime(texto.left(2).toInt(), texto.right(2).toInt());
}

// A bare name of a regular job file directly in the service folder; anything else could make
// any INI file a job and copy any readable file into any writable folder.
bool PedidoAceito(const QString& nome) {
    // Rejects path separators and dot names before the file system is touched.
    if (nome.isEmpty() || nome.contains(QLatin1Char('/')) || nome.contains(QLatin1Char('\\'))) return false;
    if (nome == QLatin1String(".") || nome == QLatin1String("..") || !EhNomeArquivoTarefa(nome)) return false;
    const QFileInfo info(modulo().vgDirServico + nome);
    // isFile follows links, so links are refused separately.
    return info.isFile() && !info.isSymLink();
}

// Ten seconds on the monotonic source, running events meanwhile; a stop ends it at once.
void Espera10Segundos() {
    Parada& parada = Parada::Instancia();
    // The deadline is on the monotonic clock, so a wall-clock change does not shorten or stretch
    // the wait.
    const qint64 fim = MonotonicoMs() + 10000;
    while (!parada.Solicitada()) {
        const qint64 falta = fim - MonotonicoMs();
        if (falta <= 0) return;
        QEventLoop laco;
        // Connecting before the second Solicitada check means a stop that arrives in between
        // either quits the loop or is seen by the check.
        QObject::connect(&parada, &Parada::PedidoDeParada, &laco, &QEventLoop::quit);
        QTimer::singleShot(falta, &laco, &QEventLoop::quit);
        if (!parada.Solicitada()) laco.exec();
    }
}

void ReavaliaLog() {
    // This only ever turns logging on, once the log file exists; it never turns it off.
    if (!modulo().vgLogAtivo) modulo().vgLogAtivo = ArquivoPresente(modulo().vgArqLog);
}

} // namespace

// With no executa given, a job counts as done unless ExecutaBackup reports it was interrupted.
// With no espera given, each wait is 10 seconds.
AgendaBackup::AgendaBackup(Execucao executa, Espera espera)
    : executa_(executa ? std::move(executa)
                       : Execucao([](const QString& a, const QString& h, const QString& d) {
                             return !ExecutaBackup(a, h, d).interrompido;
                         })),
      espera_(espera ? std::move(espera) : Espera(Espera10Segundos)) {}

void AgendaBackup::Executa() {
    for (;;) {
        // Logging the exception and carrying on keeps one failed pass from ending the loop; a stop
        // is checked only after Passo and before the wait.
        try {
            Passo();
        } catch (const std::exception& e) {
            GravaLog(U("Erro no agendamento: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            GravaLog(U("Erro no agendamento."));
        }
        if (ParadaSolicitada()) return;
        espera_();
    }
}

void AgendaBackup::Passo() {
    const bool refresh = VerificaRefresh();
    // u is the number of seconds since the last acting pass. A pass acts when u is over 60, when
    // the clock went back more than 2 s (just after midnight, for example, 10 - 86395 = -86385),
    // or on refresh.
    const int u = SegundosDoDia() - marca_;
    if (!(u > 60 || u < -2 || refresh)) return;
    const QTime agora = Agora().time();
    GravaLog(QStringLiteral("Tempo atual: ") + QString::number(u) + QStringLiteral(" hora atual: ") +
             HoraTexto(agora));
    const QString anterior = dataPlano_;
    dataPlano_ = DataTexto(Hoje());
    GravaLog(QStringLiteral("Data: ") + dataPlano_ + QStringLiteral(" UltData: ") + anterior);
    // A refresh on the same date keeps executados_; a new date clears it inside RefazPlano.
    if (anterior != dataPlano_ || refresh) {
        GravaLog(QStringLiteral("Vamos fazer refresh..."));
        RefazPlano(anterior == dataPlano_);
    }
    // Only one entry can run per pass; since the plan is sorted, the next index is always the
    // earliest entry not yet run.
    if (vgProximoBak_ > 0) {
        GravaLog(QStringLiteral("Tem backup agendado, vgProximoBak: ") + QString::number(vgProximoBak_));
        const Entrada e = plano_.at(vgProximoBak_ - 1);
        const QTime hora = HoraDoItem(e.hora);
        if (Agora().time() >= hora) {
            GravaLog(U("Está na hora de backup... Hora atual: ") + HoraTexto(Agora().time()) +
                     QStringLiteral(" Hora agendada:") + HoraTexto(hora));
            // The key is recorded before the job runs, so a rebuild does not add the entry again
            // even if the run throws.
            executados_.insert(Chave(e));
            Roda(e.arquivo, e.hora, dataPlano_);
            ++vgProximoBak_;
            // Wraps to 0 past the end. For example, with 3 entries, finishing the third makes it
            // 4, which is over 3, so it becomes 0.
            if (vgProximoBak_ > plano_.size()) vgProximoBak_ = 0;
        }
    }
    // Set after any backup has run, so the next acting pass comes more than 60 s after that backup
    // ended.
    marca_ = SegundosDoDia();
}

void AgendaBackup::RefazPlano(bool mesmaData) {
    const QTime agora = Agora().time();
    // Entries that came due and wait behind a running job stay, whatever the minute now.
    QList<Entrada> pendentes;
    // Keeps entries from the next index on whose time has already come, so a rebuild does not drop
    // them.
    if (mesmaData && vgProximoBak_ > 0)
        for (int i = vgProximoBak_ - 1; i < plano_.size(); ++i)
            if (HoraDoItem(plano_[i].hora) <= agora) pendentes << plano_[i];
    if (!mesmaData) executados_.clear();

    plano_.clear();
    const QString dir = modulo().vgDirServico;
    const QString hoje = Maiusculas(NomeDiaSemana(dataPlano_).trimmed());
    // Hidden and system files are listed too, in name order.
    const QStringList nomes = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& nome : nomes) {
        if (!EhNomeArquivoTarefa(nome)) continue;
        const QString arquivo = dir + nome;
        GravaLog(QStringLiteral("Achou arquivo de backup: ") + nome);
        QString recusa;
        const TarefaBackup t = LeTarefaServico(arquivo, recusa);
        if (!recusa.isEmpty()) {
            GravaLog(U("Arquivo de configuração recusado: ") + recusa);
            continue;
        }
        // A job counts as disabled when its flag reads 0 or cannot be read as an integer.
        if (InteiroPerfil(t.backupHabilitado, 0) == 0) continue;
        for (const ItemAgenda& item : t.itens) {
            const QTime hora = HoraDoItem(item.hora);
            if (!hora.isValid()) {
                GravaLog(U("Item de agendamento inválido em ") + nome + QStringLiteral(": '") + item.Texto() +
                         QLatin1Char('\''));
                continue;
            }
            const QString periodo = Maiusculas(item.periodo);
            // The period must be today's weekday name in capitals, or "DIÁRIO".
            if (periodo != hoje && periodo != U("DIÁRIO")) continue;
            // An item stays in the plan until 59 s past its minute. For example, "10:00" is still
            // planned at 10:00:59 and dropped at 10:01:00.
            if (agora > hora.addSecs(59)) continue;
            const Entrada e{arquivo, item.hora};
            if (executados_.contains(Chave(e))) continue;
            plano_ << e;
            GravaLog(QStringLiteral("Adicionou backup: ") + arquivo + QStringLiteral(", ") + item.hora);
        }
    }
    for (const Entrada& e : pendentes) {
        bool ja = false;
        for (const Entrada& p : plano_)
            ja = ja || Chave(p) == Chave(e);
        if (!ja) plano_ << e;
    }
    // Sorts positions 1 to size, inclusive.
    if (!plano_.isEmpty()) OrdenaAgenda(plano_, 1, int(plano_.size()));
    vgProximoBak_ = plano_.isEmpty() ? 0 : 1;
}

void AgendaBackup::OrdenaAgenda(QList<Entrada>& plano, int lo, int hi) {
    // Positions are 1-based, and the key is each entry's minute of the day.
    auto Chave = [&](int i) { return MinutosDoDia(plano[i - 1].hora); };
    int i = lo;
    int j = hi;
    // The middle position rounds half to even: lo=1, hi=4 gives 2, and lo=2, hi=5 gives 4. Entries
    // with the same minute may change order.
    const int pivo = Chave(int(std::nearbyint((lo + hi) / 2.0))); // ties to even
    while (i <= j) {
        // The i<hi and j>lo bounds keep both scans inside the range.
        while (Chave(i) < pivo && i < hi)
            ++i;
        while (pivo < Chave(j) && j > lo)
            --j;
        if (i <= j) {
            std::swap(plano[i - 1], plano[j - 1]);
            ++i;
            --j;
        }
    }
    if (lo < j) OrdenaAgenda(plano, lo, j);
    if (i < hi) OrdenaAgenda(plano, i, hi);
}

bool AgendaBackup::VerificaRefresh() {
    bool refresh = false;
    const QString marcador = modulo().vgDirServico + NomeMarcadorRefresh();
    if (QFileInfo::exists(marcador)) {
        QFile::remove(marcador); // one that stays is seen again on the next pass
        refresh = true;
        ReavaliaLog();
    }
    // Immediate requests are handled on every pass, even when Passo returns early afterwards.
    if (VerificaBackupImediato())
        GravaLog(QStringLiteral("Backup imediato efetuado as: ") + HoraTexto(Agora().time()));
    return refresh;
}

bool AgendaBackup::VerificaBackupImediato() {
    const QString marcador = modulo().vgDirServico + NomeMarcadorImediato();
    if (!QFileInfo::exists(marcador)) return false;
    const QString nome = LePedidoImediato(marcador);
    // The marker is removed before the name is validated, so a refused request is not read again
    // on the next pass.
    QFile::remove(marcador);
    if (!PedidoAceito(nome)) {
        GravaLog(QStringLiteral("Pedido de backup imediato recusado: '") + nome + QLatin1Char('\''));
        return true;
    }
    ReavaliaLog();
    const QDateTime agora = Agora();
    GravaLog(QStringLiteral("Backup imediato solicitado... Hora atual: ") + HoraTexto(agora.time()));
    // An interrupted job was not effected: its log ends with the interruption.
    return Roda(modulo().vgDirServico + nome, HoraTexto(agora.time()), DataTexto(agora.date()));
}

bool AgendaBackup::Roda(const QString& arquivo, const QString& hora, const QString& data) {
    try {
        // A job that throws is logged and counts as not interrupted.
        return executa_(arquivo, hora, data);
    } catch (const std::exception& e) {
        GravaLog(QStringLiteral("Erro no backup de ") + arquivo + QStringLiteral(": ") +
                 QString::fromLocal8Bit(e.what()));
    } catch (...) {
        GravaLog(QStringLiteral("Erro no backup de ") + arquivo);
    }
    return true;
}

} // namespace zorv
