/*
 * Drives clsEnviaEMail against a scripted local server, ServidorRoteiro, and checks three things:
 * the commands the server records, the message it receives, and the signals the client emits. The
 * fixture's Cliente builds a client aimed at one server. Envia wires the client's signals into a
 * Desfecho, calls send, optionally acts while the exchange runs, then spins the event loop until
 * success or failure. Each test changes the server's script (greeting, EHLO lines, per-command
 * replies, closing or going silent) to reach one path: TLS order, login, connection reuse, POP
 * before SMTP, timeouts, header cleaning or recipient limits. The last test needs no server and
 * checks setter limits and the errors send reports.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include "ApoioTeste.h"
#include "Base64.h"
#include "Win1252.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Ini.h"
#include "Monotonico.h"
#include "Relogio.h"
#include "ServidorRoteiro.h"
#include "clsEnviaEMail.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Exact failure text the timeout test expects from SendFailed, trailing CRLF included.
const QString kTempo = QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request\r\n");

// Record of one send; terminou is set by either the success or the failure signal and is the
// condition Envia waits on, while enviado tells the two apart.
struct Desfecho {
    bool terminou = false;
    bool enviado = false;
    QString falha;
    QStringList status;
    QList<int> progresso;
};

class ConversaSMTP : public ::testing::Test {
protected:
    // Every fixture test stops here without a certificate, because Cliente adds it as an authority
    // and the TLS cases need the client to accept the server that presents it.
    void SetUp() override { ASSERT_FALSE(Certificado().certificado.isNull()) << "openssl did not make a certificate"; }

    // A client with one recipient and a short message, pointed at the server.
    std::unique_ptr<clsEnviaEMail> Cliente(const ServidorRoteiro& servidor) {
        // Loopback host and the server's own port, so the client reaches this test's server and no
        // other.
        auto c = std::make_unique<clsEnviaEMail>();
        c->SMTPHost(QStringLiteral("127.0.0.1"));
        c->SMTPPort(servidor.serverPort());
        c->from(QStringLiteral("loja@oficina.com.br"));
        c->Recipient(QStringLiteral("ana@cliente.com.br"));
        c->Subject(QStringLiteral("Orçamento"));
        c->message(QStringLiteral("Segue o orçamento."));
        c->AdicionaAutoridades({Certificado().certificado});
        c->DefinePassoRelogio(20);
        return c;
    }

    Desfecho Envia(clsEnviaEMail& c, const std::function<void()>& durante = {}) {
        Desfecho d;
        // The handlers capture d by reference, which is why they are all disconnected before d
        // goes out of scope on return.
        QObject::connect(&c, &clsEnviaEMail::SendSuccesful, [&] { d.terminou = d.enviado = true; });
        QObject::connect(&c, &clsEnviaEMail::SendFailed, [&](const QString& e) {
            d.terminou = true;
            d.falha = e;
        });
        QObject::connect(&c, &clsEnviaEMail::Status, [&](const QString& s) { d.status.append(s); });
        QObject::connect(&c, &clsEnviaEMail::Progress, [&](int p) { d.progresso.append(p); });
        // send returns before the exchange ends; the result only arrives through the signals while
        // the event loop runs below.
        c.send();
        // Runs after send and before the wait, so a test can act in the middle of the
        // conversation, as the timeout test does with its clock.
        if (durante) durante();
        // If neither signal comes within 20000 ms the expectation fails, but d is still returned
        // with terminou false.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.terminou; }, 20000));
        // Dropping every connection lets the same client be sent again by a later Envia (c3, c100
        // and the reused connection) without old handlers writing into a dead Desfecho.
        QObject::disconnect(&c, nullptr, nullptr, nullptr);
        return d;
    }

    CasaTemporaria casa;
};

} // namespace

TEST_F(ConversaSMTP, PlainSendWithRepliesSplitAcrossReads) {
    ServidorRoteiro servidor;
    // The server hands each reply over in 3 pieces, so the client must join partial reads before
    // taking a reply.
    servidor.pedacos = 3;
    servidor.ehlo = "250-teste\r\n250-8BITMIME\r\n250\r\n"; // last line with nothing after its code
    auto c = Cliente(servidor);
    // The leading dot must reach the wire doubled and the line break gains a <br>, as the raw-data
    // check shows.
    c->message(QStringLiteral(".primeira linha\r\nsegunda"));
    const Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // Without authentication the client greets with HELO and the domain part of the sender
    // address.
    EXPECT_EQ(servidor.comandos.first(), "HELO oficina.com.br");
    EXPECT_EQ(servidor.comandos.mid(1), (QList<QByteArray>{"MAIL FROM: <loja@oficina.com.br>",
                                                           "RCPT TO: <ana@cliente.com.br>", "DATA", "QUIT"}));
    EXPECT_TRUE(servidor.dadosBrutos.contains("\r\n..primeira linha\r\n<br>segunda\r\n"));
    // The subject holds a non-ASCII letter, so it goes as an encoded word while the plain body
    // stays 7bit.
    EXPECT_TRUE(servidor.mensagem.contains("Subject: =?ISO-8859-1?Q?Or=E7amento?=\r\n"));
    EXPECT_TRUE(servidor.mensagem.contains("From: \"loja@oficina.com.br\" <loja@oficina.com.br>\r\n"));
    EXPECT_TRUE(servidor.mensagem.contains("To: \"ana@cliente.com.br\" <ana@cliente.com.br>\r\n"));
    EXPECT_TRUE(servidor.mensagem.contains("Content-Transfer-Encoding: 7bit\r\n"));
    EXPECT_EQ(d.status, (QStringList{"Connecting to SMTP Server (127.0.0.1)...", "Initializing Communications...",
                                     "Sending Sender Information...", "Sending Recipient Information...",
                                     "Sending Message...", "Transmission Complete...", "Closing Connection..."}));
    ASSERT_FALSE(d.progresso.isEmpty());
    EXPECT_EQ(d.progresso.last(), 100);
    // The last value is checked as 100 above; every value before it must be non-decreasing.
    EXPECT_TRUE(std::is_sorted(d.progresso.begin(), d.progresso.end() - 1));
}

TEST_F(ConversaSMTP, SeveralRepliesInOneReadAreTakenInOrder) {
    ServidorRoteiro servidor;
    // A three-line greeting arrives in a single read and must be taken as one reply.
    servidor.saudacao = "220-teste\r\n220-bem-vindo\r\n220 ESMTP\r\n";
    servidor.aoFimDados = "250 aceito\r\n221 tchau\r\n"; // the close answered ahead of the QUIT
    auto c = Cliente(servidor);
    const Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // QUIT is still sent after the early 221; the five commands are HELO, MAIL, RCPT, DATA and
    // QUIT.
    EXPECT_TRUE(QTest::qWaitFor([&] { return servidor.Viu("QUIT"); }, 5000));
    EXPECT_EQ(servidor.comandos.size(), 5);
}

TEST_F(ConversaSMTP, StartTlsBeforeTheLoginAndOnlyThen) {
    ServidorRoteiro servidor;
    auto c = Cliente(servidor);
    c->UseAuthentication(true);
    c->Username(QStringLiteral("usuario"));
    c->Password(QStringLiteral("segredo"));
    Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // EHLO is sent again after STARTTLS because the session starts anew over TLS, and only then
    // does AUTH follow.
    EXPECT_EQ(servidor.comandos.mid(0, 4),
              (QList<QByteArray>{"EHLO oficina.com.br", "STARTTLS", "EHLO oficina.com.br", "AUTH Login"}));
    // cifrados runs parallel to comandos: the first EHLO and STARTTLS went in clear, everything
    // from the second EHLO on went encrypted.
    EXPECT_EQ(servidor.cifrados.mid(0, 4), (QList<bool>{false, false, true, true}));
    EXPECT_EQ(servidor.usuario, "usuario");
    EXPECT_EQ(servidor.senha, "segredo");
    EXPECT_TRUE(d.status.contains("Host Login OK!"));

    // A rejected login: the failure, and no message.
    ServidorRoteiro recusa;
    // A password other than the one sent makes the server reject the login; the client passes the
    // server's reply through as the failure text.
    recusa.senhaCerta = "outra";
    auto c2 = Cliente(recusa);
    c2->UseAuthentication(true);
    c2->Username(QStringLiteral("usuario"));
    c2->Password(QStringLiteral("segredo"));
    d = Envia(*c2);
    EXPECT_FALSE(d.enviado);
    EXPECT_EQ(d.falha, QStringLiteral("535 5.7.8 recusado\r\n"));
    EXPECT_TRUE(d.status.contains("Host Login Failed!"));
    EXPECT_FALSE(recusa.Viu("MAIL"));

    // No TLS offered: no credentials leave, unless the settings allow it.
    ServidorRoteiro semTls;
    // AUTH is offered but STARTTLS is not, so the client must fail before sending any credentials.
    semTls.ehlo = "250-teste\r\n250 AUTH LOGIN PLAIN\r\n";
    auto c3 = Cliente(semTls);
    c3->UseAuthentication(true);
    c3->Username(QStringLiteral("usuario"));
    c3->Password(QStringLiteral("segredo"));
    d = Envia(*c3);
    EXPECT_FALSE(d.enviado);
    EXPECT_TRUE(d.falha.contains(QStringLiteral("TLS")));
    EXPECT_FALSE(semTls.Viu("AUTH"));

    // Writing -1 to this setting permits login without TLS; the same client c3 is then sent again
    // and the password reaches the server.
    GravaIni(QStringLiteral("E-Mail"), QStringLiteral("Autenticação sem TLS"), QStringLiteral("-1"), ctx().g_ini);
    d = Envia(*c3);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    EXPECT_EQ(semTls.senha, "segredo");
}

TEST_F(ConversaSMTP, Port465IsTlsFromTheStart) {
    ServidorRoteiro servidor(ServidorRoteiro::Protocolo::Smtp, 465);
    // Binding a fixed low port can fail on the test machine, so the test is skipped rather than
    // failed.
    if (!servidor.isListening()) GTEST_SKIP() << "port 465 of 127.0.0.1 is taken";
    auto c = Cliente(servidor);
    c->UseAuthentication(true);
    c->Username(QStringLiteral("usuario"));
    c->Password(QStringLiteral("segredo"));
    const Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // No STARTTLS appears, and no command at all arrived in clear, because the session is
    // encrypted from connect on port 465.
    EXPECT_EQ(servidor.comandos.mid(0, 2), (QList<QByteArray>{"EHLO oficina.com.br", "AUTH Login"}));
    EXPECT_FALSE(servidor.cifrados.contains(false));
}

TEST_F(ConversaSMTP, OneConnectionForSeveralSendsAfterConnect) {
    ServidorRoteiro servidor;
    auto c = Cliente(servidor);
    // Pronto marks the session as ready; the sends below must wait for it.
    QSignalSpy pronto(c.get(), &clsEnviaEMail::Pronto);
    ASSERT_TRUE(c->Connect());
    ASSERT_TRUE(pronto.wait(10000));
    for (const QString& assunto : {QStringLiteral("primeira"), QStringLiteral("segunda")}) {
        c->Subject(assunto);
        const Desfecho d = Envia(*c);
        EXPECT_TRUE(d.enviado) << d.falha.toStdString();
        // While the connection was opened by Connect, a send leaves it open, so no closing status
        // appears.
        EXPECT_FALSE(d.status.contains(QStringLiteral("Closing Connection...")));
    }
    // Both messages went over one connection, and the server's mensagem holds both of them.
    EXPECT_EQ(servidor.conexoes, 1);
    EXPECT_TRUE(servidor.mensagem.contains("Subject: primeira\r\n"));
    EXPECT_TRUE(servidor.mensagem.contains("Subject: segunda\r\n"));
    c->Disconnect();
    // QUIT goes out only when Disconnect is called.
    EXPECT_TRUE(QTest::qWaitFor([&] { return servidor.Viu("QUIT"); }, 5000));
}

TEST_F(ConversaSMTP, PopBeforeSmtpOverTls) {
    ServidorRoteiro pop(ServidorRoteiro::Protocolo::Pop3);
    ServidorRoteiro smtp;
    auto c = Cliente(smtp);
    c->UsePopAuthentication(true);
    c->POP3Host(QStringLiteral("127.0.0.1"));
    c->POP3Port(pop.serverPort());
    c->Username(QStringLiteral("usuario"));
    c->Password(QStringLiteral("segredo"));
    const Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // STLS is the first POP3 command and the only one in clear; USER, PASS and QUIT all follow the
    // handshake.
    EXPECT_EQ(pop.comandos, (QList<QByteArray>{"STLS", "USER usuario", "PASS segredo", "QUIT"}));
    EXPECT_EQ(pop.cifrados, (QList<bool>{false, true, true, true}));
    // POP3 login must finish before the SMTP connection starts.
    EXPECT_EQ(d.status.mid(0, 3), (QStringList{"Connecting to POP3 Server (127.0.0.1)...", "POP3 Authentication Successful...",
                                               "Connecting to SMTP Server (127.0.0.1)..."}));
    EXPECT_TRUE(smtp.Viu("DATA"));

    ServidorRoteiro popSemTls(ServidorRoteiro::Protocolo::Pop3);
    // With STLS refused, the same client must fail rather than send USER or PASS in clear.
    popSemTls.respostas["STLS"] = "-ERR nao\r\n";
    c->POP3Port(popSemTls.serverPort());
    const Desfecho d2 = Envia(*c);
    EXPECT_FALSE(d2.enviado);
    EXPECT_FALSE(popSemTls.Viu("USER") || popSemTls.Viu("PASS"));
}

TEST_F(ConversaSMTP, UnexpectedRepliesSilenceAndDroppedConnections) {
    struct Caso {
        const char* nome;
        std::function<void(ServidorRoteiro&)> prepara;
        // An expected failure text is compared in full; when empty, only that some failure text
        // came is checked.
        QString falha; // empty: only that it failed
    };
    const Caso casos[] = {
        {"greeting refused", [](ServidorRoteiro& s) { s.saudacao = "554 nao\r\n"; }, "554 nao\r\n"},
        {"recipient refused",
         [](ServidorRoteiro& s) { s.respostas["RCPT"] = "550-5.1.1 nao existe\r\n550 5.1.1 mesmo\r\n"; },
         "550-5.1.1 nao existe\r\n550 5.1.1 mesmo\r\n"},
        {"closed in the middle", [](ServidorRoteiro& s) { s.fechaEm = "RCPT"; }, {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ServidorRoteiro servidor;
        // The script is changed before the client is built, on a fresh server for each case.
        caso.prepara(servidor);
        auto c = Cliente(servidor);
        const Desfecho d = Envia(*c);
        EXPECT_FALSE(d.enviado);
        EXPECT_FALSE(d.falha.isEmpty());
        if (!caso.falha.isEmpty()) EXPECT_EQ(d.falha, caso.falha);
        // In every case the failure comes before the message, so DATA is never sent.
        EXPECT_FALSE(servidor.Viu("DATA"));
    }
}

// Once the message is taken, a server that answers QUIT with more than a reply may hold (a line
// without end, a reply that never ends) only ends the close: the sending was done.
TEST_F(ConversaSMTP, AnOverlongAnswerToQuitLeavesTheMessageSent) {
    // One answer is 20000 bytes with no line end; the other is 1100 continuation lines with no
    // final line.
    for (const QByteArray& resposta : {QByteArray(20000, 'x'), QByteArray("221-tchau\r\n").repeated(1100)}) {
        ServidorRoteiro servidor;
        servidor.respostas["QUIT"] = resposta;
        auto c = Cliente(servidor);
        const Desfecho d = Envia(*c);
        EXPECT_TRUE(d.enviado) << d.falha.toStdString();
        EXPECT_TRUE(servidor.Viu("QUIT"));
    }
}

TEST_F(ConversaSMTP, ASilentServerTimesOutByTheMonotonicSourceNotTheWallClock) {
    qint64 agora = 0;
    // The previous source is returned and kept so it can be restored at the end; agora is the only
    // time the client sees.
    const FonteMonotonica antes = DefineFonteMonotonica([&] { return agora; });
    // Just before midnight on the program clock: it plays no part in the wait.
    const FonteRelogio relogioAntes = DefineRelogio([] { return QDateTime(QDate(2026, 3, 1), QTime(23, 59, 59)); });
    ServidorRoteiro servidor;
    // The server stops answering once DATA is sent, so only the timeout can end the send.
    servidor.calaEm = "DATA";
    auto c = Cliente(servidor);
    c->MessageTimeout(30);
    const Desfecho d = Envia(*c, [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return servidor.Viu("DATA"); }, 10000));
        QTest::qWait(150);
        EXPECT_TRUE(c->Ocupado());
        // With MessageTimeout(30), 29999 units of the source leave the client still waiting; the
        // added 1 reaches 30000 and the send then fails with kTempo.
        agora += 29'999;
        QTest::qWait(100);
        EXPECT_TRUE(c->Ocupado());
        agora += 1;
    });
    EXPECT_EQ(d.falha, kTempo);
    DefineRelogio(relogioAntes);
    DefineFonteMonotonica(antes);
}

TEST_F(ConversaSMTP, EnvelopeAndHeaderEdges) {
    ServidorRoteiro servidor;
    auto c = Cliente(servidor);
    // Turning validation off lets a sender with no at sign through, and the whole sender string
    // then becomes the HELO argument.
    c->EmailAddressValidation(0);
    c->from(QStringLiteral("lojasemarroba"));
    c->Recipient(QString());
    c->BccRecipient(QStringLiteral("oculto@x.com.br"));
    c->Priority(2);
    c->Subject(QStringLiteral("Oi\r\nBcc: intruso@x.com"));
    c->FromDisplayName(QStringLiteral("Loja \"Central\"\nX-Injetado: 1"));
    c->ReplyToAddress(QStringLiteral("r@x.com.br\r\nX-Outro: 2"));
    Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    EXPECT_EQ(servidor.comandos.first(), "HELO lojasemarroba");
    // Blind-copy addresses still go in the envelope, upper-cased, yet appear nowhere in the
    // message.
    EXPECT_TRUE(servidor.Viu("RCPT TO: <OCULTO@X.COM.BR>"));
    const QByteArray& m = servidor.mensagem;
    EXPECT_TRUE(m.contains("\r\nTo: \r\n"));
    EXPECT_FALSE(m.contains("oculto"));
    EXPECT_TRUE(m.contains("X-Priority: 2\r\nX-MSMail-Priority: \r\n"));
    // Line breaks are stripped from the subject, the display name and the reply-to, so none of
    // them can start a header line; quotes in the display name are escaped.
    EXPECT_TRUE(m.contains("Subject: OiBcc: intruso@x.com\r\n"));
    EXPECT_TRUE(m.contains("From: \"Loja \\\"Central\\\"X-Injetado: 1\" <lojasemarroba>\r\n"));
    EXPECT_FALSE(m.contains("\nBcc:") || m.contains("\nX-Injetado") || m.contains("\nX-Outro"));

    // 100 addresses go out; 101 give the error and no connection.
    QStringList cem;
    for (int i = 0; i < 100; ++i) cem.append(QStringLiteral("c%1@x.com.br").arg(i));
    ServidorRoteiro s100;
    auto c100 = Cliente(s100);
    c100->Recipient(cem.mid(0, 40).join(QLatin1Char(';')));
    c100->CcRecipient(cem.mid(40, 40).join(QLatin1Char(';')));
    c100->BccRecipient(cem.mid(80).join(QLatin1Char(';')));
    d = Envia(*c100);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    // 40 To, 40 Cc and 20 Bcc addresses give 100 RCPT commands.
    EXPECT_EQ(std::count_if(s100.comandos.begin(), s100.comandos.end(), [](const QByteArray& l) { return l.startsWith("RCPT"); }), 100);
    c100->BccRecipient((cem.mid(80) << QStringLiteral("extra@x.com.br")).join(QLatin1Char(';')));
    const int conexoes = s100.conexoes;
    d = Envia(*c100);
    EXPECT_EQ(d.falha, QStringLiteral("Too many recipients\r\n"));
    // A 101st address fails the send before any connection is made, so the server's count of
    // connections stays the same.
    EXPECT_EQ(s100.conexoes, conexoes);
}

TEST_F(ConversaSMTP, NoServerNamedAndNoExchangerFound) {
    QFile resolv(casa.Arquivo(QStringLiteral("resolv.conf")));
    ASSERT_TRUE(resolv.open(QIODevice::WriteOnly));
    // Only a search line, no name server, so the MX lookup for the missing SMTP host finds
    // nothing.
    resolv.write("search oficina.com.br\n");
    resolv.close();
    clsEnviaEMail c;
    c.DNS().DefineResolvConf(resolv.fileName());
    c.from(QStringLiteral("loja@oficina.com.br"));
    c.Recipient(QStringLiteral("ana@cliente.com.br"));
    const Desfecho d = Envia(c);
    EXPECT_EQ(d.falha, QStringLiteral("Invalid or Missing SMTP Host Name\r\n"));
    EXPECT_EQ(d.status.mid(0, 2), (QStringList{"Performing MX Query", "No DNS entries found, MX Query cannot contine."}));
}

TEST_F(ConversaSMTP, UuencodedLineStartingWithADotDoesNotEndTheMessage) {
    // 45 + 14 bytes: the last uuencoded line starts with the length character of 14, a ".".
    QFile f(casa.Arquivo(QStringLiteral("peca.bin")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray conteudo;
    // 59 bytes, with each value i*7 cut to a char.
    for (int i = 0; i < 59; ++i) conteudo.append(char(i * 7));
    f.write(conteudo);
    f.close();
    ServidorRoteiro servidor;
    auto c = Cliente(servidor);
    // Type 1 sends the attachment uuencoded, framed by the begin and end lines checked below.
    c->EncodeType(1);
    c->Attachment(f.fileName());
    const Desfecho d = Envia(*c);
    EXPECT_TRUE(d.enviado) << d.falha.toStdString();
    const Base64 b;
    // The last line is built from the same 14 bytes, and the assertion confirms it really starts
    // with a dot before the message is checked for it.
    const QByteArray ultima = ParaWin1252(b.UUEncodeString(DeWin1252(conteudo.mid(45))));
    ASSERT_TRUE(ultima.startsWith('.'));
    EXPECT_TRUE(servidor.mensagem.endsWith("\r\n" + ultima + "\r\nend\r\n"));
    EXPECT_TRUE(servidor.mensagem.contains("begin 600 peca.bin\r\n"));
    EXPECT_TRUE(d.status.contains("Sending Attachment, peca.bin..."));
}

TEST(PropriedadesSMTP, SetterRulesAndRecordedErrors) {
    clsEnviaEMail c;
    c.ConnectTimeout(0);
    c.ConnectTimeout(121);
    c.ConnectRetry(0);
    c.ConnectRetry(21);
    c.MessageTimeout(-30);
    // Values out of range are ignored, so the defaults stay: 30 for both timeouts, 4 for retries.
    EXPECT_EQ(c.ConnectTimeout(), 30);
    EXPECT_EQ(c.ConnectRetry(), 4);
    EXPECT_EQ(c.MessageTimeout(), 30);
    c.SMTPPort(70000);
    // Port 70000 is refused and 25 kept, but the error is recorded and reported by send below.
    EXPECT_EQ(c.SMTPPort(), 25);
    c.ContentBase(QStringLiteral("intranet\\relatorios"));
    // Backslashes become slashes, and a scheme and a trailing slash are added.
    EXPECT_EQ(c.ContentBase(), QStringLiteral("http://intranet/relatorios/"));
    c.Delimiter(QStringLiteral(",;"));
    c.Recipient(QStringLiteral("a@b.com.br, c@d.com.br,"));
    // Each delimiter character splits the list; blanks are trimmed, the empty last item is
    // dropped, and the items are joined with a comma.
    EXPECT_EQ(c.Recipient(), QStringLiteral("a@b.com.br,c@d.com.br"));

    QTemporaryDir dir;
    const QString existe = dir.filePath(QStringLiteral("a.txt"));
    QFile(existe).open(QIODevice::WriteOnly);
    c.Attachment(existe + QStringLiteral(",") + dir.filePath(QStringLiteral("falta.txt")) + QStringLiteral(",") + existe);
    // A file that is missing is dropped, and so is a second copy of an existing one.
    EXPECT_EQ(c.Attachment(), existe);

    c.from(QStringLiteral("loja@oficina.com.br"));
    c.Recipient(QStringLiteral("ana@cliente.info,b@localhost"));
    QString falha;
    QObject::connect(&c, &clsEnviaEMail::SendFailed, [&](const QString& e) { falha = e; });
    c.send();
    // Errors recorded by the setters come out together, in the order they were set; the rejected
    // timeout and retry values left no error.
    EXPECT_EQ(falha, QStringLiteral("Invalid Remote Port\r\nThe file you tried to attach does not exist\r\n"
                                    "Missing or Invalid Recipient E-mail Address\r\n"));
    c.EmailAddressValidation(0);
    c.Recipient(QStringLiteral("qualquer coisa"));
    c.SMTPPort(2525);
    c.Attachment(existe);
    c.SMTPHostValidation(1);
    c.SMTPHost(QStringLiteral("servidor"));
    c.send();
    // Once the earlier values are set right their errors are gone; with host validation on, a host
    // name with no dot is refused.
    EXPECT_EQ(falha, QStringLiteral("Invalid or Missing SMTP Host Name\r\n"));
}
