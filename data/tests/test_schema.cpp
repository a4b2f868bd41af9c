// The schema model as the structure file describes it.
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "DicionarioColunas.h"
#include "EstruturaTeste.h"
#include "GDataBase.h"
#include "ScriptEstrutura.h"

using namespace zorv;

namespace {

// A structure file holding one table whose attributes are given as XML text.
QByteArray Estrutura(const QString& corpo) {
    // The BANCO here is named "dados" in lower case while the fixture's database is "DADOS".
    // Loading still finds it, so the BANCO name is matched without regard to case.
    return (QStringLiteral("<PROJETO><BANCO NOME=\"dados\">") + corpo + QStringLiteral("</BANCO></PROJETO>"))
        .toUtf8();
}

class Schema : public ::testing::Test {
protected:
    // Loads the schema of database "DADOS" from the XML and gives the database.
    GDataBase& Carrega(const QByteArray& xml) {
        // The XML becomes the structure file for casa_'s directory, and the load reads it. Any
        // GErro from LoadSchemaXml reaches the caller.
        teste::UsaEstrutura(casa_.Dir(), xml);
        banco_.LoadSchemaXml();
        return banco_;
    }
    // Returns the number of the GErro the load raised, or 0 if the load succeeded. Exceptions of
    // other types are not caught here.
    long ErroAoCarregar(const QByteArray& xml) {
        try {
            Carrega(xml);
        } catch (const GErro& e) {
            return e.Numero();
        }
        return 0;
    }
    teste::CasaTemporaria casa_;
    // One database object serves every load in a test. This lets a test see whether a later load
    // replaces the schema or, on failure, leaves the earlier one.
    GDataBase banco_{QStringLiteral("DADOS")};
};

TEST_F(Schema, ReadsTablesColumnsIndexesQueriesAndRelationsOfTheFixture) {
    GDataBase& b = Carrega(teste::kEstruturaTeste);
    QStringList nomes;
    for (const GTable* t : b.Tables())
        nomes.append(t->Name());
    // Tables keep the order in which the file lists them.
    EXPECT_EQ(nomes, (QStringList{"Pedidos", "Clientes", "Veiculos", "Lote", "Espelho"}));
    // Lookup by name ignores case, and numeric Item is 1-based: Clientes is the second table.
    EXPECT_EQ(b.Tables().Item("clientes"), b.Tables().Item(2));
    EXPECT_EQ(b.Tables().Item("Pedidos")->Title(), QStringLiteral("Pedidos de venda"));
    EXPECT_EQ(b.Tables().Item("Clientes")->Title(), QStringLiteral("Clientes"));

    const GTable* clientes = b.Tables().Item("Clientes");
    ASSERT_EQ(clientes->Columns().Count(), 7);
    const GColumn* nome = clientes->Columns().Item("NOME");
    EXPECT_EQ(nome->Title(), QStringLiteral("Nome do cliente"));
    EXPECT_EQ(nome->Size(), 40);
    EXPECT_EQ(nome->Index(), QStringLiteral("2"));
    EXPECT_EQ(nome->Parent(), clientes);
    EXPECT_EQ(clientes->Columns().Item("Limite")->Mask(), QStringLiteral("9.999.999,99"));

    // Index columns are numbered from 1. Only the second column is descending, and it carries the
    // numeric type.
    const GIndex* porCliente = b.Tables().Item("Pedidos")->Indexes().Item("Por cliente");
    ASSERT_EQ(porCliente->Columns().Count(), 2);
    EXPECT_FALSE(porCliente->Columns().Item(1)->Descending());
    EXPECT_TRUE(porCliente->Columns().Item(2)->Descending());
    EXPECT_EQ(porCliente->Columns().Item(2)->ColumnType(), TIPO_NUMERICO);
    EXPECT_EQ(b.Tables().Item("Veiculos")->Columns().Item("Seq")->SeqInterno(), true);

    ASSERT_EQ(b.Querys().Count(), 2);
    EXPECT_EQ(b.Querys().Item(1)->Title(), QStringLiteral("Clientes em atividade"));
    EXPECT_EQ(b.Querys().Item(2)->Title(), QStringLiteral("Pedidos do mês"));
    EXPECT_TRUE(b.Querys().Item(1)->Query().contains(QStringLiteral("\"Ativo\" <> 0")));

    const GRelation* r = b.Relations().Item("Cliente dos pedidos");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->BaseTable()->Name(), QStringLiteral("Clientes"));
    EXPECT_EQ(r->ForeignTable()->Name(), QStringLiteral("Pedidos"));
    // The relation's base table object carries no columns, although Clientes has 7. The relation's
    // columns live in RelationColumns, and their Parent is the relation, not a table.
    EXPECT_EQ(r->BaseTable()->Columns().Count(), 0);
    const GRelationColumn* par = r->RelationColumns().Item("par");
    EXPECT_EQ(par->BaseColumn()->Name(), QStringLiteral("Código"));
    EXPECT_EQ(par->ForeignColumn()->Title(), QStringLiteral("Código do cliente"));
    EXPECT_EQ(par->ForeignColumn()->Parent(), r);
}

// Per the test's name, the fixture's trigger entries for one relation come out as a single
// RelacaoFisica with their cascades combined. The first relation has neither Delete nor Update;
// the second has both.
TEST_F(Schema, TriggerGroupsBecomeOneRelationWithTheCascadesOfAllEntries) {
    GDataBase& b = Carrega(teste::kEstruturaTeste);
    const QList<RelacaoFisica> rel = RelacoesFisicas(b);
    ASSERT_EQ(rel.size(), 2);
    EXPECT_EQ(rel[0].Nome, QStringLiteral("Cliente dos pedidos"));
    EXPECT_FALSE(rel[0].Delete || rel[0].Update);
    EXPECT_EQ(rel[1].Nome, QStringLiteral("Cliente dos veiculos"));
    EXPECT_EQ(rel[1].ColunasEstrangeiras, QStringList{QStringLiteral("Código do cliente")});
    EXPECT_TRUE(rel[1].Delete);
    EXPECT_TRUE(rel[1].Update);
}

TEST_F(Schema, ColumnTypeFromCodeOrName) {
    struct Caso {
        const char* tipo;
        qint32 codigo;
        const char* nome;
    } casos[] = {{"numerico", 1, "numerico"},
                 {"1", 1, "NUMERICO"},
                 {"9", 9, ""},
                 {"", 0, ""},
                 {"Data", 2, "Data"},
                 {"5", 5, "IMAGEM"},
                 {"LOGICO", 4, "LOGICO"},
                 {"XPTO", 0, "XPTO"}};
    QString campos;
    for (const Caso& c : casos)
        campos +=
            QStringLiteral("<CAMPO NOME=\"c%1\" TIPO=\"%2\"/>").arg(campos.size()).arg(QLatin1String(c.tipo));
    GDataBase& b =
        Carrega(Estrutura(QStringLiteral("<TABELA NOME=\"T\">") + campos + QStringLiteral("</TABELA>")));
    const GColumns& colunas = b.Tables().Item(1)->Columns();
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].tipo);
        EXPECT_EQ(colunas.Item(i + 1)->ColumnType(), casos[i].codigo);
        EXPECT_EQ(colunas.Item(i + 1)->ColumnTypeName(), QLatin1String(casos[i].nome));
    }
}

TEST_F(Schema, HiddenFlagAndTheTildeRule) {
    struct Caso {
        const char* invisivel;
        bool oculto;
    } casos[] = {{"-1", true}, {"1", true}, {"S", false}, {"", false}, {"0", false}};
    QString xml = QStringLiteral("<TABELA NOME=\"T\">");
    for (int i = 0; i < int(std::size(casos)); ++i)
        xml += QStringLiteral("<CAMPO NOME=\"c%1\" INVISIVEL=\"%2\"/>")
                   .arg(i)
                   .arg(QLatin1String(casos[i].invisivel));
    // Every name holding a tilde comes out hidden: the column, even with INVISIVEL="0", the index
    // and the SYS~Sequencial table. The relation R~1 and the table T do not.
    xml += QStringLiteral(
        "<CAMPO NOME=\"Cod~lan\" INVISIVEL=\"0\"/><INDICE NOME=\"I~x\"><CAMPO NOME=\"c0\"/></INDICE></TABELA>"
        "<TABELA NOME=\"SYS~Sequencial\"/>"
        "<INTEGRIDADE NOME=\"R~1\" BASE=\"T\" ESTRANGEIRA=\"SYS~Sequencial\"/>");
    GDataBase& b = Carrega(Estrutura(xml));
    const GTable* t = b.Tables().Item("T");
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].invisivel);
        EXPECT_EQ(t->Columns().Item(i + 1)->Hidden(), casos[i].oculto);
    }
    EXPECT_TRUE(t->Columns().Item("Cod~lan")->Hidden());
    EXPECT_TRUE(t->Indexes().Item("I~x")->Hidden());
    EXPECT_FALSE(t->Hidden());
    EXPECT_TRUE(b.Tables().Item("SYS~Sequencial")->Hidden());
    EXPECT_TRUE(b.Relations().Item(1)->ForeignTable()->Hidden());
    EXPECT_FALSE(b.Relations().Item("R~1")->Hidden());
}

// The relation and the query come before the tables they name. References are therefore resolved
// only after the whole file is read.
TEST_F(Schema, RelationMayNameTablesDefinedLaterInTheFile) {
    GDataBase& b =
        Carrega(Estrutura(QStringLiteral("<INTEGRIDADE NOME=\"R\" BASE=\"A\" ESTRANGEIRA=\"B\"><CAMPO "
                                         "NOME=\"p\" BASE=\"x\" ESTRANGEIRO=\"y\"/></INTEGRIDADE>"
                                         "<CONSULTA NOME=\"Q\"/>"
                                         "<TABELA NOME=\"A\"><CAMPO NOME=\"x\" TIPO=\"1\"/></TABELA><TABELA "
                                         "NOME=\"B\"><CAMPO NOME=\"y\" TIPO=\"1\"/></TABELA>")));
    EXPECT_EQ(b.Relations().Item("R")->RelationColumns().Item("p")->ForeignColumn()->Name(),
              QStringLiteral("y"));
    // A CONSULTA without text has an empty Query, and its Title falls back to its name.
    EXPECT_EQ(b.Querys().Item("Q")->Query(), QString());
    EXPECT_EQ(b.Querys().Item("Q")->Title(), QStringLiteral("Q"));
}

// The dictionary is looked up by name ignoring case. The first table's definition (DATA with a
// mask) wins over the second's TEXTO. Its entry has no Parent, since it belongs to no table.
TEST_F(Schema, ColumnDictionaryKeepsTheFirstDefinition) {
    Carrega(Estrutura(QStringLiteral(
        "<TABELA NOME=\"A\"><CAMPO NOME=\"Coluna do dicionário\" TIPO=\"DATA\" "
        "MASCARA=\"99/99/9999\"/></TABELA>"
        "<TABELA NOME=\"B\"><CAMPO NOME=\"coluna do dicionário\" TIPO=\"TEXTO\" TAMANHO=\"9\"/></TABELA>")));
    const GColumn* c = DicionarioColunas().Item("COLUNA DO DICIONÁRIO");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ColumnType(), TIPO_DATA);
    EXPECT_EQ(c->ColumnTypeName(), QStringLiteral("DATA"));
    EXPECT_EQ(c->Parent(), nullptr);
    // A later load with another definition leaves the dictionary as it was.
    Carrega(Estrutura(QStringLiteral(
        "<TABELA NOME=\"C\"><CAMPO NOME=\"Coluna do dicionário\" TIPO=\"LOGICO\"/></TABELA>")));
    EXPECT_EQ(DicionarioColunas().Item("Coluna do dicionário")->ColumnType(), TIPO_DATA);
}

TEST_F(Schema, FaultsOfTheStructureFileRaiseTheirErrors) {
    struct Caso {
        const char* descricao;
        QByteArray xml;
        long erro;
    } casos[] = {
        {"two tables of one name", Estrutura("<TABELA NOME=\"T\"/><TABELA NOME=\"t\"/>"), 457},
        {"two columns of one name",
         Estrutura("<TABELA NOME=\"T\"><CAMPO NOME=\"a\"/><CAMPO NOME=\"A\"/></TABELA>"), 457},
        {"index of an unknown column",
         Estrutura("<TABELA NOME=\"T\"><INDICE NOME=\"i\"><CAMPO NOME=\"x\"/></INDICE></TABELA>"), 91},
        {"relation of an unknown table",
         Estrutura("<TABELA NOME=\"T\"/><INTEGRIDADE NOME=\"r\" BASE=\"T\" ESTRANGEIRA=\"U\"/>"), 91},
        {"relation of an unknown column",
         Estrutura("<TABELA NOME=\"T\"/><INTEGRIDADE NOME=\"r\" BASE=\"T\" ESTRANGEIRA=\"T\"><CAMPO "
                   "NOME=\"p\" BASE=\"a\" ESTRANGEIRO=\"b\"/></INTEGRIDADE>"),
         91},
        {"16-bit attribute out of range",
         Estrutura("<TABELA NOME=\"T\"><CAMPO NOME=\"a\" DECIMAL=\"32767.5\"/></TABELA>"), 6},
        {"root other than PROJETO", "<OUTRO><BANCO NOME=\"DADOS\"><TABELA NOME=\"T\"/></BANCO></OUTRO>", 91},
        {"not well-formed", "<PROJETO><BANCO NOME=\"DADOS\">", 321},
        {"no BANCO for the database", "<PROJETO><BANCO NOME=\"OUTRO\"><TABELA NOME=\"T\"/></BANCO></PROJETO>",
         321},
        {"a BANCO without tables", "<PROJETO><BANCO NOME=\"DADOS\"/></PROJETO>", 321},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        EXPECT_EQ(ErroAoCarregar(c.xml), c.erro);
    }
}

TEST_F(Schema, MissingOrBrokenFileRaisesAndKeepsTheSchemaLoadedBefore) {
    Carrega(teste::kEstruturaTeste);
    // Pointing the context at a path that does not exist makes the next load fail with 53. The
    // error's description names the file.
    ctx().ArquivoEstrutura = casa_.Arquivo(QStringLiteral("NAO-EXISTE.XML"));
    try {
        banco_.LoadSchemaXml();
        FAIL() << "a missing structure file must raise";
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), 53);
        EXPECT_TRUE(e.Descricao().contains(QStringLiteral("NAO-EXISTE.XML")));
    }
    EXPECT_EQ(ErroAoCarregar("<PROJETO><BANCO"), 321);
    // Neither failed load replaced the five tables loaded first.
    EXPECT_EQ(banco_.Tables().Count(), 5);
}

TEST(Colecoes, ItemRemoveAndRename) {
    GColumns c;
    for (const char* n : {"a", "b", "c"})
        c.Add(DadosColuna{.Name = QLatin1String(n)});
    // Positions run from 1 to Count, so 0 and 4 find nothing in three items.
    EXPECT_EQ(c.Item(0), nullptr);
    EXPECT_EQ(c.Item(4), nullptr);
    EXPECT_EQ(c.Item("x"), nullptr);
    // A QVariant holding an int is taken as a position, and one holding text as a name, ignoring
    // case.
    EXPECT_EQ(c.Item(QVariant(2))->Name(), QStringLiteral("b"));
    EXPECT_EQ(c.Item(QVariant(QStringLiteral("B")))->Name(), QStringLiteral("b"));
    try {
        c.Add(DadosColuna{.Name = QStringLiteral("A")});
        FAIL() << "a repeated name must raise";
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), 457);
    }
    // The renamed item keeps its position. Its old name no longer finds it, and its new name
    // matches in any case.
    c.ChangeItemName(QStringLiteral("b"), QStringLiteral("novo"));
    EXPECT_EQ(c.Item(2)->Name(), QStringLiteral("novo"));
    EXPECT_EQ(c.Item("NOVO"), c.Item(2));
    EXPECT_EQ(c.Item("b"), nullptr);
    // Remove returns false for an unknown name or position. Removing "a" shifts "novo" to position
    // 1.
    EXPECT_FALSE(c.Remove(QStringLiteral("b")));
    EXPECT_TRUE(c.Remove(QStringLiteral("a")));
    EXPECT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Item(1)->Name(), QStringLiteral("novo"));
    EXPECT_FALSE(c.Remove(5));
}

TEST(Colunas, ValueMarksAChangeOnlyWhenItsTextChanges) {
    struct Caso {
        QVariant de, para;
        bool muda;
    } casos[] = {{QVariant::fromValue(nullptr), QStringLiteral(""), false},
                 {1, QStringLiteral("1"), false},
                 {QStringLiteral("a"), QStringLiteral("A"), true},
                 {QVariant(), 0, true}};
    for (const Caso& c : casos) {
        GColumn col(nullptr, DadosColuna{.Name = QStringLiteral("x")}, 1);
        col.SetValue(c.de);
        col.SetHasChange(false);
        col.SetValue(c.para);
        EXPECT_EQ(col.HasChange(), c.muda)
            << c.de.toString().toStdString() << " -> " << c.para.toString().toStdString();
        col.SetValue(c.de);
        EXPECT_EQ(col.HasChange(), c.muda) << "a write never clears the flag";
    }
}

TEST(Colunas, TypeConversions) {
    // Type codes given as text map to column types; the empty text gives 1.
    for (const auto& [ado, codigo] : std::initializer_list<std::pair<const char*, qint32>>{{"129", 0},
                                                                                           {"202", 0},
                                                                                           {"201", 3},
                                                                                           {"203", 3},
                                                                                           {"7", 2},
                                                                                           {"135", 2},
                                                                                           {"11", 4},
                                                                                           {"205", 5},
                                                                                           {"3", 1},
                                                                                           {"", 1}})
        EXPECT_EQ(GColumn::GetTypeDb(QLatin1String(ado)), codigo) << ado;
    QString tipo = QStringLiteral("varchar2(30)");
    // The name is passed by reference and loses its "(30)" size suffix. Names match in any case,
    // and an unknown one such as XML gives 0.
    EXPECT_EQ(GDataBase::ConvFieldTypeByTypeName(tipo), TIPO_TEXTO);
    EXPECT_EQ(tipo, QStringLiteral("varchar2"));
    for (const auto& [nome, codigo] : std::initializer_list<std::pair<const char*, qint32>>{
             {"BIGINT", 1}, {"long raw", 5}, {"DATETIME", 2}, {"TEXT", 3}, {"bit", 4}, {"XML", 0}}) {
        QString n = QLatin1String(nome);
        EXPECT_EQ(GDataBase::ConvFieldTypeByTypeName(n), codigo) << nome;
    }
    EXPECT_EQ(GDataBase::ConvIndexTypeByTypeName(QStringLiteral("p")), 1);
    EXPECT_EQ(GDataBase::ConvIndexTypeByTypeName(QStringLiteral("Unique")), 2);
    // Only an upper-case "Y" counts as nullable.
    EXPECT_TRUE(GDataBase::ConvFieldNullable(QStringLiteral("Y")));
    EXPECT_FALSE(GDataBase::ConvFieldNullable(QStringLiteral("y")));
}

} // namespace
