#pragma once
// What a person types at the counter is stored as typed, or refused with a message and kept on
// the screen: an impossible date, an eleven-digit mobile, a note typed into the vehicles grid,
// a part picked by its code, a field entered by a click, a form that is only being viewed, and
// a refused save that says so once.
#include <QImage>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GradesCliente.h"
#include "ModeloCadastro.h"
#include "OrdemServicoTeste.h"
#include "frmClientes.h"
#include "frmContasrc.h"
#include "frmForneced.h"
#include "frmFormapg.h"
#include "frmFrm00608.h"

namespace zorv::teste {

class Digitado : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
        Insere("INSERT INTO \"Modelo\" (\"Marca\", \"Descrição do modelo\") VALUES ('FIAT', 'UNO')");
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    }
    template <typename T> T* Abre(const char* menu) {
        Menu(menu);
        return Ativo<T>();
    }
    static void CampoTexto(FormataCampos* c, const QString& texto) {
        ClicaCampo(c);
        Escreve(texto);
    }
    void Salva() { Tecla(Qt::Key_S, Qt::ControlModifier); }
    void Inclui() { Tecla(Qt::Key_I, Qt::ControlModifier); }
    void Fecha() {
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        resposta = RESPOSTA_OK;
        mensagens.clear();
        caixas.clear();
    }
    // A grid row typed from its first cell: Tab between the cells, Enter at the end, Down to
    // leave the row.
    static void LinhaNaGrade(GListV* g, const QStringList& celulas) {
        ClicaCelula(g, g->ItemCount() - 1, 1);
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            if (!celulas[i].isEmpty()) Escreve(celulas[i]);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
    }
    static void Aba(QTabWidget* abas, int i) { Clica(abas->tabBar(), abas->tabBar()->tabRect(i).center()); }
    // A double-click as a person makes it on a cell: the first click reaches the grid, the
    // second the cell's editor that the first one opened over it.
    static void DuploCliqueNaCelula(GListV* g, int linha, int coluna) {
        ClicaCelula(g, linha, coluna);
        QWidget* vista = g->Lista()->viewport();
        QWidget* topo = vista->window();
        const QPoint p = vista->mapTo(topo, g->Lista()->CentroCelula(linha, coluna));
        QWidget* alvo = topo->childAt(p);
        if (!alvo) alvo = vista;
        QTest::mouseDClick(alvo, Qt::LeftButton, {}, alvo->mapFrom(topo, p));
        QApplication::processEvents();
    }
    // The pencil of the toolbar, clicked.
    void Lapis() { Clica(janela->findChild<GBotao*>(QStringLiteral("botPaltera"))); }
};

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
        EXPECT_EQ(Linha(f->txtCampoTab(c.campo))->text(), QString::fromUtf8(c.mostrado)) << "kept on the screen";
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Ordem de serviço\""), QStringList{QStringLiteral("0")});
        // The refusal leaves the keyboard in the field with its text selected: typing mends it.
        EXPECT_EQ(Foco(), Linha(f->txtCampoTab(c.campo)));
        Escreve(QString::fromUtf8(c.campo == 15 ? "16032024" : "1730"));
    }
    mensagens.clear();
    Salva();
    EXPECT_EQ(f->vgSituacao(), SitVendo) << Todas().toStdString();
    const QStringList gravado = Linhas("SELECT \"Data saída\" || '/' || \"Hora saída\" FROM \"Ordem de serviço\"");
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
    for (const char* celula : {"abc1234", "FIAT", "UNO", "2010", "2011", "AZUL", "12000", "GNV", "TROCAR OLEO"}) {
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
        {"F4", [vaiAObs] {
             vaiAObs();
             Tecla(Qt::Key_F4);
         },
         "PNEU", "PNEU"},
        {"double-click, End", [g, vaiAObs] {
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
        EXPECT_EQ(Linhas("SELECT \"Obs\" FROM \"Veiculos do cliente\""), QStringList{QString::fromUtf8(a.gravado)});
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
    SqlNativo(*banco, QStringLiteral("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
                                     "VALUES ('0000001', 'DISTRIBUIDORA')"));
    SqlNativo(*banco,
              QStringLiteral("INSERT INTO \"Nota de entrada\" (\"Código da entrada\", \"Código do fornecedor\", \"Nº da "
                             "nota\", \"Data\", \"Total dos produtos\", \"Total desconto\", \"Total da nota\", "
                             "\"Atualiza preço\", \"Nome fantasia/nome\") VALUES ('00000050', '0000001', '123', ?, 0, 0, 0, "
                             "0, 'DISTRIBUIDORA')"),
              {VbDate::DeData(QDate(2024, 3, 15)).TextoDataHora()});
    struct Caso {
        const char* nome;
        const char* menu;
        QStringList celulas;
        const char* sql;
        const char* gravado;
    };
    const Caso casos[] = {
        {"order", "Menu_309(0)", {"00000002", "", "2"},
         "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Itens da os\"", "00000002/2"},
        {"invoice", "Menu_309(1)", {"00000002", "3", "4,00"},
         "SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Itens da nota de entrada\"", "00000002/3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto* f = Abre<ModeloCadastro>(c.menu);
        ASSERT_TRUE(f);
        LinhaNaGrade(f->Grid().value(0), c.celulas);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas(c.sql), QStringList{QString::fromUtf8(c.gravado)});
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
        Insere("UPDATE \"Formas de pagamento\" SET \"Gerar contas a pagar\" = -1 WHERE \"Descrição da forma\" = ?",
               {nome});
        mensagens.clear();
        caixas.clear();
        if (c.pelaCaixa)
            Tecla(Qt::Key_Tab);
        else
            Salva();
        ASSERT_EQ(mensagens.size(), 1) << Todas().toStdString();
        EXPECT_TRUE(mensagens[0].startsWith(QStringLiteral("SalvaDados ") + CarregaResString(122))) << Todas().toStdString();
        EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
        EXPECT_EQ(f->vgSituacao(), SitAlterando);
        mensagens.clear();
        Salva();
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(Linhas("SELECT \"Gerar conta a receber\" || '/' || \"Gerar contas a pagar\" FROM \"Formas de "
                         "pagamento\" WHERE \"Descrição da forma\" = ?",
                         {nome}),
                  QStringList{QStringLiteral("-1/-1")});
    }
}

} // namespace zorv::teste
