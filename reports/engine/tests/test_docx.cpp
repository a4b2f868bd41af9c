/*
 * Word export checked from outside the engine: the fixture runs one synthetic report into a .docx,
 * and the tests read the package itself. They check the zip parts and the page settings in
 * document.xml. They also read the file back through python-docx and through Python's zipfile, run
 * under the interpreter PythonDoDebian gives, to see paragraphs, runs, tab stops and entry
 * timestamps as another reader sees them.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "ApoioTeste.h"
#include "PythonDebian.h"
#include "RelogioFixo.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class Docx : public RelatorioTeste {
protected:
    // Runs RelatorioSintetico with its three callbacks bound to Word export (items, page starts,
    // page writes). It fails the test if the run reports an error, and returns the file's path.
    QString Exporta() {
        const QString destino = Arquivo(QStringLiteral("relatorio.docx"));
        Inicia(kExportaWord, kImpressaoGrafico, destino);
        RelatorioSintetico(
            [&](const QVariant& v, double x, double y, const QString& a) { Item(v, x, y, a, kExportaWord); },
            [&](int n) { Pagina(n, kExportaWord); }, [&] { GravaPagina(kExportaWord); });
        Fim(kExportaWord);
        EXPECT_EQ(saida->FalhaNumero, 0) << saida->FalhaTexto.toStdString();
        return destino;
    }
};

} // namespace

TEST_F(Docx, PacoteEDocumento) {
    const QString docx = Exporta();
    // The content types must declare the main WordprocessingML document, and the root
    // relationships must point at word/document.xml.
    EXPECT_TRUE(ParteZip(docx, "[Content_Types].xml").contains("wordprocessingml.document.main+xml"));
    EXPECT_TRUE(ParteZip(docx, "_rels/.rels").contains("Target=\"word/document.xml\""));
    const QString xml = QString::fromUtf8(ParteZip(docx, "word/document.xml"));
    ASSERT_FALSE(xml.isEmpty());
    // A4 portrait without margins, in twentieths of a point.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:pgSz w:w=\"11168\" w:h=\"16260\" w:orient=\"portrait\"/>"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("w:top=\"0\" w:right=\"0\" w:bottom=\"0\" w:left=\"0\"")));
    // The synthetic report has two pages, so one page break separates them.
    EXPECT_EQ(xml.count(QStringLiteral("<w:br w:type=\"page\"/>")), 1);
    // The title at 10 mm: a tab stop there, Arial bold 12 points.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:tab w:val=\"left\" w:pos=\"567\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:cs=\"Arial\"/><w:b/>")));
    // A colour written as &H800000& stores blue in its high byte, so in Word's RRGGBB order it
    // becomes 000080.
    EXPECT_TRUE(xml.contains(QStringLiteral("<w:color w:val=\"000080\"/>"))); // &H800000& is navy
}

TEST_F(Docx, LidoPorOutroLeitor) {
    // The test fails, rather than skips, when the docx module cannot be imported.
    ASSERT_TRUE(PythonImporta(QStringLiteral("docx")));
    const QString docx = Exporta();
    const QString script = QStringLiteral(
        "import docx, json, sys\n"
        "d = docx.Document(sys.argv[1])\n"
        "out = []\n"
        "for p in d.paragraphs:\n"
        "    out.append({'texto': p.text, 'runs': [{'t': r.text, 'fonte': r.font.name, 'negrito': r.font.bold,\n"
        "        'italico': r.font.italic, 'tamanho': r.font.size.pt if r.font.size else None} for r in p.runs if r.text],\n"
        "        'tabs': [round(t.position.mm, 1) for t in p.paragraph_format.tab_stops]})\n"
        "print(json.dumps(out))\n");
    QProcess py;
    // The script prints one JSON object per paragraph: its text, its non-empty runs with font,
    // bold, italic and size, and its tab stops in millimetres.
    py.start(PythonDoDebian(), {QStringLiteral("-c"), script, docx});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray paragrafos = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    QStringList textos;
    for (const auto& p : paragrafos) textos << p.toObject()[QStringLiteral("texto")].toString();
    // The title paragraph is a tab, the title, a tab and the page number, and it must be the
    // document's first.
    const qsizetype titulo = textos.indexOf(QStringLiteral("\tOrdem de serviço nº 1\tPágina 1"));
    ASSERT_GE(titulo, 0) << textos.join(QLatin1Char('/')).toStdString();
    EXPECT_EQ(titulo, 0);
    EXPECT_TRUE(textos.contains(QStringLiteral("\tCliente: José & Filhos <Ltda>\t1234,5")));
    EXPECT_TRUE(textos.contains(QStringLiteral("\tFim da página 2")));
    // Empty paragraphs stand for the empty lines between texts.
    EXPECT_TRUE(textos.mid(1, 3).contains(QString()));

    const QJsonObject primeiro = paragrafos[int(titulo)].toObject();
    const QJsonArray runs = primeiro[QStringLiteral("runs")].toArray();
    ASSERT_EQ(runs.size(), 2);
    const QJsonObject r0 = runs[0].toObject(), r1 = runs[1].toObject();
    EXPECT_EQ(r0[QStringLiteral("fonte")].toString(), QStringLiteral("Arial"));
    EXPECT_TRUE(r0[QStringLiteral("negrito")].toBool());
    EXPECT_DOUBLE_EQ(r0[QStringLiteral("tamanho")].toDouble(), 12);
    EXPECT_EQ(r1[QStringLiteral("fonte")].toString(), QStringLiteral("MS Sans Serif"));
    EXPECT_DOUBLE_EQ(r1[QStringLiteral("tamanho")].toDouble(), 8.5);
    const QJsonArray tabs = primeiro[QStringLiteral("tabs")].toArray();
    ASSERT_EQ(tabs.size(), 2);
    EXPECT_NEAR(tabs[0].toDouble(), 10, 0.1);
    // "Página 1" is 8 characters of 8.25 points (1.746 mm each) ending at 190 mm.
    EXPECT_NEAR(tabs[1].toDouble(), 190 - 8 * 8.25 * 12 / 56.7, 0.1);
}

// Every entry of the package carries the moment of the export, as another reader of zip files
// reads it.
TEST_F(Docx, PartesComODiaEAHoraDaExportacao) {
    // Every zip entry's time comes from this fixed clock, so the expected tuples can be written
    // out exactly.
    const RelogioFixo relogio(QDateTime(QDate(2024, 3, 15), QTime(14, 37, 42)));
    const QString docx = Exporta();
    QProcess py;
    py.start(PythonDoDebian(), {QStringLiteral("-c"),
                                QStringLiteral("import sys, zipfile\n"
                                               "for i in zipfile.ZipFile(sys.argv[1]).infolist():\n"
                                               "    print(i.filename, i.date_time)\n"),
                                docx});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    QStringList esperadas;
    for (const char* parte :
         {"[Content_Types].xml", "_rels/.rels", "word/_rels/document.xml.rels", "word/document.xml"})
        esperadas << QString::fromLatin1(parte) + QStringLiteral(" (2024, 3, 15, 14, 37, 42)");
    // The entries must be exactly these four, in this order, each stamped with the fixed moment.
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), esperadas);
}
