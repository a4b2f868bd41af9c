/*
 * Table tests for the CPF and CNPJ check-digit routines, the CRC-32 checksum and its lookup table,
 * and UfValida, which checks a state code against entry 1160 of the resource file. Each UfValida
 * test has a temporary home, opens the resource file before checking and closes it afterwards. In
 * the first of them, each case writes its own resource file before opening it.
 */
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Digitos.h"
#include "GravadorRecursos.h"
#include "Recursos.h"

using namespace zorv;

TEST(Digitos, CpfValido) {
    const struct {
        const char* cpf;
        bool valido;
    } casos[] = {
        {"123.456.789-09", true},
        {"12345678909", true},
        {"123.456.789-00", false},
        {"", true},
        {"./-", true},
        {"12", false},
        {"111.111.111-11", true},
        {"000.000.000-00", true},
        {"123.456.789-09  ", true},
        {"  123.456.789-09", true}, // leading blanks count as zeros
        {"191", true},
        {"190", false}, // any length from 3 on: "1" has the check digits "9" and "1"
    };
    for (const auto& c : casos)
        EXPECT_EQ(CpfValido(QString::fromLatin1(c.cpf)), c.valido) << c.cpf;
}

TEST(Digitos, DigitoCpf) {
    // The two calls chain: "123456789" gives "0", and those digits with the "0" appended give "9",
    // the pair that makes "123.456.789-09" valid.
    EXPECT_EQ(DigitoCpf(QStringLiteral("123456789")), QStringLiteral("0"));
    EXPECT_EQ(DigitoCpf(QStringLiteral("1234567890")), QStringLiteral("9"));
    EXPECT_EQ(DigitoCpf(QStringLiteral("1a3")), DigitoCpf(QStringLiteral("103"))); // non-digits count as 0
    EXPECT_EQ(DigitoCpf(QStringLiteral(".-/")), QString());
}

TEST(Digitos, CnpjValido) {
    const struct {
        const char* cnpj;
        bool valido;
    } casos[] = {
        {"11.222.333/0001-81", true},
        {"11.222.333/0001-80", false},
        {"11222333000181 ", true},
        {"1122233300018", false},
        {"", true},
        {"11:222,333/0001-81", true},
        {"112223330001810", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CnpjValido(QString::fromLatin1(c.cnpj)), c.valido) << c.cnpj;
}

TEST(Digitos, CalculaCRC32) {
    // The result is a signed 32-bit value, so a checksum with its top bit set comes out negative;
    // the unsigned cast below reads such a value back as the unsigned checksum.
    EXPECT_EQ(CalculaCRC32(QStringLiteral("123456789")), -873187034);
    EXPECT_EQ(CalculaCRC32(QString()), 0);
    // Over Windows-1252 bytes: "ç" is the single byte 0xE7.
    EXPECT_EQ(CalculaCRC32(QString::fromUtf8("ç")), CalculaCRC32(QString(QChar(0xE7))));
    EXPECT_EQ(static_cast<quint32>(CalculaCRC32(QString::fromUtf8("ç"))), 0xEC6C9856u);

    TabelaCRC32 tabela{};
    EXPECT_EQ(GeraTabelaCRC32(0xEDB88320u, -1, tabela), -1);
    EXPECT_EQ(tabela[0], 0u);
    EXPECT_EQ(tabela[1], 0x77073096u);
    EXPECT_EQ(tabela[255], 0x2D02EF8Du);
}

TEST(Digitos, UfValidaReadsTheListOfTheResourceFile) {
    const struct {
        const char* lista;
        const char* uf;
        bool valida;
    } casos[] = {
        {"SP|RJ", "sp", true}, {"SP|RJ", "RJ", true}, {"SP|RJ", "MG", false},
        {"SP|RJ", "", false},  {"SP||RJ", "", true},  {"SP|RJ", "S", false},
    };
    for (const auto& c : casos) {
        // A new temporary home on each pass, so each case writes its own resource file at
        // ctx().ArquivoRecursos.
        teste::CasaTemporaria casa;
        GravadorRecursos g(QStringLiteral("TSTE"));
        g.AdicionaTexto(1160, QString::fromLatin1(c.lista));
        g.Grava(ctx().ArquivoRecursos);
        ASSERT_TRUE(AbreArquivoRecursos());
        EXPECT_EQ(UfValida(QString::fromLatin1(c.uf)), c.valida) << c.lista << " / " << c.uf;
        FechaArquivoRecursos();
    }
}

TEST(Digitos, UfValidaWithTheShippedList) {
    teste::CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    // Uses the resource file shipped with the build rather than one written by the test.
    for (const char* uf : {"SP", "rj", "df", "TO"})
        EXPECT_TRUE(UfValida(QString::fromLatin1(uf))) << uf;
    for (const char* uf : {"XX", "", "S"})
        EXPECT_FALSE(UfValida(QString::fromLatin1(uf))) << uf;
    FechaArquivoRecursos();
}
