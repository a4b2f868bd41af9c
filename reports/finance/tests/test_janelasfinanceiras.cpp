// The payables report windows as a user meets them: opened from "Contas a Pagar" in the real
// main window, their filter fields filled on focus from the program's today, the checks of OK
// in their order with the focus on the field concerned, a supplier picked from its list, and
// the values the listing receives. The receivables' filter builders on a bare window.
#include <QApplication>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "CaminhosLongos.h"
#include "CamposFiltroFinanceiro.h"
#include "DigitaNoFoco.h"
#include "FormataCampos.h"
#include "GBotao.h"
#include "JanelaCadastroTeste.h"
#include "LiteralSQL.h"
#include "OutraJanela.h"
#include "RegistroFinanceiro.h"
#include "RelatoriosFinanceirosTeste.h"
#include "RelogioFixo.h"
#include "ReportEngine.h"
#include "VbDate.h"
#include "frmGMCale.h"
#include "frmRelcp1.h"
#include "frmRelcp2.h"
#include "frmRelcp3.h"
#include "frmRelcp4.h"
#include "frmRelcr3.h"

using namespace zorv;
using namespace zorv::teste;
using F = FinanceirosTeste;

namespace {

class JanelasFinanceiras : public JanelaCadastroTeste {
protected:
    void SetUp() override {
        JanelaCadastroTeste::SetUp();
        if (IsSkipped()) return;
        ctx().g_sep_decimal = QStringLiteral(",");
        PreenchePagaveis(*banco);
        PreencheReceber(*banco);
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        RegistraRelatoriosFinanceiros();
        janela->AtualizaEntradasRegistradas();
        ImpressoraPrograma().setOutputFormat(QPrinter::PdfFormat);
        ImpressoraPrograma().setOutputFileName(casa.Dir() + QStringLiteral("janela.pdf"));
    }
    void TearDown() override {
        janela.reset();
        sessao().g_parametros.reset();
        JanelaCadastroTeste::TearDown();
    }

    // A window opened from its menu entry, the main window active as the user has it.
    template <typename T> T* Abre(const char* entrada) {
        QApplication::setActiveWindow(janela.get());
        auto* f = AbrePeloMenu<T>(entrada);
        QApplication::processEvents();
        return f;
    }
    // The focus of the window the box stands in.
    static bool Foco(QWidget* e) { return e && e->window()->focusWidget() == e; }
    static QLineEdit* Caixa(QWidget* f, int indice) {
        return f->findChild<QLineEdit*>(QStringLiteral("txtCp(%1)").arg(indice));
    }
    // A click into the box, as a user moves there: it brings its window to the front, as the
    // desktop does (offscreen nothing hands the activation back after a run).
    static void Clica(QLineEdit* e) {
        if (!e->window()->isActiveWindow()) QApplication::setActiveWindow(e->window());
        QTest::mouseClick(e, Qt::LeftButton);
        QApplication::processEvents();
    }
    // An option clicked on its mark, as the pointer reaches it.
    static void Opcao(QRadioButton* r) {
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
        QApplication::processEvents();
    }
    // The box emptied as a person does: clicked into, its text selected and deleted by keys.
    static void Limpa(QLineEdit* e) {
        Clica(e);
        ASSERT_EQ(QApplication::focusWidget(), e);
        TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
        TeclaNoFoco(Qt::Key_Delete);
    }
    static void Escreve(QLineEdit* e, const QString& texto) {
        Limpa(e);
        DigitaNoFoco(texto);
    }
    void Ok(ReportForm* f) {
        caixas.clear();
        QTest::mouseClick(f->botOk, Qt::LeftButton);
        QApplication::processEvents();
    }
    static QString Hoje(int dias = 0) {
        return F::kHoje.addDays(dias).toString(QStringLiteral("dd/MM/yyyy"));
    }

    RelogioFixo hoje{QDateTime(F::kHoje, QTime(9, 30))};
};

} // namespace

// Each window opens from its menu entry, with its load defaults.
TEST_P(JanelasFinanceiras, AbremPeloMenuComOsValoresIniciais) {
    const struct {
        const char* entrada;
        const char* nome;
        QList<int> campos;
        QStringList iniciais;
    } casos[] = {
        {"Menu_596(0)", "frmRelcp1", {5, 6, 7}, {Hoje(), QString(), QString()}},
        {"Menu_596(1)", "frmRelcp2", {6, 5, 7}, {QStringLiteral("ABERTO"), QString(), QString()}},
        {"Menu_596(2)", "frmRelcp3", {5, 6}, {Hoje(-30), QString()}},
        {"Menu_596(3)", "frmRelcp4", {}, {}},
        {"Menu_590(0)", "frmRelcr1", {5, 6, 7}, {Hoje(), QString(), QStringLiteral("ABERTO")}},
        {"Menu_590(1)", "frmRelcr2", {5, 6, 7}, {Hoje(), QString(), QStringLiteral("ABERTO")}},
        {"Menu_590(2)", "frmRelcr3", {6, 5, 7}, {QStringLiteral("ABERTO"), QString(), QString()}},
        {"Menu_590(3)", "frmRelcr4", {5}, {QStringLiteral("ABERTO")}},
        {"Menu_590(4)", "frmRelcr5", {5, 6}, {Hoje(-30), QString()}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ReportForm>(c.entrada);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->objectName(), QString::fromLatin1(c.nome));
        EXPECT_FALSE(f->windowTitle().isEmpty());
        // The window opens in its first filter field, which takes its default.
        for (int i = 0; i < c.campos.size(); ++i) {
            QLineEdit* e = Caixa(f, c.campos[i]);
            ASSERT_NE(e, nullptr) << c.campos[i];
            EXPECT_EQ(e->text(), c.iniciais[i]) << c.campos[i];
            if (i == 0) EXPECT_TRUE(Foco(e)) << c.campos[i];
        }
        if (c.campos.isEmpty()) EXPECT_EQ(Caixa(f, 5), nullptr);
        f->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
}

// An empty filter field takes its default when it gets the focus; a filled one keeps its text.
TEST_P(JanelasFinanceiras, ValoresPadraoAoReceberOFoco) {
    const struct {
        const char* entrada;
        int indice;
        QString esperado;
    } casos[] = {
        {"Menu_596(0)", 5, Hoje()},
        {"Menu_596(0)", 6, Hoje(30)},
        {"Menu_596(0)", 7, QStringLiteral("ABERTO")},
        {"Menu_596(1)", 6, QStringLiteral("ABERTO")},
        {"Menu_596(1)", 5, QString()},
        {"Menu_596(2)", 5, Hoje(-30)},
        {"Menu_596(2)", 6, Hoje()},
        {"Menu_590(0)", 5, Hoje()},
        {"Menu_590(1)", 6, Hoje(30)},
        {"Menu_590(1)", 7, QStringLiteral("ABERTO")},
        {"Menu_590(2)", 6, QStringLiteral("ABERTO")},
        {"Menu_590(2)", 7, QString()},
        {"Menu_590(3)", 5, QStringLiteral("ABERTO")},
        {"Menu_590(4)", 5, Hoje(-30)},
        {"Menu_590(4)", 6, Hoje()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + std::to_string(c.indice));
        auto* f = Abre<ReportForm>(c.entrada);
        ASSERT_NE(f, nullptr);
        QLineEdit* e = Caixa(f, c.indice);
        Limpa(e);
        // The focus goes elsewhere, then comes back with a click into the box.
        Opcao(f->opcFrame0Cp[0]);
        QApplication::processEvents();
        Clica(e);
        EXPECT_EQ(e->text(), c.esperado);
        if (!c.esperado.isEmpty()) {
            Escreve(e, c.esperado == QLatin1String("ABERTO") ? QStringLiteral("TODOS")
                                                             : QStringLiteral("01022026"));
            const QString escrito = e->text();
            Opcao(f->opcFrame0Cp[0]);
            Clica(e);
            EXPECT_EQ(e->text(), escrito) << "a filled field keeps its text";
        }
        f->close();
        QApplication::processEvents();
    }
}

// A filter field that fills itself as the person enters it, emptied by the person: the keyboard
// coming back to it from another program's window leaves it empty, and OK refuses it there, where
// the refusal offers the default again.
TEST_P(JanelasFinanceiras, CampoEsvaziadoFicaQuandoOTecladoVolta) {
    const QString inicial = QStringLiteral("Data inicial não pode ser vazio!");
    const QString final = QStringLiteral("Data final não pode ser vazio!");
    const QString situacao = QStringLiteral("Situação não pode ser vazio!");
    const struct {
        const char* entrada;
        QList<int> campos; // the window's filter fields, all with a default
        int indice;
        QString padrao, mensagem;
    } casos[] = {
        {"Menu_596(0)", {5, 6, 7}, 5, Hoje(), inicial},
        {"Menu_596(0)", {5, 6, 7}, 6, Hoje(30), final},
        {"Menu_596(0)", {5, 6, 7}, 7, QStringLiteral("ABERTO"), situacao},
        {"Menu_596(2)", {5, 6}, 5, Hoje(-30), inicial},
        {"Menu_596(2)", {5, 6}, 6, Hoje(), final},
        {"Menu_590(1)", {5, 6, 7}, 6, Hoje(30), final},
        {"Menu_590(1)", {5, 6, 7}, 7, QStringLiteral("ABERTO"), situacao},
        {"Menu_590(3)", {5}, 5, QStringLiteral("ABERTO"), situacao},
        {"Menu_590(4)", {5, 6}, 6, Hoje(), QStringLiteral("Data finall não pode ser vazio!")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + std::to_string(c.indice));
        auto* f = Abre<ReportForm>(c.entrada);
        ASSERT_NE(f, nullptr);
        for (int i : c.campos)
            Clica(Caixa(f, i));
        QLineEdit* e = Caixa(f, c.indice);
        Clica(e);
        ASSERT_EQ(QApplication::focusWidget(), e);
        ASSERT_EQ(e->text(), c.padrao);
        TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
        TeclaNoFoco(Qt::Key_Delete);
        ASSERT_EQ(e->text(), QString());
        // The person goes to another program's window and back.
        OutraJanelaEVolta(janela.get());
        EXPECT_EQ(QApplication::focusWidget(), e);
        EXPECT_EQ(e->text(), QString()) << "the field filled itself again";
        Ok(f);
        EXPECT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(caixas.value(0).endsWith(c.mensagem)) << caixas.value(0).toStdString();
        EXPECT_TRUE(Foco(e));
        EXPECT_EQ(e->text(), c.padrao);
        f->close();
        QApplication::processEvents();
    }
}

// Relatorios > Contas a Pagar > Pagas in "Texto" on the window: each paid account on its two
// lines, its identification and then its settlement with the amount paid, every line within the
// page's width (nothing cut at its edge).
TEST_P(JanelasFinanceiras, PagasEmTextoNaJanelaEmDuasLinhas) {
    auto* f = Abre<ReportForm>("Menu_596(2)");
    ASSERT_NE(f, nullptr);
    for (const auto& [indice, data] : {std::pair{5, "01032026"}, std::pair{6, "31032026"}}) {
        Clica(Caixa(f, indice));
        QWidget* foco = QApplication::focusWidget();
        ASSERT_EQ(foco, Caixa(f, indice));
        QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(foco, QString::fromLatin1(data));
    }
    EXPECT_EQ(Caixa(f, 5)->text(), QStringLiteral("01/03/2026"));
    Opcao(f->opcFrame0Cp[DestJanela]);
    Opcao(f->opcFrame3Cp[1]);
    Ok(f);
    ASSERT_TRUE(f->vgFP()->isVisible()) << caixas.join(u'\n').toStdString();
    const EstadoExportacao& pagina = MotorRelatorio().Estado();
    QStringList linhas;
    for (const QString& l : pagina.linhasPagina) {
        linhas << l.simplified();
        EXPECT_LE(l.trimmed().size(), pagina.colunasPorPagina) << l.toStdString();
    }
    const struct {
        const char* conta;
        const char* baixa;
    } contas[] = {{"NF-0002", "DINHEIRO 1,50 2,25 0,75 0,50 250,50"},
                  {"NF-0016", "DINHEIRO 1,50 2,25 0,75 0,50 44,00"},
                  {"NF-0003", "DINHEIRO 1,50 2,25 0,75 0,50 150,00"}};
    for (const auto& c : contas) {
        SCOPED_TRACE(c.conta);
        const qsizetype i = linhas.indexOf(QRegularExpression(QStringLiteral(".*\\b%1\\b.*").arg(c.conta)));
        ASSERT_GE(i, 0) << linhas.join(u'\n').toStdString();
        EXPECT_FALSE(linhas[i].contains(QStringLiteral("DINHEIRO"))) << linhas[i].toStdString();
        EXPECT_EQ(linhas.value(i + 1), QString::fromUtf8(c.baixa)) << linhas.join(u'\n').toStdString();
    }
    f->vgFP()->Fecha();
    f->close();
}

// OK answers the first empty field's message, with the focus there (which then takes its
// default); an invalid date counts as empty; once all are filled the report runs.
TEST_P(JanelasFinanceiras, ChecagensNaOrdemComOFoco) {
    const struct {
        const char* entrada;
        QList<int> ordem;
        QStringList mensagens;
    } casos[] = {
        {"Menu_596(0)",
         {5, 6, 7},
         {QStringLiteral("Data inicial não pode ser vazio!"),
          QStringLiteral("Data final não pode ser vazio!"), QStringLiteral("Situação não pode ser vazio!")}},
        {"Menu_596(1)",
         {6, 5, 7},
         {QStringLiteral("Situação não pode ser vazio!"),
          QStringLiteral("Fornecedor inicial não pode ser vazio!"),
          QStringLiteral("Fornecedor final não pode ser vazio!")}},
        {"Menu_596(2)",
         {5, 6},
         {QStringLiteral("Data inicial não pode ser vazio!"),
          QStringLiteral("Data final não pode ser vazio!")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.entrada);
        auto* f = Abre<ReportForm>(c.entrada);
        ASSERT_NE(f, nullptr);
        for (int i : c.ordem)
            Limpa(Caixa(f, i));
        for (int k = 0; k < c.ordem.size(); ++k) {
            Ok(f);
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].endsWith(c.mensagens[k])) << caixas[0].toStdString();
            EXPECT_TRUE(Foco(Caixa(f, c.ordem[k]))) << c.ordem[k];
            // The supplier range takes no default: the user types a name.
            if (Caixa(f, c.ordem[k])->text().isEmpty()) Escreve(Caixa(f, c.ordem[k]), F::kAlfa);
        }
        // An invalid date is reported as empty.
        if (c.ordem.first() == 5) {
            Escreve(Caixa(f, 5), QStringLiteral("31022026"));
            Ok(f);
            ASSERT_EQ(caixas.size(), 1);
            EXPECT_TRUE(caixas[0].endsWith(c.mensagens[0])) << caixas[0].toStdString();
            Escreve(Caixa(f, 5), QStringLiteral("01032026"));
        }
        Ok(f);
        EXPECT_TRUE(caixas.isEmpty() || caixas[0].contains(CarregaResString(92)))
            << caixas.join(u'\n').toStdString();
        f->vgFP()->close();
        f->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
}

// The overdue payables have only the template's checks.
TEST_P(JanelasFinanceiras, AtrasadasSoComAsChecagensDoModelo) {
    auto* f = Abre<frmRelcp4>("Menu_596(3)");
    ASSERT_NE(f, nullptr);
    Opcao(f->opcFrame0Cp[DestImpressora]);
    Escreve(f->txtCampo[1], QStringLiteral("0"));
    Ok(f);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].endsWith(QStringLiteral("Número de cópias tem que ser maior que ZERO!")));
    Escreve(f->txtCampo[1], QStringLiteral("1"));
    Opcao(f->opcFrame0Cp[DestArquivo]);
    f->txtCampo[3]->clear();
    Ok(f);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].endsWith(QStringLiteral("Nome do arquivo não pode ser vazio!")))
        << caixas[0].toStdString();
    EXPECT_TRUE(Foco(f->txtCampo[3]));
}

// The values the listing receives, and a supplier picked from its drop-down list written as
// its name (the statement quotes it).
TEST_P(JanelasFinanceiras, ValoresEntreguesAListagem) {
    auto* p1 = Abre<frmRelcp1>("Menu_596(0)");
    ASSERT_NE(p1, nullptr);
    Escreve(Caixa(p1, 5), QStringLiteral("01032026"));
    Escreve(Caixa(p1, 6), QStringLiteral("31032026"));
    Escreve(Caixa(p1, 7), QStringLiteral("PAGO"));
    Ok(p1);
    EXPECT_EQ(DataDoVariant(p1->vgDataInicial)->Data(), F::kInicioMarco);
    EXPECT_EQ(DataDoVariant(p1->vgDataFinal)->Data(), F::kFimMarco);
    EXPECT_EQ(p1->vgSituacaoFiltro, QStringLiteral("PAGO"));
    EXPECT_TRUE(p1->vgQueryAtual.contains(LiteralData(VbDate::DeData(F::kFimMarco))))
        << p1->vgQueryAtual.toStdString();
    p1->vgFP()->close();
    p1->close();

    auto* p2 = Abre<frmRelcp2>("Menu_596(1)");
    ASSERT_NE(p2, nullptr);
    QTest::mouseClick(p2->findChild<GBotao*>(QStringLiteral("bottxtCampo5(2)")), Qt::LeftButton);
    QApplication::processEvents();
    frmGMCale* lista = p2->Campo(5)->controlador->vgfrmGMCale();
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisible());
    int linha = -1;
    for (int l = 0; l < lista->grdListaG->rowCount(); ++l)
        if (lista->grdListaG->item(l, 0) && lista->grdListaG->item(l, 0)->text() == F::kDavila) linha = l;
    ASSERT_GE(linha, 0);
    const QRect r = lista->grdListaG->visualItemRect(lista->grdListaG->item(linha, 0));
    QTest::mouseClick(lista->grdListaG->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(Caixa(p2, 5)->text(), F::kDavila);
    Escreve(Caixa(p2, 7), F::kDavila);
    Escreve(Caixa(p2, 6), QStringLiteral("TODOS"));
    Ok(p2);
    EXPECT_EQ(p2->vgFornecedorInicial, F::kDavila);
    EXPECT_EQ(p2->vgFornecedorFinal, F::kDavila);
    EXPECT_EQ(p2->vgSituacaoFiltro, QStringLiteral("TODOS"));
    EXPECT_TRUE(p2->vgQueryAtual.contains(LiteralTexto(F::kDavila))) << p2->vgQueryAtual.toStdString();
    p2->vgFP()->close();
    p2->close();

    // The customer range keeps a typed name whole, and a picked one is written as the name.
    auto* r3 = Abre<frmRelcr3>("Menu_590(2)");
    ASSERT_NE(r3, nullptr);
    Escreve(Caixa(r3, 5), ReceberTeste::kMaria);
    EXPECT_EQ(Caixa(r3, 5)->text(), ReceberTeste::kMaria);
    QTest::mouseClick(r3->findChild<GBotao*>(QStringLiteral("bottxtCampo7(2)")), Qt::LeftButton);
    QApplication::processEvents();
    frmGMCale* clientes = r3->Campo(7)->controlador->vgfrmGMCale();
    ASSERT_NE(clientes, nullptr);
    linha = -1;
    for (int l = 0; l < clientes->grdListaG->rowCount(); ++l)
        if (clientes->grdListaG->item(l, 0) &&
            clientes->grdListaG->item(l, 0)->text() == ReceberTeste::kMaria)
            linha = l;
    ASSERT_GE(linha, 0);
    const QRect rc = clientes->grdListaG->visualItemRect(clientes->grdListaG->item(linha, 0));
    QTest::mouseClick(clientes->grdListaG->viewport(), Qt::LeftButton, {}, rc.center());
    QApplication::processEvents();
    EXPECT_EQ(Caixa(r3, 7)->text(), ReceberTeste::kMaria);
    Escreve(Caixa(r3, 6), QStringLiteral("TODOS"));
    Ok(r3);
    EXPECT_EQ(r3->vgClienteInicial, ReceberTeste::kMaria);
    EXPECT_EQ(r3->vgClienteFinal, ReceberTeste::kMaria);
    EXPECT_TRUE(r3->vgQueryAtual.contains(LiteralTexto(ReceberTeste::kMaria)))
        << r3->vgQueryAtual.toStdString();
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
}

// The name ranges take any text typed, on file or not: "A" stays "A" (no name completed in its
// place) and "ZZZ" or "X" (no name begins so) stay in their fields, and the report runs over
// the range as typed.
TEST_P(JanelasFinanceiras, FaixaDeNomesAceitaOQueSeDigita) {
    const struct {
        const char* entrada;
        QString inicial, final;
    } casos[] = {
        {"Menu_596(1)", QStringLiteral("A"), QStringLiteral("ZZZ")},
        {"Menu_596(1)", QStringLiteral("X"), QStringLiteral("ZZZ")},
        {"Menu_590(2)", QStringLiteral("A"), QStringLiteral("ZZZ")},
        {"Menu_590(2)", QStringLiteral("M"), QStringLiteral("X")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.entrada) + " " + c.inicial.toStdString() + ".." + c.final.toStdString());
        auto* f = Abre<ReportForm>(c.entrada);
        ASSERT_NE(f, nullptr);
        // A click into "Situação"; Tab leads to the initial name, then to the final one.
        Clica(Caixa(f, 6));
        ASSERT_EQ(QApplication::focusWidget(), Caixa(f, 6));
        TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("TODOS"));
        TeclaNoFoco(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Caixa(f, 5));
        QTest::keyClicks(QApplication::focusWidget(), c.inicial);
        TeclaNoFoco(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), Caixa(f, 7));
        QTest::keyClicks(QApplication::focusWidget(), c.final);
        TeclaNoFoco(Qt::Key_Tab);
        EXPECT_EQ(Caixa(f, 6)->text(), QStringLiteral("TODOS"));
        EXPECT_EQ(Caixa(f, 5)->text(), c.inicial);
        EXPECT_EQ(Caixa(f, 7)->text(), c.final);
        Ok(f);
        // No refusal; a range naming no account says only that there is nothing to list.
        EXPECT_TRUE(caixas.isEmpty() || caixas[0].contains(CarregaResString(92)))
            << caixas.join(u'\n').toStdString();
        EXPECT_EQ(Caixa(f, 5)->text(), c.inicial);
        EXPECT_EQ(Caixa(f, 7)->text(), c.final);
        const QString& consulta = f->vgQueryAtual;
        EXPECT_TRUE(consulta.contains(LiteralTexto(c.inicial)) && consulta.contains(LiteralTexto(c.final)))
            << consulta.toStdString();
        f->vgFP()->close();
        f->close();
        QApplication::processEvents();
    }
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
}

// "Arquivo de saída" takes the whole of any path the system takes, typed: a name of 250 bytes,
// one of two-byte characters and a path near PATH_MAX are written whole, extension and all; one
// past PATH_MAX is refused with the system's reason and writes nothing.
TEST_P(JanelasFinanceiras, CaminhoDeSaidaDigitadoInteiro) {
    auto* f = Abre<ReportForm>("Menu_590(0)");
    ASSERT_NE(f, nullptr);
    // The period and the situation take their defaults as the person passes them.
    for (const int i : {5, 6, 7})
        Clica(Caixa(f, i));
    Opcao(f->opcFrame0Cp[DestArquivo]);
    Clica(f->txtCampo[2]);
    ASSERT_EQ(f->txtCampo[2]->text(), QStringLiteral("Html"));
    for (const CaminhoLongo& c :
         CaminhosLongos(casa.Arquivo(QStringLiteral("saidas/")), QStringLiteral(".html"))) {
        SCOPED_TRACE(c.caso);
        // Offscreen no window manager hands the main window its activation back after the run.
        QApplication::setActiveWindow(janela.get());
        Clica(f->txtCampo[3]);
        ASSERT_EQ(QApplication::focusWidget(), f->txtCampo[3]);
        TeclaNoFoco(Qt::Key_A, Qt::ControlModifier);
        DigitaNoFoco(c.caminho);
        EXPECT_EQ(f->txtCampo[3]->text(), c.caminho);
        textosErro.clear();
        Ok(f);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        if (c.cabe) {
            EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
            EXPECT_GT(QFileInfo(c.caminho).size(), 0);
            const QString pasta = c.caminho.left(c.caminho.lastIndexOf(u'/') + 1);
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QFileInfo(c.caminho).fileName()});
        } else {
            // The system's reason, for the path named.
            ASSERT_EQ(textosErro.size(), 1);
            EXPECT_TRUE(textosErro[0].contains(QFileInfo(c.caminho).fileName() + QStringLiteral(": ")))
                << textosErro[0].right(200).toStdString();
            EXPECT_FALSE(QFileInfo::exists(c.caminho));
        }
    }
    f->close();
    QApplication::processEvents();
}

// A report with no data for the options chosen says so and writes nothing: the file named keeps
// what it held, in every format that writes one file.
TEST_P(JanelasFinanceiras, SemDadosOArquivoAnteriorFica) {
    auto* f = Abre<ReportForm>("Menu_590(0)");
    ASSERT_NE(f, nullptr);
    for (const int i : {5, 6, 7})
        Clica(Caixa(f, i));
    // February has receivables, none of them a loss: rows are read and none is printed.
    Escreve(Caixa(f, 5), QStringLiteral("01022026"));
    Escreve(Caixa(f, 6), QStringLiteral("28022026"));
    Escreve(Caixa(f, 7), QStringLiteral("PREJUIZO"));
    Opcao(f->opcFrame0Cp[DestArquivo]);
    const QString semDados = CarregaResString(92);
    ASSERT_FALSE(semDados.isEmpty());
    const struct {
        const char* formato;
        const char* nome;
    } casos[] = {{"Html", "anterior.html"},
                 {"Texto (ASCII)", "anterior.txt"},
                 {"Microsoft Word (Docx)", "anterior.docx"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        const QString arquivo = casa.Arquivo(QString::fromLatin1(c.nome));
        ASSERT_TRUE(GravaBytes(arquivo, "ANTERIOR"));
        QApplication::setActiveWindow(janela.get());
        Escreve(f->txtCampo[2], QString::fromLatin1(c.formato));
        Escreve(f->txtCampo[3], arquivo);
        resposta = RESPOSTA_SIM; // "Deseja substituí-la?"
        Ok(f);
        EXPECT_TRUE(caixas.join(u'\n').contains(semDados)) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        QFile lido(arquivo);
        ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
        EXPECT_EQ(lido.readAll(), QByteArray("ANTERIOR"));
        EXPECT_EQ(
            QDir(casa.Dir()).entryList({QStringLiteral("anterior*")}, QDir::Files | QDir::Hidden).size(),
            int(&c - casos) + 1);
    }
    f->close();
    QApplication::processEvents();
}

INSTANTIATE_TEST_SUITE_P(Motores, JanelasFinanceiras, ::testing::Values(Motor::SQLite), NomeMotorTeste);

namespace {

class CamposReceber : public BancoFormTeste {
protected:
    void SetUp() override {
        BancoFormTeste::SetUp();
        if (IsSkipped()) return;
        InsereCliente(*banco, QStringLiteral("00000001"), QStringLiteral("JOÃO DA SILVA"));
        InsereCliente(*banco, QStringLiteral("00000002"), QStringLiteral("MARIA D'ÁVILA"));
        form = std::make_unique<QWidget>();
        form->resize(600, 300);
    }
    // The window shown and active, with the fields built on it.
    void Mostra() {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    void TearDown() override {
        form.reset();
        BancoFormTeste::TearDown();
    }
    std::unique_ptr<QWidget> form;
};

} // namespace

// The receivables' situation lists, and the customer range taking whole names, typed or
// picked.
TEST_P(CamposReceber, SituacoesEFaixaDeClientes) {
    const struct {
        const QString& lista;
        QStringList esperadas;
    } listas[] = {
        {kSituacoesReceber,
         {QStringLiteral("ABERTO"), QStringLiteral("RECEBIDO"), QStringLiteral("PREJUIZO"),
          QStringLiteral("TODOS")}},
        {kSituacoesReceberCompleta,
         {QStringLiteral("ABERTO"), QStringLiteral("RECEBIDO"), QStringLiteral("RECEBIDO PARC"),
          QStringLiteral("EXECUÇÃO"), QStringLiteral("PREJUIZO"), QStringLiteral("TODOS")}},
    };
    CampoFiltro situacoes[] = {CampoSituacao(form.get(), 7, QStringLiteral("Situação"),
                                             QRect(1500, 100, 2000, 285), listas[0].lista),
                               CampoSituacao(form.get(), 8, QStringLiteral("Situação"),
                                             QRect(1500, 1300, 2000, 285), listas[1].lista)};
    CampoFiltro ini =
        CampoCliente(form.get(), 5, QStringLiteral("Cliente Inicial"), QRect(1500, 500, 3900, 285));
    CampoFiltro fim =
        CampoCliente(form.get(), 6, QStringLiteral("Cliente Final"), QRect(1500, 900, 3900, 285));
    Mostra();
    for (int k = 0; k < 2; ++k) {
        const auto& l = listas[k];
        const CampoFiltro& s = situacoes[k];
        QTest::mouseClick(s.botao, Qt::LeftButton);
        QApplication::processEvents();
        frmGMCale* lista = s.controlador->vgfrmGMCale();
        ASSERT_NE(lista, nullptr);
        QStringList itens;
        for (int i = 0; i < lista->ListCount(); ++i)
            itens << lista->List(i);
        EXPECT_EQ(itens, l.esperadas);
        lista->hide();
    }
    QTest::mouseClick(ini.texto, Qt::LeftButton);
    QTest::keyClicks(ini.texto, QStringLiteral("MARIA D'ÁVILA"));
    EXPECT_EQ(ini.controlador->Text(), QStringLiteral("MARIA D'ÁVILA"));
    // The list that typing dropped is put away with Esc; the name stays.
    if (frmGMCale* aberta = ini.controlador->vgfrmGMCale(); aberta && aberta->isVisible())
        QTest::keyClick(aberta, Qt::Key_Escape);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    EXPECT_EQ(ini.controlador->Text(), QStringLiteral("MARIA D'ÁVILA"));
    QTest::mouseClick(fim.botao, Qt::LeftButton);
    QApplication::processEvents();
    frmGMCale* lista = fim.controlador->vgfrmGMCale();
    ASSERT_NE(lista, nullptr);
    ASSERT_GE(lista->grdListaG->rowCount(), 2);
    const QRect r = lista->grdListaG->visualItemRect(lista->grdListaG->item(0, 0));
    QTest::mouseClick(lista->grdListaG->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    EXPECT_EQ(fim.controlador->Text(), QStringLiteral("JOÃO DA SILVA"));
    EXPECT_TRUE(lista->AutoRebind);
}

INSTANTIATE_TEST_SUITE_P(Motores, CamposReceber, ::testing::Values(Motor::SQLite), NomeMotorTeste);
