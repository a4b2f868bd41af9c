#pragma once
#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslSocket>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <memory>
#include <variant>

#include "ConsultaMX.h"
#include "RespostaSMTP.h"
#include "TextoEMail.h"

namespace zorv {

// Sends one message straight to an SMTP server: optional POP-before-SMTP, AUTH LOGIN (only
// over TLS: STARTTLS when offered, implicit TLS on port 465), MIME with attachments and
// embedded files, or uuencoded attachments. Everything runs on the caller's event loop: send()
// starts the conversation and returns, and the outcome comes as SendSuccesful or SendFailed.
// Waits are states with a deadline on the monotonic source.
class clsEnviaEMail : public QObject {
    Q_OBJECT
public:
    explicit clsEnviaEMail(QObject* pai = nullptr);
    ~clsEnviaEMail() override;

    // Properties, each with its setter rule.
    bool AsHTML() const { return asHTML_; }
    void AsHTML(bool v) { asHTML_ = v; }
    QString Attachment() const;
    void Attachment(const QString& lista);
    QString BccRecipient() const { return Junta(bcc_); }
    void BccRecipient(const QString& lista);
    QString CcDisplayName() const { return Junta(ccNomes_); }
    void CcDisplayName(const QString& lista);
    QString CcRecipient() const { return Junta(cc_); }
    void CcRecipient(const QString& lista);
    int ConnectRetry() const { return connectRetry_; }
    void ConnectRetry(int v);
    int ConnectTimeout() const { return connectTimeout_; }
    void ConnectTimeout(int v);
    QString ContentBase() const { return contentBase_; }
    void ContentBase(const QString& v);
    QString Delimiter() const { return delimitador_; }
    void Delimiter(const QString& v) { delimitador_ = v.left(1); }
    int EmailAddressValidation() const { return validaEnderecos_; }
    void EmailAddressValidation(int v) { validaEnderecos_ = v; }
    int EncodeType() const { return encodeType_; }
    void EncodeType(int v) { encodeType_ = v; }
    QString from() const { return de_; }
    void from(const QString& v);
    QString FromDisplayName() const { return nomeDe_; }
    void FromDisplayName(const QString& v) { nomeDe_ = SemQuebras(v).trimmed(); }
    QString message() const { return mensagem_; }
    void message(const QString& v);
    int MessageTimeout() const { return messageTimeout_; }
    void MessageTimeout(int v) { messageTimeout_ = std::abs(v); }
    QString Password() const { return senha_; }
    void Password(const QString& v) { senha_ = v; }
    int Priority() const { return prioridade_; }
    void Priority(int v);
    bool Receipt() const { return recibo_; }
    void Receipt(bool v) { recibo_ = v; }
    QString Recipient() const { return Junta(para_); }
    void Recipient(const QString& lista);
    QString RecipientDisplayName() const { return Junta(paraNomes_); }
    void RecipientDisplayName(const QString& lista);
    QString ReplyToAddress() const { return responderA_; }
    void ReplyToAddress(const QString& v) { responderA_ = SemQuebras(v).trimmed(); }
    QString POP3Host() const { return pop3Host_; }
    void POP3Host(const QString& v);
    // The POP3 server's port: 110, or 995 for TLS from the start.
    int POP3Port() const { return pop3Port_; }
    void POP3Port(int v) {
        if (v >= 1 && v <= 65535) pop3Port_ = v;
    }
    QString SMTPHost() const { return smtpHost_; }
    void SMTPHost(const QString& v);
    int SMTPHostValidation() const { return validaHost_; }
    void SMTPHostValidation(int v);
    int SMTPPort() const { return smtpPort_; }
    void SMTPPort(int v);
    QString Subject() const { return assunto_; }
    void Subject(const QString& v) { assunto_ = SemQuebras(v); }
    bool UseAuthentication() const { return usaAutenticacao_; }
    void UseAuthentication(bool v) { usaAutenticacao_ = v; }
    bool UsePopAuthentication() const { return usaPop_; }
    void UsePopAuthentication(bool v) { usaPop_ = v; }
    QString Username() const { return usuario_; }
    void Username(const QString& v) { usuario_ = v; }

    // Starts sending the message; the outcome comes as a signal.
    void send();
    // Opens a connection that stays open across sends (ready once Pronto is emitted); false
    // when it could not be started.
    bool Connect();
    void Disconnect();
    void shutdown() {}
    // Stops whatever runs and closes the connection; no signal follows.
    void Aborta();
    bool Abortado() const { return abortado_; }
    bool Ocupado() const { return etapa_ != Etapa::Parado; }

    bool IsValidEmailAddress(const QString& endereco) const { return EnderecoValido(endereco); }
    QString MXQuery(const QString& dominio);
    ConsultaMX& DNS() { return mx_; }

    // Authorities trusted besides the system's, for a server with its own certificate.
    void AdicionaAutoridades(const QList<QSslCertificate>& certificados) { autoridades_ += certificados; }
    // For tests: how often a deadline is looked at while it has not passed.
    void DefinePassoRelogio(int ms) { passoMs_ = ms; }

signals:
    void SendSuccesful();
    void SendFailed(const QString& Explanation);
    void Status(const QString& Status);
    void Progress(int lPercentCompete);
    // A connection opened by Connect() is ready for send().
    void Pronto();

private:
    void Interrompe();
    enum class Etapa {
        Parado,
        Pop3Conecta,
        Pop3Conversa,
        Conecta,
        Saudacao,
        Ehlo,
        StartTls,
        Cifrando,
        Autentica,
        Mail,
        Rcpt,
        Data,
        Corpo,
        Ponto,
        Fechando
    };
    enum class Pop3 { Saudacao, Stls, Usuario, Senha, Sair };
    // A piece of the DATA stream: text, or a file sent in Base64 (0) or uuencoded (1).
    struct ArquivoDados {
        QString caminho;
        int modo = 0;
        QString status;
    };
    using ParteDados = std::variant<QByteArray, ArquivoDados>;
    struct Anexo {
        QString caminho;
        QString nome;
        bool embutido = false;
    };

    QString Junta(const QStringList& itens) const;
    void DefineLista(QStringList& lista, const QString& valor, const char* erro);
    void ValidaHost(QString& destino, const QString& valor, const char* erro);
    bool EmbuteArquivos();
    qint64 EstimaTamanho() const;
    QString ValorCabecalhoEnderecos(const QStringList& enderecos, const QStringList& nomes) const;
    QByteArray Cabecalhos(bool embutidos) const;
    bool PermiteSemTls() const;

    void RegistraErro(const QString& texto);
    void RemoveErro(const QString& texto);
    void DisparaFalha();
    void FalhaTempoEsgotado();

    void Comeca();
    void ConectaPop3();
    void ConectaSmtp();
    void TentaConexao();
    void Envia(const QByteArray& linha);
    void EnviaEhlo();
    void DepoisDoEhlo();
    void EnviaMail();
    void EnviaProximoRcpt();
    void ComecaCorpo();
    void Bombeia();
    bool EnviaPedacoArquivo();
    void Fecha(bool sucesso);
    void Termina();
    void Preparado();
    void Espera(Etapa etapa, int segundos);
    void IniciaCifra(const QString& host);
    void AoChegarDados();
    void AoConectar();
    void AoCifrar();
    void AoErroSocket(QAbstractSocket::SocketError erro);
    void AoEscrever(qint64 bytes);
    void AoEsgotar();
    void TrataResposta(const RespostaSMTP& r);
    void TrataPop3(const RespostaSMTP& r);
    void Inesperada(const RespostaSMTP& r);

    // properties
    bool asHTML_ = false;
    QList<Anexo> anexos_;
    qint64 tamanhoAnexos_ = 0;
    qint64 tamanhoNomes_ = 0;
    QStringList para_, paraNomes_, cc_, ccNomes_, bcc_;
    int connectRetry_ = 4;
    int connectTimeout_ = 30;
    QString contentBase_;
    QString delimitador_ = QStringLiteral(";");
    int validaEnderecos_ = 1;
    int encodeType_ = 0;
    QString de_, nomeDe_, mensagem_;
    bool oitoBits_ = false;
    int messageTimeout_ = 60;
    QString senha_;
    int prioridade_ = 3;
    QString palavraPrioridade_;
    bool recibo_ = false;
    QString responderA_, pop3Host_, smtpHost_;
    int validaHost_ = 3;
    int smtpPort_ = 25;
    int pop3Port_ = 110;
    QString assunto_;
    bool usaAutenticacao_ = false, usaPop_ = false;
    QString usuario_;

    // conversation
    QStringList erros_;
    QSslSocket* socket_;
    QTimer relogio_;
    int passoMs_ = 1000;
    qint64 prazo_ = 0;
    Etapa etapa_ = Etapa::Parado;
    Pop3 pop3_ = Pop3::Saudacao;
    LeitorRespostaSMTP leitor_;
    ConsultaMX mx_;
    QList<QSslCertificate> autoridades_;
    bool abortado_ = false;
    bool persistente_ = false;
    bool pronto_ = false;
    bool enviando_ = false; // a send() runs (not only a Connect())
    bool ofereceLogin_ = false, anunciaLogin_ = false, ofereceStartTls_ = false;
    bool sucessoAoFechar_ = false;
    int tentativa_ = 0;
    qsizetype proximoRcpt_ = 0;
    QStringList rcpts_;
    std::deque<ParteDados> partes_;
    std::unique_ptr<QFile> arquivo_;
    int modoArquivo_ = 0;
    TransparenciaSMTP transparencia_;
    qint64 estimado_ = 1;
    qint64 enviados_ = 0;
    int ultimoPercentual_ = -1;
    QString fronteira_;
};

} // namespace zorv
