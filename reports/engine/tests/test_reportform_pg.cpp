// The report-form template with a listing report over a real table, on SQLite and on the
// private PostgreSQL server: the page list, the page index behind the preview's jumps, the
// printer (to PDF) with page lists and copies, cancellation, failures that must be shown, runs
// without data, the e-mail export handed over with its private folder, files the disk cannot
// hold that leave the older ones whole, and the printer's set-up kept through a print.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "Janelas.h"
#include "LimiteDeArquivo.h"
#include "MascaraDeModo.h"
#include "ReceptorEmailTeste.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelatorioListagemTeste.h"
#include "ReportEngine.h"
#include "RoteiroModal.h"
#include "Twips.h"
#include "Win1252.h"
#include "frmGMCale.h"
#include "frmGauge.h"
#include "frmMsgErros.h"

using namespace zorv;
using teste::Motor;
using teste::RelatorioListagemTeste;

namespace {

constexpr int kPecas = 100;

// The pages of a PDF as pdftotext reads them.
QStringList PaginasPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    return paginas;
}

QString NumeroPagina(const QString& texto) {
    static const QRegularExpression kPagina(QStringLiteral("Página (\\d+)"));
    return kPagina.match(texto).captured(1);
}

class Relatorio : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !teste::TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        FixaTwipsPorPixel(15);
        b = std::make_unique<teste::BancoDeTeste>(GetParam());
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_sep_decimal = QStringLiteral(",");
        // Parts 32 and 80 have a group, so they take two lines: part 32 ends on page 2, which
        // therefore begins inside a record.
        const QString sql = QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", "
                                           "\"Preço de venda\", \"Grupo\") VALUES (?, ?, ?, ?)");
        for (int i = 1; i <= kPecas; ++i) {
            const QVariant grupo = i == 32 || i == 80 ? QVariant(QStringLiteral("FREIOS")) : QVariant(QString());
            b->Sql(sql, {QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("PEÇA %1").arg(i),
                         i * 1.5, grupo});
        }
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << texto;
            return (estilo & 7) == CAIXA_SIM_NAO ? int(RESPOSTA_SIM) : int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << QString::number(DBox::Instancia().NumErro()) + QStringLiteral(" ") +
                         DBox::Instancia().Description;
            j.close();
        };
        pdf = b->Casa().Dir() + QStringLiteral("saida.pdf");
        QPrinter& impressora = ImpressoraPrograma();
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pdf);
    }
    void TearDown() override {
        ReportForm::AbreEnvioEmail = nullptr;
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        b.reset();
    }

    std::unique_ptr<RelatorioListagemTeste> Novo(const QString& colunaExtra = QString(), bool desenhaNada = false) {
        return std::make_unique<RelatorioListagemTeste>(&b->Banco(), colunaExtra, desenhaNada);
    }
    static void Destino(ReportForm& f, int destino) { f.opcFrame0Cp[destino]->click(); }
    // A click as the pointer gives it: an option on its mark, anything else in its middle.
    static void Clica(QWidget* w) {
        const QPoint ponto = qobject_cast<QRadioButton*>(w) ? QPoint(6, w->height() / 2) : w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, {}, ponto);
        QApplication::processEvents();
    }
    // The report run to its preview, which is then the active window, as a person has it.
    static frmPreview* AbrePrevia(ReportForm& f) {
        f.show();
        QApplication::setActiveWindow(&f);
        Clica(f.botOk);
        frmPreview* previa = f.vgFP();
        if (previa->isVisible()) QApplication::setActiveWindow(previa);
        return previa;
    }
    static void Paginas(ReportForm& f, const QString& texto) {
        f.opcFrame1Cp[1]->click();
        f.txtCampo[0]->setText(texto);
    }
    static QImage Pagina(ReportForm& f) { return f.vgFP()->picAux()->Imagem()->copy(); }

    std::unique_ptr<teste::BancoDeTeste> b;
    QStringList caixas, erros;
    QString pdf;
};

TEST_P(Relatorio, ListaDePaginasComoOTextoDiz) {
    auto f = Novo();
    const struct {
        const char* texto;
        QVector<short> paginas;
    } casos[] = {{"1,3-5", {0, 1, 3, 4, 5}}, {"7;2", {0, 7, 2}}, {"4-2,9", {0, 4, 3, 2, 9}}, {"5-3", {0, 5, 4, 3}}};
    for (const auto& c : casos) {
        f->SetVgIntervalPag(QString::fromUtf8(c.texto));
        EXPECT_EQ(f->ListaPaginas(), c.paginas) << c.texto;
    }
}

TEST_P(Relatorio, OpcoesInvalidasSaoRecusadasComOFocoNoCampo) {
    auto f = Novo();
    f->show();
    QApplication::setActiveWindow(f.get());
    Paginas(*f, QString());
    EXPECT_EQ(f->Executar(QStringLiteral("0")), QStringLiteral("Esta informação é necessária"));
    // A 0, a page beyond 16 bits or a token that is no page would cut the run short.
    for (const char* texto : {"0", "2,40000", "1,a", "3-", "2-0"}) {
        f->txtCampo[0]->setText(QString::fromUtf8(texto));
        EXPECT_FALSE(f->Executar(QStringLiteral("0")).isEmpty()) << texto;
        EXPECT_TRUE(f->txtCampo[0]->hasFocus()) << texto;
    }
    f->txtCampo[0]->setText(QStringLiteral("abc"));
    f->opcFrame1Cp[0]->click();
    EXPECT_EQ(f->Executar(QStringLiteral("0")), QString()) << "com Todas o texto das páginas é ignorado";

    Destino(*f, DestImpressora);
    f->txtCampo[1]->setText(QStringLiteral("0"));
    EXPECT_EQ(f->Executar(QStringLiteral("0")), QStringLiteral("Número de cópias tem que ser maior que ZERO!"));
    f->txtCampo[0]->setFocus();
    f->txtCampo[1]->setFocus();
    EXPECT_EQ(f->txtCampo[1]->text(), QStringLiteral("1"));

    Destino(*f, DestArquivo);
    f->txtCampo[3]->clear();
    EXPECT_EQ(f->Executar(QStringLiteral("0")), QStringLiteral("Nome do arquivo não pode ser vazio!"));
    f->txtCampo[2]->setFocus();
    EXPECT_EQ(f->txtCampo[2]->text(), QStringLiteral("Html"));
    f->txtCampo[3]->setFocus();
    EXPECT_EQ(f->txtCampo[3]->text(), ctx().g_dir_app + QStringLiteral("Temp.html"));
}

TEST_P(Relatorio, FormatoTrocaAExtensaoEHabilitaOTipoDeImpressao) {
    auto f = Novo();
    Destino(*f, DestArquivo);
    f->txtCampo[3]->setText(QStringLiteral("/rel/os.html"));
    f->txtCampo[2]->setText(QStringLiteral("Texto (ASCII)"));
    EXPECT_EQ(f->txtCampo[3]->text(), QStringLiteral("/rel/os.txt"));
    f->txtCampo[3]->setText(QStringLiteral("/rel/os"));
    f->txtCampo[2]->setText(QStringLiteral("Microsoft Word (Docx)"));
    EXPECT_EQ(f->txtCampo[3]->text(), QStringLiteral("/rel/os.docx"));
    f->txtCampo[3]->setText(QStringLiteral("/rel/OS.JPG"));
    f->txtCampo[2]->setText(QStringLiteral("Jpg"));
    EXPECT_EQ(f->txtCampo[3]->text(), QStringLiteral("/rel/OS.JPG")) << "a extensão é comparada sem caixa";
    const struct {
        const char* formato;
        bool tipo;
    } casos[] = {{"Html", true}, {"Texto (ASCII)", false}, {"Microsoft Word (Docx)", false},
                 {"Jpg", true},  {"Gif", true},            {"Bitmap (Bmp)", true}};
    for (const auto& c : casos) {
        f->txtCampo[2]->setText(QString::fromUtf8(c.formato));
        EXPECT_EQ(f->opcFrame3Cp[0]->isEnabled(), c.tipo) << c.formato;
    }
}

TEST_P(Relatorio, PaginaPorSaltoIgualAPaginaEmSequencia) {
    auto f = Novo();
    f->botOk_Click();
    ASSERT_EQ(f->vgFP()->vgContaPg, 1);
    ASSERT_TRUE(f->vgFP()->isVisible());
    // Under Xvfb the preview can be looked at: its picture goes where the variable says.
    if (const QString captura = qEnvironmentVariable("ZORV_CAPTURA_PREVIEW"); !captura.isEmpty()) {
        f->vgFP()->resize(1000, 760);
        QApplication::processEvents();
        f->vgFP()->grab().save(captura);
        f->grab().save(captura + QStringLiteral(".opcoes.png"));
    }
    EXPECT_FALSE(f->vgVisivel());
    QList<QImage> sequencia{Pagina(*f)};
    for (int k = 2; k <= 4; ++k) {
        f->molduras = 0;
        f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        ASSERT_EQ(f->vgFP()->vgContaPg, k);
        if (k > 2) EXPECT_EQ(f->molduras, 1) << "a página seguinte custa uma página";
        sequencia << Pagina(*f);
    }
    EXPECT_FALSE(f->vgFP()->botMais->Enabled()) << "a página 4 é a última";
    EXPECT_FALSE(f->PaginaIniciavel(2)) << "a página 2 começa no meio da peça 32";
    EXPECT_TRUE(f->PaginaIniciavel(3));
    for (int k = 1; k < 4; ++k) EXPECT_FALSE(sequencia[k] == sequencia[k - 1]);

    // A fresh run, then every page reached by a jump.
    f->SetVgVisivel(true);
    f->botOk_Click();
    for (int k : {4, 2, 3, 1, 2}) {
        f->ProssegueExecucao(SaidaRelatorio::Pagina, k);
        ASSERT_EQ(f->vgFP()->vgContaPg, k);
        EXPECT_EQ(f->vgFP()->txtPag->text(), QString::number(k));
        EXPECT_TRUE(Pagina(*f) == sequencia[k - 1]) << "página " << k;
    }
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    EXPECT_TRUE(Pagina(*f) == sequencia[3]);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(QLatin1Char('\n')).toStdString();

    f->ProssegueExecucao(SaidaRelatorio::Pagina, 9);
    EXPECT_EQ(caixas, QStringList{ReportForm::TextoPaginaNaoEncontrada()});
    EXPECT_EQ(f->vgFP()->vgContaPg, 4);
    EXPECT_EQ(f->vgFP()->txtPag->text(), QStringLiteral("4"));
}

TEST_P(Relatorio, UltimaPaginaDeUmRelatorioNuncaPercorridoVemPorProcura) {
    auto f = Novo();
    f->botOk_Click();
    f->molduras = 0;
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    EXPECT_EQ(f->vgFP()->vgContaPg, 4);
    EXPECT_GE(f->molduras, 4);
    EXPECT_FALSE(f->vgFP()->botPara->Enabled());
    EXPECT_FALSE(f->vgFP()->vgProcuraPg);
}

TEST_P(Relatorio, ListaDePaginasNaVisualizacao) {
    auto f = Novo();
    Paginas(*f, QStringLiteral("3,1,9"));
    f->botOk_Click();
    EXPECT_EQ(f->vgFP()->vgContaPg, 3);
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
    EXPECT_EQ(f->vgFP()->vgContaPg, 1);
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
    EXPECT_EQ(f->vgFP()->vgContaPg, 1) << "a página 9 passa do fim e sai da lista";
    EXPECT_EQ(f->ListaPaginas(), (QVector<short>{0, 3, 1}));
    f->ProssegueExecucao(SaidaRelatorio::Pagina, 2);
    EXPECT_EQ(caixas, QStringList{ReportForm::TextoPaginaNaoEncontrada()}) << "a lista não tem a página 2";
}

TEST_P(Relatorio, ImpressaoEmPdfDeTodasDeUmaListaEDaPaginaMostrada) {
    auto f = Novo();
    Destino(*f, DestImpressora);
    f->botOk_Click();
    QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 4);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(NumeroPagina(paginas[k]), QString::number(k + 1));
    // Part 32 is still drawing when page 1 ends: the carried sum is that of parts 1 to 31.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("744,00"))) << paginas[1].toStdString();
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("PEÇA 31")));

    QFile::remove(pdf);
    Paginas(*f, QStringLiteral("4-2"));
    f->botOk_Click();
    paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 3);
    EXPECT_EQ(NumeroPagina(paginas[0]), QStringLiteral("4"));
    EXPECT_EQ(NumeroPagina(paginas[1]), QStringLiteral("3"));
    EXPECT_EQ(NumeroPagina(paginas[2]), QStringLiteral("2"));

    // From the preview: the page shown, then everything, and the preview keeps its page.
    f->opcFrame1Cp[0]->click();
    Destino(*f, DestJanela);
    f->botOk_Click();
    f->ProssegueExecucao(SaidaRelatorio::Pagina, 3);
    const QImage mostrada = f->vgFP()->PaginaMostrada();
    const GRecordSet* consulta = f->vgTb();
    QFile::remove(pdf);
    f->vgFP()->botImpFolha_Click();
    paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(NumeroPagina(paginas[0]), QStringLiteral("3"));
    QFile::remove(pdf);
    f->vgFP()->botImprime_Click();
    EXPECT_EQ(PaginasPdf(pdf).size(), 4);
    EXPECT_EQ(f->vgFP()->vgContaPg, 3);
    EXPECT_EQ(f->vgFP()->txtPag->text(), QStringLiteral("3"));
    EXPECT_TRUE(f->vgFP()->PaginaMostrada() == mostrada);
    EXPECT_EQ(f->vgTb(), consulta) << "a impressão usa o índice, sem consultar de novo";
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
    EXPECT_EQ(f->vgFP()->vgContaPg, 4);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Relatorio, FiltroDoUsuarioEFiltroFixoJuntosNaConsulta) {
    auto f = Novo();
    // What the filter dialog hands back, and the one-record condition of an opener.
    f->SetVgUltimoFiltro(QStringLiteral("[Preço de venda] > 141"));
    f->SetVgUltimaOrdem(QStringLiteral("[Descrição] DESC"));
    f->vgFiltraSoUm = QStringLiteral("[Código da peça] <= '00000097'");
    Destino(*f, DestImpressora);
    f->botOk_Click();
    const QStringList paginas = PaginasPdf(pdf);
    ASSERT_EQ(paginas.size(), 1);
    const qsizetype p97 = paginas[0].indexOf(QStringLiteral("PEÇA 97")), p95 = paginas[0].indexOf(QStringLiteral("PEÇA 95"));
    // The statement's own order comes first; the user's order only breaks its ties.
    EXPECT_TRUE(p95 >= 0 && p97 > p95) << paginas[0].toStdString();
    EXPECT_TRUE(f->vgQueryAtual.contains(QStringLiteral("[Código da peça], [Descrição] DESC")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("PEÇA 94")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("PEÇA 98")));
    EXPECT_TRUE(f->vgQueryAtual.contains(QStringLiteral("[Código da peça] <= '00000097'")));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Relatorio, OkDeNovoLeOsDadosComoEstaoAgora) {
    auto f = Novo();
    f->show();
    const QString arquivo = b->Casa().Dir() + QStringLiteral("lista.txt");
    Destino(*f, DestArquivo);
    f->txtCampo[2]->setText(QStringLiteral("Texto (ASCII)"));
    f->txtCampo[3]->setText(arquivo);
    const auto roda = [&] {
        QFile::remove(arquivo);
        QTest::mouseClick(f->botOk, Qt::LeftButton, {}, f->botOk->rect().center());
        QFile a(arquivo);
        return a.open(QIODevice::ReadOnly) ? QString::fromLatin1(a.readAll()) : QString();
    };
    const QString primeira = roda();
    ASSERT_TRUE(primeira.contains(QStringLiteral("00000005"))) << primeira.toStdString();
    b->Sql(QStringLiteral(
        "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Preço de venda\") "
        "VALUES ('00000101', 'NOVA PECA', 3)"));
    b->Sql(QStringLiteral("DELETE FROM \"Peças ou serviços\" WHERE \"Código da peça\" = '00000005'"));
    const QString segunda = roda();
    EXPECT_TRUE(segunda.contains(QStringLiteral("NOVA PECA")))
        << "the row stored since the last run is listed";
    EXPECT_FALSE(segunda.contains(QStringLiteral("00000005"))) << "the row deleted since is not";
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_P(Relatorio, PreviaFicaNaFrenteDepoisDeImprimir) {
    auto f = Novo();
    frmPreview* previa = AbrePrevia(*f);
    ASSERT_TRUE(previa->isVisible());
    for (GBotao* botao : {previa->botImpFolha, previa->botImprime}) {
        QFile::remove(pdf);
        QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        QApplication::processEvents();
        EXPECT_FALSE(PaginasPdf(pdf).isEmpty()) << botao->objectName().toStdString();
        EXPECT_TRUE(previa->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), previa) << botao->objectName().toStdString();
    }
}

// Where no printer is installed, the "Texto" print type prints into the file the user names,
// from the options window or from either print button of the preview: a PDF or a plain text
// file holding the report's lines. A print to a file that cannot be made says why, naming it,
// before any page is drawn, and leaves no file.
TEST_P(Relatorio, TextoSemImpressoraNoArquivoNomeado) {
    QString nomeado;
    DefinePerguntaArquivoPdf([&](const QString&) { return nomeado; });
    // The question goes with the test, even one cut short.
    const struct Pergunta {
        ~Pergunta() { DefinePerguntaArquivoPdf(nullptr); }
    } pergunta;
    enum Origem { Opcoes, PreviaTudo, PreviaFolha };
    const struct {
        Origem origem;
        const char* arquivo;
        QStringList linhas; // none: the print cannot be made
    } casos[] = {
        {Opcoes, "lista.pdf", {"LISTAGEM DE PEÇAS Página 1", "00000001 PEÇA 1 1,50", "00000100 PEÇA 100 150,00"}},
        {Opcoes, "lista.txt", {"Transporte 0,00", "00000032 PEÇA 32 48,00", "Grupo: FREIOS"}},
        {PreviaTudo, "previa.pdf", {"00000001 PEÇA 1 1,50", "00000100 PEÇA 100 150,00"}},
        {PreviaTudo, "previa.txt", {"00000001 PEÇA 1 1,50", "00000100 PEÇA 100 150,00"}},
        {PreviaFolha, "folha.pdf", {"LISTAGEM DE PEÇAS Página 1", "00000002 PEÇA 2 3,00"}},
        {Opcoes, "sem pasta/lista.pdf", {}},
        {PreviaTudo, "sem pasta/previa.txt", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo);
        ImpressoraPrograma().setOutputFileName(QString());
        nomeado = b->Casa().Dir() + QString::fromUtf8(c.arquivo);
        auto f = Novo();
        f->show();
        Clica(f->opcFrame3Cp[1]);
        if (c.origem == Opcoes) {
            Clica(f->opcFrame0Cp[DestImpressora]);
            Clica(f->botOk);
        } else {
            Clica(f->botOk);
            ASSERT_TRUE(f->vgFP()->isVisible());
            Clica(c.origem == PreviaTudo ? f->vgFP()->botImprime : f->vgFP()->botImpFolha);
        }
        if (c.linhas.isEmpty()) {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].contains(nomeado)) << caixas[0].toStdString();
            EXPECT_FALSE(QFile::exists(nomeado));
            caixas.clear();
        } else {
            EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
            QFile lido(nomeado);
            ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
            QString texto = nomeado.endsWith(QLatin1String(".pdf")) ? PaginasPdf(nomeado).join(u'\f')
                                                                    : DeWin1252(lido.readAll());
            texto.replace(QRegularExpression(QStringLiteral("[ \t]+")), QStringLiteral(" "));
            for (const QString& l : c.linhas)
                EXPECT_TRUE(texto.contains(l)) << l.toStdString() << "\n" << texto.toStdString();
            if (c.origem == PreviaFolha) EXPECT_FALSE(texto.contains(QStringLiteral("PEÇA 100")));
        }
        erros.clear();
    }
}

// The file dialog a print from the preview opens (no printer: the PDF's name is asked) hands
// the front back to the preview, whether a name was given or the dialog was cancelled.
TEST_P(Relatorio, PreviaNaFrenteDepoisDoDialogoDeArquivo) {
    auto f = Novo();
    frmPreview* previa = AbrePrevia(*f);
    ASSERT_TRUE(previa->isVisible());
    const struct {
        const char* nome; // none: the dialog is cancelled
    } casos[] = {{"dialogo.pdf"}, {nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome ? c.nome : "cancelado");
        ImpressoraPrograma().setOutputFileName(QString());
        const QString arquivo = b->Casa().Dir() + QString::fromLatin1(c.nome ? c.nome : "");
        teste::RoteiroModal pessoa;
        pessoa.Quando<QFileDialog>(QStringLiteral("nomeia o arquivo"), [&](QFileDialog*) {
            QWidget* foco = QApplication::focusWidget();
            ASSERT_NE(foco, nullptr);
            if (!c.nome) {
                QTest::keyClick(foco, Qt::Key_Escape);
                return;
            }
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, arquivo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QTest::mouseClick(previa->botImprime, Qt::LeftButton, {}, previa->botImprime->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        if (c.nome) EXPECT_FALSE(PaginasPdf(arquivo).isEmpty());
        EXPECT_TRUE(previa->isVisible());
        EXPECT_EQ(QApplication::activeWindow(), previa);
    }
}

// The output file and format as a person gives them, keys going to the focused field: F4
// opens the format list and the arrows move through it (in the list and on the field), the
// file name typed is the one OK writes.
TEST_P(Relatorio, FormatoPeloTecladoEArquivoDigitado) {
    auto f = Novo();
    f->show();
    QApplication::setActiveWindow(f.get());
    const auto tecla = [&f](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Offscreen no window manager gives the window its activation back when the list
        // closes; a person's next key finds it active.
        if (!QApplication::activeWindow()) QApplication::setActiveWindow(f.get());
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClick(foco, k, m);
        QApplication::processEvents();
    };
    Clica(f->opcFrame0Cp[DestArquivo]);
    Clica(f->txtCampo[2]);
    ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[2]);
    EXPECT_EQ(f->txtCampo[2]->text(), QStringLiteral("Html"));
    const struct {
        const char* nome;
        QList<Qt::Key> teclas;
        const char* formato;
        bool listaAberta; // after the keys
    } casos[] = {
        {"F4 abre a lista", {Qt::Key_F4}, "Html", true},
        {"setas e Enter na lista", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, "Texto (ASCII)", false},
        {"seta abaixo no campo", {Qt::Key_Down, Qt::Key_Down}, "Jpg", false},
        {"seta acima no campo", {Qt::Key_Up, Qt::Key_Up}, "Texto (ASCII)", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        for (Qt::Key k : c.teclas)
            tecla(k);
        EXPECT_EQ(f->txtCampo[2]->text(), QString::fromUtf8(c.formato));
        bool listaAberta = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            listaAberta = listaAberta || (qobject_cast<frmGMCale*>(w) && w->isVisible());
        EXPECT_EQ(listaAberta, c.listaAberta);
    }
    const QString arquivo = b->Casa().Dir() + QStringLiteral("digitado.txt");
    if (!QApplication::activeWindow()) QApplication::setActiveWindow(f.get());
    Clica(f->txtCampo[3]);
    ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[3]);
    tecla(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), arquivo);
    EXPECT_EQ(f->txtCampo[3]->text(), arquivo);
    Clica(f->botOk);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(DeWin1252(lido.readAll()).contains(QStringLiteral("PEÇA 100")));
}

// A run to a file whose format was never chosen says so, with the focus on the format, and
// writes nothing (it ran silently into no file before).
TEST_P(Relatorio, ArquivoSemFormatoDizPorque) {
    auto f = Novo();
    f->show();
    QApplication::setActiveWindow(f.get());
    Clica(f->opcFrame0Cp[DestArquivo]);
    const QString arquivo = b->Casa().Dir() + QStringLiteral("sem formato.txt");
    Clica(f->txtCampo[3]);
    ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[3]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), arquivo);
    ASSERT_TRUE(f->txtCampo[2]->text().isEmpty());
    Clica(f->botOk);
    ASSERT_FALSE(CarregaResString(26701).isEmpty());
    EXPECT_EQ(caixas, QStringList(CarregaResString(26701)));
    EXPECT_EQ(QApplication::focusWidget(), f->txtCampo[2]);
    EXPECT_FALSE(QFile::exists(arquivo));
}

TEST_P(Relatorio, CopiasPelaImpressoraOuPorRepeticao) {
    auto f = Novo();
    Destino(*f, DestImpressora);
    f->txtCampo[1]->setText(QStringLiteral("2"));
    f->botOk_Click();
    const QStringList paginas = PaginasPdf(pdf);
    if (ImpressoraPrograma().supportsMultipleCopies()) {
        EXPECT_EQ(paginas.size(), 4);
    } else {
        ASSERT_EQ(paginas.size(), 8);
        for (int k = 0; k < 8; ++k) EXPECT_EQ(NumeroPagina(paginas[k]), QString::number(k % 4 + 1));
    }
    EXPECT_EQ(ImpressoraPrograma().copyCount(), 1) << "a impressora volta como estava";
}

TEST_P(Relatorio, CancelarNaJanelaDeProgressoNaoDeixaTrabalho) {
    auto f = Novo();
    Destino(*f, DestImpressora);
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f->vgFG);
        EXPECT_FALSE(f->close()) << "a janela não fecha durante a execução";
        f->vgFG->botCancela->Click();
    });
    f->botOk_Click();
    EXPECT_EQ(f->vgCancelou(), kVerdadeiro);
    EXPECT_FALSE(QFile::exists(pdf) && !PaginasPdf(pdf).isEmpty()) << "nenhuma página impressa";
    EXPECT_FALSE(f->vgFG);
    EXPECT_TRUE(f->close());
}

TEST_P(Relatorio, FalhasDaExecucaoSaoMostradas) {
    auto coluna = Novo(QStringLiteral(", [Coluna inexistente]"));
    EXPECT_LE(erros.size(), 1) << "a carga mostra a falha, se o recordset abre logo";
    erros.clear();
    Destino(*coluna, DestImpressora);
    coluna->botOk_Click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    erros.clear();
    Destino(*coluna, DestJanela);
    coluna->botOk_Click();
    EXPECT_EQ(erros.size(), 1);
    EXPECT_FALSE(coluna->vgFP()->isVisible());

    erros.clear();
    auto f = Novo();
    const QString arquivo = b->Casa().Dir() + QStringLiteral("um arquivo");
    ASSERT_TRUE(teste::GravaBytes(arquivo, "x"));
    Destino(*f, DestArquivo);
    f->txtCampo[2]->setText(QStringLiteral("Html"));
    f->txtCampo[3]->setText(arquivo + QStringLiteral("/rel.html"));
    f->botOk_Click();
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("75 "))) << erros[0].toStdString();
}

TEST_P(Relatorio, SemDadosMostraAMensagem92) {
    const QString semDados = CarregaResString(92);
    ASSERT_FALSE(semDados.isEmpty());
    auto f = Novo();
    f->vgFiltraSoUm = QStringLiteral("[Código da peça] = 'NENHUMA'");
    f->botOk_Click();
    EXPECT_EQ(caixas, QStringList{semDados});
    EXPECT_FALSE(f->vgFP()->isVisible());

    caixas.clear();
    auto nada = Novo(QString(), true);
    nada->botOk_Click();
    EXPECT_EQ(caixas, QStringList{semDados}) << "linhas que não dão página nenhuma";
    EXPECT_FALSE(nada->vgFP()->isVisible());
    caixas.clear();
    Destino(*nada, DestImpressora);
    nada->botOk_Click();
    EXPECT_EQ(caixas, QStringList{semDados});
}

// The e-mail export writes where the output file was named, as the file destination does, and
// hands those files over with no folder to remove; without a name it writes into a private
// folder that the receiver owns and that goes once the receiver lets it go.
TEST_P(Relatorio, EMailGravaNoArquivoNomeadoOuNumaPastaPrivada) {
    teste::ReceptorEmailTeste receptor;
    ReportForm::AbreEnvioEmail = [&](ReportWindow* janela) { receptor.Recebe(janela); };
    auto f = Novo();
    Destino(*f, DestCorreio);
    f->txtCampo[2]->setText(QStringLiteral("Jpg"));
    f->txtCampo[3]->setText(ctx().g_dir_app + QStringLiteral("listagem.jpg"));
    f->botOk_Click();
    ASSERT_EQ(receptor.chamadas, 1);
    EXPECT_EQ(f->EstadoExecucao(), RelEmail);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(receptor.resultado, QString());
    EXPECT_EQ(receptor.cancelou, kFalso);
    EXPECT_EQ(receptor.Pasta(), QString());
    ASSERT_EQ(receptor.recebidos.arquivos.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QString a = receptor.recebidos.arquivos[i];
        EXPECT_EQ(a, ctx().g_dir_app + QStringLiteral("listagem %1.jpg").arg(i + 1));
        EXPECT_TRUE(QFile::exists(a)) << a.toStdString();
    }
    const ArquivosEmail segunda = f->TomaArquivosEmail();
    EXPECT_TRUE(segunda.arquivos.isEmpty() && !segunda.pasta) << "entregues uma só vez";
    receptor.Solta();
    for (const QString& a : receptor.listados.split(QLatin1Char('|'), Qt::SkipEmptyParts))
        EXPECT_TRUE(QFile::exists(a)) << "os arquivos do usuário ficam: " << a.toStdString();

    f->txtCampo[3]->clear();
    f->Executar(QStringLiteral("5"));
    receptor.Recebe(f.get());
    EXPECT_EQ(receptor.resultado, QString());
    const QString pasta = receptor.Pasta();
    ASSERT_FALSE(pasta.isEmpty());
    ASSERT_EQ(receptor.recebidos.arquivos.size(), 4);
    for (const QString& a : receptor.recebidos.arquivos) {
        EXPECT_TRUE(a.startsWith(pasta + QStringLiteral("/Temp "))) << a.toStdString();
        EXPECT_TRUE(QFile::exists(a)) << a.toStdString();
    }
    EXPECT_EQ(f->TomaArquivosEmail().pasta, nullptr) << "a pasta tem um só dono";
    receptor.Solta();
    EXPECT_FALSE(QDir(pasta).exists());
}

TEST_P(Relatorio, EMailCanceladoFicaMarcado) {
    teste::ReceptorEmailTeste receptor;
    auto f = Novo();
    Destino(*f, DestCorreio);
    f->txtCampo[2]->setText(QStringLiteral("Html"));
    f->txtCampo[3]->setText(b->Casa().Dir() + QStringLiteral("rel.html"));
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f->vgFG);
        f->vgFG->botCancela->Click();
    });
    receptor.Recebe(f.get());
    EXPECT_EQ(receptor.cancelou, kVerdadeiro);
    const QString pasta = receptor.Pasta();
    receptor.Solta();
    EXPECT_FALSE(!pasta.isEmpty() && QDir(pasta).exists());
}

// A report run over files already there, in each way a person chooses it in the window (a file
// of each format, typed name and format chosen by the keys; a print to a PDF named in the file
// dialog), when the disk cannot hold the new file: the run says which file and why, the older
// files stay byte for byte, and nothing else is left in their folder. With room again, the new
// files take their places, each keeping the older one's mode.
TEST_P(Relatorio, ArquivoQueODiscoNaoComportaDeixaOAnteriorInteiro) {
    // The reason the file-size limit standing in for a full disk gives.
    const QString porque = QStringLiteral("o arquivo passa do tamanho permitido");
    const struct {
        const char* formato; // none: the printer, writing a PDF
        const char* extensao;
    } casos[] = {{"Html", "html"}, {"Texto (ASCII)", "txt"}, {"Microsoft Word (Docx)", "docx"},
                 {"Jpg", "jpg"},   {"Gif", "gif"},           {"Bitmap (Bmp)", "bmp"},
                 {nullptr, "pdf"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extensao);
        const QString pasta = b->Casa().Dir() + QStringLiteral("cheio/%1/").arg(QLatin1String(c.extensao));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString nome = pasta + QStringLiteral("listagem.") + QLatin1String(c.extensao);
        // The printer asks the file's name at each print.
        ImpressoraPrograma().setOutputFileName(QString());
        auto f = Novo();
        f->show();
        QApplication::setActiveWindow(f.get());
        const auto tecla = [&f](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            if (!QApplication::activeWindow()) QApplication::setActiveWindow(f.get());
            QTest::keyClick(QApplication::focusWidget(), k, m);
            QApplication::processEvents();
        };
        // The destination, the format and the name as the person gives them, then OK.
        const auto roda = [&] {
            teste::RoteiroModal pessoa;
            if (!c.formato) {
                Clica(f->opcFrame0Cp[DestImpressora]);
                pessoa.Quando<QFileDialog>(QStringLiteral("nomeia o PDF"), [&](QFileDialog*) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(QApplication::focusWidget(), nome);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                });
                if (QFile::exists(nome))
                    pessoa.Quando<QMessageBox>(QStringLiteral("substitui o arquivo"), [](QMessageBox* m) {
                        QAbstractButton* sim = m->button(QMessageBox::Yes);
                        ASSERT_NE(sim, nullptr);
                        QTest::mouseClick(sim, Qt::LeftButton, {}, sim->rect().center());
                    });
            } else {
                Clica(f->opcFrame0Cp[DestArquivo]);
                Clica(f->txtCampo[2]);
                for (int i = 0; i < 6 && f->txtCampo[2]->text() != QLatin1String(c.formato); ++i)
                    tecla(Qt::Key_Down);
                ASSERT_EQ(f->txtCampo[2]->text(), QString::fromUtf8(c.formato));
                Clica(f->txtCampo[3]);
                tecla(Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(QApplication::focusWidget(), nome);
                ASSERT_EQ(f->txtCampo[3]->text(), nome);
            }
            Clica(f->botOk);
            EXPECT_EQ(pessoa.Faltam(), QStringList());
        };
        ASSERT_NO_FATAL_FAILURE(roda());
        ASSERT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        const QStringList gravados = QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        ASSERT_FALSE(gravados.isEmpty());
        // The disk holds less than the first file written.
        const qint64 tamanho = QFileInfo(pasta + gravados.first()).size();
        // The older files: known bytes, a mode of their own.
        for (const QString& g : gravados) {
            ASSERT_TRUE(teste::GravaBytes(pasta + g, "anterior: " + g.toUtf8()));
            ASSERT_EQ(::chmod(QFile::encodeName(pasta + g).constData(), 0640), 0);
        }
        for (const qint64 limite : teste::LimiteDeArquivo::Cortes(tamanho)) {
            SCOPED_TRACE("limite de " + std::to_string(limite) + " bytes");
            erros.clear();
            {
                const teste::LimiteDeArquivo disco(limite);
                ASSERT_NO_FATAL_FAILURE(roda());
            }
            ASSERT_EQ(erros.size(), 1);
            EXPECT_TRUE(erros[0].contains(pasta + gravados.first()) && erros[0].contains(porque))
                << erros[0].toStdString();
            for (const QString& g : gravados)
                EXPECT_EQ(teste::LeBytes(pasta + g), "anterior: " + g.toUtf8()) << g.toStdString();
            EXPECT_EQ(teste::ConteudoDaPasta(pasta), gravados.join(QStringLiteral(", ")).toStdString());
        }
        erros.clear();
        ASSERT_NO_FATAL_FAILURE(roda());
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_EQ(teste::ConteudoDaPasta(pasta), gravados.join(QStringLiteral(", ")).toStdString());
        for (const QString& g : gravados) {
            EXPECT_FALSE(teste::LeBytes(pasta + g).startsWith("anterior")) << g.toStdString();
            EXPECT_EQ(teste::ModoDoArquivo(pasta + g), QStringLiteral("640")) << g.toStdString();
        }
        f->close();
    }
}

// The printer's set-up the person left (paper, orientation, copies) is the printer's again
// after a report printed to PDF, whole or cut short by a full disk: the run's own set-up (A4,
// the report's orientation, its copies) lasts as long as the run.
TEST_P(Relatorio, ImpressoraVoltaComoAPessoaDeixou) {
    struct Deixada {
        QPageLayout layout = ImpressoraPrograma().pageLayout();
        int copias = ImpressoraPrograma().copyCount();
        ~Deixada() {
            ImpressoraPrograma().setPageLayout(layout);
            ImpressoraPrograma().setCopyCount(copias);
        }
    } restaura;
    const struct {
        const char* nome;
        std::optional<qint64> limite; // the disk's room, none: enough
    } casos[] = {{"disco cheio", 0}, {"disco pela metade", 2000}, {"impressão inteira", std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QPrinter& impressora = ImpressoraPrograma();
        impressora.setPageSize(QPageSize(QPageSize::Letter));
        impressora.setPageOrientation(QPageLayout::Landscape);
        impressora.setCopyCount(3);
        auto f = Novo();
        f->show();
        QApplication::setActiveWindow(f.get());
        Clica(f->opcFrame0Cp[DestImpressora]);
        erros.clear();
        {
            std::optional<teste::LimiteDeArquivo> disco;
            if (c.limite) disco.emplace(*c.limite);
            Clica(f->botOk);
        }
        EXPECT_EQ(erros.size(), c.limite ? 1 : 0) << erros.join(u'\n').toStdString();
        if (!c.limite) EXPECT_EQ(PaginasPdf(pdf).size(), 4);
        const QPrinter& depois = ImpressoraPrograma();
        EXPECT_EQ(depois.pageLayout().pageSize().id(), QPageSize::Letter);
        EXPECT_EQ(depois.pageLayout().orientation(), QPageLayout::Landscape);
        EXPECT_EQ(depois.copyCount(), 3);
        EXPECT_EQ(depois.outputFileName(), pdf);
        f->close();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Relatorio, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) { return teste::NomeMotor(info.param).toStdString(); });

} // namespace
