/*
 * Tests the INI reader and writer against byte-exact expectations. A table of write sequences is
 * run through GravaIni on a temporary ZORV.INI, and the whole file is compared afterwards. LeIni
 * and LeIniInteiro then read a hand-written file with malformed lines. Further tests cover the
 * file mode kept across rewrites, writes through a symbolic link, and writes that must fail or
 * change nothing without creating files.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Ini.h"

using namespace zorv;

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file and an
// empty one compare differently.
QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// In a void helper, a failed ASSERT only returns from the helper, and the calling test continues.
void Escreve(const QString& arquivo, const QByteArray& bytes) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Only the permission bits are returned, for example 0600; -1 means stat failed.
int Modo(const QString& arquivo) {
    struct stat st {};
    return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// ini is initialised after dir because members are initialised in declaration order, and the
// directory with its files goes away with the fixture.
class Ini : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString ini = dir.filePath("ZORV.INI");
};

// One GravaIni call.
struct Escrita {
    const char* secao;
    const char* chave; // null: delete the section
    const char* valor; // null: delete the key
};

// antes as an empty string creates an empty file before the writes, while null leaves no file;
// depois is the exact expected content.
struct CasoEscrita {
    const char* nome;
    const char* antes; // null: no file
    std::vector<Escrita> escritas;
    QByteArray depois;
};

// What the Windows profile writer leaves in the file for the same calls.
const CasoEscrita kCasosEscrita[] = {
    {"NovoArquivo",
     nullptr,
     {{"Geral", "Nome de DADOS", "DADOS.db"}},
     "[Geral]\r\nNome de DADOS=DADOS.db\r\n"},
    {"ArquivoVazio", "", {{"A", "k", ""}}, "[A]\r\nk=\r\n"},
    {"ChavesEmOrdemDeGravacao",
     nullptr,
     {{"App1", "key1", "string1"},
      {"App1", "key2", "string2"},
      {"App1", "key3", "string3"},
      {"App2", "key4", "string4"},
      {"App3", "key5", "string5"}},
     "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5="
     "string5\r\n"},
    {"NovaSecaoNoFimSemLinhaEmBranco", "[A]\r\nx=1\r\n", {{"B", "y", "2"}}, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"NovaSecaoDepoisDeLinhaSemQuebra", "[A]\r\nx=1", {{"B", "y", "2"}}, "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
    {"NovaChaveAntesDasLinhasEmBrancoDaSecao",
     "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n",
     {{"A", "z", "3"}},
     "[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n"},
    {"NovaChaveNaUltimaSecao", "[A]\r\nx=1\r\n\r\n", {{"A", "z", "3"}}, "[A]\r\nx=1\r\nz=3\r\n\r\n"},
    {"SubstituiNoLugarMantendoGrafiaEComentarios",
     "; feito a mao\r\n[Geral]\r\nAjuda Ativa=0\r\nX=1\r\n",
     {{"GERAL", "ajuda ativa", "-1"}},
     "; feito a mao\r\n[Geral]\r\nAjuda Ativa=-1\r\nX=1\r\n"},
    {"SubstituiUltimaLinhaSemQuebra", "[s]\r\nk=v", {{"s", "K", "V2"}}, "[s]\r\nk=V2\r\n"},
    {"MaiusculasAcentuadasIgnoradas",
     "[Configura\xE7\xF5"
     "es]\r\nDiret\xF3rio=a\r\n",
     {{"CONFIGURA\xC3\x87\xC3\x95"
       "ES",
       "DIRET\xC3\x93RIO", "b"}},
     "[Configura\xE7\xF5"
     "es]\r\nDiret\xF3rio=b\r\n"},
    {"TextoWindows1252",
     nullptr,
     {{"Configura\xC3\xA7\xC3\xB5"
       "es",
       "Diret\xC3\xB3rio de DADOS", "S\xC3\xA3o Jo\xC3\xA3o \xE2\x82\xAC"}},
     "[Configura\xE7\xF5"
     "es]\r\nDiret\xF3rio de DADOS=S\xE3o Jo\xE3o \x80\r\n"},
    {"BrancosDaSecaoEDaChaveSaemOsDoValorFicam",
     nullptr,
     {{"  sec ", "  key  ", " value "}},
     "[sec]\r\nkey= value \r\n"},
    {"ApagaChaveESecao",
     "[App1]\r\nkey1=string1\r\nkey2=string2\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n",
     {{"App1", "key2", nullptr},
      {"App1", "key2", nullptr},
      {"App2", nullptr, nullptr},
      {"App3", "KEY5", nullptr}},
     "[App1]\r\nkey1=string1\r\n[App3]\r\n"},
    {"ApagarSecaoDeixaComentarios",
     "[A]\r\n;nota\r\nk=1\r\n[B]\r\n",
     {{"a", nullptr, nullptr}},
     ";nota\r\n[B]\r\n"},
    {"QuebrasDeLinhaNaoCriamEntradas",
     nullptr,
     {{"A", "k", "x\r\n[Geral]\nSenha=1"}},
     "[A]\r\nk=x  [Geral] Senha=1\r\n"},
};

// Runs each entry of kCasosEscrita on the Ini fixture's temporary file.
class IniGravacao : public Ini, public ::testing::WithParamInterface<CasoEscrita> {};

} // namespace

// The writes are applied in order and the whole file is compared, which covers CRLF line ends,
// section and key matching that ignores case but keeps the existing spelling, new keys placed
// before a section's blank lines, and deletions.
TEST_P(IniGravacao, BytesComoOsDoWindows) {
    const CasoEscrita& c = GetParam();
    if (c.antes) Escreve(ini, c.antes);
    for (const Escrita& e : c.escritas) {
        // A null pointer becomes std::nullopt, so a null key deletes the section and a null value
        // deletes the key.
        const auto opcional = [](const char* s) {
            return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
        };
        // Each write must report success, even a repeated deletion as in ApagaChaveESecao.
        EXPECT_TRUE(GravaIni(QString::fromUtf8(e.secao), opcional(e.chave), opcional(e.valor), ini));
    }
    EXPECT_EQ(Le(ini), c.depois);
}

// The case name becomes the test name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Ini, IniGravacao, ::testing::ValuesIn(kCasosEscrita),
                         [](const auto& info) { return std::string(info.param.nome); });

TEST_F(Ini, Leitura) {
    // A 250-character value is used to show that a long value comes back whole.
    const QString longo(250, QLatin1Char('x'));
    Escreve(ini, "solta=fora de secao\r\n"
                 "[Geral]\r\n"
                 "  Nome  =  DADOS  \r\n"
                 "Aspas= \"  a b  \" \r\n"
                 "Simples='x'\r\n"
                 "Meia=\"\r\n"
                 "Igual=a=b\r\n"
                 ";Comentada=1\r\n"
                 "SemIgual\r\n"
                 "Dupla=primeira\r\n"
                 "dupla=segunda\r\n"
                 "Longo=" +
                     longo.toLatin1() +
                     "\r\n"
                     "[Configura\xE7\xF5"
                     "es] resto da linha\n"
                     "Cidade=S\xE3o Paulo\n"
                     "[geral]\r\n"
                     "Outra=na segunda secao de mesmo nome\r\n");
    // Expected readings of the file above: blanks around key and value are trimmed, and one pair
    // of double quotes is removed while the blanks inside stay. Single quotes and a lone quote
    // stay as they are, and the value runs past a second '='. Comment and bare lines read as
    // empty, and of two keys differing only in case the first wins. A key before any section and
    // one in a second section of the same name read as empty. Text after ']' is ignored, and
    // section names match after trimming.
    const struct {
        const char* secao;
        const char* chave;
        QString valor;
    } casos[] = {
        {"Geral", "nome", "DADOS"},
        {"Geral", "Aspas", "  a b  "},
        {"Geral", "Simples", "'x'"},
        {"Geral", "Meia", "\""},
        {"Geral", "Igual", "a=b"},
        {"Geral", "Comentada", ""},
        {"Geral", ";Comentada", ""},
        {"Geral", "SemIgual", ""},
        {"Geral", "DUPLA", "primeira"},
        {"Geral", "Longo", longo},
        {"Geral", "solta", ""},
        {"Geral", "Outra", ""},
        {" configura\xC3\xA7\xC3\xB5"
         "es ",
         "cidade", QString::fromUtf8("S\xC3\xA3o Paulo")},
        {"Nada", "Nome", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(LeIni(QString::fromUtf8(c.secao), QString::fromUtf8(c.chave), ini), c.valor)
            << c.secao << "/" << c.chave;
    // A missing file reads as empty text.
    EXPECT_EQ(LeIni("Geral", "Nome", dir.filePath("NAO EXISTE.INI")), "");
}

// Absent or empty values give the default. Otherwise blanks and quotes are dropped, a sign is
// read, and then the leading digits, so "42A9" gives 42 and "B42" gives 0. Larger values wrap
// modulo 2^32: 4294967296 gives 0, 4294967297 gives 1 and 2147483648 gives -2147483648.
TEST_F(Ini, LeituraDeInteiro) {
    const struct {
        const char* valor; // null: key absent
        int padrao;
        const char* esperado;
    } casos[] = {
        {nullptr, 25, "25"},      {"", 7, "7"},
        {"-1", 1, "-1"},          {"+1", -1, "1"},
        {"  42  ", 0, "42"},      {"\"5\"", 0, "5"},
        {"42A9", -1, "42"},       {"B42", -1, "0"},
        {"4294967296", -1, "0"},  {"4294967297", 1, "1"},
        {"-4294967297", 1, "-1"}, {"2147483648", 0, "-2147483648"},
    };
    for (const auto& c : casos) {
        // Each case starts with no file, so an earlier value cannot reach the absent-key case.
        QFile::remove(ini);
        if (c.valor) GravaIni("Geral", QStringLiteral("Ajuda ativa"), QString::fromUtf8(c.valor), ini);
        EXPECT_EQ(LeIniInteiro("Geral", "ajuda ativa", c.padrao, ini), c.esperado)
            << (c.valor ? c.valor : "(sem chave)");
    }
}

// A 304-character value must read back unchanged after the write.
TEST_F(Ini, GravaRelendoOValorInteiro) {
    const QString longo = QString(300, QLatin1Char('y')) + QStringLiteral(" fim");
    ASSERT_TRUE(GravaIni("Consultas", QStringLiteral("SQL 1.1"), longo, ini));
    EXPECT_EQ(LeIni("consultas", "sql 1.1", ini), longo);
}

TEST_F(Ini, ModoDoArquivo) {
    // ZORV.INI holds the scrambled database password: 0600 when created and when rewritten.
    ASSERT_TRUE(GravaIni("Geral", QStringLiteral("Senha de DADOS"), QStringLiteral("xyz"), ini));
    EXPECT_EQ(Modo(ini), 0600);
    ::chmod(QFile::encodeName(ini).constData(), 0644);
    ASSERT_TRUE(GravaIni("Geral", QStringLiteral("Senha de DADOS"), QStringLiteral("abc"), ini));
    EXPECT_EQ(Modo(ini), 0600);

    // This second file keeps the 0640 it had before the write, unlike the password file above.
    const QString outro = dir.filePath("ZORV VIEW.INI");
    Escreve(outro, "[Consultas]\r\n");
    ::chmod(QFile::encodeName(outro).constData(), 0640);
    ASSERT_TRUE(GravaIni("Consultas", QStringLiteral("Nome 1"), QStringLiteral("Clientes"), outro));
    EXPECT_EQ(Modo(outro), 0640);

    // Through a link the file it names is rewritten and the link stays.
    const QString link = dir.filePath("atalho.ini");
    // The write through the link must reach outro and leave the link a link; the later count of
    // three is ZORV.INI, ZORV VIEW.INI and this link.
    ASSERT_TRUE(QFile::link(outro, link));
    ASSERT_TRUE(GravaIni("Consultas", QStringLiteral("Nome 2"), QStringLiteral("OS"), link));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(LeIni("Consultas", "Nome 2", outro), "OS");

    // Every write went through a temporary file that is gone now.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 3);
}

// A write into a missing folder fails and creates nothing.
TEST_F(Ini, FalhaNaoCriaNadaNemMudaOArquivo) {
    const QString semPasta = dir.filePath("nao existe/ZORV.INI");
    EXPECT_FALSE(GravaIni("Geral", QStringLiteral("k"), QStringLiteral("v"), semPasta));
    EXPECT_FALSE(QFile::exists(semPasta));

    // Deleting what is not there leaves the file byte for byte, and no file is created.
    Escreve(ini, "[A]\nk=1");
    // Deleting a key or section that is not there returns true and leaves the file as it was,
    // including its LF and its missing final line break.
    EXPECT_TRUE(GravaIni("B", QStringLiteral("k"), std::nullopt, ini));
    EXPECT_TRUE(GravaIni("B", std::nullopt, std::nullopt, ini));
    EXPECT_EQ(Le(ini), "[A]\nk=1");
    const QString outro = dir.filePath("OUTRO.INI");
    // Deleting from a file that does not exist succeeds without creating it.
    EXPECT_TRUE(GravaIni("B", QStringLiteral("k"), std::nullopt, outro));
    EXPECT_FALSE(QFile::exists(outro));
}
