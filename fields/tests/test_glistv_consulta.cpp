// What the grid asks of its query: the filter bar's conditions, the sort by columns, the top
// box, the aggregate bars and the incremental search, each checked against the rows a real
// SQLite table gives.
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "GListVAgregados.h"
#include "GListVEdicao.h"
#include "GListVFiltro.h"
#include "test_glistv_base.h"

using namespace zorv;

namespace {

const QString kItens = QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001'");

class Consulta : public ::testing::Test, public teste::BaseGrade {
protected:
    void SetUp() override {
        PreencheItens();
        grade->Lista()->Define(PropGrade::ShowFilterBar, true);
        grade->OpenRecordSet(kItens, 1);
    }
    // Types into a column's filter box and presses Enter, as a user does.
    void Filtra(const char* coluna, const QString& texto) {
        // ASSERT_NE here returns only from this helper, so when a column has no filter box the
        // calling test goes on and its later checks fail.
        QLineEdit* caixa = grade->Lista()->CaixaFiltro(Col(coluna));
        ASSERT_NE(caixa, nullptr);
        caixa->setFocus();
        // Selecting all and pressing Delete clears what an earlier call typed, so each call
        // replaces that column's condition instead of appending to it. An empty text therefore
        // clears the column's filter, as the tests below do.
        caixa->selectAll();
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    }
};

// Cases traced from their outcomes. Text gets Like with a trailing * and doubled apostrophes.
// Anything after a run of non-breaking spaces is dropped ("12" then spaces then "PEÇA" gives
// '12*'). A number in the program's format, "1.234,5", becomes = 1234.5, but with * it becomes
// Like. A date compares its formatted day and a time its hh:mm:ss. Empty text gives an empty
// condition.
TEST(CondicaoFiltro, CadaTipoDeColunaEscreveSuaCondicao) {
    teste::CasaTemporaria casa;
    struct Caso {
        CondicaoFiltro c;
        QString esperado;
    } casos[] = {
        {{QStringLiteral("Nome"), TIPO_TEXTO, false, false, QStringLiteral("D'ÁVILA"), {}, {}},
         QStringLiteral("Nome Like 'D''ÁVILA*'")},
        {{QStringLiteral("Nome"), TIPO_TEXTO, false, false, QStringLiteral("12") + QString(3, QChar(0xA0)) + QStringLiteral("PEÇA"), {}, {}},
         QStringLiteral("Nome Like '12*'")},
        {{QStringLiteral("Valor"), TIPO_NUMERICO, false, false, QStringLiteral("1.234,5"), {}, {}},
         QStringLiteral("Valor = 1234.5")},
        {{QStringLiteral("Valor"), TIPO_NUMERICO, false, false, QStringLiteral("12*"), {}, {}},
         QStringLiteral("Valor Like '12*'")},
        {{QStringLiteral("Grupo"), TIPO_NUMERICO, true, false, QStringLiteral("7 - PEÇAS"), 7, {}},
         QStringLiteral("Grupo Like '7'")},
        {{QStringLiteral("Grupo"), TIPO_NUMERICO, true, false, QStringLiteral("7"), 0, {}},
         QStringLiteral("Grupo Like '7*'")},
        {{QStringLiteral("[Cor_Cor]"), TIPO_NUMERICO, false, true, QStringLiteral("3,5") + QString(3, QChar(0xA0)) + QStringLiteral("AZUL"), {}, {}},
         QStringLiteral("[Cor_Cor] Like '3.5*'")},
        {{QStringLiteral("Marca"), TIPO_TEXTO, true, false, QStringLiteral("FIAT"), QStringLiteral("O'NEIL"), {}},
         QStringLiteral("Marca Like 'O''NEIL*'")},
        {{QStringLiteral("Ativo"), TIPO_LOGICO, false, false, QStringLiteral("-1"), true, {}}, QStringLiteral("Ativo <> 0")},
        {{QStringLiteral("Ativo"), TIPO_LOGICO, false, false, QStringLiteral("0"), false, {}}, QStringLiteral("Ativo = 0")},
        {{QStringLiteral("[Data entrada]"), TIPO_DATA, false, false, QStringLiteral("05/03/2024"), {}, QStringLiteral("99/99/9999")},
         QStringLiteral("Format([Data entrada], 'yyyy-mm-dd') = '2024-03-05'")},
        {{QStringLiteral("Hora"), TIPO_DATA, false, false, QStringLiteral("14:30"), {}, QStringLiteral("99:99")},
         QStringLiteral("Format(Hora, 'hh:mm:ss') = '14:30:00'")},
        {{QStringLiteral("Nome"), TIPO_TEXTO, false, false, QString(), {}, {}}, QString()},
    };
    // The expected text is streamed so that a failing case names itself.
    for (const Caso& c : casos) EXPECT_EQ(GListVFiltro::Condicao(c.c), c.esperado) << c.esperado.toStdString();

    // A number column never takes anything but digits, separators, sign and "*".
    for (const QString& texto : {QStringLiteral("1' OR '1'='1"), QStringLiteral("12*' --")}) {
        // Text holding quotes, OR or a comment dash in a number column throws GErro rather than
        // reaching the condition.
        CondicaoFiltro c{QStringLiteral("Valor"), TIPO_NUMERICO, false, false, texto, {}, {}};
        EXPECT_THROW(GListVFiltro::Condicao(c), GErro) << texto.toStdString();
    }
}

TEST_F(Consulta, ABarraDeFiltroRestringeAsLinhas) {
    // Lowercase "pas" becomes 'PAS*' in the recordset's ExternalWhere: upper-cased, with a
    // trailing *, and kept apart from kItens' own WHERE.
    Filtra("Descrição", QStringLiteral("pas"));
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{"PASTILHA DE FREIO"});
    EXPECT_EQ(grade->Dados().Rs()->ExternalWhere(), QString::fromUtf8("Descrição Like 'PAS*'"));

    // No rows and no error: the apostrophe is doubled in the condition, so the statement stays
    // valid.
    Filtra("Descrição", QStringLiteral("d'a"));
    EXPECT_EQ(grade->ListCount(), 0) << "an apostrophe is part of the value";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    // The description filter is cleared first so only the value filter acts. "32,9" is read with
    // the program's decimal comma and matches 32.9.
    Filtra("Descrição", QString());
    Filtra("Valor unitário", QStringLiteral("32,9"));
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{QString::fromUtf8("ÓLEO 5W30")});

    Filtra("Valor unitário", QString());
    // Seq 3 gets a time of 14:30. The digits "05032024" still match it because the condition
    // compares only the formatted day, so the time never counts.
    Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Data entrada\" = '2024-03-05 14:30:00' WHERE \"Seq\" = 3"));
    Filtra("Data entrada", QStringLiteral("05032024"));
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{"FILTRO DE AR"}) << "a date compares its day";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();

    Filtra("Data entrada", QString());
    // ClearFilterBar empties the boxes, but the rows come back only when ApplyFilterAndOrder
    // queries again, giving all four.
    grade->ClearFilterBar();
    grade->ApplyFilterAndOrder();
    EXPECT_EQ(grade->ListCount(), 4);
}

// _ and % are LIKE wildcards in SQL. Here "a_b" must match A_B but not AXB, and "50%" must match
// 50% OFF but not 500 OFF.
TEST_F(Consulta, ABarraDeFiltroTomaSublinhadoEPercentualComoTexto) {
    const char* descricoes[] = {"A_B", "AXB", "50% OFF", "500 OFF"};
    for (int seq = 1; seq <= 4; ++seq)
        Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Descrição\" = ? WHERE \"Seq\" = ?"),
                {QString::fromUtf8(descricoes[seq - 1]), seq});
    // The descriptions were changed behind the grid, so it reads them again before filtering.
    grade->ApplyFilterAndOrder();
    Filtra("Descrição", QStringLiteral("a_b"));
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{"A_B"});
    Filtra("Descrição", QStringLiteral("50%"));
    EXPECT_EQ(Textos(Col("Descrição")), QStringList{"50% OFF"});
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
}

TEST_F(Consulta, OrdenarPorColunasAlternaEGuardaAPrecedencia) {
    const int desc = Col("Descrição");
    // Called twice with 99, the column goes ascending and then descending (OrderDirection -1).
    grade->DefineOrderColumn(desc, 99);
    EXPECT_EQ(Textos(desc), (QStringList{"FILTRO DE AR", QString::fromUtf8("MÃO DE OBRA"), QString::fromUtf8("ÓLEO 5W30"),
                                         "PASTILHA DE FREIO"}));
    grade->DefineOrderColumn(desc, 99);
    EXPECT_EQ(Textos(desc).first(), QStringLiteral("PASTILHA DE FREIO")) << "descending";
    EXPECT_EQ(grade->EstadoColuna(desc).OrderDirection, -1);

    // A second key; removing the first keeps the second in the ORDER BY.
    grade->DefineOrderColumn(Col("Quantidade"), 1);
    EXPECT_EQ(grade->EstadoColuna(Col("Quantidade")).OrderPrecedence, 2);
    // Passing 0 removes Descrição from the sort, so ExternalOrderBy keeps only Quantidade. The
    // last of the four rows then holds the largest quantity, 4,000.
    grade->DefineOrderColumn(desc, 0);
    EXPECT_EQ(grade->Dados().Rs()->ExternalOrderBy(), QStringLiteral("Quantidade"));
    EXPECT_EQ(grade->TextoCelula(3, Col("Quantidade")), QStringLiteral("4,000"));

    // A filter applied with no column sorted keeps the order the form gave.
    grade->DefineOrderColumn(Col("Quantidade"), 0);
    // An order set straight on the recordset, with no column sorted, must survive the filter:
    // applying the filter leaves ExternalOrderBy as it was.
    grade->Dados().Rs()->SetExternalOrderBy(QStringLiteral("[Valor unitário] DESC"));
    Filtra("Descrição", QStringLiteral("o"));
    EXPECT_EQ(grade->Dados().Rs()->ExternalOrderBy(), QStringLiteral("[Valor unitário] DESC"));
}

TEST_F(Consulta, OTopoDaInstrucaoAparecerNaCaixaEAOutraLimitaPorFora) {
    grade->Lista()->Define(PropGrade::ShowTopField, true);
    // This statement has no WHERE, so its TOP 3 picks from every order's items.
    grade->OpenRecordSet(QStringLiteral("SELECT TOP 3 * FROM [Itens da os] ORDER BY [Seq], [Código da os]"), 1);
    QLineEdit* top = grade->Lista()->CaixaTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text(), QStringLiteral("3"));
    EXPECT_EQ(grade->InitialTop(), 3);
    EXPECT_EQ(grade->ListCount(), 3);
    top->setText(QStringLiteral("2"));
    // The typed 2 goes to ExternalTop, which limits outside the statement, while the statement's
    // own TOP stays 3.
    grade->TopDigitado();
    EXPECT_EQ(grade->ListCount(), 2);
    EXPECT_EQ(grade->Dados().Rs()->Top(), 3) << "the statement keeps its own TOP";
    EXPECT_EQ(grade->Dados().Rs()->ExternalTop(), 2);
}

TEST_F(Consulta, ABarraDeSomaTotalizaPelaConsulta) {
    grade->Lista()->Define(PropGrade::ShowSumBar, true);
    const int subtotal = Col("Subtotal");
    EXPECT_TRUE(grade->ShowSumCol(subtotal)) << "a bar switched on takes every bound column";
    EXPECT_EQ(grade->TextoAgregado(subtotal, 0), QStringLiteral("400,60"));
    // 45.5 + 32.9 + 58 + 120 = 256.4, over 4 rows gives 64.1.
    EXPECT_DOUBLE_EQ(grade->GetColumnAvg(Col("Valor unitário")), (45.5 + 32.9 + 58 + 120) / 4);

    // A change saved in the grid reaches the totals.
    Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Subtotal\" = 1000 WHERE \"Seq\" = 4"));
    // The total moves from 400,60 to 1.280,60, so Seq 4's subtotal was 120,00 before the change
    // (1280.60 - 1000 = 280.60 for the other three rows).
    grade->ApplyFilterAndOrder();
    EXPECT_EQ(grade->TextoAgregado(subtotal, 0), QStringLiteral("1.280,60"));

    // Picked rows are totalled in parentheses.
    grade->Lista()->DefineSelectedRows(QStringLiteral("|0|1|"));
    grade->ComputeLocalTotals(true);
    EXPECT_EQ(grade->TextoAgregado(subtotal, 0), QStringLiteral("1.280,60 (222,60)"));
}

// A statement whose own order picks its rows (a row limit) is totalled over the rows it shows.
TEST_F(Consulta, ABarraDeSomaDeUmLimiteTotalizaAsLinhasMostradas) {
    // Each total covers only the rows the statement's own order and limit pick. The two largest
    // subtotals give 251,60; the second and third give 211,00; with no limit the total is the full
    // 400,60. The bar is switched on after each open and off again before the next case.
    const struct {
        const char* sql;
        const char* soma;
    } casos[] = {
        {"SELECT TOP 2 * FROM [Itens da os] WHERE [Código da os] = '00000001' ORDER BY Subtotal DESC", "251,60"},
        {"SELECT * FROM [Itens da os] ORDER BY Subtotal LIMIT 2", "68,00"},
        {"SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001' ORDER BY Subtotal DESC LIMIT 2 OFFSET 1",
         "211,00"},
        {"SELECT * FROM [Itens da os] WHERE [Código da os] = '00000001' ORDER BY Subtotal DESC", "400,60"},
    };
    for (const auto& c : casos) {
        // SCOPED_TRACE names the statement in any failure inside the loop.
        SCOPED_TRACE(c.sql);
        grade->OpenRecordSet(QString::fromUtf8(c.sql), 1);
        grade->Lista()->Define(PropGrade::ShowSumBar, true);
        EXPECT_EQ(grade->TextoAgregado(Col("Subtotal"), 0), QString::fromLatin1(c.soma))
            << Textos(Col("Subtotal")).join(u' ').toStdString();
        grade->Lista()->Define(PropGrade::ShowSumBar, false);
    }
}

TEST_F(Consulta, AInstrucaoDosTotaisSomaEDepoisMedia) {
    grade->OpenRecordSet(kItens + QStringLiteral(" ORDER BY [Seq]"), 1);
    grade->Lista()->Define(PropGrade::ShowSumBar, true);
    grade->Lista()->Define(PropGrade::ShowAvgBar, true);
    GListVAgregados& a = grade->Agregados();
    // The totals statement for bar 0 holds every SUM first, aliased S_, then every AVG, aliased
    // A_. All of them run over the grid's statement wrapped as a subquery named TE, with its ORDER
    // BY left out. Each SUM multiplies by 1.0 so that the sum is taken as a real number.
    const QString sql = a.SqlAgregado(0);
    const QString somas = QStringLiteral("SELECT SUM(Seq * 1.0) As S_Seq, SUM(Quantidade * 1.0) As S_Quantidade, "
                                         "SUM([Valor unitário] * 1.0) As [S_Valor unitário], SUM(Subtotal * 1.0) As S_Subtotal, ");
    EXPECT_TRUE(sql.startsWith(somas)) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("AVG(Subtotal) As A_Subtotal FROM (")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(") TE")));
    EXPECT_LT(sql.indexOf(QStringLiteral("S_Subtotal")), sql.indexOf(QStringLiteral("A_Seq")));
    EXPECT_FALSE(sql.contains(QStringLiteral("ORDER BY"), Qt::CaseInsensitive));
    EXPECT_FALSE(sql.contains(QStringLiteral("Int~lan"))) << "hidden columns take no part";
}

TEST_F(Consulta, TotaisDeNenhumaLinhaSaoZero) {
    grade->Lista()->Define(PropGrade::ShowSumBar, true);
    grade->Lista()->Define(PropGrade::ShowAvgBar, true);
    grade->OpenRecordSet(QStringLiteral("SELECT * FROM [Itens da os] WHERE [Código da os] = '99999999'"), 1);
    // With no rows, the sum shows 0,00 rather than an empty cell.
    EXPECT_EQ(grade->TextoAgregado(Col("Subtotal"), 0), QStringLiteral("0,00"));

    // An unbound number column is totalled cell by cell; over no rows its average is 0.
    OpcoesColuna o;
    o.vgTitulo = QStringLiteral("Margem");
    o.vgTipo = 1;
    o.vgSize = 5;
    // AddColumn puts the unbound column last, so its index is ColumnCount(). Its average is
    // reckoned cell by cell, and over zero rows it must come out 0 rather than the NaN of 0/0.
    grade->AddColumn(nullptr, nullptr, o);
    const int margem = grade->ColumnCount();
    grade->SetShowAvgCol(margem, true);
    grade->ComputeLocalTotals(false);
    grade->Agregados().ComputeLocalTotals(false);
    EXPECT_EQ(grade->Dados().E(margem).Avg, 0);
    EXPECT_FALSE(std::isnan(grade->Dados().E(margem).Avg));
}

TEST_F(Consulta, OMaiorDasLinhasMarcadasNegativasEOVerdadeiro) {
    // Each quantity becomes -Seq. The picked rows 1 and 2 hold -2 and -3, so their maximum is -2;
    // a maximum that started from 0 would wrongly give 0.
    Executa(QStringLiteral("UPDATE \"Itens da os\" SET \"Quantidade\" = -\"Seq\""));
    grade->ApplyFilterAndOrder();
    const int qtde = Col("Quantidade");
    grade->SetShowMaxCol(qtde, true);
    grade->Lista()->DefineSelectedRows(QStringLiteral("|1|2|"));
    grade->ComputeLocalTotals(true);
    EXPECT_EQ(grade->Dados().E(qtde).SelMax, -2);
}

// SetUp only inserts the four clients, with codes padded to eight digits (00000001 and so on).
// Each test opens its own statement.
class Pesquisa : public ::testing::Test, public teste::BaseGrade {
protected:
    void SetUp() override {
        const char* nomes[] = {"ANA PAULA", "JOÃO DA SILVA", "JOSÉ SOUZA", "MARIA"};
        int n = 1;
        for (const char* nome : nomes)
            Executa(QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
                    {QStringLiteral("%1").arg(n++, 8, 10, QLatin1Char('0')), QString::fromUtf8(nome)});
    }
};

TEST_F(Pesquisa, TextoSemCaixaComAcentos) {
    // As the engines compare text: case ignored, accents kept.
    grade->OpenRecordSet(QStringLiteral("SELECT * FROM Clientes ORDER BY [Nome do cliente]"), 1);
    QString busca = QStringLiteral("joao");
    // busca is passed by reference to SearchItem. "joao" misses JOÃO because accents count, while
    // case does not.
    EXPECT_FALSE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca)) << "accents are kept";
    busca = QStringLiteral("joão");
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca));
    EXPECT_EQ(grade->Row(), 1);
    EXPECT_EQ(grade->TextoCelula(grade->Row(), Col("Nome do cliente")), QString::fromUtf8("JOÃO DA SILVA"));
    EXPECT_EQ(grade->Dados().SearchText, QStringLiteral("joão"));

    // Repeating the text that just matched finds nothing and clears SearchText.
    busca = QStringLiteral("joão");
    EXPECT_FALSE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca)) << "the same text again finds nothing";
    EXPECT_TRUE(grade->Dados().SearchText.isEmpty());

    // "jos" moves on to JOSÉ SOUZA on row 2. "josé s" stays there because that row still matches,
    // and "jose s" fails without the accent.
    busca = QStringLiteral("jos");
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca));
    EXPECT_EQ(grade->Row(), 2);
    busca = QStringLiteral("josé s");
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca));
    EXPECT_EQ(grade->Row(), 2);
    busca = QStringLiteral("jose s");
    EXPECT_FALSE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca));
    busca = QStringLiteral("xyz");
    EXPECT_FALSE(grade->SearchItem(QStringLiteral("Nome do cliente"), busca));
}

TEST_F(Pesquisa, NumerosPeloSeparadorDoPrograma) {
    PreencheItens();
    grade->OpenRecordSet(kItens, 1);
    QString busca = QStringLiteral("12");
    // The number is matched as a prefix of its text, so "12" finds 120 on row 3.
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Valor unitário"), busca)) << "12 widens to 120";
    EXPECT_EQ(grade->Row(), 3);
    busca = QStringLiteral("32,9");
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Valor unitário"), busca));
    EXPECT_EQ(grade->Row(), 1);

    // With "." as the decimal separator the typed number is read the same way.
    ctx().g_sep_decimal = QStringLiteral(".");
    ctx().g_sep_list = QStringLiteral(",");
    // The selection goes back to row 0 so the search starts before row 1 again.
    grade->SelecionaItem(0);
    busca = QStringLiteral("32.9");
    EXPECT_TRUE(grade->SearchItem(QStringLiteral("Valor unitário"), busca));
    EXPECT_EQ(grade->Row(), 1);
    ctx().g_sep_decimal = QStringLiteral(",");
    ctx().g_sep_list = QStringLiteral(".");
}

} // namespace
