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
#include <QRegularExpression>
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
#include "ServidorAiosmtpd.h"
#include "Twips.h"
#include "Win1252.h"
#include "clsEnviaEMail.h"
#include "frmMsgErros.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// gtest builds a fresh fixture per test, so each test gets its own aiosmtpd server and
// CasaTemporaria. An ASSERT failure in SetUp skips the test body. Envelope, LeMensagem and Bruto
// take a message index counted from 0 in send order, as the loops below count them.
class Aiosmtpd : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(servidor_.Inicia()); }

    QJsonObject Envelope(int n) const { return servidor_.Envelope(n); }
    QJsonObject LeMensagem(int n) const { return servidor_.LeMensagem(n); }
    const ServidorAiosmtpd& Servidor() const { return servidor_; }
    // Fills tamanho random bytes, writes them under casa_ with the given name and returns them, so
    // the test can compare them with what Python decodes.
    QByteArray Arquivo(const QString& nome, qsizetype tamanho) {
        QByteArray b(tamanho, Qt::Uninitialized);
        for (char& c : b) c = char(QRandomGenerator::global()->bounded(256));
        QFile f(casa_.Arquivo(nome));
        f.open(QIODevice::WriteOnly);
        f.write(b);
        return b;
    }
    // Sends the message through the server and waits for the outcome.
    ::testing::AssertionResult Envia(clsEnviaEMail& c) {
        c.SMTPHost(QStringLiteral("127.0.0.1"));
        c.SMTPPort(servidor_.Porta());
        bool fim = false, enviado = false;
        QString falha;
        // Either signal sets fim, and the lambdas capture these locals by reference. qWaitFor runs
        // the event loop until fim is set or 30 s pass, so a send that never reports fails with
        // "no outcome" instead of hanging.
        QObject::connect(&c, &clsEnviaEMail::SendSuccesful, [&] { fim = enviado = true; });
        QObject::connect(&c, &clsEnviaEMail::SendFailed, [&](const QString& e) { fim = true, falha = e; });
        c.send();
        if (!QTest::qWaitFor([&] { return fim; }, 30000))
            return ::testing::AssertionFailure() << "no outcome";
        if (!enviado) return ::testing::AssertionFailure() << falha.toStdString();
        return ::testing::AssertionSuccess();
    }
    // A message from the shop to one recipient, with its subject and both names.
    static void Preenche(clsEnviaEMail& e, const QString& assunto, const QString& nomeDe,
                         const QString& nomePara) {
        e.from(QStringLiteral("loja@oficina.com.br"));
        e.FromDisplayName(nomeDe);
        e.Recipient(QStringLiteral("ana@cliente.com.br"));
        e.RecipientDisplayName(nomePara);
        e.Subject(assunto);
        e.message(QStringLiteral("Segue o relatório."));
    }
    // A plain message to one recipient with the files attached.
    ::testing::AssertionResult EnviaAnexos(const QStringList& caminhos, const QString& mensagem) {
        clsEnviaEMail c;
        c.from(QStringLiteral("loja@oficina.com.br"));
        c.Recipient(QStringLiteral("ana@cliente.com.br"));
        c.Subject(QStringLiteral("Relatório"));
        c.message(mensagem);
        // Attachment takes several paths in one string, separated by semicolons.
        c.Attachment(caminhos.join(QLatin1Char(';')));
        return Envia(c);
    }

    CasaTemporaria casa_;
    ServidorAiosmtpd servidor_;
};

// Answers the review dialog and the message box that the error window opens, from inside their
// own event loops.
class Respondedor : public QObject {
public:
    // Called with each shown dialog except the error window itself, which the test drives through
    // DBox's ExibeJanela hook instead.
    std::function<void(QDialog*)> responde;
    Respondedor() { qApp->installEventFilter(this); }
    ~Respondedor() override { qApp->removeEventFilter(this); }
    // Installed on the whole application, so it sees the Show of dialogs opened deep in the code
    // under test. The reply is deferred by a zero timer, so it runs inside the dialog's own event
    // loop once the dialog is shown. The QPointer skips the reply if the dialog was destroyed
    // first. Returning false lets every event through unchanged.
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
    c.from(QStringLiteral("loja@oficina.com.br"));
    c.FromDisplayName(QStringLiteral("Oficina São José"));
    // Two recipients, but the second entry of the display-name list is empty after the semicolon.
    // The expected To header therefore names the first and gives the second its address as name.
    c.Recipient(QStringLiteral("ana@cliente.com.br;bruno@cliente.com.br"));
    c.RecipientDisplayName(QStringLiteral("Ana, a cliente;"));
    c.CcRecipient(QStringLiteral("copia@cliente.com.br"));
    // The Bcc address must show in the envelope recipients checked below, after To and Cc.
    c.BccRecipient(QStringLiteral("oculta@cliente.com.br"));
    c.Subject(QStringLiteral("Relatório de peças — março"));
    c.AsHTML(true);
    c.message(html);
    c.Attachment(casa_.Arquivo(QStringLiteral("pagina1.png")) + QLatin1Char(';') + casa_.Arquivo(QStringLiteral("dados.bin")));
    ASSERT_TRUE(Envia(c));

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
    // The picture referenced from the HTML comes back first, with the Content-ID that the body's
    // cid: link names. Both files' bytes must survive the Base64 round trip unchanged.
    EXPECT_EQ(partes[0][QStringLiteral("nome")].toString(), QStringLiteral("pagina1.png"));
    EXPECT_EQ(partes[0][QStringLiteral("tipo")].toString(), QStringLiteral("image/png"));
    EXPECT_EQ(partes[0][QStringLiteral("id")].toString(), QStringLiteral("<pagina1.png>"));
    EXPECT_EQ(QByteArray::fromBase64(partes[0][QStringLiteral("bytes")].toString().toLatin1()), figura);
    EXPECT_EQ(partes[1][QStringLiteral("nome")].toString(), QStringLiteral("dados.bin"));
    EXPECT_EQ(QByteArray::fromBase64(partes[1][QStringLiteral("bytes")].toString().toLatin1()), dados);
}

TEST_F(Aiosmtpd, EveryTextPartNamesTheCharsetItIsWrittenIn) {
    // The report's text and HTML exports and the grid's delimited one, in Windows-1252 as the
    // program writes them, the narrower name while no byte needs the wider one; and a text file
    // of someone else's in UTF-8.
    struct Parte {
        const char* nome;
        QString texto;
        const char* tipo;
        const char* charset;
        bool utf8 = false;
    };
    const Parte anexos[] = {
        {"relatorio.txt", QStringLiteral("Relatório de peças — março\r\nTotal: € 1.234,50\r\n"), "text/plain",
         "windows-1252"},
        {"relatorio.html", QStringLiteral("<html><body><p>Peças e serviços</p></body></html>\r\n"),
         "text/html", "iso-8859-1"},
        {"pecas.csv", QStringLiteral("\"Código\";\"Descrição\"\r\n\"1\";\"Óleo\"\r\n"), "text/csv",
         "iso-8859-1"},
        {"notas.txt", QStringLiteral("Peças — março: Счёт 12 € ✓\n"), "text/plain", "utf-8", true},
    };
    QStringList caminhos;
    for (const Parte& a : anexos) {
        caminhos << casa_.Arquivo(QString::fromLatin1(a.nome));
        // The program's own exports are written as Windows-1252 bytes and the last file as UTF-8,
        // so each expected charset depends on the bytes written here.
        ASSERT_TRUE(GravaBytes(caminhos.last(), a.utf8 ? a.texto.toUtf8() : ParaWin1252(a.texto)));
    }
    ASSERT_TRUE(EnviaAnexos(caminhos, QStringLiteral("Segue o relatório — março")));

    const QJsonObject m = LeMensagem(0);
    EXPECT_EQ(m[QStringLiteral("tipoCorpo")].toString(), QStringLiteral("text/plain"));
    // The typed body is expected as windows-1252 too, since its dash lies outside ISO-8859-1.
    EXPECT_EQ(m[QStringLiteral("charsetCorpo")].toString(), QStringLiteral("windows-1252"));
    EXPECT_TRUE(m[QStringLiteral("corpo")].toString().contains(QStringLiteral("Segue o relatório — março")));
    const QJsonArray partes = m[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), qsizetype(std::size(anexos)));
    // Parts are compared in attachment order, and each must decode back to the very text written.
    for (qsizetype i = 0; i < partes.size(); ++i) {
        const Parte& a = anexos[i];
        SCOPED_TRACE(a.nome);
        EXPECT_EQ(partes[i][QStringLiteral("tipo")].toString(), QLatin1String(a.tipo));
        EXPECT_EQ(partes[i][QStringLiteral("charset")].toString(), QLatin1String(a.charset));
        EXPECT_EQ(partes[i][QStringLiteral("texto")].toString(), a.texto);
    }
}

// No line of the message passes what a server takes (998 characters), whatever the length of
// the subject or the names; a header line keeps within 78 unless it holds the field's name and
// one encoded word. Python reads each back as it was.
TEST_F(Aiosmtpd, LongHeadersArriveWhole) {
    const struct {
        const char* caso;
        QString assunto, nome;
    } casos[] = {
        {"ASCII com brancos", QStringLiteral("Monthly parts and services report ").repeated(45).left(1500),
         QStringLiteral("Oficina Central de Reparos ").repeated(45).left(1100).trimmed()},
        {"ASCII sem brancos", QStringLiteral("0123456789").repeated(150),
         QStringLiteral("OficinaCentral").repeated(80)},
        {"acentos", QStringLiteral("Relatório de peças — março ").repeated(55).left(1500).trimmed(),
         QStringLiteral("Oficina São José ").repeated(70).trimmed()},
        {"cirílico", QStringLiteral("Счёт за ремонт автомобиля ").repeated(25).trimmed(),
         QStringLiteral("Мастерская").repeated(30)},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        clsEnviaEMail e;
        Preenche(e, c.assunto, c.nome, c.nome);
        ASSERT_TRUE(Envia(e));
        // n counts the messages this loop sent, one per case, so LeMensagem(n) and Bruto(n++) read
        // the case just sent.
        const QJsonObject m = LeMensagem(n);
        EXPECT_EQ(m[QStringLiteral("subject")].toString(), c.assunto);
        EXPECT_EQ(m[QStringLiteral("nomesDe")], QJsonArray({QJsonArray{c.nome, "loja@oficina.com.br"}}));
        EXPECT_EQ(m[QStringLiteral("nomesPara")], QJsonArray({QJsonArray{c.nome, "ana@cliente.com.br"}}));
        const QByteArray bruto = Servidor().Bruto(n++);
        // Only the header block is checked: everything before the first blank line, split on LF
        // with the trailing CR dropped.
        for (const QByteArray& linha : bruto.left(bruto.indexOf("\r\n\r\n")).split('\n')) {
            const QByteArray l = linha.chopped(linha.endsWith('\r') ? 1 : 0);
            // For a line without ": ", indexOf gives -1, so valor is the line from its second
            // character. Continuation lines start with a blank and are held to 78 anyway.
            const QByteArray valor = l.mid(l.indexOf(": ") + 2);
            const bool nomeEUmaPalavra = !l.startsWith(' ') && !l.startsWith('\t') && !valor.contains(' ');
            // Example: "Subject: " plus one 75-character encoded word makes an 84-character line,
            // which passes because the value is a single word.
            EXPECT_TRUE(l.size() <= 78 || (nomeEUmaPalavra && valor.size() <= 75)) << l.toStdString();
        }
    }
}

// A file's name comes back exactly as it was, whatever its characters: accents, quotes, another
// script, a name too long for one line.
TEST_F(Aiosmtpd, AttachmentNamesComeBackExactly) {
    const QString nomes[] = {
        QStringLiteral("relatorio.txt"),
        QStringLiteral("Orçamento \"final\".txt"),
        QStringLiteral("Счёт-фактура № 15.pdf"),
        QStringLiteral("Relatório de peças e serviços ").repeated(6).trimmed() + QStringLiteral(".txt"),
        QStringLiteral("a\\b,c=d 'e'.bin"),
    };
    QStringList caminhos;
    QList<QByteArray> conteudos;
    for (const QString& nome : nomes) {
        caminhos << casa_.Arquivo(nome);
        // Each file holds its own name in UTF-8, so a part paired with the wrong name would also
        // fail the byte check.
        conteudos << nome.toUtf8();
        ASSERT_TRUE(GravaBytes(caminhos.last(), conteudos.last())) << nome.toStdString();
    }
    ASSERT_TRUE(EnviaAnexos(caminhos, QStringLiteral("Seguem os arquivos.")));

    const QJsonArray partes = LeMensagem(0)[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), qsizetype(std::size(nomes)));
    for (qsizetype i = 0; i < partes.size(); ++i) {
        SCOPED_TRACE(nomes[i].toStdString());
        EXPECT_EQ(partes[i][QStringLiteral("nome")].toString(), nomes[i]);
        // nome and nomeTipo are two separate read-back fields of the same part, and both must give
        // the typed name.
        EXPECT_EQ(partes[i][QStringLiteral("nomeTipo")].toString(), nomes[i]);
        EXPECT_EQ(QByteArray::fromBase64(partes[i][QStringLiteral("bytes")].toString().toLatin1()),
                  conteudos[i]);
    }
    const QByteArray bruto = Servidor().Bruto(0);
    // This check covers the whole raw message, body lines included, after trimming CR and blanks.
    for (const QByteArray& l : bruto.split('\n'))
        EXPECT_LE(l.trimmed().size(), 78) << l.toStdString();
}

// What is typed reads back as typed, also where it looks like an encoded word of its own (a
// reader would decode it into other text: an attachment would present itself under another
// name), holds quotes and specials, or a line break, which never starts a header: the message
// has the header fields the program writes and no other, each line of printable ASCII.
TEST_F(Aiosmtpd, TypedTextReadsBackAsTyped) {
    // What one B word of 75 characters holds.
    constexpr qsizetype kBytesDeUmaPalavra = (75 - 17) / 4 * 3;
    // assuntoLido is left null in four cases, where the subject must read back exactly as typed.
    // The tab case repeats its subject, and the line-break case expects CR and LF removed.
    const struct {
        const char* caso;
        QString assunto, nomeDe, nomePara, anexo;
        QString assuntoLido; // when not the subject typed
    } casos[] = {
        {"encoded words", QStringLiteral("Pedido 12 =?utf-8?q?PAGO_=C3=A0_vista?="),
         QStringLiteral("=?utf-8?q?Banco_do_Brasil?="), QStringLiteral("=?UTF-8?B?U3Vwb3J0ZQ==?="),
         QStringLiteral("=?UTF-8?Q?boleto=2Epdf?=.txt")},
        {"glued to words", QStringLiteral("Total=?iso-8859-1?q?=E0?=vista e Orçamento=?utf-8?b?w6c=?="),
         QStringLiteral("Ana=?utf-8?q?_Maria?="), QStringLiteral("Bia=?utf-8?q?=C3=A7?= Souza"),
         QStringLiteral("nota=?utf-8?b?LmV4ZQ==?=.pdf")},
        {"quotes and specials", QStringLiteral("Re: \"orçamento\" (2) <urgente>; a,b \\ c"),
         QStringLiteral("Oficina \"Central\", Ltda. (matriz) <vendas@x.com>"),
         QStringLiteral("Silva\\Souza, \"Zé\" =?"), QStringLiteral("\"aspas\" & ,=?.txt")},
        {"tab and a leading blank", QStringLiteral(" Pedido\t12"), QStringLiteral("Ana\tMaria"),
         QStringLiteral("Bia"), QStringLiteral("relatório\tfinal.txt"), QStringLiteral(" Pedido\t12")},
        {"a long word", QStringLiteral("=?") + QString(120, QLatin1Char('x')) + QStringLiteral("?= fim"),
         QStringLiteral("=?") + QString(90, QLatin1Char('y')), QStringLiteral("Bia"),
         QStringLiteral("=?") + QString(80, QLatin1Char('z')) + QStringLiteral(".txt")},
        {"line breaks", QStringLiteral("Pedido\r\nBcc: intruso@fora.com\r\n\r\nCorpo falso"),
         QStringLiteral("Ana\r\nBcc: intruso@fora.com"), QStringLiteral("Bia\nX-Falso: 1"),
         QStringLiteral("a.txt"), QStringLiteral("PedidoBcc: intruso@fora.comCorpo falso")},
    };
    // The header fields expected in the raw message, in this order. Any injected field, such as
    // Bcc or X-Falso, would break the equality below.
    const QStringList campos{"From", "To", "Subject", "Date", "MIME-Version", "Content-Type"};
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString caminho = casa_.Arquivo(c.anexo);
        ASSERT_TRUE(GravaBytes(caminho, QByteArray("conteudo")));
        clsEnviaEMail e;
        Preenche(e, c.assunto, c.nomeDe, c.nomePara);
        e.Attachment(caminho);
        ASSERT_TRUE(Envia(e));
        QFile::remove(caminho);

        const QJsonObject m = LeMensagem(n);
        EXPECT_EQ(m[QStringLiteral("subject")].toString(),
                  c.assuntoLido.isNull() ? c.assunto : c.assuntoLido);
        // The setters take line breaks out of names.
        const auto semQuebras = [](QString s) {
            return s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        };
        // Read by RFC 2047, and by the email package's default policy where the name is one
        // encoded word (between two it keeps a blank the RFC drops: CPython issue 128110).
        const auto confereNome = [&](const char* campo, const QString& digitado, const char* endereco) {
            // The expected pair is serialized as compact JSON and compared as text with what each
            // reading returned, under keys built as reading plus field, such as nomesDe or
            // padraoDe.
            const QString nome = semQuebras(digitado);
            const QString par = QString::fromUtf8(
                QJsonDocument(QJsonArray({QJsonArray{nome, endereco}})).toJson(QJsonDocument::Compact));
            for (const char* leitura : {"nomes", "padrao"}) {
                // kBytesDeUmaPalavra is (75 - 17) / 4 * 3 = 14 * 3 = 42 in integer arithmetic. A
                // name of more UTF-8 bytes than that skips the padrao reading, so the 92-byte
                // sender name of the long-word case is checked only by nomes.
                if (leitura == std::string_view("padrao") && nome.toUtf8().size() > kBytesDeUmaPalavra)
                    continue;
                const QJsonArray lido = m[QLatin1String(leitura) + QLatin1String(campo)].toArray();
                EXPECT_EQ(QString::fromUtf8(QJsonDocument(lido).toJson(QJsonDocument::Compact)), par)
                    << leitura;
            }
        };
        confereNome("De", c.nomeDe, "loja@oficina.com.br");
        confereNome("Para", c.nomePara, "ana@cliente.com.br");
        const QJsonArray partes = m[QStringLiteral("partes")].toArray();
        ASSERT_EQ(partes.size(), 1);
        EXPECT_EQ(partes[0][QStringLiteral("nome")].toString(), c.anexo);
        EXPECT_EQ(partes[0][QStringLiteral("nomeTipo")].toString(), c.anexo);
        // The envelope must hold only the real recipient, even when a name carries a fake Bcc
        // line.
        EXPECT_EQ(Envelope(n)[QStringLiteral("para")].toVariant().toStringList(),
                  QStringList{"ana@cliente.com.br"});

        const QByteArray bruto = Servidor().Bruto(n++);
        QStringList vistos;
        for (const QByteArray& linha : bruto.left(bruto.indexOf("\r\n\r\n")).split('\n')) {
            const QByteArray l = linha.chopped(linha.endsWith('\r') ? 1 : 0);
            // Every header line, continuation lines included, must be printable ASCII or tab.
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^[ -~\t]*$")).match(QString::fromLatin1(l)).hasMatch())
                << l.toStdString();
            // Lines not starting with a blank open a field, and their text up to the colon is
            // collected as the field name.
            if (!l.startsWith(' ') && !l.startsWith('\t'))
                vistos << QString::fromLatin1(l.left(l.indexOf(':')));
        }
        EXPECT_EQ(vistos, campos);
    }
}

TEST_F(Aiosmtpd, ErrorWindowNotificationGoesOutAndSaysSent) {
    // The global settings made here (resource file, twips per pixel, send factory, DBox hook) are
    // undone right after Show returns and before any later ASSERT. A failing check therefore
    // cannot leave them set for other tests.
    ASSERT_TRUE(AbreArquivoRecursos());
    FixaTwipsPorPixel(15);
    // The address the error window notifies. The envelope check below expects it as the only
    // recipient.
    GravaIni(QStringLiteral("Geral"), QStringLiteral("Notificar erros para"), QStringLiteral("suporte@oficina.com.br"),
             ctx().g_ini);
    const quint16 porta = servidor_.Porta();
    // Points the program's SMTP sending at this test's server, from a fixed sender.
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
    // ExibeJanela is given a handler that presses the notification button and then OK. Meanwhile
    // the Respondedor presses botEnviar on the confirmation dialog and records the message box
    // text.
    DBox& caixa = DBox::Instancia();
    caixa.NumErro(3601);
    caixa.Description = QStringLiteral("Alterado por outra estação");
    caixa.ExibeJanela = [](frmMsgErros& f) {
        QTest::mouseClick(f.botNotificacao, Qt::LeftButton);
        QTest::mouseClick(f.botOk, Qt::LeftButton);
    };
    caixa.Show(0);
    // Cleared before the checks because DBox's instance outlives this test.
    caixa.ExibeJanela = nullptr;
    FabricaEnvioEmailAtual() = nullptr;
    FixaTwipsPorPixel(0);
    FechaArquivoRecursos();

    // The message box text confirms the send. The single attachment is checked only by its first
    // two bytes.
    EXPECT_EQ(aviso, QStringLiteral("A tela foi capturada e enviada com sucesso!"));
    EXPECT_EQ(Envelope(0)[QStringLiteral("para")].toVariant().toStringList(), QStringList{"suporte@oficina.com.br"});
    const QJsonObject m = LeMensagem(0);
    EXPECT_TRUE(m[QStringLiteral("subject")].toString().startsWith(QStringLiteral("Erro no sistema: ")));
    const QJsonArray partes = m[QStringLiteral("partes")].toArray();
    ASSERT_EQ(partes.size(), 1);
    EXPECT_TRUE(QByteArray::fromBase64(partes[0][QStringLiteral("bytes")].toString().toLatin1()).startsWith("\xFF\xD8"));
}
