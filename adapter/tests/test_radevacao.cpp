// The run over SQLite files, with the decisions answered from a table.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ApoioAdaptador.h"
#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "ErrosBanco.h"
#include "FilhoComPrazo.h"
#include "FuncoesSQLite.h"
#include "MotorSQLite.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"
#include "Radevacao.h"
#include "RelogioFixo.h"
#include "SenhasUsuario.h"
#include "Win1252.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Radevacao_ : public ::testing::Test {
protected:
    void SetUp() override {
        AbreArquivoRecursos();
        CarregaTextosContexto();
        cfg = ConfiguracaoSQLite(casa.Dir());
        radeva() = EstadoRadeva{};
        DecisoesPadrao(decisoes);
        decisoes.estado = &radeva();
    }
    QString Alvo() const { return casa.Arquivo(QStringLiteral("DADOS.db")); }
    Radevacao::Resultado Executa(const std::function<void(const QString&)>& interrompe = {}) {
        Radevacao run(cfg, casa.Dir(), casa.Arquivo(QStringLiteral("ZORV.XML")), QStringLiteral("ZORV"),
                      radeva(), decisoes);
        run.Interrompe = interrompe;
        return run.Executa();
    }

    CasaTemporaria casa;
    RelogioFixo relogio{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
    ConfiguracaoBanco cfg;
    DecisoesTabela decisoes;
};

TEST_F(Radevacao_, EveryOldRowReachesTheNewStructureOrTheLog) {
    CriaBancoAntigo(casa.Dir());
    const auto antes = Conteudo(Alvo());
    GravaTexto(casa.Arquivo(QStringLiteral("DADOS.ANT")), QStringLiteral("cópia de uma adaptação anterior"));
    const QFileDevice::Permissions privado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile::setPermissions(Alvo(), privado);

    ASSERT_EQ(Executa(), Radevacao::Resultado::Concluida)
        << decisoes.mensagens.join(QStringLiteral(" / ")).toStdString();

    // The old database kept whole; an earlier ANT file kept under the next free name.
    EXPECT_EQ(Conteudo(casa.Arquivo(QStringLiteral("DADOS.ANT"))), antes);
    // Both files as private as the old one was.
    for (const QString& f : {Alvo(), casa.Arquivo(QStringLiteral("DADOS.ANT"))}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << f.toStdString();
    }
    EXPECT_EQ(LeTexto(casa.Arquivo(QStringLiteral("DADOS.ANT1"))),
              QStringLiteral("cópia de uma adaptação anterior"));
    EXPECT_EQ(Pasta(casa.Dir()), (QStringList{"ANTIGA.XML", "DADOS.ANT", "DADOS.ANT1", "DADOS.LOG",
                                              "DADOS.db", "ZORV.INI", "ZORV.RES", "ZORV.XML"}));
    ASSERT_FALSE(decisoes.mensagens.isEmpty());
    EXPECT_TRUE(decisoes.mensagens.filter(QStringLiteral("Radevação terminada"))
                    .value(0)
                    .contains(QStringLiteral("DADOS.ANT1")));

    const QString a = Alvo();
    const auto q = [&](const char* sql) { return Coluna(a, QString::fromUtf8(sql)); };
    // A renamed table fed by the chosen old one; a column cut to its new size; a number into
    // a text; a constant into an added column; Nulls by the new type.
    EXPECT_EQ(q("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1"),
              (QStringList{"AMARELO ÁGUA", "AZUL", "VERMELHO"}));
    EXPECT_EQ(q("SELECT \"Nome do cliente\" FROM \"Clientes\" ORDER BY 1"),
              (QStringList{QString(50, QChar(0x00C9)), "JOÃO D'ÁVILA", "ZÉ"}));
    EXPECT_EQ(q("SELECT \"Cep\" FROM \"Clientes\" ORDER BY \"Código do cliente\""),
              (QStringList{"12345678", "", "1001000"}));
    EXPECT_EQ(q("SELECT DISTINCT \"Tipo de pessoa\" FROM \"Clientes\""), QStringList{"FÍSICA"});
    // The mobile column widened to eleven digits, its stored numbers as they were.
    EXPECT_EQ(q("SELECT \"Celular\" FROM \"Clientes\" ORDER BY \"Código do cliente\""),
              (QStringList{"(19)9876-5432", "", "(11) 999-8888"}));
    EXPECT_EQ(q("SELECT type FROM pragma_table_info('Clientes') WHERE name = 'Celular'"),
              QStringList{"VARCHAR(14)"});
    EXPECT_EQ(q("SELECT \"Data de nascimento\" FROM \"Clientes\" ORDER BY \"Código do cliente\""),
              (QStringList{"1980-02-29 00:00:00", "<nulo>", "2001-12-31 13:45:00"}));
    EXPECT_EQ(q("SELECT \"Obs\" FROM \"Clientes\" ORDER BY \"Código do cliente\""),
              (QStringList{TextoLongo(), "", "linha 1\r\nlinha 2"}));
    EXPECT_EQ(q("SELECT hex(\"Foto\") FROM \"Clientes\" ORDER BY \"Código do cliente\""),
              (QStringList{QString::fromLatin1(Figura().toHex().toUpper()), "", "00"}));
    EXPECT_EQ(q("SELECT \"Valor\" || ' ' || \"Dívida da conta\" || ' ' || coalesce(\"Data vencimento\", "
                "'nulo') || ' ' || "
                "coalesce(\"Cod~lan\", 'nulo') FROM \"Contas a receber\" ORDER BY 1"),
              (QStringList{"-9999999.9999 0 nulo L1", "1234.5678 0.0001 2024-03-10 00:00:00 nulo"}));
    EXPECT_EQ(q("SELECT \"Inativo\" FROM \"Peças ou serviços\" ORDER BY \"Código da peça\""),
              (QStringList{"-1", "0"}));

    // The users' table re-encoded: names in the current encoding, the password as a hash; a
    // Null password stays Null, which the new NOT NULL refuses: logged.
    EXPECT_EQ(q("SELECT \"PW~Nome\" FROM \"PW~Grupos\""),
              QStringList{CodificaTexto(QStringLiteral("ADMINISTRAÇÃO"))});
    const QStringList usuario =
        Coluna(a, QStringLiteral("SELECT \"PW~Nome\" || '|' || \"PW~Senha\" || '|' || \"PW~Grupo\" || "
                                 "'|' || coalesce(\"PW~Obs\", 'nulo') FROM \"PW~Usuarios\""));
    ASSERT_EQ(usuario.size(), 1);
    const QStringList partes = usuario.at(0).split(QLatin1Char('|'));
    EXPECT_EQ(partes.at(0), CodificaTexto(QStringLiteral("SUPERVISOR")));
    EXPECT_TRUE(VerificaSenha(QStringLiteral("SEGREDO"), partes.at(1)));
    EXPECT_EQ(partes.at(2), CodificaTexto(QStringLiteral("ADMINISTRAÇÃO")));
    EXPECT_EQ(partes.at(3), QStringLiteral("nulo"));

    // Only the marker in the counters; relations hold; the saved queries are views.
    EXPECT_EQ(q("SELECT \"SYS~Tabela\" || '/' || coalesce(\"SYS~Campo\", '') FROM \"SYS~Sequencial\""),
              QStringList{"SYS~BD~Radevado/"});
    EXPECT_TRUE(q("PRAGMA foreign_key_check").isEmpty());
    EXPECT_EQ(q("SELECT count(*) FROM sqlite_master WHERE type = 'view'").value(0).toInt(),
              LeTexto(casa.Arquivo(QStringLiteral("ZORV.XML"))).count(QStringLiteral("<CONSULTA ")));
    EXPECT_EQ(q("PRAGMA journal_mode"), QStringList{"delete"});

    // The log: Windows-1252, CR LF, fixed widths.
    const QByteArray log = Bytes(casa.Arquivo(QStringLiteral("DADOS.LOG")));
    const QByteArray cabecalho = ParaWin1252(QStringLiteral(
        "ERROS ENCONTRADOS NA RADEVAÇÃO DO BANCO DE DADOS em 09/03/2026\r\n\r\n"
        "REG   ORIGEM                     DESTINO                    # ERRO MENSAGEM\r\n\r\n"));
    EXPECT_TRUE(log.startsWith(cabecalho)) << log.toStdString();
    EXPECT_TRUE(
        log.contains(ParaWin1252(QStringLiteral("2     Clientes                   Clientes                   "
                                                "3163   Texto cortado no campo Nome do cliente: 70 "
                                                "caracteres para 50.\r\n"))));
    EXPECT_TRUE(log.contains("2     PW~Usuarios                PW~Usuarios                3314   "));
    EXPECT_EQ(log.count("\r\n"), 6);
    EXPECT_EQ(log.count("\n"), 6);
    EXPECT_EQ(decisoes.mensagens.filter(QStringLiteral("ERRO DE INTEGRIDADE")).size(), 1);
}

TEST_F(Radevacao_, MissingFilesWarnAndChangeNothing) {
    EXPECT_EQ(Executa(), Radevacao::Resultado::Aviso);
    EXPECT_EQ(decisoes.mensagens,
              QStringList{"Arquivo não existe no diretório informado!\r\n(" + Alvo() + ")"});
    CriaBancoAntigo(casa.Dir());
    const QStringList pasta = Pasta(casa.Dir());
    QFile::remove(casa.Arquivo(QStringLiteral("ZORV.XML")));
    EXPECT_EQ(Executa(), Radevacao::Resultado::Aviso);
    EXPECT_TRUE(decisoes.mensagens.last().endsWith(casa.Arquivo(QStringLiteral("ZORV.XML")) + ")"));
    EXPECT_EQ(Pasta(casa.Dir()).size(), pasta.size() - 1);
}

// Each way a run can stop before the end leaves the database file byte for byte and the
// folder as it was, the log excepted; an earlier ANT file gets its name back.
TEST_F(Radevacao_, CancelAndFailureLeaveTheOldFileUntouched) {
    struct Caso {
        const char* nome;
        std::function<void(DecisoesTabela&)> decide;
        std::function<void(GDataBase&)> dados;
        std::function<void(const QString&)> interrompe;
        Radevacao::Resultado esperado;
        const char* mensagem;
    } casos[] = {
        {"Cancela respondido Sim durante a cópia",
         [](DecisoesTabela& d) { d.cancelaNaEspera = 12; },
         {},
         {},
         Radevacao::Resultado::Cancelada,
         nullptr},
        {"Cancela do diálogo de campos",
         [](DecisoesTabela& d) { d.cancelaNoMapeamento << QStringLiteral("CLIENTES"); },
         {},
         {},
         Radevacao::Resultado::Cancelada,
         nullptr},
        {"relação quebrada pelos dados",
         {},
         [](GDataBase& b) {
             b.Execute(QStringLiteral("PRAGMA foreign_keys=OFF"), true);
             b.Execute(QStringLiteral(
                           "INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\") "
                           "VALUES ('99999999', 'ABC1234')"),
                       true);
         },
         {},
         Radevacao::Resultado::Falhou,
         "Clientes e veículos"},
        {"tabela ilegível",
         {},
         [](GDataBase& b) {
             // Its pages point past the end of the file.
             b.Execute(QStringLiteral("PRAGMA writable_schema=ON"), true);
             b.Execute(QStringLiteral("UPDATE sqlite_master SET rootpage = 99999 WHERE name = 'Grupo'"),
                       true);
         },
         {},
         Radevacao::Resultado::Falhou,
         "Erro indeterminado!"},
        {"falha na troca do arquivo",
         {},
         {},
         [](const QString& passo) {
             if (passo == QLatin1String("substitui"))
                 throw GErro(75, QStringLiteral("teste"), QStringLiteral("negado"));
         },
         Radevacao::Resultado::Falhou,
         "Arquivo ou diretório não pode ser acessado"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        CasaTemporaria outra;
        AbreArquivoRecursos();
        CarregaTextosContexto();
        cfg = ConfiguracaoSQLite(outra.Dir());
        radeva() = EstadoRadeva{};
        decisoes = DecisoesTabela{};
        DecisoesPadrao(decisoes);
        decisoes.estado = &radeva();
        if (c.decide) c.decide(decisoes);
        CriaBancoAntigo(outra.Dir(), c.dados);
        GravaTexto(outra.Arquivo(QStringLiteral("DADOS.ANT")), QStringLiteral("anterior"));
        const QString alvo = outra.Arquivo(QStringLiteral("DADOS.db"));
        const QByteArray bytes = Bytes(alvo);
        const QStringList pasta = Pasta(outra.Dir());

        Radevacao run(cfg, outra.Dir(), outra.Arquivo(QStringLiteral("ZORV.XML")), QStringLiteral("ZORV"),
                      radeva(), decisoes);
        run.Interrompe = c.interrompe;
        EXPECT_EQ(run.Executa(), c.esperado) << decisoes.mensagens.join(QStringLiteral(" / ")).toStdString();

        EXPECT_EQ(Bytes(alvo), bytes);
        QStringList depois = Pasta(outra.Dir());
        depois.removeAll(QStringLiteral("DADOS.LOG"));
        EXPECT_EQ(depois, pasta);
        EXPECT_EQ(LeTexto(outra.Arquivo(QStringLiteral("DADOS.ANT"))), QStringLiteral("anterior"));
        if (c.mensagem)
            EXPECT_TRUE(decisoes.mensagens.filter(QString::fromUtf8(c.mensagem)).size() == 1)
                << decisoes.mensagens.join(QStringLiteral(" / ")).toStdString();
        else
            EXPECT_TRUE(decisoes.mensagens.filter(QStringLiteral("Radevação terminada")).isEmpty());
    }
}

// Files a killed run left behind are cleared by the next one, which succeeds.
TEST_F(Radevacao_, WorkFilesOfAKilledRunAreClearedByTheNext) {
    CriaBancoAntigo(casa.Dir());
    for (const char* resto : {"DADOS.NOVO", "DADOS.NOVO-wal", "DADOS.ANTNOVO", "DADOS.PAK"})
        GravaTexto(casa.Arquivo(QLatin1String(resto)), QStringLiteral("resto"));
    ASSERT_EQ(Executa(), Radevacao::Resultado::Concluida);
    for (const char* resto : {"DADOS.NOVO", "DADOS.NOVO-wal", "DADOS.ANTNOVO", "DADOS.PAK", "DADOS.ANT1"})
        EXPECT_FALSE(QFile::exists(casa.Arquivo(QLatin1String(resto)))) << resto;
}

// The copy-error log lies beside the database, here in a folder every account may write (with
// the sticky bit), and its name stands free from the run's start to its first failed row. What
// stands at the name, put there before the run or while it runs, is never written: a link is not
// followed (what it leads to stays as it was), a pipe no one reads does not hold the run, another
// account's file is left alone; the run stops with the database as it was and says why. A link
// there before the run goes (the link alone) and the log is made in its place.
TEST_F(Radevacao_, OLogNaoEscreveNoQueOutroPoeEmSeuNome) {
    const QString naoComum = QStringLiteral("DADOS.LOG: não é um arquivo comum");
    const QString deOutraConta = QStringLiteral("DADOS.LOG: o arquivo pertence à conta nobody");
    const auto ligacao = [](const QString& log, const QString& fora) { return QFile::link(fora, log); };
    const auto pipe = [](const QString& log, const QString&) {
        return ::mkfifo(QFile::encodeName(log).constData(), 0666) == 0;
    };
    const auto daOutraConta = [](const QString& log, const QString&) {
        return GravaBytes(log, "de outra conta") && ::chmod(QFile::encodeName(log).constData(), 0666) == 0 &&
               ::chown(QFile::encodeName(log).constData(), kOutraConta, kOutraConta) == 0;
    };
    const struct {
        const char* nome;
        bool durante; // planted while the run goes (after its start), else before it
        std::function<bool(const QString& log, const QString& fora)> planta;
        bool foraExiste;
        Radevacao::Resultado esperado;
        QString motivo;
        mode_t tipo; // what stands at the name afterwards
    } casos[] = {
        {"ligação para um arquivo, durante", true, ligacao, true, Radevacao::Resultado::Falhou, naoComum,
         S_IFLNK},
        {"ligação para um nome livre, durante", true, ligacao, false, Radevacao::Resultado::Falhou, naoComum,
         S_IFLNK},
        {"pipe que ninguém lê, durante", true, pipe, false, Radevacao::Resultado::Falhou, naoComum, S_IFIFO},
        {"arquivo de outra conta, durante", true, daOutraConta, false, Radevacao::Resultado::Falhou,
         deOutraConta, S_IFREG},
        {"ligação para um arquivo, antes", false, ligacao, true, Radevacao::Resultado::Concluida, QString(),
         S_IFREG},
        {"pipe que ninguém lê, antes", false, pipe, false, Radevacao::Resultado::Falhou, naoComum, S_IFIFO},
        {"arquivo de outra conta, antes", false, daOutraConta, false, Radevacao::Resultado::Falhou,
         deOutraConta, S_IFREG},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const PastaEmTmp compartilhada;
        ASSERT_TRUE(compartilhada.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(compartilhada.path()).constData(), 01777), 0);
        if (c.motivo == deOutraConta && !PodeUsarOutraConta(compartilhada.path())) {
            std::cout << "sem outra conta (só como root): " << c.nome << "\n";
            continue;
        }
        const QString pasta = compartilhada.path() + QLatin1Char('/');
        cfg = ConfiguracaoSQLite(pasta);
        radeva() = EstadoRadeva{};
        decisoes = DecisoesTabela{};
        DecisoesPadrao(decisoes);
        decisoes.estado = &radeva();
        CriaBancoAntigo(pasta);
        const QString alvo = pasta + QStringLiteral("DADOS.db");
        const QString log = pasta + QStringLiteral("DADOS.LOG");
        const QString fora = casa.Arquivo(QStringLiteral("fora.txt"));
        QFile::remove(fora);
        if (c.foraExiste) ASSERT_TRUE(GravaBytes(fora, "intocado"));
        const QByteArray bytes = Bytes(alvo);
        if (!c.durante) ASSERT_TRUE(c.planta(log, fora));

        // In a process of its own with a bound: a run held by the pipe fails instead of hanging.
        bool plantou = !c.durante;
        const std::optional<QByteArray> saida = NoFilhoComPrazo([&] {
            Radevacao run(cfg, pasta, casa.Arquivo(QStringLiteral("ZORV.XML")), QStringLiteral("ZORV"),
                          radeva(), decisoes);
            run.Interrompe = [&](const QString& passo) {
                if (c.durante && passo == QLatin1String("cria")) plantou = c.planta(log, fora);
            };
            const int r = int(run.Executa());
            return (QString::number(plantou) + QString::number(r) + QLatin1Char('\n') +
                    decisoes.mensagens.join(QLatin1Char('\n')))
                .toUtf8();
        });
        ASSERT_TRUE(saida) << "a adaptação não terminou";
        const QString texto = QString::fromUtf8(*saida);
        ASSERT_EQ(texto.left(1), QStringLiteral("1")) << "nada foi posto no nome";
        EXPECT_EQ(texto.mid(1, 1).toInt(), int(c.esperado)) << texto.toStdString();

        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(log).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & S_IFMT, c.tipo);
        EXPECT_EQ(LeBytes(fora), c.foraExiste ? QByteArray("intocado") : QByteArray("<ausente>"));
        if (c.esperado == Radevacao::Resultado::Concluida) {
            EXPECT_TRUE(Bytes(log).startsWith("ERROS ENCONTRADOS")) << Bytes(log).toStdString();
            continue;
        }
        // The reason on the line below the run's message; the database as it was.
        EXPECT_TRUE(
            texto.contains(QStringLiteral("Arquivo ou diretório não pode ser acessado. Falta permissão "
                                          "ou existe outro usuário acessando o arquivo!\r\n")))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.motivo)) << texto.toStdString();
        EXPECT_EQ(Bytes(alvo), bytes);
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("DADOS.ANT")));
        if (c.tipo == S_IFREG) EXPECT_EQ(LeBytes(log), "de outra conta");
    }
}

TEST(NomesRadevacao, FilesAreNamedAfterTheDatabaseFile) {
    const NomesRadevacao n = NomesRadevacao::De(QStringLiteral("/x/pasta.d"), QStringLiteral("DADOS.db"));
    EXPECT_EQ(n.Alvo, QStringLiteral("/x/pasta.d/DADOS.db"));
    EXPECT_EQ(n.Ant, QStringLiteral("/x/pasta.d/DADOS.ANT"));
    EXPECT_EQ(n.Log, QStringLiteral("/x/pasta.d/DADOS.LOG"));
    EXPECT_EQ(n.Pak, QStringLiteral("/x/pasta.d/DADOS.PAK"));
    // A name without "." does not take the folder's.
    EXPECT_EQ(NomesRadevacao::De(QStringLiteral("/x/pasta.d/"), QStringLiteral("DADOS")).Ant,
              QStringLiteral("/x/pasta.d/DADOS.ANT"));
}

} // namespace
