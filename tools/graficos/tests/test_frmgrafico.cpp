// The graph window: its state in ZORV.INI and what the next graph of the same window takes
// from it, its place beside the graph before it, the print command and the save command.
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "BarraFerramentas.h"
#include "Comandos.h"
#include "ComandosCadastro.h"
#include "GBotao.h"
#include "GraficoTeste.h"
#include "ImprimeForm.h"
#include "Janelas.h"
#include "PessoaNosDialogos.h"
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

    // Under a regular file, or by a name longer than the file system takes, nothing can be
    // written: the error box says which file and why.
    QFile comum(casa.Arquivo(QStringLiteral("comum.txt")));
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    const struct {
        QString arquivo;
        const char* motivo;
    } impossiveis[] = {
        {comum.fileName() + QStringLiteral("/grafico.bmp"), "a pasta do arquivo não existe ou foi movida"},
        {casa.Arquivo(QString(126, u'ç') + QStringLiteral(".bmp")), "o nome do arquivo é longo demais"},
    };
    for (const auto& i : impossiveis) {
        SCOPED_TRACE(i.motivo);
        erros.clear();
        textosErro.clear();
        RespondeArquivo(i.arquivo);
        SalvaDados(g, coluna);
        EXPECT_EQ(erros, QList<long>{75});
        ASSERT_EQ(textosErro.size(), 1);
        EXPECT_EQ(textosErro.at(0), QStringLiteral("SalvaDados: Não foi possível criar o arquivo %1: %2")
                                        .arg(i.arquivo, QString::fromUtf8(i.motivo)));
        EXPECT_FALSE(QFile::exists(i.arquivo));
    }
}

// The person saves the graph by the toolbar, typing the picture's name in the dialog, after
// choosing its type there or not: the bytes are those of the name's extension, whatever the
// type chosen or a ".svg" elsewhere in the path; a name of neither extension gets the chosen
// type's, and nothing is written under the name as typed.
TEST_P(Janela, FiguraTemOFormatoDoSeuNome) {
    frmGrafico* g = Grafa({kDescricao, kSubtotal}, {0, 1, 2});
    ASSERT_NE(g, nullptr);
    ASSERT_TRUE(QDir(casa.Dir()).mkdir(QStringLiteral("pasta.svg")));
    const struct {
        const char* digitado;
        bool escolheSvg; // the dialog's second type, "SVG (*.svg)"
        const char* gravado;
        bool svg;
    } casos[] = {
        {"a.png", false, "a.png.bmp", false},
        {"b", false, "b.bmp", false},
        {"c.SVG", false, "c.SVG", true},
        {"d.svg.bmp", false, "d.svg.bmp", false},
        {"pasta.svg/e.bmp", false, "pasta.svg/e.bmp", false},
        {"f.png", true, "f.png.svg", true},
        {"g", true, "g.svg", true},
        {"h.bmp", true, "h.bmp", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        const QString digitado = casa.Arquivo(QString::fromLatin1(c.digitado));
        RoteiroModal pessoa;
        if (c.escolheSvg)
            pessoa.Quando<QFileDialog>(
                QStringLiteral("escolhe o tipo"), [](QFileDialog* d) { return d->isActiveWindow(); },
                [](QFileDialog* d) {
                    auto* tipo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                    for (int i = 0; i < 30 && QApplication::focusWidget() != tipo; ++i)
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                    auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                    QTest::mouseClick(nome, Qt::LeftButton, {}, nome->rect().center());
                });
        NomeiaArquivo(pessoa, digitado);
        GBotao* salva = janela->Barra()->Botao(CmdSalva);
        QTest::mouseClick(salva, Qt::LeftButton, {}, salva->rect().center());
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        EXPECT_TRUE(erros.isEmpty()) << textosErro.join(u'\n').toStdString();
        const QByteArray bytes = LeBytes(casa.Arquivo(QString::fromLatin1(c.gravado)));
        if (c.svg)
            EXPECT_TRUE(bytes.contains("<svg")) << bytes.left(16).toStdString();
        else
            EXPECT_TRUE(bytes.startsWith("BM") && !QImage::fromData(bytes, "BMP").isNull())
                << bytes.left(16).toStdString();
        if (qstrcmp(c.digitado, c.gravado) != 0) EXPECT_FALSE(QFile::exists(digitado));
    }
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
    EXPECT_EQ(QImage(arquivo).size(), g->Chart()->TamanhoDaImagem());
    EXPECT_GE(QImage(arquivo).height(), grafico.height());
}

// Every title and legend entry of a drawing of the size stands whole in its room, inside the
// drawing; the legend shows all its entries in the chart's own type.
void EsperaInteira(const Grafico& g, const QSize& tamanho) {
    const DisposicaoGrafico x = g.Disposicao(QSizeF(tamanho));
    const QRectF tudo(QPointF(0, 0), QSizeF(tamanho));
    EXPECT_EQ(x.legendas.size(), x.entradas);
    EXPECT_EQ(x.fonteLegenda.pixelSize(), x.fonte.pixelSize());
    QList<DisposicaoGrafico::Texto> textos = x.legendas;
    textos << x.titulo << x.tituloAbaixo << x.tituloEsquerda;
    for (const DisposicaoGrafico::Texto& t : textos) {
        if (t.inteiro.isEmpty()) continue;
        EXPECT_TRUE(t.Inteiro()) << t.inteiro.toStdString() << " shows as " << t.mostrado.toStdString() << " in "
                                 << t.caixa.width() << "x" << t.caixa.height() << ", needs " << t.largura;
        EXPECT_TRUE(tudo.contains(t.caixa)) << t.inteiro.toStdString();
    }
}

// Some dark pixel of the picture in the rectangle.
bool Tinta(const QImage& imagem, const QRectF& r) {
    const QRect area = r.toAlignedRect().intersected(imagem.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128) return true;
    return false;
}

// The first and the last letters of a text drawn in its room: ink at both ends of its advance
// (left-aligned legend entries, centred titles, the left title upwards from the bottom).
void EsperaAsPontas(const QImage& imagem, const DisposicaoGrafico::Texto& t, bool centrado) {
    if (t.inteiro.isEmpty()) return;
    const double ponta = std::min(6.0, t.largura / 4);
    const QRectF& c = t.caixa;
    QRectF inicio, fim;
    if (t.vertical) {
        const double base = c.center().y() + t.largura / 2;
        inicio = QRectF(c.left(), base - ponta, c.width(), ponta);
        fim = QRectF(c.left(), base - t.largura, c.width(), ponta);
    } else {
        const double esquerda = centrado ? c.center().x() - t.largura / 2 : c.left();
        inicio = QRectF(esquerda, c.top(), ponta, c.height());
        fim = QRectF(esquerda + t.largura - ponta, c.top(), ponta, c.height());
    }
    EXPECT_TRUE(Tinta(imagem, inicio)) << t.inteiro.toStdString() << " starts blank";
    EXPECT_TRUE(Tinta(imagem, fim)) << t.inteiro.toStdString() << " ends blank";
}

// On a counter's screen the graph opens large enough for its titles and legend to show whole,
// and its pictures, saved after the window was brought back to its first size, hold them whole:
// by the layout the chart computes for the picture's size, by the ink at both ends of each text
// of the bitmap, and by the texts of the SVG.
TEST_P(Janela, TitulosELegendasInteirosNaTelaENasFiguras) {
    janela->resize(1600, 1000);
    QApplication::processEvents();
    InsereItens(QStringLiteral("00000003"), {{"MAO DE OBRA MOTOR", 1, 350},
                                            {"ALINHAMENTO E BALANCEAMENTO", 1, 80},
                                            {"RETIFICA COMPLETA DO CABECOTE DO MOTOR DIESEL", 1, 900},
                                            {"PASTILHA DE FREIO", 2, 60}});
    struct Caso {
        const char* nome;
        QStringList colunas;
        QList<int> linhas;
    };
    const Caso casos[] = {
        {"one set, every row", {kDescricao, kSubtotal}, {}},
        {"several sets", {kDescricao, kQuantidade, kSubtotal}, {}},
        {"one row", {kDescricao, kQuantidade, QStringLiteral("Valor unitário"), kSubtotal}, {2}},
    };
    short coluna = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        FormGradeTeste* f = AbreForm(QStringLiteral("00000003"));
        Seleciona(f, c.colunas, c.linhas);
        frmGrafico* g = GrafaSelecao(f);
        ASSERT_NE(g, nullptr);
        QApplication::processEvents();
        const Grafico& grafico = *g->Chart();
        {
            SCOPED_TRACE("on the screen");
            EsperaInteira(grafico, grafico.size());
        }
        EXPECT_TRUE(QRect(QPoint(0, 0), janela->AreaMDI()->viewport()->size()).contains(Moldura(g)->geometry()));

        Moldura(g)->resize(PixelsX(5430), PixelsY(4400));
        QApplication::processEvents();
        for (const char* nome : {"inteiro.bmp", "inteiro.svg"}) {
            const QString arquivo = casa.Arquivo(QString::fromLatin1(nome));
            QFile::remove(arquivo);
            RespondeArquivo(arquivo);
            SalvaDados(g, coluna);
            ASSERT_TRUE(QFile::exists(arquivo)) << nome;
        }
        const QImage bmp(casa.Arquivo(QStringLiteral("inteiro.bmp")));
        EXPECT_GE(bmp.width(), grafico.width());
        EXPECT_GE(bmp.height(), grafico.height());
        SCOPED_TRACE("in the pictures");
        EsperaInteira(grafico, bmp.size());
        const DisposicaoGrafico x = grafico.Disposicao(QSizeF(bmp.size()));
        for (const DisposicaoGrafico::Texto& t : x.legendas)
            EsperaAsPontas(bmp, t, false);
        EsperaAsPontas(bmp, x.titulo, true);
        EsperaAsPontas(bmp, x.tituloEsquerda, true);

        QFile svg(casa.Arquivo(QStringLiteral("inteiro.svg")));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(svg.readAll());
        EXPECT_TRUE(texto.contains(QStringLiteral("width=\"%1\"").arg(bmp.width()))) << "as large as the bitmap";
        QStringList inteiros{grafico.LeftTitle(), grafico.GraphTitle()};
        for (const DisposicaoGrafico::Texto& t : x.legendas) inteiros << t.inteiro;
        for (const QString& t : inteiros)
            EXPECT_TRUE(texto.contains(u'>' + t.toHtmlEscaped() + u'<')) << t.toStdString();
        Moldura(g)->close();
        f->parentWidget()->close();
        QApplication::processEvents();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Janela, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
