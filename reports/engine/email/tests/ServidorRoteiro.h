/*
 * Runs a loopback TCP server that plays SMTP or POP3 from fields a test sets, and records what
 * each client sent so the test can check it. Each accepted connection becomes a Sessao kept in a
 * std::list. Its readyRead feeds Le, which splits CRLF lines, collects DATA content and hands
 * every other line to Responde, whose replies go out through Envia. Commands, their encryption
 * state, DATA content and credentials live on the server and are shared by all sessions. The TLS
 * certificate comes from Certificado, which runs the openssl command on first use and reuses the
 * result for every later connection.
 */
#pragma once
// A scripted SMTP or POP3 server on loopback for the client's tests, and a certificate made at
// test time for its TLS.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <list>

namespace zorv::teste {

struct CertificadoTeste {
    QSslCertificate certificado;
    QSslKey chave;
};

// A self-signed certificate for 127.0.0.1, made once by openssl.
inline const CertificadoTeste& Certificado() {
    // The static local is built on the first call only. If openssl fails to start, runs past 60 s
    // or exits non-zero, both members stay null, and every later call returns that same empty
    // pair.
    static const CertificadoTeste c = [] {
        CertificadoTeste r;
        // The temporary directory and its PEM files are deleted when the lambda returns, so both
        // files are read into memory before then.
        QTemporaryDir dir;
        const QString cert = dir.filePath(QStringLiteral("c.pem")), chave = dir.filePath(QStringLiteral("k.pem"));
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                 "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", chave, "-out", cert});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return r;
        QFile fc(cert), fk(chave);
        if (fc.open(QIODevice::ReadOnly)) r.certificado = QSslCertificate(&fc, QSsl::Pem);
        // The key is read as elliptic-curve to match the ec key that the openssl arguments ask
        // for.
        if (fk.open(QIODevice::ReadOnly)) r.chave = QSslKey(&fk, QSsl::Ec, QSsl::Pem);
        return r;
    }();
    return c;
}

class ServidorRoteiro : public QTcpServer {
public:
    enum class Protocolo { Smtp, Pop3 };
    // Per-connection state. buffer holds bytes not yet ending in CRLF. dados is set between the
    // DATA reply and the lone dot line. auth walks 0, 1, 2 and back to 0 through the two answer
    // lines of AUTH LOGIN.
    struct Sessao {
        QPointer<QSslSocket> s;
        QByteArray buffer;
        bool dados = false;
        int auth = 0;
    };

    // On a free port, or on the one given with TLS from the first byte.
    explicit ServidorRoteiro(Protocolo p = Protocolo::Smtp, quint16 portaTls = 0)
        : protocolo_(p), tlsImplicito_(portaTls != 0) {
        // Port 0 lets the system pick a free port. The same argument also switches on implicit
        // TLS, so a nonzero port always means TLS from the first byte.
        listen(QHostAddress::LocalHost, portaTls);
        saudacao = p == Protocolo::Smtp ? QByteArray("220 teste ESMTP\r\n") : QByteArray("+OK POP3 pronto\r\n");
    }

    // What the server says, and how.
    QByteArray saudacao;
    QByteArray ehlo = "250-teste\r\n250-AUTH LOGIN\r\n250 STARTTLS\r\n";
    QHash<QByteArray, QByteArray> respostas; // command word -> reply in place of the usual one
    // Checked through Viu. Once any session has sent a command starting with this word, the server
    // stays silent on every session, that command included. Like fechaEm and the keys of
    // respostas, it must be upper case to match.
    QByteArray calaEm;                       // command word after which it stops answering
    QByteArray fechaEm;                      // command word at which it drops the connection
    int pedacos = 1;                         // each reply sent in this many writes, apart in time
    QByteArray aoFimDados = "250 aceito\r\n";
    QByteArray senhaCerta = "segredo";

    // What it saw.
    QList<QByteArray> comandos;
    QList<bool> cifrados; // per command: did it come over TLS
    QByteArray dadosBrutos; // the DATA lines as they came, dots and all
    QByteArray mensagem;    // the message as a server stores it
    QByteArray usuario, senha;
    int conexoes = 0;

    // True if any recorded command, upper-cased, starts with palavra. The list spans every
    // session, not just one.
    bool Viu(const QByteArray& palavra) const {
        for (const QByteArray& c : comandos)
            if (c.toUpper().startsWith(palavra)) return true;
        return false;
    }

    // Splits bytes into n pieces of ceil(size/n) bytes. The first piece is written at once and
    // piece k after 30·k ms, through a QPointer so a socket gone by then is skipped. Example:
    // pedacos 3 and 10 bytes give n 3 and tamanho 4, so pieces of 4, 4 and 2 bytes go out at 0, 30
    // and 60 ms. Empty bytes give tamanho 0, and nothing is written.
    void Envia(Sessao& se, const QByteArray& bytes) {
        const qsizetype n = std::max<qsizetype>(1, std::min<qsizetype>(pedacos, bytes.size()));
        const qsizetype tamanho = (bytes.size() + n - 1) / n;
        for (qsizetype i = 0, k = 0; i < bytes.size(); i += tamanho, ++k) {
            const QByteArray parte = bytes.mid(i, tamanho);
            QPointer<QSslSocket> s = se.s;
            if (k == 0) {
                s->write(parte);
                s->flush();
            } else {
                QTimer::singleShot(int(30 * k), this, [s, parte] {
                    if (s) s->write(parte), s->flush();
                });
            }
        }
    }

protected:
    // Every socket gets the certificate and key even without implicit TLS, because STARTTLS or
    // STLS may start the server handshake later on the same socket.
    void incomingConnection(qintptr fd) override {
        ++conexoes;
        auto* s = new QSslSocket(this);
        s->setSocketDescriptor(fd);
        s->setLocalCertificate(Certificado().certificado);
        s->setPrivateKey(Certificado().chave);
        // std::list keeps each Sessao at a fixed address while later connections are added, and
        // the lambdas capturing &se rely on that.
        sessoes_.push_back(Sessao{s});
        Sessao& se = sessoes_.back();
        connect(s, &QSslSocket::readyRead, this, [this, &se] { Le(se); });
        if (tlsImplicito_) {
            // With implicit TLS the greeting waits for the handshake to finish, so it goes out
            // encrypted.
            connect(s, &QSslSocket::encrypted, this, [this, &se] { Envia(se, saudacao); });
            s->startServerEncryption();
        } else {
            Envia(se, saudacao);
        }
    }

private:
    // Consumes complete CRLF lines only and leaves a partial line in the buffer for the next
    // readyRead. It stops once the socket object is gone, since the QPointer then reads null.
    void Le(Sessao& se) {
        se.buffer += se.s->readAll();
        for (;;) {
            const qsizetype fim = se.buffer.indexOf("\r\n");
            if (fim < 0 || !se.s) return;
            const QByteArray linha = se.buffer.left(fim);
            se.buffer.remove(0, fim + 2);
            if (se.dados) {
                dadosBrutos += linha + "\r\n";
                // In DATA mode a lone dot ends the message. Any other line starting with a dot
                // loses that first dot in mensagem, so "..x" is stored as ".x", while dadosBrutos
                // keeps the line as sent.
                if (linha == ".") {
                    se.dados = false;
                    Envia(se, aoFimDados);
                } else {
                    mensagem += (linha.startsWith('.') ? linha.mid(1) : linha) + "\r\n";
                }
                continue;
            }
            comandos.append(linha);
            // Recorded before the reply, so a STARTTLS line itself is marked as clear, and Viu
            // already sees the current command when Responde runs.
            cifrados.append(se.s->isEncrypted());
            Responde(se, linha);
        }
    }

    void Responde(Sessao& se, const QByteArray& linha) {
        QSslSocket* s = se.s;
        // The two AUTH LOGIN answer lines are taken before any command parsing, so base64 text is
        // never matched as a command word; Le has already added them to comandos.
        if (se.auth == 1) {
            usuario = QByteArray::fromBase64(linha);
            se.auth = 2;
            return Envia(se, "334 UGFzc3dvcmQ6\r\n");
        }
        if (se.auth == 2) {
            senha = QByteArray::fromBase64(linha);
            se.auth = 0;
            return Envia(se, senha == senhaCerta ? QByteArray("235 ok\r\n") : QByteArray("535 5.7.8 recusado\r\n"));
        }
        // The command word is the text before the first space, upper-cased, so "mail FROM:<a>"
        // gives MAIL.
        const QByteArray palavra = linha.split(' ').first().toUpper();
        // Dropping the connection is checked before silence and scripted replies, so fechaEm wins
        // when several settings name the same word.
        if (!fechaEm.isEmpty() && palavra == fechaEm) {
            s->abort();
            return;
        }
        if (!calaEm.isEmpty() && Viu(calaEm)) return;
        if (respostas.contains(palavra)) return Envia(se, respostas.value(palavra));
        if (protocolo_ == Protocolo::Pop3) {
            if (palavra == "STLS") {
                // The reply is written before the handshake starts, so the client reads it in
                // clear.
                Envia(se, "+OK comece\r\n");
                s->startServerEncryption();
            } else if (palavra == "USER") {
                // mid(5) skips the word and one space, so "USER ana" stores "ana".
                usuario = linha.mid(5);
                Envia(se, "+OK\r\n");
            } else if (palavra == "PASS") {
                senha = linha.mid(5);
                Envia(se, "+OK\r\n");
            } else if (palavra == "QUIT") {
                Envia(se, "+OK tchau\r\n");
                s->disconnectFromHost();
            } else {
                Envia(se, "-ERR ?\r\n");
            }
            return;
        }
        if (palavra == "EHLO") {
            Envia(se, ehlo);
        } else if (palavra == "HELO") {
            Envia(se, "250 teste\r\n");
        } else if (palavra == "STARTTLS") {
            Envia(se, "220 pronto\r\n");
            s->startServerEncryption();
        } else if (palavra == "AUTH") {
            se.auth = 1;
            Envia(se, "334 VXNlcm5hbWU6\r\n");
        } else if (palavra == "MAIL" || palavra == "RCPT") {
            Envia(se, "250 ok\r\n");
        } else if (palavra == "DATA") {
            se.dados = true;
            Envia(se, "354 envie\r\n");
        } else if (palavra == "QUIT") {
            Envia(se, "221 tchau\r\n");
            s->disconnectFromHost();
        } else {
            Envia(se, "500 ?\r\n");
        }
    }

    Protocolo protocolo_;
    bool tlsImplicito_;
    std::list<Sessao> sessoes_;
};

} // namespace zorv::teste
