// A line of the "Texto" character grid that cannot hold its texts: a figure prints whole or as
// marks, descriptions give way first, never half a character, and the line keeps its width.
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "LinhaGrade.h"
#include "PaginaGrade.h"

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
        // A figure of several words: its sign, currency mark, area code, D or C with it.
        {"1.234,56 D", true},
        {"980,00 C", true},
        {"R$ 1 234,56", true},
        {"(11) 5555 1234", true},
        {"30 60 90", true},
        {"- 12,00", true},
        {"Saldo 1.234,56 D", false},
        {"D", false},
        {"C 12", false},
        {"12 dias", false},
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
        {U("ABx\u0301"), U("AB")},             // a letter with a combining mark no letter holds composed
        {U("Pedido 12345"), U("Pedid 12345")}, // the figure stays, the word before it gives way
        {U("OLEO 5W30"), U("OLEO")},
        {U("PLACA ABC-1234"), U("PLACA")},
        {U("00001234"), U("#######")}, // a figure gives way whole, to marks
        {U("JOSE "), U("JOSE")}, // a trailing blank goes alone
        {U("A"), QString()},
        {QString(), QString()},
    };
    for (const Caso& c : casos) {
        const qsizetype cabem = c.antes.size() - 1;
        EXPECT_EQ(EncurtaDescricao(c.antes, [cabem](const QString& t) { return t.size() <= cabem; }),
                  c.depois)
            << c.antes.toStdString();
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
        // A description never keeps part of a number: the figure in it stays whole, the words
        // before it give way.
        {"número na descrição",
         {texto(0, U("PEDIDO 12345")), numero(8, U("1.234,56"))},
         16,
         U("P 12345 1.234,56")},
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

// A figure inside a description (with its sign, D or C, currency mark, area code and
// separators) prints whole or goes whole, the words before it giving way first.
TEST(LinhaGrade, CifraNaDescricaoInteiraOuCedeInteira) {
    const auto texto = [](int coluna, const char* t) { return TextoGrade{coluna, U(t), 0, false}; };
    const struct Caso {
        std::vector<TextoGrade> textos;
        int colunas;
        const char* linha;
    } casos[] = {
        {{texto(0, "Saldo 1.234,56 D")}, 14, "Sal 1.234,56 D"},
        {{texto(0, "Saldo anterior 980,00 C")}, 21, "Saldo anteri 980,00 C"},
        {{texto(0, "Saldo 1.234,56 D")}, 9, "Saldo ###"},
        {{texto(0, "Tel 11 5555-1234")}, 6, "Tel ##"},
        {{texto(0, "Ligar (11) 5555 1234")}, 10, "Ligar ####"},
        {{texto(0, "Total R$ 1 234,56")}, 10, "Total ####"},
        {{texto(0, "Total R$ 1 234,56")}, 15, "Tot R$ 1 234,56"},
        {{texto(0, "Prazo 30 60 90 dias")}, 8, "30 60 90"},
        {{texto(0, "Prazo 30 60 90 dias")}, 16, "Prazo 30 60 90 d"},
        {{texto(0, "Pago R$ 1.234,56 em 15/12/2026")}, 20, "Pago #### 15/12/2026"},
        // Beside a figure of its own.
        {{texto(0, "Saldo 1.234,56 D"), TextoGrade{16, U("9,99"), 0, true}}, 20, "Sald 1.234,56 D 9,99"},
        // A figure alone on the line, D or C with it, gives way to marks.
        {{texto(0, "1.234,56 D")}, 8, "########"},
    };
    for (const Caso& c : casos) {
        const QString linha = AssentaLinhaGrade(c.textos, c.colunas);
        EXPECT_EQ(linha, U(c.linha)) << c.textos.front().texto.toStdString() << " em " << c.colunas;
        EXPECT_EQ(linha.size(), c.colunas);
    }
}

// A large amount on one row of a page: its column and the date column beside it move on every
// line of the page, headings too; a description running into the moved date gives way.
TEST(PaginaGrade, ColunaMovidaEmTodasAsLinhas) {
    const auto esquerda = [](int coluna, const char* t, int banda = 0) {
        return TextoGrade{coluna, U(t), banda, false, AlinhamentoGrade::Esquerda, coluna};
    };
    // Right-aligned on column 40 (its last character at 39).
    const auto direita = [](const char* t) {
        const QString texto = U(t);
        return TextoGrade{40 - int(texto.size()), texto, 0, true, AlinhamentoGrade::Direita, 40};
    };
    const std::vector<std::vector<TextoGrade>> linhas = {
        {esquerda(0, "Descrição"), esquerda(19, "Emissão"), direita("Valor")},
        {esquerda(0, "SERVIÇOS LONGO LONGO", 18), esquerda(19, "01/02/2026"), direita("100,00")},
        {esquerda(0, "SERVIÇOS", 18), esquerda(19, "05/02/2026"), direita("1.234.567,90")},
        {esquerda(0, "SEM VALOR", 18), esquerda(19, "06/02/2026")},
    };
    const QString b = U(" ");
    EXPECT_EQ(AssentaPaginaGrade(linhas, 40),
              QStringList({U("Descrição") + b.repeated(8) + U("Emissão") + b.repeated(11) + U("Valor"),
                           U("SERVIÇOS LONGO L 01/02/2026") + b.repeated(7) + U("100,00"),
                           U("SERVIÇOS") + b.repeated(9) + U("05/02/2026 1.234.567,90"),
                           U("SEM VALOR") + b.repeated(8) + U("06/02/2026") + b.repeated(13)}));
    // Alone, the line's date moves for the description running into it.
    EXPECT_EQ(AssentaLinhaGrade(linhas[1], 40), U("SERVIÇOS LONGO LONGO 01/02/2026   100,00"));
}

// A heading running past its column into the next one's amounts, the column under it empty: it
// and the dates' column before it move left as far as it takes, on every line, and every
// heading stands over its own column.
TEST(PaginaGrade, CabecalhoLongoSobreSuaColuna) {
    const auto esquerda = [](int coluna, const char* t, int banda = 0) {
        return TextoGrade{coluna, U(t), banda, false, AlinhamentoGrade::Esquerda, coluna};
    };
    // Right-aligned on column 50 (its last character at 49).
    const auto direita = [](const char* t, bool numero) {
        const QString texto = U(t);
        return TextoGrade{50 - int(texto.size()), texto, 0, numero, AlinhamentoGrade::Direita, 50};
    };
    const std::vector<std::vector<TextoGrade>> linhas = {
        {esquerda(0, "Descrição"), esquerda(16, "Venc."), esquerda(27, "Dt. última baixa"),
         direita("Valor", false)},
        {esquerda(0, "SERVIÇOS", 12), esquerda(16, "01/05/2026"), direita("100,00", true)},
        {esquerda(0, "PEÇAS", 12), esquerda(16, "02/05/2026"), direita("1.234,56", true)},
    };
    const QString b = U(" ");
    EXPECT_EQ(AssentaPaginaGrade(linhas, 50),
              QStringList({U("Descrição") + b.repeated(5) + U("Venc.") + b.repeated(6) +
                               U("Dt. última baixa") + b.repeated(4) + U("Valor"),
                           U("SERVIÇOS") + b.repeated(6) + U("01/05/2026") + b.repeated(20) + U("100,00"),
                           U("PEÇAS") + b.repeated(9) + U("02/05/2026") + b.repeated(18) + U("1.234,56")}));
}

// Headings pushed right by the ones before them ("Descrição" after a long "Nº da conta") and a
// wide heading running into a large amount: the date columns move left only as far as their
// headings can follow, no heading stands over another column's figures, and where the line has
// no room for a blank between a heading and another column's figures, there is none; with no
// room even so, a heading narrower than its dates stands inside them.
TEST(PaginaGrade, CabecalhosEmpurradosSobreSuasColunas) {
    const auto esquerda = [](int coluna, const char* t) {
        return TextoGrade{coluna, U(t), 0, false, AlinhamentoGrade::Esquerda, coluna};
    };
    const struct Caso {
        int colunas;
        QStringList linhas;
    } casos[] = {
        {62,
         {U("Nº da conta Descrição Emissão    Dt. última baixa        Valor"),
          U("CR-1      SERVIÇOS    01/05/2026 02/05/2026             100,00"),
          U("CR-2      SERVIÇOS    01/05/2026 02/05/2026      12.345.678,90")}},
        {61,
         {U("Nº da conta Descrição Emissão   Dt. última baixa        Valor"),
          U("CR-1      SERVIÇOS   01/05/2026 02/05/2026             100,00"),
          U("CR-2      SERVIÇOS   01/05/2026 02/05/2026      12.345.678,90")}},
    };
    for (const Caso& c : casos) {
        // Right-aligned on the line's end.
        const auto direita = [&](const char* t, bool numero) {
            const QString texto = U(t);
            return TextoGrade{c.colunas - int(texto.size()), texto, 0, numero, AlinhamentoGrade::Direita,
                              c.colunas};
        };
        const std::vector<std::vector<TextoGrade>> linhas = {
            {esquerda(0, "Nº da conta"), esquerda(10, "Descrição"), esquerda(30, "Emissão"),
             esquerda(41, "Dt. última baixa"), direita("Valor", false)},
            {esquerda(0, "CR-1"), esquerda(10, "SERVIÇOS"), esquerda(30, "01/05/2026"),
             esquerda(41, "02/05/2026"), direita("100,00", true)},
            {esquerda(0, "CR-2"), esquerda(10, "SERVIÇOS"), esquerda(30, "01/05/2026"),
             esquerda(41, "02/05/2026"), direita("12.345.678,90", true)},
        };
        EXPECT_EQ(AssentaPaginaGrade(linhas, c.colunas), c.linhas) << c.colunas << " colunas";
    }
}
