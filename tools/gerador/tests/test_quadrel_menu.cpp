// The generator's report pop-up over a small database of its own (named by Quadrel.ini as a
// Jet connection text, the file SQLite): nested folders shown, a folder without an allowed
// report, a report of another group and folders in a loop left out; a report chosen with the
// mouse or the keys runs with its command; each missing piece gives one message.
#include <QCursor>
#include <QElapsedTimer>
#include <QMenu>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ArvoreRelatorios.h"
#include "GeradorTeste.h"
#include "Quadrel.h"
#include "ShellSqlite.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// Folder 1 and 4 hang from 0 and 3 from NULL, while a second row for 3 sits under 8 and 8 under 3;
// 5 and 6 point at each other, 7 at itself and 9 below 5. Grants spell the group in three cases,
// report 14 is only GERENCIA's and report 19 sits in folder 99, which does not exist.
const char* const kGerador = R"(
CREATE TABLE Pastas (FolderID INTEGER, FolderName TEXT, parentId INTEGER);
INSERT INTO Pastas VALUES (1, 'Clientes', 0), (2, 'Cadastro', 1), (3, 'Financeiro', NULL), (4, 'Vazia', 0),
    (5, 'Laço A', 6), (6, 'Laço B', 5), (7, 'Própria', 7), (8, 'Ciclo', 3), (3, 'Financeiro de novo', 8),
    (9, 'Abaixo do laço', 5);
CREATE TABLE relatorios (FolderID INTEGER, ItemID INTEGER, ItemName TEXT);
INSERT INTO relatorios VALUES (1, 10, 'Lista de clientes'), (2, 11, 'Ficha & etiqueta'), (3, 12, 'Contas a receber'),
    (3, 13, 'Contas a pagar'), (4, 14, 'Só da gerência'), (5, 15, 'No laço'), (7, 16, 'Na própria'),
    (8, 17, 'Ciclo mensal'), (9, 18, 'Abaixo'), (99, 19, 'Sem pasta');
CREATE TABLE RelatoriosAcessos (Grupo TEXT, ItemID INTEGER);
INSERT INTO RelatoriosAcessos VALUES ('Oficina', 10), ('OFICINA', 11), ('oficina', 12), ('OFICINA', 13),
    ('GERENCIA', 14), ('OFICINA', 15), ('OFICINA', 16), ('OFICINA', 17), ('OFICINA', 18), ('OFICINA', 19);
)";

// The tests show only the Data Source part matters: a key without it is refused, and Data Source
// alone is resolved against the program's folder.
const char* const kIni =
    "[GERAL]\r\nBANCO RELATORIOS=Provider=Microsoft.Jet.OLEDB.4.0;Data Source=Relatorios.mdb;"
    "Persist Security Info=False\r\n";

// A person on the pop-up menus while TR_menu waits in them: each step runs on the open menu it
// names by title ("" the pop-up itself) once that menu is shown, and every menu's entries are
// kept as shown ("-" a separator, " >" after a folder). Menus left open ten seconds without a
// step are closed, so the routine returns and the test fails instead of hanging.
class PessoaNoMenu {
public:
    using Passo = std::function<void(QMenu*)>;
    PessoaNoMenu() {
        // Polls every 10 ms for the open menu; desde_ counts from the last step taken.
        relogio_.setInterval(10);
        QObject::connect(&relogio_, &QTimer::timeout, [this] { Avanca(); });
        relogio_.start();
        desde_.start();
    }
    // Steps run strictly in the order added; a step whose title does not match the menu now open
    // simply waits.
    void Em(const QString& titulo, Passo passo) { passos_.push_back({titulo, std::move(passo)}); }
    int Faltam() const { return int(passos_.size()); }

    // For each menu title, the entries it showed the last time it was polled while open.
    QMap<QString, QStringList> vistos;

    // Clicks at the centre of the entry's geometry; with no such entry it records a failure and
    // closes the menu so TR_menu can return.
    static void Clica(QMenu* m, const QString& entrada) {
        for (QAction* a : m->actions())
            if (Mostrado(a) == entrada) {
                QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->actionGeometry(a).center());
                return;
            }
        ADD_FAILURE() << "no entry " << entrada.toStdString();
        m->close();
    }
    static void Teclas(QMenu* m, std::initializer_list<Qt::Key> teclas) {
        for (Qt::Key t : teclas)
            QTest::keyClick(m, t);
    }

private:
    static QString Mostrado(QAction* a) {
        if (a->isSeparator()) return QStringLiteral("-");
        // Qt shows a literal ampersand written as "&&", so it is folded back to compare with names
        // such as "Ficha & etiqueta"; the text is copied first because replace changes its string.
        return QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&")) +
               (a->menu() ? QStringLiteral(" >") : QString());
    }
    void Avanca() {
        // The active popup is the innermost menu open, so a submenu's title is matched while it is
        // shown.
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (m && m->isVisible()) {
            QStringList entradas;
            for (QAction* a : m->actions())
                entradas << Mostrado(a);
            vistos[m->title()] = entradas;
        }
        if (!m || !m->isVisible() || passos_.empty() || passos_.front().first != m->title()) {
            // After ten seconds without a step every popup is closed, ending TR_menu's wait
            // instead of hanging the test.
            if (desde_.elapsed() > 10000)
                while (QWidget* p = QApplication::activePopupWidget())
                    p->close();
            return;
        }
        desde_.restart();
        // The step is taken off the queue before it runs, so if it lets events run and the timer
        // fires again, that tick sees the following step.
        const auto passo = passos_.front();
        passos_.erase(passos_.begin());
        passo.second(m);
    }

    QTimer relogio_;
    QElapsedTimer desde_;
    std::vector<std::pair<QString, Passo>> passos_;
};

class MenuRelatorios : public GeradorTeste {
protected:
    void SetUp() override {
        GeradorTeste::SetUp();
        // The database file takes the name the ini's Data Source gives.
        const SaidaShell s =
            Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")), QString::fromUtf8(kGerador), true);
        ASSERT_TRUE(s.Ok()) << s.erro.toStdString();
        EscreveIni(kIni);
        // Counted before any pop-up so tests can check the routine leaves no menus behind.
        menusAntes = janela->findChildren<QMenu*>().size();
        // The cursor is put inside the window; the first test checks the pop-up opens at this
        // point.
        QCursor::setPos(janela->mapToGlobal(QPoint(200, 150)));
    }
    void EscreveIni(const QByteArray& texto) {
        QFile f(casa.Arquivo(QStringLiteral("Quadrel.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }
    QString Executado(const QString& comando) const {
        // The expected call: command, then the group, then three empty fields.
        return "P_ExecutaModulos\t" + comando + "\tOFICINA\t\t\t";
    }

    ChamadasBiblioteca chamadas;
    // Built with the fixture so its timer polls during every test; with no steps it only records
    // what is shown.
    PessoaNoMenu pessoa;
    qsizetype menusAntes = 0;
};

TEST_F(MenuRelatorios, PastasAninhadasAbertasComOMouseRodamORelatorioEscolhido) {
    QPoint ondeAbriu;
    pessoa.Em("", [&](QMenu* m) {
        ondeAbriu = m->pos();
        PessoaNoMenu::Clica(m, "Clientes >");
    });
    pessoa.Em("Clientes", [](QMenu* m) { PessoaNoMenu::Clica(m, "Cadastro >"); });
    pessoa.Em("Cadastro", [](QMenu* m) { PessoaNoMenu::Clica(m, "Ficha & etiqueta"); });
    Quadrel::TR_menu("", "", 1);

    EXPECT_EQ(pessoa.Faltam(), 0);
    EXPECT_EQ(ondeAbriu, QCursor::pos()) << "at the mouse";
    // Vazia is left out of the root because its only report is GERENCIA's, and the separator comes
    // before Sair.
    EXPECT_EQ(pessoa.vistos.value(""), (QStringList{"Clientes >", "Financeiro >", "-", "Sair"}));
    // Subfolders come before reports, and both are listed by name.
    EXPECT_EQ(pessoa.vistos.value("Clientes"), (QStringList{"Cadastro >", "Lista de clientes"}));
    EXPECT_EQ(pessoa.vistos.value("Cadastro"), QStringList{"Ficha & etiqueta"});
    // Exactly two calls: the folder first, then the chosen report's command.
    EXPECT_EQ(chamadas.Lidas(),
              (QStringList{"P_SetaDiretorioCorrente\t" + ctx().g_dir_app, Executado("{11|6|}")}));
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_EQ(janela->findChildren<QMenu*>().size(), menusAntes) << "the menus are destroyed";
}

TEST_F(MenuRelatorios, RelatorioEscolhidoPeloTeclado) {
    // Two Downs land on the second root entry, Financeiro; Right opens it.
    pessoa.Em("", [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right}); });
    pessoa.Em("Financeiro", [](QMenu* m) {
        // A submenu opened with Right starts on its first entry, so two Downs reach Contas a
        // receber, report 12, as the command shows.
        PessoaNoMenu::Teclas(m, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    });
    Quadrel::TR_menu("OFICINA", "", 0);

    EXPECT_EQ(pessoa.Faltam(), 0);
    EXPECT_EQ(pessoa.vistos.value("Financeiro"),
              (QStringList{"Ciclo >", "Contas a pagar", "Contas a receber"}));
    EXPECT_EQ(chamadas.Lidas().value(1), Executado("{12|2|}"));
}

TEST_F(MenuRelatorios, GrupoEListaDePermitidosDecidemOQueAparece) {
    struct Caso {
        const char* grupo;
        const char* permitidos;
        QStringList topo;
        QString pasta;
        QStringList naPasta;
    };
    // A spaced id in the list (" 17 ") still counts, and Contas a pagar (13) drops out; a list
    // naming no granted report, or a group with quotes that matches no row, leaves only Sair, with
    // no separator.
    const Caso casos[] = {
        {"GERENCIA", "", {"Vazia >", "-", "Sair"}, "Vazia", {QString::fromUtf8("Só da gerência")}},
        {"", "|12| 17 |", {"Financeiro >", "-", "Sair"}, "Financeiro", {"Ciclo >", "Contas a receber"}},
        {"", "|99|", {"Sair"}, {}, {}},
        {"x' OR '1'='1", "", {"Sair"}, {}, {}},
    };
    for (const Caso& c : casos) {
        PessoaNoMenu p;
        if (!c.pasta.isEmpty()) {
            // Captures `c` by reference, valid because the steps run inside this iteration's
            // TR_menu call.
            p.Em("", [&](QMenu* m) { PessoaNoMenu::Clica(m, c.pasta + " >"); });
            // Escape closes only the submenu, back to the root where the third step picks Sair.
            p.Em(c.pasta, [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Escape}); });
        }
        p.Em("", [](QMenu* m) { PessoaNoMenu::Clica(m, "Sair"); });
        chamadas.Esquece();
        Quadrel::TR_menu(QString::fromUtf8(c.grupo), c.permitidos, 0);
        EXPECT_EQ(p.Faltam(), 0) << c.grupo << c.permitidos;
        EXPECT_EQ(p.vistos.value(""), c.topo) << c.grupo << c.permitidos;
        if (!c.pasta.isEmpty()) EXPECT_EQ(p.vistos.value(c.pasta), c.naPasta) << c.grupo;
        EXPECT_TRUE(chamadas.Lidas().isEmpty()) << "Sair runs nothing";
    }
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
}

TEST_F(MenuRelatorios, OQueFaltaDaUmaMensagemESemMenu) {
    const QString dir = ctx().g_dir_app;
    struct Caso {
        std::function<void()> prepara;
        QString mensagem; // its start: the engine's own words follow a table's failure
        const char* funcao;
    };
    // The cases run in order and build on each other: the ini is removed, then rewritten bad, then
    // pointed at a missing file, then restored with the table dropped, then the file is
    // overwritten.
    const Caso casos[] = {
        {[&] { QFile::remove(dir + "Quadrel.ini"); },
         QString::fromUtf8(
             "16 ZORV Erro 53 (O arquivo %1Quadrel.ini não foi encontrado.) na função TR_menu de "
             "Módulo Quadrel")
             .arg(dir),
         "TR_menu"},
        {[&] { EscreveIni("[GERAL]\r\nOUTRA=1\r\n"); },
         QString::fromUtf8(
             "16 ZORV Erro 3706 (A chave \"BANCO RELATORIOS\" da seção GERAL de %1Quadrel.ini não "
             "indica o arquivo do banco de dados dos relatórios (Data Source).) na função TR_menu de "
             "Módulo Quadrel")
             .arg(dir),
         "TR_menu"},
        {[&] { EscreveIni("[GERAL]\r\nBANCO RELATORIOS=Provider=Microsoft.Jet.OLEDB.4.0\r\n"); },
         QString::fromUtf8("16 ZORV Erro 3706 (A chave"), "TR_menu"},
        {[&] { EscreveIni("[GERAL]\r\nBANCO RELATORIOS=Data Source=Nada.mdb\r\n"); },
         QString::fromUtf8(
             "16 ZORV Erro 3024 (O banco de dados dos relatórios não foi encontrado: %1Nada.mdb) na "
             "função TR_menu de Módulo Quadrel")
             .arg(dir),
         "TR_menu"},
        {[&] {
             EscreveIni(kIni);
             // The ini is restored because the earlier cases left it broken.
             ASSERT_TRUE(Sqlite3(dir + "Relatorios.mdb", "DROP TABLE RelatoriosAcessos", true).Ok());
         },
         "16 ZORV Erro -2147467259 (Unable to execute statement: no such table: RelatoriosAcessos",
         "MontaArvoreMenu"},
        {[&] {
             QFile f(dir + "Relatorios.mdb");
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             // 1280 bytes that SQLite rejects as "file is not a database", as the expected message
             // shows.
             f.write(QByteArray("\0\1\0\0Standard Jet DB\0", 20).repeated(64));
         },
         "16 ZORV Erro -2147467259 (Unable to execute statement: file is not a database", "MontaArvoreMenu"},
    };
    for (const Caso& c : casos) {
        c.prepara();
        caixas.clear();
        Quadrel::TR_menu("", "", 0);
        ASSERT_EQ(caixas.size(), 1);
        EXPECT_TRUE(caixas[0].startsWith(c.mensagem)) << caixas[0].toStdString();
        EXPECT_TRUE(caixas[0].endsWith(QString::fromUtf8(" na função %1 de Módulo Quadrel").arg(c.funcao)))
            << caixas[0].toStdString();
        // The fixture's watcher saw no menu at all, so each failure comes before any pop-up.
        EXPECT_TRUE(pessoa.vistos.isEmpty()) << "no pop-up";
        EXPECT_TRUE(chamadas.Lidas().isEmpty());
    }
}

TEST_F(MenuRelatorios, PastaTemRelatorioTerminaMesmoNumLaco) {
    BancoRelatorios banco(casa.Arquivo(QStringLiteral("Relatorios.mdb")));
    const ArvoreRelatorios arvore = LeArvoreRelatorios(banco.Conexao(), QStringLiteral("OFICINA"), QString());
    // Folder 3 counts as a root through its NULL-parent row, though its other row sits under 8; 5,
    // 6, 7 and 9 never reach a root.
    EXPECT_EQ(arvore.raizes, (QStringList{"1", "3", "4"}));
    // 4 holds only GERENCIA's report, 8 has one through report 17, the looped folders end false
    // instead of spinning, and 99 is no folder.
    const std::pair<const char*, bool> pastas[] = {{"1", true},  {"2", true},  {"3", true},  {"4", false},
                                                   {"5", false}, {"6", false}, {"7", false}, {"8", true},
                                                   {"9", false}, {"99", false}};
    for (const auto& [pasta, tem] : pastas)
        EXPECT_EQ(Quadrel::PastaTemRelatorio(arvore, pasta), tem) << pasta;
    // The connection only reads.
    QSqlQuery escrita(banco.Conexao());
    // The delete fails on this connection and the shell still counts ten rows, so the reader's
    // connection cannot write.
    EXPECT_FALSE(escrita.exec(QStringLiteral("DELETE FROM Pastas")));
    EXPECT_EQ(Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")), "SELECT count(*) FROM Pastas", true)
                  .saida.trimmed(),
              "10");
}

// A report id read from the file goes into the command between braces and bars: one holding
// those (or a NUL) would send another report's command, so it is refused and nothing is sent.
TEST_F(MenuRelatorios, CodigoDeRelatorioComSeparadorNaoVaiAoGerador) {
    // SQLite keeps the non-numeric id as text in the INTEGER column, so it reaches the menu as
    // written.
    ASSERT_TRUE(Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")),
                        "INSERT INTO relatorios VALUES (1, '10|2|}{99', 'Forjado');"
                        "INSERT INTO RelatoriosAcessos VALUES ('OFICINA', '10|2|}{99');",
                        true)
                    .Ok());
    pessoa.Em("", [](QMenu* m) { PessoaNoMenu::Clica(m, "Clientes >"); });
    pessoa.Em("Clientes", [](QMenu* m) { PessoaNoMenu::Clica(m, "Forjado"); });
    Quadrel::TR_menu("", "", 1);

    EXPECT_EQ(pessoa.Faltam(), 0);
    EXPECT_TRUE(chamadas.Lidas().isEmpty()) << chamadas.Lidas().join('\n').toStdString();
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(
        caixas[0].startsWith(QString::fromUtf8("16 ZORV Erro 5 (O relatório 10|2|}{99 tem no código")))
        << caixas[0].toStdString();
}

// Thirty thousand folders, each inside the one before, and one allowed report at the bottom:
// the tree is read in one pass and a submenu is filled as it opens, so the pop-up comes at
// once; the first levels open as usual. The elapsed bound only stops a hang from passing.
TEST_F(MenuRelatorios, PastasMuitoFundasDaoOMenuSemDemora) {
    // Folder i's parent is i − 1 and folder 1's is 0, so only folder 1 is a root and the single
    // report sits 30000 levels down.
    QString sql =
        QStringLiteral("DELETE FROM Pastas; DELETE FROM relatorios; "
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
                       "INSERT INTO Pastas SELECT i, 'Nível ' || i, i - 1 FROM n; "
                       "INSERT INTO relatorios VALUES (30000, 10, 'No fundo');");
    ASSERT_TRUE(Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")), sql, true).Ok());
    QElapsedTimer relogio;
    relogio.start();
    qint64 ateOMenu = -1;
    pessoa.Em("", [&](QMenu* m) {
        ateOMenu = relogio.elapsed();
        PessoaNoMenu::Clica(m, QString::fromUtf8("Nível 1 >"));
    });
    // The submenu was opened by the mouse, so Down selects its only entry, Nível 2, and Right
    // opens it.
    pessoa.Em(QString::fromUtf8("Nível 1"), [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Down, Qt::Key_Right}); });
    // Closing every popup here ends TR_menu with nothing chosen.
    pessoa.Em(QString::fromUtf8("Nível 2"), [](QMenu* m) {
        while (QWidget* p = QApplication::activePopupWidget())
            p->close();
        (void)m;
    });
    Quadrel::TR_menu("", "", 0);

    EXPECT_EQ(pessoa.Faltam(), 0);
    EXPECT_GE(ateOMenu, 0);
    EXPECT_LT(ateOMenu, 10000);
    EXPECT_EQ(pessoa.vistos.value(""), (QStringList{QString::fromUtf8("Nível 1 >"), "-", "Sair"}));
    // Nível 2 lists just its child, filled when it opened.
    EXPECT_EQ(pessoa.vistos.value(QString::fromUtf8("Nível 2")), QStringList{QString::fromUtf8("Nível 3 >")});
    EXPECT_TRUE(chamadas.Lidas().isEmpty());
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_EQ(janela->findChildren<QMenu*>().size(), menusAntes);

    // The same chain closed into a loop at its top gives no folder, and still a menu.
    ASSERT_TRUE(Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")),
                        "UPDATE Pastas SET parentId = 30000 WHERE FolderID = 1", true)
                    .Ok());
    PessoaNoMenu outra;
    outra.Em("", [](QMenu* m) { PessoaNoMenu::Clica(m, "Sair"); });
    Quadrel::TR_menu("", "", 0);
    EXPECT_EQ(outra.Faltam(), 0);
    // With folder 1 under 30000 no folder reaches a root, so only Sair shows, without a separator.
    EXPECT_EQ(outra.vistos.value(""), QStringList{"Sair"});
}

// A hundred thousand folders side by side, each with a report: the pop-up lists them in runs of
// a thousand, named by their first and last folder, and comes without a menu made for each run
// or folder (a menu is made as it is about to show); folders opened by the mouse and by the keys
// show their reports, which run. The elapsed bound only stops a hang from passing.
TEST_F(MenuRelatorios, PastasLadoALadoDaoOMenuSemUmMenuPorPasta) {
    // Every folder hangs from 0 and holds one report whose id equals its own, each granted to
    // OFICINA.
    QString sql = QStringLiteral(
        "DELETE FROM Pastas; DELETE FROM relatorios; DELETE FROM RelatoriosAcessos; "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO Pastas SELECT i, printf('Pasta %06d', i), 0 FROM n; "
        "INSERT INTO relatorios SELECT FolderID, FolderID, 'Relatório ' || FolderID FROM Pastas; "
        "INSERT INTO RelatoriosAcessos SELECT 'OFICINA', ItemID FROM relatorios;");
    ASSERT_TRUE(Sqlite3(casa.Arquivo(QStringLiteral("Relatorios.mdb")), sql, true).Ok());
    // Each run is labelled by its first and last folder joined by an ellipsis character.
    const QString primeiros = QString::fromUtf8("Pasta 000001 … Pasta 001000");
    QElapsedTimer relogio;
    relogio.start();
    qint64 ateOMenu = -1;
    qsizetype menusNoPopup = -1;
    pessoa.Em("", [&](QMenu* m) {
        ateOMenu = relogio.elapsed();
        // Menus made beyond those before the pop-up, counted while it is shown.
        menusNoPopup = janela->findChildren<QMenu*>().size() - menusAntes;
        PessoaNoMenu::Clica(m, primeiros + " >");
    });
    pessoa.Em(primeiros, [](QMenu* m) { PessoaNoMenu::Clica(m, "Pasta 000001 >"); });
    // Left closes Pasta 000001 and returns to the run's menu.
    pessoa.Em("Pasta 000001", [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Left}); });
    // Pasta 000001 is still selected, so Down moves to Pasta 000002 and Right opens it.
    pessoa.Em(primeiros, [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Down, Qt::Key_Right}); });
    // Opened by the keys, the submenu starts on Relatório 2, so Return runs report 2, giving
    // "{2|2|}".
    pessoa.Em("Pasta 000002", [](QMenu* m) { PessoaNoMenu::Teclas(m, {Qt::Key_Return}); });
    Quadrel::TR_menu("OFICINA", "", 0);

    EXPECT_EQ(pessoa.Faltam(), 0);
    EXPECT_GE(ateOMenu, 0);
    EXPECT_LT(ateOMenu, 10000);
    EXPECT_LE(menusNoPopup, 2) << "menus made before the pop-up showed";
    const QStringList raiz = pessoa.vistos.value("");
    // 100000 folders in runs of 1000 give 100 run entries, plus the separator and Sair.
    ASSERT_EQ(raiz.size(), 100 + 2) << "a run of each thousand, a separator and Sair";
    EXPECT_EQ(raiz.first(), primeiros + " >");
    EXPECT_EQ(raiz.at(99), QString::fromUtf8("Pasta 099001 … Pasta 100000 >"));
    const QStringList mil = pessoa.vistos.value(primeiros);
    ASSERT_EQ(mil.size(), 1000);
    EXPECT_EQ(mil.last(), "Pasta 001000 >");
    EXPECT_EQ(pessoa.vistos.value("Pasta 000001"), QStringList{QString::fromUtf8("Relatório 1")});
    EXPECT_EQ(pessoa.vistos.value("Pasta 000002"), QStringList{QString::fromUtf8("Relatório 2")});
    EXPECT_EQ(chamadas.Lidas().value(1), Executado("{2|2|}"));
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join('\n').toStdString();
    EXPECT_EQ(janela->findChildren<QMenu*>().size(), menusAntes);
}

} // namespace
