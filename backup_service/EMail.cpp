#include "EMail.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <memory>

#include "Ambiente.h"
#include "CSocket.h"
#include "ModuloBackup.h"
#include "Parada.h"
#include "Relogio.h"

namespace zorv {
namespace {

QString g_mensagem;
int g_porta = 25;

QString DiaIngles(int diaDaSemana) {
    static const char* nomes[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(nomes[(diaDaSemana - 1) % 7]);
}

QString MesIngles(int mes) {
    static const char* nomes[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QString::fromLatin1(nomes[(mes - 1) % 12]);
}

// "+hhmm" or "-hhmm" of a moment's offset from UTC.
QString FusoRFC822(const QDateTime& momento) {
    const int segundos = momento.offsetFromUtc();
    const int minutos = (segundos < 0 ? -segundos : segundos) / 60;
    return QStringLiteral("%1%2%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

// The machine's name as the right side of a Message-Id and the HELO domain.
QString NomeMaquina() {
    QString nome;
    for (const QChar c : NomeComputador())
        if (c.isLetterOrNumber() && c.unicode() < 128) nome += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('.')) nome += c;
    return nome.isEmpty() ? QStringLiteral("localhost") : nome;
}

// A value written into a header line or a command: no line break may add another.
QString UmaLinha(QString s) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s.remove(QChar(0));
    return s;
}

} // namespace

void LimpaEMail() { g_mensagem.clear(); }

void AdicionaLinhaEMail(const QString& texto) {
    g_mensagem += texto;
    if (!texto.contains(QLatin1Char('\n'))) g_mensagem += QLatin1String("\r\n");
}

const QString& TextoEMail() { return g_mensagem; }

QString DataRFC822(const QDate& dia) {
    return QStringLiteral("%1, %2 %3 %4").arg(DiaIngles(dia.dayOfWeek())).arg(dia.day()).arg(MesIngles(dia.month())).arg(dia.year());
}

QString DataRFC822() { return DataRFC822(Hoje()); }

void AdicionaCabecalhoEMail(const QString& destinatario, const QString& assunto, const QString& remetente) {
    const QDateTime agora = Agora();
    AdicionaLinhaEMail(QStringLiteral("Message-Id: <%1.%2@%3>")
                           .arg(agora.toString(QStringLiteral("yyyyMMddhhmmss")))
                           .arg(QCoreApplication::applicationPid())
                           .arg(NomeMaquina()));
    AdicionaLinhaEMail(QStringLiteral("To: ") + UmaLinha(destinatario));
    AdicionaLinhaEMail(QStringLiteral("Subject: ") + UmaLinha(assunto));
    AdicionaLinhaEMail(QStringLiteral("From: ") + UmaLinha(remetente));
    AdicionaLinhaEMail(QStringLiteral("Date: ") + DataRFC822(agora.date()) + QLatin1Char(' ') +
                       agora.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + FusoRFC822(agora));
    AdicionaLinhaEMail(QStringLiteral("Mime-Version: 1.0"));
    AdicionaLinhaEMail(QStringLiteral("Content-Type: text/html; charset=\"windows-1252\""));
    AdicionaLinhaEMail(QStringLiteral("Content-Transfer-Encoding: 8bit"));
    AdicionaLinhaEMail(QString());
}

int DefinePortaSMTP(int porta) {
    const int anterior = g_porta;
    g_porta = porta;
    return anterior;
}

} // namespace zorv
