// The company parameters form opened from its menu entry in the real main window, on SQLite and
// on PostgreSQL: the stored row shown and saved (option groups, check box and logo included),
// the checks in their order, the other workstation's change of any field, the group's rights
// from the stored table, and an empty table.
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "Comandos.h"
#include "Embaralha.h"
#include "GAreaMDI.h"
#include "GCpMM.h"
#include "MidiaArmazenada.h"
#include "SalvamentoTeste.h"
#include "frmParametr.h"
#include "mdiZORV.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Error code that the tests expect as the only entry in `erros` when a save finds the row changed
// by another connection since the form read it.
constexpr long kAlteradoPorOutro = 3600;

// Fixture for the parameters form: each test stores a row (or none), opens the form through
// `Abre`, edits it through real key and mouse events, and reads back the table through
// `Parametro`; `OutraEstacao` writes through a second connection to the same database.
class Parametros : public SalvamentoTeste {
protected:
    void SetUp() override {
        SalvamentoTeste::SetUp();
        if (IsSkipped()) return;
        // The program's own rights over PW~Tabelas, for the logged group.
        cadastro.reset();
        ctx().g_chave_senha = CarregaResString(1026);
        sessao().g_projeto = CarregaResString(1025);
        sessao().g_grupo = QStringLiteral("BALCAO");
    }
    // The window is destroyed first, so the form is gone before the other connection, the
    // session's parameters and its group are cleared and the base fixture tears down.
    void TearDown() override {
        janela.reset();
        outra.Clear();
        sessao().g_parametros.reset();
        sessao().g_grupo.clear();
        SalvamentoTeste::TearDown();
    }

    // The single row the table holds: interest form 0, discount form 0 and stock control 0, which
    // is why the tests expect the first option of each group checked and the check box off.
    void GravaParametros() {
        Sql("INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Nome fantasia\", \"Endereço\", \"Bairro\", "
            "\"Cidade\", \"Uf\", \"Fone\", \"Forma de cobrança do juros\", \"Juros por atrazo\", \"Carência\", "
            "\"Forma de desconto\", \"Desconto máximo\", \"Controlar estoque\") "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"OFICINA SILVA LTDA", "OFICINA SILVA", "RUA A, 10", "CENTRO", "RECIFE", "PE", "(81)3333-4444", 0, 2,
             5, 0, 10, 0});
    }
    // The main window with the parameters read as at start-up, and the form opened from its entry.
    frmParametr* Abre() {
        // Read before the window is built, as at start-up, so the form and `g_parametros` both
        // start from the stored row.
        sessao().g_parametros = banco->OpenRecordSet(QStringLiteral("SELECT * FROM [Parâmetros]"));
        janela = std::make_unique<mdiZORV>();
        janela->resize(1000, 700);
        janela->show();
        QAction* entrada = janela->Menu(QStringLiteral("Menu_309(18)"));
        EXPECT_TRUE(entrada->isEnabled());
        entrada->trigger();
        QApplication::processEvents();
        // EXPECT rather than ASSERT, because an ASSERT cannot return a value here; the null result
        // lets each caller's ASSERT_TRUE stop the test.
        auto* f = dynamic_cast<frmParametr*>(janela->FormAtivoWidget());
        EXPECT_TRUE(f);
        return f;
    }
    // First value of the column in the table's one row; an empty string when the table has no row,
    // since `value(0)` on an empty list gives a default QString.
    QString Parametro(const char* coluna) {
        return Coluna(QStringLiteral("SELECT \"%1\" FROM \"Parâmetros\"").arg(QString::fromUtf8(coluna))).value(0);
    }
    QWidget* Controle(frmParametr* f, int i) { return f->Caixa(i)->CtPriWidget(); }
    // Each box's primary widget is either a line edit or a plain text edit, for example the footer
    // box `CxRodape`.
    QString TextoDe(frmParametr* f, int i) {
        QWidget* w = Controle(f, i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText();
    }
    // Select-all makes the typed text replace a line edit's content. `keyClicks` sends real key
    // events, so a locked or read-only field refuses them as it would a person's typing.
    void DigitaEm(frmParametr* f, int i, const QString& texto) {
        QWidget* w = Controle(f, i);
        w->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
        QTest::keyClicks(w, texto);
    }
    // The other workstation: its own connection to the same database.
    void OutraEstacao(const QString& coluna, const QVariant& valor) {
        // Opened once per test and kept in `outra`, which TearDown clears; SQLite reuses the same
        // directory and file name, PostgreSQL the same database name.
        if (!outroBanco) {
            outroBanco = GetParam() == Motor::SQLite ? BancoSQLite(outra, casa.Dir(), nomeBanco)
                                                     : BancoPostgreSQL(outra, nomeBanco);
            outroBanco->OpenConnection(false);
        }
        // No WHERE clause: the update changes every row, and the table holds one.
        outroBanco->Execute(QStringLiteral("UPDATE \"Parâmetros\" SET \"%1\" = ?").arg(coluna), {valor}, true).finish();
    }

    std::unique_ptr<mdiZORV> janela;
    GConnection outra;
    GDataBase* outroBanco = nullptr;
};

TEST_P(Parametros, MostraOsParametrosESalvaOQueOEditorMudou) {
    GravaParametros();
    frmParametr* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), CarregaResString(16910));
    EXPECT_EQ(TextoDe(f, frmParametr::CxFantasia), "OFICINA SILVA");
    EXPECT_EQ(TextoDe(f, frmParametr::CxFone), "(81)3333-4444");
    EXPECT_TRUE(f->Opcao(0, 0)->isChecked());
    EXPECT_FALSE(f->chkCp()->isChecked());
    EXPECT_TRUE(janela->Acao(CmdPaltera)->isEnabled());
    EXPECT_FALSE(janela->Acao(CmdInclui)->isEnabled()) << "the one row is never added to";

    // The form starts in viewing; without the edit switch a typed key changes neither the text nor
    // the state.
    DigitaEm(f, frmParametr::CxFantasia, "x");
    EXPECT_EQ(TextoDe(f, frmParametr::CxFantasia), "OFICINA SILVA") << "nothing is typed before the edit switch";
    EXPECT_EQ(f->vgSituacao(), SitVendo);

    janela->ExecutaComando(CmdPaltera);
    EXPECT_EQ(f->vgAlterar(), kVerdadeiro);
    DigitaEm(f, frmParametr::CxEmpresa, "OUTRA");
    // The company name stays unchanged even in edit mode, and the state stays `SitVendo` until an
    // editable field is typed into.
    EXPECT_EQ(TextoDe(f, frmParametr::CxEmpresa), "OFICINA SILVA LTDA") << "the company's name is shown only";
    EXPECT_EQ(f->vgSituacao(), SitVendo);
    DigitaEm(f, frmParametr::CxFantasia, "silva auto");
    EXPECT_EQ(f->vgSituacao(), SitAlterando);
    DigitaEm(f, frmParametr::CxUf, "sp");
    QTest::mouseClick(f->Opcao(0, 1), Qt::LeftButton);
    QTest::mouseClick(f->Opcao(1, 1), Qt::LeftButton);
    QTest::mouseClick(f->chkCp(), Qt::LeftButton);
    // Set directly rather than typed, so the stored footer is checked without key events.
    qobject_cast<QPlainTextEdit*>(Controle(f, frmParametr::CxRodape))->setPlainText(QStringLiteral("Garantia de 90 dias"));

    janela->ExecutaComando(CmdSalva);
    EXPECT_TRUE(erros.isEmpty());
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    EXPECT_EQ(f->vgSituacao(), SitVendo);
    // Typed as "silva auto" and stored in upper case.
    EXPECT_EQ(Parametro("Nome fantasia"), "SILVA AUTO");
    EXPECT_EQ(Parametro("Uf"), "SP") << "a lower-case state is taken from the list";
    EXPECT_EQ(Parametro("Forma de cobrança do juros"), "1");
    EXPECT_EQ(Parametro("Forma de desconto"), "1");
    // A checked box is stored as -1, the same value the other-workstation test writes to check it.
    EXPECT_EQ(Parametro("Controlar estoque"), "-1");
    EXPECT_EQ(Parametro("Rodapé da os"), "Garantia de 90 dias");
    EXPECT_EQ(Parametro("Nome da empresa"), "OFICINA SILVA LTDA");
    EXPECT_EQ(sessao().g_parametros->FieldValue(QStringLiteral("Nome fantasia")).toString(), "SILVA AUTO")
        << "the program reads the saved parameters at once";
    EXPECT_EQ(sessao().g_parametros->FieldValue(QStringLiteral("Controlar estoque")).toInt(), -1);
}

TEST_P(Parametros, ChecagensNaOrdemComOFocoNoCampo) {
    GravaParametros();
    frmParametr* f = Abre();
    ASSERT_TRUE(f);
    janela->ExecutaComando(CmdPaltera);
    // Five required fields are emptied so that validation reports them one at a time in its own
    // order.
    for (int i : {frmParametr::CxFantasia, frmParametr::CxEndereco, frmParametr::CxBairro, frmParametr::CxCidade,
                  frmParametr::CxUf})
        f->Caixa(i)->SetValue(QString());
    // Each step fills the field that failed in the step before; the next check then fails. "XX" is
    // still refused as a state, and "pe" passes with an empty message.
    const struct {
        int caixa;  // the field given a value first (-1 none)
        const char* valor;
        const char* mensagem;
        int falha;  // the field that gets the focus
    } passos[] = {
        {-1, "", "Nome fantasia não pode ser vazio!", frmParametr::CxFantasia},
        {frmParametr::CxFantasia, "SILVA", "Endereço não pode ser vazio!", frmParametr::CxEndereco},
        {frmParametr::CxEndereco, "RUA B", "Bairro não pode ser vazio!", frmParametr::CxBairro},
        {frmParametr::CxBairro, "BOA VISTA", "Cidade não pode ser vazio!", frmParametr::CxCidade},
        {frmParametr::CxCidade, "RECIFE", "Uf inválido!", frmParametr::CxUf},
        {frmParametr::CxUf, "XX", "Uf inválido!", frmParametr::CxUf},
        {frmParametr::CxUf, "pe", "", -1},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.mensagem);
        if (p.caixa >= 0) f->Caixa(p.caixa)->SetValue(QString::fromUtf8(p.valor));
        short coluna = 0;
        // `coluna` comes back 1-based: `CxFantasia` failing gives `CxFantasia + 1`, and the
        // failing field holds its window's focus.
        EXPECT_EQ(f->Executar(ExValida, &coluna), QString::fromUtf8(p.mensagem));
        if (p.falha < 0) continue;
        EXPECT_EQ(coluna, p.falha + 1);
        QWidget* controle = Controle(f, p.falha);
        EXPECT_EQ(controle->window()->focusWidget(), controle);
    }

    // Through the save: the message is shown and nothing is written.
    DigitaEm(f, frmParametr::CxBairro, "x");
    f->Caixa(frmParametr::CxFantasia)->SetValue(QString());
    janela->ExecutaComando(CmdSalva);
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].endsWith(QStringLiteral("Nome fantasia não pode ser vazio!"))) << caixas[0].toStdString();
    EXPECT_EQ(f->vgSituacao(), SitAlterando);
    EXPECT_EQ(Parametro("Nome fantasia"), "OFICINA SILVA");
}

TEST_P(Parametros, MudancaDaOutraEstacaoEmQualquerCampoParaOSalvamento) {
    QByteArray figura;
    {
        // A 4×4 bitmap encoded as stored media, so the logo column also gets a value the form can
        // show.
        QImage imagem(4, 4, QImage::Format_RGB32);
        imagem.fill(Qt::red);
        QBuffer b(&figura);
        b.open(QIODevice::WriteOnly);
        imagem.save(&b, "BMP");
    }
    const QByteArray logo = CodificaMidia(QStringLiteral("logo.bmp"), figura);
    struct Caso {
        const char* coluna;
        QVariant valor;
        std::function<bool(frmParametr*)> mostra; // the form shows the stored value
    };
    const Caso casos[] = {
        {"Nome fantasia", QStringLiteral("DELA"),
         [this](frmParametr* f) { return TextoDe(f, frmParametr::CxFantasia) == "DELA"; }},
        {"Forma de cobrança do juros", 1, [](frmParametr* f) { return f->Opcao(0, 1)->isChecked(); }},
        {"Forma de desconto", 1, [](frmParametr* f) { return f->Opcao(1, 1)->isChecked(); }},
        {"Controlar estoque", -1, [](frmParametr* f) { return f->chkCp()->isChecked(); }},
        {"Logo", logo, [](frmParametr* f) { return !f->mmCampo()->Picture().isNull(); }},
    };
    GravaParametros();
    // Each case reopens the window, edits the address, lets the other connection change one
    // column, and saves twice: the first save is refused with the one error and the form reloads
    // the other value while keeping the edit.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.coluna);
        erros.clear();
        frmParametr* f = Abre();
        ASSERT_TRUE(f);
        janela->ExecutaComando(CmdPaltera);
        DigitaEm(f, frmParametr::CxEndereco, "RUA MINHA");
        ASSERT_EQ(f->vgSituacao(), SitAlterando);
        OutraEstacao(QString::fromUtf8(c.coluna), c.valor);

        janela->ExecutaComando(CmdSalva);
        EXPECT_EQ(erros, QList<long>{kAlteradoPorOutro});
        EXPECT_EQ(f->vgSituacao(), SitAlterando);
        EXPECT_TRUE(c.mostra(f));
        EXPECT_EQ(Parametro("Endereço"), "RUA A, 10") << "nothing of this save was written";

        janela->ExecutaComando(CmdSalva);
        EXPECT_EQ(f->vgSituacao(), SitVendo) << "the second save writes knowingly";
        EXPECT_EQ(Parametro("Endereço"), "RUA MINHA");
        EXPECT_TRUE(c.mostra(f)) << "and keeps the other workstation's value";
        // Still one error: the second save raises none.
        EXPECT_EQ(erros.size(), 1);
        // The window is closed and the address put back, so the next case's first save again
        // differs only by the other connection's change.
        janela.reset();
        Sql("UPDATE \"Parâmetros\" SET \"Endereço\" = 'RUA A, 10'");
    }
    // The other connection's values from every case remain stored, since the second saves kept
    // them.
    EXPECT_EQ(Parametro("Forma de cobrança do juros"), "1");
    EXPECT_EQ(Parametro("Controlar estoque"), "-1");
    EXPECT_EQ(Parametro("Nome fantasia"), "DELA");
}

TEST_P(Parametros, GrupoSemDireitoDeAlterarNaoDigitaNemSalva) {
    GravaParametros();
    // A rights row for the group "BALCAO" on "PARÂMETROS", with the project, group, name and
    // permissions encoded by `CodificaTexto`; with it the edit switch is disabled.
    Sql("INSERT INTO \"PW~Tabelas\" (\"PW~Projeto\", \"PW~Grupo\", \"PW~Nome\", \"PW~Permissoes\") VALUES (?, ?, ?, ?)",
        {QStringLiteral(" "), CodificaTexto(QStringLiteral("BALCAO")), CodificaTexto(QStringLiteral("PARÂMETROS")),
         CodificaTexto(QStringLiteral("1101"))});
    frmParametr* f = Abre();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->vgTemAlteracao());
    EXPECT_FALSE(janela->Acao(CmdPaltera)->isEnabled()) << "no edit switch";

    // Even with the switch forced on, no field takes a change and the save writes nothing.
    f->LigaDesligaAlterar();
    EXPECT_FALSE(f->vgTemAlteracao());
    for (int i : {frmParametr::CxFantasia, frmParametr::CxEndereco, frmParametr::CxJuros}) {
        SCOPED_TRACE(i);
        const QString antes = TextoDe(f, i);
        DigitaEm(f, i, "9Z");
        EXPECT_EQ(TextoDe(f, i), antes);
    }
    QTest::mouseClick(f->chkCp(), Qt::LeftButton);
    QTest::mouseClick(f->Opcao(0, 1), Qt::LeftButton);
    EXPECT_FALSE(f->chkCp()->isChecked()) << "a locked check box keeps its stored value";
    EXPECT_TRUE(f->Opcao(0, 0)->isChecked());
    EXPECT_FALSE(f->mmCampo()->isEnabled());
    EXPECT_FALSE(f->Botao()->isEnabled());
    EXPECT_EQ(f->vgSituacao(), SitVendo);
    janela->ExecutaComando(CmdSalva);
    EXPECT_EQ(f->vgSituacao(), SitVendo);
    EXPECT_EQ(Parametro("Nome fantasia"), "OFICINA SILVA");
    EXPECT_EQ(Parametro("Endereço"), "RUA A, 10");
    EXPECT_EQ(Parametro("Controlar estoque"), "0");
    EXPECT_TRUE(erros.isEmpty());
}

TEST_P(Parametros, TabelaVaziaMostraUmRegistroNovo) {
    frmParametr* f = Abre();
    ASSERT_TRUE(f);
    // A null box index is skipped. Carência is a spin field and shows "0" even with no row.
    for (int i = 0; i < frmParametr::NumCaixas; ++i)
        if (f->Caixa(i) && i != frmParametr::CxCarencia) EXPECT_EQ(TextoDe(f, i), QString()) << i;
    EXPECT_EQ(TextoDe(f, frmParametr::CxCarencia), "0") << "a spin field shows its bar's value";
    EXPECT_TRUE(f->Opcao(0, 0)->isChecked());
    EXPECT_TRUE(f->Opcao(1, 0)->isChecked());
    EXPECT_FALSE(f->chkCp()->isChecked());
    EXPECT_TRUE(erros.isEmpty());
}

// Esc closes the parameters as it closes the other record forms, from the field that holds the
// focus: at once with nothing pending; with a change pending, through the question whether to
// save, whose "cancel" keeps the form open with the change.
TEST_P(Parametros, EscFechaComoOsOutrosCadastros) {
    GravaParametros();
    // Each pass opens a fresh window (`Abre` replaces `janela`) and presses Esc in a different
    // kind of field: line edit, state, plain text and spin.
    for (int i :
         {frmParametr::CxFantasia, frmParametr::CxUf, frmParametr::CxRodape, frmParametr::CxCarencia}) {
        SCOPED_TRACE(i);
        frmParametr* f = Abre();
        ASSERT_TRUE(f);
        QTest::mouseClick(Controle(f, i), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), Controle(f, i));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty());
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    }

    frmParametr* f = Abre();
    ASSERT_TRUE(f);
    janela->ExecutaComando(CmdPaltera);
    DigitaEm(f, frmParametr::CxFantasia, "silva auto");
    ASSERT_EQ(f->vgSituacao(), SitAlterando);
    // "Cancel" on the save question must leave the single form open, with the typed change still
    // shown and nothing written.
    resposta = RESPOSTA_CANCELA;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(caixas.size(), 1) << caixas.join(u'\n').toStdString();
    ASSERT_EQ(janela->AreaMDI()->subWindowList().size(), 1);
    EXPECT_EQ(TextoDe(f, frmParametr::CxFantasia), "SILVA AUTO");
    EXPECT_EQ(Parametro("Nome fantasia"), "OFICINA SILVA");
}

// Every test runs once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Motores, Parametros, ::testing::Values(Motor::SQLite, Motor::PostgreSQL), NomeMotorTeste);

} // namespace
