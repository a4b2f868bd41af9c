#include "Quorvel.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <cstdio>

#include "AgendaBackup.h"
#include "EMail.h"
#include "ModuloBackup.h"
#include "Parada.h"
#include "RegistroEventos.h"
#include "Relogio.h"
#include "ServicoSistema.h"

namespace zorv {
namespace {

QString U(const char* s) {
    return QString::fromUtf8(s);
}

enum class Chave { Nenhuma, Instala, Remove };

struct LinhaComando {
    Chave chave = Chave::Nenhuma;
    bool servico = false;
    QString conta;
};

// "--dir PATH", "--conta NAME" and the service switch are taken out; what remains, trimmed and
// upper-cased, is the old switch text ("/I", "-I", "/U", "-U").
LinhaComando LeLinhaComando(const QStringList& argumentos) {
    LinhaComando l;
    QStringList resto;
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--dir") || a == QLatin1String("--conta")) {
            if (a == QLatin1String("--conta") && i + 1 < argumentos.size()) l.conta = argumentos.at(i + 1);
            ++i;
        } else if (a == ChaveServico()) {
            l.servico = true;
        } else {
            resto << a;
        }
    }
    const QString texto = resto.join(QLatin1Char(' ')).trimmed().toUpper();
    if (texto == QLatin1String("/I") || texto == QLatin1String("-I"))
        l.chave = Chave::Instala;
    else if (texto == QLatin1String("/U") || texto == QLatin1String("-U"))
        l.chave = Chave::Remove;
    return l;
}

int Informa(bool sucesso, const QString& texto) {
    std::FILE* saida = sucesso ? stdout : stderr;
    std::fputs(texto.toLocal8Bit().constData(), saida);
    std::fputc('\n', saida);
    std::fflush(saida);
    return sucesso ? 0 : 1;
}

} // namespace

int ExecutaQuorvel(const QStringList& argumentos) {
    IniciaModulo(argumentos);
    const LinhaComando linha = LeLinhaComando(argumentos);
    if (linha.chave == Chave::Instala) {
        const DadosServico dados{QCoreApplication::applicationFilePath(), modulo().vgDirServico,
                                 linha.conta.isEmpty() ? ContaSolicitante() : linha.conta};
        if (ControleServicoPadrao(modulo().vgDirServico)->Instala(dados) == SERVICO_OK)
            return Informa(true, QStringLiteral("Backup service instalado com sucesso!"));
        return Informa(false, QStringLiteral("Ocorreu um erro ao realizar a instalação do serviço!"));
    }
    if (linha.chave == Chave::Remove) {
        if (ControleServicoPadrao(modulo().vgDirServico)->Remove() == SERVICO_OK)
            return Informa(true, QStringLiteral("Backup Service foi desinstalado com sucesso!"));
        return Informa(false, QStringLiteral("Ocorreu um erro ao realizar a desinstalação do serviço!"));
    }
    if (!linha.servico)
        return Informa(false, QStringLiteral("Este programa deve ser iniciado como um serviço."));

    // A second start neither empties the running instance's log nor runs.
    QLockFile instancia(modulo().vgDirServico + QStringLiteral(".quorvel.lock"));
    if (!instancia.tryLock(0)) return 0;
    if (modulo().vgLogAtivo) QFile::remove(modulo().vgArqLog); // each run's log starts empty
    GravaLog(U("Início do Quorvel.exe em: ") + Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));

    // Tests point the mail at their own server on a loopback port; an installed service has no
    // such variable and uses 25.
    bool comPorta = false;
    const int porta = qEnvironmentVariableIntValue("ZORV_PORTA_SMTP", &comPorta);
    if (comPorta) DefinePortaSMTP(porta);

    Parada::Instancia().InstalaSinais();
    RegistraEvento(QStringLiteral(" - Backup service iniciado."));
    AgendaBackup().Executa();
    GravaLog(QStringLiteral("Fim de backup service"));
    RegistraEvento(QStringLiteral(" - Finalizando Backup service..."));
    RegistraEvento(QStringLiteral(" - Backup service finalizado."));
    return 0;
}

int EstadoServico() {
    return ControleServicoPadrao(modulo().vgDirServico)->Estado();
}

} // namespace zorv
