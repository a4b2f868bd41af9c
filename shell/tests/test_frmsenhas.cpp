// The users and rights window driven offscreen: the supervisor's groups, users, table and
// menu rights reaching a later login; a user who may only change the own password; the
// supervisor group's last user; the window's edge cases.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "CaixaMensagem.h"
#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "DBox.h"
#include "Embaralha.h"
#include "EstruturaTeste.h"
#include "GBotao.h"
#include "GaranteSupervisor.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "SenhasUsuario.h"
#include "Sessao.h"
#include "Twips.h"
#include "frmBrowse.h"
#include "frmMsgErros.h"
#include "frmSenhas.h"
#include "mdiZORV.h"

using namespace zorv;

namespace {

class Senhas : public ::testing::Test {
protected:
    void SetUp() override {
        FixaTwipsPorPixel(15);
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_chave_senha = CarregaResString(1026);
        sessao().g_projeto = CarregaResString(1025);
        banco = teste::BancoSQLite(sessao().Conexao, casa.Dir());
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&sessao().Conexao);
        ASSERT_TRUE(GaranteSupervisor(*banco));
        Entra(QStringLiteral("SUPERVISOR"), Supervisor(), QStringLiteral("KEWI"));
        DefineRespostaCaixa([this](const QString& t, int estilo, const QString&) {
            caixas << t;
            return (estilo & 7) == CAIXA_SIM_NAO ? resposta : int(RESPOSTA_OK);
        });
        DBox::Instancia().ExibeJanela = [this](frmMsgErros& j) {
            erros << DBox::Instancia().NumErro();
            j.close();
        };
    }
    void TearDown() override {
        janela.reset();
        DefineRespostaCaixa(nullptr);
        DBox::Instancia().ExibeJanela = nullptr;
        FinalizaSessao();
        FechaArquivoRecursos();
        FixaTwipsPorPixel(0);
    }
    static QString Supervisor() { return CarregaResString(11166).toUpper(); }
    static void Entra(const QString& usuario, const QString& grupo, const QString& senha) {
        sessao().g_usuario = usuario;
        sessao().g_grupo = grupo;
        sessao().g_senha = senha;
    }
    frmSenhas& Abre() {
        janela = std::make_unique<frmSenhas>();
        janela->show();
        return *janela;
    }
    static void Clica(GBotao* b) { QTest::mouseClick(b, Qt::LeftButton); }
    static void Digita(QLineEdit* c, const QString& t) {
        c->clear();
        QTest::keyClicks(c, t);
    }
    QTreeWidgetItem* No(QTreeWidget* t, const QString& texto) {
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->text(0) == texto) return *it;
        return nullptr;
    }
    // A user node (a group may have the same name).
    QTreeWidgetItem* NoUsuario(QTreeWidget* t, const QString& texto) {
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->parent() && (*it)->text(0) == texto) return *it;
        return nullptr;
    }
    QStringList Linhas(const QString& sql, const QVariantList& v = {}) {
        return teste::Coluna(banco->Execute(sql, v));
    }
    QString SenhaDe(const QString& usuario) {
        const QStringList s = Linhas(QStringLiteral("SELECT [PW~Senha] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"),
                                     {CodificaTexto(usuario)});
        return s.value(0);
    }
    void Sql(const QString& sql, const QVariantList& v = {}) { banco->Execute(sql, v).finish(); }
    // A group with one user, written as the window writes them.
    void Usuario(const QString& nome, const QString& grupo, const QString& senha) {
        if (Linhas(QStringLiteral("SELECT [PW~Nome] FROM [PW~Grupos] WHERE [PW~Nome] = ?"), {CodificaTexto(grupo)})
                .isEmpty())
            Sql(QStringLiteral("INSERT INTO [PW~Grupos] ([PW~Nome]) VALUES (?)"), {CodificaTexto(grupo)});
        Sql(QStringLiteral("INSERT INTO [PW~Usuarios] ([PW~Nome], [PW~Grupo], [PW~Senha], [PW~Obs]) VALUES (?, ?, ?, ?)"),
            {CodificaTexto(nome), CodificaTexto(grupo), HashSenha(senha), CodificaTexto(QString())});
    }

    teste::CasaTemporaria casa;
    GDataBase* banco = nullptr;
    std::unique_ptr<frmSenhas> janela;
    QStringList caixas;
    QList<long> erros;
    int resposta = RESPOSTA_SIM;
};

// The supervisor creates group BALCAO and user ANA, takes rights away on one table and one menu
// entry, and then a fresh login as ANA is checked against those rights.
TEST_F(Senhas, SupervisorCriaGrupoUsuarioEDireitosQueValemNoLoginSeguinte) {
    frmSenhas& j = Abre();
    // Text typed in lower case shows in upper case, and typing alone moves the window to
    // SitAlterando before anything is saved.
    Digita(j.cpNovoGrupo, QStringLiteral("balcao"));
    EXPECT_EQ(j.cpNovoGrupo->text(), "BALCAO");
    EXPECT_EQ(j.vgSituacao(), frmSenhas::SitAlterando);
    Clica(j.botGrava);
    ASSERT_TRUE(No(j.trvUsuarios, "BALCAO"));

    j.SelecionaNo(No(j.trvUsuarios, "BALCAO"));
    Clica(j.botAdiciona);
    EXPECT_EQ(j.vgSituacao(), frmSenhas::SitIncluindo);
    // Here txtCampo[0] is the user name and [2] and [3] are the new password and its repeat; the
    // password is stored upper-cased, so typed "x1" verifies as "X1".
    Digita(j.txtCampo[0], QStringLiteral("ana"));
    Digita(j.txtCampo[2], QStringLiteral("x1"));
    Digita(j.txtCampo[3], QStringLiteral("x1"));
    j.cboGrupos->setCurrentText(QStringLiteral("BALCAO"));
    Clica(j.botGrava);
    EXPECT_TRUE(VerificaSenha(QStringLiteral("X1"), SenhaDe(QStringLiteral("ANA"))));
    ASSERT_TRUE(No(j.trvUsuarios, "ANA"));
    EXPECT_EQ(No(j.trvUsuarios, "ANA")->parent()->text(0), "BALCAO");

    // Clientes: view only. Unticking view unticks the rest; ticking insert ticks view.
    j.SelecionaNo(No(j.trvUsuarios, "BALCAO"));
    // Tab index 2 shows the table rights; a table's boxes are loaded only after the group is
    // selected and SelecionaTabela is called.
    j.tabPermis->setCurrentIndex(2);
    j.SelecionaTabela(No(j.trvEstrutura, "Clientes"));
    // Box 3 starts ticked. Unticking box 0 clears all four, ticking box 1 ticks box 0 again, and
    // unticking box 1 leaves box 0 alone, which is stored as "1000".
    EXPECT_TRUE(j.chkPermis[3]->isChecked());
    QTest::mouseClick(j.chkPermis[0], Qt::LeftButton);
    for (QCheckBox* c : j.chkPermis)
        EXPECT_FALSE(c->isChecked());
    QTest::mouseClick(j.chkPermis[1], Qt::LeftButton);
    EXPECT_TRUE(j.chkPermis[0]->isChecked());
    QTest::mouseClick(j.chkPermis[1], Qt::LeftButton);
    Clica(j.botGrava);
    EXPECT_EQ(DireitosArmazenados(*banco, " ", "BALCAO", "CLIENTES"), std::optional<QString>("1000"));
    EXPECT_FALSE(No(j.trvEstrutura, "SYS~Sequencial")) << "system tables take no rights";

    // Menus: "Baixa contas a receber" hidden.
    j.tabPermis->setCurrentIndex(1);
    QTreeWidgetItem* baixa = No(j.trvMenu, "Baixa contas a receber");
    ASSERT_TRUE(baixa);
    // Unticking a menu node alone puts the window in SitAlterando; the entry is stored under the
    // project name with the key "M.604".
    baixa->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(j.vgSituacao(), frmSenhas::SitAlterando);
    Clica(j.botGrava);
    EXPECT_EQ(DireitosArmazenados(*banco, sessao().g_projeto, "BALCAO", "M.604"), std::optional<QString>("0111"));
    // Two rows remain, one for Clientes and one for the menu entry.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT COUNT(*) FROM [PW~Tabelas]")), QStringList{"2"})
        << "ticked entries keep no row";
    EXPECT_TRUE(erros.isEmpty());
    // The window is destroyed before the second login, so nothing from the supervisor's window
    // stays open.
    janela.reset();

    // The next login as ANA: the entry is hidden and the table may only be viewed.
    Entra(QStringLiteral("ANA"), QStringLiteral("BALCAO"), QStringLiteral("X1"));
    // AplicaPermissoesMenu works on sessao().Principal, so the local main window is set there
    // first and cleared at the end, before it goes out of scope.
    mdiZORV principal;
    sessao().Principal = &principal;
    sessao().AplicaPermissoesMenu();
    // Only the unticked entry is hidden; its sibling and an entry from another menu stay visible.
    EXPECT_FALSE(principal.Menu(QStringLiteral("Menu_580(1)"))->isVisible());
    EXPECT_TRUE(principal.Menu(QStringLiteral("Menu_580(0)"))->isVisible());
    EXPECT_TRUE(principal.Menu(QStringLiteral("Menu_309(4)"))->isVisible());
    EXPECT_EQ(Permissao(QStringLiteral("Clientes"), 0), 2);
    // Clientes has a stored row and answers 0, while Cor has no row and answers 1 | 2 | 4.
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(QStringLiteral("SELECT * FROM Clientes")), 0);
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(QStringLiteral("SELECT * FROM Cor")), 1 | 2 | 4);
    sessao().Principal = nullptr;
}

// ANA, who is not in the supervisor group, sees only her own group and node and can only change
// her own password; BIA's password must stay as it was.
TEST_F(Senhas, UsuarioComumSoTrocaAPropriaSenha) {
    Usuario(QStringLiteral("ANA"), QStringLiteral("BALCAO"), QStringLiteral("X1"));
    Usuario(QStringLiteral("BIA"), QStringLiteral("BALCAO"), QStringLiteral("Y2"));
    Entra(QStringLiteral("ANA"), QStringLiteral("BALCAO"), QStringLiteral("X1"));
    frmSenhas& j = Abre();
    QStringList nos;
    for (QTreeWidgetItemIterator it(j.trvUsuarios); *it; ++it)
        nos << (*it)->text(0);
    // Pre-order gives the group node first, then ANA; BIA is not in the tree.
    EXPECT_EQ(nos, (QStringList{"BALCAO", "ANA"}));
    EXPECT_FALSE(j.tabPermis->isTabEnabled(1));
    EXPECT_FALSE(j.tabPermis->isTabEnabled(2));
    EXPECT_FALSE(j.botAdiciona->Enabled());
    EXPECT_FALSE(j.cpNovoGrupo->isEnabled());
    // The menu tree is left empty and the rights tabs are disabled for this user.
    EXPECT_EQ(j.trvMenu->topLevelItemCount(), 0);
    j.SelecionaNo(No(j.trvUsuarios, "ANA"));
    // For this user txtCampo[1] is the old password box, and the name box is locked.
    EXPECT_TRUE(j.txtCampo[1]->isEnabled());
    EXPECT_FALSE(j.txtCampo[0]->isEnabled());

    const QString antes = SenhaDe(QStringLiteral("ANA"));
    // With a wrong old password, message 11200 is shown and the stored hash does not change.
    Digita(j.txtCampo[1], QStringLiteral("errada"));
    Digita(j.txtCampo[2], QStringLiteral("z3"));
    Digita(j.txtCampo[3], QStringLiteral("z3"));
    Clica(j.botGrava);
    EXPECT_EQ(caixas, QStringList{CarregaResString(11200)});
    EXPECT_EQ(SenhaDe(QStringLiteral("ANA")), antes);

    // The node is selected again before each attempt so the boxes are reloaded after the last
    // save.
    j.SelecionaNo(No(j.trvUsuarios, "ANA"));
    Digita(j.txtCampo[1], QStringLiteral("x1"));
    Clica(j.botGrava);
    // A correct old password with empty new boxes is refused with 11210.
    EXPECT_EQ(caixas.last(), CarregaResString(11210)) << "an empty new password";

    j.SelecionaNo(No(j.trvUsuarios, "ANA"));
    Digita(j.txtCampo[1], QStringLiteral("x1"));
    Digita(j.txtCampo[2], QStringLiteral("z3"));
    Digita(j.txtCampo[3], QStringLiteral("z3"));
    Clica(j.botGrava);
    EXPECT_TRUE(VerificaSenha(QStringLiteral("Z3"), SenhaDe(QStringLiteral("ANA"))));
    EXPECT_TRUE(VerificaSenha(QStringLiteral("Y2"), SenhaDe(QStringLiteral("BIA"))));
    // A successful change also updates the session's password to the upper-cased new value.
    EXPECT_EQ(sessao().g_senha, "Z3");
}

// While the supervisor group has a single user, that user can neither be removed nor dragged to
// another group.
TEST_F(Senhas, UltimoUsuarioDoSupervisorNaoSaiNemEhArrastado) {
    Usuario(QStringLiteral("ANA"), QStringLiteral("BALCAO"), QStringLiteral("X1"));
    frmSenhas& j = Abre();
    // NoUsuario is needed here because the group node may carry the same name as the user.
    QTreeWidgetItem* sup = NoUsuario(j.trvUsuarios, "SUPERVISOR");
    ASSERT_TRUE(sup);
    j.SelecionaNo(sup);
    EXPECT_FALSE(j.botRemove->Enabled());
    EXPECT_FALSE(j.tabPermis->isTabEnabled(1)) << "the supervisor group takes no rights";
    EXPECT_FALSE(j.PodeArrastar(sup));
    // A drop that is not allowed does nothing silently: no message box, and the stored group keeps
    // the encoded supervisor name.
    j.SoltaUsuario(sup, No(j.trvUsuarios, "BALCAO"));
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_EQ(Linhas(QStringLiteral("SELECT [PW~Grupo] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"),
                     {CodificaTexto(QStringLiteral("SUPERVISOR"))}),
              QStringList{CodificaTexto(Supervisor())});

    // With a second supervisor user either may go.
    Usuario(QStringLiteral("CHEFE"), Supervisor(), QStringLiteral("W"));
    frmSenhas& k = Abre();
    k.SelecionaNo(NoUsuario(k.trvUsuarios, "SUPERVISOR"));
    EXPECT_TRUE(k.botRemove->Enabled());
    EXPECT_TRUE(k.PodeArrastar(NoUsuario(k.trvUsuarios, "SUPERVISOR")));
}

// Edge cases of the window, run on one window in order, so each step relies on the state the one
// before left.
TEST_F(Senhas, CasosDaJanela) {
    Usuario(QStringLiteral("ANA"), QStringLiteral("BALCAO"), QStringLiteral("X1"));
    Sql(QStringLiteral("INSERT INTO [PW~Grupos] ([PW~Nome]) VALUES (?)"), {CodificaTexto(QStringLiteral("VAZIO"))});
    // A stale rights row for ALCAO is written before that group exists, to see whether creating
    // the group clears it.
    GravaDireitos(*banco, " ", "ALCAO", "COR", "1000");
    frmSenhas& j = Abre();

    // Group creation: a name in use, a name with "|", a name that ends another's.
    for (const char* nome : {"BALCAO", "A|B", "ALCAO"}) {
        Digita(j.cpNovoGrupo, QString::fromLatin1(nome));
        Clica(j.botGrava);
    }
    EXPECT_EQ(caixas, (QStringList{CarregaResString(11250), CarregaResString(11293)}));
    EXPECT_FALSE(DireitosArmazenados(*banco, " ", "ALCAO", "COR")) << "a new group starts with every right";
    caixas.clear();

    // A user dropped on the group it is in: nothing; on a group whose name ends its own: moved.
    j.SoltaUsuario(No(j.trvUsuarios, "ANA"), No(j.trvUsuarios, "BALCAO"));
    EXPECT_TRUE(caixas.isEmpty());
    j.SoltaUsuario(No(j.trvUsuarios, "ANA"), No(j.trvUsuarios, "ALCAO"));
    EXPECT_EQ(caixas, QStringList{CarregaResString(11290)});
    EXPECT_EQ(No(j.trvUsuarios, "ANA")->parent()->text(0), "ALCAO");
    caixas.clear();

    // Removing: a group with users refuses, an empty group goes without a question.
    j.SelecionaNo(No(j.trvUsuarios, "ALCAO"));
    // A group with users is refused with 11289; the empty VAZIO group is removed with exactly one
    // box recorded.
    Clica(j.botRemove);
    EXPECT_EQ(caixas, QStringList{CarregaResString(11289)});
    j.SelecionaNo(No(j.trvUsuarios, "VAZIO"));
    Clica(j.botRemove);
    EXPECT_EQ(caixas.size(), 1);
    EXPECT_FALSE(No(j.trvUsuarios, "VAZIO"));
    caixas.clear();

    // A new user: an existing name and an empty password are refused; nothing is written.
    const QString senhaAna = SenhaDe(QStringLiteral("ANA"));
    j.SelecionaNo(No(j.trvUsuarios, "BALCAO"));
    Clica(j.botAdiciona);
    // With no password typed, the check for an empty password (11210) fires before the check for a
    // name in use.
    Digita(j.txtCampo[0], QStringLiteral("ANA"));
    Clica(j.botGrava);
    EXPECT_EQ(caixas.last(), CarregaResString(11210));
    Clica(j.botAdiciona);
    Digita(j.txtCampo[0], QStringLiteral("ANA"));
    Digita(j.txtCampo[2], QStringLiteral("NOVA"));
    Digita(j.txtCampo[3], QStringLiteral("NOVA"));
    j.cboGrupos->setCurrentText(QStringLiteral("BALCAO"));
    Clica(j.botGrava);
    // With a password, the name in use is refused with 11292, and ANA stays in ALCAO.
    EXPECT_EQ(caixas.last(), CarregaResString(11292));
    EXPECT_EQ(SenhaDe(QStringLiteral("ANA")), senhaAna);
    EXPECT_EQ(No(j.trvUsuarios, "ANA")->parent()->text(0), "ALCAO");

    // The supervisor saves an existing user with both password boxes empty: it stays.
    j.SelecionaNo(No(j.trvUsuarios, "ANA"));
    // txtCampo[4] holds the remark; it is stored upper-cased and encoded, while empty password
    // boxes keep the old hash.
    Digita(j.txtCampo[4], QStringLiteral("caixa"));
    Clica(j.botGrava);
    EXPECT_EQ(SenhaDe(QStringLiteral("ANA")), senhaAna);
    EXPECT_EQ(Linhas(QStringLiteral("SELECT [PW~Obs] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"),
                     {CodificaTexto(QStringLiteral("ANA"))}),
              QStringList{CodificaTexto(QStringLiteral("CAIXA"))});

    // All four boxes ticked: the row goes; a collapsed menu node opens again.
    GravaDireitos(*banco, " ", "ALCAO", "GRUPO", "1100");
    j.SelecionaNo(No(j.trvUsuarios, "ALCAO"));
    j.tabPermis->setCurrentIndex(2);
    j.SelecionaTabela(No(j.trvEstrutura, "Grupo"));
    EXPECT_FALSE(j.chkPermis[2]->isChecked());
    QTest::mouseClick(j.chkPermis[2], Qt::LeftButton);
    QTest::mouseClick(j.chkPermis[3], Qt::LeftButton);
    Clica(j.botGrava);
    EXPECT_FALSE(DireitosArmazenados(*banco, " ", "ALCAO", "GRUPO"));
    // The top menu node cannot stay collapsed, since collapsing it opens it again at once.
    QTreeWidgetItem* topo = j.trvMenu->topLevelItem(0);
    j.trvMenu->collapseItem(topo);
    EXPECT_TRUE(topo->isExpanded());
    EXPECT_TRUE(erros.isEmpty());
}

} // namespace
