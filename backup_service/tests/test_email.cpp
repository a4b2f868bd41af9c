/*
 * Tests the e-mail sender against local SMTP servers. These are a scripted in-process server whose
 * replies each test sets per command, a port that never answers, and a Python server that floods
 * after QUIT. A fixture starts the module with a temporary directory, points the SMTP port at the
 * scripted server and fills the message buffer. Each test then sends and checks the commands, the
 * DATA bytes, the returned error text and the log. A fake monotonic clock lets the waits pass in a
 * fraction of real time, and a peak-memory probe bounds what a flood can cost.
 */
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "EMail.h"
#include "EsperaTeste.h"
#include "ModuloBackup.h"
#include "Monotonico.h"
#include "Parada.h"
#include "PortaSemResposta.h"
#include "PythonDebian.h"
#include "RelogioFixo.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// A scripted SMTP server on 127.0.0.2: it sends its greeting, answers each command line by its
// verb from a table (an empty answer: none), keeps the commands and the raw DATA bytes.
class ServidorRoteiro {
public:
    ServidorRoteiro() {
        EXPECT_TRUE(servidor_.listen(QHostAddress("127.0.0.2")));
        // The greeting is written as soon as the connection arrives, before any command is read.
        QObject::connect(&servidor_, &QTcpServer::newConnection, [this] {
            cliente_ = servidor_.nextPendingConnection();
            QObject::connect(cliente_, &QTcpSocket::readyRead, [this] { Le(); });
            // Reads once more on disconnect so that bytes arriving with the close are parsed
            // before fechado is set.
            QObject::connect(cliente_, &QTcpSocket::disconnected, [this] {
                Le();
                fechado = true;
            });
            cliente_->write(saudacao);
        });
    }
    int Porta() const { return servidor_.serverPort(); }

    // A test scripts the server by changing saudacao or an entry of respostas before sending. The
    // DATA entry must start with 354 for the body to be collected.
    QByteArray saudacao = "220 roteiro ESMTP\r\n";
    QMap<QByteArray, QByteArray> respostas{{"HELO", "250 roteiro"},       {"MAIL", "250 2.1.0 Ok"},
                                           {"RCPT", "250 2.1.5 Ok"},      {"DATA", "354 fim com ."},
                                           {".", "250 2.0.0 Ok: queued"}, {"QUIT", "221 2.0.0 Bye"}};
    QList<QByteArray> comandos;
    QByteArray dados;
    bool fechado = false; // the client closed: everything it sent has been read

private:
    void Responde(const QByteArray& verbo) {
        // A verb missing from the table also yields an empty answer, so it goes unanswered.
        const QByteArray r = respostas.value(verbo);
        if (!r.isEmpty()) cliente_->write(r + "\r\n");
    }
    void Le() {
        pendente_ += cliente_->readAll();
        for (;;) {
            if (emDados_) {
                // In data mode the body ends at CRLF.CRLF, and dados keeps the CRLF before the
                // dot. For "abc\r\n.\r\nquit\r\n", fim is 3, dados becomes "abc\r\n" and
                // "quit\r\n" remains for the next pass.
                const int fim = pendente_.indexOf("\r\n.\r\n");
                if (fim < 0) return;
                dados = pendente_.left(fim + 2);
                pendente_.remove(0, fim + 5);
                emDados_ = false;
                Responde(".");
                continue;
            }
            const int fim = pendente_.indexOf("\r\n");
            // Without a whole line, the bytes wait in pendente_ for the next read.
            if (fim < 0) return;
            const QByteArray linha = pendente_.left(fim);
            pendente_.remove(0, fim + 2);
            comandos << linha;
            // The verb is the first word, cut at a colon and upper-cased: "MAIL FROM:<a>" gives
            // MAIL and "quit" gives QUIT.
            const QByteArray verbo = linha.split(' ').first().split(':').first().toUpper();
            Responde(verbo);
            if (verbo == "DATA" && respostas.value("DATA").startsWith("354")) emDados_ = true;
        }
    }

    QTcpServer servidor_;
    QTcpSocket* cliente_ = nullptr;
    QByteArray pendente_;
    bool emDados_ = false;
};

// The monotonic source held by the test: it moves `passo` ms at every 10-ms tick, or never.
class TempoFalso {
public:
    explicit TempoFalso(qint64 passo) {
        // Installs a source that returns agora and keeps the one it replaces. The destructor puts
        // that one back for later tests.
        anterior_ = DefineFonteMonotonica([this] { return agora; });
        QObject::connect(&tique_, &QTimer::timeout, [this, passo] { agora += passo; });
        // With passo 0 no timer runs and the clock stands still, so a wait on it can only end by
        // other means. With 500, 5000 fake ms pass in about 100 real ms.
        if (passo) tique_.start(10);
    }
    ~TempoFalso() { DefineFonteMonotonica(std::move(anterior_)); }
    qint64 agora = 0;

private:
    QTimer tique_;
    FonteMonotonica anterior_;
};

// A server in Python that takes the message and then, asked to QUIT, sends without end and
// never reads again, so that closing our sending side does not stop it: "221 Bye" and then
// bytes without a line end ("resposta"), the bytes alone ("semfim"), or continuation lines
// that never finish a reply ("continuacao"). It stops when the connection goes, or after
// some 260 MB.
class ServidorInundacao {
public:
    explicit ServidorInundacao(const QString& modo) {
        processo_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        processo_.start(teste::PythonDoDebian(), {"-c", kServidor, modo});
        // The script prints its port first. porta_ stays 0 if nothing arrives within 30 s, which
        // the test rejects.
        if (processo_.waitForReadyRead(30000)) porta_ = processo_.readLine().trimmed().toInt();
    }
    ~ServidorInundacao() {
        // Ends the script even if it is still flooding or waiting for a connection.
        processo_.kill();
        processo_.waitForFinished();
    }
    int Porta() const { return porta_; }

private:
    static constexpr const char* kServidor = R"(
import socket, sys
modo = sys.argv[1]
s = socket.socket()
s.bind(('127.0.0.1', 0))
s.listen(1)
print(s.getsockname()[1], flush=True)
c, _ = s.accept()
f = c.makefile('rb')
c.sendall(b'220 inundacao\r\n')
dados = False
while True:
    linha = f.readline()
    if not linha:
        sys.exit(0)
    if dados:
        if linha == b'.\r\n':
            dados = False
            c.sendall(b'250 ok\r\n')
        continue
    verbo = linha.split()[0].upper() if linha.split() else b''
    if verbo == b'QUIT':
        break
    dados = verbo == b'DATA'
    c.sendall(b'354 fim com .\r\n' if dados else b'250 ok\r\n')
if modo == 'resposta':
    c.sendall(b'221 Bye\r\n')
pedaco = (b'221-' + b'x' * 60 + b'\r\n') * 1000 if modo == 'continuacao' else b'x' * 65536
try:
    for _ in range(4000):
        c.sendall(pedaco)
except OSError:
    pass
)";
    QProcess processo_;
    int porta_ = 0;
};

// The process's resident-memory peak in KiB, and the peak brought down to what it holds now.
qint64 PicoMemoriaKb() {
    // Reads the VmHWM line of /proc/self/status, in KiB, or returns -1 if the file or the line is
    // missing.
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}
bool ZeraPicoMemoria() {
    // Writing "5" to clear_refs resets the peak resident size to the current one, so a later peak
    // measures only what follows. Returns true only if the single byte was written.
    QFile f("/proc/self/clear_refs");
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

class EMailRoteiro : public ::testing::Test {
protected:
    void SetUp() override {
        // Creating the log empty before the module starts gives each test a fresh log to read.
        QFile(svc_.filePath("Quorvel.Log")).open(QIODevice::WriteOnly);
        IniciaModulo({"quorvel", "--dir", svc_.path()});
        // Keeps the previous SMTP port so TearDown can restore it for other tests.
        portaAntes_ = DefinePortaSMTP(srv.Porta());
        LimpaEMail();
        AdicionaLinhaEMail("Subject: teste");
        AdicionaLinhaEMail("");
        // The body mixes a bare LF, a CRLF and lines starting with dots, to exercise line-end
        // conversion and dot-stuffing.
        AdicionaLinhaEMail("<p>Relatório</p>\n.oculta\n..dois\r\nfim");
    }
    void TearDown() override { DefinePortaSMTP(portaAntes_); }
    QString Envia() { return EnviaEMail("127.0.0.2", "quorvel@oficina.example", "dono@oficina.example", ""); }
    QString Log() {
        QFile f(svc_.filePath("Quorvel.Log"));
        f.open(QIODevice::ReadOnly);
        // The log is stored in Windows-1252 and decoded for comparison.
        return DeWin1252(f.readAll());
    }

    ServidorRoteiro srv;
    QTemporaryDir svc_;
    int portaAntes_ = 25;
};

} // namespace

TEST_F(EMailRoteiro, GreetingAndHeloReplyInOnePacketAndTheDataSectionAsSent) {
    // The HELO reply comes in the greeting's packet and HELO itself goes unanswered. The sender
    // must therefore take the second line as HELO's reply rather than wait for another.
    srv.saudacao = "220 roteiro\r\n250 roteiro\r\n";
    srv.respostas["HELO"] = "";
    EXPECT_EQ(Envia(), "");
    ASSERT_TRUE(teste::Ate([&] { return srv.fechado; }, 5000));
    ASSERT_EQ(srv.comandos.size(), 5);
    EXPECT_TRUE(srv.comandos[0].startsWith("HELO ") && srv.comandos[0].size() > 5);
    // The sender writes quit in lower case; the server upper-cases verbs before looking them up.
    EXPECT_EQ(srv.comandos.mid(1), QList<QByteArray>({"MAIL FROM:<quorvel@oficina.example>",
                                                      "RCPT TO:<dono@oficina.example>", "DATA", "quit"}));
    // Each LF becomes CRLF, each line starting with a dot gains one more dot, and a CRLF is added
    // before the terminator.
    EXPECT_EQ(srv.dados, "Subject: teste\r\n\r\n" + ParaWin1252("<p>Relatório</p>") +
                             "\r\n..oculta\r\n...dois\r\nfim\r\n");
    EXPECT_TRUE(Log().contains("127.0.0.2")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("250")) << Log().toStdString();
}

TEST_F(EMailRoteiro, RefusedRecipientEndsWithoutDataOrQuit) {
    srv.respostas["RCPT"] = "550 5.1.1 dono@oficina.example: usuario desconhecido";
    EXPECT_EQ(Envia(), ErroEnvioEMail());
    ASSERT_TRUE(teste::Ate([&] { return srv.fechado; }, 5000));
    // After the refused RCPT the sender stops at HELO, MAIL and RCPT, and closes without DATA or
    // quit.
    EXPECT_EQ(srv.comandos.size(), 3);
    EXPECT_EQ(srv.comandos.last(), "RCPT TO:<dono@oficina.example>");
    EXPECT_TRUE(Log().contains("RCPT TO")) << Log().toStdString();
    EXPECT_TRUE(Log().contains("550")) << Log().toStdString();
}

TEST_F(EMailRoteiro, RefusalHoldingTheDigits250IsNoSuccess) {
    for (const QByteArray& recusa :
         {QByteArray("550 5.7.1 remetente 250 recusado"), QByteArray("550-250 Ok\r\n550 recusado")}) {
        // The reply code must be read at the start of the final line. A 250 later in the text or
        // in a continuation line must not count, so only HELO and MAIL are sent.
        ServidorRoteiro s;
        s.respostas["MAIL"] = recusa;
        // TearDown restores the port saved in SetUp, so switching it here for each case is undone
        // afterwards.
        DefinePortaSMTP(s.Porta());
        EXPECT_EQ(Envia(), ErroEnvioEMail()) << recusa.toStdString();
        ASSERT_TRUE(teste::Ate([&] { return s.fechado; }, 5000));
        EXPECT_EQ(s.comandos.size(), 2);
    }
}

TEST_F(EMailRoteiro, RefusedMessageIsAnErrorAndLogged) {
    srv.respostas["."] = "554 5.6.0 mensagem recusada";
    EXPECT_EQ(Envia(), ErroEnvioEMail());
    // The refusal comes after the body, which the server has already collected.
    EXPECT_FALSE(srv.dados.isEmpty());
    const QString log = Log();
    EXPECT_TRUE(log.contains("127.0.0.2") && log.contains("554")) << log.toStdString();
}

TEST_F(EMailRoteiro, SilentServerGivesTheErrorAfterTheReplyWait) {
    srv.saudacao.clear();
    // No greeting is sent, and the clock moves 500 ms per tick. Reaching the error shows the reply
    // wait runs on the monotonic source and lasts at least 5000 ms of it.
    TempoFalso tempo(500);
    EXPECT_EQ(Envia(), ErroEnvioEMail());
    EXPECT_GE(tempo.agora, 5000);
    EXPECT_TRUE(srv.comandos.isEmpty());
    EXPECT_TRUE(Log().contains("saudação, resposta nenhuma")) << Log().toStdString();
}

TEST_F(EMailRoteiro, UnansweredConnectionGivesTheErrorAfterTheConnectionWait) {
    PortaSemResposta porta;
    DefinePortaSMTP(porta.Porta());
    TempoFalso tempo(500);
    EXPECT_EQ(EnviaEMail("127.0.0.1", "a@b.example", "c@d.example", ""), ErroEnvioEMail());
    // The connection wait lasts at least 15000 ms of the fake clock.
    EXPECT_GE(tempo.agora, 15000);
    EXPECT_TRUE(Log().contains("127.0.0.1: conexão, resposta nenhuma")) << Log().toStdString();
}

TEST_F(EMailRoteiro, StopSignalDuringTheConnectionWaitEndsItAtOnce) {
    PortaSemResposta porta;
    DefinePortaSMTP(porta.Porta());
    // The clock is frozen, so only the stop signal can end the connection wait.
    TempoFalso parado(0);
    Parada::Instancia().InstalaSinais();
    // SIGTERM is raised 100 real ms into the wait, through the handlers just installed. Their
    // state is cleared at the end for later tests.
    QTimer::singleShot(100, [] { ::raise(SIGTERM); });
    EXPECT_EQ(EnviaEMail("127.0.0.1", "a@b.example", "c@d.example", ""), ErroEnvioEMail());
    EXPECT_TRUE(ParadaSolicitada());
    EXPECT_TRUE(Log().contains("conexão (serviço parando)")) << Log().toStdString();
    Parada::Instancia().LimpaParaTeste();
}

TEST_F(EMailRoteiro, LineBreaksInAnAddressAddNoCommand) {
    EXPECT_EQ(EnviaEMail("127.0.0.2", "quorvel@oficina.example",
                         "dono@oficina.example\r\nRCPT TO:<outro@x.example>", ""),
              "");
    ASSERT_TRUE(teste::Ate([&] { return srv.fechado; }, 5000));
    ASSERT_EQ(srv.comandos.size(), 5);
    // CR and LF are removed from the address, so the injected command becomes part of the RCPT
    // line and the count stays at 5.
    EXPECT_EQ(srv.comandos[2], "RCPT TO:<dono@oficina.exampleRCPT TO:<outro@x.example>>");
}

// After the message, QUIT's reply ends the exchange: a server that floods the connection then
// costs a bounded amount of memory (it cost about twice what it sent before the wait ended).
TEST_F(EMailRoteiro, FloodAfterQuitIsNotGathered) {
    ASSERT_TRUE(teste::PythonImporta("socket"));
    for (const char* modo : {"resposta", "semfim", "continuacao"}) {
        SCOPED_TRACE(modo);
        ServidorInundacao inundacao(QString::fromLatin1(modo));
        ASSERT_GT(inundacao.Porta(), 0);
        DefinePortaSMTP(inundacao.Porta());
        // The peak is reset before each mode so the difference reflects only this send. 50 MiB is
        // far below the amount the server pushes.
        ASSERT_TRUE(ZeraPicoMemoria());
        const qint64 antes = PicoMemoriaKb();
        EXPECT_EQ(EnviaEMail("127.0.0.1", "quorvel@oficina.example", "dono@oficina.example", ""), "");
        EXPECT_LT(PicoMemoriaKb() - antes, 50 * 1024);
        // The log ends with the reply to the message's end, so nothing received after QUIT is
        // logged.
        EXPECT_TRUE(Log().endsWith("127.0.0.1: fim da mensagem, resposta 250.\r\n")) << Log().toStdString();
    }
}

TEST(EMail, BufferLinesAndRfc822Date) {
    LimpaEMail();
    AdicionaLinhaEMail("a");
    AdicionaLinhaEMail("b");
    AdicionaLinhaEMail("c\n");
    AdicionaLinhaEMail("d\ne");
    // Lines are joined with CRLF, while line ends inside a line are kept as given. Conversion
    // happens only when the message is sent.
    EXPECT_EQ(TextoEMail(), "a\r\nb\r\nc\nd\ne");
    LimpaEMail();
    EXPECT_EQ(TextoEMail(), "");
    // The date is the weekday, the day without a leading zero, the month abbreviation and the
    // year, with no time.
    EXPECT_EQ(DataRFC822(QDate(2025, 1, 5)), "Sun, 5 Jan 2025");
    EXPECT_EQ(DataRFC822(QDate(2024, 2, 29)), "Thu, 29 Feb 2024");
    EXPECT_EQ(DataRFC822(QDate(2026, 12, 12)), "Sat, 12 Dec 2026");
}
