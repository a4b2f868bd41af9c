// The vehicle makes with their models grid and the models form in the real main window, on
// SQLite and PostgreSQL: both open inserting, the question on an empty make, the grid saving a
// new make first and tying its rows to it (an apostrophe included), the models' make list
// read again for makes added elsewhere, and a make's rename and delete reaching its models.
#include <QApplication>
#include <QTableWidget>

#include "DBox.h"
#include "FormCatalogo.h"
#include "GListV.h"
#include "JanelaCadastroTeste.h"
#include "RegistroCadastros.h"
#include "RegistroForms.h"
#include "frmFrm00603.h"
#include "frmFrm00624.h"
#include "frmGMCale.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Fixture for the makes form and the models form as the main window opens them from its menu. It
// uses the inherited caixas, resposta and textosErro lists and the Sql, Coluna and Comando
// helpers, and runs once per engine.
class MarcasModelos : public JanelaCadastroTeste {
protected:
    // Set in the constructor, so contadoresDeTeste is already true when SetUp and the base
    // fixture's setup run.
    MarcasModelos() { contadoresDeTeste = true; }
    void SetUp() override {
        // The forms are registered before the base SetUp runs, so the registration is in place for
        // everything the base setup does.
        RegistraFormsCadastro();
        JanelaCadastroTeste::SetUp();
        // The grid's refusals travel in the error box's message.
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& janela) {
            // Each refusal is kept as Description, a space, then Mensagem, so tests search
            // textosErro with contains rather than equality. The window is closed at once, so no
            // error window stays open during the test.
            textosErro << DBox::Instancia().Description + u' ' + DBox::Instancia().Mensagem;
            janela.close();
        };
    }
    // Opens the makes form through its menu entry. A later call hands back the same form, which
    // the tests check by comparing pointers.
    frmFrm00603* Marcas() { return AbrePeloMenu<frmFrm00603>("Menu_309(11)"); }
    frmFrm00624* Modelos() { return AbrePeloMenu<frmFrm00624>("Menu_309(12)"); }
    // Writes straight to the tables, bypassing the forms. Each model's Marca column holds the
    // make's description text, not a separate key.
    void Marca(const QString& marca, const QStringList& modelos = {}) {
        Sql(QStringLiteral("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES (?)"), {marca});
        for (const QString& m : modelos)
            Sql(QStringLiteral("INSERT INTO \"Modelo\" (\"Marca\", \"Descrição do modelo\") VALUES (?, ?)"), {marca, m});
    }
    // One "MAKE/MODEL" string per model row, sorted on that string, for example {"D'ANGELO/GT",
    // "D'ANGELO/SPIDER"}.
    QStringList ModelosGravados() {
        return Coluna(QStringLiteral("SELECT \"Marca\" || '/' || \"Descrição do modelo\" FROM \"Modelo\" ORDER BY 1"));
    }
    static QLineEdit* Campo(ModeloCadastro* f, int i) { return Texto(f->txtCampoTab(i)); }
    // The makes the models form's list holds once a search starts in its empty field.
    QStringList ListaDeMarcas(frmFrm00624* f) {
        QLineEdit* e = Campo(f, 0);
        // The field is emptied first so the typed Z starts a fresh search. The tests expect the
        // list to hold every make anyway: FIAT, FORD and CHEVROLET all appear.
        e->clear();
        QTest::keyClick(e, Qt::Key_Z);
        // The list may not exist; the loop then stops at once and returns an empty list.
        frmGMCale* lista = f->txtCampoTab(0)->vgfrmGMCale();
        QStringList r;
        for (int i = 0; lista && i < lista->ListCount(); ++i)
            r << lista->List(i);
        // Cleared again so later steps start from an empty make field.
        e->clear();
        return r;
    }
};
// Each TEST_P runs twice, on SQLite and on PostgreSQL, with names from NomeMotorTeste.
INSTANTIATE_TEST_SUITE_P(Motores, MarcasModelos, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

TEST_P(MarcasModelos, AmbosAbremIncluindoEAMarcaVaziaPergunta) {
    frmFrm00603* marcas = Marcas();
    ASSERT_TRUE(marcas);
    EXPECT_EQ(marcas->vgSituacao(), SitIncluindo);
    EXPECT_TRUE(marcas->windowTitle().startsWith(CarregaResString(15420)));
    frmFrm00624* modelos = Modelos();
    ASSERT_TRUE(modelos);
    EXPECT_EQ(modelos->vgSituacao(), SitIncluindo);

    // The models form asks nothing when a field is left.
    Campo(modelos, 0)->setFocus(Qt::TabFocusReason);
    Campo(modelos, 1)->setFocus(Qt::TabFocusReason);
    // Lets the focus-change handlers run before caixas is inspected.
    QApplication::processEvents();
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    // Only the save runs the empty-make check. Focus then goes back to the make field.
    Comando(CmdSalva);
    EXPECT_TRUE(caixas.join(u'\n').contains(QStringLiteral("Marca não pode ser vazio!"))) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), Campo(modelos, 0));

    // Reopening from the menu must bring back the make form that is already open, not a new one.
    ASSERT_EQ(Marcas(), marcas);
    caixas.clear();
    // The question box answers No. The test expects No to keep the focus on the description and to
    // save nothing.
    resposta = RESPOSTA_NAO;
    Campo(marcas, 0)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Leaving the empty description for the grid is what raises the question.
    marcas->Grid().value(0)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_FALSE(caixas.isEmpty());
    // The whole box text is compared: the numbered message, a blank line, then resource string 82.
    EXPECT_EQ(caixas[0], QStringLiteral("276 Descrição da marca não pode ser vazio!\n\n") + CarregaResString(82));
    EXPECT_EQ(QApplication::focusWidget(), Campo(marcas, 0)) << "No keeps the focus";
    EXPECT_EQ(Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Marca do veiculo\"")), QStringList{QStringLiteral("0")});
}

TEST_P(MarcasModelos, GradeGravaAMarcaNovaPrimeiroESuasLinhasLevamAMarca) {
    frmFrm00603* marcas = Marcas();
    ASSERT_TRUE(marcas);
    GListV* g = marcas->Grid().value(0);
    // A new make has no models query yet.
    EXPECT_TRUE(g->SQLSource().isEmpty()) << "no models while the make is new";
    // Typed in lower case; the stored text is upper case, so "d'angelo" becomes "D'ANGELO".
    BancoFormTeste::Digita(Campo(marcas, 0), QStringLiteral("d'angelo"));
    // Entering the grid saves the make first, so the form moves to SitVendo before any model row
    // exists.
    g->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(marcas->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString() << textosErro.join(u'\n').toStdString();
    EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Descrição da marca\" FROM \"Marca do veiculo\"")),
              QStringList{QStringLiteral("D'ANGELO")});

    // Row ItemCount() - 1 is the trailing blank row that takes new entries. With two models
    // ItemCount() is 3, which is why counts are read as ItemCount() - 1.
    DigitaCelula(g, g->ItemCount() - 1, 1, QStringLiteral("a"));
    // The cell ends up edited but empty, so SaveEdit runs the empty-description check instead of
    // skipping the row.
    QTest::keyClick(g->EditorCelula(), Qt::Key_Backspace);
    g->SaveEdit();
    QApplication::processEvents();
    EXPECT_TRUE(textosErro.join(u'\n').contains(QStringLiteral("Descrição do modelo não pode ser vazio!")))
        << textosErro.join(u'\n').toStdString() << caixas.join(u'\n').toStdString();
    // The cursor stays on column 1, the column the refusal named.
    EXPECT_EQ(g->Col(), 1);
    textosErro.clear();
    // The refused row is dropped before the real models are typed.
    g->CancelEdit();
    for (const char* modelo : {"spider", "gt"}) {
        DigitaCelula(g, g->ItemCount() - 1, 1, QString::fromUtf8(modelo));
        g->SaveEdit();
        QApplication::processEvents();
    }
    EXPECT_EQ(ModelosGravados(), (QStringList{"D'ANGELO/GT", "D'ANGELO/SPIDER"}))
        << textosErro.join(u'\n').toStdString();
    // Reloads the grid, so its query runs with the apostrophe in the key.
    marcas->Reposition(true, true);
    EXPECT_EQ(g->ItemCount() - 1, 2) << "the make with an apostrophe lists its models";
}

TEST_P(MarcasModelos, ListaDeMarcasDoModeloLeMarcasIncluidasNoutroFormENoutraConexao) {
    // FIAT exists before the models form opens.
    Marca(QStringLiteral("FIAT"));
    frmFrm00624* modelos = Modelos();
    ASSERT_TRUE(modelos);
    EXPECT_EQ(ListaDeMarcas(modelos), QStringList{QStringLiteral("FIAT")});

    frmFrm00603* marcas = Marcas();
    ASSERT_TRUE(marcas);
    BancoFormTeste::Digita(Campo(marcas, 0), QStringLiteral("ford"));
    // FORD is saved through the other form while the models form stays open.
    Comando(CmdSalva);
    ASSERT_EQ(marcas->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString();
    ASSERT_EQ(Modelos(), modelos);
    EXPECT_EQ(ListaDeMarcas(modelos), (QStringList{"FIAT", "FORD"}));

    // A second connection adds a make that neither form saved. Manda returns "ok" once the
    // statement runs.
    auto outra = Estacao();
    ASSERT_EQ(outra->Manda({QStringLiteral("executa"),
                            QStringLiteral("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES (?)"),
                            QStringLiteral("CHEVROLET")}),
              QStringLiteral("ok"));
    // The list is read again on each search and comes back in alphabetical order.
    EXPECT_EQ(ListaDeMarcas(modelos), (QStringList{"CHEVROLET", "FIAT", "FORD"}));

    // Typing picks the make from the list; the model saves under it.
    QTest::keyClicks(Campo(modelos, 0), QStringLiteral("fi"));
    // Typing "fi" completes the field to the full make from the list.
    EXPECT_EQ(Campo(modelos, 0)->text(), QStringLiteral("FIAT"));
    BancoFormTeste::Digita(Campo(modelos, 1), QStringLiteral("uno"));
    Comando(CmdSalva);
    EXPECT_EQ(ModelosGravados(), QStringList{QStringLiteral("FIAT/UNO")}) << caixas.join(u'\n').toStdString();
}

TEST_P(MarcasModelos, RenomearAMarcaMantemSeusModelosEExcluirRemoveOs) {
    Marca(QStringLiteral("FIAT"), {"UNO", "PALIO"});
    Marca(QStringLiteral("VW"), {"GOL"});
    frmFrm00603* marcas = Marcas();
    ASSERT_TRUE(marcas);
    // Cancelling leaves the inserting state so the navigation commands can reach stored makes.
    Comando(CmdCancela);
    Comando(CmdPrimeiro);
    ASSERT_EQ(Campo(marcas, 0)->text(), QStringLiteral("FIAT"));
    GListV* g = marcas->Grid().value(0);
    EXPECT_EQ(g->ItemCount() - 1, 2);

    // Puts the shown make into editing, so the save below renames it instead of inserting a new
    // make.
    Comando(CmdPaltera);
    BancoFormTeste::Digita(Campo(marcas, 0), QStringLiteral("fiat br"));
    Comando(CmdSalva);
    ASSERT_EQ(marcas->vgSituacao(), SitVendo) << caixas.join(u'\n').toStdString() << textosErro.join(u'\n').toStdString();
    // Both FIAT models now carry the new description; VW's model is untouched.
    EXPECT_EQ(ModelosGravados(), (QStringList{"FIAT BR/PALIO", "FIAT BR/UNO", "VW/GOL"}));
    EXPECT_EQ(g->ItemCount() - 1, 2) << "still listed under the new description";

    // Confirms the delete question with Yes.
    resposta = RESPOSTA_SIM;
    Comando(CmdExclui);
    // Deleting the make removes its models as well.
    EXPECT_EQ(ModelosGravados(), QStringList{QStringLiteral("VW/GOL")}) << textosErro.join(u'\n').toStdString();
}

} // namespace
