// The grid print and export dialog over a real table: the report to PDF with and without
// break levels, the text data exports, the break editor's refusals, the failures it shows,
// cancelling, the e-mail hand-over, the preview's pages and its life beside the browse window.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ApoioImpCons.h"
#include "ApoioTeste.h"
#include "CaminhosLongos.h"
#include "DigitaNoFoco.h"
#include "GBotao.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "OutraJanela.h"
#include "PythonDebian.h"
#include "ReceptorEmailTeste.h"
#include "Win1252.h"
#include "frmGauge.h"
#include "frmPreview.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const QString kSituacao = QStringLiteral("Situação da conta");
const QString kCliente = QStringLiteral("Nome do cliente");
const QString kValor = QStringLiteral("Valor");
const QString kDivida = QStringLiteral("Dívida da conta");

QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString TextoDoArquivo(const QString& caminho) {
    return DeWin1252(Le(caminho));
}

QString Golden(const QString& nome) {
    return DiretorioFontes() + QStringLiteral("/reports/engine/tests/golden/") + nome;
}

class ImpCons : public ImpConsTeste {
protected:
    // Runs the report to the PDF printer and answers its text.
    QString Imprime() {
        Destino(frmImpCons::DestImpressora);
        dialogo->botOk->click();
        return TextoDoPdf(Arquivo(QStringLiteral("saida.pdf")));
    }
    // Exports a text data format to the file and answers its bytes.
    QByteArray Exporta(int formatoTexto, const QString& nome) {
        Destino(frmImpCons::DestArquivo);
        dialogo->txtCampo[0]->SetValue(1);
        dialogo->Executar(QStringLiteral("5"));
        dialogo->opcFrame2Cp[formatoTexto]->click();
        dialogo->txtCampo[1]->SetText(Arquivo(nome));
        dialogo->botOk->click();
        return Le(Arquivo(nome));
    }
};

} // namespace

// The same six accounts without breaks, by situation, and by situation then client: every
// break total is the sum of its group's rows, and the outer level's totals add up to the
// grand total (679,90 of Valor; 67,00 of Dívida).
TEST_F(ImpCons, RelatorioComZeroUmaEDuasQuebrasSomaCertoNoPdf) {
    Contas();
    struct Caso {
        const char* nome;
        int niveis;
        QStringList esperados, ausentes;
    };
    const Caso casos[] = {
        {"sem quebras",
         0,
         {"Consulta - Contas", "679,90", "67,00", "ABERTA", "00000006"},
         {"600,60", "79,30"}},
        {"por situação", 1, {"600,60", "79,30", "679,90", "60,00", "7,00", "67,00"}, {}},
        {"por situação e cliente", 2, {"600,60", "79,30", "679,90", "30,00", "6,00", "67,00"}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Abre();
        TotalGeral(kValor);
        TotalGeral(kDivida);
        if (c.niveis >= 1) {
            Quebra(0, kSituacao);
            TotalQuebra(1, kValor);
            if (c.niveis == 1) TotalQuebra(1, kDivida);
        }
        if (c.niveis == 2) {
            Quebra(0, kCliente);
            TotalQuebra(2, kDivida);
        }
        dialogo->botOkQb->click();
        EXPECT_EQ(dialogo->ExpressoesQuebra().size(), std::max(1, c.niveis));
        const QString texto = Imprime();
        ASSERT_FALSE(texto.isEmpty())
            << mensagens.join(u'|').toStdString() << falhas.join(u'|').toStdString() << dialogo->EstadoExec()
            << " linhas " << browse->grdBrowse()->ItemCount() << " cps " << dialogo->lstCps->count();
        for (const QString& e : c.esperados)
            EXPECT_TRUE(texto.contains(e)) << e.toStdString() << "\n" << texto.toStdString();
        for (const QString& e : c.ausentes)
            EXPECT_FALSE(texto.contains(e)) << e.toStdString();
        if (c.niveis == 2) {
            // Client totals of Dívida: ANA 30, BIA 30 (ABERTA), BIA 1, CAIO 6 (PAGA).
            EXPECT_GE(texto.count(QStringLiteral("30,00")), 2);
            EXPECT_TRUE(texto.contains(QStringLiteral("1,00")));
            EXPECT_TRUE(texto.contains(QStringLiteral("6,00")));
        }
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        delete dialogo.data();
        browse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A break column leaves the detail rows: the situation is printed once per group.
TEST_F(ImpCons, ColunaDeQuebraSaiDasLinhasDeDetalhe) {
    Contas();
    Abre();
    Quebra(0, kSituacao);
    dialogo->botOkQb->click();
    const QString texto = Imprime();
    EXPECT_EQ(texto.count(QStringLiteral("ABERTA")), 1) << texto.toStdString();
    EXPECT_EQ(texto.count(QStringLiteral("PAGA")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("00000004")), 1);
}

// A grid wider than the page continues each heading and row on a second line from 10 mm.
TEST_F(ImpCons, LinhaMaisLargaQueAPaginaContinuaNaLinhaSeguinte) {
    Contas();
    Abre();
    DefinicaoGrade d = dialogo->Definicao();
    d.larguraPagina = 2 + d.colunas[0].largura + 2 + d.colunas[1].largura + 1;
    GRecordSet* rs = browse->vgTb();
    RelatorioGrade r(d, *rs, {}, {}, {});
    std::vector<int> todas;
    for (int i = 0; i < int(d.colunas.size()); ++i)
        todas.push_back(i);
    const int linhas = r.Distribui(todas, 2);
    EXPECT_GE(linhas, 2);
    EXPECT_DOUBLE_EQ(r.Definicao().colunas[0].x, 2);
    EXPECT_DOUBLE_EQ(r.Definicao().colunas[2].x, 10) << "the third column opens the second line at 10 mm";
    EXPECT_EQ(r.Definicao().colunas[2].linha, 1);
}

// Fixed-width and delimited exports with one break level against their stored output.
TEST_F(ImpCons, ExportacoesDeTextoConferemComOsArquivosDeReferencia) {
    Contas();
    Conta(QStringLiteral("00000007"), QStringLiteral("DANI, \"A\" "), QStringLiteral("PAGA"), 1234.5, 0);
    Abre();
    Quebra(0, kSituacao);
    dialogo->botOkQb->click();
    const struct {
        int formato;
        const char* arquivo;
    } casos[] = {{frmImpCons::TxtSDF, "impcons_sdf.txt"},
                 {frmImpCons::TxtDelimitado, "impcons_delimitado.txt"}};
    for (const auto& c : casos) {
        const QByteArray escrito = Exporta(c.formato, QString::fromLatin1(c.arquivo));
        EXPECT_EQ(escrito, Le(Golden(QString::fromLatin1(c.arquivo)))) << c.arquivo << "\n"
                                                                       << escrito.toStdString();
    }
    EXPECT_TRUE(falhas.isEmpty());
}

// Values holding the separator, the delimiter, CR, LF and outer blanks read back to the same
// values through Python's csv module.
TEST_F(ImpCons, DelimitadoVoltaAosMesmosValoresPeloCsvDoPython) {
    ASSERT_TRUE(PythonImporta(QStringLiteral("csv")));
    const QStringList nomes = {QStringLiteral("VÍRGULA, NO MEIO"), QStringLiteral("ASPAS \"DUPLAS\""),
                               QStringLiteral("LINHA\r\nNOVA"),    QStringLiteral("SÓ\nLF"),
                               QStringLiteral(" BRANCOS "),        QStringLiteral("SIMPLES")};
    for (int i = 0; i < nomes.size(); ++i)
        Conta(QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')), nomes[i], QStringLiteral("ABERTA"),
              i + 0.5, 0);
    Abre(QStringLiteral("SELECT [Código conta receber], [Nome do cliente], [Valor] FROM [Contas a receber] "
                        "ORDER BY [Código conta receber]"));
    Exporta(frmImpCons::TxtDelimitado, QStringLiteral("contas.csv"));
    const char* leitor = R"(import csv, json, sys
with open(sys.argv[1], newline='', encoding='cp1252') as f:
    print(json.dumps(list(csv.reader(f))))
)";
    QProcess py;
    py.start(PythonDoDebian(),
             {QStringLiteral("-c"), QString::fromLatin1(leitor), Arquivo(QStringLiteral("contas.csv"))});
    ASSERT_TRUE(py.waitForFinished(60000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const QJsonArray linhas = QJsonDocument::fromJson(py.readAllStandardOutput()).array();
    ASSERT_EQ(linhas.size(), nomes.size());
    for (int i = 0; i < nomes.size(); ++i) {
        const QJsonArray l = linhas[i].toArray();
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(l[1].toString(), nomes[i]);
        EXPECT_EQ(l[2].toString(), QStringLiteral("%1,5").arg(i)) << "numbers with the regional separator";
    }
}

TEST(CampoDelimitado, CitaSoOQuePrecisaEDobraODelimitador) {
    const struct {
        const char *valor, *esperado;
    } casos[] = {
        {"simples", "simples"},
        {"a,b", "\"a,b\""},
        {"diz \"oi\"", "\"diz \"\"oi\"\"\""},
        {" antes", "\" antes\""},
        {"depois ", "\"depois \""},
        {"a\r\nb", "\"a\r\nb\""},
        {"a\nb", "\"a\nb\""},
        {"", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CampoDelimitado(QString::fromUtf8(c.valor), QStringLiteral(","), QStringLiteral("\"")),
                  QString::fromUtf8(c.esperado))
            << c.valor;
    EXPECT_EQ(CampoDelimitado(QStringLiteral("a;b"), QStringLiteral(";"), QStringLiteral("'")),
              QStringLiteral("'a;b'"));
}

// 7640: a column already in the tree (in any level); 7650: a total with the root selected;
// 7660: a total already in the tree. A level created for a refused column goes again.
TEST_F(ImpCons, EditorDeQuebrasRecusaRepeticoesETotalSemNivel) {
    Contas();
    Abre();
    dialogo->botQuebra->click();
    EXPECT_TRUE(dialogo->fraQuebra->isVisible());
    QTreeWidgetItem* raiz = dialogo->trvQB->topLevelItem(0);
    EXPECT_EQ(raiz->text(0), CarregaResString(5330) + QStringLiteral("s"));

    Quebra(0, kSituacao);
    ASSERT_EQ(raiz->childCount(), 1);
    EXPECT_EQ(raiz->child(0)->text(0), CarregaResString(5330) + QStringLiteral(" 1"));
    EXPECT_TRUE(mensagens.isEmpty());

    Quebra(0, kSituacao);
    EXPECT_EQ(mensagens, QStringList(CarregaResString(7640)));
    EXPECT_EQ(raiz->childCount(), 1) << "the level made for the refused column is removed";
    Quebra(1, kSituacao);
    EXPECT_EQ(mensagens.size(), 2);

    mensagens.clear();
    TotalQuebra(0, kValor);
    EXPECT_EQ(mensagens, QStringList(CarregaResString(7650)));
    Seleciona(kValor);
    EXPECT_TRUE(dialogo->BotTotQb->isEnabled());
    Seleciona(kCliente);
    EXPECT_FALSE(dialogo->BotTotQb->isEnabled()) << "only number columns are totalled";

    mensagens.clear();
    TotalQuebra(1, kValor);
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(raiz->child(0)->child(1)->text(0), kValor + QStringLiteral("(+)"));
    TotalQuebra(1, kValor);
    EXPECT_EQ(mensagens, QStringList(CarregaResString(7660)));

    // Confirmed, then discarded: the tree shows its root only, the expressions stay.
    dialogo->botOkQb->click();
    EXPECT_EQ(dialogo->ExpressoesQuebra(), QStringList(QLatin1Char('|') + kSituacao + QLatin1Char('|')));
    dialogo->botCancelaQb->click();
    EXPECT_EQ(raiz->childCount(), 0);
    EXPECT_EQ(dialogo->ExpressoesQuebra().size(), 1);
    EXPECT_FALSE(dialogo->fraQuebra->isVisible());
}

TEST_F(ImpCons, ExcluirPerguntaEApagaOCampoOuAQuebra) {
    Abre();
    Quebra(0, kSituacao);
    Quebra(1, kCliente);
    QTreeWidgetItem* raiz = dialogo->trvQB->topLevelItem(0);
    dialogo->trvQB->setCurrentItem(raiz->child(0)->child(1));
    resposta = RESPOSTA_NAO;
    dialogo->botExclui->click();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].endsWith(QStringLiteral("o campo?")));
    EXPECT_EQ(raiz->child(0)->childCount(), 2);
    resposta = RESPOSTA_SIM;
    dialogo->trvQB->setCurrentItem(raiz->child(0)->child(1));
    dialogo->botExclui->click();
    EXPECT_EQ(raiz->child(0)->childCount(), 1);
    dialogo->trvQB->setCurrentItem(raiz->child(0)->child(0));
    dialogo->botExclui->click();
    EXPECT_TRUE(mensagens.last().endsWith(QStringLiteral("a quebra?")))
        << "the level's only child takes its level";
    EXPECT_EQ(raiz->childCount(), 0);
}

// No rows: message 92, no preview. An export into a folder that cannot be written: the
// error is shown.
TEST_F(ImpCons, SemLinhasMostra92EFalhaDeArquivoEMostrada) {
    Abre();
    dialogo->botOk->click();
    EXPECT_EQ(mensagens, QStringList(CarregaResString(92)));
    EXPECT_FALSE(dialogo->vgFP()->isVisible());
    EXPECT_EQ(dialogo->EstadoExec(), frmImpCons::ExecSemDados);
    delete dialogo.data();
    browse->close();

    Contas();
    Abre();
    mensagens.clear();
    // A "folder" that is a file cannot be written into, not even by root (the CI's user).
    const QString pasta = Arquivo(QStringLiteral("nao_e_pasta"));
    QFile arquivo(pasta);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    for (int formato : {0, 1}) {
        falhas.clear();
        Destino(frmImpCons::DestArquivo);
        dialogo->txtCampo[0]->SetValue(formato);
        dialogo->Executar(QStringLiteral("5"));
        dialogo->opcFrame2Cp[formato == 1 ? frmImpCons::TxtDelimitado : 0]->click();
        dialogo->txtCampo[1]->SetText(pasta + QStringLiteral("/relatorio.txt"));
        dialogo->botOk->click();
        ASSERT_EQ(falhas.size(), 1) << "format " << formato;
        EXPECT_TRUE(falhas[0].startsWith(QStringLiteral("75 - "))) << falhas[0].toStdString();
    }
    EXPECT_TRUE(mensagens.isEmpty());
}

TEST_F(ImpCons, ArquivoVazioERecusado) {
    Contas();
    Abre();
    Destino(frmImpCons::DestArquivo);
    dialogo->txtCampo[1]->SetText(QString());
    dialogo->botOk->click();
    EXPECT_EQ(mensagens, QStringList(QStringLiteral("Nome do arquivo não pode ser vazio!")));
    // A name without a format would write nothing: the format is asked for.
    mensagens.clear();
    dialogo->txtCampo[1]->SetText(Arquivo(QStringLiteral("sem formato.txt")));
    dialogo->botOk->click();
    EXPECT_EQ(mensagens, QStringList(CarregaResString(26701)));
    EXPECT_FALSE(QFile::exists(Arquivo(QStringLiteral("sem formato.txt"))));
}

// The output file fills itself as the person enters it; emptied by the person, the keyboard coming
// back to it from another program's window leaves it empty, OK refuses it there as the person left
// it, and the next entry fills it.
TEST_F(ImpCons, ArquivoEsvaziadoFicaQuandoOTecladoVolta) {
    const QString padrao = QDir(ctx().g_dir_app).filePath(QStringLiteral("Temp.html"));
    Contas();
    Abre();
    QApplication::processEvents();
    QRadioButton* arquivo = dialogo->opcFrame0Cp[frmImpCons::DestArquivo];
    QTest::mouseClick(arquivo, Qt::LeftButton, {}, QPoint(6, arquivo->height() / 2));
    ASSERT_TRUE(arquivo->isChecked());
    QLineEdit* e = dialogo->txtCp[1];
    // The format first, which takes "Html".
    for (QLineEdit* campo : {dialogo->txtCp[0], e}) {
        QTest::mouseClick(campo, Qt::LeftButton);
        QApplication::processEvents();
    }
    ASSERT_EQ(QApplication::focusWidget(), e);
    ASSERT_EQ(e->text(), padrao);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(e->text(), QString());
    OutraJanelaEVolta(dialogo);
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->text(), QString()) << "the field filled itself again";
    QTest::mouseClick(dialogo->botOk, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(mensagens, QStringList(QStringLiteral("Nome do arquivo não pode ser vazio!")));
    EXPECT_EQ(QApplication::focusWidget(), e);
    EXPECT_EQ(e->text(), QString()) << "the refusal undid what the person left";
    QTest::mouseClick(dialogo->txtCp[0], Qt::LeftButton);
    QTest::mouseClick(e, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(e->text(), padrao);
}

// "Arquivo de saída" takes the whole of any path the system takes, typed: written whole,
// extension and all; a path past PATH_MAX is refused with the system's reason.
TEST_F(ImpCons, CaminhoDeSaidaDigitadoInteiro) {
    Contas();
    Abre();
    QApplication::processEvents();
    QRadioButton* arquivo = dialogo->opcFrame0Cp[frmImpCons::DestArquivo];
    QTest::mouseClick(arquivo, Qt::LeftButton, {}, QPoint(6, arquivo->height() / 2));
    // The format takes "Html" as the person enters it.
    QTest::mouseClick(dialogo->txtCp[0], Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(dialogo->txtCp[0]->text(), QStringLiteral("Html"));
    for (const CaminhoLongo& c :
         CaminhosLongos(Arquivo(QStringLiteral("saidas/")), QStringLiteral(".html"))) {
        SCOPED_TRACE(c.caso);
        // Offscreen no window manager hands the dialog its activation back after the run.
        QApplication::setActiveWindow(dialogo);
        QTest::mouseClick(dialogo->txtCp[1], Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), dialogo->txtCp[1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        DigitaNoFoco(c.caminho);
        EXPECT_EQ(dialogo->txtCp[1]->text(), c.caminho);
        falhas.clear();
        QTest::mouseClick(dialogo->botOk, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
        if (c.cabe) {
            EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
            EXPECT_TRUE(TextoDoArquivo(c.caminho).contains(QStringLiteral("00000006")));
            const QString pasta = c.caminho.left(c.caminho.lastIndexOf(u'/') + 1);
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QFileInfo(c.caminho).fileName()});
        } else {
            ASSERT_EQ(falhas.size(), 1);
            EXPECT_TRUE(falhas[0].contains(QFileInfo(c.caminho).fileName() + QStringLiteral(": ")))
                << falhas[0].right(200).toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.caminho));
        }
    }
}

// The "..." beside the output file's name is what a click there reaches: the name's white frame
// does not cover it.
TEST_F(ImpCons, BotaoDoArquivoDeSaidaAVista) {
    Contas();
    Abre();
    QApplication::processEvents();
    QPushButton* botao = dialogo->bottxtCampo1;
    ASSERT_TRUE(botao->isVisible());
    QWidget* moldura = botao->parentWidget();
    EXPECT_EQ(moldura->childAt(botao->geometry().center()), botao);
}

// A cancel from the progress window stops the rows, sets vgCancelou and leaves no document;
// the window refuses to close meanwhile.
TEST_F(ImpCons, CancelarPeloProgressoMarcaVgCancelouESemDocumento) {
    for (int i = 1; i <= 40; ++i)
        Conta(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), QStringLiteral("X"),
              QStringLiteral("ABERTA"), i, 0);
    Abre();
    Destino(frmImpCons::DestImpressora);
    bool fechou = true;
    QTimer::singleShot(0, dialogo, [this, &fechou] {
        fechou = dialogo->close();
        if (dialogo->vgFG) dialogo->vgFG->vgQuerCancelar = true;
    });
    dialogo->botOk->click();
    EXPECT_FALSE(fechou) << "closing is refused while the report runs";
    EXPECT_EQ(dialogo->vgCancelou(), kVerdadeiro);
    EXPECT_FALSE(dialogo->vgFG);
    const QFileInfo pdf(Arquivo(QStringLiteral("saida.pdf")));
    EXPECT_TRUE(!pdf.exists() || pdf.size() == 0) << "the aborted job leaves no document";
    EXPECT_TRUE(dialogo->close()) << "a finished run no longer holds the window";
}

// A grid of 300 receivables exported over the files of a whole export, in each format, cancelled by
// a click on the progress window's cancel button at half way: the older files stay byte for byte
// with nothing beside them, and the person is told that nothing was written.
TEST_F(ImpCons, ExportacaoCanceladaNaoTrocaOArquivoAnterior) {
    for (int i = 1; i <= 300; ++i)
        Conta(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
              i % 2 ? QStringLiteral("ANA") : QStringLiteral("BIA"), QStringLiteral("ABERTA"), i * 1.25, i);
    Abre();
    const struct {
        int formato, texto;
        const char* extensao;
    } casos[] = {{kExportaHtml, frmImpCons::TxtSemFormatacao, "html"},
                 {kExportaTexto, frmImpCons::TxtSemFormatacao, "txt"},
                 {kExportaTexto, frmImpCons::TxtSDF, "sdf"},
                 {kExportaTexto, frmImpCons::TxtDelimitado, "csv"},
                 {kExportaWord, frmImpCons::TxtSemFormatacao, "docx"},
                 {kExportaJpg, frmImpCons::TxtSemFormatacao, "jpg"},
                 {kExportaGif, frmImpCons::TxtSemFormatacao, "gif"},
                 {kExportaBmp, frmImpCons::TxtSemFormatacao, "bmp"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.extensao);
        const QString pasta = Arquivo(QStringLiteral("cancelada/%1/").arg(QLatin1String(c.extensao)));
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString nome = pasta + QStringLiteral("contas.") + QLatin1String(c.extensao);
        const auto exporta = [&] {
            QApplication::setActiveWindow(dialogo);
            Destino(frmImpCons::DestArquivo);
            dialogo->txtCampo[0]->SetValue(c.formato);
            dialogo->Executar(QStringLiteral("5"));
            if (c.formato == kExportaTexto) dialogo->opcFrame2Cp[c.texto]->click();
            dialogo->txtCampo[1]->SetText(nome);
            QTest::mouseClick(dialogo->botOk, Qt::LeftButton, {}, dialogo->botOk->rect().center());
            QApplication::processEvents();
        };
        mensagens.clear();
        exporta();
        ASSERT_TRUE(mensagens.isEmpty() && falhas.isEmpty())
            << (mensagens + falhas).join(u'\n').toStdString();
        const QStringList inteiros = RetratoDaPasta(pasta);
        ASSERT_FALSE(inteiros.isEmpty());

        // At half way the person clicks the progress window's cancel button.
        bool clicou = false;
        QTimer::singleShot(0, dialogo, [&] {
            ASSERT_TRUE(dialogo->vgFG);
            QPointer<frmGauge> progresso = dialogo->vgFG;
            QObject::connect(progresso->pgb1, &QProgressBar::valueChanged, progresso,
                             [&, progresso](int valor) {
                                 if (clicou || valor < 50) return;
                                 clicou = true;
                                 QTest::mouseClick(progresso->botCancela, Qt::LeftButton, {},
                                                   progresso->botCancela->rect().center());
                             });
        });
        exporta();
        EXPECT_TRUE(clicou);
        EXPECT_EQ(dialogo->vgCancelou(), kVerdadeiro);
        EXPECT_EQ(RetratoDaPasta(pasta), inteiros);
        EXPECT_TRUE(falhas.isEmpty()) << falhas.join(u'\n').toStdString();
        const QString aviso = CarregaResStringParam(kTextoCanceladoSemArquivo, QStringList{nome});
        ASSERT_FALSE(aviso.isEmpty());
        EXPECT_EQ(mensagens, QStringList(aviso));
    }
}

// The e-mail export writes the output file named, as the file destination does, and hands it
// over with no folder to remove; the file stays once the receiver lets it go.
TEST_F(ImpCons, EmailGravaOArquivoNomeado) {
    Contas();
    Abre();
    Destino(frmImpCons::DestEmail);
    dialogo->txtCampo[0]->SetValue(0);
    const QString nomeado = Arquivo(QStringLiteral("relatorio.html"));
    dialogo->txtCampo[1]->SetText(nomeado);
    ReceptorEmailTeste receptor;
    ReportForm::AbreEnvioEmail = [&](ReportWindow* j) {
        EXPECT_EQ(j, static_cast<ReportWindow*>(dialogo.data()));
        receptor.Recebe(j);
    };
    dialogo->botOk->click();
    EXPECT_EQ(receptor.chamadas, 1);
    EXPECT_EQ(dialogo->EstadoExec(), frmImpCons::ExecEmail);
    EXPECT_FALSE(dialogo->isVisible()) << "the dialog hides while the e-mail dialog works";
    EXPECT_TRUE(mensagens.isEmpty());
    EXPECT_EQ(receptor.resultado, QString());
    EXPECT_EQ(receptor.cancelou, kFalso);
    EXPECT_EQ(receptor.recebidos.arquivos, QStringList{nomeado});
    EXPECT_EQ(receptor.listados, nomeado + QLatin1Char('|'));
    EXPECT_EQ(receptor.Pasta(), QString());
    EXPECT_TRUE(TextoDoArquivo(nomeado).contains(QStringLiteral("00000006")));
    receptor.Solta();
    EXPECT_TRUE(QFile::exists(nomeado));
    EXPECT_TRUE(dialogo->TomaArquivosEmail().arquivos.isEmpty()) << "the window keeps nothing it handed over";

    // The delimited text format goes the same way.
    const QString texto = Arquivo(QStringLiteral("contas.txt"));
    dialogo->txtCampo[0]->SetValue(1);
    dialogo->txtCampo[1]->SetText(texto);
    dialogo->Executar(QStringLiteral("5"));
    dialogo->opcFrame2Cp[frmImpCons::TxtDelimitado]->click();
    receptor.Recebe(dialogo);
    EXPECT_EQ(receptor.recebidos.arquivos, QStringList{texto});
    EXPECT_TRUE(QFile::exists(texto));
}

// Each page reached by a jump equals the same page reached one by one, running sums included;
// the preview keeps its page after printing from it.
TEST_F(ImpCons, PaginaPorSaltoIgualAPaginaEmSequencia) {
    for (int i = 1; i <= 150; ++i)
        Conta(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
              i % 7 ? QStringLiteral("ANA") : QStringLiteral("BIA"),
              i % 3 ? QStringLiteral("ABERTA") : QStringLiteral("PAGA"), i * 1.01, i);
    RelogioFixo relogio(QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
    Abre();
    TotalGeral(kValor);
    Quebra(0, kSituacao);
    TotalQuebra(1, kValor);
    dialogo->botOkQb->click();
    dialogo->botOk->click();
    frmPreview* p = dialogo->vgFP();
    ASSERT_TRUE(p->isVisible());
    EXPECT_FALSE(dialogo->isVisible());
    QList<QImage> sequencia{p->picAux()->Imagem()->copy()};
    while (p->botMais->Enabled() && sequencia.size() < 20) {
        dialogo->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        sequencia << p->picAux()->Imagem()->copy();
    }
    ASSERT_GE(sequencia.size(), 3);
    EXPECT_EQ(p->vgContaPg, sequencia.size());
    EXPECT_NE(sequencia[0], sequencia[1]);

    // A new run, then jumps in no order.
    p->Fecha();
    dialogo->botOk->click();
    const int n = int(sequencia.size());
    for (int pg : {n, 2, 1, n - 1, 3}) {
        dialogo->ProssegueExecucao(SaidaRelatorio::Pagina, pg);
        EXPECT_EQ(p->vgContaPg, pg);
        EXPECT_EQ(*p->picAux()->Imagem(), sequencia[pg - 1]) << "page " << pg;
    }
    mensagens.clear();
    dialogo->ProssegueExecucao(SaidaRelatorio::Pagina, n + 5);
    EXPECT_EQ(mensagens,
              QStringList(QStringLiteral("A página especificada não foi encontrada no relatório!")));
    EXPECT_EQ(p->vgContaPg, 3);
    EXPECT_EQ(*p->picAux()->Imagem(), sequencia[2]) << "the page shown stays";

    dialogo->ProssegueExecucao(SaidaRelatorio::Impressora);
    EXPECT_EQ(PaginasDoPdf(Arquivo(QStringLiteral("saida.pdf"))).size(), n);
    EXPECT_EQ(p->vgContaPg, 3);
    EXPECT_EQ(*p->picAux()->Imagem(), sequencia[2]) << "the preview still shows its page";
}

// The PDF printer stands in for a printer: the page starts at the corner of the printable
// area (a quarter inch in, without a system printer), and the preview shows it there too.
TEST_F(ImpCons, PaginaComecaNoCantoDaAreaImprimivel) {
    Contas();
    Abre();
    Imprime();
    const QPointF canto = CantoDoTexto(Arquivo(QStringLiteral("saida.pdf")));
    const QMarginsF margens = MargensImpressao();
    EXPECT_GE(canto.x(), margens.left());
    EXPECT_GE(canto.y(), margens.top());

    Destino(frmImpCons::DestJanela);
    dialogo->botOk->click();
    frmPreview* p = dialogo->vgFP();
    ASSERT_TRUE(p->isVisible());
    const QImage mostrada = p->PaginaMostrada();
    ASSERT_FALSE(mostrada.isNull());
    int esquerda = mostrada.width(), topo = mostrada.height();
    for (int y = 0; y < mostrada.height(); ++y)
        for (int x = 0; x < mostrada.width(); ++x)
            if (qGray(mostrada.pixel(x, y)) < 128) {
                esquerda = std::min(esquerda, x);
                topo = std::min(topo, y);
            }
    // Back to millimetres of the page picture the preview scaled.
    const QImage* aux = p->picAux()->Imagem();
    const double mmX = 15.0 / 56.7 * aux->width() / mostrada.width(),
                 mmY = 15.0 / 56.7 * aux->height() / mostrada.height();
    // Its first ink (a rule, or the text) lies inside the printable area, not left of the text.
    EXPECT_GE(esquerda * mmX, margens.left() - 0.5);
    EXPECT_LE(esquerda * mmX, canto.x() + 1.0);
    EXPECT_GE(topo * mmY, margens.top() - 0.5);
    EXPECT_LE(topo * mmY, canto.y() + 1.0);
}

// The run works on a clone: the origin's current row does not move.
TEST_F(ImpCons, ImpressaoNaoMoveALinhaDaOrigem) {
    Contas();
    Abre();
    browse->grdBrowse()->Lista()->SelectRow(2, true);
    GRecordSet* rs = browse->grdBrowse()->RecordSet();
    const QVariant marca = rs->BookMark();
    const QVariant codigo = rs->FieldValue(QStringLiteral("Código conta receber"));
    EXPECT_TRUE(Imprime().contains(QStringLiteral("00000006")));
    EXPECT_EQ(rs->BookMark(), marca);
    EXPECT_EQ(rs->FieldValue(QStringLiteral("Código conta receber")), codigo);
    EXPECT_EQ(codigo.toString(), QStringLiteral("00000003"));
}

// Opened from a browse window, the dialog goes when that window is activated again or closed.
TEST_F(ImpCons, FechaQuandoABrowseEAtivadaOuFechada) {
    Contas();
    Abre();
    QApplication::setActiveWindow(dialogo);
    QApplication::setActiveWindow(browse);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogo) << "activating the browse window again closes its dialog";

    dialogo = new frmImpCons(browse);
    browse->vgFrmImpCons = dialogo;
    dialogo->show();
    QApplication::setActiveWindow(dialogo);
    browse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialogo) << "closing the browse window closes its dialog";
}

// A memo column wraps into several printed lines, the columns after it stay on the row's first
// line; image columns take no part.
TEST_F(ImpCons, MemoEmVariasLinhasEImagemDeFora) {
    QStringList palavras;
    for (int i = 1; i <= 60; ++i)
        palavras << QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0'));
    banco
        ->Execute(
            QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Obs\", "
                           "\"Cidade\") VALUES (?, ?, ?, ?)"),
            {QStringLiteral("00000001"), QStringLiteral("ANA"), palavras.join(u' '),
             QStringLiteral("SANTOS")},
            true)
        .finish();
    Abre(QStringLiteral("SELECT [Código do cliente], [Obs], [Cidade], [Foto] FROM Clientes"));
    EXPECT_TRUE(dialogo->lstCps->findItems(QStringLiteral("Foto"), Qt::MatchExactly).isEmpty());
    EXPECT_EQ(dialogo->lstCps->findItems(QStringLiteral("Obs"), Qt::MatchExactly).size(), 1);
    const QStringList linhas = Imprime().split(u'\n');
    int primeira = -1, ultima = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].contains(QStringLiteral("palavra01"))) primeira = i;
        if (linhas[i].contains(QStringLiteral("palavra60"))) ultima = i;
    }
    ASSERT_GE(primeira, 0);
    EXPECT_GT(ultima, primeira) << "the memo runs over several lines";
    EXPECT_TRUE(linhas[primeira].contains(QStringLiteral("SANTOS"))) << linhas[primeira].toStdString();
    for (const QString& p : palavras)
        EXPECT_EQ(linhas.join(u' ').count(p), 1) << p.toStdString();
}
