// The grid's appearance properties: saved to and loaded from the form's property bag, and the
// layout the shell keeps in ZORV.INI.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

#include "CasaTemporaria.h"
#include "Contexto.h"
#include "GListVCabecalho.h"
#include "GListVLista.h"
#include "GListVMenus.h"
#include "Ini.h"
#include "Recursos.h"
#include "Win1252.h"
#include "test_glistvlista_fonte.h"

using namespace zorv;
using zorv::teste::FonteTeste;

namespace {

// One grid with its data side, inside a window of its own.
struct Grade {
    // This is declared before the window, so it is destroyed after the window and the list that
    // refer to it.
    FonteTeste fonte;
    std::unique_ptr<QWidget> janela = std::make_unique<QWidget>();
    // The list is a child of janela and is deleted with the window, not on its own.
    GListVLista* lista = new GListVLista(janela.get());

    explicit Grade(int colunas = 3) {
        janela->resize(420, 300);
        lista->setGeometry(0, 0, 420, 300);
        fonte.lista = lista;
        // The third column is added with kind 1 and the others with 0; the title is "C" plus the
        // 1-based number.
        for (int c = 1; c <= colunas; ++c)
            fonte.AdicionaColuna(QStringLiteral("C%1").arg(c), c == 3 ? 1 : 0);
        fonte.linhas = 5;
        lista->DefineFonte(&fonte);
    }
    // Destroys the window, and the list inside it, before fonte goes.
    ~Grade() { janela.reset(); }
};

class Aparencia : public ::testing::Test {
protected:
    void SetUp() override {
        // At 15 twips per pixel, values such as 80 * 15 in these tests mean 80 pixels; TearDown
        // resets it to 0.
        FixaTwipsPorPixel(15);
        // Resource captions need the resource file open, so the test stops at once if it cannot be
        // opened.
        ASSERT_TRUE(AbreArquivoRecursos());
        // The application font serves as the ambient default passed to GravaPropriedades and
        // LePropriedades.
        fontePadrao = QApplication::font();
    }
    void TearDown() override {
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    QString TextoIni() {
        QFile f(ctx().g_ini);
        // Reads the INI back through the Windows-1252 decoder; a missing file gives an empty
        // string.
        return f.open(QIODevice::ReadOnly) ? DeWin1252(f.readAll()) : QString();
    }

    teste::CasaTemporaria casa;
    QFont fontePadrao;
};

TEST_F(Aparencia, TabelaNaOrdemDasPropriedades) {
    // Each entry's id must equal its position, so the table can be indexed by the enum; the key
    // for UboundMode is spelled "UBoundMode".
    const auto& t = TabelaPropriedadesGrade();
    for (size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(static_cast<size_t>(t[i].id), i) << t[i].chave;
    EXPECT_EQ(QString::fromLatin1(DescricaoDe(PropGrade::UboundMode).chave), QStringLiteral("UBoundMode"));
}

TEST_F(Aparencia, GradeNovaNaoGravaNadaAlemDaListras) {
    Grade g;
    QVariantMap bag;
    GravaPropriedades(*g.lista, bag, g.lista->Font());
    // The stripes colour of a new grid (&HE0E0E0) differs from the value left out (&HD1D1D1),
    // and the row height follows the font rather than the 14-pixel default.
    bag.remove(QStringLiteral("RowHeight"));
    // After RowHeight is removed, only ColumnCount and StripesBackColor are left; every other
    // property of a new grid equals its default and is not written.
    EXPECT_EQ(bag.keys(), QStringList({QStringLiteral("ColumnCount"), QStringLiteral("StripesBackColor")}));
    EXPECT_EQ(bag.value(QStringLiteral("ColumnCount")).toInt(), 3);
}

// Every property is moved away from its default according to its type, written to a bag, loaded
// into a second grid and compared.
TEST_F(Aparencia, BagIdaEVolta) {
    Grade origem;
    QFont outra(QStringLiteral("Liberation Serif"), 14);
    std::vector<std::pair<PropGrade, QVariant>> mudancas;
    for (const DescricaoPropriedade& d : TabelaPropriedadesGrade()) {
        QVariant v;
        switch (d.tipo) {
        case TipoPropriedade::Cor:
            // The colour depends on the id, so two colour properties never share a value; for
            // example, id 5 gives 0x123405.
            v = QVariant(quint32(0x123400 + static_cast<int>(d.id)));
            break;
        case TipoPropriedade::Logico:
            // Booleans flip padraoLido, the default used when reading, not padrao.
            v = !d.padraoLido.toBool();
            break;
        case TipoPropriedade::Inteiro:
            v = d.padrao.toInt() + 3;
            break;
        case TipoPropriedade::Twips:
            // Twips values are four pixels over the default: a default of 10 becomes (10 + 4) * 15
            // = 210.
            v = (d.padrao.toInt() + 4) * 15;
            break;
        case TipoPropriedade::Texto:
            v = QStringLiteral("Itens da ordem");
            break;
        case TipoPropriedade::Fonte:
            v = QVariant::fromValue(outra);
            break;
        }
        // These three are not set on the source grid; the checks after loading look at what the
        // loaded grid handed to its data side.
        if (d.id == PropGrade::AutoApplyFilter || d.id == PropGrade::AutoRebind ||
            d.id == PropGrade::ColumnCount)
            continue;
        mudancas.emplace_back(d.id, v);
        origem.lista->Define(d.id, v);
    }
    QVariantMap bag;
    GravaPropriedades(*origem.lista, bag, fontePadrao);

    Grade destino;
    LePropriedades(*destino.lista, bag, fontePadrao);
    for (const auto& [id, v] : mudancas) {
        // Loading the font sets the row height to the font's minimum.
        if (id == PropGrade::RowHeight) continue;
        EXPECT_EQ(destino.lista->Valor(id), origem.lista->Valor(id)) << DescricaoDe(id).chave;
    }
    EXPECT_EQ(destino.lista->Aparencia().RowHeight, destino.lista->MinRowHeight());
    EXPECT_TRUE(destino.fonte.dados.value(QStringLiteral("AutoApplyFilter")).toBool());
    EXPECT_TRUE(destino.fonte.dados.value(QStringLiteral("AutoRebind")).toBool());
    EXPECT_EQ(destino.fonte.dados.value(QStringLiteral("UboundMode")), QVariant(true));
}

TEST_F(Aparencia, ValoresPadraoNoBag) {
    struct Caso {
        const char* nome;
        PropGrade prop;
        QVariant gravado;
        bool chavePresente;
        QVariant lido;
    };
    // The writing and reading defaults can differ: a stripes colour of &HD1D1D1 is not written,
    // yet it reads back as &HE0E0E0, and a true SaveGridStripes is not written either.
    const Caso casos[] = {
        {"listras &HD1D1D1 ficam fora e voltam &HE0E0E0", PropGrade::StripesBackColor, quint32(0xD1D1D1),
         false, quint32(0xE0E0E0)},
        {"listras &HE0E0E0 ficam", PropGrade::StripesBackColor, quint32(0xE0E0E0), true, quint32(0xE0E0E0)},
        {"SaveGridStripes falso fica falso", PropGrade::SaveGridStripes, false, true, false},
        {"SaveGridStripes verdadeiro fica fora", PropGrade::SaveGridStripes, true, false, true},
        {"BorderStyle 3 é guardado", PropGrade::BorderStyle, 3, true, 3},
        {"FullRowSelect falso", PropGrade::FullRowSelect, false, true, false},
    };
    // Each case writes one value, checks whether its key is in the bag, then loads the bag into a
    // fresh grid and checks the value read.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Grade g;
        g.lista->Define(c.prop, c.gravado);
        QVariantMap bag;
        GravaPropriedades(*g.lista, bag, fontePadrao);
        EXPECT_EQ(bag.contains(QString::fromLatin1(DescricaoDe(c.prop).chave)), c.chavePresente);
        Grade outra;
        LePropriedades(*outra.lista, bag, fontePadrao);
        EXPECT_EQ(outra.lista->Valor(c.prop), c.lido);
    }
}

TEST_F(Aparencia, BordaDesconhecidaNaoMudaAMoldura) {
    Grade g;
    const int moldura = g.lista->frameStyle();
    // An unknown border style is stored as given but leaves the frame as it was; 0 removes the
    // frame.
    g.lista->Define(PropGrade::BorderStyle, 3);
    EXPECT_EQ(g.lista->Valor(PropGrade::BorderStyle).toInt(), 3);
    EXPECT_EQ(g.lista->frameStyle(), moldura);
    g.lista->Define(PropGrade::BorderStyle, 0);
    EXPECT_EQ(g.lista->frameStyle(), int(QFrame::NoFrame));
}

TEST_F(Aparencia, AlturaSalvaComFontePequenaCarregaAMinima) {
    Grade g;
    QFont oito = fontePadrao;
    oito.setPointSize(8);
    // A saved height of 300 twips (20 pixels) with an 8-point font still loads as the minimum row
    // height, and the filter bar takes the same height.
    QVariantMap bag{{QStringLiteral("RowHeight"), 300}, {QStringLiteral("Font"), oito.toString()}};
    LePropriedades(*g.lista, bag, fontePadrao);
    EXPECT_EQ(g.lista->Aparencia().RowHeight, g.lista->MinRowHeight());
    EXPECT_EQ(g.lista->FilterBarHeight(), g.lista->MinRowHeight());
}

TEST_F(Aparencia, TitulosDasColunasNaFonteDaGrade) {
    Grade g;
    QFont outra(QStringLiteral("Liberation Serif"), 14);
    g.lista->Define(PropGrade::Font, QVariant::fromValue(outra));
    // The header is found by its object name and must take the grid's font.
    const QWidget* cabecalho = g.lista->findChild<QWidget*>(QStringLiteral("picHeader"));
    ASSERT_TRUE(cabecalho);
    EXPECT_EQ(cabecalho->font(), outra);
}

TEST_F(Aparencia, BarraComOMesmoValorSoMarcaOMenu) {
    Grade g;
    // The menu item is unticked by hand after the bar was set, so the next step shows that a
    // repeated value still re-ticks it.
    g.lista->Define(PropGrade::ShowSumBar, true);
    QAction* item = g.lista->Menus()->Opcao(5);
    item->setChecked(false);
    QSignalSpy mudou(g.lista, &GListVLista::PropriedadeMudou);
    g.fonte.eventos.clear();
    // Setting the same value again emits no PropriedadeMudou and sends no event to the data side,
    // but it still re-ticks the Sum Bar item.
    g.lista->Define(PropGrade::ShowSumBar, true);
    EXPECT_EQ(mudou.count(), 0);
    EXPECT_TRUE(g.fonte.eventos.isEmpty());
    EXPECT_TRUE(item->isChecked());
    g.lista->Define(PropGrade::ShowSumBar, false);
    EXPECT_EQ(mudou.count(), 1);
    EXPECT_FALSE(item->isChecked());
}

TEST_F(Aparencia, CorDaLegendaDefinidaAoCarregarValeNaProximaPintura) {
    Grade g;
    g.janela->show();
    g.lista->DefineLoadingProperties(true);
    // The colour is set while loading properties is on; 0x0000FF in 0x00BBGGRR order must show as
    // pure red at the next paint of the header.
    g.lista->Define(PropGrade::CaptionBackColor, quint32(0x0000FF));
    g.lista->DefineLoadingProperties(false);
    const QImage img = g.lista->Cabecalho()->grab().toImage();
    EXPECT_EQ(img.pixelColor(30, 8), QColor(255, 0, 0));
}

TEST_F(Aparencia, LegendaSemTextoDefinidoNaoMostraNada) {
    Grade g;
    g.janela->show();
    g.lista->Define(PropGrade::CaptionBackColor, quint32(0x0000FF));
    // The caption strip holds only its back colour, its edges and the close button.
    const auto pixelsDeTexto = [&g] {
        const QImage img = g.lista->Cabecalho()->grab().toImage();
        int n = 0;
        // CaptionBarHeight is in twips, so it is divided by 15; the scan stays 2 pixels inside the
        // edges and 24 pixels off the right to leave out the close button.
        for (int y = 2; y < g.lista->CaptionBarHeight() / 15 - 2; ++y)
            for (int x = 2; x < img.width() - 24; ++x)
                if (img.pixelColor(x, y) != QColor(255, 0, 0)) ++n;
        return n;
    };
    EXPECT_EQ(g.lista->Valor(PropGrade::Caption).toString(), QString());
    EXPECT_EQ(pixelsDeTexto(), 0);
    g.lista->Define(PropGrade::Caption, QStringLiteral("Itens"));
    // With a caption set, more than 20 pixels in the strip differ from the back colour.
    EXPECT_GT(pixelsDeTexto(), 20);
}

TEST_F(Aparencia, HideFocusEscondeORetanguloDeFoco) {
    Grade g;
    // With FullRowSelect off, the selection box takes the focus, and its image with and without
    // HideFocus is compared.
    g.lista->Define(PropGrade::FullRowSelect, false);
    g.lista->Define(PropGrade::SelectBackColor, quint32(0xFFFFFF));
    g.janela->show();
    QApplication::setActiveWindow(g.janela.get());
    g.lista->setFocus();
    QApplication::processEvents();
    g.lista->SelectRow(1);
    g.lista->SetCol(1);
    QWidget* caixa = g.lista->CaixaSelecao();
    ASSERT_TRUE(caixa->hasFocus());
    const QImage comFoco = caixa->grab().toImage();
    g.lista->Define(PropGrade::HideFocus, true);
    const QImage semFoco = caixa->grab().toImage();
    EXPECT_NE(comFoco, semFoco);
    g.lista->Define(PropGrade::HideFocus, false);
    // Turning HideFocus back off must give exactly the first image again.
    EXPECT_EQ(caixa->grab().toImage(), comFoco);
}

TEST_F(Aparencia, LayoutNoIniIdaEVolta) {
    const QString secao = QStringLiteral("PC1 - frmClientes - Clientes");
    struct Caso {
        int numero;
        QStringList linhas; // lines expected in ZORV.INI
    };
    // The main grid's keys use "grdBrowse", and grid number N uses "grd N" with " N" on the Save
    // flags; true is written as -1 and false as 0. For example, "Larg grd 2 3=1200" is column 3's
    // width in twips.
    const Caso casos[] = {
        {kGradePrincipal,
         {"Alt grdBrowse=330", "Save Bars=-1", "Save Cols=-1", "Save Stripes=-1",
          "Show filter bar grdBrowse=-1", "Show status bar grdBrowse=0", "Show left bar grdBrowse=-1",
          "Show sum bar grdBrowse=-1", "Larg grdBrowse 1=1500", "Larg grdBrowse 2=2700",
          "SumCol grdBrowse 3=-1", "AvgCol grdBrowse 3=0", "Stripes grdBrowse=-1"}},
        {2,
         {"Alt grd 2=330", "Save Bars 2=-1", "Save Cols 2=-1", "Show filter bar grd 2=-1",
          "Show status bar grd 2=0", "Larg grd 2 1=1500", "Larg grd 2 2=2700", "Larg grd 2 3=1200",
          "SumCol grd 2 3=-1", "AvgCol grd 2 3=0", "MaxCol grd 2 1=0", "MinCol grd 2 2=0",
          "Stripes grd 2=-1"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // Each case starts with no INI file, so only the lines written by this save are checked.
        QFile::remove(ctx().g_ini);
        {
            Grade g;
            g.lista->Define(PropGrade::RowHeight, 330);
            g.lista->Define(PropGrade::SaveGridBars, true);
            g.lista->Define(PropGrade::SaveGridCols, true);
            g.lista->Define(PropGrade::ShowFilterBar, true);
            g.lista->Define(PropGrade::HideStatus, true);
            g.lista->Define(PropGrade::ShowSumBar, true);
            g.lista->Define(PropGrade::Stripes, true);
            g.lista->SetColumnWidth(1, 1500);
            g.lista->SetColumnWidth(2, 2700);
            g.lista->SetColumnWidth(3, 1200);
            // The vector is 0-based, so colunas[2] is column 3, whose sum flag the INI stores as
            // "SumCol ... 3".
            g.fonte.colunas[2].v.ShowSumCol = true;
            SalvaLayoutGrade(*g.lista, secao, c.numero, ctx().g_ini);
        }
        // The INI lines end in CRLF, and each expected line must appear whole.
        const QStringList texto = TextoIni().split(QStringLiteral("\r\n"));
        for (const QString& l : c.linhas)
            EXPECT_TRUE(texto.contains(l)) << l.toStdString();

        Grade g;
        // A fresh grid reads the same section and number back; its appearance and widths must
        // match what was saved.
        RestauraLayoutGrade(*g.lista, secao, c.numero, ctx().g_ini);
        const GListVAparencia& a = g.lista->Aparencia();
        EXPECT_EQ(a.RowHeight, 330);
        EXPECT_TRUE(a.SaveGridBars && a.SaveGridCols && a.SaveGridStripes);
        EXPECT_TRUE(a.ShowFilterBar);
        EXPECT_TRUE(a.HideStatus);
        EXPECT_TRUE(a.ShowSumBar);
        EXPECT_FALSE(a.HideLeftBar);
        EXPECT_TRUE(a.Stripes);
        EXPECT_EQ(g.lista->ColumnWidth(1), 1500);
        EXPECT_EQ(g.lista->ColumnWidth(2), 2700);
        EXPECT_EQ(g.lista->ColumnWidth(3), 1200);
        EXPECT_TRUE(g.fonte.colunas[2].v.ShowSumCol);
        EXPECT_FALSE(g.fonte.colunas[1].v.ShowSumCol);
    }
}

// Bars and stripes present in the file: grdBrowse takes them whatever "Save Bars" and "Save
// Stripes" say; a detail grid only when its flags were saved on.
TEST_F(Aparencia, BarrasRestauradasPelasFlagsSoNaGradeFilha) {
    const QString secao = QStringLiteral("PC1 - frmOS - Ordem");
    GravaIni(secao, QStringLiteral("Save Bars"), QStringLiteral("0"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Save Stripes"), QStringLiteral("0"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Show sum bar grdBrowse"), QStringLiteral("-1"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Stripes grdBrowse"), QStringLiteral("-1"), ctx().g_ini);
    // The detail grid number 0 has its own keys: "Save Bars 0", "Save Stripes 0" and "grd 0".
    GravaIni(secao, QStringLiteral("Save Bars 0"), QStringLiteral("0"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Save Stripes 0"), QStringLiteral("0"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Show sum bar grd 0"), QStringLiteral("-1"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Stripes grd 0"), QStringLiteral("-1"), ctx().g_ini);
    for (int numero : {kGradePrincipal, 0}) {
        SCOPED_TRACE(numero);
        Grade g;
        RestauraLayoutGrade(*g.lista, secao, numero, ctx().g_ini);
        EXPECT_EQ(g.lista->Aparencia().ShowSumBar, numero == kGradePrincipal);
        EXPECT_EQ(g.lista->Aparencia().Stripes, numero == kGradePrincipal);
    }
}

TEST_F(Aparencia, RestauracaoDoIniParcial) {
    const QString secao = QStringLiteral("PC1 - frmOS - Ordem");
    // Only some keys exist; "5" and "7" are non-zero and so read as true.
    GravaIni(secao, QStringLiteral("Save Bars"), QStringLiteral("5"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Show filter bar grdBrowse"), QStringLiteral("7"), ctx().g_ini);
    // "Show left bar" 0 means the bar is hidden, so HideLeftBar comes back true.
    GravaIni(secao, QStringLiteral("Show left bar grdBrowse"), QStringLiteral("0"), ctx().g_ini);
    GravaIni(secao, QStringLiteral("Larg grdBrowse 1"), QStringLiteral("3000"), ctx().g_ini);
    Grade g;
    g.lista->Define(PropGrade::RowHeight, 345);
    RestauraLayoutGrade(*g.lista, secao, kGradePrincipal, ctx().g_ini);
    const GListVAparencia& a = g.lista->Aparencia();
    EXPECT_EQ(a.RowHeight, 345); // no "Alt" key: left as it was
    EXPECT_TRUE(a.SaveGridBars); // any non-zero number is true
    EXPECT_TRUE(a.ShowFilterBar);
    EXPECT_TRUE(a.HideLeftBar);
    EXPECT_FALSE(a.SaveGridCols); // widths are not restored without "Save Cols"
    // Without Save Cols the width stays at the initial 80 pixels, that is 1200 twips, and the 3000
    // in the file is ignored.
    EXPECT_EQ(g.lista->ColumnWidth(1), 80 * 15);
    // SaveGridStripes reads true even though the file has no key for it.
    EXPECT_TRUE(a.SaveGridStripes);
}

} // namespace
