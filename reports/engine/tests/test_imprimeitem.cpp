#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "Recursos.h"
#include "ReportEngineInterno.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A text export whose grid columns are millimetres: the output's "X" is 1 mm wide.
class GradeTexto : public RelatorioTeste {
protected:
    void SetUp() override {
        RelatorioTeste::SetUp();
        Inicia(kExportaTexto, kImpressaoGrafico, Arquivo(QStringLiteral("grade.txt")));
        Pagina(1, kExportaTexto);
    }
    void TearDown() override {
        Fim(kExportaTexto);
        RelatorioTeste::TearDown();
    }
    // Grid line of y = 2 mm (lines are 2 mm high).
    QString Linha(int n = 1) const { return MotorRelatorio().Estado().linhasPagina.value(n); }
    double Texto(const QVariant& v, double x, const QString& atributos, int procura = 0) {
        return Item(v, x, 2, atributos, kExportaTexto, kImpressaoGrafico, procura);
    }
};

} // namespace

TEST_F(GradeTexto, LimiteDeLarguraEAlinhamentos) {
    struct Caso {
        QVariant valor;
        double x;
        const char* atributos;
        QString esperado; // the grid line, trailing blanks removed
    } casos[] = {
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 0, "L=12,5", QStringLiteral("ABCDEFGHIJKL")},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRST"), 0, "L=12.5", QStringLiteral("ABCDEFGHIJKL")},
        // A figure handed as text keeps every character (its font narrows); a description keeps
        // a figure in it whole, the words before it giving way, and never half of a character.
        {QStringLiteral("1.234,56"), 0, "L=5", QStringLiteral("1.234,56")},
        {QStringLiteral("15/12/2026"), 0, "L=5", QStringLiteral("15/12/2026")},
        {QStringLiteral("Pedido 12345"), 0, "L=10", QStringLiteral("Pedi 12345")},
        {QStringLiteral("Saldo 1.234,56 D"), 0, "L=10", QStringLiteral("1.234,56 D")},
        {QStringLiteral("AB") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("CD"), 0, "L=3",
         QStringLiteral("AB")},
        {QStringLiteral("ABC"), 20, "JD", QString(16, u' ') + QStringLiteral("ABC")},
        // JC 2.5 rounds to a band of 2 mm: x = 10 + (2 - 1) / 2
        {QStringLiteral("A"), 10, "JC=2.5", QString(9, u' ') + QStringLiteral("A")},
        {QStringLiteral("A"), 10, "JC=3.4", QString(10, u' ') + QStringLiteral("A")},
        {QStringLiteral("Centro"), 0, "L=117|JC=116.93", QString(54, u' ') + QStringLiteral("Centro")},
        // Gaps widened in turn, first and second, until the band is filled (characters a hair
        // over 1 mm, so that 9 of them reach 9 mm).
        {QStringLiteral("a b c "), 0, "S=4.7251|JA=9", QStringLiteral("a   b   c")},
        {QStringLiteral("a b c "), 0, "S=4.7251|JA=8", QStringLiteral("a   b  c")},
        {QStringLiteral("a b c "), 0, "S=4.7251|JA=6.5", QStringLiteral("a  b c")}, // a band of 6 mm
        {QStringLiteral("a b c"), 0, "S=4.7251|JA=9", QStringLiteral("a b c")}, // last line of a paragraph
        {QStringLiteral("abc "), 0, "S=4.7251|JA=9", QStringLiteral("abc")},    // no blank to widen
        {true, 0, "", CarregaResString(161)},
        {false, 0, "", CarregaResString(160)},
        {QVariant(), 0, "L=3", QString()},
    };
    for (const Caso& c : casos) {
        Pagina(1, kExportaTexto);
        Texto(c.valor, c.x, QString::fromUtf8(c.atributos));
        EXPECT_EQ(SemBrancosFinais(Linha()), c.esperado) << c.atributos;
    }
    EXPECT_EQ(CarregaResString(161), QStringLiteral("Sim"));
}

TEST_F(GradeTexto, GradeDeCaracteres) {
    const int colunas = Estado().colunasPorPagina;
    EXPECT_EQ(colunas, 197); // Int(11169 twips / 56.7) + 1
    Texto(QStringLiteral("zero"), 0, QString());
    Texto(QStringLiteral("XY"), 2, QString()); // would cover "zero": starts one blank past it
    Texto(QStringLiteral("longo demais"), colunas - 4, QString()); // moves left, whole, inside the page
    Texto(QStringLiteral("antes"), 2, QStringLiteral("JD"));       // a column below 0 is 1: after "zero"
    const QString linha = Linha();
    EXPECT_EQ(linha.size(), colunas);
    EXPECT_TRUE(linha.startsWith(QStringLiteral("zero antes XY "))) << linha.toStdString();
    // The last column runs past the page's edge (196.98 columns wide): no text reaches it.
    EXPECT_TRUE(linha.endsWith(QStringLiteral("longo demais "))) << linha.toStdString();
    // A rule is a run of "_", laid when the page is written: on its own line when that holds no
    // text, else on the free line above or below, else not at all.
    Pagina(1, kExportaTexto);
    Item(QVariant(), 0, 0, QStringLiteral("LIN=B0/3/4/8/4"), kExportaTexto);
    Texto(QStringLiteral("texto"), 0, QString());
    Item(QVariant(), 0, 0, QStringLiteral("LIN=B0/0/2/8/2"), kExportaTexto);
    EXPECT_EQ(SemBrancosFinais(Linha(2)), QString()) << "not before the page is written";
    Item(QVariant(), 0, 0, QStringLiteral("EXPORTA=GRAVAPAGINA"), kExportaTexto);
    EXPECT_EQ(SemBrancosFinais(Linha(1)), QStringLiteral("texto"));
    EXPECT_EQ(SemBrancosFinais(Linha(2)), QStringLiteral("________"))
        << "the rule of line 1 went below, over line 2's";
    // A rule moved under its text, and a rule on the line after it with no text between them,
    // are one rule: a band's rule over its total, under a row, and the rule closing the band at
    // the page's end, where no heading of a next band pushes it up.
    Pagina(1, kExportaTexto);
    Item(QStringLiteral("conta"), 0, 2, QString(), kExportaTexto);
    Item(QStringLiteral("Total"), 0, 4, QString(), kExportaTexto);
    Item(QVariant(), 0, 0, QStringLiteral("LIN=B0/4/4/8/4"), kExportaTexto);
    Item(QVariant(), 0, 0, QStringLiteral("LIN=B0/0/8.5/12/8.5"), kExportaTexto);
    Item(QVariant(), 0, 0, QStringLiteral("EXPORTA=GRAVAPAGINA"), kExportaTexto);
    EXPECT_EQ(SemBrancosFinais(Linha(2)), QStringLiteral("Total"));
    EXPECT_EQ(SemBrancosFinais(Linha(3)), QStringLiteral("____________"));
    EXPECT_EQ(SemBrancosFinais(Linha(4)), QString());
}

TEST_F(GradeTexto, ProcuraDePaginaSoMedeAAltura) {
    const QByteArray antes = Le(Arquivo(QStringLiteral("grade.txt")));
    const double altura = Texto(QStringLiteral("nada"), 0, QString(), -1);
    EXPECT_DOUBLE_EQ(altura, 2.0);
    EXPECT_TRUE(Linha().isEmpty());
    // Commands are not passed on while searching: no page header is written.
    Item(QVariant(), 0, 0, QStringLiteral("EXPORTA=PAGINA/NRPG=2"), kExportaTexto, kImpressaoGrafico, -1);
    EXPECT_EQ(Estado().nrPagina, 1);
    EXPECT_EQ(Le(Arquivo(QStringLiteral("grade.txt"))), antes);
}

TEST_F(RelatorioTeste, ResultadoERestauracaoDaFonte) {
    saida->ForeColor = 0x123456;
    const FonteSaida antes = saida->Fonte;
    // The height of the text in the element's own font; rules and boxes give their last number.
    EXPECT_DOUBLE_EQ(Item(QStringLiteral("x"), 0, 0, QStringLiteral("S=9.45|C=255|B=1|F=Arial")), 4.0);
    EXPECT_EQ(saida->Fonte, antes);
    EXPECT_EQ(saida->ForeColor, 0x123456u);
    EXPECT_DOUBLE_EQ(Item(QVariant(), 0, 0, QStringLiteral("LIN=B0/1/2/3/27.5")), 27.5);
    EXPECT_DOUBLE_EQ(Item(QVariant(), 0, 0, QStringLiteral("BOX=F0/1/2/3/7")), 7.0);
    EXPECT_DOUBLE_EQ(Item(QVariant(), 0, 0, QStringLiteral("BOX=F0/1/2/3/7|MEMO")), 2.0);
    EXPECT_DOUBLE_EQ(Item(QStringLiteral("a\nb"), 0, 0, QStringLiteral("MEMO")), 4.0);
    // An element that fails (an overflowing number) is skipped and the font still comes back.
    EXPECT_DOUBLE_EQ(Item(QStringLiteral("x"), 0, 0, QStringLiteral("S=20|W=99999999999")), 0.0);
    EXPECT_EQ(saida->Fonte, antes);

    // In the "Texto" print type the width limit shortens the text as the page does, in the
    // element's font (here 2 mm a character: four fit in 9 mm), not in the grid's Courier; the
    // font then fits as it is.
    Inicia(kExportaNenhum, kImpressaoTexto, QString());
    const double altura = Item(QStringLiteral("ABCDEFGH"), 0, 0, QStringLiteral("S=9.45|L=9"), kExportaNenhum,
                               kImpressaoTexto);
    EXPECT_NEAR(altura, 9.45 * 24 / 56.7, 1e-9);
    Fim(kExportaNenhum, kImpressaoTexto);
}

TEST_F(RelatorioTeste, DesenhoNaPagina) {
    QImage& img = *saida->Imagem();
    // An EXPORTA item ends the element: nothing after it is drawn.
    Item(QVariant(), 0, 0, QStringLiteral("EXPORTA=PAGINA/NRPG=1|BOX=F255/10/10/20/20"));
    EXPECT_EQ(img.pixel(57, 57), qRgb(255, 255, 255));
    // A filled box and a rule where their millimetres put them (3.78 pixels a millimetre).
    Item(QVariant(), 0, 0, QStringLiteral("BOX=F255/10/10/20/20"));
    EXPECT_EQ(img.pixel(57, 57), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(30, 57), qRgb(255, 255, 255));
    Item(QVariant(), 0, 0, QStringLiteral("LIN=B16711680/50/100/150/100"));
    EXPECT_EQ(img.pixel(378, 378), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(378, 380), qRgb(255, 255, 255));
    // A border of 2 pixels narrows the fill inside it.
    Item(QVariant(), 0, 0, QStringLiteral("BOX=B0/F65280/L2/10/150/40/20"));
    EXPECT_EQ(img.pixel(38, 567), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(60, 600), qRgb(0, 255, 0));
    // A picture stretched into its FIG size.
    Item(FiguraTeste(), 100, 150, QStringLiteral("FIG=/40/20"));
    EXPECT_EQ(img.pixel(378 + 75, 567 + 2), qRgb(255, 0, 0));
    EXPECT_EQ(img.pixel(378 + 75, 567 + 60), qRgb(0, 0, 255));
    // During a page search nothing is drawn.
    Item(QVariant(), 0, 0, QStringLiteral("BOX=F0/100/200/20/20"), kExportaNenhum, kImpressaoGrafico, -1);
    EXPECT_EQ(img.pixel(400, 780), qRgb(255, 255, 255));
    // Text with an empty attribute string, in the output's own font and colour.
    saida->Fonte.tamanho = 20;
    saida->ForeColor = 0xFF; // red
    Item(QStringLiteral("MMMM"), 10, 230, QString());
    bool vermelho = false;
    for (int x = 38; x < 150 && !vermelho; ++x)
        for (int y = 870; y < 900 && !vermelho; ++y) vermelho = img.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(vermelho);
    EXPECT_DOUBLE_EQ(saida->Fonte.tamanho, 20);

    // 3D text: a green shadow 4 pixels deep and a blue outline around the text's own colour.
    auto conta = [&](QRgb cor, QRect area) {
        int n = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y) n += img.pixel(x, y) == cor;
        return n;
    };
    const QRect area(30, 940, 200, 60);
    Item(QStringLiteral("MMMM"), 10, 250, QStringLiteral("3D=A0/B16711680/S65280/T4"));
    EXPECT_GT(conta(qRgb(0, 255, 0), area), 20);
    EXPECT_GT(conta(qRgb(0, 0, 255), area), 20);
    EXPECT_GT(conta(qRgb(255, 0, 0), area), 20);
    // Turned by 90 degrees the text runs upwards from its point.
    Item(QStringLiteral("MMMMMMMM"), 100, 280, QStringLiteral("3D=A90"));
    EXPECT_GT(conta(qRgb(255, 0, 0), QRect(378, 900, 40, 158)), 40);
    EXPECT_EQ(conta(qRgb(255, 0, 0), QRect(420, 1058, 200, 60)), 0);
}

TEST_F(RelatorioTeste, ElementosEmHtml) {
    const QString destino = Arquivo(QStringLiteral("html/pagina.html"));
    ASSERT_TRUE(QDir().mkpath(Arquivo(QStringLiteral("html"))));
    Inicia(kExportaHtml, kImpressaoGrafico, destino, true);
    Pagina(1, kExportaHtml);
    Item(QVariant(), 10, 20, QStringLiteral("LIN=B0/10/20/30/25"), kExportaHtml);  // not horizontal
    Item(QVariant(), 10, 20, QStringLiteral("LIN=B255/10/20/30/20"), kExportaHtml); // horizontal
    Item(FiguraTeste(), 10, 30, QString(), kExportaHtml);
    Item(QStringLiteral("a < b"), 10, 40, QStringLiteral("B=1|JD|L=20"), kExportaHtml);
    Fim(kExportaHtml);
    const QString html = QString::fromLatin1(Le(destino));
    EXPECT_TRUE(html.contains(QStringLiteral(
        "<div id=\"Div0\" style=\"position:absolute; left:37.8px; top:67.6px; width:75.6px; height:6px; "
        "z-index:2\"><hr color=\"#FF0000\"></div>\r\n")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("; background-image: url(Imagem%201.jpg); layer-background-image: url(Imagem%201.jpg); z-index:2\"></div>"))) << html.toStdString();
    EXPECT_TRUE(QImage(Arquivo(QStringLiteral("html/Imagem 1.jpg"))).size() == FiguraTeste().size());
    // Font and style tags go before the element's div; a right-aligned text ends at its x.
    EXPECT_TRUE(html.contains(QStringLiteral("<font face=\"MS Sans Serif\" size=\"1\" color=\"#000000\"><B><div id=\"Div2\" "
                                             "style=\"position:absolute; left:-37.8px; top:151.2px; width:75.6px;")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<p align=right>a&nbsp;&#60;&nbsp;b</p></div>\r\n</B></font>\r\n</body>")));
    EXPECT_EQ(saida->vgArqExportados, destino + QStringLiteral("|") + Arquivo(QStringLiteral("html/Imagem 1.jpg")) +
                                          QStringLiteral("|"));
    EXPECT_EQ(saida->FalhaNumero, 0);
}

TEST(TextoHtml, CaracteresECores) {
    struct Caso {
        QString texto, html;
    } casos[] = {
        {QStringLiteral("a < b"), QStringLiteral("a&nbsp;&#60;&nbsp;b")},
        {QStringLiteral("ç"), QStringLiteral("&#231;")},
        {QStringLiteral("×÷"), QStringLiteral("×÷")},
        {QStringLiteral("\"R&D\">"), QStringLiteral("&#34;R&#38;D&#34;&#62;")},
        {QStringLiteral("ÀÿÆ"), QStringLiteral("&#192;&#255;&#198;")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
    };
    for (const Caso& c : casos) EXPECT_EQ(ReportEngine::TextoHtml(c.texto), c.html);
    EXPECT_EQ(ReportEngine::CorHtml(0x0000FF), QStringLiteral("#FF0000"));
    EXPECT_EQ(ReportEngine::CorHtml(0x800000), QStringLiteral("#000080"));
    EXPECT_EQ(ReportEngine::CorHtml(0xE0E0E0), QStringLiteral("#E0E0E0"));
}

TEST(OrdenaElementos, PelaLinhaComoOQuickSort) {
    std::vector<ElementoTabela> t;
    for (double linha : {5.0, 1.0, 3.0, 1.0, 2.0, 5.0, 4.0}) {
        ElementoTabela e;
        e.linha = linha;
        e.texto = QString::number(t.size());
        t.push_back(e);
    }
    MotorRelatorio().OrdenaElementos(t, 0, int(t.size()) - 1);
    QStringList ordem, linhas;
    for (const auto& e : t) {
        ordem << e.texto;
        linhas << QString::number(e.linha);
    }
    EXPECT_EQ(linhas.join(QLatin1Char(',')), QStringLiteral("1,1,2,3,4,5,5"));
    // Equal lines come out in the order the exchange leaves them, which the output shows.
    EXPECT_EQ(ordem.join(QLatin1Char(',')), QStringLiteral("3,1,4,2,6,5,0"));
}
