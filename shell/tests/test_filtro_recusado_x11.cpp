// A filter the database refuses, typed into a grid's filter bar on a real X display with a window
// manager, on SQLite and PostgreSQL: its box comes once for each act of the person (a Return, the
// bar's timer after a change), however it is answered; the keyboard is then back in the refused
// box with its text, and the filter is not run again until the person changes something. The
// person can then clear the text and see every row, or close the window, with no further box.
// The same on a stored query's results window, a record form in grid view and a field's search
// window.
#include <QMdiSubWindow>
#include <optional>

#include "ArmazemConsultas.h"
#include "AtualizaBotoes.h"
#include "BalcaoNaTela.h"
#include "BarraFerramentas.h"
#include "FuncoesSQL.h"
#include "GAreaMDI.h"
#include "GListVBarras.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVMenus.h"
#include "GerenciadorJanelas.h"
#include "JanelaConsultasTeste.h"
#include "RegistroConsultas.h"
#include "ServidorPgPrivado.h"
#include "TeclasFechamentoTeste.h"
#include "frmBrowse.h"
#include "frmMovimentoAvulso.h"
#include "frmSeleQueries.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

// The PostgreSQL cases run on a server of the program's own unless the suite's is named.
class ComServidorPg : public ::testing::Environment {
public:
    void SetUp() override {
        if (TemPostgreSQL()) return;
        servidor_.emplace();
        ASSERT_TRUE(servidor_->Erro().isEmpty()) << servidor_->Erro().toStdString();
    }
    void TearDown() override { servidor_.reset(); }

private:
    std::optional<ServidorPgPrivado> servidor_;
};
const auto* const g_servidor = ::testing::AddGlobalTestEnvironment(new ComServidorPg);

// How the person answers a box.
enum class Resposta { Return, CliqueNoOk, Esc };

const char* NomeResposta(Resposta r) {
    switch (r) {
    case Resposta::Return:
        return "Return";
    case Resposta::CliqueNoOk:
        return "a click on its OK";
    case Resposta::Esc:
        return "Esc";
    }
    return "";
}

// The program's boxes, shown on screen and answered as a person answers each once it is in front
// with the keyboard; every box shown is counted. Past `limite` boxes the refused text is taken
// out of the program's hands (`solta`) so that a box coming back for ever ends and the test can
// say so.
class CaixasNaTela : public QObject {
public:
    explicit CaixasNaTela(std::function<void()> solta) : solta_(std::move(solta)) {
        DBox::Instancia().ExibeJanela = nullptr;
        DefineRespostaCaixa(nullptr);
        qApp->installEventFilter(this);
        relogio_.setInterval(10);
        connect(&relogio_, &QTimer::timeout, this, &CaixasNaTela::Avanca);
        relogio_.start();
    }
    ~CaixasNaTela() override { qApp->removeEventFilter(this); }

    Resposta resposta = Resposta::Return;
    QStringList vistas;
    int limite = 4;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && (qobject_cast<frmMsgErros*>(o) || qobject_cast<QMessageBox*>(o))) {
            auto* m = qobject_cast<frmMsgErros*>(o);
            vistas << (m ? m->labMsg->text() : static_cast<QMessageBox*>(o)->text());
            aResponder_ = static_cast<QDialog*>(o);
        }
        return false;
    }

private:
    static bool NaFrente(QDialog* caixa) {
        QWidget* foco = QApplication::focusWidget();
        return caixa->isActiveWindow() && foco && caixa->isAncestorOf(foco);
    }
    void Avanca() {
        if (!aResponder_ || !aResponder_->isVisible() || !NaFrente(aResponder_)) return;
        QPointer<QDialog> caixa = aResponder_;
        aResponder_ = nullptr;
        if (vistas.size() > limite && solta_) solta_();
        // Posted, not run from the timer: the box's answer may show the next box.
        QMetaObject::invokeMethod(
            qApp,
            [this, caixa] {
                if (!caixa) return;
                auto* m = qobject_cast<frmMsgErros*>(caixa);
                auto* q = qobject_cast<QMessageBox*>(caixa);
                QAbstractButton* ok = m   ? static_cast<QAbstractButton*>(nullptr)
                                      : q ? q->button(QMessageBox::Ok)
                                          : nullptr;
                if (resposta == Resposta::CliqueNoOk && m)
                    QTest::mouseClick(m->botOk, Qt::LeftButton, {}, m->botOk->rect().center());
                else if (resposta == Resposta::CliqueNoOk && ok)
                    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                else
                    QTest::keyClick(QApplication::focusWidget(),
                                    resposta == Resposta::Esc ? Qt::Key_Escape : Qt::Key_Return);
            },
            Qt::QueuedConnection);
    }

    std::function<void()> solta_;
    QPointer<QDialog> aResponder_;
    QTimer relogio_;
};

class FiltroRecusado : public BalcaoNaTela {
protected:
    FiltroRecusado() { RegistraConsultas(); }
    void SetUp() override {
        BalcaoNaTela::SetUp();
        if (IsSkipped()) return;
        LigaConsultas(*janela, casa, direitos);
    }
    void TearDown() override {
        frmBrowseDireitos::Define(nullptr);
        BalcaoNaTela::TearDown();
    }

    // The grid's corner clicked, then "Mostrar barra de filtro" in the menu it opens, unless the
    // bar shows already.
    static void MostraBarraDeFiltro(GListV* grade) {
        GListVLista* l = grade->Lista();
        if (l->BarraFiltro()->isVisible()) return;
        Clica(l->Cabecalho(), QPoint(5, (l->CaptionBarHeight() + l->HeaderHeightFull()) / 30));
        QMenu* menu = l->Menus()->MenuGrade();
        ASSERT_TRUE(Ate([menu] { return menu->isVisible(); }, 10000)) << "the grid's menu did not open";
        QAction* opcao = l->Menus()->Opcao(2);
        ASSERT_EQ(opcao->text(), QStringLiteral("Mostrar barra de filtro"));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(opcao).center());
        ASSERT_TRUE(Ate([l] { return l->BarraFiltro()->isVisible(); }, 10000));
    }
    // A column's filter box, clicked into on its left.
    static QLineEdit* CaixaDaColuna(GListV* grade, const char* coluna) {
        const int c = grade->Dados().NumeroColuna(QString::fromUtf8(coluna));
        QLineEdit* caixa = c > 0 ? grade->Lista()->CaixaFiltro(c) : nullptr;
        if (!caixa) {
            ADD_FAILURE() << "no filter box for " << coluna;
            return nullptr;
        }
        Clica(caixa, QPoint(4, caixa->height() / 2));
        EXPECT_EQ(Foco(), caixa) << CadeiaDoFoco();
        return caixa;
    }
    // A point of `w` that no window in front hides, null when there is none.
    static QPoint PontoAVista(QWidget* w) {
        for (int y = 4; y < w->height(); y += 6)
            for (int x = 4; x < w->width(); x += 6) {
                QWidget* sob = QApplication::widgetAt(w->mapToGlobal(QPoint(x, y)));
                if (sob == w || w->isAncestorOf(sob)) return QPoint(x, y);
            }
        return {};
    }
    // The box's answer has given the keyboard back to `caixa`, then the program has the time to
    // show any further box (the filter bar's timer included).
    static bool VoltouParaACaixa(QLineEdit* caixa) {
        const bool voltou = Ate(
            [caixa] { return !QApplication::activeModalWidget() && QApplication::focusWidget() == caixa; },
            10000);
        QTest::qWait(1200);
        return voltou;
    }
    // `texto` typed into the box and applied by Return: said once as refused, however answered;
    // the keyboard back in the box with the text to correct, and nothing said again while the
    // program is left alone.
    void RecusadoUmaVez(CaixasNaTela& pessoa, QLineEdit* caixa, const QString& texto) {
        const qsizetype antes = pessoa.vistas.size();
        Escreve(texto);
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(VoltouParaACaixa(caixa)) << CadeiaDoFoco();
        EXPECT_EQ(pessoa.vistas.size(), antes + 1) << pessoa.vistas.join(u'\n').toStdString();
        EXPECT_EQ(caixa->text(), texto);
        EXPECT_EQ(Foco(), caixa) << CadeiaDoFoco();
    }
    // The box emptied by the person: End and Backspace, then Return.
    static void Limpa(QLineEdit* caixa) {
        Tecla(Qt::Key_End);
        while (!caixa->text().isEmpty() && Foco() == caixa)
            Tecla(Qt::Key_Backspace);
        Tecla(Qt::Key_Return);
    }
    void Clientes() {
        const char* clientes[] = {"('00000001', 'ANA', 'SANTOS')", "('00000002', 'BRUNO', 'SANTOS')",
                                  "('00000003', 'CAIO', 'RIO')", "('00000004', 'DORA', 'SÃO PAULO')"};
        for (const char* v : clientes)
            Insere((std::string(
                        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\") "
                        "VALUES ") +
                    v)
                       .c_str());
    }
    // The stored count of customers by city, run from the list of stored queries.
    frmBrowse* ContagemPorCidade() {
        return Roda("Por cidade",
                    "SELECT Cidade, COUNT(*) AS Qtd FROM Clientes GROUP BY Cidade ORDER BY Cidade");
    }
    // `sql` stored as `nome` and run from the list of stored queries, its window the one in use.
    frmBrowse* Roda(const char* nome, const char* sql) {
        GravaConsulta(nome, sql);
        MenuPelaMao("Menu_Consulta");
        auto* lista = janela->findChild<frmSeleQueries*>();
        if (!lista) {
            ADD_FAILURE() << "the list of stored queries did not open";
            return nullptr;
        }
        const auto itens = lista->lstConsultas()->findItems(QString::fromUtf8(nome), Qt::MatchExactly);
        if (itens.isEmpty()) {
            ADD_FAILURE() << "the stored query is not listed";
            return nullptr;
        }
        Clica(lista->lstConsultas()->viewport(),
              lista->lstConsultas()->visualItemRect(itens.first()).center());
        Clica(lista->botOk());
        auto* resultados = janela->findChild<frmBrowse*>();
        if (!resultados || !VoltouA(resultados)) {
            ADD_FAILURE() << "the results window is not the window in use: " << CadeiaDoFoco();
            return nullptr;
        }
        return resultados;
    }

    DireitosConsultaTeste direitos;
};

INSTANTIATE_TEST_SUITE_P(Motores, FiltroRecusado, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace

// The stored count by city: ">1" in the count's filter box refused once for each Return, however
// the box is answered; the window's rows come back when the box is cleared, and the window closes
// with Ctrl+F4 with nothing more said.
TEST_P(FiltroRecusado, ResultadosDizemUmaVezPorReturn) {
    Clientes();
    for (Resposta r : {Resposta::Return, Resposta::CliqueNoOk, Resposta::Esc}) {
        SCOPED_TRACE(NomeResposta(r));
        frmBrowse* resultados = ContagemPorCidade();
        ASSERT_NE(resultados, nullptr);
        GListV* grade = resultados->grdBrowse();
        CaixasNaTela pessoa([grade] { grade->ClearFilterBar(); });
        pessoa.resposta = r;
        MostraBarraDeFiltro(grade);
        QLineEdit* qtd = CaixaDaColuna(grade, "Qtd");
        ASSERT_NE(qtd, nullptr);
        RecusadoUmaVez(pessoa, qtd, QStringLiteral(">1"));
        // Return again is the person's new act: said once more, and no more than that.
        Tecla(Qt::Key_Return);
        ASSERT_TRUE(VoltouParaACaixa(qtd)) << CadeiaDoFoco();
        EXPECT_EQ(pessoa.vistas.size(), 2) << pessoa.vistas.join(u'\n').toStdString();

        Limpa(qtd);
        EXPECT_EQ(grade->ListCount(), 3);
        Escreve(QStringLiteral("2"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(grade->ListCount(), 1);
        EXPECT_EQ(grade->TextoCelula(0, 1), QStringLiteral("SANTOS"));

        Tecla(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(Ate([this] { return !janela->findChild<frmBrowse*>(); }, 10000));
        QTest::qWait(600);
        EXPECT_EQ(pessoa.vistas.size(), 2) << pessoa.vistas.join(u'\n').toStdString();
    }
}

// Typed and left alone, the filter bar's timer applies it: refused once. The person then goes to
// another window and clicks back into the results' rows: the unchanged filter is not run again.
// Changed, it is.
TEST_P(FiltroRecusado, OTimerDizUmaVezEAVoltaNaoRoda) {
    Clientes();
    frmBrowse* resultados = ContagemPorCidade();
    ASSERT_NE(resultados, nullptr);
    GListV* grade = resultados->grdBrowse();
    CaixasNaTela pessoa([grade] { grade->ClearFilterBar(); });
    MostraBarraDeFiltro(grade);
    QLineEdit* qtd = CaixaDaColuna(grade, "Qtd");
    ASSERT_NE(qtd, nullptr);
    Escreve(QStringLiteral(">1"));
    ASSERT_TRUE(Ate([&pessoa] { return !pessoa.vistas.isEmpty(); }, 10000)) << "the timer applied nothing";
    ASSERT_TRUE(VoltouParaACaixa(qtd)) << CadeiaDoFoco();
    EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();

    // Another window opened, then the results' rows clicked where it leaves them to be seen: the
    // person's own entry into the grid, which does not run the unchanged refused filter again.
    ASSERT_NE(AbrePelaMao<QWidget>("Menu_309(15)"), nullptr);
    QWidget* linhas = grade->Lista()->viewport();
    const QPoint ponto = PontoAVista(linhas);
    ASSERT_FALSE(ponto.isNull()) << "the results' rows are hidden";
    Clica(linhas, ponto);
    ASSERT_TRUE(VoltouA(resultados)) << CadeiaDoFoco();
    QTest::qWait(1200);
    EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
    EXPECT_EQ(grade->ListCount(), 3);

    qtd = CaixaDaColuna(grade, "Qtd");
    ASSERT_NE(qtd, nullptr);
    Tecla(Qt::Key_End);
    Tecla(Qt::Key_Backspace);
    Tecla(Qt::Key_Backspace);
    Escreve(QStringLiteral("1"));
    Tecla(Qt::Key_Return);
    EXPECT_EQ(grade->ListCount(), 2);
    EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
}

// Parts in the record form's grid view, and the parts' search window of a loose stock entry: a
// lone "-" in a number column's box (all its mask lets through but no number) refused once, the
// keyboard back in its box.
TEST_P(FiltroRecusado, GradeDoCadastroEJanelaDePesquisa) {
    for (const char* p : {"('00001', 'PEÇA', 'FILTRO DE OLEO', 5)", "('00002', 'PEÇA', 'PASTILHA', 1)"})
        Insere((std::string("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", "
                            "\"Estoque atual\") VALUES ") +
                p)
                   .c_str());
    {
        SCOPED_TRACE("the parts' grid view");
        auto* pecas = AbrePelaMao<QWidget>("Menu_309(7)");
        ASSERT_NE(pecas, nullptr);
        auto* f = dynamic_cast<FormContract*>(pecas);
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitVendo) {
            resposta = RESPOSTA_SIM;
            Clica(janela->Barra()->Botao(CmdCancela));
        }
        Clica(janela->Barra()->Botao(CmdBrowse));
        ASSERT_TRUE(f->vgEmBrowse());
        GListV* grade = f->grdBrowse();
        CaixasNaTela pessoa([grade] { grade->ClearFilterBar(); });
        MostraBarraDeFiltro(grade);
        QLineEdit* estoque = CaixaDaColuna(grade, "Estoque atual");
        ASSERT_NE(estoque, nullptr);
        RecusadoUmaVez(pessoa, estoque, QStringLiteral("-"));
        Limpa(estoque);
        EXPECT_EQ(grade->ListCount(), 2);
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        EXPECT_TRUE(Ate([this] { return !janela->FormAtivoWidget(); }, 10000));
        EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
    }
    {
        SCOPED_TRACE("the parts' search window");
        auto* entrada = AbrePelaMao<frmMovimentoAvulso>("Menu_309(8)");
        ASSERT_NE(entrada, nullptr);
        // A new entry: its part's field takes a search.
        if (entrada->vgSituacao() == SitVendo) Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(entrada->vgSituacao(), SitIncluindo);
        Clica(entrada->findChild<QPushButton*>(QStringLiteral("bottxtCampo1(1)")));
        frmBrowse* pesquisa = nullptr;
        ASSERT_TRUE(Ate(
            [&] {
                pesquisa = janela->findChild<frmBrowse*>();
                return pesquisa && pesquisa->isVisible() &&
                       pesquisa->isAncestorOf(QApplication::focusWidget());
            },
            10000))
            << CadeiaDoFoco();
        GListV* grade = pesquisa->grdBrowse();
        CaixasNaTela pessoa([grade] { grade->ClearFilterBar(); });
        QLineEdit* estoque = CaixaDaColuna(grade, "Estoque atual");
        ASSERT_NE(estoque, nullptr);
        RecusadoUmaVez(pessoa, estoque, QStringLiteral("-"));
        Limpa(estoque);
        EXPECT_EQ(grade->ListCount(), 2);
        EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
    }
}

// A row of a stored query's results edited with a date that cannot be, the filter bar showing, and
// left by the person for another document window by a click on its title bar: the refusal is said
// once, the keyboard back in the refused cell, nothing stored; Esc then drops the edit with
// nothing more said.
TEST_P(FiltroRecusado, LinhaRecusadaAoSairEhDitaUmaVez) {
    Clientes();
    QWidget* cores = AbrePelaMao<QWidget>("Menu_309(15)");
    ASSERT_NE(cores, nullptr);
    frmBrowse* resultados = Roda(
        "Nascimentos", "SELECT [Código do cliente], [Nome do cliente], [Data de nascimento] FROM Clientes "
                       "ORDER BY [Código do cliente]");
    ASSERT_NE(resultados, nullptr);
    GListV* grade = resultados->grdBrowse();
    ASSERT_TRUE(grade->AllowEdit());
    // The grid selecting cells, as its appearance may be kept.
    grade->Lista()->Define(PropGrade::FullRowSelect, false);
    CaixasNaTela pessoa([grade] { grade->CancelEdit(); });
    MostraBarraDeFiltro(grade);
    ClicaCelula(grade, 0, grade->Dados().NumeroColuna(QStringLiteral("Data de nascimento")));
    Tecla(Qt::Key_F2);
    ASSERT_EQ(Foco(), grade->EditorCelula()) << CadeiaDoFoco();
    Escreve(QStringLiteral("31022024"));
    // The colours' title bar, where the window in front leaves it to be seen.
    QMdiSubWindow* sub = Abridores::SubJanela(cores);
    QPoint titulo;
    for (int x = 8; x < sub->width() && titulo.isNull(); x += 8) {
        QWidget* sob = QApplication::widgetAt(sub->mapToGlobal(QPoint(x, cores->y() / 2)));
        if (sob == sub) titulo = QPoint(x, cores->y() / 2);
    }
    ASSERT_FALSE(titulo.isNull()) << "the colours' title bar is hidden";
    Clica(sub, titulo);
    ASSERT_TRUE(Ate([&pessoa] { return !pessoa.vistas.isEmpty(); }, 10000)) << "nothing refused";
    ASSERT_TRUE(Ate(
        [resultados] {
            return !QApplication::activeModalWidget() &&
                   resultados->isAncestorOf(QApplication::focusWidget());
        },
        10000))
        << CadeiaDoFoco();
    QTest::qWait(1200);
    EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
    EXPECT_EQ(Foco(), grade->EditorCelula()) << CadeiaDoFoco();
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Clientes\" WHERE \"Data de nascimento\" IS NOT NULL"),
              QStringList{QStringLiteral("0")});
    Tecla(Qt::Key_Escape);
    QTest::qWait(600);
    EXPECT_FALSE(grade->Editing());
    EXPECT_EQ(pessoa.vistas.size(), 1) << pessoa.vistas.join(u'\n').toStdString();
}
