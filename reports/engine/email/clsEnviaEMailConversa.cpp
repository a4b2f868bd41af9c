// The conversation with the servers: connection rounds, POP-before-SMTP, EHLO/HELO, STARTTLS,
// AUTH LOGIN, the envelope, the DATA stream with flow control, and the close.
#include <QFileInfo>
#include <QPointer>
#include <QSslConfiguration>
#include <cmath>

#include "Base64.h"
#include "Monotonico.h"
#include "Relogio.h"
#include "Win1252.h"
#include "clsEnviaEMail.h"

namespace zorv {

namespace {
constexpr const char* kTempoEsgotado = "Timeout occurred: The SMTP Host did not respond to the request";
constexpr const char* kSocketFechado = "Socket not Open";
constexpr const char* kExigeTls =
    "O servidor não oferece conexão cifrada (TLS): o usuário e a senha não foram enviados";
constexpr const char* kRespostaLonga = "O servidor enviou uma resposta longa demais";
// The limit applies to To, Cc and Bcc counted together.
constexpr int kMaxEnderecos = 100;
// Bombeia stops queueing once more than this many bytes are waiting in the socket. The next
// bytesWritten resumes it.
constexpr qint64 kFilaMaxima = 4096;
constexpr qint64 kPedacoBase64 = 11400; // 200 lines of 76 characters
constexpr qint64 kLinhaUU = 45;
// Each uuencode read takes 45 × 50 = 2250 bytes and is written as 50 lines.
constexpr int kLinhasUUPorVez = 50;
// Only these two ports get TLS from the start. Every other port starts in clear text.
constexpr int kPortaSmtps = 465;
constexpr int kPortaPop3s = 995;
// Each step of the AUTH LOGIN exchange waits 5 s, and the close after QUIT waits 2 s.
constexpr int kEsperaLogin = 5;
constexpr int kEsperaQuit = 2;
} // namespace

// Whatever came with or after the server's go-ahead was not protected: drop it, then start TLS.
void clsEnviaEMail::IniciaCifra(const QString& host) {
    leitor_.Limpa();
    socket_->readAll();
    // The deadline is set before the handshake starts, so a handshake that stalls ends in a
    // timeout.
    Espera(Etapa::Cifrando, connectTimeout_);
    // The certificate is checked against the host name that was dialed.
    socket_->setPeerVerifyName(host);
    socket_->startClientEncryption();
}

void clsEnviaEMail::send() {
    // A call while a conversation runs is ignored and no signal follows.
    if (Ocupado()) return;
    if (de_.isEmpty()) RegistraErro(QStringLiteral("Missing or Invalid Sender E-mail Address"));
    if (asHTML_ && encodeType_ == 1) RegistraErro(QStringLiteral("Sending HTML requires MIME encoding"));
    if (para_.isEmpty() && cc_.isEmpty() && bcc_.isEmpty())
        RegistraErro(QStringLiteral("No Recipient E-mail Address Specified"));
    if (para_.size() + cc_.size() + bcc_.size() > kMaxEnderecos)
        RegistraErro(QStringLiteral("Too many recipients"));
    // Name lists are cut or padded to the address counts, so each name pairs with the address at
    // the same index.
    paraNomes_.resize(para_.size());
    ccNomes_.resize(cc_.size());
    // The errors from the setters and these checks are all reported together in one SendFailed.
    if (!erros_.isEmpty()) {
        DisparaFalha();
        return;
    }
    // Files are embedded only for an HTML body that names at least one attachment inside a tag.
    // Otherwise every flag is cleared and the message is multipart/mixed.
    const bool embutidos = !anexos_.isEmpty() && asHTML_ && EmbuteArquivos();
    for (Anexo& a : anexos_)
        if (!embutidos) a.embutido = false;
    // At least 1, so the percentage in AoEscrever never divides by zero.
    estimado_ = std::max<qint64>(1, EstimaTamanho());
    abortado_ = false;
    enviando_ = true;
    // A connection left ready by Connect() or by an earlier persistent send skips straight to MAIL
    // FROM.
    if (pronto_ && socket_->state() == QAbstractSocket::ConnectedState)
        EnviaMail();
    else
        Comeca();
}

bool clsEnviaEMail::Connect() {
    if (Ocupado()) return false;
    persistente_ = true;
    if (pronto_ && socket_->state() == QAbstractSocket::ConnectedState) {
        emit Pronto();
        return true;
    }
    abortado_ = false;
    enviando_ = false;
    Comeca();
    // Comeca can fail before it returns, when no host can be found. DisparaFalha then sets
    // abortado_, so false here means that SendFailed has already been emitted.
    return !abortado_;
}

void clsEnviaEMail::Disconnect() {
    persistente_ = false;
    enviando_ = false;
    // A false result means closing does not emit SendSuccesful.
    Fecha(false);
}

// A stopped conversation: no timer, no message parts, no reply half read.
void clsEnviaEMail::Interrompe() {
    abortado_ = true;
    relogio_.stop();
    etapa_ = Etapa::Parado;
    enviando_ = pronto_ = false;
    partes_.clear();
    arquivo_.reset();
    leitor_.Limpa();
}

void clsEnviaEMail::Aborta() {
    Interrompe();
    socket_->abort();
}

void clsEnviaEMail::Comeca() {
    // A host found by MX lookup is stored and stays for later sends.
    if (smtpHost_.isEmpty()) smtpHost_ = MXQuery(QString());
    if (smtpHost_.isEmpty()) {
        RegistraErro(QStringLiteral("Invalid or Missing SMTP Host Name"));
        DisparaFalha();
        return;
    }
    if (usaPop_)
        ConectaPop3();
    else
        ConectaSmtp();
}

void clsEnviaEMail::ConectaPop3() {
    emit Status(QStringLiteral("Connecting to POP3 Server (") + pop3Host_ + QStringLiteral(")..."));
    if (pop3Host_.isEmpty()) {
        RegistraErro(QStringLiteral("Invalid or Missing POP3 Host Name"));
        DisparaFalha();
        return;
    }
    pop3_ = Pop3::Saudacao;
    tentativa_ = 0;
    etapa_ = Etapa::Pop3Conecta;
    TentaConexao();
}

void clsEnviaEMail::ConectaSmtp() {
    // Capabilities and readiness belong to one connection and are reset before dialing.
    ofereceLogin_ = anunciaLogin_ = ofereceStartTls_ = pronto_ = false;
    socket_->abort();
    emit Status(QStringLiteral("Connecting to SMTP Server (") + smtpHost_ + QStringLiteral(")..."));
    tentativa_ = 0;
    etapa_ = Etapa::Conecta;
    TentaConexao();
}

void clsEnviaEMail::TentaConexao() {
    const bool pop3 = etapa_ == Etapa::Pop3Conecta;
    // Each call is one try. A timeout in the connect stages comes back here through AoEsgotar.
    // With the defaults, 4 tries of 30 s each pass before the timeout failure.
    if (++tentativa_ > connectRetry_) {
        FalhaTempoEsgotado();
        return;
    }
    socket_->abort();
    leitor_.Limpa();
    // Every try starts from the default configuration plus the added authorities.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!autoridades_.isEmpty()) config.addCaCertificates(autoridades_);
    socket_->setSslConfiguration(config);
    const QString host = pop3 ? pop3Host_ : smtpHost_;
    const int porta = pop3 ? pop3Port_ : smtpPort_;
    if (porta == (pop3 ? kPortaPop3s : kPortaSmtps))
        socket_->connectToHostEncrypted(host, quint16(porta));
    else
        socket_->connectToHost(host, quint16(porta));
    Espera(etapa_, connectTimeout_);
}

void clsEnviaEMail::AoConectar() {
    // For an implicit TLS connection, connected() comes before the handshake. The wait for the
    // greeting starts in AoCifrar instead.
    if (socket_->isEncrypted() || socket_->mode() != QSslSocket::UnencryptedMode)
        return; // waits for encrypted()
    if (etapa_ == Etapa::Pop3Conecta)
        Espera(Etapa::Pop3Conversa, connectTimeout_);
    else if (etapa_ == Etapa::Conecta)
        Espera(Etapa::Saudacao, connectTimeout_);
}

void clsEnviaEMail::AoCifrar() {
    switch (etapa_) {
    case Etapa::Pop3Conecta:
        Espera(Etapa::Pop3Conversa, connectTimeout_);
        break;
    case Etapa::Conecta:
        Espera(Etapa::Saudacao, connectTimeout_);
        break;
    case Etapa::Cifrando:
        // After STLS the POP3 login continues. After STARTTLS, the capabilities learned in clear
        // text are dropped and EHLO is sent again over TLS.
        if (pop3_ == Pop3::Stls) {
            pop3_ = Pop3::Usuario;
            Envia("USER " + ParaWin1252(SemQuebras(usuario_)));
            Espera(Etapa::Pop3Conversa, connectTimeout_);
        } else {
            ofereceLogin_ = anunciaLogin_ = ofereceStartTls_ = false;
            EnviaEhlo();
        }
        break;
    default:
        break;
    }
}

void clsEnviaEMail::Envia(const QByteArray& linha) {
    // Every command gets CRLF appended. The AUTH answers in TrataResposta are written directly
    // instead.
    socket_->write(linha + "\r\n");
}

void clsEnviaEMail::EnviaEhlo() {
    const qsizetype arroba = de_.indexOf(QLatin1Char('@'));
    const QString dominio = arroba >= 0 ? de_.mid(arroba + 1) : de_;
    // EHLO is sent only when authentication is wanted, since only then are the capabilities read.
    Envia((usaAutenticacao_ ? "EHLO " : "HELO ") + ParaWin1252(dominio));
    Espera(Etapa::Ehlo, connectTimeout_);
}

void clsEnviaEMail::DepoisDoEhlo() {
    // The order is STARTTLS first, then either refusal or permission to continue without TLS, then
    // AUTH LOGIN when offered. A server without LOGIN is used without authentication.
    if (usaAutenticacao_) {
        if (!socket_->isEncrypted()) {
            if (ofereceStartTls_) {
                Envia("STARTTLS");
                Espera(Etapa::StartTls, connectTimeout_);
                return;
            }
            if (!PermiteSemTls()) {
                RegistraErro(QString::fromUtf8(kExigeTls));
                DisparaFalha();
                return;
            }
        }
        if (ofereceLogin_) {
            emit Status(QStringLiteral("Sending Login Authentication..."));
            Envia("AUTH Login");
            Espera(Etapa::Autentica, kEsperaLogin);
            return;
        }
        emit Status(QStringLiteral("Login Not Supported by Host, Continuing..."));
    }
    Preparado();
}

void clsEnviaEMail::Preparado() {
    pronto_ = true;
    // After Connect() alone, the connection stays idle with no deadline until send().
    if (enviando_) {
        EnviaMail();
    } else {
        relogio_.stop();
        etapa_ = Etapa::Parado;
        emit Pronto();
    }
}

void clsEnviaEMail::EnviaMail() {
    emit Status(QStringLiteral("Sending Sender Information..."));
    // Progress is counted per message, so a persistent connection starts again from zero.
    enviados_ = 0;
    ultimoPercentual_ = -1;
    QByteArray linha = "MAIL FROM: <" + ParaWin1252(de_) + ">";
    // The AUTH= parameter is added only when the EHLO reply contained "auth=login".
    if (anunciaLogin_) linha += " AUTH=" + ParaWin1252(de_);
    Envia(linha);
    Espera(Etapa::Mail, messageTimeout_);
}

void clsEnviaEMail::EnviaProximoRcpt() {
    // Recipients go one RCPT at a time, each waiting for its reply. DATA follows the last one.
    if (proximoRcpt_ < rcpts_.size()) {
        Envia("RCPT TO: <" + ParaWin1252(rcpts_[proximoRcpt_++]) + ">");
        Espera(Etapa::Rcpt, messageTimeout_);
        return;
    }
    emit Status(QStringLiteral("Sending Message..."));
    Envia("DATA");
    Espera(Etapa::Data, messageTimeout_);
}

void clsEnviaEMail::ComecaCorpo() {
    bool embutidos = false;
    for (const Anexo& a : anexos_)
        embutidos = embutidos || a.embutido;
    // A fresh boundary for each message, and fresh transparency state so the first byte counts as
    // a line start.
    fronteira_ = Fronteira(Agora());
    transparencia_ = TransparenciaSMTP();
    partes_.clear();
    // The headers, body and attachments become a queue of text and file parts that Bombeia drains
    // in order.
    partes_.push_back(Cabecalhos(embutidos) + "\r\n\r\n" + ParaWin1252(mensagem_) + "\r\n\r\n\r\n");
    for (const Anexo& a : anexos_) {
        const QString status = (a.embutido ? QStringLiteral("Sending Embedded File, ")
                                           : QStringLiteral("Sending Attachment, ")) +
                               a.nome + QStringLiteral("...");
        const QByteArray nome = ParaWin1252(a.nome);
        if (encodeType_ != 0) {
            // The "begin" line carries mode 600 and the name. The file follows as uuencoded lines,
            // then "end".
            partes_.push_back("begin 600 " + nome + "\r\n");
            partes_.push_back(ArquivoDados{a.caminho, 1, status});
            partes_.push_back(QByteArray("end\r\n"));
        } else {
            QByteArray cab = "--" + fronteira_.toLatin1() + "\r\n";
            const QString tipo = GetContentType(a.nome, QStringLiteral("application/octet-stream"));
            cab += "Content-Type: " + tipo.toLatin1() + ";\r\n";
            // Without the name a reader takes a text file as ASCII.
            if (tipo.startsWith(QLatin1String("text/")))
                cab += "\tcharset=\"" + ConjuntoCaracteresArquivo(a.caminho).toLower().toLatin1() + "\";\r\n";
            cab += ParametroCabecalho(QStringLiteral("name"), a.nome).toLatin1() + "\r\n";
            cab += "Content-Transfer-Encoding: base64\r\n";
            cab += "Content-Disposition: attachment;\r\n";
            cab += ParametroCabecalho(QStringLiteral("filename"), a.nome).toLatin1() + "\r\n";
            // The Content-ID is the same name that EmbuteArquivos wrote after "cid:", which links
            // the part to the body.
            if (embutidos && a.embutido) cab += "Content-ID: <" + nome + ">\r\n";
            cab += "\r\n";
            partes_.push_back(cab);
            partes_.push_back(ArquivoDados{a.caminho, 0, status});
            partes_.push_back(QByteArray("\r\n"));
        }
    }
    // The closing boundary is written only when MIME parts were opened.
    if (encodeType_ == 0 && !anexos_.isEmpty()) partes_.push_back("--" + fronteira_.toLatin1() + "--\r\n");
    Espera(Etapa::Corpo, messageTimeout_);
    Bombeia();
}

void clsEnviaEMail::Bombeia() {
    // Status and other handlers may delete this object, so each pass checks that it still exists.
    const QPointer<clsEnviaEMail> vivo(this);
    // Writing pauses when the socket queue passes kFilaMaxima or the stage leaves Corpo.
    // AoEscrever calls back in when bytes go out.
    while (vivo && etapa_ == Etapa::Corpo && socket_->bytesToWrite() <= kFilaMaxima) {
        if (arquivo_) {
            if (!EnviaPedacoArquivo()) return;
            continue;
        }
        if (partes_.empty()) {
            // Written around the transparency: this is the one line that must start with a dot.
            socket_->write(".\r\n");
            // The end-of-data wait gets its own deadline for the server's final reply.
            Espera(Etapa::Ponto, messageTimeout_);
            return;
        }
        ParteDados parte = std::move(partes_.front());
        partes_.pop_front();
        if (auto* texto = std::get_if<QByteArray>(&parte)) {
            socket_->write(transparencia_.Aplica(*texto));
            continue;
        }
        const auto& dados = std::get<ArquivoDados>(parte);
        emit Status(dados.status);
        if (!vivo) return;
        // A file part opens here and is then read piece by piece on later passes of the loop.
        arquivo_ = std::make_unique<QFile>(dados.caminho);
        modoArquivo_ = dados.modo;
        if (!arquivo_->open(QIODevice::ReadOnly)) {
            RegistraErro(arquivo_->errorString());
            arquivo_.reset();
            DisparaFalha();
            return;
        }
    }
}

bool clsEnviaEMail::EnviaPedacoArquivo() {
    // If the socket closed while data was pending, the send fails instead of reading on.
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        RegistraErro(QString::fromLatin1(kSocketFechado));
        arquivo_.reset();
        DisparaFalha();
        return false;
    }
    static const Base64 base64;
    const QByteArray pedaco = arquivo_->read(modoArquivo_ == 0 ? kPedacoBase64 : kLinhaUU * kLinhasUUPorVez);
    // An empty read means the end or an error. At the end, true lets Bombeia move to the next
    // part.
    if (pedaco.isEmpty()) {
        const bool erro = arquivo_->error() != QFileDevice::NoError;
        if (erro) RegistraErro(arquivo_->errorString());
        arquivo_.reset();
        if (erro) DisparaFalha();
        return !erro;
    }
    if (modoArquivo_ == 0) {
        // Base64 output also passes through the transparency state, keeping the line-start
        // tracking continuous.
        socket_->write(transparencia_.Aplica(base64.EncodeBase64Byte(pedaco, true)));
    } else {
        QByteArray linhas;
        // Each 45-byte slice becomes one uuencoded line ended by CRLF.
        for (qsizetype i = 0; i < pedaco.size(); i += kLinhaUU)
            linhas += ParaWin1252(base64.UUEncodeString(DeWin1252(pedaco.mid(i, kLinhaUU)))) + "\r\n";
        socket_->write(transparencia_.Aplica(linhas));
    }
    return true;
}

void clsEnviaEMail::Espera(Etapa etapa, int segundos) {
    etapa_ = etapa;
    // A negative wait counts as zero, so the timer fires at once.
    prazo_ = MonotonicoMs() + qint64(std::max(segundos, 0)) * 1000;
    // The deadline is kept on the monotonic clock, and the timer only polls it at most every
    // passoMs_. A 60 s wait with the 1000 ms step re-arms about 60 times.
    relogio_.start(int(std::clamp<qint64>(prazo_ - MonotonicoMs(), 0, passoMs_)));
}

void clsEnviaEMail::AoEsgotar() {
    const qint64 resta = prazo_ - MonotonicoMs();
    // Not yet due: the timer is re-armed for the shorter of the time left and the step.
    if (resta > 0) {
        relogio_.start(int(std::min<qint64>(resta, passoMs_)));
        return;
    }
    switch (etapa_) {
    case Etapa::Parado:
        break;
    case Etapa::Pop3Conecta:
    case Etapa::Conecta:
        // A timeout while connecting is another try, not a failure, until the tries run out.
        TentaConexao();
        break;
    case Etapa::Pop3Conversa:
        // The exchange did not finish in time: the SMTP connection is tried all the same.
        socket_->abort();
        emit Status(QStringLiteral("POP3 Authentication Successful..."));
        ConectaSmtp();
        break;
    case Etapa::Autentica:
        emit Status(QStringLiteral("Host Login Failed!"));
        FalhaTempoEsgotado();
        break;
    case Etapa::Fechando:
        // A close whose QUIT got no reply in time still completes.
        Termina();
        break;
    default:
        FalhaTempoEsgotado();
        break;
    }
}

void clsEnviaEMail::AoEscrever(qint64 bytes) {
    enviados_ += bytes;
    // The percentage is bytes written over the estimate, capped at 100. It is emitted only when it
    // changes and only during a send.
    const int percentual = int(std::min<qint64>(100, std::llround(enviados_ * 100.0 / double(estimado_))));
    if (percentual != ultimoPercentual_ && enviando_) {
        ultimoPercentual_ = percentual;
        if (socket_->state() == QAbstractSocket::ConnectedState) {
            const QPointer<clsEnviaEMail> vivo(this);
            emit Progress(percentual);
            if (!vivo) return;
        }
    }
    // Every write during the body refreshes the deadline, so the timeout measures a stall rather
    // than the whole transfer.
    if (etapa_ == Etapa::Corpo) {
        Espera(Etapa::Corpo, messageTimeout_);
        Bombeia();
    }
}

void clsEnviaEMail::AoErroSocket(QAbstractSocket::SocketError) {
    // An error during the close, such as the server hanging up after QUIT, ends the close
    // normally.
    if (etapa_ == Etapa::Fechando) {
        Termina();
        return;
    }
    if (etapa_ == Etapa::Parado) {
        // An error while idle only drops readiness. No failure is reported, because nothing was
        // asked.
        pronto_ = false;
        return;
    }
    RegistraErro(socket_->errorString());
    DisparaFalha();
}

void clsEnviaEMail::AoChegarDados() {
    if (etapa_ == Etapa::Cifrando) return; // nothing may come between STARTTLS and the handshake
    leitor_.Acrescenta(socket_->readAll());
    if (etapa_ == Etapa::Parado) {
        // Nothing was asked: a reply now must not be taken for the answer to the next command.
        leitor_.Limpa();
        return;
    }
    if (leitor_.Excedido()) {
        // After QUIT the message was already taken: what the server sends only ends the close.
        if (etapa_ == Etapa::Fechando) {
            Termina();
            return;
        }
        RegistraErro(QString::fromUtf8(kRespostaLonga));
        DisparaFalha();
        return;
    }
    const QPointer<clsEnviaEMail> vivo(this);
    // One read may hold several replies, and each is handled in turn. The loop stops when a reply
    // ends the conversation.
    while (vivo && etapa_ != Etapa::Parado) {
        const std::optional<RespostaSMTP> r = leitor_.Proxima();
        if (!r) break;
        TrataResposta(*r);
    }
}

void clsEnviaEMail::Inesperada(const RespostaSMTP& r) {
    RegistraErro(DeWin1252(r.Texto()));
    DisparaFalha();
}

void clsEnviaEMail::TrataResposta(const RespostaSMTP& r) {
    if (etapa_ == Etapa::Pop3Conversa) {
        TrataPop3(r);
        return;
    }
    // Status and help replies are skipped in every SMTP stage.
    if (r.codigo == 211 || r.codigo == 214) return;
    switch (etapa_) {
    case Etapa::Saudacao:
        if (r.codigo != 220) return Inesperada(r);
        emit Status(QStringLiteral("Initializing Communications..."));
        EnviaEhlo();
        break;
    case Etapa::Ehlo: {
        if (r.codigo != 250) return Inesperada(r);
        // LOGIN support is taken from the whole lowercased reply, while STARTTLS must stand alone
        // on one of its lines.
        const QByteArray texto = r.Texto().toLower();
        ofereceLogin_ = texto.contains("auth") && texto.contains("login");
        anunciaLogin_ = texto.contains("auth=login");
        for (const QByteArray& t : r.Textos())
            if (t.trimmed().toUpper() == "STARTTLS") ofereceStartTls_ = true;
        DepoisDoEhlo();
        break;
    }
    case Etapa::StartTls:
        if (r.codigo != 220) return Inesperada(r);
        IniciaCifra(smtpHost_);
        break;
    case Etapa::Autentica:
        if (r.codigo == 334) {
            static const Base64 base64;
            // The challenge is the Base64 after the 4-character code prefix of the last line. It
            // is answered by whether it asks for a username or a password. Any other prompt gets
            // "*", which cancels the exchange.
            const QByteArray pedido = base64.DecodeBase64Byte(r.linhas.last().mid(4).trimmed()).toLower();
            if (pedido.contains("username"))
                socket_->write(base64.EncodeBase64Byte(ParaWin1252(usuario_), true));
            else if (pedido.contains("password"))
                socket_->write(base64.EncodeBase64Byte(ParaWin1252(senha_), true));
            else
                Envia("*");
            Espera(Etapa::Autentica, kEsperaLogin);
        } else if (r.codigo == 235) {
            emit Status(QStringLiteral("Host Login OK!"));
            Preparado();
        } else {
            emit Status(QStringLiteral("Host Login Failed!"));
            Inesperada(r);
        }
        break;
    case Etapa::Mail:
        if (r.codigo != 250) return Inesperada(r);
        emit Status(QStringLiteral("Sending Recipient Information..."));
        // RCPT order is To, then Cc, then Bcc. Only Bcc entries are trimmed here.
        rcpts_ = para_ + cc_;
        for (const QString& b : bcc_)
            rcpts_.append(b.trimmed());
        proximoRcpt_ = 0;
        EnviaProximoRcpt();
        break;
    case Etapa::Rcpt:
        if (r.codigo != 250 && r.codigo != 251) return Inesperada(r);
        EnviaProximoRcpt();
        break;
    case Etapa::Data:
        if (r.codigo != 354) return Inesperada(r);
        ComecaCorpo();
        break;
    case Etapa::Ponto: {
        if (r.codigo != 250) return Inesperada(r);
        const QPointer<clsEnviaEMail> vivo(this);
        emit Progress(100);
        if (vivo) emit Status(QStringLiteral("Transmission Complete..."));
        if (!vivo) return;
        enviando_ = false;
        // A persistent connection stays open after success. Otherwise SendSuccesful waits until
        // QUIT completes.
        if (persistente_) {
            relogio_.stop();
            etapa_ = Etapa::Parado;
            emit SendSuccesful();
        } else {
            Fecha(true);
        }
        break;
    }
    case Etapa::Fechando:
        Termina();
        break;
    default:
        Inesperada(r);
        break;
    }
}

void clsEnviaEMail::TrataPop3(const RespostaSMTP& r) {
    const QByteArray inicio = r.Inicio();
    // Only a refusal of STLS is handled apart from other replies. Any other non-"+OK" reply, at
    // any POP3 step, fails.
    if (inicio == "-ER" && pop3_ == Pop3::Stls) {
        // No TLS on this server: the name and password may go only where the settings allow.
        if (!PermiteSemTls()) {
            RegistraErro(QString::fromUtf8(kExigeTls));
            DisparaFalha();
            return;
        }
        pop3_ = Pop3::Usuario;
        Envia("USER " + ParaWin1252(SemQuebras(usuario_)));
        Espera(Etapa::Pop3Conversa, connectTimeout_);
        return;
    }
    if (inicio != "+OK") return Inesperada(r);
    // The steps run greeting, then STLS unless already encrypted, then USER, PASS and QUIT. The
    // reply to QUIT ends the POP3 connection and starts SMTP.
    switch (pop3_) {
    case Pop3::Saudacao:
        if (socket_->isEncrypted()) {
            pop3_ = Pop3::Usuario;
            Envia("USER " + ParaWin1252(SemQuebras(usuario_)));
        } else {
            pop3_ = Pop3::Stls;
            Envia("STLS");
        }
        break;
    case Pop3::Stls:
        IniciaCifra(pop3Host_);
        return;
    case Pop3::Usuario:
        pop3_ = Pop3::Senha;
        Envia("PASS " + ParaWin1252(SemQuebras(senha_)));
        break;
    case Pop3::Senha:
        pop3_ = Pop3::Sair;
        Envia("QUIT");
        break;
    case Pop3::Sair:
        socket_->disconnectFromHost();
        socket_->abort();
        emit Status(QStringLiteral("POP3 Authentication Successful..."));
        ConectaSmtp();
        return;
    }
    Espera(Etapa::Pop3Conversa, connectTimeout_);
}

void clsEnviaEMail::FalhaTempoEsgotado() {
    RegistraErro(QString::fromLatin1(kTempoEsgotado));
    DisparaFalha();
}

void clsEnviaEMail::DisparaFalha() {
    QString explicacao;
    // All recorded errors are joined with CRLF. The list is cleared, including the setters'
    // errors, so the next send starts with none.
    for (const QString& e : erros_)
        explicacao += e + QStringLiteral("\r\n");
    erros_.clear();
    // The conversation stops before the signal, so a handler may call send() again at once.
    Interrompe();
    const QPointer<clsEnviaEMail> vivo(this);
    if (socket_->state() != QAbstractSocket::UnconnectedState) {
        emit Status(QStringLiteral("Closing Connection..."));
        if (!vivo) return;
        // A QUIT is attempted only while connected. The failure signal does not wait for its
        // reply.
        if (socket_->state() == QAbstractSocket::ConnectedState) socket_->write("QUIT\r\n");
        socket_->disconnectFromHost();
    }
    emit SendFailed(explicacao);
}

void clsEnviaEMail::Fecha(bool sucesso) {
    // The outcome is held until Termina, which may run after the QUIT reply, an error or the
    // timeout.
    sucessoAoFechar_ = sucesso;
    if (socket_->state() == QAbstractSocket::UnconnectedState) {
        Termina();
        return;
    }
    const QPointer<clsEnviaEMail> vivo(this);
    emit Status(QStringLiteral("Closing Connection..."));
    if (!vivo) return;
    if (socket_->state() != QAbstractSocket::ConnectedState) {
        Termina();
        return;
    }
    Envia("QUIT");
    Espera(Etapa::Fechando, kEsperaQuit);
}

void clsEnviaEMail::Termina() {
    // The flag is read and reset first, so a later close cannot repeat the success.
    const bool sucesso = sucessoAoFechar_;
    sucessoAoFechar_ = false;
    relogio_.stop();
    etapa_ = Etapa::Parado;
    pronto_ = false;
    // Lets what is queued (a QUIT) go out before the close.
    socket_->disconnectFromHost();
    if (sucesso) emit SendSuccesful();
}

} // namespace zorv
