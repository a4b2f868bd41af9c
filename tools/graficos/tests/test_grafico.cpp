// The chart control: the automatic advance, the drawing of every kind and style, and the
// picture files.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <gtest/gtest.h>
#include <limits>
#include <sys/resource.h>

#include "BancoVivoTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Grafico.h"
#include "Recursos.h"
#include "Twips.h"

namespace zorv {
namespace {

class GraficoTeste : public ::testing::Test {
protected:
    void SetUp() override { FixaTwipsPorPixel(15); }
    void TearDown() override { FixaTwipsPorPixel(0); }

    // Three sets of four points, values 10 * set + point, with legends and labels.
    static void Preenche(Grafico& g, int conjuntos = 3, int pontos = 4) {
        g.DataReset(9);
        g.SetAvancoAutomatico(1);
        g.SetNumPoints(pontos);
        g.SetNumSets(conjuntos);
        g.SetThisPoint(1);
        g.SetConjuntoAtual(1);
        const int legendas = conjuntos == 1 ? pontos : conjuntos;
        for (int i = 1; i <= legendas; ++i)
            g.SetLegendText(QStringLiteral("L%1").arg(i));
        for (int i = 1; i <= pontos; ++i)
            g.SetRotuloPonto(QStringLiteral("R%1").arg(i));
        for (int s = 1; s <= conjuntos; ++s)
            for (int p = 1; p <= pontos; ++p)
                g.SetGraphData(10 * s + p + (p % 2 ? 7 : 0));
    }
    static QImage Imagem(Grafico& g, QSize tamanho = QSize(360, 280)) {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(Qt::magenta);
        QPainter p(&img);
        g.Desenha(p, QRectF(img.rect()));
        return img;
    }

    teste::CasaTemporaria casa;
};

TEST_F(GraficoTeste, AvancoPreencheConjuntoAConjuntoEPontoAPonto) {
    Grafico g;
    g.SetAvancoAutomatico(1);
    g.SetNumPoints(3);
    g.SetNumSets(2);
    g.SetThisPoint(1);
    // Legends and labels first, as the graphing gives them: the values still start at set 1.
    for (const char* t : {"A", "B"})
        g.SetLegendText(QString::fromLatin1(t));
    for (const char* t : {"x", "y", "z"})
        g.SetRotuloPonto(QString::fromLatin1(t));
    for (int i = 1; i <= 6; ++i)
        g.SetGraphData(i);
    EXPECT_EQ(g.ConjuntoAtual(), 1);
    EXPECT_EQ(g.ThisPoint(), 1);
    const double esperado[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 3; ++p) {
            g.SetConjuntoAtual(s);
            g.SetThisPoint(p);
            EXPECT_EQ(g.GraphData(), esperado[s - 1][p - 1]) << s << ' ' << p;
        }
    EXPECT_EQ(g.Legenda(1), QStringLiteral("A"));
    EXPECT_EQ(g.Legenda(2), QStringLiteral("B"));
    EXPECT_EQ(g.Rotulo(3), QStringLiteral("z"));
    g.SetThisPoint(2);
    EXPECT_EQ(g.LegendText(), QStringLiteral("B"));

    // Without the advance every value lands on the same point.
    g.SetAvancoAutomatico(0);
    g.SetConjuntoAtual(2);
    g.SetThisPoint(3);
    g.SetGraphData(7);
    g.SetGraphData(8);
    EXPECT_EQ(g.Valor(2, 3), 8);
    EXPECT_EQ(g.Valor(2, 2), 5);

    // The pulled-out flags belong to the points; DataReset 3 clears them, 9 clears all.
    g.SetThisPoint(2);
    g.SetExtraData(1);
    EXPECT_EQ(g.Destacado(2), 1);
    g.DataReset(3);
    EXPECT_EQ(g.Destacado(2), 0);
    EXPECT_EQ(g.Valor(1, 1), 1);
    g.DataReset(9);
    EXPECT_EQ(g.Valor(1, 1), 0);
    EXPECT_EQ(g.NumLegendas(), 0);
    EXPECT_EQ(g.ThisPoint(), 1);
}

TEST_F(GraficoTeste, TamanhoELimites) {
    Grafico g;
    g.SetNumPoints(2);
    g.SetNumSets(1900);
    EXPECT_EQ(g.NumSets() * g.NumPoints(), 3800);
    // The count set last wins; the other shrinks to keep the values within the limit.
    g.SetNumSets(3800);
    EXPECT_EQ(g.NumPoints(), 1);
    g.SetNumPoints(5);
    EXPECT_EQ(g.NumSets(), 760);
    g.SetGraphTitle(QString(100, u'x'));
    EXPECT_EQ(g.GraphTitle().size(), 80);
    g.SetGraphType(0);
    EXPECT_EQ(g.GraphType(), 1);
    g.SetGridStyle(7);
    EXPECT_EQ(g.GridStyle(), 3);
}

TEST_F(GraficoTeste, DesenhaOGraficoNaAreaDoPlano) {
    Grafico g;
    Preenche(g);
    g.SetGraphType(3);
    const QImage img = Imagem(g);
    // Nothing is left of the magenta under the chart, and the plot holds more than white.
    int coloridos = 0;
    for (int y = 0; y < img.height(); y += 3)
        for (int x = 0; x < img.width(); x += 3) {
            const QColor c = img.pixelColor(x, y);
            EXPECT_NE(c, QColor(Qt::magenta));
            if (c.saturation() > 80) ++coloridos;
        }
    EXPECT_GT(coloridos, 100);
}

TEST_F(GraficoTeste, CadaEstiloDifereDoEstiloZero) {
    for (int t = 0; t <= 10; ++t) {
        Grafico g;
        // Pies are one-set charts; high-low-close needs several sets.
        Preenche(g, t < 2 ? 1 : 3, t < 2 ? 5 : 4);
        g.SetGraphType(t + 1);
        g.SetThickLines(1);
        g.SetGraphStyle(0);
        const QImage zero = Imagem(g);
        for (int e = 1; e < Grafico::EstilosDoTipo(t); ++e) {
            g.SetGraphStyle(e);
            EXPECT_NE(Imagem(g), zero) << "tipo " << t << " estilo " << e;
        }
    }
}

TEST_F(GraficoTeste, FatiaDestacadaEChavesDeAparencia) {
    Grafico g;
    Preenche(g, 1, 5);
    for (int tipo : {1, 2}) {
        g.SetGraphType(tipo);
        g.DataReset(3);
        const QImage inteira = Imagem(g);
        g.SetThisPoint(2);
        g.SetExtraData(1);
        EXPECT_NE(Imagem(g), inteira) << tipo;
    }
    // Each switch changes the picture.
    g.SetGraphType(4);
    const QImage antes = Imagem(g);
    const std::vector<std::pair<void (Grafico::*)(int), int>> chaves = {{&Grafico::SetBorderStyle, 1},
                                                                        {&Grafico::SetPalette, 1},
                                                                        {&Grafico::SetGridStyle, 3},
                                                                        {&Grafico::SetLabels, 0}};
    for (const auto& [define, valor] : chaves) {
        Grafico h;
        Preenche(h, 1, 5);
        h.SetGraphType(4);
        (h.*define)(valor);
        EXPECT_NE(Imagem(h), antes);
    }
}

TEST_F(GraficoTeste, MonocromaticoSoTemCinzas) {
    for (int tipo = 1; tipo <= 11; ++tipo) {
        Grafico g;
        Preenche(g, tipo <= 2 ? 1 : 3, 4);
        g.SetGraphType(tipo);
        g.SetGraphStyle(1);
        g.SetGridStyle(3);
        g.SetDrawStyle(0);
        g.SetGraphTitle(QStringLiteral("Título"));
        const QImage img = Imagem(g);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y);
                ASSERT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << tipo << " em " << x << ',' << y;
            }
    }
}

TEST_F(GraficoTeste, GravaBmpESvg) {
    Grafico g;
    Preenche(g);
    g.SetGraphTitle(QStringLiteral("Vendas por mês"));
    g.resize(300, 220);
    const QString bmp = casa.Arquivo(QStringLiteral("grafico.bmp"));
    ASSERT_TRUE(g.GravaArquivo(bmp, JanelaGrafico::Bmp));
    const QImage lida(bmp);
    EXPECT_EQ(lida.size(), QSize(300, 220));
    QFile lido(bmp);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.read(2), QByteArray("BM"));

    const QString svg = casa.Arquivo(QStringLiteral("grafico.svg"));
    ASSERT_TRUE(g.GravaArquivo(svg, JanelaGrafico::Svg));
    QFile f(svg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("<title>Vendas por mês</title>")));
    EXPECT_TRUE(texto.contains(QStringLiteral("viewBox=\"0 0 300 220\"")));
}

TEST_F(GraficoTeste, PastaQueNaoSeGravaNaoDeixaArquivo) {
    Grafico g;
    Preenche(g);
    // A path through a regular file cannot be written, whoever runs the test.
    const QString arquivo = casa.Arquivo(QStringLiteral("comum.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    for (JanelaGrafico::Formato formato : {JanelaGrafico::Bmp, JanelaGrafico::Svg}) {
        EXPECT_FALSE(g.GravaArquivo(arquivo + QStringLiteral("/grafico.bmp"), formato));
        EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral("/grafico.bmp")));
    }
    EXPECT_EQ(
        QDir(casa.Dir()).entryList({QStringLiteral("*.bmp"), QStringLiteral("*.svg")}, QDir::Files).size(),
        0);
    EXPECT_FALSE(g.GravaArquivo(QString(), JanelaGrafico::Bmp));
}

// A picture is never saved over a file of the live database, whatever name leads to it: a
// symbolic link would have its target replaced, a hard link or another spelling written over.
TEST_F(GraficoTeste, NaoGravaSobreOBancoAberto) {
    ASSERT_TRUE(AbreArquivoRecursos());
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    {
        teste::BancoVivo banco(casa);
        Grafico g;
        Preenche(g);
        for (JanelaGrafico::Formato formato : {JanelaGrafico::Bmp, JanelaGrafico::Svg}) {
            for (const teste::BancoVivo::Nome& n : banco.Nomes()) {
                const std::string antes = banco.Estado();
                EXPECT_FALSE(g.GravaArquivo(n.caminho, formato)) << n.caso.toStdString();
                EXPECT_EQ(banco.Estado(), antes) << n.caso.toStdString();
            }
            banco.Intacto(formato == JanelaGrafico::Bmp ? QStringLiteral("bmp") : QStringLiteral("svg"));
        }
    }
    FechaArquivoRecursos();
}

// The address space a drawing may take on top of what the test holds: a scale that runs away
// fills it at once and fails the drawing instead of the machine.
class LimiteMemoria {
public:
    explicit LimiteMemoria(rlim_t folga) {
        getrlimit(RLIMIT_AS, &antes_);
        QFile f(QStringLiteral("/proc/self/status"));
        rlim_t usado = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("VmSize:"))
                    usado = rlim_t(l.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
        rlimit r = antes_;
        r.rlim_cur = usado + folga;
        setrlimit(RLIMIT_AS, &r);
    }
    ~LimiteMemoria() { setrlimit(RLIMIT_AS, &antes_); }

private:
    rlimit antes_{};
};

// Every kind, with values that are not finite (or whose sums are not), draws in bounded time and
// memory, leaves those values out and keeps the points' labels, and saves an SVG whose every
// coordinate is a number.
TEST_F(GraficoTeste, ValoresNaoFinitosFicamDeFora) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Hostis {
        const char* nome;
        std::vector<double> valores; // two sets of three points
    };
    const Hostis hostis[] = {
        {"infinito", {5, inf, 20, 8, 12, 3}},
        {"menos infinito", {5, -inf, 20, 8, 12, 3}},
        {"nan", {nan, 7, 20, 8, nan, 3}},
        {"so nao finitos", {nan, inf, -inf, nan, inf, nan}},
        {"somas que estouram", {1.7e308, 1.7e308, -1.7e308, 1.7e308, 1.7e308, 1e-320}},
    };
    LimiteMemoria limite(rlim_t(1) << 30);
    for (int tipo = 1; tipo <= 11; ++tipo)
        for (int estilo : {0, 1, 2, 5, 6, 7})
            for (const Hostis& h : hostis) {
                SCOPED_TRACE(
                    QStringLiteral("tipo %1 estilo %2 %3").arg(tipo).arg(estilo).arg(h.nome).toStdString());
                Grafico g;
                g.resize(320, 240);
                g.DataReset(9);
                g.SetAvancoAutomatico(1);
                g.SetNumPoints(3);
                g.SetNumSets(tipo <= 2 ? 1 : 2);
                g.SetThisPoint(1);
                g.SetConjuntoAtual(1);
                for (const char* r : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"})
                    g.SetRotuloPonto(QString::fromLatin1(r));
                for (const char* l : {"PRIMEIRO", "SEGUNDO", "TERCEIRO"})
                    g.SetLegendText(QString::fromLatin1(l));
                for (size_t i = 0; i < (tipo <= 2 ? 3u : 6u); ++i)
                    g.SetGraphData(h.valores[i]);
                g.SetGraphType(tipo);
                g.SetGraphStyle(estilo);
                const QImage img = Imagem(g);
                EXPECT_FALSE(img.isNull());
                const QString svg = casa.Arquivo(QStringLiteral("hostil.svg"));
                ASSERT_TRUE(g.GravaArquivo(svg, JanelaGrafico::Svg));
                QFile f(svg);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const QByteArray bytes = f.readAll();
                static const QRegularExpression numeroRuim(QStringLiteral("=\"[^\"]*\\b(nan|inf)"),
                                                           QRegularExpression::CaseInsensitiveOption);
                EXPECT_FALSE(numeroRuim.match(QString::fromUtf8(bytes)).hasMatch());
                EXPECT_TRUE(QSvgRenderer(bytes).isValid());
                // The labels stay whatever the values.
                EXPECT_TRUE(bytes.contains("PRIMEIRO") && bytes.contains("TERCEIRO"));
            }
}

} // namespace
} // namespace zorv
