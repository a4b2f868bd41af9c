// The main window's document windows on a real X display, whose desktop key scheme is the
// program's own on Linux: Ctrl+F4 and Esc, typed where the keyboard is, close a record form in
// either view and a report window; a grid's row edit keeps Esc, and a form with changes asks.
#include <QDialog>
#include <QLineEdit>

#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "Comandos.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "RecordForm.h"
#include "TeclasFechamentoTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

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
};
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

// Ctrl+F4 while a row of the grid view is being edited is the grid's, and Esc ends the edit
// only; a change typed into a part makes Ctrl+F4 ask whether to save it, and Cancel keeps the
// form and stores nothing.
TEST_P(FechaPelasTeclas, EdicaoFicaComAGradeEMudancaPergunta) {
    RecordForm* f = Cores(true);
    ASSERT_NE(f, nullptr);
    Escreve(QStringLiteral("X"));
    const auto editando = [f] { return f->grdBrowse()->Status() != 1 || f->grdBrowse()->PreEditing(); };
    ASSERT_TRUE(editando());
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_TRUE(editando());
    Tecla(Qt::Key_Escape);
    EXPECT_EQ(Abertas().size(), 1);
    EXPECT_EQ(f->grdBrowse()->Status(), 1);
    Tecla(Qt::Key_Escape);
    ASSERT_TRUE(Abertas().isEmpty());

    Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\") VALUES "
           "('00000001', 'SERVIÇO', 'ALINHAMENTO')");
    auto* pecas = Abre<RecordForm>("Menu_309(7)");
    ASSERT_NE(pecas, nullptr);
    if (pecas->vgEmBrowse()) Tecla(Qt::Key_F9);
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
