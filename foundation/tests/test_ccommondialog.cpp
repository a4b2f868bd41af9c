/*
 * Tests cCommonDialog's file, printer, color, font and help dialogs. Responde must be called
 * before the Show call. Its zero-time timer then runs inside the dialog's own modal loop and acts
 * on activeModalWidget, as a user would. Properties set before a Show are read back afterwards to
 * see what the call kept, cleared or converted. A cancel raises GErro 20001 only when CancelError
 * is on. Help requests are caught by Desktop through the file URL handler.
 */
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "GErro.h"
#include "Recursos.h"
#include "cCommonDialog.h"

using namespace zorv;

namespace {

// Answers the next modal dialog from inside its own event loop, as a user would.
template <class Dialogo> void Responde(std::function<void(Dialogo*)> resposta) {
    // An ASSERT here returns from the lambda only, so a missing dialog fails the test without
    // ending it.
    QTimer::singleShot(0, [resposta] {
        auto* dlg = qobject_cast<Dialogo*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        resposta(dlg);
    });
}

// Same as pressing Cancel.
void Cancela(QDialog* dlg) {
    dlg->reject();
}

// Catches what the desktop is asked to open.
class Desktop : public QObject {
    Q_OBJECT
public:
    QList<QUrl> abertos;
public slots:
    void abre(const QUrl& url) { abertos << url; }
};

class CommonDialogTeste : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AbreArquivoRecursos()); }
    void TearDown() override { FechaArquivoRecursos(); }
    // Opening for writing creates an empty file in the temporary folder. QFile closes it on
    // destruction, and the full path is returned.
    QString Cria(const QString& nome) {
        QFile f(pasta.filePath(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    }
    teste::CasaTemporaria casa;
    QTemporaryDir pasta;
    cCommonDialog cd;
};

} // namespace

// Each of Save and Open runs with CancelError on and off. A cancel raises only when CancelError is
// set, and either way it clears the name, title, filter and flags. FilterIndex ends at 0 after
// Save and at -1 after Open.
TEST_F(CommonDialogTeste, CancelamentoDosArquivos) {
    struct Caso {
        bool abrir;
        bool cancelError;
        long filterIndex;
    };
    for (const Caso& caso :
         {Caso{false, true, 0}, Caso{false, false, 0}, Caso{true, true, -1}, Caso{true, false, -1}}) {
        cd.CancelError(caso.cancelError);
        cd.filename(QStringLiteral("relatorio.txt"));
        cd.FileTitle(QStringLiteral("relatorio.txt"));
        cd.Filter(QStringLiteral("Todos (*.*)|*.*"));
        cd.Flags(cCommonDialog::kOverwritePrompt);
        cd.FilterIndex(1);
        Responde<QFileDialog>(Cancela);
        // Reaching the next line means the Show call returned without raising.
        try {
            caso.abrir ? cd.ShowOpen() : cd.ShowSave();
            EXPECT_FALSE(caso.cancelError);
        } catch (const GErro& e) {
            EXPECT_TRUE(caso.cancelError);
            EXPECT_EQ(e.Numero(), 20001);
            EXPECT_TRUE(e.Origem().endsWith(QStringLiteral(".cCommonDialog")));
            EXPECT_EQ(e.Descricao(), QStringLiteral("User selected cancel."));
        }
        EXPECT_EQ(cd.filename(), QString());
        EXPECT_EQ(cd.FileTitle(), QString());
        EXPECT_EQ(cd.Filter(), QString());
        EXPECT_EQ(cd.Flags(), 0);
        EXPECT_EQ(cd.FilterIndex(), caso.filterIndex);
    }
}

// Filter pairs "description|pattern" become Qt name filters, and "*.*" shows as "*". FilterIndex 2
// preselects the second pair. After saving, the index stays 2 and Filter keeps only the chosen
// pair.
TEST_F(CommonDialogTeste, SalvarComOFiltroEscolhido) {
    cd.InitDir(pasta.path());
    cd.DialogTitle(QStringLiteral("Exportar"));
    cd.Filter(QStringLiteral("Texto|*.txt|Todos (*.*)|*.*"));
    cd.FilterIndex(2);
    Responde<QFileDialog>([&](QFileDialog* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Exportar"));
        EXPECT_TRUE(dlg->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dlg->nameFilters(),
                  QStringList({QStringLiteral("Texto (*.txt)"), QStringLiteral("Todos (*)")}));
        EXPECT_EQ(dlg->selectedNameFilter(), QStringLiteral("Todos (*)"));
        dlg->selectFile(pasta.filePath(QStringLiteral("saida.txt")));
        static_cast<QDialog*>(dlg)->accept();
    });
    cd.ShowSave();
    EXPECT_EQ(cd.filename(), pasta.filePath(QStringLiteral("saida.txt")));
    EXPECT_EQ(cd.FileTitle(), QStringLiteral("saida.txt"));
    EXPECT_EQ(cd.FilterIndex(), 2);
    EXPECT_EQ(cd.Filter(), QStringLiteral("Todos (*.*)|*.*"));
}

// FilterIndex 0 preselects the first filter, and its "*.jpg;*.bmp" shows as "*.jpg *.bmp". The
// flags make the dialog ask for existing files. Two quoted names typed together are returned as
// the folder, a NUL, each name followed by a NUL, and one more NUL. The index then reads 1.
TEST_F(CommonDialogTeste, AbrirVariosArquivosEPrimeiroFiltro) {
    Cria(QStringLiteral("a.jpg"));
    Cria(QStringLiteral("b.jpg"));
    cd.InitDir(pasta.path());
    cd.Filter(QStringLiteral("Figuras|*.jpg;*.bmp|Todos (*.*)|*.*"));
    cd.FilterIndex(0);
    cd.Flags(cCommonDialog::kAllowMultiSelect | cCommonDialog::kFileMustExist);
    Responde<QFileDialog>([](QFileDialog* dlg) {
        EXPECT_EQ(dlg->selectedNameFilter(), QStringLiteral("Figuras (*.jpg *.bmp)"));
        EXPECT_EQ(dlg->fileMode(), QFileDialog::ExistingFiles);
        // The line edit is found by its object name; findChild returns null if the dialog has none
        // by that name.
        dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.jpg\" \"b.jpg\""));
        static_cast<QDialog*>(dlg)->accept();
    });
    cd.ShowOpen();
    const QChar nul(0);
    EXPECT_EQ(cd.filename(), QDir(pasta.path()).absolutePath() + nul + "a.jpg" + nul + "b.jpg" + nul + nul);
    EXPECT_EQ(cd.FilterIndex(), 1);
    QString dir;
    QStringList nomes;
    cd.ParseMultiFileName(dir, nomes);
    EXPECT_EQ(dir, QDir(pasta.path()).absolutePath());
    EXPECT_EQ(nomes, QStringList({"a.jpg", "b.jpg"}));
}

// A NUL-separated value splits into the folder and its names. A single path splits at its last
// backslash or slash into folder and one name. FiltrosQt leaves a description that already ends in
// its pattern as it is, so "(*.doc)" is not doubled.
TEST_F(CommonDialogTeste, SeparaNomesDeArquivos) {
    const QChar nul(0);
    const struct {
        QString nome;
        QString pasta;
        QStringList arquivos;
    } casos[] = {
        {QStringLiteral("C:\\pasta") + nul + "a.jpg" + nul + "b.jpg" + nul + nul,
         "C:\\pasta",
         {"a.jpg", "b.jpg"}},
        {"C:\\pasta\\a.jpg", "C:\\pasta", {"a.jpg"}},
        {"/home/oficina/fotos/carro.png", "/home/oficina/fotos", {"carro.png"}},
    };
    for (const auto& caso : casos) {
        cd.filename(caso.nome);
        QString dir;
        QStringList nomes;
        cd.ParseMultiFileName(dir, nomes);
        EXPECT_EQ(dir, caso.pasta);
        EXPECT_EQ(nomes, caso.arquivos);
    }
    EXPECT_EQ(FiltrosQt(QStringLiteral("Imagens: JPEG|*.jpg|Documentos (*.doc)|*.doc")),
              QStringList({QStringLiteral("Imagens: JPEG (*.jpg)"), QStringLiteral("Documentos (*.doc)")}));
}

// With CancelError on, a cancelled print dialog raises 20001 and leaves Copies and Orientation as
// set. With kPrintSetup the page setup dialog opens instead. Orientation 2 leaves the printer in
// landscape, and Copies then matches the printer's copy count.
TEST_F(CommonDialogTeste, ImpressoraCanceladaEConfigurada) {
    QPrinter impressora;
    cd.Object(&impressora);
    cd.CancelError(true);
    cd.Copies(2);
    cd.Orientation(2);
    Responde<QPrintDialog>(Cancela);
    try {
        cd.ShowPrinter();
        ADD_FAILURE() << "cancel did not raise";
    } catch (const GErro& e) {
        EXPECT_EQ(e.Numero(), 20001);
    }
    EXPECT_EQ(cd.Copies(), 2);
    EXPECT_EQ(cd.Orientation(), 2);

    cd.Flags(cCommonDialog::kPrintSetup);
    Responde<QPageSetupDialog>([](QPageSetupDialog* dlg) { dlg->accept(); });
    cd.ShowPrinter();
    EXPECT_EQ(cd.Orientation(), 2);
    EXPECT_EQ(impressora.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(cd.Copies(), impressora.copyCount());
}

// Custom color slots 16 and -1 read -1. Colors are held as 0x00BBGGRR, so 0x000000FF shows as red
// and 0x00336699 as (0x99,0x66,0x33). The chosen (10,20,30) reads back as 0x1E,0x14,0x0A, which is
// 0x001E140A, and slot 4 set to (1,2,3) reads 0x00030201.
TEST_F(CommonDialogTeste, CorEFonte) {
    EXPECT_EQ(cd.CustomColor(16), -1);
    EXPECT_EQ(cd.CustomColor(-1), -1);
    cd.CustomColor(3, 0x00336699);
    cd.Color(0x000000FF);
    Responde<QColorDialog>([](QColorDialog* dlg) {
        EXPECT_EQ(dlg->currentColor(), QColor(255, 0, 0));
        EXPECT_EQ(QColorDialog::customColor(3), QColor(0x99, 0x66, 0x33));
        QColorDialog::setCustomColor(4, QColor(1, 2, 3));
        dlg->setCurrentColor(QColor(10, 20, 30));
        dlg->accept();
    });
    cd.ShowColor();
    EXPECT_EQ(cd.Color(), 0x001E140A);
    EXPECT_EQ(cd.CustomColor(4), 0x00030201);

    cd.FontName(QStringLiteral("Liberation Serif"));
    cd.FontSize(10);
    Responde<QFontDialog>([](QFontDialog* dlg) {
        EXPECT_EQ(dlg->currentFont().family(), QStringLiteral("Liberation Serif"));
        dlg->setCurrentFont(QFont(QStringLiteral("Liberation Sans"), 14, QFont::Bold));
        dlg->accept();
    });
    cd.ShowFont();
    EXPECT_EQ(cd.FontName(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(cd.FontBold());
    EXPECT_EQ(cd.FontSize(), 14);

    // A cancelled color dialog raises and leaves Color as it was.
    cd.CancelError(true);
    Responde<QColorDialog>(Cancela);
    EXPECT_THROW(cd.ShowColor(), GErro);
    EXPECT_EQ(cd.Color(), 0x001E140A);
}

// Commands 513 and 515 give 13705 even with a valid page. Command 3 gives 53 for an empty, missing
// or executable file, and 0 only for the HTML page. That page is therefore the only URL handed to
// the desktop. The error for a missing file names it.
TEST_F(CommonDialogTeste, Ajuda) {
    Desktop desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "abre");
    auto numero = [&] {
        try {
            cd.ShowHelp();
            return 0L;
        } catch (const GErro& e) {
            return e.Numero();
        }
    };
    const QString pagina = Cria(QStringLiteral("ZORV.html"));
    const QString programa = Cria(QStringLiteral("ajuda.sh"));
    // Owner read, write and execute, so the file counts as a program and is refused.
    QFile(programa).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const struct {
        long comando;
        QString arquivo;
        long erro;
    } casos[] = {
        {513, pagina, 13705}, {515, pagina, 13705}, {3, QString(), 53}, {3, pasta.filePath("falta.html"), 53},
        {3, programa, 53},    {3, pagina, 0},
    };
    for (const auto& caso : casos) {
        cd.HelpCommand(caso.comando);
        cd.HelpFile(caso.arquivo);
        EXPECT_EQ(numero(), caso.erro) << caso.comando << " " << caso.arquivo.toStdString();
    }
    EXPECT_EQ(desktop.abertos, QList<QUrl>({QUrl::fromLocalFile(pagina)}));
    cd.HelpFile(pasta.filePath("falta.html"));
    try {
        cd.ShowHelp();
    } catch (const GErro& e) {
        EXPECT_TRUE(e.Descricao().contains(QStringLiteral("falta.html")));
        EXPECT_TRUE(e.Descricao().startsWith(QStringLiteral("A ajuda não está disponível")));
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "test_ccommondialog.moc"
