/*
 * Test support for the report engine: a fixture that prepares a millimetre page surface with a
 * fixed-width measurer, helpers that send items and document commands through ImprimeItem, a
 * synthetic two-page report, and a reader for one part of a zip package. Commands are built by
 * MontaComando as an "EXPORTA=" attribute string and sent as an item with no value. A report run
 * goes Inicia, then for each page Pagina, its items and GravaPagina, then Fim, all on the same
 * surface and export kind. The fixture also clears the engine's measurer and text printer after
 * each test.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "LinguagemRelatorio.h"
#include "ReportEngine.h"
#include "Twips.h"
#include "Win1252.h"
#include <QImageReader>
#include <QPrinter>

namespace zorv::teste {

// A page in millimetres, twips pinned to 15 a pixel, a fresh home folder and a measurer
// whose widths are known: at 4.725 points every character is 1 mm wide and 2 mm high.
class RelatorioTeste : public ::testing::Test {
protected:
    static constexpr double kUmMmPorCaractere = 4.725;

    void SetUp() override {
        // Pinned before the page is made, so twip conversions do not depend on the screen the test
        // runs on.
        FixaTwipsPorPixel(15);
        MotorRelatorio().DefineMedidor(std::make_shared<MedidorFixo>());
        // An empty text printer, so no test inherits one set by an earlier test.
        MotorRelatorio().DefineImpressoraTexto({});
        // Width 196.9841 and height 286.8078 mm, the same page that Inicia sends as PAPEL
        // "286.8078*196.9841*1" (height, width, orientation).
        saida = ReportSurface::Pagina(196.9841, 286.8078);
        // Text widths match the measurer's 1 mm per character only at this size, so it is set
        // before any item is drawn.
        saida->Fonte.tamanho = kUmMmPorCaractere;
    }
    void TearDown() override {
        // The surface goes before the measurer it was measured with is removed.
        saida.reset();
        MotorRelatorio().DefineMedidor(nullptr);
        MotorRelatorio().DefineImpressoraTexto({});
    }

    double Item(const QVariant& valor, double x, double y, const QString& atributos, int exporta = kExportaNenhum,
                int tipo = kImpressaoGrafico, int procura = 0, const QString& mascara = QString(),
                ReportSurface* s = nullptr) {
        // ImprimeItem takes the attributes by non-const reference, so a local copy is passed and
        // the caller's string is left untouched.
        QString a = atributos;
        return ImprimeItem(valor, x, y, a, s ? s : saida.get(), mascara, exporta, tipo, procura);
    }
    void Comando(const QString& comando, const QList<QPair<QString, QString>>& parametros, int exporta,
                 int tipo = kImpressaoGrafico, ReportSurface* s = nullptr, double y = 0) {
        // A command is an item with no value at x 0; everything it says travels in the attribute
        // string.
        Item(QVariant(), 0, y, MontaComando(comando, parametros), exporta, tipo, 0, QString(), s);
    }
    // INICIOREL of an A4 portrait page to `destino`.
    void Inicia(int exporta, int tipo, const QString& destino, bool email = false, ReportSurface* s = nullptr) {
        // Flags follow FlagRelatorio: "-1" is on, "0" is off.
        Comando(QStringLiteral("INICIOREL"),
                {{QStringLiteral("TITULO"), QStringLiteral("Relatório de teste")},
                 {QStringLiteral("CABECALHO"), QStringLiteral("-1")},
                 {QStringLiteral("DESTINO"), destino},
                 {QStringLiteral("FUNDO"), QStringLiteral("16750950")},
                 {QStringLiteral("ALTURA"), QStringLiteral("16261")},
                 {QStringLiteral("LARGURA"), QStringLiteral("11169")},
                 {QStringLiteral("PAPEL"), QStringLiteral("286.8078*196.9841*1")},
                 {QStringLiteral("ENVIAEMAIL"), email ? QStringLiteral("-1") : QStringLiteral("0")}},
                exporta, tipo, s);
    }
    // A `mostrar` of -2 shows the page's own number: Pagina(3, e) sends NRPG=3 and NRMOSTRAR=3,
    // while Pagina(3, e, t, 1) sends NRMOSTRAR=1.
    void Pagina(int n, int exporta, int tipo = kImpressaoGrafico, int mostrar = -2, ReportSurface* s = nullptr) {
        Comando(QStringLiteral("PAGINA"),
                {{QStringLiteral("NRPG"), QString::number(n)},
                 {QStringLiteral("NRMOSTRAR"), QString::number(mostrar == -2 ? n : mostrar)}},
                exporta, tipo, s);
    }
    void GravaPagina(int exporta, int tipo = kImpressaoGrafico, ReportSurface* s = nullptr) {
        Comando(QStringLiteral("GRAVAPAGINA"), {{QStringLiteral("SEMCONTROLAPG"), QStringLiteral("0")}}, exporta, tipo, s);
    }
    void Fim(int exporta, int tipo = kImpressaoGrafico, ReportSurface* s = nullptr) {
        Comando(QStringLiteral("FIMREL"), {}, exporta, tipo, s);
    }

    QString Arquivo(const QString& nome) const { return casa.Arquivo(nome); }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        // A file that cannot be opened reads as empty, the same as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    EstadoExportacao& Estado() { return MotorRelatorio().Estado(); }

    CasaTemporaria casa;
    std::unique_ptr<ReportSurface> saida;
};

// A small picture: a blue square with a red band at its top.
inline QImage FiguraTeste() {
    // The image is 40 by 20 pixels, so it has the same 2:1 ratio as the 20 by 10 mm that FIG gives
    // it on page 1.
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 255));
    QPainter p(&img);
    p.fillRect(0, 0, 40, 5, QColor(255, 0, 0));
    return img;
}

// The synthetic report of two pages, made of the element kinds the reports use: texts
// limited, right-aligned, centred and justified, rules, a box and (on page 1) a picture.
template <typename F>
void RelatorioSintetico(F&& item, const std::function<void(int pagina)>& pagina,
                        const std::function<void()>& gravaPagina) {
    // Both pages carry the same items except the picture, so the two pages' output differs.
    for (int n = 1; n <= 2; ++n) {
        pagina(n);
        item(QStringLiteral("Ordem de serviço nº %1").arg(n), 10, 10, QStringLiteral("F=Arial|W=700|S=12|L=100"));
        item(QStringLiteral("Página %1").arg(n), 190, 10, QStringLiteral("W=700|S=8.25|L=40|JD"));
        item(QVariant(), 10, 20, QStringLiteral("LIN=B0/10/20/190/20"));
        item(QStringLiteral("Centralizado"), 10, 30, QStringLiteral("S=10|L=117|JC=116.93"));
        item(QStringLiteral("Texto justificado em uma faixa larga "), 10, 40, QStringLiteral("F=MS Sans Serif|S=8.25|JA=120"));
        item(QVariant(), 10, 50, QStringLiteral("BOX=B0/F14737632/L1/10/50/80/15"));
        item(QStringLiteral("Cliente: José & Filhos <Ltda>"), 12, 54, QStringLiteral("F=Times New Roman|S=10|I=-1|C=&H800000&|L=75"));
        item(1234.5, 190, 54, QStringLiteral("S=10|JD"));
        item(QVariant(), 10, 75, QStringLiteral("LIN=B14737632/10/75/190/76"));
        // The picture's file name is left empty and the image itself is passed as the item's
        // value.
        if (n == 1) item(FiguraTeste(), 150, 80, QStringLiteral("FIG=/20/10"));
        item(QStringLiteral("Fim da página %1").arg(n), 10, 100, QString());
        gravaPagina();
    }
}

} // namespace zorv::teste

#include <minizip/unzip.h>

namespace zorv::teste {

// One part of a zip package; empty when the package or the part is missing.
inline QByteArray ParteZip(const QString& pacote, const char* parte) {
    unzFile zip = unzOpen(QFile::encodeName(pacote).constData());
    if (!zip) return {};
    QByteArray dados;
    // The part name is matched case-sensitively (the third argument is 1).
    if (unzLocateFile(zip, parte, 1) == UNZ_OK && unzOpenCurrentFile(zip) == UNZ_OK) {
        char buf[8192];
        int n;
        while ((n = unzReadCurrentFile(zip, buf, sizeof buf)) > 0) dados.append(buf, n);
        unzCloseCurrentFile(zip);
    }
    // The package is closed on every path once it has been opened.
    unzClose(zip);
    return dados;
}

} // namespace zorv::teste
