#pragma once
#include <QString>
#include <exception>

namespace zorv {

// The one error type of the program: the number (the system's own or the database
// engine's, as the error box knows them), where it arose and its description.
class GErro : public std::exception {
public:
    GErro(long numero, QString origem, QString descricao)
        : numero_(numero), origem_(std::move(origem)), descricao_(std::move(descricao)),
          texto_((origem_ + QStringLiteral(" (") + QString::number(numero_) + QStringLiteral("): ") +
                  descricao_)
                     .toUtf8()) {}

    long Numero() const noexcept { return numero_; }
    const QString& Origem() const noexcept { return origem_; }
    const QString& Descricao() const noexcept { return descricao_; }
    const char* what() const noexcept override { return texto_.constData(); }

private:
    long numero_;
    QString origem_;
    QString descricao_;
    QByteArray texto_;
};

} // namespace zorv
