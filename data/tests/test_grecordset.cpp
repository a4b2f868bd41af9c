// GRecordSet on SQLite: query assembly and opening, navigation, values, filter and sort,
// the fetch in steps, and the generated writes.
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "GTable.h"
#include "GuardaTransacao.h"
#include "Numeros.h"
#include "RecordsetFormatador.h"
#include "RecordsetNotificacao.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A recordset fixture on SQLite only, with the client and payable rows that the counts and names
// below depend on.
class RecordsetSQLite : public ::testing::Test {
protected:
    void SetUp() override {
        // These rows are what the later counts rest on: eight clients, and four payables, since
        // one insert brings the payables to 5.
        InsereClientes(b);
        InsereContas(b);
    }
    // Declared first, so that it outlives every recordset of the test.
    BancoDeTeste b{Motor::SQLite};

    // n colours "COR 00000" onwards, enough rows for a fetch in steps.
    void InsereCores(int n) {
        // All n inserts run in one transaction, committed by Confirma, rather than one commit per
        // row.
        GuardaTransacao t(b.Banco());
        for (int i = 0; i < n; ++i)
            b.Sql("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)",
                  {QString("COR %1").arg(i, 5, 10, QChar('0'))});
        t.Confirma();
    }

    // An empty `where` leaves the source unfiltered.
    std::unique_ptr<GRecordSet> Abre(const QString& source, const QString& where = {}) {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(&b.Banco());
        rs->SetSource(source);
        rs->SetWhere(where);
        rs->OpenRecordSet();
        return rs;
    }
};

} // namespace

// SetOrderBy and SetExternalOrderBy store the same normal form. A trailing "-" becomes DESC, a
// bare name with spaces or signs is bracketed, and expressions are left as written.
TEST(RecordsetConsulta, OrdemNormalizadaAoGuardar) {
    const std::pair<const char*, const char*> casos[] = {
        {"Nome, Data-", "Nome, Data DESC"},
        {"[Data Emissão] desc", "[Data Emissão] DESC"},
        {"Valor total,  Código ", "[Valor total], Código"},
        {"Cod~lan-", "[Cod~lan] DESC"},
        {"", ""},
        // Only a name is bracketed; an order of expressions is cut at its own commas only.
        {"IIf(Uf = 'SP', 0, 1), 1", "IIf(Uf = 'SP', 0, 1), 1"},
        {"IIf(Cidade = 'RIO, RJ', 0, 1) DESC, 1", "IIf(Cidade = 'RIO, RJ', 0, 1) DESC, 1"},
        {"(SELECT COUNT(*) FROM [Contas a pagar] c WHERE c.x IN (1, 2)) DESC, 1",
         "(SELECT COUNT(*) FROM [Contas a pagar] c WHERE c.x IN (1, 2)) DESC, 1"},
        {"Len(Cidade) - Len(Uf), 1", "Len(Cidade) - Len(Uf), 1"},
        {"Valor - Desconto, [a, b]-, Home-page-", "Valor - Desconto, [a, b] DESC, [Home-page] DESC"},
        {"Tabela X.Campo Y DESC, c.[Nome do cliente]", "[Tabela X].[Campo Y] DESC, c.[Nome do cliente]"},
        {"Cidade NULLS FIRST", "Cidade NULLS FIRST"},
    };
    // One recordset is reused; each Set call replaces the order stored before it.
    GRecordSet rs;
    for (const auto& [entrada, guardada] : casos) {
        rs.SetOrderBy(entrada);
        EXPECT_EQ(rs.OrderBy().toStdString(), guardada) << entrada;
        rs.SetExternalOrderBy(entrada);
        EXPECT_EQ(rs.ExternalOrderBy().toStdString(), guardada) << entrada;
    }
}

// The table a statement's FROM names alone, with or without an alias; anything else as before.
TEST(RecordsetConsulta, NomeDoFromComOuSemApelido) {
    const std::pair<const char*, const char*> casos[] = {
        {"Clientes", "Clientes"},
        {"[Contas a pagar]", "Contas a pagar"},
        {"\"Contas a pagar\"", "Contas a pagar"},
        {"Clientes c", "Clientes"},
        {"[Contas a pagar] AS p", "Contas a pagar"},
        {"\"Clientes\" \"c\"", "Clientes"},
        {"Contas a pagar", "Contas a pagar"},
    };
    // NomeDoFrom drops the brackets or quotes and any alias. A name with spaces and no quotes is
    // kept whole.
    for (const auto& [from, tabela] : casos)
        EXPECT_EQ(NomeDoFrom(QString::fromUtf8(from)).toStdString(), tabela) << from;
}

// ExpressaoSelect gives the select-list expression behind the column at a position in the field
// list. An alias maps back to its expression, and a position past the list gives "".
TEST(RecordsetConsulta, ExpressaoDeCadaCampoDaSelecao) {
    struct Caso {
        const char* sql;
        int campo;
        QStringList campos;
        const char* expressao;
    };
    const Caso casos[] = {
        {"SELECT a, b AS x, Format(c, 'dd/mm') AS d FROM t", 2, {"a", "x", "d"}, "Format(c, 'dd/mm')"},
        {"SELECT a, b AS x FROM t", 1, {"a", "x"}, "b"},
        {"SELECT * FROM t", 1, {"a", "b"}, "b"},
        {"SELECT TOP 5 a FROM t", 0, {"a"}, "a"},
        {"SELECT a, 'de FROM x' AS b\r\nFROM t", 1, {"a", "b"}, "'de FROM x'"},
        // A "*" covers the fields up to the one the next item names.
        {"SELECT T.*, L.[Nome] AS [Nome_L], 'x, y' AS z FROM t",
         1,
         {"Código", "Valor total", "Nome_L", "z"},
         "[Valor total]"},
        {"SELECT T.*, L.[Nome] AS [Nome_L], 'x, y' AS z FROM t",
         2,
         {"Código", "Valor total", "Nome_L", "z"},
         "L.[Nome]"},
        {"SELECT T.*, L.[Nome] AS [Nome_L], 'x, y' AS z FROM t",
         3,
         {"Código", "Valor total", "Nome_L", "z"},
         "'x, y'"},
        {"SELECT a FROM t", 3, {"a"}, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ExpressaoSelect(c.sql, c.campo, c.campos).toStdString(), c.expressao)
            << c.sql << " " << c.campo;
}

// Opening twice must emit Opened once. A schema table name opens on the schema's own GTable.
TEST_F(RecordsetSQLite, TabelaDoEsquemaAbreSemModeloProprioEUmaVezSo) {
    GRecordSet rs;
    QSignalSpy aberto(&rs, &GRecordSet::Opened);
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.OpenRecordSet();
    rs.OpenRecordSet();
    EXPECT_EQ(aberto.count(), 1);
    EXPECT_EQ(rs.Table(), b.Banco().Tables().Item("Clientes"));
    EXPECT_EQ(rs.RecordCount(), 8);
    // After opening, `state` is 1; before any use it is 0, as the lazy recordset below shows.
    EXPECT_EQ(rs.state(), 1);
    EXPECT_TRUE(rs.Editable());

    // Opened by itself on first use.
    GRecordSet preguicoso;
    preguicoso.SetDataBase(&b.Banco());
    preguicoso.SetSource("Clientes");
    preguicoso.SetWhere("[Uf] = 'PR'");
    // The trailing "-" orders by name descending, so "Álvaro Dias" comes first of the two PR
    // clients.
    preguicoso.SetOrderBy("[Nome do cliente]-");
    EXPECT_EQ(preguicoso.state(), 0);
    // RecordCount is the first use here, and it opens the recordset with the where and order set
    // above.
    EXPECT_EQ(preguicoso.RecordCount(), 2);
    EXPECT_EQ(preguicoso.FieldValue("Nome do cliente").toString(), "Álvaro Dias");
}

// An external where and order apply around the source, which is wrapped as a subquery aliased TGR.
TEST_F(RecordsetSQLite, CondicaoExternaEnvolveAOrigem) {
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.SetExternalWhere("[Uf] = 'RN'");
    rs.SetExternalOrderBy("[Código do cliente]-");
    rs.OpenRecordSet();
    // simplified() collapses the spacing of the generated statement so the pattern can match it.
    const QString aberta = rs.RsSource().simplified();
    EXPECT_TRUE(aberta.contains(
        QRegularExpression(R"(^SELECT \* FROM \( SELECT \* FROM "Clientes" \) AS "?TGR"? WHERE )")))
        << aberta.toStdString();
    EXPECT_EQ(Percorre(rs, "Nome do cliente"), QStringList({"joão pereira", "ABD Motores"}));
    EXPECT_EQ(rs.Table(), b.Banco().Tables().Item("Clientes"));
}

// A statement with an alias and an expression opens on a model table of its own, built for this
// query, not on the schema's table.
TEST_F(RecordsetSQLite, ModeloDaConsultaComOrigemDeCadaCampo) {
    auto rs = Abre("SELECT [Nome do cliente] AS N, [Uf], [Cidade] & '/' & [Uf] AS Local FROM Clientes",
                   "[Código do cliente] = '00000002'");
    GTable* t = rs->Table();
    ASSERT_NE(t, b.Banco().Tables().Item("Clientes"));
    QStringList nomes;
    for (const GColumn* c : *&t->Columns())
        nomes << c->Name() + (c->Hidden() ? "(oculta)" : "");
    // The key, missing from the select list, is brought in hidden.
    EXPECT_EQ(nomes, QStringList({"N", "Uf", "Local", "Código do cliente(oculta)"}));
    // Title and Mask come from the schema column that "Uf" is read from.
    EXPECT_EQ(t->Columns().Item("Uf")->Title(), "UF");
    EXPECT_EQ(t->Columns().Item("Uf")->Mask(), "!!");
    EXPECT_EQ(rs->FieldValue("Local").toString(), "Curitiba/PR");

    // An aliased column is written to its base column; the expression is not written.
    rs->Edit();
    rs->SetFieldValue("N", "Álvaro D.");
    // "Local" is an expression with no base column, so this value is dropped when writing.
    rs->SetFieldValue("Local", "x");
    rs->Update();
    EXPECT_EQ(
        b.Coluna("SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000002'"),
        QStringList({"Álvaro D."}));
    EXPECT_EQ(rs->FieldValue("N").toString(), "Álvaro D.");
}

// A statement whose rows are not its table's rows one for one takes no key columns and shows
// its rows read-only; one whose rows are gets the key it lacks, hidden, and writes. One with a
// row limit is read as written: a column added could move the engine to other rows.
TEST_F(RecordsetSQLite, SoLinhasDaTabelaRecebemAChaveEGravam) {
    // Each statement: whether its rows are the table's own one for one, how many rows it opens
    // with, and whether the key comes in hidden.
    struct Caso {
        const char* sql;
        bool daTabela;
        int linhas;
        bool chaveOculta;
    };
    const Caso casos[] = {
        {"SELECT Uf FROM Clientes", true, 8, true},
        {"SELECT TOP 3 [Nome do cliente] FROM Clientes ORDER BY Uf", true, 3, false},
        {"SELECT [Nome do cliente] FROM Clientes LIMIT 2 OFFSET 1", true, 2, false},
        {"SELECT Uf, (SELECT COUNT(*) FROM [Contas a pagar]) AS n FROM Clientes", true, 8, true},
        {"SELECT Uf, 'UNION' AS [DISTINCT x] FROM Clientes WHERE Cidade <> 'EXCEPT'", true, 8, true},
        {"SELECT Uf, COUNT(*) OVER (PARTITION BY Uf) AS n FROM Clientes", true, 8, true},
        {"SELECT c.Uf, Cidade FROM Clientes c", true, 8, true},
        {"SELECT Uf FROM Clientes AS c", true, 8, true},
        {"SELECT Uf, Max(Cidade, Uf) AS m, min(Uf, 'Z', Cidade) AS n FROM Clientes", true, 8, true},
        {"SELECT DISTINCT Uf AS r FROM Clientes", false, 4, false},
        {"SELECT distinct Uf FROM Clientes ORDER BY Uf", false, 4, false},
        {"SELECT Uf FROM Clientes WHERE Uf = 'SP' UNION SELECT Uf FROM Clientes WHERE Uf = 'PR'", false, 2,
         false},
        {"SELECT Uf FROM Clientes UNION ALL SELECT Uf FROM Clientes", false, 16, false},
        {"SELECT Uf FROM Clientes c INTERSECT SELECT Uf FROM Clientes WHERE Uf = 'RN'", false, 1, false},
        {"SELECT Uf FROM Clientes EXCEPT SELECT Uf FROM Clientes WHERE Uf <> 'RN'", false, 1, false},
        {"SELECT Count (*) AS n, Max(Cidade) AS m FROM Clientes", false, 1, false},
        {"SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf", false, 4, false},
        {"SELECT Uf FROM Clientes GROUP BY Uf HAVING COUNT(*) > 1", false, 4, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        // LinhasDaTabela decides by reading the statement alone; the opened recordset must agree,
        // editable exactly when that gives true.
        EXPECT_EQ(LinhasDaTabela(QString::fromUtf8(c.sql)), c.daTabela);
        auto rs = Abre(QString::fromUtf8(c.sql));
        EXPECT_EQ(rs->RecordCount(), c.linhas);
        EXPECT_EQ(rs->Editable(), c.daTabela);
        QStringList ocultas;
        // The only hidden column allowed is the table's key, and only for statements that write.
        for (const GColumn* col : rs->Table()->Columns())
            if (col->Hidden()) ocultas << col->Name();
        EXPECT_EQ(ocultas, c.chaveOculta ? QStringList{QStringLiteral("Código do cliente")} : QStringList());
    }
}

TEST_F(RecordsetSQLite, MarcadoresNoInicioNoFimEEmRecordsetVazio) {
    // An empty recordset is at both ends at once, with bookmark -2. SetBookMark with any of the
    // values tried leaves it at -2.
    auto vazio = Abre("Clientes", "[Uf] = 'XX'");
    EXPECT_TRUE(vazio->Bof());
    EXPECT_TRUE(vazio->Eof());
    EXPECT_EQ(vazio->BookMark().toInt(), -2);
    for (int m : {-2, -3, -99}) {
        vazio->SetBookMark(m);
        EXPECT_EQ(vazio->BookMark().toInt(), -2);
    }
    EXPECT_EQ(NumeroDoErro([&] { vazio->Find("[Uf] = 'SP'"); }), 3021);

    // -2 is the bookmark past the last row and -3 the one before the first. Restoring either puts
    // the recordset back at that end.
    auto rs = Abre("Clientes");
    rs->MoveLast();
    rs->MoveNext();
    const QVariant fim = rs->BookMark();
    EXPECT_EQ(fim.toInt(), -2);
    rs->MoveFirst();
    rs->MovePrevious();
    const QVariant inicio = rs->BookMark();
    EXPECT_EQ(inicio.toInt(), -3);
    EXPECT_EQ(NumeroDoErro([&] { rs->MovePrevious(); }), 3021);
    rs->SetBookMark(fim);
    EXPECT_TRUE(rs->Eof());
    rs->SetBookMark(inicio);
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    // An unknown bookmark lands on position 8, the last of the eight clients.
    rs->SetBookMark(-99);
    EXPECT_EQ(rs->AbsolutePosition(), 8);
}

// A Null is read as the empty value of the column's type: 0 as a Short for "Mora/multa", and ""
// for a text. Dates stay Null.
TEST_F(RecordsetSQLite, ValoresNulosLidosComoVazioDoTipo) {
    b.Sql("UPDATE \"Contas a pagar\" SET \"Mora/multa\" = NULL WHERE \"Código conta pagar\" = '00000004'");
    auto contas = Abre("Contas a pagar", "[Código conta pagar] = '00000004'");
    const QVariant mora = contas->FieldValue("Mora/multa");
    EXPECT_EQ(mora.typeId(), QMetaType::Short);
    EXPECT_EQ(mora.toInt(), 0);
    EXPECT_TRUE(EhNulo(contas->FieldValue("Data vencimento")));
    EXPECT_EQ(contas->FieldValue("Valor").toDouble(), 12.5);
    // True in a yes/no column reads as -1.
    EXPECT_EQ(contas->FieldValue("Juros em percentual").toInt(), -1);

    auto rs = Abre("Clientes", "[Código do cliente] = '00000003'");
    EXPECT_EQ(rs->FieldValue("Fone").typeId(), QMetaType::QString);
    EXPECT_EQ(rs->FieldValue("Fone").toString(), "");
    EXPECT_TRUE(EhNulo(rs->FieldValue("Data de nascimento")));
    // A position and the name of the same column read the same value.
    EXPECT_EQ(rs->FieldValue(1), rs->FieldValue("Código do cliente"));
    EXPECT_EQ(rs->FieldValue("1"), rs->FieldValue("Código do cliente"));
    EXPECT_EQ(rs->Field(2).Name(), "Nome do cliente");
    // An unknown field name is refused with 3265.
    EXPECT_EQ(NumeroDoErro([&] { rs->FieldValue("Sobrenome"); }), 3265);
    // Formatted with the mask and type the column dictionary gives.
    struct Formatador : RecordsetFormatador {
        QString FormatField(const QVariant& v, const QString& mascara, qint32 tipo, const QString&) override {
            return mascara + "|" + QString::number(tipo) + "|" + (EhNulo(v) ? "Null" : v.toString());
        }
    } formatador;
    EXPECT_EQ(rs->FormattedFieldValue("Data de nascimento", formatador), "99/99/9999|2|Null");
    EXPECT_EQ(rs->FormattedFieldValue("Uf", formatador), "!!|0|SP");

    // An empty text written to a nullable text column is stored as Null.
    rs->Edit();
    rs->SetFieldValue("Cidade", "");
    rs->Update();
    EXPECT_EQ(b.Coluna("SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000003'"),
              QStringList({"<null>"}));
}

TEST_F(RecordsetSQLite, FiltroOrdemEMarcadoresEstaveis) {
    auto rs = Abre("Clientes");
    // Filter comparisons ignore case: 'joão da silva' finds "JOÃO DA SILVA".
    rs->SetFilter("[Nome do cliente] = 'joão da silva'");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"), QStringList({"00000001"}));
    rs->SetFilter("[Nome do cliente] LIKE 'joão*' OR [Cidade] = 'SÃO PAULO'");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"), QStringList({"00000001", "00000003", "00000008"}));
    // A Requery reads the rows again and keeps the filter.
    b.Sql("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000009', "
          "'JOÃOZINHO')");
    // The new row matches the filter kept from before, so it appears after Requery.
    rs->Requery();
    EXPECT_EQ(Percorre(*rs, "Código do cliente"),
              QStringList({"00000001", "00000003", "00000008", "00000009"}));
    b.Sql("DELETE FROM \"Clientes\" WHERE \"Código do cliente\" = '00000009'");
    rs->Requery();
    rs->SetFilter("");
    // The sort ignores case and puts "Álvaro Dias" among the A's; the empty name comes first.
    rs->SetSort("[Nome do cliente]");
    EXPECT_EQ(Percorre(*rs, "Nome do cliente"),
              QStringList({"", "ABC Peças", "ABD Motores", "Álvaro Dias", "Bruno Lima", "JOÃO DA SILVA",
                           "joão pereira", "maria d'ávila"}));
    // Equal cities fall back to the code descending.
    rs->SetSort("[Cidade], [Código do cliente] DESC");
    EXPECT_EQ(Percorre(*rs, "Código do cliente"),
              QStringList({"00000006", "00000002", "00000008", "00000007", "00000005", "00000004", "00000003",
                           "00000001"}));

    // A bookmark stays with its row whatever the order and the filter.
    rs->Find("[Nome do cliente] = 'BRUNO LIMA'");
    ASSERT_FALSE(rs->NoMatch());
    const QVariant bruno = rs->BookMark();
    rs->SetSort("[Nome do cliente] DESC");
    rs->SetFilter("[Uf] <> 'SP'");
    rs->MoveFirst();
    // The bookmark still finds Bruno's row after both order and filter changed.
    rs->SetBookMark(bruno);
    EXPECT_EQ(rs->FieldValue("Nome do cliente").toString(), "Bruno Lima");
    EXPECT_EQ(rs->LastModified(), bruno);

    // A failed Find leaves the recordset at the end with NoMatch set.
    rs->Find("[Nome do cliente] = 'ninguém'");
    EXPECT_TRUE(rs->Eof());
    EXPECT_TRUE(rs->NoMatch());

    // An index that the table does not have leaves no order.
    rs->SetIndex("NOME DO CLIENTE");
    EXPECT_EQ(rs->Sort(), "[Nome do cliente]");
    rs->SetIndex("Não existe");
    EXPECT_EQ(rs->Sort(), "");
}

TEST_F(RecordsetSQLite, CloneTemPosicaoPropriaSobreAsMesmasLinhas) {
    auto rs = Abre("Clientes");
    rs->SetSort("[Nome do cliente] DESC");
    rs->MoveLast();
    // The clone sees the same eight rows in the same order but starts on the first of them, "maria
    // d'ávila" in the descending order, not on the original's current row.
    auto c = rs->Clone();
    EXPECT_EQ(c->RecordCount(), 8);
    EXPECT_EQ(c->FieldValue("Nome do cliente").toString(), "maria d'ávila");
    c->MoveNext();
    // Moving the clone must not move the original, still at its last row, position 8.
    EXPECT_EQ(rs->AbsolutePosition(), 8);
    // A bookmark taken from the original works on the clone.
    c->SetBookMark(rs->BookMark());
    EXPECT_EQ(c->FieldValue("Código do cliente"), rs->FieldValue("Código do cliente"));
    // A clone writes too, and the row it changes is the one both see.
    c->Edit();
    c->SetFieldValue("Fone", "9999");
    c->Update();
    EXPECT_EQ(rs->FieldValue("Fone").toString(), "9999");
}

TEST_F(RecordsetSQLite, BuscaEmPassosMostraAsPrimeirasLinhasLogo) {
    // 12000 rows, more than the 5000 the first step brings.
    InsereCores(12000);
    GRecordSet rs;
    QSignalSpy progresso(&rs, &GRecordSet::FetchProgress);
    QSignalSpy fim(&rs, &GRecordSet::FetchComplete);
    // While the fetch runs, RecordCount is the count the last step reported.
    QList<qint32> contagens;
    // Records the reported count minus RecordCount at each progress signal. All zeros means
    // RecordCount has already caught up when the signal arrives.
    QObject::connect(&rs, &GRecordSet::FetchProgress, [&](qint32 n) { contagens << n - rs.RecordCount(); });
    rs.SetDataBase(&b.Banco());
    // Cursor type 4 is the one that fetches in steps; while the fetch runs, `state` reads 9.
    rs.SetCursorType(4);
    rs.SetSource("Cor");
    rs.OpenRecordSet();
    EXPECT_FALSE(rs.AsyncComplete());
    EXPECT_EQ(rs.RecordCount(), 5000);
    EXPECT_EQ(rs.state(), 9);
    EXPECT_EQ(rs.FieldValue(1).toString(), "COR 00000");
    // Over the rows fetched so far, and on to the next one.
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), 5001);
    EXPECT_EQ(rs.RecordCount(), 10000);

    // ProcessaAte runs the event loop until the fetch reports completion; the test fails if it
    // never does.
    ASSERT_TRUE(ProcessaAte([&] { return rs.AsyncComplete(); }));
    EXPECT_GE(progresso.count(), 1);
    EXPECT_EQ(progresso.last().at(0).toInt(), 12000);
    EXPECT_EQ(contagens, QList<qint32>(contagens.size(), 0));
    ASSERT_EQ(fim.count(), 1);
    EXPECT_EQ(fim.first().at(0).toInt(), 12000);
    EXPECT_EQ(rs.RecordCount(), 12000);
    // Runs events for a while longer to make sure FetchComplete is not emitted a second time.
    ProcessaAte([] { return false; }, 50);
    EXPECT_EQ(fim.count(), 1);

    // A transaction finishes a fetch still running, before it begins. A form given to the
    // recordset is told in place of the signals.
    struct Form : RecordsetNotificacao {
        void FetchComplete(qint32 n) override { fim << n; }
        QList<qint32> fim;
    } form;
    GRecordSet outro;
    QSignalSpy fimOutro(&outro, &GRecordSet::FetchComplete);
    // With a form set, completion goes to the form's FetchComplete, and the recordset's signal
    // stays silent.
    outro.SetForm(&form);
    outro.SetDataBase(&b.Banco());
    outro.SetCursorType(4);
    outro.SetSource("Cor");
    outro.OpenRecordSet();
    ASSERT_FALSE(outro.AsyncComplete());
    // Beginning a transaction must end the running fetch, with all 12000 rows, before the
    // transaction starts.
    b.Banco().BeginTrans();
    EXPECT_TRUE(outro.AsyncComplete());
    EXPECT_EQ(outro.RecordCount(), 12000);
    b.Banco().RollBackTrans();
    EXPECT_EQ(form.fim, QList<qint32>({12000}));
    EXPECT_EQ(fimOutro.count(), 0);
}

TEST_F(RecordsetSQLite, RelacaoTrazColunasDeBuscaEGravaSoAsDaTabela) {
    b.Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Cor\") VALUES "
          "(?, ?, ?)",
          {"00000001", "ABC1234", "AZUL"});
    b.Sql("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Cor\") VALUES "
          "(?, ?, ?)",
          {"00000002", "XYZ9876", "PRATA"});
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Veiculos do cliente");
    // The relation brings "Nome do cliente" and "Fone" from Clientes, joined on the client code.
    // They appear as the last two columns with "_Clientes" appended, after the table's own ten.
    rs.AddRelation("Clientes", "", "Nome do cliente;Fone", "", "",
                   "[Veiculos do cliente].[Código do cliente] = [Clientes].[Código do cliente]");
    rs.SetOrderBy("[Placa ou chassi]");
    rs.OpenRecordSet();
    QStringList nomes;
    for (const GColumn* c : rs.Table()->Columns())
        nomes << c->Name();
    ASSERT_EQ(nomes.size(), 12);
    EXPECT_EQ(nomes.mid(10), QStringList({"Nome do cliente_Clientes", "Fone_Clientes"}));
    EXPECT_EQ(rs.FieldValue("Nome do cliente_Clientes").toString(), "JOÃO DA SILVA");
    // Columns from the related table cannot be written.
    EXPECT_FALSE(rs.Table()->Columns().Item("Fone_Clientes")->UpdatableColumn());

    // One changed text column: a SET of that column alone, the row found by its key and the
    // value the column was read with.
    rs.Edit();
    // The apostrophe in the new value goes bound, so it needs no quoting in the statement.
    rs.SetFieldValue("Cor", "D'Ávila");
    rs.SetFieldValue("Fone_Clientes", "0000");
    rs.Update();
    EXPECT_EQ(rs.UltimoComando(),
              "UPDATE \"Veiculos do cliente\" SET \"Cor\" = ? WHERE \"Código do cliente\" = ? AND "
              "\"Placa ou chassi\" = ? AND \"Cor\" = ?");
    // The WHERE binds the key columns and the old "Cor" ("AZUL"), so the write fails if another
    // writer has changed that column. "Fone_Clientes" is absent, and Clientes keeps its "1111".
    EXPECT_EQ(rs.UltimosValores(), QVariantList({"D'Ávila", "00000001", "ABC1234", "AZUL"}));
    EXPECT_EQ(rs.Status(), 1);
    EXPECT_EQ(rs.FieldValue("Placa ou chassi").toString(), "ABC1234");
    EXPECT_EQ(rs.FieldValue("Cor").toString(), "D'Ávila");
    EXPECT_EQ(b.Coluna("SELECT \"Fone\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000001'"),
              QStringList({"1111"}));

    // No change: nothing written.
    rs.Edit();
    rs.Update();
    EXPECT_EQ(rs.Status(), 1);
    EXPECT_TRUE(rs.UltimoComando().isEmpty());

    // A new row with two changed columns: both lists in the model's column order.
    rs.AddNew();
    rs.SetFieldValue("Placa ou chassi", "NEW0001");
    rs.SetFieldValue("Código do cliente", "00000004");
    rs.Update();
    EXPECT_EQ(rs.UltimoComando(), "INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou "
                                  "chassi\") VALUES (?, ?)");
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.FieldValue("Placa ou chassi").toString(), "NEW0001");
    // The related column is filled for the new row from client 00000004.
    EXPECT_EQ(rs.FieldValue("Nome do cliente_Clientes").toString(), "Bruno Lima");

    // The row deleted meanwhile elsewhere: the write reports it instead of doing nothing.
    b.Sql("DELETE FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" = 'NEW0001'");
    rs.Edit();
    rs.SetFieldValue("Cor", "VERDE");
    EXPECT_EQ(NumeroDoErro([&] { rs.Update(); }), -2147217864);
    EXPECT_EQ(rs.Status(), 3);
    rs.CancelUpdate();
    EXPECT_EQ(NumeroDoErro([&] { rs.Delete(); }), -2147217885);
}

TEST_F(RecordsetSQLite, ValoresGravadosPorTipo) {
    auto rs = Abre("Contas a pagar");
    rs->AddNew();
    rs->SetFieldValue("Código conta pagar", "00000010");
    // A decimal comma is accepted: "1234,5" is stored as 1234.5.
    rs->SetFieldValue("Valor", "1234,5");
    // True is stored as -1.
    rs->SetFieldValue("Juros em percentual", true);
    rs->SetFieldValue("Data vencimento", "31/01/2013");
    // A time alone is stored on the date 1899-12-30, and a date alone at midnight, as the
    // concatenated text shows.
    rs->SetFieldValue("Data do cheque", "14:30");
    rs->Update();
    EXPECT_EQ(
        b.Coluna("SELECT \"Valor\" || '|' || \"Juros em percentual\" || '|' || \"Data vencimento\" || '|' || "
                 "\"Data do cheque\" FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = '00000010'"),
        QStringList({"1234.5|-1|2013-01-31 00:00:00|1899-12-30 14:30:00"}));
    EXPECT_EQ(rs->FieldValue("Valor").toDouble(), 1234.5);
    EXPECT_EQ(rs->FieldValue("Juros em percentual").toInt(), -1);
    // Four payables from SetUp plus this one.
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST_F(RecordsetSQLite, DinheiroGravadoArredondadoADezMilesimos) {
    // The where shows one payable, yet AddNew still adds the new one to what the recordset holds.
    auto rs = Abre("Contas a pagar", "[Código conta pagar] = '00000002'");
    rs->AddNew();
    rs->SetFieldValue("Código conta pagar", "00000020");
    // The half at the fifth place rounds away from zero: "1,00005" becomes 1.0001 and -0.00005
    // becomes -0.0001.
    rs->SetFieldValue("Valor", "1,00005");
    rs->SetFieldValue("Juros", -0.00005);
    rs->Update();
    EXPECT_EQ(
        b.Coluna(
            "SELECT \"Valor\" || '|' || \"Juros\" FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = "
            "'00000020'"),
        QStringList({"1.0001|-0.0001"}));

    // Edits inside a transaction keep the row in memory as written, without reading it again.
    struct Caso {
        QVariant valor;
        const char* gravado;
        double lido;
    } casos[] = {{-12.34565, "-12.3457", -12.3457}, {"0,12344", "0.1234", 0.1234}, {2.5, "2.5", 2.5}};
    // The edits run inside an open transaction, committed by Confirma at the end.
    GuardaTransacao t(b.Banco());
    rs->MoveFirst();
    for (const Caso& c : casos) {
        rs->Edit();
        rs->SetFieldValue("Valor", c.valor);
        rs->Update();
        EXPECT_EQ(rs->FieldValue("Valor").toDouble(), c.lido) << c.gravado;
        EXPECT_EQ(
            b.Coluna("SELECT \"Valor\" FROM \"Contas a pagar\" WHERE \"Código conta pagar\" = '00000002'"),
            QStringList({c.gravado}));
    }
    t.Confirma();
}

TEST_F(RecordsetSQLite, BancoAbreRecordsetComAsConfiguracoesEAsClausulas) {
    const QString lista = "[Código do cliente], [Nome do cliente]";
    // The arguments by position: cursor type 3, lock type 1, the field list, top 1, the where and
    // the order, with -1 for those not given.
    auto rs = b.Banco().OpenRecordSet("SELECT * FROM Clientes", 3, -1, 1, -1, lista, 1, "[Uf] = 'SP'",
                                      "[Código do cliente] DESC");
    EXPECT_EQ(rs->DataBase(), &b.Banco());
    EXPECT_EQ(rs->CursorType(), 3);
    EXPECT_EQ(rs->LockType(), 1);
    EXPECT_EQ(rs->Top(), 1);
    EXPECT_EQ(rs->Where(), "[Uf] = 'SP'");
    // The statement opened is exactly what TrataSQL builds from the same arguments.
    EXPECT_EQ(rs->RsSource(), b.Banco().TrataSQL("SELECT * FROM Clientes", lista, 1, "[Uf] = 'SP'",
                                                 "[Código do cliente] DESC"));
    EXPECT_EQ(rs->Source(), rs->RsSource());
    // The field list narrows the columns to two.
    EXPECT_EQ(rs->Table()->Columns().Count(), 2);
    EXPECT_EQ(Percorre(*rs, "Código do cliente"), QStringList({"00000003"}));
    EXPECT_FALSE(rs->Editable()) << "LockType 1 reads only";

    // A native statement is opened as it stands, in the engine's own SQL.
    const QString nativa =
        "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Uf\" = 'RN' ORDER BY 1 LIMIT 1";
    // The last argument, true, marks the statement as native, so no translation is applied.
    auto n = b.Banco().OpenRecordSet(nativa, -1, -1, -1, -1, {}, -1, {}, {}, true);
    EXPECT_EQ(n->RsSource(), nativa);
    EXPECT_EQ(Percorre(*n, 1), QStringList({"ABD Motores"}));
    // A top of 40000 is refused with error 6.
    EXPECT_EQ(NumeroDoErro([&] { b.Banco().OpenRecordSet("Clientes", -1, -1, -1, -1, {}, 40000); }), 6);
}

// The database position argument picks which of the connection's databases a recordset opens on.
TEST(RecordsetConexao, AbreNoBancoDaPosicaoDada) {
    CasaTemporaria casa;
    // Sets the SQL words in the context before the structure is used, since this test builds its
    // connection without the fixture.
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    UsaEstrutura(casa.Dir());
    GConnection conexao;
    GDataBase* dados = BancoSQLite(conexao, casa.Dir());
    GDataBase* auxiliar = BancoSQLite(conexao, casa.Dir(), "AUXILIAR.db", "AUXILIAR");
    dados->OpenConnection(true);
    auxiliar->OpenConnection(true);
    for (const char* texto : {"a", "b"})
        auxiliar->Execute("INSERT INTO \"Notas\" (\"Texto\") VALUES (?)", {texto}, true);
    // 1 as an int, a text or a double all pick the first database.
    for (const QVariant& banco : {QVariant(1), QVariant("1"), QVariant(1.0)})
        EXPECT_EQ(conexao.OpenRecordSet("Clientes", -1, -1, -1, -1, banco)->DataBase(), dados)
            << banco.toString().toStdString();
    auto rs = conexao.OpenRecordSet("Notas", -1, -1, -1, -1, 2, {}, -1, "[Texto] = 'b'");
    EXPECT_EQ(rs->DataBase(), auxiliar);
    EXPECT_EQ(rs->RecordCount(), 1);
    // The database given by name, "AUXILIAR", is refused with 91.
    EXPECT_EQ(NumeroDoErro([&] { conexao.OpenRecordSet("Notas", -1, -1, -1, -1, "AUXILIAR"); }), 91);
}

TEST_F(RecordsetSQLite, FechamentoDoBancoTrazAsLinhasQueFaltavamESoltaAConexao) {
    InsereCores(12000);
    // Sorted by description, cursor type 4, so the fetch still has 7000 rows to bring when the
    // connection closes.
    auto rs = b.Banco().OpenRecordSet("SELECT * FROM Cor ORDER BY [Descrição da cor]", 4);
    QSignalSpy fim(rs.get(), &GRecordSet::FetchComplete);
    ASSERT_FALSE(rs->AsyncComplete());
    ASSERT_EQ(rs->RecordCount(), 5000);

    // Static because a lambda converts to a QtMessageHandler function pointer only when it
    // captures nothing, so it must reach the list without a capture.
    static QStringList avisos;
    avisos.clear();
    const QtMessageHandler anterior =
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
            if (tipo == QtWarningMsg) avisos << texto;
        });
    // Closing the database must first bring the rows still missing and let go of the connection
    // without any Qt warning.
    b.Banco().CloseConnection();
    // Puts the previous handler back so later tests log as usual.
    qInstallMessageHandler(anterior);
    EXPECT_EQ(avisos, QStringList()) << "the connection was still held";

    EXPECT_TRUE(rs->AsyncComplete());
    EXPECT_EQ(rs->state(), 1);
    EXPECT_EQ(rs->RecordCount(), 12000);
    EXPECT_FALSE(rs->ErroBusca().has_value());
    rs->MoveLast();
    EXPECT_EQ(rs->FieldValue(1).toString(), "COR 11999");
    // Events after the close must not bring a second FetchComplete.
    ProcessaAte([] { return false; }, 50);
    EXPECT_EQ(fim.count(), 1);
}

TEST_F(RecordsetSQLite, SegundoEscritorDeUmaLinhaAlteradaNaoSobrescreve) {
    // A second connection, so the two recordsets read the row on their own and write
    // independently.
    GDataBase& outro = b.OutraConexao();
    auto a = Abre("Clientes", "[Código do cliente] = '00000002'");
    GRecordSet rb;
    rb.SetDataBase(&outro);
    rb.SetSource("Clientes");
    rb.SetWhere("[Código do cliente] = '00000002'");
    rb.OpenRecordSet();

    a->Edit();
    rb.Edit();
    a->SetFieldValue("Nome do cliente", "Álvaro A");
    // The first writer changes the name, so the second writer's WHERE, holding the name it read,
    // finds no row.
    a->Update();
    rb.SetFieldValue("Nome do cliente", "Álvaro B");
    EXPECT_EQ(NumeroDoErro([&] { rb.Update(); }), -2147217864);
    EXPECT_EQ(
        b.Coluna("SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000002'"),
        QStringList({"Álvaro A"}));

    // Another column changed by the second writer goes through and keeps the first one's.
    rb.CancelUpdate();
    rb.Edit();
    rb.SetFieldValue("Fone", "3333");
    rb.Update();
    EXPECT_EQ(
        b.Coluna(
            "SELECT \"Nome do cliente\" || '|' || \"Fone\" FROM \"Clientes\" WHERE \"Código do cliente\" = "
            "'00000002'"),
        QStringList({"Álvaro A|3333"}));
}

TEST_F(RecordsetSQLite, ExclusaoEEdicaoDentroDeUmaTransacao) {
    auto rs = Abre("Clientes");
    rs->SetSort("[Código do cliente]");
    // Move(2) from the first row lands on the third client, "00000003".
    rs->Move(2);
    const QVariant terceiro = rs->BookMark();
    QStringList eventos;
    // Each pair holds a signal and its name; the slot appends the name, so the order of the
    // emitted signals can be checked.
    for (auto [sinal, nome] : {std::pair{&GRecordSet::BeforeBeginTrans, "BeforeBeginTrans"},
                               std::pair{&GRecordSet::AfterBeginTrans, "AfterBeginTrans"},
                               std::pair{&GRecordSet::BeforeRollBackTrans, "BeforeRollBackTrans"},
                               std::pair{&GRecordSet::AfterRollBackTrans, "AfterRollBackTrans"},
                               std::pair{&GRecordSet::BeforeCommitTrans, "BeforeCommitTrans"},
                               std::pair{&GRecordSet::AfterCommitTrans, "AfterCommitTrans"}})
        QObject::connect(rs.get(), sinal, [&eventos, nome = QString(nome)] { eventos << nome; });
    b.Banco().BeginTrans();
    EXPECT_TRUE(b.Banco().vgInTransaction);
    rs->Delete();
    // The deleted row stays current until the next move, which goes to its neighbour.
    EXPECT_EQ(NumeroDoErro([&] { rs->FieldValue(1); }), -2147217885);
    rs->MoveNext();
    // The deleted row's neighbour in code order is "00000004".
    EXPECT_EQ(rs->FieldValue(1).toString(), "00000004");
    rs->Edit();
    rs->SetFieldValue("Fone", "4000");
    rs->Update();
    rs->MoveLast();
    // The rollback must undo the delete and the edit in the database, and return the recordset to
    // the row being edited, "00000004".
    b.Banco().RollBackTrans();
    EXPECT_FALSE(b.Banco().vgInTransaction);
    // Back on the row that was being edited when the transaction began to fail.
    EXPECT_EQ(rs->FieldValue(1).toString(), "00000004");
    EXPECT_EQ(b.Coluna("SELECT count(*) FROM \"Clientes\""), QStringList({"8"}));
    // "4444" is the phone this client had before the rolled-back edit.
    EXPECT_EQ(b.Coluna("SELECT \"Fone\" FROM \"Clientes\" WHERE \"Código do cliente\" = '00000004'"),
              QStringList({"4444"}));
    EXPECT_NE(terceiro, rs->BookMark());
    // Only the begin and rollback signals fire, each with its Before before its After.
    EXPECT_EQ(eventos, QStringList({"BeforeBeginTrans", "AfterBeginTrans", "BeforeRollBackTrans",
                                    "AfterRollBackTrans"}));
}

TEST(RecordsetSemChave, ExclusaoDeDuasLinhasIguaisNaoExcluiNenhuma) {
    // Built with kEstruturaSemChave, where a row can only be found by all of its values.
    BancoDeTeste b(Motor::SQLite, kEstruturaSemChave);
    for (int i = 0; i < 2; ++i)
        b.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('igual', 1)");
    b.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('outra', 2)");
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Anotações");
    rs.SetOrderBy("[Valor]");
    rs.OpenRecordSet();

    // In Valor order the first row is one of the two equal rows. Its values find two rows, so the
    // delete is refused with 3600 and removes neither.
    EXPECT_EQ(NumeroDoErro([&] { rs.Delete(); }), 3600);
    EXPECT_EQ(b.Coluna("SELECT count(*) FROM \"Anotações\""), QStringList({"3"}));
    // Inside a transaction too: only the statement is undone, the transaction goes on.
    {
        // Inside the open transaction, only the refused statements are undone. The new row stays
        // and is committed by Confirma.
        GuardaTransacao t(b.Banco());
        b.Sql("INSERT INTO \"Anotações\" (\"Texto\", \"Valor\") VALUES ('nova', 3)");
        EXPECT_EQ(NumeroDoErro([&] { rs.Delete(); }), 3600);
        rs.Edit();
        rs.SetFieldValue("Valor", 5);
        EXPECT_EQ(NumeroDoErro([&] { rs.Update(); }), 3600);
        rs.CancelUpdate();
        t.Confirma();
    }
    EXPECT_EQ(b.Coluna("SELECT \"Texto\" || \"Valor\" FROM \"Anotações\" ORDER BY \"Valor\""),
              QStringList({"igual1", "igual1", "outra2", "nova3"}));
    // A row told apart by its values goes alone.
    rs.Requery();
    // In Valor order the last row is 'nova3'. Its values find that row alone, so it is deleted.
    rs.MoveLast();
    rs.Delete();
    EXPECT_EQ(b.Coluna("SELECT \"Texto\" || \"Valor\" FROM \"Anotações\" ORDER BY \"Valor\""),
              QStringList({"igual1", "igual1", "outra2"}));
}

TEST(RecordsetSemChave, ChaveComValorNuloComparadaComIsNull) {
    BancoDeTeste b(Motor::SQLite, kEstruturaSemChave);
    b.Sql("INSERT INTO \"Placas\" (\"Série\", \"Sufixo\", \"Dono\") VALUES ('ABC', NULL, 'nulo')");
    b.Sql("INSERT INTO \"Placas\" (\"Série\", \"Sufixo\", \"Dono\") VALUES ('ABC', '', 'vazio')");
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Placas");
    rs.OpenRecordSet();
    // An equality with NULL in Find is taken as a Null match, finding the 'nulo' row rather than
    // the empty-text one.
    rs.Find("[Sufixo] = NULL");
    ASSERT_FALSE(rs.NoMatch());
    rs.Edit();
    rs.SetFieldValue("Dono", "trocado");
    // Only the Null-suffix row changes: its "Sufixo" is matched by IS NULL, which the empty text
    // does not meet.
    rs.Update();
    EXPECT_EQ(b.Coluna("SELECT \"Dono\" FROM \"Placas\" ORDER BY \"Dono\""),
              QStringList({"trocado", "vazio"}));
    // The delete finds the row the same way and leaves 'vazio'.
    rs.Delete();
    EXPECT_EQ(b.Coluna("SELECT \"Dono\" FROM \"Placas\""), QStringList({"vazio"}));

    // An empty text written to a column that takes no Null stays an empty text.
    rs.MoveFirst();
    rs.Edit();
    rs.SetFieldValue("Série", "");
    rs.Update();
    // IS NULL reads 0, so "Série" holds an empty text rather than Null.
    EXPECT_EQ(b.Coluna("SELECT \"Série\" IS NULL FROM \"Placas\""), QStringList({"0"}));
}
