#pragma once
// The documents' items and installments at the counter, by keys and clicks only, from the real
// main window: the order 00000050 (ABC1234, its items 2 x 30,00 and 1 x 50,00), the quotation
// 00000007 and the invoice 00000060 with the same two items, over the usual parts, payment
// forms and supplier. What the screen shows after each row is what the database stored.
#include <QMessageBox>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "BalcaoTeste.h"
#include "DocumentosEntradaTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GListVBarras.h"
#include "GListVLista.h"
#include "PessoaNosDialogos.h"
#include "ReparacaoBanco.h"
#include "RoteiroModal.h"
#include "frmFrm00608.h"
#include "frmFrm00615.h"
#include "frmMsgErros.h"
#include "frmOrd_serv.h"

namespace zorv::teste {

class ItensNoBalcao : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        resposta = RESPOSTA_SIM;
        PreparaCenarioNota(*banco);
        // Stock enough for every quantity the tests type.
        Insere("UPDATE \"Peças ou serviços\" SET \"Estoque atual\" = 100, \"Estoque inicial\" = 100");
        InsereOrdem(*banco, kOrdem, QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                    QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15));
        InsereOrcamento(*banco, kOrcamento, QStringLiteral("00000001"));
        InsereNota(*banco, kNota, QStringLiteral("0000001"), QStringLiteral("123"), QDate(2024, 3, 15));
        // Each document holds the part 00000001 (2 x 30,00) and the service 00000003 (1 x 50,00).
        Insere(
            "INSERT INTO \"Itens da os\" (\"Código da os\", \"Seq\", \"Código da peça\", \"Descrição\", "
            "\"Quantidade\", \"Valor unitário\", \"Subtotal\") VALUES "
            "(?, 1, '00000001', 'FILTRO DE ÓLEO', 2, 30, 60), (?, 2, '00000003', 'MÃO DE OBRA', 1, 50, 50)",
            {kOrdem, kOrdem});
        Insere("UPDATE \"Ordem de serviço\" SET \"Valor total peças\" = 60, \"Valor total\" = 110, "
               "\"Valor total liq\" = 110");
        InsereItemOrcamento(*banco, kOrcamento, 1, QStringLiteral("00000001"), 2, 30);
        InsereItemOrcamento(*banco, kOrcamento, 2, QStringLiteral("00000003"), 1, 50);
        Insere("UPDATE \"Orçamento\" SET \"Total\" = 110");
        Insere(
            "INSERT INTO \"Itens da nota de entrada\" (\"Código da entrada\", \"Item\", \"Código da peça\", "
            "\"Descrição\", \"Quantidade\", \"Valor unitário\", \"Valor do desconto\", \"Total\") VALUES "
            "(?, 1, '00000001', 'FILTRO DE ÓLEO', 2, 30, 0, 60), "
            "(?, 2, '00000003', 'MÃO DE OBRA', 1, 50, 0, 50)",
            {kNota, kNota});
        Insere("UPDATE \"Nota de entrada\" SET \"Total dos produtos\" = 110, \"Total da nota\" = 110");
        Contadores();
    }
    // The rows a test wrote by SQL, as another station would: the key counters follow them.
    void Contadores() { ReconstroiContadores(*banco); }

    // A row picked on the grid's side bar, as a click there picks it.
    static void MarcaLinha(GListV* g, int linha) {
        GListVLista* l = g->Lista();
        QWidget* barra = l->BarraLateral();
        Clica(barra, QPoint(barra->width() / 2, barra->mapFrom(l, l->RetanguloLinha(linha).center()).y()));
    }
    // An amount as the screen shows it ("1.234,56"), in cents.
    static qint64 Centavos(QString texto) {
        if (texto.contains(u',')) texto.remove(u'.').replace(u',', u'.');
        return qRound64(texto.toDouble() * 100);
    }
    // The amounts of the first row a statement gives, in cents.
    QList<qint64> Gravados(const char* sql, const QVariantList& valores = {}) {
        QSqlQuery q = banco->Execute(QString::fromUtf8(sql), valores, true);
        QList<qint64> r;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                r << qRound64(q.value(i).toDouble() * 100);
        return r;
    }
    // The text the grid paints in a cell.
    static QString Mostrado(GListV* g, int linha, int coluna) { return g->TextoCelula(linha, coluna); }
    QString Texto(FormataCampos* c) { return Linha(c)->text(); }
    void Fecha() {
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        mensagens.clear();
        caixas.clear();
    }

    static inline const QString kOrdem = QStringLiteral("00000050");
    static inline const QString kOrcamento = QStringLiteral("00000007");
    static inline const QString kNota = QStringLiteral("00000060");
};

// After an item row is edited, added and deleted, the grid and the header show what was stored,
// in the order, the quotation and the invoice.
TEST_P(ItensNoBalcao, TelaMostraOGravadoAposCadaItem) {
    struct Documento {
        const char* nome;
        const char* menu;
        int quantidade, total; // the grid's columns: quantity, line total
        QList<int> campos;     // the header's totals
        const char* linha;     // the stored line total of a part (its code bound)
        const char* totais;    // the stored header totals, in the fields' order
        QStringList nova;      // the cells of a row of the part 00000002, 1 x 63,70
    };
    const char* const totaisOrdem = "SELECT \"Valor total peças\", \"Valor total\", \"Valor total liq\", "
                                    "\"Valor total liq\" FROM \"Ordem de serviço\"";
    const Documento documentos[] = {
        {"order",
         "Menu_309(0)",
         3,
         5,
         {5, 6, 20, 8},
         "SELECT \"Subtotal\" FROM \"Itens da os\" WHERE \"Código da peça\" = ?",
         totaisOrdem,
         {"00000002", "", "1", "63,70"}},
        {"quotation",
         "Menu_309(2)",
         2,
         4,
         {3},
         "SELECT \"Total\" FROM \"Itens do orçamento\" WHERE \"Código da peça\" = ?",
         "SELECT \"Total\" FROM \"Orçamento\"",
         {"00000002", "1", "63,70"}},
        {"invoice",
         "Menu_309(1)",
         2,
         5,
         {4, 6},
         "SELECT \"Total\" FROM \"Itens da nota de entrada\" WHERE \"Código da peça\" = ?",
         "SELECT \"Total dos produtos\", \"Total da nota\" FROM \"Nota de entrada\"",
         {"00000002", "1", "63,70"}},
    };
    // The header totals after each step: the part's quantity 2 -> 3, the new row, its delete.
    const qint64 esperados[] = {14000, 20370, 14000};
    for (const Documento& d : documentos) {
        SCOPED_TRACE(d.nome);
        auto* f = Abre<ModeloCadastro>(d.menu);
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        const auto confere = [&](int passo) {
            SCOPED_TRACE(passo);
            EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
            const QList<qint64> gravados = Gravados(d.totais);
            ASSERT_EQ(gravados.size(), d.campos.size());
            EXPECT_EQ(gravados.last(), esperados[passo]);
            for (int i = 0; i < d.campos.size(); ++i)
                EXPECT_EQ(Centavos(Texto(f->txtCampoTab(d.campos[i]))), gravados[i])
                    << "txtCp(" << d.campos[i] << ") shows "
                    << Texto(f->txtCampoTab(d.campos[i])).toStdString();
        };
        Celula(g, LinhaDaPeca(g, QStringLiteral("00000001")), d.quantidade, QStringLiteral("3"));
        const QList<qint64> linha = Gravados(d.linha, {QStringLiteral("00000001")});
        ASSERT_EQ(linha, QList<qint64>{9000});
        EXPECT_EQ(Centavos(Mostrado(g, LinhaDaPeca(g, QStringLiteral("00000001")), d.total)), 9000)
            << "the row shows its stored total";
        confere(0);
        LinhaNaGrade(g, d.nova);
        confere(1);
        const int nova = LinhaDaPeca(g, QStringLiteral("00000002"));
        ASSERT_GE(nova, 0);
        // Picked on the side bar and deleted by the command's key, Ctrl+E. The new row's cell
        // editor is closed first: picking a row while it is open sends the keyboard to the header.
        Tecla(Qt::Key_Escape);
        MarcaLinha(g, nova);
        int perguntas = 0;
        g->Pergunta = [&perguntas](const QString&) { return ++perguntas > 0; };
        Tecla(Qt::Key_E, Qt::ControlModifier);
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(LinhaDaPeca(g, QStringLiteral("00000002")), -1) << "the row is gone";
        confere(2);
        Fecha();
    }
}

// The number of installments typed, then one click on Gerar: the series is there, in the order
// and in the invoice.
TEST_P(ItensNoBalcao, GerarNoPrimeiroClique) {
    Insere("UPDATE \"Ordem de serviço\" SET \"Valor total\" = 90, \"Valor total liq\" = 90");
    Insere("UPDATE \"Nota de entrada\" SET \"Total da nota\" = 90");
    struct Caso {
        const char* nome;
        const char* menu;
        int forma, parcelas;
        const char* digitada; // the payment form, completed from the list
        const char* sql;
    };
    const Caso casos[] = {
        {"order", "Menu_309(0)", 11, 12, "BOL", "SELECT CAST(\"Valor\" AS TEXT) FROM \"Pagamentos\""},
        {"invoice", "Menu_309(1)", 7, 8, "DUP",
         "SELECT CAST(\"Valor\" AS TEXT) FROM \"Pagamentos da entrada\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        if (auto* ordem = dynamic_cast<frmOrd_serv*>(f)) Aba(ordem->Abas(), 1);
        CampoTexto(f->txtCampoTab(c.forma), QString::fromUtf8(c.digitada));
        CampoTexto(f->txtCampoTab(c.parcelas), QStringLiteral("3"));
        GBotao* gerar = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
        ASSERT_NE(gerar, nullptr);
        CliqueDaPessoa(gerar);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql).size(), 3) << "one click generates the series";
        EXPECT_EQ(f->Grid().value(1)->ListCount(), 3) << "and the grid shows it";
        Fecha();
    }
}

// The invoice's installments by the keyboard: the payment form and their number typed, then Alt+G
// where the keyboard is (G is marked on "Gerar"): the series is stored and shown, as by a click.
TEST_P(ItensNoBalcao, AltGGeraAsParcelasDaNota) {
    Insere("UPDATE \"Nota de entrada\" SET \"Total da nota\" = 90");
    auto* f = Abre<ModeloCadastro>("Menu_309(1)");
    ASSERT_TRUE(f);
    CampoTexto(f->txtCampoTab(7), QStringLiteral("DUP"));
    CampoTexto(f->txtCampoTab(8), QStringLiteral("3"));
    auto* gerar = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
    ASSERT_NE(gerar, nullptr);
    ASSERT_EQ(QKeySequence::mnemonic(gerar->Caption()), QKeySequence(Qt::AltModifier | Qt::Key_G));
    ASSERT_TRUE(gerar->Enabled());
    Tecla(Qt::Key_G, Qt::AltModifier);
    EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
    EXPECT_EQ(Linhas("SELECT CAST(\"Valor\" AS TEXT) FROM \"Pagamentos da entrada\"").size(), 3);
    EXPECT_EQ(f->Grid().value(1)->ListCount(), 3) << "and the grid shows it";
}

// A new document typed in, its two items entered (entering the grid stores the header) and its
// installments made by Gerar, clicked or by Alt+G: the document stands stored and shown. Ctrl+I
// then starts another one, empty under a code of its own, and what is typed into it is stored
// as a second document beside the first.
TEST_P(ItensNoBalcao, NovoAposGerarComecaLimpo) {
    struct Campo {
        int indice;
        const char* texto; // "": a click only, the field filling itself as it is entered
    };
    const struct Caso {
        const char* nome;
        const char* menu;
        const char* tabela;
        const char* chave;
        QList<Campo> cabecalho, outro; // the first document's header, the second's
        const char* conferido;         // the second's column that shows its typing, as stored
        const char* esperado;
        QList<QStringList> itens;
        int aba;   // the tab of the installments, -1 without tabs
        int forma; // the payment form's field; the number of installments is the next one
        const char* textoForma;
        const char* parcelas;
        bool altG; // Gerar by Alt+G instead of a click
    } casos[] = {
        {"invoice, a click on Gerar", "Menu_309(1)", "Nota de entrada", "Código da entrada",
         {{2, "123"}, {3, "15032024"}, {1, "1"}}, {{2, "456"}, {3, "15032024"}, {1, "1"}}, "Nº da nota",
         "00000456", {{"00000001", "2", "30,00"}, {"00000002", "1", "50,00"}}, -1, 7, "DUP",
         "Pagamentos da entrada", false},
        {"invoice, Alt+G", "Menu_309(1)", "Nota de entrada", "Código da entrada",
         {{2, "124"}, {3, "15032024"}, {1, "1"}}, {{2, "457"}, {3, "15032024"}, {1, "1"}}, "Nº da nota",
         "00000457", {{"00000001", "2", "30,00"}, {"00000002", "1", "50,00"}}, -1, 7, "DUP",
         "Pagamentos da entrada", true},
        {"order, a click on Gerar", "Menu_309(0)", "Ordem de serviço", "Código da os",
         {{1, "ABC1234"}, {7, "1500"}, {13, ""}}, {{1, "XYZ9876"}, {7, "1600"}, {13, ""}}, "Km atual", "1600",
         {{"00000001", "", "2"}, {"00000003", "", "1"}}, 1, 11, "BOL", "Pagamentos", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        const QString contagem = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QString::fromUtf8(c.tabela));
        const int antes = Coluna(contagem).value(0).toInt();
        // The first field typed where Ctrl+I left the keyboard, the others clicked into.
        const auto cabecalho = [&](const QList<Campo>& campos) {
            for (const Campo& campo : campos) {
                if (&campo != &campos.first()) ClicaCampo(f->txtCampoTab(campo.indice));
                Escreve(QString::fromUtf8(campo.texto));
            }
        };
        Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        ASSERT_EQ(Foco(), Linha(f->txtCampoTab(c.cabecalho.first().indice))) << CadeiaDoFoco();
        const QString primeiro = Texto(f->txtCampoTab(0));
        cabecalho(c.cabecalho);
        // A click into the empty items grid stores the header and opens the grid's new row.
        GListV* itens = f->Grid().value(0);
        Clica(itens->Lista()->viewport());
        for (const QStringList& item : c.itens) LinhaNaGrade(itens, item);
        ASSERT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        if (c.aba >= 0) Aba(f->findChild<QTabWidget*>(), c.aba);
        CampoTexto(f->txtCampoTab(c.forma), QString::fromUtf8(c.textoForma));
        ClicaCampo(f->txtCampoTab(c.forma + 1));
        Escreve(QStringLiteral("2"));
        auto* gerar = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
        ASSERT_NE(gerar, nullptr);
        if (c.altG)
            Tecla(Qt::Key_G, Qt::AltModifier);
        else
            CliqueDaPessoa(gerar);
        ASSERT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        const QString parcelas = QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE \"%2\" = ?")
                                     .arg(QString::fromUtf8(c.parcelas), QString::fromUtf8(c.chave));
        ASSERT_EQ(Coluna(parcelas, {primeiro}), QStringList{QStringLiteral("2")});
        ASSERT_EQ(f->vgSituacao(), SitVendo);
        EXPECT_EQ(Texto(f->txtCampoTab(0)), primeiro);

        Tecla(Qt::Key_I, Qt::ControlModifier);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        EXPECT_EQ(Coluna(contagem).value(0).toInt(), antes + 1) << "nothing stored again";
        ASSERT_EQ(Foco(), Linha(f->txtCampoTab(c.outro.first().indice))) << CadeiaDoFoco();
        const QString segundo = Texto(f->txtCampoTab(0));
        EXPECT_FALSE(segundo.isEmpty());
        EXPECT_NE(segundo, primeiro) << "a code of its own";
        for (const Campo& campo : c.cabecalho)
            if (*campo.texto) EXPECT_EQ(Texto(f->txtCampoTab(campo.indice)), QString()) << campo.indice;
        for (GListV* g : f->Grid()) EXPECT_EQ(g->ListCount(), 0) << g->objectName().toStdString();
        cabecalho(c.outro);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(f->vgSituacao(), SitVendo);
        EXPECT_EQ(Coluna(contagem).value(0).toInt(), antes + 2);
        EXPECT_EQ(Coluna(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = ?")
                             .arg(QString::fromUtf8(c.conferido), QString::fromUtf8(c.tabela),
                                  QString::fromUtf8(c.chave)),
                         {segundo}),
                  QStringList{QString::fromUtf8(c.esperado)});
        EXPECT_EQ(Coluna(parcelas, {segundo}), QStringList{QStringLiteral("0")});
        Fecha();
    }
}

// An item typed into the quotation and left by one click on its print button: the row is stored
// and that same click prints.
TEST_P(ItensNoBalcao, ImprimeNoPrimeiroCliqueAposItem) {
    auto* f = Abre<ModeloCadastro>("Menu_309(2)");
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(0);
    ClicaCelula(g, g->ItemCount() - 1, 1);
    Escreve(QStringLiteral("00000002"));
    for (const char* celula : {"1", "63,70"}) {
        Tecla(Qt::Key_Tab);
        Escreve(QString::fromUtf8(celula));
    }
    GBotao* imprime = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
    ASSERT_NE(imprime, nullptr);
    const qsizetype janelas = janela->AreaMDI()->subWindowList().size();
    CliqueDaPessoa(imprime);
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Itens do orçamento\""), QStringList{QStringLiteral("3")})
        << Todas().toStdString();
    EXPECT_EQ(janela->AreaMDI()->subWindowList().size(), janelas + 1) << "one click opens the print";
    Fecha();
}

// A row picked on the items grid's side bar while the new row's cell editor is still open: the
// keyboard stays in the grid on that row, and Delete takes the row (its question answered yes).
TEST_P(ItensNoBalcao, LinhaMarcadaComEditorAbertoFicaComOTeclado) {
    auto* f = Abre<ModeloCadastro>("Menu_309(0)");
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(0);
    LinhaNaGrade(g, {"00000002", "", "1"});
    const int nova = LinhaDaPeca(g, QStringLiteral("00000002"));
    ASSERT_GE(nova, 0) << Todas().toStdString();
    ASSERT_TRUE(g->PreEditing()) << "the new row's cell editor is open";
    MarcaLinha(g, nova);
    ASSERT_NE(Foco(), nullptr);
    EXPECT_TRUE(g->isAncestorOf(Foco())) << "the keyboard went to " << NomeFoco().toStdString();
    EXPECT_EQ(g->SelectedRowsCount(), 1);
    int perguntas = 0;
    g->Pergunta = [&perguntas](const QString&) { return ++perguntas > 0; };
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(LinhaDaPeca(g, QStringLiteral("00000002")), -1) << "the row is gone";
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Itens da os\""), QStringList{QStringLiteral("2")});
    Fecha();
}

// While the delete question of a picked row is open the items grid still shows its rows, as it
// showed them when the question was asked.
TEST_P(ItensNoBalcao, PerguntaDaExclusaoDeixaAGradeALista) {
    auto* f = Abre<ModeloCadastro>("Menu_309(0)");
    ASSERT_TRUE(f);
    GListV* g = f->Grid().value(0);
    MarcaLinha(g, LinhaDaPeca(g, QStringLiteral("00000003")));
    const QImage antes = g->grab().toImage();
    QImage durante;
    g->Pergunta = [&](const QString&) {
        durante = g->grab().toImage();
        return false;
    };
    Tecla(Qt::Key_E, Qt::ControlModifier);
    ASSERT_FALSE(durante.isNull()) << "the row's question was asked";
    EXPECT_EQ(durante, antes) << "the grid shows its rows behind the question";
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Itens da os\""), QStringList{QStringLiteral("2")});
    Fecha();
}

// A row of the order's items picked on the side bar, then Excluir from the toolbar or from the
// Edit menu: the question asked is the row's, not the record's, and a yes deletes that row and
// keeps the order.
TEST_P(ItensNoBalcao, ExcluirComLinhaMarcadaExcluiALinha) {
    const std::function<void()> comandos[] = {
        [this] { Clica(janela->findChild<GBotao*>(QStringLiteral("botExclui"))); },
        [this] { Menu("Menu_Exclui"); },
    };
    const char* const pecas[] = {"00000003", "00000001"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "toolbar" : "Edit menu");
        auto* f = Abre<ModeloCadastro>("Menu_309(0)");
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        MarcaLinha(g, LinhaDaPeca(g, QString::fromLatin1(pecas[i])));
        QStringList perguntas;
        g->Pergunta = [&perguntas](const QString& texto) {
            perguntas << texto;
            return true;
        };
        caixas.clear();
        comandos[i]();
        EXPECT_EQ(perguntas, QStringList{CarregaResString(150)}) << Todas().toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Ordem de serviço\""), QStringList{QStringLiteral("1")})
            << "the order stays";
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Itens da os\" WHERE \"Código da peça\" = ?",
                         {QString::fromLatin1(pecas[i])}),
                  QStringList{QStringLiteral("0")});
        EXPECT_EQ(LinhaDaPeca(g, QString::fromLatin1(pecas[i])), -1) << "the row is gone";
        Fecha();
    }
}

} // namespace zorv::teste

namespace zorv::teste {

// A part code typed short into an items grid is the part it names ("2": 00000002); a code that
// names none is refused with a message when its cell is left, and kept there to be mended.
TEST_P(ItensNoBalcao, CodigoCurtoNaGradeDeItens) {
    struct Documento {
        const char* nome;
        const char* menu;
        QStringList resto; // the cells after the part, Tab between them
        const char* sql;
    };
    const Documento documentos[] = {
        {"order",
         "Menu_309(0)",
         {"", "1"},
         "SELECT \"Código da peça\" FROM \"Itens da os\" ORDER BY \"Seq\""},
        {"quotation",
         "Menu_309(2)",
         {"1"},
         "SELECT \"Código da peça\" FROM \"Itens do orçamento\" ORDER BY \"Seq\""},
        {"invoice",
         "Menu_309(1)",
         {"1", "4,00"},
         "SELECT \"Código da peça\" FROM \"Itens da nota de entrada\" ORDER BY \"Item\""},
    };
    for (const Documento& d : documentos) {
        SCOPED_TRACE(d.nome);
        auto* f = Abre<ModeloCadastro>(d.menu);
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        LinhaNaGrade(g, QStringList{QStringLiteral("2")} + d.resto);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        const QString gravados = QStringLiteral("00000001|00000003|00000002");
        EXPECT_EQ(Linhas(d.sql).join(u'|'), gravados);

        ClicaCelula(g, g->ItemCount() - 1, 1);
        Escreve(QStringLiteral("9"));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(mensagens.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(mensagens[0].contains(QStringLiteral("Peças ou serviços não cadastrado: 9")))
            << mensagens[0].toStdString();
        EXPECT_EQ(g->Col(), 1) << "the refused cell keeps the keyboard";
        EXPECT_EQ(Mostrado(g, g->ItemCount() - 1, 1), QStringLiteral("9"));
        // Typed over: "1" is the part 00000001; the row is then dropped.
        Escreve(QStringLiteral("1"));
        EXPECT_TRUE(Mostrado(g, g->ItemCount() - 1, 1).endsWith(QStringLiteral("00000001")))
            << Mostrado(g, g->ItemCount() - 1, 1).toStdString();
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Linhas(d.sql).join(u'|'), gravados) << "nothing stored";
        Fecha();
    }
}

// A new row whose part or payment form names nothing, refused when the person clicks the first
// row: after the message, Esc drops the row, the code typed into its first cell mends it, the
// toolbar's Cancelar and Ctrl+A drop it; in every items and payments grid of the order, the
// quotation and the invoice. Nothing half-written is stored, no message comes back, and the date
// typed into the document's header before the row stays.
TEST_P(ItensNoBalcao, LinhaRecusadaSeCorrigeOuSeDescarta) {
    Insere(
        "INSERT INTO \"Pagamentos\" (\"Código da os\", \"Seq\", \"Descrição da forma\", \"Data vencimento\", "
        "\"Valor\") VALUES (?, 1, 'DINHEIRO', '2024-03-15 00:00:00', 110)",
        {kOrdem});
    Insere(
        "INSERT INTO \"Pagamentos da entrada\" (\"Código da entrada\", \"Parcela\", \"Descrição da forma\", "
        "\"Data vencimento\", \"Valor\") VALUES (?, '01', 'A VISTA', '2024-03-15 00:00:00', 110)",
        {kNota});
    Contadores();
    struct Grade {
        const char* nome;
        const char* menu;
        int data;            // the header's date field
        int indice;          // the grid: 0 items, 1 payments
        QStringList resto;   // the cells after the first, Tab before each
        const char* codigo;  // typed into the first cell to mend the row
        const char* recusa;  // the refusal's message
        const char* sql;     // the first cells stored, in the grid's order
        const char* mendado; // the first cell stored once mended
        const char* sqlData; // the header's stored date
    };
    const char* const peca = "Peças ou serviços não cadastrado";
    const char* const forma = "Formas de pagamento não cadastrado";
    const char* const dataOrdem = "SELECT CAST(\"Data entrada\" AS TEXT) FROM \"Ordem de serviço\"";
    const char* const dataNota = "SELECT CAST(\"Data\" AS TEXT) FROM \"Nota de entrada\"";
    const Grade grades[] = {
        {"order items",
         "Menu_309(0)",
         13,
         0,
         {"", "1", "63,70"},
         "2",
         peca,
         "SELECT \"Código da peça\" FROM \"Itens da os\" ORDER BY \"Seq\"",
         "00000002",
         dataOrdem},
        {"order payments",
         "Menu_309(0)",
         13,
         1,
         {"", "10,00"},
         "BOL",
         forma,
         "SELECT \"Descrição da forma\" FROM \"Pagamentos\" ORDER BY \"Seq\"",
         "BOLETO",
         dataOrdem},
        {"quotation items",
         "Menu_309(2)",
         2,
         0,
         {"1", "63,70"},
         "2",
         peca,
         "SELECT \"Código da peça\" FROM \"Itens do orçamento\" ORDER BY \"Seq\"",
         "00000002",
         "SELECT CAST(\"Data\" AS TEXT) FROM \"Orçamento\""},
        {"invoice items",
         "Menu_309(1)",
         3,
         0,
         {"1", "4,00"},
         "2",
         peca,
         "SELECT \"Código da peça\" FROM \"Itens da nota de entrada\" ORDER BY \"Item\"",
         "00000002",
         dataNota},
        {"invoice installments",
         "Menu_309(1)",
         3,
         1,
         {"", "10,00"},
         "DUP",
         forma,
         "SELECT \"Descrição da forma\" FROM \"Pagamentos da entrada\" ORDER BY \"Parcela\"",
         "DUPLICATA",
         dataNota},
    };
    enum Saida { Esc, Corrige, Cancelar, CtrlA };
    const char* const saidas[] = {"Esc", "a code typed into the cell", "the toolbar's Cancelar", "Ctrl+A"};
    // The refusal's box and the cancel's question are the program's own, shown and answered as a
    // person answers them.
    DBox::Instancia().ExibeJanela = nullptr;
    DefineRespostaCaixa(nullptr);
    for (const Grade& d : grades) {
        for (Saida s : {Esc, Corrige, Cancelar, CtrlA}) {
            SCOPED_TRACE(std::string(d.nome) + ", then " + saidas[s]);
            auto* f = Abre<ModeloCadastro>(d.menu);
            ASSERT_TRUE(f);
            // The header's year typed over (2025 to 2028 by the way out), in edit mode.
            Clica(janela->findChild<GBotao*>(QStringLiteral("botPaltera")));
            ClicaCampo(f->txtCampoTab(d.data));
            Tecla(Qt::Key_End);
            Tecla(Qt::Key_Backspace);
            Escreve(QString::number(5 + s));
            const QString data = Texto(f->txtCampoTab(d.data));
            ASSERT_TRUE(data.endsWith(QStringLiteral("/202") + QString::number(5 + s))) << data.toStdString();
            if (auto* ordem = dynamic_cast<frmOrd_serv*>(f); ordem && d.indice == 1) Aba(ordem->Abas(), 1);
            GListV* g = f->Grid().value(d.indice);
            const QStringList antes = Linhas(d.sql);
            QStringList vistas;
            RoteiroModal roteiro;
            // The refusal, the cancel's question and any box that should not come, each answered:
            // OK to a message, Yes to a question.
            for (int i = 0; i < 5; ++i)
                roteiro.Quando<QDialog>(QStringLiteral("box %1").arg(i), [&](QDialog* caixa) {
                    if (auto* m = qobject_cast<frmMsgErros*>(caixa)) {
                        vistas << m->labMsg->text();
                        Clica(m->botOk);
                    } else if (auto* q = qobject_cast<QMessageBox*>(caixa)) {
                        vistas << q->text();
                        Clica(q->button(QMessageBox::Yes));
                    } else {
                        vistas << QString::fromLatin1(caixa->metaObject()->className());
                        caixa->reject();
                    }
                });
            ClicaCelula(g, g->ItemCount() - 1, 1);
            for (const QString& celula : d.resto) {
                Tecla(Qt::Key_Tab);
                if (!celula.isEmpty()) Escreve(celula);
            }
            ASSERT_TRUE(vistas.isEmpty()) << vistas.join(u'\n').toStdString();
            ClicaCelula(g, 0, 1);
            ASSERT_EQ(vistas.size(), 1) << "the row was not refused";
            EXPECT_TRUE(vistas[0].contains(QString::fromUtf8(d.recusa))) << vistas[0].toStdString();
            const int nova = g->ItemCount() - 1;
            switch (s) {
            case Esc:
                Tecla(Qt::Key_Escape);
                break;
            case Corrige:
                ClicaCelula(g, nova, 1);
                Escreve(QString::fromUtf8(d.codigo));
                Tecla(Qt::Key_Return);
                Tecla(Qt::Key_Down);
                break;
            case Cancelar:
                Clica(janela->BotoesSalvaCancela().value(1));
                break;
            case CtrlA:
                Tecla(Qt::Key_A, Qt::ControlModifier);
                break;
            }
            QStringList esperadas{vistas.value(0)};
            if (s == Cancelar || s == CtrlA)
                esperadas << QStringLiteral("Descartar as alterações deste registro?");
            EXPECT_EQ(vistas, esperadas) << "the message came back, or the cancel asked nothing";
            const QStringList depois =
                s == Corrige ? antes + QStringList{QString::fromUtf8(d.mendado)} : antes;
            EXPECT_EQ(Linhas(d.sql), depois);
            EXPECT_EQ(g->Status(), 1) << "the row is no longer being edited";
            EXPECT_EQ(f->vgSituacao(), SitVendo);
            EXPECT_EQ(Texto(f->txtCampoTab(d.data)), data);
            const QStringList datas = Linhas(d.sqlData);
            ASSERT_EQ(datas.size(), 1);
            EXPECT_TRUE(datas[0].startsWith(QStringLiteral("202") + QString::number(5 + s)))
                << datas[0].toStdString();
            Fecha();
        }
    }
}

// A cell refused as Tab leaves it, its message answered with Enter on the program's own box: the
// cell shows what it holds selected, and what the person types next replaces it, as in a form's
// field after its message. The new value goes on like any typed one: the row is stored with it and
// nothing else is refused. Code cells of the order's, the quotation's and the invoice's items, the
// order's quantity and its payment's due date.
TEST_P(ItensNoBalcao, CelulaRecusadaDaLugarAoQueSeDigita) {
    struct Caso {
        const char* nome;
        const char* menu;
        int indice;           // the grid: 0 items, 1 payments
        QStringList antes;    // the cells before the refused one, from the first, Tab after each
        const char* recusado; // typed into the refused cell
        const char* recusa;   // the refusal's message
        const char* digitado; // typed after the message
        QStringList resto;    // the cells after it, Tab before each
        const char* sql;      // what the row stored
        const char* gravado;
    };
    const char* const peca = "Peças ou serviços não cadastrado";
    const Caso casos[] = {
        {"order's code",
         "Menu_309(0)",
         0,
         {},
         "99999",
         peca,
         "00000003",
         {"", "1"},
         "SELECT \"Código da peça\" FROM \"Itens da os\" ORDER BY \"Seq\"",
         "00000001|00000003|00000003"},
        {"quotation's code",
         "Menu_309(2)",
         0,
         {},
         "55555",
         peca,
         "2",
         {"1", "63,70"},
         "SELECT \"Código da peça\" FROM \"Itens do orçamento\" ORDER BY \"Seq\"",
         "00000001|00000003|00000002"},
        {"invoice's code",
         "Menu_309(1)",
         0,
         {},
         "55555",
         peca,
         "2",
         {"1", "4,00"},
         "SELECT \"Código da peça\" FROM \"Itens da nota de entrada\" ORDER BY \"Item\"",
         "00000001|00000003|00000002"},
        {"order's quantity",
         "Menu_309(0)",
         0,
         {"00000002", ""},
         "500",
         "Quantidade insuficiente no estoque!",
         "2",
         {"63,70"},
         "SELECT CAST(\"Quantidade\" * 100 AS INTEGER) FROM \"Itens da os\" WHERE \"Código da peça\" = "
         "'00000002'",
         "200"},
        {"order payment's due date",
         "Menu_309(0)",
         1,
         {"DINHEIRO"},
         "31022024",
         "Campo DATA VENCIMENTO ilegal!",
         "15032024",
         {"10,00"},
         "SELECT SUBSTR(CAST(\"Data vencimento\" AS TEXT), 1, 10) FROM \"Pagamentos\"",
         "2024-03-15"},
    };
    DBox::Instancia().ExibeJanela = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        if (auto* ordem = dynamic_cast<frmOrd_serv*>(f); ordem && c.indice == 1) Aba(ordem->Abas(), 1);
        GListV* g = f->Grid().value(c.indice);
        QStringList vistas;
        RoteiroModal pessoa;
        // The refusal, and any box that should not come.
        OkNaMensagem(pessoa, vistas, 3);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        for (const QString& celula : c.antes) {
            if (!celula.isEmpty()) Escreve(celula);
            Tecla(Qt::Key_Tab);
        }
        const int coluna = g->Col();
        Escreve(QString::fromUtf8(c.recusado));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(vistas.size(), 1) << "the cell was not refused";
        EXPECT_TRUE(vistas[0].contains(QString::fromUtf8(c.recusa))) << vistas[0].toStdString();
        EXPECT_EQ(g->Col(), coluna) << "the refused cell keeps the keyboard";
        Escreve(QString::fromUtf8(c.digitado));
        for (const QString& celula : c.resto) {
            Tecla(Qt::Key_Tab);
            if (!celula.isEmpty()) Escreve(celula);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql).join(u'|'), QString::fromUtf8(c.gravado));
        EXPECT_EQ(g->Status(), 1) << "the row is no longer being edited";
        Fecha();
    }
}

// A quantity of 0 is refused when the item row is stored (Down), after the part brought its unit
// price into the row. The quantity typed after the message takes its place; the part's unit price
// stays on the screen and goes into the row, which the next Down stores with no second message.
// Also a quantity typed again before any refusal. In the quotation and in the order.
TEST_P(ItensNoBalcao, QuantidadeDigitadaDeNovoDeixaOPrecoDaPeca) {
    struct Caso {
        const char* nome;
        const char* menu;
        int quantidade; // the quantity's column, Tab from the code
        bool recusa;    // the quantity 0 refused first, else 3 typed first
        const char* sql;
    };
    const char* const orcamento =
        "SELECT CAST(\"Quantidade\" * 100 AS INTEGER) || '/' || CAST(\"Valor unitário\" * 100 AS INTEGER) "
        "FROM \"Itens do orçamento\" WHERE \"Código da peça\" = '00000002'";
    const char* const ordem =
        "SELECT CAST(\"Quantidade\" * 100 AS INTEGER) || '/' || CAST(\"Valor unitário\" * 100 AS INTEGER) "
        "FROM \"Itens da os\" WHERE \"Código da peça\" = '00000002'";
    const Caso casos[] = {
        {"quotation, refused", "Menu_309(2)", 2, true, orcamento},
        {"quotation, mended", "Menu_309(2)", 2, false, orcamento},
        {"order, refused", "Menu_309(0)", 3, true, ordem},
        {"order, mended", "Menu_309(0)", 3, false, ordem},
    };
    DBox::Instancia().ExibeJanela = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Itens do orçamento\" WHERE \"Código da peça\" = '00000002'");
        Insere("DELETE FROM \"Itens da os\" WHERE \"Código da peça\" = '00000002'");
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        QStringList vistas;
        RoteiroModal pessoa;
        OkNaMensagem(pessoa, vistas, 3);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        const int linha = g->Row();
        Escreve(QStringLiteral("2"));
        while (g->Col() < c.quantidade) Tecla(Qt::Key_Tab);
        Escreve(QString::fromLatin1(c.recusa ? "0" : "3"));
        Tecla(Qt::Key_Tab);
        const int preco = c.quantidade + 1;
        if (c.recusa) {
            // The order refuses the cell when it is left, the quotation the row when it is stored.
            if (vistas.isEmpty()) {
                ASSERT_EQ(Mostrado(g, linha, preco), QStringLiteral("80,00"));
                Tecla(Qt::Key_Down);
            }
            ASSERT_EQ(vistas.size(), 1) << "the quantity was not refused";
            ASSERT_EQ(g->Col(), c.quantidade) << "the refused cell keeps the keyboard";
        } else {
            ASSERT_EQ(g->Col(), preco);
            ASSERT_EQ(Mostrado(g, linha, preco), QStringLiteral("80,00"));
            Tecla(Qt::Key_Tab, Qt::ShiftModifier);
            ASSERT_EQ(g->Col(), c.quantidade);
        }
        Escreve(QStringLiteral("2"));
        EXPECT_EQ(Mostrado(g, linha, preco), QStringLiteral("80,00"));
        Tecla(Qt::Key_Down);
        EXPECT_EQ(vistas.size(), c.recusa ? 1 : 0) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QStringLiteral("200/8000")});
        EXPECT_EQ(g->Status(), 1) << "the row is no longer being edited";
        Fecha();
    }
}

// No payment form registered yet. The word typed into "Forma de Pagamento" of "Lançamento de
// parcelas", or into a payment row's cell, stays as typed, and leaving it says once that it is not
// registered and where payment forms are registered; nothing is stored. Once another station
// registers it, leaving the header's field again takes it, and Gerar stores the series with it. In
// the order and in the invoice.
TEST_P(ItensNoBalcao, FormaDePagamentoSemCadastroDizOndeCadastrar) {
    Insere("DELETE FROM \"Formas de pagamento\"");
    const QString naoCadastrada = QStringLiteral("Formas de pagamento não cadastrado: BOLETO");
    const QString onde = QStringLiteral("Cadastros > Formas de pagamento");
    struct Caso {
        const char* nome;
        const char* menu;
        int forma, parcelas; // the header's fields
        const char* sql;     // the stored payment forms
    };
    const Caso casos[] = {
        {"order", "Menu_309(0)", 11, 12, "SELECT \"Descrição da forma\" FROM \"Pagamentos\""},
        {"invoice", "Menu_309(1)", 7, 8, "SELECT \"Descrição da forma\" FROM \"Pagamentos da entrada\""},
    };
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    PessoaNasCaixas(pessoa, vistas, botoes, 8);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Formas de pagamento\"");
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        if (auto* ordem = dynamic_cast<frmOrd_serv*>(f)) Aba(ordem->Abas(), 1);
        vistas.clear();

        // The payment row's cell: the row is refused as the cell is left, and dropped by Esc.
        GListV* g = f->Grid().value(1);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        Escreve(QStringLiteral("BOLETO"));
        EXPECT_TRUE(vistas.isEmpty()) << vistas.join(u'\n').toStdString();
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(vistas[0].contains(naoCadastrada) && vistas[0].contains(onde)) << vistas[0].toStdString();
        EXPECT_EQ(g->EditorCelula() ? qobject_cast<QLineEdit*>(g->EditorCelula())->text() : QString(),
                  QStringLiteral("BOLETO"));
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_Escape);
        EXPECT_EQ(Linhas(c.sql), QStringList());

        // The header's field.
        vistas.clear();
        FormataCampos* forma = f->txtCampoTab(c.forma);
        CampoTexto(forma, QStringLiteral("BOLETO"));
        EXPECT_TRUE(vistas.isEmpty()) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Texto(forma), QStringLiteral("BOLETO")) << "what was typed is kept";
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(vistas[0].contains(naoCadastrada) && vistas[0].contains(onde)) << vistas[0].toStdString();
        EXPECT_EQ(Texto(forma), QStringLiteral("BOLETO"));
        EXPECT_NE(Foco(), forma->CtPriWidget()) << "the keyboard goes on where Tab sent it";
        EXPECT_EQ(Linhas(c.sql), QStringList());

        InsereForma(*banco, QStringLiteral("BOLETO"), false);
        ClicaCampo(forma);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(forma->Value().toString(), QStringLiteral("BOLETO"));
        CampoTexto(f->txtCampoTab(c.parcelas), QStringLiteral("1"));
        GBotao* gerar = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
        ASSERT_NE(gerar, nullptr);
        CliqueDaPessoa(gerar);
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QStringLiteral("BOLETO")});
        Fecha();
    }
}

// Rows added to the catalogues after the order's look-ups read them (here by another connection,
// as another station adds them) show in the order's grids: the new part beside its code, the new
// payment form.
TEST_P(ItensNoBalcao, ConsultaDaGradeAchaLinhasNovas) {
    auto* f = Abre<frmOrd_serv>("Menu_309(0)");
    ASSERT_TRUE(f);
    GListV* itens = f->Grid().value(0);
    GListV* pagamentos = f->Grid().value(1);
    // A row begun by its quantity: its empty part or payment form has the look-up read its list.
    const auto comecaELarga = [](GListV* g) {
        ClicaCelula(g, g->ItemCount() - 1, 3);
        Escreve(QStringLiteral("5"));
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_Escape);
    };
    comecaELarga(itens);
    Aba(f->Abas(), 1);
    comecaELarga(pagamentos);
    Insere(
        "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Preço de venda\", "
        "\"Estoque atual\") VALUES ('00000004', 'PEÇA', 'CORREIA DENTADA', 40, 100)");
    InsereForma(*banco, QStringLiteral("CARTAO"), false);

    Aba(f->Abas(), 0);
    LinhaNaGrade(itens, {"00000004", "", "1"});
    const int nova = LinhaDaPeca(itens, QStringLiteral("00000004"));
    ASSERT_GE(nova, 0) << Todas().toStdString();
    EXPECT_TRUE(Mostrado(itens, nova, 1).startsWith(QStringLiteral("CORREIA DENTADA")))
        << Mostrado(itens, nova, 1).toStdString();
    Aba(f->Abas(), 1);
    LinhaNaGrade(pagamentos, {"CARTAO", "15032024", "10,00"});
    EXPECT_EQ(Linhas("SELECT \"Descrição da forma\" FROM \"Pagamentos\""),
              QStringList{QStringLiteral("CARTAO")});
    EXPECT_EQ(Mostrado(pagamentos, 0, 1), QStringLiteral("CARTAO"));
    EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
}

} // namespace zorv::teste
