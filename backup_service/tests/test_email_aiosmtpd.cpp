/*
 * Sends notification mails through the program's mail functions to a local aiosmtpd server run by
 * the test helpers, then reads back what the server stored: envelope, header fields, charset,
 * transfer encoding and body. Each test starts the module on a temporary service folder holding an
 * empty log file. Each test points the SMTP port at its helper with DefinePortaSMTP and restores
 * the previous port after sending. The first test pushes one large HTML body and checks the
 * decoded body and the log's last line. The second reuses one server for several subjects and
 * inspects the raw header block line by line.
 */
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <gtest/gtest.h>

#include "Aiosmtpd.h"
#include "ApoioTeste.h"
#include "EMail.h"
#include "ModuloBackup.h"
#include "PythonDebian.h"
#include "ServidorAiosmtpd.h"

using namespace zorv;

TEST(EMailAiosmtpd, NotificationArrivesWhole) {
    // The helper server depends on the aiosmtpd Python module; without it the test stops here
    // rather than failing later at the send.
    ASSERT_TRUE(teste::PythonImporta("aiosmtpd"));
    // A zone that is neither UTC nor the old fixed "-0300".
    qputenv("TZ", "Asia/Kolkata");
    // tzset makes the C library reread TZ at once, so local-time calls in this process see +05:30;
    // the Date offset below must be 5*3600+1800 = 19800 seconds.
    tzset();
    QTemporaryDir svc;
    // Created empty beforehand so its final bytes after the send can be compared.
    QFile(svc.filePath("Quorvel.Log")).open(QIODevice::WriteOnly);
    IniciaModulo({"quorvel", "--dir", svc.path()});
    teste::Aiosmtpd srv;
    ASSERT_TRUE(srv.Pronto());
    // DefinePortaSMTP returns the port in force before, kept so it can be restored right after the
    // send.
    const int portaAntes = DefinePortaSMTP(srv.porta);

    // The first added line carries its own newline and yields a single one in the body; the line
    // starting with a dot must arrive with exactly that one dot.
    QString esperado = "<html><body>\n<p>Cópia de DADOS.db concluída às 23:00</p>\n.linha com ponto\n";
    LimpaEMail();
    AdicionaCabecalhoEMail("destino@oficina.example", "Backup concluído às 23:00", "quorvel@oficina.example");
    AdicionaLinhaEMail("<html><body>\n");
    AdicionaLinhaEMail("<p>Cópia de DADOS.db concluída às 23:00</p>");
    AdicionaLinhaEMail(".linha com ponto");
    // More than the socket buffers hold at once.
    for (int i = 0; i < 40000; ++i) {
        // Each row holds 60 copies of U+00E7, outside ASCII, and 40000 rows make several
        // megabytes, more than one socket write takes.
        const QString linha = QString("<tr><td>%1</td><td>%2</td></tr>").arg(i).arg(QString(60, QChar(0xe7)));
        AdicionaLinhaEMail(linha);
        esperado += linha + "\n";
    }
    AdicionaLinhaEMail("</body></html>");
    esperado += "</body></html>\n";

    EXPECT_EQ(EnviaEMail("127.0.0.1", "quorvel@oficina.example", "destino@oficina.example", "não usado"), "");
    DefinePortaSMTP(portaAntes);

    // quantas counts the messages received, so 1 shows the large body came as a single message.
    const QJsonObject m = srv.Mensagem();
    EXPECT_EQ(m["quantas"].toInt(), 1);
    EXPECT_EQ(m["from"].toString(), "quorvel@oficina.example");
    EXPECT_EQ(m["to"].toString(), "destino@oficina.example");
    EXPECT_EQ(m["mailfrom"].toString(), "quorvel@oficina.example");
    EXPECT_EQ(m["rcptto"].toString(), "destino@oficina.example");
    // A header holds only ASCII: the subject's accents go as encoded words of the body's charset.
    EXPECT_TRUE(QRegularExpression("^[ -~\\t]*$").match(m["subject"].toString()).hasMatch())
        << m["subject"].toString().toStdString();
    // assunto is the subject after decoding its encoded words, which must equal the text passed
    // in, accents included.
    EXPECT_EQ(m["assunto"].toString(), "Backup concluído às 23:00");
    EXPECT_EQ(m["mime"].toString(), "1.0");
    EXPECT_EQ(m["tipo"].toString(), "text/html");
    // Every line here is short, so 8bit is expected; the backup job's test with lines over 1,000
    // characters expects quoted-printable instead.
    EXPECT_EQ(m["charset"].toString(), "windows-1252");
    EXPECT_EQ(m["cte"].toString(), "8bit");
    EXPECT_EQ(m["offset"].toInt(), 5 * 3600 + 1800);
    // Message-Id must be <14 digits>.<number>@host, the digits equal to the server's data field
    // and the number equal to the sending process id.
    const QRegularExpression msgid(R"(^<(\d{14})\.(\d+)@[^@<>\s]+>$)");
    const auto id = msgid.match(m["msgid"].toString());
    ASSERT_TRUE(id.hasMatch()) << m["msgid"].toString().toStdString();
    EXPECT_EQ(id.captured(1), m["data"].toString());
    EXPECT_EQ(id.captured(2).toLongLong(), QCoreApplication::applicationPid());

    QFile corpo(srv.caixa.filePath("corpo"));
    ASSERT_TRUE(corpo.open(QIODevice::ReadOnly));
    // The server keeps CRLF line ends; turning them back into LF lets the body compare with the
    // expected text. Sizes are compared first so a mismatch reports lengths rather than printing
    // megabytes.
    const QString recebido = QString::fromUtf8(corpo.readAll()).replace("\r\n", "\n");
    EXPECT_EQ(recebido.size(), esperado.size());
    EXPECT_TRUE(recebido == esperado);

    QFile log(svc.filePath("Quorvel.Log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The last log entry must record the 250 reply to the end of the message.
    EXPECT_TRUE(log.readAll().endsWith(
        " - E-mail enviado pelo servidor 127.0.0.1: fim da mensagem, resposta 250.\r\n"));
    // TZ is removed and tzset rerun so later tests in the process see the default zone.
    qunsetenv("TZ");
    tzset();
}

// The notification's subject, as the backup settings keep it, reads back as it was typed, also
// where it looks like an encoded word of its own or holds a tab or a leading blank; a line break
// in it starts no header: the message has the fields the service writes and no other.
TEST(EMailAiosmtpd, AssuntoChegaComoDigitado) {
    // A null lido means the subject must read back unchanged; the CRLF case expects its line
    // breaks dropped and its text joined.
    const struct {
        QString assunto, lido;
    } casos[] = {
        {QStringLiteral("Backup 12 =?utf-8?q?conclu=C3=ADdo_com_erro?="), {}},
        {QStringLiteral("Falha=?iso-8859-1?q?=E0s?=23:00 em DADOS.db"), {}},
        {QStringLiteral(" Backup\tdiário concluído"), {}},
        {QStringLiteral("Backup\r\nBcc: intruso@fora.example\r\n\r\nfalso"),
         QStringLiteral("BackupBcc: intruso@fora.examplefalso")},
    };
    QTemporaryDir svc;
    QFile(svc.filePath("Quorvel.Log")).open(QIODevice::WriteOnly);
    IniciaModulo({"quorvel", "--dir", svc.path()});
    teste::ServidorAiosmtpd srv;
    // The server keeps each received message, addressed by index n, so one server serves every
    // case.
    ASSERT_TRUE(srv.Inicia());
    const int portaAntes = DefinePortaSMTP(srv.Porta());
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.assunto.toStdString());
        LimpaEMail();
        AdicionaCabecalhoEMail("destino@oficina.example", c.assunto, "quorvel@oficina.example");
        AdicionaLinhaEMail("<html><body>Backup</body></html>");
        ASSERT_EQ(EnviaEMail("127.0.0.1", "quorvel@oficina.example", "destino@oficina.example", c.assunto),
                  "");
        EXPECT_EQ(srv.LeMensagem(n)["subject"].toString(), c.lido.isNull() ? c.assunto : c.lido);
        // The envelope must hold exactly the one recipient given.
        EXPECT_EQ(srv.Envelope(n)["para"].toVariant().toStringList(), QStringList{"destino@oficina.example"});
        const QByteArray bruto = srv.Bruto(n++);
        QStringList campos;
        // Only the header block up to the first blank line is scanned; splitting on LF and
        // chopping a trailing CR makes a bare LF in a header show as its own line.
        for (const QByteArray& linha : bruto.left(bruto.indexOf("\r\n\r\n")).split('\n')) {
            const QByteArray l = linha.chopped(linha.endsWith('\r') ? 1 : 0);
            EXPECT_TRUE(QRegularExpression("^[ -~\\t]*$").match(QString::fromLatin1(l)).hasMatch())
                << l.toStdString();
            // Lines starting with a space or tab continue the previous field, so only the others
            // add a field name, the text before the first colon.
            if (!l.startsWith(' ') && !l.startsWith('\t'))
                campos << QString::fromLatin1(l.left(l.indexOf(':')));
        }
        // The exact names and order: any additional field, such as one opened by a line break in
        // the subject, fails here.
        EXPECT_EQ(campos, QStringList({"Message-Id", "To", "Subject", "From", "Date", "Mime-Version",
                                       "Content-Type", "Content-Transfer-Encoding"}));
    }
    DefinePortaSMTP(portaAntes);
}
