#include "Quorvel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#include "AgendaBackup.h"
#include "CopiaBanco.h"
#include "EMail.h"
#include "ExecutaBackup.h"
#include "ModuloBackup.h"
#include "Parada.h"
#include "RegistroEventos.h"
#include "Relogio.h"
#include "RotinasServico.h"
#include "ServicoProcesso.h"
#include "ServicoSistema.h"
#include "TarefaBackup.h"
#include "TravaPastaServico.h"

namespace zorv {
namespace {

QString UQuorvel(const char* s) {
    return QString::fromUtf8(s);
}

enum class Chave { Nenhuma, Instala, Remove, Ajuda };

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
    if (texto == QLatin1String("-H") || texto == QLatin1String("--HELP"))
        l.chave = Chave::Ajuda;
    else if (texto == QLatin1String("/I") || texto == QLatin1String("-I"))
        l.chave = Chave::Instala;
    else if (texto == QLatin1String("/U") || texto == QLatin1String("-U"))
        l.chave = Chave::Remove;
    return l;
}

// Work folders left by a killed run, in the backup folder of every job this service reads.
void RemoveTrabalhosDasTarefas() {
    const QDir pasta(modulo().vgDirServico);
    for (const QString& nome : pasta.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!EhNomeArquivoTarefa(nome)) continue;
        QString recusa;
        const TarefaBackup t = LeTarefaServico(pasta.filePath(nome), recusa);
        if (recusa.isEmpty()) RemoveTrabalhosAbandonados(t.dirBackup);
    }
}

int Informa(bool sucesso, const QString& texto) {
    std::FILE* saida = sucesso ? stdout : stderr;
    std::fputs(texto.toLocal8Bit().constData(), saida);
    std::fputc('\n', saida);
    std::fflush(saida);
    return sucesso ? 0 : 1;
}

QString TextoAjuda() {
    return UQuorvel(
        "Uso:\n"
        "  quorvel [--dir PASTA] -I [--conta USUÁRIO]  instala o serviço, que roda sob a conta USUÁRIO\n"
        "                                             (sem --conta: quem pediu a instalação por pkexec\n"
        "                                             ou sudo; nunca root)\n"
        "  quorvel [--dir PASTA] -U                   remove o serviço\n"
        "  quorvel [--dir PASTA] --servico            roda o serviço (assim o inicia o gerenciador de\n"
        "                                             serviços, ou quem o roda como processo comum)\n"
        "  quorvel -h | --help                        mostra esta ajuda\n"
        "--dir PASTA: a pasta do serviço, com os arquivos de tarefa (*.cfg), o log (Quorvel.Log) e os\n"
        "contadores (Quorvel.ini); sem --dir, a pasta do programa.");
}

// The service never runs as root: a backup job copies files wherever its job file says. The
// test suite's process backend, run as root by CI, may still name root explicitly in service
// mode.
bool ContaRecusada(const LinhaComando& linha, const QString& conta, ControleServico& controle) {
    const bool root = conta == QLatin1String("root") || conta == QLatin1String("0") ||
                      (conta.isEmpty() && ::geteuid() == 0);
    if (!root) return false;
    return linha.conta.isEmpty() || !linha.servico || !dynamic_cast<ServicoProcesso*>(&controle);
}

} // namespace

int ExecutaQuorvel(const QStringList& argumentos) {
    IniciaModulo(argumentos);
    const LinhaComando linha = LeLinhaComando(argumentos);
    if (linha.chave == Chave::Ajuda) return Informa(true, TextoAjuda());
    if (linha.chave == Chave::Instala) {
        const DadosServico dados{QCoreApplication::applicationFilePath(), modulo().vgDirServico,
                                 linha.conta.isEmpty() ? ContaSolicitante() : linha.conta};
        const std::unique_ptr<ControleServico> controle = ControleServicoPadrao(modulo().vgDirServico);
        if (ContaRecusada(linha, dados.conta, *controle))
            return Informa(
                false, UQuorvel("O serviço não pode rodar como root: informe a conta com --conta USUÁRIO."));
        if (controle->Instala(dados) == SERVICO_OK)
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

    // A second start neither empties the running instance's log nor runs. The lock also tells
    // the settings window that a service runs for this folder, however it was started.
    // A lock file that cannot be the service's own ends the start with the reason: running
    // without the lock would let a second service run beside this one.
    TravaPastaServico instancia(modulo().vgDirServico);
    QString recusa;
    if (!instancia.Toma(&recusa)) {
        if (recusa.isEmpty()) return 0;
        const QString texto = UQuorvel("O arquivo de trava ") +
                              TravaPastaServico::Arquivo(modulo().vgDirServico) + QLatin1Char(' ') + recusa +
                              UQuorvel(". O serviço não foi iniciado.");
        GravaLog(texto);
        RegistraEvento(QStringLiteral(" - ") + texto);
        return Informa(false, texto);
    }
    if (modulo().vgLogAtivo) QFile::remove(modulo().vgArqLog); // each run's log starts empty
    // The log names the program as it runs here.
    GravaLog(UQuorvel("Início do ") + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
             UQuorvel(" em: ") + Agora().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    if (!CarregaChaveSenhaServico())
        GravaLog(UQuorvel("ZORV.RES não encontrado: senhas de banco PostgreSQL não podem ser lidas."));
    RemoveTrabalhosDasTarefas();
    RemoveSenhasAbandonadas();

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
