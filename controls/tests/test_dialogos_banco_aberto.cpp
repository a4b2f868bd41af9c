// Every kind of file dialog of the program, shown on the folder of the live database and closed
// by a person's clicks, leaves the database to SQLite: the program keeps its locks, so another
// program that opens, reads and closes the database meanwhile still sees it in use, and what
// the program saves next reaches every reader.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <optional>

#include "ApoioTeste.h"
#include "BancoVivoTeste.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "DialogoArquivo.h"
#include "GCpMM.h"
#include "GRecordSet.h"
#include "Janelas.h"
#include "Recursos.h"
#include "RoteiroModal.h"
#include "ShellSqlite.h"
#include "TravasPosix.h"
#include "Twips.h"
#include "cCommonDialog.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Whether the model has listed the folder, "sub" with its type included: the whole folder is
// one batch of the model, so every file in it has been looked at by then.
bool Listou(QFileSystemModel* m, const QString& pasta) {
    if (!m) return false;
    const QModelIndex raiz = m->index(pasta);
    for (int i = 0; i < m->rowCount(raiz); ++i)
        if (m->index(i, 0, raiz).data().toString() == QLatin1String("sub"))
            return !m->index(i, 2, raiz).data().toString().isEmpty();
    return false;
}

void Clica(QAbstractButton* b) {
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// The dialog's own accepting button (Open, Save or Choose) or its Cancel.
QAbstractButton* Botao(QFileDialog* d, bool aceita) {
    auto* caixa = d->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!caixa) return nullptr;
    if (!aceita) return caixa->button(QDialogButtonBox::Cancel);
    return caixa->button(QDialogButtonBox::Open) ? caixa->button(QDialogButtonBox::Open)
                                                 : caixa->button(QDialogButtonBox::Save);
}

void Digita(QWidget* pai, const char* nome, const QString& texto) {
    auto* e = pai->findChild<QLineEdit*>(QLatin1String(nome));
    ASSERT_NE(e, nullptr) << nome;
    QTest::mouseClick(e, Qt::LeftButton);
    e->selectAll();
    QTest::keyClicks(e, texto);
    // The list of completions a person dismisses before clicking elsewhere.
    if (e->completer() && e->completer()->popup()->isVisible())
        QTest::keyClick(e->completer()->popup(), Qt::Key_Escape);
}

// The list or the detail view, whichever the dialog shows, and the file's entry in it.
QAbstractItemView* Lista(QFileDialog* d) {
    QAbstractItemView* lista = d->findChild<QListView*>(QStringLiteral("listView"));
    if (!lista || !lista->isVisible()) lista = d->findChild<QTreeView*>(QStringLiteral("treeView"));
    return lista && lista->isVisible() ? lista : nullptr;
}
QModelIndex Item(QFileDialog* d, const QString& nome) {
    QAbstractItemView* lista = Lista(d);
    if (!lista) return {};
    const QAbstractItemModel* m = lista->model();
    for (int i = 0; i < m->rowCount(lista->rootIndex()); ++i)
        if (m->index(i, 0, lista->rootIndex()).data().toString() == nome)
            return m->index(i, 0, lista->rootIndex());
    return {};
}

// A click on the file's entry in the dialog's list, where it shows.
void ClicaItem(QFileDialog* d, const QString& nome) {
    const QModelIndex item = Item(d, nome);
    ASSERT_TRUE(item.isValid()) << nome.toStdString();
    QAbstractItemView* lista = Lista(d);
    const QRect onde = lista->visualRect(item);
    ASSERT_TRUE(lista->viewport()->rect().contains(onde.center())) << nome.toStdString();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, onde.center());
}

class DialogosComBancoAberto : public ::testing::Test {
public:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        home_ = qgetenv("HOME");
        // The print dialog's file-name completer lists the home folder.
        qputenv("HOME", QFile::encodeName(casa_.Dir()));
        QDir(casa_.Dir()).mkdir(QStringLiteral("sub"));
        QImage foto(8, 8, QImage::Format_RGB32);
        foto.fill(Qt::blue);
        ASSERT_TRUE(foto.save(casa_.Arquivo(QStringLiteral("foto.bmp"))));
        banco_.emplace(casa_);
        // No system printer here: the program's printer writes PDF files.
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(QString());
        ASSERT_FALSE(TravasPosix(Banco()).isEmpty());
    }
    void TearDown() override {
        banco_.reset();
        qputenv("HOME", home_);
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }

    QString Banco() const { return banco_->Banco(); }
    QString Pasta() const { return banco_->Pasta(); }
    void Sql(const QString& sql, const QVariantList& valores = {}) { banco_->Sql(sql, valores); }

    // The steps a person takes in a file dialog on the database's folder: wait for the list,
    // then Cancel, or type `nome` (when given) and accept.
    void NaPasta(RoteiroModal& r, const QString& caso, bool aceita, const QString& nome = {}) {
        const QString pasta = Pasta();
        r.Quando<QFileDialog>(
            caso + QStringLiteral(": lista"),
            [pasta](QFileDialog* d) { return Listou(d->findChild<QFileSystemModel*>(), pasta); },
            [aceita, nome](QFileDialog* d) {
                if (aceita && !nome.isEmpty()) Digita(d, "fileNameEdit", nome);
                Clica(Botao(d, aceita));
            });
    }

    // After the dialog: another program opens, reads and closes the database; the program's
    // files and locks are still there, and the program's next save reaches a third reader.
    void BancoSegueVivo(const QString& caso) {
        SCOPED_TRACE(caso.toStdString());
        const SaidaShell leitor = Sqlite3(Banco(), QStringLiteral("SELECT count(*) FROM \"Cor\""));
        EXPECT_TRUE(leitor.Ok()) << leitor.erro.toStdString();
        EXPECT_TRUE(QFileInfo::exists(Banco() + QStringLiteral("-wal")));
        EXPECT_TRUE(QFileInfo::exists(Banco() + QStringLiteral("-shm")));
        EXPECT_FALSE(TravasPosix(Banco()).isEmpty());
        EXPECT_FALSE(TravasPosix(Banco() + QStringLiteral("-shm")).isEmpty());
        const QString cor = caso.left(20).toUpper();
        Sql(QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES (?)"), {cor});
        const SaidaShell terceiro = Sqlite3(
            Banco(),
            QStringLiteral("SELECT count(*) FROM \"Cor\" WHERE \"Descrição da cor\" = '%1'").arg(cor));
        EXPECT_EQ(terceiro.saida, QStringLiteral("1")) << terceiro.erro.toStdString();
    }

    CasaTemporaria casa_;
    QByteArray home_;
    std::optional<BancoVivo> banco_;
};

TEST_F(DialogosComBancoAberto, EveryFileDialogClosedByCancelOrOkKeepsTheDatabaseLocked) {
    struct Caso {
        const char* nome;
        // Opens the dialog the way the program does and blocks in it, as a person sees it.
        std::function<void(DialogosComBancoAberto&)> abre;
        const char* arquivo; // what the person types before accepting (nothing: as offered)
    };
    const Caso casos[] = {
        {"abrir",
         [](DialogosComBancoAberto& t) {
             cCommonDialog cd;
             cd.InitDir(t.Pasta());
             cd.Filter(QStringLiteral("Todos (*.*)|*.*"));
             cd.ShowOpen();
         },
         "foto.bmp"},
        {"gravar",
         [](DialogosComBancoAberto& t) {
             cCommonDialog cd;
             cd.InitDir(t.Pasta());
             cd.Filter(QStringLiteral("Texto|*.txt"));
             cd.ShowSave();
         },
         "saida.txt"},
        {"arquivo pdf",
         [](DialogosComBancoAberto&) { const TrabalhoImpressao trabalho(QStringLiteral("Relatorio")); },
         nullptr},
        {"pasta",
         [](DialogosComBancoAberto& t) {
             DialogoArquivo::Pasta(nullptr, QStringLiteral("Pasta"), t.Pasta());
         },
         nullptr},
    };
    for (const Caso& c : casos)
        for (const bool aceita : {false, true}) {
            const QString caso =
                QString::fromLatin1(c.nome) + (aceita ? QStringLiteral(" ok") : QStringLiteral(" cancela"));
            RoteiroModal roteiro;
            NaPasta(roteiro, caso, aceita, c.arquivo ? QString::fromLatin1(c.arquivo) : QString());
            c.abre(*this);
            EXPECT_EQ(roteiro.Faltam(), QStringList()) << caso.toStdString();
            BancoSegueVivo(caso);
        }
}

// The print dialog lists the home folder for its file-name completer, and its "..." opens Qt's
// own file dialog: both read no file either.
TEST_F(DialogosComBancoAberto, PrintDialogAndItsFileBrowserKeepTheDatabaseLocked) {
    for (const bool aceita : {false, true}) {
        const QString caso = aceita ? QStringLiteral("impressora ok") : QStringLiteral("impressora cancela");
        const QString pasta = Pasta();
        RoteiroModal roteiro;
        roteiro.Quando<QPrintDialog>(
            QStringLiteral("lista da impressora"),
            [pasta](QPrintDialog* d) { return Listou(d->findChild<QFileSystemModel*>(), pasta); },
            [](QPrintDialog* d) { Clica(d->findChild<QToolButton*>(QStringLiteral("fileBrowser"))); });
        NaPasta(roteiro, caso + QStringLiteral(" ..."), aceita, QStringLiteral("saida.pdf"));
        roteiro.Quando<QPrintDialog>(QStringLiteral("fecha a impressora"), [aceita](QPrintDialog* d) {
            auto* caixa = d->findChild<QDialogButtonBox*>(QString(), Qt::FindDirectChildrenOnly);
            ASSERT_NE(caixa, nullptr);
            Clica(caixa->button(aceita ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel));
        });
        // Without a system printer the program says its prints go to PDF files.
        if (aceita)
            roteiro.Quando<QMessageBox>(QStringLiteral("aviso"),
                                        [](QMessageBox* m) { Clica(m->buttons().value(0)); });
        ConfiguraImpressora();
        EXPECT_EQ(roteiro.Faltam(), QStringList()) << caso.toStdString();
        BancoSegueVivo(caso);
    }
}

// The media field loads what the person picks, never the live database's own files: the
// dialog says why and stays open, and nothing is stored.
TEST_F(DialogosComBancoAberto, MediaFieldRefusesTheLiveDatabaseFiles) {
    Sql(QStringLiteral(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')"));
    GRecordSet rs;
    rs.SetDataBase(banco_->Conexao());
    rs.SetSource(QStringLiteral("SELECT * FROM [Clientes]"));
    rs.MoveFirst();
    QWidget janela;
    GCpMM campo(&janela);
    campo.SetDataSource(&rs);
    campo.SetDataField(QStringLiteral("Foto"));
    janela.resize(400, 300);
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    const QString pasta = Pasta();
    for (const char* nome : {"DADOS.db", "DADOS.db-wal", "DADOS.db-shm"}) {
        const QString caso = QStringLiteral("mídia ") + QLatin1String(nome);
        RoteiroModal roteiro;
        // The field's dialog shows pictures from wherever it opens: the person asks for every
        // file and types the database's folder.
        roteiro.Quando<QFileDialog>(QStringLiteral("vai à pasta"), [pasta](QFileDialog* d) {
            auto* tipo = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(tipo, nullptr);
            QTest::mouseClick(tipo, Qt::LeftButton);
            QTest::keyClick(tipo->view(), Qt::Key_End);
            QTest::keyClick(tipo->view(), Qt::Key_Return);
            ASSERT_EQ(tipo->currentIndex(), tipo->count() - 1) << tipo->currentText().toStdString();
            Digita(d, "fileNameEdit", pasta);
            QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        roteiro.Quando<QFileDialog>(
            QStringLiteral("escolhe o banco"),
            [pasta, nome](QFileDialog* d) {
                return Listou(d->findChild<QFileSystemModel*>(), pasta) &&
                       Item(d, QLatin1String(nome)).isValid();
            },
            [nome](QFileDialog* d) {
                ClicaItem(d, QLatin1String(nome));
                Clica(Botao(d, true));
            });
        QString aviso;
        roteiro.Quando<QMessageBox>(QStringLiteral("recusa"), [&aviso](QMessageBox* m) {
            aviso = m->text();
            Clica(m->buttons().value(0));
        });
        roteiro.Quando<QFileDialog>(QStringLiteral("desiste"),
                                    [](QFileDialog* d) { Clica(Botao(d, false)); });
        Clica(campo.BotaoMM(2));
        EXPECT_EQ(roteiro.Faltam(), QStringList()) << caso.toStdString();
        EXPECT_TRUE(aviso.contains(QLatin1String(nome))) << aviso.toStdString();
        EXPECT_FALSE(campo.DataChanged()) << caso.toStdString();
        EXPECT_TRUE(campo.Picture().isNull()) << caso.toStdString();
        BancoSegueVivo(caso);
    }
    // A picture the person picks is loaded as before.
    RoteiroModal roteiro;
    NaPasta(roteiro, QStringLiteral("mídia foto"), true, casa_.Arquivo(QStringLiteral("foto.bmp")));
    Clica(campo.BotaoMM(2));
    EXPECT_EQ(roteiro.Faltam(), QStringList());
    EXPECT_FALSE(campo.Picture().isNull());
    // And a name handed in by the program itself is refused the same way.
    EXPECT_THROW(campo.LoadMedia(Banco()), GErro);
    BancoSegueVivo(QStringLiteral("mídia direta"));
}

// Whether the message is the numbered text's, naming the file.
bool Recusa(const QString& aviso, int texto, const QString& arquivo) {
    const QString depoisDoNome = CarregaResString(texto).section(QStringLiteral("[1]"), 1);
    return !depoisDoNome.isEmpty() && aviso.contains(depoisDoNome) &&
           aviso.contains(QFileInfo(arquivo).fileName());
}

// A PDF named in the job's file dialog as a person names it, typed and confirmed with Enter, is
// never written over a file of the live database reached through a link or another spelling. A
// name that is the link itself is refused by the dialog, which stays open until the person gives
// up; a name the job completes with ".pdf" is refused when the job starts. Either way the person
// is told why, nothing is printed and the database stays whole.
TEST_F(DialogosComBancoAberto, PdfNamedThroughALinkToTheDatabaseIsRefused) {
    for (const bool comExtensao : {true, false})
        for (const BancoVivo::Nome& n : banco_->Nomes(QStringLiteral(".pdf"))) {
            const QString caso = n.caso + (comExtensao ? QStringLiteral(", digitado com .pdf") : QString());
            const QFileInfo link(n.caminho);
            // The folder spelled another way, or the name left for the job to complete.
            const QString digitado = comExtensao
                                         ? link.absolutePath() + QStringLiteral("/./") + link.fileName()
                                         : n.caminho.chopped(4);
            const std::string antes = banco_->Estado();
            RoteiroModal roteiro;
            roteiro.Quando<QFileDialog>(QStringLiteral("digita"), [digitado](QFileDialog* d) {
                Digita(d, "fileNameEdit", digitado);
                QTest::keyClick(d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
            });
            QString aviso;
            roteiro.Quando<QMessageBox>(QStringLiteral("recusa"), [&aviso](QMessageBox* m) {
                aviso = m->text();
                Clica(m->buttons().value(0));
            });
            if (comExtensao)
                roteiro.Quando<QFileDialog>(QStringLiteral("desiste"),
                                            [](QFileDialog* d) { Clica(Botao(d, false)); });
            {
                const TrabalhoImpressao trabalho(QStringLiteral("Relatorio"));
                if (trabalho.Iniciado()) {
                    QPainter pintor(&ImpressoraPrograma());
                    pintor.drawText(QPointF(20, 20), QStringLiteral("Relatório"));
                }
            }
            EXPECT_EQ(roteiro.Faltam(), QStringList()) << caso.toStdString();
            EXPECT_TRUE(Recusa(aviso, comExtensao ? 26000 : 26001, n.caminho))
                << caso.toStdString() << ": " << aviso.toStdString();
            EXPECT_EQ(banco_->Estado(), antes) << caso.toStdString();
            EXPECT_TRUE(ImpressoraPrograma().outputFileName().isEmpty()) << caso.toStdString();
        }
    banco_->Intacto(QStringLiteral("pdf"));
}

} // namespace
