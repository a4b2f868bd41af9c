// The four payables listings on SQLite and on the private PostgreSQL server: the rows each
// filter lists (the same on both engines), pages drawn alone against the continuous run,
// groups and totals as printed, footers and closing bands pushed to a page of their own, a
// run whose rows all fail the situation test, the PDF read back and the HTML export.
// ZORV_GRAVA_GOLDEN=1 writes the stored files.
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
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

namespace {

// What a listing is asked: the window and its filter values by field index.
struct Pedido {
    const char* form;
    QList<QPair<int, QVariant>> campos;
    QString filtro = {};
};

QVariant Data(int m, int d) {
    return QVariant::fromValue(VbDate::DeData(QDate(2026, m, d)));
}

class RelatoriosFinanceiros : public BancoFinanceirosTeste {
protected:
    void SetUp() override {
        BancoFinanceirosTeste::SetUp();
        if (IsSkipped()) return;
        pdf = casa.Dir() + QStringLiteral("saida.pdf");
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(pdf);
    }

    static std::unique_ptr<RelatorioFinanceiro> Cria(const char* form) {
        const QString n = QString::fromLatin1(form);
        if (n == QLatin1String("frmRelcp1")) return std::make_unique<frmRelcp1>();
        if (n == QLatin1String("frmRelcp2")) return std::make_unique<frmRelcp2>();
        if (n == QLatin1String("frmRelcp3")) return std::make_unique<frmRelcp3>();
        if (n == QLatin1String("frmRelcr1")) return std::make_unique<frmRelcr1>();
        if (n == QLatin1String("frmRelcr2")) return std::make_unique<frmRelcr2>();
        if (n == QLatin1String("frmRelcr3")) return std::make_unique<frmRelcr3>();
        if (n == QLatin1String("frmRelcr4")) return std::make_unique<frmRelcr4>();
        if (n == QLatin1String("frmRelcr5")) return std::make_unique<frmRelcr5>();
        return std::make_unique<frmRelcp4>();
    }
    static std::unique_ptr<RelatorioFinanceiro> Prepara(const Pedido& p) {
        auto f = Cria(p.form);
        for (const auto& [indice, valor] : p.campos)
            f->Campo(indice)->controlador->SetValue(valor);
        f->SetVgUltimoFiltro(p.filtro);
        return f;
    }
    // The whole report to the printer; its pages as pdftotext reads them.
    QStringList Imprime(ReportForm& f) {
        QFile::remove(pdf);
        f.opcFrame1Cp[0]->click();
        f.opcFrame0Cp[DestImpressora]->click();
        caixas.clear();
        f.botOk_Click();
        if (const QString pasta = qEnvironmentVariable("ZORV_CAPTURA_PDF"); !pasta.isEmpty())
            QFile::copy(pdf, pasta + QLatin1Char('/') + f.objectName() + QStringLiteral(".pdf"));
        return QFile::exists(pdf) ? PaginasDoPdf(pdf) : QStringList();
    }
    // The payables' codes a printed run lists, in order.
    QStringList Codigos(ReportForm& f) {
        static const QRegularExpression kCodigo(QStringLiteral("\\b(0000\\d{4}|1\\d{7})\\b"));
        QStringList r;
        for (const QString& pagina : Imprime(f))
            for (auto m = kCodigo.globalMatch(pagina); m.hasNext();)
                r << m.next().captured(1);
        return r;
    }
    QByteArray Exporta(ReportForm& f, const QString& formato, const QString& nome) {
        const QString arquivo = casa.Dir() + nome;
        f.opcFrame0Cp[DestArquivo]->click();
        f.txtCampo[2]->setText(formato);
        f.txtCampo[3]->setText(arquivo);
        f.botOk_Click();
        QFile a(arquivo);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }
    static QImage Pagina(ReportForm& f) { return f.vgFP()->picAux()->Imagem()->copy(); }

    // Every page in sequence in the preview, then each drawn alone (by number downwards and
    // upwards, and by previous): the pages that differ (empty when all are the same).
    QList<int> SaltosDiferentes(ReportForm& f, int* paginas) {
        f.opcFrame0Cp[DestJanela]->click();
        f.SetVgVisivel(true);
        f.botOk_Click();
        QList<QImage> sequencia{Pagina(f)};
        while (f.vgFP()->botMais->Enabled()) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
            sequencia << Pagina(f);
        }
        *paginas = int(sequencia.size());
        QList<int> diferentes;
        f.ProssegueExecucao(SaidaRelatorio::Pagina, PgUltima);
        if (f.vgFP()->vgContaPg != *paginas || !(Pagina(f) == sequencia.last())) diferentes << -1;
        for (int k = *paginas - 1; k >= 1; --k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, PgAnterior);
            if (f.vgFP()->vgContaPg != k || !(Pagina(f) == sequencia[k - 1])) diferentes << -k - 100;
        }
        f.SetVgVisivel(true);
        f.botOk_Click();
        for (int k = *paginas; k >= 1; --k) {
            f.ProssegueExecucao(SaidaRelatorio::Pagina, k);
            if (f.vgFP()->vgContaPg != k || !(Pagina(f) == sequencia[k - 1])) diferentes << k;
        }
        f.SetVgVisivel(true);
        f.botOk_Click();
        f.opcFrame1Cp[1]->click();
        f.txtCampo[0]->setText(QStringLiteral("%1-1").arg(*paginas));
        f.SetVgVisivel(true);
        f.botOk_Click();
        for (int k = *paginas; k >= 1; --k) {
            if (!(Pagina(f) == sequencia[k - 1])) diferentes << 1000 + k;
            if (k > 1) f.ProssegueExecucao(SaidaRelatorio::Pagina, PgProxima);
        }
        f.opcFrame1Cp[0]->click();
        return diferentes;
    }

    RelogioFixo hoje{QDateTime(F::kHoje, QTime(9, 30))};
    QString pdf;
};

// An element as the engine received it, in one line: value (money with two decimals, dates
// day first), x, y, attributes, mask. Commands and the measuring of a page search are left out.
QString LinhaElemento(const ElementoRecebido& e) {
    QString valor;
    if (e.mascara.startsWith(QLatin1String("99/99"))) {
        const std::optional<VbDate> d = DataDoVariant(e.valor);
        valor = d ? d->Data().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    } else if (e.mascara.contains(QLatin1Char(','))) {
        valor = e.valor.isNull() ? QString() : QString::number(e.valor.toDouble(), 'f', 2);
    } else if (!e.valor.isNull() && e.valor.isValid()) {
        valor = e.valor.toString();
    }
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(valor, QString::number(e.x, 'f', 2), QString::number(e.y, 'f', 2), e.atributos, e.mascara);
}

// The element stream of everything the engine draws while it lives.
class Fluxo {
public:
    Fluxo() {
        MotorRelatorio().DefineObservador([this](const ElementoRecebido& e) {
            if (e.procura || e.atributos.startsWith(QLatin1String("EXPORTA"), Qt::CaseInsensitive)) return;
            // The print date is the pinned clock's; the page picture keeps the stream.
            linhas << LinhaElemento(e);
            elementos.push_back(e);
        });
    }
    ~Fluxo() { MotorRelatorio().DefineObservador(nullptr); }
    QStringList linhas;
    std::vector<ElementoRecebido> elementos;
};

void ComparaGolden(const QString& obtido, const QString& nome) {
    const QString caminho =
        qEnvironmentVariable("ZORV_SOURCE_DIR") + QStringLiteral("/reports/finance/tests/golden/") + nome;
    QFile f(caminho);
    if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
        f.write(obtido.toUtf8());
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    EXPECT_EQ(obtido.toStdString(), QString::fromUtf8(f.readAll()).toStdString()) << nome.toStdString();
}

QStringList Lista(std::initializer_list<const char*> codigos) {
    QStringList r;
    for (const char* c : codigos)
        r << QString::fromLatin1(c);
    return r;
}

} // namespace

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
    for (const Pedido& p : pedidos) {
        for (int tipo : {0, 1}) {
            SCOPED_TRACE(std::string(p.form) + (tipo ? " texto" : " grafico"));
            auto f = Prepara(p);
            f->opcFrame0Cp[DestJanela]->click();
            f->opcFrame3Cp[tipo]->click();
            Fluxo fluxo;
            f->botOk_Click();
            ASSERT_EQ(f->vgFP()->vgContaPg, 1);
            EXPECT_FALSE(f->vgFP()->botMais->Enabled());
            ComparaGolden(fluxo.linhas.join(u'\n') + u'\n',
                          QString::fromLatin1(p.form) +
                              (tipo ? QStringLiteral("_texto.txt") : QStringLiteral("_grafico.txt")));
        }
    }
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
    GDataBase* outra =
        pg ? BancoPostgreSQL(conexao2, nomeBanco) : BancoSQLite(conexao2, casa.Dir(), nomeBanco);
    outra->OpenConnection(false);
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

// The receivables listings printed over the receivables of the fixture: each its title, its
// rows and its totals, the late interest by the company's rule (3 % a month, 5 days of grace)
// on the pinned today, the settlements under their receivable.
TEST_P(RelatoriosFinanceiros, ListagensDeReceber) {
    PreencheReceber(*banco);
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

// The HTML export of the paid payables matches the stored file.
TEST_P(RelatoriosFinanceiros, ExportacaoHtml) {
    if (GetParam() != Motor::SQLite) GTEST_SKIP() << "one engine writes the stored file";
    auto f = Prepara({"frmRelcp3", {{5, Data(3, 1)}, {6, Data(3, 31)}}});
    const QByteArray html = Exporta(*f, QStringLiteral("Html"), QStringLiteral("pagas.html"));
    const QString caminho = qEnvironmentVariable("ZORV_SOURCE_DIR") +
                            QStringLiteral("/reports/finance/tests/golden/frmRelcp3.html");
    QFile g(caminho);
    if (qEnvironmentVariable("ZORV_GRAVA_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(g.open(QIODevice::WriteOnly)) << caminho.toStdString();
        g.write(html);
        return;
    }
    ASSERT_TRUE(g.open(QIODevice::ReadOnly)) << caminho.toStdString();
    EXPECT_EQ(QString::fromLatin1(html).toStdString(), QString::fromLatin1(g.readAll()).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Motores, RelatoriosFinanceiros, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
