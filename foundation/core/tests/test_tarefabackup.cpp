/*
 * Tests how backup job files are written and read, along with the refresh marker, the
 * immediate-request file and the service log line. Exemplo builds a fully filled job whose
 * expected bytes are kOuro: fixed section and key order, accented letters as single bytes and CR
 * LF line ends. EsperaIgual compares every string field and the schedule items. Each ArquivoTarefa
 * test works in its own temporary folder. The tests fix these rules: a new file gets mode 0600, an
 * existing one keeps its mode and key order, and limits make the reader refuse the job and name
 * the file and key. Writes go through temporary names and never through symbolic links.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ApoioTeste.h"
#include "Ini.h"
#include "ServicoProcesso.h"
#include "TarefaBackup.h"

using namespace zorv;

namespace {

// Returns only the permission bits (mask 0777), or -1 when stat fails, so a missing file can never
// match an expected mode.
int Modo(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// senha is empty and the database-server fields are left unset here, so EsperaIgual sees them
// empty on both sides and an empty value must round-trip.
TarefaBackup Exemplo() {
    TarefaBackup t;
    t.nomeSistema = "ZORV";
    t.nomeBanco = "DADOS.db";
    t.dirBanco = "/srv/zorv/";
    t.backupHabilitado = "1";
    t.responsavel = QString::fromUtf8("João & Cia");
    t.senha = "";
    t.complemento = "Loja 2";
    t.dirBackup = "/srv/backup/";
    t.nomeBackup = "Oficina";
    t.backupsDiarios = "7";
    t.backupsSemanais = "4";
    t.backupsMensais = "12";
    t.backupsAnuais = "3";
    t.fazerSemanal = "1";
    t.fazerMensal = "0";
    t.fazerAnual = "1";
    t.acaoArquivosAntigos = "1";
    t.dirHistorico = QString::fromUtf8("/srv/histórico/");
    t.enviarEmail = "1";
    t.servidorSmtp = "mail.exemplo";
    t.enderecoTo = "dono@exemplo";
    t.enderecoFrom = "backup@exemplo";
    t.assuntoSucesso = "Backup ok";
    t.assuntoErro = "Backup falhou";
    t.mensagemAdicional = "Conferir fita";
    // ItemAgenda::De splits at the first "|" only: "Sexta|18:30" gives period "Sexta" and hour
    // "18:30".
    t.itens = {ItemAgenda::De(QString::fromUtf8("Diário|08:00")), ItemAgenda::De("Sexta|18:30")};
    return t;
}

// The literal is broken after the "\xF5" escapes because a hex escape keeps taking hex digits, and
// the "e" that follows would otherwise become part of it. "Número" holds the item count, and the
// items are numbered from 1.
const char kOuro[] = "[Configura\xE7\xF5"
                     "es gerais]\r\n"
                     "Nome sistema=ZORV\r\n"
                     "Nome banco=DADOS.db\r\n"
                     "Dir banco=/srv/zorv/\r\n"
                     "Backup habilitado=1\r\n"
                     "Respons\xE1vel=Jo\xE3o & Cia\r\n"
                     "Senha=\r\n"
                     "Complemento=Loja 2\r\n"
                     "[Armazenamento]\r\n"
                     "Diret\xF3rio para backup=/srv/backup/\r\n"
                     "Nome para o backup=Oficina\r\n"
                     "N\xFAmero de backups di\xE1rios=7\r\n"
                     "N\xFAmero de backups semanais=4\r\n"
                     "N\xFAmero de backups mensais=12\r\n"
                     "N\xFAmero de backups anuais=3\r\n"
                     "Fazer backup semanal=1\r\n"
                     "Fazer backup mensal=0\r\n"
                     "Fazer backup anual=1\r\n"
                     "A\xE7\xE3o para arquivos antigos=1\r\n"
                     "Diret\xF3rio de hist\xF3rico=/srv/hist\xF3rico/\r\n"
                     "[Configura\xE7\xF5"
                     "es para e-mail]\r\n"
                     "Enviar e-mail de notifica\xE7\xE3o=1\r\n"
                     "Servidor SMTP=mail.exemplo\r\n"
                     "Endere\xE7o TO=dono@exemplo\r\n"
                     "Endere\xE7o FROM=backup@exemplo\r\n"
                     "Assunto sucesso=Backup ok\r\n"
                     "Assunto erro=Backup falhou\r\n"
                     "Mensagem adicional=Conferir fita\r\n"
                     "[Agendamento]\r\n"
                     "N\xFAmero=2\r\n"
                     "Item 1=Di\xE1rio|08:00\r\n"
                     "Item 2=Sexta|18:30\r\n";

// Pointers to members let one loop cover all 30 string fields, so a new QString field of
// TarefaBackup goes unchecked until it is added to this array.
void EsperaIgual(const TarefaBackup& a, const TarefaBackup& b) {
    const QString TarefaBackup::*campos[] = {
        &TarefaBackup::nomeSistema,       &TarefaBackup::nomeBanco,           &TarefaBackup::dirBanco,
        &TarefaBackup::backupHabilitado,  &TarefaBackup::responsavel,         &TarefaBackup::senha,
        &TarefaBackup::complemento,       &TarefaBackup::dirBackup,           &TarefaBackup::nomeBackup,
        &TarefaBackup::backupsDiarios,    &TarefaBackup::backupsSemanais,     &TarefaBackup::backupsMensais,
        &TarefaBackup::backupsAnuais,     &TarefaBackup::fazerSemanal,        &TarefaBackup::fazerMensal,
        &TarefaBackup::fazerAnual,        &TarefaBackup::acaoArquivosAntigos, &TarefaBackup::dirHistorico,
        &TarefaBackup::enviarEmail,       &TarefaBackup::servidorSmtp,        &TarefaBackup::enderecoTo,
        &TarefaBackup::enderecoFrom,      &TarefaBackup::assuntoSucesso,      &TarefaBackup::assuntoErro,
        &TarefaBackup::mensagemAdicional, &TarefaBackup::tipoBanco,           &TarefaBackup::servidorBanco,
        &TarefaBackup::portaBanco,        &TarefaBackup::usuarioBanco,        &TarefaBackup::senhaBanco};
    for (auto c : campos)
        EXPECT_EQ(a.*c, b.*c);
    // The item counts are asserted first so the loop never indexes past the shorter list.
    ASSERT_EQ(a.itens.size(), b.itens.size());
    for (int i = 0; i < a.itens.size(); ++i) {
        EXPECT_EQ(a.itens[i].periodo, b.itens[i].periodo);
        EXPECT_EQ(a.itens[i].hora, b.itens[i].hora);
    }
}

class ArquivoTarefa : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // This initializer runs after dir is built only because dir is declared first; swapping the
    // two members would call filePath on an unbuilt object.
    QString cfg = dir.filePath("DADOS.cfg");
};

TEST_F(ArquivoTarefa, NovoArquivoTemBytesDeOuroModo0600ELeDeVolta) {
    ASSERT_TRUE(GravaTarefaBackup(cfg, Exemplo()));
    EXPECT_EQ(teste::LeBytes(cfg), QByteArray(kOuro));
    EXPECT_EQ(Modo(cfg), 0600);
    EsperaIgual(LeTarefaBackup(cfg), Exemplo());
}

// The existing file has its sections in a different order and only two keys. The write has to keep
// that order and the 0640 mode, update the count in place and add the missing keys, since the
// read-back matches the whole example.
TEST_F(ArquivoTarefa, ArquivoExistenteGuardaModoEOrdemSoValoresMudam) {
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Agendamento]\r\nN\xFAmero=0\r\n[Configura\xE7\xF5"
            "es gerais]\r\nNome banco=velho.db\r\n");
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(cfg).constData(), 0640), 0);
    ASSERT_TRUE(GravaTarefaBackup(cfg, Exemplo()));
    EXPECT_EQ(Modo(cfg), 0640);
    EXPECT_TRUE(teste::LeBytes(cfg).startsWith("[Agendamento]\r\nN\xFAmero=2\r\n"));
    EsperaIgual(LeTarefaBackup(cfg), Exemplo());
}

TEST_F(ArquivoTarefa, LeituraDeItensEValores) {
    // A value over 300 characters checks that the reader does not cut long lines.
    const QString longo = "/srv/" + QString(300, QLatin1Char('x')) + "/";
    QFile f(cfg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // "Número" says 2, so Items 3 and 4 are ignored; Item 2 has no bar, so the whole value becomes
    // the period and the hour stays empty.
    f.write("[Armazenamento]\r\nDiret\xF3rio para backup=" + longo.toLatin1() +
            "\r\n[Agendamento]\r\nN\xFAmero=2\r\nItem 1=Segunda|07:15\r\nItem 2=sem barra\r\n"
            "Item 3=Domingo|09:00\r\nItem 4=Sexta|10:00\r\n");
    f.close();
    const TarefaBackup t = LeTarefaBackup(cfg);
    EXPECT_EQ(t.dirBackup, longo);
    ASSERT_EQ(t.itens.size(), 2); // keys past "Número" are not items
    EXPECT_EQ(t.itens[0].periodo, "Segunda");
    EXPECT_EQ(t.itens[0].hora, "07:15");
    EXPECT_EQ(t.itens[1].periodo, "sem barra");
    EXPECT_EQ(t.itens[1].hora, "");
    EXPECT_EQ(ItemAgenda::De("A|B|C").hora, "B|C");

    // A missing file reads as an empty job with no error, not as a failure.
    EXPECT_EQ(LeTarefaBackup(dir.filePath("ausente.cfg")).itens.size(), 0);
    EXPECT_EQ(LeTarefaBackup(dir.filePath("ausente.cfg")).backupHabilitado, "");
}

// Counts past what a schedule or a rotation can hold, an oversized file or one that is not a
// regular file: refused with the file and key named, the job read as empty.
TEST_F(ArquivoTarefa, LimitesRecusamATarefa) {
    // Each case sits right at or one past its cap: 11520 schedule items and 999 kept backups of
    // each kind.
    const struct {
        const char* texto;
        const char* recusa; // nothing: accepted
    } casos[] = {
        {"[Agendamento]\r\nN\xFAmero=2000000000\r\n",
         "[Agendamento] \"Número\" = 2000000000: o máximo é 11520"},
        {"[Agendamento]\r\nN\xFAmero=11520\r\n", nullptr},
        {"[Armazenamento]\r\nN\xFAmero de backups di\xE1rios=1000\r\n",
         "[Armazenamento] \"Número de backups diários\" = 1000: o máximo é 999"},
        {"[Armazenamento]\r\nN\xFAmero de backups anuais=999\r\n", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ASSERT_TRUE(teste::GravaBytes(cfg, c.texto));
        // The refusal text starts non-empty to prove the reader clears it when it accepts the job.
        QString recusa = "antes";
        const TarefaBackup t = LeTarefaBackup(cfg, &recusa);
        if (!c.recusa) {
            EXPECT_EQ(recusa, "");
            continue;
        }
        // The message format is the path, a comma, then the section in brackets, the quoted key,
        // the value and the cap.
        EXPECT_EQ(recusa, cfg + ", " + QString::fromUtf8(c.recusa));
        EXPECT_TRUE(t.itens.isEmpty());
    }
    QString recusa;
    // One byte over kMaximoBytesTarefa; the expected message names 1048576, so that must be the
    // constant's value for this to pass.
    ASSERT_TRUE(teste::GravaBytes(cfg, QByteArray(kMaximoBytesTarefa + 1, ';')));
    LeTarefaBackup(cfg, &recusa);
    EXPECT_EQ(recusa, cfg + QString::fromUtf8(": maior que 1048576 bytes"));
    QFile::remove(cfg);
    // A FIFO stands for a path that exists but is not a regular file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(cfg).constData(), 0600), 0);
    LeTarefaBackup(cfg, &recusa);
    EXPECT_EQ(recusa, cfg + QString::fromUtf8(": não é um arquivo comum"));
    QFile::remove(cfg);
    // Spaces, hyphens and underscores are allowed. An empty name, a leading dot, either slash and
    // control characters are refused.
    for (const char* nome : {"Oficina", "loja 2", "Backup-ZORV_1"})
        EXPECT_TRUE(NomeArquivoBackupValido(nome)) << nome;
    for (const char* nome : {"", ".oculto", "../fora", "a/b", "a\\b", "..", "a\x01", "\tx"})
        EXPECT_FALSE(NomeArquivoBackupValido(nome)) << nome;
}

TEST_F(ArquivoTarefa, MarcadoresPassamPeloNomeTemporario) {
    // The refresh marker is an empty file, and only its presence carries meaning.
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    EXPECT_EQ(teste::LeBytes(dir.filePath("VorqaRefresh.at")), QByteArray());
    // The request file holds one section and one key naming the job file, with the accented name
    // written as single bytes; LePedidoImediato reads the name back.
    ASSERT_TRUE(GravaPedidoImediato(dir.path(), QString::fromUtf8("Cópia.cfg")));
    EXPECT_EQ(teste::LeBytes(dir.filePath("VorqaRefresh.ati")),
              QByteArray("[Backup Imediato]\r\nArquivo de Configura\xE7\xE3o=C\xF3pia.cfg\r\n"));
    EXPECT_EQ(LePedidoImediato(dir.filePath("VorqaRefresh.ati")), QString::fromUtf8("Cópia.cfg"));
    // Nothing is left under a temporary name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    // The extension check ignores case but needs the dot.
    EXPECT_TRUE(EhNomeArquivoTarefa("X.CFG"));
    EXPECT_FALSE(EhNomeArquivoTarefa("XCfg"));
}

TEST_F(ArquivoTarefa, RegravarMudaSoOsValoresNoMesmoLugar) {
    ASSERT_TRUE(GravaTarefaBackup(cfg, Exemplo()));
    TarefaBackup t = Exemplo();
    t.responsavel = "Maria";
    t.backupsDiarios = "9";
    // The item count stays 2, so the only differences from kOuro are the three value changes
    // patched below.
    t.itens = {ItemAgenda::De("Sexta|18:30"), ItemAgenda::De("Domingo|07:00")};
    ASSERT_TRUE(GravaTarefaBackup(cfg, t));
    QByteArray esperado(kOuro);
    esperado.replace("Respons\xE1vel=Jo\xE3o & Cia", "Respons\xE1vel=Maria");
    esperado.replace("di\xE1rios=7", "di\xE1rios=9");
    esperado.replace("Item 1=Di\xE1rio|08:00\r\nItem 2=Sexta|18:30", "Item 1=Sexta|18:30\r\nItem 2=Domingo|07:00");
    EXPECT_EQ(teste::LeBytes(cfg), esperado);
    // Nothing is left beside it under a temporary name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"DADOS.cfg"});
}

// The database server's keys follow the general ones only in a job that names a server; a job
// that stops naming one keeps them, emptied, and reads as an SQLite job again.
TEST_F(ArquivoTarefa, ChavesDoServidorSoEmTarefaPostgreSQL) {
    TarefaBackup t = Exemplo();
    t.tipoBanco = "PostgreSQL";
    t.nomeBanco = "dados";
    t.dirBanco = "";
    t.servidorBanco = "/run/postgresql";
    t.portaBanco = "5433";
    t.usuarioBanco = QString::fromUtf8("oficina");
    t.senhaBanco = "c2VuaGE=";
    // The server keys go right after "Complemento", in the fixed order shown in the expected
    // bytes.
    ASSERT_TRUE(GravaTarefaBackup(cfg, t));
    QByteArray esperado(kOuro);
    esperado.replace("Nome banco=DADOS.db\r\nDir banco=/srv/zorv/", "Nome banco=dados\r\nDir banco=");
    esperado.replace("Complemento=Loja 2\r\n", "Complemento=Loja 2\r\nTipo banco=PostgreSQL\r\n"
                                               "Servidor banco=/run/postgresql\r\nPorta banco=5433\r\n"
                                               "Usu\xE1rio banco=oficina\r\nSenha banco=c2VuaGE=\r\n");
    EXPECT_EQ(teste::LeBytes(cfg), esperado);
    EsperaIgual(LeTarefaBackup(cfg), t);
    EXPECT_TRUE(EhTarefaPostgreSQL(LeTarefaBackup(cfg)));

    ASSERT_TRUE(GravaTarefaBackup(cfg, Exemplo()));
    esperado = kOuro;
    esperado.replace("Complemento=Loja 2\r\n", "Complemento=Loja 2\r\nTipo banco=\r\nServidor banco=\r\n"
                                               "Porta banco=\r\nUsu\xE1rio banco=\r\nSenha banco=\r\n");
    EXPECT_EQ(teste::LeBytes(cfg), esperado);
    EsperaIgual(LeTarefaBackup(cfg), Exemplo());
    EXPECT_FALSE(EhTarefaPostgreSQL(LeTarefaBackup(cfg)));
}

TEST_F(ArquivoTarefa, CaminhoQueNaoSePodeGravarRespondeFalso) {
    // A path through a regular file fails also for root.
    const QString arquivo = dir.filePath("arquivo");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(GravaTarefaBackup(arquivo + "/DADOS.cfg", Exemplo()));
    // A regular file is passed where the log folder is expected, so the log path under it cannot
    // be opened.
    EXPECT_FALSE(AnexaLinhaLogServico(arquivo, "linha"));
}

// A link planted under any name the programs write in the service folder (the old fixed
// temporary names included) never carries a write to its target: a temporary name is never
// reused, a final name that is a link is refused and the refusal reported.
TEST_F(ArquivoTarefa, LigacaoPlantadaNaPastaDoServicoNuncaESeguida) {
    // The link targets live outside the service folder. One target holds known bytes and must stay
    // unchanged; the other path must never come into existence.
    QTemporaryDir fora;
    const QString alvo = fora.filePath("DADOS.db");
    const QByteArray dados("SQLite format 3\0 dados da loja", 32);
    ASSERT_TRUE(teste::GravaBytes(alvo, dados));
    const QString ausente = fora.filePath("criado-pela-ligacao");
    struct Caso {
        const char* nome;
        bool grava; // the write goes on (the link was not in its way)
        std::function<bool(const QString& pasta)> escreve;
    };
    const Caso casos[] = {
        {".VorqaRefresh.at.tmp", true, [](const QString& p) { return GravaMarcadorRefresh(p); }},
        {".VorqaRefresh.ati.tmp", true, [](const QString& p) { return GravaPedidoImediato(p, "loja.cfg"); }},
        {"VorqaRefresh.at", false, [](const QString& p) { return GravaMarcadorRefresh(p); }},
        {"VorqaRefresh.ati", false, [](const QString& p) { return GravaPedidoImediato(p, "loja.cfg"); }},
        {"loja.cfg", false, [](const QString& p) { return GravaTarefaBackup(p + "/loja.cfg", Exemplo()); }},
        {"Quorvel.Log", false, [](const QString& p) { return AnexaLinhaLogServico(p, "linha"); }},
        {"Quorvel.ini", false,
         [](const QString& p) {
             // The service settings file is written under a key built from the system and database
             // names.
             return GravaIniServico("ZORV - DADOS.db", "Último backup diário", "2", p + "/Quorvel.ini");
         }},
        {"quorvel.servico", false,
         [](const QString& p) {
             // Installing the service writes its unit file into the folder, so a link already
             // under that name must make Instala report something other than SERVICO_OK.
             return ServicoProcesso(p).Instala({"/usr/bin/true", p, "zorv"}) == SERVICO_OK;
         }},
    };
    for (const Caso& c : casos)
        for (const QString& destino : {alvo, ausente}) {
            SCOPED_TRACE(std::string(c.nome) + " -> " + destino.toStdString());
            // A fresh folder for each pair keeps one write's files from getting in the way of the
            // next case.
            QTemporaryDir pasta;
            const QString ligacao = pasta.filePath(c.nome);
            ASSERT_TRUE(QFile::link(destino, ligacao));
            EXPECT_EQ(c.escreve(pasta.path()), c.grava);
            EXPECT_EQ(teste::LeBytes(alvo), dados);
            EXPECT_FALSE(QFileInfo::exists(ausente));
            EXPECT_EQ(QFileInfo(ligacao).symLinkTarget(), destino) << "the link itself stays";
        }
}

// Only the last extension is dropped, ".Cfg" is appended with that exact case, and the folder is
// prefixed as given: "copia.2024.db" becomes "copia.2024.Cfg", and "dados", which has no
// extension, becomes "dados.Cfg".
TEST(ArquivoTarefaPadrao, NomeSemAUltimaExtensaoMaisCfg) {
    const struct {
        const char* banco;
        const char* esperado;
    } casos[] = {{"DADOS.db", "/srv/DADOS.Cfg"},
                 {"dados", "/srv/dados.Cfg"},
                 {"X.MDB", "/srv/X.Cfg"},
                 {"copia.2024.db", "/srv/copia.2024.Cfg"}};
    for (const auto& c : casos)
        EXPECT_EQ(ArquivoTarefaPadrao("/srv/", c.banco), QString(c.esperado)) << c.banco;
}

TEST_F(ArquivoTarefa, LinhaDoLogEmWin1252ComCrLf) {
    // Each call appends one line, and the first call creates the log file in the folder.
    ASSERT_TRUE(AnexaLinhaLogServico(dir.path(), QString::fromUtf8("01/02/2026 08:00 - Log Ativado")));
    // A newline inside the text becomes a space, so one call always adds exactly one CR LF-ended
    // line.
    ASSERT_TRUE(AnexaLinhaLogServico(dir.path(), QString::fromUtf8("ação\nfim")));
    EXPECT_EQ(teste::LeBytes(dir.filePath("Quorvel.Log")),
              QByteArray("01/02/2026 08:00 - Log Ativado\r\na\xE7\xE3o fim\r\n"));
}

} // namespace
