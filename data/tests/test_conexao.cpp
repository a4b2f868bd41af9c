// Connection settings, long names and the engine error numbers.
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ConfiguracaoBanco.h"
#include "Embaralha.h"
#include "ErrosBanco.h"
#include "EstruturaTeste.h"
#include "GDataBase.h"
#include "Ini.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "StringConexao.h"

using namespace zorv;

namespace {

// A Jet-style template whose bracketed placeholders are filled from ValoresConexao.
const QString kModeloJet = QStringLiteral("Provider=[PROVIDER];Jet OLEDB:Database Password=[PASSWORD];Data "
                                          "Source=[PATH][DATABASE];Persist Security Info=False");

// The base settings each case starts from. Password and the trusted flag are set per case.
ValoresConexao Valores() {
    ValoresConexao v;
    v.Provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    v.Username = QStringLiteral("ana");
    v.DataBaseDir = QStringLiteral("/dados/");
    v.DataBaseName = QStringLiteral("DADOS.MDB");
    return v;
}

TEST(StringConexao, TemplatePartsAreKeptOrDroppedByTheSettings) {
    // Each case gives a template, password, trusted flag, connect-only flag and expected text. In
    // the trusted case, Server stays with an empty value while User ID and Password go, so a part
    // is not dropped merely for being empty. In the connect-only case, only the part whose whole
    // value is the database placeholder goes, while Data Source built from [PATH][DATABASE] stays.
    // With no dialect set, [DIALECT] comes out as -1.
    struct Caso {
        const char* descricao;
        QString modelo;
        QString senha;
        bool confiavel;
        bool soConecta;
        QString esperado;
    } casos[] = {
        {"no password drops the password part", kModeloJet, QString(), false, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=/dados/DADOS.MDB;Persist Security Info=False"},
        {"a password fills its part", kModeloJet, "s3gr3d0", false, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=s3gr3d0;Data "
         "Source=/dados/DADOS.MDB;Persist Security Info=False"},
        {"trusted drops user and password",
         "Server=[SERVER];User ID=[USER];Password=[PASSWORD];Trusted=[TRUSTED]", "x", true, false,
         "Server=;Trusted=yes"},
        {"connect-only drops a whole [DATABASE] value only",
         "Database=[database];Data Source=[PATH][DATABASE]", QString(), false, true,
         "Data Source=/dados/DADOS.MDB"},
        {"empty parts vanish", ";;Provider=[PROVIDER];;Dialect=[DIALECT];", QString(), false, false,
         "Provider=Microsoft.Jet.OLEDB.4.0;Dialect=-1"},
        {"a part with two = stays whole", "Extended Properties=a=b;User=[USER]", QString(), false, false,
         "Extended Properties=a=b;User=ana"},
        {"an empty template gives nothing", QString(), QString(), false, false, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        // A fresh copy per case, so one case's password or flag never leaks into the next.
        ValoresConexao v = Valores();
        v.Password = c.senha;
        v.TrustedConnection = c.confiavel;
        EXPECT_EQ(TextoConexao(PartesConexao(c.modelo, v, c.soConecta)), c.esperado);
    }
}

// A setting is filled in once and never read for placeholders or separators.
TEST(StringConexao, SettingsCannotInjectPartsOrPlaceholders) {
    ValoresConexao v = Valores();
    // The password carries a separator, a second Data Source and a placeholder. The username is
    // itself a placeholder name.
    v.Password = QStringLiteral("a;Data Source=/etc/passwd;[PATH]");
    v.Username = QStringLiteral("[PASSWORD]");
    const QList<ParteConexao> partes = PartesConexao(
        QStringLiteral("User ID=[USER];Password=[PASSWORD];Data Source=[PATH][DATABASE]"), v, false);
    // Still three parts: the separator inside the password did not split it.
    ASSERT_EQ(partes.size(), 3);
    // The username's "[PASSWORD]" is kept literally and not filled a second time.
    EXPECT_EQ(partes[0], (ParteConexao{QStringLiteral("User ID"), QStringLiteral("[PASSWORD]")}));
    EXPECT_EQ(partes[1].Valor, v.Password);
    // The key is looked up in lower case against "Data Source" in the template. Data Source keeps
    // the path from the real settings, not the one inside the password.
    EXPECT_EQ(ProcuraParte(partes, {"data source"})->Valor, QStringLiteral("/dados/DADOS.MDB"));
}

// A name of up to 30 characters stays as it is (the first case is exactly 30). A longer one
// becomes "F_" plus eight hex digits. With a "t." prefix only the part after the dot is shortened,
// so the fourth case ends like the second.
TEST(NomesCurtos, NamesOverThirtyCharactersBecomeTheirCrc) {
    struct Caso {
        QString nome, esperado;
    } casos[] = {
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"), QStringLiteral("abcdefghijklmnopqrstuvwxyz0123")},
        {QStringLiteral("abcdefghijklmnopqrstuvwxyz01234"), QStringLiteral("F_9F30E34F")},
        {QStringLiteral("Observação de entrega do pedido ao cliente"), QStringLiteral("F_B274A200")},
        {QStringLiteral("t.abcdefghijklmnopqrstuvwxyz01234"), QStringLiteral("t.F_9F30E34F")},
        {QStringLiteral("tabela.Nome"), QStringLiteral("tabela.Nome")},
        {QStringLiteral("Nome de um campo bem comprido aqui"), QStringLiteral("F_4AE233CC")},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NomeCurto(c.nome), c.esperado) << c.nome.toStdString();
}

TEST(NomesCurtos, QuotedNamesDoubleTheirQuotes) {
    // Aspas wraps a name in double quotes and doubles each quote inside. An empty name gives ""
    // and a lone quote gives four quotes.
    const QString casos[][2] = {
        {QStringLiteral(""), QStringLiteral("\"\"")},
        {QStringLiteral("Código da peça"), QStringLiteral("\"Código da peça\"")},
        {QStringLiteral("a\"b"), QStringLiteral("\"a\"\"b\"")},
        {QStringLiteral("\""), QStringLiteral("\"\"\"\"")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MotorBanco::Aspas(c[0]), c[1]) << c[0].toStdString();
}

// SQLite numeric result codes and PostgreSQL SQLSTATEs map onto the same program numbers. Codes
// with no specific mapping, and an empty code, give kErroFalhaGenerica.
TEST(ErrosBanco, EngineCodesMapToTheProgramNumbers) {
    struct Caso {
        TipoBanco tipo;
        const char* codigo;
        long numero;
    } casos[] = {
        {BANCO_SQLITE, "5", kErroBloqueio},           {BANCO_SQLITE, "6", kErroBloqueio},
        {BANCO_SQLITE, "517", kErroBloqueio},         {BANCO_SQLITE, "262", kErroBloqueio},
        {BANCO_SQLITE, "2067", kErroChaveDuplicada},  {BANCO_SQLITE, "1555", kErroChaveDuplicada},
        {BANCO_SQLITE, "787", kErroReferencia},       {BANCO_SQLITE, "19", kErroFalhaGenerica},
        {BANCO_SQLITE, "1", kErroFalhaGenerica},      {BANCO_SQLITE, "", kErroFalhaGenerica},
        {BANCO_POSTGRESQL, "55P03", kErroBloqueio},   {BANCO_POSTGRESQL, "40P01", kErroBloqueio},
        {BANCO_POSTGRESQL, "40001", kErroBloqueio},   {BANCO_POSTGRESQL, "23505", kErroChaveDuplicada},
        {BANCO_POSTGRESQL, "23503", kErroReferencia}, {BANCO_POSTGRESQL, "42P01", kErroFalhaGenerica},
        {BANCO_SQLITE, "275", kErroCampoPequeno},     {BANCO_POSTGRESQL, "23514", kErroCampoPequeno},
        {BANCO_POSTGRESQL, "22001", kErroCampoPequeno}, // a typed column's own length error
        {BANCO_SQLITE, "1299", kErroCampoObrigatorio}, {BANCO_POSTGRESQL, "23502", kErroCampoObrigatorio},
        {BANCO_SQLITE, "13", kErroDisco},              {BANCO_SQLITE, "778", kErroDisco},
        {BANCO_POSTGRESQL, "53100", kErroDisco},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CriaMotor(c.tipo)->NumeroDoErro(QLatin1String(c.codigo)), c.numero) << c.codigo;
}

TEST(GDataBaseAjustes, SettingsReadBackAsTheProgramWritesThem) {
    // DataBaseDir gains a trailing slash only when it is missing, and an empty directory stays
    // empty.
    GDataBase b(QStringLiteral("DADOS"));
    b.SetDataBaseDir(QStringLiteral("/srv/zorv"));
    EXPECT_EQ(b.DataBaseDir(), QStringLiteral("/srv/zorv/"));
    b.SetDataBaseDir(QStringLiteral("/srv/zorv/"));
    EXPECT_EQ(b.DataBaseDir(), QStringLiteral("/srv/zorv/"));
    b.SetDataBaseDir(QString());
    EXPECT_EQ(b.DataBaseDir(), QString());
    b.SetDialeto(QStringLiteral("-1"));
    EXPECT_EQ(b.Dialeto(), QStringLiteral("-1"));
    b.SetTrustedConnection(QStringLiteral("True"));
    EXPECT_EQ(b.TrustedConnection(), QStringLiteral("True"));
    // TrustedConnection reads back normalised: "0" becomes "False". An unrecognised value throws
    // GErro, as does dialect 40000.
    b.SetTrustedConnection(QStringLiteral("0"));
    EXPECT_EQ(b.TrustedConnection(), QStringLiteral("False"));
    EXPECT_THROW(b.SetTrustedConnection(QStringLiteral("talvez")), GErro);
    EXPECT_THROW(b.SetDialeto(QStringLiteral("40000")), GErro);
    // These are the defaults of a fresh object: timeout 1500, max locks 9500 and an undefined
    // type.
    EXPECT_EQ(b.TimeOut(), 1500);
    EXPECT_EQ(b.MaxLocks(), 9500);
    EXPECT_EQ(b.DataBaseType(), BANCO_NAO_DEFINIDO);
}

TEST(GDataBaseAjustes, SqliteFileLiesInTheProgramFolderUnlessTheTemplateSaysOtherwise) {
    // With no directory set, the file lies in the temporary program folder. With the SQLite
    // template, the directory set is used. A template naming its own relative Data Source puts
    // that path under the program folder and ignores the directory.
    teste::CasaTemporaria casa;
    GDataBase b(QStringLiteral("DADOS"));
    b.SetDataBaseName(QStringLiteral("DADOS.db"));
    EXPECT_EQ(b.CaminhoArquivo(), casa.Arquivo(QStringLiteral("DADOS.db")));
    b.SetDataBaseDir(QStringLiteral("/var/lib/zorv"));
    b.SetStringConnection(ModeloConexaoSQLite());
    EXPECT_EQ(b.CaminhoArquivo(), QStringLiteral("/var/lib/zorv/DADOS.db"));
    b.SetStringConnection(QStringLiteral("Data Source=outro/ARQUIVO.db"));
    EXPECT_EQ(b.CaminhoArquivo(), casa.Arquivo(QStringLiteral("outro/ARQUIVO.db")));
}

TEST(GDataBaseAjustes, KindsThisPlatformDoesNotOpenAreRefusedClearly) {
    teste::CasaTemporaria casa;
    GDataBase b(QStringLiteral("DADOS"));
    // With no type set, ReparaBD returns empty and does nothing. The Jet type makes MotorDoBanco
    // throw.
    EXPECT_EQ(b.ReparaBD(), QString()) << "a kind without compaction changes nothing";
    b.SetDataBaseType(BANCO_JET);
    EXPECT_THROW(b.MotorDoBanco(), GErro);
}

// The built-in default password is a setting: its default stays, ZORV.INI may replace it.
TEST(GDataBaseAjustes, DefaultDatabasePasswordIsASetting) {
    teste::CasaTemporaria casa;
    // With this key set and nothing in ZORV.INI, the built-in value is returned. Once Geral holds
    // a value written through CodificaTexto, it comes back as the plain text.
    ctx().g_chave_senha = QStringLiteral("TRAVESA");
    EXPECT_EQ(SenhaPadraoBanco(), QStringLiteral("731946"));
    ASSERT_TRUE(GravaIni(QStringLiteral("Geral"), QStringLiteral("Senha padrão do banco"),
                         CodificaTexto(QStringLiteral("S3NHA9")), ctx().g_ini));
    EXPECT_EQ(SenhaPadraoBanco(), QStringLiteral("S3NHA9"));
}

} // namespace
