// The four period listings on SQLite and on the private PostgreSQL server: their element streams
// for small fixtures (stored, in "Gráfico" and "Texto"), the ends of the period, the user's
// filter and order, the worked cases (a percentage discount, 36 and 37 invoices, merged
// descriptions and an item without a catalogue row, items without a group and the grand total
// on the white "." line), and for a fixture of several pages: every page drawn alone against a
// continuous run, a page beyond the end, printing from the preview, the PDF, a Jpg export and
// the export gauge. ZORV_GRAVA_GOLDEN=1 writes the stored streams.
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "ApoioPeriodo.h"
#include "frmGauge.h"
#include "frmRel00607.h"
#include "frmRel00614.h"
#include "frmRel00622.h"
#include "frmRel00623.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// One of the four listings with the period a case types. The orders' listing starts at
// `inicialOrdens`; the others list February 2026.
struct Listagem {
    // Used for the trace and as the prefix of the stored stream's file name.
    const char* nome;
    // Returns a new window; Abre takes ownership of it.
    std::function<RelatorioPeriodo*()> cria;
    const char* inicial;
    const char* final;
};

// The small fixtures pass "01022026". The multi-page fixture passes "01012026" because its orders
// fall in January to March.
std::vector<Listagem> AsQuatro(const char* inicialOrdens) {
    return {{"frmRel00607", [] { return new frmRel00607; }, inicialOrdens, "31032026"},
            {"frmRel00614", [] { return new frmRel00614; }, "01022026", "28022026"},
            {"frmRel00622", [] { return new frmRel00622; }, "01022026", "28022026"},
            {"frmRel00623", [] { return new frmRel00623; }, "01022026", "28022026"}};
}

// Writing returns without comparing. Otherwise a missing file fails the test, and the texts are
// compared as std::string so a difference prints whole.
void ComparaGolden(const QStringList& obtido, const QString& nome) {
    const QString caminho =
        qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/reports/period/tests/golden/") + nome;
    QFile f(caminho);
    // The lines are joined with '\n' and end with one, which is the form a written file has.
    const QByteArray texto = obtido.join(u'\n').toUtf8() + '\n';
    if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(caminho).path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(texto);
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    EXPECT_EQ(QString::fromUtf8(texto).toStdString(), QString::fromUtf8(f.readAll()).toStdString())
        << nome.toStdString();
}

class Listagens : public Periodo {
protected:
    // The percentage flag is stored as -1 for true and 0 for false, and the plate is "ABC" plus
    // the code's last four characters.
    void Ordem(const QString& codigo, const QString& data, double pecas, double total, double liquido,
               bool perc, double desconto) {
        Sql(QStringLiteral(
                "INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Data entrada\", \"Placa ou chassi\", "
                "\"Km atual\", \"Código do cliente\", \"Nome do cliente\", \"Valor total peças\", "
                "\"Valor total\", \"Valor total liq\", \"Desc por perc\", \"Desconto\") "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, data, QStringLiteral("ABC") + codigo.right(4), 12345, QStringLiteral("77777777"),
             QStringLiteral("CLIENTE ") + codigo, pecas, total, liquido, perc ? -1 : 0, desconto});
    }
    void Nota(const QString& codigo, const QString& data, double produtos, double desconto, double total) {
        Sql(QStringLiteral("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do "
                           "fornecedor\", \"Nº da nota\", "
                           "\"Nome fantasia/nome\", \"Data\", \"Total dos produtos\", \"Total desconto\", "
                           "\"Total da nota\") "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, QStringLiteral("0000007"), QStringLiteral("NF") + codigo.right(4),
             QStringLiteral("DISTRIBUIDORA"), data, produtos, desconto, total});
    }
    // An invalid QVariant is bound as a null group.
    void Peca(const QString& codigo, const QString& descricao, const QVariant& grupo) {
        Sql(QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Grupo\") "
                           "VALUES (?, ?, ?)"),
            {codigo, descricao, grupo});
    }
    void Item(const QString& peca, const QString& descricao, double quantidade, double subtotal,
              const QString& data) {
        // The first item also inserts order 99999999, dated 2025-01-01, to hold every item.
        // Because seq_ is already incremented here, Seq starts at 1.
        if (seq_++ == 0)
            Ordem(QStringLiteral("99999999"), Data(2025, 1, 1), 0, 0, 0, false, 0); // the items' order
        Sql(QStringLiteral(
                "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", \"Descrição\", "
                "\"Quantidade\", \"Subtotal\", \"Data entrada\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("99999999"), seq_, peca, descricao, quantidade, subtotal, data});
    }

    // Orders of February and March 2026, one a day before and one a day after.
    void OrdensPequenas() {
        // The 10 % discount on 150 is the 15 that OrdensPorMesComDescontoPercentual looks for.
        Ordem(QStringLiteral("00000001"), Data(2026, 2, 1), 100, 150, 135, true, 10);
        Ordem(QStringLiteral("00000002"), Data(2026, 2, 15), 40, 100, 95, false, 5);
        Ordem(QStringLiteral("00000003"), Data(2026, 3, 31), 0, 80, 80, false, 0);
        // Dated a day before and a day after the period that frmRel00607 is given, so only 1 to 3
        // should be listed.
        Ordem(QStringLiteral("00000004"), Data(2026, 1, 31), 1, 1, 1, false, 0);
        Ordem(QStringLiteral("00000005"), Data(2026, 4, 1), 1, 1, 1, false, 0);
    }
    void NotasPequenas() {
        // Notes 3 and 4 fall a day before and a day after February, on 31/01 and 01/03.
        Nota(QStringLiteral("00000001"), Data(2026, 2, 1), 100, 10, 90);
        Nota(QStringLiteral("00000002"), Data(2026, 2, 28), 50.5, 0, 50.5);
        Nota(QStringLiteral("00000003"), Data(2026, 1, 31), 1, 0, 1);
        Nota(QStringLiteral("00000004"), Data(2026, 3, 1), 1, 0, 1);
    }
    // Parts 1 and 2 share a catalogue description; part 9 has no catalogue row; part 4 no group.
    void ItensPequenos() {
        Peca(QStringLiteral("00000001"), QStringLiteral("FILTRO DE ÓLEO"), QStringLiteral("FILTROS"));
        Peca(QStringLiteral("00000002"), QStringLiteral("FILTRO DE ÓLEO"), QStringLiteral("FILTROS"));
        Peca(QStringLiteral("00000003"), QStringLiteral("PASTILHA"), QStringLiteral("FREIOS"));
        Peca(QStringLiteral("00000004"), QStringLiteral("LÂMPADA"), QVariant());
        const QString d = Data(2026, 2, 10);
        // Sorted by description, A, B and C are neighbours. A and B merge because parts 1 and 2
        // share "FILTRO DE ÓLEO", giving 3 and 30. C's part 9 has no catalogue row, and ZZ FILTRO
        // sorts away from A.
        Item(QStringLiteral("00000001"), QStringLiteral("FILTRO A"), 1, 10, d);
        Item(QStringLiteral("00000002"), QStringLiteral("FILTRO B"), 2, 20, d);
        Item(QStringLiteral("00000009"), QStringLiteral("FILTRO C"), 1, 5, d);
        Item(QStringLiteral("00000003"), QStringLiteral("PASTILHA X"), 4, 40, Data(2026, 2, 1));
        Item(QStringLiteral("00000004"), QStringLiteral("LÂMPADA H4"), 1, 3, Data(2026, 2, 28));
        Item(QStringLiteral("00000001"), QStringLiteral("ZZ FILTRO"), 1, 10, d);
        // Dated just after and just before February, so neither is listed. In the period,
        // quantities sum to 10 and subtotals to 88.
        Item(QStringLiteral("00000003"), QStringLiteral("FORA DO PERÍODO"), 1, 1, Data(2026, 3, 1));
        Item(QStringLiteral("00000003"), QStringLiteral("FORA ANTES"), 1, 1, Data(2026, 1, 31));
    }

    // The listing's window with its period typed.
    static std::unique_ptr<ReportForm> Abre(const Listagem& c) {
        // Typing the period as a person would goes through the window's own date handling.
        RelatorioPeriodo* f = c.cria();
        Periodo_(*f, QString::fromLatin1(c.inicial), QString::fromLatin1(c.final));
        return std::unique_ptr<ReportForm>(f);
    }

    int seq_ = 0;
};

TEST_P(Listagens, FluxoDeElementosDeCadaListagem) {
    OrdensPequenas();
    NotasPequenas();
    ItensPequenos();
    for (const Listagem& c : AsQuatro("01022026")) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<ReportForm> f = Abre(c);
        // Each listing is stored twice, once as "Gráfico" and once as "Texto".
        for (bool texto : {false, true}) {
            const QStringList fluxo = FluxoImpresso(*f, texto);
            ComparaGolden(fluxo, QString::fromLatin1(c.nome) +
                                     (texto ? QStringLiteral("_texto.txt") : QStringLiteral("_grafico.txt")));
        }
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

TEST_P(Listagens, OrdensPorMesComDescontoPercentual) {
    OrdensPequenas();
    frmRel00607 f;
    Periodo_(f, QStringLiteral("01/02/2026"), QStringLiteral("31/03/2026"));
    const QStringList fluxo = FluxoImpresso(f, false);
    // 10 % of 150,00 parts and services.
    EXPECT_EQ(Com(fluxo, QStringLiteral("15")).size(), 1);
    // The discount value is expected at x 253.03, on the y of order 00000001's code.
    EXPECT_EQ(Com(fluxo, QStringLiteral("15"))[0],
              QStringLiteral("15|253.03|") + Com(fluxo, QStringLiteral("00000001"))[0].section(u'|', 2, 2) +
                  QStringLiteral("|L=16|JD|99.999,99"));
    EXPECT_EQ(Com(fluxo, QStringLiteral("2026/02")).size(), 1);
    EXPECT_EQ(Com(fluxo, QStringLiteral("2026/03")).size(), 1);
    // February and March each close with a subtotal, and the grand total comes once.
    EXPECT_EQ(Com(fluxo, QStringLiteral("Subtotal =>")).size(), 2);
    EXPECT_EQ(Com(fluxo, QStringLiteral("Total Geral =>")).size(), 1);
    // The first and the last day are listed, the days around them are not.
    for (const char* codigo : {"00000001", "00000002", "00000003"})
        EXPECT_EQ(Com(fluxo, QString::fromLatin1(codigo)).size(), 1) << codigo;
    for (const char* codigo : {"00000004", "00000005"})
        EXPECT_TRUE(Com(fluxo, QString::fromLatin1(codigo)).isEmpty()) << codigo;
    const QStringList paginas = Imprime(f);
    ASSERT_EQ(paginas.size(), 1);
    const QString t = paginas[0];
    // 310,00 is 135 + 95 + 80 net, and 20,00 is the discounts 15 + 5.
    for (const char* texto : {"OS realizadas por período", "AUTO CENTER TESTE", "01/02/2026", "31/03/2026",
                              "Subtotal =>", "Total Geral =>", "140,00", "190,00", "310,00", "20,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(texto))) << texto << "\n" << t.toStdString();
}

TEST_P(Listagens, FiltroEOrdemDoUsuarioJuntamSeAosDaListagem) {
    OrdensPequenas();
    NotasPequenas();
    frmRel00607 os;
    Periodo_(os, QStringLiteral("01/02/2026"), QStringLiteral("31/03/2026"));
    os.SetVgUltimoFiltro(QStringLiteral("[Ordem de serviço].[Valor total liq] > 90"));
    os.SetVgUltimaOrdem(QStringLiteral("[Nome do cliente] DESC"));
    QStringList paginas = Imprime(os);
    ASSERT_EQ(paginas.size(), 1);
    // The user's filter is ANDed after the period condition. Only orders 1 (135) and 2 (95) pass
    // "> 90", so CLIENTE 00000003 (80) is absent.
    EXPECT_TRUE(os.vgQueryAtual.contains(QStringLiteral(
        "WHERE (([Ordem de serviço].[Data entrada] >= CONVERT(VARCHAR, "
        "'2026-02-01 00:00:00', 120)) AND [Ordem de serviço].[Data entrada] "
        "<= CONVERT(VARCHAR, '2026-03-31 00:00:00', 120)) And ([Ordem de serviço].[Valor total liq] > 90)")))
        << os.vgQueryAtual.toStdString();
    // The user's order follows the listing's own date order.
    EXPECT_TRUE(os.vgQueryAtual.contains(
        QStringLiteral("[Ordem de serviço].[Data entrada], [Nome do cliente] DESC")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("CLIENTE 00000002")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("CLIENTE 00000003")));

    frmRel00614 notas;
    Periodo_(notas, QStringLiteral("01/01/2026"), QStringLiteral("31/03/2026"));
    notas.SetVgUltimaOrdem(QStringLiteral("[Código da entrada] DESC"));
    paginas = Imprime(notas);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(notas.vgQueryAtual.contains(QStringLiteral("ORDER BY [Código da entrada] DESC")));
    // The period 01/01 to 31/03 includes notes 3 and 4; with the codes descending, 00000004 comes
    // first.
    EXPECT_LT(paginas[0].indexOf(QStringLiteral("00000004")), paginas[0].indexOf(QStringLiteral("00000001")));
    // Only the dates changed: the statement is built again and the listing follows.
    Periodo_(notas, QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"));
    paginas = Imprime(notas);
    ASSERT_EQ(paginas.size(), 1);
    // Note 4, dated 01/03, falls outside the narrowed period.
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("00000004")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("00000002")));
}

TEST_P(Listagens, TrintaESeisNotasCabemTrintaESeteEmpurramOFecho) {
    for (int n : {36, 37}) {
        SCOPED_TRACE(n);
        Sql(QStringLiteral("DELETE FROM \"Nota de entrada\""));
        for (int i = 1; i <= n; ++i)
            Nota(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), Data(2026, 2, 10), 10, 1, 9);
        frmRel00614 f;
        Periodo_(f, QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"));
        const QStringList paginas = Imprime(f);
        // 36 notes leave room for the closing on page 1; the 37th pushes the closing onto page 2.
        ASSERT_EQ(paginas.size(), n == 36 ? 1 : 2);
        EXPECT_TRUE(paginas.last().contains(QStringLiteral("Quantidade de registros:")));
        EXPECT_TRUE(paginas.last().contains(QString::number(n))) << paginas.last().toStdString();
        if (n == 37) {
            EXPECT_FALSE(paginas[1].contains(QStringLiteral("00000037"))) << "a página 2 só tem o fecho";
            Destino(f, DestJanela);
            f.botOk_Click();
            EXPECT_TRUE(f.PaginaIniciavel(2));
            // Page 2 drawn alone must rebuild the count and the sum from what the page's start
            // carries: 37 notes × 9 give 333.
            const QStringList fluxo = Fluxo([&] { f.ProssegueExecucao(SaidaRelatorio::Pagina, 2); });
            EXPECT_EQ(Com(fluxo, QStringLiteral("37")).filter(QStringLiteral("|43.38|")).size(), 1)
                << "a contagem vem da entrada da página";
            EXPECT_EQ(Com(fluxo, QStringLiteral("333")).size(), 1) << "a soma das notas também";
        }
    }
}

TEST_P(Listagens, MovimentoJuntaDescricoesDoCadastroVizinhas) {
    ItensPequenos();
    frmRel00622 f;
    Periodo_(f, QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"));
    const QStringList fluxo = FluxoImpresso(f, false);
    // Items A and B: one line with A's code and own description and the sums of both.
    EXPECT_EQ(Com(fluxo, QStringLiteral("FILTRO A")).size(), 1);
    EXPECT_TRUE(Com(fluxo, QStringLiteral("FILTRO B")).isEmpty());
    const double yA = Y(fluxo, QStringLiteral("FILTRO A"));
    // One line at A's y carries 3 = 1 + 2 and 30 = 10 + 20.
    EXPECT_EQ(Com(fluxo, QStringLiteral("3")).filter(QStringLiteral("|162.26|")),
              QStringList{QStringLiteral("3|162.26|%1|L=12|JD|99.999").arg(NumeroLinguagem(yA))});
    EXPECT_EQ(Com(fluxo, QStringLiteral("30")),
              QStringList{QStringLiteral("30|187.89|%1|L=17|JD|9.999.999,99").arg(NumeroLinguagem(yA))});
    // The item without a catalogue row and the far item of part 1 stand alone.
    EXPECT_EQ(Com(fluxo, QStringLiteral("FILTRO C")).size(), 1);
    EXPECT_EQ(Com(fluxo, QStringLiteral("ZZ FILTRO")).size(), 1);
    EXPECT_GT(Y(fluxo, QStringLiteral("FILTRO C")), yA);
    EXPECT_GT(Y(fluxo, QStringLiteral("ZZ FILTRO")), Y(fluxo, QStringLiteral("PASTILHA X")));
    EXPECT_TRUE(Com(fluxo, QStringLiteral("FORA DO PERÍODO")).isEmpty());
    EXPECT_TRUE(Com(fluxo, QStringLiteral("FORA ANTES")).isEmpty());
    EXPECT_EQ(Com(fluxo, QStringLiteral("TOTAL")).size(), 1);
    // The two 10s are the total quantity and ZZ FILTRO's own subtotal.
    EXPECT_EQ(Com(fluxo, QStringLiteral("10")).size(), 2) << "as quantidades somam 10, e ZZ FILTRO vale 10";
    EXPECT_EQ(Com(fluxo, QStringLiteral("88")).size(), 1) << "os subtotais somam 88";
}

TEST_P(Listagens, MovimentoPorGrupoComTotalGeralNaLinhaDoPontoBranco) {
    ItensPequenos();
    frmRel00623 f;
    Periodo_(f, QStringLiteral("01/02/2026"), QStringLiteral("28/02/2026"));
    const QStringList fluxo = FluxoImpresso(f, false);
    // Part 4's null group makes a third group.
    EXPECT_EQ(Com(fluxo, QStringLiteral("Grupo:")).size(), 3) << "FILTROS, FREIOS e o grupo vazio";
    EXPECT_TRUE(Com(fluxo, QStringLiteral("FILTRO C")).isEmpty()) << "sem linha no cadastro, fora da junção";
    EXPECT_EQ(Com(fluxo, QStringLiteral("TOTAL DO GRUPO")).size(), 3);
    const QStringList pontos = Com(fluxo, QStringLiteral("."));
    ASSERT_EQ(pontos.size(), 3);
    EXPECT_TRUE(pontos[0].endsWith(QStringLiteral("|C=&HFFFFFF&|L=12|")));
    // The grand total shares the y of the last footer's white ".".
    EXPECT_NEAR(Y(fluxo, QStringLiteral("TOTAL GERAL")), pontos.last().section(u'|', 2, 2).toDouble(), 1e-9);
    // The inner join drops FILTRO C, so 88 − 5 = 83.
    EXPECT_EQ(Com(fluxo, QStringLiteral("83")).size(), 1) << "o total geral dos subtotais";

    // The join in the FROM lists the same rows as the condition-only join.
    const QString condicao = QStringLiteral(
        "SELECT [Itens da os].[Código da peça], [Itens da os].Descrição, [Peças ou serviços].Grupo, "
        "[Itens da os].Quantidade, [Itens da os].Subtotal, [Itens da os].[Data entrada] FROM [Itens da os], "
        "[Peças ou serviços] WHERE (([Itens da os].[Código da peça] = [Peças ou serviços].[Código da peça])) "
        "AND ((CONVERT(VARCHAR, [Itens da os].[Data entrada], 120) >= CONVERT(VARCHAR,'2026-02-01 00:00:00', "
        "120)) AND (CONVERT(VARCHAR, [Itens da os].[Data entrada], 120) <= CONVERT(VARCHAR,'2026-02-28 "
        "00:00:00', 120))) ORDER BY [Peças ou serviços].Grupo, [Itens da os].Descrição");
    // Compares the Descrição values in row order, so the two statements must agree on the rows and
    // their order.
    auto linhas = [&](const QString& sql) {
        auto rs = banco->OpenRecordSet(sql);
        return Percorre(*rs, QStringLiteral("Descrição"));
    };
    EXPECT_EQ(linhas(f.vgQueryAtual), linhas(condicao));
}

TEST_P(Listagens, VariasPaginasSozinhasIguaisAContinua) {
    // Months 1 + i % 3 spread the orders over January to March, which is why this fixture uses
    // "01012026".
    for (int i = 1; i <= 150; ++i)
        Ordem(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), Data(2026, 1 + i % 3, 1 + i % 28), i,
              2 * i, 2 * i, i % 4 == 0, i % 7);
    for (int i = 1; i <= 100; ++i)
        Nota(QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')), Data(2026, 2, 1 + i % 28), i, 1, i - 1);
    const char* grupos[] = {"FILTROS", "FREIOS", "MOTOR", "SUSPENSÃO"};
    // Parts 2k and 2k+1 share "PEÇA k" but fall in different groups, since the group is p % 4.
    for (int p = 1; p <= 40; ++p)
        Peca(QStringLiteral("%1").arg(p, 8, 10, QLatin1Char('0')), QStringLiteral("PEÇA %1").arg(p / 2),
             QString::fromUtf8(grupos[p % 4]));
    // The three-digit padding keeps the text order of "ITEM nnn" numeric. Each description covers
    // up to three neighbouring items of different parts.
    for (int i = 1; i <= 300; ++i)
        Item(QStringLiteral("%1").arg(1 + i % 40, 8, 10, QLatin1Char('0')),
             QStringLiteral("ITEM %1").arg(i / 3, 3, 10, QLatin1Char('0')), i % 5 + 1, i * 1.5,
             Data(2026, 2, 1 + i % 28));
    for (const Listagem& c : AsQuatro("01012026")) {
        SCOPED_TRACE(c.nome);
        const std::unique_ptr<ReportForm> f = Abre(c);
        int n = 0;
        EXPECT_EQ(PaginasSozinhasDiferentes(*f, &n), QList<int>{});
        EXPECT_GE(n, 3);
        // A page beyond the end keeps the preview where it was.
        f->ProssegueExecucao(SaidaRelatorio::Pagina, 2);
        caixas.clear();
        // The message's text comes after the "48 " prefix the box gets, and the preview stays on
        // page 2.
        f->ProssegueExecucao(SaidaRelatorio::Pagina, n + 1);
        EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + ReportForm::TextoPaginaNaoEncontrada()});
        EXPECT_EQ(f->vgFP()->vgContaPg, 2);
        // Printing every page from the preview leaves it on its page.
        QFile::remove(pdf);
        f->vgFP()->botImprime_Click();
        const QStringList paginas = PaginasDoPdf(pdf);
        EXPECT_EQ(paginas.size(), n);
        EXPECT_EQ(f->vgFP()->vgContaPg, 2);
        ASSERT_FALSE(paginas.isEmpty());
        EXPECT_TRUE(paginas[0].contains(f->windowTitle())) << paginas[0].toStdString();
        // A Jpg export: one picture a page; the gauge ends full.
        const QString pasta = casa.Dir() + QString::fromLatin1(c.nome);
        QDir().mkpath(pasta);
        int maximo = 0;
        // Samples the gauge on every element to find its highest value during the export.
        MotorRelatorio().DefineObservador([&](const ElementoRecebido&) {
            if (f->vgFG) maximo = std::max(maximo, f->vgFG->pgb1->value());
        });
        f->ProssegueExecucao(SaidaRelatorio::Pagina, PgTodas, kExportaJpg,
                             pasta + QStringLiteral("/lista.jpg"));
        MotorRelatorio().DefineObservador(nullptr);
        EXPECT_EQ(QDir(pasta).entryList({QStringLiteral("*.jpg")}).size(), n);
        EXPECT_EQ(maximo, 100);
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// Unlike the window tests, these run on both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, Listagens, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
