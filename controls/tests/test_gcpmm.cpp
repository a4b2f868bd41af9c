/*
 * Exercises the GCpMM media control through a gtest fixture that runs on the test scanning backend
 * at 15 twips per pixel. The fixture swaps every user dialog hook (warnings, file choice, menus,
 * questions) for lambdas that record their arguments and return queued answers, so no test blocks
 * on a real dialog. It also records the OptionSelected and MediaChanged signals. Each test then
 * drives the control through its public options and checks several things: the loaded media, the
 * dialog filter, the focus and frame painting, the menus, the toolbar and scanning, maximising,
 * scrolling, stored properties, printing and the media window's height.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "SaneTeste.h"
#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "Cores.h"
#include "GCpMM.h"
#include "GErro.h"
#include "Janelas.h"
#include "Twips.h"

using namespace zorv;

namespace {

// Fixture shared by every test; a fresh control and host window are built for each test, while the
// suite setup runs once.
class GCpMMTeste : public ::testing::Test {
protected:
    // Runs once before the suite; every twip figure below (360/15, 80*15, x*15.0f) assumes this 15
    // twips per pixel ratio.
    static void SetUpTestSuite() {
        teste::UsaBackendTeste();
        FixaTwipsPorPixel(15);
    }

    GCpMMTeste() {
        // The control is parented to janela_, so Qt deletes it with the window and the fixture
        // never deletes it itself.
        campo_ = new GCpMM(&janela_);
        campo_->setGeometry(10, 10, 200, 150);
        InteracaoMidia& i = campo_->Interacao();
        // Records each warning's text and icon code so tests can count warnings and check the icon
        // passed.
        i.Aviso = [this](QWidget*, const QString& texto, const QString&, int icone) {
            avisos_ << texto;
            icones_ << icone;
        };
        // Each file dialog hands out the next queued name, or an empty name once the queue runs
        // out, and remembers the filter string it was given.
        i.EscolheArquivo = [this](QWidget*, const QString&, const QString& filtro) {
            filtros_ << filtro;
            return arquivos_.isEmpty() ? QString() : arquivos_.takeFirst();
        };
        i.MostraMenu = [this](QWidget*, QMenu*) { ++menus_; };
        // Yes/no questions return resposta_, so a test chooses the user's answer before triggering
        // the option.
        i.Pergunta = [this](QWidget*, const QString&, const QString&, bool) { return resposta_; };
        // Logs each option with its reported type; setting cancelaOpcoes_ lets a test make the
        // control drop the action.
        QObject::connect(campo_, &GCpMM::OptionSelected, [this](short& opt, short& tipo, bool& cancela) {
            selecionadas_ << qMakePair(int(opt), int(tipo));
            cancela = cancelaOpcoes_;
        });
        QObject::connect(campo_, &GCpMM::MediaChanged, [this] { ++mudancas_; });
    }

    // Writes a solid-colour image of the given size into the temporary folder and returns its
    // path; a null format lets QImage pick one from the file's suffix.
    QString Figura(const char* nome, QSize tamanho = QSize(40, 30), const char* formato = nullptr) {
        QImage img(tamanho, QImage::Format_RGB32);
        img.fill(qRgb(200, 30, 40));
        const QString arq = dir_.filePath(QString::fromLatin1(nome));
        img.save(arq, formato);
        return arq;
    }

    // Members are destroyed in reverse order, so janela_ and its control go before the temporary
    // folder and home they may point into.
    teste::CasaTemporaria casa_;
    QTemporaryDir dir_;
    QWidget janela_;
    GCpMM* campo_ = nullptr;
    QStringList avisos_;
    QList<int> icones_;
    QStringList arquivos_, filtros_;
    QList<QPair<int, int>> selecionadas_;
    bool cancelaOpcoes_ = false;
    bool resposta_ = true;
    int menus_ = 0;
    int mudancas_ = 0;
};

} // namespace

// A narrowed filter makes bad or missing files fail with an error number while the media already
// shown stays untouched.
TEST_F(GCpMMTeste, ArquivoRecusadoOuInexistenteMantemAMidia) {
    campo_->SetMediaFilter(QStringLiteral("*.jpg|"));
    // The stored filter drops the "*." and empty entries and upper-cases the rest, so "*.jpg|"
    // reads back as "JPG".
    EXPECT_EQ(campo_->MediaFilter(), QStringLiteral("JPG"));
    const QString jpg = Figura("foto.jpg", QSize(40, 30), "JPG");
    campo_->DisplayMidia(jpg);
    ASSERT_EQ(campo_->EstadoMidia(), 3);
    EXPECT_EQ(mudancas_, 1);

    // A .bmp is outside the filter, and a .jpeg is refused even with JPG content, both with 481;
    // missing files, including a name with a space, give 53.
    const struct {
        QString nome;
        long erro;
    } casos[] = {{Figura("foto.bmp"), 481},
                 {Figura("foto.jpeg", QSize(4, 4), "JPG"), 481},
                 {dir_.filePath(QStringLiteral("sumiu.jpg")), 53},
                 {dir_.filePath(QStringLiteral("digitado errado.jpg")), 53}};
    for (const auto& c : casos) {
        // NumeroDoErro runs the call and returns the number of the error it raised; the stream
        // adds the file name to a failure message.
        EXPECT_EQ(teste::NumeroDoErro([&] { campo_->DisplayMidia(c.nome); }), c.erro) << c.nome.toStdString();
        EXPECT_EQ(campo_->EstadoMidia(), 3);
        EXPECT_EQ(campo_->CaminhoTrabalho(), jpg);
        EXPECT_FALSE(campo_->Picture().isNull());
    }
    // None of the failed loads emitted MediaChanged; only the first successful load did.
    EXPECT_EQ(mudancas_, 1);

    // Through the menu: the dialog offers only the allowed types; a refusal is told, a
    // cancelled dialog changes nothing.
    arquivos_ = {Figura("outra.bmp"), QString()};
    // The first dialog pick is a .bmp, which is refused with a single warning; the second returns
    // an empty name, which acts as a cancel and warns about nothing.
    campo_->ExecutaOpcao(2);
    ASSERT_EQ(filtros_.size(), 1);
    EXPECT_EQ(filtros_[0], QStringLiteral("Arquivos permitidos: JPG|*.JPG"));
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(icones_[0], 64);
    EXPECT_TRUE(avisos_[0].startsWith(QStringLiteral("Este tipo de arquivo")));
    campo_->ExecutaOpcao(2);
    EXPECT_EQ(avisos_.size(), 1);
    EXPECT_EQ(campo_->CaminhoTrabalho(), jpg);
    EXPECT_EQ(campo_->EstadoMidia(), 3);

    // Only the empty name removes.
    campo_->DisplayMidia(QString());
    // An empty name clears the media, dropping the state to 2 and emitting one more change.
    EXPECT_EQ(campo_->EstadoMidia(), 2);
    EXPECT_TRUE(campo_->Picture().isNull());
    EXPECT_EQ(mudancas_, 2);
}

// Each allowed type becomes "*.EXT" in the pattern, joined by ";", and the label joins the types
// with "/"; an empty filter falls back to the full typed list.
TEST_F(GCpMMTeste, FiltroDoDialogo) {
    const struct {
        const char* filtro;
        const char* normal;
        const char* dialogo;
        bool bmp, jpg; // the scan entries offered
    } casos[] = {
        {"*.bmp|*.jpg", "BMP|JPG", "Arquivos permitidos: BMP/JPG|*.BMP;*.JPG", true, true},
        {"|pdf|", "PDF", "Arquivos permitidos: PDF|*.PDF", false, false},
        {"", "",
         "Imagens|*.bmp;*.dib;*.gif;*.jpg;*.wmf;*.emf;*.ico;*.cur|Sons|*.wav;*.mid;*.mp3|Vídeos|*.avi;*.mpg|"
         "Documentos|*.doc;*.rtf;*.txt;*.htm;*.wkb;*.hlp;*.pdf;*.awd|Planilhas|*.xls;*.wk*;*.cal|"
         "Arquivos compactados|*.arj;*.zip;*.rar;*.lha;*.arc|Todos os arquivos|*.*",
         true, true},
    };
    for (const auto& c : casos) {
        campo_->SetMediaFilter(QString::fromUtf8(c.filtro));
        EXPECT_EQ(campo_->MediaFilter(), QString::fromUtf8(c.normal));
        filtros_.clear();
        campo_->ExecutaOpcao(2);
        ASSERT_EQ(filtros_.size(), 1);
        EXPECT_EQ(filtros_[0], QString::fromUtf8(c.dialogo));
        // The BMP scan entry follows whether BMP is allowed, and option 4 is enabled if either
        // scan format is.
        EXPECT_EQ(campo_->OpcaoBMP()->isEnabled(), c.bmp) << c.filtro;
        EXPECT_EQ(campo_->Opcao(4)->isEnabled(), c.bmp || c.jpg) << c.filtro;
    }
}

// Across nine fill-style pairs, the caption shows only when set, and the focus shape shows with a
// caption unless both styles are 1.
TEST_F(GCpMMTeste, CaptionEFormaDeFoco) {
    janela_.show();
    for (int on : {0, 1, 2})
        for (int no : {0, 1, 5}) {
            campo_->SetCaption(QString());
            campo_->SetFillStyleOnFocus(on);
            campo_->SetFillStyleNoFocus(no);
            EXPECT_FALSE(campo_->Rotulo()->isVisible());
            EXPECT_FALSE(campo_->FormaFoco()->isVisible());
            campo_->SetCaption(QStringLiteral("Foto"));
            EXPECT_TRUE(campo_->Rotulo()->isVisible());
            EXPECT_EQ(campo_->FormaFoco()->isVisible(), on != 1 || no != 1) << on << no;
        }
    // The shape shows the focus by its fill; the caption sits above the picture.
    campo_->SetFillStyleOnFocus(0);
    campo_->SetFillStyleNoFocus(0);
    QWidget* forma = campo_->FormaFoco();
    // Samples the centre pixel of the rendered shape, which carries the fill colour.
    const auto preenchimento = [&] {
        return forma->grab().toImage().pixel(forma->width() / 2, forma->height() / 2);
    };
    EXPECT_EQ(QColor(preenchimento()), ResolveCor(campo_->ColorNoFocus()));
    // A second focusable widget is needed to take the focus away from the control again.
    QLineEdit* outro = new QLineEdit(&janela_);
    outro->show();
    // The host must be the active window, or setFocus would not make the control the application's
    // focus widget.
    QApplication::setActiveWindow(&janela_);
    campo_->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), campo_);
    EXPECT_EQ(QColor(preenchimento()), ResolveCor(campo_->ColorOnFocus()));
    outro->setFocus();
    EXPECT_EQ(QColor(preenchimento()), ResolveCor(campo_->ColorNoFocus()));
    // The caption's bottom edge lies above the picture area's top edge.
    EXPECT_LT(campo_->Rotulo()->geometry().bottom(), campo_->AreaFigura()->geometry().top());
}

// Each of the three ways to open the menu counts once while unlocked; locking the control or
// setting help ID -1 blocks all three.
TEST_F(GCpMMTeste, MenuSoQuandoLiberado) {
    campo_->SetStretch(false);
    janela_.show();
    const auto abreTudo = [&] {
        campo_->PopMenu();
        campo_->BotaoCanto()->click();
        QTest::mouseClick(campo_->AreaInterna(), Qt::RightButton, {}, QPoint(5, 5));
    };
    short botao = 0;
    float x = 0, y = 0;
    int clicks = 0;
    // MouseDown reports 2 for the right button and 1 for the left, with the position in twips
    // relative to the control rather than the inner area.
    QObject::connect(campo_, &GCpMM::MouseDown, [&](short& b, short&, float& px, float& py) {
        botao = b;
        x = px;
        y = py;
    });
    QObject::connect(campo_, &GCpMM::Click, [&] { ++clicks; });
    abreTudo();
    EXPECT_EQ(menus_, 3);
    EXPECT_EQ(botao, 2);
    // The position is the control's, in twips.
    const QPoint p = campo_->AreaInterna()->mapTo(campo_, QPoint(5, 5));
    // For example, an inner point mapped to (12, 12) in the control arrives as 180 twips on each
    // axis.
    EXPECT_EQ(x, p.x() * 15.0f);
    EXPECT_EQ(y, p.y() * 15.0f);
    QTest::mouseClick(campo_->AreaInterna(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(botao, 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(menus_, 3);
    campo_->SetLocked(true);
    abreTudo();
    campo_->SetLocked(false);
    campo_->SetWhatsThisHelpID(-1);
    abreTudo();
    EXPECT_EQ(menus_, 3);
}

// The toolbar pushes the picture down by at least 360 twips, which is 24 pixels.
TEST_F(GCpMMTeste, BarraDeFerramentasEFormatoDeDigitalizacao) {
    campo_->SetHasToolBar(true);
    campo_->SetToolBarVisible(true);
    janela_.show();
    EXPECT_TRUE(campo_->BarraFerramentas()->isVisible());
    EXPECT_TRUE(campo_->Opcao(12)->isVisible());
    // The picture starts under the toolbar.
    EXPECT_GE(campo_->AreaFigura()->y(), 360 / 15);

    ASSERT_TRUE(campo_->BotaoMM(4)->isEnabled()) << "the SANE test backend offers scanning";
    cancelaOpcoes_ = true;
    // With the format combo on entry 4, the scan button reports option 4 with type 70; the cancel
    // leaves the combo where it was.
    campo_->TipoDigitalizacao()->setCurrentIndex(4);
    campo_->BotaoMM(4)->click();
    ASSERT_EQ(selecionadas_.size(), 1);
    EXPECT_EQ(selecionadas_[0], qMakePair(4, 70));
    EXPECT_EQ(campo_->TipoDigitalizacao()->currentIndex(), 4);
    // A cancelled JPEG entry scans nothing but keeps its quality.
    campo_->DigitalizaJPG(4);
    EXPECT_EQ(selecionadas_.last(), qMakePair(4, 90));
    EXPECT_EQ(campo_->QualidadeDigitalizacao(), 90);
    campo_->DigitalizaBMP();
    EXPECT_EQ(selecionadas_.last(), qMakePair(4, -1));
    EXPECT_EQ(campo_->QualidadeDigitalizacao(), 90);
    EXPECT_EQ(campo_->EstadoMidia(), 0);
    EXPECT_TRUE(campo_->CaminhoTrabalho().isEmpty());
    // Every other option reports -2.
    campo_->ExecutaOpcao(9);
    EXPECT_EQ(selecionadas_.last(), qMakePair(9, -2));

    // Dropping the toolbar also clears its visibility flag and hides option 12.
    campo_->SetHasToolBar(false);
    EXPECT_FALSE(campo_->ToolBarVisible());
    EXPECT_FALSE(campo_->BarraFerramentas()->isVisible());
    EXPECT_FALSE(campo_->Opcao(12)->isVisible());
}

// The 3-pixel frame line makes contentsRect smaller than the frame, so a maximised control fills
// only the inner rectangle, starting at (0, 0).
TEST_F(GCpMMTeste, MaximizaERestauraNoLugarSalvo) {
    QFrame moldura(&janela_);
    moldura.setFrameStyle(QFrame::Box | QFrame::Plain);
    moldura.setLineWidth(3);
    moldura.setGeometry(0, 0, 400, 300);
    campo_->setParent(&moldura);
    const QRect lugar(50, 40, 200, 150);
    campo_->setGeometry(lugar);
    janela_.show();

    campo_->ExecutaOpcao(10);
    EXPECT_TRUE(campo_->EstaMaximizado());
    EXPECT_EQ(campo_->geometry(), QRect(QPoint(0, 0), moldura.contentsRect().size()));
    EXPECT_EQ(campo_->Opcao(10)->text(), QStringLiteral("&Restaurar"));
    // Refreshed while maximised, it follows its container and still comes back to its place.
    moldura.resize(500, 350);
    campo_->Refresh();
    EXPECT_EQ(campo_->size(), moldura.contentsRect().size());
    campo_->ExecutaOpcao(10);
    EXPECT_FALSE(campo_->EstaMaximizado());
    EXPECT_EQ(campo_->geometry(), lugar);
    EXPECT_EQ(campo_->Opcao(10)->text(), QStringLiteral("&Maximizar"));

    // A container with no inner area lends its outer size.
    QFrame semInterior(&janela_);
    semInterior.setGeometry(0, 0, 120, 90);
    semInterior.setContentsMargins(60, 45, 60, 45);
    campo_->setParent(&semInterior);
    campo_->setGeometry(lugar);
    campo_->MaximizaFigura();
    EXPECT_EQ(campo_->geometry(), QRect(0, 0, 120, 90));
    campo_->RestauraFigura();
    EXPECT_EQ(campo_->geometry(), lugar);
}

// For each appearance/border pair, the outermost pixels and the next ones in at mid-height must
// match the palette-resolved colour codes.
TEST_F(GCpMMTeste, MolduraDaAreaDaFigura) {
    janela_.show();
    const QPalette pal = campo_->AreaFigura()->palette();
    const auto cor = [&](quint32 c) { return ResolveCor(c, pal).rgb(); };
    const struct {
        int appearance, borderStyle;
        QRgb esquerda, direita, dentroEsquerda, dentroDireita;
    } casos[] = {
        {1, 1, cor(0x80000010), cor(0x80000014), cor(0x80000015), cor(0x80000016)},
        {0, 1, cor(0x80000015), cor(0x80000015), cor(0x8000000F), cor(0x8000000F)},
        {1, 0, cor(0x8000000F), cor(0x8000000F), cor(0x8000000F), cor(0x8000000F)},
    };
    for (const auto& c : casos) {
        campo_->SetAppearance(c.appearance);
        campo_->SetBorderStyle(c.borderStyle);
        const QImage img = campo_->AreaFigura()->grab().toImage();
        const int w = img.width(), meio = img.height() / 2;
        SCOPED_TRACE(std::to_string(c.appearance) + "/" + std::to_string(c.borderStyle));
        EXPECT_EQ(img.pixel(0, meio), c.esquerda);
        EXPECT_EQ(img.pixel(w - 1, meio), c.direita);
        EXPECT_EQ(img.pixel(1, meio), c.dentroEsquerda);
        EXPECT_EQ(img.pixel(w - 2, meio), c.dentroDireita);
        // The inner area sits inside the frame.
        const int recuo = c.borderStyle == 0 ? 0 : c.appearance == 1 ? 2 : 1;
        EXPECT_EQ(campo_->AreaInterna()->geometry(),
                  QRect(recuo, recuo, campo_->AreaFigura()->width() - 2 * recuo,
                        campo_->AreaFigura()->height() - 2 * recuo));
    }
}

// At natural size a 10x10 picture fits, so both scroll bars stay disabled although the vertical
// bar is shown.
TEST_F(GCpMMTeste, FiguraNaturalComBarrasDeRolagem) {
    janela_.show();
    campo_->SetStretch(false);
    EXPECT_TRUE(campo_->BarraV()->isVisible());
    campo_->SetPicture(GFigura(QPixmap(10, 10)));
    EXPECT_FALSE(campo_->BarraH()->isEnabled());
    EXPECT_FALSE(campo_->BarraV()->isEnabled());
    EXPECT_EQ(campo_->Imagem()->size(), QSize(10, 10));

    const int visivel = campo_->AreaInterna()->width() - campo_->BarraV()->width();
    // A picture 80 pixels wider than the visible width gives a horizontal maximum of 80*15 = 1200
    // twips, with the page step equal to the full inner width in twips.
    campo_->SetPicture(GFigura(QPixmap(visivel + 80, 20)));
    EXPECT_TRUE(campo_->BarraH()->isEnabled());
    EXPECT_EQ(campo_->BarraH()->maximum(), 80 * 15);
    EXPECT_EQ(campo_->BarraH()->pageStep(), campo_->AreaInterna()->width() * 15);
    // A value of 300 twips is 300/15 = 20 pixels, so the image shifts left to x = -20.
    campo_->BarraH()->setValue(300);
    EXPECT_EQ(campo_->Imagem()->x(), -20);

    // Option 9 toggles stretching back on, which hides the bars and sizes the image to the inner
    // area.
    campo_->ExecutaOpcao(9); // back to stretched
    EXPECT_TRUE(campo_->Stretch());
    EXPECT_FALSE(campo_->BarraV()->isVisible());
    EXPECT_EQ(campo_->Imagem()->size(), campo_->AreaInterna()->size());
}

TEST_F(GCpMMTeste, PropriedadesGuardadasEReabertas) {
    // A new control stores only its small step: 20, where a stored control without one reads 1.
    GPropriedades novo;
    // A new control writes only SmallChange, since its other values are left out when stored.
    campo_->WriteProperties(novo);
    EXPECT_EQ(novo.Nomes(), QStringList{QStringLiteral("SmallChange")});

    campo_->SetCaption(QStringLiteral("Foto do cliente"));
    campo_->SetAlignment(3);
    campo_->SetMediaFilter(QStringLiteral("*.jpg"));
    campo_->SetStretch(false);
    campo_->SetColorOnFocus(0xFF0000);
    campo_->SetDataField(QStringLiteral("Foto"));
    campo_->SetSmallChange(20);
    campo_->SetAllowMaximize(false);
    GPropriedades p;
    campo_->WriteProperties(p);
    // CaptionOffSet was not changed, so it is not written.
    EXPECT_TRUE(p.Contem(QStringLiteral("CaptionOffSet")) == false);
    GCpMM outro(&janela_);
    outro.ReadProperties(p);
    EXPECT_EQ(outro.Caption(), QStringLiteral("Foto do cliente"));
    EXPECT_EQ(outro.Alignment(), 3);
    EXPECT_EQ(outro.MediaFilter(), QStringLiteral("JPG"));
    EXPECT_FALSE(outro.Stretch());
    EXPECT_EQ(outro.ColorOnFocus(), 0xFF0000u);
    EXPECT_EQ(outro.DataField(), QStringLiteral("Foto"));
    EXPECT_EQ(outro.SmallChange(), 20);
    EXPECT_FALSE(outro.AllowMaximize());
    // Reading AllowMaximize as false also disables the maximise button.
    EXPECT_FALSE(outro.BotaoMM(10)->isEnabled());
    // A stored control without a small step takes 1; a new one has 20.
    GCpMM antigo(&janela_);
    // An empty property set reads SmallChange as 1, unlike the 20 of a newly built control.
    antigo.ReadProperties(GPropriedades());
    EXPECT_EQ(antigo.SmallChange(), 1);
    EXPECT_EQ(GCpMM().SmallChange(), 20);
}

// A control shrunk to 2x2 grows to at least one '0' advance plus 4 pixels wide and one line height
// plus 4 pixels tall.
TEST_F(GCpMMTeste, ControlePequenoCresceAoMinimo) {
    janela_.show();
    campo_->resize(2, 2);
    const QFontMetrics fm(campo_->Font());
    EXPECT_GE(campo_->width(), fm.horizontalAdvance(QLatin1Char('0')) + 4);
    EXPECT_GE(campo_->height(), fm.height() + 4);
}

// The program printer is redirected to a PDF file; answering no to the question writes nothing,
// and answering yes writes a file with the PDF header.
TEST_F(GCpMMTeste, ImprimeAFiguraQuandoOUsuarioConfirma) {
    QPrinter& impressora = ImpressoraPrograma();
    impressora.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = dir_.filePath(QStringLiteral("figura.pdf"));
    impressora.setOutputFileName(pdf);
    campo_->DisplayMidia(Figura("foto.bmp"));
    resposta_ = false;
    campo_->ExecutaOpcao(7);
    EXPECT_FALSE(QFile::exists(pdf));
    resposta_ = true;
    campo_->ExecutaOpcao(7);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
}

// A host window named "frmMM" takes its height from the picture's proportions plus a fixed 560
// twips, and a visible toolbar adds 360 more.
TEST_F(GCpMMTeste, JanelaDeMidiaTomaAProporcaoDaFigura) {
    janela_.setObjectName(QStringLiteral("frmMM"));
    janela_.resize(300, 100);
    campo_->SetPicture(GFigura(QPixmap(200, 100)));
    // Width 4500 twips x 100 / 200 + 560 = 2810 twips.
    EXPECT_EQ(janela_.height(), qRound(2810 / 15.0));
    campo_->SetToolBarVisible(true);
    campo_->SetPicture(GFigura(QPixmap(200, 100)));
    EXPECT_EQ(janela_.height(), qRound((2810 + 360) / 15.0));
}
