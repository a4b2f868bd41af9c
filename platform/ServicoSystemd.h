#pragma once
#include <QStringList>

#include "ServicoSistema.h"

namespace zorv {

// The backup service as the systemd unit "quorvel.service", driven through `systemctl` with
// argument lists (never a shell). Unit folder and program are replaceable for tests.
class ServicoSystemd : public ControleServico {
public:
    explicit ServicoSystemd(QString pastaUnidades = QStringLiteral("/etc/systemd/system"),
                            QString systemctl = QStringLiteral("systemctl"));

    int Instala(const DadosServico& dados) override;
    int Remove() override;
    int Inicia() override;
    int Para() override;
    bool Instalado() override;
    int Estado() override;

    // The unit file's text for an install; empty when a value cannot be written into a unit
    // (control characters) or the account is unknown or root.
    static QString TextoUnidade(const DadosServico& dados, int* erro = nullptr);
    // The state number of a `systemctl show` answer (LoadState and ActiveState lines).
    static int EstadoDeShow(const QString& saida);
    static QString NomeUnidade() { return QStringLiteral("quorvel.service"); }

private:
    int Systemctl(const QStringList& argumentos, QString* saida = nullptr) const;
    QString ArquivoUnidade() const;

    QString pasta_;
    QString systemctl_;
};

} // namespace zorv
