// Against an independent server: Debian's aiosmtpd on a free loopback port, and the stored
// messages parsed back by Python's email module.
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "DBox.h"
#include "EnvioEmailSMTP.h"
#include "Ini.h"
#include "PythonDebian.h"
#include "Recursos.h"
#include "Twips.h"
#include "clsEnviaEMail.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Stores each message as <n>.eml with its envelope in <n>.json; stops when its input closes.
const char* const kServidor = R"(
import asyncio, json, os, sys
from aiosmtpd.controller import Controller
pasta, porta = sys.argv[1], int(sys.argv[2])
class Guarda:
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

// The message as Python reads it: headers decoded, the body text, every attachment's bytes.
const char* const kLeitura = R"(
import base64, email, json, sys
from email import policy
m = email.message_from_bytes(open(sys.argv[1], 'rb').read(), policy=policy.default)
r = {'from': str(m['From']), 'to': str(m['To']), 'cc': str(m['Cc'] or ''), 'subject': str(m['Subject']),
     'partes': []}
for p in m.walk():
    if p.is_multipart(): continue
    if p.get_filename():
        r['partes'].append({'nome': p.get_filename(), 'tipo': p.get_content_type(), 'id': str(p['Content-ID'] or ''),
                            'bytes': base64.b64encode(p.get_payload(decode=True)).decode()})
    elif 'corpo' not in r:
        r['corpo'] = p.get_payload(decode=True).decode(p.get_content_charset())
        r['tipoCorpo'] = p.get_content_type()
print(json.dumps(r))
)";

class Aiosmtpd : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(PythonImporta(QStringLiteral("aiosmtpd")));
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta_ = livre.serverPort();
        livre.close();
        servidor_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        servidor_.start(PythonDoDebian(), {QStringLiteral("-c"), QString::fromLatin1(kServidor), pasta_.path(),
                                           QString::number(porta_)});
        ASSERT_TRUE(servidor_.waitForReadyRead(30000));
        ASSERT_TRUE(servidor_.readLine().startsWith("pronto"));
    }
    void TearDown() override {
        servidor_.closeWriteChannel();
        if (!servidor_.waitForFinished(10000)) servidor_.kill();
    }

    QJsonObject Envelope(int n) const {
        QFile f(pasta_.filePath(QStringLiteral("%1.json").arg(n)));
        return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll()).object() : QJsonObject();
    }
    QJsonObject LeMensagem(int n) const {
        QProcess p;
        p.start(PythonDoDebian(), {QStringLiteral("-c"), QString::fromLatin1(kLeitura),
                                   pasta_.filePath(QStringLiteral("%1.eml").arg(n))});
        p.waitForFinished(30000);
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }
    QByteArray Arquivo(const QString& nome, qsizetype tamanho) {
        QByteArray b(tamanho, Qt::Uninitialized);
        for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
        QFile f(casa_.Arquivo(nome));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return b;
    }

    CasaTemporaria casa_;
    QTemporaryDir pasta_;
    QProcess servidor_;
    quint16 porta_ = 0;
};

// Answers the review dialog and the message box that the error window opens, from inside their
// own event loops.
class Respondedor : public QObject {
public:
    std::function<void(QDialog*)> responde;
    Respondedor() { qApp->installEventFilter(this); }
    ~Respondedor() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* dlg = qobject_cast<QDialog*>(o);
        if (e->type() == QEvent::Show && dlg && dlg->objectName() != QLatin1String("frmMsgErros") && responde) {
            QPointer<QDialog> alvo(dlg);
            QTimer::singleShot(0, dlg, [this, alvo] {
                if (alvo) responde(alvo);
            });
        }
        return false;
    }
};

} // namespace

TEST_F(Aiosmtpd, HtmlWithItsPicturesAndAnAttachmentParseBackWhole) {
    const QByteArray figura = Arquivo(QStringLiteral("pagina1.png"), 5000);
    // Longer than one streamed piece, and not a whole number of Base64 lines.
    const QByteArray dados = Arquivo(QStringLiteral("dados.bin"), 30001);
    const QString html = QStringLiteral("<html><body><p>Relatório de peças</p>\r\n<img src=\"pagina1.png\">\r\n"
                                        ".linha com ponto</body></html>");

    clsEnviaEMail c;
    c.SMTPHost(QStringLiteral("127.0.0.1"));
    c.SMTPPort(porta_);
    c.from(QStringLiteral("loja@oficina.com.br"));
    c.FromDisplayName(QStringLiteral("Oficina São José"));
    c.Recipient(QStringLiteral("ana@cliente.com.br;bruno@cliente.com.br"));
    c.RecipientDisplayName(QStringLiteral("Ana, a cliente;"));
    c.CcRecipient(QStringLiteral("copia@cliente.com.br"));
    c.BccRecipient(QStringLiteral("oculta@cliente.com.br"));
    c.Subject(QStringLiteral("Relatório de peças — março"));
    c.AsHTML(true);
    c.message(html);
    c.Attachment(casa_.Arquivo(QStringLiteral("pagina1.png")) + QLatin1Char(';') + casa_.Arquivo(QStringLiteral("dados.bin")));
    bool fim = false, enviado = false;
    QString falha;
    QObject::connect(&c, &clsEnviaEMail::SendSuccesful, [&] { fim = enviado = true; });
    QObject::connect(&c, &clsEnviaEMail::SendFailed, [&](const QString& e) { fim = true, falha = e; });
    c.send();
    ASSERT_TRUE(QTest::qWaitFor([&] { return fim; }, 30000));
    ASSERT_TRUE(enviado) << falha.toStdString();

    const QJsonObject env = Envelope(0);
    EXPECT_EQ(env[QStringLiteral("de")].toString(), QStringLiteral("loja@oficina.com.br"));
    EXPECT_EQ(env[QStringLiteral("para")].toVariant().toStringList(),
              (QStringList{"ana@cliente.com.br", "bruno@cliente.com.br", "copia@cliente.com.br", "oculta@cliente.com.br"}));
    const QJsonObject m = LeMensagem(0);
    EXPECT_EQ(m[QStringLiteral("from")].toString(), QStringLiteral("Oficina São José <loja@oficina.com.br>"));
    EXPECT_EQ(m[QStringLiteral("to")].toString(),
              QStringLiteral("\"Ana, a cliente\" <ana@cliente.com.br>, \"bruno@cliente.com.br\" <bruno@cliente.com.br>"));
    EXPECT_EQ(m[QStringLiteral("cc")].toString(), QStringLiteral("\"copia@cliente.com.br\" <copia@cliente.com.br>"));
    EXPECT_EQ(m[QStringLiteral("subject")].toString(), QStringLiteral("Relatório de peças — março"));
    EXPECT_EQ(m[QStringLiteral("tipoCorpo")].toString(), QStringLiteral("text/html"));
    // An empty line opens the body; of the three line breaks after it, the last belongs to the
    // boundary that follows.
    EXPECT_EQ(m[QStringLiteral("corpo")].toString().remove(QLatin1Char('\r')),
              QStringLiteral("\n<html><body><p>Relatório de peças</p>\n<br><img src=\"cid:pagina1.png\">\n"
                             "<br>.linha com ponto</body></html>\n\n"));
    const QJsonArray partes = m[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), 2);
    EXPECT_EQ(partes[0][QStringLiteral("nome")].toString(), QStringLiteral("pagina1.png"));
    EXPECT_EQ(partes[0][QStringLiteral("tipo")].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(partes[0][QStringLiteral("id")].toString(), QStringLiteral("<pagina1.png>"));
    EXPECT_EQ(QByteArray::fromBase64(partes[0][QStringLiteral("bytes")].toString().toLatin1()), figura);
    EXPECT_EQ(partes[1][QStringLiteral("nome")].toString(), QStringLiteral("dados.bin"));
    EXPECT_EQ(QByteArray::fromBase64(partes[1][QStringLiteral("bytes")].toString().toLatin1()), dados);
}

TEST_F(Aiosmtpd, ErrorWindowNotificationGoesOutAndSaysSent) {
    ASSERT_TRUE(AbreArquivoRecursos());
    FixaTwipsPorPixel(15);
    GravaIni(QStringLiteral("Geral"), QStringLiteral("Notificar erros para"), QStringLiteral("suporte@oficina.com.br"),
             ctx().g_ini);
    const quint16 porta = porta_;
    FabricaEnvioEmailAtual() = [porta] {
        EnvioEmailSMTP::Servidor s;
        s.host = QStringLiteral("127.0.0.1");
        s.porta = porta;
        s.remetente = QStringLiteral("zorv@oficina.com.br");
        return std::make_unique<EnvioEmailSMTP>(s);
    };

    QString aviso;
    Respondedor respondedor;
    respondedor.responde = [&](QDialog* d) {
        if (d->objectName() == QLatin1String("frmConfirmaNotificacao")) {
            QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("botEnviar")), Qt::LeftButton);
        } else if (auto* mb = qobject_cast<QMessageBox*>(d)) {
            aviso = mb->text();
            mb->accept();
        }
    };
    DBox& caixa = DBox::Instancia();
    caixa.NumErro(3601);
    caixa.Description = QStringLiteral("Alterado por outra estação");
    caixa.ExibeJanela = [](frmMsgErros& f) {
        QTest::mouseClick(f.botNotificacao, Qt::LeftButton);
        QTest::mouseClick(f.botOk, Qt::LeftButton);
    };
    caixa.Show(0);
    caixa.ExibeJanela = nullptr;
    FabricaEnvioEmailAtual() = nullptr;
    FixaTwipsPorPixel(0);
    FechaArquivoRecursos();

    EXPECT_EQ(aviso, QStringLiteral("A tela foi capturada e enviada com sucesso!"));
    EXPECT_EQ(Envelope(0)[QStringLiteral("para")].toVariant().toStringList(), QStringList{"suporte@oficina.com.br"});
    const QJsonObject m = LeMensagem(0);
    EXPECT_TRUE(m[QStringLiteral("subject")].toString().startsWith(QStringLiteral("Erro no sistema: ")));
    const QJsonArray partes = m[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), 1);
    EXPECT_TRUE(QByteArray::fromBase64(partes[0][QStringLiteral("bytes")].toString().toLatin1()).startsWith("\xFF\xD8"));
}
