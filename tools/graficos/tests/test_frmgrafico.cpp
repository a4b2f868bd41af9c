// The graph window: its state in ZORV.INI and what the next graph of the same window takes
// from it, its place beside the graph before it, the print command and the save command.
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QTimer>
#include <gtest/gtest.h>

#include "ComandosCadastro.h"
#include "GraficoTeste.h"
#include "ImprimeForm.h"
#include "Janelas.h"
#include "Recursos.h"
#include "TextoPdf.h"
#include "Twips.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const QString kDescricao = QStringLiteral("Descrição");
const QString kQuantidade = QStringLiteral("Quantidade");
const QString kSubtotal = QStringLiteral("Subtotal");

class Janela : public GraficoTeste {
protected:
    void SetUp() override {
        GraficoTeste::SetUp();
        InsereItens(QStringLiteral("00000001"),
                    {{"PASTILHA", 2, 45.5}, {"ÓLEO", 4, 32.9}, {"FILTRO", 1, 58}});
    }
    frmGrafico* Grafa(const QStringList& colunas, const QList<int>& linhas) {
        FormGradeTeste* f = AbreForm(QStringLiteral("00000001"));
        Seleciona(f, colunas, linhas);
        return GrafaSelecao(f);
    }
    static QMdiSubWindow* Moldura(frmGrafico* g) { return qobject_cast<QMdiSubWindow*>(g->parentWidget()); }
    // The graph printed on the program's printer, writing PDF, with the question answered Yes:
    // the text of its pages.
    QStringList Imprime(frmGrafico* g) {
        const QString pdf = casa.Arquivo(QStringLiteral("grafico.pdf"));
        QPrinter& impressora = ImpressoraPrograma();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
        resposta = RESPOSTA_SIM;
        ImprimeForm(g);
        impressora.setOutputFileName(QString());
        return PaginasDoPdf(pdf);
    }
    // Answers the save dialog with the file, as the user types it.
    static void RespondeArquivo(const QString& arquivo) {
        QTimer::singleShot(0, [arquivo] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->selectFile(arquivo);
            static_cast<QDialog*>(d)->accept();
        });
    }
};

TEST_P(Janela, FechaGravaSecaoEAProximaPartedela) {
    frmGrafico* g = Grafa({kDescricao, kQuantidade, kSubtotal}, {0, 2});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(Moldura(g)->size(), QSize(PixelsX(5430), PixelsY(4400)));
    Moldura(g)->setGeometry(30, 20, 400, 300);
    g->Chart()->SetThickLines(1);
    g->Chart()->SetBottomTitle(QStringLiteral("Por item"));
    g->Chart()->SetGridStyle(1);
    const QString antes = Ini();
    Moldura(g)->close();
    QApplication::processEvents();
    const QString secao = QStringLiteral(
        "[TESTE - frmGrafico - Gráfico - Itens da OS]\r\n"
        "Left=450\r\nTop=300\r\nWidth=6000\r\nHeight=4500\r\n"
        "GraphType=4\r\nNumSets=2\r\nNumPoints=2\r\nGraphStyle=0\r\nGridStyle=1\r\nThickLines=1\r\nLabels="
        "1\r\n"
        "GraphTitle=Itens da OS\r\nLeftTitle=Valores\r\nBottomTitle=Por item\r\nExtraData=0\r\n");
    EXPECT_EQ(Ini(), antes + secao);

    // A one-set graph of the same window: GrafaSelecao sets kind, sets and titles; the rest
    // and the place come from the saved section.
    frmGrafico* h = Grafa({kDescricao, kSubtotal}, {0, 1});
    ASSERT_NE(h, nullptr);
    const Grafico& c = *h->Chart();
    EXPECT_EQ(c.GraphType(), 2);
    EXPECT_EQ(c.NumSets(), 1);
    EXPECT_EQ(c.ThickLines(), 1);
    EXPECT_EQ(c.BottomTitle(), QStringLiteral("Por item"));
    EXPECT_EQ(c.GridStyle(), 1);
    EXPECT_EQ(Moldura(h)->geometry(), QRect(30, 20, 400, 300));
}

TEST_P(Janela, SegundoGraficoAoLadoDoPrimeiro) {
    frmGrafico* a = Grafa({kDescricao, kSubtotal}, {0, 1});
    frmGrafico* b = Grafa({kDescricao, kSubtotal}, {1, 2});
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Moldura(b)->pos(), Moldura(a)->pos() + QPoint(PixelsX(300), PixelsY(300)));
    frmGrafico* c = Grafa({kDescricao, kSubtotal}, {0, 2});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(Moldura(c)->pos(), Moldura(b)->pos() + QPoint(PixelsX(300), PixelsY(300)));
    EXPECT_EQ(Graficos().size(), 3);
}

TEST_P(Janela, ImprimeNaImpressoraDoPrograma) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1, 2});
    ASSERT_NE(g, nullptr);
    g->Chart()->SetGraphTitle(QStringLiteral("Peças por valor"));
    const QStringList paginas = Imprime(g);
    EXPECT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.value(0).contains(CarregaResString(85))) << caixas.value(0).toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas.at(0).contains(QStringLiteral("Peças por valor"))) << paginas.at(0).toStdString();
}

// A pie of 25 points names every one in its legend on the printed page, as on the screen.
TEST_P(Janela, ImpressoMostraTodasAsLegendas) {
    QList<Item> itens;
    QList<QByteArray> nomes;
    for (int i = 1; i <= 25; ++i)
        nomes << QStringLiteral("PECA%1X").arg(i, 2, 10, QLatin1Char('0')).toLatin1();
    for (const QByteArray& n : nomes)
        itens.append({n.constData(), 1, 10});
    InsereItens(QStringLiteral("00000002"), itens);
    FormGradeTeste* f = AbreForm(QStringLiteral("00000002"));
    Seleciona(f, {kDescricao, kSubtotal});
    frmGrafico* g = GrafaSelecao(f);
    ASSERT_NE(g, nullptr);
    g->Chart()->SetGraphType(1);
    // A wide window: the page, as wide, gives the chart less height than the screen does.
    Moldura(g)->resize(1000, 600);
    QApplication::processEvents();
    const QStringList paginas = Imprime(g);
    ASSERT_EQ(paginas.size(), 1);
    for (const QByteArray& n : nomes)
        EXPECT_TRUE(paginas.at(0).contains(QString::fromLatin1(n))) << n.constData();
}

TEST_P(Janela, GravaBmpESvgEMostraAFalha) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1, 2});
    ASSERT_NE(g, nullptr);
    short coluna = 0;
    for (const char* nome : {"grafico.bmp", "grafico.svg"}) {
        const QString arquivo = casa.Arquivo(QString::fromLatin1(nome));
        RespondeArquivo(arquivo);
        SalvaDados(g, coluna);
        ASSERT_TRUE(QFile::exists(arquivo)) << nome;
    }
    EXPECT_EQ(QImage(casa.Arquivo(QStringLiteral("grafico.bmp"))).size(), g->Chart()->size());
    QFile svg(casa.Arquivo(QStringLiteral("grafico.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_TRUE(erros.isEmpty());

    // Under a regular file nothing can be written: the error box says which file.
    QFile comum(casa.Arquivo(QStringLiteral("comum.txt")));
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    const QString impossivel = comum.fileName() + QStringLiteral("/grafico.bmp");
    RespondeArquivo(impossivel);
    SalvaDados(g, coluna);
    EXPECT_EQ(erros, QList<long>{75});
    ASSERT_EQ(textosErro.size(), 1);
    EXPECT_TRUE(textosErro.at(0).contains(impossivel)) << textosErro.at(0).toStdString();
    EXPECT_FALSE(QFile::exists(impossivel));
}

// 41 values (every record of the order, one set: a pie and its legend of 41 entries): the
// window opens large enough for a legend line of at least 12 pixels an entry, inside the
// document area, and the saved picture has the chart's new size.
TEST_P(Janela, AbreGrandeOBastanteParaOsValores) {
    InsereMuitos(QStringLiteral("00000002"), 41);
    FormGradeTeste* f = AbreForm(QStringLiteral("00000002"));
    Seleciona(f, {kDescricao, kSubtotal});
    frmGrafico* g = GrafaSelecao(f);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->Chart()->NumPoints(), 41);
    QApplication::processEvents();
    const QSize grafico = g->Chart()->size();
    EXPECT_GE(grafico.height(), 41 * 12) << grafico.width() << "x" << grafico.height();
    const QRect area(QPoint(0, 0), janela->AreaMDI()->viewport()->size());
    EXPECT_TRUE(area.contains(Moldura(g)->geometry()));

    const QString arquivo = casa.Arquivo(QStringLiteral("grafico.bmp"));
    RespondeArquivo(arquivo);
    short coluna = 0;
    SalvaDados(g, coluna);
    EXPECT_EQ(QImage(arquivo).size(), grafico);
}

INSTANTIATE_TEST_SUITE_P(Motores, Janela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
