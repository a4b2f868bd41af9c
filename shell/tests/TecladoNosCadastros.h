#pragma once
// The record forms by the keyboard alone: Tab from a form's first field reaches each of its grids,
// and what is typed there is stored; Insert starts a new record, outside the grids; a field the
// person leaves empty stays empty when a message about it gives the keyboard back.
#include <QMdiSubWindow>
#include <QTabWidget>

#include "BalcaoTeste.h"
#include "BarraFerramentas.h"
#include "GAreaMDI.h"
#include "GBotao.h"
#include "MenusZORV.h"
#include "RecordForm.h"
#include "frmPecaserv.h"

namespace zorv::teste {

class TecladoNosCadastros : public BalcaoTeste {
protected:
    static constexpr int kTextoDescartaTeclado = 1002;
    // The page of a tab control that holds the grid, null when none does.
    static QWidget* PaginaDa(GListV* grade, QTabWidget*& abas) {
        for (QWidget* p = grade; p; p = p->parentWidget())
            if ((abas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                    : nullptr)) &&
                abas->indexOf(p) >= 0)
                return p;
        abas = nullptr;
        return nullptr;
    }
    // The form's first field in its tab order that takes the keys now.
    static FormataCampos* PrimeiroCampo(RecordForm* f) {
        for (QWidget* w = f->nextInFocusChain(); w && w != f; w = w->nextInFocusChain()) {
            if (!f->isAncestorOf(w) || !w->isVisible() || !w->isEnabled() ||
                !(w->focusPolicy() & Qt::TabFocus))
                continue;
            for (int i = 0; i < f->txtCp().size(); ++i)
                if (f->txtCp().at(i) == w) return f->txtCampoTab(i);
        }
        return nullptr;
    }
    // Tab pressed until the keys are in the grid, at most `vezes` times; on the tab bar of the
    // grid's tabs, Right until its page shows. The controls passed, for a failure to print.
    static bool TabAte(GListV* grade, int vezes, QStringList& caminho) {
        QTabWidget* abas = nullptr;
        QWidget* pagina = PaginaDa(grade, abas);
        for (int i = 0; i < vezes; ++i) {
            if (abas && Foco() == abas->tabBar())
                for (int k = 0; k < abas->count() && abas->currentWidget() != pagina; ++k) {
                    Tecla(Qt::Key_Right);
                    caminho << QStringLiteral("Right");
                }
            Tecla(Qt::Key_Tab);
            caminho << NomeFoco();
            if (grade->isAncestorOf(Foco())) return true;
        }
        return false;
    }
};

// Every record form of the menus with grids, on a stored record (or, for one that opens on a new
// record, with its first field typed): for each grid, a click in the first field and Tab, again
// and again (through the grids before it, and with Right on the tabs' bar to the grid's page),
// bring the keys into the grid.
TEST_P(TecladoNosCadastros, TabDoPrimeiroCampoChegaACadaGrade) {
    // The row each form's table gets before the form opens, by table.
    const QMap<QString, const char*> linhas{
        {QStringLiteral("Ordem de serviço"),
         "INSERT INTO \"Ordem de serviço\" (\"Código da os\") VALUES ('00000001')"},
        {QStringLiteral("Nota de entrada"),
         "INSERT INTO \"Nota de entrada\" (\"Código da entrada\") VALUES ('00000001')"},
        {QStringLiteral("Orçamento"),
         "INSERT INTO \"Orçamento\" (\"Código do orçamento\") VALUES ('00000001')"},
        {QStringLiteral("Clientes"),
         "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')"},
        {QStringLiteral("Fornecedores"),
         "INSERT INTO \"Fornecedores\" (\"Código do fornecedor\", \"Nome fantasia/nome\") "
         "VALUES ('0000001', 'BETA')"},
        {QStringLiteral("Peças ou serviços"),
         "INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Descrição\", \"Int~lan\") "
         "VALUES ('00000001', 'FILTRO', 1)"},
        {QStringLiteral("Marca do veiculo"),
         "INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')"},
        {QStringLiteral("Contas a receber"),
         "INSERT INTO \"Contas a receber\" (\"Código conta receber\") VALUES ('00000001')"},
    };
    resposta = RESPOSTA_NAO;
    int grades = 0;
    for (const ItemMenu& item : TabelaMenus()) {
        if (item.acao != AcaoMenu::Registro) continue;
        SCOPED_TRACE(item.nome);
        Menu(item.nome);
        auto* f = Ativo<RecordForm>();
        const bool comGrades = f && !f->Grid().isEmpty();
        if (comGrades) {
            const QString tabela = f->vgIdentTab();
            ASSERT_TRUE(linhas.contains(tabela)) << "no row for " << tabela.toStdString();
            // Reopened on its stored row.
            janela->AreaMDI()->closeAllSubWindows();
            QApplication::processEvents();
            Insere(linhas.value(tabela));
            Menu(item.nome);
            f = Ativo<RecordForm>();
            ASSERT_NE(f, nullptr);
            for (GListV* g : f->Grid()) {
                FormataCampos* campo = PrimeiroCampo(f);
                ASSERT_NE(campo, nullptr) << g->objectName().toStdString();
                ClicaCampo(campo);
                if (f->vgSituacao() == SitIncluindo) Escreve(QStringLiteral("VW"));
                QStringList caminho{NomeFoco()};
                EXPECT_TRUE(TabAte(g, 80, caminho))
                    << f->objectName().toStdString() << ' ' << g->objectName().toStdString() << ": "
                    << caminho.join(u' ').toStdString() << '\n'
                    << Todas().toStdString();
                ++grades;
            }
        }
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
    EXPECT_GE(grades, 14);
}

// From a new customer's last field Tab goes on to the tabs below: the list buttons beside the
// state and the kind of person are reached through their fields (F4), not by Tab.
TEST_P(TecladoNosCadastros, TabDoCelularVaiParaAsAbas) {
    Menu("Menu_309(4)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    Tecla(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    ClicaCampo(f->txtCampoTab(10));
    ASSERT_EQ(Foco(), f->txtCampoTab(10)->CtPriWidget());
    Tecla(Qt::Key_Tab);
    EXPECT_TRUE(qobject_cast<QTabBar*>(Foco())) << NomeFoco().toStdString();
}

// A customer's vehicle typed by the keyboard alone: Tab from the customer's fields into the
// vehicles grid, the vehicle's cells typed with Tab between them, Enter and Down. The customer is
// a new one, typed first (the Tab into the grid stores it), or one already stored.
TEST_P(TecladoNosCadastros, VeiculoDigitadoDepoisDoTabGuardado) {
    struct Caso {
        const char* nome;
        bool novo;
    };
    const Caso casos[] = {{"new customer", true}, {"stored customer", false}};
    CatalogoDoVeiculo();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Veiculos do cliente\"");
        Insere("DELETE FROM \"Clientes\"");
        if (!c.novo)
            Insere("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES "
                   "('00000007', 'ANA')");
        Menu("Menu_309(4)");
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (c.novo) {
            Tecla(Qt::Key_I, Qt::ControlModifier);
            // The kind of person, then the name: the code, never typed, is passed by.
            ASSERT_EQ(Foco(), f->txtCampoTab(12)->CtPriWidget()) << NomeFoco().toStdString();
            Tecla(Qt::Key_Tab);
            Escreve(QStringLiteral("ANA"));
        } else {
            ClicaCampo(PrimeiroCampo(f));
        }
        GListV* veiculos = f->Grid().value(0);
        QStringList caminho{NomeFoco()};
        ASSERT_TRUE(TabAte(veiculos, 40, caminho)) << caminho.join(u' ').toStdString() << '\n'
                                                   << Todas().toStdString();
        const QStringList celulas{
            QStringLiteral("ABC1234"), QStringLiteral("FIAT"), QStringLiteral("UNO"),
            QStringLiteral("2010"),    QStringLiteral("2011"), QStringLiteral("AZUL"),
            QStringLiteral("12500"),   QStringLiteral("GNV"),  QStringLiteral("TROCAR OLEO")};
        for (int i = 0; i < celulas.size(); ++i) {
            if (i > 0) Tecla(Qt::Key_Tab);
            Escreve(celulas[i]);
        }
        Tecla(Qt::Key_Return);
        Tecla(Qt::Key_Down);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        EXPECT_EQ(
            Linhas("SELECT v.\"Placa ou chassi\" || '/' || v.\"Marca\" || '/' || v.\"Modelo\" || '/' || "
                   "v.\"Ano\" || '/' || v.\"Km\" || '/' || c.\"Nome do cliente\" "
                   "FROM \"Veiculos do cliente\" v JOIN \"Clientes\" c "
                   "ON c.\"Código do cliente\" = v.\"Código do cliente\""),
            QStringList{QStringLiteral("ABC1234/FIAT/UNO/2010/12500/ANA")});
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
}

// Insert starts a new colour however the colour on screen came to be stored or left: the colour
// typed after it is stored too.
TEST_P(TecladoNosCadastros, InsertComecaRegistroNovoDepoisDeGravar) {
    struct Caso {
        const char* nome;
        std::function<void()> antes; // with AZUL typed into the new colour
    };
    const Caso casos[] = {
        {"saved by Ctrl+S", [] { Tecla(Qt::Key_S, Qt::ControlModifier); }},
        {"saved by leaving the field", [] { Tecla(Qt::Key_Tab); }},
        {"saved by the toolbar", [this] { Clica(janela->Barra()->Botao(CmdSalva)); }},
        {"cancelled by Ctrl+A", [] { Tecla(Qt::Key_A, Qt::ControlModifier); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Cor\"");
        Menu("Menu_309(15)");
        auto* cores = Ativo<RecordForm>();
        ASSERT_NE(cores, nullptr);
        Escreve(QStringLiteral("AZUL"));
        c.antes();
        ASSERT_EQ(cores->vgSituacao(), SitVendo) << Todas().toStdString();
        // The cancel asked whether to discard the colour; nothing else spoke.
        caixas.removeAll(QStringLiteral("292 ") + CarregaResString(kTextoDescartaTeclado));
        Tecla(Qt::Key_Insert);
        EXPECT_EQ(cores->vgSituacao(), SitIncluindo);
        EXPECT_EQ(Foco(), cores->txtCampoTab(0)->CtPriWidget()) << NomeFoco().toStdString();
        Escreve(QStringLiteral("PRETO"));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        const QString azul = QString::fromLatin1(QByteArray(c.nome).startsWith("cancelled") ? "" : "AZUL,");
        EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" ORDER BY 1").join(u','),
                  azul + QStringLiteral("PRETO"));
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        caixas.clear();
        mensagens.clear();
    }
}

// In a grid Insert stays the grid's: a make's models grid holding the keys leaves the make on
// screen as it is.
TEST_P(TecladoNosCadastros, InsertNaGradeFicaComAGrade) {
    Insere("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
    Menu("Menu_309(11)");
    auto* marcas = Ativo<RecordForm>();
    ASSERT_NE(marcas, nullptr);
    Escreve(QStringLiteral("VW"));
    GListV* modelos = marcas->Grid().value(0);
    QStringList caminho;
    ASSERT_TRUE(TabAte(modelos, 5, caminho)) << caminho.join(u' ').toStdString();
    ASSERT_EQ(marcas->vgSituacao(), SitVendo) << Todas().toStdString();
    Tecla(Qt::Key_Insert);
    EXPECT_EQ(marcas->vgSituacao(), SitVendo);
    EXPECT_TRUE(modelos->isAncestorOf(Foco())) << NomeFoco().toStdString();
    EXPECT_EQ(marcas->txtCampoTab(0)->Value().toString(), QStringLiteral("VW"));
}

// A new part whose "Tipo" the person empties and leaves is asked about once, and the answer stands.
// Sim lets the field go empty: the save is refused with the keyboard in the empty "Tipo" and
// nothing stored. Não gives the keyboard back to the empty field, where the type typed is stored.
TEST_P(TecladoNosCadastros, RespostaDeDeixarOCampoVazioFica) {
    const QString vazio = QStringLiteral("Tipo não pode ser vazio!");
    const QString pergunta = vazio + QStringLiteral("\n\n") + CarregaResString(82);
    for (const QMessageBox::StandardButton botao : {QMessageBox::Yes, QMessageBox::No}) {
        const bool sim = botao == QMessageBox::Yes;
        SCOPED_TRACE(sim ? "Sim" : "Não");
        Menu("Menu_309(7)");
        auto* f = Ativo<RecordForm>();
        ASSERT_NE(f, nullptr);
        if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
        ASSERT_EQ(f->vgSituacao(), SitIncluindo);
        FormataCampos* tipo = f->txtCampoTab(frmPecaserv::CampoTipo);
        QWidget* campo = tipo->CtPriWidget();
        ASSERT_EQ(Linha(tipo)->text(), QStringLiteral("PEÇA"));
        ClicaCampo(tipo);
        Tecla(Qt::Key_Delete);
        ASSERT_EQ(Linha(tipo)->text(), QString());
        RoteiroModal pessoa;
        QStringList vistas;
        QList<QMessageBox::StandardButton> botoes{botao};
        PessoaNasCaixas(pessoa, vistas, botoes);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(vistas, QStringList{pergunta});
        EXPECT_EQ(Linha(tipo)->text(), QString()) << "the answer was undone";
        if (sim) {
            EXPECT_NE(Foco(), campo);
            ClicaCampo(f->txtCampoTab(frmPecaserv::CampoDescricao));
            Escreve(QStringLiteral("FILTRO"));
            Tecla(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(vistas, (QStringList{pergunta, vazio}));
            EXPECT_EQ(Foco(), campo) << NomeFoco().toStdString();
            EXPECT_EQ(Linha(tipo)->text(), QString());
            EXPECT_EQ(f->vgSituacao(), SitIncluindo);
            EXPECT_EQ(Linhas("SELECT \"Descrição\" FROM \"Peças ou serviços\""), QStringList());
        } else {
            EXPECT_EQ(Foco(), campo) << NomeFoco().toStdString();
            Escreve(QStringLiteral("S"));
            ClicaCampo(f->txtCampoTab(frmPecaserv::CampoDescricao));
            Escreve(QStringLiteral("MAO DE OBRA"));
            Tecla(Qt::Key_S, Qt::ControlModifier);
            EXPECT_EQ(vistas, QStringList{pergunta});
            EXPECT_EQ(Linhas("SELECT \"Tipo\" || '/' || \"Descrição\" FROM \"Peças ou serviços\""),
                      QStringList{QStringLiteral("SERVIÇO/MAO DE OBRA")});
        }
        EXPECT_EQ(pessoa.Faltam().size(), 4 - vistas.size()) << "a box came that nobody saw";
        // The next case on a form of its own.
        RespondeAsCaixas();
        GuardaMensagens(true);
        resposta = RESPOSTA_SIM;
        if (f->vgSituacao() != SitVendo) Tecla(Qt::Key_A, Qt::ControlModifier);
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_EQ(Ativo<RecordForm>(), nullptr) << Todas().toStdString();
        Insere("DELETE FROM \"Peças ou serviços\"");
        caixas.clear();
        mensagens.clear();
    }
}

// A date filled with today's as the person enters it, then emptied: the save's refusal gives the
// keyboard back to the empty date, and the date typed there is the one stored.
TEST_P(TecladoNosCadastros, DataEsvaziadaFicaVaziaNaRecusa) {
    Insere(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Menu("Menu_309(2)");
    auto* f = Ativo<RecordForm>();
    ASSERT_NE(f, nullptr);
    if (f->vgSituacao() != SitIncluindo) Tecla(Qt::Key_I, Qt::ControlModifier);
    ASSERT_EQ(f->vgSituacao(), SitIncluindo);
    CampoTexto(f->txtCampoTab(1), QStringLiteral("00000001"));
    FormataCampos* data = f->txtCampoTab(2);
    ClicaCampo(data);
    ASSERT_EQ(Linha(data)->text(), QStringLiteral("15/03/2024")) << "the date is filled as it is entered";
    Tecla(Qt::Key_Delete);
    const auto semData = [data] {
        const QString t = Linha(data)->text();
        return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
    };
    ASSERT_TRUE(semData()) << Linha(data)->text().toStdString();
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    PessoaNasCaixas(pessoa, vistas, botoes);
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vistas, QStringList{QStringLiteral("Data não pode ser vazio!")});
    EXPECT_EQ(Foco(), data->CtPriWidget()) << NomeFoco().toStdString();
    EXPECT_TRUE(semData()) << Linha(data)->text().toStdString();
    EXPECT_EQ(Linhas("SELECT \"Código do orçamento\" FROM \"Orçamento\""), QStringList());
    Escreve(QStringLiteral("20032024"));
    Tecla(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    const QStringList gravadas = Linhas("SELECT CAST(\"Data\" AS TEXT) FROM \"Orçamento\"");
    ASSERT_EQ(gravadas.size(), 1);
    EXPECT_TRUE(gravadas[0].startsWith(QStringLiteral("2024-03-20"))) << gravadas[0].toStdString();
}

} // namespace zorv::teste
