// Every path where the program keeps a copy of the database's data for itself (the repair's backup
// and compacted copy, the adapter's old file and new one, the backup job's work copy and archives)
// makes it as private as the database, from its first byte to its last, under the usual umask 022:
// no reader ever finds a copy more open than the database.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ApoioAdaptador.h"
#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "CompactacaoSQLite.h"
#include "ExecutaBackup.h"
#include "GConnection.h"
#include "ModuloBackup.h"
#include "Radevacao.h"
#include "RelogioFixo.h"
#include "TarefaBackup.h"
#include "VigiaModos.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Formats a mode in octal without a leading zero, so 0600 becomes "600" and 0640 becomes "640";
// the checks compare these strings so a failure prints a readable mode.
QString Modo(mode_t m) {
    return QString::number(m, 8);
}

// Sorts before joining so the result does not depend on QSet order, e.g. {0644, 0600} gives
// "600,644"; it equals Modo(m) only when the set holds that single mode.
QString Modos(const QSet<mode_t>& modos) {
    QStringList r;
    for (const mode_t m : modos)
        r << Modo(m);
    r.sort();
    return r.join(QLatin1Char(','));
}

// One database file of the real structure, with a few rows, at the given mode.
void CriaBanco(const QString& pasta, mode_t modo) {
    // Inserts three colour rows so every copy carries real data; the mode is applied last, after
    // the connection is cleared, so it is set on the finished file.
    GConnection c;
    GDataBase* b = c.Add(QStringLiteral("DADOS"));
    AplicaConfiguracao(ConfiguracaoSQLite(pasta), *b);
    b->OpenConnection(true, false);
    for (const char* cor : {"AZUL", "VERDE", "CINZA"})
        b->Execute(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"),
                   {QString::fromUtf8(cor)}, true)
            .finish();
    c.Clear();
    ::chmod(QFile::encodeName(pasta + QStringLiteral("DADOS.db")).constData(), modo);
}

struct Caso {
    const char* nome;
    // Makes the database (at `modo`) and what the path needs, in the home folder.
    std::function<void(const QString& casa, mode_t modo)> prepara;
    // Runs the path under watch; only files touched between the start of VigiaModos and Para() are
    // recorded.
    std::function<void(const QString& casa)> executa;
    // The copies it leaves, relative to the home folder ("*" any text): each always had exactly
    // the mode.
    QStringList copias;
    // A folder (relative) where every file it made, work files included, never had more.
    QString pastaToda;
};

class ModoDasCopias : public ::testing::Test {
protected:
    // Fixes the mask at 022 so a file created with the usual 0666 would come out 0644, more open
    // than either tested mode; TearDown restores the previous mask.
    void SetUp() override { mascara_ = ::umask(022); }
    void TearDown() override { ::umask(mascara_); }
    mode_t mascara_ = 0;
    RelogioFixo relogio{QDateTime(QDate(2026, 3, 9), QTime(10, 0))};
};

TEST_F(ModoDasCopias, EveryCopyHasTheDatabasesModeFromItsFirstByte) {
    const Caso casos[] = {
        {"reparação",
         [](const QString& casa, mode_t modo) { CriaBanco(casa, modo); },
         [](const QString& casa) { CompactaSQLite(casa + QStringLiteral("DADOS.db"), 100); },
         {QStringLiteral("DADOS.BAK"), QStringLiteral("DADOS.PAK"), QStringLiteral("DADOS.db")},
         QString()},
        {"adaptação",
         [](const QString& casa, mode_t modo) {
             ConfiguracaoSQLite(casa);
             CriaBancoAntigo(casa);
             ::chmod(QFile::encodeName(casa + QStringLiteral("DADOS.db")).constData(), modo);
         },
         [](const QString& casa) {
             // Resets the shared radeva() state so nothing from an earlier case carries over, then
             // points the decisions at it.
             radeva() = EstadoRadeva{};
             DecisoesTabela decisoes;
             DecisoesPadrao(decisoes);
             decisoes.estado = &radeva();
             Radevacao run(ConfiguracaoSQLite(casa), casa, casa + QStringLiteral("ZORV.XML"),
                           QStringLiteral("ZORV"), radeva(), decisoes);
             // ASSERT_EQ inside a lambda only leaves the lambda, not the test; the joined messages
             // explain a failed run.
             ASSERT_EQ(run.Executa(), Radevacao::Resultado::Concluida)
                 << decisoes.mensagens.join(QStringLiteral(" / ")).toStdString();
         },
         {QStringLiteral("DADOS.ANTNOVO"), QStringLiteral("DADOS.ANT"), QStringLiteral("DADOS.PAK"),
          QStringLiteral("DADOS.db")},
         QString()},
        {"cópia de segurança",
         [](const QString& casa, mode_t modo) {
             CriaBanco(casa, modo);
             // Makes the service and backup folders; "backup" is also pastaToda, so its work files
             // are checked too.
             for (const char* p : {"servico", "backup"})
                 QDir(casa).mkdir(QLatin1String(p));
             // Points the global backup module's service folder, log and ini into the home folder,
             // with logging off, before the task file is written.
             ModuloBackup& m = modulo();
             m.vgDirServico = casa + QStringLiteral("servico/");
             m.vgArqLog = m.vgDirServico + QStringLiteral("Quorvel.Log");
             m.vgArqIni = m.vgDirServico + QStringLiteral("Quorvel.ini");
             m.vgLogAtivo = false;
             TarefaBackup t;
             t.nomeSistema = QStringLiteral("ZORV");
             t.nomeBanco = QStringLiteral("DADOS.db");
             t.dirBanco = casa;
             t.backupHabilitado = QStringLiteral("1");
             t.dirBackup = casa + QStringLiteral("backup");
             t.nomeBackup = QStringLiteral("Oficina");
             t.backupsDiarios = QStringLiteral("3");
             t.fazerSemanal = QStringLiteral("1");
             t.backupsSemanais = QStringLiteral("2");
             // Writes the task to loja.cfg, which the executa step reads back by that path.
             ASSERT_TRUE(GravaTarefaBackup(m.vgDirServico + QStringLiteral("loja.cfg"), t));
         },
         [](const QString& casa) {
             const RelatorioBackup r = ExecutaBackup(casa + QStringLiteral("servico/loja.cfg"),
                                                     QStringLiteral("23:00"), QStringLiteral("09/03/2026"));
             ASSERT_TRUE(r.sucesso) << r.erro.toStdString();
         },
         {QStringLiteral("backup/Oficina-D001-*.zip"), QStringLiteral("backup/Oficina-S001-*.zip")},
         QStringLiteral("backup")},
    };
    // Each path runs at 0600 and 0640, so a copy must also keep group read when the database has
    // it, not just fall to owner-only.
    for (const Caso& c : casos)
        for (const mode_t modo : {mode_t(0600), mode_t(0640)}) {
            SCOPED_TRACE(std::string(c.nome) + " " + Modo(modo).toStdString());
            // A fresh home folder per run; resources are opened here and closed at the end of the
            // same iteration.
            CasaTemporaria casa;
            AbreArquivoRecursos();
            CarregaTextosContexto();
            ctx().g_palavras_sql = PalavrasSQLPadrao();
            c.prepara(casa.Dir(), modo);
            // Dir() ends in '/', so chopped(1) gives the folder path itself for the watcher.
            QStringList pastas{casa.Dir().chopped(1)};
            if (!c.pastaToda.isEmpty()) pastas << casa.Arquivo(c.pastaToda);
            VigiaModos vigia(pastas);
            c.executa(casa.Dir());
            // Stops watching and returns, for each path seen, every mode it ever had.
            const QMap<QString, QSet<mode_t>> modos = vigia.Para();
            for (const QString& copia : c.copias) {
                // Matches against the full path; "*" stands for any text in the copy's name.
                const QRegularExpression nome(
                    QRegularExpression::wildcardToRegularExpression(casa.Arquivo(copia)));
                int achadas = 0;
                for (auto i = modos.begin(); i != modos.end(); ++i)
                    if (nome.match(i.key()).hasMatch()) {
                        ++achadas;
                        EXPECT_EQ(Modos(i.value()), Modo(modo)) << i.key().toStdString();
                    }
                // Exactly one watched file must match, so a missing copy or a duplicate both fail.
                EXPECT_EQ(achadas, 1) << copia.toStdString();
            }
            if (!c.pastaToda.isEmpty()) {
                const QString dentro = casa.Arquivo(c.pastaToda) + QLatin1Char('/');
                for (auto i = modos.begin(); i != modos.end(); ++i)
                    if (i.key().startsWith(dentro))
                        for (const mode_t m : i.value())
                            EXPECT_EQ(m & ~modo, 0u)
                                << i.key().toStdString() << " had " << Modo(m).toStdString();
            }
            FechaArquivoRecursos();
        }
}

} // namespace
