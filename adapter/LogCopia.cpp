#include "LogCopia.h"

#include "ArquivoEmUso.h"
#include "GErro.h"
#include "Relogio.h"
#include "Textos.h"
#include "Win1252.h"

namespace zorv {

namespace {
const QString kFimLinha = QStringLiteral("\r\n");
const QString kBranco = QStringLiteral(" ");
} // namespace

LogCopia::LogCopia(const QString& caminho, std::function<void()> aoCriar)
    : caminho_(caminho), aoCriar_(std::move(aoCriar)) {}

LogCopia::~LogCopia() {
    Fecha();
}

QString LogCopia::Cabecalho() {
    return QStringLiteral("ERROS ENCONTRADOS NA RADEVAÇÃO DO BANCO DE DADOS em ") +
           Hoje().toString(QStringLiteral("dd/MM/yyyy")) + kFimLinha + kFimLinha +
           PreencheDireita(QStringLiteral("REG"), 6, kBranco) +
           PreencheDireita(QStringLiteral("ORIGEM"), 27, kBranco) +
           PreencheDireita(QStringLiteral("DESTINO"), 27, kBranco) +
           PreencheDireita(QStringLiteral("# ERRO"), 7, kBranco) + QStringLiteral("MENSAGEM") + kFimLinha +
           kFimLinha;
}

QString LogCopia::Linha(qint64 registro, const QString& origem, const QString& destino, long numero,
                        const QString& mensagem) {
    QString m = mensagem;
    m.replace(QLatin1String("\r\n"), kBranco)
        .replace(QLatin1Char('\n'), kBranco)
        .replace(QLatin1Char('\r'), kBranco);
    return PreencheDireita(QString::number(registro), 6, kBranco) + PreencheDireita(origem, 27, kBranco) +
           PreencheDireita(destino, 27, kBranco) + PreencheDireita(QString::number(numero), 7, kBranco) + m +
           kFimLinha;
}

void LogCopia::Registra(qint64 registro, const QString& origem, const QString& destino, long numero,
                        const QString& mensagem) {
    if (!criado_) {
        if (aoCriar_) aoCriar_();
        arquivo_ = std::make_unique<ArquivoDoUsuario>(caminho_);
        if (!arquivo_->open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw GErro(75, QStringLiteral("LogCopia"),
                        QStringLiteral("Não foi possível criar ") + caminho_ + QStringLiteral(": ") +
                            arquivo_->errorString());
        criado_ = true;
        Grava(Cabecalho());
    }
    Grava(Linha(registro, origem, destino, numero, mensagem));
}

void LogCopia::Grava(const QString& texto) {
    const QByteArray bytes = ParaWin1252(texto);
    if (arquivo_->write(bytes) != bytes.size() || !arquivo_->flush())
        throw GErro(75, QStringLiteral("LogCopia"),
                    QStringLiteral("Não foi possível gravar ") + caminho_ + QStringLiteral(": ") +
                        arquivo_->errorString());
}

void LogCopia::Fecha() {
    if (arquivo_) arquivo_->close();
}

} // namespace zorv
