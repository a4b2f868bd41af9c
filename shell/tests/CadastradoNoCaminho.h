#pragma once
// A look-up over rows registered while its window is open, as a person meets it: a text typed
// before its row is registered is never stored as nothing; the save, or the grid's cell, refuses
// it with the look-up's message until its row is registered through its catalogue window, and
// then stores that row. Each look-up checks and lists its table as it stands.
#include <QMessageBox>
#include <QTableWidget>
#include <QToolButton>
#include <functional>
#include <utility>

#include "DocumentosEntradaTeste.h"
#include "MaoNoBalcao.h"
#include "ReparacaoBanco.h"
#include "frmGMCale.h"
#include "frmOrd_serv.h"
#include "frmPecaserv.h"

namespace zorv::teste {

class CadastradoNoCaminho : public MaoNoBalcao {
protected:
    // A catalogue entry and what is typed into its new record, Tab between the fields.
    using Cadastro = std::pair<const char*, QStringList>;

    // Rows registered as a person registers them: each catalogue window opened from its menu, a
    // new record typed, Ctrl+S, the window closed by Ctrl+F4.
    void Cadastra(const QList<Cadastro>& cadastros) {
        for (const auto& [menu, campos] : cadastros) {
            auto* f = Abre<RecordForm>(menu);
            ASSERT_NE(f, nullptr) << menu;
            if (f->vgSituacao() != SitIncluindo) Inclui();
            for (int i = 0; i < campos.size(); ++i) {
                if (i > 0) Tecla(Qt::Key_Tab);
                Escreve(campos[i]);
            }
            Salva();
            ASSERT_EQ(f->vgSituacao(), SitVendo) << menu;
            Tecla(Qt::Key_F4, Qt::ControlModifier);
        }
    }
    // The look-up's message for a text its table lacks, with the menu where its rows are registered.
    static bool Aviso(const QString& visto, const QString& tabela, const QString& texto) {
        return visto.startsWith(tabela + QStringLiteral(" não cadastrado: ") + texto) &&
               visto.contains(QStringLiteral("Cadastros > "));
    }
    static int Avisos(const QStringList& vistas, const QString& tabela, const QString& texto) {
        return int(std::count_if(vistas.begin(), vistas.end(),
                                 [&](const QString& v) { return Aviso(v, tabela, texto); }));
    }
    // The order 00000050, the quotation 00000007 and the invoice 00000060, each without items,
    // over the usual customers, parts 00000001 to 00000003 and supplier; the key counters follow.
    void Documentos() {
        PreparaCenarioNota(*banco);
        InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                    QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15));
        InsereOrcamento(*banco, QStringLiteral("00000007"), QStringLiteral("00000001"));
        InsereNota(*banco, QStringLiteral("00000060"), QStringLiteral("0000001"), QStringLiteral("123"),
                   QDate(2024, 3, 15));
        Insere("UPDATE \"Ordem de serviço\" SET \"Valor total\" = 110, \"Valor total liq\" = 110");
        Insere("UPDATE \"Nota de entrada\" SET \"Total dos produtos\" = 110, \"Total da nota\" = 110");
        ReconstroiContadores(*banco);
    }
    // The drop-down list on screen and its row showing `texto`, clicked.
    static void ClicaNaLista(const QString& texto) {
        frmGMCale* lista = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<frmGMCale*>(w); l && l->isVisible()) lista = l;
        ASSERT_NE(lista, nullptr) << "no list dropped down";
        const QList<QTableWidgetItem*> itens = lista->grdListaG->findItems(texto, Qt::MatchExactly);
        ASSERT_FALSE(itens.isEmpty()) << "the list lacks " << texto.toStdString();
        Clica(lista->grdListaG->viewport(), lista->grdListaG->visualItemRect(itens.first()).center());
    }
    // The "..." button of the grid's cell being typed, clicked.
    static void ClicaBotaoDaCelula(GListV* g) {
        QToolButton* botao = nullptr;
        for (QToolButton* b : g->findChildren<QToolButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("...")) botao = b;
        ASSERT_NE(botao, nullptr) << "the cell shows no list button";
        Clica(botao);
    }
};

// Every bound look-up of the record forms, its table without the row: the text typed is kept and
// leaving the field says so; the save (Ctrl+S, or Sim when the window is closed) is refused with
// the same message, the keyboard in the field with its text, nothing stored. The row registered
// through its catalogue window, the same save stores the row the field shows.
TEST_P(CadastradoNoCaminho, ConsultaDigitadaSemLinhaSoSeGravaComALinha) {
    struct Caso {
        const char* nome;
        const char* menu;
        QStringList antes;    // run before the form opens
        bool novo;            // a new record, else the stored one with the pencil down
        QStringList digitado; // typed from where the keyboard starts, Tab between
        int campo;            // the look-up, one of the fields typed
        const char* tabela;   // the look-up's table
        bool fecha;           // saved by closing the window and answering Sim
        QList<Cadastro> cadastro;
        const char* sql;
        const char* gravado; // after the row is registered; before, nothing (or an empty column)
    };
    const Caso casos[] = {
        {"part's group",
         "Menu_309(7)",
         {"DELETE FROM \"Peças ou serviços\"", "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", "
                                               "\"Tipo\", \"Descrição\") VALUES ('00000001', "
                                               "'PEÇA', 'FILTRO')"},
         false,
         {"FREIOS"},
         frmPecaserv::CampoGrupo,
         "Grupo",
         false,
         {{"Menu_309(13)", {"FREIOS"}}},
         "SELECT COALESCE(\"Grupo\", '') FROM \"Peças ou serviços\"",
         "FREIOS"},
        {"part's subgroup, closing the window",
         "Menu_309(7)",
         {"DELETE FROM \"Peças ou serviços\"", "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", "
                                               "\"Tipo\", \"Descrição\") VALUES ('00000001', "
                                               "'PEÇA', 'FILTRO')"},
         false,
         {"TESTE"},
         frmPecaserv::CampoSubgrupo,
         "Subgrupo",
         true,
         {{"Menu_309(14)", {"TESTE"}}},
         "SELECT COALESCE(\"Subgrupo\", '') FROM \"Peças ou serviços\"",
         "TESTE"},
        {"model's make",
         "Menu_309(12)",
         {"DELETE FROM \"Modelo\"", "DELETE FROM \"Marca do veiculo\""},
         true,
         {"VW", "GOL"},
         0,
         "Marca do veiculo",
         false,
         {{"Menu_309(11)", {"VW"}}},
         "SELECT \"Marca\" || '/' || \"Descrição do modelo\" FROM \"Modelo\" WHERE \"Marca\" <> 'FIAT'",
         "VW/GOL"},
        {"quotation's customer",
         "Menu_309(2)",
         {"DELETE FROM \"Clientes\""},
         true,
         {"", "1"},
         1,
         "Clientes",
         false,
         {{"Menu_309(4)", {"", "ANA"}}},
         "SELECT \"Código do cliente\" FROM \"Orçamento\"",
         "00000001"},
        {"invoice's supplier",
         "Menu_309(1)",
         {"DELETE FROM \"Fornecedores\""},
         true,
         {"123", "", "1"},
         1,
         "Fornecedores",
         false,
         {{"Menu_309(5)", {"F", "BETA"}}},
         "SELECT \"Código do fornecedor\" || '/' || \"Nº da nota\" FROM \"Nota de entrada\"",
         "0000001/00000123"},
        {"loose entry's part",
         "Menu_309(8)",
         {"DELETE FROM \"Peças ou serviços\""},
         true,
         {"", "1", "2", "COMPRA"},
         1,
         "Peças ou serviços",
         false,
         {{"Menu_309(7)", {"", "FILTRO"}}},
         "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Entradas avulsas\"",
         "00000001/2"},
        {"receivable's customer",
         "Menu_580(0)",
         {"DELETE FROM \"Clientes\""},
         true,
         {"NF 1", "1", "", "ABERTO", "01032024", "15032024", "100"},
         9,
         "Clientes",
         false,
         {{"Menu_309(4)", {"", "ANA"}}},
         "SELECT \"Código do cliente\" FROM \"Contas a receber\"",
         "00000001"},
        {"payable's supplier",
         "Menu_580(3)",
         {"DELETE FROM \"Fornecedores\""},
         true,
         {"NF 1", "ABERTO", "1", "", "01032024", "15032024", "100"},
         3,
         "Fornecedores",
         false,
         {{"Menu_309(5)", {"F", "BETA"}}},
         "SELECT \"Código do fornecedor\" FROM \"Contas a pagar\"",
         "0000001"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.antes)
            Sql(sql);
        ReconstroiContadores(*banco);
        const QStringList antes = Linhas(c.sql);
        auto* f = Abre<RecordForm>(c.menu);
        ASSERT_NE(f, nullptr);
        if (c.novo && f->vgSituacao() != SitIncluindo) Inclui();
        if (!c.novo && f->vgAlterar() != kVerdadeiro) Lapis();
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes{QMessageBox::Yes, QMessageBox::Yes};
        PessoaNasCaixas(pessoa, vistas, botoes, 6);
        FormataCampos* campo = f->txtCampoTab(c.campo);
        if (!c.novo) ClicaCampo(campo);
        QString texto;
        for (int i = 0; i < c.digitado.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            if (Foco() == campo->CtPriWidget()) texto = c.digitado[i];
            Escreve(c.digitado[i]);
        }
        ASSERT_FALSE(texto.isEmpty()) << "the look-up was never typed into";
        Tecla(Qt::Key_Tab);
        const QString tabela = QString::fromUtf8(c.tabela);
        EXPECT_EQ(Avisos(vistas, tabela, texto), 1) << vistas.join(u'\n').toStdString();

        // The save is refused with the look-up's message, the keyboard in the field.
        const auto salva = [&] {
            if (c.fecha)
                Tecla(Qt::Key_F4, Qt::ControlModifier);
            else
                Salva();
        };
        salva();
        EXPECT_EQ(Avisos(vistas, tabela, texto), 2) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Ativo<RecordForm>(), f);
        EXPECT_EQ(Foco(), campo->CtPriWidget()) << NomeFoco().toStdString();
        EXPECT_EQ(Linha(campo)->text(), texto);
        EXPECT_EQ(Linhas(c.sql), antes) << "stored before its row was registered";

        Cadastra(c.cadastro);
        EXPECT_EQ(Ativo<RecordForm>(), f);
        salva();
        EXPECT_EQ(Avisos(vistas, tabela, texto), 2) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QString::fromUtf8(c.gravado)})
            << vistas.join(u'\n').toStdString();
        RespondeAsCaixas();
        GuardaMensagens(true);
        Fecha();
    }
}

// Every look-up cell of the record forms' grids, its table without the row: the text typed stays
// in the cell, and leaving the cell refuses it with the look-up's message, the keyboard kept in
// the cell. The row registered through its catalogue window, Tab leaves the same cell with it and
// the grid's row is stored with that row.
TEST_P(CadastradoNoCaminho, CelulaDigitadaSemLinhaSoSeGravaComALinha) {
    Documentos();
    struct Caso {
        const char* nome;
        const char* menu;
        QStringList antes; // run before the form opens
        int grade;
        QStringList celulas; // from the new row's first cell, Tab between
        int celula;          // the look-up's, in `celulas`
        const char* tabela;  // the look-up's table
        QList<Cadastro> cadastro;
        const char* sql;
        const char* gravado;
    };
    const char* const veiculos = "SELECT \"Marca\" || '/' || \"Modelo\" || '/' || \"Cor\" FROM \"Veiculos do "
                                 "cliente\" WHERE \"Placa ou "
                                 "chassi\" LIKE 'DEF%'";
    const QStringList veiculo{"", "FIAT", "UNO", "2010", "2011", "AZUL", "100", "GNV", "X"};
    const auto comPlaca = [&veiculo](const char* placa, int i, const char* texto) {
        QStringList v = veiculo;
        v[0] = QString::fromLatin1(placa);
        v[i] = QString::fromUtf8(texto);
        return v;
    };
    const Caso casos[] = {
        {"vehicle's make",
         "Menu_309(4)",
         {"DELETE FROM \"Modelo\"", "DELETE FROM \"Marca do veiculo\""},
         0,
         comPlaca("DEF0001", 1, "VW").replaceInStrings(QStringLiteral("UNO"), QStringLiteral("GOL")),
         1,
         "Marca do veiculo",
         {{"Menu_309(11)", {"VW"}}, {"Menu_309(12)", {"VW", "GOL"}}},
         veiculos,
         "VW/GOL/AZUL"},
        {"vehicle's model",
         "Menu_309(4)",
         {"DELETE FROM \"Modelo\"", "DELETE FROM \"Marca do veiculo\"",
          "INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')",
          "DELETE FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" LIKE 'DEF%'"},
         0,
         comPlaca("DEF0002", 2, "PALIO"),
         2,
         "Modelo",
         {{"Menu_309(12)", {"FIAT", "PALIO"}}},
         veiculos,
         "FIAT/PALIO/AZUL"},
        {"vehicle's colour",
         "Menu_309(4)",
         {"DELETE FROM \"Cor\"", "DELETE FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" LIKE 'DEF%'"},
         0,
         comPlaca("DEF0003", 5, "PRATA").replaceInStrings(QStringLiteral("UNO"), QStringLiteral("PALIO")),
         5,
         "Cor",
         {{"Menu_309(15)", {"PRATA"}}},
         veiculos,
         "FIAT/PALIO/PRATA"},
        {"part's vehicle model",
         "Menu_309(7)",
         {"DELETE FROM \"Modelo\"", "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", "
                                    "\"Descrição\") VALUES ('00000099', 'PEÇA', 'CORREIA')"},
         0,
         {"SIENA", "2010", "2015"},
         0,
         "Modelo",
         {{"Menu_309(12)", {"FIAT", "SIENA"}}},
         "SELECT \"Modelo\" FROM \"Veículos que utilizam a peça\"",
         "SIENA"},
        {"order's part",
         "Menu_309(0)",
         {},
         0,
         {"4", "", "1", "40,00"},
         0,
         "Peças ou serviços",
         {{"Menu_309(7)", {"S", "BALANCEAMENTO"}}},
         "SELECT \"Código da peça\" FROM \"Itens da os\"",
         "00000004"},
        {"invoice's part",
         "Menu_309(1)",
         {},
         0,
         {"5", "1", "4,00"},
         0,
         "Peças ou serviços",
         {{"Menu_309(7)", {"", "PNEU"}}},
         "SELECT \"Código da peça\" FROM \"Itens da nota de entrada\"",
         "00000005"},
        {"quotation's part",
         "Menu_309(2)",
         {},
         0,
         {"6", "1", "63,70"},
         0,
         "Peças ou serviços",
         {{"Menu_309(7)", {"S", "CAMBAGEM"}}},
         "SELECT \"Código da peça\" FROM \"Itens do orçamento\"",
         "00000006"},
        {"order's payment",
         "Menu_309(0)",
         {"DELETE FROM \"Formas de pagamento\""},
         1,
         {"PIX", "15032024", "10,00"},
         0,
         "Formas de pagamento",
         {{"Menu_309(16)", {"PIX"}}},
         "SELECT \"Descrição da forma\" FROM \"Pagamentos\"",
         "PIX"},
        {"invoice's installment",
         "Menu_309(1)",
         {"DELETE FROM \"Formas de pagamento\""},
         1,
         {"PIX", "15032024", "10,00"},
         0,
         "Formas de pagamento",
         {{"Menu_309(16)", {"PIX"}}},
         "SELECT \"Descrição da forma\" FROM \"Pagamentos da entrada\"",
         "PIX"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const QString& sql : c.antes)
            Sql(sql);
        auto* f = Abre<RecordForm>(c.menu);
        ASSERT_NE(f, nullptr);
        if (auto* ordem = dynamic_cast<frmOrd_serv*>(f); ordem && c.grade == 1) Aba(ordem->Abas(), 1);
        GListV* g = f->Grid().value(c.grade);
        ASSERT_NE(g, nullptr);
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes;
        PessoaNasCaixas(pessoa, vistas, botoes, 4);
        const QString texto = c.celulas[c.celula];
        const QString tabela = QString::fromUtf8(c.tabela);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        for (int i = 0; i <= c.celula; ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(c.celulas[i]);
        }
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Avisos(vistas, tabela, texto), 1) << vistas.join(u'\n').toStdString();
        ASSERT_EQ(Foco(), g->EditorCelula()) << NomeFoco().toStdString();
        EXPECT_EQ(qobject_cast<QLineEdit*>(Foco())->text(), texto);

        Cadastra(c.cadastro);
        EXPECT_EQ(Ativo<RecordForm>(), f);
        ASSERT_EQ(Foco(), g->EditorCelula()) << NomeFoco().toStdString();
        Tecla(Qt::Key_Tab);
        for (int i = c.celula + 1; i < c.celulas.size(); ++i) {
            if (i > c.celula + 1) Tecla(Qt::Key_Tab);
            Escreve(c.celulas[i]);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(Linhas(c.sql).contains(QString::fromUtf8(c.gravado)))
            << Linhas(c.sql).join(u'|').toStdString();
        RespondeAsCaixas();
        GuardaMensagens(true);
        Fecha();
    }
}

// A grid's look-up cell refused while its table lacked the row takes it once it is registered,
// while the window stays open: left as it was, typed again, or picked from the list its "..."
// button drops, which lists every row registered meanwhile. Clientes' vehicle colour.
TEST_P(CadastradoNoCaminho, CelulaVeALinhaCadastradaComAJanelaAberta) {
    Insere(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000007', 'ANA')");
    struct Caso {
        const char* nome;
        std::function<void(GListV*)> retoma; // in the refused cell, with its row registered
    };
    const Caso casos[] = {
        {"left as it was", [](GListV*) {}},
        {"typed again", [](GListV*) { Escreve(QStringLiteral("PRATA")); }},
        {"picked from its list",
         [](GListV* g) {
             ClicaBotaoDaCelula(g);
             ClicaNaLista(QStringLiteral("AZUL"));
             ClicaBotaoDaCelula(g);
             ClicaNaLista(QStringLiteral("PRATA"));
         }},
    };
    int placa = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Cor\"");
        auto* f = Abre<RecordForm>("Menu_309(4)");
        ASSERT_NE(f, nullptr);
        GListV* g = f->Grid().value(0);
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes;
        PessoaNasCaixas(pessoa, vistas, botoes, 4);
        const QString chapa = QStringLiteral("GHI000%1").arg(++placa);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        for (const QString& celula :
             {chapa, QStringLiteral("FIAT"), QStringLiteral("UNO"), QStringLiteral("2010"),
              QStringLiteral("2011"), QStringLiteral("PRATA")}) {
            if (celula != chapa) Tecla(Qt::Key_Tab);
            Escreve(celula);
        }
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(Avisos(vistas, QStringLiteral("Cor"), QStringLiteral("PRATA")), 1)
            << vistas.join(u'\n').toStdString();
        Cadastra({{"Menu_309(15)", {"PRATA"}}, {"Menu_309(15)", {"AZUL"}}});
        ASSERT_EQ(Foco(), g->EditorCelula()) << NomeFoco().toStdString();
        c.retoma(g);
        EXPECT_EQ(qobject_cast<QLineEdit*>(g->EditorCelula())->text(), QStringLiteral("PRATA"));
        for (const QString& celula : {QStringLiteral("100"), QStringLiteral("GNV"), QStringLiteral("X")}) {
            Tecla(Qt::Key_Tab);
            Escreve(celula);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(
            Linhas("SELECT \"Cor\" FROM \"Veiculos do cliente\" WHERE \"Placa ou chassi\" = ?", {chapa}),
            QStringList{QStringLiteral("PRATA")});
        RespondeAsCaixas();
        GuardaMensagens(true);
        Fecha();
    }
}

// "Lançamento de parcelas" of the order and of the invoice, no payment form registered: PIX typed
// into "Forma de Pagamento" and 3 into "Qt. Parc." enable Gerar, which Tab from the frame's last
// field reaches and Space presses; pressed, it says PIX is not registered and makes nothing, and
// the keyboard is back in "Forma de Pagamento" with PIX selected, so BOLETO typed replaces it.
// BOLETO registered through its catalogue window, Gerar makes the three installments with it.
TEST_P(CadastradoNoCaminho, GerarSegueOTextoDaForma) {
    Documentos();
    struct Caso {
        const char* nome;
        const char* menu;
        int forma, parcelas;
        const char* sql;
    };
    const Caso casos[] = {
        {"order", "Menu_309(0)", 11, 12, "SELECT \"Descrição da forma\" FROM \"Pagamentos\""},
        {"invoice", "Menu_309(1)", 7, 8, "SELECT \"Descrição da forma\" FROM \"Pagamentos da entrada\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Formas de pagamento\"");
        auto* f = Abre<RecordForm>(c.menu);
        ASSERT_NE(f, nullptr);
        if (auto* ordem = dynamic_cast<frmOrd_serv*>(f)) Aba(ordem->Abas(), 1);
        auto* gerar = f->findChild<GBotao*>(QStringLiteral("Botao(0)"));
        ASSERT_NE(gerar, nullptr);
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes;
        PessoaNasCaixas(pessoa, vistas, botoes, 4);
        CampoTexto(f->txtCampoTab(c.forma), QStringLiteral("PIX"));
        CampoTexto(f->txtCampoTab(c.parcelas), QStringLiteral("3"));
        EXPECT_EQ(Avisos(vistas, QStringLiteral("Formas de pagamento"), QStringLiteral("PIX")), 1)
            << vistas.join(u'\n').toStdString();
        EXPECT_TRUE(gerar->isEnabled());
        QStringList caminho;
        for (int i = 0; i < 2 && Foco() != gerar; ++i) {
            Tecla(Qt::Key_Tab);
            caminho << NomeFoco();
        }
        ASSERT_EQ(Foco(), gerar) << caminho.join(u' ').toStdString();
        Tecla(Qt::Key_Space);
        EXPECT_EQ(Avisos(vistas, QStringLiteral("Formas de pagamento"), QStringLiteral("PIX")), 2)
            << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList());
        FormataCampos* forma = f->txtCampoTab(c.forma);
        EXPECT_EQ(Foco(), forma->CtPriWidget()) << NomeFoco().toStdString();
        EXPECT_EQ(Linha(forma)->selectedText(), QStringLiteral("PIX"));
        Escreve(QStringLiteral("BOLETO"));
        EXPECT_EQ(Linha(forma)->text(), QStringLiteral("BOLETO"));

        Cadastra({{"Menu_309(16)", {"BOLETO"}}});
        EXPECT_EQ(Ativo<RecordForm>(), f);
        EXPECT_TRUE(gerar->isEnabled());
        CliqueDaPessoa(gerar);
        EXPECT_EQ(vistas.size(), 2) << vistas.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList(3, QStringLiteral("BOLETO")));
        RespondeAsCaixas();
        GuardaMensagens(true);
        Fecha();
    }
}

} // namespace zorv::teste
