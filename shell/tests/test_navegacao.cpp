// Navigation, the position bar, the filter, the order selector, the grid view and its pop-up,
// and the refresh of other forms, on a record form in the main window over a real database.
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include "BarraFerramentas.h"
#include "Contexto.h"
#include "FichaTeste.h"
#include "Ini.h"
#include "NavegacaoForm.h"
#include "Recursos.h"
#include "SeletorOrdem.h"
#include "Sessao.h"
#include "frmFiltra.h"

namespace zorv::teste {
namespace {

class Navegacao : public PrincipalComBanco {
protected:
    QScrollBar* Barra() { return janela->Barra()->Navegacao(); }
    SeletorOrdem* Seletor() { return janela->Barra()->Seletor(); }
};

TEST_F(Navegacao, MovimentosTerminamSempreNumRegistro) {
    InserePecas(3);
    struct Caso {
        int inicio; // 0-based row moved to first
        int codigo;
        const char* esperado;
        int barra;
    };
    const Caso casos[] = {
        {0, 0, "P01", 0}, {1, 1, "P01", 0}, {0, 1, "P01", 0}, {2, 2, "P03", 100},
        {0, 2, "P02", 50}, {0, 3, "P03", 100}, {2, 4, "P02", 50}, {0, 4, "P01", 0},
    };
    FichaTeste* f = AbreFicha();
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicio << " " << c.codigo);
        f->tb->MoveFirst();
        if (c.inicio) f->tb->Move(c.inicio);
        sessao().g_inicia_alteracao = false;
        Navega(f, c.codigo);
        EXPECT_EQ(f->Codigo(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(Barra()->value(), c.barra);
        EXPECT_TRUE(sessao().g_inicia_alteracao);
    }
}

TEST_F(Navegacao, BarraDePosicao) {
    struct Caso {
        int linhas;
        QList<int> valores; // the bar moved to each in turn
        const char* esperado;
        int barra;
    };
    const Caso casos[] = {
        {1, {100}, "P01", 0},       // a single record keeps the bar at 0
        {11, {100}, "P11", 100},    // dragged to the end
        {11, {1}, "P02", 10},       // one arrow click: one record
        {11, {10}, "P11", 100},     // a click in the track from 0: ten records
        {11, {50}, "P06", 50},      // dragged: (11 - 1) * 50 / 100 records on
        {11, {25}, "P03", 20},      // 2.5 rounds to the even 2
        {11, {35}, "P05", 40},      // 3.5 rounds to the even 4
        {11, {50, 51}, "P07", 60},  // then one arrow click
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        banco->Execute(QStringLiteral("DELETE FROM [Peças ou serviços]"), {}, true);
        InserePecas(c.linhas);
        FichaTeste* f = AbreFicha();
        for (int v : c.valores) Barra()->setValue(v);
        EXPECT_EQ(f->Codigo(), QString::fromLatin1(c.esperado));
        EXPECT_EQ(Barra()->value(), c.barra);
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
}

// The dialog is answered by a timer once it shows: OK after the given filter was put in its
// exchange texts, or Cancel.
void RespondeFiltro(const QString& filtro, const QString& filtroTit) {
    QTimer::singleShot(0, [filtro, filtroTit] {
        frmFiltra* d = frmFiltra::Instancia();
        if (!d) return;
        if (filtro.isNull()) {
            d->reject();
            return;
        }
        frmFiltra::FiltroTroca = filtro;
        frmFiltra::FiltroTrocaComTit = filtroTit;
        d->accept();
    });
}

TEST_F(Navegacao, FiltroReabreSoQuandoMudaEMostraOTextoUmaVez) {
    InserePecas(5);
    FichaTeste* f = AbreFicha();
    GRecordSet* antes = f->vgTb();
    janela->Acao(CmdSalva)->setEnabled(true);
    RespondeFiltro(QString(), QString());
    FiltraRegistros(f, false, 0);
    EXPECT_EQ(f->vgTb(), antes);
    EXPECT_FALSE(janela->Acao(CmdSalva)->isEnabled()); // the toolbar was refreshed all the same

    for (int vez = 0; vez < 3; ++vez) {
        RespondeFiltro(vez == 2 ? QStringLiteral("[Código da peça] > 'P03'") : QStringLiteral("[Código da peça] > 'P02'"),
                       QStringLiteral("Código > P0") + QString::number(vez == 2 ? 3 : 2));
        FiltraRegistros(f, false, 0);
    }
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Peças") + QChar(0xA0) + QStringLiteral(" - Código > P03"));
    EXPECT_EQ(f->vgTb()->RecordCount(), 2);
    EXPECT_EQ(f->vgSQL(), kTabelaPecas);
}

TEST_F(Navegacao, SeletorDeOrdens) {
    InserePecas(3);
    GravaIni(ctx().g_estacao + QStringLiteral("frmFicha - Peças"), QStringLiteral("Nome Ordem 1"), QStringLiteral("Por grupo"), ctx().g_ini);
    GravaIni(ctx().g_estacao + QStringLiteral("frmFicha - Peças"), QStringLiteral("Ordem 1"), QStringLiteral("[Grupo] DESC"), ctx().g_ini);
    FichaTeste* f = AbreFicha([](FichaTeste& f) { f.indDefault = QStringLiteral("DESCRIÇÃO DA PEÇA"); });
    // Entry 0, the visible indexes (the hidden unique "Int~lan" is not listed), the saved order.
    QStringList entradas;
    for (int i = 0; i < Seletor()->ListCount(); ++i) entradas << Seletor()->List(i);
    EXPECT_EQ(entradas, (QStringList{CarregaResString(140), QStringLiteral("Código da peça"), QStringLiteral("CÓDIGO DE BARRAS"),
                                     QStringLiteral("DESCRIÇÃO DA PEÇA"), QStringLiteral("DESCRIÇÃO GRUPO"), QStringLiteral("Por grupo")}));
    EXPECT_EQ(ctx().g_lista_ordens.split(u'|').mid(1),
              (QStringList{QStringLiteral("Código da peça"), QStringLiteral("Código de barras"), QStringLiteral("Descrição"),
                           QStringLiteral("Grupo"), QStringLiteral("*[Grupo] DESC")}));
    // The first opening takes the default index's entry: the records come in its order.
    EXPECT_EQ(f->vgIndEmUso(), 3);
    EXPECT_EQ(Seletor()->ListIndex(), 3);
    EXPECT_EQ(f->Codigo(), QStringLiteral("P03"));

    // A last order of the filter dialog is offered as ">> " when no order was saved.
    GravaIni(ctx().g_estacao + QStringLiteral("frmFicha - Peças"), QStringLiteral("Nome Ordem 1"), std::nullopt, ctx().g_ini);
    frmFiltra::OrdemTroca = QStringLiteral("[Grupo], [Descrição]");
    CarregaOrdens(f);
    EXPECT_EQ(Seletor()->List(Seletor()->ListCount() - 1), QStringLiteral(">> [Grupo], [Descrição]"));
    EXPECT_EQ(f->vgIndEmUso(), Seletor()->ListCount() - 1);
    frmFiltra::OrdemTroca.clear();
}

TEST_F(Navegacao, ModoGradeTrocaOsTamanhosDaJanela) {
    InserePecas(4);
    FichaTeste* f = AbreFicha();
    QWidget* moldura = f->parentWidget();
    moldura->resize(500, 300);
    f->tb->MoveFirst();
    f->tb->Move(2);
    janela->ExecutaComando(CmdBrowse);
    EXPECT_TRUE(f->vgEmBrowse());
    EXPECT_TRUE(janela->Acao(CmdBrowse)->isChecked());
    EXPECT_TRUE(f->grade->isVisibleTo(f));
    EXPECT_FALSE(f->painel->isVisibleTo(f));
    EXPECT_EQ(f->grade->RecordSet(), f->vgTb());
    EXPECT_EQ(f->grade->Row(), 2);
    EXPECT_EQ(f->grade->geometry(), QRect(20, 30, f->width() - 20, f->height() - 30));
    moldura->resize(700, 450);
    janela->ExecutaComando(CmdBrowse);
    EXPECT_FALSE(f->vgEmBrowse());
    EXPECT_TRUE(f->painel->isVisibleTo(f));
    EXPECT_FALSE(f->grade->isVisibleTo(f));
    EXPECT_EQ(moldura->size(), QSize(500, 300));
    janela->ExecutaComando(CmdBrowse);
    EXPECT_EQ(moldura->size(), QSize(700, 450));
}

TEST_F(Navegacao, MenuDaGradeEColunasApagadas) {
    InserePecas(2);
    FichaTeste* f = AbreFicha();
    janela->ExecutaComando(CmdBrowse);
    GListV* g = f->grade;
    const QList<QAction*> menu = janela->MenuPropGrades()->actions();
    const auto oculta = [g](int c) { return g->Lista()->ColumnWidth(c) == 0; };
    int sistema = 0;
    for (int c = 1; c <= g->ColumnCount(); ++c)
        if (g->ColumnCaption(c).contains(u'~')) sistema = c;
    ASSERT_GT(sistema, 0);

    caixas.clear();
    ApagaColunas(f);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(1535)});
    EXPECT_FALSE(oculta(1));

    MenuGrade(f, 2);
    EXPECT_FALSE(menu.at(0)->isEnabled());
    EXPECT_TRUE(menu.at(4)->isEnabled());
    EXPECT_EQ(menu.at(5)->isEnabled(), oculta(sistema));
    janela->MenuPropGrades()->hide();

    g->Lista()->SetColumnWidth(2, 0);
    MenuGrade(f, 2);
    EXPECT_TRUE(menu.at(5)->isEnabled());
    janela->MenuPropGrades()->hide();
    MenuGrade(f, 1); // only the right button pops it up
    EXPECT_FALSE(janela->MenuPropGrades()->isVisible());

    g->Lista()->SetColumnWidth(sistema, 0);
    menu.at(5)->trigger();
    EXPECT_FALSE(oculta(2));
    EXPECT_TRUE(oculta(sistema)); // a system column stays hidden
}

TEST_F(Navegacao, OutrasFichasSeguemAsMudancas) {
    InserePecas(3);
    FichaTeste* a = AbreFicha();
    a->tb->MoveLast();
    a->Reposition();
    FichaTeste* b = AbreFicha([](FichaTeste& f) { f.setObjectName(QStringLiteral("frmFicha2")); });
    ASSERT_EQ(janela->FormAtivoWidget(), b);
    banco->Execute(QStringLiteral("UPDATE [Peças ou serviços] SET [Descrição] = 'NOVA' WHERE [Código da peça] = 'P03'"), {}, true);
    RemontaForm(b);
    EXPECT_EQ(a->caixas.at(1)->text(), QStringLiteral("NOVA"));

    // Deleted at another station: the next tick moves the form to the previous record; the
    // active form and a busy one are left alone.
    banco->Execute(QStringLiteral("DELETE FROM [Peças ou serviços] WHERE [Código da peça] = 'P03'"), {}, true);
    const int antesAtivo = b->reposicoes;
    a->priVez = -1;
    RefreshForms();
    EXPECT_EQ(a->Codigo(), QStringLiteral("P03"));
    a->priVez = 0;
    QTimer* timer = janela->Barra()->TimerRefresh();
    QSignalSpy tique(timer, &QTimer::timeout);
    timer->start(1);
    ASSERT_TRUE(tique.wait(5000));
    timer->stop();
    EXPECT_EQ(a->Codigo(), QStringLiteral("P02"));
    EXPECT_EQ(b->reposicoes, antesAtivo);
}

} // namespace
} // namespace zorv::teste
