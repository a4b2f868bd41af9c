// The standard sqlite3 shell on the program's database, with the extension the README names:
// it checks the file, sorts as the program sorts and writes rows the program reads.
#include <QSqlQuery>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "EstruturaTeste.h"
#include "ShellSqlite.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ExtensaoSqlite_ : public ::testing::Test {
protected:
    void SetUp() override {
        banco_ = BancoSQLite(conexao_, casa_.Dir());
        banco_->OpenConnection(true);
    }
    QString Arquivo() const { return casa_.Arquivo(QStringLiteral("DADOS.db")); }
    void Cor(const QString& nome) {
        banco_->Execute(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"), {nome}, true)
            .finish();
    }
    QStringList CoresPeloPrograma() {
        return Coluna(banco_->Execute(
            QStringLiteral("SELECT [Descrição da cor] FROM [Cor] ORDER BY [Descrição da cor]")));
    }

    CasaTemporaria casa_;
    GConnection conexao_;
    GDataBase* banco_ = nullptr;
};

TEST_F(ExtensaoSqlite_, ShellChecksSortsAndWritesAsTheProgram) {
    for (const char* nome :
         {"Bruno", "álvaro", "Ana", "ÉDER", "edson", "Zé", "zeca", "Çapa", "Caio", "Àgata"})
        Cor(QString::fromUtf8(nome));

    // Without the extension the shell cannot even check the file.
    const SaidaShell sem = Sqlite3(Arquivo(), QStringLiteral("PRAGMA integrity_check"), true);
    EXPECT_FALSE(sem.Ok());
    EXPECT_TRUE(sem.erro.contains(QStringLiteral("no such collation sequence: SEMCAIXA")))
        << sem.erro.toStdString();

    const SaidaShell check = Sqlite3(Arquivo(), QStringLiteral("PRAGMA integrity_check"));
    EXPECT_TRUE(check.Ok()) << check.erro.toStdString();
    EXPECT_EQ(check.saida, QStringLiteral("ok"));

    const SaidaShell ordem = Sqlite3(
        Arquivo(), QStringLiteral("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY \"Descrição da cor\""));
    ASSERT_TRUE(ordem.Ok()) << ordem.erro.toStdString();
    EXPECT_EQ(ordem.saida.split(QLatin1Char('\n')), CoresPeloPrograma());

    // The key compares as the program compares: "BRUNO" is the colour "Bruno" already there.
    const SaidaShell repetida =
        Sqlite3(Arquivo(), QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('BRUNO')"));
    EXPECT_TRUE(repetida.erro.contains(QStringLiteral("UNIQUE constraint failed")))
        << repetida.erro.toStdString();
    const SaidaShell nova =
        Sqlite3(Arquivo(), QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") "
                                          "VALUES ('Élio'); SELECT upper('ção'), 'JOÃO' LIKE 'joão%'"));
    ASSERT_TRUE(nova.Ok()) << nova.erro.toStdString();
    EXPECT_EQ(nova.saida, QStringLiteral("ÇÃO|1"));
    const QStringList cores = CoresPeloPrograma();
    ASSERT_TRUE(cores.contains(QStringLiteral("Élio")));
    EXPECT_EQ(cores.indexOf(QStringLiteral("Élio")), cores.indexOf(QStringLiteral("edson")) + 1);
}

} // namespace
