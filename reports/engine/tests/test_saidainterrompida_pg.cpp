// A listing of 100 parts run again over the files of a whole run, when its run cannot be made
// whole: the PostgreSQL server stops under it at the 40th part (to a file of each format, and
// printed to a PDF file), before its statement runs or under a look-up of its rows; its rows draw
// no page (printed to a PDF file); one of its page pictures cannot take its name. The older files
// stay byte for byte with nothing beside them, and the person is told why and that nothing was
// written.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "DiscoPequeno.h"
#include "GBotao.h"
#include "Janelas.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelatorioListagemTeste.h"
#include "RelatorioTabelado.h"
#include "ServidorPgPrivado.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "frmRel00618.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The listing reading each part's row again from the database as it draws it, as the shop's
// listings read a row's related rows; `aCadaLinha` runs before each read.
class ListagemQueLe : public RelatorioListagemTeste {
public:
    using RelatorioListagemTeste::RelatorioListagemTeste;
    std::function<void()> aCadaLinha;

protected:
    void DesenhaRegistro() override {
        if (aCadaLinha) aCadaLinha();
        BancoDados()->OpenRecordSet(QStringLiteral("SELECT [Descrição] FROM [Peças ou serviços] WHERE "
                                                   "[Código da peça] = '") +
                                    RsPrincipal()->FieldValue(QStringLiteral("Código da peça")).toString() +
                                    QLatin1Char('\''));
        RelatorioListagemTeste::DesenhaRegistro();
    }
};

// A listing that looks each part up again by its code (RelatorioTabelado::Procura), as the shop's
// documents look up their customer and vehicle; `aCadaLinha` runs before each look-up.
class ListagemQueProcura : public RelatorioTabelado {
public:
    ListagemQueProcura(GDataBase* banco, std::function<void()> aCadaLinha)
        : RelatorioTabelado(99900, 9002), aCadaLinha(std::move(aCadaLinha)), banco_(banco) {
        setWindowTitle(QStringLiteral("Listagem de peças procuradas"));
        pecas_.SetDataBase(banco);
        pecas_.SetSource(QStringLiteral("Peças ou serviços"));
        Carrega();
    }
    std::function<void()> aCadaLinha;

protected:
    GDataBase* BancoDados() const override { return banco_; }
    QString SQLBase() const override {
        return QStringLiteral("SELECT [Código da peça] FROM [Peças ou serviços] ORDER BY [Código da peça]");
    }
    void DesenhaMoldura() override {
        Item(QStringLiteral("LISTAGEM DE PEÇAS"), 10, 10, QStringLiteral("F=Arial|S=12"));
        vgPosLin = 30;
    }
    void DesenhaRegistro() override {
        if (aCadaLinha) aCadaLinha();
        const QVariant codigo = RsPrincipal()->FieldValue(QStringLiteral("Código da peça"));
        Linha(8);
        Item(codigo, 10, vgPosLin, QStringLiteral("F=Arial|S=9"));
        if (Procura(pecas_, QStringLiteral("Código da peça"), {codigo}))
            Item(pecas_.FieldValue(QStringLiteral("Descrição")), 40, vgPosLin, QStringLiteral("F=Arial|S=9"));
        vgPosLin += AjustaLinhaTexto(8);
    }

private:
    GDataBase* banco_;
    GRecordSet pecas_;
};

// The quotation report, which reads each quotation's items as it draws it (opening them at its
// first); `aCadaLinha` runs before each quotation.
class OrcamentoQueLe : public frmRel00618 {
public:
    explicit OrcamentoQueLe(std::function<void()> aCadaLinha) : aCadaLinha(std::move(aCadaLinha)) {}
    std::function<void()> aCadaLinha;

protected:
    void DesenhaRegistro() override {
        if (aCadaLinha) aCadaLinha();
        frmRel00618::DesenhaRegistro();
    }
};

class SaidaInterrompida : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            caixas << texto;
            return int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << QString::number(DBox::Instancia().NumErro()) + QStringLiteral(" ") +
                         DBox::Instancia().Description;
            j.close();
        };
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
    }
    void TearDown() override {
        ImpressoraPrograma().setOutputFileName(QString());
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        DefineConexaoAplicacao(nullptr);
        b.reset();
        servidor.reset();
    }

    // The 100 parts in a database of the engine given (PostgreSQL on a server of the test's own).
    void Banco(Motor motor) {
        b.reset();
        servidor.reset();
        if (motor == Motor::PostgreSQL) {
            servidor = std::make_unique<ServidorPgPrivado>();
            ASSERT_TRUE(servidor->Erro().isEmpty()) << servidor->Erro().toStdString();
        }
        b = std::make_unique<BancoDeTeste>(motor);
        // The home just made holds the program's texts.
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_sep_decimal = QStringLiteral(",");
        for (int i = 1; i <= 100; ++i)
            b->Sql(QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", "
                                  "\"Preço de venda\") VALUES (?, ?, ?)"),
                   {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("PEÇA %1").arg(i),
                    i * 1.5});
    }

    static void Clica(QWidget* w) {
        const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
        QApplication::processEvents();
    }
    // The keys a person types go to the field that holds the keyboard.
    static void Tecla(QWidget* janela, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        if (!QApplication::activeWindow()) QApplication::setActiveWindow(janela);
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QApplication::processEvents();
    }
    // The destination (a file of the format, named; or the printer, writing the PDF named), then OK.
    static void Roda(ReportForm& f, const char* formato, const QString& nome) {
        f.show();
        QApplication::setActiveWindow(&f);
        if (!formato) {
            ImpressoraPrograma().setOutputFileName(nome);
            Clica(f.opcFrame0Cp[DestImpressora]);
        } else {
            Clica(f.opcFrame0Cp[DestArquivo]);
            Clica(f.txtCampo[2]);
            for (int i = 0; i < 6 && f.txtCampo[2]->text() != QLatin1String(formato); ++i)
                Tecla(&f, Qt::Key_Down);
            ASSERT_EQ(f.txtCampo[2]->text(), QString::fromUtf8(formato));
            Clica(f.txtCampo[3]);
            Tecla(&f, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), nome);
            ASSERT_EQ(f.txtCampo[3]->text(), nome);
        }
        Clica(f.botOk);
    }

    // "listagem." and the extension in a folder of its own in the home.
    QString Saida(const char* extensao) {
        const QString pasta = b->Casa().Dir() + QStringLiteral("saida/");
        EXPECT_TRUE(QDir().mkpath(pasta));
        return pasta + QStringLiteral("listagem.") + QLatin1String(extensao);
    }
    // A whole run to `nome`, which says nothing; `retrato` is then the folder's.
    void RodaInteira(ReportForm& f, const char* formato, const QString& nome, QStringList& retrato) {
        caixas.clear();
        erros.clear();
        ASSERT_NO_FATAL_FAILURE(Roda(f, formato, nome));
        ASSERT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
        retrato = RetratoDaPasta(QFileInfo(nome).path());
        ASSERT_FALSE(retrato.isEmpty());
    }
    // The run again, when its data cannot be read: the whole files stay as they were with nothing of
    // the run beside them (the folder as `retrato` shows it), and one box says that nothing was
    // written at the file, naming it, and why: the data could not be read.
    void RodaSemLeitura(ReportForm& f, const char* formato, const QString& nome, const QStringList& retrato) {
        ASSERT_NO_FATAL_FAILURE(Roda(f, formato, nome));
        EXPECT_EQ(RetratoDaPasta(QFileInfo(nome).path()), retrato);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        ASSERT_EQ(erros.size(), 1);
        const QString nadaGravado = CarregaResStringParam(kTextoNadaGravado, QStringList{nome, QString()});
        const QString leitura = CarregaResStringParam(kTextoLeituraFalhou, QStringList{QString()});
        ASSERT_FALSE(nadaGravado.trimmed().isEmpty());
        EXPECT_TRUE(erros[0].startsWith(QStringLiteral("75 ") + nadaGravado)) << erros[0].toStdString();
        const QString motivo = erros[0].mid(3 + nadaGravado.size());
        EXPECT_TRUE(motivo.startsWith(leitura) && motivo.size() > leitura.size() + 3)
            << erros[0].toStdString();
    }

    std::unique_ptr<ServidorPgPrivado> servidor;
    std::unique_ptr<BancoDeTeste> b;
    QStringList caixas, erros;
};

} // namespace

TEST_F(SaidaInterrompida, ServidorParadoNoMeioDeixaOArquivoAnteriorInteiro) {
    const struct {
        const char* formato; // none: the printer, writing a PDF
        const char* extensao;
    } casos[] = {{"Html", "html"},
                 {"Texto (ASCII)", "txt"},
                 {"Microsoft Word (Docx)", "docx"},
                 {"Jpg", "jpg"},
                 {nullptr, "pdf"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extensao);
        ASSERT_NO_FATAL_FAILURE(Banco(Motor::PostgreSQL));
        const QString nome = Saida(c.extensao);
        ListagemQueLe f(&b->Banco());
        QStringList inteiros;
        ASSERT_NO_FATAL_FAILURE(RodaInteira(f, c.formato, nome, inteiros));

        int linha = 0;
        f.aCadaLinha = [&] {
            if (++linha == 40) servidor->Para();
        };
        ASSERT_NO_FATAL_FAILURE(RodaSemLeitura(f, c.formato, nome, inteiros));
        EXPECT_EQ(linha, 100) << "the run goes on to its end";
        f.close();
    }
}

// Rows that all draw nothing make no page: the PDF printed over an older one says there is no
// data and leaves the older PDF whole, with no blank page in its place.
TEST_F(SaidaInterrompida, LinhasSemPaginaNaoTrocamOPdfAnterior) {
    ASSERT_NO_FATAL_FAILURE(Banco(Motor::SQLite));
    const QString pasta = b->Casa().Dir() + QStringLiteral("saida/");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString nome = pasta + QStringLiteral("listagem.pdf");
    ListagemQueLe inteira(&b->Banco());
    ASSERT_NO_FATAL_FAILURE(Roda(inteira, nullptr, nome));
    ASSERT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
    const auto anteriores = RetratoDaPasta(pasta);
    ASSERT_EQ(anteriores.size(), 1);

    ListagemQueLe nada(&b->Banco(), QString(), true);
    ASSERT_NO_FATAL_FAILURE(Roda(nada, nullptr, nome));
    EXPECT_EQ(caixas, QStringList(CarregaResString(92)));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
    EXPECT_EQ(RetratoDaPasta(pasta), anteriores);
}

// The step of the run that fails, on a server stopped under it: the report's statement (before
// it runs), a look-up of its rows (at the 40th part), the lines of a document (a quotation's items,
// read at its first quotation). A run to a file (an HTML export, a PDF printed) says, as for a row
// that could not be read, that the data could not be read and that nothing was written at the
// file, and the older file stays whole.
TEST_F(SaidaInterrompida, PassoQueFalhaDizQueNadaFoiGravado) {
    const struct {
        const char* caso;
        const char* formato; // none: the printer, writing a PDF
        const char* extensao;
        bool orcamento; // the quotations, else the listing of parts looked up
        int linha;      // the row the server stops at; 0: before the statement
    } casos[] = {{"consulta do relatório, html", "Html", "html", false, 0},
                 {"consulta do relatório, pdf", nullptr, "pdf", false, 0},
                 {"procura de cada linha, html", "Html", "html", false, 40},
                 {"itens de cada orçamento, html", "Html", "html", true, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ASSERT_NO_FATAL_FAILURE(Banco(Motor::PostgreSQL));
        if (c.orcamento) {
            DefineConexaoAplicacao(&b->Conexao());
            for (int o = 1; o <= 3; ++o) {
                const QString codigo = QStringLiteral("%1").arg(o, 8, 10, QLatin1Char('0'));
                b->Sql(
                    QStringLiteral("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Nome do cliente\", "
                                   "\"Total\") VALUES (?, ?, ?)"),
                    {codigo, QStringLiteral("CLIENTE %1").arg(o), 3});
                for (int i = 1; i <= 2; ++i)
                    b->Sql(QStringLiteral(
                               "INSERT INTO \"Itens do orçamento\" (\"Código do orçamento\", \"Seq\", "
                               "\"Código da peça\", \"Descrição\", \"Quantidade\", \"Valor unitário\", "
                               "\"Total\") VALUES (?, ?, ?, ?, 1, 1.5, 1.5)"),
                           {codigo, i, QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                            QStringLiteral("PEÇA %1").arg(i)});
            }
        }
        const QString nome = Saida(c.extensao);
        int linha = 0;
        bool parar = false;
        const auto janela = [&]() -> std::unique_ptr<ReportForm> {
            const auto aCadaLinha = [&] {
                if (parar && ++linha == c.linha) servidor->Para();
            };
            if (c.orcamento) return std::make_unique<OrcamentoQueLe>(aCadaLinha);
            return std::make_unique<ListagemQueProcura>(&b->Banco(), aCadaLinha);
        };
        QStringList inteiros;
        ASSERT_NO_FATAL_FAILURE(RodaInteira(*janela(), c.formato, nome, inteiros));

        // A window opened afresh, which has read nothing yet.
        const std::unique_ptr<ReportForm> f = janela();
        parar = true;
        if (c.linha == 0) servidor->Para();
        ASSERT_NO_FATAL_FAILURE(RodaSemLeitura(*f, c.formato, nome, inteiros));
        EXPECT_GE(linha, c.linha) << "the server stops under the run";
    }
}

// The listing's pages exported as Jpg over the pages of older runs, when its third page cannot take
// its name (a folder stands there; the disk is full by then): the pages put in place before it go
// back, so every older page is as it was, a name that held nothing holds nothing again, the page of
// a longer run past the last one is untouched, and the person is told that nothing was written.
// With the name free again, the run puts every page in place and leaves nothing beside them.
TEST_F(SaidaInterrompida, FiguraQueNaoTomaSeuNomeDevolveAsAnteriores) {
    ASSERT_NO_FATAL_FAILURE(Banco(Motor::SQLite));
    // The pages as a whole run makes them, to know their number and sizes.
    const QString medida = b->Casa().Dir() + QStringLiteral("medida/");
    ASSERT_TRUE(QDir().mkpath(medida));
    ListagemQueLe f(&b->Banco());
    ASSERT_NO_FATAL_FAILURE(Roda(f, "Jpg", medida + QStringLiteral("listagem.jpg")));
    ASSERT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
    const int paginas = int(QDir(medida).entryList(QDir::Files).size());
    ASSERT_GE(paginas, 3);
    const auto tamanho = [&](int pagina) {
        const qint64 t = QFileInfo(medida + QStringLiteral("listagem %1.jpg").arg(pagina)).size();
        return (t + 4095) / 4096 * 4096; // in the disk's pages
    };

    const struct {
        const char* caso;
        bool disco; // the disk fills at the third page; else a folder stands at its name
        const char* motivo;
    } casos[] = {{"pasta no nome da 3ª página", false, "não é um arquivo comum"},
                 {"disco cheio na 3ª página", true, "não há espaço livre no disco"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::unique_ptr<DiscoPequeno> disco;
        QString pasta = b->Casa().Dir() + QStringLiteral("saida/");
        if (c.disco) {
            disco = std::make_unique<DiscoPequeno>(8 * 1024 * 1024);
            ASSERT_TRUE(disco->Montado()) << "um disco pequeno se monta só como root";
            pasta = disco->Pasta() + QLatin1Char('/');
        }
        ASSERT_TRUE(QDir().mkpath(pasta));
        const auto pagina = [&](int n) { return pasta + QStringLiteral("listagem %1.jpg").arg(n); };
        const QString terceira = pagina(3);
        // Pages of older runs at the first and third names and past the last; none at the second.
        ASSERT_TRUE(GravaBytes(pagina(1), "página 1 de uma rodada anterior"));
        ASSERT_TRUE(GravaBytes(pagina(paginas + 1), "página além da última, de uma rodada mais longa"));
        if (c.disco) {
            ASSERT_TRUE(GravaBytes(terceira, "página 3 de uma rodada anterior"));
            // Room for the first two pages, and half the third.
            ASSERT_TRUE(disco->Enche(tamanho(1) + tamanho(2) + tamanho(3) / 2));
        } else {
            ASSERT_TRUE(QDir().mkpath(terceira));
            ASSERT_TRUE(GravaBytes(terceira + QStringLiteral("/dentro.txt"), "fica"));
        }
        const auto anteriores = RetratoDaPasta(pasta);
        caixas.clear();
        erros.clear();
        const QString nome = pasta + QStringLiteral("listagem.jpg");
        ASSERT_NO_FATAL_FAILURE(Roda(f, "Jpg", nome));
        EXPECT_EQ(RetratoDaPasta(pasta), anteriores);
        EXPECT_EQ(LeBytes(terceira + QStringLiteral("/dentro.txt")), c.disco ? "<ausente>" : "fica");
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        ASSERT_EQ(erros.size(), 1);
        const QString nadaGravado = CarregaResStringParam(kTextoNadaGravado, QStringList{nome, QString()});
        EXPECT_TRUE(erros[0].startsWith(QStringLiteral("75 ") + nadaGravado)) << erros[0].toStdString();
        EXPECT_TRUE(erros[0].contains(terceira) && erros[0].contains(QString::fromUtf8(c.motivo)))
            << erros[0].toStdString();

        // The name free (the room given back): every page takes its name, nothing waits beside them.
        if (c.disco)
            ASSERT_TRUE(disco->Libera(8 * 1024 * 1024));
        else
            ASSERT_TRUE(QDir(terceira).removeRecursively());
        erros.clear();
        ASSERT_NO_FATAL_FAILURE(Roda(f, "Jpg", nome));
        EXPECT_TRUE(erros.isEmpty() && caixas.isEmpty()) << (erros + caixas).join(u'\n').toStdString();
        QStringList esperados;
        for (int n = 1; n <= paginas + 1; ++n)
            esperados << QStringLiteral("listagem %1.jpg").arg(n);
        if (c.disco) esperados.prepend(QStringLiteral(".enchimento"));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), esperados);
        for (int n = 1; n <= paginas; ++n)
            EXPECT_EQ(LeBytes(pagina(n)), LeBytes(medida + QStringLiteral("listagem %1.jpg").arg(n))) << n;
        EXPECT_EQ(LeBytes(pagina(paginas + 1)), "página além da última, de uma rodada mais longa");
    }
    f.close();
}
