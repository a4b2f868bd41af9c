// The report-form template's page loop with a grouped listing, on SQLite and on the private
// PostgreSQL server: which pages can be drawn alone, every page drawn alone against the same
// page of a continuous run, the closing band, rows that all fail the listing's test, the
// cancel, the waits for locked data and the window kept open while a run waits.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "CaixaMensagem.h"
#include "Contexto.h"
#include "DBox.h"
#include "GBotao.h"
#include "Janelas.h"
#include "PaginasContinuas.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RelatorioGruposTeste.h"
#include "SegundaEstacao.h"
#include "TextoPdf.h"
#include "Twips.h"
#include "frmGauge.h"
#include "frmMsgErros.h"

using namespace zorv;
using teste::Motor;
using teste::RelatorioGruposTeste;

namespace {

using Quebra = RelatorioGruposTeste::Quebra;

// Groups of different sizes; inside a group, neighbouring parts share a description now and then,
// so some lines merge two or three parts.
void InserePecas(teste::BancoDeTeste& b) {
    // Four positional values: the code, the description, the price and the group.
    const QString sql =
        QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", "
                       "\"Preço de venda\", \"Grupo\") VALUES (?, ?, ?, ?)");
    const struct {
        const char* grupo;
        int pecas;
    } grupos[] = {{"FREIOS", 9},     {"MOTOR", 23},       {"PNEUS", 4},
                  {"SUSPENSÃO", 31}, {"TRANSMISSÃO", 17}, {"VIDROS", 6}};
    // The code runs on across groups, so the 90 parts (9+23+4+31+17+6) get 00000001 to 00000090,
    // zero-padded to eight digits.
    int codigo = 0;
    for (const auto& g : grupos) {
        for (int i = 0; i < g.pecas; ++i) {
            ++codigo;
            // Parts 3k and 3k+1 of a group share a description; every fifth one joins a third.
            const int linha = i % 5 == 4 ? (i - 1) / 3 : i / 3;
            b.Sql(sql,
                  {QStringLiteral("%1").arg(codigo, 8, 10, QLatin1Char('0')),
                   QStringLiteral("%1 %2").arg(QString::fromUtf8(g.grupo)).arg(i % 3 == 2 ? 100 + i : linha),
                   codigo * 1.25, QString::fromUtf8(g.grupo)});
        }
    }
}

// Every test runs once per database engine.
class Grupos : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !teste::TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        FixaTwipsPorPixel(15);
        b = std::make_unique<teste::BancoDeTeste>(GetParam());
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_sep_decimal = QStringLiteral(",");
        InserePecas(*b);
        // Each message box text is kept in caixas; a yes/no box is answered yes, any other OK, so
        // a run never stops on a box.
        DefineRespostaCaixa([this](const QString& texto, int estilo, const QString&) {
            caixas << texto;
            return (estilo & 7) == CAIXA_SIM_NAO ? int(RESPOSTA_SIM) : int(RESPOSTA_OK);
        });
        // The error window records only the error number and closes at once, so a failure ends up
        // in erros instead of blocking.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << QString::number(DBox::Instancia().NumErro());
            j.close();
        };
        // Printer runs write a PDF in the test folder, which PaginasDoPdf reads back.
        pdf = b->Casa().Dir() + QStringLiteral("saida.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
        // The counted clock takes the engine's waits: tests read relogio.esperas and act through
        // aoEsperar.
        DefineRelogioEspera(&relogio);
    }
    // The hooks are undone before the resources and the database close, because they point at this
    // fixture's lists.
    void TearDown() override {
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FechaArquivoRecursos();
        b.reset();
    }

    // Each form gets a fresh report over the same data, with the bottom limit the page breaks
    // depend on.
    std::unique_ptr<RelatorioGruposTeste> Novo(double limite = 286) {
        return std::make_unique<RelatorioGruposTeste>(&b->Banco(), limite);
    }
    // The destination's option is clicked, so its click handling runs as it does for a person.
    static void Destino(ReportForm& f, int destino) { f.opcFrame0Cp[destino]->click(); }
    static void Paginas(ReportForm& f, const QString& texto) {
        f.opcFrame1Cp[1]->click();
        f.txtCampo[0]->setText(texto);
    }
    // Cut with the same largura and altura that Continua uses, so a page drawn alone and its
    // continuous-run twin compare as images.
    QImage Pagina(ReportForm& f) const {
        return teste::RecortePagina(*f.vgFP()->picAux()->Imagem(), largura, altura);
    }
    // A continuous run to Bmp: its pages, and the running values each page's header showed.
    QList<QImage> Continua(RelatorioGruposTeste& f, QMap<long, QVector<QVariant>>& valores) {
        // Cleared so the map holds only this run's headers; the counter gives each run its own
        // file prefix (continua1, continua2, …).
        f.valoresCabecalho.clear();
        const QList<QImage> paginas = teste::PaginasContinuas(
            f, b->Casa().Dir() + QStringLiteral("continua%1").arg(++continuas), largura, altura);
        valores = f.valoresCabecalho;
        return paginas;
    }
    // A continuous run that indexes every page (an Html export).
    void Indexa(RelatorioGruposTeste& f) {
        // Cleared so the map holds only this run's breaks, one per indexed page.
        f.quebras.clear();
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, kExportaHtml,
                            b->Casa().Dir() + QStringLiteral("indice.html"));
    }
    // The first bottom limit whose last page opens with the break given.
    std::unique_ptr<RelatorioGruposTeste> ComQuebraNaUltima(Quebra quebra) {
        // Limits are tried from 150 to 286 a millimetre at a time, each on a fresh form; nullptr
        // when none fits, which the callers assert against.
        for (double limite = 150; limite <= 286; limite += 1) {
            auto f = Novo(limite);
            Indexa(*f);
            // last() is the break of the highest page, since the map is ordered by page.
            if (!f->quebras.isEmpty() && f->quebras.last() == quebra) return f;
        }
        return nullptr;
    }

    std::unique_ptr<teste::BancoDeTeste> b;
    teste::RelogioContado relogio;
    QStringList caixas, erros;
    QString pdf;
    int largura = 0, altura = 0, continuas = 0;
};

TEST_P(Grupos, SoAQuebraNoInicioDoGrupoComecaPaginaDesenhavelSozinha) {
    QSet<int> vistas;
    for (double limite = 120; limite <= 286; limite += 3) {
        auto f = Novo(limite);
        Indexa(*f);
        ASSERT_GE(f->quebras.size(), 2) << limite;
        // Every indexed page has recorded exactly one break.
        ASSERT_EQ(f->PaginasIndexadas(), f->quebras.size()) << limite;
        for (auto q = f->quebras.cbegin(); q != f->quebras.cend(); ++q) {
            vistas.insert(q.value());
            // Page 1 and pages opening at a group break or at the closing band can be drawn alone;
            // a page opening at any other break cannot.
            const bool sozinha = q.key() == 1 || q.value() == RelatorioGruposTeste::QuebraGrupo ||
                                 q.value() == RelatorioGruposTeste::QuebraFim;
            EXPECT_EQ(f->PaginaIniciavel(int(q.key())), sozinha)
                << "limite " << limite << " página " << q.key() << " quebra " << q.value();
        }
    }
    // Over all the limits, each kind of break from QuebraGrupo to QuebraFim must have opened some
    // page; the loop takes those kinds as consecutive values.
    for (int q = RelatorioGruposTeste::QuebraGrupo; q <= RelatorioGruposTeste::QuebraFim; ++q)
        EXPECT_TRUE(vistas.contains(q)) << "nenhuma página abriu com a quebra " << q;
}

TEST_P(Grupos, CadaPaginaSozinhaIgualANaCorridaContinua) {
    for (double limite : {286.0, 171.0, 133.0}) {
        auto f = Novo(limite);
        QMap<long, QVector<QVariant>> valores;
        const QList<QImage> continua = Continua(*f, valores);
        const int n = int(continua.size());
        ASSERT_GE(n, 3);
        // One header entry per page, four values each, and the last page's fourth value is above
        // zero.
        ASSERT_EQ(valores.size(), n);
        for (const QVector<QVariant>& v : valores)
            EXPECT_EQ(v.size(), 4);
        EXPECT_GT(valores[n][3].toInt(), 0);
        // The page shown now must match both the continuous run's picture and its header values
        // for that page.
        auto confere = [&](const char* como) {
            const long k = f->vgFP()->vgContaPg;
            ASSERT_TRUE(k >= 1 && k <= n) << como;
            EXPECT_TRUE(Pagina(*f) == continua[k - 1])
                << "limite " << limite << ", página " << k << " " << como;
            EXPECT_EQ(f->valoresCabecalho.value(k), valores.value(k))
                << "limite " << limite << ", página " << k;
        };
        f->botOk_Click();
        confere("primeira");
        for (int k = 2; k <= n; ++k) {
            f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
            confere("seguinte");
        }
        // A fresh run, then every page reached by its number, by the last, by previous and first.
        f->SetVgVisivel(true);
        f->botOk_Click();
        f->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
        ASSERT_EQ(f->vgFP()->vgContaPg, n);
        confere("última");
        for (int k = n - 1; k >= 1; --k) {
            f->ProssegueExecucao(SaidaRelatorio::Pagina, PgAnterior);
            confere("anterior");
        }
        // Jumps go back and forth in a mixed order, e.g. for n = 4: 4, 2, 3, 1, 3.
        for (int k : {n, 2, n - 1, 1, 3}) {
            f->ProssegueExecucao(SaidaRelatorio::Pagina, k);
            ASSERT_EQ(f->vgFP()->vgContaPg, k);
            confere("pelo número");
        }
        // From a page list, in its order.
        f->SetVgVisivel(true);
        // For n = 4 the list is "4,2,1": OK shows page 4, then next gives 2 and 1.
        Paginas(*f, QStringLiteral("%1,2,1").arg(n));
        f->botOk_Click();
        confere("da lista");
        for (int i = 0; i < 2; ++i) {
            f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
            confere("da lista, seguinte");
        }
        // Back to all pages, and no box may have come up through any of the moves.
        f->opcFrame1Cp[0]->click();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    }
}

TEST_P(Grupos, FechoSozinhoNaUltimaPaginaEDesenhadoDaSuaEntrada) {
    auto f = ComQuebraNaUltima(RelatorioGruposTeste::QuebraFim);
    ASSERT_TRUE(f) << "nenhum limite empurrou o total geral sozinho para a última página";
    QMap<long, QVector<QVariant>> valores;
    const QList<QImage> continua = Continua(*f, valores);
    const int n = int(continua.size());
    EXPECT_TRUE(f->PaginaIniciavel(n));
    // The preview's first run indexes anew; the last page is found once, then drawn alone.
    f->botOk_Click();
    f->ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
    f->ProssegueExecucao(SaidaRelatorio::Pagina, 1);
    f->quebras.clear();
    f->fimDados = 0;
    f->ProssegueExecucao(SaidaRelatorio::Pagina, n);
    ASSERT_EQ(f->vgFP()->vgContaPg, n);
    EXPECT_EQ(f->quebras.keys(), QList<long>{n}) << "só a última página foi percorrida";
    // The closing band ran once, and the page still matches the continuous run.
    EXPECT_EQ(f->fimDados, 1);
    EXPECT_TRUE(Pagina(*f) == continua[n - 1]);
    EXPECT_EQ(f->valoresCabecalho.value(n), valores.value(n));
}

TEST_P(Grupos, RodapeEmpurradoParaAUltimaPaginaVemPorProcura) {
    auto f = ComQuebraNaUltima(RelatorioGruposTeste::QuebraRodape);
    ASSERT_TRUE(f) << "nenhum limite empurrou o último subtotal para a última página";
    QMap<long, QVector<QVariant>> valores;
    const QList<QImage> continua = Continua(*f, valores);
    const int n = int(continua.size());
    // The last page opens at a footer, so it cannot be drawn alone: the jump must search from an
    // earlier page, and the page still matches the continuous run.
    EXPECT_FALSE(f->PaginaIniciavel(n));
    f->botOk_Click();
    f->ProssegueExecucao(SaidaRelatorio::Pagina, n);
    ASSERT_EQ(f->vgFP()->vgContaPg, n);
    EXPECT_TRUE(Pagina(*f) == continua[n - 1]) << "o subtotal e o total geral, como na corrida contínua";
}

TEST_P(Grupos, PaginaRepetidaNaListaTomaALugarAPartirDaMostrada) {
    auto f = Novo();
    Paginas(*f, QStringLiteral("2,1,2,3"));
    f->botOk_Click();
    // vgPagRef is the place in the list "2,1,2,3" and vgContaPg the page drawn: OK starts at place
    // 1, page 2.
    ASSERT_EQ(f->vgFP()->vgPagRef, 1);
    const struct {
        int codigo;
        long lugar;
        long pagina;
    } passos[] = {{PgProxima, 2, 1}, {2, 3, 2},          {2, 3, 2}, {PgProxima, 4, 3},
                  {2, 3, 2},         {PgPrimeira, 1, 2}, {2, 1, 2}};
    for (const auto& p : passos) {
        f->ProssegueExecucao(SaidaRelatorio::Pagina, p.codigo);
        EXPECT_EQ(f->vgFP()->vgPagRef, p.lugar) << p.codigo;
        EXPECT_EQ(f->vgFP()->vgContaPg, p.pagina) << p.codigo;
    }
    EXPECT_TRUE(caixas.isEmpty());
}

TEST_P(Grupos, LinhasQueFalhamTodasDaoAMensagem92SemFecho) {
    for (int destino : {DestJanela, DestImpressora, DestArquivo}) {
        auto f = Novo();
        // No part costs that much, so every row fails the listing's test.
        f->precoMinimo = 1e9;
        Destino(*f, destino);
        // A file destination needs a format and a name, or the run would stop on those instead.
        if (destino == DestArquivo) {
            f->txtCampo[2]->setText(QStringLiteral("Html"));
            f->txtCampo[3]->setText(b->Casa().Dir() + QStringLiteral("vazio.html"));
        }
        caixas.clear();
        f->botOk_Click();
        // For each destination only message 92 comes up, the closing band never runs and no
        // preview opens.
        EXPECT_EQ(caixas, QStringList{CarregaResString(92)}) << destino;
        EXPECT_EQ(f->fimDados, 0) << destino;
        EXPECT_FALSE(f->vgFP()->isVisible()) << destino;
    }
}

// A cancelled export writes nothing, not even over a new name, and says so; a printer job is
// aborted as it stands, without the closing band.
TEST_P(Grupos, CancelarExportacaoNaoGravaNadaEImpressaoEAbortada) {
    auto f = Novo();
    const QString html = b->Casa().Dir() + QStringLiteral("cancelado.html");
    Destino(*f, DestArquivo);
    f->txtCampo[2]->setText(QStringLiteral("Html"));
    f->txtCampo[3]->setText(html);
    // The single shot fires once the run spins the event loop, with the progress window up, and
    // cancels it from there.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f->vgFG);
        f->vgFG->botCancela->Click();
    });
    f->botOk_Click();
    EXPECT_EQ(f->vgCancelou(), kVerdadeiro);
    EXPECT_EQ(f->fimDados, 0) << "as linhas pararam no cancelamento, sem o fecho";
    // Nothing was written at the new name, and the one box names that file.
    EXPECT_FALSE(QFile::exists(html));
    EXPECT_EQ(caixas, QStringList(CarregaResStringParam(kTextoCanceladoSemArquivo, QStringList{html})));
    EXPECT_TRUE(erros.isEmpty());

    Destino(*f, DestImpressora);
    // Reset, since the export above already counted on this form.
    f->fimDados = 0;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(f->vgFG);
        f->vgFG->botCancela->Click();
    });
    f->botOk_Click();
    EXPECT_EQ(f->vgCancelou(), kVerdadeiro);
    EXPECT_EQ(f->fimDados, 0) << "um trabalho da impressora é abortado sem o fecho";
    // The aborted job leaves a PDF with no pages.
    EXPECT_TRUE(teste::PaginasDoPdf(pdf).isEmpty());
}

TEST_P(Grupos, ErrosRepetidosDaAberturaTemLimite) {
    const struct {
        long erro;
        int falhas;
        bool passa;
        int esperas;
    } casos[] = {{3218, 10, true, 10},
                 {3218, 11, false, 10},
                 {3197, 10, true, 0},
                 {3197, 11, false, 0},
                 {3260, 3, true, 3}};
    for (const auto& c : casos) {
        auto f = Novo();
        // A condition of the opener makes every run read the data again.
        f->vgFiltraSoUm = QStringLiteral("[Preço de venda] >= 0");
        for (int i = 0; i < c.falhas; ++i)
            f->falhasBanco << c.erro;
        relogio.esperas = 0;
        erros.clear();
        f->botOk_Click();
        EXPECT_EQ(relogio.esperas, c.esperas) << c.erro << " x" << c.falhas;
        EXPECT_EQ(f->vgFP()->isVisible(), c.passa) << c.erro << " x" << c.falhas;
        EXPECT_EQ(erros, c.passa ? QStringList{} : QStringList{QString::number(c.erro)})
            << c.erro << " x" << c.falhas;
        // A run that gave up leaves no page drawn.
        if (!c.passa) EXPECT_EQ(f->vgFP()->vgContaPg, 0);
    }
}

TEST_P(Grupos, DadosBloqueadosEsperamComAJanelaAberta) {
    auto f = Novo();
    f->vgFiltraSoUm = QStringLiteral("[Preço de venda] >= 0");
    f->show();
    GDataBase& outra = b->OutraConexao();
    const bool pg = GetParam() == Motor::PostgreSQL;
    outra.BeginTrans();
    // PostgreSQL: the table held whole, as a compaction holds it; SQLite: a write under way,
    // which its readers do not wait for.
    if (pg)
        outra.Execute(QStringLiteral("LOCK TABLE \"Peças ou serviços\" IN ACCESS EXCLUSIVE MODE"), true)
            .finish();
    else
        outra
            .Execute(QStringLiteral(
                         "UPDATE \"Peças ou serviços\" SET \"Preço de venda\" = 1 WHERE \"Código da peça\" = "
                         "'00000001'"),
                     true)
            .finish();
    int recusas = 0;
    // Each wait tries to close the window; every refused close is counted.
    relogio.aoEsperar = [&](int) {
        if (!f->close()) ++recusas;
    };
    f->botOk_Click();
    // PostgreSQL waits ten times on the lock and then shows 3218 with no page; SQLite does not
    // wait and draws page 1.
    EXPECT_EQ(relogio.esperas, pg ? 10 : 0);
    EXPECT_EQ(recusas, relogio.esperas) << "a janela não fecha enquanto espera";
    EXPECT_EQ(erros, pg ? QStringList{QStringLiteral("3218")} : QStringList{});
    EXPECT_EQ(f->vgFP()->vgContaPg, pg ? 0 : 1);

    // Released within the waits, the run goes on.
    relogio.esperas = 0;
    erros.clear();
    f->SetVgVisivel(true);
    // On the third wait the lock is let go, so the run goes on after three waits without an error.
    relogio.aoEsperar = [&](int vez) {
        EXPECT_FALSE(f->close());
        if (vez == 3) outra.RollBackTrans();
    };
    f->botOk_Click();
    // SQLite never waits, so its pending write is rolled back only after the run.
    if (!pg) outra.RollBackTrans();
    EXPECT_EQ(relogio.esperas, pg ? 3 : 0);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(f->vgFP()->vgContaPg, 1);
    // With the hook gone and the run over, the window closes.
    relogio.aoEsperar = nullptr;
    EXPECT_TRUE(f->close());
}

// Both engines for every test, named by NomeMotor; PostgreSQL skips itself without a server.
INSTANTIATE_TEST_SUITE_P(Motores, Grupos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& info) { return teste::NomeMotor(info.param).toStdString(); });

} // namespace
