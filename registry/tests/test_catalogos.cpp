// The group, subgroup and colour forms in the real main window over a database made from
// ZORV.XML: opened from "&Cadastros", typed into, left with Tab or Enter, seen in grid view,
// with and without the user's rights.
#include <QMdiSubWindow>

#include "Abridores.h"
#include "BarraFerramentas.h"
#include "CicloForm.h"
#include "FormCatalogo.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListV.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "JanelaCadastroTeste.h"
#include "RegistroCadastros.h"
#include "RegistroForms.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// One entry per catalogue form: its object name, menu entry, table and description column, the
// width in characters that saved text is cut to, whether leaving the field with Tab saves, and the
// window title.
struct Catalogo {
    const char* form;
    const char* menu;
    const char* tabela;
    const char* coluna;
    int tamanho;
    bool salvaAoSair;
    const char* titulo;
};

// Group and colour save when their field is left; the subgroup does not, which
// TabGravaNoGrupoENaCorESoPassaNoSubgrupo relies on.
const Catalogo kGrupo{"frmFrm00602", "Menu_309(13)", "Grupo", "Descrição do grupo", 30, true, "Grupos"};
const Catalogo kSubgrupo{"frmFrm00626", "Menu_309(14)", "Subgrupo", "Descrição do subgrupo", 20, false,
                         "Subgrupos"};
const Catalogo kCor{"frmFrm00605", "Menu_309(15)", "Cor", "Descrição da cor", 20, true, "Cores"};
const Catalogo kTodos[] = {kGrupo, kSubgrupo, kCor};

class Catalogos : public JanelaCadastroTeste {
protected:
    // Set in the constructor, so it is already in place when the base SetUp runs.
    Catalogos() { contadoresDeTeste = true; }
    void SetUp() override {
        RegistraFormsCadastro();
        JanelaCadastroTeste::SetUp();
    }
    // Each catalogue form is taken out of the forms' registry after the base tear-down, so this
    // suite's registrations are removed once its tests end.
    void TearDown() override {
        JanelaCadastroTeste::TearDown();
        for (const Catalogo& c : kTodos)
            RegistroForms::Instancia().Remove(QString::fromLatin1(c.form));
    }
    // EXPECT rather than ASSERT, because ASSERT_* can only be used in functions returning void;
    // callers wrap the call in ASSERT_TRUE to stop on null.
    FormCatalogo* Abre(const Catalogo& c) {
        form = AbrePeloMenu<FormCatalogo>(c.menu);
        EXPECT_NE(form, nullptr) << c.form;
        return form;
    }
    // The description field, taken at tab index 0 of the open catalogue form.
    QLineEdit* Campo() const { return Texto(form->txtCampoTab(0)); }
    // One INSERT per description; the table and column names are quoted into the SQL text and only
    // the value is bound.
    void Insere(const Catalogo& c, const QStringList& descricoes) {
        for (const QString& d : descricoes)
            Sql(QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (?)").arg(QString::fromUtf8(c.tabela), QString::fromUtf8(c.coluna)), {d});
    }
    // Sorted by the first column, so expectations are written alphabetically, e.g. ANIL before
    // VERDE.
    QStringList Linhas(const Catalogo& c) {
        return Coluna(QStringLiteral("SELECT \"%2\" FROM \"%1\" ORDER BY 1").arg(QString::fromUtf8(c.tabela), QString::fromUtf8(c.coluna)));
    }
    // Tab out of the field: the focus goes to the next control of the window.
    void Tab() {
        // Processing events lets the focus-out handling, which may save, finish before the caller
        // reads the table.
        QTest::keyClick(Campo(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    void Fecha() {
        // Any insert or edit is cancelled first, so closing the frame does not stop on the
        // question whether to discard it.
        if (form->vgSituacao() != SitVendo) Comando(CmdCancela);
        Abridores::Moldura(form)->close();
        QApplication::processEvents();
        // Cleared so that no later call reaches a form whose window was closed.
        form = nullptr;
    }
    FormCatalogo* form = nullptr;
};

// First pass: with the default rights each form opens inserting on an empty field, although FREIOS
// is stored. Second pass: with the rights set below, each form opens viewing that stored row.
TEST_P(Catalogos, AbreDoMenuIncluindoComODireitoSenaoNoPrimeiro) {
    for (const Catalogo& c : kTodos) {
        Insere(c, {"FREIOS"});
        ASSERT_TRUE(Abre(c));
        EXPECT_EQ(form->objectName(), QString::fromLatin1(c.form));
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_EQ(form->vgSituacao(), SitIncluindo) << c.form;
        EXPECT_EQ(Campo()->text(), QString()) << c.form;
        Fecha();
    }
    // The changed rights apply to every form opened in the loop that follows.
    cadastro->direitos = 8 | 16;
    for (const Catalogo& c : kTodos) {
        ASSERT_TRUE(Abre(c));
        EXPECT_EQ(form->vgSituacao(), SitVendo) << c.form << ": no insert right";
        EXPECT_EQ(Campo()->text(), QStringLiteral("FREIOS")) << c.form;
        Fecha();
    }
}

// The grid view chosen before closing is kept: the reopened colour form starts in grid view,
// viewing its first row rather than inserting.
TEST_P(Catalogos, DeixadoEmModoGradeAbreNoPrimeiro) {
    Insere(kCor, {"AZUL"});
    ASSERT_TRUE(Abre(kCor));
    // Cancel leaves the new record first; the switch to grid view is made while viewing.
    Comando(CmdCancela);
    Comando(CmdBrowse);
    ASSERT_TRUE(form->vgEmBrowse());
    Fecha();
    ASSERT_TRUE(Abre(kCor));
    EXPECT_TRUE(form->vgEmBrowse());
    EXPECT_EQ(form->vgSituacao(), SitVendo);
    EXPECT_EQ(Campo()->text(), QStringLiteral("AZUL"));
}

TEST_P(Catalogos, MinusculasGravadasEmMaiusculasNoTamanhoDoCampo) {
    // 41 characters, longer than every catalogue's width, so each form cuts it: the group keeps 30
    // characters, the subgroup and the colour 20.
    const QString longa = QStringLiteral("pastilhas de freio dianteiras e traseiras");
    for (const Catalogo& c : kTodos) {
        ASSERT_TRUE(Abre(c));
        Digita(Campo(), longa);
        Comando(CmdSalva);
        // Upper-cased and cut to the width, e.g. for the colour the first 20 characters give
        // "PASTILHAS DE FREIO D".
        EXPECT_EQ(Linhas(c), QStringList{longa.toUpper().left(c.tamanho)}) << c.form;
        EXPECT_EQ(form->vgSituacao(), SitVendo) << c.form;
        Fecha();
    }
}

TEST_P(Catalogos, TabGravaNoGrupoENaCorESoPassaNoSubgrupo) {
    for (const Catalogo& c : kTodos) {
        ASSERT_TRUE(Abre(c));
        // Only what this form shows counts; closing the previous one may ask to discard it.
        caixas.clear();
        // Typed in lowercase; a save made by leaving the field stores it as PRATA.
        Digita(Campo(), QStringLiteral("prata"));
        Tab();
        // Group and colour save and go to viewing; the subgroup keeps inserting with nothing
        // stored.
        EXPECT_EQ(Linhas(c), c.salvaAoSair ? QStringList{"PRATA"} : QStringList{}) << c.form;
        EXPECT_EQ(form->vgSituacao(), c.salvaAoSair ? SitVendo : SitIncluindo) << c.form;
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        // Viewing, leaving the field saves nothing.
        Campo()->setFocus();
        Tab();
        EXPECT_EQ(form->vgSituacao(), c.salvaAoSair ? SitVendo : SitIncluindo) << c.form;
        Fecha();
    }
}

TEST_P(Catalogos, CampoVazioRecusadoEPerguntado) {
    // Only the forms that save on leaving the field are tried here.
    for (const Catalogo* c : {&kGrupo, &kCor}) {
        for (int resposta : {int(RESPOSTA_NAO), int(RESPOSTA_SIM)}) {
            caixas.clear();
            ASSERT_TRUE(Abre(*c));
            Campo()->setFocus();
            // Two queued answers: the first for the save's refusal box, the second for the
            // question that follows it; No or Yes decides where the focus ends.
            respostas = {int(RESPOSTA_OK), resposta};
            // Another control of the window takes the focus.
            QLineEdit fora(janela.get());
            fora.show();
            fora.setFocus();
            QApplication::processEvents();
            const QString mensagem = QString::fromUtf8(c->tabela == QLatin1String("Grupo")
                                                           ? "Descrição do grupo não pode ser vazio!"
                                                           : "Descrição da cor não pode ser vazio!");
            // Exactly two boxes each time: the refusal and the question, each recorded as a
            // number, a space and its text.
            ASSERT_EQ(caixas.size(), 2) << caixas.join(u'\n').toStdString();
            EXPECT_EQ(caixas[0], QStringLiteral("16 ") + mensagem) << "the save's refusal";
            EXPECT_EQ(caixas[1], QStringLiteral("276 ") + mensagem + QStringLiteral("\n\n") + CarregaResString(82));
            EXPECT_EQ(form->vgSituacao(), SitIncluindo);
            EXPECT_EQ(QApplication::focusWidget(), resposta == RESPOSTA_NAO ? static_cast<QWidget*>(Campo()) : &fora)
                << "No keeps the focus";
            EXPECT_TRUE(Linhas(*c).isEmpty());
            // Cancel before closing, since the form is still inserting.
            Comando(CmdCancela);
            Fecha();
        }
    }
}

// Return upper-cases the text in place and does nothing more: the focus, the state, the table and
// the boxes stay as they were.
TEST_P(Catalogos, EnterFormataESoIsso) {
    for (const Catalogo& c : kTodos) {
        ASSERT_TRUE(Abre(c));
        // Only what this form shows counts; closing the previous one may ask to discard it.
        caixas.clear();
        Campo()->setFocus();
        // Typed key by key into the focused field, so the Return that follows is the only other
        // event it receives.
        QTest::keyClicks(Campo(), QStringLiteral("verde"));
        QTest::keyClick(Campo(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Campo()->text(), QStringLiteral("VERDE"));
        EXPECT_EQ(QApplication::focusWidget(), Campo()) << c.form << ": the focus stays";
        EXPECT_EQ(form->vgSituacao(), SitIncluindo);
        EXPECT_TRUE(Linhas(c).isEmpty()) << c.form;
        EXPECT_TRUE(caixas.isEmpty());
        Comando(CmdCancela);
        Fecha();
    }
}

TEST_P(Catalogos, GrupoAchaSeuRegistroDeNovoDepoisDeUmFiltro) {
    // Three rows, so that a filter removing the first one still leaves the last one, GAMA, in the
    // record set.
    Insere(kGrupo, {"ALFA", "BETA", "GAMA"});
    ASSERT_TRUE(Abre(kGrupo));
    Comando(CmdCancela);
    // Moves to the last row in sort order, which must be GAMA.
    Comando(CmdUltimo);
    ASSERT_EQ(Campo()->text(), QStringLiteral("GAMA"));
    // The filter keeps BETA and GAMA; reopening the record set with it must come back to GAMA,
    // checked both in the field and in the record set's current row.
    form->SetVgUltimoFiltro(QStringLiteral("[Descrição do grupo] <> 'ALFA'"));
    AbreRecordsetForm(form, true);
    EXPECT_EQ(form->vgTb()->RecordCount(), 2);
    EXPECT_EQ(Campo()->text(), QStringLiteral("GAMA")) << "SincronizaTabela found it again";
    EXPECT_EQ(form->vgTb()->FieldValue(QStringLiteral("Descrição do grupo")).toString(), QStringLiteral("GAMA"));
}

TEST_P(Catalogos, EmModoGradeEditaEExcluiPelaJanelaPrincipal) {
    Insere(kCor, {"AZUL", "VERDE"});
    ASSERT_TRUE(Abre(kCor));
    Comando(CmdCancela);
    Comando(CmdBrowse);
    // In grid view this command makes the grid editable, which AllowEdit confirms below.
    Comando(CmdPaltera);
    GListV* grade = form->grdBrowse();
    ASSERT_TRUE(grade->isVisible());
    ASSERT_TRUE(grade->AllowEdit());
    // Row 0 holds AZUL, the first of the two stored colours; the edit goes to its column 1.
    grade->SelecionaItem(0);
    grade->SetCol(1);
    grade->SetPreEditing(true);
    QWidget* editor = grade->EditorCelula();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Selecting everything first makes the typed text replace AZUL instead of being added to it.
    if (auto* le = qobject_cast<QLineEdit*>(editor)) le->selectAll();
    QTest::keyClicks(editor, QStringLiteral("anil"));
    // Saving the cell stores the text upper-cased as ANIL, and the form stays viewing.
    grade->SaveEdit();
    QApplication::processEvents();
    EXPECT_EQ(Linhas(kCor), (QStringList{"ANIL", "VERDE"}));
    EXPECT_EQ(form->vgSituacao(), SitVendo);

    grade->SelecionaItem(1);
    // The selection is set on the list as well as on the grid before the delete command runs.
    grade->Lista()->DefineSelectedRows(QStringLiteral("|1|"));
    QApplication::processEvents();
    QStringList perguntas;
    // The grid's confirmation is replaced by a stub that records its text and agrees, so the test
    // can check that exactly one question was asked.
    grade->Pergunta = [&perguntas](const QString& texto) {
        perguntas << texto;
        return true;
    };
    // A queued Yes for any box the main window's delete raises.
    respostas = {int(RESPOSTA_SIM)};
    Comando(CmdExclui);
    EXPECT_EQ(perguntas.size(), 1);
    // Only ANIL remains; on failure the message shows the boxes and error texts that stopped the
    // delete.
    EXPECT_EQ(Linhas(kCor), QStringList{"ANIL"}) << caixas.join(u'\n').toStdString() << " " << textosErro.join(u'\n').toStdString();
}

// Without the modify right nothing is typed into a viewed record and the grid view takes no
// edit; without the delete right no row goes, in either view, whichever the form opened in.
TEST_P(Catalogos, DireitosValemNasDuasVisoes) {
    // One stored group, which must outlive every delete attempt below.
    Insere(kGrupo, {"FREIOS"});
    for (bool abreEmGrade : {false, true}) {
        // Second pass: the form is opened with wider rights, switched to grid view and closed, so
        // the next opening starts in grid view.
        if (abreEmGrade) {
            cadastro->direitos = 4 | 8 | 16;
            ASSERT_TRUE(Abre(kGrupo));
            Comando(CmdCancela);
            Comando(CmdBrowse);
            Fecha();
        }
        cadastro->direitos = 4; // insert only
        ASSERT_TRUE(Abre(kGrupo));
        // With only the insert right the form may open inserting; cancelling returns it to viewing
        // the stored row.
        if (form->vgSituacao() == SitIncluindo) Comando(CmdCancela);
        ASSERT_EQ(form->vgEmBrowse(), abreEmGrade);
        // Two rounds, each ending with the browse command, so both views are tried in each pass.
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_FALSE(form->grdBrowse()->AllowEdit()) << abreEmGrade << vez;
            EXPECT_FALSE(form->grdBrowse()->AllowDelete()) << abreEmGrade << vez;
            Comando(CmdExclui);
            ArgsLinha a;
            a.IsValid = true;
            // Called directly through the form's listener interface; IsValid is set true
            // beforehand so that a refusal, which clears it, can be seen.
            static_cast<GListVListener*>(form)->DeleteData(*form->grdBrowse(), a);
            EXPECT_FALSE(a.IsValid) << "DeleteData answers not deleted";
            EXPECT_EQ(Linhas(kGrupo), QStringList{"FREIOS"}) << abreEmGrade << vez;
            if (!form->vgEmBrowse()) {
                Campo()->setFocus();
                QTest::keyClicks(Campo(), QStringLiteral("X"));
                EXPECT_EQ(Campo()->text(), QStringLiteral("FREIOS")) << "no typing into a viewed record";
                EXPECT_EQ(form->vgSituacao(), SitVendo);
            }
            Comando(CmdBrowse);
        }
        Fecha();
    }
}

// A colour already stored, typed and saved with the toolbar's button or with Ctrl+S: the key
// refuses it once, with one error box, and the form stays inserting; the colour corrected, the
// same way saves it. The toolbar's Cancel clicked on a typed colour discards it: a click on the
// toolbar is no leaving of the field, which would have saved it first.
TEST_P(Catalogos, CorRecusadaUmaVezECanceladaPelaBarra) {
    // AZUL is stored first, so the first save in each case meets an existing key.
    Insere(kCor, {"AZUL"});
    // Clicks the main window's toolbar button that belongs to the given command.
    const auto pelaBarra = [this](int comando) {
        QTest::mouseClick(janela->Barra()->Botao(comando), Qt::LeftButton);
        QApplication::processEvents();
    };
    // The argument is unused: Ctrl+S sent to the field stands for the save.
    const auto peloTeclado = [this](int) {
        QTest::keyClick(Campo(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    };
    const struct {
        const char* nome;
        std::function<void(int)> salva;
        const char* nova;
    } casos[] = {{"botão", pelaBarra, "verde"}, {"Ctrl+S", peloTeclado, "roxo"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Errors are counted per case, so each case must add exactly one.
        erros.clear();
        ASSERT_TRUE(Abre(kCor));
        Digita(Campo(), QStringLiteral("azul"));
        c.salva(CmdSalva);
        // One error for the repeated AZUL, and the form keeps inserting.
        EXPECT_EQ(erros.size(), 1) << textosErro.join(u'\n').toStdString();
        EXPECT_EQ(form->vgSituacao(), SitIncluindo);
        // Offscreen no window manager gives the main window its activation back after the box.
        QApplication::setActiveWindow(janela.get());
        Digita(Campo(), QString::fromUtf8(c.nova));
        c.salva(CmdSalva);
        // Still one: the corrected colour saves without a new error and the form goes to viewing.
        EXPECT_EQ(erros.size(), 1);
        EXPECT_EQ(form->vgSituacao(), SitVendo);
        EXPECT_TRUE(Linhas(kCor).contains(QString::fromUtf8(c.nova).toUpper()));
        Fecha();
    }

    ASSERT_TRUE(Abre(kCor));
    // Cleared after opening, so only the question whether to discard is counted.
    caixas.clear();
    Digita(Campo(), QStringLiteral("cinza"));
    respostas = {int(RESPOSTA_SIM)};
    // Yes answers the question whether to discard; CINZA is not stored, leaving the three colours
    // of the earlier steps in alphabetical order.
    pelaBarra(CmdCancela);
    EXPECT_EQ(Linhas(kCor), (QStringList{"AZUL", "ROXO", "VERDE"}));
    EXPECT_EQ(caixas.size(), 1) << "the question whether to discard";
}

// One engine only; NomeMotorTeste names each instance.
INSTANTIATE_TEST_SUITE_P(Motores, Catalogos, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
