// The structure window's tree over the real structure file and over a small one with two
// databases, a table without indexes, a descending index column and a trigger group.
#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "Contexto.h"
#include "EstruturaTeste.h"
#include "Recursos.h"
#include "frmInfoDB.h"

using namespace zorv;

namespace {

// key -> (text, parent key) of every node.
struct No {
    QString texto, pai;
    bool negrito = false, azul = false;
};
// Walks every node depth first and keys it by the kPapelChave data; a top-level node gets an empty
// parent key, and a key seen twice fails the test.
QMap<QString, No> Nos(QTreeWidget& arvore) {
    QMap<QString, No> r;
    std::function<void(QTreeWidgetItem*)> visita = [&](QTreeWidgetItem* i) {
        const QString chave = i->data(0, frmInfoDB::kPapelChave).toString();
        EXPECT_FALSE(r.contains(chave)) << chave.toStdString();
        r.insert(chave, {i->text(0), i->parent() ? i->parent()->data(0, frmInfoDB::kPapelChave).toString() : QString(),
                         i->font(0).bold(), i->foreground(0).color() == QColor(0, 0, 255)});
        for (int k = 0; k < i->childCount(); ++k)
            visita(i->child(k));
    };
    for (int k = 0; k < arvore.topLevelItemCount(); ++k)
        visita(arvore.topLevelItem(k));
    return r;
}

// Each test builds its own connection; TearDown unregisters it as the application connection
// before clearing it.
class InfoDB : public ::testing::Test {
protected:
    void SetUp() override {
        ctx().g_palavras_sql = PalavrasSQLPadrao();
        ASSERT_TRUE(AbreArquivoRecursos());
    }
    void TearDown() override {
        DefineConexaoAplicacao(nullptr);
        conexao.Clear();
        FechaArquivoRecursos();
    }
    teste::CasaTemporaria casa;
    GConnection conexao;
};

TEST_F(InfoDB, EstruturaRealNosDoisModos) {
    // Two rows are inserted so the table node's text shows the count "(2 registros)".
    GDataBase* b = teste::BancoSQLite(conexao, casa.Dir());
    b->OpenConnection(true);
    for (const char* c : {"00000001", "00000002"})
        b->Execute(QStringLiteral("INSERT INTO [Clientes] ([Código do cliente]) VALUES (?)"), {QString::fromLatin1(c)});
    DefineConexaoAplicacao(&conexao);
    frmInfoDB janela;
    // The box starts ticked, and in that state the integrity nodes hang under the database node in
    // the RELAS group.
    EXPECT_TRUE(janela.chkSepararIntegridade->isChecked());
    QMap<QString, No> nos = Nos(*janela.trvEstrutura);

    // Keys join their parts with "|", but an index key appends "IND=" straight after the table
    // key, with no "|" between them.
    const QString d = QStringLiteral("BD=DADOS"), cli = d + QStringLiteral("|TAB=Clientes");
    const struct {
        QString chave, texto, pai;
    } esperados[] = {
        {d, "DADOS", ""},
        {d + "|TABS", "Tabelas", d},
        {cli, "Clientes (2 registros)", d + "|TABS"},
        {cli + "|CPS", "Campos", cli},
        {cli + "|CP=Código do cliente", "Código do cliente  -  TEXTO(8)  -  99999999", cli + "|CPS"},
        {cli + "|INDS", "Índices", cli},
        {cli + "IND=Código do cliente", "Código do cliente (primário)", cli + "|INDS"},
        {cli + "IND=NOME DO CLIENTE", "NOME DO CLIENTE", cli + "|INDS"},
        {cli + "IND=Código do cliente|CPS|CP=Código do cliente", "Código do cliente", cli + "IND=Código do cliente|CPS"},
        {d + "|TAB=Ordem de serviço", "Ordem de serviço (0 registros)", d + "|TABS"},
        {d + "|RELAS", "Integridades", d},
        {d + "|RELA=Ordem de serviço e itens", "Ordem de serviço --> Itens da os", d + "|RELAS"},
        {d + "|RELA=Ordem de serviço e itens|ATRIBS", "Atributos", d + "|RELA=Ordem de serviço e itens"},
        {d + "|RELA=Ordem de serviço e itens|ATRIB=UPDATE", "Atualiza em cascata",
         d + "|RELA=Ordem de serviço e itens|ATRIBS"},
        {d + "|RELA=Ordem de serviço e itens|CP=Código da os", "Código da os = Código da os",
         d + "|RELA=Ordem de serviço e itens|CPS"},
    };
    for (const auto& e : esperados) {
        // Tags each failure with the key it was checking.
        SCOPED_TRACE(e.chave.toStdString());
        ASSERT_TRUE(nos.contains(e.chave));
        EXPECT_EQ(nos[e.chave].texto, e.texto);
        EXPECT_EQ(nos[e.chave].pai, e.pai);
    }
    // Database and group nodes are bold; table and field nodes are blue, and the fields group is
    // not.
    EXPECT_TRUE(nos[d].negrito && nos[d + "|TABS"].negrito && nos[d + "|RELAS"].negrito);
    EXPECT_TRUE(nos[cli].azul && nos[cli + "|CP=Código do cliente"].azul && !nos[cli + "|CPS"].azul);
    EXPECT_FALSE(nos.contains(d + "|RELA=Ordem de serviço e itens|ATRIB=DELETE"));
    // No key may name a SYS~, PW~ or Int~lan item, and a NUMERICO field shows no size in
    // parentheses.
    for (const QString& chave : nos.keys()) {
        EXPECT_FALSE(chave.contains("SYS~") || chave.contains("PW~") || chave.contains("Int~lan"))
            << "hidden and system items: " << chave.toStdString();
        if (chave.contains("|CP=") && !chave.contains("RELA=") && !chave.contains("IND=") &&
            nos[chave].texto.contains("NUMERICO"))
            EXPECT_FALSE(nos[chave].texto.contains("NUMERICO(")) << "no size for a number column";
    }

    // Clicking the box rebuilds the tree: the relations move under their table's own group, which
    // is not bold, and both relations share it.
    QTest::mouseClick(janela.chkSepararIntegridade, Qt::LeftButton);
    nos = Nos(*janela.trvEstrutura);
    const QString os = d + QStringLiteral("|TAB=Ordem de serviço");
    EXPECT_FALSE(nos.contains(d + "|RELAS"));
    ASSERT_TRUE(nos.contains(os + "|RELAS"));
    EXPECT_EQ(nos[d + "|RELA=Ordem de serviço e itens"].pai, os + "|RELAS");
    EXPECT_EQ(nos[d + "|RELA=Ordem de serviço e pagamentos"].pai, os + "|RELAS") << "one group for both";
    EXPECT_FALSE(nos[os + "|RELAS"].negrito);
}

// A small structure with two databases on one connection, the second opened from AUX.db as
// AUXILIAR; MontaArvore fills a plain tree with no window at all.
TEST_F(InfoDB, DoisBancosTabelaSemIndicesEGatilhos) {
    teste::UsaEstrutura(casa.Dir());
    teste::BancoSQLite(conexao, casa.Dir())->OpenConnection(true);
    teste::BancoSQLite(conexao, casa.Dir(), QStringLiteral("AUX.db"), QStringLiteral("AUXILIAR"))->OpenConnection(true);
    QTreeWidget arvore;
    frmInfoDB::MontaArvore(arvore, conexao, true);
    const QMap<QString, No> nos = Nos(arvore);
    EXPECT_TRUE(nos.contains("BD=AUXILIAR|TAB=Notas|CPS"));
    // A table without indexes gets a fields group but no indexes group.
    EXPECT_FALSE(nos.contains("BD=AUXILIAR|TAB=Notas|INDS"));
    // A descending index column carries "(DESC)" after its name.
    EXPECT_EQ(nos["BD=DADOS|TAB=PedidosIND=Por cliente|CPS|CP=Número"].texto, "Número (DESC)");
    // A trigger relation's key carries the suffix "-A.1"; its text ends in "(gatilho)" and it
    // lists a DELETE attribute.
    EXPECT_EQ(nos["BD=DADOS|RELA=Cliente dos veiculos-A.1"].texto, "Clientes --> Veiculos (gatilho)");
    EXPECT_TRUE(nos.contains("BD=DADOS|RELA=Cliente dos veiculos-A.1|ATRIB=DELETE"));
    EXPECT_FALSE(nos.contains("BD=DADOS|TAB=Clientes|CP=Cod~lan"));
}

} // namespace
