// The four payables listings on SQLite and on the private PostgreSQL server: the rows each
// filter lists (the same on both engines), pages drawn alone against the continuous run,
// groups and totals as printed, footers and closing bands pushed to a page of their own, a
// run whose rows all fail the situation test, the PDF read back and the HTML export.
// ZORV_GRAVA_GOLDEN=1 writes the stored files.
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

#include "FormataCampos.h"
#include "GBotao.h"
#include "LiteralSQL.h"
#include "RelatoriosFinanceirosTeste.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "TextoPdf.h"
#include "VbDate.h"
#include "frmMsgErros.h"
#include "frmPreview.h"
#include "frmRelcp1.h"
#include "frmRelcp2.h"
#include "frmRelcp3.h"
#include "frmRelcp4.h"
#include "frmRelcr1.h"
#include "frmRelcr2.h"
#include "frmRelcr3.h"
#include "frmRelcr4.h"
#include "frmRelcr5.h"

using namespace zorv;
using namespace zorv::teste;
using F = FinanceirosTeste;

// The listings' fixture and helpers are shared with the receivables' tests.
class RelatoriosFinanceiros : public ListagensFinanceirasTeste {
protected:
    // Another station's connection to the test's database, in this process.
    GDataBase* OutraConexao(GConnection& conexao) {
        GDataBase* outra = GetParam() == Motor::PostgreSQL ? BancoPostgreSQL(conexao, nomeBanco)
                                                           : BancoSQLite(conexao, casa.Dir(), nomeBanco);
        outra->OpenConnection(false);
        return outra;
    }
};

// The rows each filter lists, in the listing's order: both ends of a period, the situation
// test, the paid prefix, the overdue cut-off, the supplier range by case-insensitive names,
// names holding an apostrophe or SQL text.
TEST_P(RelatoriosFinanceiros, LinhasListadasPorFiltro) {
    const QVariant aberto = QStringLiteral("ABERTO"), todos = QStringLiteral("TODOS"),
                   pago = QStringLiteral("PAGO");
    const struct {
        const char* nome;
        Pedido pedido;
        QStringList codigos;
    } casos[] = {
        {"vencimento aberto",
         {"frmRelcp1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, aberto}}},
         Lista({"00000001", "00000015", "00000012", "00000013", "00000006"})},
        {"vencimento todos",
         {"frmRelcp1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}}},
         Lista({"00000001", "00000002", "00000015", "00000016", "00000003", "00000004", "00000012",
                "00000013", "00000010", "00000014", "00000006"})},
        {"vencimento pago",
         {"frmRelcp1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, pago}}},
         Lista({"00000002", "00000016", "00000010", "00000014"})},
        {"fornecedor sem caixa",
         {"frmRelcp2", {{5, F::kAlfa.toLower()}, {6, todos}, {7, F::kDavila}}},
         Lista({"00000009", "00000001", "00000013", "00000016", "00000004", "00000010", "00000002",
                "00000014", "00000006"})},
        {"fornecedor apóstrofo",
         {"frmRelcp2", {{5, F::kDavila}, {6, todos}, {7, F::kDavila}}},
         Lista({"00000002", "00000014", "00000006"})},
        {"fornecedor texto SQL",
         {"frmRelcp2", {{5, F::kSql}, {6, todos}, {7, F::kSql}}},
         Lista({"00000003", "00000012"})},
        {"pagas",
         {"frmRelcp3", {{5, Data(3, 1)}, {6, Data(3, 31)}}},
         Lista({"00000002", "00000016", "00000003"})},
        {"atrasadas", {"frmRelcp4", {}}, Lista({"00000007", "00000001", "00000015", "00000012"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = Prepara(c.pedido);
        const QStringList obtidos = Codigos(*f);
        EXPECT_EQ(obtidos.join(u' ').toStdString(), c.codigos.join(u' ').toStdString());
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// Rows that exist but all fail the situation test print nothing and answer message 92.
TEST_P(RelatoriosFinanceiros, NenhumaLinhaPassaDaMensagem92) {
    auto f = Prepara({"frmRelcp1", {{5, Data(4, 1)}, {6, Data(4, 30)}, {7, QStringLiteral("CANCELADO")}}});
    f->opcFrame0Cp[DestJanela]->click();
    caixas.clear();
    f->botOk_Click();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].endsWith(CarregaResString(92)));
    EXPECT_EQ(f->EstadoExecucao(), RelSemDados);
    EXPECT_EQ(f->vgFP()->vgContaPg, 0);
}

// Each listing printed: its title, its rows and its totals read back from the PDF.
TEST_P(RelatoriosFinanceiros, PdfComTituloLinhasETotais) {
    const QVariant todos = QStringLiteral("TODOS");
    const struct {
        Pedido pedido;
        QStringList textos;
    } casos[] = {
        {{"frmRelcp1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, QStringLiteral("PAGO")}}},
         {QStringLiteral("Contas a Pagar"), QStringLiteral("Período de"),
          QStringLiteral("Total do Vencimento:"), QStringLiteral("250,50"), QStringLiteral("Total Geral:"),
          QStringLiteral("408,50"), F::kDavila, F::kFantasia}},
        {{"frmRelcp2", {{5, F::kDavila}, {6, todos}, {7, F::kDavila}}},
         {QStringLiteral("Contas a Pagar por Fornecedor"), QStringLiteral("Fornecedor:"), F::kDavila,
          QStringLiteral("Total do Vencimento:"), QStringLiteral("323,60"), QStringLiteral("Total Geral:")}},
        {{"frmRelcp3", {{5, Data(3, 1)}, {6, Data(3, 31)}}},
         {QStringLiteral("Contas Pagas"), QStringLiteral("Data da Baixa:"), QStringLiteral("Total do dia:"),
          QStringLiteral("250,50"), QStringLiteral("44,00"), QStringLiteral("150,00"),
          QStringLiteral("444,50"), QStringLiteral("DINHEIRO")}},
        {{"frmRelcp4", {}},
         {QStringLiteral("Contas a Pagar Atrazadas"), QStringLiteral("Cliente"),
          QStringLiteral("Vencimento:"), QStringLiteral("100,01"), QStringLiteral("131,00"), F::kEmpresa}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido.form);
        auto f = Prepara(c.pedido);
        const QString texto = Imprime(*f).join(u'\f');
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
}

// One account through each listing, in "Gráfico" and in "Texto": the elements in drawing order
// against the stored stream (the heading, the group heading, the row, the footer and the
// closing band of each Part), the same on both engines.
TEST_P(RelatoriosFinanceiros, FluxoDeUmaConta) {
    const QString um = QStringLiteral("[Código conta pagar] = '00000002'");
    const Pedido pedidos[] = {
        {"frmRelcp1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, QStringLiteral("TODOS")}}, um},
        {"frmRelcp2", {{5, F::kDavila}, {6, QStringLiteral("PAGO")}, {7, F::kDavila}}, um},
        {"frmRelcp3", {{5, Data(3, 1)}, {6, Data(3, 31)}}, um},
        {"frmRelcp4", {}, QStringLiteral("[Código conta pagar] = '00000012'")},
    };
    ConfereFluxos(pedidos);
}

// Over a run of several pages: each group heading once (no repeat after a break inside a
// group), and every subtotal and the grand total the sums of the printed amounts.
TEST_P(RelatoriosFinanceiros, TotaisSomamAColunaImpressa) {
    PreenchePagaveisEmMassa(*banco, 420);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    const QVariant todos = QStringLiteral("TODOS");
    const struct {
        Pedido pedido;
        const char* rotuloGrupo;
        double xValor, xSubtotal, xTotal;
        double yTotal; // the grand total's offset from its label's line
    } casos[] = {
        {{"frmRelcp1", {{5, Data(5, 1)}, {6, Data(6, 30)}, {7, todos}}},
         "Vencimento:",
         194.51,
         194.72,
         195.19,
         0},
        {{"frmRelcp2",
          {{5, QStringLiteral("FORNECEDOR EM MASSA 1")},
           {6, todos},
           {7, QStringLiteral("FORNECEDOR EM MASSA 5")}}},
         "Fornecedor:",
         194.51,
         194.72,
         195.19,
         0},
        {{"frmRelcp3", {{5, Data(5, 1)}, {6, Data(6, 30)}}}, "Data da Baixa:", 194.6, 194.54, 195.01, 0},
        {{"frmRelcp4", {}}, "Vencimento:", 194.51, 194.72, 195.19, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido.form);
        auto f = Prepara(c.pedido);
        Fluxo fluxo;
        const QStringList paginas = Imprime(*f);
        ASSERT_GE(paginas.size(), 3);
        Dinheiro grupo, geral;
        int subtotais = 0, totais = 0, cabecalhos = 0;
        QStringList chaves;
        const QString rotulo = QString::fromUtf8(c.rotuloGrupo);
        for (size_t i = 0; i < fluxo.elementos.size(); ++i) {
            const ElementoRecebido& e = fluxo.elementos[i];
            const auto perto = [&](double x) { return std::abs(e.x - x) < 0.001; };
            if (e.valor.toString() == rotulo) {
                ++cabecalhos;
                // The key stands beside the label (before it in the supplier listing).
                const ElementoRecebido& chave =
                    fluxo.elementos[rotulo == QLatin1String("Fornecedor:") ? i - 1 : i + 1];
                chaves << LinhaElemento(chave).section(u'|', 0, 0);
            }
            if (e.mascara != QLatin1String("9.999.999,99")) continue;
            const Dinheiro v = Dinheiro::DeDouble(e.valor.toDouble());
            if (perto(c.xValor) && !e.atributos.contains(QLatin1String("W=700"))) {
                grupo += v;
                geral += v;
            } else if (perto(c.xSubtotal) && e.atributos.contains(QLatin1String("W=700"))) {
                EXPECT_EQ(v, grupo) << "subtotal " << subtotais;
                grupo = Dinheiro();
                ++subtotais;
            } else if (perto(c.xTotal)) {
                EXPECT_EQ(v, geral);
                ++totais;
            }
        }
        EXPECT_EQ(totais, 1);
        EXPECT_EQ(subtotais, cabecalhos);
        EXPECT_EQ(QSet<QString>(chaves.begin(), chaves.end()).size(), chaves.size())
            << chaves.join(u' ').toStdString();
        EXPECT_GT(geral, Dinheiro());
    }
}

// Over several pages every page drawn alone equals that page of the continuous run.
TEST_P(RelatoriosFinanceiros, PaginasSozinhasIguaisAoSeguido) {
    PreenchePagaveisEmMassa(*banco, 420);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    const QVariant todos = QStringLiteral("TODOS");
    const Pedido pedidos[] = {
        {"frmRelcp1", {{5, Data(5, 1)}, {6, Data(6, 30)}, {7, todos}}},
        {"frmRelcp2",
         {{5, QStringLiteral("FORNECEDOR EM MASSA 1")},
          {6, todos},
          {7, QStringLiteral("FORNECEDOR EM MASSA 5")}}},
        {"frmRelcp3", {{5, Data(5, 1)}, {6, Data(6, 30)}}},
        {"frmRelcp4", {}},
    };
    for (const Pedido& p : pedidos) {
        SCOPED_TRACE(p.form);
        auto f = Prepara(p);
        int paginas = 0;
        const QList<int> diferentes = SaltosDiferentes(*f, &paginas);
        EXPECT_GE(paginas, 3);
        EXPECT_TRUE(diferentes.isEmpty()) << QStringList([&] {
                                                 QStringList l;
                                                 for (int d : diferentes)
                                                     l << QString::number(d);
                                                 return l;
                                             }())
                                                 .join(u' ')
                                                 .toStdString();
    }
}

// A group of 56 accounts fills the first page: its footer moves alone to the next page, and
// the page before shows "next" enabled. 55 accounts leave the footer on the page and push
// the closing band to a page of its own, which is drawn alone as in the run.
TEST_P(RelatoriosFinanceiros, RodapeEFechamentoQueNaoCabem) {
    for (int i = 0; i < 56; ++i)
        InserePagavel(*banco,
                      {QStringLiteral("2%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("ABERTO"),
                       QStringLiteral("0000001"), F::kAlfa, QDate(2026, 7, 1), 1});
    for (int i = 0; i < 55; ++i)
        InserePagavel(*banco,
                      {QStringLiteral("3%1").arg(i, 7, 10, QLatin1Char('0')), QStringLiteral("ABERTO"),
                       QStringLiteral("0000001"), F::kAlfa, QDate(2026, 8, 1), 2});
    const struct {
        QVariant dia;
        bool rodapeNaSegunda;
    } casos[] = {{Data(7, 1), true}, {Data(8, 1), false}};
    for (const auto& c : casos) {
        auto f = Prepara({"frmRelcp1", {{5, c.dia}, {6, c.dia}, {7, QStringLiteral("ABERTO")}}});
        const QStringList paginas = Imprime(*f);
        ASSERT_EQ(paginas.size(), 2);
        const QString& segunda = paginas[1];
        const qsizetype rodapes = segunda.count(QStringLiteral("Total do Vencimento:"));
        // No group heading nor account on the second page: only what did not fit.
        EXPECT_EQ(segunda.count(QStringLiteral("Vencimento:")), rodapes) << segunda.toStdString();
        EXPECT_FALSE(segunda.contains(QStringLiteral("NF-"))) << segunda.toStdString();
        EXPECT_EQ(rodapes, c.rodapeNaSegunda ? 1 : 0) << segunda.toStdString();
        EXPECT_TRUE(segunda.contains(QStringLiteral("Total Geral:")));
        EXPECT_EQ(paginas[0].contains(QStringLiteral("Total do Vencimento:")), !c.rodapeNaSegunda);
        f->opcFrame0Cp[DestJanela]->click();
        f->SetVgVisivel(true);
        f->botOk_Click();
        EXPECT_TRUE(f->vgFP()->botMais->Enabled());
        f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        const QImage seguida = Pagina(*f);
        f->SetVgVisivel(true);
        f->botOk_Click();
        f->ProssegueExecucao(SaidaRelatorio::Pagina, 2);
        EXPECT_TRUE(Pagina(*f) == seguida);
        EXPECT_FALSE(f->vgFP()->botMais->Enabled());
    }
}

// A second connection holding "Contas a pagar" makes the run wait half a second at most ten
// times, the window refusing to close meanwhile; then the error is shown and no page drawn.
// Released within the waits, the run goes on. (SQLite readers do not wait for a writer.)
TEST_P(RelatoriosFinanceiros, ContasTravadasEsperamComAJanelaAberta) {
    const bool pg = GetParam() == Motor::PostgreSQL;
    GConnection conexao2;
    GDataBase* outra = OutraConexao(conexao2);
    auto f = Prepara({"frmRelcp4", {}});
    f->show();
    f->opcFrame0Cp[DestJanela]->click();
    outra->BeginTrans();
    outra
        ->Execute(
            pg ? QStringLiteral("LOCK TABLE \"Contas a pagar\" IN ACCESS EXCLUSIVE MODE")
               : QStringLiteral(
                     "UPDATE \"Contas a pagar\" SET \"Valor\" = 1 WHERE \"Código conta pagar\" = '00000001'"),
            QVariantList(), true)
        .finish();
    int recusas = 0;
    relogio.aoEsperar = [&](int) {
        if (!f->close()) ++recusas;
    };
    f->botOk_Click();
    EXPECT_EQ(relogio.esperas, pg ? 10 : 0);
    EXPECT_EQ(recusas, relogio.esperas);
    EXPECT_EQ(erros, pg ? QList<long>{3218} : QList<long>{});
    EXPECT_EQ(f->vgFP()->vgContaPg, pg ? 0 : 1);
    relogio.esperas = 0;
    erros.clear();
    f->SetVgVisivel(true);
    relogio.aoEsperar = [&](int vez) {
        EXPECT_FALSE(f->close());
        if (vez == 3) outra->RollBackTrans();
    };
    f->botOk_Click();
    if (!pg) outra->RollBackTrans();
    EXPECT_EQ(relogio.esperas, pg ? 3 : 0);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_EQ(f->vgFP()->vgContaPg, 1);
    relogio.aoEsperar = nullptr;
    EXPECT_TRUE(f->close());
}

// The database refuses the listing: a column of an older structure that the statement names
// (both engines), or the table held by another station past the waits (PostgreSQL; SQLite
// readers do not wait). The error box says so in the program's words; its details, opened with
// their button, keep the engine's own.
TEST_P(RelatoriosFinanceiros, FalhaDoBancoNaCaixaEmPortugues) {
    const bool pg = GetParam() == Motor::PostgreSQL;
    GConnection conexao2;
    GDataBase* outra = OutraConexao(conexao2);
    const QString renomeia = QStringLiteral("ALTER TABLE \"Contas a pagar\" RENAME COLUMN \"%1\" TO \"%2\"");
    const struct {
        const char* nome;
        bool soPg;
        bool segura; // the other station keeps its transaction open while the listing runs
        QString antes, depois;
        long numero;
        int texto;
        QString palavras; // the engine's, in the details
    } casos[] = {
        {"coluna de estrutura antiga", false, false,
         renomeia.arg(QStringLiteral("Data da baixa"), QStringLiteral("Baixa")),
         renomeia.arg(QStringLiteral("Baixa"), QStringLiteral("Data da baixa")), -2147467259, 27005,
         QStringLiteral("Data da baixa")},
        {"tabela presa por outra estação", true, true,
         QStringLiteral("LOCK TABLE \"Contas a pagar\" IN ACCESS EXCLUSIVE MODE"), QString(), 3218, 27000,
         QStringLiteral("lock timeout")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.soPg && !pg) continue;
        auto f = Cria("frmRelcp3");
        f->show();
        Digita(f->Campo(5)->texto, QStringLiteral("01032026"));
        Digita(f->Campo(6)->texto, QStringLiteral("31032026"));
        if (c.segura) outra->BeginTrans();
        outra->Execute(c.antes, QVariantList(), true).finish();
        QString mensagem, detalhes;
        long numero = 0;
        DBox::Instancia().ExibeJanela = [&](frmMsgErros& janela) {
            numero = DBox::Instancia().NumErro();
            mensagem = janela.labMsg->text();
            QTest::mouseClick(janela.botDetalhes, Qt::LeftButton);
            detalhes = janela.txtDetalhes->toPlainText();
            QTest::mouseClick(janela.botOk, Qt::LeftButton);
        };
        QTest::mouseClick(f->botOk, Qt::LeftButton);
        // Nothing may reach this case's locals once it is over.
        DBox::Instancia().ExibeJanela = [](frmMsgErros& janela) { janela.close(); };
        if (c.segura) outra->RollBackTrans();
        if (!c.depois.isEmpty()) outra->Execute(c.depois, QVariantList(), true).finish();
        EXPECT_EQ(numero, c.numero);
        EXPECT_EQ(mensagem, CarregaResString(c.texto));
        EXPECT_TRUE(detalhes.contains(c.palavras, Qt::CaseInsensitive)) << detalhes.toStdString();
        EXPECT_EQ(f->vgFP()->vgContaPg, 0) << "no page drawn";
        f->close();
    }
}

// The HTML export of the paid payables matches the stored file.
TEST_P(RelatoriosFinanceiros, ExportacaoHtml) {
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "one engine writes the stored file";
    auto f = Prepara({"frmRelcp3", {{5, Data(3, 1)}, {6, Data(3, 31)}}});
    const QByteArray html = Exporta(*f, QStringLiteral("Html"), QStringLiteral("pagas.html"));
    ComparaGolden(html, QStringLiteral("frmRelcp3.html"));
}

INSTANTIATE_TEST_SUITE_P(Motores, RelatoriosFinanceiros, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
