#include "EMail.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>

#include "Ambiente.h"
#include "CSocket.h"
#include "CabecalhoEMail.h"
#include "ModuloBackup.h"
#include "Monotonico.h"
#include "Parada.h"
#include "Relogio.h"
#include "RespostaSMTP.h"
#include "Win1252.h"

namespace zorv {
namespace {

QString g_mensagem;
// Where AdicionaCabecalhoEMail put the value of Content-Transfer-Encoding ("8bit") and where
// the body after it starts in the buffer; -1 when the buffer holds no such header.
qsizetype g_valorCodificacao = -1;
qsizetype g_inicioCorpo = -1;
const QLatin1String kOitoBits("8bit");
int g_porta = 25;

// The connection of one sending and the replies read from it.
std::unique_ptr<CSocket> g_socket;
LeitorRespostaSMTP g_leitor;
QString g_codigo; // the last reply's code, empty when none came

constexpr qint64 ESPERA_CONEXAO_MS = 15000;
constexpr qint64 ESPERA_RESPOSTA_MS = 5000;
constexpr qint64 ESPERA_FECHAMENTO_MS = 2000;

// Lets events run until `pronto` holds, `ms` pass on the monotonic source, or, when watched, a
// stop of the service is requested. Socket events and the stop wake it at once; the short
// tick re-reads the monotonic source.
template <typename F> void Espera(qint64 ms, bool vigiaParada, F pronto) {
    const qint64 limite = MonotonicoMs() + ms;
    QEventLoop laco;
    QTimer tique;
    tique.setInterval(10);
    QObject::connect(&tique, &QTimer::timeout, &laco, &QEventLoop::quit);
    QObject::connect(g_socket.get(), &CSocket::EstadoAlterado, &laco, &QEventLoop::quit);
    QObject::connect(g_socket.get(), &CSocket::OnDataArrival, &laco, &QEventLoop::quit);
    if (vigiaParada)
        QObject::connect(&Parada::Instancia(), &Parada::PedidoDeParada, &laco, &QEventLoop::quit);
    tique.start();
    while (!pronto() && MonotonicoMs() < limite && !(vigiaParada && ParadaSolicitada()))
        laco.exec();
}

// The next whole reply after those already taken (the greeting is the first); its code, or
// empty when none comes within `ms`, the connection ends first or the server sends more than
// a reply may hold. What arrives is taken from the socket as it comes, and the reader keeps
// no more than a reply's bound of it.
QString ProximaResposta(qint64 ms = ESPERA_RESPOSTA_MS) {
    std::optional<RespostaSMTP> resposta;
    Espera(ms, false, [&resposta] {
        QByteArray bytes;
        g_socket->GetData(bytes);
        g_leitor.Acrescenta(bytes);
        resposta = g_leitor.Proxima();
        const int estado = g_socket->State();
        return resposta || g_leitor.Excedido() || estado == CSocket::sckClosed || estado == CSocket::sckError;
    });
    g_codigo = resposta ? QString::number(resposta->codigo) : QString();
    return g_codigo;
}

// One line of Windows-1252 bytes in quoted-printable (RFC 2045): no encoded line longer than
// 76 characters, a blank at the line's end encoded so that no reader drops it.
QString QuotedPrintable(const QByteArray& linha) {
    QString r;
    qsizetype coluna = 0;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const auto b = static_cast<unsigned char>(linha[i]);
        const bool branco = b == ' ' || b == '\t';
        const QString s = (b >= 33 && b <= 126 && b != '=') || (branco && i + 1 < linha.size())
                              ? QString(QLatin1Char(char(b)))
                              : QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        if (coluna + s.size() > 75) {
            r += QLatin1String("=\n");
            coluna = 0;
        }
        r += s;
        coluna += s.size();
    }
    return r;
}

// The DATA section as it goes out: every line end CR LF, a leading "." doubled, ending in
// CR LF so the final "." stands on its own line. A body after AdicionaCabecalhoEMail's header
// with a line longer than a server takes (998 bytes) goes in quoted-printable, and the header
// says so; otherwise its bytes go as they are.
QString SecaoDados(const QString& mensagem) {
    QString texto = mensagem;
    if (g_inicioCorpo >= 0 && g_inicioCorpo <= texto.size()) {
        QString corpo = texto.mid(g_inicioCorpo);
        corpo.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QStringList linhas = corpo.split(QLatin1Char('\n'));
        if (std::any_of(linhas.cbegin(), linhas.cend(), [](const QString& l) { return l.size() > 998; })) {
            for (QString& l : linhas)
                l = QuotedPrintable(ParaWin1252(l));
            texto = texto.left(g_inicioCorpo) + linhas.join(QLatin1Char('\n'));
            texto.replace(g_valorCodificacao, kOitoBits.size(), QStringLiteral("quoted-printable"));
        }
    }
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    QString saida;
    saida.reserve(texto.size() + texto.size() / 16 + 2);
    for (const QStringView linha : QStringView(texto).split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1Char('.'))) saida += QLatin1Char('.');
        saida += linha;
        saida += QLatin1String("\r\n");
    }
    return mensagem.isEmpty() ? QString() : saida;
}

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
        if (c.isLetterOrNumber() && c.unicode() < 128)
            nome += c;
        else if (c == QLatin1Char('-') || c == QLatin1Char('.'))
            nome += c;
    return nome.isEmpty() ? QStringLiteral("localhost") : nome;
}

// A value written into a header line or a command: no line break may add another.
QString UmaLinha(QString s) {
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    s.remove(QChar(0));
    return s;
}

// One header field, folded; the CR LF after it is written here, as the folded text may hold
// line breaks (after which AdicionaLinhaEMail adds none).
void AdicionaCampo(const QString& campo) {
    AdicionaLinhaEMail(DobraCabecalho(campo) + QLatin1String("\r\n"));
}

} // namespace

void LimpaEMail() {
    g_mensagem.clear();
    g_valorCodificacao = g_inicioCorpo = -1;
}

void AdicionaLinhaEMail(const QString& texto) {
    g_mensagem += texto;
    if (!texto.contains(QLatin1Char('\n'))) g_mensagem += QLatin1String("\r\n");
}

const QString& TextoEMail() {
    return g_mensagem;
}

QString DataRFC822(const QDate& dia) {
    return QStringLiteral("%1, %2 %3 %4")
        .arg(DiaIngles(dia.dayOfWeek()))
        .arg(dia.day())
        .arg(MesIngles(dia.month()))
        .arg(dia.year());
}

QString DataRFC822() {
    return DataRFC822(Hoje());
}

void AdicionaCabecalhoEMail(const QString& destinatario, const QString& assunto, const QString& remetente) {
    const QDateTime agora = Agora();
    AdicionaCampo(QStringLiteral("Message-Id: <%1.%2@%3>")
                      .arg(agora.toString(QStringLiteral("yyyyMMddhhmmss")))
                      .arg(QCoreApplication::applicationPid())
                      .arg(NomeMaquina()));
    AdicionaCampo(QStringLiteral("To: ") + UmaLinha(destinatario));
    // A header is ASCII: the subject's accents go as encoded words.
    AdicionaCampo(QStringLiteral("Subject: ") + CodificaCabecalho(UmaLinha(assunto), false));
    AdicionaCampo(QStringLiteral("From: ") + UmaLinha(remetente));
    AdicionaCampo(QStringLiteral("Date: ") + DataRFC822(agora.date()) + QLatin1Char(' ') +
                  agora.toString(QStringLiteral("hh:mm:ss")) + QLatin1Char(' ') + FusoRFC822(agora));
    AdicionaCampo(QStringLiteral("Mime-Version: 1.0"));
    AdicionaCampo(QStringLiteral("Content-Type: text/html; charset=\"windows-1252\""));
    // SecaoDados turns the value into quoted-printable when a line of the body (an extra
    // message, an error text) is longer than a server takes.
    const QString codificacao = QStringLiteral("Content-Transfer-Encoding: ");
    g_valorCodificacao = g_mensagem.size() + codificacao.size();
    AdicionaCampo(codificacao + kOitoBits);
    AdicionaLinhaEMail(QString());
    g_inicioCorpo = g_mensagem.size();
}

void EnviaTextoSMTP(const QString& texto) {
    if (!g_socket) return;
    g_socket->SendData(texto.contains(QLatin1Char('\n')) ? texto : texto + QLatin1String("\r\n"));
}

QString ComandoSMTP(const QString& comando, const QString& esperado) {
    g_codigo.clear();
    if (!g_socket) return QStringLiteral("01");
    g_socket->SendData(comando + QLatin1String("\r\n"));
    return ProximaResposta() == esperado ? QStringLiteral("00") : QStringLiteral("01");
}

QString EnviaEMail(const QString& servidor, const QString& remetente, const QString& destinatario,
                   const QString&) {
    g_socket = std::make_unique<CSocket>();
    g_leitor.Limpa();
    g_codigo.clear();
    g_socket->Connect(servidor, g_porta);
    Espera(ESPERA_CONEXAO_MS, true, [] {
        const int estado = g_socket->State();
        return estado == CSocket::sckConnected || estado == CSocket::sckError;
    });

    // A connection noticed together with a stop still sends the mail.
    QString passo =
        ParadaSolicitada() ? QStringLiteral("conexão (serviço parando)") : QStringLiteral("conexão");
    bool certo = g_socket->State() == CSocket::sckConnected;
    bool dadosEnviados = false;
    if (certo) {
        passo = QStringLiteral("saudação");
        certo = ProximaResposta() == QLatin1String("220");
    }
    const struct {
        const char* passo;
        QString comando;
        const char* esperado;
    } dialogo[] = {
        {"HELO", QStringLiteral("HELO ") + NomeMaquina(), "250"},
        {"MAIL FROM", QStringLiteral("MAIL FROM:<%1>").arg(UmaLinha(remetente)), "250"},
        {"RCPT TO", QStringLiteral("RCPT TO:<%1>").arg(UmaLinha(destinatario)), "250"},
        {"DATA", QStringLiteral("DATA"), "354"},
    };
    for (const auto& d : dialogo) {
        if (!certo) break;
        passo = QString::fromLatin1(d.passo);
        certo = ComandoSMTP(d.comando, QString::fromLatin1(d.esperado)) == QLatin1String("00");
    }
    if (certo) {
        EnviaTextoSMTP(SecaoDados(g_mensagem));
        passo = QStringLiteral("fim da mensagem");
        certo = ComandoSMTP(QStringLiteral("."), QStringLiteral("250")) == QLatin1String("00");
        dadosEnviados = true;
    }

    const QString resposta = g_codigo.isEmpty() ? QStringLiteral("nenhuma") : g_codigo;
    GravaLog((certo ? QStringLiteral("E-mail enviado pelo servidor %1: %2, resposta %3.")
                    : QStringLiteral("Erro ao enviar o e-mail pelo servidor %1: %2, resposta %3."))
                 .arg(servidor, passo, resposta));

    if (dadosEnviados) {
        // QUIT's reply ends the exchange: nothing the server sends after it is read, and the
        // connection goes with the socket below. A reply the server sent ahead is not it.
        g_leitor.Limpa();
        EnviaTextoSMTP(QStringLiteral("quit"));
        ProximaResposta(ESPERA_FECHAMENTO_MS);
    } else {
        // What the server still sends before it closes is read and dropped as it comes.
        g_socket->CloseSocket();
        Espera(ESPERA_FECHAMENTO_MS, false, [] {
            QByteArray descartados;
            g_socket->GetData(descartados);
            return g_socket->State() != CSocket::sckClosing;
        });
    }
    g_socket.reset();
    return certo ? QString() : ErroEnvioEMail();
}

int DefinePortaSMTP(int porta) {
    const int anterior = g_porta;
    g_porta = porta;
    return anterior;
}

} // namespace zorv
