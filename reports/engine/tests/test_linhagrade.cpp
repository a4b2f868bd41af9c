// A line of the "Texto" character grid that cannot hold its texts: a figure prints whole or as
// marks, descriptions give way first, never half a character, and the line keeps its width.
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "LinhaGrade.h"

using namespace zorv;

namespace {

QString U(const char* texto) {
    return QString::fromUtf8(texto);
}

// The emoji U+1F600, a surrogate pair.
const QString kEmoji = QString::fromUcs4(U"\U0001F600");

} // namespace

TEST(Cifra, OQueSeLeComoNumero) {
    struct Caso {
        const char* texto;
        bool cifra;
    } casos[] = {
        {"1.234,56", true},
        {"-1.234,56", true},
        {"(1.234,56)", true},
        {"9.999.999,99", true},
        {"15/12/2026", true},
        {"15/12/2026 10:30", true},
        {"10:30", true},
        {"00001234", true},
        {"2026", true},
        {"R$123,45", true},
        {"R$ 123,45", true},
        {"US$ 5", true},
        {"€ 12,00", true},
        {"12,5%", true},
        {"+1.5", true},
        {"(11) 93333-4444", true},
        {"19988887777", true},
        {"", false},
        {"   ", false},
        {"R$", false},
        {"--/--/----", false},
        {"TOTAL:", false},
        {"FILTRO DE OLEO", false},
        {"Pedido 12", false},
        {"ABC1234", false},
        {"5W30", false},
        {"1ª via", false},
        {"RS$ 12", true},
        {"REAL$ 12", false},
        {"r$ 12", false},
        {"###", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EhCifra(U(c.texto)), c.cifra) << c.texto;
}

TEST(EncurtaDescricao, UmCaractereInteiroOuANumeroTodo) {
    const struct Caso {
        QString antes, depois;
    } casos[] = {
        {U("FILTRO DE OLEO"), U("FILTRO DE OLE")},
        {U("CAFÉ"), U("CAF")},
        {U("AB") + kEmoji, U("AB")},
        {U("ABx\u0301"), U("AB")}, // a letter with a combining mark no letter holds composed
        {U("Pedido 12345"), U("Pedido ")},
        {U("OLEO 5W30"), U("OLEO ")},
        {U("PLACA ABC-1234"), U("PLACA ")},
        {U("00001234"), QString()},
        {U("JOSE "), U("JOSE")}, // a trailing blank goes alone
        {U("A"), QString()},
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        QString t = c.antes;
        EncurtaDescricao(t);
        EXPECT_EQ(t, c.depois) << c.antes.toStdString();
    }
}

TEST(LinhaGrade, CifraInteiraOuMarcasDescricaoCedeAntes) {
    const auto texto = [](int coluna, const QString& t, int banda = 0) {
        return TextoGrade{coluna, t, banda, false};
    };
    const auto numero = [](int coluna, const QString& t, int banda = 0) {
        return TextoGrade{coluna, t, banda, true};
    };
    const struct Caso {
        const char* nome;
        std::vector<TextoGrade> textos;
        int colunas;
        QString linha;
    } casos[] = {
        // Two amounts handed as numbers on 12 columns: one stays, the other is marked.
        {"dois valores", {numero(0, U("1.234,56")), numero(6, U("9.876,54"))}, 12, U("1.234,56 ###")},
        // The same handed already formatted, with a description before them.
        {"valor formatado", {texto(0, U("DESCRICAO")), texto(5, U("1.234,56"))}, 12, U("DES 1.234,56")},
        {"data", {texto(0, U("FILTRO DE OLEO"), 6), texto(7, U("15/12/2026"))}, 12, U("F 15/12/2026")},
        {"código", {texto(0, U("PASTILHA DE FREIO")), texto(4, U("00001234"))}, 12, U("PAS 00001234")},
        {"moeda", {texto(0, U("SERVICO")), texto(4, U("R$123,45"))}, 12, U("SER R$123,45")},
        {"hora", {texto(0, U("ENTRADA")), texto(3, U("10:30"))}, 9, U("ENT 10:30")},
        // Two figures and a description: the description alone gives way.
        {"dois números e descrição",
         {texto(0, U("DESCRICAO LONGA"), 8), numero(9, U("3")), numero(11, U("1.234,56"))},
         20,
         U("DESCRICAO 3 1.234,56")},
        // A description never keeps part of a number: its last word with digits goes whole.
        {"número na descrição",
         {texto(0, U("PEDIDO 12345")), numero(8, U("1.234,56"))},
         16,
         U("PEDIDO  1.234,56")},
        // Figures alone that cannot all fit: the rightmost give way first.
        {"três valores",
         {numero(0, U("1.234,56")), numero(4, U("2.345,67")), numero(8, U("3.456,78"))},
         12,
         U("1.234,56 # #")},
        {"dois valores largos",
         {numero(0, U("1.234,56")), texto(9, U("-9.876,54"))},
         14,
         U("1.234,56 #####")},
        // Past its band, a figure gives way before another that keeps within its own.
        {"fora da banda", {numero(0, U("12.345,67"), 4), numero(6, U("1,00"), 6)}, 12, U("####### 1,00")},
        // A figure with no room at all: marks across the line.
        {"sem lugar", {numero(0, U("1.234.567,89"))}, 10, U("##########")},
        {"descrição e cifra sem lugar", {texto(0, U("DESCRICAO")), texto(2, U("1.234,56"))}, 5, U("#####")},
        // Too many for one mark each: the last go, the others fit as they can.
        {"nem um sinal", {numero(0, U("1")), numero(2, U("2345")), numero(5, U("6"))}, 4, U("1 ##")},
        {"nenhuma coluna", {numero(0, U("1"))}, 0, QString()},
        // An emoji or an accent at the cut goes whole.
        {"emoji", {texto(0, U("AB") + kEmoji), texto(5, U("1.234,56"))}, 12, U("AB  1.234,56")},
        {"emoji entre descrições", {texto(0, U("AB") + kEmoji), texto(5, U("CDE"))}, 7, U("AB  CDE")},
        {"emoji inteiro",
         {texto(0, U("AB") + kEmoji + U("CD")), texto(7, U("1.234,56"))},
         13,
         U("AB") + kEmoji + U(" 1.234,56")},
        {"acento composto",
         {texto(0, U("JOSE\u0301 DA SILVA")), texto(6, U("10:30"))},
         12,
         U("JOSÉ D 10:30")},
        {"acento sem letra composta",
         {texto(0, U("ABx\u0301")), texto(5, U("1.234,56"))},
         12,
         U("AB  1.234,56")},
        // Justified blanks narrow before any character is lost.
        {"justificado", {texto(0, U("a   b   c")), numero(10, U("1.234,56"))}, 16, U("a  b  c 1.234,56")},
        // Texts that fit keep their columns.
        {"cabem", {texto(0, U("PECA")), numero(10, U("1,00"))}, 14, U("PECA      1,00")},
    };
    for (const Caso& c : casos) {
        const QString linha = AssentaLinhaGrade(c.textos, c.colunas);
        EXPECT_EQ(linha, c.linha) << c.nome;
        EXPECT_EQ(linha.size(), c.colunas) << c.nome;
    }
}
