// Graphing a grid's selection: the sets, points, legends, labels, titles and values the new
// graph window charts, and the refusals that leave no window and no saved state, on SQLite and
// on PostgreSQL.
#include <gtest/gtest.h>

#include "GraficoTeste.h"
#include "Recursos.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Tests that charting a grid's selection opens a graph window with the expected sets, points,
// values, legends, labels and titles, on both SQLite and PostgreSQL. Each case opens a form on a
// service order, selects columns and rows, calls GrafaSelecao and inspects the chart. Refused
// selections must return no window, show exactly one message box and leave no saved graph section.
// Windows are closed after each case so the next starts with none open.
const QString kDescricao = QStringLiteral("Descrição");
const QString kQuantidade = QStringLiteral("Quantidade");
const QString kSubtotal = QStringLiteral("Subtotal");

// Every test starts from the ten items of order 00000001, whose subtotal is quantity times price
// (PASTILHA gives 2 × 45.5 = 91, LÂMPADA 3 × 7.5 = 22.5).
class Grafa : public GraficoTeste {
protected:
    void SetUp() override {
        GraficoTeste::SetUp();
        // Nothing is inserted once the base fixture has skipped the test.
        if (IsSkipped()) return;
        InsereItens(QStringLiteral("00000001"), {{"PASTILHA", 2, 45.5},
                                                 {"ÓLEO", 4, 32.9},
                                                 {"FILTRO", 1, 58},
                                                 {nullptr, 1, 120.25},
                                                 {"VELA", 4, 12.1},
                                                 {"CORREIA", 1, 89.9},
                                                 {"PALHETA", 2, 25},
                                                 {"LÂMPADA", 3, 7.5},
                                                 {"FLUIDO", 1, 30},
                                                 {"BATERIA", 1, 450}});
    }
    // Expected titles are read from the grid itself, so the tests follow whatever caption the grid
    // gives a column.
    QString Titulo(FormGradeTeste* f, const QString& coluna) { return f->grade->ColumnCaption(coluna); }
};

TEST_P(Grafa, ExemplosDoGrafico) {
    struct Caso {
        const char* nome;
        QStringList colunas;
        QList<int> linhas;
        int conjuntos, pontos, tipo, grade;
        QList<double> valores;
        QStringList legendas; // "#Q" and "#S" stand for the quantity and subtotal titles
        QStringList rotulos;
        QString esquerda; // likewise, "#1520" for the resource text
    };
    const QString q = QStringLiteral("#Q"), s = QStringLiteral("#S");
    // With one numeric column, each row becomes a point labelled by its description (a null one
    // shows "N/D"). With one row, each numeric column becomes a point titled by its column. With
    // several of each, rows become sets and columns become points, so the values interleave
    // quantity and subtotal per row.
    const Caso casos[] = {
        {"duas colunas e cinco linhas",
         {kDescricao, kSubtotal},
         {0, 1, 2, 3, 4},
         1,
         5,
         2,
         0,
         {91, 131.6, 58, 120.25, 48.4},
         {"PASTILHA", "ÓLEO", "FILTRO", "N/D", "VELA"},
         {},
         s},
        {"três colunas e uma linha",
         {kDescricao, kQuantidade, kSubtotal},
         {2},
         1,
         2,
         2,
         0,
         {1, 58},
         {q, s},
         {},
         "FILTRO"},
        {"linha sem nome",
         {kDescricao, kQuantidade, kSubtotal},
         {3},
         1,
         2,
         2,
         0,
         {1, 120.25},
         {q, s},
         {},
         "N/D"},
        {"três colunas e quatro linhas",
         {kDescricao, kQuantidade, kSubtotal},
         {0, 1, 4, 6},
         4,
         2,
         4,
         3,
         {2, 91, 4, 131.6, 4, 48.4, 2, 50},
         {"PASTILHA", "ÓLEO", "VELA", "PALHETA"},
         {q, s},
         "#1520"},
        {"nenhuma linha: todos os registros",
         {kDescricao, kSubtotal},
         {},
         1,
         10,
         2,
         0,
         {91, 131.6, 58, 120.25, 48.4, 89.9, 50, 22.5, 30, 450},
         {"PASTILHA", "ÓLEO", "FILTRO", "N/D", "VELA", "CORREIA", "PALHETA", "LÂMPADA", "FLUIDO", "BATERIA"},
         {},
         s},
        {"nenhuma linha e vários conjuntos",
         {kDescricao, kQuantidade, kSubtotal},
         {},
         10,
         2,
         4,
         3,
         {},
         {},
         {q, s},
         "#1520"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FormGradeTeste* f = AbreForm(QStringLiteral("00000001"));
        // Replaces the placeholders with the grid's column titles or the resource text; any other
        // string is expected literally.
        const auto troca = [&](QString t) {
            if (t == q) return Titulo(f, kQuantidade);
            if (t == s) return Titulo(f, kSubtotal);
            if (t == QStringLiteral("#1520")) return CarregaResString(1520);
            return t;
        };
        Seleciona(f, c.colunas, c.linhas);
        frmGrafico* janelaGrafico = GrafaSelecao(f);
        ASSERT_NE(janelaGrafico, nullptr);
        const Grafico& g = *janelaGrafico->Chart();
        EXPECT_EQ(g.NumSets(), c.conjuntos);
        EXPECT_EQ(g.NumPoints(), c.pontos);
        EXPECT_EQ(g.GraphType(), c.tipo);
        EXPECT_EQ(g.GraphStyle(), 0);
        // The grid style is checked only for charts with more than one set.
        if (c.conjuntos > 1) {
            EXPECT_EQ(g.GridStyle(), c.grade);
        }
        EXPECT_EQ(g.Labels(), 1);
        EXPECT_EQ(g.GraphTitle(), QStringLiteral("Itens da OS"));
        EXPECT_EQ(g.LeftTitle(), troca(c.esquerda));
        // An empty list skips the value check, as in the ten-set case where only the shape is
        // asserted.
        if (!c.valores.isEmpty()) {
            const QList<double> v = Valores(g);
            ASSERT_EQ(v.size(), c.valores.size());
            for (int i = 0; i < v.size(); ++i)
                EXPECT_NEAR(v[i], c.valores[i], 1e-9) << i;
        }
        if (!c.legendas.isEmpty()) {
            QStringList esperadas;
            for (const QString& t : c.legendas)
                esperadas << troca(t);
            EXPECT_EQ(Legendas(g), esperadas);
        }
        QStringList rotulos;
        for (const QString& t : c.rotulos)
            rotulos << troca(t);
        EXPECT_EQ(Rotulos(g), rotulos);
        // The window keeps its values in single precision, in the chart's order.
        ASSERT_EQ(janelaGrafico->DadosSalvos.size(), size_t(g.NumSets() * g.NumPoints()));
        // Valor is indexed from 1, so this is the last set's last point, which must be the last
        // saved value.
        EXPECT_EQ(janelaGrafico->DadosSalvos.back(), float(g.Valor(g.NumSets(), g.NumPoints())));
        EXPECT_TRUE(janelaGrafico->isVisible());
        // The window title is resource 2900 followed by the chart title.
        EXPECT_EQ(janelaGrafico->windowTitle(), CarregaResString(2900) + QStringLiteral("Itens da OS"));
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
    // No message box may have appeared in any of the successful cases.
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
}

TEST_P(Grafa, SemLinhaSelecionadaUmRegistro) {
    InsereItens(QStringLiteral("00000002"), {{nullptr, 3, 10}});
    InsereItens(QStringLiteral("00000003"), {{"ÚNICO", 3, 10}});
    // With no row selected and a single record, that record is charted: its quantity 3 and
    // subtotal 3 × 10 = 30 become two points, and its description (or "N/D") becomes the left
    // title.
    for (const auto& [os, nome] : {std::pair{"00000002", "N/D"}, std::pair{"00000003", "ÚNICO"}}) {
        FormGradeTeste* f = AbreForm(QString::fromLatin1(os));
        Seleciona(f, {kDescricao, kQuantidade, kSubtotal});
        frmGrafico* j = GrafaSelecao(f);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->Chart()->NumPoints(), 2);
        EXPECT_EQ(j->Chart()->LeftTitle(), QString::fromUtf8(nome));
        EXPECT_EQ(Legendas(*j->Chart()), (QStringList{Titulo(f, kQuantidade), Titulo(f, kSubtotal)}));
        EXPECT_EQ(Valores(*j->Chart()), (QList<double>{3, 30}));
    }
}

TEST_P(Grafa, RecusasNaoDeixamJanelaNemEstado) {
    // With 1901 records and two numeric columns the selection would hold 3802 values and is
    // refused. Limiting the form to 1900 records gives 3800 values, which are charted.
    InsereMuitos(QStringLiteral("00000009"), 1901);
    struct Caso {
        const char* nome;
        QString os, ate;
        QStringList colunas;
        QList<int> linhas;
        int mensagem; // 0: charted
    };
    // Message 1500 is for two columns with one row, 1511 for fewer than two columns, 1510 for too
    // many values.
    const Caso casos[] = {
        {"duas colunas e uma linha", QStringLiteral("00000001"), {}, {kDescricao, kSubtotal}, {1}, 1500},
        {"uma coluna", QStringLiteral("00000001"), {}, {kSubtotal}, {}, 1511},
        {"nenhuma coluna", QStringLiteral("00000001"), {}, {}, {}, 1511},
        {"3802 valores", QStringLiteral("00000009"), {}, {kDescricao, kQuantidade, kSubtotal}, {}, 1510},
        {"3800 valores",
         QStringLiteral("00000009"),
         QStringLiteral("1900"),
         {kDescricao, kQuantidade, kSubtotal},
         {},
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The boxes are cleared per case, so each refusal is judged on its own message alone.
        caixas.clear();
        FormGradeTeste* f = AbreForm(c.os, TipoRegistro, QStringLiteral("Itens da OS"), c.ate);
        Seleciona(f, c.colunas, c.linhas);
        frmGrafico* j = GrafaSelecao(f);
        // Queued events run before the checks, so a window that was opened late would already be
        // counted.
        QApplication::processEvents();
        if (c.mensagem) {
            EXPECT_EQ(j, nullptr);
            // Each refusal records exactly one box, written as "48 " followed by the resource
            // text.
            EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(c.mensagem)});
            EXPECT_TRUE(Graficos().isEmpty());
        } else {
            ASSERT_NE(j, nullptr);
            EXPECT_TRUE(caixas.isEmpty());
            EXPECT_EQ(j->Chart()->NumSets(), 1900);
            EXPECT_EQ(j->Chart()->NumPoints(), 2);
            EXPECT_EQ(j->Chart()->Valor(1900, 2), 1900);
        }
        // The close and the event pass let the windows save their state before the settings file
        // is checked.
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        // A refused graph leaves no section behind when the windows close.
        EXPECT_EQ(Ini().contains(QStringLiteral("frmGrafico")), c.mensagem == 0);
    }
}

// A browse form's caption loses its "Consulta - " prefix and is cut to 80 characters for the chart
// title. A record form keeps its caption as it is, dash included.
TEST_P(Grafa, TituloDaJanelaDeConsulta) {
    const QString titulo = QString(90, u'x');
    struct Caso {
        int tipo;
        QString caption, esperado;
    };
    const Caso casos[] = {
        {TipoBrowse, QStringLiteral("Consulta - Itens vendidos"), QStringLiteral("Itens vendidos")},
        {TipoBrowse, QStringLiteral("Itens vendidos"), QStringLiteral("Itens vendidos")},
        {TipoBrowse, QStringLiteral("Consulta - ") + titulo, titulo.left(80)},
        {TipoRegistro, QStringLiteral("Itens - da OS"), QStringLiteral("Itens - da OS")},
    };
    for (const Caso& c : casos) {
        FormGradeTeste* f = AbreForm(QStringLiteral("00000001"), c.tipo, c.caption);
        Seleciona(f, {kDescricao, kSubtotal}, {0, 1});
        frmGrafico* j = GrafaSelecao(f);
        ASSERT_NE(j, nullptr);
        EXPECT_EQ(j->Chart()->GraphTitle(), c.esperado);
        // The window keeps the form's full caption, untouched by the stripping and the cut.
        EXPECT_EQ(j->vgQueryAtual, c.caption);
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// Every test runs once per database engine, with the engine's name in the test name.
INSTANTIATE_TEST_SUITE_P(Motores, Grafa, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

} // namespace
