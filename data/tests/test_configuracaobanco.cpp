/*
 * Tests how the database configuration is written to and read back from the context's INI file, in
 * the section "TESTE - Geral". Each test runs in a fixture that sets the context's password key
 * and holds a CasaTemporaria, and Grava writes single keys so a case can build the INI by hand.
 * LeConfiguracaoBanco(-1, …) then reads what is stored, and its boolean result is checked against
 * what each case expects. The last test checks the defaults filled for a new database of a given
 * kind, and how AplicaConfiguracao splits the server text into the connection's server and its
 * Port part.
 */
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ConfiguracaoBanco.h"
#include "Contexto.h"
#include "GConnection.h"
#include "Ini.h"
#include "StringConexao.h"

namespace zorv::teste {
namespace {

class ConfiguracaoDoBanco : public ::testing::Test {
protected:
    // Runs before every test, so the Senha round trip in GravadaELidaDeVolta always runs under the
    // same known key.
    void SetUp() override { ctx().g_chave_senha = QStringLiteral("TRAVESA"); }
    // Writes one key of the test section into the context's INI. The key name arrives as UTF-8
    // because names such as "Diretório de DADOS" carry accents.
    void Grava(const char* chave, const QString& valor) {
        GravaIni(QStringLiteral("TESTE - Geral"), QString::fromUtf8(chave), valor, ctx().g_ini);
    }
    // Supplies the directory that the cases name as the data folder through casa.Dir().
    CasaTemporaria casa;
};

TEST_F(ConfiguracaoDoBanco, Completude) {
    struct Caso {
        const char* tipo;
        QString pasta, modelo;
        bool completa;
    };
    // Traced results: kind "8" is complete with only a folder or only a template, but not with
    // both empty. Kind "4" stays incomplete even with both set. Kind "32" with a folder is
    // incomplete, while "24" with a folder is complete.
    const Caso casos[] = {
        {nullptr, casa.Dir(), QString(), false},              // no kind: the dialog opens
        {"4", casa.Dir(), ModeloConexaoSQLite(), false},      // Jet is not opened here
        {"8", casa.Dir(), QString(), true},                   // folder without template
        {"8", QString(), ModeloConexaoSQLite(), true},        // template without folder
        {"16", QString(), ModeloConexaoPostgreSQL(), true},
        {"8", QString(), QString(), false},
        {"24", casa.Dir(), QString(), true},
        {"32", casa.Dir(), QString(), false},
    };
    for (const Caso& c : casos) {
        // Each case starts with no INI at all. Without this, a key left by an earlier case would
        // leak in, above all the kind, which the first case deliberately leaves unwritten.
        QFile::remove(ctx().g_ini);
        // With no kind, the key is not written at all, rather than written empty.
        if (c.tipo) Grava("Tipo de DADOS", QString::fromLatin1(c.tipo));
        Grava("Diretório de DADOS", c.pasta);
        Grava("String Connection de DADOS", c.modelo);
        ConfiguracaoBanco cfg;
        // The failure message names the case's kind ("-" when there is none) and its folder, so
        // the failing row can be found.
        EXPECT_EQ(LeConfiguracaoBanco(-1, cfg), c.completa) << (c.tipo ? c.tipo : "-") << c.pasta.toStdString();
    }
}

TEST_F(ConfiguracaoDoBanco, GravadaELidaDeVolta) {
    ConfiguracaoBanco a;
    a.Nome = QStringLiteral("empresa");
    a.Tipo = BANCO_POSTGRESQL;
    a.Servidor = QStringLiteral("servidor:5433");
    a.Usuario = QStringLiteral("oficina");
    a.Trusted = true;
    // The password holds ';' and brackets, so the round trip shows that these characters come back
    // unchanged.
    a.Senha = QStringLiteral("s3nh@;[PATH]");
    a.StringConnection = ModeloConexaoPostgreSQL();
    ASSERT_TRUE(GravaConfiguracaoBanco(a));
    // The flag is stored as the text "1".
    EXPECT_EQ(LeIni(QStringLiteral("TESTE - Geral"), QStringLiteral("Trusted Connection de DADOS"), ctx().g_ini),
              QStringLiteral("1"));
    EXPECT_NE(LeIni(QStringLiteral("TESTE - Geral"), QStringLiteral("Senha de DADOS"), ctx().g_ini), a.Senha);
    ConfiguracaoBanco b;
    ASSERT_TRUE(LeConfiguracaoBanco(-1, b));
    EXPECT_EQ(b.Nome, a.Nome);
    EXPECT_EQ(b.Tipo, a.Tipo);
    EXPECT_EQ(b.Servidor, a.Servidor);
    EXPECT_EQ(b.Usuario, a.Usuario);
    EXPECT_TRUE(b.Trusted);
    EXPECT_EQ(b.Senha, a.Senha);
    EXPECT_EQ(b.StringConnection, a.StringConnection);
}

TEST_F(ConfiguracaoDoBanco, PadroesDeUmBancoNovoEServidorComPorta) {
    ConfiguracaoBanco c;
    c.Diretorio = QStringLiteral("/guardado/");
    // With no INI the read returns false, but it still fills the SQLite defaults while keeping the
    // Diretorio that was already set on the object.
    EXPECT_FALSE(LeConfiguracaoBanco(BANCO_SQLITE, c));
    EXPECT_EQ(c.Nome, QStringLiteral("DADOS.db"));
    EXPECT_EQ(c.StringConnection, ModeloConexaoSQLite());
    EXPECT_EQ(c.Diretorio, QStringLiteral("/guardado/"));
    // A second read on the same object, for PostgreSQL, replaces the template and sets the default
    // password.
    EXPECT_FALSE(LeConfiguracaoBanco(BANCO_POSTGRESQL, c));
    EXPECT_EQ(c.Senha, SenhaPadraoBanco());
    EXPECT_EQ(c.StringConnection, ModeloConexaoPostgreSQL());

    GConnection conexao;
    GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
    c.Tipo = BANCO_POSTGRESQL;
    c.Servidor = QStringLiteral("db.oficina:5433");
    // "db.oficina:5433" is split at the colon: the host becomes Server() and 5433 goes into the
    // connection's Port part.
    AplicaConfiguracao(c, *b);
    EXPECT_EQ(b->Server(), QStringLiteral("db.oficina"));
    const auto partes = b->PartesConexao();
    ASSERT_NE(ProcuraParte(partes, {"Port"}), nullptr);
    EXPECT_EQ(ProcuraParte(partes, {"Port"})->Valor, QStringLiteral("5433"));
    // A socket directory with no ":port" stays whole as the server, and Port returns to 5432. This
    // shows that the 5433 from the previous call does not persist.
    c.Servidor = QStringLiteral("/run/postgresql");
    AplicaConfiguracao(c, *b);
    EXPECT_EQ(b->Server(), QStringLiteral("/run/postgresql"));
    EXPECT_EQ(ProcuraParte(b->PartesConexao(), {"Port"})->Valor, QStringLiteral("5432"));
}

} // namespace
} // namespace zorv::teste
