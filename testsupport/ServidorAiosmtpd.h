#pragma once
// Debian's aiosmtpd as an independent SMTP server on a free loopback port, storing each message
// as <n>.eml with its envelope in <n>.json; the stored messages are parsed back by Python's
// email module. The server stops with the object.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PythonDebian.h"

namespace zorv::teste {

class ServidorAiosmtpd {
public:
    // Success once the server listens; a failure saying why otherwise (no aiosmtpd included).
    // A server that refuses answers every recipient with 550, so no message is ever sent.
    ::testing::AssertionResult Inicia(bool recusa = false) {
        ::testing::AssertionResult importa = PythonImporta(QStringLiteral("aiosmtpd"));
        if (!importa) return importa;
        QTcpServer livre;
        if (!livre.listen(QHostAddress::LocalHost, 0)) return ::testing::AssertionFailure() << "no free port";
        porta_ = livre.serverPort();
        livre.close();
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor_.start(PythonDoDebian(),
                        {QStringLiteral("-c"), QString::fromLatin1(kServidor), pasta_.path(),
                         QString::number(porta_), recusa ? QStringLiteral("recusa") : QString()});
        if (!servidor_.waitForReadyRead(30000) || !servidor_.readLine().startsWith("pronto"))
            return ::testing::AssertionFailure() << "aiosmtpd did not start";
        return ::testing::AssertionSuccess();
    }
    ~ServidorAiosmtpd() {
        if (servidor_.state() == QProcess::NotRunning) return;
        servidor_.closeWriteChannel();
        if (!servidor_.waitForFinished(10000)) servidor_.kill();
    }
    quint16 Porta() const { return porta_; }
    bool Existe(int n) const { return QFile::exists(pasta_.filePath(QStringLiteral("%1.eml").arg(n))); }

    // The message's bytes as the server stored them.
    QByteArray Bruto(int n) const {
        QFile f(pasta_.filePath(QStringLiteral("%1.eml").arg(n)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QJsonObject Envelope(int n) const {
        QFile f(pasta_.filePath(QStringLiteral("%1.json").arg(n)));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    // The message as Python reads it: headers decoded; the From and To addresses with their
    // display names as RFC 2047 reads them ("nomesDe", "nomesPara": [name, address] each; the
    // header objects above keep a blank between adjacent encoded words of a name); the body
    // text and its charset; every attachment's file name ("nome", and "nomeTipo" from its
    // Content-Type), its bytes (Base64 in "bytes") and, for a text one, its charset and its
    // text read in that charset (in ASCII when it names none). "padraoDe" and "padraoPara" hold
    // the same pairs as the email package's default policy reads them.
    QJsonObject LeMensagem(int n) const {
        QProcess p;
        p.start(PythonDoDebian(), {QStringLiteral("-c"), QString::fromLatin1(kLeitura),
                                   pasta_.filePath(QStringLiteral("%1.eml").arg(n))});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private:
    static constexpr const char* kServidor = R"(
import asyncio, json, os, sys
from aiosmtpd.controller import Controller
pasta, porta, recusa = sys.argv[1], int(sys.argv[2]), sys.argv[3] == 'recusa'
class Guarda:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if recusa:
            return '550 5.1.1 caixa inexistente'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        n = len([a for a in os.listdir(pasta) if a.endswith('.eml')])
        with open(os.path.join(pasta, '%d.json' % n), 'w') as f:
            json.dump({'de': envelope.mail_from, 'para': envelope.rcpt_tos}, f)
        with open(os.path.join(pasta, '%d.eml' % n), 'wb') as f:
            f.write(envelope.original_content)
        return '250 OK'
c = Controller(Guarda(), hostname='127.0.0.1', port=porta)
c.start()
print('pronto', flush=True)
sys.stdin.read()
c.stop()
)";
    static constexpr const char* kLeitura = R"(
import base64, email, email.header, email.utils, json, sys
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
r = {'from': str(m['From']), 'to': str(m['To']), 'cc': str(m['Cc'] or ''), 'subject': str(m['Subject']),
     'partes': []}
crus = {}
for k, v in m.raw_items():
    crus.setdefault(k.lower(), []).append(v.replace('\r\n', '').replace('\n', ''))
def nomes(h):
    return [[str(email.header.make_header(email.header.decode_header(n))), a]
            for n, a in email.utils.getaddresses(crus.get(h, []))]
r['nomesDe'], r['nomesPara'] = nomes('from'), nomes('to')
def padrao(h):
    return [[a.display_name, a.addr_spec] for a in (m[h].addresses if m[h] else [])]
r['padraoDe'], r['padraoPara'] = padrao('From'), padrao('To')
for p in m.walk():
    if p.is_multipart(): continue
    if p.get_filename():
        parte = {'nome': p.get_filename(), 'nomeTipo': p.get_param('name') or '', 'tipo': p.get_content_type(),
                 'id': str(p['Content-ID'] or ''),
                 'bytes': base64.b64encode(p.get_payload(decode=True)).decode()}
        if p.get_content_maintype() == 'text':
            parte['charset'] = p.get_content_charset() or ''
            parte['texto'] = p.get_payload(decode=True).decode(p.get_content_charset() or 'us-ascii', 'replace')
        r['partes'].append(parte)
    elif 'corpo' not in r:
        r['corpo'] = p.get_payload(decode=True).decode(p.get_content_charset())
        r['tipoCorpo'] = p.get_content_type()
        r['charsetCorpo'] = p.get_content_charset()
print(json.dumps(r))
)";

    QTemporaryDir pasta_;
    QProcess servidor_;
    quint16 porta_ = 0;
};

} // namespace zorv::teste
