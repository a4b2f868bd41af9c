/*
 * Tests that drive a report run through the fixture's helpers and check what it leaves behind.
 * Each run goes Inicia (export kind, print kind, destination), then per page Pagina, Item at x and
 * y in millimetres, GravaPagina, and finally Fim. The checks read the written files, the list in
 * vgArqExportados (each file followed by '|') and the FalhaNumero and FalhaTexto of the surface
 * the run used. Runs on a second surface share the one engine (MotorRelatorio), so an open export
 * there is what refuses another, and each case must end its run before the next starts.
 */
#include <QProgressBar>
#include <gtest/gtest.h>

#include "ApoioRelatorio.h"
#include "Contexto.h"
#include "ImprimeTexto.h"
#include "Recursos.h"
#include "RelogioFixo.h"
#include "frmGauge.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The text export ends its lines in CR LF, so splitting on that pair gives one element per printed
// line, and a final terminator leaves a last empty element.
QStringList Linhas(const QByteArray& bytes) { return QString::fromLatin1(bytes).split(QStringLiteral("\r\n")); }

} // namespace

// With an empty DESTINO the export falls back to a fixed name in g_dir_app. The same run is made
// with two FUNDO colours to show that the background leaves the HTML and text bytes unchanged.
TEST_F(RelatorioTeste, DestinoVazioEFundo) {
    // Points the fallback folder at the test's home, so the files are made and read only there.
    ctx().g_dir_app = casa.Dir();
    struct Caso {
        int exporta;
        const char* arquivo;
    } casos[] = {{kExportaHtml, "ExpTemp.html"}, {kExportaTexto, "ExpTemp.txt"}};
    for (const Caso& c : casos) {
        // Index 0 holds the run with FUNDO 16750950 and index 1 the run with FUNDO 255.
        QByteArray conteudo[2];
        for (int i = 0; i < 2; ++i) {
            Comando(QStringLiteral("INICIOREL"),
                    {{QStringLiteral("TITULO"), QStringLiteral("T")},
                     {QStringLiteral("DESTINO"), QString()},
                     {QStringLiteral("FUNDO"), i ? QStringLiteral("255") : QStringLiteral("16750950")},
                     {QStringLiteral("ALTURA"), QStringLiteral("16261")},
                     {QStringLiteral("LARGURA"), QStringLiteral("11169")}},
                    c.exporta);
            Pagina(1, c.exporta);
            Item(QStringLiteral("x"), 10, 10, QString(), c.exporta);
            GravaPagina(c.exporta);
            Fim(c.exporta);
            // Both runs write the same fallback name, so each one's bytes are read before the next
            // run overwrites them.
            conteudo[i] = Le(casa.Dir() + QLatin1String(c.arquivo));
        }
        EXPECT_FALSE(conteudo[0].isEmpty()) << c.arquivo;
        EXPECT_EQ(conteudo[0], conteudo[1]) << c.arquivo;
    }
}

TEST_F(RelatorioTeste, CabecalhosDoTexto) {
    // The fixed clock makes the header's date line predictable, and the minutes are shown without
    // the seconds (14:05:30 prints as 14:05).
    RelogioFixo relogio(QDateTime(QDate(2026, 3, 7), QTime(14, 5, 30)));
    const QString destino = Arquivo(QStringLiteral("rel.txt"));
    Inicia(kExportaTexto, kImpressaoGrafico, destino);
    for (int n = 1; n <= 2; ++n) {
        Pagina(n, kExportaTexto);
        Item(QStringLiteral("linha"), 3, 4, QString(), kExportaTexto);
        GravaPagina(kExportaTexto);
    }
    Fim(kExportaTexto);
    const QStringList l = Linhas(Le(destino));
    // The star rule is 30 characters longer than the system name (text 1020) or than 18, whichever
    // is longer: a 10-character name gives 18 + 30 = 48 stars.
    const QString estrelas(int(std::max(CarregaResString(1020).size(), qsizetype(18))) + 30, QLatin1Char('*'));
    const QStringList cabecalho = {
        QStringLiteral("**"), QStringLiteral("**  Nome do sistema         : ") + CarregaResString(1020),
        QStringLiteral("**  Exporta\xe7\xe3o de relat\xf3rio : Relat\xf3rio de teste"),
        QStringLiteral("**"), QStringLiteral("**  P\xe1gina: 1"), QStringLiteral("**"),
        QStringLiteral("**  Data:  07/03/2026   Hora: 14:05"), QStringLiteral("**"), estrelas, QString(),
        QString(), QStringLiteral("  linha")};
    // The first page opens with the whole header block, the rule, two empty lines and then the
    // item's line.
    EXPECT_EQ(l.mid(0, cabecalho.size()), cabecalho);
    // Each of the two pages repeats the header, so the rule appears once per page.
    EXPECT_EQ(l.count(estrelas), 2);
    EXPECT_TRUE(l.contains(QStringLiteral("**  P\xe1gina: 2")));
}

// Image exports write one file per page, putting " n" before the extension, or at the end of a
// name that has none. QImageReader checks the real format of each file.
TEST_F(RelatorioTeste, FigurasDasPaginas) {
    struct Caso {
        int exporta;
        const char* destino;
        const char* paginas[2];
        const char* formato;
    } casos[] = {
        {kExportaJpg, "Temp.jpg", {"Temp 1.jpg", "Temp 2.jpg"}, "jpeg"},
        {kExportaBmp, "fig/Temp.bmp", {"fig/Temp 1.bmp", "fig/Temp 2.bmp"}, "bmp"},
        {kExportaGif, "semextensao", {"semextensao 1", "semextensao 2"}, "gif"},
    };
    // The BMP case writes inside "fig", which must exist before the run.
    QDir().mkpath(Arquivo(QStringLiteral("fig")));
    for (const Caso& c : casos) {
        Inicia(c.exporta, kImpressaoGrafico, Arquivo(QLatin1String(c.destino)), true);
        for (int n = 1; n <= 2; ++n) {
            Pagina(n, c.exporta);
            // The item has no value and draws only what its attribute describes, and the pixel
            // checks below expect that area to be dark.
            Item(QVariant(), 0, 0, QStringLiteral("BOX=F0/0/0/10/10"), c.exporta);
            GravaPagina(c.exporta);
        }
        Fim(c.exporta);
        QString lista;
        for (const char* p : c.paginas) {
            const QString caminho = Arquivo(QLatin1String(p));
            lista += caminho + QLatin1Char('|');
            QImageReader leitor(caminho);
            EXPECT_EQ(leitor.format(), QByteArray(c.formato)) << p;
            const QImage img = leitor.read();
            // A blank margin of 260 twips at the left and 360 at the top, then the page.
            EXPECT_EQ(QColor(img.pixel(17 + 10, 24 + 10)).lightness() < 40, true) << p;
            EXPECT_EQ(QColor(img.pixel(10, 10)).lightness() > 215, true) << p;
        }
        // Pages are listed in order, each followed by '|', exactly as the expected string is
        // built.
        EXPECT_EQ(saida->vgArqExportados, lista) << c.destino;
        EXPECT_EQ(saida->FalhaNumero, 0);
        // Clears the surface, so the next case's list and failure start empty.
        saida->Limpa();
    }
}

TEST_F(RelatorioTeste, TextoNaImpressoraUmTrabalhoPorPagina) {
    const QString prn = Arquivo(QStringLiteral("impressora.prn"));
    // The engine gets the text printer from this factory. A raw sink that writes to a file lets
    // the bytes meant for the printer be read back.
    MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
    auto impressora = ReportSurface::Pagina(210, 297); // stands for the printer's own surface
    Inicia(kExportaNenhum, kImpressaoTexto, QString());
    for (int n = 1; n <= 2; ++n) {
        Pagina(n, kExportaNenhum, kImpressaoTexto);
        Item(QStringLiteral("Página %1 ção").arg(n), 0, 10, QString(), kExportaNenhum, kImpressaoTexto);
        GravaPagina(kExportaNenhum, kImpressaoTexto);
    }
    Fim(kExportaNenhum, kImpressaoTexto);
    // To the window the page lines are drawn; here no printer was used.
    EXPECT_TRUE(Le(prn).isEmpty());

    // A printer set to PDF output needs no device, yet it still gives the run a printer surface.
    // That surface is what sends the text pages to the raw sink.
    auto printer = std::make_unique<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(Arquivo(QStringLiteral("nao_usado.pdf")));
    auto s = ReportSurface::Impressora(*printer);
    Inicia(kExportaNenhum, kImpressaoTexto, QString(), false, s.get());
    const int linhas = Estado().linhasPorPagina;
    // The page height of 16261 twips plus one millimetre (56.7 twips), divided by 235 twips a
    // line, is 69.4. That truncates to 69, plus one gives 70 lines.
    EXPECT_EQ(linhas, int((16261 + 56.7) / 235) + 1);
    for (int n = 1; n <= 2; ++n) {
        Pagina(n, kExportaNenhum, kImpressaoTexto, -2, s.get());
        Item(QStringLiteral("Página %1 ção").arg(n), 0, 10, QString(), kExportaNenhum, kImpressaoTexto, 0, QString(), s.get());
        GravaPagina(kExportaNenhum, kImpressaoTexto, s.get());
    }
    Fim(kExportaNenhum, kImpressaoTexto, s.get());
    const QByteArray bytes = Le(prn);
    // Each job starts with the printer's opening code for this page length, encoded as
    // Windows-1252 like the rest of the bytes.
    const QByteArray inicio = ParaWin1252(ImprimeTexto::CodigoInicial(linhas));
    // Two pages give two jobs, so the opening code appears twice.
    EXPECT_EQ(bytes.count(inicio), 2);
    // 10 mm is grid line 2 (235 twips a line); each page is a job of its own.
    EXPECT_TRUE(bytes.startsWith(inicio + "\r\nPa\b'gina 1 c\b,a\b~o\r\n")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.contains(inicio + "\r\nPa\b'gina 2 c\b,a\b~o\r\n"));
    EXPECT_EQ(s->FalhaNumero, 0);

    // A printer that refuses the job is the run's failure.
    MotorRelatorio().DefineImpressoraTexto([] { return RawPrintSink::Arquivo(QStringLiteral("/dev/full")); });
    Inicia(kExportaNenhum, kImpressaoTexto, QString(), false, s.get());
    Pagina(1, kExportaNenhum, kImpressaoTexto, -2, s.get());
    GravaPagina(kExportaNenhum, kImpressaoTexto, s.get());
    Fim(kExportaNenhum, kImpressaoTexto, s.get());
    // The failure lands on the surface the run used, with its number and fixed text.
    EXPECT_EQ(s->FalhaNumero, kErroImprimirDados);
    EXPECT_EQ(s->FalhaTexto, QStringLiteral("Erro ao imprimir dados..."));
}

TEST_F(RelatorioTeste, WordLinhasVaziasEQuebras) {
    const QString destino = Arquivo(QStringLiteral("rel.docx"));
    // The run exports to Word at the destination, and the file must appear once in the exported
    // list.
    Inicia(kExportaWord, kImpressaoGrafico, destino, true);
    Pagina(1, kExportaWord);
    // Lines of 2 mm: the page's first text (line 5) opens the page; the others keep their lines.
    Item(QStringLiteral("primeira"), 10, 10, QString(), kExportaWord);
    // This item is added before "segunda" but sits on the same 12 mm line. The expected paragraph
    // shows "segunda" first and the right-aligned part after it.
    Item(QStringLiteral("à direita"), 60, 12, QStringLiteral("JD"), kExportaWord);
    Item(QStringLiteral("segunda"), 10, 12, QString(), kExportaWord);
    Item(QStringLiteral("terceira"), 10, 20, QString(), kExportaWord); // three empty lines before it
    GravaPagina(kExportaWord);
    Pagina(2, kExportaWord);
    Item(QStringLiteral("outra página"), 10, 30, QString(), kExportaWord);
    GravaPagina(kExportaWord);
    Fim(kExportaWord);
    EXPECT_EQ(saida->vgArqExportados, destino + QLatin1Char('|'));
    const QString xml = QString::fromUtf8(ParteZip(destino, "word/document.xml"));
    QStringList paragrafos;
    // Collects each <w:p> paragraph's text runs as "[text]" and marks a paragraph that carries a
    // page break with "<quebra>", so the layout compares as a list of strings.
    for (qsizetype i = xml.indexOf(QLatin1String("<w:p>")); i >= 0; i = xml.indexOf(QLatin1String("<w:p>"), i + 1)) {
        const QString p = xml.mid(i, xml.indexOf(QLatin1String("</w:p>"), i) - i);
        QString texto;
        for (qsizetype t = p.indexOf(QLatin1String("<w:t ")); t >= 0; t = p.indexOf(QLatin1String("<w:t "), t + 1)) {
            const qsizetype a = p.indexOf(QLatin1Char('>'), t) + 1;
            texto += QLatin1Char('[') + p.mid(a, p.indexOf(QLatin1String("</w:t>"), a) - a) + QLatin1Char(']');
        }
        if (p.contains(QLatin1String("w:type=\"page\""))) texto.prepend(QStringLiteral("<quebra>"));
        paragrafos << texto;
    }
    EXPECT_EQ(paragrafos, (QStringList{QStringLiteral("[primeira]"), QString(), QString(), QString(), QString(),
                                       QStringLiteral("[segunda][à direita]"), QString(), QString(), QString(),
                                       QStringLiteral("[terceira]"), QStringLiteral("<quebra>[outra página]")}));
    // The right-aligned part's tab stop is x minus its width: 60 - 9 mm, in twips.
    EXPECT_TRUE(xml.contains(QStringLiteral("w:pos=\"2891\""))) << xml.toStdString();
}

TEST_F(RelatorioTeste, HtmlTextoUneTabelasIguais) {
    const QString destino = Arquivo(QStringLiteral("texto.html"));
    // An HTML export fed by the text print, whose three items fall on two lines (10 mm and 12 mm).
    Inicia(kExportaHtml, kImpressaoTexto, destino);
    Pagina(1, kExportaHtml, kImpressaoTexto);
    Item(QStringLiteral("um"), 10, 10, QStringLiteral("L=20"), kExportaHtml, kImpressaoTexto);
    Item(QStringLiteral("dois"), 10, 12, QStringLiteral("L=20"), kExportaHtml, kImpressaoTexto);
    Item(QStringLiteral("três"), 50, 12, QStringLiteral("L=30|JD"), kExportaHtml, kImpressaoTexto);
    GravaPagina(kExportaHtml, kImpressaoTexto);
    Fim(kExportaHtml, kImpressaoTexto);
    const QString html = QString::fromLatin1(Le(destino));
    // The two lines give two tables, each opened and closed once.
    EXPECT_EQ(html.count(QLatin1String("<table ")), 2) << html.toStdString();
    EXPECT_EQ(html.count(QLatin1String("</table>")), 2) << html.toStdString();
    // The right-aligned cell is 30 mm wide, and 30 × 3.78 pixels per mm is 113.4. The empty cell
    // before it fills the gap from the first item.
    EXPECT_TRUE(html.contains(QStringLiteral("&nbsp;</td>\r\n    <td width=\"113.4\" align=right border=\"0\">")))
        << html.toStdString();
}

TEST_F(RelatorioTeste, FalhasChegamAoFimDoRelatorio) {
    struct Caso {
        int exporta;
        QString destino;
        long numero;
    } casos[] = {
        {kExportaHtml, Arquivo(QStringLiteral("nao/existe/rel.html")), kErroArquivoExportacao},
        // A device is no file to put a report in: refused, and left as it is.
        {kExportaTexto, QStringLiteral("/dev/full"), kErroArquivoExportacao},
        {kExportaWord, Arquivo(QStringLiteral("nao/existe/rel.docx")), kErroArquivoExportacao},
        {kExportaJpg, Arquivo(QStringLiteral("nao/existe/rel.jpg")), kErroArquivoExportacao},
    };
    for (const Caso& c : casos) {
        // Clears the previous case's failure, so each case's number and text stand on their own.
        saida->LimpaFalha();
        Inicia(c.exporta, kImpressaoGrafico, c.destino, true);
        Pagina(1, c.exporta);
        Item(QString(70000, QLatin1Char('x')), 10, 10, QString(), c.exporta);
        GravaPagina(c.exporta);
        Fim(c.exporta);
        // Every destination that cannot take the file, a missing folder or a device, ends with the
        // export-file error.
        EXPECT_EQ(saida->FalhaNumero, c.numero) << c.destino.toStdString();
        EXPECT_FALSE(saida->FalhaTexto.isEmpty());
        // A file that was not written is not listed.
        EXPECT_FALSE(saida->vgArqExportados.contains(QStringLiteral("nao/existe"))) << c.destino.toStdString();
        // A failed run still closes the export. Otherwise the next case's Inicia would meet an
        // export already open.
        EXPECT_FALSE(MotorRelatorio().ExportacaoAberta());
    }
}

TEST_F(RelatorioTeste, SegundaExportacaoRecusada) {
    const QString sozinho = Arquivo(QStringLiteral("sozinho.html"));
    const QString primeiro = Arquivo(QStringLiteral("primeiro.html"));
    const QString segundo = Arquivo(QStringLiteral("segundo.txt"));
    // A separate surface, so the second run's failure can be read apart from the first's.
    auto outra = ReportSurface::Pagina(196.9841, 286.8078);
    auto relatorio = [&](const QString& destino, bool comOutro) {
        Inicia(kExportaHtml, kImpressaoGrafico, destino, true);
        Pagina(1, kExportaHtml);
        Item(QStringLiteral("do primeiro"), 10, 10, QString(), kExportaHtml);
        if (comOutro) {
            // A second run starts while the first yields to the message loop.
            Inicia(kExportaTexto, kImpressaoGrafico, segundo, true, outra.get());
            Pagina(1, kExportaTexto, kImpressaoGrafico, -2, outra.get());
            Item(QStringLiteral("do segundo"), 10, 20, QString(), kExportaTexto, kImpressaoGrafico, 0, QString(), outra.get());
            GravaPagina(kExportaTexto, kImpressaoGrafico, outra.get());
            Fim(kExportaTexto, kImpressaoGrafico, outra.get());
        }
        Item(QStringLiteral("ainda do primeiro"), 10, 30, QString(), kExportaHtml);
        GravaPagina(kExportaHtml);
        Fim(kExportaHtml);
    };
    relatorio(sozinho, false);
    relatorio(primeiro, true);
    // The second run's attempt leaves the first run's output byte for byte the same as a run made
    // alone.
    EXPECT_EQ(Le(primeiro), Le(sozinho));
    EXPECT_EQ(saida->vgArqExportados, primeiro + QLatin1Char('|'));
    EXPECT_EQ(saida->FalhaNumero, 0);
    EXPECT_FALSE(QFile::exists(segundo));
    // The second run is refused with the export-in-progress error, and its file is never created.
    EXPECT_EQ(outra->FalhaNumero, kErroExportacaoEmCurso);
    EXPECT_FALSE(outra->FalhaTexto.isEmpty());
    // Once the first has ended, the second may run.
    outra->LimpaFalha();
    // Once the first run's Fim has closed its export, the same surface can start and finish a run.
    Inicia(kExportaTexto, kImpressaoGrafico, segundo, false, outra.get());
    Pagina(1, kExportaTexto, kImpressaoGrafico, -2, outra.get());
    Fim(kExportaTexto, kImpressaoGrafico, outra.get());
    EXPECT_EQ(outra->FalhaNumero, 0);
    EXPECT_TRUE(QFile::exists(segundo));
}

// A cancel from the progress window reaches the Word page being written; the run then gives the
// export up, and the older document under the name stays as it was.
TEST_F(RelatorioTeste, WordCanceladoDeixaODocumentoAnterior) {
    // The progress window starts at 10 of 100, and its tag "1|4" feeds the arithmetic checked
    // after the first page.
    frmGauge gauge;
    gauge.pgb1->setMaximum(100);
    gauge.pgb1->setValue(10);
    gauge.pgb1Tag = QStringLiteral("1|4");
    saida->vgFG = &gauge;
    const QString destino = Arquivo(QStringLiteral("cancelado.docx"));
    {
        QFile anterior(destino);
        // Eight bytes of an older file under the name, which the cancelled export must leave
        // untouched.
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly) && anterior.write("anterior") == 8);
    }
    Inicia(kExportaWord, kImpressaoGrafico, destino);
    Pagina(1, kExportaWord);
    for (int i = 0; i < 4; ++i) Item(QStringLiteral("linha %1").arg(i), 10, 2 + 2 * i, QString(), kExportaWord);
    GravaPagina(kExportaWord);
    // Four paragraphs spread a quarter of the bar: 10 + (1 x 4 / 4) x 100 / 4.
    EXPECT_EQ(gauge.pgb1->value(), 35);
    Pagina(2, kExportaWord);
    for (int i = 0; i < 4; ++i) Item(QStringLiteral("cancelada %1").arg(i), 10, 2 + 2 * i, QString(), kExportaWord);
    // Cancel is asked before page 2 is written, so GravaPagina meets it while writing that page.
    gauge.vgQuerCancelar = true;
    GravaPagina(kExportaWord);
    saida->Abandona();
    Fim(kExportaWord);
    EXPECT_EQ(Le(destino), "anterior");
    // A cancel is no failure: the run reports no error, and no export stays open.
    EXPECT_EQ(saida->FalhaNumero, 0);
    EXPECT_FALSE(MotorRelatorio().ExportacaoAberta());
}

// An HTML page whose picture cannot take its name (a folder stands there): its pictures take their
// names before the page does, so the older page stays as it was and the run says that nothing was
// written at it.
TEST_F(RelatorioTeste, HtmlCujaFiguraNaoTomaSeuNomeDeixaAPaginaAnterior) {
    const QString destino = Arquivo(QStringLiteral("html/pagina.html"));
    const QString figura = Arquivo(QStringLiteral("html/Imagem 1.jpg"));
    // A folder is made at the exact path the first picture would take, so that picture cannot be
    // put under its name.
    ASSERT_TRUE(QDir().mkpath(figura));
    {
        QFile anterior(destino);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly) && anterior.write("anterior") == 8);
    }
    Inicia(kExportaHtml, kImpressaoGrafico, destino, true);
    Pagina(1, kExportaHtml);
    Item(QVariant(), 10, 20, QStringLiteral("LIN=B255/10/20/30/20"), kExportaHtml);
    Item(FiguraTeste(), 10, 30, QString(), kExportaHtml); // the page's second element: "Imagem 1.jpg"
    Fim(kExportaHtml);
    EXPECT_EQ(Le(destino), "anterior");
    EXPECT_TRUE(QFileInfo(figura).isDir());
    // The run reports the export-file error, names the blocked picture, and lists no file at all.
    EXPECT_EQ(saida->FalhaNumero, kErroArquivoExportacao);
    EXPECT_TRUE(saida->FalhaTexto.contains(figura)) << saida->FalhaTexto.toStdString();
    EXPECT_TRUE(saida->vgArqExportados.isEmpty()) << saida->vgArqExportados.toStdString();
}
