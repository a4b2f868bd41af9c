/*
 * Test helper that runs aiosmtpd under Debian's Python on a loopback port and reads back what it
 * delivered. The order of use is: construct, wait on Pronto, send the mail, then call Mensagem,
 * which reads the first message and reports how many arrived.
 */
#pragma once
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "PythonDebian.h"

namespace zorv::teste {

// Debian's aiosmtpd on a free loopback port, delivering into a Maildir it creates.
class Aiosmtpd {
public:
    Aiosmtpd() {
        // A port handed out by the system for a listen is taken and released, then given to the
        // server.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost);
        porta = livre.serverPort();
        livre.close();
        servidor_.start(teste::PythonDoDebian(),
                        {"-m", "aiosmtpd", "-n", "-l", QString("127.0.0.1:%1").arg(porta), "-c",
                         "aiosmtpd.handlers.Mailbox", caixa.filePath("maildir")});
    }
    ~Aiosmtpd() {
        servidor_.terminate();
        // If the process has not finished ten seconds after the terminate request, it is killed;
        // the last wait then reaps it.
        if (!servidor_.waitForFinished(10000)) servidor_.kill();
        servidor_.waitForFinished();
    }
    bool Pronto() {
        // Up to 200 rounds of a 100 ms connect attempt and a 100 ms pause, about 40 seconds at
        // most. It gives up at once if the server process has exited.
        for (int i = 0; i < 200 && servidor_.state() != QProcess::NotRunning; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(porta));
            if (s.waitForConnected(100)) return true;
            QTest::qWait(100);
        }
        return false;
    }
    // The one message delivered, parsed back by Python's email package ("subject" as the header
    // reads, "assunto" decoded); its decoded body goes to the file "corpo" as UTF-8.
    QJsonObject Mensagem() {
        QProcess p;
        // The script prints one JSON object holding the message count, the headers, the Date's UTC
        // offset in seconds and its time as yyyymmddhhmmss, and the content type, charset and
        // transfer encoding.
        p.start(teste::PythonDoDebian(), {"-c", R"(
import email, email.header, email.utils, json, mailbox, sys
caixa = mailbox.Maildir(sys.argv[1], create=False)
msgs = [caixa.get_bytes(k) for k in caixa.keys()]
m = email.message_from_bytes(msgs[0])
d = email.utils.parsedate_to_datetime(m['Date'])
open(sys.argv[2], 'w', encoding='utf-8').write(m.get_payload(decode=True).decode(m.get_content_charset()))
print(json.dumps({'quantas': len(msgs), 'from': m['From'], 'to': m['To'], 'subject': m['Subject'],
    'assunto': str(email.header.make_header(email.header.decode_header(m['Subject']))),
    'mailfrom': m['X-MailFrom'], 'rcptto': m['X-RcptTo'], 'msgid': m['Message-Id'],
    'offset': int(d.utcoffset().total_seconds()), 'data': d.strftime('%Y%m%d%H%M%S'), 'tipo': m.get_content_type(),
    'charset': m.get_content_charset(), 'cte': m['Content-Transfer-Encoding'], 'mime': m['Mime-Version']}))
)",
                                          caixa.filePath("maildir"), caixa.filePath("corpo")});
        p.waitForFinished(60000);
        // A failing script, for instance one with no message so that msgs[0] raises, fails the
        // test with Python's stderr; the object returned is then empty.
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // Holds the Maildir and the decoded body file "corpo"; both are removed with the object.
    QTemporaryDir caixa;
    int porta = 0;

private:
    QProcess servidor_;
};

} // namespace zorv::teste
