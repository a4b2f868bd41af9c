// A stored query run from the list of queries as a user runs it: its results window shows the
// rows of its statement only, is titled with its name and sized for its columns, and offers the
// Edit commands of a browse window, by which it is moved through, graphed and printed.
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>

#include "BarraFerramentas.h"
#include "GBotao.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "GrafaSelecao.h"
#include "Grafico.h"
#include "ImprimeForm.h"
#include "JanelaConsultasTeste.h"
#include "Janelas.h"
#include "RelogioFixo.h"
#include "TextoPdf.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmGrafico.h"
#include "frmImpCons.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ConsultaGrafada : public JanelaConsultasTeste {
protected:
    void SetUp() override {
        JanelaConsultasTeste::SetUp();
        if (IsSkipped()) return;
        RegistraGraficos();
        RegistraImprimeForm();
        janela->AtualizaEntradasRegistradas();
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        Sql(QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", "
                           "\"Marca\", \"Km\") VALUES ('00000001', 'ABC1234', 'FIAT', 1500), "
                           "('00000001', 'DEF5678', 'FIAT', 500), ('00000003', 'XYZ9876', 'VW', 800)"));
    }
    void TearDown() override {
        ImpressoraPrograma().setOutputFileName(QString());
        JanelaConsultasTeste::TearDown();
    }

    // Picks the query in the list and presses its run button.
    frmBrowse* Roda(const QString& nome) {
        frmSeleQueries* lista = AbreLista();
        if (!lista) return nullptr;
        ClicaItem(lista->lstConsultas(), nome);
        Clica(lista->botOk());
        const auto abertas = janela->findChildren<frmBrowse*>();
        return abertas.isEmpty() ? nullptr : abertas.last();
    }
    void Comando(int comando) {
        GBotao* b = janela->Barra()->Botao(comando);
        ASSERT_TRUE(b->isEnabled()) << BarraFerramentas::NomeBotao(comando);
        Clica(b);
    }
    static QStringList Nomes(frmBrowse* b, const QString& coluna) {
        QStringList r;
        for (int i = 1; i <= b->grdBrowse()->ListCount(); ++i)
            r << b->grdBrowse()->ColumnValue(i, coluna).toString();
        return r;
    }
    // A click on a column's title, seconds after the last click so that no two make a double
    // click.
    void ClicaTitulo(GListV* g, const QString& nome, Qt::KeyboardModifiers modificadores) {
        GListVLista* l = g->Lista();
        const int c = g->Dados().NumeroColuna(nome);
        ASSERT_GT(c, 0) << nome.toStdString();
        relogioTela.Avanca(5);
        QTest::mouseClick(l->Cabecalho(), Qt::LeftButton, modificadores,
                          QPoint(int((l->ColumnLeft(c) + l->ColumnWidth(c) / 2) / 15),
                                 (l->CaptionBarHeight() + l->HeaderHeightFull()) / 30));
    }
    // The columns picked on the header, the first alone and the others with Shift.
    void Seleciona(GListV* g, const QStringList& colunas) {
        bool primeira = true;
        for (const QString& nome : colunas) {
            ClicaTitulo(g, nome, primeira ? Qt::NoModifier : Qt::ShiftModifier);
            primeira = false;
        }
        QApplication::processEvents();
    }
    // A Ctrl+click on a column's title sorts the rows by it.
    void Ordena(GListV* g, const QString& coluna) {
        ClicaTitulo(g, coluna, Qt::ControlModifier);
        Processa();
    }
    // Rows picked on the side bar: the first by a click, the others with the modifier (Shift
    // takes the rows between, Ctrl one more row).
    void MarcaLinhas(GListV* g, const QList<int>& linhas, Qt::KeyboardModifier modo) {
        GListVLista* l = g->Lista();
        GListVBarraLateral* barra = l->BarraLateral();
        bool primeira = true;
        for (int linha : linhas) {
            relogioTela.Avanca(5);
            QTest::mouseClick(barra, Qt::LeftButton, primeira ? Qt::NoModifier : modo,
                              QPoint(barra->width() / 2, barra->TopoLinha(linha) + l->AlturaLinhaPx() / 2));
            primeira = false;
        }
        Processa();
    }
    using Pontos = QList<QPair<QString, double>>;
    // "Grafar" on the toolbar: the name and value of each point of the graph it opened, sorted;
    // the graph window is closed again.
    Pontos Grafa() {
        Pontos r;
        const auto antes = janela->findChildren<frmGrafico*>();
        Comando(CmdGrafa);
        for (frmGrafico* g : janela->findChildren<frmGrafico*>()) {
            if (antes.contains(g)) continue;
            const Grafico& chart = *g->Chart();
            EXPECT_EQ(chart.NumSets(), 1);
            for (int p = 1; p <= chart.NumPoints(); ++p)
                r << qMakePair(chart.Legenda(p), chart.Valor(1, p));
            g->parentWidget()->close();
            Processa();
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    // The name and value a row of the grid shows.
    static QPair<QString, double> Linha(GListV* g, int linha, const QString& nome, const QString& valor) {
        return qMakePair(g->ColumnValue(linha + 1, nome).toString(),
                         g->ColumnValue(linha + 1, valor).toDouble());
    }
    // The rows printed through the window's print dialog to a PDF file, then exported to an
    // HTML file (the format and file the dialog offers once their boxes are clicked); the
    // dialog is closed and the window active again. Answers the texts of both files.
    QString ImprimeEExporta(frmBrowse* b) {
        auto* moldura = qobject_cast<QMdiSubWindow*>(b->parentWidget());
        Area()->setActiveSubWindow(moldura);
        Processa();
        Comando(CmdImprime);
        auto* dialogo = janela->findChild<frmImpCons*>();
        if (!dialogo) {
            ADD_FAILURE() << "no print dialog";
            return {};
        }
        const QPointer<frmImpCons> aberto(dialogo);
        const QString pdf = casa.Arquivo(QStringLiteral("linhas.pdf"));
        QFile::remove(pdf);
        ImpressoraPrograma().setOutputFileName(pdf);
        Clica(dialogo->opcFrame0Cp[frmImpCons::DestImpressora]);
        Clica(dialogo->botOk);
        // The progress window of each run takes the activation with it; offscreen no window
        // manager gives it back.
        QApplication::setActiveWindow(janela.get());
        Clica(dialogo->opcFrame0Cp[frmImpCons::DestArquivo]);
        Clica(dialogo->txtCp[0]);
        Clica(dialogo->txtCp[1]);
        const QString html = dialogo->txtCp[1]->text();
        QFile::remove(html);
        Clica(dialogo->botOk);
        QFile arquivo(html);
        EXPECT_TRUE(arquivo.open(QIODevice::ReadOnly)) << html.toStdString();
        const QString texto = TextoDoPdf(pdf) + u'\n' + QString::fromUtf8(arquivo.readAll());
        QApplication::setActiveWindow(janela.get());
        EXPECT_TRUE(dialogo->isAncestorOf(QApplication::focusWidget()));
        Tecla(Qt::Key_Escape);
        Processa();
        EXPECT_TRUE(!aberto || !aberto->isVisible()) << "Esc left the print dialog open";
        Area()->setActiveSubWindow(moldura);
        Processa();
        return texto;
    }

    RelogioFixo relogioTela{QDateTime(QDate(2024, 3, 1), QTime(10, 0))};
};

} // namespace

// The filter a browse window remembers is added to a stored query's own WHERE, written by hand
// into the store or kept as its filter: it narrows the query, never widens it.
TEST_P(ConsultaGrafada, FiltroLembradoEstreitaAConsulta) {
    ConteudoIni ini;
    QByteArray bytes;
    LeArquivoIni(sessao().g_arq_consultas, bytes);
    ini = ConteudoIni(bytes);
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Nome da consulta 1"), QStringLiteral("De SP"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("SQL 1.1"),
              QStringLiteral("SELECT [Nome do cliente], Uf FROM Clientes WHERE Uf = 'SP'"));
    ini.Grava(QStringLiteral("CONSULTAS"), QStringLiteral("Usuário 1"), QStringLiteral("*TODOS*"));
    ASSERT_TRUE(GravaArquivoIni(sessao().g_arq_consultas, ini.Bytes()));
    Grava("Ordenada de SP",
          "SELECT [Nome do cliente], Uf FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]");
    struct Caso {
        const char* consulta;
        const char* lembrado;
        QStringList nomes;
    };
    const Caso casos[] = {
        {"De SP", "[Nome do cliente] LIKE '*'", {QStringLiteral("ANA"), QStringLiteral("BRUNO")}},
        {"De SP", "[Nome do cliente] LIKE 'B*'", {QStringLiteral("BRUNO")}},
        {"Ordenada de SP", "[Nome do cliente] LIKE '*'", {QStringLiteral("ANA"), QStringLiteral("BRUNO")}},
        {"Ordenada de SP", "Uf = 'RJ'", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.consulta) + " / " + c.lembrado);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultimo filtro"), QString::fromUtf8(c.lembrado),
                 ctx().g_ini);
        frmBrowse* b = Roda(QString::fromUtf8(c.consulta));
        ASSERT_NE(b, nullptr);
        QStringList nomes = Nomes(b, QStringLiteral("Nome do cliente"));
        nomes.sort();
        EXPECT_EQ(nomes, c.nomes);
        b->Fecha();
        Processa();
    }
}

TEST_P(ConsultaGrafada, ResultadoComoNavegadorGrafadoEImpresso) {
    Grava("Quilometragem", "SELECT [Placa ou chassi], Marca, Km FROM [Veiculos do cliente] ORDER BY Km");
    frmBrowse* b = Roda(QStringLiteral("Quilometragem"));
    ASSERT_NE(b, nullptr);
    auto* moldura = qobject_cast<QMdiSubWindow*>(b->parentWidget());
    ASSERT_NE(moldura, nullptr);
    EXPECT_EQ(moldura->windowTitle(),
              CarregaResStringParam(26230, QStringList{QStringLiteral("Quilometragem")}));
    // Every column shows whole.
    GListVLista* l = b->grdBrowse()->Lista();
    for (int c = 1; c <= b->grdBrowse()->ColumnCount(); ++c)
        if (l->ColunaVisivel(c)) EXPECT_LE(l->ColumnRight(c) / TwipsPorPixelX(), l->viewport()->width()) << c;
    EXPECT_EQ(b->grdBrowse()->ListCount(), 3);
    for (const char* menu : {"Menu_Grafa", "Menu_Imprime", "Menu_Filtra", "Menu_Primeiro", "Menu_Seguinte",
                             "Menu_Anterior", "Menu_Ultimo"})
        EXPECT_TRUE(janela->Menu(QString::fromLatin1(menu))->isEnabled()) << menu;

    // Moved through by the toolbar.
    Comando(CmdUltimo);
    EXPECT_EQ(b->grdBrowse()->SelectedItem(), 2);
    Comando(CmdPrimeiro);
    EXPECT_EQ(b->grdBrowse()->SelectedItem(), 0);

    // Graphed: plate and mileage of every row.
    Seleciona(b->grdBrowse(), {QStringLiteral("Placa ou chassi"), QStringLiteral("Km")});
    Comando(CmdGrafa);
    frmGrafico* g = janela->findChild<frmGrafico*>();
    ASSERT_NE(g, nullptr);
    const Grafico& chart = *g->Chart();
    QList<double> valores;
    for (int p = 1; p <= chart.NumPoints(); ++p)
        valores << chart.Valor(1, p);
    EXPECT_EQ(valores, (QList<double>{500, 800, 1500}));
    EXPECT_EQ(chart.GraphTitle(), QStringLiteral("Quilometragem"));

    // The graph printed on the program's printer.
    caixas.clear();
    resposta = RESPOSTA_SIM;
    const QString pdfGrafico = casa.Arquivo(QStringLiteral("grafico.pdf"));
    ImpressoraPrograma().setOutputFileName(pdfGrafico);
    Comando(CmdImprime);
    EXPECT_TRUE(TextoDoPdf(pdfGrafico).contains(QStringLiteral("Quilometragem")))
        << caixas.join(u'\n').toStdString();

    // The rows printed through the window's print dialog.
    Area()->setActiveSubWindow(moldura);
    Processa();
    Comando(CmdImprime);
    auto* dialogo = janela->findChild<frmImpCons*>();
    ASSERT_NE(dialogo, nullptr);
    const QString pdfLinhas = casa.Arquivo(QStringLiteral("linhas.pdf"));
    ImpressoraPrograma().setOutputFileName(pdfLinhas);
    Clica(dialogo->opcFrame0Cp[frmImpCons::DestImpressora]);
    Clica(dialogo->botOk);
    const QString texto = TextoDoPdf(pdfLinhas);
    for (const char* placa : {"ABC1234", "DEF5678", "XYZ9876"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(placa))) << placa << "\n" << texto.toStdString();
}

// Ctrl+G on too few values (a single cell picked: no value column) and on too many (two
// columns of more than 3800 rows) says which of the two it is, and opens no graph.
TEST_P(ConsultaGrafada, PoucosOuMuitosValoresDizemQualDosDois) {
    Sql(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3801) "
        "INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Km\") "
        "SELECT '00000002', 'P' || i, i FROM n"));
    Grava("Quilometragem", "SELECT [Placa ou chassi], Km FROM [Veiculos do cliente] ORDER BY Km");
    frmBrowse* b = Roda(QStringLiteral("Quilometragem"));
    ASSERT_NE(b, nullptr);
    GListV* g = b->grdBrowse();
    ASSERT_GT(g->ListCount(), 3800);

    caixas.clear();
    const QPoint celula = g->Lista()->CentroCelula(0, g->Dados().NumeroColuna(QStringLiteral("Km")));
    ASSERT_FALSE(celula.isNull());
    relogioTela.Avanca(5);
    QTest::mouseClick(g->Lista()->viewport(), Qt::LeftButton, {}, celula);
    Processa();
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(1511)});

    caixas.clear();
    Seleciona(g, {QStringLiteral("Placa ou chassi"), QStringLiteral("Km")});
    Tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(1510)});
    EXPECT_EQ(janela->findChild<frmGrafico*>(), nullptr);
}

// Each kind of stored query graphed from its results window, its rows sorted by a click on a
// title: the graph holds the values of the query's rows, with the columns picked on the titles
// (every row), a block of cells (the columns, then the rows from the first to the last on the
// side bar) or single rows (Ctrl on the side bar); and again after its rows were printed and
// exported through the window's print dialog.
TEST_P(ConsultaGrafada, CadaConsultaGrafadaComOsValoresDaConsulta) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* rotulo;
        const char* valor;
        Pontos valores;
    };
    const Caso casos[] = {
        {"Agrupada",
         "SELECT Cidade, COUNT(*) AS Qtd FROM Clientes GROUP BY Cidade ORDER BY Cidade",
         "Cidade",
         "Qtd",
         {{QStringLiteral("RIO"), 1}, {QStringLiteral("SANTOS"), 1}, {QStringLiteral("SÃO PAULO"), 1}}},
        {"Somada",
         "SELECT Marca, SUM(Km) AS Total FROM [Veiculos do cliente] GROUP BY Marca",
         "Marca",
         "Total",
         {{QStringLiteral("FIAT"), 2000}, {QStringLiteral("VW"), 800}}},
        {"Distinta",
         "SELECT DISTINCT Marca, Km FROM [Veiculos do cliente]",
         "Marca",
         "Km",
         {{QStringLiteral("FIAT"), 500}, {QStringLiteral("FIAT"), 1500}, {QStringLiteral("VW"), 800}}},
        {"Unida",
         "SELECT Marca AS Nome, Km AS Valor FROM [Veiculos do cliente] UNION SELECT Uf, 7 FROM Clientes",
         "Nome",
         "Valor",
         {{QStringLiteral("FIAT"), 500},
          {QStringLiteral("FIAT"), 1500},
          {QStringLiteral("RJ"), 7},
          {QStringLiteral("SP"), 7},
          {QStringLiteral("VW"), 800}}},
        {"Juntada",
         "SELECT c.[Nome do cliente] AS Cliente, v.Km FROM Clientes c INNER JOIN [Veiculos do cliente] v "
         "ON v.[Código do cliente] = c.[Código do cliente]",
         "Cliente",
         "Km",
         {{QStringLiteral("ANA"), 500}, {QStringLiteral("ANA"), 1500}, {QStringLiteral("O'BRIEN"), 800}}},
        {"De uma tabela",
         "SELECT [Placa ou chassi] AS Placa, Km FROM [Veiculos do cliente]",
         "Placa",
         "Km",
         {{QStringLiteral("ABC1234"), 1500},
          {QStringLiteral("DEF5678"), 500},
          {QStringLiteral("XYZ9876"), 800}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Grava(c.nome, c.sql);
        frmBrowse* b = Roda(QString::fromUtf8(c.nome));
        ASSERT_NE(b, nullptr);
        GListV* g = b->grdBrowse();
        const QString rotulo = QString::fromUtf8(c.rotulo), valor = QString::fromUtf8(c.valor);
        ASSERT_EQ(g->ListCount(), c.valores.size());
        Ordena(g, rotulo);
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez == 1 ? "sorted" : "printed and exported");
            Seleciona(g, {rotulo, valor});
            EXPECT_EQ(Grafa(), c.valores);

            Seleciona(g, {rotulo, valor});
            MarcaLinhas(g, {0, int(c.valores.size()) - 1}, Qt::ShiftModifier);
            EXPECT_EQ(g->SelectedRowsCount(), c.valores.size());
            EXPECT_EQ(Grafa(), c.valores);

            Seleciona(g, {rotulo, valor});
            MarcaLinhas(g, {0, 1}, Qt::ControlModifier);
            ASSERT_EQ(g->SelectedRowsCount(), 2);
            Pontos linhas{Linha(g, 0, rotulo, valor), Linha(g, 1, rotulo, valor)};
            std::sort(linhas.begin(), linhas.end());
            EXPECT_EQ(Grafa(), linhas);
            for (const auto& ponto : linhas)
                EXPECT_TRUE(c.valores.contains(ponto)) << ponto.first.toStdString() << " " << ponto.second;

            if (vez == 1) {
                const QString impresso = ImprimeEExporta(b);
                for (const auto& ponto : c.valores)
                    if (!ponto.first.contains(u'\'') && !ponto.first.contains(u'Ã'))
                        EXPECT_GE(impresso.count(ponto.first), 2) << ponto.first.toStdString();
            }
        }
        EXPECT_TRUE(erros.isEmpty()) << textosErro.join(u'\n').toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        b->Fecha();
        Processa();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultaGrafada, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
