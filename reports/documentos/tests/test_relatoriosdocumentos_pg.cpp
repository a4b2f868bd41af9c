// The four document reports over the shared documents fixture, on SQLite and on the private
// PostgreSQL server: what each page prints (through pdftotext), the continuation of every
// level over pages, pages reached by a jump against the same pages drawn in order, and runs
// that find nothing to print.
#include <QCheckBox>
#include <gtest/gtest.h>

#include "ApoioDocumentos.h"
#include "MedidorTexto.h"
#include "RawPrintSink.h"
#include "Sessao.h"
#include "frmRel00313.h"
#include "frmRel00618.h"
#include "frmRel00629.h"
#include "frmRel00639.h"

using namespace zorv;
using namespace zorv::teste;
using C = CodigosDocumentos;

namespace {

qsizetype Conta(const QString& texto, const QString& parte) { return texto.count(parte); }

// The parts in the order given, each after the one before.
bool EmOrdem(const QString& texto, const QStringList& partes) {
    // Each search starts past the end of the previous match, so a part listed twice must occur
    // twice, as with one per copy of the two-copy order. An empty list passes.
    qsizetype p = 0;
    for (const QString& parte : partes) {
        p = texto.indexOf(parte, p);
        if (p < 0) return false;
        p += parte.size();
    }
    return true;
}

// Shares the Documentos set-up: the documents fixture, the PDF printer and the pinned clock. Every
// test runs on both engines.
class Relatorios : public Documentos {};

} // namespace

// The simple order traced: parts 150,00 plus labor 100,00 less a discount of 25,00 gives 225,00.
TEST_P(Relatorios, OrdemDeServicoComValoresCalculadosDaOrdem) {
    auto f = Novo<frmRel00313>(Condicao("Código da os", C::kOrdemSimples));
    QStringList paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    EXPECT_TRUE(EmOrdem(p, {"Telefone:", "1133334444", "RUA DAS OFICINAS, 100", "CENTRO - SÃO PAULO - SP",
                            "Ordem de serviço", "Nº da OS:", "00000001", "02/03/2026", "DADOS DO CLIENTE:",
                            "João da Silva", "Rua das Flores, 10", "Jardim", "Campinas", "DADOS DO VEICULO:",
                            "FIAT - UNO MILLE", "Branco", "ABC1234", "123.456", "2010", "GASOLINA", "PEÇAS OU MÃO DE OBRA:",
                            "10000001", "FILTRO 001", "2,000", "50,00", "100,00", "20000001", "VELA COMUM",
                            "PEÇA(S):", "150,00", "MÃO DE OBRA:", "100,00", "DESCONTO:", "25,00", "TOTAL GERAL:",
                            "225,00", "INFORMAÇÕES ADICIONAIS:", "Cliente pediu revisão dos freios.", "OBS:",
                            "Garantia de noventa dias"}))
        << p.toStdString();

    // Not a percentage: the stored discount itself.
    Sql(QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Desc por perc\" = 0 WHERE \"Código da os\" = ?"), {C::kOrdemSimples});
    paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 1);
    // With the percentage flag off, the stored 10,00 prints as it is. As a percentage of the
    // 250,00 from parts and labor, the same 10 gave 25,00.
    EXPECT_TRUE(EmOrdem(paginas[0], {"DESCONTO:", "10,00", "TOTAL GERAL:"})) << paginas[0].toStdString();
}

// On the PDF printer the order starts where a printer's printable area starts, not at the
// paper's edge.
TEST_P(Relatorios, OrdemDeServicoNoCantoDaAreaImprimivel) {
    // The text's top-left corner must lie at or inside the printer's margins.
    auto f = Novo<frmRel00313>(Condicao("Código da os", C::kOrdemSimples));
    ASSERT_EQ(Imprime(*f).size(), 1);
    const QPointF canto = CantoDoTexto(pdf);
    const QMarginsF margens = MargensImpressao();
    EXPECT_GE(canto.x(), margens.left());
    EXPECT_GE(canto.y(), margens.top());
}

// Every order of the fixture: one order per page, except the long one, which takes pages 2 and 3.
TEST_P(Relatorios, OrdemDeServicoUmaOrdemPorPaginaComItensAlemDaArea) {
    auto f = Novo<frmRel00313>();
    const QStringList paginas = Imprime(*f);
    // The long order's 40 items: 24 on its first page, the rest on a second one.
    ASSERT_EQ(paginas.size(), 5) << paginas.join(u'\f').toStdString();
    // On both pages of the long order, the memo starts again at its first line and is cut where it
    // stops fitting. Its heading prints once per page.
    for (int k : {1, 2}) {
        EXPECT_TRUE(paginas[k].contains(C::kOrdemLonga)) << k;
        EXPECT_TRUE(paginas[k].contains(QStringLiteral("Observação 1 "))) << "a memória no início em toda página";
        EXPECT_FALSE(paginas[k].contains(QStringLiteral("Observação 30"))) << "o que não cabe não sai";
        EXPECT_EQ(Conta(paginas[k], QStringLiteral("INFORMAÇÕES ADICIONAIS:")), 1);
    }
    // Item 24 is the last on the first page; items 25 to 40 and the totals go on the second.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("FILTRO 024")));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("FILTRO 025")));
    EXPECT_TRUE(EmOrdem(paginas[2], {"FILTRO 025", "FILTRO 040", "1.390,00"}));
    EXPECT_FALSE(paginas[1].contains(QStringLiteral("1.390,00"))) << "os totais só na última página da ordem";
    // Without vehicle (and so without customer) the order still prints.
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("SEM0000")));
    EXPECT_FALSE(paginas[3].contains(QStringLiteral("SEM CADASTRO")));
    EXPECT_TRUE(paginas[4].contains(C::kOrdemApostrofo));

    // Every page reached by a jump must match the same page drawn in sequence.
    int total = 0;
    EXPECT_EQ(SaltosDiferentes(*f, &total), QList<int>{});
    EXPECT_EQ(total, 5);
    // Pages count from 1 here: page 3 continues the long order, and page 4 starts the order
    // without a vehicle.
    EXPECT_FALSE(f->PaginaIniciavel(3)) << "a continuação da ordem longa";
    EXPECT_TRUE(f->PaginaIniciavel(4));
}

// The simple order in two copies. Each pair lists the left copy's text and then the right copy's,
// with masks only on the right.
TEST_P(Relatorios, DuasViasComTextosDeCadaVia) {
    auto f = Novo<frmRel00639>(Condicao("Código da os", C::kOrdemSimples));
    const QStringList paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 1);
    const QString& p = paginas[0];
    // The frame's title once per copy.
    EXPECT_EQ(Conta(p, QStringLiteral("ORDEM DE SERVIÇO")), 2);
    EXPECT_TRUE(EmOrdem(p, {"João da Silva", "JOÃO DA SILVA"})) << p.toStdString();
    EXPECT_TRUE(EmOrdem(p, {"sp", "SP"}));
    EXPECT_TRUE(EmOrdem(p, {"Dinheiro", "DINHEIRO"}));
    EXPECT_TRUE(EmOrdem(p, {"1133334444", "(11)3333-4444"}));
    EXPECT_TRUE(EmOrdem(p, {"FIAT - UNO MILLE", "FIAT - UNO MILLE"}));
    EXPECT_TRUE(EmOrdem(p, {"Peças:", "150,00", "M. de Obra:", "100,00", "Desc.:", "25,00", "Total:", "225,00"}));
    EXPECT_TRUE(EmOrdem(p, {"CONDIÇÕES DE PAGAMENTO", "CONDIÇÕES DE PAGAMENTO", "OBS:", "Garantia"}));
    EXPECT_EQ(Conta(p, QStringLiteral("OBS:")), 1) << "só a via da direita";
}

// The long order in two copies, spread over at least three pages.
TEST_P(Relatorios, DuasViasContinuaItensPagamentosERodape) {
    auto f = Novo<frmRel00639>(Condicao("Código da os", C::kOrdemLonga));
    const QStringList paginas = Imprime(*f);
    ASSERT_GE(paginas.size(), 3) << paginas.join(u'\f').toStdString();
    // The head values only on the order's first page; the frame's labels on every page.
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("MARIA D'ÁVILA")));
    for (qsizetype k = 1; k < paginas.size(); ++k) {
        EXPECT_FALSE(paginas[k].contains(QStringLiteral("MARIA D'ÁVILA"))) << k;
        EXPECT_EQ(Conta(paginas[k], QStringLiteral("ORDEM DE SERVIÇO")), 2) << k;
    }
    const QString tudo = paginas.join(u'\f');
    // The last item once per copy, so every item row reaches both copies.
    EXPECT_EQ(Conta(tudo, QStringLiteral("FILTRO 040")), 2);
    EXPECT_EQ(Conta(tudo, QStringLiteral("OBS:")), 1) << "o rótulo não se repete";
    // Items, totals, payments and footer follow one another across the pages, with the footer memo
    // running from its first clause to its fortieth.
    EXPECT_TRUE(EmOrdem(tudo, {"FILTRO 040", "Total:", "1.390,00", "CONDIÇÕES DE PAGAMENTO", "BOLETO", "OBS:",
                               "cláusula 1 ", "cláusula 40 "}));
    // The last page continues the footer under a repeated payment header.
    EXPECT_TRUE(EmOrdem(paginas.last(), {"CONDIÇÕES DE PAGAMENTO", "cláusula 40"})) << paginas.last().toStdString();
    // Jumps must also land correctly on the pages that continue the footer.
    int total = 0;
    EXPECT_EQ(SaltosDiferentes(*f, &total), QList<int>{});
    EXPECT_EQ(total, paginas.size());
}

// An order with neither items nor payments still gets its totals line, but no payment header or
// footer. BOLETO belongs to the next order's payments, so the row loops must stop where the code
// changes.
TEST_P(Relatorios, DuasViasSemItensNemPagamentosProprios) {
    auto f = Novo<frmRel00639>(Condicao("Código da os", C::kOrdemVazia));
    const QStringList paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(EmOrdem(paginas[0], {"Peças:", "Total:"})) << "a linha de totais sai sempre";
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("CONDIÇÕES DE PAGAMENTO")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("OBS:")));
    EXPECT_FALSE(paginas[0].contains(QStringLiteral("BOLETO"))) << "as linhas da ordem seguinte não são desta";
}

// The user's filter is added to the fixed condition, and together they select nothing. The run
// ends in RelSemDados, showing the single message box expected.
TEST_P(Relatorios, FiltroDoUsuarioJuntoDaCondicaoFixaPodeNaoDarDados) {
    auto f = Novo<frmRel00639>(Condicao("Código da os", C::kOrdemSimples));
    f->SetVgUltimoFiltro(QStringLiteral("[Km atual] > 999999"));
    f->opcFrame0Cp[DestJanela]->click();
    f->botOk_Click();
    EXPECT_EQ(f->EstadoExecucao(), RelSemDados);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(92)});
}

// Every quotation, over two pages.
TEST_P(Relatorios, OrcamentoComTotaisProprios) {
    auto f = Novo<frmRel00618>();
    const QStringList paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 2) << paginas.join(u'\f').toStdString();
    EXPECT_TRUE(EmOrdem(paginas[0], {"AUTO CENTER TESTE", "Fone:", "1133334444", "Página:", "1", "10/03/2026", "09:3",
                                     "Orçamento", "Nº do orçamento", "Cliente", "Data", "00000001", "JOÃO DA SILVA",
                                     "20/02/2026", "Itens do orçamento", "Código", "Descrição", "Quantidade",
                                     "Vr. unitário", "Total", "FILTRO 001", "VELA IRIDIUM", "116,50", "TOTAL", "137,00"}))
        << paginas[0].toStdString();
    // The long quotation's items go on under a repeated items header, not its block.
    const QString& p2 = paginas[1];
    EXPECT_TRUE(EmOrdem(p2, {"Itens do orçamento", "FILTRO"}));
    // The text before page 2's repeated items header must not contain the quotation block's
    // heading.
    EXPECT_FALSE(p2.left(p2.indexOf(QStringLiteral("Itens do orçamento"))).contains(QStringLiteral("Nº do orçamento")));
    const QString tudo = paginas.join(u'\f');
    // Three quotations with items each print TOTAL, and the one without items prints none. The
    // column heading "Total" doesn't count, since the match is case-sensitive.
    EXPECT_EQ(Conta(tudo, QStringLiteral("TOTAL")), 3) << "o orçamento sem itens não tem TOTAL";
    EXPECT_TRUE(EmOrdem(tudo, {"FILTRO 070", "TOTAL", "105,00", "SEM ITENS", "12'45678", "FLUIDO", "TOTAL", "8,50"}));
    // Jumps across the quotations' pages must match the sequential run.
    int total = 0;
    EXPECT_EQ(SaltosDiferentes(*f, &total), QList<int>{});
    EXPECT_EQ(total, 2);
}

// The quotation's print time whole in both print types; an eleven-digit telephone, the
// company's and the customer's, whole in both copies of the two-copy order printed as text.
// The text print measures its grid in Courier at the font's own advance (0,6 of its size), as
// a printer does, not at a screen's rounded one.
TEST_P(Relatorios, HoraEFoneDeOnzeDigitosInteiros) {
    Sql(QStringLiteral("UPDATE \"Parâmetros\" SET \"Fone\" = '11933334444'"));
    Sql(QStringLiteral("UPDATE \"Clientes\" SET \"Fone\" = '19988887777', \"Celular\" = '19977776666' WHERE "
                       "\"Código do cliente\" = '00000001'"));
    // The parameters record set is opened again so the session sees the new telephone.
    sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
    auto orcamento = Novo<frmRel00618>(Condicao("Código do orçamento", QStringLiteral("00000001")));
    // The pinned clock's 09:30 must print whole in the PDF.
    EXPECT_TRUE(Imprime(*orcamento).value(0).contains(QStringLiteral("09:30")));

    const QString prn = casa.Dir() + QStringLiteral("texto.prn");
    // The text print type writes to a file, and MedidorFixo measures its grid as the comment above
    // describes.
    MotorRelatorio().DefineImpressoraTexto([prn] { return RawPrintSink::Arquivo(prn); });
    MotorRelatorio().DefineMedidor(std::make_shared<MedidorFixo>());
    // Prints with the text type (option 1) and restores option 0 before reading the file as
    // Latin-1. A missing file gives an empty string, which fails the checks that follow.
    const auto texto = [&](ReportForm& f) {
        QFile::remove(prn);
        f.opcFrame3Cp[1]->click();
        Imprime(f);
        f.opcFrame3Cp[0]->click();
        QFile t(prn);
        return t.open(QIODevice::ReadOnly) ? QString::fromLatin1(t.readAll()) : QString();
    };
    EXPECT_TRUE(texto(*orcamento).contains(QStringLiteral(" 09:30")));
    auto ordem = Novo<frmRel00639>(Condicao("Código da os", C::kOrdemSimples));
    const QString t = texto(*ordem);
    // The engine's measurer and text printer are put back before the checks.
    MotorRelatorio().DefineMedidor(nullptr);
    MotorRelatorio().DefineImpressoraTexto(nullptr);
    // The company's telephone prints raw in the left copy and masked, with all eleven digits, in
    // the right copy.
    EXPECT_TRUE(EmOrdem(t, {"11933334444", "(11)93333-4444"})) << t.toStdString();
    // The customer's telephone and cell phone, side by side in each copy.
    EXPECT_TRUE(EmOrdem(t, {"19988887777 19977776666", "(19)98888-7777 (19)97777-6666"})) << t.toStdString();
}

TEST_P(Relatorios, TabelaDePrecoSoComProdutosImprimiveis) {
    auto f = Novo<frmRel00629>();
    QStringList paginas = Imprime(*f);
    ASSERT_EQ(paginas.size(), 2) << paginas.join(u'\f').toStdString();
    QString tudo = paginas.join(u'\f');
    // A group with no printable products leaves no heading either.
    EXPECT_FALSE(tudo.contains(QStringLiteral("IGNIÇÃO"))) << "um grupo sem imprimíveis não aparece";
    EXPECT_FALSE(tudo.contains(QStringLiteral("FLUIDO")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("PALHETA"))) << "inativos saem";
    EXPECT_TRUE(EmOrdem(paginas[0], {"AUTO CENTER TESTE", "Página:", "10/03/2026", "Tabela de preço por Grupo", "Código",
                                     "Descrição", "Código de barras", "Subgrupo", "Preço de venda", "Grupo:", "AVULSO",
                                     "Grupo:", "FILTROS", "FILTRO 001", "78910000001", "GERAL", "10,25"}))
        << paginas[0].toStdString();
    // FILTROS runs over to page 2, under its repeated heading.
    EXPECT_TRUE(EmOrdem(paginas[1], {"Página:", "2", "Grupo:", "FILTROS", "FILTRO 080", "Grupo:", "LIMPEZA", "PALHETA",
                                     "Grupo:", "SERVIÇOS"}))
        << paginas[1].toStdString();
    int total = 0;
    EXPECT_EQ(SaltosDiferentes(*f, &total), QList<int>{});

    // Checking the box brings in the products without stock, and with them the IGNIÇÃO group and
    // FLUIDO.
    f->ChkCp0->setChecked(true);
    tudo = Imprime(*f).join(u'\f');
    EXPECT_TRUE(EmOrdem(tudo, {"Grupo:", "IGNIÇÃO", "CABO DE VELA", "VELA COMUM", "VELA IRIDIUM"}));
    EXPECT_TRUE(tudo.contains(QStringLiteral("FLUIDO")));
}

// A filter down to a group with no printable product counts as no data: the message box shows and
// the preview stays hidden.
TEST_P(Relatorios, TabelaDePrecoSemProdutoImprimivelDizQueNaoHaDados) {
    auto f = Novo<frmRel00629>();
    f->SetVgUltimoFiltro(QStringLiteral("[Grupo] = 'IGNIÇÃO'"));
    f->opcFrame0Cp[DestJanela]->click();
    f->botOk_Click();
    EXPECT_EQ(f->EstadoExecucao(), RelSemDados);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(92)});
    EXPECT_FALSE(f->vgFP()->isVisible());
}

// Both engines, SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, Relatorios, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);
