// What the hand meets in the fields of the record forms: a field that will not take typing
// looks it, a click that brings the focus selects the whole text however fast the click comes,
// a refused save leaves the keyboard in the refused field, F4 opens a field's list with or
// without its button, Ctrl+I reaches a field; and the filter's "%" (FiltroPelaMao.h), on SQLite.
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "FiltroPelaMao.h"
#include "FormataCampos.h"
#include "OrdemServicoTeste.h"
#include "RecordForm.h"
#include "TabelasCheias.h"
#include "frmClientes.h"
#include "frmContasrc.h"
#include "frmGMCale.h"
#include "frmOrd_serv.h"
#include "frmParametr.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Every record form by its menu entry.
const char* const kCadastros[] = {
    "Menu_309(0)",  "Menu_309(1)",  "Menu_309(2)",  "Menu_309(4)",  "Menu_309(5)",  "Menu_309(7)",
    "Menu_309(8)",  "Menu_309(9)",  "Menu_309(11)", "Menu_309(12)", "Menu_309(13)", "Menu_309(14)",
    "Menu_309(15)", "Menu_309(16)", "Menu_309(18)", "Menu_580(0)",  "Menu_580(3)"};

class CamposPelaMao : public MaoNoBalcao {
protected:
    static QString TextoDe(const QWidget* w) {
        if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
        if (auto* m = qobject_cast<const QPlainTextEdit*>(w)) return m->toPlainText();
        return {};
    }
    // A box that will not take typing is disabled or off the editable background.
    static bool PareceEditavel(const QWidget* w) {
        return w->isEnabled() &&
               w->palette().color(QPalette::Base) == QApplication::palette(w).color(QPalette::Base);
    }
    // The page of a tab holder that shows the widget, clicked when another shows.
    void MostraPagina(QWidget* w) {
        for (QWidget* p = w; p; p = p->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                         : nullptr))
                if (const int i = abas->indexOf(p); i >= 0 && abas->currentIndex() != i) Aba(abas, i);
    }
    static QPoint NaEsquerda(const QWidget* w) {
        return QPoint(std::min(6, w->width() / 2), w->height() / 2);
    }
    void Cancela() {
        resposta = RESPOSTA_SIM;
        Tecla(Qt::Key_A, Qt::ControlModifier);
        resposta = RESPOSTA_OK;
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, CamposPelaMao, ::testing::Values(Motor::SQLite), NomeMotorTeste);
INSTANTIATE_TEST_SUITE_P(SQLite, FiltroPelaMao, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// Every field of every record form only being viewed, clicked and given End and BackSpace: one
// whose text stays looks read-only and shows its buttons disabled; one whose text goes looks
// editable with its buttons there to use (the edit it began is cancelled). The customers' city
// is the case at the counter: read-only at a glance, its typing refused, taken after the pencil.
TEST_P(CamposPelaMao, QuemNaoAceitaDigitacaoPareceSomenteLeitura) {
    TabelasCheias(*banco);
    int recusados = 0, aceitos = 0;
    for (const char* menu : kCadastros) {
        SCOPED_TRACE(menu);
        Menu(menu);
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitVendo) Cancela();
        ASSERT_EQ(f->vgSituacao(), SitVendo);
        for (FormataCampos* c : f->Campos()) {
            QWidget* w = c ? c->CtPriWidget() : nullptr;
            if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w)) continue;
            MostraPagina(w);
            const QString antes = TextoDe(w);
            if (!w->isVisible() || !w->isEnabled()) continue;
            SCOPED_TRACE(w->objectName().toStdString() + " " + c->DataField().toStdString());
            Clica(w, NaEsquerda(w));
            ASSERT_EQ(Foco(), w);
            if (antes.isEmpty()) {
                Escreve(QStringLiteral("1"));
            } else {
                Tecla(Qt::Key_End, qobject_cast<QPlainTextEdit*>(w) ? Qt::ControlModifier : Qt::NoModifier);
                Tecla(Qt::Key_Backspace);
            }
            const bool aceitou = TextoDe(w) != antes;
            // A digit that an empty list or mask refuses tells nothing.
            if (!aceitou && antes.isEmpty()) continue;
            (aceitou ? aceitos : recusados)++;
            EXPECT_EQ(PareceEditavel(w), aceitou) << antes.toStdString();
            for (int b = 0; b < 3; ++b)
                if (FieldControl* botao = c->CtBot(b))
                    EXPECT_EQ(botao->Enabled().value_or(true), aceitou) << "button " << b;
            if (f->vgSituacao() != SitVendo) Cancela();
        }
        Fecha();
    }
    EXPECT_GT(recusados, 100);
    EXPECT_GT(aceitos, 0) << "the order's installment frame takes typing while viewing";

    auto* c = Abre<frmClientes>("Menu_309(4)");
    ASSERT_NE(c, nullptr);
    QLineEdit* cidade = Linha(c->txtCampoTab(frmClientes::CpCidade));
    const QString guardada = cidade->text();
    EXPECT_FALSE(PareceEditavel(cidade));
    ClicaCampo(c->txtCampoTab(frmClientes::CpCidade));
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Escreve(QStringLiteral("RECIFE"));
    Tecla(Qt::Key_Backspace);
    EXPECT_EQ(cidade->text(), guardada);
    EXPECT_FALSE(PareceEditavel(cidade));
    const QImage listaTravada = c->txtCampoTab(frmClientes::CpUf)->CtBot(2)->Widget()->grab().toImage();
    Lapis();
    EXPECT_TRUE(PareceEditavel(cidade));
    EXPECT_NE(c->txtCampoTab(frmClientes::CpUf)->CtBot(2)->Widget()->grab().toImage(), listaTravada)
        << "a list button that opens nothing looks it";
    CampoTexto(c->txtCampoTab(frmClientes::CpCidade), QStringLiteral("RECIFE"));
    Salva();
    EXPECT_EQ(Linhas("SELECT \"Cidade\" FROM \"Clientes\""), QStringList{QStringLiteral("RECIFE")})
        << Todas().toStdString();
}

// A click that brings the focus into a filled box selects its whole text, also when the box left
// before let events run and the click's release came first: what is typed replaces the text.
// The order's number of installments (bound to no column) after its payment form, and a
// receivable's debt after its value.
TEST_P(CamposPelaMao, CliqueQueTrazOFocoSelecionaTudo) {
    PreparaCenario(*banco);
    InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15), false, 0, 1000);
    Insere("INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Situação da conta\", \"Código do "
           "cliente\", "
           "\"Nome do cliente\", \"Descrição da conta\", \"Data emissão\", \"Data vencimento\", \"Valor\", "
           "\"Dívida da "
           "conta\") VALUES ('00000050', 'ABERTO', '00000001', 'JOSÉ DA SILVA', 'REVISAO', '2024-03-01 "
           "00:00:00', "
           "'2024-03-30 00:00:00', 100, 100)");
    struct Caso {
        const char* nome;
        const char* menu;
        int antes; // the field the person leaves by the click
        const char* digitadoAntes;
        int campo; // the field clicked
        const char* digitado;
        const char* mostrado;
    };
    const Caso casos[] = {
        {"installments after the payment form", "Menu_309(0)", 11, "BOL", 12, "3", "3"},
        {"receivable's debt after its value", "Menu_580(0)", frmContasrc::CpValor, "", frmContasrc::CpDivida,
         "3", "3,00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_NE(f, nullptr);
        if (f->vgAlterar() != kVerdadeiro) Lapis();
        FormataCampos* campo = f->txtCampoTab(c.campo);
        MostraPagina(campo->CtPriWidget());
        // Filled as the form fills it when the box is entered.
        CampoTexto(campo, QStringLiteral("2"));
        CampoTexto(f->txtCampoTab(c.antes), QString::fromUtf8(c.digitadoAntes));
        QLineEdit* caixa = Linha(campo);
        ASSERT_FALSE(caixa->text().isEmpty());
        CliqueAntesDoFoco(caixa, NaEsquerda(caixa));
        ASSERT_EQ(Foco(), caixa);
        EXPECT_EQ(caixa->selectedText(), caixa->text());
        Escreve(QString::fromUtf8(c.digitado));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(caixa->text(), QString::fromUtf8(c.mostrado));
        Cancela();
        Fecha();
    }
}

// A save refused by a check leaves the keyboard in the field it names, whose text is selected:
// what the person types next mends it and the next save stores it.
TEST_P(CamposPelaMao, RecusaDeixaOTecladoNoCampoRecusado) {
    PreparaCenario(*banco);
    Insere("UPDATE \"Parâmetros\" SET \"Nome fantasia\" = 'OFICINA', \"Endereço\" = 'RUA A', \"Bairro\" = "
           "'CENTRO', "
           "\"Cidade\" = 'CAMPINAS', \"Uf\" = 'SP'");
    struct Caso {
        const char* nome;
        const char* menu;
        std::function<FormataCampos*(RecordForm*)> campo;
        const char* mensagem;
        const char* digitado;
        const char* sql;
    };
    const Caso casos[] = {
        {"company's district", "Menu_309(18)",
         [](RecordForm* f) { return static_cast<frmParametr*>(f)->Caixa(frmParametr::CxBairro); },
         "Bairro não pode ser vazio!", "JARDIM", "SELECT \"Bairro\" FROM \"Parâmetros\""},
        {"payment form's name", "Menu_309(16)", [](RecordForm* f) { return f->txtCampoTab(0); },
         "Descrição da forma não pode ser vazio!", "PIX",
         "SELECT \"Descrição da forma\" FROM \"Formas de pagamento\" WHERE \"Descrição da forma\" = 'PIX'"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<RecordForm>(c.menu);
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitVendo) Cancela();
        if (f->vgAlterar() != kVerdadeiro) Lapis();
        FormataCampos* campo = c.campo(f);
        ClicaCampo(campo);
        Tecla(Qt::Key_Delete);
        ASSERT_TRUE(Linha(campo)->text().isEmpty());
        ClicaCampo(f->txtCampoTab(f->txtCampoTab(0) == campo ? 1 : 0));
        caixas.clear();
        Salva();
        ASSERT_EQ(caixas.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(caixas[0].contains(QString::fromUtf8(c.mensagem))) << caixas[0].toStdString();
        EXPECT_EQ(Foco(), campo->CtPriWidget()) << NomeFoco().toStdString();
        Escreve(QString::fromUtf8(c.digitado));
        Salva();
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QString::fromUtf8(c.digitado)});
        Fecha();
    }
}

// F4 opens a field's list whether or not the form laid a list button beside it: the order's
// payment form for its installments and the quotation's customer; Down and Enter take a row.
TEST_P(CamposPelaMao, F4AbreAListaDoCampo) {
    PreparaCenario(*banco);
    InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15), false, 0, 1000);
    struct Caso {
        const char* nome;
        const char* menu;
        bool inclui;
        int campo;
        const char* mostrado; // after Down and Enter
    };
    const Caso casos[] = {
        {"order's payment form", "Menu_309(0)", false, 11, "BOLETO"},
        {"quotation's customer", "Menu_309(2)", true, 1, "JOSÉ DA SILVA"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_NE(f, nullptr);
        if (c.inclui && f->vgSituacao() != SitIncluindo) Inclui();
        FormataCampos* campo = f->txtCampoTab(c.campo);
        MostraPagina(campo->CtPriWidget());
        ClicaCampo(campo);
        Tecla(Qt::Key_F4);
        frmGMCale* lista = campo->vgfrmGMCale();
        ASSERT_TRUE(lista && lista->isVisible());
        Tecla(Qt::Key_Down);
        Tecla(Qt::Key_Return);
        EXPECT_FALSE(lista->isVisible());
        EXPECT_TRUE(Linha(campo)->text().startsWith(QString::fromUtf8(c.mostrado)))
            << Linha(campo)->text().toStdString();
        Cancela();
        Fecha();
    }
}

// Ctrl+I puts the cursor in a field of every record form that inserts, the suppliers' (whose
// fields lie on pages) among them: never on the tabs.
TEST_P(CamposPelaMao, CtrlIVaiParaOPrimeiroCampo) {
    TabelasCheias(*banco);
    for (const char* menu : kCadastros) {
        SCOPED_TRACE(menu);
        Menu(menu);
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitVendo) Cancela();
        if (f->vgTemInclusao() && f->vgTipo() == TipoRegistro) {
            Inclui();
            ASSERT_EQ(f->vgSituacao(), SitIncluindo);
            bool emCampo = false;
            for (FormataCampos* c : f->Campos())
                emCampo = emCampo || (c && c->CtPriWidget() == Foco());
            EXPECT_TRUE(emCampo) << NomeFoco().toStdString();
        }
        Fecha();
    }
}

} // namespace
