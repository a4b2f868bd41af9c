// The main window's document windows on a real X display, whose desktop key scheme is the
// program's own on Linux: Ctrl+F4 and Esc, typed where the keyboard is, close a record form in
// either view and a report window, also after a message box or a file dialog opened from it; a
// grid's row edit keeps Esc, and Ctrl+F4 over it asks as a form with changes asks. A refused
// grid cell takes what is typed once its message is left. The report's e-mail dialog stays in
// front of the main window until it closes, and once it has sent, its keys close it. A field's
// message on leaving comes once, and the keyboard it gives back leaves the field as the person
// left it. Tab typed after a click on the toolbar goes on in the window the command acted on. A
// grid's print dialog closed unused gives the keyboard back to the window it came from.
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>
#include <memory>
#include <xcb/xcb.h>

#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "Comandos.h"
#include "DocumentosEntradaTeste.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "GBotao.h"
#include "Ini.h"
#include "PessoaNosDialogos.h"
#include "RecordForm.h"
#include "RelatoriosFinanceirosTeste.h"
#include "ReparacaoBanco.h"
#include "ReportForm.h"
#include "ServidorAiosmtpd.h"
#include "TeclasFechamentoTeste.h"
#include "frmEnviaEMail.h"
#include "frmPecaserv.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A window manager hands the activation around as a desktop does.
const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

constexpr int kPerguntaSaida = 1001;

class FechaPelasTeclas : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('VERDE')");
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
    }
    QList<QMdiSubWindow*> Abertas() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QMdiSubWindow*> r;
        for (QMdiSubWindow* s : janela->AreaMDI()->subWindowList())
            if (s->isVisible()) r << s;
        return r;
    }
    // Tab typed where the keyboard is, and Return typed into the box it brings (its default
    // answer); true once the window system has left the keyboard on `destino`.
    bool TabRespondidoAte(QWidget* destino) {
        RoteiroModal pessoa;
        DefineRespostaCaixa(nullptr);
        TeclaNaCaixa(pessoa, Qt::Key_Return);
        Tecla(Qt::Key_Tab);
        RespondeAsCaixas();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        return Ate([destino] { return QApplication::focusWidget() == destino; }, 10000);
    }
    static std::string NoTeclado() {
        return std::string("the keyboard is on ") +
               (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
    }
    // The colours' form viewing its first row, in grid view or not (F9 toggles the view the
    // form remembers).
    RecordForm* Cores(bool emGrade) {
        auto* f = Abre<RecordForm>("Menu_309(15)");
        if (!f) return nullptr;
        if (f->vgSituacao() != SitVendo) {
            resposta = RESPOSTA_SIM;
            Tecla(Qt::Key_A, Qt::ControlModifier);
            caixas.clear();
        }
        if (f->vgEmBrowse() != emGrade) Tecla(Qt::Key_F9);
        EXPECT_EQ(f->vgEmBrowse(), emGrade);
        if (emGrade)
            ClicaCelula(f->grdBrowse(), 0, 1);
        else
            ClicaCampo(f->txtCampoTab(0));
        return f;
    }
    // The service-order report sent by e-mail as a person asks for it (the mail destination,
    // the HTML format picked from its list, a file name typed, Ok): the e-mail dialog it opens,
    // null when none.
    frmEnviaEMail* CorreioDoRelatorio(ReportForm*& f) {
        frmEnviaEMail::Registra();
        Menu("Menu_573(0)");
        f = dynamic_cast<ReportForm*>(janela->FormAtivoWidget());
        if (!f) return nullptr;
        Clica(f->opcFrame0Cp[DestCorreio], QPoint(6, f->opcFrame0Cp[DestCorreio]->height() / 2));
        Clica(f->txtCampo[2]);
        Tecla(Qt::Key_F4);
        Tecla(Qt::Key_Return);
        Clica(f->txtCampo[3]);
        Escreve(QStringLiteral("precos"));
        Clica(f->botOk);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* e = qobject_cast<frmEnviaEMail*>(w); e && e->isVisible()) return e;
        return nullptr;
    }
};
// The window the X server names as the one this window belongs to (WM_TRANSIENT_FOR): a window
// manager keeps the window in front of it.
xcb_window_t DonoNoX(QWidget* janela) {
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> r(
        xcb_get_property_reply(x,
                               xcb_get_property(x, 0, xcb_window_t(janela->winId()),
                                                XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1),
                               nullptr),
        &free);
    const xcb_window_t dono = r && xcb_get_property_value_length(r.get()) == sizeof(xcb_window_t)
                                  ? *static_cast<const xcb_window_t*>(xcb_get_property_value(r.get()))
                                  : XCB_NONE;
    xcb_disconnect(x);
    return dono;
}

INSTANTIATE_TEST_SUITE_P(SQLite, FechaPelasTeclas, ::testing::Values(Motor::SQLite), NomeMotorTeste);

TEST_P(FechaPelasTeclas, CadaJanelaFechaComCtrlF4EEsc) {
    struct Caso {
        const char* nome;
        std::function<QWidget*()> abre;
    };
    const Caso casos[] = {
        {"record form", [this] { return Cores(false); }},
        {"record form in grid view", [this] { return Cores(true); }},
        {"report window",
         [this] {
             Menu("Menu_573(0)");
             return janela->FormAtivoWidget();
         }},
    };
    for (const Caso& c : casos)
        for (const auto& [tecla, modificador] : kTeclasFechamento) {
            SCOPED_TRACE(std::string(c.nome) + ", " + NomeDaTecla(tecla, modificador));
            QWidget* form = c.abre();
            ASSERT_NE(form, nullptr) << Todas().toStdString();
            ASSERT_EQ(Abertas().size(), 1);
            ASSERT_TRUE(form->isAncestorOf(Foco())) << NomeFoco().toStdString();
            Tecla(tecla, modificador);
            EXPECT_TRUE(Abertas().isEmpty());
            EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
            for (QMdiSubWindow* s : Abertas())
                s->close();
            caixas.clear();
        }
}

// A new customer's save refused as Tab enters the vehicles grid: once the message is answered
// the keyboard is in the field it names, where the person types the name, and the next Tab into
// the grid stores the customer.
TEST_P(FechaPelasTeclas, RecusaAoEntrarNaGradeDeixaOTecladoNoCampo) {
    Menu("Menu_309(4)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    ClicaCampo(f->txtCampoTab(10));
    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(qobject_cast<QTabBar*>(Foco())) << NomeFoco().toStdString();
    ASSERT_TRUE(TabRespondidoAte(f->txtCampoTab(1)->CtPriWidget())) << NoTeclado();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ANA"));
    ClicaCampo(f->txtCampoTab(10));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Linhas("SELECT \"Nome do cliente\" FROM \"Clientes\""), QStringList{QStringLiteral("ANA")})
        << Todas().toStdString();
}

// A message box or a file dialog opened from a document window hands the keyboard back to it, as
// the window system alone does not: the window's closing keys reach it, and what the dialog was
// for is done (the deletion declined, the report's output file named).
TEST_P(FechaPelasTeclas, TeclasVoltamAJanelaDepoisDoDialogo) {
    const QString saida = casa.Arquivo(QStringLiteral("tabela.html"));
    struct Caso {
        const char* nome;
        std::function<QWidget*()> abre;
        // Opens the dialog from the window, the person's steps in it given first.
        std::function<void(QWidget* form, RoteiroModal& pessoa)> dialogo;
        std::function<void(QWidget* form)> confere;
    };
    const Caso casos[] = {
        {"the deletion declined in a record form", [this] { return Cores(false); },
         [this](QWidget*, RoteiroModal& pessoa) {
             TeclaNaCaixa(pessoa, Qt::Key_Escape);
             Clica(janela->Barra()->Botao(CmdExclui));
         },
         [this](QWidget*) {
             EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1"),
                       (QStringList{QStringLiteral("AZUL"), QStringLiteral("VERDE")}));
         }},
        {"the output file named for a report",
         [this] {
             Menu("Menu_573(0)");
             auto* f = dynamic_cast<ReportForm*>(janela->FormAtivoWidget());
             // On the option's circle, as a hand clicks it.
             if (f) Clica(f->opcFrame0Cp[DestArquivo], QPoint(6, f->opcFrame0Cp[DestArquivo]->height() / 2));
             return f;
         },
         [&saida](QWidget* form, RoteiroModal& pessoa) {
             NomeiaArquivo(pessoa, saida);
             Clica(static_cast<ReportForm*>(form)->bottxtCampo3);
         },
         [&saida](QWidget* form) { EXPECT_EQ(static_cast<ReportForm*>(form)->txtCampo[3]->text(), saida); }},
    };
    for (const Caso& c : casos)
        for (const auto& [tecla, modificador] : kTeclasFechamento) {
            SCOPED_TRACE(std::string(c.nome) + ", " + NomeDaTecla(tecla, modificador));
            QWidget* form = c.abre();
            ASSERT_NE(form, nullptr) << Todas().toStdString();
            ASSERT_TRUE(form->isAncestorOf(Foco())) << NomeFoco().toStdString();
            RoteiroModal pessoa;
            DefineRespostaCaixa(nullptr);
            c.dialogo(form, pessoa);
            RespondeAsCaixas();
            EXPECT_EQ(pessoa.Faltam(), QStringList());
            c.confere(form);
            // Read as the window system left it: no activation handed back by the test.
            const auto noForm = [form] {
                QWidget* foco = QApplication::focusWidget();
                return foco && form->isAncestorOf(foco);
            };
            ASSERT_TRUE(Ate(noForm, 10000))
                << "the keyboard is on "
                << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                                : "nothing");
            QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
            EXPECT_TRUE(Abertas().isEmpty());
            for (QMdiSubWindow* s : Abertas())
                s->close();
        }
}

// The grid's print dialog closed unused, by Esc typed where the keyboard is or by its close
// button, gives the keyboard back to the window it was opened from: that window is the one in
// use, and F9 typed next turns it to its form view. From a form view the print asks first; the
// question declined gives the keyboard back as well.
TEST_P(FechaPelasTeclas, ImpressaoDaGradeDevolveOTeclado) {
    PreencheReceber(*banco);
    struct Caso {
        const char* nome;
        std::function<RecordForm*()> abre;
        bool emGrade;
    };
    const Caso casos[] = {
        {"receivables in grid view",
         [this] {
             auto* f = Abre<RecordForm>("Menu_580(0)");
             if (f && !f->vgEmBrowse()) Tecla(Qt::Key_F9);
             if (f) ClicaCelula(f->grdBrowse(), 0, 1);
             return f;
         },
         true},
        {"colours in grid view", [this] { return Cores(true); }, true},
        {"colours in form view", [this] { return Cores(false); }, false},
    };
    for (const Caso& c : casos)
        for (const bool pelaTecla : {true, false}) {
            if (!c.emGrade && !pelaTecla) continue;
            SCOPED_TRACE(std::string(c.nome) + (pelaTecla ? ", Esc" : ", close button"));
            RecordForm* f = c.abre();
            ASSERT_NE(f, nullptr) << Todas().toStdString();
            ASSERT_EQ(f->vgEmBrowse(), c.emGrade);
            QMdiSubWindow* moldura = Abridores::SubJanela(f);
            if (c.emGrade) {
                Clica(janela->Barra()->Botao(CmdImprime));
                QWidget* dialogo = janela->findChild<QWidget*>(QStringLiteral("frmImpCons"));
                ASSERT_NE(dialogo, nullptr) << Todas().toStdString();
                ASSERT_TRUE(Ate([dialogo] { return dialogo->isAncestorOf(QApplication::focusWidget()); }, 10000))
                    << NoTeclado();
                if (pelaTecla)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                else
                    FechaPeloTitulo(dialogo);
                ASSERT_EQ(Abertas().size(), 1) << "the dialog stays open";
            } else {
                RoteiroModal pessoa;
                DefineRespostaCaixa(nullptr);
                TeclaNaCaixa(pessoa, Qt::Key_Escape);
                Clica(janela->Barra()->Botao(CmdImprime));
                RespondeAsCaixas();
                EXPECT_EQ(pessoa.Faltam(), QStringList());
            }
            // Read as the window system left it: no activation handed back by the test.
            ASSERT_TRUE(Ate(
                [f] {
                    QWidget* foco = QApplication::focusWidget();
                    return foco && f->isAncestorOf(foco);
                },
                10000))
                << NoTeclado();
            EXPECT_EQ(janela->AreaMDI()->activeSubWindow(), moldura);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
            QApplication::processEvents();
            EXPECT_EQ(f->vgEmBrowse(), !c.emGrade) << "F9 did not reach the window";
            EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
            caixas.clear();
            for (QMdiSubWindow* s : Abertas())
                s->close();
            Abertas();
        }
}

// A report sent by e-mail: the dialog stands in front of the main window, a click on the main
// window leaves it there, and its close brings the report window back.
TEST_P(FechaPelasTeclas, CorreioNaFrenteAteFecharEORelatorioVolta) {
    ReportForm* f = nullptr;
    QWidget* correio = CorreioDoRelatorio(f);
    ASSERT_NE(f, nullptr);
    QMdiSubWindow* moldura = Abridores::SubJanela(f);
    ASSERT_NE(moldura, nullptr);
    ASSERT_NE(correio, nullptr) << Todas().toStdString();
    EXPECT_FALSE(moldura->isVisible());
    // A click on the main window's document area, beside the dialog.
    QWidget* area = janela->AreaMDI()->viewport();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(5, area->height() - 5));
    QApplication::processEvents();
    EXPECT_TRUE(correio->isVisible());
    EXPECT_EQ(DonoNoX(correio), xcb_window_t(janela->winId()));
    EXPECT_FALSE(moldura->isVisible());
    // Its close box.
    correio->close();
    QApplication::processEvents();
    EXPECT_TRUE(moldura->isVisible());
    EXPECT_TRUE(f->isVisible());
    ReportForm::AbreEnvioEmail = nullptr;
}

// A report sent by e-mail straight to the server, taken or refused: once the person has
// answered the message that tells so, the keyboard is on "Concluído", and Enter, Esc or Ctrl+F4
// typed where it is closes the dialog and brings the report window back.
TEST_P(FechaPelasTeclas, CorreioEnviadoFechaPelasTeclas) {
    const struct {
        bool recusa;
        Qt::Key tecla;
        Qt::KeyboardModifiers modificador;
    } casos[] = {
        {false, Qt::Key_Return, Qt::NoModifier},
        {false, Qt::Key_Escape, Qt::NoModifier},
        {true, Qt::Key_F4, Qt::ControlModifier},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.recusa ? "refused, " : "taken, ") + NomeDaTecla(c.tecla, c.modificador));
        ServidorAiosmtpd servidor;
        ASSERT_TRUE(servidor.Inicia(c.recusa));
        // Each case types its settings afresh.
        GravaIni(QStringLiteral("E-Mail"), std::nullopt, std::nullopt, ctx().g_ini);
        ReportForm* f = nullptr;
        QPointer<frmEnviaEMail> correio = CorreioDoRelatorio(f);
        ASSERT_NE(f, nullptr);
        QMdiSubWindow* moldura = Abridores::SubJanela(f);
        ASSERT_NE(correio, nullptr) << Todas().toStdString();
        ASSERT_TRUE(AtivaNoDesktop(correio));
        Clica(correio->optFormato[1], QPoint(6, correio->optFormato[1]->height() / 2));
        Clica(correio->txtSmtp);
        Escreve(QStringLiteral("127.0.0.1:%1").arg(servidor.Porta()));
        Clica(correio->txtFrom[1]);
        Escreve(QStringLiteral("loja@oficina.com.br"));
        Clica(correio->botInclui);
        Escreve(QStringLiteral("Ana"));
        Clica(correio->txtTo[1]);
        Escreve(QStringLiteral("ana@cliente.com.br"));
        Clica(correio->botSalva);
        Clica(correio->txtAssunto);
        Escreve(QStringLiteral("Precos"));
        RoteiroModal pessoa;
        DefineRespostaCaixa(nullptr);
        TeclaNaCaixa(pessoa, Qt::Key_Return);
        Clica(correio->botEnviaEMail);
        ASSERT_TRUE(
            Ate([&] { return pessoa.Faltam().isEmpty() && correio && correio->botConcluido->isEnabled(); },
                30000))
            << pessoa.Faltam().join(u',').toStdString();
        // Read as the window system left it: no activation handed back by the test.
        ASSERT_TRUE(
            Ate([&] { return correio && QApplication::focusWidget() == correio->botConcluido; }, 10000))
            << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        QTest::keyClick(QApplication::focusWidget(), c.tecla, c.modificador);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(correio.isNull());
        if (correio) correio->close();
        QApplication::processEvents();
        EXPECT_TRUE(moldura->isVisible());
        EXPECT_EQ(servidor.Existe(0), !c.recusa);
        if (!c.recusa)
            EXPECT_EQ(servidor.Envelope(0)[QStringLiteral("para")].toVariant().toStringList(),
                      QStringList{"ana@cliente.com.br"});
        RespondeAsCaixas();
        moldura->close();
        QApplication::processEvents();
    }
    ReportForm::AbreEnvioEmail = nullptr;
}

// Ctrl+F4 while a row of the grid view is being typed asks, as closing with any change pending
// does: its box left by Esc (Cancelar) gives the keyboard back to the row's cell, where the row
// goes on being typed and Esc ends the edit only. A change typed into a part makes Ctrl+F4 ask
// too, and Cancel keeps the form and stores nothing.
TEST_P(FechaPelasTeclas, EdicaoNaGradeEMudancaPerguntam) {
    RecordForm* f = Cores(true);
    ASSERT_NE(f, nullptr);
    GListV* cores = f->grdBrowse();
    // Down from the first row to the new one.
    for (int i = 1; i < cores->ItemCount(); ++i)
        Tecla(Qt::Key_Down);
    Escreve(QStringLiteral("ROX"));
    const auto editando = [cores] { return cores->Status() != 1; };
    ASSERT_TRUE(editando());
    QWidget* celula = Foco();
    ASSERT_TRUE(cores->isAncestorOf(celula)) << NomeFoco().toStdString();
    {
        RoteiroModal pessoa;
        DefineRespostaCaixa(nullptr);
        QString pergunta;
        pessoa.Quando<QMessageBox>(
            QStringLiteral("deixa a pergunta"), [](QMessageBox* caixa) { return caixa->isActiveWindow(); },
            [&pergunta](QMessageBox* caixa) {
                pergunta = caixa->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            });
        Tecla(Qt::Key_F4, Qt::ControlModifier);
        RespondeAsCaixas();
        EXPECT_EQ(pessoa.Faltam(), QStringList());
        EXPECT_EQ(pergunta, CarregaResString(kPerguntaSaida));
    }
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_TRUE(editando());
    ASSERT_TRUE(Ate([celula] { return QApplication::focusWidget() == celula; }, 10000))
        << "the keyboard is on "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O);
    EXPECT_EQ(qobject_cast<QLineEdit*>(celula)->text(), QStringLiteral("ROXO"));
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_EQ(cores->Status(), 1);
    Tecla(Qt::Key_Escape);
    ASSERT_TRUE(Abertas().isEmpty());

    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\") VALUES "
           "('00000001', 'SERVIÇO', 'ALINHAMENTO')");
    auto* pecas = Abre<RecordForm>("Menu_309(7)");
    ASSERT_NE(pecas, nullptr);
    FormataCampos* descricao = nullptr;
    for (FormataCampos* c : pecas->Campos())
        if (c && c->DataField() == QStringLiteral("Descrição")) descricao = c;
    ASSERT_NE(descricao, nullptr);
    // The pencil on the toolbar lets the record be changed.
    Clica(janela->Barra()->Botao(CmdPaltera));
    ClicaCampo(descricao);
    Escreve(QStringLiteral("Z"));
    ASSERT_NE(pecas->vgSituacao(), SitVendo);
    resposta = RESPOSTA_CANCELA;
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas.at(0).contains(CarregaResString(kPerguntaSaida))) << caixas.at(0).toStdString();
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_EQ(Linhas("SELECT \"Descrição\" FROM \"Peças ou serviços\""),
              QStringList{QStringLiteral("ALINHAMENTO")});
}

// A quotation's item code refused as Tab leaves its cell, the message left by Enter: once the
// window system has given the keyboard back to the cell, what is typed replaces the code shown
// selected, and the row is stored with it.
TEST_P(FechaPelasTeclas, CelulaRecusadaTomaODigitadoAposAMensagem) {
    PreparaCenarioNota(*banco);
    InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"));
    ReconstroiContadores(*banco);
    auto* f = Abre<RecordForm>("Menu_309(2)");
    ASSERT_NE(f, nullptr);
    GListV* itens = f->Grid().value(0);
    ClicaCelula(itens, itens->ItemCount() - 1, 1);
    Escreve(QStringLiteral("55555"));
    QWidget* celula = Foco();
    ASSERT_TRUE(itens->isAncestorOf(celula)) << NomeFoco().toStdString();
    QStringList vistas;
    {
        RoteiroModal pessoa;
        DBox::Instancia().ExibeJanela = nullptr;
        // The refusal, and any other that should not come.
        OkNaMensagem(pessoa, vistas, 3);
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(vistas, QStringList{QStringLiteral("Peças ou serviços não cadastrado: 55555\r\n"
                                                     "O cadastro fica no menu Cadastros > Peças ou serviços.")});
        ASSERT_TRUE(Ate([celula] { return QApplication::focusWidget() == celula; }, 10000))
            << "the keyboard is on "
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className()
                                            : "nothing");
        for (const QString& texto : {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("63,70")}) {
            if (texto != QStringLiteral("2")) Tecla(Qt::Key_Tab);
            QTest::keyClicks(QApplication::focusWidget(), texto);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        GuardaMensagens(true);
    }
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(Linhas("SELECT \"Código da peça\" FROM \"Itens do orçamento\""),
              QStringList{QStringLiteral("00000002")});
}

// No payment form registered: the word typed into the order's "Forma de Pagamento" stays, and only
// the Tab out of the field says, once, that it is not registered and where forms are registered;
// the keyboard then goes on to the field Tab chose.
TEST_P(FechaPelasTeclas, FormaNaoCadastradaDitaUmaVezAoSair) {
    Insere("INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001')");
    auto* f = Abre<frmOrd_serv>("Menu_309(0)");
    ASSERT_NE(f, nullptr);
    Aba(f->Abas(), 1);
    FormataCampos* forma = f->txtCampoTab(11);
    ClicaCampo(forma);
    ASSERT_TRUE(Ate([forma] { return Foco() == forma->CtPriWidget(); }, 10000)) << NomeFoco().toStdString();
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    PessoaNasCaixas(pessoa, vistas, botoes);
    for (const QChar c : QStringLiteral("BOLETO")) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    EXPECT_TRUE(vistas.isEmpty()) << vistas.join(u'\n').toStdString();
    EXPECT_EQ(Linha(forma)->text(), QStringLiteral("BOLETO"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    EXPECT_TRUE(vistas[0].contains(QStringLiteral("Formas de pagamento não cadastrado: BOLETO")) &&
                vistas[0].contains(QStringLiteral("Cadastros > Formas de pagamento")))
        << vistas[0].toStdString();
    ASSERT_TRUE(Ate([f, forma] { return f->isAncestorOf(Foco()) && Foco() != forma->CtPriWidget(); }, 10000))
        << NomeFoco().toStdString();
    EXPECT_EQ(Linha(forma)->text(), QStringLiteral("BOLETO"));
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
}

// A new part's "Tipo" emptied and left: the question's default, Não, typed in the box gives the
// keyboard back to the field as it was left, empty; the type typed there is the one stored.
TEST_P(FechaPelasTeclas, NaoDeixaOCampoVazioComOTeclado) {
    auto* f = Abre<RecordForm>("Menu_309(7)");
    ASSERT_NE(f, nullptr);
    if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    FormataCampos* tipo = f->txtCampoTab(frmPecaserv::CampoTipo);
    ClicaCampo(tipo);
    ASSERT_TRUE(Ate([tipo] { return Foco() == tipo->CtPriWidget(); }, 10000));
    ASSERT_EQ(Linha(tipo)->text(), QStringLiteral("PEÇA"));
    Tecla(Qt::Key_Delete);
    ASSERT_TRUE(TabRespondidoAte(tipo->CtPriWidget())) << NoTeclado();
    EXPECT_EQ(Linha(tipo)->text(), QString()) << "the answer was undone";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
    QApplication::processEvents();
    ClicaCampo(f->txtCampoTab(frmPecaserv::CampoDescricao));
    Escreve(QStringLiteral("MAO DE OBRA"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(Linhas("SELECT \"Tipo\" || '/' || \"Descrição\" FROM \"Peças ou serviços\""),
              QStringList{QStringLiteral("SERVIÇO/MAO DE OBRA")})
        << Todas().toStdString();
}

// Record forms opened one after another from the menu: each comes in front, active, with the
// keyboard, and the toolbar acts on it; Ctrl+F4 gives the keyboard back to the window in use
// before it, not to the one opened first, and what is typed next goes there.
TEST_P(FechaPelasTeclas, FechadaDevolveOTecladoAJanelaDeAntes) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\") VALUES "
           "('00000001', 'SERVIÇO', 'ALINHAMENTO')");
    // The window of the form, in front of the others, active and holding the keyboard.
    const auto naFrente = [this](RecordForm* f) {
        return Ate(
            [this, f] {
                const QList<QMdiSubWindow*> pilha = janela->AreaMDI()->subWindowList(QMdiArea::StackingOrder);
                QWidget* foco = QApplication::focusWidget();
                return !pilha.isEmpty() && pilha.last() == Abridores::SubJanela(f) &&
                       janela->FormAtivoWidget() == f && foco && f->isAncestorOf(foco);
            },
            10000);
    };
    const auto nome = [this] {
        QWidget* f = janela->FormAtivoWidget();
        return (f ? f->objectName() : QStringLiteral("none")).toStdString() + ", " + NoTeclado();
    };
    auto* clientes = Abre<RecordForm>("Menu_309(4)");
    ASSERT_NE(clientes, nullptr);
    ASSERT_TRUE(naFrente(clientes)) << nome();
    auto* pecas = Abre<RecordForm>("Menu_309(7)");
    ASSERT_NE(pecas, nullptr);
    ASSERT_TRUE(naFrente(pecas)) << nome();
    auto* subgrupo = Abre<RecordForm>("Menu_309(14)");
    ASSERT_NE(subgrupo, nullptr);
    ASSERT_TRUE(naFrente(subgrupo)) << nome();
    // Its new record asks on closing: nothing is kept.
    resposta = RESPOSTA_NAO;
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(Abertas().size(), 2) << Todas().toStdString();
    ASSERT_TRUE(naFrente(pecas)) << nome();
    // Typed where the keyboard is: the part's new record.
    Tecla(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(pecas->vgSituacao(), SitIncluindo);
    EXPECT_EQ(clientes->vgSituacao(), SitVendo);
    resposta = RESPOSTA_SIM;
    Tecla(Qt::Key_A, Qt::ControlModifier);
    caixas.clear();

    // From the customers, back in use: the window opened comes in front. Its "+" is off on its new
    // record, and a click on it leaves every window as it was; the toolbar's save stores the group
    // typed there, and its close gives the keyboard back to the customers.
    ClicaCampo(clientes->txtCampoTab(1));
    ASSERT_TRUE(naFrente(clientes)) << nome();
    auto* grupo = Abre<RecordForm>("Menu_309(13)");
    ASSERT_NE(grupo, nullptr);
    ASSERT_TRUE(naFrente(grupo)) << nome();
    Clica(janela->Barra()->Botao(CmdInclui));
    EXPECT_TRUE(naFrente(grupo)) << nome();
    EXPECT_EQ(pecas->vgSituacao(), SitVendo);
    EXPECT_EQ(clientes->vgSituacao(), SitVendo);
    Escreve(QStringLiteral("FREIOS"));
    Clica(janela->Barra()->Botao(CmdSalva));
    EXPECT_EQ(Linhas("SELECT \"Descrição do grupo\" FROM \"Grupo\""), QStringList{QStringLiteral("FREIOS")})
        << Todas().toStdString();
    ASSERT_TRUE(naFrente(grupo)) << nome();
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(Abertas().size(), 2) << Todas().toStdString();
    EXPECT_TRUE(naFrente(clientes)) << nome();
    EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
}

// A command clicked on the toolbar with the customers open behind the colours: Tab typed once the
// window system has settled goes into the colours (their field, their grid in grid view), which
// stay the active window; Ctrl+F4 then closes them and gives the keyboard to the customers.
TEST_P(FechaPelasTeclas, TabDepoisDaBarraFicaNaJanelaEmUso) {
    Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    auto* clientes = Abre<RecordForm>("Menu_309(4)");
    ASSERT_NE(clientes, nullptr);
    RecordForm* f = Cores(false);
    ASSERT_NE(f, nullptr);
    const auto em = [](QWidget* w) {
        return Ate(
            [w] {
                QWidget* foco = QApplication::focusWidget();
                return foco && (foco == w || w->isAncestorOf(foco));
            },
            10000);
    };
    const struct {
        const char* nome;
        int botao;
        Qt::KeyboardModifiers tecla;
    } passos[] = {
        {"last", CmdUltimo, Qt::NoModifier},
        {"first", CmdPrimeiro, Qt::ShiftModifier},
        {"grid view", CmdBrowse, Qt::NoModifier},
        {"form view", CmdBrowse, Qt::NoModifier},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        Clica(janela->Barra()->Botao(p.botao));
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, p.tecla);
        EXPECT_TRUE(em(f)) << NoTeclado();
        EXPECT_EQ(janela->FormAtivoWidget(), f);
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_TRUE(em(clientes)) << NoTeclado();
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1"),
              (QStringList{QStringLiteral("AZUL"), QStringLiteral("VERDE")}));
    EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
}

// A key typed in a dialog over a document window is the dialog's: neither Ctrl+F4 nor Esc closes
// the window below it, which would take the dialog with it.
TEST_P(FechaPelasTeclas, TeclaNumDialogoNaoFechaAJanelaDeBaixo) {
    RecordForm* f = Cores(false);
    ASSERT_NE(f, nullptr);
    QPointer<QDialog> dialogo = new QDialog(f);
    dialogo->setModal(true);
    auto* caixa = new QLineEdit(dialogo);
    dialogo->show();
    ASSERT_TRUE(AtivaNoDesktop(dialogo));
    caixa->setFocus();
    ASSERT_TRUE(Ate([caixa] { return Foco() == caixa; }, 10000));
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Abertas().size(), 1);
    ASSERT_FALSE(dialogo.isNull());
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_FALSE(dialogo.isNull() || dialogo->isVisible()) << "Esc closes the dialog only";
    delete dialogo.data();
}

} // namespace
