#pragma once
// One day at the counter by keyboard and mouse only, from the real main window: a customer with
// a mobile number and a vehicle typed into its grid with a note, a part and a service, a payment
// form, a service order with an exit date clicked into, both items typed into its grid (the part
// by its code) and its installments generated, a part of its receivable settled, and the order
// printed to a PDF file with no printer installed. Every row is checked at the end.
#include <QFile>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <cstring>

#include "BalcaoTeste.h"
#include "Comandos.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "GradesCliente.h"
#include "Janelas.h"
#include "OrdemServicoTeste.h"
#include "ReportForm.h"
#include "TextoPdf.h"
#include "frmClientes.h"
#include "frmContasrc.h"
#include "frmFormapg.h"
#include "frmPecaserv.h"

namespace zorv::teste {

class DiaNoBalcao : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        DefineControleEstoque(*banco, true);
        for (const char* m : {"FIAT", "VOLKSWAGEN"})
            Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES (?)",
                   {QString::fromUtf8(m)});
        Insere("INSERT INTO \"Modelo\" (\"Marca\", \"Descrição do modelo\") VALUES ('FIAT', 'UNO')");
        Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
        pdf = casa.Dir() + QStringLiteral("ordem.pdf");
        DefinePerguntaArquivoPdf([this](const QString& sugestao) {
            sugestoes << sugestao;
            return pdf;
        });
    }
    void TearDown() override {
        DefinePerguntaArquivoPdf(nullptr);
        BalcaoTeste::TearDown();
    }
    // A field: click into it and type, as a person does.
    static void Campo(ModeloCadastro* f, int i, const QString& texto) {
        ClicaCampo(f->txtCampoTab(i));
        Escreve(texto);
    }
    // A grid row typed from its first cell: Tab between the cells, Enter at the end.
    static void LinhaNaGrade(GListV* g, const QStringList& celulas, int coluna = 1) {
        ClicaCelula(g, g->ItemCount() - 1, coluna);
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            if (!celulas[i].isEmpty()) Escreve(celulas[i]);
        }
        // Enter ends the last cell (a list's pick), leaving the row stores it.
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
    }
    void Fecha() {
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
    }
    void Salva() { Tecla(Qt::Key_S, Qt::ControlModifier); }
    void Inclui() { Tecla(Qt::Key_I, Qt::ControlModifier); }

    void Dia() {
        // The customer, and the vehicle typed into its grid.
        Menu("Menu_309(4)");
        auto* cliente = Ativo<frmClientes>();
        ASSERT_TRUE(cliente);
        Inclui();
        Campo(cliente, frmClientes::CpNome, QStringLiteral("JOÃO DA SILVA"));
        ClicaCampo(cliente->txtCampoTab(frmClientes::CpTipoPessoa));
        Campo(cliente, frmClientes::CpCpfCnpj, QStringLiteral("52998224725"));
        Campo(cliente, frmClientes::CpCelular, QStringLiteral("19987654321"));
        Salva();
        ASSERT_EQ(cliente->vgSituacao(), SitVendo) << Todas().toStdString();
        Clica(cliente->Tabs()->tabBar(),
              cliente->Tabs()->tabBar()->tabRect(clientes::GradeVeiculos).center());
        // The note is the last cell: Tab out of it stores the row (Enter breaks its line).
        GListV* veiculos = cliente->Grid().value(clientes::GradeVeiculos);
        ClicaCelula(veiculos, veiculos->ItemCount() - 1, 1);
        for (const char* celula :
             {"abc1234", "FIAT", "UNO", "2010", "2011", "AZUL", "12000", "GNV", "TROCAR OLEO"}) {
            if (veiculos->Col() > 1 || std::strcmp(celula, "abc1234") != 0) Tecla(Qt::Key_Tab);
            Escreve(QString::fromUtf8(celula));
        }
        Tecla(Qt::Key_Tab);
        Fecha();

        // A part under stock control and a service.
        Menu("Menu_309(7)");
        auto* peca = Ativo<frmPecaserv>();
        ASSERT_TRUE(peca);
        const struct {
            const char *tipo, *descricao, *venda, *estoque;
        } itens[] = {{"PEÇA", "FILTRO DE OLEO", "25,00", "10"}, {"SERVIÇO", "MAO DE OBRA", "50,00", nullptr}};
        for (const auto& i : itens) {
            Inclui();
            Campo(peca, frmPecaserv::CampoTipo, QString::fromUtf8(i.tipo));
            Campo(peca, frmPecaserv::CampoDescricao, QString::fromUtf8(i.descricao));
            Campo(peca, frmPecaserv::CampoVenda, QString::fromUtf8(i.venda));
            if (i.estoque) Campo(peca, frmPecaserv::CampoInicial, QString::fromUtf8(i.estoque));
            Salva();
            ASSERT_EQ(peca->vgSituacao(), SitVendo) << i.descricao << Todas().toStdString();
        }
        Fecha();

        // The payment form that gives receivables.
        Menu("Menu_309(16)");
        auto* forma = Ativo<frmFormapg>();
        ASSERT_TRUE(forma);
        Inclui();
        Campo(forma, 0, QStringLiteral("BOLETO"));
        Clica(forma->ChkCp(0), QPoint(6, forma->ChkCp(0)->height() / 2));
        Salva();
        ASSERT_EQ(forma->vgSituacao(), SitVendo) << Todas().toStdString();
        Fecha();

        // The order for the vehicle, its two items typed into the grid, two installments.
        Menu("Menu_309(0)");
        auto* ordem = Ativo<frmOrd_serv>();
        ASSERT_TRUE(ordem);
        Inclui();
        codigoOrdem = Linha(ordem->txtCampoTab(0))->text();
        Campo(ordem, 1, QStringLiteral("ABC1234"));
        Campo(ordem, 7, QStringLiteral("12500"));
        ClicaCampo(ordem->txtCampoTab(13));
        // The exit date, filled with today on entry by a click, typed over.
        Campo(ordem, 15, QStringLiteral("16032024"));
        Campo(ordem, 11, QStringLiteral("BOLETO"));
        Tecla(Qt::Key_Return);
        Campo(ordem, 12, QStringLiteral("2"));
        Salva();
        ASSERT_EQ(ordem->vgSituacao(), SitVendo) << Todas().toStdString();
        GListV* itensOrdem = ordem->Grid().value(0);
        LinhaNaGrade(itensOrdem, {"00000001", "", "2"});
        LinhaNaGrade(itensOrdem, {"MAO", "", "1"});
        Clica(ordem->Botao(0));

        // Printed with no printer: to the PDF file the user names.
        Clica(ordem->Botao(1));
        auto* relatorio = dynamic_cast<ReportForm*>(janela->FormAtivoWidget());
        ASSERT_NE(relatorio, nullptr) << Todas().toStdString();
        Clica(relatorio->opcFrame0Cp[DestImpressora],
              QPoint(6, relatorio->opcFrame0Cp[DestImpressora]->height() / 2));
        Clica(relatorio->botOk);
        Fecha();

        // Part of the order's receivable settled from the receivables form.
        Menu("Menu_580(0)");
        auto* contas = Ativo<frmContasrc>();
        ASSERT_TRUE(contas);
        Clica(contas->Tabs()->tabBar(), contas->Tabs()->tabBar()->tabRect(frmContasrc::GradeBaixas).center());
        LinhaNaGrade(contas->Grid().value(frmContasrc::GradeBaixas),
                     {"15032024", "DINHEIRO", "", "", "30,00"});
        Fecha();
    }

    QString pdf;
    QStringList sugestoes;
    QString codigoOrdem;
};

// Every row the day stored, once, at the end; no message the day did not ask for.
TEST_P(DiaNoBalcao, UmDiaPeloTecladoEPeloMouse) {
    Dia();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'\n').toStdString();
    EXPECT_EQ(
        Linhas("SELECT \"Nome do cliente\" || '/' || \"Tipo de pessoa\" || '/' || \"Cpf ou cnpj\" || '/' || "
               "\"Celular\" FROM \"Clientes\""),
        QStringList{QStringLiteral("JOÃO DA SILVA/FÍSICA/529.982.247-25/(19)98765-4321")});
    EXPECT_EQ(
        Linhas(
            "SELECT \"Placa ou chassi\" || '/' || \"Marca\" || '/' || \"Modelo\" || '/' || \"Ano\" || '/' || "
            "\"Modelo ano\" || '/' || \"Cor\" || '/' || \"Km\" || '/' || \"Combustível\" || '/' || \"Obs\" "
            "FROM \"Veiculos do cliente\""),
        QStringList{QStringLiteral("ABC1234/FIAT/UNO/2010/2011/AZUL/12500/GNV/TROCAR OLEO")});
    EXPECT_EQ(
        Linhas(
            "SELECT \"Tipo\" || '/' || \"Descrição\" || '/' || CAST(\"Preço de venda\" AS INTEGER) || '/' || "
            "CAST(\"Estoque atual\" AS INTEGER) FROM \"Peças ou serviços\" ORDER BY \"Código da peça\""),
        (QStringList{QStringLiteral("PEÇA/FILTRO DE OLEO/25/8"),
                     QStringLiteral("SERVIÇO/MAO DE OBRA/50/0")}));
    EXPECT_EQ(
        Linhas(
            "SELECT \"Descrição da forma\" || '/' || \"Gerar conta a receber\" FROM \"Formas de pagamento\""),
        QStringList{QStringLiteral("BOLETO/-1")});
    EXPECT_EQ(Linhas("SELECT \"Placa ou chassi\" || '/' || \"Nome do cliente\" || '/' || CAST(\"Valor "
                     "total\" AS INTEGER) "
                     "FROM \"Ordem de serviço\" WHERE \"Código da os\" = ?",
                     {codigoOrdem}),
              QStringList{QStringLiteral("ABC1234/JOÃO DA SILVA/100")});
    EXPECT_EQ(
        Linhas("SELECT \"Data saída\" FROM \"Ordem de serviço\" WHERE \"Código da os\" = ?", {codigoOrdem})
            .value(0)
            .left(10),
        QStringLiteral("2024-03-16"));
    EXPECT_EQ(Linhas("SELECT \"Código da peça\" || '/' || CAST(\"Quantidade\" AS INTEGER) FROM \"Itens da "
                     "os\" ORDER BY "
                     "\"Seq\""),
              (QStringList{QStringLiteral("00000001/2"), QStringLiteral("00000002/1")}));
    EXPECT_EQ(
        Linhas(
            "SELECT CAST(SUM(\"Valor\") AS INTEGER) || '/' || CAST(SUM(\"Dívida da conta\") AS INTEGER) FROM "
            "\"Contas a receber\""),
        QStringList{QStringLiteral("100/70")});
    EXPECT_EQ(Linhas("SELECT CAST(\"Valor pago\" AS INTEGER) FROM \"Dados da baixa cr\""),
              QStringList{QStringLiteral("30")});
    ASSERT_EQ(sugestoes.size(), 1);
    const QString texto = TextoDoPdf(pdf);
    for (const QString& esperado : {codigoOrdem, QStringLiteral("JOÃO DA SILVA"), QStringLiteral("100,00")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

} // namespace zorv::teste
