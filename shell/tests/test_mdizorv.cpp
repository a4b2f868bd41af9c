// The main window offscreen: toolbar buttons and "Editar" entries following one state, the
// openers, the shortcuts, the arrangements, the busy flag, closing, settings and backgrounds.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "BarraFerramentas.h"
#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormsTeste.h"
#include "FundoPrincipal.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListV.h"
#include "Ini.h"
#include "Recursos.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "frmSobre.h"
#include "GErro.h"
#include <iostream>
#include "PrincipalTeste.h"
#include "Sessao.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// One call to AtualizaBotoes, with the form and a situation, sets both each toolbar button and its
// "Editar" entry. The test reads both sides after each call, then clicks the toggle to see the
// click reach the form.
TEST_F(Principal, BotaoEEntradaDoMenuMudamJuntos) {
    Registra("frmClientes");
    Menu("Menu_309(4)")->trigger();
    FormRegistroTeste* form = Ativo();
    ASSERT_NE(form, nullptr);
    GBotao* salva = janela->Barra()->Botao(CmdSalva);
    GBotao* repete = janela->Barra()->Botao(CmdRepeticao);

    // With SitAlterando, save is live on the button and in the menu, and the form takes that
    // situation. Code 27 is among the codes the form received, and g_inicia_alteracao stays false.
    janela->AtualizaBotoes(form, SitAlterando);
    EXPECT_TRUE(salva->Enabled());
    EXPECT_TRUE(Menu("Menu_Salva")->isEnabled());
    EXPECT_EQ(form->situacao, SitAlterando);
    EXPECT_TRUE(form->codigos.contains(27)) << "the form locks or frees its fields";
    EXPECT_FALSE(sessao().g_inicia_alteracao);

    // With repeticao at -1 and SitVendo, the repeat button's Value and its menu entry's check both
    // come on. Save turns off and g_inicia_alteracao becomes true.
    form->repeticao = -1;
    janela->AtualizaBotoes(form, SitVendo);
    EXPECT_FALSE(salva->Enabled());
    EXPECT_FALSE(Menu("Menu_Salva")->isEnabled());
    EXPECT_TRUE(repete->Value());
    EXPECT_TRUE(Menu("Menu_Repeticao")->isChecked());
    EXPECT_TRUE(sessao().g_inicia_alteracao);
    // The fixture's form has no rows and no recordset, so the navigation bar ends disabled and the
    // counter stays hidden.
    EXPECT_FALSE(janela->Barra()->Navegacao()->isEnabled()) << "no rows: the navigation bar follows its buttons";
    EXPECT_TRUE(janela->Barra()->Contador()->isHidden()) << "no recordset, no counter";

    // One click toggles the form exactly once, and its repeticao goes from -1 to 0.
    QTest::mouseClick(repete, Qt::LeftButton);
    EXPECT_EQ(form->toggles, 1) << "a click reaches the form through the command";
    EXPECT_EQ(form->repeticao, 0);
}

// Only the query builder is registered and the main window itself is passed as the owner. Every
// command below CmdRepara is then off except CmdConsulta, and CmdApagaCol, outside that loop, is
// checked on its own.
TEST_F(Principal, JanelaPrincipalSoComConstrutorDeConsultas) {
    // The query builder's command is live once its window is registered.
    Registra("frmSeleQueries");
    janela->AtualizaBotoes(janela.get(), SitVendo);
    for (int c = 0; c < CmdRepara; ++c)
        EXPECT_EQ(janela->Acao(c)->isEnabled(), c == CmdConsulta) << BarraFerramentas::NomeBotao(c);
    EXPECT_FALSE(janela->Acao(CmdApagaCol)->isEnabled());
}

// After AtualizaBotoes with -3, the press alone, before any release, already moves the form to
// SitCancelandoGrade. The release only lets the button up again.
TEST_F(Principal, BotaoCancelaMarcaEdicaoDeGradeAntesDoClique) {
    Registra("frmClientes");
    Menu("Menu_309(4)")->trigger();
    janela->AtualizaBotoes(Ativo(), -3);
    QTest::mousePress(janela->Barra()->Botao(CmdCancela), Qt::LeftButton);
    EXPECT_EQ(Ativo()->situacao, SitCancelandoGrade);
    QTest::mouseRelease(janela->Barra()->Botao(CmdCancela), Qt::LeftButton);
}

// Each table item with a non-empty target whose entry is disabled is listed as name=target and
// printed. frmClientes must be among them until it is registered, while the about box and help
// entries stay live with no form.
TEST_F(Principal, EntradasSemFormRegistradoFicamDesabilitadas) {
    QStringList desabilitadas;
    for (const ItemMenu& item : TabelaMenus())
        if (*item.alvo && !Menu(item.nome)->isEnabled()) desabilitadas << QString::fromLatin1(item.nome) + u'=' + item.alvo;
    std::cout << "Entradas ainda sem form: " << desabilitadas.join(QStringLiteral(", ")).toStdString() << "\n";
    EXPECT_TRUE(desabilitadas.contains(QStringLiteral("Menu_309(4)=frmClientes")));
    EXPECT_TRUE(Menu("Menu_Sobre")->isEnabled()) << "the about box is the shell's own";
    EXPECT_TRUE(Menu("Menu_Conteudo")->isEnabled()) << "so is the help guide";
    Registra("frmClientes");
    EXPECT_TRUE(Menu("Menu_309(4)")->isEnabled());
}

// Choosing an entry whose form is already open brings that same window forward instead of making a
// second one.
TEST_F(Principal, SegundaEscolhaTrazOFormAbertoEMinimizadoVoltaAoNormal) {
    Registra("frmClientes");
    Registra("frmForneced");
    Menu("Menu_309(4)")->trigger();
    QWidget* clientes = janela->FormAtivoWidget();
    Menu("Menu_309(5)")->trigger();
    EXPECT_EQ(janela->NomeFormAtivo(), QStringLiteral("frmForneced"));
    Menu("Menu_309(4)")->trigger();
    EXPECT_EQ(Janelas().size(), 2) << "no second customers form";
    EXPECT_EQ(janela->FormAtivoWidget(), clientes);

    // A minimized window that is chosen again comes back to normal as well as becoming active.
    Abridores::SubJanela(clientes)->showMinimized();
    Menu("Menu_309(4)")->trigger();
    EXPECT_FALSE(Abridores::SubJanela(clientes)->isMinimized());
    EXPECT_EQ(janela->FormAtivoWidget(), clientes);
}

// A form places its controls by hand and has no size hint: its window must still show the
// size the form gave itself, not a bare title bar.
struct FormDimensionado : QWidget {
    // The size is set in the constructor and no size hint is given. The sub-window must still show
    // at least 600x400 of content.
    explicit FormDimensionado(QWidget* p) : QWidget(p) { resize(600, 400); }
};

TEST_F(Principal, JanelaTomaOTamanhoQueOFormSeDeu) {
    Registra<FormDimensionado>("frmClientes");
    Menu("Menu_309(4)")->trigger();
    ASSERT_EQ(Janelas().size(), 1);
    QMdiSubWindow* sub = Janelas().first();
    // Events are processed first so the sub-window's layout has settled before the sizes are read.
    QApplication::processEvents();
    EXPECT_GE(sub->widget()->width(), 600);
    EXPECT_GE(sub->widget()->height(), 400);
}

// The factory throws a GErro instead of returning a form. The form's name reaches erros and no
// sub-window is left behind.
TEST_F(Principal, FormQueFalhaAoAbrirVaiParaACaixaDeErro) {
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmClientes"),
                                            [](QWidget*) -> QWidget* { throw GErro(3024, QStringLiteral("t"), QStringLiteral("x")); });
    // Registering by hand bypasses Registra, so registrados and AtualizaEntradasRegistradas are
    // updated here to enable the menu entry.
    registrados << QStringLiteral("frmClientes");
    janela->AtualizaEntradasRegistradas();
    Menu("Menu_309(4)")->trigger();
    EXPECT_EQ(erros, QStringList{QStringLiteral("frmClientes")});
    EXPECT_TRUE(Janelas().isEmpty());
}

TEST_F(Principal, RelatorioComPreviewTrazOPreview) {
    // These are statics so the capture-free factory can reach them. The QPointer becomes null if
    // the preview is destroyed.
    static QPointer<QWidget> preview;
    static QMdiArea* area = nullptr;
    area = janela->AreaMDI();
    RegistroForms::Instancia().RegistraForm(QStringLiteral("frmRel00313"), [](QWidget* p) {
        auto* r = new FormRelatorioTeste(p);
        preview = new QWidget;
        preview->setObjectName(QStringLiteral("frmPreview"));
        area->addSubWindow(preview)->show();
        r->preview = preview;
        // The report starts hidden, so choosing it brings its preview forward instead.
        r->visivel = false;
        return r;
    });
    registrados << QStringLiteral("frmRel00313");
    janela->MRel00313();
    EXPECT_EQ(janela->FormAtivoWidget(), preview.data());
    auto* relatorio = dynamic_cast<FormRelatorioTeste*>(janela->Abre().FormAberto(QStringLiteral("frmRel00313")));
    ASSERT_NE(relatorio, nullptr);
    // Even with the hidden report focused, choosing it again still goes to the preview.
    Abridores::Foca(relatorio);
    janela->MRel00313();
    EXPECT_EQ(janela->FormAtivoWidget(), preview.data()) << "the preview shows the report";
    // Once the report is visible and the preview holds focus, the same choice brings the report
    // itself forward.
    relatorio->visivel = true;
    Abridores::Foca(preview);
    janela->MRel00313();
    EXPECT_EQ(janela->FormAtivoWidget(), relatorio);
}

// execucoes is static and counts across tests, so it is reset first. A task runs once, leaves no
// live instance and opens no window.
TEST_F(Principal, TarefaNaoDeixaJanela) {
    Registra<TarefaTeste>("frmFrm00636");
    TarefaTeste::execucoes = 0;
    Menu("Menu_Frm00636")->trigger();
    EXPECT_EQ(TarefaTeste::execucoes, 1);
    EXPECT_EQ(TarefaTeste::vivas, 0);
    EXPECT_TRUE(Janelas().isEmpty());
}

// A focused line edit would normally take Ctrl+S and Ctrl+A itself. The commands must still reach
// the child form, and each routine records the form it was called for.
TEST_F(Principal, AtalhosChegamAoFilhoComUmCampoFocado) {
    Registra("frmClientes");
    QList<QWidget*> salvos, cancelados, grades;
    // The comma expression appends the form and then yields 0 as the routine's result.
    Rotina("SalvaDados", [&](QWidget* f, const QVariantList&) { return salvos << f, 0; });
    Rotina("CancelaAlteracoes", [&](QWidget* f, const QVariantList&) { return cancelados << f, 0; });
    Rotina("AlternaBrowse", [&](QWidget* f, const QVariantList&) { return grades << f, 0; });
    Menu("Menu_309(4)")->trigger();
    FormRegistroTeste* form = Ativo();
    janela->AtualizaBotoes(form, SitAlterando);
    form->campo->setText(QStringLiteral("abc"));
    form->campo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form->campo->hasFocus());

    // Ctrl+S saves and Ctrl+A cancels instead of selecting all. F3 then toggles repeat once.
    QTest::keyClick(form->campo, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(form->campo, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(salvos, QList<QWidget*>{form});
    EXPECT_EQ(cancelados, QList<QWidget*>{form});
    EXPECT_FALSE(form->campo->hasSelectedText()) << "Ctrl+A cancels instead of selecting";
    QTest::keyClick(form->campo, Qt::Key_F3);
    EXPECT_EQ(form->toggles, 1);

    // In SitVendo, F9 switches the form to its grid, while Ctrl+S now belongs to a disabled
    // command.
    janela->AtualizaBotoes(form, SitVendo);
    QTest::keyClick(form->campo, Qt::Key_F9);
    EXPECT_EQ(grades, QList<QWidget*>{form});
    QTest::keyClick(form->campo, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(salvos.size(), 1) << "a disabled command's key does nothing";
}

// While busy, menu choices, keys and button clicks are all dropped. The window must still paint,
// with a grab of its full size.
TEST_F(Principal, OcupadoNadaFazMasAJanelaPinta) {
    Registra("frmClientes");
    int salvos = 0;
    Rotina("SalvaDados", [&](QWidget*, const QVariantList&) { return ++salvos, 0; });
    Menu("Menu_309(4)")->trigger();
    FormRegistroTeste* form = Ativo();
    janela->AtualizaBotoes(form, SitAlterando);
    form->campo->setFocus();

    janela->DefineOcupado(true);
    // Menu_309(5) is chosen both before and after frmForneced is registered. While busy neither
    // choice opens a window, so one window remains.
    Menu("Menu_309(5)")->trigger();
    Registra("frmForneced");
    Menu("Menu_309(5)")->trigger();
    QTest::keyClick(form->campo, Qt::Key_S, Qt::ControlModifier);
    QTest::mouseClick(janela->Barra()->Botao(CmdSalva), Qt::LeftButton);
    QTest::mouseClick(janela->Barra()->Botao(CmdRepeticao), Qt::LeftButton);
    EXPECT_EQ(salvos, 0);
    EXPECT_EQ(form->toggles, 0);
    EXPECT_FALSE(janela->Barra()->Botao(CmdRepeticao)->Value()) << "the toggle shows the form's state";
    EXPECT_EQ(Janelas().size(), 1);
    const QImage tela = janela->grab().toImage();
    EXPECT_FALSE(tela.isNull());
    EXPECT_EQ(tela.size(), janela->size());

    // Clearing the busy flag lets the same click save exactly once.
    janela->DefineOcupado(false);
    QTest::mouseClick(janela->Barra()->Botao(CmdSalva), Qt::LeftButton);
    EXPECT_EQ(salvos, 1);
}

// In grid mode, with a fresh GListV and nothing selected, delete shows "48 " plus resource string
// 1536 and skips the routine. Outside grid mode the routine runs.
TEST_F(Principal, ExcluirEmGradeSemSelecaoMostra1536) {
    Registra("frmClientes");
    int excluidos = 0;
    Rotina("ExcluiRegistro", [&](QWidget*, const QVariantList&) { return ++excluidos, 0; });
    Menu("Menu_309(4)")->trigger();
    FormRegistroTeste* form = Ativo();
    form->emBrowse = true;
    form->grade = new GListV(form);
    janela->ExecutaComando(CmdExclui);
    EXPECT_EQ(caixas, QStringList{QStringLiteral("48 ") + CarregaResString(1536)});
    EXPECT_EQ(excluidos, 0);
    form->emBrowse = false;
    janela->ExecutaComando(CmdExclui);
    EXPECT_EQ(excluidos, 1);
}

// Three forms are opened in creation order and the viewport rectangle is taken as the room. Horiz
// stacks them in bands, and integer division leaves the remainders to later bands. For a height of
// 500, the bands start at 0, 166 and 333, with heights 166, 167 and 167.
TEST_F(Principal, ArranjosDasJanelas) {
    Registra("frmClientes");
    Registra("frmForneced");
    Registra("frmFormapg");
    for (const char* m : {"Menu_309(4)", "Menu_309(5)", "Menu_309(16)"}) Menu(m)->trigger();
    const QRect area = janela->AreaMDI()->viewport()->rect();
    auto janelas = janela->AreaMDI()->subWindowList(QMdiArea::CreationOrder);

    Menu("Menu_Horiz")->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(janelas[i]->geometry(), QRect(0, area.height() * i / 3, area.width(),
                                                area.height() * (i + 1) / 3 - area.height() * i / 3));
    }
    // Vert does the same split across the width, one column per window.
    Menu("Menu_Vert")->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(janelas[i]->geometry(), QRect(area.width() * i / 3, 0,
                                                area.width() * (i + 1) / 3 - area.width() * i / 3, area.height()));
    }
    // Cascade steps each later window lower, and puts the second window to the right of the first.
    Menu("Menu_Cascata")->trigger();
    EXPECT_LT(janelas[0]->x(), janelas[1]->x());
    EXPECT_LT(janelas[0]->y(), janelas[1]->y());
    EXPECT_LT(janelas[1]->y(), janelas[2]->y());

    // Organiza moves the minimized icon to the bottom-left. Vert then splits the width between the
    // two open windows only, above the icon.
    janelas[2]->showMinimized();
    Menu("Menu_Organiza")->trigger();
    EXPECT_EQ(janelas[2]->geometry().bottom(), area.bottom());
    EXPECT_EQ(janelas[2]->x(), 0);
    Menu("Menu_Vert")->trigger();
    EXPECT_EQ(janelas[0]->width(), area.width() / 2) << "icons take no column";
    EXPECT_LE(janelas[0]->geometry().bottom(), janelas[2]->y());
}

// ConfirmaSaida's answer decides the close. With 1, only frmClientes is asked, the close fails,
// and that form is restored and made active.
TEST_F(Principal, FecharPerguntaSoAteOPrimeiroQueFica) {
    Registra("frmClientes");
    Registra("frmForneced");
    QStringList perguntados;
    int resposta = 1;
    Rotina("ConfirmaSaida", [&](QWidget* f, const QVariantList&) { return perguntados << f->objectName(), resposta; });
    Menu("Menu_309(4)")->trigger();
    Menu("Menu_309(5)")->trigger();
    Ativo()->situacao = SitAlterando;
    Abridores::SubJanela(janela->Abre().FormAberto(QStringLiteral("frmClientes")))->showMinimized();

    EXPECT_FALSE(janela->close());
    EXPECT_EQ(perguntados, QStringList{QStringLiteral("frmClientes")});
    EXPECT_TRUE(janela->isVisible());
    EXPECT_EQ(janela->NomeFormAtivo(), QStringLiteral("frmClientes")) << "the form that stays comes forward";
    EXPECT_FALSE(Abridores::SubJanela(janela->FormAtivoWidget())->isMinimized());

    // With 0, both forms are asked, every window closes and WindowState is kept as 0.
    resposta = 0;
    perguntados.clear();
    EXPECT_TRUE(janela->close());
    EXPECT_EQ(perguntados.size(), 2);
    EXPECT_TRUE(Janelas().isEmpty());
    EXPECT_EQ(LeIni(QStringLiteral("Opcoes"), QStringLiteral("WindowState"), ctx().g_ini), QStringLiteral("0"));
}

// Toggling the toolbar writes "Barra ferramentas" under the station's Geral section, 0 when hidden
// and -1 when shown.
TEST_F(Principal, BarraEAjudaAlternamEGravam) {
    const QString geral = ctx().g_estacao + QStringLiteral("Geral");
    Menu("Menu_Barra")->trigger();
    EXPECT_FALSE(janela->Barra()->isVisible());
    EXPECT_FALSE(Menu("Menu_Barra")->isChecked());
    EXPECT_EQ(LeIni(geral, QStringLiteral("Barra ferramentas"), ctx().g_ini), QStringLiteral("0"));
    Menu("Menu_Barra")->trigger();
    EXPECT_TRUE(janela->Barra()->isVisible());
    EXPECT_EQ(LeIni(geral, QStringLiteral("Barra ferramentas"), ctx().g_ini), QStringLiteral("-1"));

    const bool antes = ctx().g_ajuda_ativa;
    Menu("Menu_Ajuda")->trigger();
    EXPECT_EQ(ctx().g_ajuda_ativa, !antes);
    EXPECT_EQ(Menu("Menu_Ajuda")->isChecked(), !antes);
    EXPECT_EQ(LeIni(geral, QStringLiteral("Ajuda ativa"), ctx().g_ini), antes ? QStringLiteral("0") : QStringLiteral("-1"));
    // The second trigger puts the help flag back where it began, for the tests that follow.
    Menu("Menu_Ajuda")->trigger();
}

TEST_F(Principal, SobreMostraNomeVersaoEFabricante) {
    QString texto;
    // The about box is modal, so the reading is queued with singleShot(0) to run inside its event
    // loop. It reads the text and presses OK, which lets trigger return.
    QTimer::singleShot(0, [&] {
        auto* sobre = qobject_cast<frmSobre*>(QApplication::activeModalWidget());
        if (!sobre) return;
        texto = sobre->Texto();
        QTest::mouseClick(sobre->findChild<GBotao*>(QStringLiteral("botOK")), Qt::LeftButton);
    });
    Menu("Menu_Sobre")->trigger();
    // The maker's line only when one is named.
    QStringList esperadas{CarregaResString(1020), CarregaResString(8000), CarregaResString(1030),
                          CarregaResString(8015) + VersaoPrograma()};
    // Empty resource strings are dropped, so an unnamed maker adds no line. The version must have
    // three dot-separated parts.
    esperadas.removeAll(QString());
    EXPECT_EQ(texto.split(u'\n'), esperadas);
    EXPECT_EQ(VersaoPrograma().count(u'.'), 2);
}

} // namespace

namespace {

// A picture of the window with a record form open and of its "Editar" menu; written where
// ZORV_CAPTURA points, to be looked at.
TEST_F(Principal, CapturaDaJanela) {
    Registra("frmClientes");
    Menu("Menu_309(4)")->trigger();
    sessao().g_tem_impressora = true;
    janela->AtualizaBotoes(Ativo(), SitAlterando);
    QApplication::processEvents();
    const QImage tela = janela->grab().toImage();
    QMenu* editar = janela->findChild<QMenu*>(QStringLiteral("Menu_304(4)_menu"));
    ASSERT_NE(editar, nullptr);
    // Processing events after the popup lets the menu lay itself out before it is grabbed. A
    // height above 200 shows its entries were drawn.
    editar->popup(janela->mapToGlobal(QPoint(200, 30)));
    QApplication::processEvents();
    const QImage menu = editar->grab().toImage();
    editar->hide();
    EXPECT_GT(menu.height(), 200);
    // The pictures are written only when ZORV_CAPTURA is set and not empty.
    const QString destino = qEnvironmentVariable("ZORV_CAPTURA");
    if (!destino.isEmpty()) {
        tela.save(destino + QStringLiteral("/principal.png"));
        menu.save(destino + QStringLiteral("/menu_editar.png"));
    }
}

} // namespace

// The side banner is drawn to the window's height; drawing it must not make the window grow.
TEST_F(Principal, FaixaLateralNaoAumentaAJanela) {
    // The resize is repeated five times with events processed each time. Any growth caused by
    // drawing the banner would build up and show in the final height.
    for (int i = 0; i < 5; ++i) {
        janela->resize(janela->width(), 700);
        QApplication::processEvents();
    }
    EXPECT_EQ(janela->height(), 700);
    auto* faixa = janela->findChild<QLabel*>(QStringLiteral("picLogotipo"));
    ASSERT_NE(faixa, nullptr);
    EXPECT_LE(faixa->height(), 700);
}

// The toolbar hidden and shown again from the Exibir menu: the side banner is drawn to the new
// height of the room beside the document windows each time, with no strip left undrawn below it.
TEST_F(Principal, FaixaLateralSegueABarraDeFerramentas) {
    janela->resize(janela->width(), 700);
    QApplication::processEvents();
    auto* faixa = janela->findChild<QLabel*>(QStringLiteral("picLogotipo"));
    ASSERT_NE(faixa, nullptr);
    // The pixmap's height divided by its devicePixelRatio gives the drawn height in the same units
    // as the label's height.
    const auto desenhada = [faixa] { return faixa->pixmap().height() / faixa->pixmap().devicePixelRatio(); };
    // Two passes hide and then show the toolbar. Each time the label's height must change and the
    // pixmap must cover all of it.
    for (int vez = 0; vez < 2; ++vez) {
        const int antes = faixa->height();
        Menu("Menu_Barra")->trigger();
        QApplication::processEvents();
        EXPECT_NE(faixa->height(), antes);
        EXPECT_GE(desenhada(), faixa->height()) << "vez " << vez;
    }
}
