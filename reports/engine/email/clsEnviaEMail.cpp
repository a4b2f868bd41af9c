/*
 * Holds the sender's property setters, which normalise what they receive and record each problem
 * as a fixed error text in erros_. A later setter call with a good value removes that text, and
 * send() fails at once while any text remains. Address lists are split with the one-character
 * delimiter and cleaned item by item. Host names are checked in the way chosen by
 * SMTPHostValidation, and attachment paths are checked as files when they are set. The same file
 * builds the header block for the DATA stream and a size estimate used as the denominator of
 * Progress, and it reads the setting that allows login without TLS.
 */
#include "clsEnviaEMail.h"

#include <QFileInfo>
#include <cmath>

#include "Contexto.h"
#include "Ini.h"
#include "Ping.h"
#include "Relogio.h"
#include "Win1252.h"

namespace zorv {

namespace {
// Each text is both the message shown in SendFailed and the key that RegistraErro and RemoveErro
// use to add or clear that one problem.
constexpr const char* kErroDe = "Missing or Invalid Sender E-mail Address";
constexpr const char* kErroPara = "Missing or Invalid Recipient E-mail Address";
constexpr const char* kErroCc = "Invalid Cc: Recipient E-mail Address";
constexpr const char* kErroBcc = "Invalid Bcc: Recipient E-mail Address";
constexpr const char* kErroPorta = "Invalid Remote Port";
constexpr const char* kErroSmtp = "Invalid or Missing SMTP Host Name";
constexpr const char* kErroPop3 = "Invalid or Missing POP3 Host Name";
constexpr const char* kErroAnexo = "The file you tried to attach does not exist";
} // namespace

// The socket is parented to this object. The timer is single-shot because Espera re-arms it for
// each step toward a deadline.
clsEnviaEMail::clsEnviaEMail(QObject* pai) : QObject(pai), socket_(new QSslSocket(this)) {
    relogio_.setSingleShot(true);
    connect(&relogio_, &QTimer::timeout, this, &clsEnviaEMail::AoEsgotar);
    connect(socket_, &QSslSocket::readyRead, this, &clsEnviaEMail::AoChegarDados);
    connect(socket_, &QSslSocket::connected, this, &clsEnviaEMail::AoConectar);
    connect(socket_, &QSslSocket::encrypted, this, &clsEnviaEMail::AoCifrar);
    connect(socket_, &QSslSocket::errorOccurred, this, &clsEnviaEMail::AoErroSocket);
    connect(socket_, &QSslSocket::bytesWritten, this, &clsEnviaEMail::AoEscrever);
}

clsEnviaEMail::~clsEnviaEMail() {
    // Signals are cut before the abort, so aborting does not call the error or write handlers on a
    // half-destroyed object.
    socket_->disconnect(this);
    socket_->abort();
}

QString clsEnviaEMail::Junta(const QStringList& itens) const {
    // With no delimiter set, the getters join items with a space.
    return itens.join(delimitador_.isEmpty() ? QStringLiteral(" ") : delimitador_);
}

void clsEnviaEMail::RegistraErro(const QString& texto) {
    // Duplicates are skipped with an exact comparison, whereas RemoveErro ignores case. A text is
    // therefore listed at most once and can be removed in any letter case.
    if (!erros_.contains(texto)) erros_.append(texto);
}

void clsEnviaEMail::RemoveErro(const QString& texto) {
    erros_.removeIf([&](const QString& e) { return e.compare(texto, Qt::CaseInsensitive) == 0; });
}

void clsEnviaEMail::DefineLista(QStringList& lista, const QString& valor, const char* erro) {
    // The old list is always replaced, even when the new value is empty. An empty recipient list
    // raises no error here; send() checks that the recipients are not all empty.
    lista.clear();
    for (const QString& item : Divide(valor, delimitador_)) lista.append(LimpaItem(item));
    if (!erro) return;
    // The error is cleared first, so it reflects only the new list. Display-name lists pass a null
    // error and are never validated.
    RemoveErro(QString::fromLatin1(erro));
    if (validaEnderecos_ != 1) return;
    for (const QString& item : lista)
        if (!EnderecoValido(item)) {
            RegistraErro(QString::fromLatin1(erro));
            break;
        }
}

void clsEnviaEMail::Recipient(const QString& lista) {
    DefineLista(para_, lista, kErroPara);
}
void clsEnviaEMail::RecipientDisplayName(const QString& lista) {
    DefineLista(paraNomes_, lista, nullptr);
}
void clsEnviaEMail::CcRecipient(const QString& lista) {
    DefineLista(cc_, lista, kErroCc);
}
void clsEnviaEMail::CcDisplayName(const QString& lista) {
    DefineLista(ccNomes_, lista, nullptr);
}
void clsEnviaEMail::BccRecipient(const QString& lista) {
    DefineLista(bcc_, lista, kErroBcc);
}

QString clsEnviaEMail::Attachment() const {
    QStringList caminhos;
    for (const Anexo& a : anexos_) caminhos.append(a.caminho);
    return Junta(caminhos);
}

void clsEnviaEMail::Attachment(const QString& lista) {
    // Setting attachments always starts from an empty list and zero size totals, which
    // EstimaTamanho reads.
    RemoveErro(QString::fromLatin1(kErroAnexo));
    anexos_.clear();
    tamanhoAnexos_ = tamanhoNomes_ = 0;
    for (const QString& caminho : Divide(lista, delimitador_)) {
        const QFileInfo info(caminho);
        // Scanning stops at the first path that is not an existing file. Earlier valid paths stay
        // attached, and the error is registered once.
        if (!info.isFile()) {
            RegistraErro(QString::fromLatin1(kErroAnexo));
            break;
        }
        // The stored path is used as given, while the name sent in headers comes from the file
        // name with line breaks removed. EmbuteArquivos looks for this name in the body.
        const QString nome = SemQuebras(info.fileName());
        anexos_.append({caminho, nome, false});
        tamanhoAnexos_ += info.size();
        tamanhoNomes_ += nome.size();
    }
}

void clsEnviaEMail::ConnectRetry(int v) {
    // Values outside 1–20 are ignored and the previous count stays. No error is registered.
    if (v >= 1 && v <= 20) connectRetry_ = v;
}

void clsEnviaEMail::ConnectTimeout(int v) {
    if (v >= 1 && v <= 120) connectTimeout_ = v;
}

void clsEnviaEMail::ContentBase(const QString& v) {
    QString base = SemQuebras(v);
    if (!base.isEmpty()) {
        base.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!base.contains(QLatin1String("http://"), Qt::CaseInsensitive)) base.prepend(QStringLiteral("http://"));
        if (!base.endsWith(QLatin1Char('/'))) base.append(QLatin1Char('/'));
    }
    contentBase_ = base;
}

void clsEnviaEMail::from(const QString& v) {
    de_ = SemQuebras(v).trimmed();
    RemoveErro(QString::fromLatin1(kErroDe));
    // The address is stored even when invalid. In validation mode 1 the error makes the next
    // send() fail until a valid sender is set.
    if (validaEnderecos_ == 1 && !EnderecoValido(de_)) RegistraErro(QString::fromLatin1(kErroDe));
}

void clsEnviaEMail::message(const QString& v) {
    mensagem_ = PreparaMensagem(v);
    oitoBits_ = false;
    // The check runs on the Windows-1252 bytes that are actually sent. Any byte above 126 makes
    // Cabecalhos declare "8bit" instead of "7bit".
    for (char c : ParaWin1252(mensagem_))
        if (static_cast<unsigned char>(c) > 126) oitoBits_ = true;
}

void clsEnviaEMail::Priority(int v) {
    prioridade_ = v;
    // Every value is stored in prioridade_, but only 1, 3 and 5 change the word. Any other number
    // keeps the previous word. Cabecalhos writes both X- headers whenever the number is not 3.
    if (v == 1)
        palavraPrioridade_ = QStringLiteral("High");
    else if (v == 3)
        palavraPrioridade_ = QStringLiteral("Normal");
    else if (v == 5)
        palavraPrioridade_ = QStringLiteral("Low");
}

void clsEnviaEMail::ValidaHost(QString& destino, const QString& valor, const char* erro) {
    QString host = SemQuebras(valor);
    bool aceito = true;
    // An empty host is always accepted and clears the stored host.
    if (!host.isEmpty()) {
        // Mode 1 checks syntax only, mode 2 pings, and mode 3 resolves an address. Any other mode
        // accepts every name.
        if (validaHost_ == 1) {
            aceito = DominioValido(host);
        } else if (validaHost_ == 2) {
            QString tempo, tamanho;
            bool confere = false;
            aceito = Ping(host, tempo, tamanho, confere);
        } else if (validaHost_ == 3) {
            aceito = !GetIPAddress(host).isEmpty();
        }
    }
    // On rejection the previously stored host stays in place and the error is registered.
    if (!aceito) {
        RegistraErro(QString::fromLatin1(erro));
        return;
    }
    destino = host;
    RemoveErro(QString::fromLatin1(erro));
}

void clsEnviaEMail::POP3Host(const QString& v) {
    ValidaHost(pop3Host_, v, kErroPop3);
}

void clsEnviaEMail::SMTPHost(const QString& v) {
    ValidaHost(smtpHost_, v, kErroSmtp);
}

void clsEnviaEMail::SMTPHostValidation(int v) {
    validaHost_ = v;
    // Changing the mode re-checks the host already stored, so an error can appear or clear without
    // setting the host again.
    if (!smtpHost_.isEmpty()) SMTPHost(smtpHost_);
}

void clsEnviaEMail::SMTPPort(int v) {
    // An out-of-range port leaves the old port and registers an error. A later valid port clears
    // that error.
    if (v >= 1 && v <= 65535) {
        smtpPort_ = v;
        RemoveErro(QString::fromLatin1(kErroPorta));
    } else {
        RegistraErro(QString::fromLatin1(kErroPorta));
    }
}

QString clsEnviaEMail::MXQuery(const QString& dominio) {
    const QString d = dominio.trimmed();
    // Comeca calls this with an empty domain when no SMTP host is set. The first Status then has
    // no domain part.
    emit Status(d.isEmpty() ? QStringLiteral("Performing MX Query")
                            : QStringLiteral("Performing MX Query, Domain: ") + d);
    const QString r = mx_.MX_Query(d);
    // A lookup error is reported only as Status. The caller sees an empty result.
    if (!mx_.Erro().isEmpty()) emit Status(mx_.Erro());
    return r;
}

bool clsEnviaEMail::EmbuteArquivos() {
    bool algum = false;
    for (Anexo& a : anexos_) {
        qsizetype pos = 0;
        for (;;) {
            // Each attachment's name is searched case-insensitively through the whole body, and
            // every match is examined.
            pos = mensagem_.indexOf(a.nome, pos, Qt::CaseInsensitive);
            if (pos < 0 || a.nome.isEmpty()) break;
            const qsizetype fimNome = pos + a.nome.size();
            const qsizetype abre = mensagem_.lastIndexOf(QLatin1Char('<'), pos);
            const qsizetype fechaAntes = mensagem_.lastIndexOf(QLatin1Char('>'), pos);
            const qsizetype igual = mensagem_.lastIndexOf(QLatin1Char('='), pos);
            // A match is rewritten only inside a tag: there must be a "<" before it with no ">"
            // between them, a ">" somewhere after it, and an "=" after that "<". Matches in plain
            // text are skipped.
            if (abre < 0 || fechaAntes > abre || mensagem_.indexOf(QLatin1Char('>'), fimNome) < 0 || igual < abre) {
                pos = fimNome;
                continue;
            }
            // The value starts after the "=" and an opening quote if there is one. In `<img
            // src="pics/logo.png">` with the name "logo.png", the text "pics/logo.png" is replaced
            // by "cid:logo.png".
            qsizetype inicio = igual + 1;
            if (inicio < pos && mensagem_[inicio] == QLatin1Char('"')) ++inicio;
            const QString cid = QStringLiteral("cid:") + a.nome;
            mensagem_.replace(inicio, fimNome - inicio, cid);
            a.embutido = algum = true;
            // The search resumes after the inserted text, so the name inside "cid:" is not matched
            // again.
            pos = inicio + cid.size();
        }
    }
    return algum;
}

qint64 clsEnviaEMail::EstimaTamanho() const {
    // The result only needs to be close, since it is the denominator of Progress. Base64 output is
    // estimated as four thirds of the input, so 3 bytes count as 4. The whole numbers added are
    // fixed allowances.
    const auto quatroTercos = [](qint64 n) { return qint64(std::llround(n * 4.0 / 3.0)); };
    qint64 t = de_.size();
    if (usaAutenticacao_) {
        t += de_.size() + 118;
        if (!usuario_.isEmpty()) t += quatroTercos(usuario_.size());
        if (!senha_.isEmpty()) t += quatroTercos(senha_.size());
    } else {
        t += 93;
    }
    const auto enderecos = [](const QStringList& l, int vezes) {
        qint64 s = 0;
        // To and Cc addresses are counted twice, once for RCPT and once in their header, while Bcc
        // addresses go only in RCPT. For example, To addresses of 10 and 12 characters add (20 +
        // 15) + (24 + 21) = 80.
        for (qsizetype i = 0; i < l.size(); ++i) s += vezes * l[i].size() + (i == 0 ? 15 : 21);
        return s;
    };
    const auto nomes = [](const QStringList& l) {
        qint64 s = 0;
        for (const QString& n : l) s += n.size() + 11;
        return s;
    };
    t += enderecos(para_, 2) + enderecos(cc_, 2) + nomes(paraNomes_) + nomes(ccNomes_) + enderecos(bcc_, 1);
    if (!nomeDe_.isEmpty()) t += nomeDe_.size() + 3;
    t += de_.size();
    if (!responderA_.isEmpty()) t += responderA_.size() + 14;
    t += assunto_.size() + mensagem_.size();
    if (encodeType_ == 0) {
        t += asHTML_ && !contentBase_.isEmpty() ? contentBase_.size() + 82 : 64;
        if (recibo_) t += nomeDe_.size() + de_.size() + 36;
    }
    if (!anexos_.isEmpty()) {
        // The uuencode estimate adds 3 per 45 bytes of input, the MIME estimate 2 per 57, matching
        // the line lengths each encoding uses.
        if (encodeType_ != 0)
            t += quatroTercos(tamanhoAnexos_) + 3 * (tamanhoAnexos_ / 45) + tamanhoNomes_ + 20 * anexos_.size();
        else
            t += quatroTercos(tamanhoAnexos_) + 2 * (tamanhoAnexos_ / 57) + 2 * tamanhoNomes_ +
                 182 * anexos_.size() + 332;
    }
    return t;
}

QString clsEnviaEMail::ValorCabecalhoEnderecos(const QStringList& enderecos, const QStringList& nomes) const {
    QString valor;
    for (qsizetype i = 0; i < enderecos.size(); ++i) {
        // Each address after the first begins a folded line: comma, CRLF and a tab.
        if (i > 0) valor += QStringLiteral(", \r\n\t");
        const QString nome = i < nomes.size() ? nomes[i] : QString();
        // Without a display name, the encoded address itself stands in the phrase before
        // "<address>". The name list may be shorter than the address list.
        valor += nome.isEmpty() ? CodificaCabecalho(enderecos[i].trimmed(), true) : CodificaCabecalho(nome, true);
        valor += QStringLiteral(" <") + enderecos[i] + QLatin1Char('>');
    }
    return valor;
}

QByteArray clsEnviaEMail::Cabecalhos(bool embutidos) const {
    QString h;
    const auto linha = [&h](const QString& l) { h += DobraCabecalho(l) + QStringLiteral("\r\n"); };
    // From and Disposition-Notification-To share this value. A display name made only of blanks
    // counts as none.
    const QString valorDe = (nomeDe_.trimmed().isEmpty() ? CodificaCabecalho(de_, true)
                                                         : CodificaCabecalho(nomeDe_, true)) +
                            QStringLiteral(" <") + de_ + QLatin1Char('>');
    linha(QStringLiteral("From: ") + valorDe);
    linha(QStringLiteral("To: ") + ValorCabecalhoEnderecos(para_, paraNomes_));
    const QString valorCc = ValorCabecalhoEnderecos(cc_, ccNomes_);
    if (!valorCc.isEmpty()) linha(QStringLiteral("Cc: ") + valorCc);
    linha(QStringLiteral("Subject: ") + CodificaCabecalho(assunto_, false));
    if (!responderA_.isEmpty()) linha(QStringLiteral("Reply-to: <") + responderA_ + QLatin1Char('>'));
    linha(QStringLiteral("Date: ") + TextoData(Agora()));
    // The MIME headers and the multipart preamble are written only for MIME encoding. In uuencode
    // mode the block ends after Date.
    if (encodeType_ == 0) {
        linha(QStringLiteral("MIME-Version: 1.0"));
        if (prioridade_ != 3) {
            linha(QStringLiteral("X-Priority: ") + QString::number(prioridade_));
            linha(QStringLiteral("X-MSMail-Priority: ") + palavraPrioridade_);
        }
        if (recibo_) linha(QStringLiteral("Disposition-Notification-To: ") + valorDe);
        // With attachments the header block runs into the first body part. The Content-Type lines
        // that follow the first boundary describe the message text, not the whole message.
        if (!anexos_.isEmpty()) {
            linha(embutidos ? QStringLiteral("Content-Type: multipart/related;")
                            : QStringLiteral("Content-Type: multipart/mixed;"));
            linha(QStringLiteral("\tboundary=\"") + fronteira_ + QLatin1Char('"'));
            linha(QString());
            linha(QStringLiteral("This is a multi-part message in MIME format."));
            linha(QString());
            linha(QStringLiteral("--") + fronteira_);
        }
        linha(QStringLiteral("Content-Type: ") + (asHTML_ ? QStringLiteral("text/html;") : QStringLiteral("text/plain;")));
        // The charset is judged from the same Windows-1252 bytes sent as the body.
        linha(QStringLiteral("\tcharset=\"") + ConjuntoCaracteres(ParaWin1252(mensagem_)).toLower() + QLatin1Char('"'));
        linha(QStringLiteral("Content-Transfer-Encoding: ") + (oitoBits_ ? QStringLiteral("8bit") : QStringLiteral("7bit")));
        if (asHTML_ && !contentBase_.isEmpty())
            linha(QStringLiteral("Content-Base: \"") + contentBase_ + QLatin1Char('"'));
    }
    return ParaWin1252(h);
}

bool clsEnviaEMail::PermiteSemTls() const {
    // Only the exact value "-1", after trimming, allows a login without TLS. A missing key or any
    // other value refuses it.
    return LeIni(QStringLiteral("E-Mail"), QStringLiteral("Autenticação sem TLS"), ctx().g_ini).trimmed() ==
           QLatin1String("-1");
}

} // namespace zorv
