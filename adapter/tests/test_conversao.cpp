// Value conversion by the new field's type, the structure read back from the catalogue, the
// log's fixed widths and the module routines.
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "BancoVivoTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "ConversaoValor.h"
#include "EstruturaArquivo.h"
#include "GErro.h"
#include "LogCopia.h"
#include "Recursos.h"
#include "VbDate.h"
#include "modRadeva.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Only the name, type and width are set; every other field of the CampoFisico keeps its default
// value.
CampoFisico Campo(const char* nome, int tipo, int tamanho = 0) {
    CampoFisico c;
    c.Nome = QString::fromUtf8(nome);
    c.Tipo = tipo;
    c.Tamanho = tamanho;
    return c;
}

QString Mostra(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QStringLiteral("<nulo>");
    // The exact type id is required, so only a real VbDate is shown as an ISO date-time; any other
    // value is shown as its text.
    if (v.canConvert<VbDate>() && v.typeId() == qMetaTypeId<VbDate>())
        return v.value<VbDate>().ParaDateTime().toString(Qt::ISODate);
    return v.toString();
}

// Each case is traced through ConverteValor. "1.234,56789" with "," as the decimal separator is
// 1234.56789, rounded to four places as 1234.5679. Both 1.23455 and -1.00005 round half away from
// zero. 1234.5 becomes "1234,5", which is six characters, and is cut to "1234," for the width of
// 5.
TEST(ConverteValor, ByTheNewFieldsType) {
    CasaTemporaria casa; // the decimal separator of the tests: ","
    const CampoFisico texto = Campo("Nome", CAMPO_TEXTO, 5);
    const CampoFisico codLan = Campo("cod~LAN", CAMPO_TEXTO, 20);
    const CampoFisico memo = Campo("Obs", CAMPO_MEMO);
    const CampoFisico data = Campo("Data", CAMPO_DATA, 8);
    const CampoFisico binario = Campo("Foto", CAMPO_BINARIO);
    const CampoFisico logico = Campo("Inativo", CAMPO_LOGICO, 1);
    const CampoFisico moeda = Campo("Valor", CAMPO_MOEDA, 8);
    const CampoFisico longo = Campo("Ano", CAMPO_LONGO, 4);
    const CampoFisico duplo = Campo("Km", CAMPO_DUPLO, 8);
    const QVariant nulo;
    const QVariant verdadeiro(-1), falso(0);
    struct Caso {
        const char* nome;
        QVariant valor;
        int origem; // CAMPO_DESCONHECIDO: a constant typed in the dialog
        CampoFisico novo;
        const char* esperado;
        // -1 means the value was not cut, and it is compared with TamanhoOriginal.
        int cortadoDe = -1;
    } casos[] = {
        {"Null em texto", nulo, CAMPO_TEXTO, texto, ""},
        {"Null em Cod~lan", nulo, CAMPO_TEXTO, codLan, "<nulo>"},
        {"Null em memo", nulo, CAMPO_MEMO, memo, ""},
        {"Null em data", nulo, CAMPO_DATA, data, "<nulo>"},
        {"Null em binário", nulo, CAMPO_BINARIO, binario, "<nulo>"},
        {"Null em lógico: Falso", nulo, CAMPO_LOGICO, logico, "0"},
        {"Null em número", nulo, CAMPO_DUPLO, moeda, "0"},
        {"texto vazio em Cod~lan", QStringLiteral(""), CAMPO_TEXTO, codLan, "<nulo>"},
        {"texto cortado ao tamanho", QStringLiteral("ABCDEFG"), CAMPO_TEXTO, texto, "ABCDE", 7},
        {"memo não é cortado", QStringLiteral("ABCDEFG"), CAMPO_MEMO, memo, "ABCDEFG"},
        {"constante em número", QStringLiteral("10"), CAMPO_DESCONHECIDO, longo, "10"},
        {"constante com vírgula em dinheiro", QStringLiteral("1.234,56789"), CAMPO_DESCONHECIDO, moeda,
         "1234.5679"},
        {"constante que não é data", QStringLiteral("amanhã"), CAMPO_DESCONHECIDO, data, "<nulo>"},
        {"constante data", QStringLiteral("31/12/2005"), CAMPO_DESCONHECIDO, data, "2005-12-31T00:00:00Z"},
        {"Verdadeiro em número é -1", verdadeiro, CAMPO_LOGICO, duplo, "-1"},
        {"Falso em número é 0", falso, CAMPO_LOGICO, longo, "0"},
        {"número em lógico é -1", QVariant(7.0), CAMPO_DUPLO, logico, "-1"},
        {"simples 2,5 em dinheiro fica 2,5", QVariant(2.5), CAMPO_SIMPLES, moeda, "2.5"},
        {"dinheiro a 4 casas, metade para longe do zero", QVariant(1.23455), CAMPO_DUPLO, moeda, "1.2346"},
        {"negativo", QVariant(-1.00005), CAMPO_DUPLO, moeda, "-1.0001"},
        {"mesmo tipo de dinheiro arredondado", QVariant(3.14159), CAMPO_MOEDA, moeda, "3.1416"},
        {"fração em inteiro", QVariant(2.5), CAMPO_DUPLO, longo, "3"},
        {"número em texto, com vírgula", QVariant(1234.5), CAMPO_DUPLO, texto, "1234,", 6},
        {"lógico em texto", verdadeiro, CAMPO_LOGICO, Campo("T", CAMPO_TEXTO, 20), "Verdadeiro"},
        {"data em texto", QVariant::fromValue(VbDate::DeData(QDate(2024, 2, 29))), CAMPO_DATA,
         Campo("T", CAMPO_TEXTO, 20), "29/02/2024"},
        {"texto em número pelo separador", QStringLiteral("12,5"), CAMPO_TEXTO, duplo, "12.5"},
    };
    for (const Caso& c : casos) {
        const ValorConvertido r = ConverteValor(c.valor, c.origem, c.novo);
        EXPECT_EQ(Mostra(r.Valor), QString::fromUtf8(c.esperado)) << c.nome;
        EXPECT_EQ(r.TamanhoOriginal, c.cortadoDe) << c.nome;
    }
}

TEST(ModRadeva, DatesFieldsAndMapping) {
    CasaTemporaria casa;
    EXPECT_FALSE(CtoD(QStringLiteral("   ")).isValid());
    // An impossible day gives an invalid QVariant, just as blank text does, rather than a date
    // rolled over into the next month.
    EXPECT_FALSE(CtoD(QStringLiteral("31/02/2005")).isValid());
    EXPECT_EQ(CtoD(QStringLiteral("31/12/2005")).value<VbDate>(), VbDate::DeData(QDate(2005, 12, 31)));

    const QStringList antigos{QStringLiteral("Código"), QStringLiteral("Cod~lan")};
    // The result is the name as asked, "cod~lan", not the old list's spelling "Cod~lan".
    EXPECT_EQ(CampoCorrespondente(QStringLiteral("cod~lan"), antigos), QStringLiteral("cod~lan"));
    EXPECT_EQ(CampoCorrespondente(QStringLiteral("CÓDIGO"), antigos), QStringLiteral("CÓDIGO"));
    EXPECT_EQ(CampoCorrespondente(QStringLiteral("Nome"), antigos), QString());

    EstadoRadeva e;
    // "código" matches "Código" up to case and keeps its own spelling, while "Novo" matches
    // nothing and stays empty. Two fields give vgMaxCampo 1.
    e.PreparaMapeamento({QStringLiteral("código"), QStringLiteral("Novo")}, antigos);
    EXPECT_EQ(e.vgMaxCampo, 1);
    EXPECT_EQ(e.vgCamposOrigem, (QStringList{QStringLiteral("código"), QString()}));
    EXPECT_EQ(e.vgEhCampo, (QList<bool>{false, false}));
}

TEST(EstruturaArquivo, DeclaredTypesMapOntoTheOldNumbers) {
    struct Caso {
        const char* declarado;
        int tipo, tamanho;
    } casos[] = {
        {"VARCHAR(50)", CAMPO_TEXTO, 50},  {"varchar (8)", CAMPO_TEXTO, 8},
        {"TEXT", CAMPO_MEMO, 0},           {"citext", CAMPO_MEMO, 0},
        {"NUMERIC(12,2)", CAMPO_MOEDA, 8}, {"NUMERIC(19,4)", CAMPO_MOEDA, 8},
        {"NUMERIC(20,0)", CAMPO_DUPLO, 8}, {"INTEGER", CAMPO_LONGO, 4},
        {"BIGINT", CAMPO_DUPLO, 8},        {"TIMESTAMP", CAMPO_DATA, 8},
        {"SMALLINT", CAMPO_LOGICO, 1},     {"BLOB", CAMPO_BINARIO, 0},
        {"bytea", CAMPO_BINARIO, 0},       {"JSON", CAMPO_DESCONHECIDO, 0},
    };
    // NUMERIC(12,2) and NUMERIC(19,4) both become money, but NUMERIC(20,0) becomes a double. A
    // type the table does not know, such as JSON, maps to CAMPO_DESCONHECIDO.
    for (const Caso& c : casos) {
        const CampoFisico f = TipoDoDeclarado(QString::fromUtf8(c.declarado));
        EXPECT_EQ(f.Tipo, c.tipo) << c.declarado;
        EXPECT_EQ(f.Tamanho, c.tamanho) << c.declarado;
    }
    TabelaFisica a{QStringLiteral("T"), {TipoDoDeclarado(QStringLiteral("VARCHAR(5)"))}};
    a.Campos[0].Nome = QStringLiteral("Nome");
    TabelaFisica b = a;
    b.Campos[0].Nome = QStringLiteral("NOME");
    // Field names that differ only in case still count as the same structure, while a change in
    // width, in Obrigatorio or in the number of fields does not.
    EXPECT_TRUE(MesmaEstrutura(a, b));
    b.Campos[0] = TipoDoDeclarado(QStringLiteral("VARCHAR(6)"));
    b.Campos[0].Nome = QStringLiteral("Nome");
    EXPECT_FALSE(MesmaEstrutura(a, b));
    b = a;
    b.Campos[0].Obrigatorio = true;
    EXPECT_FALSE(MesmaEstrutura(a, b));
    b = a;
    b.Campos.append(a.Campos[0]);
    EXPECT_FALSE(MesmaEstrutura(a, b));
}

// The columns are 6, 27, 27 and 7 characters wide, and a CRLF in the message becomes a space. "12"
// is padded to "12    ", and the source is cut after "ORD", its 27th character.
TEST(LogCopia, FixedWidthLines) {
    // An ordering query as source name is cut to its 27 characters.
    EXPECT_EQ(
        LogCopia::Linha(12, QStringLiteral("SELECT * FROM \"Pedidos\" ORDER BY \"Int~lan\""),
                        QStringLiteral("Pedidos"), 3022, QStringLiteral("duplicado\r\nlinha")),
        QStringLiteral(
            "12    SELECT * FROM \"Pedidos\" ORDPedidos                    3022   duplicado linha\r\n"));
    // Values are cut to their columns, not widened: 1234567 becomes "123456" and the error code
    // "-214746". The leading spaces of "  A" are dropped before padding.
    EXPECT_EQ(LogCopia::Linha(1234567, QStringLiteral("  A"), QStringLiteral("B"), -2147467259,
                              QStringLiteral("x")),
              QStringLiteral("123456A                          B                          -214746x\r\n"));
}

// The log is named after the database being adapted: a name that leads to a file of a database
// the program has open is refused, with the reason, and the database stays whole.
TEST(LogCopia, RecusaOsArquivosDoBancoAberto) {
    CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // Only the part after the resource text's "[1]" marker is kept, so the check does not depend
    // on the file name that replaces the marker.
    const QString recusa = CarregaResString(26001).section(QStringLiteral("[1]"), 1);
    ASSERT_FALSE(recusa.isEmpty());
    {
        BancoVivo banco(casa);
        for (const BancoVivo::Nome& n : banco.Nomes()) {
            const std::string antes = banco.Estado();
            LogCopia log(n.caminho, {});
            QString erro;
            try {
                // Every name that BancoVivo offers must be refused with a GErro whose description
                // holds that text, and the database's state must be the same before and after the
                // attempt.
                log.Registra(1, QStringLiteral("Pedidos"), QStringLiteral("Pedidos"), 3022,
                             QStringLiteral("x"));
            } catch (const GErro& e) {
                erro = e.Descricao();
            }
            EXPECT_TRUE(erro.contains(recusa)) << n.caso.toStdString() << ": " << erro.toStdString();
            EXPECT_EQ(banco.Estado(), antes) << n.caso.toStdString();
        }
        banco.Intacto(QStringLiteral("log"));
    }
    // Closes the resource file opened at the start of the test.
    FechaArquivoRecursos();
}

} // namespace
