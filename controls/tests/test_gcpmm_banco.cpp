/*
 * Exercises the GCpMM media field against a SQLite database: the fixture inserts one customer,
 * binds a field to its photo column, and replaces the field's dialogs and desktop launcher with
 * lambdas that record what was asked and answer from queues. Each test drives the field through
 * DisplayMidia, LoadMedia, scans, export or open, saves it the way a form does, then compares the
 * stored column, the field's state, its temporary folder and the messages it gave. The later tests
 * put the field on screen and answer its real dialogs with keystrokes through RoteiroModal, while
 * LimiteDeArquivo makes writes run out of room partway.
 */
#include <QBuffer>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "ApoioTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Escaner.h"
#include "GConnection.h"
#include "GCpMM.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "LimiteDeArquivo.h"
#include "MascaraDeModo.h"
#include "MidiaArmazenada.h"
#include "OutraConta.h"
#include "PastaEmTmp.h"
#include "Recursos.h"
#include "RoteiroModal.h"
#include "SaneTeste.h"
#include "StringConexao.h"
#include "Twips.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file never
// equals a non-empty expectation.
QByteArray LeArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a 48 by 32 image whose left half (x below 24) is colour a and whose right half is colour
// b; tests probe a pixel on one side, such as (40, 10) or (5, 5), to tell which picture is shown.
QImage Quadrantes(QRgb a, QRgb b) {
    QImage img(48, 32, QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, y, x < 24 ? a : b);
    return img;
}

// A customer in a database created from the real structure file, and a media field bound to
// its photo, with the field's dialogs answered by the test.
class CampoNoBanco : public ::testing::Test {
protected:
    // Runs once for the whole suite: it selects the test scanner backend and sets the defaults
    // that later scans use, so that a scan yields a colour pattern at a usable size.
    static void SetUpTestSuite() {
        teste::UsaBackendTeste();
        FixaTwipsPorPixel(15);
        // The test backend's own default resolution gives a single pixel.
        Escaner::DefineOpcaoPadrao(QStringLiteral("resolution"), 50.0);
        Escaner::DefineOpcaoPadrao(QStringLiteral("test-picture"), QStringLiteral("Color pattern"));
    }

    // Each test gets a fresh database: the SQL keywords are reset, the connection is opened, and
    // the single customer row is inserted before the record set is opened, so that MoveFirst lands
    // on that row; the scanner source is then set to the device named test:0.
    CampoNoBanco() {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        banco_ = AbreBanco(conexao_);
        banco_->OpenConnection(true);
        // finish() releases the insert's query before the record set reads the table.
        banco_
            ->Execute(
                QStringLiteral(
                    "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
                {QStringLiteral("00000001"), QStringLiteral("Ana")}, true)
            .finish();
        rs_ = AbreRegistro();
        campo_ = NovoCampo(*rs_, QStringLiteral("Foto"));
        Escaner::DefineFonte(QStringLiteral("test:0"));
    }

    // Takes the connection as a parameter, so the locking test can open a second, independent
    // connection to the same DADOS.db in the temporary home.
    GDataBase* AbreBanco(GConnection& conexao) {
        GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
        b->SetDataBaseType(BANCO_SQLITE);
        b->SetDataBaseDir(casa_.Dir());
        b->SetDataBaseName(QStringLiteral("DADOS.db"));
        b->SetStringConnection(ModeloConexaoSQLite());
        b->SetTempoEsperaBloqueio(50);
        return b;
    }

    // Opens a new record set on all customers and moves to the first row; calling it again after a
    // direct UPDATE is how tests make a field see values written behind its back.
    std::unique_ptr<GRecordSet> AbreRegistro() {
        auto rs = std::make_unique<GRecordSet>();
        rs->SetDataBase(banco_);
        rs->SetSource(QStringLiteral("SELECT * FROM [Clientes]"));
        rs->MoveFirst();
        return rs;
    }

    // Builds a field on the test window, bound to the given column, and wires every hook to the
    // fixture's queues and counters, so a second field reading the same record behaves just like
    // campo_.
    std::unique_ptr<GCpMM> NovoCampo(GRecordSet& rs, const QString& coluna) {
        auto c = std::make_unique<GCpMM>(&janela_);
        c->SetDataSource(&rs);
        c->SetDataField(coluna);
        InteracaoMidia& i = c->Interacao();
        // Messages are recorded as their text and icon code and are not shown.
        i.Aviso = [this](QWidget*, const QString& texto, const QString&, int icone) {
            avisos_ << qMakePair(texto, icone);
        };
        // Folder choices come from pastas_ in order; once the queue is empty the dialog counts as
        // cancelled, because an empty string is returned.
        i.EscolhePasta = [this](QWidget*, const QString&) {
            return pastas_.isEmpty() ? QString() : pastas_.takeFirst();
        };
        // Questions are answered from respostas_ in order and default to yes once the queue is
        // empty.
        i.Pergunta = [this](QWidget*, const QString&, const QString&, bool) {
            return respostas_.isEmpty() || respostas_.takeFirst();
        };
        // Records each URL the field hands to the desktop, lets aoAbrir_ act on the local file as
        // the outside program would, and reports success or failure through abreAceita_.
        i.AbreUrl = [this](const QUrl& url) {
            abertos_ << url;
            if (aoAbrir_) aoAbrir_(url.toLocalFile());
            return abreAceita_;
        };
        // Counts each wait for an outside edit; it returns at once, so whatever aoAbrir_ wrote is
        // already on disk when the field looks again.
        i.AguardaEdicao = [this](QWidget*, const QString&, const QString&, const QString&) { ++esperas_; };
        // MediaChanged increments mudancas_, OpenMedia appends the state it was given, and
        // OptionSelected appends the option and type pair, such as (4, -1) for a bitmap scan.
        QObject::connect(c.get(), &GCpMM::MediaChanged, [this] { ++mudancas_; });
        QObject::connect(c.get(), &GCpMM::OpenMedia, [this](short& estado) { estadosAbertura_ << estado; });
        QObject::connect(c.get(), &GCpMM::OptionSelected, [this](short& opt, short& tipo, bool&) {
            selecionadas_ << qMakePair(int(opt), int(tipo));
        });
        return c;
    }

    // The record's save as a form does it: the field writes inside the caller's transaction.
    void Salva(GCpMM& campo) {
        banco_->BeginTrans();
        rs_->Edit();
        campo.SaveMedia();
        rs_->Update();
        banco_->CommitTrans();
    }

    // Reads the column with a direct query rather than through the record set, so the check does
    // not depend on the record set's buffer; when no row comes back it returns an invalid
    // QVariant.
    QVariant ColunaNoBanco(const QString& coluna = QStringLiteral("Foto")) {
        QSqlQuery q = banco_->Execute(QStringLiteral("SELECT \"%1\" FROM \"Clientes\"").arg(coluna),
                                      QVariantList(), true);
        return q.next() ? q.value(0) : QVariant();
    }

    // Writes raw bytes into the photo column, then reopens the record set and rebinds the field,
    // so that the next ShowMedia reads the new value.
    void GravaColunaNoBanco(const QByteArray& valor) {
        banco_->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Foto\" = ?"), {valor}, true).finish();
        rs_ = AbreRegistro();
        campo_->SetDataSource(rs_.get());
    }

    // Writes the given bytes to a file in the test's temporary folder, replacing any file already
    // there under that name, and returns its path.
    QString Arquivo(const QString& nome, const QByteArray& conteudo) {
        const QString arq = dir_.filePath(nome);
        QFile f(arq);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(conteudo);
        return arq;
    }

    // With no format given, QImage::save picks one from the extension, so the same picture can
    // become a BMP, JPEG or ICO file.
    QString Figura(const QString& nome, const QImage& img) {
        const QString arq = dir_.filePath(nome);
        img.save(arq);
        return arq;
    }

    // Stores a file as the user would: chosen, then saved with the record, then shown.
    void Guarda(const QString& arquivo) {
        campo_->DisplayMidia(arquivo);
        Salva(*campo_);
        campo_->ShowMedia();
        // Resets the change count, so each test counts only the changes it makes after this point.
        mudancas_ = 0;
    }

    // The field on screen with its toolbar, asking and telling through its real dialogs; only the
    // desktop's program for a file is the test's.
    void NaTela() {
        // The URL hook is copied out first, because assigning Padrao replaces every hook at once.
        InteracaoMidia& i = campo_->Interacao();
        const auto abre = i.AbreUrl;
        i = InteracaoMidia::Padrao();
        i.AbreUrl = abre;
        campo_->SetHasToolBar(true);
        campo_->SetToolBarVisible(true);
        janela_.resize(400, 300);
        campo_->setGeometry(0, 0, 400, 300);
        janela_.show();
        // Input events sent with QTest reach only a window that is mapped, so the test waits for
        // that before anything is clicked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela_));
    }

    // The kind of scan chosen as a person chooses it in the toolbar's list (0 the bitmap, then
    // the JPEG qualities).
    void EscolheDigitalizacao(int entrada) {
        // Opens the popup with a click, goes to the first entry with Home, and moves down entrada
        // rows before Return; for entrada 1 that is Home, one Down, Return. The assert checks that
        // the popup really took the choice.
        QComboBox* tipo = campo_->TipoDigitalizacao();
        QTest::mouseClick(tipo, Qt::LeftButton);
        QTest::keyClick(tipo->view(), Qt::Key_Home);
        for (int i = 0; i < entrada; ++i)
            QTest::keyClick(tipo->view(), Qt::Key_Down);
        QTest::keyClick(tipo->view(), Qt::Key_Return);
        ASSERT_EQ(tipo->currentIndex(), entrada);
    }

    // Lists the files and subfolders in the field's temporary folder, leaving out . and .., so an
    // empty list means the field left nothing behind.
    QStringList ArquivosDoCampo(GCpMM& campo) {
        return QDir(campo.PastaTemporaria()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }

    // Members are destroyed in reverse order: the field goes first, then the record set, the
    // connection and the window, and the temporary folders go last.
    teste::CasaTemporaria casa_;
    QTemporaryDir dir_;
    QWidget janela_;
    GConnection conexao_;
    // Comes from conexao_.Add; the fixture never deletes it.
    GDataBase* banco_ = nullptr;
    std::unique_ptr<GRecordSet> rs_;
    std::unique_ptr<GCpMM> campo_;
    // Every message the field gave, as a pair of text and icon code.
    QList<QPair<QString, int>> avisos_;
    QStringList pastas_;
    QList<bool> respostas_;
    QList<QUrl> abertos_;
    // An optional action run on the file handed to the desktop, playing the part of the outside
    // program.
    std::function<void(const QString&)> aoAbrir_;
    // What the open hook reports; false makes the field believe that nothing could open the file.
    bool abreAceita_ = true;
    int esperas_ = 0;
    int mudancas_ = 0;
    // The states passed with each OpenMedia signal, in order.
    QList<short> estadosAbertura_;
    QList<QPair<int, int>> selecionadas_;
};

} // namespace

// For each format, the chosen file must reach the column exactly as CodificaMidia encodes it, and
// a second field must rebuild the same pixels and export the file's own bytes.
TEST_F(CampoNoBanco, FiguraGravadaVoltaByteAByteComOsMesmosPixels) {
    const QImage original = Quadrantes(qRgb(200, 20, 30), qRgb(10, 120, 240));
    for (const char* nome : {"foto.bmp", "foto.jpg", "foto.ico"}) {
        SCOPED_TRACE(nome);
        const QString arq = Figura(QString::fromLatin1(nome), original);
        const QByteArray bytes = LeArquivo(arq);
        // ShowMedia reloads what is stored first, so every pass starts from an unchanged field and
        // mudancas_ counts exactly one change.
        campo_->ShowMedia();
        mudancas_ = 0;
        campo_->DisplayMidia(arq);
        // State 3 together with DataChanged is what DisplayMidia leaves until the save.
        EXPECT_EQ(campo_->EstadoMidia(), 3);
        EXPECT_EQ(mudancas_, 1);
        EXPECT_TRUE(campo_->DataChanged());
        Salva(*campo_);

        // The column holds the stored layout, byte for byte.
        const QByteArray coluna = ColunaNoBanco().toByteArray();
        EXPECT_EQ(coluna, CodificaMidia(arq, bytes));
        // The column has the picture layout exactly when TipoMidia gives 2 for the file; the check
        // holds in both directions.
        EXPECT_EQ(EhLayoutFigura(coluna), TipoMidia(arq) == 2);

        // Another record set and field read it back and show the file's own pixels.
        auto rs = AbreRegistro();
        auto outro = NovoCampo(*rs, QStringLiteral("Foto"));
        outro->ShowMedia();
        // A stored value that has just been shown gives state 1.
        EXPECT_EQ(outro->EstadoMidia(), 1);
        EXPECT_EQ(outro->MediaName(), QString::fromLatin1(nome));
        // Both sides are converted to RGB32, so only the pixels are compared and not the formats
        // the loaders chose; the JPEG passes because the reference is decoded from the same file.
        EXPECT_EQ(outro->Picture().Pixmap.toImage().convertToFormat(QImage::Format_RGB32),
                  QImage(arq).convertToFormat(QImage::Format_RGB32));
        // A shown picture leaves no copy behind.
        EXPECT_TRUE(ArquivosDoCampo(*outro).isEmpty());
        // The export must reproduce the chosen file's bytes, so storing changed nothing in the
        // content.
        EXPECT_TRUE(outro->ExportMedia(dir_.filePath(QStringLiteral("exportado"))));
        EXPECT_EQ(LeArquivo(dir_.filePath(QStringLiteral("exportado"))), bytes);
    }
}

TEST_F(CampoNoBanco, RetiradaGravaNuloECancelarVoltaAoBanco) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    ASSERT_EQ(campo_->EstadoMidia(), 1);
    ASSERT_FALSE(campo_->Picture().isNull());

    // Option 5 removes the picture: state 2 and no pixmap until cancel, which brings back the
    // stored picture in state 1 with nothing pending.
    campo_->ExecutaOpcao(5);
    EXPECT_EQ(campo_->EstadoMidia(), 2);
    EXPECT_TRUE(campo_->Picture().isNull());
    campo_->BotaoCancela()->click();
    EXPECT_EQ(campo_->EstadoMidia(), 1);
    EXPECT_FALSE(campo_->Picture().isNull());
    EXPECT_FALSE(campo_->DataChanged());

    // An empty path tells the field to hold nothing; saving it stores SQL NULL rather than an
    // empty blob, and showing it then gives state 0 with no name.
    campo_->DisplayMidia(QString());
    Salva(*campo_);
    EXPECT_TRUE(ColunaNoBanco().isNull());
    campo_->ShowMedia();
    EXPECT_EQ(campo_->EstadoMidia(), 0);
    EXPECT_TRUE(campo_->Picture().isNull());
    EXPECT_TRUE(campo_->MediaName().isEmpty());

    // A column of one byte, or one that is not a media value, shows an empty field.
    for (const QByteArray& lixo : {QByteArray("A"), QByteArray("lt\0\0\xFF\0\0\0", 8)}) {
        // Each bad value goes in through the database directly and the field is rebound before it
        // is shown.
        GravaColunaNoBanco(lixo);
        campo_->ShowMedia();
        EXPECT_EQ(campo_->EstadoMidia(), 0);
        EXPECT_TRUE(campo_->MediaName().isEmpty());
    }
}

// A picture loaded through LoadMedia after a pending removal goes into the record buffer at once,
// without Salva, under the name PicTemp.bmp, and it is what the field shows.
TEST_F(CampoNoBanco, FiguraCarregadaDepoisDeRetiradaEhGuardada) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    campo_->DisplayMidia(QString());
    const QPixmap nova = QPixmap::fromImage(Quadrantes(qRgb(90, 90, 0), qRgb(0, 90, 90)));
    campo_->LoadMedia(GFigura(nova));
    const QByteArray coluna = rs_->FieldValue(QStringLiteral("Foto")).toByteArray();
    ASSERT_FALSE(coluna.isEmpty());
    EXPECT_EQ(LeMidia(coluna).Nome, QStringLiteral("PicTemp.bmp"));
    EXPECT_EQ(campo_->EstadoMidia(), 1);
    // Pixel (40, 10) lies in the right half, which is (0, 90, 90) only in the new picture.
    EXPECT_EQ(campo_->Picture().Pixmap.toImage().pixel(40, 10), qRgb(0, 90, 90));
}

// A picture whose temporary copy the disk cannot hold whole is refused, and the column keeps
// what it had.
TEST_F(CampoNoBanco, FiguraQueODiscoNaoComportaNaoEhGuardada) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    const QByteArray antes = rs_->FieldValue(QStringLiteral("Foto")).toByteArray();
    const QPixmap nova = QPixmap::fromImage(Quadrantes(qRgb(90, 90, 0), qRgb(0, 90, 90)));
    // The BMP bytes of the new picture give the size from which Cortes derives the limits.
    QByteArray bmp;
    QBuffer buffer(&bmp);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && nova.save(&buffer, "BMP"));
    const QImage mostrada = campo_->Picture().Pixmap.toImage();
    // The test expects every limit that Cortes yields from this size to make the load fail.
    for (const qint64 limite : teste::LimiteDeArquivo::Cortes(bmp.size())) {
        SCOPED_TRACE(limite);
        bool recusada = false;
        QString motivo;
        {
            // The limit lives only inside this block, so it is lifted before the checks read
            // folders and values.
            const teste::LimiteDeArquivo disco(limite);
            try {
                campo_->LoadMedia(GFigura(nova));
            } catch (const GErro& e) {
                // The load counts as refused only when the GErro it throws has number 75; its
                // description is kept so the wording can be checked.
                recusada = e.Numero() == 75;
                motivo = e.Descricao();
            }
        }
        EXPECT_TRUE(recusada);
        // Which file and why; nothing of it is left, and the field shows what is stored.
        EXPECT_EQ(motivo, QStringLiteral("Não foi possível gravar o arquivo ") + campo_->PastaTemporaria() +
                              QStringLiteral("PicTemp.bmp: o arquivo passa do tamanho permitido"));
        // The file that was cut short is gone and the buffer still holds the earlier value.
        EXPECT_EQ(ArquivosDoCampo(*campo_), QStringList());
        EXPECT_EQ(rs_->FieldValue(QStringLiteral("Foto")).toByteArray(), antes);
        EXPECT_EQ(campo_->Picture().Pixmap.toImage(), mostrada);
    }
}

// The bitmap file a picture handed to the field is stored through is the field's own: gone once
// the store is done, whether the field shows pictures or not, and when the store fails; the
// field then shows what the record holds.
TEST_F(CampoNoBanco, FiguraCarregadaNaoDeixaSuaCopia) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    const QPixmap nova = QPixmap::fromImage(Quadrantes(qRgb(90, 90, 0), qRgb(0, 90, 90)));
    const struct {
        const char* caso;
        bool mostraImagens;
        const char* coluna;
    } casos[] = {
        {"mostrando imagens", true, "Foto"},
        {"sem mostrar imagens", false, "Foto"},
        {"numa coluna que o registro não tem", true, "Coluna que não existe"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case sets the display mode and the column before loading; the copy must be gone in
        // every case, including a failing one.
        campo_->SetDisplayImages(c.mostraImagens);
        campo_->SetDataField(QString::fromUtf8(c.coluna));
        bool falhou = false;
        try {
            campo_->LoadMedia(GFigura(nova));
        } catch (const GErro&) {
            falhou = true;
        }
        // The load must throw only for the column the record does not have.
        EXPECT_EQ(falhou, campo_->DataField() != QStringLiteral("Foto"));
        EXPECT_EQ(ArquivosDoCampo(*campo_), QStringList());
        // After a failure the field must not be in state 3 and must show no picture.
        if (falhou) {
            EXPECT_NE(campo_->EstadoMidia(), 3);
            EXPECT_TRUE(campo_->Picture().isNull());
        }
        // The photo column is put back, so the next case starts bound to it.
        campo_->SetDataField(QStringLiteral("Foto"));
    }
}

TEST_F(CampoNoBanco, DigitalizacaoChegaAoCampoEAoBanco) {
    Guarda(Figura(QStringLiteral("foto.jpg"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    // After a removal the scan is still what the next save stores.
    campo_->ExecutaOpcao(5);
    // The scan after the removal reports (4, -1), and mudancas_ reaches 2 because both the removal
    // and the scan signal a change after Guarda reset the count.
    campo_->DigitalizaBMP();
    EXPECT_EQ(selecionadas_.last(), qMakePair(4, -1));
    ASSERT_TRUE(avisos_.isEmpty()) << avisos_.first().first.toStdString();
    EXPECT_EQ(campo_->EstadoMidia(), 3);
    EXPECT_EQ(mudancas_, 2);
    // The scan's working file is Pic1.BMP, and that is the name the save stores.
    EXPECT_EQ(QFileInfo(campo_->CaminhoTrabalho()).fileName(), QStringLiteral("Pic1.BMP"));
    const QByteArray bmp = LeArquivo(campo_->CaminhoTrabalho());
    const QImage digitalizada = QImage::fromData(bmp);
    ASSERT_FALSE(digitalizada.isNull());
    // A width over 100 pixels shows that the suite's resolution default took effect.
    EXPECT_GT(digitalizada.width(), 100);
    EXPECT_EQ(campo_->Picture().Pixmap.toImage().convertToFormat(QImage::Format_RGB32),
              digitalizada.convertToFormat(QImage::Format_RGB32));
    Salva(*campo_);
    const QByteArray coluna = ColunaNoBanco().toByteArray();
    EXPECT_TRUE(EhLayoutFigura(coluna));
    EXPECT_EQ(LeMidia(coluna).Nome, QStringLiteral("Pic1.BMP"));
    // The stored content is the scanned file's bytes, unchanged.
    EXPECT_EQ(ConteudoMidia(coluna), bmp);

    // A JPEG scan leaves one file, the JPEG, as the working file.
    campo_->ShowMedia();
    // ShowMedia has put the saved scan back as the stored state; the files listed here are the
    // baseline that is subtracted after the JPEG scan.
    const QStringList antes = ArquivosDoCampo(*campo_);
    // Quality 2 is list entry 3, because entry 0 is the bitmap; the option reported is (4, 50).
    campo_->DigitalizaJPG(2);
    EXPECT_EQ(selecionadas_.last(), qMakePair(4, 50));
    EXPECT_EQ(campo_->TipoDigitalizacao()->currentIndex(), 3);
    EXPECT_TRUE(campo_->CaminhoTrabalho().endsWith(QStringLiteral(".jpg")));
    QStringList novos = ArquivosDoCampo(*campo_);
    for (const QString& a : antes)
        novos.removeAll(a);
    // Exactly one new file, the JPEG, so the bitmap it was converted from is gone.
    EXPECT_EQ(novos, QStringList{QFileInfo(campo_->CaminhoTrabalho()).fileName()});
    // JPEG files begin with the bytes FF D8, so this confirms the working file really was
    // converted.
    EXPECT_EQ(LeArquivo(campo_->CaminhoTrabalho()).left(2), QByteArray("\xFF\xD8"));
    Salva(*campo_);
    EXPECT_EQ(LeMidia(ColunaNoBanco().toByteArray()).Nome, QFileInfo(campo_->CaminhoTrabalho()).fileName());
}

TEST_F(CampoNoBanco, ConversaoJPGQueFalhaMantemOBitmap) {
    // Something already in the JPEG's place: the conversion cannot write it.
    ASSERT_TRUE(QDir().mkpath(campo_->PastaTemporaria() + QStringLiteral("Pic1.jpg")));
    // The JPEG scan goes through Pic1.BMP; with a folder in the JPEG's place, one message with
    // icon code 48 names JPG, and the bitmap stays the working file, is shown, and is saved under
    // its own name.
    campo_->DigitalizaJPG(0);
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0].second, 48);
    EXPECT_TRUE(avisos_[0].first.contains(QStringLiteral("JPG")));
    EXPECT_EQ(QFileInfo(campo_->CaminhoTrabalho()).fileName(), QStringLiteral("Pic1.BMP"));
    EXPECT_TRUE(QFileInfo(campo_->CaminhoTrabalho()).isFile());
    EXPECT_EQ(campo_->EstadoMidia(), 3);
    EXPECT_FALSE(campo_->Picture().isNull());
    Salva(*campo_);
    const QByteArray coluna = ColunaNoBanco().toByteArray();
    EXPECT_EQ(LeMidia(coluna).Nome, QStringLiteral("Pic1.BMP"));
    EXPECT_FALSE(QImage::fromData(ConteudoMidia(coluna)).isNull());
}

TEST_F(CampoNoBanco, DigitalizacaoSemImagemMantemOQueHavia) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    const QString antes = campo_->CaminhoTrabalho();
    // A source the scan cannot use gives one message with icon code 16; the working path, state 1,
    // the change count and the picture all stay as they were stored.
    Escaner::DefineFonte(QStringLiteral("test:nao-existe"));
    campo_->DigitalizaBMP();
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0].second, 16);
    EXPECT_EQ(campo_->CaminhoTrabalho(), antes);
    EXPECT_EQ(campo_->EstadoMidia(), 1);
    EXPECT_EQ(mudancas_, 0);
    EXPECT_FALSE(campo_->Picture().isNull());
}

TEST_F(CampoNoBanco, SaveWithUpdateQueFalhaNaoAtualizaEMantemAMudanca) {
    const QString arq = Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6)));
    // A column the record does not have.
    campo_->SetDataField(QStringLiteral("Coluna que não existe"));
    // DisplayMidia succeeds even for this column; only the save fails, with one message with icon
    // code 16, while the change stays pending and the column stays NULL.
    campo_->DisplayMidia(arq);
    campo_->BotaoSalva()->click();
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0].second, 16);
    EXPECT_TRUE(campo_->DataChanged());
    EXPECT_TRUE(ColunaNoBanco().isNull());

    // The database locked by another workstation: nothing is written until it lets go.
    campo_->SetDataField(QStringLiteral("Foto"));
    // A second connection updates the row inside its own transaction, and SQLite then keeps other
    // writers out until the rollback.
    GConnection outra;
    GDataBase* b2 = AbreBanco(outra);
    b2->OpenConnection(false);
    b2->BeginTrans();
    b2->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Nome do cliente\" = 'Bia'"), QVariantList(), true)
        .finish();
    // SaveWithUpdate returns false, gives a second message, and keeps the change pending, so that
    // a later save can still write it.
    EXPECT_FALSE(campo_->SaveWithUpdate());
    EXPECT_EQ(avisos_.size(), 2);
    EXPECT_TRUE(campo_->DataChanged());
    b2->RollBackTrans();
    EXPECT_TRUE(ColunaNoBanco().isNull());

    // Once the lock is gone, the save button writes the encoded file and clears the pending change
    // without any new message.
    campo_->BotaoSalva()->click();
    EXPECT_EQ(avisos_.size(), 2);
    EXPECT_FALSE(campo_->DataChanged());
    EXPECT_EQ(ColunaNoBanco().toByteArray(), CodificaMidia(arq, LeArquivo(arq)));
}

TEST_F(CampoNoBanco, AbrirComOProgramaAssociado) {
    const struct {
        QString nome;
        QByteArray conteudo, editado; // empty: the user only looks
    } casos[] = {
        {QStringLiteral("nota.txt"), "primeira versão", "segunda versão, maior"},
        {QStringLiteral("nota.txt"), "primeira versão", QByteArray()},
        {QStringLiteral("foto.bmp"), QByteArray(), QByteArray()},
    };
    QByteArray bmpEditado;
    {
        QBuffer b(&bmpEditado);
        b.open(QIODevice::WriteOnly);
        Quadrantes(qRgb(0, 255, 0), qRgb(0, 255, 0)).save(&b, "BMP");
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome.toStdString() + (c.editado.isEmpty() ? " só vista" : " editada"));
        const bool figura = c.nome.endsWith(QStringLiteral(".bmp"));
        const QString arq = figura ? Figura(c.nome, Quadrantes(qRgb(255, 0, 0), qRgb(255, 0, 0)))
                                   : Arquivo(c.nome, c.conteudo);
        // Only a picture case with non-null edited bytes would take the green bitmap; the listed
        // picture case has null bytes, so it is only looked at.
        const QByteArray editado = figura && !c.editado.isNull() ? bmpEditado : c.editado;
        Guarda(arq);
        abertos_.clear();
        estadosAbertura_.clear();
        esperas_ = 0;
        QString entregue;
        QFileDevice::Permissions permissoes;
        // Plays the outside program: it keeps the path and permissions it was handed and, when
        // there are edited bytes, rewrites the file and sets its modification time a minute ahead,
        // so that it differs from the time the copy was written.
        aoAbrir_ = [&](const QString& arquivo) {
            entregue = arquivo;
            permissoes = QFileInfo(arquivo).permissions();
            if (editado.isEmpty()) return;
            QFile f(arquivo);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(editado);
            f.flush();
            f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
        };
        campo_->ExecutaOpcao(0);
        ASSERT_EQ(abertos_.size(), 1);
        EXPECT_EQ(entregue, campo_->PastaTemporaria() + c.nome);
        // Masking with 0x7777 keeps every permission bit, so the copy must be read-write for its
        // owner only, with no execute bits and nothing for group or others.
        EXPECT_EQ(permissoes & 0x7777, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ReadUser | QFileDevice::WriteUser);
        EXPECT_EQ(esperas_, 1);
        // OpenMedia is raised twice for one open, with state 1 and then state 2.
        EXPECT_EQ(estadosAbertura_, (QList<short>{1, 2}));
        // A file that was only looked at gives no change, state 1, and its copy is deleted; an
        // edited one gives one change and state 3, and saving stores exactly the edited bytes,
        // which are longer than the stored text in the first case.
        if (editado.isEmpty()) {
            EXPECT_EQ(mudancas_, 0);
            EXPECT_EQ(campo_->EstadoMidia(), 1);
            EXPECT_FALSE(QFile::exists(entregue));
        } else {
            EXPECT_EQ(mudancas_, 1);
            EXPECT_EQ(campo_->EstadoMidia(), 3);
            EXPECT_TRUE(campo_->DataChanged());
            Salva(*campo_);
            EXPECT_EQ(ConteudoMidia(ColunaNoBanco().toByteArray()), editado);
        }
    }
    // The edited picture is the one shown.
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(255, 0, 0), qRgb(255, 0, 0))));
    // The picture this time gets the green bitmap, and the check at (5, 5) shows that the field
    // displays it in place of the red one.
    aoAbrir_ = [&](const QString& arquivo) {
        QFile f(arquivo);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bmpEditado);
        f.flush();
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    };
    campo_->ExecutaOpcao(0);
    EXPECT_EQ(campo_->Picture().Pixmap.toImage().pixel(5, 5), qRgb(0, 255, 0));
}

TEST_F(CampoNoBanco, AbrirRecusaProgramasEAvisaQuandoNadaAbre) {
    // A shell script is refused before anything reaches the open hook: no URL, no OpenMedia
    // states, one message that mentions programs, and no copy left behind.
    Guarda(Arquivo(QStringLiteral("instala.sh"), "#!/bin/sh\nrm -rf ~\n"));
    campo_->ExecutaOpcao(0);
    EXPECT_TRUE(abertos_.isEmpty());
    EXPECT_TRUE(estadosAbertura_.isEmpty());
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_TRUE(avisos_[0].first.contains(QStringLiteral("programa")));
    EXPECT_TRUE(ArquivosDoCampo(*campo_).isEmpty());

    Guarda(Arquivo(QStringLiteral("contrato.pdf"), "%PDF-1.4\n"));
    // When the open hook reports failure, OpenMedia was still raised twice, but the field never
    // waits for an edit; it gives a second message, removes its copy and stays in state 1.
    abreAceita_ = false;
    campo_->ExecutaOpcao(0);
    EXPECT_EQ(abertos_.size(), 1);
    EXPECT_EQ(esperas_, 0);
    EXPECT_EQ(estadosAbertura_, (QList<short>{1, 2}));
    ASSERT_EQ(avisos_.size(), 2);
    EXPECT_TRUE(ArquivosDoCampo(*campo_).isEmpty());
    EXPECT_EQ(campo_->EstadoMidia(), 1);
}

TEST_F(CampoNoBanco, NomesGuardadosNaoSaemDaPastaDoCampo) {
    // The stored name carries ../ parts; the field keeps only the final name inside its own
    // folder, both as the working path and as the file it opens.
    GravaColunaNoBanco(QByteArray("\x0E../../fora.txt") + "conteúdo");
    campo_->ShowMedia();
    EXPECT_EQ(campo_->CaminhoTrabalho(), campo_->PastaTemporaria() + QStringLiteral("fora.txt"));
    campo_->ExecutaOpcao(0);
    ASSERT_EQ(abertos_.size(), 1);
    EXPECT_EQ(abertos_[0].toLocalFile(), campo_->PastaTemporaria() + QStringLiteral("fora.txt"));

    // Two fields holding the same name keep their copies apart.
    banco_
        ->Execute(QStringLiteral("UPDATE \"Clientes\" SET \"Documento 1\" = \"Foto\""), QVariantList(), true)
        .finish();
    // Once the photo value has been copied into Documento 1, two fields hold the same stored name;
    // each must keep its own folder under the system temp path, with no bits for group or others
    // (mask 0x0077).
    rs_ = AbreRegistro();
    campo_->SetDataSource(rs_.get());
    auto doc = NovoCampo(*rs_, QStringLiteral("Documento 1"));
    campo_->ShowMedia();
    doc->ShowMedia();
    EXPECT_EQ(QFileInfo(doc->CaminhoTrabalho()).fileName(), QStringLiteral("fora.txt"));
    EXPECT_NE(doc->PastaTemporaria(), campo_->PastaTemporaria());
    EXPECT_TRUE(doc->PastaTemporaria().startsWith(QDir::tempPath()));
    EXPECT_EQ(QFileInfo(doc->PastaTemporaria()).permissions() & 0x0077, 0);
}

TEST_F(CampoNoBanco, ExportarPerguntaAntesDeSubstituirERelataFalhas) {
    const QString arq = Arquivo(QStringLiteral("nota.txt"), "texto guardado");
    Guarda(arq);
    QTemporaryDir a, b;
    const QString existente = a.filePath(QStringLiteral("nota.txt"));
    {
        QFile f(existente);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(500, 'X'));
    }
    // No to replacing: the folder dialog comes again.
    pastas_ = {a.path(), b.path()};
    // a already holds nota.txt; answering no reopens the folder dialog, which takes b next, so the
    // file is written there and a's file is left alone.
    respostas_ = {false};
    campo_->ExecutaOpcao(8);
    EXPECT_EQ(LeArquivo(b.filePath(QStringLiteral("nota.txt"))), QByteArray("texto guardado"));
    EXPECT_EQ(LeArquivo(existente), QByteArray(500, 'X'));
    // Yes: the longer file is replaced by exactly the stored bytes.
    pastas_ = {a.path()};
    // Answering yes overwrites the 500-byte file with the 14 stored bytes, so the replacement has
    // to truncate it.
    respostas_ = {true};
    campo_->ExecutaOpcao(8);
    EXPECT_EQ(LeArquivo(existente), QByteArray("texto guardado"));
    EXPECT_TRUE(avisos_.isEmpty());

    // Any failure to create the target is told, naming the file and why, and nothing else happens.
    pastas_ = {a.filePath(QStringLiteral("não existe"))};
    // The folder chosen does not exist, so creating the target fails and a single message with
    // icon code 16 gives the full target path and the reason.
    campo_->ExecutaOpcao(8);
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0].first,
              QStringLiteral("Não foi possível criar o arquivo %1: a pasta do arquivo não existe ou foi movida")
                  .arg(a.filePath(QStringLiteral("não existe/nota.txt"))));
    EXPECT_EQ(avisos_[0].second, 16);
    // A folder's own path cannot be created as a file: ExportMedia returns false and adds one more
    // message.
    EXPECT_FALSE(campo_->ExportMedia(a.path()));
    EXPECT_EQ(avisos_.size(), 2);
}

// The real question before replacing a file defaults to No: Enter keeps the file there.
TEST_F(CampoNoBanco, EnterNaPerguntaDeSubstituirMantemOArquivo) {
    Guarda(Arquivo(QStringLiteral("nota.txt"), "texto guardado"));
    QTemporaryDir a;
    const QString existente = a.filePath(QStringLiteral("nota.txt"));
    {
        QFile f(existente);
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray(500, 'X'));
    }
    // Only the question goes back to the real message box; folders still come from pastas_.
    campo_->Interacao().Pergunta = InteracaoMidia::Padrao().Pergunta;
    QString pergunta;
    // The box is modal, so a timer polls for it every 20 ms while ExecutaOpcao runs its event
    // loop, then reads the box's text and presses Return once before stopping.
    QTimer vigia;
    vigia.setInterval(20);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || !caixa->isVisible()) return;
        vigia.stop();
        pergunta = caixa->text();
        QTest::keyClick(caixa, Qt::Key_Return);
    });
    vigia.start();
    pastas_ = {a.path()}; // then the folder dialog, come again, is cancelled
    campo_->ExecutaOpcao(8);
    EXPECT_TRUE(pergunta.contains(QStringLiteral("substitu"))) << pergunta.toStdString();
    EXPECT_EQ(LeArquivo(existente), QByteArray(500, 'X'));
}

namespace {

// The typed name in the active file dialog, completions dismissed, then `antes` (the disk filling,
// say) and Enter.
void DigitaNoDialogo(const QString& texto, const std::function<void()>& antes = {}) {
    // Clicks the name edit and uses focusWidget, which the click has just set, for Ctrl+A and the
    // typing; an open completion popup would take the Return, so Escape closes it first, and antes
    // runs just before Return, so the disk can fill only after the typing.
    auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    auto* nome = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(nome, nullptr);
    QTest::mouseClick(nome, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), texto);
    if (nome->completer() && nome->completer()->popup()->isVisible())
        QTest::keyClick(nome->completer()->popup(), Qt::Key_Escape);
    if (antes) antes();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}

// The message box's text read, then its button clicked (Yes where it asks).
std::function<void(QMessageBox*)> Le(QString& texto, const std::function<void()>& depois = {}) {
    // texto is captured by reference, so the caller's string must outlive the returned function;
    // depois runs after the text is read and before the click, for instance to lift the disk limit
    // before the box closes.
    return [&texto, depois](QMessageBox* caixa) {
        texto = caixa->text();
        if (depois) depois();
        QAbstractButton* b = caixa->button(QMessageBox::Yes) ? caixa->button(QMessageBox::Yes)
                                                             : caixa->buttons().value(0);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    };
}

// Used as the condition for RoteiroModal steps: a dialog is acted on only once it is the active
// window.
bool Ativa(QWidget* w) {
    return w->isActiveWindow();
}

} // namespace

// The person exports the stored file by the toolbar and names the folder in the real dialog,
// or opens it with its program. Where the file cannot be written the message names it and says
// why, and nothing is left beside it; a file the person may write in a folder that takes no new
// file is written in place.
TEST_F(CampoNoBanco, ExportarOuAbrirQueFalhaDizOArquivoEOMotivo) {
    const QByteArray conteudo = QByteArray("texto guardado\n").repeated(200);
    Guarda(Arquivo(QStringLiteral("nota.txt"), conteudo));
    NaTela();
    const PastaEmTmp casa; // reached by the other account, whatever TMPDIR is
    // Mode 0755 on the base folder lets the other account reach the numbered folders inside it.
    ASSERT_EQ(::chmod(QFile::encodeName(casa.path()).constData(), 0755), 0);
    // Cases that need the other account are skipped when PodeUsarOutraConta says it cannot be used
    // here.
    const bool outraConta = PodeUsarOutraConta(casa.path());
    const struct {
        const char* caso;
        int botao;            // 8 export, 0 open with its program
        bool comoOutraConta;  // the person is an ordinary account, owner of the file there
        bool pastaDaPessoa;   // else the folder (0755) is root's
        const char* anterior; // a file already there
        mode_t modoAnterior;
        bool discoCheio;
        const char* acao;
        const char* motivo; // null: written
    } casos[] = {
        {"pasta de outra conta", 8, true, false, nullptr, 0, false, "criar", "não há permissão de gravação"},
        {"arquivo da pessoa numa pasta de outra conta", 8, true, false, "da pessoa", 0644, false, "", nullptr},
        {"arquivo só de leitura da pessoa", 8, true, true, "da pessoa", 0444, false, "gravar",
         "não há permissão de gravação"},
        {"disco cheio", 8, false, false, "anterior", 0644, true, "gravar", "o arquivo passa do tamanho permitido"},
        {"aberto com o programa, disco cheio", 0, false, false, nullptr, 0, true, "gravar",
         "o arquivo passa do tamanho permitido"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.comoOutraConta && !outraConta) continue;
        // Each export case gets its own numbered subfolder; the open case writes in the field's
        // temporary folder, whose path already ends with a separator, so no slash is added.
        const QString pasta = c.botao == 8 ? casa.filePath(QString::number(++n)) : campo_->PastaTemporaria();
        const QString destino = (c.botao == 8 ? pasta + QLatin1Char('/') : pasta) + QStringLiteral("nota.txt");
        const QByteArray nome = QFile::encodeName(destino);
        if (c.botao == 8) {
            ASSERT_TRUE(QDir().mkdir(pasta));
            if (c.anterior) {
                ASSERT_TRUE(GravaBytes(destino, c.anterior));
                ASSERT_EQ(::chmod(nome.constData(), c.modoAnterior), 0);
                if (c.comoOutraConta) ASSERT_EQ(::chown(nome.constData(), kOutraConta, kOutraConta), 0);
            }
            if (c.pastaDaPessoa)
                ASSERT_EQ(::chown(QFile::encodeName(pasta).constData(), kOutraConta, kOutraConta), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0755), 0);
        }
        std::optional<LimiteDeArquivo> disco;
        // enche sets a limit of half the content's size: 1500 bytes for the 200 lines of 15 bytes,
        // so the write cannot finish.
        const auto enche = [&] {
            if (c.discoCheio) disco.emplace(conteudo.size() / 2);
        };
        QString pergunta, aviso;
        RoteiroModal pessoa;
        // For export the limit goes on while the name is typed, just before Return; for open it
        // goes on before the click. A message box step is added only where a failure is expected,
        // and it lifts the limit as the box is read.
        if (c.botao == 8) {
            pessoa.Quando<QFileDialog>(QStringLiteral("nomeia a pasta"), Ativa,
                                       [&](QFileDialog*) { DigitaNoDialogo(pasta, enche); });
            if (c.anterior) pessoa.Quando<QMessageBox>(QStringLiteral("substitui"), Ativa, Le(pergunta));
        } else {
            enche();
        }
        if (c.motivo)
            pessoa.Quando<QMessageBox>(QStringLiteral("lê o aviso"), Ativa, Le(aviso, [&] { disco.reset(); }));
        abertos_.clear();
        {
            // The other account is taken on only for the click, and it is dropped when the block
            // ends.
            std::optional<ComoOutraConta> conta;
            if (c.comoOutraConta) conta.emplace();
            QTest::mouseClick(campo_->BotaoMM(c.botao), Qt::LeftButton);
        }
        // The limit is lifted here as well, for the cases in which no message came.
        disco.reset();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        if (c.anterior) EXPECT_TRUE(pergunta.contains(QStringLiteral("substitu"))) << pergunta.toStdString();
        if (!c.motivo) {
            EXPECT_EQ(aviso, QString());
            EXPECT_EQ(LeArquivo(destino), conteudo);
        } else {
            EXPECT_EQ(aviso, QStringLiteral("Não foi possível %1 o arquivo %2: %3")
                                 .arg(QLatin1String(c.acao), destino, QString::fromUtf8(c.motivo)));
            EXPECT_EQ(LeArquivo(destino), QByteArray(c.anterior));
        }
        // The folder must hold only the earlier file, or nothing at all, so no part-written or
        // temporary file may be left beside it.
        EXPECT_EQ(ConteudoDaPasta(pasta), c.anterior ? "nota.txt" : "");
        EXPECT_TRUE(abertos_.isEmpty());
        // Whatever happened on disk, the stored column keeps the whole text.
        EXPECT_EQ(ConteudoMidia(ColunaNoBanco().toByteArray()), conteudo);
    }
}

// A scan the disk has no room for, started from the toolbar: the message says the scan failed,
// which file and why; the field keeps what it showed and nothing is left in its folder, neither
// cut short nor temporary. With room, the page is the field's own file: owner-only whatever the
// umask.
TEST_F(CampoNoBanco, DigitalizacaoSemEspacoDizOArquivoEOMotivo) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    const QImage mostrada = campo_->Picture().Pixmap.toImage();
    QString erro;
    // A direct scan with the same defaults gives the bitmap's size, from which the limits are cut.
    const qint64 tamanho = Escaner().AdquireBitmap(&erro).size();
    ASSERT_GT(tamanho, 0) << erro.toStdString();
    NaTela();
    EscolheDigitalizacao(0);
    for (const qint64 limite : LimiteDeArquivo::Cortes(tamanho)) {
        SCOPED_TRACE("limite de " + std::to_string(limite) + " bytes");
        std::optional<LimiteDeArquivo> disco(limite);
        QString aviso;
        RoteiroModal pessoa;
        pessoa.Quando<QMessageBox>(QStringLiteral("lê o aviso"), Ativa, Le(aviso, [&] { disco.reset(); }));
        // Button 4 runs the scan chosen in the list, here the bitmap.
        QTest::mouseClick(campo_->BotaoMM(4), Qt::LeftButton);
        disco.reset();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        // The message starts with resource string 1224, then on a new line names Pic1.BMP in the
        // field's folder and gives the reason.
        EXPECT_EQ(aviso, CarregaResString(1224) + QStringLiteral("\nNão foi possível gravar o arquivo ") +
                             campo_->PastaTemporaria() +
                             QStringLiteral("Pic1.BMP: o arquivo passa do tamanho permitido"));
        EXPECT_EQ(ConteudoDaPasta(campo_->PastaTemporaria()), "");
        EXPECT_EQ(campo_->EstadoMidia(), 1);
        EXPECT_EQ(mudancas_, 0);
        EXPECT_EQ(campo_->Picture().Pixmap.toImage(), mostrada);
    }
    // With MascaraDeModo(0) in force, a scan with room still leaves Pic1.BMP at its full size and
    // at mode 600.
    const MascaraDeModo mascara(0);
    QTest::mouseClick(campo_->BotaoMM(4), Qt::LeftButton);
    EXPECT_EQ(campo_->EstadoMidia(), 3);
    EXPECT_EQ(ConteudoDaPasta(campo_->PastaTemporaria()), "Pic1.BMP");
    EXPECT_EQ(LeArquivo(campo_->PastaTemporaria() + QStringLiteral("Pic1.BMP")).size(), tamanho);
    EXPECT_EQ(ModoDoArquivo(campo_->PastaTemporaria() + QStringLiteral("Pic1.BMP")), QStringLiteral("600"));
}

// A scan is the field's own file until it is stored: a later scan, or the change cancelled,
// leaves no earlier one behind.
TEST_F(CampoNoBanco, DigitalizacaoDescartadaNaoDeixaArquivo) {
    Guarda(Figura(QStringLiteral("foto.bmp"), Quadrantes(qRgb(1, 2, 3), qRgb(4, 5, 6))));
    const QImage mostrada = campo_->Picture().Pixmap.toImage();
    NaTela();
    // The bitmap first, then a JPEG.
    EscolheDigitalizacao(0);
    // The bitmap scan leaves just Pic1.BMP in the field's folder.
    QTest::mouseClick(campo_->BotaoMM(4), Qt::LeftButton);
    ASSERT_EQ(campo_->EstadoMidia(), 3);
    EXPECT_EQ(ArquivosDoCampo(*campo_), QStringList{QStringLiteral("Pic1.BMP")});
    // Entry 1 is the first JPEG choice; the new scan replaces the earlier one, so only the JPEG is
    // left.
    EscolheDigitalizacao(1);
    QTest::mouseClick(campo_->BotaoMM(4), Qt::LeftButton);
    ASSERT_TRUE(campo_->CaminhoTrabalho().endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(ArquivosDoCampo(*campo_), QStringList{QFileInfo(campo_->CaminhoTrabalho()).fileName()});
    // Cancelling removes the pending scan's file and brings back the stored picture in state 1.
    QTest::mouseClick(campo_->BotaoCancela(), Qt::LeftButton);
    EXPECT_EQ(campo_->EstadoMidia(), 1);
    EXPECT_EQ(ArquivosDoCampo(*campo_), QStringList());
    EXPECT_EQ(campo_->Picture().Pixmap.toImage(), mostrada);
}
