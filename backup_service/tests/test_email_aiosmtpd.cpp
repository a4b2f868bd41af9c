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

#include "ApoioTeste.h"
#include "EMail.h"
#include "ModuloBackup.h"
#include "PythonDebian.h"

using namespace zorv;

namespace {

// Debian's aiosmtpd on a free loopback port, delivering into a Maildir it creates.
class Aiosmtpd {
public:
    Aiosmtpd() {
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
        if (!servidor_.waitForFinished(10000)) servidor_.kill();
        servidor_.waitForFinished();
    }
    bool Pronto() {
        for (int i = 0; i < 200 && servidor_.state() != QProcess::NotRunning; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(porta));
            if (s.waitForConnected(100)) return true;
            QTest::qWait(100);
        }
        return false;
    }
    // The one message delivered, parsed back by Python's email package; its decoded body goes
    // to the file "corpo" as UTF-8.
    QJsonObject Mensagem() {
        QProcess p;
        p.start(teste::PythonDoDebian(), {"-c", R"(
import email, email.utils, json, mailbox, sys
caixa = mailbox.Maildir(sys.argv[1], create=False)
msgs = [caixa.get_bytes(k) for k in caixa.keys()]
m = email.message_from_bytes(msgs[0])
d = email.utils.parsedate_to_datetime(m['Date'])
open(sys.argv[2], 'w', encoding='utf-8').write(m.get_payload(decode=True).decode(m.get_content_charset()))
print(json.dumps({'quantas': len(msgs), 'from': m['From'], 'to': m['To'], 'subject': m['Subject'],
    'mailfrom': m['X-MailFrom'], 'rcptto': m['X-RcptTo'], 'msgid': m['Message-Id'],
    'offset': int(d.utcoffset().total_seconds()), 'data': d.strftime('%Y%m%d%H%M%S'), 'tipo': m.get_content_type(),
    'charset': m.get_content_charset(), 'cte': m['Content-Transfer-Encoding'], 'mime': m['Mime-Version']}))
)",
                                          caixa.filePath("maildir"), caixa.filePath("corpo")});
        p.waitForFinished(60000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QTemporaryDir caixa;
    int porta = 0;

private:
    QProcess servidor_;
};

} // namespace

TEST(EMailAiosmtpd, NotificationArrivesWhole) {
    ASSERT_TRUE(teste::PythonImporta("aiosmtpd"));
    // A zone that is neither UTC nor the old fixed "-0300".
    qputenv("TZ", "Asia/Kolkata");
    tzset();
    QTemporaryDir svc;
    QFile(svc.filePath("Quorvel.Log")).open(QIODevice::WriteOnly);
    IniciaModulo({"quorvel", "--dir", svc.path()});
    Aiosmtpd srv;
    ASSERT_TRUE(srv.Pronto());
    const int portaAntes = DefinePortaSMTP(srv.porta);

    QString esperado = "<html><body>\n<p>Cópia de DADOS.db concluída às 23:00</p>\n.linha com ponto\n";
    LimpaEMail();
    AdicionaCabecalhoEMail("destino@oficina.example", "Backup concluido", "quorvel@oficina.example");
    AdicionaLinhaEMail("<html><body>\n");
    AdicionaLinhaEMail("<p>Cópia de DADOS.db concluída às 23:00</p>");
    AdicionaLinhaEMail(".linha com ponto");
    // More than the socket buffers hold at once.
    for (int i = 0; i < 40000; ++i) {
        const QString linha = QString("<tr><td>%1</td><td>%2</td></tr>").arg(i).arg(QString(60, QChar(0xe7)));
        AdicionaLinhaEMail(linha);
        esperado += linha + "\n";
    }
    AdicionaLinhaEMail("</body></html>");
    esperado += "</body></html>\n";

    EXPECT_EQ(EnviaEMail("127.0.0.1", "quorvel@oficina.example", "destino@oficina.example", "não usado"), "");
    DefinePortaSMTP(portaAntes);

    const QJsonObject m = srv.Mensagem();
    EXPECT_EQ(m["quantas"].toInt(), 1);
    EXPECT_EQ(m["from"].toString(), "quorvel@oficina.example");
    EXPECT_EQ(m["to"].toString(), "destino@oficina.example");
    EXPECT_EQ(m["mailfrom"].toString(), "quorvel@oficina.example");
    EXPECT_EQ(m["rcptto"].toString(), "destino@oficina.example");
    EXPECT_EQ(m["subject"].toString(), "Backup concluido");
    EXPECT_EQ(m["mime"].toString(), "1.0");
    EXPECT_EQ(m["tipo"].toString(), "text/html");
    EXPECT_EQ(m["charset"].toString(), "windows-1252");
    EXPECT_EQ(m["cte"].toString(), "8bit");
    EXPECT_EQ(m["offset"].toInt(), 5 * 3600 + 1800);
    const QRegularExpression msgid(R"(^<(\d{14})\.(\d+)@[^@<>\s]+>$)");
    const auto id = msgid.match(m["msgid"].toString());
    ASSERT_TRUE(id.hasMatch()) << m["msgid"].toString().toStdString();
    EXPECT_EQ(id.captured(1), m["data"].toString());
    EXPECT_EQ(id.captured(2).toLongLong(), QCoreApplication::applicationPid());

    QFile corpo(srv.caixa.filePath("corpo"));
    ASSERT_TRUE(corpo.open(QIODevice::ReadOnly));
    const QString recebido = QString::fromUtf8(corpo.readAll()).replace("\r\n", "\n");
    EXPECT_EQ(recebido.size(), esperado.size());
    EXPECT_TRUE(recebido == esperado);

    QFile log(svc.filePath("Quorvel.Log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().endsWith(
        " - E-mail enviado pelo servidor 127.0.0.1: fim da mensagem, resposta 250.\r\n"));
    qunsetenv("TZ");
    tzset();
}
