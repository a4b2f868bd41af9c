#pragma once
// What a person types at the counter is stored as typed, or refused with a message and kept on
// the screen: an impossible date, an eleven-digit mobile, a note typed into the vehicles grid,
// a part picked by its code, a field entered by a click, a form that is only being viewed, and
// a refused save that says so once.
#include <QImage>
#include <QPlainTextEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "GAreaMDI.h"
#include "GBotao.h"
#include "GradesCliente.h"
#include "MaoNoBalcao.h"
#include "DocumentosEntradaTeste.h"
#include "ModeloCadastro.h"
#include "OrdemServicoTeste.h"
#include "frmClientes.h"
#include "frmContasrc.h"
#include "frmFormapg.h"
#include "frmForneced.h"
#include "frmFrm00604.h"
#include "frmFrm00608.h"
#include "frmParametr.h"

namespace zorv::teste {

class Digitado : public MaoNoBalcao {};

// An impossible date or time typed into an order is refused with its message and stays on the
// screen; the date typed right afterwards is the one stored.
TEST_P(Digitado, DataImpossivelNaOrdemEhRecusadaENaoApagada) {
    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    InsereVeiculo(*banco, QStringLiteral("00000099"), QStringLiteral("ABC1234"), 1000);
    struct Caso {
        int campo;
        const char* digitado;
        const char* mostrado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {15, "31022024", "31/02/2024", "Campo DATA SAÍDA ilegal!"},
        {16, "2599", "25:99", "HORA SAÍDA"},
    };
    auto* f = Abre<ModeloCadastro>("Menu_309(0)");
    ASSERT_TRUE(f);
    Inclui();
    CampoTexto(f->txtCampoTab(1), QStringLiteral("ABC1234"));
    CampoTexto(f->txtCampoTab(7), QStringLiteral("1500"));
    ClicaCampo(f->txtCampoTab(13));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.digitado);
        CampoTexto(f->txtCampoTab(c.campo), QString::fromUtf8(c.digitado));
        mensagens.clear();
        caixas.clear();
        Salva();
        const QStringList avisos = mensagens + caixas;
        ASSERT_EQ(avisos.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(avisos[0].contains(QString::fromUtf8(c.mensagem))) << avisos[0].toStdString();
        EXPECT_EQ(f->vgSituacao(), SitIncluindo);
        EXPECT_EQ(Linha(f->txtCampoTab(c.campo))->text(), QString::fromUtf8(c.mostrado))
            << "kept on the screen";
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Ordem de serviço\""), QStringList{QStringLiteral("0")});
        // The refusal leaves the keyboard in the field with its text selected: typing mends it.
        EXPECT_EQ(Foco(), Linha(f->txtCampoTab(c.campo)));
        Escreve(QString::fromUtf8(c.campo == 15 ? "16032024" : "1730"));
    }
    mensagens.clear();
    Salva();
    EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
    const QStringList gravado =
        Linhas("SELECT \"Data saída\" || '/' || \"Hora saída\" FROM \"Ordem de serviço\"");
    ASSERT_EQ(gravado.size(), 1);
    EXPECT_TRUE(gravado[0].startsWith(QStringLiteral("2024-03-16"))) << gravado[0].toStdString();
    EXPECT_TRUE(gravado[0].contains(QStringLiteral("17:30"))) << gravado[0].toStdString();
}

// A mobile number of eleven digits is stored whole, ten digits keep the old layout: in the
// customer's and the supplier's fields and in the supplier's contacts grid.
TEST_P(Digitado, CelularDeOnzeDigitosEhGuardadoInteiro) {
    struct Numero {
        const char* digitado;
        const char* gravado;
    };
    const Numero numeros[] = {{"19987654321", "(19)98765-4321"}, {"1933334444", "(19)3333-4444"}};
    int n = 0;
    for (const Numero& num : numeros) {
        SCOPED_TRACE(num.digitado);
        const QString nome = QStringLiteral("CLIENTE %1").arg(++n);
        auto* c = Abre<frmClientes>("Menu_309(4)");
        ASSERT_TRUE(c);
        Inclui();
        CampoTexto(c->txtCampoTab(frmClientes::CpNome), nome);
        ClicaCampo(c->txtCampoTab(frmClientes::CpTipoPessoa));
        CampoTexto(c->txtCampoTab(frmClientes::CpCelular), QString::fromUtf8(num.digitado));
        Salva();
        EXPECT_EQ(c->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT \"Celular\" FROM \"Clientes\" WHERE \"Nome do cliente\" = ?", {nome}),
                  QStringList{QString::fromUtf8(num.gravado)});
        Fecha();

        auto* f = Abre<frmForneced>("Menu_309(5)");
        ASSERT_TRUE(f);
        Inclui();
        CampoTexto(f->txtCampoTab(frmForneced::CpNome), nome);
        CampoTexto(f->txtCampoTab(frmForneced::CpTipoPessoa), QStringLiteral("JUR"));
        Tecla(Qt::Key_Return);
        CampoTexto(f->txtCampoTab(frmForneced::CpCelular), QString::fromUtf8(num.digitado));
        Salva();
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT \"Celular\" FROM \"Fornecedores\" WHERE \"Nome fantasia/nome\" = ?", {nome}),
                  QStringList{QString::fromUtf8(num.gravado)});
        Aba(f->Tabs(), 2);
        LinhaNaGrade(f->Grid().value(0), {nome, QString(), QStringLiteral("1933334444"), QString(),
                                          QString::fromUtf8(num.digitado)});
        EXPECT_EQ(Linhas("SELECT \"Celular\" FROM \"Contatos fornecedor\" WHERE \"Nome\" = ?", {nome}),
                  QStringList{QString::fromUtf8(num.gravado)})
            << Todas().toStdString();
        Fecha();
    }
}

// The note of a vehicle is typed into its cell like any other: after Tab from the fuel, into a
// new row, and into a stored row opened by a double-click or by F4.
TEST_P(Digitado, ObsDoVeiculoTomaODigitado) {
    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    auto* c = Abre<frmClientes>("Menu_309(4)");
    ASSERT_TRUE(c);
    Aba(c->Tabs(), clientes::GradeVeiculos);
    GListV* g = c->Grid().value(clientes::GradeVeiculos);
    // Tab out of the last cell stores the row (Enter in a note breaks its line).
    ClicaCelula(g, g->ItemCount() - 1, 1);
    for (const char* celula :
         {"abc1234", "FIAT", "UNO", "2010", "2011", "AZUL", "12000", "GNV", "TROCAR OLEO"}) {
        if (g->Col() > 1 || QString::fromUtf8(celula) != QStringLiteral("abc1234")) Tecla(Qt::Key_Tab);
        Escreve(QString::fromUtf8(celula));
    }
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
    EXPECT_EQ(Linhas("SELECT \"Combustível\" || '/' || \"Obs\" FROM \"Veiculos do cliente\""),
              QStringList{QStringLiteral("GNV/TROCAR OLEO")});
    struct Abertura {
        const char* nome;
        std::function<void()> abre;
        const char* digitado;
        const char* gravado;
    };
    // The note is the last column: Ctrl+End brings it into view on the stored row, its editor
    // open with the note selected.
    const auto vaiAObs = [g] {
        ClicaCelula(g, 0, 1);
        Tecla(Qt::Key_End, Qt::ControlModifier);
    };
    const Abertura aberturas[] = {
        {"typed over", vaiAObs, "FREIO", "FREIO"},
        {"F4",
         [vaiAObs] {
             vaiAObs();
             Tecla(Qt::Key_F4);
         },
         "PNEU", "PNEU"},
        {"double-click, End",
         [g, vaiAObs] {
             vaiAObs();
             ClicaCelula(g, 0, 8);
             DuploCliqueNaCelula(g, 0, 9);
             Tecla(Qt::Key_End);
         },
         " E FREIO", "PNEU E FREIO"},
    };
    for (const Abertura& a : aberturas) {
        SCOPED_TRACE(a.nome);
        a.abre();
        Escreve(QString::fromUtf8(a.digitado));
        Tecla(Qt::Key_Tab);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT \"Obs\" FROM \"Veiculos do cliente\""),
                  QStringList{QString::fromUtf8(a.gravado)});
        mensagens.clear();
        caixas.clear();
    }
}

// A part is picked by its code typed whole into the items grids of the order and of the
// invoice, as by its description.
TEST_P(Digitado, PecaPeloCodigoNaGradeDeItens) {
    PreparaCenario(*banco);
    InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15));
    SqlNativo(*banco, QStringLiteral(
                          "INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
                          "VALUES ('0000001', 'DISTRIBUIDORA')"));
    SqlNativo(
        *banco,
        QStringLiteral(
            "INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", \"Nº da "
            "nota\", \"Data\", \"Total dos produtos\", \"Total desconto\", \"Total da nota\", "
            "\"Atualiza preço\", \"Nome fantasia/nome\") VALUES ('00000050', '0000001', '123', ?, 0, 0, 0, "
            "0, 'DISTRIBUIDORA')"),
        {VbDate::DeData(QDate(2024, 3, 15)).TextoDataHora()});
    struct Caso {
        const char* nome;
        const char* menu;
        bool pelaLista;    // the part picked from the list F4 opens (Down, Enter), else its code typed
        QStringList resto; // the cells after the part, Tab between them
        const char* sql;
        const char* gravado;
    };
    const char* const itensOs =
        "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Itens da os\"";
    const char* const itensNota = "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM "
                                  "\"Itens da nota de entrada\" ORDER BY "
                                  "\"Item\"";
    const Caso casos[] = {
        {"order, code", "Menu_309(0)", false, {"", "2"}, itensOs, "00000002/2"},
        {"invoice, code", "Menu_309(1)", false, {"3", "4,00"}, itensNota, "00000002/3"},
        {"invoice, list", "Menu_309(1)", true, {"5", "4,00"}, itensNota, "00000002/3|00000001/5"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        GListV* g = f->Grid().value(0);
        ClicaCelula(g, g->ItemCount() - 1, 1);
        if (c.pelaLista) {
            Tecla(Qt::Key_F4);
            Tecla(Qt::Key_Down);
            Tecla(Qt::Key_Return);
        } else {
            Escreve(QStringLiteral("00000002"));
        }
        for (const QString& celula : c.resto) {
            Tecla(Qt::Key_Tab);
            Escreve(celula);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql).join(u'|'), QString::fromUtf8(c.gravado));
        Fecha();
    }
}

// A save refused because another station changed the record says so once, whether it came from
// Ctrl+S or from leaving the last box; the next save stores the user's change over the other
// station's.
TEST_P(Digitado, SalvamentoRecusadoAvisaUmaVez) {
    struct Caso {
        const char* nome;
        bool pelaCaixa; // the save comes from leaving the last box by Tab, else from Ctrl+S
    };
    const Caso casos[] = {{"PIX", false}, {"CHEQUE", true}};
    auto* f = Abre<frmFormapg>("Menu_309(16)");
    ASSERT_TRUE(f);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QString::fromUtf8(c.nome);
        if (f->vgSituacao() != SitIncluindo) Inclui();
        CampoTexto(f->txtCampoTab(0), nome);
        Salva();
        ASSERT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        if (f->vgAlterar() != kVerdadeiro) Lapis();
        Clica(f->ChkCp(0), QPoint(6, f->ChkCp(0)->height() / 2));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), f->ChkCp(1));
        Insere("UPDATE \"Formas de pagamento\" SET \"Gerar contas a pagar\" = -1 WHERE \"Descrição da "
               "forma\" = ?",
               {nome});
        mensagens.clear();
        caixas.clear();
        if (c.pelaCaixa)
            Tecla(Qt::Key_Tab);
        else
            Salva();
        ASSERT_EQ(mensagens.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("SalvaDados ") + CarregaResString(122)))
            << Todas().toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
        EXPECT_EQ(f->vgSituacao(), SitAlterando);
        mensagens.clear();
        Salva();
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(
            Linhas("SELECT \"Gerar conta a receber\" || '/' || \"Gerar contas a pagar\" FROM \"Formas de "
                   "pagamento\" WHERE \"Descrição da forma\" = ?",
                   {nome}),
            QStringList{QStringLiteral("-1/-1")});
    }
}

// A filled field entered by a click has its whole text selected, as Tab leaves it: what is typed
// replaces it and is what is stored; a second click places the caret.
TEST_P(Digitado, CampoEntradoPeloMouseTrocaOTexto) {
    PreparaCenario(*banco);
    InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15), false, 0, 1000);
    SqlNativo(*banco,
              QStringLiteral(
                  "INSERT INTO \"Contas a receber\" (\"Código conta receber\", \"Situação da conta\", "
                  "\"Código do cliente\", \"Nome do cliente\", \"Descrição da conta\", \"Data emissão\", "
                  "\"Data vencimento\", \"Valor\", \"Dívida da conta\") VALUES ('00000050', 'ABERTO', "
                  "'00000001', 'JOSÉ DA SILVA', 'REVISAO', ?, ?, 100, 100)"),
              {VbDate::DeData(QDate(2024, 3, 1)).TextoDataHora(),
               VbDate::DeData(QDate(2024, 3, 30)).TextoDataHora()});
    struct Caso {
        const char* nome;
        const char* menu;
        int campo;
        const char* digitado;
        const char* sql;
        const char* gravado;
    };
    const Caso casos[] = {
        {"order's km", "Menu_309(0)", 7, "1200", "SELECT \"Km atual\" FROM \"Ordem de serviço\"", "1200"},
        {"order's entry date", "Menu_309(0)", 13, "14032024",
         "SELECT \"Data entrada\" FROM \"Ordem de serviço\"", "2024-03-14"},
        {"receivable's due date", "Menu_580(0)", frmContasrc::CpVencimento, "13042024",
         "SELECT \"Data vencimento\" FROM \"Contas a receber\"", "2024-04-13"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->vgSituacao(), SitVendo);
        Lapis();
        QLineEdit* campo = Linha(f->txtCampoTab(c.campo));
        ASSERT_FALSE(campo->text().isEmpty());
        ClicaCampo(f->txtCampoTab(c.campo));
        EXPECT_EQ(campo->selectedText(), campo->text()) << "entered by a click, all of it selected";
        ClicaCampo(f->txtCampoTab(c.campo));
        EXPECT_FALSE(campo->hasSelectedText()) << "a second click places the caret";
        // Out and in again by the mouse.
        ClicaCampo(f->txtCampoTab(1));
        ClicaCampo(f->txtCampoTab(c.campo));
        Escreve(QString::fromUtf8(c.digitado));
        Salva();
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_TRUE(Linhas(c.sql).value(0).startsWith(QString::fromUtf8(c.gravado)))
            << Linhas(c.sql).value(0).toStdString();
        Fecha();
    }
}

// Tab in a memo goes on to the next control and Shift+Tab comes back to it, as in every other
// box: neither types a character, and what is stored is what was typed.
TEST_P(Digitado, TabSaiDoMemoEGuardaSoOQueSeDigitou) {
    PreparaCenario(*banco);
    InsereOrdem(*banco, QStringLiteral("00000050"), QStringLiteral("ABC1234"), QStringLiteral("00000001"),
                QStringLiteral("JOSÉ DA SILVA"), QDate(2024, 3, 15));
    Insere("UPDATE \"Clientes\" SET \"Tipo de pessoa\" = 'FÍSICA'");
    Insere("INSERT INTO \"Orçamento\" (\"Código do orçamento\", \"Código do cliente\", \"Nome do cliente\", "
           "\"Data\") VALUES ('00000001', '00000001', 'JOSÉ DA SILVA', ?)",
           {VbDate::DeData(QDate(2024, 3, 15)).TextoDataHora()});
    struct Caso {
        const char* nome;
        const char* menu;
        int campo;
        const char* sql;
    };
    const Caso casos[] = {
        {"order's complaint", "Menu_309(0)", 3, "SELECT \"Defeito reclamado\" FROM \"Ordem de serviço\""},
        {"order's notes", "Menu_309(0)", 4, "SELECT \"Informações adicionais\" FROM \"Ordem de serviço\""},
        {"quotation's notes", "Menu_309(2)", 4, "SELECT \"Obs\" FROM \"Orçamento\""},
        {"customer's notes", "Menu_309(4)", 11, "SELECT \"Obs\" FROM \"Clientes\" WHERE \"Obs\" <> ''"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        Lapis();
        auto* memo = qobject_cast<QPlainTextEdit*>(f->txtCampoTab(c.campo)->CtPriWidget());
        ASSERT_NE(memo, nullptr);
        // The page that holds it brought to the front by its tab.
        for (QWidget* w = memo; w && w != f; w = w->parentWidget())
            if (auto* abas = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget()
                                                                         : nullptr);
                abas && abas->indexOf(w) >= 0)
                Aba(abas, abas->indexOf(w));
        ASSERT_TRUE(memo->isVisible());
        ASSERT_TRUE(memo->toPlainText().isEmpty());
        Clica(memo->viewport(), QPoint(6, 6));
        ASSERT_EQ(Foco(), memo) << NomeFoco().toStdString();
        Escreve(QStringLiteral("AB"));
        Tecla(Qt::Key_Tab);
        EXPECT_NE(Foco(), memo);
        Tecla(Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(Foco(), memo) << NomeFoco().toStdString();
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("AB"));
        Salva();
        EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QStringLiteral("AB")});
        Fecha();
    }
}

// Where no command claims Ctrl+A (the receivables' settlement window) it selects the field's
// whole text, masked fields included, and the typing that follows replaces it.
TEST_P(Digitado, CtrlASelecionaOTextoForaDosCadastros) {
    Menu("Menu_580(1)");
    auto* baixa = Ativo<frmFrm00604>();
    ASSERT_NE(baixa, nullptr);
    QLineEdit* data = Linha(baixa->Campo(1));
    ClicaCampo(baixa->Campo(1));
    Escreve(QStringLiteral("15032024"));
    ASSERT_EQ(data->text(), QStringLiteral("15/03/2024"));
    // A click in the field that has the keyboard puts the caret after the text.
    Clica(data, QPoint(data->width() - 4, data->height() / 2));
    ASSERT_FALSE(data->hasSelectedText());
    Tecla(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(data->selectedText(), data->text());
    Escreve(QStringLiteral("16032024"));
    EXPECT_EQ(data->text(), QStringLiteral("16/03/2024"));
    EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
}

// A form only being viewed shows its fields read-only, so typing that goes nowhere is no
// surprise; the pencil's two states differ at a glance and its first press allows the typing,
// which is stored. After a new order is saved its payment frame takes typing without the pencil.
TEST_P(Digitado, VisualizacaoMostraSomenteLeituraEOLapisLiberaNaPrimeira) {
    DefineControleEstoque(*banco, false);
    Insere("UPDATE \"Parâmetros\" SET \"Nome fantasia\" = 'OFICINA', \"Endereço\" = 'RUA A', \"Bairro\" = "
           "'CENTRO', "
           "\"Cidade\" = 'CAMPINAS', \"Uf\" = 'SP'");
    auto* f = Abre<frmParametr>("Menu_309(18)");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->vgSituacao(), SitVendo);
    QLineEdit* nome = Linha(f->Caixa(frmParametr::CxFantasia));
    const auto pareceSomenteLeitura = [](QLineEdit* e) {
        return e->palette().color(QPalette::Base) == e->palette().color(QPalette::Window);
    };
    GBotao* lapis = janela->findChild<GBotao*>(QStringLiteral("botPaltera"));
    ASSERT_NE(lapis, nullptr);
    const QImage desligado = lapis->grab().toImage();
    EXPECT_TRUE(nome->isReadOnly());
    EXPECT_TRUE(pareceSomenteLeitura(nome));
    ClicaCampo(f->Caixa(frmParametr::CxFantasia));
    Escreve(QStringLiteral("X"));
    EXPECT_EQ(nome->text(), QStringLiteral("OFICINA"));

    Lapis();
    EXPECT_EQ(f->vgAlterar(), kVerdadeiro) << "the first press allows changes";
    EXPECT_FALSE(nome->isReadOnly());
    EXPECT_FALSE(pareceSomenteLeitura(nome));
    const QImage ligado = lapis->grab().toImage();
    ASSERT_EQ(ligado.size(), desligado.size());
    int diferentes = 0;
    for (int y = 0; y < ligado.height(); ++y)
        for (int x = 0; x < ligado.width(); ++x)
            diferentes += ligado.pixel(x, y) != desligado.pixel(x, y);
    EXPECT_GT(diferentes, ligado.width() * ligado.height() / 5) << "the pencil's states differ at a glance";
    ClicaCampo(f->Caixa(frmParametr::CxFantasia));
    Escreve(QStringLiteral("AUTO CENTER"));
    Salva();
    EXPECT_EQ(Linhas("SELECT \"Nome fantasia\" FROM \"Parâmetros\""),
              QStringList{QStringLiteral("AUTO CENTER")})
        << Todas().toStdString();
    Fecha();

    InsereCliente(*banco, QStringLiteral("00000099"), QStringLiteral("JOSE"));
    InsereVeiculo(*banco, QStringLiteral("00000099"), QStringLiteral("ABC1234"), 1000);
    InsereForma(*banco, QStringLiteral("BOLETO"), true);
    auto* ordem = Abre<frmOrd_serv>("Menu_309(0)");
    ASSERT_TRUE(ordem);
    Inclui();
    CampoTexto(ordem->txtCampoTab(1), QStringLiteral("ABC1234"));
    CampoTexto(ordem->txtCampoTab(7), QStringLiteral("1500"));
    ClicaCampo(ordem->txtCampoTab(13));
    Salva();
    ASSERT_EQ(ordem->vgSituacao(), SitVendo) << Todas().toStdString();
    QLineEdit* forma = Linha(ordem->txtCampoTab(11));
    EXPECT_FALSE(pareceSomenteLeitura(forma));
    CampoTexto(ordem->txtCampoTab(11), QStringLiteral("BOL"));
    EXPECT_EQ(forma->text(), QStringLiteral("BOLETO"));
    EXPECT_TRUE(pareceSomenteLeitura(Linha(ordem->txtCampoTab(7))));
    Lapis();
    EXPECT_EQ(ordem->vgAlterar(), kVerdadeiro) << "the first press allows changes";
    EXPECT_FALSE(pareceSomenteLeitura(Linha(ordem->txtCampoTab(7))));
}

// After a save the customer's form shows what the database stored: a column the database sets
// itself (a trigger: the state from the city, a district when none was typed) shows the stored
// value, whether the user typed over it or never touched it, and a field whose stored value did
// not change keeps its text and the cursor where the user left it.
// The supplier's invoice number typed short is zero-filled to its eight digits when the field is
// left, as the codes are: the screen and the stored invoice say the same.
TEST_P(Digitado, NumeroDaNotaPreenchidoComZeros) {
    InsereFornecedor(*banco, QStringLiteral("0000001"), QStringLiteral("DISTRIBUIDORA SUL"));
    auto* f = Abre<frmFrm00608>("Menu_309(1)");
    ASSERT_TRUE(f);
    if (f->vgSituacao() != SitIncluindo) Inclui();
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    CampoTexto(f->txtCampoTab(1), QStringLiteral("1"));
    CampoTexto(f->txtCampoTab(2), QStringLiteral("123"));
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(Linha(f->txtCampoTab(2))->text(), QStringLiteral("00000123"));
    Salva();
    ASSERT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
    EXPECT_EQ(Linhas("SELECT \"Código do fornecedor\" || '/' || \"Nº da nota\" FROM \"Nota de entrada\""),
              QStringList{QStringLiteral("0000001/00000123")});
    EXPECT_EQ(Linha(f->txtCampoTab(2))->text(), QStringLiteral("00000123"));
}

TEST_P(Digitado, AposSalvarOFormMostraOQueOBancoGuardou) {
    const bool servidor = GetParam() == Motor::PostgreSQL;
    const QStringList gatilho =
        servidor
            ? QStringList{QStringLiteral(
                              "CREATE FUNCTION zorv_uf_da_cidade() RETURNS trigger LANGUAGE plpgsql AS $$ "
                              "BEGIN "
                              "IF NEW.\"Cidade\" = 'RECIFE' THEN NEW.\"Uf\" := 'PE'; "
                              "ELSIF NEW.\"Cidade\" = 'NATAL' THEN NEW.\"Uf\" := 'RN'; END IF; "
                              "IF coalesce(NEW.\"Bairro\", '') = '' THEN NEW.\"Bairro\" := 'CENTRO'; END IF; "
                              "RETURN NEW; END $$"),
                          QStringLiteral("CREATE TRIGGER zorv_uf_da_cidade BEFORE INSERT OR UPDATE ON "
                                         "\"Clientes\" FOR EACH ROW EXECUTE FUNCTION zorv_uf_da_cidade()")}
            : QStringList{
                  QStringLiteral("CREATE TRIGGER zorv_uf_da_cidade AFTER INSERT ON \"Clientes\" BEGIN "
                                 "UPDATE \"Clientes\" SET \"Uf\" = CASE NEW.\"Cidade\" WHEN 'RECIFE' "
                                 "THEN 'PE' WHEN 'NATAL' THEN 'RN' ELSE \"Uf\" END, \"Bairro\" = "
                                 "coalesce(nullif(\"Bairro\", ''), 'CENTRO') WHERE \"Código do "
                                 "cliente\" = NEW.\"Código do cliente\"; END"),
                  QStringLiteral("CREATE TRIGGER zorv_uf_da_cidade_alterada AFTER UPDATE OF \"Cidade\" "
                                 "ON \"Clientes\" BEGIN UPDATE \"Clientes\" SET \"Uf\" = CASE "
                                 "NEW.\"Cidade\" WHEN 'RECIFE' THEN 'PE' WHEN 'NATAL' THEN 'RN' ELSE "
                                 "\"Uf\" END WHERE \"Código do cliente\" = NEW.\"Código do cliente\"; "
                                 "END")};
    for (const QString& comando : gatilho) {
        QSqlQuery q(banco->Connection());
        ASSERT_TRUE(q.exec(comando)) << q.lastError().text().toStdString();
    }
    auto* c = Abre<frmClientes>("Menu_309(4)");
    ASSERT_TRUE(c);
    const auto mostrado = [&] {
        QStringList r;
        for (int i : {int(frmClientes::CpNome), int(frmClientes::CpBairro), int(frmClientes::CpCidade),
                      int(frmClientes::CpUf)})
            r << Linha(c->txtCampoTab(i))->text();
        return r.join(QLatin1Char('|'));
    };
    const auto gravado = [&](const QString& codigo) {
        return Linhas("SELECT \"Nome do cliente\" || '|' || \"Bairro\" || '|' || \"Cidade\" || '|' || \"Uf\" "
                      "FROM \"Clientes\" WHERE \"Código do cliente\" = ?",
                      {codigo})
            .value(0);
    };

    Inclui();
    const QString codigo = Linha(c->txtCampoTab(frmClientes::CpCodigo))->text();
    CampoTexto(c->txtCampoTab(frmClientes::CpNome), QStringLiteral("MARIA"));
    ClicaCampo(c->txtCampoTab(frmClientes::CpTipoPessoa));
    CampoTexto(c->txtCampoTab(frmClientes::CpCidade), QStringLiteral("RECIFE"));
    CampoTexto(c->txtCampoTab(frmClientes::CpUf), QStringLiteral("SP"));
    Salva();
    ASSERT_EQ(c->vgSituacao(), SitVendo) << Todas().toStdString();
    EXPECT_EQ(gravado(codigo), QStringLiteral("MARIA|CENTRO|RECIFE|PE"));
    EXPECT_EQ(mostrado(), QStringLiteral("MARIA|CENTRO|RECIFE|PE"))
        << "the typed state and the empty district";
    EXPECT_EQ(Linha(c->txtCampoTab(frmClientes::CpCodigo))->text(), codigo);

    // An edit of the city alone: the state the user never touched follows the stored row; the
    // name, unchanged, keeps the cursor the user put at its start.
    if (c->vgAlterar() != kVerdadeiro) Lapis();
    ASSERT_EQ(c->vgAlterar(), kVerdadeiro);
    CampoTexto(c->txtCampoTab(frmClientes::CpCidade), QStringLiteral("NATAL"));
    QLineEdit* nome = Linha(c->txtCampoTab(frmClientes::CpNome));
    ClicaCampo(c->txtCampoTab(frmClientes::CpNome));
    Tecla(Qt::Key_Home);
    ASSERT_EQ(nome->cursorPosition(), 0);
    Salva();
    ASSERT_EQ(c->vgSituacao(), SitVendo) << Todas().toStdString();
    EXPECT_EQ(gravado(codigo), QStringLiteral("MARIA|CENTRO|NATAL|RN"));
    EXPECT_EQ(mostrado(), QStringLiteral("MARIA|CENTRO|NATAL|RN"));
    EXPECT_EQ(Foco(), nome);
    EXPECT_EQ(nome->cursorPosition(), 0) << "the unchanged name was not written again";
    EXPECT_FALSE(nome->hasSelectedText());
}

} // namespace zorv::teste
