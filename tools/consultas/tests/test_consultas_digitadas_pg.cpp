// Statements typed in the query builder's SQL view, saved, listed and run from the list show the
// rows the engine gives for the statement as typed, in its order; a filter and an order chosen
// in the results window's filter dialog give the rows the engine gives for that filter and
// order over the statement. Those whose rows are a table's own stay editable, an alias in their
// FROM or not, and an edit typed in the grid lands on its row.
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <algorithm>

#include "BarraFerramentas.h"
#include "ClausulasSQL.h"
#include "FiltroPelaMaoTeste.h"
#include "GListV.h"
#include "GListVAparencia.h"
#include "GListVCabecalho.h"
#include "GListVDados.h"
#include "GListVLista.h"
#include "GRecordSet.h"
#include "Ini.h"
#include "MontaSQLTeste.h"
#include "RoteiroModal.h"
#include "Twips.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

enum Motores { Ambos, SoSQLite, SoPostgreSQL };

// A statement typed, then a condition and an order chosen over its rows in the filter dialog:
// a column picked by its title, an operator and a value; a column clicked in the order list,
// descending or not. `filtrada` is the statement the engine runs for the same rows; none when no
// condition is chosen. `soLeitura`: the rows are not written back.
struct Digitada {
    const char* sql;
    const char* campo;
    const char* operador;
    const char* valor;
    const char* ordem;
    bool decrescente;
    const char* filtrada;
    bool soLeitura;
    Motores motores = Ambos;
};

const Digitada kDigitadas[] = {
    // Set operators: the whole's WHERE-less members, its ORDER BY and its LIMIT stay as typed.
    {"SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf FROM Clientes WHERE Uf = 'RJ' "
     "ORDER BY 1",
     "UF", "=", "RJ", "r", true,
     "SELECT * FROM (SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf FROM Clientes "
     "WHERE Uf = 'RJ') AS q WHERE Uf = 'RJ' ORDER BY r DESC",
     true},
    {"SELECT [Nome do cliente] AS r FROM Clientes UNION ALL SELECT Cidade FROM Clientes ORDER BY 1 DESC", "r",
     ">", "B", "r", false,
     "SELECT * FROM (SELECT [Nome do cliente] AS r FROM Clientes UNION ALL SELECT Cidade FROM Clientes) AS q "
     "WHERE r > 'B' ORDER BY r",
     true},
    {"SELECT Cidade FROM Clientes WHERE Uf = 'SP' UNION SELECT [Nome do cliente] FROM Clientes ORDER BY 1",
     "Cidade", "<>", "ANA", "Cidade", true,
     "SELECT * FROM (SELECT Cidade FROM Clientes WHERE Uf = 'SP' UNION SELECT [Nome do cliente] FROM "
     "Clientes) "
     "AS q WHERE Cidade <> 'ANA' ORDER BY Cidade DESC",
     true},
    {"SELECT [Nome do cliente] AS r, Cidade FROM Clientes EXCEPT SELECT [Nome do cliente], Cidade FROM "
     "Clientes "
     "WHERE Uf = 'SP' ORDER BY 2 DESC LIMIT 2",
     "r", "<>", "X", "Cidade", false,
     "SELECT * FROM (SELECT [Nome do cliente] AS r, Cidade FROM Clientes EXCEPT SELECT [Nome do cliente], "
     "Cidade "
     "FROM Clientes WHERE Uf = 'SP' ORDER BY 2 DESC LIMIT 2) AS q WHERE r <> 'X' ORDER BY Cidade",
     true},
    {"SELECT Uf FROM Clientes INTERSECT SELECT Uf FROM Clientes WHERE Cidade <> 'RIO' ORDER BY Uf", "UF",
     "<>", "SE", "UF", true,
     "SELECT * FROM (SELECT Uf FROM Clientes INTERSECT SELECT Uf FROM Clientes WHERE Cidade <> 'RIO') AS q "
     "WHERE Uf <> 'SE' ORDER BY Uf DESC",
     true},
    // An order by expressions: split at its own commas only, nothing bracketed but a name.
    {"SELECT [Nome do cliente], Uf FROM Clientes ORDER BY IIf(Uf = 'SP', 0, 1), 1", "UF", "<>", "RJ",
     "Nome do cliente", true,
     "SELECT [Nome do cliente], Uf FROM Clientes WHERE Uf <> 'RJ' ORDER BY [Nome do cliente] DESC", false},
    {"SELECT [Nome do cliente], Cidade FROM Clientes ORDER BY IIf(Cidade = 'RIO, RJ', 0, 1) DESC, 1",
     "Cidade", "<>", "SANTOS", "Cidade", false,
     "SELECT [Nome do cliente], Cidade FROM Clientes WHERE Cidade <> 'SANTOS' ORDER BY Cidade", false},
    {"SELECT [Nome do cliente] FROM Clientes ORDER BY (SELECT COUNT(*) FROM [Veiculos do cliente] WHERE Km > "
     "600) DESC, 1",
     "Nome do cliente", "<>", "ANA", "Nome do cliente", true,
     "SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] <> 'ANA' ORDER BY [Nome do cliente] "
     "DESC",
     false},
    {"SELECT Cidade, Uf FROM Clientes ORDER BY Len(Cidade) - Len(Uf), 1", "UF", "=", "SP", "Cidade", true,
     "SELECT Cidade, Uf FROM Clientes WHERE Uf = 'SP' ORDER BY Cidade DESC", false},
    // A row limit picks the statement's rows; a filter and an order go over those.
    {"SELECT Cidade FROM Clientes ORDER BY 1 OFFSET 1", "Cidade", "<>", "RIO", "Cidade", true,
     "SELECT * FROM (SELECT Cidade FROM Clientes ORDER BY 1 OFFSET 1) AS q WHERE Cidade <> 'RIO' ORDER BY "
     "Cidade DESC",
     false, SoPostgreSQL},
    // A row limit without an order: the rows the engine gives for it, no column added.
    {"SELECT [Nome do cliente] AS r FROM Clientes LIMIT 2", "r", "<>", "ANA", "r", true,
     "SELECT * FROM (SELECT [Nome do cliente] AS r FROM Clientes LIMIT 2) AS q WHERE r <> 'ANA' ORDER BY r "
     "DESC",
     false},
    {"SELECT TOP 2 [Nome do cliente] AS r FROM Clientes", "r", "<>", "ANA", "r", false,
     "SELECT * FROM (SELECT TOP 2 [Nome do cliente] AS r FROM Clientes) AS q WHERE r <> 'ANA' ORDER BY r",
     false},
    {"SELECT [Nome do cliente] AS r FROM Clientes LIMIT 2 OFFSET 1", "r", "<>", "BRUNO", "r", false,
     "SELECT * FROM (SELECT [Nome do cliente] AS r FROM Clientes LIMIT 2 OFFSET 1) AS q WHERE r <> 'BRUNO' "
     "ORDER BY r",
     false},
    {"SELECT Cidade, Uf FROM Clientes ORDER BY Cidade LIMIT 3", "UF", "=", "SP", "Cidade", true,
     "SELECT * FROM (SELECT Cidade, Uf FROM Clientes ORDER BY Cidade LIMIT 3) AS q WHERE Uf = 'SP' ORDER BY "
     "Cidade DESC",
     false},
    {"SELECT TOP 3 Cidade AS c, Uf FROM Clientes WHERE Uf <> 'RJ' ORDER BY Uf DESC, Cidade", "c", "<>",
     "SANTOS", "c", false,
     "SELECT * FROM (SELECT TOP 3 Cidade AS c, Uf FROM Clientes WHERE Uf <> 'RJ' ORDER BY Uf DESC, Cidade) "
     "AS q WHERE c <> 'SANTOS' ORDER BY c",
     false},
    // One table's rows: an alias in its FROM and SQLite's Max of two values keep them editable.
    {"SELECT c.[Nome do cliente], c.Cidade FROM Clientes c", "Cidade", "<>", "RIO", "Nome do cliente", true,
     "SELECT c.[Nome do cliente], c.Cidade FROM Clientes c WHERE c.Cidade <> 'RIO' ORDER BY c.[Nome do "
     "cliente] "
     "DESC",
     false},
    {"SELECT c.[Nome do cliente], c.Uf FROM Clientes AS c ORDER BY c.Uf, 1", "UF", "=", "SP",
     "Nome do cliente", false,
     "SELECT c.[Nome do cliente], c.Uf FROM Clientes AS c WHERE c.Uf = 'SP' ORDER BY c.[Nome do cliente]",
     false},
    {"SELECT [Nome do cliente], Max(Cidade, Uf) AS m FROM Clientes", "m", "<>", "SP", "m", false,
     "SELECT [Nome do cliente], Max(Cidade, Uf) AS m FROM Clientes WHERE Max(Cidade, Uf) <> 'SP' ORDER BY "
     "Max(Cidade, Uf)",
     false, SoSQLite},
    {"SELECT [Nome do cliente], Cidade FROM Clientes WHERE Uf = 'SP' ORDER BY [Nome do cliente]", "Cidade",
     "<>", "X", "Cidade", false,
     "SELECT [Nome do cliente], Cidade FROM Clientes WHERE (Uf = 'SP') And (Cidade <> 'X') ORDER BY Cidade",
     false},
    // Joins, groups, DISTINCT, an aggregate, a sub-query, texts holding commas, brackets and words.
    {"SELECT Clientes.[Nome do cliente], v.[Placa ou chassi] FROM Clientes INNER JOIN [Veiculos do cliente] "
     "v "
     "ON v.[Código do cliente] = Clientes.[Código do cliente] WHERE v.Marca = 'FIAT' ORDER BY v.[Placa ou "
     "chassi] DESC",
     "Placa ou Chassi", "<>", "X", "Placa ou Chassi", false,
     "SELECT Clientes.[Nome do cliente], v.[Placa ou chassi] FROM Clientes INNER JOIN [Veiculos do cliente] "
     "v ON "
     "v.[Código do cliente] = Clientes.[Código do cliente] WHERE (v.Marca = 'FIAT') And (v.[Placa ou chassi] "
     "<> "
     "'X') ORDER BY v.[Placa ou chassi]",
     false},
    {"SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf ORDER BY Uf", "UF", "<>", "RJ", "UF", true,
     "SELECT Uf, COUNT(*) AS n FROM Clientes WHERE Uf <> 'RJ' GROUP BY Uf ORDER BY Uf DESC", true},
    // A condition on a group's count is one on the groups' rows, not on the customers'.
    {"SELECT Uf, COUNT(*) AS Qtd FROM Clientes GROUP BY Uf ORDER BY Uf", "Qtd", ">", "1", "Qtd", true,
     "SELECT * FROM (SELECT Uf, COUNT(*) AS Qtd FROM Clientes GROUP BY Uf ORDER BY Uf) AS q WHERE Qtd > 1 "
     "ORDER BY Qtd DESC",
     true},
    {"SELECT Uf, COUNT(*) AS Qtd, MIN(Cidade) AS c FROM Clientes WHERE Cidade <> 'X' GROUP BY Uf HAVING "
     "COUNT(*) < 3 ORDER BY Uf",
     "Qtd", "=", "1", "c", true,
     "SELECT * FROM (SELECT Uf, COUNT(*) AS Qtd, MIN(Cidade) AS c FROM Clientes WHERE Cidade <> 'X' GROUP BY "
     "Uf HAVING COUNT(*) < 3) AS q WHERE Qtd = 1 ORDER BY c DESC",
     true},
    {"SELECT DISTINCT Uf AS r FROM Clientes", "r", "<>", "RJ", "r", true,
     "SELECT DISTINCT Uf AS r FROM Clientes WHERE Uf <> 'RJ' ORDER BY Uf DESC", true},
    {"SELECT DISTINCT Uf FROM Clientes ORDER BY Uf LIMIT 2", "UF", "<>", "RJ", "UF", true,
     "SELECT * FROM (SELECT DISTINCT Uf FROM Clientes ORDER BY Uf LIMIT 2) AS q WHERE Uf <> 'RJ' ORDER BY Uf "
     "DESC",
     true},
    {"SELECT COUNT(*) AS n, MAX(Cidade) AS m FROM Clientes WHERE Uf = 'SP'", "n", ">", "1", "m", false,
     "SELECT * FROM (SELECT COUNT(*) AS n, MAX(Cidade) AS m FROM Clientes WHERE Uf = 'SP') AS q WHERE n > 1 "
     "ORDER BY m",
     true},
    // A column under an alias of an expression.
    {"SELECT [Nome do cliente], Len(Cidade) AS n FROM Clientes", "n", ">", "4", "n", true,
     "SELECT [Nome do cliente], Len(Cidade) AS n FROM Clientes WHERE Len(Cidade) > 4 ORDER BY Len(Cidade) "
     "DESC",
     false},
    // The filter on a sub-select's alias: the names in the sub-select are its tables' own.
    {"SELECT [Nome do cliente], Cidade AS Marca, (SELECT COUNT(*) FROM [Veiculos do cliente] v WHERE "
     "v.[Código do cliente] = Clientes.[Código do cliente] AND Marca = 'FIAT') AS qtd FROM Clientes",
     "qtd", ">", "0", "Nome do cliente", false,
     "SELECT [Nome do cliente], Cidade AS Marca, (SELECT COUNT(*) FROM [Veiculos do cliente] v WHERE "
     "v.[Código do cliente] = Clientes.[Código do cliente] AND v.Marca = 'FIAT') AS qtd FROM Clientes WHERE "
     "(SELECT COUNT(*) FROM [Veiculos do cliente] v WHERE v.[Código do cliente] = Clientes.[Código do "
     "cliente] AND v.Marca = 'FIAT') > 0 ORDER BY [Nome do cliente]",
     false},
    {"SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] IN (SELECT [Código do cliente] FROM "
     "[Veiculos do cliente] WHERE Km > 600) ORDER BY [Nome do cliente]",
     "Nome do cliente", "<>", "X", "Nome do cliente", true,
     "SELECT [Nome do cliente] FROM Clientes WHERE ([Código do cliente] IN (SELECT [Código do cliente] FROM "
     "[Veiculos do cliente] WHERE Km > 600)) And ([Nome do cliente] <> 'X') ORDER BY [Nome do cliente] DESC",
     false},
    {"SELECT [Nome do cliente], 'a, (b) UNION c ORDER BY' AS x, Cidade FROM Clientes WHERE Cidade <> 'X'' "
     "ORDER "
     "BY Cidade' ORDER BY [Nome do cliente] DESC",
     "Cidade", "<>", "RIO", "Cidade", false,
     "SELECT [Nome do cliente], 'a, (b) UNION c ORDER BY' AS x, Cidade FROM Clientes WHERE (Cidade <> 'X'' "
     "ORDER BY Cidade') And (Cidade <> 'RIO') ORDER BY Cidade",
     false},
};

// A statement typed, the same in the engine's own words, and how many rows the engine gives.
struct ComOMotor {
    const char* digitada;
    const char* doMotor;
    int linhas;
};

bool Serve(Motores motores, Motor motor) {
    return motores == Ambos || (motores == SoSQLite) == (motor == Motor::SQLite);
}

// A cell as the comparison reads it: a null and an empty text alike.
QString TextoDoValor(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

class ConsultasDigitadas : public MontaSQLTeste {
protected:
    void SetUp() override {
        MontaSQLTeste::SetUp();
        if (IsSkipped()) return;
        // Written last and first by its name: a scan of the table and one of the index on
        // names give the customers in other orders.
        Sql(QStringLiteral(
            "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\", "
            "\"Uf\") VALUES ('00000004', 'AARAO', 'ARACAJU', 'SE')"));
    }

    // The engine's rows for a statement (as the program reads it, or as the engine does when
    // `nativo`): the names of its columns and their texts, in its order.
    QList<QStringList> DoMotor(const QString& sql, QStringList& campos, bool nativo = false) {
        QSqlQuery q = banco->Execute(sql, nativo);
        campos.clear();
        for (int c = 0; c < q.record().count(); ++c)
            campos << q.record().fieldName(c);
        QList<QStringList> r;
        while (q.next()) {
            QStringList linha;
            for (int c = 0; c < campos.size(); ++c)
                linha << TextoDoValor(q.value(c));
            r << linha;
        }
        return r;
    }
    // The customers the LIKE cases meet: names and cities with "%", "_", "*" and many a C.
    void CadastraClientesDoLike() {
        const char* clientes[] = {
            "('00000005', 'CARLA', 'CAMPINAS', 'SP')", "('00000006', 'DESCONTO 10%', 'CURITIBA', 'PR')",
            "('00000007', 'LOJA 100', 'CUIABA', 'MT')", "('00000008', 'C_D', 'CAXIAS', 'RS')",
            "('00000009', 'PECAS*AUTO', 'OSASCO', 'SP')"};
        for (const char* v : clientes)
            Sql(QStringLiteral(
                    "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\", \"Cidade\", "
                    "\"Uf\") VALUES ") +
                QString::fromUtf8(v));
    }
    // The stored query run from the list shows the n rows the engine gives for `doMotor`, the
    // statement in the engine's own words (in the statement's order where it has one).
    void ConfereComOMotor(const QString& nome, const QString& sql, const QString& doMotor, int n) {
        SCOPED_TRACE(sql.toStdString());
        const auto comparaveis = [&sql](QList<QStringList> linhas) {
            if (ClausulaSQL(sql, SQL_ORDER_BY).isEmpty()) std::sort(linhas.begin(), linhas.end());
            return linhas;
        };
        QStringList campos;
        const QList<QStringList> linhas = DoMotor(doMotor, campos, true);
        ASSERT_EQ(linhas.size(), n);
        frmBrowse* navegador = RodaDaLista(nome);
        ASSERT_NE(navegador, nullptr);
        EXPECT_EQ(comparaveis(DaGrade(navegador, campos)), comparaveis(linhas));
        navegador->Fecha();
        Processa();
    }
    // Each statement typed into the builder and saved under the prefix and its number, then run
    // from the list against the engine's rows.
    template <size_t N> void GravaEConfere(const ComOMotor (&casos)[N], const QString& prefixo) {
        QList<std::pair<QString, QString>> digitadas;
        for (size_t i = 0; i < N; ++i)
            digitadas.append({QString::fromUtf8(casos[i].digitada), prefixo + QString::number(i + 1)});
        GravaTodas(digitadas);
        for (size_t i = 0; i < N; ++i)
            ConfereComOMotor(prefixo + QString::number(i + 1), QString::fromUtf8(casos[i].digitada),
                             QString::fromUtf8(casos[i].doMotor), casos[i].linhas);
    }
    // The rows a results window's grid shows, the same columns.
    static QList<QStringList> DaGrade(frmBrowse* b, const QStringList& campos) {
        GListV* grade = b->grdBrowse();
        QList<QStringList> r;
        for (int linha = 1; linha <= grade->ListCount(); ++linha) {
            QStringList valores;
            for (const QString& campo : campos)
                valores << TextoDoValor(grade->ColumnValue(linha, campo));
            r << valores;
        }
        return r;
    }
    // The filter dialog from the toolbar: the order column clicked on its tab (descending when
    // asked), the condition filled on its own tab, OK.
    void FiltraEOrdena(const Digitada& d) {
        RoteiroModal roteiro;
        roteiro.Quando<frmFiltra>(QStringLiteral("filtro"), [&d](frmFiltra* f) {
            QTabBar* abas = f->tabFiltro->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
            QRadioButton* sentido = f->opcOrdem[d.decrescente ? 1 : 0];
            QTest::mouseClick(sentido, Qt::LeftButton, {}, QPoint(5, sentido->height() / 2));
            const auto itens = f->lstCampoOrdem->findItems(QString::fromUtf8(d.ordem), Qt::MatchFixedString);
            if (itens.isEmpty()) {
                ADD_FAILURE() << d.ordem << " is not in the order list";
            } else {
                QWidget* lista = f->lstCampoOrdem->viewport();
                QTest::mouseClick(lista, Qt::LeftButton, {},
                                  f->lstCampoOrdem->visualItemRect(itens.first()).center());
            }
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
            QApplication::processEvents();
            PreencheFiltro(f, QString::fromUtf8(d.campo), QString::fromUtf8(d.operador),
                           QString::fromUtf8(d.valor));
        });
        Clica(janela->Barra()->Botao(CmdFiltra));
        EXPECT_TRUE(roteiro.Faltam().isEmpty()) << roteiro.Faltam().join(u',').toStdString();
    }
};

} // namespace

TEST_P(ConsultasDigitadas, GuardadaRodaComoNoMotorEFiltradaSobreSuasLinhas) {
    QList<std::pair<QString, QString>> digitadas;
    int n = 0;
    for (const Digitada& d : kDigitadas)
        if (++n, Serve(d.motores, GetParam()))
            digitadas.append({QString::fromUtf8(d.sql), QStringLiteral("D%1").arg(n)});
    GravaTodas(digitadas);

    n = 0;
    for (const Digitada& d : kDigitadas) {
        ++n;
        if (!Serve(d.motores, GetParam())) continue;
        SCOPED_TRACE(d.sql);
        QStringList campos;
        const QList<QStringList> doMotor = DoMotor(QString::fromUtf8(d.sql), campos);
        ASSERT_FALSE(doMotor.isEmpty());
        // A statement that opens no window is one failure; the others are still run.
        frmBrowse* navegador = RodaDaLista(QStringLiteral("D%1").arg(n));
        if (!navegador) {
            if (frmSeleQueries* l = janela->findChild<frmSeleQueries*>()) Clica(l->botRetorna());
            continue;
        }
        EXPECT_EQ(DaGrade(navegador, campos), doMotor);
        GRecordSet* rs = navegador->grdBrowse()->RecordSet();
        EXPECT_EQ(rs && rs->Editable(), !d.soLeitura);
        if (!d.filtrada) {
            navegador->Fecha();
            Processa();
            continue;
        }

        QStringList camposFiltrados;
        const QList<QStringList> filtradas = DoMotor(QString::fromUtf8(d.filtrada), camposFiltrados);
        ASSERT_FALSE(filtradas.isEmpty());
        textosErro.clear();
        FiltraEOrdena(d);
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        EXPECT_EQ(DaGrade(navegador, campos), filtradas)
            << navegador->vgFiltroAtual.toStdString() << " / " << navegador->vgOrdemAtual.toStdString();
        navegador->Fecha();
        Processa();
    }
}

// Over the filter bar, as the grid's appearance may keep it: a text typed into a column's box and
// Enter, and a column's title clicked twice with Ctrl (up, then down), give the rows the engine
// gives for that condition and order over the rows of the query.
TEST_P(ConsultasDigitadas, BarraDeFiltroETituloVaoSobreAsLinhasDaConsulta) {
    const struct {
        const char* sql;
        const char* coluna; // its filter box takes `texto`
        const char* texto;
        const char* titulo; // clicked with Ctrl
        const char* filtrada;
    } casos[] = {
        {"SELECT Uf, COUNT(*) AS Qtd FROM Clientes WHERE Cidade <> 'X' GROUP BY Uf ORDER BY Uf", "Qtd", "1",
         "Uf",
         "SELECT * FROM (SELECT Uf, COUNT(*) AS Qtd FROM Clientes WHERE Cidade <> 'X' GROUP BY Uf) AS q "
         "WHERE "
         "Qtd = 1 ORDER BY Uf DESC"},
        {"SELECT [Nome do cliente] AS r, Uf FROM Clientes ORDER BY Uf, 1 LIMIT 3", "Uf", "S", "r",
         "SELECT * FROM (SELECT [Nome do cliente] AS r, Uf FROM Clientes ORDER BY Uf, 1 LIMIT 3) AS q WHERE "
         "Uf "
         "LIKE 'S*' ORDER BY r DESC"},
        {"SELECT DISTINCT Uf, Cidade FROM Clientes WHERE Uf = 'SP' ORDER BY 2", "Cidade", "S", "Cidade",
         "SELECT * FROM (SELECT DISTINCT Uf, Cidade FROM Clientes WHERE Uf = 'SP') AS q WHERE Cidade LIKE "
         "'S*' "
         "ORDER BY Cidade DESC"},
    };
    QList<std::pair<QString, QString>> consultas;
    for (int i = 0; i < int(std::size(casos)); ++i)
        consultas.append({QString::fromUtf8(casos[i].sql), QStringLiteral("B%1").arg(i + 1)});
    GravaTodas(consultas);

    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].sql);
        QStringList campos;
        const QList<QStringList> filtradas = DoMotor(QString::fromUtf8(casos[i].filtrada), campos);
        ASSERT_GE(filtradas.size(), 2);
        frmBrowse* navegador = RodaDaLista(QStringLiteral("B%1").arg(i + 1));
        ASSERT_NE(navegador, nullptr);
        GListV* grade = navegador->grdBrowse();
        GListVLista* l = grade->Lista();
        l->Define(PropGrade::ShowFilterBar, true);
        Processa();
        textosErro.clear();
        QLineEdit* caixa = l->CaixaFiltro(grade->Dados().NumeroColuna(QString::fromUtf8(casos[i].coluna)));
        ASSERT_NE(caixa, nullptr);
        QApplication::setActiveWindow(janela.get());
        QTest::mouseClick(caixa, Qt::LeftButton, {}, caixa->rect().center());
        Processa();
        ASSERT_EQ(QApplication::focusWidget(), caixa);
        Escreve(QString::fromUtf8(casos[i].texto));
        Tecla(Qt::Key_Return);
        Processa();
        const int c = grade->Dados().NumeroColuna(QString::fromUtf8(casos[i].titulo));
        ASSERT_GT(c, 0);
        const QPoint titulo(int((l->ColumnLeft(c) + l->ColumnWidth(c) / 2) / TwipsPorPixelX()),
                            (l->CaptionBarHeight() + l->HeaderHeightFull()) / (2 * TwipsPorPixelY()));
        for (int vez = 0; vez < 2; ++vez) {
            QTest::mouseClick(l->Cabecalho(), Qt::LeftButton, Qt::ControlModifier, titulo);
            Processa();
        }
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        EXPECT_EQ(DaGrade(navegador, campos), filtradas);
        navegador->Fecha();
        Processa();
    }
}

// The statement is stored as its parts (its text without WHERE and ORDER BY, the WHERE, the
// ORDER BY); a compound query keeps its members' WHERE in its text. One that an older save
// split at its first WHERE, whatever member it stood in, opens as it was typed all the same.
TEST_P(ConsultasDigitadas, UniaoGuardadaAntesAbreComoFoiDigitada) {
    const QString uniao =
        QStringLiteral("SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf "
                       "FROM Clientes WHERE Uf = 'RJ' ORDER BY 1");
    GravaTodas({{uniao, QStringLiteral("Nova")}});
    const auto nova = Armazem().Procura(QStringLiteral("Nova"));
    ASSERT_TRUE(nova);
    EXPECT_EQ(nova->Sql,
              QStringLiteral("SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf "
                             "FROM Clientes WHERE Uf = 'RJ'"));
    EXPECT_EQ(nova->Filtro, QString());
    EXPECT_EQ(nova->Ordem, QStringLiteral("1"));

    // As the older save wrote it into the shared file.
    QByteArray bytes;
    ASSERT_TRUE(LeArquivoIni(sessao().g_arq_consultas, bytes));
    ConteudoIni ini(bytes);
    const QString secao = QStringLiteral("CONSULTAS");
    ini.Grava(secao, QStringLiteral("Nome da consulta 2"), QStringLiteral("Antiga"));
    ini.Grava(secao, QStringLiteral("Edicao 2"), QStringLiteral("-1"));
    ini.Grava(secao, QStringLiteral("SQL 2.1"),
              QStringLiteral(
                  "SELECT [Nome do cliente] AS r, Uf FROM Clientes UNION SELECT Cidade, Uf FROM Clientes"));
    ini.Grava(secao, QStringLiteral("SQL Filtro Inicial 2.1"), QStringLiteral("Uf = 'RJ'"));
    ini.Grava(secao, QStringLiteral("SQL Ordem Inicial 2.1"), QStringLiteral("1"));
    ini.Grava(secao, QStringLiteral("Usuário 2"), QStringLiteral("*TODOS*"));
    ASSERT_TRUE(GravaArquivoIni(sessao().g_arq_consultas, ini.Bytes()));

    QStringList campos;
    const QList<QStringList> doMotor = DoMotor(uniao, campos);
    ASSERT_EQ(doMotor.size(), 5);
    for (const QString& nome : {QStringLiteral("Nova"), QStringLiteral("Antiga")}) {
        SCOPED_TRACE(nome.toStdString());
        // The builder opened on it from the list shows it as typed.
        frmSeleQueries* l = AbreLista();
        ASSERT_NE(l, nullptr);
        ClicaItem(l->lstConsultas(), nome);
        QString carregada;
        QTimer::singleShot(0, [&] {
            auto* montagem = qobject_cast<frmMontaSQL*>(QApplication::activeModalWidget());
            ASSERT_NE(montagem, nullptr);
            carregada = montagem->TextoSQL();
            Clica(montagem->botRetorna);
        });
        Clica(l->botConstroi());
        EXPECT_EQ(carregada.simplified(), uniao);
        Clica(l->botRetorna());

        frmBrowse* navegador = RodaDaLista(nome);
        ASSERT_NE(navegador, nullptr);
        EXPECT_EQ(DaGrade(navegador, campos), doMotor);
        navegador->Fecha();
        Processa();
    }
}

// An edit typed into the results grid of a query of one table's rows lands on the row shown:
// with an alias in its FROM, and with a row limit, whose rows are read as typed.
TEST_P(ConsultasDigitadas, EdicaoNaGradeGravaALinhaMostrada) {
    const struct {
        const char* sql;
        const char* codigo; // the customer of the grid's second row
    } casos[] = {
        {"SELECT c.[Nome do cliente], c.Cidade FROM Clientes AS c ORDER BY c.[Nome do cliente]", "00000001"},
        {"SELECT c.Cidade, [Nome do cliente] FROM Clientes c WHERE c.Uf <> 'RJ' ORDER BY 2 DESC", "00000001"},
        {"SELECT Cidade, [Nome do cliente] AS r FROM Clientes LIMIT 3", nullptr},
    };
    QList<std::pair<QString, QString>> consultas;
    for (int i = 0; i < int(std::size(casos)); ++i)
        consultas.append({QString::fromUtf8(casos[i].sql), QStringLiteral("E%1").arg(i + 1)});
    GravaTodas(consultas);

    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].sql);
        Sql(QStringLiteral("UPDATE \"Clientes\" SET \"Cidade\" = 'X' || \"Código do cliente\""));
        QStringList campos;
        const QList<QStringList> doMotor = DoMotor(QString::fromUtf8(casos[i].sql), campos);
        ASSERT_GE(doMotor.size(), 3);
        frmBrowse* navegador = RodaDaLista(QStringLiteral("E%1").arg(i + 1));
        ASSERT_NE(navegador, nullptr);
        GListV* grade = navegador->grdBrowse();
        ASSERT_TRUE(grade->AllowEdit());
        // The grid selecting cells, as its appearance may be kept: the second row's city
        // clicked, F2, typed over, and down to the next row, which saves it.
        GListVLista* l = grade->Lista();
        l->Define(PropGrade::FullRowSelect, false);
        const int coluna = grade->Dados().NumeroColuna(QStringLiteral("Cidade"));
        ASSERT_GT(coluna, 0);
        QApplication::setActiveWindow(janela.get());
        const QRect linha = l->RetanguloLinha(1);
        const QPoint celula =
            QPoint(int(l->ColumnLeft(coluna) / 15) + int(l->ColumnWidth(coluna) / 30), linha.center().y()) +
            l->contentsRect().topLeft() - l->viewport()->geometry().topLeft();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, celula);
        Processa();
        ASSERT_EQ(grade->Row(), 1);
        ASSERT_EQ(grade->Col(), coluna);
        Tecla(Qt::Key_F2);
        ASSERT_TRUE(grade->PreEditing());
        ASSERT_EQ(QApplication::focusWidget(), grade->EditorCelula());
        Tecla(Qt::Key_A, Qt::ControlModifier);
        Escreve(QStringLiteral("CAMPINAS"));
        Tecla(Qt::Key_Down);
        EXPECT_FALSE(grade->Editing()) << textosErro.join(u'\n').toStdString();
        // The row shown second, found by its name in the engine's own rows.
        const QString nome = doMotor.at(1).at(campos.indexOf(
            campos.contains(QStringLiteral("r")) ? QStringLiteral("r") : QStringLiteral("Nome do cliente")));
        const QString codigo = casos[i].codigo
                                   ? QString::fromUtf8(casos[i].codigo)
                                   : Coluna(QStringLiteral("SELECT \"Código do cliente\" FROM "
                                                           "\"Clientes\" WHERE \"Nome do cliente\" = ?"),
                                            {nome})
                                         .value(0);
        EXPECT_EQ(Coluna(QStringLiteral("SELECT \"Código do cliente\" FROM \"Clientes\" WHERE \"Cidade\" = "
                                        "'CAMPINAS'")),
                  QStringList{codigo});
        EXPECT_EQ(
            Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Clientes\" WHERE \"Cidade\" = 'X' || \"Código do "
                                  "cliente\"")),
            QStringList{QStringLiteral("3")});
        navegador->Fecha();
        Processa();
    }
}

// A "%" typed in a stored statement's LIKE pattern matches any run, as the engine reads it and as
// the builder's rows and the filter dialog take it; a plain "%" is written through ESCAPE. A "*"
// matches any run and a "_" is a plain character, as before; in a pattern with an ESCAPE of its
// own they are the engine's. Each statement typed into the builder's SQL view, saved, run from
// the list, shows the engine's own rows for it (in its order where it has one); one composed in
// the builder's rows, and a filter chosen over the rows of one typed, do too.
TEST_P(ConsultasDigitadas, PorcentoDoLikeCasaComoNoMotor) {
    CadastraClientesDoLike();
    const ComOMotor casos[] = {
        {"SELECT Cidade, Uf FROM Clientes WHERE Cidade LIKE 'C%'",
         "SELECT \"Cidade\", \"Uf\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%'", 4},
        {"SELECT [Nome do cliente] FROM Clientes WHERE Cidade NOT LIKE '%S%' ORDER BY 1",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Cidade\" NOT LIKE '%S%' ORDER BY 1", 4},
        {"SELECT Cidade, Uf FROM Clientes WHERE Uf = 'RJ' UNION SELECT Cidade, Uf FROM Clientes WHERE Cidade "
         "LIKE 'CA%' ORDER BY 1",
         "SELECT \"Cidade\", \"Uf\" FROM \"Clientes\" WHERE \"Uf\" = 'RJ' UNION SELECT \"Cidade\", \"Uf\" "
         "FROM "
         "\"Clientes\" WHERE \"Cidade\" LIKE 'CA%' ORDER BY 1",
         3},
        {"SELECT [Nome do cliente] FROM Clientes WHERE [Código do cliente] IN (SELECT [Código do cliente] "
         "FROM [Veiculos do cliente] WHERE [Placa ou chassi] LIKE '%5%')",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Código do cliente\" IN (SELECT \"Código do "
         "cliente\" FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" LIKE '%5%')",
         1},
        {"SELECT Cidade FROM Clientes ORDER BY IIf(Cidade LIKE '%IA%', 0, 1), Cidade",
         "SELECT \"Cidade\" FROM \"Clientes\" ORDER BY CASE WHEN \"Cidade\" LIKE '%IA%' THEN 0 ELSE 1 END, "
         "\"Cidade\"",
         9},
        {"SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE '%10!%' ESCAPE '!'",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE '%10!%' ESCAPE '!'", 1},
        {"SELECT Cidade FROM Clientes WHERE Cidade LIKE 'C*A*'",
         "SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%A%'", 4},
        {"SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE '*_*'",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE '%!_%' ESCAPE '!'", 1},
        // With an ESCAPE of its own the pattern is the engine's as typed: "*" is itself.
        {"SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE '%!*%' ESCAPE '!'",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE '%!*%' ESCAPE '!'", 1},
        {"SELECT [Nome do cliente] FROM Clientes WHERE [Nome do cliente] LIKE '%*%' ESCAPE '!'",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE '%*%' ESCAPE '!'", 1},
        // A pattern built of pieces.
        {"SELECT Cidade FROM Clientes WHERE Cidade LIKE 'C' || '%'",
         "SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C' || '%'", 4},
        {"SELECT Cidade FROM Clientes WHERE Cidade LIKE '%' || 'AS'",
         "SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE '%' || 'AS'", 2},
    };
    GravaEConfere(casos, QStringLiteral("P"));

    // A filter dialog's LIKE over the typed statement's rows.
    frmBrowse* navegador = RodaDaLista(QStringLiteral("P1"));
    ASSERT_NE(navegador, nullptr);
    textosErro.clear();
    FiltraEOrdena({"", "Cidade", "LIKE", "CU%", "Cidade", true, "", true});
    EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    QStringList campos;
    const QList<QStringList> filtradas =
        DoMotor(QStringLiteral("SELECT \"Cidade\", \"Uf\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%' AND "
                               "\"Cidade\" LIKE 'CU%' ORDER BY \"Cidade\" DESC"),
                campos, true);
    ASSERT_EQ(filtradas.size(), 2);
    EXPECT_EQ(DaGrade(navegador, campos), filtradas);
    navegador->Fecha();
    Processa();

    // A "%" typed in the builder's row is stored as "*".
    Abre();
    ClicaItem(m->lstTabelas, QStringLiteral("Clientes"));
    ClicaItem(m->lstCamposMostrar, QStringLiteral("Cidade"));
    Filtro(QStringLiteral("Cidade"), QStringLiteral("Clientes.Cidade"), QStringLiteral("LIKE"),
           QStringLiteral("C%"), false);
    Nome(QStringLiteral("Linhas"));
    caixas.clear();
    Clica(m->botGrava);
    EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
    FechaSemGravar();
    const auto composta = Armazem().Procura(QStringLiteral("Linhas"));
    ASSERT_TRUE(composta);
    EXPECT_FALSE(composta->EdicaoManual);
    EXPECT_EQ(composta->Filtro, QStringLiteral("(Clientes.Cidade LIKE 'C*')"));
    ConfereComOMotor(QStringLiteral("Linhas"),
                     QStringLiteral("SELECT Cidade FROM Clientes WHERE Cidade LIKE 'C*'"),
                     QStringLiteral("SELECT \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%'"), 4);
}

// TRUE and FALSE after IS or IS NOT are SQL's truth values, not the -1 and 0 a logical column
// holds: a condition tested so gives the engine's own rows, and so does a logical column.
TEST_P(ConsultasDigitadas, VerdadeDepoisDeIsEhADoSQL) {
    CadastraClientesDoLike();
    Sql(QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Inativo\", "
                       "\"Int~lan\") VALUES ('00000001', 'FILTRO', -1, 1), ('00000002', 'VELA', 0, 2), "
                       "('00000003', 'CABO', NULL, 3)"));
    const ComOMotor casos[] = {
        {"SELECT Cidade, Uf FROM Clientes WHERE Cidade LIKE 'C%' IS TRUE",
         "SELECT \"Cidade\", \"Uf\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%' IS TRUE", 4},
        {"SELECT Cidade FROM Clientes WHERE (Uf = 'SP') IS NOT FALSE ORDER BY Cidade",
         "SELECT \"Cidade\" FROM \"Clientes\" WHERE (\"Uf\" = 'SP') IS NOT FALSE ORDER BY \"Cidade\"", 4},
        {"SELECT [Nome do cliente] FROM Clientes WHERE Cidade LIKE '%A%' IS FALSE",
         "SELECT \"Nome do cliente\" FROM \"Clientes\" WHERE \"Cidade\" LIKE '%A%' IS FALSE", 1},
        {"SELECT Descrição FROM [Peças ou serviços] WHERE Inativo IS TRUE OR Inativo = True",
         "SELECT \"Descrição\" FROM \"Peças ou serviços\" WHERE \"Inativo\" <> 0", 1},
        {"SELECT Descrição FROM [Peças ou serviços] WHERE Inativo IS NOT TRUE",
         "SELECT \"Descrição\" FROM \"Peças ou serviços\" WHERE \"Inativo\" = 0 OR \"Inativo\" IS NULL", 2},
    };
    GravaEConfere(casos, QStringLiteral("V"));
}

// A filter and an order the results window kept from the rows of another query (every results
// window keeps one), on columns named by their aliases, over a query of one table's rows: the
// window opens and shows the engine's rows of the query under that condition and order, with a
// COLLATE in its WHERE, over an expression's alias, and over a union's rows.
TEST_P(ConsultasDigitadas, FiltroGuardadoNoApelidoAbreComAsLinhasDoMotor) {
    CadastraClientesDoLike();
    const struct {
        const char* digitada;
        const char* filtro; // as ZORV.INI keeps it
        const char* ordem;
        const char* doMotor;
        int linhas;
        Motores motores;
    } casos[] = {
        {"SELECT Uf AS r, Cidade FROM Clientes WHERE Cidade LIKE 'C%' COLLATE \"C\"", "[r] <> 'SP'", "",
         "SELECT \"Uf\" AS r, \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%' COLLATE \"C\" AND "
         "\"Uf\" <> "
         "'SP'",
         3, SoPostgreSQL},
        {"SELECT Uf AS r, Cidade FROM Clientes WHERE Cidade LIKE 'C%'", "[r] <> 'SP'", "[r] DESC",
         "SELECT \"Uf\" AS r, \"Cidade\" FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%' AND \"Uf\" <> 'SP' "
         "ORDER BY "
         "r DESC",
         3, Ambos},
        {"SELECT UCase(Cidade) AS r, Len(Cidade) AS n FROM Clientes WHERE Cidade LIKE 'C%'",
         "([r] <> 'CUIABA') And ([n] > 6)", "[n] DESC, [r]",
         "SELECT upper(\"Cidade\") AS r, length(\"Cidade\") AS n FROM \"Clientes\" WHERE \"Cidade\" LIKE "
         "'C%' AND "
         "upper(\"Cidade\") <> 'CUIABA' AND length(\"Cidade\") > 6 ORDER BY n DESC, r",
         2, Ambos},
        {"SELECT Uf AS r FROM Clientes WHERE Cidade LIKE 'C%' UNION SELECT Uf FROM Clientes WHERE Uf = 'RJ'",
         "[r] <> 'SP'", "[r]",
         "SELECT * FROM (SELECT \"Uf\" AS r FROM \"Clientes\" WHERE \"Cidade\" LIKE 'C%' UNION SELECT \"Uf\" "
         "FROM "
         "\"Clientes\" WHERE \"Uf\" = 'RJ') AS q WHERE r <> 'SP' ORDER BY r",
         4, Ambos},
    };
    QList<std::pair<QString, QString>> digitadas;
    for (int i = 0; i < int(std::size(casos)); ++i)
        if (Serve(casos[i].motores, GetParam()))
            digitadas.append({QString::fromUtf8(casos[i].digitada), QStringLiteral("F%1").arg(i + 1)});
    GravaTodas(digitadas);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        const auto& c = casos[i];
        if (!Serve(c.motores, GetParam())) continue;
        SCOPED_TRACE(c.digitada);
        const QString filtro = QString::fromUtf8(c.filtro), ordem = QString::fromUtf8(c.ordem);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultimo filtro"), filtro, ctx().g_ini);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultimo filtro Com Titulo"), filtro, ctx().g_ini);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultima ordem"), ordem, ctx().g_ini);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultima ordem Com Titulo"), ordem, ctx().g_ini);
        caixas.clear();
        textosErro.clear();
        ConfereComOMotor(QStringLiteral("F%1").arg(i + 1), QString::fromUtf8(c.doMotor),
                         QString::fromUtf8(c.doMotor), c.linhas);
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
    }
}

// A last filter kept from before, on a count's alias as on a column, stays the window's own
// after it opens: an order then chosen in the filter dialog goes over the same filtered rows.
TEST_P(ConsultasDigitadas, FiltroGuardadoFicaComAJanelaAberta) {
    GravaTodas({{QStringLiteral("SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf"), QStringLiteral("K1")}});
    const struct {
        const char* filtro; // as ZORV.INI keeps it
        const char* filtrada;
    } casos[] = {
        {"[n] > 1", "SELECT * FROM (SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf) AS q WHERE n > 1 "
                    "ORDER BY Uf DESC"},
        {"[Uf] <> 'SP'", "SELECT * FROM (SELECT Uf, COUNT(*) AS n FROM Clientes GROUP BY Uf) AS q WHERE Uf "
                         "<> 'SP' ORDER BY Uf DESC"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        const QString filtro = QString::fromUtf8(c.filtro);
        QStringList campos;
        const QList<QStringList> filtradas = DoMotor(QString::fromUtf8(c.filtrada), campos);
        ASSERT_GE(filtradas.size(), 1);
        QStringList todos;
        ASSERT_LT(filtradas.size(), DoMotor(QStringLiteral("SELECT DISTINCT Uf FROM Clientes"), todos).size())
            << "the filter leaves some groups out";
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultimo filtro"), filtro, ctx().g_ini);
        GravaIni(frmBrowse::SecaoIni(), QStringLiteral("Ultimo filtro Com Titulo"), filtro, ctx().g_ini);
        caixas.clear();
        textosErro.clear();
        frmBrowse* navegador = RodaDaLista(QStringLiteral("K1"));
        ASSERT_NE(navegador, nullptr);
        EXPECT_EQ(navegador->grdBrowse()->ListCount(), filtradas.size());
        // An order chosen in the filter dialog, its condition left as the dialog shows it.
        RoteiroModal roteiro;
        roteiro.Quando<frmFiltra>(QStringLiteral("ordem"), [](frmFiltra* f) {
            QTabBar* abas = f->tabFiltro->tabBar();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
            QRadioButton* sentido = f->opcOrdem[1];
            QTest::mouseClick(sentido, Qt::LeftButton, {}, QPoint(5, sentido->height() / 2));
            const auto itens = f->lstCampoOrdem->findItems(QStringLiteral("Uf"), Qt::MatchFixedString);
            ASSERT_FALSE(itens.isEmpty());
            QTest::mouseClick(f->lstCampoOrdem->viewport(), Qt::LeftButton, {},
                              f->lstCampoOrdem->visualItemRect(itens.first()).center());
            QTest::mouseClick(f->botOk, Qt::LeftButton, {}, f->botOk->rect().center());
        });
        Clica(janela->Barra()->Botao(CmdFiltra));
        EXPECT_TRUE(roteiro.Faltam().isEmpty()) << roteiro.Faltam().join(u',').toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
        EXPECT_TRUE(textosErro.isEmpty()) << textosErro.join(u'\n').toStdString();
        EXPECT_EQ(DaGrade(navegador, campos), filtradas);
        navegador->Fecha();
        Processa();
    }
}

// A select-list alias stands for its expression only where the engine reads it so: in the
// WHERE of its own SELECT, at that SELECT's level. A sub-select under IN or EXISTS reads the
// columns of its own tables, a derived table's column is that table's, and each member of a union
// has its own aliases. Each statement typed, saved and run from the list shows the engine's own
// rows for it.
TEST_P(ConsultasDigitadas, ApelidoSoValeNoWhereDoSeuSelect) {
    Sql(QStringLiteral("UPDATE \"Veiculos do cliente\" SET \"Modelo\" = 'UNO' WHERE \"Placa ou chassi\" = "
                       "'ABC1234'"));
    Sql(QStringLiteral("UPDATE \"Veiculos do cliente\" SET \"Modelo\" = 'GOL' WHERE \"Placa ou chassi\" <> "
                       "'ABC1234'"));
    const ComOMotor casos[] = {
        {"SELECT [Nome do cliente] AS r, Cidade AS Modelo FROM Clientes WHERE [Código do cliente] IN (SELECT "
         "[Código do cliente] FROM [Veiculos do cliente] WHERE Modelo = 'UNO')",
         "SELECT \"Nome do cliente\" AS r, \"Cidade\" AS \"Modelo\" FROM \"Clientes\" WHERE \"Código do "
         "cliente\" "
         "IN (SELECT \"Código do cliente\" FROM \"Veiculos do cliente\" WHERE \"Modelo\" = 'UNO')",
         1},
        {"SELECT [Nome do cliente] AS r, Cidade AS Modelo FROM Clientes c WHERE EXISTS (SELECT * FROM "
         "[Veiculos "
         "do cliente] v WHERE v.[Código do cliente] = c.[Código do cliente] AND Modelo = 'UNO')",
         "SELECT \"Nome do cliente\" AS r, \"Cidade\" AS \"Modelo\" FROM \"Clientes\" c WHERE EXISTS (SELECT "
         "* "
         "FROM \"Veiculos do cliente\" v WHERE v.\"Código do cliente\" = c.\"Código do cliente\" AND "
         "\"Modelo\" = "
         "'UNO')",
         1},
        // In its own WHERE the alias stands for its expression, beside a sub-select that reads
        // the column of that name, and inside parentheses that group conditions.
        {"SELECT [Nome do cliente] AS r, Cidade AS Modelo FROM Clientes WHERE (Modelo <> 'RIO' OR r = 'X') "
         "AND "
         "[Código do cliente] IN (SELECT [Código do cliente] FROM [Veiculos do cliente] WHERE Modelo = "
         "'GOL')",
         "SELECT \"Nome do cliente\" AS r, \"Cidade\" AS \"Modelo\" FROM \"Clientes\" WHERE (\"Cidade\" <> "
         "'RIO' "
         "OR \"Nome do cliente\" = 'X') AND \"Código do cliente\" IN (SELECT \"Código do cliente\" FROM "
         "\"Veiculos do cliente\" WHERE \"Modelo\" = 'GOL')",
         1},
        {"SELECT c.[Nome do cliente], c.Cidade AS n FROM Clientes AS c, (SELECT Uf, COUNT(*) AS n FROM "
         "Clientes "
         "GROUP BY Uf) AS q WHERE c.Uf = q.Uf AND n > 1",
         "SELECT c.\"Nome do cliente\", c.\"Cidade\" AS n FROM \"Clientes\" AS c, (SELECT \"Uf\", COUNT(*) "
         "AS n "
         "FROM \"Clientes\" GROUP BY \"Uf\") AS q WHERE c.\"Uf\" = q.\"Uf\" AND q.n > 1",
         2},
        {"SELECT c.[Nome do cliente], c.Cidade AS Modelo FROM Clientes c, (SELECT * FROM [Veiculos do "
         "cliente]) "
         "AS v WHERE v.[Código do cliente] = c.[Código do cliente] AND Modelo = 'UNO'",
         "SELECT c.\"Nome do cliente\", c.\"Cidade\" AS \"Modelo\" FROM \"Clientes\" c, \"Veiculos do "
         "cliente\" v "
         "WHERE v.\"Código do cliente\" = c.\"Código do cliente\" AND v.\"Modelo\" = 'UNO'",
         1},
        // Each member of a union by its own list.
        {"SELECT Cidade AS r FROM Clientes WHERE r LIKE 'S%' UNION SELECT [Nome do cliente] AS r FROM "
         "Clientes "
         "WHERE r LIKE 'B%'",
         "SELECT \"Cidade\" AS r FROM \"Clientes\" WHERE \"Cidade\" LIKE 'S%' UNION SELECT \"Nome do "
         "cliente\" "
         "AS r FROM \"Clientes\" WHERE \"Nome do cliente\" LIKE 'B%'",
         3},
    };
    GravaEConfere(casos, QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(Motores, ConsultasDigitadas, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) {
                             return NomeMotor(i.param).toStdString();
                         });
