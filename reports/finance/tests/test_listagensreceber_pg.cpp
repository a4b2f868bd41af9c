// The five receivables listings on SQLite and on the private PostgreSQL server: the rows each
// filter lists (the same on both engines), the element stream of one receivable, pages drawn
// alone against the continuous run, totals against the printed columns, the late interest on
// a pinned today, the settlements under their receivable, the complete sheet's closing band
// kept on the page, the PDF read back and the HTML export.
// ZORV_GRAVA_GOLDEN=1 writes the stored files.
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

#include "Recursos.h"
#include "RelatoriosFinanceirosTeste.h"

using namespace zorv;
using namespace zorv::teste;
using R = ReceberTeste;

namespace {

// Where a listing prints its receivable's code (its first column, or the sheet's field).
double XCodigo(const QString& form) {
    if (form == QLatin1String("frmRelcr3")) return 1.14;
    if (form == QLatin1String("frmRelcr4")) return 37.74;
    if (form == QLatin1String("frmRelcr5")) return 4.23;
    return 1.94;
}

bool Perto(double a, double b) {
    return std::abs(a - b) < 0.001;
}

// The stream cut into pages at each heading's page number (what comes before the first is
// heading only).
std::vector<std::vector<ElementoRecebido>> PorPagina(const std::vector<ElementoRecebido>& elementos) {
    std::vector<std::vector<ElementoRecebido>> paginas;
    for (const ElementoRecebido& e : elementos) {
        if (e.mascara == QLatin1String("9999")) paginas.emplace_back();
        if (!paginas.empty()) paginas.back().push_back(e);
    }
    return paginas;
}

class ListagensReceber : public ListagensFinanceirasTeste {
protected:
    void SetUp() override {
        ListagensFinanceirasTeste::SetUp();
        if (IsSkipped()) return;
        PreencheReceber(*banco);
    }

    // The receivables' codes a printed run lists, in order (a code repeated on the next row,
    // as the receipts of one receivable, once).
    QStringList Contas(RelatorioFinanceiro& f) {
        Fluxo fluxo;
        Imprime(f);
        const double x = XCodigo(f.objectName());
        static const QRegularExpression kCodigo(QStringLiteral("^\\d{8}$"));
        QStringList r;
        for (const ElementoRecebido& e : fluxo.elementos)
            if (Perto(e.x, x) && kCodigo.match(e.valor.toString()).hasMatch() &&
                (r.isEmpty() || r.last() != e.valor.toString()))
                r << e.valor.toString();
        return r;
    }
};

} // namespace

// The rows each filter lists, in the listing's order: both ends of a period, "TODOS" (every
// receivable that has a situation), the customer range by whole, case-insensitive names (two
// customers of one name, a name that goes on after the final one), names and situations
// holding an apostrophe or SQL text; nothing listed answers message 92.
TEST_P(ListagensReceber, LinhasListadasPorFiltro) {
    InsereReceber(*banco, QStringLiteral("00000012"), QStringLiteral("CONT'ESTA"), QStringLiteral("00000002"),
                  R::kMaria, QDate(2026, 4, 15), 12, 12);
    InsereReceber(*banco, QStringLiteral("00000013"), QStringLiteral("' OR 1=1--"),
                  QStringLiteral("00000003"), R::kSql, QDate(2026, 4, 16), 13, 13);
    const QVariant todos = QStringLiteral("TODOS"), aberto = QStringLiteral("ABERTO"),
                   aspa = QStringLiteral("CONT'ESTA"), sql = QStringLiteral("' OR 1=1--"),
                   sqlFora = QStringLiteral("X' OR '1'='1");
    // The customer fields keep only names of customers: the first and the last of the fixture.
    const QVariant a = R::kJoao, z = R::kZelia;
    const struct {
        const char* nome;
        Pedido pedido;
        QStringList contas;
    } casos[] = {
        {"vencimento todos, as duas pontas",
         {"frmRelcr1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}}},
         Lista({"00000001", "00000004", "00000002", "00000008", "00000003", "00000010", "00000007"})},
        {"vencimento aberto",
         {"frmRelcr1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, aberto}}},
         Lista({"00000001", "00000004", "00000008", "00000010", "00000007"})},
        {"vencimento situação com apóstrofo",
         {"frmRelcr1", {{5, Data(4, 1)}, {6, Data(4, 30)}, {7, aspa}}},
         Lista({"00000012"})},
        {"vencimento situação texto SQL",
         {"frmRelcr1", {{5, Data(4, 1)}, {6, Data(4, 30)}, {7, sql}}},
         Lista({"00000013"})},
        {"vencimento situação que não existe",
         {"frmRelcr1", {{5, Data(3, 1)}, {6, Data(4, 30)}, {7, sqlFora}}},
         {}},
        {"emissão, as duas pontas",
         {"frmRelcr2",
          {{5, QVariant::fromValue(VbDate::DeData(QDate(2026, 1, 31)))}, {6, Data(2, 1)}, {7, todos}}},
         Lista({"00000005", "00000001"})},
        {"cliente sem caixa, nome inteiro, um grupo",
         {"frmRelcr3", {{6, todos}, {5, QStringLiteral("joão da silva")}, {7, R::kJoao}}},
         Lista({"00000009", "00000001", "00000004"})},
        {"cliente que começa como outro",
         {"frmRelcr3", {{6, todos}, {5, R::kJoaoSauro}, {7, R::kJoaoSauro.toLower()}}},
         Lista({"00000005"})},
        {"cliente com apóstrofo",
         {"frmRelcr3", {{6, todos}, {5, R::kMaria}, {7, R::kMaria}}},
         Lista({"00000002", "00000008", "00000010", "00000012"})},
        {"cliente texto SQL",
         {"frmRelcr3", {{6, todos}, {5, R::kSql}, {7, R::kSql}}},
         Lista({"00000003", "00000013"})},
        {"cliente situação com apóstrofo", {"frmRelcr3", {{6, aspa}, {5, a}, {7, z}}}, Lista({"00000012"})},
        {"cliente situação texto SQL", {"frmRelcr3", {{6, sql}, {5, a}, {7, z}}}, Lista({"00000013"})},
        {"cliente situação que não existe", {"frmRelcr3", {{6, sqlFora}, {5, a}, {7, z}}}, {}},
        {"cliente início depois do fim", {"frmRelcr3", {{6, todos}, {5, R::kMaria}, {7, R::kJoao}}}, {}},
        {"folha todos",
         {"frmRelcr4", {{5, todos}}},
         Lista({"00000009", "00000011", "00000005", "00000001", "00000004", "00000002", "00000008",
                "00000003", "00000010", "00000007", "00000012", "00000013"})},
        {"folha execução", {"frmRelcr4", {{5, QStringLiteral("EXECUÇÃO")}}}, Lista({"00000009"})},
        {"folha recebido parcial", {"frmRelcr4", {{5, QStringLiteral("RECEBIDO PARC")}}}, {}},
        {"folha situação com apóstrofo", {"frmRelcr4", {{5, aspa}}}, Lista({"00000012"})},
        {"folha situação texto SQL", {"frmRelcr4", {{5, sql}}}, Lista({"00000013"})},
        {"folha situação que não existe", {"frmRelcr4", {{5, sqlFora}}}, {}},
        {"recebidas, as duas pontas",
         {"frmRelcr5", {{5, Data(2, 20)}, {6, Data(3, 8)}}},
         Lista({"00000008", "00000002"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = Prepara(c.pedido);
        EXPECT_EQ(Contas(*f).join(u' ').toStdString(), c.contas.join(u' ').toStdString());
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        if (c.contas.isEmpty()) {
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].endsWith(CarregaResString(92)));
        }
    }
}

// Receivables due on one day, and receipts of one day, entered against their codes' order,
// are listed in the order of their key, as the payables listings end theirs: a page drawn
// alone then lists the rows the whole run lists there, whatever order the engine gives ties.
TEST_P(ListagensReceber, EmpatesNaOrdemDaChave) {
    for (const char* codigo : {"00000023", "00000022", "00000021"}) {
        InsereReceber(*banco, QString::fromLatin1(codigo), QStringLiteral("ABERTO"),
                      QStringLiteral("00000006"), R::kZelia, QDate(2026, 4, 20), 10, 10);
        InsereBaixaReceber(*banco, QString::fromLatin1(codigo), 1, QDate(2026, 4, 25),
                           QStringLiteral("DINHEIRO"), 1);
    }
    const struct {
        const char* nome;
        Pedido pedido;
        QStringList contas;
    } casos[] = {
        {"folha",
         {"frmRelcr4", {{5, QStringLiteral("ABERTO")}}},
         Lista({"00000005", "00000001", "00000004", "00000008", "00000010", "00000007", "00000021",
                "00000022", "00000023"})},
        {"recebidas",
         {"frmRelcr5", {{5, Data(4, 25)}, {6, Data(4, 25)}}},
         Lista({"00000021", "00000022", "00000023"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = Prepara(c.pedido);
        EXPECT_EQ(Contas(*f).join(u' ').toStdString(), c.contas.join(u' ').toStdString());
    }
}

// Two customers of one name form one group.
TEST_P(ListagensReceber, ClientesDeUmNomeNumGrupo) {
    auto f = Prepara({"frmRelcr3", {{6, QStringLiteral("TODOS")}, {5, R::kJoao}, {7, R::kJoao}}});
    Fluxo fluxo;
    Imprime(*f);
    QStringList grupos;
    for (size_t i = 0; i + 1 < fluxo.elementos.size(); ++i)
        if (fluxo.elementos[i].valor.toString() == QLatin1String("Cliente:"))
            grupos << fluxo.elementos[i + 1].valor.toString();
    EXPECT_EQ(grupos, QStringList{R::kJoao});
}

// One receivable through each listing, in "Gráfico" and in "Texto": the elements in drawing
// order against the stored stream, the same on both engines.
TEST_P(ListagensReceber, FluxoDeUmaConta) {
    const QString oito = QStringLiteral("[Código conta receber] = '00000008'");
    const QVariant todos = QStringLiteral("TODOS");
    const Pedido pedidos[] = {
        {"frmRelcr1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}}, oito},
        {"frmRelcr2", {{5, Data(2, 1)}, {6, Data(2, 28)}, {7, todos}}, oito},
        {"frmRelcr3", {{6, todos}, {5, R::kMaria}, {7, R::kMaria}}, oito},
        {"frmRelcr4", {{5, todos}}, oito},
        {"frmRelcr5", {{5, Data(3, 1)}, {6, Data(3, 31)}}, oito},
    };
    ConfereFluxos(pedidos);
}

// The bulk requests: every listing over several pages.
struct PedidoMassa {
    Pedido pedido;
    const char* rotuloGrupo;  // the group heading's label (none: no groups)
    const char* rotuloRodape; // the group footer's label
    const char* rotuloTotal;  // the closing band's label
    double fundo;             // the body's bottom
    // The printed columns and where their subtotal and grand total stand (subtotal 0: none).
    struct Coluna {
        double linha, subtotal, total;
    };
    std::vector<Coluna> colunas;
};

std::vector<PedidoMassa> PedidosMassa() {
    const QVariant todos = QStringLiteral("TODOS");
    const QVariant ini = Data(5, 1), fim = Data(12, 31);
    return {
        {{"frmRelcr1", {{5, ini}, {6, fim}, {7, todos}}},
         "Vencimento:",
         "Total do Vencimento:",
         "Total Geral:",
         286,
         {{174.49, 174.79, 175.26}, {195.82, 195.76, 196.23}}},
        {{"frmRelcr2", {{5, Data(4, 1)}, {6, fim}, {7, todos}}},
         "Emissão:",
         "Subtotal:",
         "Total Geral:",
         286,
         {{174.49, 174.79, 175.26}, {195.82, 195.76, 196.23}}},
        {{"frmRelcr3",
          {{6, todos}, {5, QStringLiteral("CLIENTE EM MASSA 1")}, {7, QStringLiteral("cliente em massa 5")}}},
         "Cliente:",
         "Subtotal:",
         "Total Geral:",
         286,
         {{163.53, 163.53, 163.88}, {181.58, 181.58, 181.58}, {194.59, 194.59, 194.65}}},
        {{"frmRelcr4", {{5, todos}}},
         nullptr,
         nullptr,
         "Total Aberto:",
         286,
         {{191.6, 0, 52.55}, {191.42, 0, 93.82}, {192.19, 0, 140.38}}},
        {{"frmRelcr5", {{5, ini}, {6, fim}}},
         nullptr,
         nullptr,
         "TOTAL =>",
         280,
         {{156.5, 0, 156.97}, {100.42, 0, 100.89}, {127.93, 0, 128.29}}},
    };
}

constexpr int kMassa = 200;

// Over several pages: each group heading once (none repeated after a break inside a group),
// nothing below the body's bottom (footers and closing bands that do not fit go to the next
// page), and every subtotal and grand total the sum of its printed column.
TEST_P(ListagensReceber, TotaisSomamAColunaImpressa) {
    PreencheReceberEmMassa(*banco, kMassa);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    for (const PedidoMassa& c : PedidosMassa()) {
        SCOPED_TRACE(c.pedido.form);
        auto f = Prepara(c.pedido);
        Fluxo fluxo;
        const QStringList paginas = Imprime(*f);
        ASSERT_GE(paginas.size(), 3);
        const size_t n = c.colunas.size();
        std::vector<Dinheiro> grupo(n), geral(n);
        std::vector<int> subtotais(n), totais(n);
        int cabecalhos = 0;
        QStringList chaves;
        double yRodape = -1;
        bool fechamento = false;
        const QString grupoRotulo = c.rotuloGrupo ? QString::fromUtf8(c.rotuloGrupo) : QString();
        for (size_t i = 0; i < fluxo.elementos.size(); ++i) {
            const ElementoRecebido& e = fluxo.elementos[i];
            const QString v = e.valor.toString();
            EXPECT_LT(e.y, c.fundo) << LinhaElemento(e).toStdString();
            if (!grupoRotulo.isEmpty() && v == grupoRotulo) {
                ++cabecalhos;
                chaves << LinhaElemento(fluxo.elementos[i + 1]).section(u'|', 0, 0);
                yRodape = -1;
            }
            if (c.rotuloRodape && v == QString::fromUtf8(c.rotuloRodape)) yRodape = e.y;
            if (v == QString::fromUtf8(c.rotuloTotal)) fechamento = true;
            if (!e.mascara.contains(u',')) continue;
            const Dinheiro d = Dinheiro::DeDouble(e.valor.toDouble());
            for (size_t k = 0; k < n; ++k) {
                const PedidoMassa::Coluna& col = c.colunas[k];
                if (fechamento) {
                    if (!Perto(e.x, col.total)) continue;
                    EXPECT_EQ(d, geral[k]) << "total " << k;
                    ++totais[k];
                } else if (col.subtotal > 0 && yRodape >= 0 && Perto(e.y, yRodape) &&
                           Perto(e.x, col.subtotal)) {
                    EXPECT_EQ(d, grupo[k]) << "subtotal " << subtotais[k] << " da coluna " << k;
                    grupo[k] = Dinheiro();
                    ++subtotais[k];
                } else if (Perto(e.x, col.linha)) {
                    grupo[k] += d;
                    geral[k] += d;
                }
            }
        }
        for (size_t k = 0; k < n; ++k) {
            EXPECT_EQ(totais[k], 1) << k;
            if (c.colunas[k].subtotal > 0) EXPECT_EQ(subtotais[k], cabecalhos) << k;
        }
        EXPECT_GT(geral[0], Dinheiro());
        EXPECT_EQ(QSet<QString>(chaves.begin(), chaves.end()).size(), chaves.size())
            << chaves.join(u' ').toStdString();
    }
}

// Over several pages, in "Gráfico" and in "Texto": the elements around every page break
// (the end of a page, the next page's heading and what follows it) against the stored
// stream: a group going on without its heading again, a settlements sub-band repeating its
// header, footers and closing bands moved whole, the same on both engines (the user's order
// on the codes settles the rows the listing's own order leaves tied).
TEST_P(ListagensReceber, FluxoNasQuebrasDePagina) {
    PreencheReceberEmMassa(*banco, 60);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    for (const PedidoMassa& c : PedidosMassa()) {
        for (int tipo : {0, 1}) {
            SCOPED_TRACE(std::string(c.pedido.form) + (tipo ? " texto" : " grafico"));
            Pedido pedido = c.pedido;
            pedido.ordem = QStringLiteral("[Código conta receber]");
            auto f = Prepara(pedido);
            f->opcFrame0Cp[DestJanela]->click();
            f->opcFrame3Cp[tipo]->click();
            Fluxo fluxo;
            f->SetVgVisivel(true);
            f->botOk_Click();
            while (f->vgFP()->botMais->Enabled())
                f->ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
            ASSERT_GE(f->vgFP()->vgContaPg, 2);
            QStringList trechos;
            for (qsizetype i = 1; i < fluxo.linhas.size(); ++i) {
                if (fluxo.elementos[size_t(i)].mascara != QLatin1String("9999")) continue;
                trechos << fluxo.linhas.mid(std::max<qsizetype>(0, i - 20), 36).join(u'\n');
            }
            trechos.removeFirst();
            ComparaGolden(
                trechos.join(QStringLiteral("\n----\n")) + u'\n',
                QString::fromLatin1(c.pedido.form) +
                    (tipo ? QStringLiteral("_quebras_texto.txt") : QStringLiteral("_quebras_grafico.txt")));
        }
    }
}

// Over several pages every page drawn alone (by number, next, previous, last, a descending
// page list) equals that page of the continuous run, carried totals included; in the complete
// sheet pages that start inside a settlements sub-band are reached by searching.
TEST_P(ListagensReceber, PaginasSozinhasIguaisAoSeguido) {
    PreencheReceberEmMassa(*banco, kMassa);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    for (const PedidoMassa& c : PedidosMassa()) {
        SCOPED_TRACE(c.pedido.form);
        auto f = Prepara(c.pedido);
        int paginas = 0;
        const QList<int> diferentes = SaltosDiferentes(*f, &paginas);
        EXPECT_GE(paginas, 3);
        QStringList l;
        for (int d : diferentes)
            l << QString::number(d);
        EXPECT_TRUE(diferentes.isEmpty()) << l.join(u' ').toStdString();
    }
}

// The settlements stand under their receivable in "Lançamento" order (entered in reverse),
// a receivable without settlements has no sub-band, and their amounts enter no total.
TEST_P(ListagensReceber, BaixasSobSuaConta) {
    auto f = Prepara({"frmRelcr4", {{5, QStringLiteral("TODOS")}}});
    Fluxo fluxo;
    Imprime(*f);
    QStringList folhas;
    for (const ElementoRecebido& e : fluxo.elementos) {
        const QString v = e.valor.toString();
        if (Perto(e.x, 37.74) && e.atributos == QLatin1String("L=16"))
            folhas << v;
        else if (v == QLatin1String("Dados das baixas"))
            folhas.last() += QStringLiteral(" baixas:");
        else if (Perto(e.x, 37.03) && e.mascara.startsWith(QLatin1String("99/99")))
            folhas.last() += u' ' + LinhaElemento(e).section(u'|', 0, 0);
    }
    EXPECT_EQ(folhas, (QStringList{QStringLiteral("00000009"), QStringLiteral("00000011 baixas: 15/02/2026"),
                                   QStringLiteral("00000005"), QStringLiteral("00000001"),
                                   QStringLiteral("00000004 baixas: 10/03/2026"),
                                   QStringLiteral("00000002 baixas: 08/03/2026"),
                                   QStringLiteral("00000008 baixas: 20/02/2026 01/03/2026"),
                                   QStringLiteral("00000003"), QStringLiteral("00000010"),
                                   QStringLiteral("00000007")}));
}

// A sub-band that crosses a page repeats "Dados das baixas" and its headings under the page
// heading before its next settlement; no settlement stands on a page without its header.
TEST_P(ListagensReceber, SubBandaQueCruzaAPaginaRepeteOCabecalho) {
    PreencheReceberEmMassa(*banco, 60);
    hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    auto f = Prepara({"frmRelcr4", {{5, QStringLiteral("TODOS")}}});
    Fluxo fluxo;
    Imprime(*f);
    int continuadas = 0;
    for (const auto& pagina : PorPagina(fluxo.elementos)) {
        bool bloco = false, cabecalho = false, primeiro = true;
        for (const ElementoRecebido& e : pagina) {
            const QString v = e.valor.toString();
            if (v == QStringLiteral("Cód. conta receber:")) bloco = true;
            if (v == QLatin1String("Dt. da baixa") && !bloco) {
                cabecalho = true;
                // Right under the page heading, as the page's first body element.
                if (primeiro) ++continuadas;
            }
            const bool baixa = Perto(e.x, 37.03) && e.mascara.startsWith(QLatin1String("99/99"));
            if (baixa && !bloco) EXPECT_TRUE(cabecalho) << LinhaElemento(e).toStdString();
            if (e.y > 13 && !e.atributos.startsWith(QLatin1String("LIN"))) primeiro = false;
        }
    }
    EXPECT_GE(continuadas, 1);
}

// With a pinned today the interest column of the customers' listing and the sheet's "Juros:"
// show the rule's values and add up into their totals: percentage mode with 5 days of grace
// (5 days give 0, 6 are charged for 6), fixed mode with 10 (1 to 29 days give 10, 30 to 59
// give 20), a receivable settled in part after its due date counts from the settlement, one
// with nothing owed gives 0, and an empty rate leaves the cell empty and adds 0.
TEST_P(ListagensReceber, JurosDaRegraNaListagem) {
    const QDate h = FinanceirosTeste::kHoje;
    const QString nome = QStringLiteral("CLIENTE DOS JUROS");
    InsereClienteTeste(*banco, QStringLiteral("00000900"), nome);
    const struct Caso {
        const char* codigo;
        int diasAtraso; // due date this many days before today
        int diasBaixa;  // last settlement this many days before today (0: none)
        double divida;
    } contas[] = {{"30000001", 5, 0, 100},  {"30000002", 6, 0, 100},  {"30000003", -3, 0, 100},
                  {"30000004", 20, 6, 50},  {"30000005", 40, 0, 0},   {"30000006", 1, 0, 100},
                  {"30000007", 29, 0, 100}, {"30000008", 30, 0, 100}, {"30000009", 59, 0, 100}};
    for (const Caso& c : contas)
        InsereReceber(*banco, QString::fromLatin1(c.codigo), QStringLiteral("ABERTO"),
                      QStringLiteral("00000900"), nome, h.addDays(-c.diasAtraso), 100, c.divida,
                      c.diasBaixa ? h.addDays(-c.diasBaixa) : QDate());
    const struct {
        const char* nome;
        int modo;
        QVariant taxa;
        int carencia;
        QStringList juros; // per receivable above, as printed ("" an empty cell)
    } casos[] = {
        {"percentual",
         0,
         3,
         5,
         {QStringLiteral("0.00"), QStringLiteral("0.60"), QStringLiteral("0.00"), QStringLiteral("0.30"),
          QStringLiteral("0.00"), QStringLiteral("0.00"), QStringLiteral("2.90"), QStringLiteral("3.00"),
          QStringLiteral("5.90")}},
        {"valor fixo",
         1,
         10,
         0,
         {QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("0.00"), QStringLiteral("10.00"),
          QStringLiteral("0.00"), QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("20.00"),
          QStringLiteral("20.00")}},
        {"sem taxa", 0, QVariant(), 5, QStringList(9, QString())},
    };
    const QString filtro = QStringLiteral("[Código conta receber] >= '30000000'");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DefineJurosTeste(*banco, c.modo, c.taxa, c.carencia);
        Dinheiro soma;
        for (const QString& j : c.juros)
            soma += Dinheiro::DeDouble(j.toDouble());
        const struct {
            Pedido pedido;
            double xJuros, dyJuros, xTotal; // dyJuros: the interest's line below the code's
        } listagens[] = {
            {{"frmRelcr3", {{6, QStringLiteral("ABERTO")}, {5, nome}, {7, nome}}, filtro}, 194.59, 0, 194.65},
            {{"frmRelcr4", {{5, QStringLiteral("ABERTO")}}, filtro}, 191.42, 17.72 - 2.91, 93.82},
        };
        for (const auto& l : listagens) {
            SCOPED_TRACE(l.pedido.form);
            auto f = Prepara(l.pedido);
            Fluxo fluxo;
            Imprime(*f);
            const double xCodigo = XCodigo(QString::fromLatin1(l.pedido.form));
            // A receivable's cell left empty draws nothing.
            QMap<QString, QString> obtidos, esperados;
            QString codigo;
            double yCodigo = -1;
            QStringList totais;
            for (const ElementoRecebido& e : fluxo.elementos) {
                if (Perto(e.x, xCodigo) && e.atributos == QLatin1String("L=16")) {
                    codigo = e.valor.toString();
                    yCodigo = e.y;
                    obtidos[codigo] = QString();
                }
                if (e.mascara != QLatin1String("99.999,99")) continue;
                if (Perto(e.x, l.xJuros) && Perto(e.y, yCodigo + l.dyJuros))
                    obtidos[codigo] = LinhaElemento(e).section(u'|', 0, 0);
                else if (Perto(e.x, l.xTotal))
                    totais << LinhaElemento(e).section(u'|', 0, 0);
            }
            for (size_t i = 0; i < std::size(contas); ++i)
                esperados[QString::fromLatin1(contas[i].codigo)] = c.juros[qsizetype(i)];
            EXPECT_EQ(obtidos, esperados);
            ASSERT_FALSE(totais.isEmpty());
            // The last one is the grand total (the customers' listing has its subtotal first).
            EXPECT_EQ(totais.last(), QString::number(soma.ParaDouble(), 'f', 2));
        }
    }
}

// The sheet's closing band is moved down by A(26.58) before it is drawn: a last block ending
// within that much of the bottom sends the whole band to the next page, and one ending above
// keeps it on its page; either way its bar and totals stand above the bottom.
TEST_P(ListagensReceber, FechamentoDaFolhaNaPagina) {
    // Text output snaps every step to whole lines, so its blocks are shorter.
    const struct {
        int blocos;
        int tipo;
        int paginas;
    } casos[] = {{7, 0, 1}, {8, 0, 2}, {8, 1, 1}, {9, 1, 2}};
    int inseridos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 blocos, %2").arg(c.blocos).arg(c.tipo ? "texto" : "grafico").toStdString());
        // Receivables without settlements, all "PREJUIZO" (the fixture's 00000003 among them).
        for (; inseridos + 1 < c.blocos; ++inseridos)
            InsereReceber(*banco, QStringLiteral("4%1").arg(inseridos, 7, 10, QLatin1Char('0')),
                          QStringLiteral("PREJUIZO"), QStringLiteral("00000003"), R::kSql, QDate(2026, 6, 1),
                          10, 10);
        {
            auto f = Prepara({"frmRelcr4", {{5, QStringLiteral("PREJUIZO")}}});
            f->opcFrame3Cp[c.tipo]->click();
            Fluxo fluxo;
            Imprime(*f);
            const auto porPagina = PorPagina(fluxo.elementos);
            ASSERT_EQ(int(porPagina.size()), c.paginas);
            int blocos = 0;
            bool fechamento = false;
            for (const ElementoRecebido& e : porPagina.back()) {
                if (e.valor.toString() == QStringLiteral("Cód. conta receber:")) ++blocos;
                if (e.valor.toString() == QLatin1String("Total Aberto:")) fechamento = true;
                if (fechamento) EXPECT_LT(e.y, 286) << LinhaElemento(e).toStdString();
            }
            EXPECT_TRUE(fechamento);
            EXPECT_EQ(blocos, c.paginas > 1 ? 0 : c.blocos);
        }
    }
}

// The receivables listings printed over the receivables of the fixture: each its title, its
// rows and its totals, the late interest by the company's rule (3 % a month, 5 days of grace)
// on the pinned today, the settlements under their receivable.
TEST_P(ListagensReceber, ListagensDeReceber) {
    const QVariant todos = QStringLiteral("TODOS");
    const struct {
        Pedido pedido;
        QStringList codigos;
        QStringList textos;
    } casos[] = {
        {{"frmRelcr1", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}}},
         Lista({"00000001", "00000004", "00000002", "00000008", "00000003", "00000010", "00000007"}),
         {QStringLiteral("Contas a Receber"), QStringLiteral("Total Geral:"), QStringLiteral("605,00"),
          QStringLiteral("305,00")}},
        {{"frmRelcr2", {{5, Data(3, 1)}, {6, Data(3, 31)}, {7, todos}}},
         Lista({"00000007"}),
         {QStringLiteral("Emissão:"), QStringLiteral("Subtotal:"), QStringLiteral("45,00")}},
        {{"frmRelcr3", {{6, todos}, {5, ReceberTeste::kJoao}, {7, ReceberTeste::kMaria}}},
         Lista({"00000009", "00000001", "00000004", "00000005", "00000002", "00000008", "00000010"}),
         {QStringLiteral("Contas a Receber por Cliente"), QStringLiteral("20,70"), QStringLiteral("1,90"),
          QStringLiteral("0,30"), QStringLiteral("0,56"), QStringLiteral("24,66")}},
        {{"frmRelcr4", {{5, todos}}},
         Lista({"00000009", "00000011", "00000005", "00000001", "00000004", "00000002", "00000008",
                "00000003", "00000010", "00000007"}),
         {QStringLiteral("Dados completos da C.R."), QStringLiteral("Dados das baixas"),
          QStringLiteral("665,00"), QStringLiteral("24,66"), QStringLiteral("689,66"),
          QStringLiteral("CARTÃO")}},
        {{"frmRelcr5", {{5, Data(3, 1)}, {6, Data(3, 31)}}},
         Lista({"00000008", "00000002", "00000004"}),
         {QStringLiteral("Recebidas"), QStringLiteral("TOTAL =>"), QStringLiteral("280,00")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pedido.form);
        auto f = Prepara(c.pedido);
        const QString texto = Imprime(*f).join(u'\f');
        // The complete sheet names its receivable after "Cód. conta receber:" (the customer's
        // code stands beside it).
        const bool folha = QLatin1String(c.pedido.form) == QLatin1String("frmRelcr4");
        static const QRegularExpression kCodigo(QStringLiteral("\\b(0000\\d{4})\\b"));
        static const QRegularExpression kReceber(QStringLiteral("receber:\\s+(0000\\d{4})"));
        QStringList codigos;
        for (auto m = (folha ? kReceber : kCodigo).globalMatch(texto); m.hasNext();) {
            const QString k = m.next().captured(1);
            if (codigos.isEmpty() || codigos.last() != k) codigos << k;
        }
        EXPECT_EQ(codigos.join(u' ').toStdString(), c.codigos.join(u' ').toStdString());
        for (const QString& t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// The HTML export of the complete sheet matches the stored file.
TEST_P(ListagensReceber, ExportacaoHtml) {
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "one engine writes the stored file";
    auto f = Prepara({"frmRelcr4", {{5, QStringLiteral("TODOS")}}});
    const QByteArray html = Exporta(*f, QStringLiteral("Html"), QStringLiteral("folha.html"));
    ComparaGolden(html, QStringLiteral("frmRelcr4.html"));
}

INSTANTIATE_TEST_SUITE_P(Motores, ListagensReceber, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
