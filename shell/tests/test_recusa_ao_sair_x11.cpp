// A field, a grid cell or a grid row refused as the person leaves it, for another control, another
// cell or another document window: the refusal is said once, and the keyboard it gives back holds
// the refused text selected, so what is typed next replaces it and is what gets stored. On a real X
// display, whose focus moves between the windows as the desktop moves it.
#include <QMdiSubWindow>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "GerenciadorJanelas.h"
#include "RecordForm.h"
#include "TeclasFechamentoTeste.h"
#include "frmClientes.h"
#include "frmForneced.h"
#include "frmPecaserv.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A window manager hands the activation around as a desktop does.
const auto* const g_gerenciador = ::testing::AddGlobalTestEnvironment(new ComGerenciadorJanelas);

class RecusaAoSair : public BalcaoTeste {
protected:
    void SetUp() override {
        BalcaoTeste::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        CatalogoDoVeiculo();
        Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000007', "
               "'ANA')");
        Insere("INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
               "VALUES ('0000001', 'BETA')");
        Insere("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Int~lan\") "
               "VALUES ('00000001', 'FILTRO', 1)");
    }
    // The customer ANA's vehicles grid, its new row typed from its first cell with Tab between
    // the cells (an empty text leaves its cell empty), the keyboard left in the last one.
    GListV* VeiculoDigitado(RecordForm* clientes, const QStringList& celulas) {
        if (!clientes) {
            ADD_FAILURE() << "the customers' window did not open";
            return nullptr;
        }
        GListV* veiculos = clientes->Grid().value(0);
        ClicaCelula(veiculos, veiculos->ItemCount() - 1, 1);
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(celulas[i]);
        }
        return veiculos;
    }
};
INSTANTIATE_TEST_SUITE_P(SQLite, RecusaAoSair, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// How the refusal comes about, from the menu on, giving the control that must hold the keyboard
// once it is said; the answer to its box when it asks; what is typed there then (Tab between
// cells), before Ctrl+S; and what the table holds after it.
struct Caso {
    const char* nome;
    std::function<QWidget*()> recusa;
    QList<QMessageBox::StandardButton> respostas;
    QString mensagem;
    QString correto;
    const char* sql;
    QStringList guardado;
};

TEST_P(RecusaAoSair, TextoRecusadoSelecionadoETrocadoPeloDigitado) {
    // A vehicle whose Km is left empty.
    const QStringList semKm{"ABC1234", "FIAT", "UNO", "2010", "2011", "AZUL", "", "GNV"};
    // The customers' and the parts' windows side by side as the Window menu lays them, the parts'
    // one opened first or last; the keyboard in the customer's vehicle with no Km, the parts'
    // window then clicked on its title bar or on a field.
    const auto kmAoClicar = [this, &semKm](bool pecasAntes, bool noTitulo) {
        return [this, &semKm, pecasAntes, noTitulo]() -> QWidget* {
            RecordForm* pecas = pecasAntes ? Abre<RecordForm>("Menu_309(7)") : nullptr;
            auto* f = Abre<RecordForm>("Menu_309(4)");
            if (!pecas) pecas = Abre<RecordForm>("Menu_309(7)");
            if (!f || !pecas) {
                ADD_FAILURE() << "a window did not open";
                return nullptr;
            }
            Menu("Menu_Vert");
            VeiculoDigitado(f, semKm);
            QWidget* celula = Foco();
            QMdiSubWindow* sub = Abridores::SubJanela(pecas);
            if (noTitulo)
                Clica(sub, QPoint(sub->width() / 3, 8));
            else
                ClicaCampo(pecas->txtCampoTab(frmPecaserv::CampoDescricao));
            return celula;
        };
    };
    const char* const veiculos =
        "SELECT \"Placa ou chassi\" || '/' || \"Ano\" || '/' || \"Cor\" || '/' || \"Km\" "
        "FROM \"Veiculos do cliente\"";
    const QString kmInvalido = QStringLiteral("Km inválido!");
    const QStringList comKm{QStringLiteral("ABC1234/2010/AZUL/5000")};
    const Caso casos[] = {
        {"a new customer's CPF, Não",
         [this]() -> QWidget* {
             auto* f = Abre<RecordForm>("Menu_309(4)");
             Tecla(Qt::Key_I, Qt::ControlModifier);
             CampoTexto(f->txtCampoTab(frmClientes::CpNome), QStringLiteral("BRUNO"));
             CampoTexto(f->txtCampoTab(frmClientes::CpCpfCnpj), QStringLiteral("12345678900"));
             Tecla(Qt::Key_Tab);
             return f->txtCampoTab(frmClientes::CpCpfCnpj)->CtPriWidget();
         },
         {QMessageBox::No},
         QStringLiteral("Cpf_ou_cnpj inválido!\r\n\r\n") + CarregaResString(82),
         QStringLiteral("12345678909"),
         "SELECT \"Nome do cliente\" || '/' || \"Cpf ou cnpj\" FROM \"Clientes\" WHERE \"Cpf ou cnpj\" <> ''",
         {QStringLiteral("BRUNO/123.456.789-09")}},
        {"a quotation's date 31/02, the items grid clicked",
         [this]() -> QWidget* {
             auto* f = Abre<RecordForm>("Menu_309(2)");
             if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
             CampoTexto(f->txtCampoTab(1), QStringLiteral("00000007"));
             CampoTexto(f->txtCampoTab(2), QStringLiteral("31022024"));
             // Entering the items saves the quotation first.
             Clica(f->Grid().value(0)->Lista()->viewport());
             return f->txtCampoTab(2)->CtPriWidget();
         },
         {},
         QStringLiteral("Data não pode ser vazio!"),
         QStringLiteral("20032024"),
         "SELECT CAST(\"Data\" AS TEXT) FROM \"Orçamento\"",
         {QStringLiteral("2024-03-20 00:00:00")}},
        {"a supplier's contact born 31/02, Tab",
         [this]() -> QWidget* {
             auto* f = Abre<frmForneced>("Menu_309(5)");
             GListV* contatos = f->Grid().value(0);
             for (int i = 0; i < f->Tabs()->count(); ++i)
                 if (f->Tabs()->widget(i)->isAncestorOf(contatos)) Aba(f->Tabs(), i);
             ClicaCelula(contatos, contatos->ItemCount() - 1, 1);
             Escreve(QStringLiteral("TESTE"));
             Tecla(Qt::Key_Tab);
             Escreve(QStringLiteral("31022024"));
             QWidget* celula = Foco();
             Tecla(Qt::Key_Tab);
             return celula;
         },
         {},
         QStringLiteral("Campo DATA NASCIMENTO ilegal!"),
         QStringLiteral("10051980\t11999998888\t\t11988887777"),
         "SELECT \"Nome\" || '/' || CAST(\"Data nascimento\" AS TEXT) FROM \"Contatos fornecedor\"",
         {QStringLiteral("TESTE/1980-05-10 00:00:00")}},
        {"a vehicle's Km left empty, its customer's name clicked",
         [this, &semKm]() -> QWidget* {
             auto* f = Abre<RecordForm>("Menu_309(4)");
             VeiculoDigitado(f, semKm);
             QWidget* celula = Foco();
             ClicaCampo(f->txtCampoTab(frmClientes::CpNome));
             return celula;
         },
         {},
         kmInvalido,
         QStringLiteral("5000"),
         veiculos,
         comKm},
        {"a vehicle's Km left empty, the parts' window's title bar clicked",
         kmAoClicar(false, true),
         {},
         kmInvalido,
         QStringLiteral("5000"),
         veiculos,
         comKm},
        {"a vehicle's Km left empty, a field of the parts' window clicked",
         kmAoClicar(false, false),
         {},
         kmInvalido,
         QStringLiteral("5000"),
         veiculos,
         comKm},
        {"a vehicle's Km left empty, the title bar of the parts' window opened first clicked",
         kmAoClicar(true, true),
         {},
         kmInvalido,
         QStringLiteral("5000"),
         veiculos,
         comKm},
    };
    // With no window active (no window manager hands it back) the person's next click would
    // activate the main window.
    const auto ativa = [this] {
        Reativa();
        return QApplication::activeWindow() == janela.get();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The person goes on in the main window, which has the keyboard again after the last
        // case's boxes.
        ASSERT_TRUE(AtivaNoDesktop(janela.get()));
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> respostas = c.respostas;
        PessoaNasCaixas(pessoa, vistas, respostas);
        QWidget* recusado = c.recusa();
        // The desktop gives the main window back after the box, late on a loaded machine; the
        // person's next key comes once it has.
        ASSERT_TRUE(Ate(ativa, 10000)) << "the main window never had the keyboard back";
        QApplication::processEvents();
        EXPECT_EQ(vistas, QStringList{c.mensagem}) << "said once";
        EXPECT_EQ(Foco(), recusado) << CadeiaDoFoco();
        auto* linha = qobject_cast<QLineEdit*>(Foco());
        ASSERT_NE(linha, nullptr);
        EXPECT_EQ(linha->selectedText(), linha->text()) << "the refused text is selected";
        Escreve(c.correto);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(Linhas(c.sql), c.guardado) << Todas().toStdString();
        EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
        RespondeAsCaixas();
        GuardaMensagens(true);
        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_EQ(Ativo<RecordForm>(), nullptr) << Todas().toStdString();
        Insere("DELETE FROM \"Veiculos do cliente\"");
        Insere("DELETE FROM \"Contatos fornecedor\"");
        caixas.clear();
        mensagens.clear();
    }
}

} // namespace
