/*
 * Tests the fixed field dictionary. TituloDoCampo answers a field name with its display mask in
 * mode 1, its type letter in mode 2 or its title in mode 3. Separate helpers map index names to
 * their fields and titles, map table names to titles, and tell which of bits 1, 2 and 4 a table
 * allows. The cases cover all 144 dictionary names grouped by mask and type, the titles that do
 * not follow the plain capitalization rule, and names that match nothing.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "ApoioTeste.h"
#include "Titulos.h"

using namespace zorv;

TEST(Titulos, TituloDoCampoDaMascaraTipoETitulo) {
    // The lookup ignores case, so "valor total" finds its entry and its title is built from the
    // dictionary.
    EXPECT_EQ(TituloDoCampo(QStringLiteral("valor total"), 3), QStringLiteral("Valor total"));
    EXPECT_EQ(TituloDoCampo(QStringLiteral("valor total"), 1), QStringLiteral("9.999.999,99"));
    EXPECT_EQ(TituloDoCampo(QStringLiteral("valor total"), 2), QStringLiteral("N"));
    // An unknown name comes back unchanged in mode 3 and empty in modes 1 and 2.
    EXPECT_EQ(TituloDoCampo(QStringLiteral("Cod~lan"), 3), QStringLiteral("Cod~lan"));
    EXPECT_EQ(TituloDoCampo(QStringLiteral("Cod~lan"), 1), QString());
    EXPECT_EQ(TituloDoCampo(QStringLiteral("Cod~lan"), 2), QString());
    // A trailing blank stops the match, and the name comes back untrimmed.
    EXPECT_EQ(TituloDoCampo(QStringLiteral("VALOR TOTAL "), 3), QStringLiteral("VALOR TOTAL "));
}

// Every name of the dictionary, grouped by mask and type letter.
TEST(Titulos, TituloDoCampoConheceOs144Nomes) {
    // char16_t literals keep the accented names exact in UTF-16, with no dependence on the source
    // or locale encoding.
    struct Grupo {
        const char16_t* nomes;
        const char16_t* mascara;
        const char16_t* tipo;
    };
    const Grupo grupos[] = {
        {u"CPF OU CNPJ|TIPO|COMBUSTÍVEL|SITUAÇÃO PG|TIPO DE PESSOA|SITUAÇÃO DA CONTA|FORMA DE PG CR|FORMA DE "
         u"PAGAMENTO CP|SITUAÇÃO DA OS|TIPO MOVIMENTO|HOME-PAGE",
         u"", u"C"},
        {u"JUROS EM PERCENTUAL|MORA/MULTA EM PERCENTUAL|GERAR CONTA A RECEBER|CONTROLAR ESTOQUE|GERAR CONTAS "
         u"A PAGAR|ATUALIZA PREÇO|INATIVO|DESC POR PERC",
         u"", u"L"},
        {u"DEFEITO RECLAMADO|INFORMAÇÕES ADICIONAIS|RODAPÉ DA OS|OBS", u"", u"M"},
        {u"LOGO|FOTO|DOCUMENTO 1|DOCUMENTO 2", u"", u"I"},
        {u"UF", u"!!", u"C"},
        {u"FONE|CELULAR|FAX", u"(99)#9999-9999", u"C"},
        {u"NOME DO CLIENTE|ENDEREÇO|BAIRRO|CIDADE|PLACA OU CHASSI|NOME DA EMPRESA|DESCRIÇÃO|NÚMERO CONTA "
         u"PAGAR|NOME FANTASIA/NOME|DESCRIÇÃO DA CONTA|ÚLTIMA OCORRÊNCIA|FAVORECIDO|CONTA "
         u"CORRENTE|AGÊNCIA|TITULAR|NÚMERO CONTA RECEBER|DESCRIÇÃO DA FORMA|GRUPO|DESCRIÇÃO DO GRUPO|INSC "
         u"EST/IDENTIDADE|CAIXA POSTAL|RAMO ATIVIDADE|RAZÃO SOCIAL|NOME|COR|DESCRIÇÃO DA "
         u"MARCA|MARCA|DESCRIÇÃO DA COR|DESCRIÇÃO DO MODELO|MODELO|DESCRIÇÃO DO "
         u"SUBGRUPO|SUBGRUPO|MOTIVO|USUÁRIO|REFERÊNCIA|NOME FANTASIA",
         u"@!", u"C"},
        {u"E-MAIL", u"@a", u"C"},
        {u"FORMA DE COBRANÇA DO JUROS|FORMA DE DESCONTO|SITUAÇÃO DO ORÇAMETO", u"9", u"N"},
        {u"ANO INCIAL|ANO FINAL", u"9.999", u"N"},
        {u"QUANTIDADE|ESTOQUE INICIAL|ESTOQUE ATUAL|ENTRADAS|SAÍDAS|SALDO", u"9.999,999", u"N"},
        {u"SALDO ANTERIOR", u"I9.999,999", u"N"},
        {u"VALOR TOTAL PEÇAS|VALOR TOTAL|PREÇO DE CUSTO|SUBTOTAL|VALOR|VALOR PAGO|DESCONTOS|OUTRAS "
         u"DESPESAS|OUTROS CRÉDITOS|JUROS PAGOS|JUROS|MORA/MULTA|PREÇO DE VENDA|DÍVIDA DA CONTA|VR DÍVIDA "
         u"ANTES|TOTAL DOS PRODUTOS|TOTAL DESCONTO|TOTAL DA NOTA|VALOR DO DESCONTO|TOTAL|DESCONTO|VALOR "
         u"TOTAL LIQ",
         u"9.999.999,99", u"N"},
        {u"PARCELA", u"99", u"C"},
        {u"VALOR UNITÁRIO", u"99.999,99", u"N"},
        {u"DATA DE NASCIMENTO|DATA|DATA EMISSÃO|DATA VENCIMENTO|DATA DA BAIXA|DATA DO CHEQUE|DATA ÚLTIMA "
         u"BAIXA|DATA FUNDAÇÃO|DATA NASCIMENTO|DATA ENTRADA|DATA SAÍDA",
         u"99/99/9999", u"D"},
        {u"DATA SISTEMA", u"I99/99/9999", u"D"},
        {u"HORA ENTRADA|HORA SAÍDA", u"99:99", u"D"},
        {u"NÚMERO DO BANCO", u"999", u"C"},
        {u"SEQ|ITEM", u"999", u"N"},
        {u"LANÇAMENTO|CONTADOR SIS", u"I999", u"N"},
        {u"JUROS POR ATRAZO|DESCONTO MÁXIMO|MARGEM DE LUCRO", u"999,99", u"N"},
        {u"KM|KM ATUAL", u"999.999", u"N"},
        {u"ANO|MODELO ANO", u"9999", u"N"},
        {u"CARÊNCIA", u"99999", u"N"},
        {u"CEP", u"99999-999", u"C"},
        {u"CÓDIGO DO FORNECEDOR", u"9999999", u"C"},
        {u"CÓDIGO DO CLIENTE|CÓDIGO DA PEÇA|CÓDIGO DA OS|CÓDIGO CONTA PAGAR|NÚMERO DO CHEQUE|CÓDIGO CONTA "
         u"RECEBER|Nº DA NOTA|CÓDIGO DA ENTRADA|CÓDIGO DO ORÇAMENTO",
         u"99999999", u"C"},
        {u"ID", u"I9999999999", u"N"},
        {u"CÓDIGO DE BARRAS", u"99999999999999", u"C"},
    };
    // Distinct names are collected so that a name listed twice, which would make two groups give
    // conflicting expectations, brings the count below 144.
    QSet<QString> vistos;
    for (const Grupo& g : grupos) {
        for (const QString& nome : QString::fromUtf16(g.nomes).split(u'|')) {
            vistos.insert(nome);
            EXPECT_EQ(TituloDoCampo(nome, 1), QString::fromUtf16(g.mascara)) << nome.toStdString();
            EXPECT_EQ(TituloDoCampo(nome, 2), QString::fromUtf16(g.tipo)) << nome.toStdString();
        }
    }
    EXPECT_EQ(vistos.size(), 144);
}

TEST(Titulos, TituloDoCampoTitulosProprios) {
    // These names have titles of their own. Every other name keeps its first letter and lowers the
    // rest, accented letters included.
    const std::pair<const char16_t*, const char16_t*> casos[] = {
        {u"SITUAÇÃO PG", u"Situação PG"},
        {u"FORMA DE PG CR", u"Forma de PG C.R."},
        {u"FORMA DE PAGAMENTO CP", u"Forma de pagamento"},
        {u"MORA/MULTA EM PERCENTUAL", u"Mora/Multa em percentual"},
        {u"DESC POR PERC", u"Desc. p/perc."},
        {u"RODAPÉ DA OS", u"Rodapé da OS"},
        {u"UF", u"UF"},
        {u"PLACA OU CHASSI", u"Placa ou Chassi"},
        {u"NÚMERO CONTA PAGAR", u"Nº conta pagar"},
        {u"NOME FANTASIA/NOME", u"Nome fantasia/Nome"},
        {u"CONTA CORRENTE", u"Conta Corrente"},
        {u"INSC EST/IDENTIDADE", u"Insc Est./Identidade"},
        {u"RAZÃO SOCIAL", u"Razão Social"},
        {u"SITUAÇÃO DO ORÇAMETO", u"Situação"},
        {u"MORA/MULTA", u"Mora/Multa"},
        {u"VR DÍVIDA ANTES", u"Vr. dívida antes"},
        {u"MODELO ANO", u"Modelo Ano"},
        {u"CEP", u"CEP"},
        {u"CÓDIGO DA OS", u"Código da OS"},
        // The others: first letter kept, the rest in lower case, accents included.
        {u"CPF OU CNPJ", u"Cpf ou cnpj"},
        {u"situação da os", u"Situação da os"},
        {u"ÚLTIMA OCORRÊNCIA", u"Última ocorrência"},
        {u"Nº DA NOTA", u"Nº da nota"},
        {u"E-MAIL", u"E-mail"},
        {u"DOCUMENTO 1", u"Documento 1"},
    };
    for (const auto& [nome, titulo] : casos)
        EXPECT_EQ(TituloDoCampo(QString::fromUtf16(nome), 3), QString::fromUtf16(titulo))
            << QString::fromUtf16(nome).toStdString();
}

TEST(Titulos, TabelaPermiteGradeCasaONomeInteiro) {
    struct Caso {
        const char16_t* tabela;
        int operacoes; // the bits among 1, 2 and 4 that must be allowed
    };
    // Bit 7 means all three operations and bit 6 means only 2 and 4. Names match whole and ignore
    // case, accents included; brackets are not stripped, and a shorter name that only ends a
    // listed name does not match.
    const Caso casos[] = {
        {u"cor", 7},
        {u"CLIENTES", 6},
        {u"Grupo", 7},
        {u"SUBGRUPO", 6},
        {u"peças ou serviços", 6},
        {u"VEÍCULOS QUE UTILIZAM A PEÇA", 6},
        {u"[CLIENTES]", 0},
        {u"", 0},
        // Tails of listed names are not tables of their own.
        {u"FORNECEDOR", 0},
        {u"OS", 0},
        {u"PAGAMENTO", 0},
        {u"ENTRADA", 0},
        {u"CLIENTE", 0},
    };
    for (const Caso& c : casos)
        for (int bit : {1, 2, 4})
            EXPECT_EQ(TabelaPermiteGrade(QString::fromUtf16(c.tabela), bit), (c.operacoes & bit) != 0)
                << QString::fromUtf16(c.tabela).toStdString() << " bit " << bit;
}

TEST(Titulos, DicionariosDeIndicesETabelas) {
    // An index name is split at " e " into field titles. Short forms are expanded, so "CLIENTE"
    // becomes "Código do cliente" and "PLACA" becomes "Placa ou chassi". An unknown index gives an
    // empty list.
    EXPECT_EQ(CamposDoIndice(QStringLiteral("Código da os e seq")),
              (QStringList{QStringLiteral("Código da os"), QStringLiteral("Seq")}));
    EXPECT_EQ(CamposDoIndice(QStringLiteral("CLIENTE E PLACA OU CHASSI")),
              (QStringList{QStringLiteral("Código do cliente"), QStringLiteral("Placa ou chassi")}));
    EXPECT_EQ(CamposDoIndice(QStringLiteral("PLACA")), QStringList{QStringLiteral("Placa ou chassi")});
    EXPECT_TRUE(CamposDoIndice(QStringLiteral("CHAVE USUARIO")).isEmpty());
    EXPECT_TRUE(CamposDoIndice(QStringLiteral("Qualquer")).isEmpty());

    // Some index names have shorter titles of their own, and any other name comes back as given.
    EXPECT_EQ(TituloDoIndice(QStringLiteral("Cliente e placa ou chassi")),
              QStringLiteral("Cliente e placa/chassi"));
    EXPECT_EQ(TituloDoIndice(QStringLiteral("CPF OU CNPJ")), QStringLiteral("CPF/CNPJ"));
    EXPECT_EQ(TituloDoIndice(QStringLiteral("DESCRIÇÃO DA PEÇA")), QStringLiteral("Descrição"));
    EXPECT_EQ(TituloDoIndice(QStringLiteral("Código da os")), QStringLiteral("Código da os"));

    // Table names are mapped to titles in the same way: "PARÂMETROS" comes back with no accent and
    // in mixed case, and a name with no entry comes back unchanged.
    EXPECT_EQ(TituloDaTabela(QStringLiteral("Dados da baixa cr")), QStringLiteral("Dados da baixa C.R."));
    EXPECT_EQ(TituloDaTabela(QStringLiteral("PARÂMETROS")), QStringLiteral("Parametros"));
    EXPECT_EQ(TituloDaTabela(QStringLiteral("Clientes")), QStringLiteral("Clientes"));
}
