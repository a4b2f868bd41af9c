/*
 * Tests of AgendaBackup's scheduling loop, run against a pinned clock, with a callback that
 * records each job instead of running it. The fixture points ModuloBackup's service folder, log
 * and ini at a temporary folder and turns logging on. Jobs are written as .cfg files through
 * GravaTarefaBackup. Ate calls Passo and then moves the clock 10 s, over and over, while the
 * recording callback moves the clock by each job's duration. Assertions read back the Win1252 log
 * and the recorded calls, so a test depends on both the log's wording and the exact pass times.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "AgendaBackup.h"
#include "ApoioTeste.h"
#include "ModuloBackup.h"
#include "Parada.h"
#include "RelogioFixo.h"
#include "TarefaBackup.h"
#include "Win1252.h"

using namespace zorv;

namespace {

// One recorded job call: the job file's path, the hour and date AgendaBackup passed in, and the
// pinned clock's time at the call as hh:mm:ss.
struct Chamada {
    QString arquivo, hora, data, momento;
};

// A service folder with its log on, the program clock pinned and the jobs recorded instead of
// run; a job lasts `duracao` seconds of the pinned clock, and every wait is 10 seconds of it.
class Agenda : public ::testing::Test {
protected:
    // Paths end in "/" because the log and ini names are appended to the folder directly.
    Agenda() {
        ModuloBackup& m = modulo();
        m.vgDirServico = dir.path() + "/";
        m.vgArqLog = m.vgDirServico + "Quorvel.Log";
        m.vgArqIni = m.vgDirServico + "Quorvel.ini";
        m.vgLogAtivo = true;
    }
    // modulo() hands out a ModuloBackup reference, so the log switch is reset here to keep it from
    // carrying into the next test.
    ~Agenda() override { modulo().vgLogAtivo = false; }

    // ASSERT_TRUE in this void helper returns only from the helper, so a test goes on after a
    // failed write.
    void Tarefa(const QString& nome, const QStringList& itens, const char* habilitado = "1") {
        TarefaBackup t;
        t.nomeBackup = "Oficina";
        t.backupHabilitado = habilitado;
        for (const QString& i : itens)
            t.itens << ItemAgenda::De(i);
        ASSERT_TRUE(GravaTarefaBackup(dir.filePath(nome), t));
    }
    void Em(int h, int m, int s, QDate dia = QDate(2026, 12, 14)) {
        relogio.agora = QDateTime(dia, QTime(h, m, s));
    }
    // Passes with their waits, while the clock has not reached the given moment.
    void Ate(int h, int m, int s, QDate dia = QDate(2026, 12, 14)) {
        const QDateTime fim(dia, QTime(h, m, s));
        // The 100000 cap stops a clock that never reaches fim from looping forever. From 08:59:00
        // to 10:00:00 with no jobs, this is 366 passes.
        for (int i = 0; i < 100000 && relogio.agora < fim; ++i) {
            agenda.Passo();
            relogio.Avanca(10);
        }
    }
    QString Log() const {
        QFile f(modulo().vgArqLog);
        return f.open(QIODevice::ReadOnly) ? DeWin1252(f.readAll()) : QString();
    }
    QStringList Momentos() const {
        QStringList r;
        for (const Chamada& c : chamadas)
            r << QFileInfo(c.arquivo).fileName() + " " + c.hora + " " + c.momento;
        return r;
    }

    QTemporaryDir dir;
    teste::RelogioFixo relogio{QDateTime(QDate(2026, 12, 14), QTime(8, 0, 0))}; // a Monday
    QList<Chamada> chamadas;
    int duracao = 0;
    bool interrompido = false; // each job as a stop of the service cuts it short
    // The callback uses chamadas, relogio, duracao and interrompido, which are declared above and
    // so built before agenda. Returning false marks the job as cut short. The second argument is
    // the wait between passes, a no-op here because Ate moves the clock itself.
    AgendaBackup agenda{[this](const QString& a, const QString& h, const QString& d) {
                            chamadas.push_back({a, h, d, relogio.agora.time().toString("hh:mm:ss")});
                            relogio.Avanca(duracao);
                            return !interrompido;
                        },
                        [] {}};
};

// From 00:00:30, passes come at :30, :40, :50, 01:00 and 01:10. The first log line appears only at
// 70 s, so passes at 60 s or earlier do not look.
TEST_F(Agenda, PrimeiraOlhadaSoDepoisDeSessentaSegundosDaMeiaNoite) {
    Tarefa("a.cfg", {QString::fromUtf8("Diário|00:01")});
    Em(0, 0, 30);
    agenda.Passo();
    EXPECT_TRUE(Log().isEmpty());
    Ate(0, 2, 0);
    EXPECT_EQ(Momentos(), QStringList({"a.cfg 00:01 00:01:10"}));
    EXPECT_TRUE(Log().startsWith("00:01:10 - Tempo atual: 70 hora atual: 00:01:10\r\n"
                                 "00:01:10 - Data: 14/12/2026 UltData: \r\n"
                                 "00:01:10 - Vamos fazer refresh...\r\n"
                                 "00:01:10 - Achou arquivo de backup: a.cfg\r\n"));
    EXPECT_TRUE(Log().contains(
        QString::fromUtf8("Está na hora de backup... Hora atual: 00:01:10 Hora agendada:00:01:00")));
    EXPECT_EQ(chamadas[0].data, "14/12/2026");
    EXPECT_EQ(agenda.ProximoBak(), 0);
}

// The 08:00 item runs at the first look, 08:00:40. A fresh AgendaBackup starting at 08:01:00
// neither runs nor plans it, because its minute has passed.
TEST_F(Agenda, ItemDoMinutoCorrenteRodaNaPrimeiraOlhadaEDepoisNao) {
    Tarefa("a.cfg", {QString::fromUtf8("diário|08:00")});
    Em(8, 0, 40);
    Ate(8, 10, 0);
    EXPECT_EQ(Momentos(), QStringList({"a.cfg 08:00 08:00:40"}));

    chamadas.clear();
    Em(8, 1, 0);
    AgendaBackup tarde{[this](auto a, auto h, auto d) {
                           chamadas.push_back({a, h, d, {}});
                           return true;
                       },
                       [] {}};
    tarde.Passo();
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_TRUE(tarde.Plano().isEmpty());
}

TEST_F(Agenda, DoisNoMesmoHorarioRodamEmOlhadasSucessivasDepoisDoTrabalho) {
    Tarefa("b.cfg", {"Segunda|09:00"});
    Tarefa("a.cfg", {QString::fromUtf8("DIÁRIO|09:00"), "Segunda|09:30"});
    duracao = 600; // each job lasts ten minutes
    Em(8, 59, 0);
    Ate(10, 0, 0);
    // the second starts at the first look after the first ended: about 70 s later
    ASSERT_EQ(Momentos().size(), 3);
    QStringList primeiros = Momentos().mid(0, 2);
    // The first job runs at 09:00:10 and its 600 s push the clock to 09:10:10. The second waits
    // until 09:11:20.
    EXPECT_EQ(primeiros[0].right(14), "09:00 09:00:10");
    EXPECT_EQ(primeiros[1].right(14), "09:00 09:11:20");
    // Which file runs first is not asserted, so the two are sorted before checking that both ran.
    primeiros.sort();
    EXPECT_TRUE(primeiros[0].startsWith("a.cfg") && primeiros[1].startsWith("b.cfg"));
    EXPECT_EQ(Momentos()[2], "a.cfg 09:30 09:30:40");
}

TEST_F(Agenda, RefreshMantemItemQueEsperaENaoRepeteOQueJaRodou) {
    Tarefa("a.cfg", {"Segunda|09:00"});
    Tarefa("b.cfg", {"Segunda|09:00"});
    duracao = 600;
    Em(8, 59, 0);
    Ate(9, 10, 10); // the first ran at 09:00:10 and ended at 09:10:10; the other waits
    ASSERT_EQ(chamadas.size(), 1);
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    Ate(9, 30, 0);
    // The refresh pass deletes its marker file.
    EXPECT_FALSE(QFile::exists(dir.filePath("VorqaRefresh.at")));
    ASSERT_EQ(Momentos().size(), 2);
    EXPECT_EQ(Momentos()[1].right(8), "09:10:20"); // at once, in the refresh's pass

    // A settings save within the minute of an item that has just run does not run it again.
    chamadas.clear();
    duracao = 0;
    Tarefa("c.cfg", {"Segunda|10:00"});
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    Em(9, 58, 50);
    Ate(10, 0, 10);
    ASSERT_EQ(chamadas.size(), 1);
    // c.cfg ran at 10:00:00. With this marker, the passes from 10:00:10 to 10:00:50 stay inside
    // the same minute, and c.cfg must not run again.
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    Ate(10, 1, 0);
    EXPECT_EQ(Momentos(), QStringList({"c.cfg 10:00 10:00:00"}));
}

TEST_F(Agenda, RelogioQueVoltaOlhaDeImediatoEMudancaDeDataRefazOPlano) {
    Tarefa("a.cfg", {QString::fromUtf8("Terça|00:00")});
    Em(10, 0, 0);
    agenda.Passo();
    Em(10, 0, 10);
    agenda.Passo();
    Em(9, 59, 59);
    // A clock 1 s behind the last look does not trigger a look, while at 09:59:57, 3 s behind, the
    // pass looks at once and logs -3.
    agenda.Passo(); // 1 s before the check mark: no look
    Em(9, 59, 57);
    agenda.Passo();
    EXPECT_EQ(Log().count("Tempo atual: "), 2);
    EXPECT_TRUE(Log().contains("Tempo atual: -3 hora atual: 09:59:57"));

    Em(23, 59, 50);
    // Crossing midnight into Tuesday logs the date change and refreshes the plan, so the Terça
    // 00:00 item runs at 00:00:00 with the new date.
    Ate(0, 0, 30, QDate(2026, 12, 15));
    EXPECT_TRUE(Log().contains("Data: 15/12/2026 UltData: 14/12/2026\r\n00:00:00 - Vamos fazer refresh..."));
    EXPECT_EQ(Momentos(), QStringList({"a.cfg 00:00 00:00:00"}));
    EXPECT_EQ(chamadas[0].data, "15/12/2026");
}

TEST_F(Agenda, PalavrasDePeriodoEItensInvalidos) {
    Tarefa("a.cfg", {QString::fromUtf8("SÁBADO|07:10"), "Sabado|07:20", "Segunda-feira|07:30",
                     QString::fromUtf8("sábado |07:40"), "sem barra", QString::fromUtf8("Sábado|7:50"),
                     QString::fromUtf8("Sábado|25:00"), QString::fromUtf8("Sábado|"),
                     QString::fromUtf8("diário|07:05"), QString::fromUtf8("Sábado|06:59")});
    Tarefa("b.cfg", {QString::fromUtf8("Diário|07:15")}, "0");
    Tarefa("c.Cfg", {QString::fromUtf8("Diário|07:00")});
    ASSERT_TRUE(GravaTarefaBackup(dir.filePath("dCfg"), TarefaBackup{}));
    // At 07:00 on Saturday, only the accented day word (any case), diário, and two-digit hours
    // within range are planned. 06:59 has already passed, b.cfg is disabled, and dCfg has no .cfg
    // extension. The extension match ignores case, as c.Cfg shows.
    Em(7, 0, 0, QDate(2026, 12, 19)); // a Saturday
    agenda.Passo();
    QStringList plano;
    for (const auto& e : agenda.Plano())
        plano << QFileInfo(e.arquivo).fileName() + " " + e.hora;
    EXPECT_EQ(plano, QStringList({"c.Cfg 07:00", "a.cfg 07:05", "a.cfg 07:10"}));
    // "|'" matches the empty-hour item "Sábado|" followed by the quote that closes the logged
    // item.
    for (const char* ruim : {"sem barra", "7:50", "25:00", "|'"})
        EXPECT_TRUE(Log().contains(QString::fromUtf8("Item de agendamento inválido em a.cfg: '")) &&
                    Log().contains(QString::fromUtf8(ruim)))
            << ruim;
    EXPECT_FALSE(Log().contains("Achou arquivo de backup: dCfg"));
}

TEST_F(Agenda, OrdenaAgendaPeloMinutoDoDia) {
    QList<AgendaBackup::Entrada> plano;
    const QStringList horas{"12:00", "08:30", "23:59", "00:00", "08:29", "12:00", "09:15", "00:01"};
    for (const QString& h : horas)
        plano.push_back({"x", h});
    // The bounds are given as 1 and the count, and the first element (12:00) is moved too, so the
    // range is 1-based and inclusive. Equal hours are both kept.
    AgendaBackup::OrdenaAgenda(plano, 1, int(plano.size()));
    QStringList r;
    for (const auto& e : plano)
        r << e.hora;
    EXPECT_EQ(r, QStringList({"00:00", "00:01", "08:29", "08:30", "09:15", "12:00", "12:00", "23:59"}));
}

TEST_F(Agenda, PedidoImediatoSoDeArquivoDeTarefaDaPasta) {
    Tarefa("Loja.CFG", {}, "0"); // not enabled: an immediate request runs it all the same
    QTemporaryDir fora;
    ASSERT_TRUE(GravaTarefaBackup(fora.filePath("x.cfg"), TarefaBackup{}));
    QDir(dir.path()).mkdir("pasta.cfg");
    QDir(dir.path()).mkdir("sub");
    ASSERT_TRUE(GravaTarefaBackup(dir.filePath("sub/x.cfg"), TarefaBackup{}));
    ASSERT_TRUE(GravaTarefaBackup(dir.filePath("x.ini"), TarefaBackup{}));
    ASSERT_TRUE(QFile::link(dir.filePath("Loja.CFG"), dir.filePath("atalho.cfg")));
    // The first name climbs out of the service folder into the sibling temporary folder.
    const QString recusados[] = {"../" + QFileInfo(fora.path()).fileName() + "/x.cfg",
                                 fora.filePath("x.cfg"),
                                 "sub/x.cfg",
                                 "x.ini",
                                 "falta.cfg",
                                 "pasta.cfg",
                                 "atalho.cfg",
                                 "..",
                                 ""};
    Em(14, 30, 5);
    for (const QString& nome : recusados) {
        ASSERT_TRUE(GravaPedidoImediato(dir.path(), nome));
        // Each refused request still returns true, removes the request file and logs the name
        // between quotes, the empty name included.
        EXPECT_TRUE(agenda.VerificaBackupImediato()) << nome.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("VorqaRefresh.ati")));
        EXPECT_TRUE(Log().endsWith("Pedido de backup imediato recusado: '" + nome + "'\r\n"))
            << nome.toStdString();
    }
    EXPECT_TRUE(chamadas.isEmpty());

    ASSERT_TRUE(GravaPedidoImediato(dir.path(), "Loja.CFG"));
    // The disabled job runs on request, and its hour is the current time with seconds, not an
    // item's hour.
    agenda.Passo();
    ASSERT_EQ(chamadas.size(), 1);
    EXPECT_EQ(chamadas[0].arquivo, dir.filePath("Loja.CFG"));
    EXPECT_EQ(chamadas[0].hora, "14:30:05");
    EXPECT_EQ(chamadas[0].data, "14/12/2026");
    EXPECT_TRUE(Log().contains("14:30:05 - Backup imediato solicitado... Hora atual: 14:30:05\r\n"
                               "14:30:05 - Backup imediato efetuado as: 14:30:05\r\n"));
    EXPECT_FALSE(QFile::exists(dir.filePath("VorqaRefresh.ati")));
}

TEST_F(Agenda, LogLigadoPorMarcadorEArquivoApagadoVoltaASerCriado) {
    modulo().vgLogAtivo = false;
    Em(11, 0, 0);
    agenda.Passo();
    EXPECT_FALSE(QFile::exists(modulo().vgArqLog));
    // An empty log file plus a refresh marker turns logging back on.
    QFile(modulo().vgArqLog).open(QIODevice::WriteOnly);
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    agenda.Passo();
    EXPECT_TRUE(Log().contains("11:00:00 - Vamos fazer refresh..."));
    // The log is deleted and another refresh requested; the next pass recreates the file, so the
    // new log begins with this pass's "Tempo atual" line.
    QFile::remove(modulo().vgArqLog);
    ASSERT_TRUE(GravaMarcadorRefresh(dir.path()));
    agenda.Passo();
    EXPECT_TRUE(Log().startsWith("11:00:00 - Tempo atual: "));
}

// An immediate job that a stop of the service cut short is not logged as effected; one that ran
// to its end is.
TEST_F(Agenda, BackupImediatoInterrompidoNaoSeDizEfetuado) {
    Tarefa("a.cfg", {});
    Em(14, 30, 5);
    for (const bool corte : {false, true}) {
        SCOPED_TRACE(corte ? "interrompido" : "até o fim");
        // The log is deleted before each case so that startsWith sees only this request.
        QFile::remove(modulo().vgArqLog);
        interrompido = corte;
        ASSERT_TRUE(GravaPedidoImediato(dir.path(), "a.cfg"));
        // VerificaRefresh serves the pending immediate request itself. "Efetuado" is logged only
        // when the callback returns true.
        agenda.VerificaRefresh();
        EXPECT_TRUE(Log().startsWith("14:30:05 - Backup imediato solicitado... Hora atual: 14:30:05\r\n"))
            << Log().toStdString();
        EXPECT_EQ(Log().contains("Backup imediato efetuado as: "), !corte) << Log().toStdString();
    }
    EXPECT_EQ(chamadas.size(), 2);
}

// A job that throws is logged and the loop goes on; a stop ends the loop after its pass.
TEST_F(Agenda, FalhaDeUmTrabalhoNaoParaOLaco) {
    Tarefa("a.cfg", {"Segunda|12:00"});
    Tarefa("b.cfg", {"Segunda|12:00"});
    Em(11, 59, 50);
    int esperas = 0;
    QStringList rodados;
    // Each job throws. Both files are still tried, which shows a throw is caught per job.
    AgendaBackup laco{[&](const QString& a, auto, auto) -> bool {
                          rodados << QFileInfo(a).fileName();
                          throw std::runtime_error("disco cheio");
                      },
                      [&] {
                          // The wait moves the clock 10 s. The 30th wait, at 12:04:50 from a start
                          // of 11:59:50, requests the stop, and Executa returns after that pass.
                          relogio.Avanca(10);
                          if (++esperas == 30) Parada::Instancia().Solicita();
                      }};
    laco.Executa();
    // The stop request lives in the Parada singleton, so it is cleared here to keep it from
    // stopping later tests.
    Parada::Instancia().LimpaParaTeste();
    EXPECT_EQ(esperas, 30);
    rodados.sort();
    EXPECT_EQ(rodados, QStringList({"a.cfg", "b.cfg"}));
    EXPECT_TRUE(Log().contains("disco cheio"));
}

} // namespace
