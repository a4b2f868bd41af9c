/*
 * Adapts a database to the structure file. It opens the old data read-only, builds the new
 * structure, and copies each table's rows once the user has picked source tables and field
 * mappings. EstadoRadeva carries the run state and mappings between this code and the choices made
 * through DecisoesRadevacao; vgEstado leaving ESTADO_RODANDO stops the table loop. Execucao holds
 * what one run opens. Each Executa variant has a desfaz lambda that removes the work files or the
 * new schema when a step throws. The order is: prepare, LacoDeTabelas, Completa, ask about the
 * saved-queries file, swap the new database in, and finally Conclui.
 */
#include "Radevacao.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "ArquivosBanco.h"
#include "CaixaMensagem.h"
#include "CompactacaoSQLite.h"
#include "ConexaoTemporaria.h"
#include "Contexto.h"
#include "CopiaTabela.h"
#include "DecisoesRadevacao.h"
#include "Embaralha.h"
#include "ErrosBanco.h"
#include "EstruturaArquivo.h"
#include "FuncoesSQLite.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "LogCopia.h"
#include "MotorSQLite.h"
#include "modRadeva.h"

namespace zorv {

namespace {

// Passed as the origin with every error this run raises.
const QString kOrigemRadevacao = QStringLiteral("frmRadeva.ExecutaRadevacao");
const QString kFimLinhaRadevacao = QStringLiteral("\r\n");
const QString kSequencial = QStringLiteral("SYS~Sequencial");
const QString kMarcador = QStringLiteral("SYS~BD~Radevado");
const QString kErroAcesso = QStringLiteral("Arquivo ou diretório não pode ser acessado. Falta permissão ou "
                                           "existe outro usuário acessando o arquivo!");
// The wait given to every raw SQLite connection and every file copy taken through one.
constexpr int kEsperaMs = 2000;
// The schema the new structure is built in, on PostgreSQL.
const QString kEsquemaNovo = QStringLiteral("zorv_adapta_novo");

} // namespace

// Example: pasta "C:/dados" with "ZORV.DB" gives Alvo "C:/dados/ZORV.DB", Base "C:/dados/ZORV."
// and Ant "C:/dados/ZORV.ANT". With "ZORV" the base is "C:/dados/ZORV.", and with "a.b.db" it is
// "…/a.b.".
NomesRadevacao NomesRadevacao::De(const QString& pasta, const QString& nomeArquivo) {
    NomesRadevacao n;
    QString p = pasta;
    // An empty folder leaves the file name as given, and a folder already ending in "/" gets no
    // second slash.
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/'))) p += QLatin1Char('/');
    n.Alvo = p + nomeArquivo;
    const qsizetype ponto = nomeArquivo.lastIndexOf(QLatin1Char('.'));
    n.Base = ponto >= 0 ? p + nomeArquivo.left(ponto + 1) : n.Alvo + QLatin1Char('.');
    n.Ant = n.Base + QStringLiteral("ANT");
    n.Log = n.Base + QStringLiteral("LOG");
    n.Pak = n.Base + QStringLiteral("PAK");
    n.Novo = n.Base + QStringLiteral("NOVO");
    n.AntNovo = n.Base + QStringLiteral("ANTNOVO");
    return n;
}

// Tries Ant1, Ant2, … in turn. QFileInfo::exists follows links, so a dangling symbolic link would
// look free; the isSymLink test keeps that name from being chosen.
QString NomesRadevacao::AntLivre() const {
    for (int i = 1;; ++i) {
        const QString nome = Ant + QString::number(i);
        if (!QFileInfo::exists(nome) && !QFileInfo(nome).isSymLink()) return nome;
    }
}

// What one run holds open; closed in reverse order when it goes.
struct Radevacao::Execucao {
    std::unique_ptr<ConexaoSQLiteCrua> alvo; // the target, held exclusively (SQLite)
    // Owns the connection name that antigo is registered under.
    std::unique_ptr<ConexaoTemporaria> nomeAntigo;
    QSqlDatabase antigo;
    TipoBanco tipo = BANCO_SQLITE;
    QString esquemaAntigo, esquemaNovo;
    GConnection conexao;
    GConnection conexaoAntiga; // PostgreSQL: the old structure, read and swapped through it
    GDataBase* novo = nullptr;
    std::unique_ptr<LogCopia> log;
    bool temSequencial = false;

    // Closes the old connection first; the remaining members are then destroyed in reverse
    // declaration order.
    ~Execucao() { FechaAntigo(); }
    // Can be called more than once, because after the first call nomeAntigo is empty.
    // ExecutaSQLite calls it after the table loop and again through desfaz. The handle is emptied
    // before the name is released, so no copy of the connection outlives it.
    void FechaAntigo() {
        if (nomeAntigo) {
            antigo.close();
            antigo = QSqlDatabase();
            nomeAntigo.reset();
        }
    }
};

Radevacao::Radevacao(const ConfiguracaoBanco& cfg, const QString& pasta, const QString& arquivoEstrutura,
                     const QString& titulo, EstadoRadeva& estado, DecisoesRadevacao& decisoes)
    : cfg_(cfg), pasta_(pasta), estrutura_(arquivoEstrutura), titulo_(titulo), estado_(estado),
      decisoes_(decisoes) {
    // Computed once. On PostgreSQL only the Log name is used.
    nomes_ = NomesRadevacao::De(pasta_, cfg_.Nome);
}

Radevacao::~Radevacao() = default;

void Radevacao::Passo(const QString& nome) const {
    // Does nothing when no hook is set. An exception thrown by the hook reaches the run's catch
    // blocks like any failing step.
    if (Interrompe) Interrompe(nome);
}

void Radevacao::Aviso(const QString& caminho) {
    QApplication::beep();
    decisoes_.Mensagem(QStringLiteral("Arquivo não existe no diretório informado!") + kFimLinhaRadevacao +
                           QLatin1Char('(') + caminho + QLatin1Char(')'),
                       CAIXA_EXCLAMACAO, titulo_);
}

Radevacao::Resultado Radevacao::Executa() {
    // Every type other than PostgreSQL takes the SQLite path.
    if (cfg_.Tipo == BANCO_POSTGRESQL) return ExecutaPostgreSQL();
    return ExecutaSQLite();
}

// Always ends with Falhou. kErroCaminhoArquivo adds the description under the access message when
// there is one. kErroArquivoEmUso shows a fixed text and drops the description. Any other number
// shows the generic text followed by the description.
Radevacao::Resultado Radevacao::Falha(const QString& descricao, long numero) {
    decisoes_.Ocupado(false);
    QApplication::beep();
    // A file that could not be reached says which and why on the lines below.
    const QString texto =
        numero == kErroCaminhoArquivo
            ? (descricao.isEmpty() ? kErroAcesso : kErroAcesso + kFimLinhaRadevacao + descricao)
        : numero == kErroArquivoEmUso
            ? QStringLiteral("O banco de dados está aberto em outro programa. Feche-o e execute a "
                             "adaptação novamente.")
            : QStringLiteral("Erro indeterminado!") + kFimLinhaRadevacao + descricao;
    decisoes_.Mensagem(texto, CAIXA_PARE, titulo_);
    return Resultado::Falhou;
}

QString Radevacao::MensagemFinal(const QStringList& naoCriadas) const {
    QString texto = QStringLiteral("Radevação terminada. O BD original foi renomeado para ") +
                    (cfg_.Tipo == BANCO_POSTGRESQL ? QStringLiteral("ANT") : nomes_.Ant);
    if (!antAnterior_.isEmpty())
        texto += kFimLinhaRadevacao + QStringLiteral("O ANT de uma adaptação anterior foi renomeado para ") +
                 antAnterior_ + QLatin1Char('.');
    if (!naoCriadas.isEmpty())
        texto += kFimLinhaRadevacao + QStringLiteral("Consultas não criadas: ") +
                 naoCriadas.join(QStringLiteral(", ")) + QLatin1Char('.');
    return texto;
}

// For each table of the new structure, picks an old table: the one with the same name, or one
// chosen by the user. It then maps fields and copies rows. It returns early when vgEstado leaves
// ESTADO_RODANDO or when CopiaTabela returns false.
void Radevacao::LacoDeTabelas(Execucao& e) {
    const MotorBanco& motor = e.novo->MotorDoBanco();
    const QList<TabelaFisica> novas = LeEstrutura(e.novo->Connection(), e.tipo, e.esquemaNovo);
    const QList<TabelaFisica> antigas = LeEstrutura(e.antigo, e.tipo, e.esquemaAntigo);
    // Linear search by exact name. The pointer it returns points into antigas and is valid only
    // while this function runs.
    const auto antigaDe = [&](const QString& nome) -> const TabelaFisica* {
        for (const TabelaFisica& t : antigas)
            if (t.Nome == nome) return &t;
        return nullptr;
    };
    // On PostgreSQL the old tables are qualified with the old schema, because the new connection's
    // search_path finds the new schema first. On SQLite esquemaAntigo is empty and the bare
    // identifier is used.
    const auto noEsquema = [&](const QString& nome) {
        return e.esquemaAntigo.isEmpty()
                   ? motor.Identificador(nome)
                   : MotorBanco::Aspas(e.esquemaAntigo) + QLatin1Char('.') + motor.Identificador(nome);
    };
    QStringList nomesAntigos;
    for (const TabelaFisica& t : antigas)
        nomesAntigos.append(t.Nome);

    // Every table counts toward progress, skipped ones included, so the last table reports 100.
    // Example: the 3rd of 8 tables gives lround(37.5) = 38.
    int visitadas = 0;
    estado_.vgEstado = ESTADO_RODANDO;
    for (const TabelaFisica& nova : novas) {
        decisoes_.Cede();
        // Checked before the SYS~ skip below, since kSequencial itself starts with SYS~ and would
        // otherwise never be seen.
        if (nova.Nome == kSequencial) e.temSequencial = true;
        if (estado_.vgEstado != ESTADO_RODANDO) return;
        // Cleared so the previous table's source does not carry over.
        estado_.vgTabelaOrigem.clear();
        ++visitadas;
        // Reports progress on every way out of this iteration from here on, continue and return
        // alike. The return above leaves without reporting.
        const auto progresso =
            qScopeGuard([&] { decisoes_.Progresso(int(std::lround(visitadas * 100.0 / novas.size()))); });
        if (nova.Nome.startsWith(QLatin1String("SYS~"))) continue;

        if (antigaDe(nova.Nome)) {
            estado_.vgTabelaOrigem = nova.Nome;
        } else {
            // The busy state is dropped while the user chooses and set again afterwards. An empty
            // vgTabelaOrigem after the choice means the table is left without copied rows.
            decisoes_.Ocupado(false);
            decisoes_.EscolheTabela(
                estado_,
                QStringLiteral(
                    "A tabela abaixo não foi encontrada! Se desejar, escolha uma tabela para servir de base "
                    "para a nova tabela. (") +
                    nova.Nome.toUpper() + QLatin1Char(')'),
                nomesAntigos);
            decisoes_.Ocupado(true);
            if (estado_.vgEstado != ESTADO_RODANDO) return;
        }
        decisoes_.Cede();
        if (estado_.vgTabelaOrigem.isEmpty()) continue;
        const TabelaFisica* antiga = antigaDe(estado_.vgTabelaOrigem);
        // A chosen name that matches no old table is skipped.
        if (!antiga) continue;

        Passo(QStringLiteral("tabela:") + nova.Nome);
        QString sql = QStringLiteral("SELECT * FROM ") + noEsquema(antiga->Nome);
        QString nomeOrigem = antiga->Nome;
        // The rows are read in Int~lan order only when the old table has a field found under that
        // name whose name, in capitals, is INT~LAN. nomeOrigem then carries the ordered query
        // instead of the table's name.
        if (const CampoFisico* lan = antiga->Campo(QStringLiteral("Int~lan"));
            lan && lan->Nome.toUpper() == QLatin1String("INT~LAN")) {
            sql += QStringLiteral(" ORDER BY ") + motor.Identificador(lan->Nome);
            nomeOrigem = sql;
        }
        {
            // Empty old tables are skipped before any field-mapping dialog is shown. A failing
            // count stops the run.
            QSqlQuery conta(e.antigo);
            if (!conta.exec(QStringLiteral("SELECT count(*) FROM ") + noEsquema(antiga->Nome)) ||
                !conta.next())
                throw ErroDoBanco(conta.lastError(), kErroFalhaGenerica, kOrigemRadevacao);
            if (conta.value(0).toLongLong() == 0) continue;
        }

        const bool iguais = MesmaEstrutura(nova, *antiga);
        // Always prepared, so vgCamposOrigem and vgMaxCampo are filled even when the structures
        // match and no dialog is shown.
        estado_.PreparaMapeamento(nova.NomesCampos(), antiga->NomesCampos());
        if (!iguais) {
            decisoes_.Ocupado(false);
            decisoes_.RelacionaCampos(estado_,
                                      QStringLiteral("Conversão da Tabela ") + nova.Nome.toUpper() +
                                          QStringLiteral(". Relacione os campos da tabela anterior."));
            decisoes_.Ocupado(true);
            if (estado_.vgEstado != ESTADO_RODANDO) return;
        }
        decisoes_.Cede();
        if (estado_.vgTabelaOrigem.isEmpty()) continue;
        bool algum = false;
        // vgMaxCampo is the index of the last new field, so the bound is inclusive. An origin that
        // names no old field still counts for algum but is marked false in vgEhCampo. A table
        // whose origins are all empty is not copied.
        for (int i = 0; i <= estado_.vgMaxCampo; ++i) {
            const QString& origem = estado_.vgCamposOrigem.at(i);
            estado_.vgEhCampo[i] = !origem.isEmpty() && antiga->Campo(origem) != nullptr;
            algum = algum || !origem.isEmpty();
        }
        if (!algum) continue;
        // A false result ends the loop, and the caller then reads vgEstado.
        if (!CopiaTabela(e.antigo, sql, nomeOrigem, *antiga, *e.novo, nova, estado_, *e.log, decisoes_))
            return;
    }
}

void Radevacao::CriaLog(Execucao& e) {
    // The callback beeps and tells the user where integrity errors are written. When it runs is up
    // to LogCopia.
    e.log = std::make_unique<LogCopia>(nomes_.Log, [this] {
        QApplication::beep();
        decisoes_.Mensagem(
            QStringLiteral("ERRO DE INTEGRIDADE ao apendar registro. Erros desse tipo serão gravados "
                           "no arquivo abaixo para consulta posterior.") +
                kFimLinhaRadevacao + QLatin1Char('(') + nomes_.Log + QLatin1Char(')'),
            CAIXA_INFORMACAO, titulo_);
    });
}

QStringList Radevacao::Completa(Execucao& e) {
    // The marker row goes in only when the new structure has SYS~Sequencial, which LacoDeTabelas
    // records.
    if (e.temSequencial) {
        // The marker that makes the program rebuild its key counters: a failure here is the run's.
        Passo(QStringLiteral("marcador"));
        e.novo->Execute(QStringLiteral("INSERT INTO ") + MotorBanco::Aspas(kSequencial) +
                            QStringLiteral(" (") + MotorBanco::Aspas(QStringLiteral("SYS~Tabela")) +
                            QStringLiteral(") VALUES (?)"),
                        QVariantList{kMarcador}, true);
    }
    Passo(QStringLiteral("relacoes"));
    e.novo->CreateMDBRelations();
    e.novo->CreateMDBQuerys();
    Passo(QStringLiteral("grupos"));
    // Both names pass through CodificaTexto, so the group spelled "ADMINISTRAÇÂO" is matched and
    // renamed in its stored form.
    e.novo->Execute(QStringLiteral("UPDATE ") + MotorBanco::Aspas(QStringLiteral("PW~Grupos")) +
                        QStringLiteral(" SET ") + MotorBanco::Aspas(QStringLiteral("PW~Nome")) +
                        QStringLiteral(" = ? WHERE ") + MotorBanco::Aspas(QStringLiteral("PW~Nome")) +
                        QStringLiteral(" = ?"),
                    QVariantList{CodificaTexto(QStringLiteral("ADMINISTRAÇÃO")),
                                 CodificaTexto(QStringLiteral("ADMINISTRAÇÂO"))},
                    true);
    return e.novo->ConsultasNaoCriadas();
}

bool Radevacao::PerguntaConsultas(const QString& consultas) {
    if (!ExisteArquivoRadeva(consultas)) return false;
    QApplication::beep();
    // The second button is the default, and only an answer of Sim deletes the file.
    return decisoes_.Mensagem(
               QStringLiteral("Apagar o arquivo de configurações .INI?") + kFimLinhaRadevacao +
                   QStringLiteral("Se SIM as consultas definidas pela opção 'Construção de consultas' se "
                                  "perderão. Se o arquivo não for apagado essas consultas poderão "
                                  "apresentar algum tipo de problema."),
               CAIXA_SIM_NAO + CAIXA_PERGUNTA + CAIXA_SEGUNDO_PADRAO, titulo_) == RESPOSTA_SIM;
}

Radevacao::Resultado Radevacao::EncerraComFalha(Execucao& e, const std::function<void()>& desfaz,
                                                const QString& descricao, long numero) {
    // The log is closed before desfaz runs, so it is not held open during the undo.
    if (e.log) e.log->Fecha();
    desfaz();
    estado_.vgEstado = ESTADO_OCIOSO;
    return Falha(descricao, numero);
}

Radevacao::Resultado Radevacao::Conclui(Execucao& e, const QStringList& naoCriadas) {
    decisoes_.Ocupado(false);
    QApplication::beep();
    decisoes_.Mensagem(MensagemFinal(naoCriadas), CAIXA_INFORMACAO, QStringLiteral("OK!"));
    FinalDoLog(e);
    return Resultado::Concluida;
}

void Radevacao::FinalDoLog(Execucao& e) {
    // Asks nothing unless the log file was actually created.
    if (!e.log || !e.log->Criado()) return;
    e.log->Fecha();
    QApplication::beep();
    const int r =
        decisoes_.Mensagem(QStringLiteral("Ocorreram erros de integridade! O arquivo abaixo contém "
                                          "os detalhes. Deseja visualizá-lo agora?") +
                               kFimLinhaRadevacao + QLatin1Char('(') + e.log->Caminho() + QLatin1Char(')'),
                           CAIXA_SIM_NAO + CAIXA_INFORMACAO, titulo_);
    if (r == RESPOSTA_SIM) decisoes_.MostraLog(e.log->Caminho());
}

Radevacao::Resultado Radevacao::ExecutaSQLite() {
    if (!ExisteArquivoRadeva(nomes_.Alvo)) {
        Aviso(nomes_.Alvo);
        return Resultado::Aviso;
    }
    if (!ExisteArquivoRadeva(estrutura_)) {
        Aviso(estrutura_);
        return Resultado::Aviso;
    }
    decisoes_.Ocupado(true);
    Execucao e;
    e.tipo = BANCO_SQLITE;
    // Set only after this run's copy has become ANT, so desfaz removes only a file this run made.
    bool antRenomeado = false;
    // True while the target is out of WAL mode, so desfaz can put it back.
    bool foraDoWal = false;
    QStringList naoCriadas;
    // The undo order matters. WAL is restored while the target is still open, and work files are
    // removed. The earlier ANT returns to its name only when that name is free. The lock on the
    // target is released last, so no other program opens it in between.
    const auto desfaz = [&] {
        if (foraDoWal && e.alvo) {
            try {
                e.alvo->Executa(QStringLiteral("PRAGMA journal_mode=WAL"));
            } catch (const GErro&) {
            }
        }
        e.FechaAntigo();
        e.conexao.Clear();
        RemoveArquivoBanco(nomes_.Novo);
        RemoveArquivoBanco(nomes_.AntNovo);
        RemoveArquivoBanco(nomes_.Pak);
        if (antRenomeado) RemoveArquivoBanco(nomes_.Ant);
        if (!antAnterior_.isEmpty() && ArquivoAusente(nomes_.Ant))
            std::rename(QFile::encodeName(antAnterior_).constData(),
                        QFile::encodeName(nomes_.Ant).constData());
        e.alvo.reset();
    };
    try {
        // Held alone for the whole run: no other program may write while its copy is taken,
        // nor open it before it is replaced.
        e.alvo = std::make_unique<ConexaoSQLiteCrua>(nomes_.Alvo, kEsperaMs, kOrigemRadevacao);
        e.alvo->Trava();
    } catch (const GErro& erro) {
        e.alvo.reset();
        return Falha(erro.Descricao(), erro.Numero());
    }
    try {
        // What a killed run left behind.
        RemoveArquivoBanco(nomes_.Novo);
        RemoveArquivoBanco(nomes_.AntNovo);
        RemoveArquivoBanco(nomes_.Pak);
        LogCopia::RemoveAnterior(nomes_.Log);

        // On a failed rename antAnterior_ is cleared, so desfaz does not rename a file that was
        // never moved back over ANT.
        if (!ArquivoAusente(nomes_.Ant)) {
            antAnterior_ = nomes_.AntLivre();
            if (std::rename(QFile::encodeName(nomes_.Ant).constData(),
                            QFile::encodeName(antAnterior_).constData()) != 0) {
                const QString nome = antAnterior_;
                antAnterior_.clear();
                throw GErro(kErroCaminhoArquivo, kOrigemRadevacao,
                            QStringLiteral("Não foi possível renomear ") + nomes_.Ant +
                                QStringLiteral(" para ") + nome);
            }
        }
        Passo(QStringLiteral("ant"));
        // The copy is written under AntNovo and renamed to ANT only when complete, so a partial
        // copy never carries the ANT name.
        e.alvo->CopiaIntegral(nomes_.AntNovo, kEsperaMs);
        if (std::rename(QFile::encodeName(nomes_.AntNovo).constData(),
                        QFile::encodeName(nomes_.Ant).constData()) != 0)
            throw GErro(kErroCaminhoArquivo, kOrigemRadevacao,
                        QStringLiteral("Não foi possível renomear ") + nomes_.AntNovo);
        antRenomeado = true;
        SincronizaPasta(QFileInfo(nomes_.Alvo).absolutePath());

        // The old data, read-only, from the copy.
        e.nomeAntigo = std::make_unique<ConexaoTemporaria>("zorv-adapta-antigo");
        // The old data is read from the ANT copy, read-only, and never from the locked target.
        e.antigo = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), e.nomeAntigo->Nome());
        e.antigo.setDatabaseName(nomes_.Ant);
        e.antigo.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!e.antigo.open()) throw ErroDoBanco(e.antigo.lastError(), kErroFalhaGenerica, kOrigemRadevacao);
        RegistraFuncoesSQLite(MotorSQLite::Handle(e.antigo));

        // The new database, under its work name in the chosen folder.
        Passo(QStringLiteral("cria"));
        // The structure file goes into the shared context before the new connection is added and
        // opened.
        ctx().ArquivoEstrutura = estrutura_;
        e.novo = e.conexao.Add(QStringLiteral("DADOS"));
        e.novo->SetAdapting(true);
        // The copied configuration points at the Novo work file, and its connection string is
        // cleared so the target's string is not reused.
        ConfiguracaoBanco cfgNovo = cfg_;
        cfgNovo.Nome = QFileInfo(nomes_.Novo).fileName();
        cfgNovo.Diretorio = QFileInfo(nomes_.Novo).absolutePath() + QLatin1Char('/');
        cfgNovo.StringConnection.clear();
        AplicaConfiguracao(cfgNovo, *e.novo);
        e.novo->OpenConnection(true, false);

        CriaLog(e);
        LacoDeTabelas(e);
        // The copy is closed before the cancel check, so both outcomes release it.
        e.FechaAntigo();
        if (estado_.vgEstado == ESTADO_CANCELADO) {
            // A cancel undoes everything and returns without a message.
            if (e.log) e.log->Fecha();
            desfaz();
            decisoes_.Ocupado(false);
            return Resultado::Cancelada;
        }
        estado_.vgEstado = ESTADO_OCIOSO;

        naoCriadas = Completa(e);
        // The new database's connection is released before the file is compacted under a lock of
        // its own.
        e.conexao.Clear();
        e.novo = nullptr;

        const QString consultas = QFileInfo(nomes_.Alvo).absolutePath() + QStringLiteral("/ZORV VIEW.INI");
        // Asked before the swap; the file is removed only after the swap succeeds.
        const bool apagaConsultas = PerguntaConsultas(consultas);

        Passo(QStringLiteral("compacta"));
        {
            ConexaoSQLiteCrua novo(nomes_.Novo, kEsperaMs, kOrigemRadevacao);
            novo.Trava();
            // The PAK file takes the place of the database: it has the database's mode.
            novo.CopiaCompactada(nomes_.Pak, kEsperaMs, {}, nomes_.Alvo);
        }
        Passo(QStringLiteral("substitui"));
        // Set before SaiDoModoWal, so a failure inside it still restores WAL. It is cleared only
        // once the PAK file has replaced the target.
        foraDoWal = true;
        e.alvo->SaiDoModoWal();
        SubstituiArquivo(nomes_.Pak, nomes_.Alvo, kOrigemRadevacao);
        foraDoWal = false;
        // The target's lock goes only after the replacement, so the new file is in place before
        // anyone can open it.
        e.alvo.reset();
        RemoveArquivoBanco(nomes_.Novo);
        if (apagaConsultas) QFile::remove(consultas);
    } catch (const GErro& erro) {
        decisoes_.Ocupado(true);
        return EncerraComFalha(e, desfaz, erro.Descricao(), erro.Numero());
    } catch (const std::exception& erro) {
        return EncerraComFalha(e, desfaz, QString::fromLocal8Bit(erro.what()), kErroFalhaGenerica);
    }
    return Conclui(e, naoCriadas);
}

Radevacao::Resultado Radevacao::ExecutaPostgreSQL() {
    if (!ExisteArquivoRadeva(estrutura_)) {
        Aviso(estrutura_);
        return Resultado::Aviso;
    }
    decisoes_.Ocupado(true);
    Execucao e;
    e.tipo = BANCO_POSTGRESQL;
    e.esquemaNovo = kEsquemaNovo;
    QStringList naoCriadas;
    // The old database's handle. desfaz tests it, because a failure may come before it is
    // assigned.
    GDataBase* antigo = nullptr;
    const auto executa = [&](const QString& sql, const QVariantList& valores = {}) {
        return antigo->Execute(sql, valores, true);
    };
    // The old schema is not touched before the swap transaction, which rolls itself back, so
    // dropping the new schema undoes the run. Errors from the drop are ignored so the remaining
    // cleanup still runs.
    const auto desfaz = [&] {
        if (e.novo) e.conexao.Remove(QStringLiteral("DADOS"));
        e.novo = nullptr;
        if (antigo && antigo->Conectado()) {
            try {
                executa(QStringLiteral("DROP SCHEMA IF EXISTS ") + MotorBanco::Aspas(kEsquemaNovo) +
                        QStringLiteral(" CASCADE"));
            } catch (const GErro&) {
            }
        }
        e.conexao.Clear();
        e.conexaoAntiga.Clear();
    };
    try {
        LogCopia::RemoveAnterior(nomes_.Log);
        ctx().ArquivoEstrutura = estrutura_;
        antigo = e.conexaoAntiga.Add(QStringLiteral("DADOS"));
        AplicaConfiguracao(cfg_, *antigo);
        antigo->OpenConnection(false, false);
        e.antigo = antigo->Connection();
        {
            // The rows are copied from, and swapped with, the connection's current schema; without
            // one the run stops.
            QSqlQuery q = executa(QStringLiteral("SELECT current_schema()"));
            if (!q.next() || q.value(0).toString().isEmpty())
                throw GErro(kErroFalhaGenerica, kOrigemRadevacao,
                            QStringLiteral("O banco de dados não tem esquema atual."));
            e.esquemaAntigo = q.value(0).toString();
        }
        // What a killed run left behind, then the new structure in a schema of its own.
        executa(QStringLiteral("DROP SCHEMA IF EXISTS ") + MotorBanco::Aspas(kEsquemaNovo) +
                QStringLiteral(" CASCADE"));
        executa(QStringLiteral("CREATE SCHEMA ") + MotorBanco::Aspas(kEsquemaNovo));
        Passo(QStringLiteral("cria"));
        e.novo = e.conexao.Add(QStringLiteral("DADOS"));
        e.novo->SetAdapting(true);
        AplicaConfiguracao(cfg_, *e.novo);
        // The new schema comes first in search_path, then the old one. Example: "host=x" becomes
        // "host=x;options=-c search_path=zorv_adapta_novo,public" when the current schema is
        // public.
        QString modelo = e.novo->StringConnection();
        if (!modelo.isEmpty() && !modelo.endsWith(QLatin1Char(';'))) modelo += QLatin1Char(';');
        e.novo->SetStringConnection(modelo + QStringLiteral("options=-c search_path=") + kEsquemaNovo +
                                    QLatin1Char(',') + e.esquemaAntigo);
        e.novo->OpenConnection(true, false);

        CriaLog(e);
        LacoDeTabelas(e);
        if (estado_.vgEstado == ESTADO_CANCELADO) {
            if (e.log) e.log->Fecha();
            desfaz();
            decisoes_.Ocupado(false);
            return Resultado::Cancelada;
        }
        estado_.vgEstado = ESTADO_OCIOSO;
        naoCriadas = Completa(e);
        // The copied numbers stay: each numbering sequence moves past them.
        {
            // The identity columns are collected before any setval runs, so the reading query is
            // finished first. setval with false makes the next value max+1: a maximum of 41 yields
            // 42 next, and an empty table yields 1.
            QSqlQuery q =
                e.novo->Execute(QStringLiteral("SELECT table_name, column_name FROM "
                                               "information_schema.columns WHERE table_schema = ? AND "
                                               "is_identity = 'YES'"),
                                QVariantList{kEsquemaNovo}, true);
            QList<QPair<QString, QString>> colunas;
            while (q.next())
                colunas.append({q.value(0).toString(), q.value(1).toString()});
            for (const auto& [tabela, coluna] : colunas) {
                const QString t =
                    MotorBanco::Aspas(kEsquemaNovo) + QLatin1Char('.') + MotorBanco::Aspas(tabela);
                e.novo->Execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), coalesce(max(") +
                                    MotorBanco::Aspas(coluna) + QStringLiteral("), 0) + 1, false) FROM ") + t,
                                QVariantList{t, coluna}, true);
            }
        }
        // The new connection is dropped before the swap, leaving only the old connection open on
        // the schemas.
        e.conexao.Remove(QStringLiteral("DADOS"));
        e.novo = nullptr;

        // Here the saved-queries file is looked for in the program's folder, not beside a database
        // file.
        const QString consultas = ctx().g_dir_app + QStringLiteral("ZORV VIEW.INI");
        const bool apagaConsultas = PerguntaConsultas(consultas);

        // The swap, in one transaction: the old schema aside as "ANT" (an earlier one keeps
        // its rows under the next free name), the new one under the old name, and the
        // extensions that lived in the old schema brought along.
        Passo(QStringLiteral("substitui"));
        antigo->BeginTrans();
        try {
            const auto existe = [&](const QString& esquema) {
                QSqlQuery q = executa(
                    QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?"), {esquema});
                return q.next();
            };
            // An earlier ANT is moved to the first free ANTn name: with ANT and ANT1 taken, it
            // becomes ANT2.
            if (existe(QStringLiteral("ANT"))) {
                QString livre;
                for (int i = 1; existe(livre = QStringLiteral("ANT%1").arg(i)); ++i) {
                }
                executa(QStringLiteral("ALTER SCHEMA \"ANT\" RENAME TO ") + MotorBanco::Aspas(livre));
                antAnterior_ = livre;
            }
            executa(QStringLiteral("ALTER SCHEMA ") + MotorBanco::Aspas(e.esquemaAntigo) +
                    QStringLiteral(" RENAME TO \"ANT\""));
            executa(QStringLiteral("ALTER SCHEMA ") + MotorBanco::Aspas(kEsquemaNovo) +
                    QStringLiteral(" RENAME TO ") + MotorBanco::Aspas(e.esquemaAntigo));
            // Only relocatable extensions move to the renamed new schema; the others stay in ANT.
            QSqlQuery ext = executa(QStringLiteral(
                "SELECT x.extname FROM pg_catalog.pg_extension x JOIN pg_catalog.pg_namespace n "
                "ON n.oid = x.extnamespace WHERE n.nspname = 'ANT' AND x.extrelocatable"));
            QStringList extensoes;
            while (ext.next())
                extensoes << ext.value(0).toString();
            for (const QString& x : extensoes)
                executa(QStringLiteral("ALTER EXTENSION ") + MotorBanco::Aspas(x) +
                        QStringLiteral(" SET SCHEMA ") + MotorBanco::Aspas(e.esquemaAntigo));
            antigo->CommitTrans();
        } catch (...) {
            // The rollback undoes the renames, so antAnterior_ is cleared. The rethrow lets the
            // outer catch drop the new schema, which again has its work name.
            antAnterior_.clear();
            antigo->RollBackTrans();
            throw;
        }
        e.conexao.Clear();
        e.conexaoAntiga.Clear();
        if (apagaConsultas) QFile::remove(consultas);
    } catch (const GErro& erro) {
        return EncerraComFalha(e, desfaz, erro.Descricao(), erro.Numero());
    } catch (const std::exception& erro) {
        return EncerraComFalha(e, desfaz, QString::fromLocal8Bit(erro.what()), kErroFalhaGenerica);
    }
    return Conclui(e, naoCriadas);
}

} // namespace zorv
