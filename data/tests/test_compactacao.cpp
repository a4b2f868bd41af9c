// Repair and compaction of an SQLite file.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "ArquivosBanco.h"
#include "CasaTemporaria.h"
#include "CompactacaoSQLite.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"
#include "ShellSqlite.h"
#include "TravasPosix.h"

using namespace zorv;

namespace {

// Fixture: a fresh SQLite database in a temporary folder, filled with rows of batch 1 and then
// thinned. The repair test expects the repaired file to be smaller, so the deletions leave space
// for the repair to give back. conteudo_ holds the surviving rows, and every check compares
// against it.
class Compactacao : public ::testing::Test {
protected:
    void SetUp() override {
        teste::UsaEstrutura(casa_.Dir());
        banco_ = teste::BancoSQLite(conexao_, casa_.Dir());
        banco_->OpenConnection(true);
        // The 400 inserts go in one transaction.
        banco_->BeginTrans();
        // Each Texto is "linha i " three times over. For item 7 that is "linha 7 linha 7 linha 7
        // ".
        for (int i = 1; i <= 400; ++i)
            banco_->Execute(
                QStringLiteral("INSERT INTO \"Lote\" (\"Lote\", \"Item\", \"Texto\") VALUES (1, ?, ?)"),
                {i, QStringLiteral("linha %1 ").arg(i).repeated(3)});
        banco_->CommitTrans();
        // Deletes items 3, 6, …, 399. That is 133 rows, so 267 remain.
        banco_->Execute(QStringLiteral("DELETE FROM \"Lote\" WHERE \"Item\" % 3 = 0"));
        // The snapshot is taken after the delete, so checks compare against the 267 surviving
        // rows.
        conteudo_ = Conteudo(banco_);
    }
    // Each row becomes "Item|Texto", ordered by Item. Two databases compare equal only when every
    // surviving row and its text match.
    static QStringList Conteudo(GDataBase* b) {
        QStringList linhas;
        QSqlQuery q =
            b->Execute(QStringLiteral("SELECT \"Item\", \"Texto\" FROM \"Lote\" ORDER BY \"Item\""));
        while (q.next())
            linhas.append(q.value(0).toString() + QLatin1Char('|') + q.value(1).toString());
        return linhas;
    }
    // The file opened afresh: its check and its rows.
    void VerificaArquivo(const QString& arquivo) {
        GConnection c;
        // A separate connection on the named file in the same folder, so the check reads what is
        // on disk and not through the fixture's connection.
        GDataBase* b = teste::BancoSQLite(c, casa_.Dir(), QFileInfo(arquivo).fileName());
        b->OpenConnection();
        // integrity_check yields the single row "ok" for a sound file.
        EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("PRAGMA integrity_check"), true)),
                  QStringList{"ok"});
        EXPECT_EQ(Conteudo(b), conteudo_);
    }
    QString Arquivo(const char* nome) const { return casa_.Arquivo(QLatin1String(nome)); }

    teste::CasaTemporaria casa_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
    QStringList conteudo_;
};

// The extension is swapped for PAK and BAK, or one is appended when the name has none. The last
// case shows that a dot in the folder name is not taken for an extension.
TEST(NomesCompactacao, TheExtensionIsReplaced) {
    struct Caso {
        const char *arquivo, *pak, *bak;
    } casos[] = {{"/d/DADOS.db", "/d/DADOS.PAK", "/d/DADOS.BAK"},
                 {"/d/DADOS.MDB", "/d/DADOS.PAK", "/d/DADOS.BAK"},
                 {"/d/DADOS", "/d/DADOS.PAK", "/d/DADOS.BAK"},
                 {"/d.x/banco", "/d.x/banco.PAK", "/d.x/banco.BAK"}};
    for (const Caso& c : casos) {
        const NomesCompactacao n = NomesDeCompactacao(QLatin1String(c.arquivo));
        EXPECT_EQ(n.Pak, QLatin1String(c.pak));
        EXPECT_EQ(n.Bak, QLatin1String(c.bak));
    }
}

TEST_F(Compactacao, RepairKeepsEveryRowAndTheOldFileAsBackup) {
    // The WAL is counted too, since the fixture's writes may still lie there. The repaired file
    // must be smaller than both together.
    const qint64 antes = QFileInfo(Arquivo("DADOS.db")).size() + QFileInfo(Arquivo("DADOS.db-wal")).size();
    EXPECT_EQ(banco_->ReparaBD(), QString());
    EXPECT_TRUE(banco_->Conectado());
    EXPECT_EQ(Conteudo(banco_), conteudo_);
    EXPECT_EQ(teste::Coluna(banco_->Execute(QStringLiteral("PRAGMA journal_mode"), true)),
              QStringList{"wal"});
    EXPECT_LT(QFileInfo(Arquivo("DADOS.db")).size(), antes);
    // After a successful repair no PAK remains. The old file stays as BAK and must itself pass the
    // check with the same rows.
    EXPECT_FALSE(QFileInfo::exists(Arquivo("DADOS.PAK")));
    VerificaArquivo(Arquivo("DADOS.BAK"));
    // A second repair replaces the older backup.
    banco_->Execute(QStringLiteral("DELETE FROM \"Lote\" WHERE \"Item\" = 1"));
    // Item 1 was first in the ordered snapshot, so dropping the first entry mirrors the delete.
    conteudo_.removeFirst();
    banco_->ReparaBD();
    VerificaArquivo(Arquivo("DADOS.BAK"));
}

// A second open connection makes the repair fail with kErroArquivoEmUso before any PAK or BAK is
// made. The neighbour still sees every row.
TEST_F(Compactacao, RefusedWhileAnotherConnectionHoldsTheFile) {
    GConnection outra;
    GDataBase* vizinho = teste::BancoSQLite(outra, casa_.Dir());
    vizinho->OpenConnection();
    EXPECT_EQ(teste::NumeroDoErro([&] { banco_->ReparaBD(); }), kErroArquivoEmUso);
    EXPECT_FALSE(QFileInfo::exists(Arquivo("DADOS.PAK")));
    EXPECT_FALSE(QFileInfo::exists(Arquivo("DADOS.BAK")));
    EXPECT_EQ(Conteudo(vizinho), conteudo_);
}

// Whatever step fails, the original keeps every row and stays sound, and no PAK remains.
TEST_F(Compactacao, InterruptionAtEveryStepLeavesTheOriginalIntact) {
    // Closed so that CompactaSQLite works on the file itself. Its third argument is called at each
    // step.
    banco_->CloseConnection();
    const PassoCompactacao passos[] = {PassoCompactacao::Trava,         PassoCompactacao::Checkpoint,
                                       PassoCompactacao::Copia,         PassoCompactacao::Verifica,
                                       PassoCompactacao::SincronizaPak, PassoCompactacao::CopiaBak,
                                       PassoCompactacao::ModoDiario,    PassoCompactacao::Renomeia};
    for (PassoCompactacao falha : passos) {
        SCOPED_TRACE(int(falha));
        // The hook throws only when the step under test is reached, so each pass fails at a
        // different step.
        const auto interrompe = [falha](PassoCompactacao p) {
            if (p == falha)
                throw GErro(kErroFalhaGenerica, QStringLiteral("teste"), QStringLiteral("falha simulada"));
        };
        EXPECT_THROW(CompactaSQLite(Arquivo("DADOS.db"), 100, interrompe), GErro);
        EXPECT_FALSE(QFileInfo::exists(Arquivo("DADOS.PAK")));
        VerificaArquivo(Arquivo("DADOS.db"));
    }
    // After all those failures, a run without a hook still compacts the file and leaves it sound.
    CompactaSQLite(Arquivo("DADOS.db"), 100);
    VerificaArquivo(Arquivo("DADOS.db"));
}

// Another program writes at every step of the repair: it is refused while the repair holds the
// file (whose lock stays listed to the end), and a row it was told it saved is never lost.
TEST_F(Compactacao, AnotherProgramWritingAtEveryStepLosesNothing) {
    banco_->CloseConnection();
    QStringList aceitas;
    QStringList semTrava;
    int lote = 9000;
    // Each hook call inserts a new Espelho row, numbered from 9001 up, through the sqlite3 shell
    // as a separate process.
    const auto outro = [&](PassoCompactacao p) {
        ++lote;
        // At every step after Trava the file must show a POSIX lock. Steps where none was listed
        // are collected in semTrava.
        if (p != PassoCompactacao::Trava && teste::TravasPosix(Arquivo("DADOS.db")).isEmpty())
            semTrava << QString::number(int(p));
        const teste::SaidaShell r = teste::Sqlite3(
            Arquivo("DADOS.db"),
            QStringLiteral("INSERT INTO \"Espelho\" (\"Lote\", \"Itens\") VALUES (%1, 1)").arg(lote), true);
        // Only inserts the shell reports as succeeded are expected afterwards. Those must survive
        // the repair, and refused ones must not appear.
        if (r.Ok()) aceitas << QString::number(lote);
    };
    CompactaSQLite(Arquivo("DADOS.db"), 100, outro);
    EXPECT_EQ(semTrava, QStringList()) << "steps that left the file unlocked";
    GConnection c;
    GDataBase* b = teste::BancoSQLite(c, casa_.Dir());
    b->OpenConnection();
    EXPECT_EQ(teste::Coluna(b->Execute(QStringLiteral("SELECT \"Lote\" FROM \"Espelho\" ORDER BY \"Lote\""))),
              aceitas);
    EXPECT_EQ(Conteudo(b), conteudo_);
}

TEST_F(Compactacao, BrokenCopyIsNeverPutInPlace) {
    banco_->CloseConnection();
    // The copy is damaged between its writing and its check: the check refuses it.
    const auto estraga = [&](PassoCompactacao p) {
        if (p != PassoCompactacao::Verifica) return;
        QFile f(Arquivo("DADOS.PAK"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(f.size() / 2);
        f.write(QByteArray(4096, '\x5a'));
    };
    EXPECT_THROW(CompactaSQLite(Arquivo("DADOS.db"), 100, estraga), GErro);
    EXPECT_FALSE(QFileInfo::exists(Arquivo("DADOS.PAK")));
    VerificaArquivo(Arquivo("DADOS.db"));
}

} // namespace
