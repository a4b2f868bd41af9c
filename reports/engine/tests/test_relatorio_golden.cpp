/*
 * Golden-file tests for the report exports: each test runs the synthetic report through one export
 * and compares the written bytes and the exported-file list with files kept under the source
 * tree's golden folder. Setting ZORV_GRAVA_GOLDEN to 1 writes those files instead of comparing
 * them. The fixture's clock is built from one fixed date and time, so every run sees the same
 * moment.
 */
#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "RelogioFixo.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Compares with the stored file; ZORV_GRAVA_GOLDEN=1 writes it instead.
void ComparaGolden(const QByteArray& obtido, const char* nome) {
    const QString caminho = qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/reports/engine/tests/golden/") +
                            QLatin1String(nome);
    // Recording mode returns right after writing, so the test passes without any comparison; only
    // the value "1" turns it on.
    if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtido);
        return;
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QByteArray esperado = f.readAll();
    // Both sides go through Latin-1, one character per byte, so equal strings mean equal bytes and
    // a mismatch prints readable text.
    EXPECT_EQ(QString::fromLatin1(obtido).toStdString(), QString::fromLatin1(esperado).toStdString()) << nome;
}

class Golden : public RelatorioTeste {
protected:
    // The synthetic report through one export; answers the exported-files list with the
    // folder written as "<pasta>/".
    QString Exporta(int exporta, int tipo, const QString& destino) {
        Inicia(exporta, tipo, destino, true);
        RelatorioSintetico(
            [&](const QVariant& v, double x, double y, const QString& a) { Item(v, x, y, a, exporta, tipo); },
            [&](int n) { Pagina(n, exporta, tipo); }, [&] { GravaPagina(exporta, tipo); });
        Fim(exporta, tipo);
        EXPECT_EQ(saida->FalhaNumero, 0) << saida->FalhaTexto.toStdString();
        // The run's own folder becomes "<pasta>/", so the list compares the same wherever the test
        // folder lives.
        return QString(saida->vgArqExportados).replace(casa.Dir(), QStringLiteral("<pasta>/"));
    }
    RelogioFixo relogio{QDateTime(QDate(2026, 3, 7), QTime(14, 5, 30))};
};

} // namespace

TEST_F(Golden, HtmlGrafico) {
    const QString lista = Exporta(kExportaHtml, kImpressaoGrafico, Arquivo(QStringLiteral("relatorio.html")));
    ComparaGolden(Le(Arquivo(QStringLiteral("relatorio.html"))), "grafico.html");
    ComparaGolden(lista.toUtf8(), "grafico_arquivos.txt");
    // The list ends with '|', as "<pasta>/relatorio.txt|" shows for the text export.
    EXPECT_TRUE(lista.endsWith(QLatin1Char('|')));
    // The picture written beside the page, stretched into its FIG size with a 1-pixel margin.
    const QImage figura(Arquivo(QStringLiteral("Imagem 8.jpg")));
    EXPECT_EQ(figura.size(), QSize(76, 38));
}

TEST_F(Golden, HtmlTexto) {
    Exporta(kExportaHtml, kImpressaoTexto, Arquivo(QStringLiteral("texto.html")));
    ComparaGolden(Le(Arquivo(QStringLiteral("texto.html"))), "texto.html");
}

TEST_F(Golden, TextoComCabecalhos) {
    const QString lista = Exporta(kExportaTexto, kImpressaoGrafico, Arquivo(QStringLiteral("relatorio.txt")));
    ComparaGolden(Le(Arquivo(QStringLiteral("relatorio.txt"))), "relatorio.txt");
    EXPECT_EQ(lista, QStringLiteral("<pasta>/relatorio.txt|"));
}
