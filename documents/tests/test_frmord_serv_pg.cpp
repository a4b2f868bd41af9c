// The service order form in the real main window, on SQLite and PostgreSQL: a new order, the
// checks in their order, the vehicle's Km, the customer taken from the plate, the net totals,
// the code given back, printing, installments and the delete of an order with its rows.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "CadastroPrograma.h"
#include "CaixaMensagem.h"
#include "ContasOrdemServico.h"
#include "ComandosCadastro.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "FormataCampos.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListV.h"
#include "GuardaTransacao.h"
#include "ItensOrdemServico.h"
#include "LogoLateral.h"
#include "OrdemServicoTeste.h"
#include "PagamentosOrdemServico.h"
#include "RecordsetTeste.h"
#include "Recursos.h"
#include "RegistroForms.h"
#include "RelogioFixo.h"
#include "SegundaEstacao.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmMsgErros.h"
#include "frmOrd_serv.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// The program's counters over the test's database, every right granted.
class CadastroDoBanco : public ServicosCadastro {
public:
    // Sends the three counter calls straight to the free functions over the given database, so
    // codes and Seq values come from the test's own counter table.
    explicit CadastroDoBanco(GDataBase& b) : b_(b) {}
    QVariant ProximoSequencial(const QString& t, const QString& c, const QVariant& i, int inc,
                               const QVariantList& k) override {
        return zorv::ProximoSequencial(b_, t, c, i, inc, k);
    }
    void ConfirmaSequencial(const QString& t, const QString& c, const QVariantList& k) override {
        zorv::ConfirmaSequencial(b_, t, c, k);
    }
    void DevolveSequencial(const QString& t, const QString& c, const QVariantList& k) override {
        zorv::DevolveSequencial(b_, t, c, k);
    }
    int Permissao(const QString&, int) override { return 0xFF; }

private:
    // A reference, not a copy: TearDown uninstalls this object with DefineCadastro(nullptr) before
    // the database is reset.
    GDataBase& b_;
};

// Fixture for the service order form in the main window, run per engine; error dialogs and message
// boxes are hooked so their texts are recorded instead of waiting for a user.
class FormOS : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        // Without a PostgreSQL server that run is skipped before anything is set up, which
        // TearDown detects by b_ being empty.
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL()) GTEST_SKIP() << "sem servidor PostgreSQL";
        // A fixed 15 twips per pixel makes twip-based layout sizes the same on any screen;
        // TearDown sets it back to 0.
        FixaTwipsPorPixel(15);
        AbreArquivoRecursos();
        b_ = std::make_unique<BancoDeTeste>(GetParam());
        PreparaCenario(B());
        DefineConexaoAplicacao(&b_->Conexao());
        // Each error dialog records its number and description, logs them with the function name,
        // and is closed at once.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            erros << DBox::Instancia().NumErro();
            recusas << DBox::Instancia().Description;
            qDebug("caixa de erro: %s | %s", qPrintable(DBox::Instancia().Description),
                   qPrintable(DBox::Instancia().FunctionName()));
            janela.close();
        };
        // Each message box records its text and the widget holding focus in the form at that
        // moment, then returns resposta as the user's answer.
        DefineRespostaCaixa([this](const QString& texto, int, const QString&) {
            caixas << texto;
            focoNaCaixa = form ? form->focusWidget() : nullptr;
            return resposta;
        });
        DefineRelogioEspera(&espera_);
        cadastro_ = std::make_unique<CadastroDoBanco>(B());
        DefineCadastro(cadastro_.get());
        // The main window is built after every hook and the cadastro are installed, and the order
        // form is registered before the window is shown.
        janela = std::make_unique<mdiZORV>();
        RegistraOrdemServico();
        janela->resize(1200, 900);
        janela->show();
    }
    void TearDown() override {
        if (!b_) return;
        // Undone in roughly reverse order: the window goes first, while the hooks and database it
        // may use still exist, and the database goes last.
        janela.reset();
        DefineCadastro(nullptr);
        DefineRelogioEspera(nullptr);
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        DefineConexaoAplicacao(nullptr);
        b_.reset();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    GDataBase& B() { return b_->Banco(); }

    frmOrd_serv* Abre() {
        // Opens the form through the registry; erros is checked so a form that loads with an error
        // dialog fails the test here.
        form = qobject_cast<frmOrd_serv*>(janela->Abre().AbreRegistro(QStringLiteral("frmOrd_serv")));
        QApplication::processEvents();
        sessao().g_inicia_alteracao = true;
        EXPECT_TRUE(erros.isEmpty()) << "the form loads without an error";
        return form;
    }
    QWidget* Controle(int i) { return form->txtCampoTab(i)->CtPriWidget(); }
    QString Texto(int i) { return form->txtCampoTab(i)->Text(); }
    // Selecting all and then typing replaces the field; an empty text is typed as Delete, because
    // keyClicks of an empty string types nothing and would leave the old value.
    void Digita(int i, const QString& texto) {
        auto* e = qobject_cast<QLineEdit*>(Controle(i));
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
        if (texto.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, texto);
    }
    // The edit switch on, as the user turns it on to change a stored order.
    void LigaEdicao() {
        // After the switch is turned on, Reposition refreshes the form for its new state.
        if (form->vgAlterar() != kVerdadeiro) form->LigaDesligaAlterar();
        form->Reposition(false, true);
    }
    void Salva() {
        // caixas is cleared so caixas.value(0) is the first box of this save.
        caixas.clear();
        short coluna = 0;
        SalvaDados(form, coluna);
    }
    // A new order typed in full and saved: its code.
    QString NovaOrdem(const QString& placa = QStringLiteral("ABC1234"), const QString& km = QStringLiteral("1500")) {
        // Code taken, plate and Km typed, the date filled by entering it, then saved; the edit
        // switch is turned on afterwards so later steps can change the stored order.
        IncluiRegistro(form);
        const QString codigo = Texto(0);
        Digita(1, placa);
        Digita(7, km);
        Controle(13)->setFocus(); // takes today's date
        QApplication::processEvents();
        Salva();
        LigaEdicao();
        return codigo;
    }
    // Types into a cell of the items grid as a user does.
    QWidget* DigitaItem(int linha, int coluna, const QString& texto) {
        GListV* g = form->Grid().value(0);
        g->setFocus();
        QApplication::processEvents();
        g->SelecionaItem(linha);
        g->SetCol(coluna);
        g->SetPreEditing(true);
        QWidget* editor = g->EditorCelula();
        // No editor gives nullptr so callers can assert; otherwise the editor is returned after
        // the text is typed, without saving the row.
        if (!editor) return nullptr;
        editor->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
        QTest::keyClicks(editor, texto);
        return editor;
    }
    QVariant Valor(const QString& sql, const QVariantList& v = {}) { return UmValor(B(), sql, v); }
    // The vehicle's Km by plate; a missing vehicle reads as 0.
    int KmVeiculo(const char* placa = "ABC1234") {
        return Valor(QStringLiteral("SELECT \"Km\" FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" = ?"),
                     {QString::fromUtf8(placa)})
            .toInt();
    }

    std::unique_ptr<BancoDeTeste> b_;
    std::unique_ptr<CadastroDoBanco> cadastro_;
    std::unique_ptr<mdiZORV> janela;
    frmOrd_serv* form = nullptr;
    QStringList caixas;
    QWidget* focoNaCaixa = nullptr;
    QList<long> erros;
    QStringList recusas;
    int resposta = RESPOSTA_SIM;
    RelogioContado espera_;
    // Fixed at 10/02/2024 09:30, which is why a new order shows 09:30 and an entered empty date
    // becomes 10/02/2024.
    RelogioFixo relogio_{QDateTime(QDate(2024, 2, 10), QTime(9, 30, 0))};
};

} // namespace

// A new order gets code 00000001, status ABERTA and the clock's time, but its date only when the
// field is entered; a save with it empty is refused with focus on the date, and the stored order
// takes the customer's name from the plate.
TEST_P(FormOS, NovaOrdemTemCodigoSituacaoHoraEDataAoEntrarNoCampo) {
    ASSERT_TRUE(Abre());
    EXPECT_EQ(form->windowTitle(), CarregaResString(12000));
    IncluiRegistro(form);
    EXPECT_EQ(form->vgSituacao(), SitIncluindo);
    EXPECT_EQ(Texto(0), "00000001");
    EXPECT_EQ(Texto(17), "ABERTA");
    EXPECT_EQ(Texto(14), "09:30");
    EXPECT_TRUE(Texto(13).remove(QRegularExpression("[/_ ]")).isEmpty()) << Texto(13).toStdString();
    EXPECT_FALSE(form->Botao(0)->isEnabled()) << "no installments for an order not stored yet";
    Digita(1, "ABC1234");
    Digita(7, "1500");
    Salva();
    EXPECT_EQ(caixas.value(0), "Data entrada não pode ser vazio!");
    // focoNaCaixa was taken when the box appeared, so this checks the refusal put the keyboard on
    // the date.
    EXPECT_EQ(focoNaCaixa, Controle(13));
    EXPECT_TRUE(Texto(13).remove(QRegularExpression("[/_ ]")).isEmpty())
        << "the keyboard given back by the refusal is no entry: the field stays as the message says";
    // Focus leaves for the time field and comes back, which counts as entering the date.
    Controle(14)->setFocus();
    Controle(13)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(Texto(13), "10/02/2024") << "entering the empty field fills it with today";
    Salva();
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('|').toStdString();
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Ordem de serviço\"")).toString(), "JOSÉ DA SILVA");
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Situação da os\" FROM \"Ordem de serviço\"")).toString(), "ABERTA");
}

// The window shows the whole laid-out form: its own size, every control right of the side
// logo, and the picture buttons tall enough for their pictures.
TEST_P(FormOS, JanelaMostraOFormInteiroADireitaDoLogo) {
    // The form sits in an MDI subwindow, is at least the given twip size, and no visible field
    // starts left of the logo's right edge.
    ASSERT_TRUE(Abre());
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_GE(form->width(), PixelsX(11000));
    EXPECT_GE(form->height(), PixelsY(7800) - 1);
    QWidget* logo = form->picLogotipo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->width(), PixelsX(kLarguraLogoLateralTw));
    EXPECT_EQ(logo->height(), form->height());
    for (int i = 0; i < 19; ++i)
        if (QWidget* c = Controle(i); c && c->isVisible())
            EXPECT_GE(c->mapTo(form, QPoint(0, 0)).x(), logo->width()) << "field " << i;
    for (int i = 1; i <= 3; ++i) EXPECT_GE(form->Botao(i)->height(), 32) << "button " << i;
}

TEST_P(FormOS, VerificacoesNaOrdemComOCampoFocado) {
    ASSERT_TRUE(Abre());
    // A vehicle with no customer is inserted with relations off; it makes the Clientes refusal
    // reachable.
    SemRelacoes(B(), [&] { InsereVeiculo(B(), QStringLiteral("00000099"), QStringLiteral("SEMDONO"), 0); });
    struct Caso {
        const char* placa;
        const char* km;
        const char* situacao;
        const char* saida;
        const char* mensagem;
        int foco; // -1: none
    };
    // Each case breaks one rule in the order the save checks them: an empty or unknown plate, a
    // vehicle without owner, Km 0, an empty status; foco names the field the refusal must leave
    // the keyboard on.
    const Caso casos[] = {
        {"", "1", "ABERTA", "", "Veiculos do cliente não cadastrado", -1},
        {"ZZZ0000", "1", "ABERTA", "", "Veiculos do cliente não cadastrado", -1},
        {"SEMDONO", "1", "ABERTA", "", "Clientes não cadastrado", -1},
        {"ABC1234", "0", "ABERTA", "", "Km atual inválido!", 7},
        {"ABC1234", "1", "", "", "Situação da os não pode ser vazio!", 17},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        IncluiRegistro(form);
        Digita(1, QString::fromUtf8(c.placa));
        Digita(7, QString::fromUtf8(c.km));
        Digita(13, QStringLiteral("01/02/2024"));
        form->txtCampoTab(17)->SetValue(QString::fromUtf8(c.situacao));
        form->txtCampoTab(15)->SetValue(QString::fromUtf8(c.saida));
        Salva();
        EXPECT_EQ(caixas.value(0), QString::fromUtf8(c.mensagem));
        if (c.foco >= 0) EXPECT_EQ(focoNaCaixa, Controle(c.foco));
        EXPECT_EQ(form->vgSituacao(), SitIncluindo);
        // Each case is cancelled so the next starts on a new insert, and the count after the loop
        // shows no refused order was stored.
        CancelaAlteracoes(form);
    }
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Ordem de serviço\"")).toInt(), 0);
}

// Km 1500 is taken by the vehicle; 1200 is stored on the order but the vehicle keeps 1500; 2500
// raises it; deleting the order after its Km is set to 100 still leaves 2500.
TEST_P(FormOS, KmDoVeiculoSobeENuncaDesce) {
    ASSERT_TRUE(Abre());
    NovaOrdem(QStringLiteral("ABC1234"), QStringLiteral("1500"));
    EXPECT_EQ(KmVeiculo(), 1500);
    Digita(7, "1200");
    Salva();
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Km atual\" FROM \"Ordem de serviço\"")).toInt(), 1200);
    EXPECT_EQ(KmVeiculo(), 1500);
    Digita(7, "2500");
    Salva();
    EXPECT_EQ(KmVeiculo(), 2500);
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Km atual\" = 100"));
    form->Reposition(true, true);
    resposta = RESPOSTA_SIM;
    EXPECT_TRUE(ExcluiRegistro(form));
    EXPECT_EQ(KmVeiculo(), 2500);
}

// Changing the plate to one owned by customer 00000002 moves the stored order and the form's
// customer label to that customer.
TEST_P(FormOS, PlacaDeOutroClienteLevaAOrdemParaEle) {
    ASSERT_TRUE(Abre());
    NovaOrdem();
    Digita(1, "XYZ9876");
    Digita(7, "600");
    Salva();
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Código do cliente\" FROM \"Ordem de serviço\"")).toString(), "00000002");
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Nome do cliente\" FROM \"Ordem de serviço\"")).toString(), "MARIA SOUZA");
    EXPECT_EQ(form->Lblcod_cli->Value().toString(), "00000002");
}

// With total 250 and 10 typed as discount, the net is 225 as a percentage and 240 as an amount,
// both on screen and stored, and the discount label changes text with the mode.
TEST_P(FormOS, LiquidoNaTelaEGravadoConcordam) {
    ASSERT_TRUE(Abre());
    NovaOrdem();
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total\" = 250"));
    form->Reposition(true, true);
    for (const bool perc : {true, false}) {
        SCOPED_TRACE(perc);
        // Clicked only when the box is not already in the wanted state, at a point inside it.
        if (form->ChkCp(1)->isChecked() != perc) QTest::mouseClick(form->ChkCp(1), Qt::LeftButton, {}, QPoint(5, 5));
        Digita(19, "10");
        // Leaving the discount field is what recalculates the net shown in field 8.
        Controle(1)->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(form->txtCampoTab(8)->Value().toDouble(), perc ? 225 : 240);
        Salva();
        EXPECT_EQ(Valor(QStringLiteral("SELECT \"Valor total liq\" FROM \"Ordem de serviço\"")).toDouble(), perc ? 225 : 240);
        EXPECT_EQ(form->RotuloDesconto()->text(), CarregaResString(perc ? 12004 : 12035));
    }
}

// A cancelled insert gives its code back, so the next insert shows the same code.
TEST_P(FormOS, CancelarDevolveOCodigo) {
    ASSERT_TRUE(Abre());
    IncluiRegistro(form);
    const QString codigo = Texto(0);
    CancelaAlteracoes(form);
    IncluiRegistro(form);
    EXPECT_EQ(Texto(0), codigo);
    CancelaAlteracoes(form);
}

TEST_P(FormOS, ImprimirEntregaOFiltroDaOrdemAJanelaDoRelatorio) {
    // Both report names get a factory that records the created widget in a QPointer keyed by name;
    // buttons 1 and 3 each open one, filtered to the new order's code and shown.
    QMap<QString, QPointer<QWidget>> janelas;
    for (const char* nome : {"frmRel00313", "frmRel00639"})
        RegistroForms::Instancia().RegistraForm(QString::fromUtf8(nome), [&janelas, nome](QWidget* p) {
            auto* w = new QWidget(p);
            janelas[QString::fromUtf8(nome)] = w;
            return w;
        });
    ASSERT_TRUE(Abre());
    const QString codigo = NovaOrdem();
    QTest::mouseClick(form->Botao(1), Qt::LeftButton);
    QTest::mouseClick(form->Botao(3), Qt::LeftButton);
    ASSERT_TRUE(janelas.value("frmRel00313"));
    ASSERT_TRUE(janelas.value("frmRel00639"));
    for (const auto& w : janelas) {
        EXPECT_EQ(w->property("vgFiltraSoUm").toString(), "[Código da os] = '" + codigo + "'");
        EXPECT_TRUE(w->isVisible());
    }
    // The registrations are removed so they reach no other test.
    RegistroForms::Instancia().Remove(QStringLiteral("frmRel00313"));
    RegistroForms::Instancia().Remove(QStringLiteral("frmRel00639"));
    EXPECT_FALSE(form->Botao(2)->isEnabled()) << "no import dialog is registered";
}

// A FECHADA order can still be edited, so Km 3000 reaches the vehicle; Gerar with a net of 0 is
// refused, and after setting 100 by SQL two payments and receivables summing 100 are written and
// shown in the second grid.
TEST_P(FormOS, FechadaContinuaEditavelEGeraParcelas) {
    ASSERT_TRUE(Abre());
    const QString codigo = NovaOrdem();
    form->txtCampoTab(17)->SetValue(QStringLiteral("FECHADA"));
    form->IniciaAlteracao();
    Salva();
    ASSERT_EQ(Valor(QStringLiteral("SELECT \"Situação da os\" FROM \"Ordem de serviço\"")).toString(), "FECHADA");
    Digita(7, "3000");
    Salva();
    EXPECT_EQ(KmVeiculo(), 3000);
    // Installments: refused for a net total of 0, then a series of the stored order.
    form->txtCampoTab(11)->SetValue(QStringLiteral("BOLETO"));
    form->txtCampoTab(12)->SetValue(2);
    form->Reposition(false, true);
    ASSERT_TRUE(form->Botao(0)->isEnabled());
    QTest::mouseClick(form->Botao(0), Qt::LeftButton);
    EXPECT_EQ(caixas.value(0), CarregaResString(12301));
    SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total\" = 100, \"Valor total liq\" = 100"));
    QTest::mouseClick(form->Botao(0), Qt::LeftButton);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Pagamentos\" WHERE \"Código da os\" = ?"), {codigo}).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT SUM(\"Valor\") FROM \"Contas a receber\"")).toDouble(), 100);
    EXPECT_EQ(form->RecordsetDaGrade(1)->RecordCount(), 2) << "the grid shows the new payments";
}

// Gerar refuses a split whose installments would fall below 0,01 (or whose last would not be
// positive) before writing anything, naming the largest count; a valid split stores
// installments of at least 0,01, the last taking the rest.
TEST_P(FormOS, GerarRecusaParcelasAbaixoDeUmCentavo) {
    // The same rounding as in the invoice test, plus 0,10 in 10 accepted: ten installments of
    // 0,01, the last also 0,01.
    ASSERT_TRUE(Abre());
    const QString codigo = NovaOrdem();
    form->txtCampoTab(11)->SetValue(QStringLiteral("BOLETO"));
    const struct {
        const char* liquido;
        const char* parcelas;
        int maximo;
        double ultima; // 0: refused
    } casos[] = {
        {"0.10", "12", 10, 0}, {"0.66", "12", 11, 0}, {"0.10", "10", 10, 0.01}, {"0.65", "12", 12, 0.10},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.liquido) + "/" + c.parcelas);
        // Both tables are emptied so each case counts only its own Gerar.
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Contas a receber\""));
        SqlNativo(B(), QStringLiteral("DELETE FROM \"Pagamentos\""));
        SqlNativo(B(), QStringLiteral("UPDATE \"Ordem de serviço\" SET \"Valor total\" = %1, \"Valor total liq\" = %1")
                           .arg(QString::fromLatin1(c.liquido)));
        // The count is typed rather than set, then Reposition runs, before Gerar is clicked.
        Digita(12, QString::fromLatin1(c.parcelas));
        form->Reposition(false, true);
        caixas.clear();
        QTest::mouseClick(form->Botao(0), Qt::LeftButton);
        const QString pagamentos = QStringLiteral("SELECT %1 FROM \"Pagamentos\" WHERE \"Código da os\" = ?");
        if (c.ultima == 0) {
            EXPECT_EQ(caixas.value(0), RecusaParcelas(c.maximo));
            EXPECT_EQ(Valor(pagamentos.arg("COUNT(*)"), {codigo}).toInt(), 0);
            EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Contas a receber\"")).toInt(), 0);
            continue;
        }
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join('|').toStdString();
        EXPECT_EQ(Valor(pagamentos.arg("COUNT(*)"), {codigo}).toInt(), QByteArray(c.parcelas).toInt());
        EXPECT_GE(Valor(pagamentos.arg("MIN(\"Valor\")"), {codigo}).toDouble(), 0.01);
        EXPECT_NEAR(Valor(pagamentos.arg("SUM(\"Valor\")"), {codigo}).toDouble(), QByteArray(c.liquido).toDouble(), 1e-9);
        EXPECT_NEAR(Valor(QStringLiteral("SELECT \"Valor\" FROM \"Pagamentos\" WHERE \"Código da os\" = ? ORDER BY "
                                         "\"Seq\" DESC LIMIT 1"),
                          {codigo})
                        .toDouble(),
                    c.ultima, 1e-9);
        EXPECT_GE(Valor(QStringLiteral("SELECT MIN(\"Valor\") FROM \"Contas a receber\"")).toDouble(), 0.01);
    }
}

// One item of part 00000002, quantity 2 at 80, booked with its stock effect, 10 down to 8, and two
// installments. With one receivable settled the delete is refused and nothing changes; with all
// open the order, items, payments, receivables and stock movement go and stock returns to 10.
TEST_P(FormOS, ExcluirAOrdemLevaItensPagamentosEOQueGeraramOuNada) {
    ASSERT_TRUE(Abre());
    const QString codigo = NovaOrdem();
    {
        ItensOrdemServico itens(B());
        GuardaTransacao g(B());
        ItemOS item{codigo, 1, QStringLiteral("00000002"), {}, 2000, Dinheiro::DeDouble(80), 0};
        // Insere's result is kept as the item's intLan before Aplica books that row.
        item.intLan = itens.Insere(item);
        itens.Aplica(item, true);
        g.Confirma();
    }
    PagamentosOrdemServico(B()).GeraParcelas(codigo, QStringLiteral("BOLETO"), 2, false);
    // A settled receivable stops the delete: nothing goes.
    SqlNativo(B(), QStringLiteral("UPDATE \"Contas a receber\" SET \"Situação da conta\" = 'RECEBIDO' WHERE "
                                  "\"Número conta receber\" LIKE '%/02'"));
    form->Reposition(true, true);
    erros.clear();
    EXPECT_FALSE(ExcluiRegistro(form));
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Itens da os\"")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Pagamentos\"")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Contas a receber\"")).toInt(), 2);
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = "
                                   "'00000002'"))
                  .toDouble(),
              8);
    // Open again: everything goes in one transaction, stock back.
    SqlNativo(B(), QStringLiteral("UPDATE \"Contas a receber\" SET \"Situação da conta\" = 'ABERTO'"));
    form->Reposition(true, true);
    EXPECT_TRUE(ExcluiRegistro(form));
    for (const char* t : {"Ordem de serviço", "Itens da os", "Pagamentos", "Contas a receber", "Movimentação do estoque"})
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(t))).toInt(), 0) << t;
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = "
                                   "'00000002'"))
                  .toDouble(),
              10);
}

// The look-up cell finds the part by the start of its description, the first column of its list.
TEST_P(FormOS, ItemPelaGradeRecusaFaltaDeEstoqueELevaOQueSai) {
    // Part 00000001 has 3 units: 4 is refused with no row written, 3 is stored, leaves 0 in stock
    // and makes the total 3 × 25 = 75. Changing only the price to 30 makes it 90 without a second
    // stock movement.
    ASSERT_TRUE(Abre());
    const QString codigo = NovaOrdem();
    GListV* g = form->Grid().value(0);
    ASSERT_TRUE(g);
    // The last row is the insert line for a new item.
    const int nova = g->ItemCount() - 1;
    ASSERT_TRUE(DigitaItem(nova, 1, QStringLiteral("FILT")));
    EXPECT_EQ(g->ColumnValue(-1, 1).toString(), QStringLiteral("00000001")) << "the code the description stands for";
    EXPECT_EQ(g->ColumnValue(-1, 3).toDouble(), 1) << "the row took its defaults";
    EXPECT_EQ(g->ColumnValue(-1, 6).toInt(), 1) << "and its Seq";
    DigitaItem(nova, 3, QStringLiteral("4"));
    DigitaItem(nova, 4, QStringLiteral("25"));
    EXPECT_EQ(g->ColumnValue(-1, 6).toInt(), 1) << "the Seq reserved once";
    recusas.clear();
    g->SaveEdit();
    QApplication::processEvents();
    EXPECT_EQ(recusas.value(0), QStringLiteral("Quantidade insuficiente no estoque!")) << recusas.join('|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Itens da os\"")).toInt(), 0);
    // The refused row stays current, so its quantity is retyped on g->Row().
    DigitaItem(g->Row(), 3, QStringLiteral("3"));
    g->SaveEdit();
    QApplication::processEvents();
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Itens da os\" WHERE \"Código da os\" = ?"), {codigo}).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Estoque atual\" FROM \"Peças ou serviços\" WHERE \"Código da peça\" = "
                                   "'00000001'"))
                  .toDouble(),
              0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Valor total\" FROM \"Ordem de serviço\"")).toDouble(), 75);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Movimentação do estoque\"")).toInt(), 1);

    // Only the price of the row that took the last units: accepted.
    const int linha = g->Row();
    DigitaItem(linha, 4, QStringLiteral("30"));
    recusas.clear();
    g->SaveEdit();
    QApplication::processEvents();
    EXPECT_TRUE(recusas.isEmpty()) << recusas.join('|').toStdString();
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"Valor total\" FROM \"Ordem de serviço\"")).toDouble(), 90);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM \"Movimentação do estoque\"")).toInt(), 1);

    // A new row dropped gives its Seq back.
    DigitaItem(g->ItemCount() - 1, 3, QStringLiteral("1"));
    g->CancelEdit();
    QApplication::processEvents();
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"SYS~Pendentes\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = 'Itens "
                                   "da os'"))
                  .toInt(),
              0);
    EXPECT_EQ(Valor(QStringLiteral("SELECT \"SYS~Valor\" FROM \"SYS~Sequencial\" WHERE \"SYS~Tabela\" = 'Itens da "
                                   "os'"))
                  .toString()
                  .toInt(),
              1);
}

// Each TEST_P runs on both engines, named by NomeMotor.
INSTANTIATE_TEST_SUITE_P(Motores, FormOS, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const auto& i) { return NomeMotor(i.param).toStdString(); });
