// Receivables listings as text, at the character grid of the screen the program runs on (a
// 1024 x 768 screen at 96 dpi, with the program's own measure of its fonts: a narrower grid than
// the fixed measure's 112 columns), on SQLite and on the private PostgreSQL server.
// "Contas a Receber por Vencimento" over 626 receivables due on many dates, some of them large:
// the "Texto (ASCII)" file and the "Texto" print into a PDF (no printer installed). Each group's
// footer right under its last row, then one rule as long as the page's, then the next group's
// heading; no rule piece or blank line inside a group, no rule under another at a page's end;
// every caption whole; the amounts of a column, its heading, its subtotals and the grand total
// ending on one column; no line past the page's rule.
// "Contas a Receber por Cliente" as "Texto (ASCII)", with and without settlement dates: every
// heading over its own column, never over the next one's figures.
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <set>

#include "EstadoExportacao.h"
#include "Janelas.h"
#include "RelatoriosFinanceirosTeste.h"
#include "Twips.h"
#include "Win1252.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The fixed measure's grid (0.6 of a point per character): the screen's is narrower.
constexpr int kColunasDaMedidaFixa = 112;

// The listings' windows used as a person uses them, at the screen's twips.
class ListagemEmTexto : public ListagensFinanceirasTeste {
protected:
    void SetUp() override {
        ListagensFinanceirasTeste::SetUp();
        if (IsSkipped()) return;
        // The twips of the screen the test runs on, as the program takes them.
        FixaTwipsPorPixel(0);
        PreencheReceber(*banco);
    }
    void TearDown() override {
        DefinePerguntaArquivoPdf(nullptr);
        ListagensFinanceirasTeste::TearDown();
    }

    // "Arquivo", the format picked by the arrow keys, the file's name typed, OK: the file's
    // pages, each without the export's "**" header.
    QList<QStringList> ExportaTexto(ReportForm& f, const QString& nome);
};

class VencimentosEmTexto : public ListagemEmTexto {
protected:
    // Enough receivables for groups to end at the bottom of several pages.
    static constexpr int kMassa = 626;
    void SetUp() override {
        ListagemEmTexto::SetUp();
        if (IsSkipped()) return;
        PreencheReceberEmMassa(*banco, kMassa);
        // Large amounts in a few groups: their subtotals run as wide as the column holds.
        Sql(QStringLiteral(
            "UPDATE \"Contas a receber\" SET \"Valor\" = 987654.32, \"Dívida da conta\" = "
            "876543.21 WHERE \"Código conta receber\" IN ('20000021', '20000100', '20000150')"));
        hoje.agora = QDateTime(QDate(2026, 12, 31), QTime(8, 0));
    }
    // The window open with the period of the bulk and every situation typed in.
    static std::unique_ptr<frmRelcr1> Janela() {
        return AbreListagem<frmRelcr1>({{5, "01052026"}, {6, "31122026"}, {7, "TODOS"}});
    }
    // Its due dates, one footer each: the k-th holds k receivables.
    static int Vencimentos() {
        int grupos = 0, contas = 0;
        while (contas < kMassa)
            contas += ++grupos;
        return grupos;
    }
};

// The lines of a text output's pages, each page without the export's "**" header.
QList<QStringList> PaginasDoTexto(const QString& texto) {
    QList<QStringList> paginas;
    bool cabecalho = false;
    for (const QString& l : texto.split(QRegularExpression(QStringLiteral("\r?\n")))) {
        if (l.startsWith(QLatin1String("**"))) {
            if (!cabecalho) paginas << QStringList();
            cabecalho = true;
            continue;
        }
        cabecalho = false;
        if (!paginas.isEmpty()) paginas.last() << l;
    }
    return paginas;
}

QString SemBrancosAoFim(const QString& l) {
    QString t = l;
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

bool Regra(const QString& l) {
    const QString t = l.trimmed();
    return !t.isEmpty() && t.count(u'_') == t.size();
}

bool Conta(const QString& l) {
    static const QRegularExpression kConta(QStringLiteral("^2\\d{7} "));
    return kConta.match(l).hasMatch();
}

// The length of the page's first rule (the heading's); 0 when it has none.
qsizetype LarguraDaRegra(const QStringList& pagina) {
    for (const QString& l : pagina)
        if (Regra(l)) return SemBrancosAoFim(l).size();
    return 0;
}

// What is wrong with the order of a page's lines: the rules shorter or longer than the page's
// first, a rule or a blank line between a group's rows or between its last row and its footer,
// a footer not followed by a rule and a heading not preceded by one.
QStringList LinhasForaDoLugar(const QStringList& pagina) {
    QStringList r;
    const qsizetype largura = LarguraDaRegra(pagina);
    if (largura == 0) return {QStringLiteral("página sem regra")};
    const auto diz = [&](qsizetype i, const char* o) {
        r << QStringLiteral("linha %1: %2: %3").arg(i).arg(QString::fromUtf8(o), pagina.value(i));
    };
    for (qsizetype i = 0; i < pagina.size(); ++i) {
        const QString& l = pagina[i];
        if (Regra(l) && SemBrancosAoFim(l).size() != largura) diz(i, "regra partida");
        if (Regra(l) && Regra(pagina.value(i + 1))) diz(i + 1, "regra sob regra");
        if (Conta(l) && i + 2 < pagina.size() && !Conta(pagina[i + 1]) &&
            !pagina[i + 1].contains(QLatin1String("Total do Vencimento:")) && Conta(pagina[i + 2]))
            diz(i + 1, "entre as contas de um grupo");
        if (l.contains(QLatin1String("Total do Vencimento:"))) {
            // Right under the group's last row, or under the page's heading when it moved to
            // a page of its own.
            if (!Conta(pagina.value(i - 1)) && !Regra(pagina.value(i - 1))) diz(i - 1, "antes do subtotal");
            if (Regra(pagina.value(i - 1)) && Conta(pagina.value(i - 2)))
                diz(i - 1, "entre a conta e o subtotal");
            if (!Regra(pagina.value(i + 1))) diz(i + 1, "depois do subtotal");
        }
        if (l.startsWith(QLatin1String("Vencimento:")) && !Regra(pagina.value(i - 1)))
            diz(i - 1, "antes do vencimento");
    }
    return r;
}

// Where the amounts of each column end on a page: for every line that holds them, the column
// (from 1) of the end of the last two amounts, with the heading's "Valor" and "Dívida".
QStringList ColunasDesiguais(const QStringList& pagina) {
    static const QRegularExpression kValor(QStringLiteral("-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?!\\S)"));
    std::set<qsizetype> valor, divida;
    for (const QString& l : pagina) {
        if (l.contains(QStringLiteral("Emissão"))) {
            valor.insert(l.indexOf(QLatin1String("Valor")) + 5);
            divida.insert(l.indexOf(QStringLiteral("Dívida")) + 6);
            continue;
        }
        std::vector<qsizetype> fins;
        for (auto m = kValor.globalMatch(l); m.hasNext();)
            fins.push_back(m.next().capturedEnd());
        if (fins.size() < 2) continue;
        valor.insert(fins[fins.size() - 2]);
        divida.insert(fins.back());
    }
    QStringList r;
    const auto diz = [&](const char* nome, const std::set<qsizetype>& fins) {
        if (fins.size() == 1) return;
        QString t = QString::fromUtf8(nome) + QStringLiteral(" termina em");
        for (const qsizetype c : fins)
            t += QStringLiteral(" %1").arg(c);
        r << t;
    };
    diz("Valor", valor);
    diz("Dívida", divida);
    return r;
}

// The captions of the listing missing from a page, or cut there.
QStringList LegendasCortadas(const QStringList& pagina) {
    const QString texto = pagina.join(u'\n');
    QStringList r;
    for (const char* legenda :
         {"Página:", "Contas a Receber", "Período de ", " a ", "Situação TODOS", "Cód. Cta", "Cliente",
          "Nº da conta", "Descrição", "Emissão", "Valor", "Dívida"})
        if (!texto.contains(QString::fromUtf8(legenda))) r << QString::fromUtf8(legenda);
    static const QRegularExpression kRodape(QStringLiteral("Total do Venc\\S*"));
    for (auto m = kRodape.globalMatch(texto); m.hasNext();)
        if (const QString t = m.next().captured(); t != QLatin1String("Total do Vencimento:")) r << t;
    return r;
}

// The headings of the "Contas a Receber por Cliente" page that stand apart from their columns:
// a heading missing or run into the next; the amounts of "Valor", "Dívida" and "Juros" (rows,
// subtotals, grand total) not ending where their heading ends; the dates of "Emissão", "Venc."
// and "Dt. última baixa" not starting where theirs starts (a heading the one before it pushes
// right, a blank apart, may stand inside its dates); any heading over another column's figures,
// with or without dates under "Dt. última baixa".
QStringList CabecalhosForaDasColunas(const QStringList& pagina) {
    static const QRegularExpression kData(QStringLiteral("(?<!\\S)\\d{2}/\\d{2}/\\d{4}(?!\\S)"));
    static const QRegularExpression kValor(QStringLiteral("(?<!\\S)-?\\d{1,3}(?:\\.\\d{3})*,\\d{2}(?!\\S)"));
    qsizetype linhaCabecalho = -1;
    for (qsizetype i = 0; i < pagina.size() && linhaCabecalho < 0; ++i)
        if (pagina[i].contains(QStringLiteral("Dt. última baixa"))) linhaCabecalho = i;
    if (linhaCabecalho < 0) return {QStringLiteral("página sem cabeçalho")};
    const QString cabecalho = pagina[linhaCabecalho];
    using Vao = std::pair<qsizetype, qsizetype>; // first and last column
    // The headings in the order they stand; the dates' and then the amounts' columns.
    const char* nomes[] = {"Cód. Cta",         "Nº da conta", "Descrição", "Emissão", "Venc.",
                           "Dt. última baixa", "Valor",       "Dívida",    "Juros"};
    constexpr size_t kDatas = 3, kValores = 6;
    std::vector<Vao> titulos;
    for (const char* nome : nomes) {
        const QString texto = QString::fromUtf8(nome);
        const qsizetype i = cabecalho.indexOf(texto);
        titulos.push_back({i, i < 0 ? -1 : i + texto.size() - 1});
    }
    // The figures of each column of dates or amounts on the page's other lines.
    std::vector<Vao> cifras[std::size(nomes)];
    for (qsizetype i = linhaCabecalho + 1; i < pagina.size(); ++i) {
        const QString& l = pagina[i];
        std::vector<Vao> v;
        for (auto m = kValor.globalMatch(l); m.hasNext();) {
            const auto c = m.next();
            v.push_back({c.capturedStart(), c.capturedEnd() - 1});
        }
        if (v.size() >= 3)
            for (size_t k = 0; k < 3; ++k)
                cifras[kValores + k].push_back(v[v.size() - 3 + k]);
        if (!Conta(l) && !l.startsWith(QLatin1String("0000"))) continue;
        size_t k = kDatas;
        for (auto m = kData.globalMatch(l); m.hasNext() && k < kValores; ++k) {
            const auto c = m.next();
            cifras[k].push_back({c.capturedStart(), c.capturedEnd() - 1});
        }
    }
    QStringList r;
    const auto diz = [&](size_t k, const QString& como, qsizetype onde, qsizetype outro) {
        r << QStringLiteral("%1 %2 em %3: %4").arg(QString::fromUtf8(nomes[k]), como).arg(onde).arg(outro);
    };
    for (size_t k = 0; k < titulos.size(); ++k) {
        const auto [inicio, fim] = titulos[k];
        if (inicio < 0)
            r << QString::fromUtf8(nomes[k]) + QStringLiteral(" falta");
        else if (cabecalho.mid(fim + 1, 1).trimmed().size())
            diz(k, QStringLiteral("emenda"), fim + 1, 0);
        if (inicio < 0) continue;
        for (size_t outra = kDatas; outra < std::size(nomes); ++outra)
            for (const auto& [de, ate] : cifras[outra]) {
                if (outra != k && inicio <= ate && de <= fim)
                    diz(k, QStringLiteral("sobre %1, vai").arg(QString::fromUtf8(nomes[outra])), fim, de);
                if (outra != k) continue;
                if (k >= kValores && fim != ate) diz(k, QStringLiteral("termina"), fim, ate);
                const bool empurrado = inicio >= 2 && cabecalho[inicio - 2] != u' ';
                if (k < kValores && inicio != de && !(empurrado && de < inicio && fim <= ate))
                    diz(k, QStringLiteral("começa"), inicio, de);
            }
    }
    r.removeDuplicates();
    return r;
}

} // namespace

QList<QStringList> ListagemEmTexto::ExportaTexto(ReportForm& f, const QString& nome) {
    ClicaNaListagem(f.opcFrame0Cp[DestArquivo]);
    ClicaNaListagem(f.txtCampo[2]);
    EXPECT_EQ(QApplication::focusWidget(), f.txtCampo[2]);
    while (f.txtCampo[2]->text() != QLatin1String("Texto (ASCII)")) {
        const QString antes = f.txtCampo[2]->text();
        QTest::keyClick(QApplication::focusWidget(),
                        antes == QLatin1String("Html") || antes.isEmpty() ? Qt::Key_Down : Qt::Key_Up);
        if (f.txtCampo[2]->text() == antes) return {};
    }
    const QString arquivo = casa.Dir() + nome;
    DigitaNaListagem(f.txtCampo[3], arquivo);
    ClicaNaListagem(f.botOk);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    QFile lido(arquivo);
    if (!lido.open(QIODevice::ReadOnly)) return {};
    return PaginasDoTexto(DeWin1252(lido.readAll()));
}

TEST_P(VencimentosEmTexto, ArquivoTextoNaGradeDaTela) {
    auto f = Janela();
    const QList<QStringList> paginas = ExportaTexto(*f, QStringLiteral("vencimentos.txt"));
    const int colunas = MotorRelatorio().Estado().ColunasDeTexto();
    EXPECT_LT(colunas, kColunasDaMedidaFixa);
    ASSERT_GE(paginas.size(), 10);
    int rodapes = 0;
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(QStringLiteral("página %1").arg(p + 1).toStdString());
        const QStringList& pagina = paginas[p];
        rodapes += int(pagina.join(u'\n').count(QLatin1String("Total do Vencimento:")));
        const std::string texto = pagina.join(u'\n').toStdString();
        EXPECT_EQ(LinhasForaDoLugar(pagina), QStringList()) << texto;
        EXPECT_EQ(ColunasDesiguais(pagina), QStringList()) << texto;
        EXPECT_EQ(LegendasCortadas(pagina), QStringList()) << texto;
        // Within the page's columns and its rule.
        for (const QString& l : pagina) {
            EXPECT_LE(SemBrancosAoFim(l).size(), colunas) << l.toStdString();
            EXPECT_LE(SemBrancosAoFim(l).size(), LarguraDaRegra(pagina)) << l.toStdString();
        }
    }
    EXPECT_EQ(rodapes, Vencimentos());
}

// The "Texto" print where no printer is installed: a PDF of the same pages, its lines in the
// same order (pdftotext gives the blanks between texts only roughly).
TEST_P(VencimentosEmTexto, ImpressoTextoEmPdfNaGradeDaTela) {
    const QString arquivo = casa.Dir() + QStringLiteral("vencimentos.pdf");
    int perguntas = 0;
    DefinePerguntaArquivoPdf([&](const QString&) {
        ++perguntas;
        return arquivo;
    });
    ImpressoraPrograma().setOutputFileName(QString());
    auto f = Janela();
    ClicaNaListagem(f->opcFrame0Cp[DestImpressora]);
    ClicaNaListagem(f->opcFrame3Cp[1]);
    ClicaNaListagem(f->botOk);
    EXPECT_EQ(perguntas, 1);
    ASSERT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    const QStringList paginas = PaginasDoPdf(arquivo);
    ASSERT_GE(paginas.size(), 10);
    int rodapes = 0;
    for (qsizetype p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(QStringLiteral("página %1").arg(p + 1).toStdString());
        const QStringList pagina = paginas[p].split(u'\n');
        rodapes += int(paginas[p].count(QLatin1String("Total do Vencimento:")));
        EXPECT_EQ(LinhasForaDoLugar(pagina), QStringList()) << paginas[p].toStdString();
        EXPECT_EQ(LegendasCortadas(pagina), QStringList()) << paginas[p].toStdString();
    }
    EXPECT_EQ(rodapes, Vencimentos());
}

class ClientesEmTexto : public ListagemEmTexto {};

// Customers "A" to "ZZZ" in every situation, a few receivables with large amounts (six figures,
// then eight: wider than the column's mask), the settlement dates kept or cleared: each heading
// over its column on every page.
TEST_P(ClientesEmTexto, CabecalhosSobreSuasColunas) {
    PreencheReceberEmMassa(*banco, 120);
    const struct {
        const char *valor, *divida;
    } grandes[] = {{"987654.32", "876543.21"}, {"12345678.90", "11345678.90"}, {"12345678.90", "1345678.90"}};
    for (const bool comBaixas : {true, false})
        for (const auto& [valor, divida] : grandes) {
            SCOPED_TRACE(std::string(valor) + (comBaixas ? " com baixas" : " sem baixas"));
            Sql(QStringLiteral("UPDATE \"Contas a receber\" SET \"Valor\" = %1, \"Dívida da conta\" = %2 "
                               "WHERE \"Código conta receber\" IN ('20000021', '20000100')")
                    .arg(QLatin1String(valor), QLatin1String(divida)));
            if (!comBaixas)
                Sql(QStringLiteral("UPDATE \"Contas a receber\" SET \"Data última baixa\" = NULL"));
            auto f = AbreListagem<frmRelcr3>({{6, "TODOS"}, {5, "A"}, {7, "ZZZ"}});
            const QList<QStringList> paginas = ExportaTexto(*f, QStringLiteral("clientes.txt"));
            ASSERT_GE(paginas.size(), 2);
            for (qsizetype p = 0; p < paginas.size(); ++p) {
                SCOPED_TRACE(QStringLiteral("página %1").arg(p + 1).toStdString());
                EXPECT_EQ(CabecalhosForaDasColunas(paginas[p]), QStringList())
                    << paginas[p].join(u'\n').toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Motores, VencimentosEmTexto, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
INSTANTIATE_TEST_SUITE_P(Motores, ClientesEmTexto, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);
