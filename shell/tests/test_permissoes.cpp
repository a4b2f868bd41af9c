// Rights of groups over tables and menu entries, the browse window's rights after a login,
// and the conversion of user tables kept in the oldest stored form.
#include <QAction>
#include <QMap>
#include <QSqlQuery>
#include <QWidget>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "Embaralha.h"
#include "EstruturaTeste.h"
#include "GaranteSupervisor.h"
#include "Permissoes.h"
#include "Recursos.h"
#include "SenhasUsuario.h"
#include "Sessao.h"
#include "frmBrowse.h"
#include "modZORV.h"

using namespace zorv;

namespace {

// Each test runs on a fresh SQLite database in a temporary folder, with the session's group set to
// BALCAO. The tests write the rows of the rights and user tables themselves.
class Direitos : public ::testing::Test {
protected:
    // The SQL keywords are set first. The resource file is opened, and the open is asserted,
    // before the three resource strings are read from it. The database is opened only after that
    // and is then registered with DefineConexaoAplicacao.
    void SetUp() override {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ASSERT_TRUE(AbreArquivoRecursos());
        ctx().g_chave_senha = CarregaResString(1026);
        sessao().g_projeto = CarregaResString(1025);
        banco = teste::BancoSQLite(sessao().Conexao, casa.Dir());
        banco->OpenConnection(true);
        DefineConexaoAplicacao(&sessao().Conexao);
        sessao().g_grupo = QStringLiteral("BALCAO");
    }
    // Undoes SetUp's session and resource state, so the next test starts over.
    void TearDown() override {
        FinalizaSessao();
        FechaArquivoRecursos();
    }
    // Runs a statement with positional values and finishes the query at once, so no result is left
    // open on the table.
    void Sql(const QString& sql, const QVariantList& valores = {}) { banco->Execute(sql, valores, true).finish(); }
    // Writes one rights row. The group, table name and rights string are encoded with
    // CodificaTexto, while the project is stored as given: by default a single space. Menu rights
    // use a name of the form M.<number> together with the session's project, as the menu test
    // shows.
    void Direito(const QString& nome, const QString& direitos, const QString& projeto = QStringLiteral(" "),
                 const QString& grupo = QStringLiteral("BALCAO")) {
        Sql(QStringLiteral("INSERT INTO \"PW~Tabelas\" (\"PW~Projeto\", \"PW~Grupo\", \"PW~Nome\", \"PW~Permissoes\") "
                           "VALUES (?, ?, ?, ?)"),
            {projeto, CodificaTexto(grupo), CodificaTexto(nome), CodificaTexto(direitos)});
    }
    // The group name these tests treat as supervisor: resource string 11166, upper-cased.
    QString Supervisor() const { return CarregaResString(11166).toUpper(); }

    teste::CasaTemporaria casa;
    GDataBase* banco = nullptr;
};

// BALCAO gets rows for three tables, with rights strings of four and two characters; a fourth
// table has a row only for group OUTRO. Each case gives a group, a table as the caller spells it,
// a position and the value Permissao must return. For example, Cor with 1000 gives 2 at position 0
// and 0 at position 2, and Modelo, whose row belongs to OUTRO, gives -1 for BALCAO.
TEST_F(Direitos, PermissaoPorTabelaEPosicao) {
    Direito(QStringLiteral("CLIENTES"), QStringLiteral("0111"));
    Direito(QStringLiteral("COR"), QStringLiteral("1000"));
    Direito(QStringLiteral("GRUPO"), QStringLiteral("11"));
    Direito(QStringLiteral("MODELO"), QStringLiteral("1111"), QStringLiteral(" "), QStringLiteral("OUTRO"));
    const struct {
        const char* grupo;
        const char* tabela;
        qint16 posicao;
        qint16 esperado;
    } casos[] = {
        {"BALCAO", "Clientes", 1, 0},     {"BALCAO", "Clientes", 0, 28},  {"BALCAO", "clientes", 2, -1},
        {"BALCAO", "Cor", 0, 2},          {"BALCAO", "Cor", 2, 0},        {"BALCAO", "Grupo", 3, 0},
        {"BALCAO", "Grupo", 0, 6},        {"BALCAO", "Modelo", 0, -1},    {"BALCAO", "SYS~Sequencial", 1, 0},
        {"SUPER", "Clientes", 1, -1},     {"SUPER", "Cor", 0, -1},        {"SUPER", "PW~Usuarios", 0, 0},
        {"SUPER", "SYS~Sequencial", 1, 0}, {"SEM LINHAS", "Clientes", 0, -1},
    };
    for (const auto& c : casos) {
        // Cases written as SUPER run as the group Supervisor() returns; the failure message prints
        // the group as written in the case.
        const QString grupo = QString::fromLatin1(c.grupo) == "SUPER" ? Supervisor() : QString::fromLatin1(c.grupo);
        EXPECT_EQ(Permissao(*banco, grupo, QString::fromUtf8(c.tabela), c.posicao), c.esperado)
            << c.grupo << " " << c.tabela << " " << c.posicao;
    }
}

// The main window's tagged entries in miniature: one bound to a table, one of its own, a
// top-level menu, and an untagged one that rights never touch.
struct JanelaMenus {
    // Each entry is a QAction owned by the widget, named like a main-window menu item and carrying
    // its rights tag in the Tag property; deleting the widget deletes them.
    JanelaMenus() {
        const auto poe = [this](const char* nome, const char* tag) {
            auto* a = new QAction(&janela);
            a->setObjectName(QString::fromLatin1(nome));
            a->setProperty("Tag", QString::fromLatin1(tag));
            return a;
        };
        // The test shows that the rights row M.604 governs the entry tagged 604|2, and that a row
        // for table CLIENTES governs the entry tagged 306|2.
        clientes = poe("Menu_309(4)", "306|2");
        baixa = poe("Menu_580(1)", "604|2");
        topo = poe("Menu_309", "309|1");
        semTag = poe("Menu_PropGrade", "");
    }
    QWidget janela;
    QAction *clientes, *baixa, *topo, *semTag;
};

// With one menu row for BALCAO, entry 604 is hidden, while entries that have no matching row stay
// visible.
TEST_F(Direitos, MenusSeguemOGrupoEUmaFalhaEsconde) {
    JanelaMenus m;
    Direito(QStringLiteral("M.604"), QStringLiteral("0111"), sessao().g_projeto);
    AplicaPermissoesMenu(&m.janela);
    EXPECT_TRUE(m.clientes->isVisible());
    EXPECT_FALSE(m.baixa->isVisible());
    EXPECT_TRUE(m.topo->isVisible());

    Direito(QStringLiteral("CLIENTES"), QStringLiteral("0111"));
    AplicaPermissoesMenu(&m.janela);
    EXPECT_FALSE(m.clientes->isVisible()) << "the table bound to the entry may not be viewed";

    // For the supervisor group the rows written for BALCAO do not apply, so both entries BALCAO
    // could not see are shown again.
    sessao().g_grupo = Supervisor();
    AplicaPermissoesMenu(&m.janela);
    EXPECT_TRUE(m.clientes->isVisible());
    EXPECT_TRUE(m.baixa->isVisible());

    // The rights table unreachable: every entry the rights decide is hidden.
    sessao().g_grupo = QStringLiteral("BALCAO");
    // With the table gone every read of rights fails. Tagged entries are then hidden rather than
    // left as they were, and the untagged one keeps its state.
    Sql(QStringLiteral("DROP TABLE \"PW~Tabelas\""));
    AplicaPermissoesMenu(&m.janela);
    EXPECT_FALSE(m.clientes->isVisible());
    EXPECT_FALSE(m.baixa->isVisible());
    EXPECT_FALSE(m.topo->isVisible());
    EXPECT_TRUE(m.semTag->isVisible());
}

// The browse window's rights come back as a bit set. Here 1101 on Cor gives 1 | 4, 1010 on Grupo
// gives 2, and a table with no row gives all three bits. The result is 0 until the session applies
// menu permissions, and 0 again after FechaBancoDados.
TEST_F(Direitos, JanelaDeConsultaSegueOGrupoDepoisDoLogin) {
    Direito(QStringLiteral("COR"), QStringLiteral("1101"));
    Direito(QStringLiteral("GRUPO"), QStringLiteral("1010"));
    const QString cor = QStringLiteral("SELECT * FROM Cor"), grupo = QStringLiteral("SELECT * FROM Grupo");
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(cor), 0) << "before a login nothing is granted";
    sessao().AplicaPermissoesMenu();
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(cor), 1 | 4);
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(grupo), 2);
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(QStringLiteral("SELECT * FROM [Marca do veiculo]")), 1 | 2 | 4);
    FechaBancoDados();
    EXPECT_EQ(frmBrowse::DireitosDaConsulta(cor), 0) << "the database closed: the default again";
}

// Two groups, two users and one rights row are written with EmbaralhaSenha. GaranteSupervisor must
// convert them in place without adding a group, keeping a Null note Null and an empty note empty.
TEST_F(Direitos, TabelasNoFormatoAntigoConvertidasUmaVez) {
    const QString super = Supervisor();
    Sql(QStringLiteral("INSERT INTO \"PW~Grupos\" (\"PW~Nome\") VALUES (?)"), {EmbaralhaSenha(super)});
    Sql(QStringLiteral("INSERT INTO \"PW~Grupos\" (\"PW~Nome\") VALUES (?)"), {EmbaralhaSenha(QStringLiteral("BALCAO"))});
    Sql(QStringLiteral("INSERT INTO \"PW~Usuarios\" (\"PW~Nome\", \"PW~Senha\", \"PW~Grupo\", \"PW~Obs\") "
                       "VALUES (?, ?, ?, ?)"),
        {EmbaralhaSenha(QStringLiteral("ANA")), EmbaralhaSenha(QStringLiteral("SEGREDO")),
         EmbaralhaSenha(QStringLiteral("BALCAO")), QVariant()});
    Sql(QStringLiteral("INSERT INTO \"PW~Usuarios\" (\"PW~Nome\", \"PW~Senha\", \"PW~Grupo\", \"PW~Obs\") "
                       "VALUES (?, ?, ?, '')"),
        {EmbaralhaSenha(QStringLiteral("BIA")), EmbaralhaSenha(QStringLiteral("X1")), EmbaralhaSenha(super)});
    Sql(QStringLiteral("INSERT INTO \"PW~Tabelas\" (\"PW~Projeto\", \"PW~Grupo\", \"PW~Nome\", \"PW~Permissoes\") "
                       "VALUES (' ', ?, ?, ?)"),
        {EmbaralhaSenha(QStringLiteral("BALCAO")), EmbaralhaSenha(QStringLiteral("CLIENTES")),
         EmbaralhaSenha(QStringLiteral("1000"))});

    // The groups are counted rather than decoded: two rows means the supervisor group, already
    // there in the old form, was recognised and not inserted again.
    ASSERT_TRUE(GaranteSupervisor(*banco));
    EXPECT_EQ(teste::Coluna(banco->Execute(QStringLiteral("SELECT [PW~Nome] FROM [PW~Grupos] ORDER BY 1"))).size(), 2)
        << "no second supervisor group";
    QSqlQuery u = banco->Execute(QStringLiteral("SELECT [PW~Nome], [PW~Senha], [PW~Grupo], [PW~Obs] FROM [PW~Usuarios]"));
    QMap<QString, QVariantList> usuarios;
    while (u.next())
        usuarios.insert(DecodificaTexto(u.value(0).toString()), {u.value(1), u.value(2), u.value(3)});
    u.finish();
    ASSERT_EQ(usuarios.keys(), (QStringList{"ANA", "BIA"}));
    // VerificaSenha accepting the plain password shows the password column was rewritten from its
    // scrambled form.
    EXPECT_TRUE(VerificaSenha(QStringLiteral("SEGREDO"), usuarios["ANA"][0].toString()));
    EXPECT_EQ(DecodificaTexto(usuarios["ANA"][1].toString()), "BALCAO");
    EXPECT_TRUE(usuarios["ANA"][2].isNull()) << "Null stays Null";
    EXPECT_EQ(usuarios["BIA"][2].toString(), "") << "empty stays empty";
    EXPECT_TRUE(VerificaSenha(QStringLiteral("X1"), usuarios["BIA"][0].toString()));
    EXPECT_EQ(teste::Coluna(banco->Execute(QStringLiteral("SELECT [PW~Projeto] FROM [PW~Tabelas]"))), QStringList{" "});
    // Same result as Cor with 1000 in the first test: the rights string survived the conversion,
    // and the row is found under the new encoding.
    EXPECT_EQ(Permissao(*banco, QStringLiteral("BALCAO"), QStringLiteral("Clientes"), 0), 2)
        << "the converted row is found by its seek";

    // A second start finds the supervisor group in the current form and converts nothing.
    const QStringList antes = teste::Coluna(banco->Execute(QStringLiteral("SELECT [PW~Senha] FROM [PW~Usuarios]")));
    // Compared as raw stored strings, since a second conversion would change them.
    ASSERT_TRUE(GaranteSupervisor(*banco));
    EXPECT_EQ(teste::Coluna(banco->Execute(QStringLiteral("SELECT [PW~Senha] FROM [PW~Usuarios]"))), antes);
}

} // namespace
