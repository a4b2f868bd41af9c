#pragma once
// A record form opened from the menu, and a new record started by Ctrl+I, put the cursor in the
// form's first field: what a person types next is the record's, and Ctrl+S stores it. Going to
// another document window is no leaving of that field; the field is left when the person comes
// back and moves on.
#include <QMap>

#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "frmFrm00603.h"
#include "frmFrm00624.h"

namespace zorv::teste {

class PrimeiroCampo : public BalcaoTeste {
protected:
    static QWidget* CampoDe(ModeloCadastro* f, int i = 0) { return f->txtCampoTab(i)->CtPriWidget(); }
};

// Colours, opened as the menu opens them on a new record; every key goes where the keyboard sends
// it. A second colour follows the first by Ctrl+I.
TEST_P(PrimeiroCampo, OQueSeDigitaAoAbrirEAoIncluirVaiParaOPrimeiroCampo) {
    struct Caso {
        const char* nome;
        bool comLinhas; // the table holds a colour before the form opens
        bool inclui;    // Ctrl+I before typing
    };
    const Caso casos[] = {
        {"empty table, typed at once", false, false},
        {"empty table, Ctrl+I first", false, true},
        {"table with rows, Ctrl+I first", true, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Insere("DELETE FROM \"Cor\"");
        if (c.comLinhas) Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('VERDE')");
        Menu("Menu_309(15)");
        ASSERT_NE(janela->FormAtivoWidget(), nullptr);
        for (const QString cor : {QStringLiteral("AZUL"), QStringLiteral("PRETO")}) {
            if (c.inclui || cor != QLatin1String("AZUL")) Tecla(Qt::Key_I, Qt::ControlModifier);
            Escreve(cor);
            Tecla(Qt::Key_S, Qt::ControlModifier);
            EXPECT_TRUE(Todas().isEmpty()) << Todas().toStdString();
        }
        EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\" WHERE \"Descrição da cor\" <> 'VERDE' "
                         "ORDER BY 1"),
                  (QStringList{QStringLiteral("AZUL"), QStringLiteral("PRETO")}))
            << "focus on " << NomeFoco().toStdString();
        Tecla(Qt::Key_Escape);
        ASSERT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc closes the form";
    }
}

// The make form opens on a new record with the cursor in its empty field. Going to the models
// form asks nothing, however the person goes there; back in the make form, its field holds the
// cursor, and leaving it (Tab, or a click on the make's models grid, which may also be the way
// back) asks about the empty make as leaving it so straight after opening does.
TEST_P(PrimeiroCampo, OutraJanelaNaoPerguntaPeloCampoVazioESairAoVoltarPergunta) {
    enum class Ida { Nenhuma, MenuAbre, MenuReabre, Tecla, Clique };
    enum class Volta { Menu, Tecla, CliqueNoCampo, CliqueNaGrade };
    enum class Saida { Tab, CliqueNaGrade };
    struct Caso {
        const char* nome;
        Ida ida;
        Volta volta;
        Saida saida;
    };
    const Caso casos[] = {
        {"Tab straight after opening", Ida::Nenhuma, Volta::Menu, Saida::Tab},
        {"grid click straight after opening", Ida::Nenhuma, Volta::Menu, Saida::CliqueNaGrade},
        {"menu opens the models form, menu back, Tab", Ida::MenuAbre, Volta::Menu, Saida::Tab},
        {"menu opens the models form, click back, Tab", Ida::MenuAbre, Volta::CliqueNoCampo, Saida::Tab},
        {"menu brings the open models form, key back, Tab", Ida::MenuReabre, Volta::Tecla, Saida::Tab},
        {"next-window key, menu back, grid click", Ida::Tecla, Volta::Menu, Saida::CliqueNaGrade},
        {"click on the models field, click back, Tab", Ida::Clique, Volta::CliqueNoCampo, Saida::Tab},
        {"menu opens the models form, back by a grid click", Ida::MenuAbre, Volta::CliqueNaGrade,
         Saida::CliqueNaGrade},
    };
    const QString pergunta =
        QStringLiteral("276 Descrição da marca não pode ser vazio!\n\n") + CarregaResString(82);
    // What leaving the empty field asks when the person does it straight after opening.
    QMap<Saida, QStringList> hoje;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        frmFrm00624* modelos = nullptr;
        if (c.ida != Ida::MenuAbre && c.ida != Ida::Nenhuma) {
            Menu("Menu_309(12)");
            modelos = Ativo<frmFrm00624>();
            ASSERT_NE(modelos, nullptr);
        }
        Menu("Menu_309(11)");
        auto* marcas = Ativo<frmFrm00603>();
        ASSERT_NE(marcas, nullptr);
        ASSERT_EQ(Foco(), CampoDe(marcas)) << NomeFoco().toStdString();
        QWidget* grade = marcas->Grid().value(0)->Lista()->viewport();

        if (c.ida != Ida::Nenhuma) {
            switch (c.ida) {
            case Ida::Nenhuma: break;
            case Ida::MenuAbre:
            case Ida::MenuReabre: Menu("Menu_309(12)"); break;
            case Ida::Tecla: Tecla(Qt::Key_Tab, Qt::ControlModifier); break;
            case Ida::Clique: ClicaCampo(modelos->txtCampoTab(0)); break;
            }
            if (!modelos) modelos = Ativo<frmFrm00624>();
            ASSERT_NE(modelos, nullptr);
            EXPECT_EQ(janela->FormAtivoWidget(), modelos);
            EXPECT_TRUE(modelos->isAncestorOf(Foco())) << NomeFoco().toStdString();
            EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
            switch (c.volta) {
            case Volta::Menu: Menu("Menu_309(11)"); break;
            case Volta::Tecla: Tecla(Qt::Key_Tab, Qt::ControlModifier); break;
            case Volta::CliqueNoCampo: ClicaCampo(marcas->txtCampoTab(0)); break;
            case Volta::CliqueNaGrade: break;
            }
            if (c.volta != Volta::CliqueNaGrade) {
                EXPECT_EQ(janela->FormAtivoWidget(), marcas);
                EXPECT_EQ(Foco(), CampoDe(marcas)) << NomeFoco().toStdString();
                EXPECT_TRUE(caixas.isEmpty()) << caixas.join(u'\n').toStdString();
            }
        }

        resposta = RESPOSTA_NAO;
        if (c.saida == Saida::Tab)
            Tecla(Qt::Key_Tab);
        else
            Clica(grade);
        EXPECT_EQ(janela->FormAtivoWidget(), marcas);
        EXPECT_TRUE(caixas.contains(pergunta)) << caixas.join(u'\n').toStdString();
        if (c.ida == Ida::Nenhuma)
            hoje[c.saida] = caixas;
        else
            EXPECT_EQ(caixas, hoje.value(c.saida)) << "as leaving straight after opening";
        EXPECT_EQ(Foco(), CampoDe(marcas)) << "No keeps the cursor in the empty field";
        EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Marca do veiculo\""), QStringList{QStringLiteral("0")});

        resposta = RESPOSTA_NAO;
        janela->AreaMDI()->closeAllSubWindows();
        QApplication::processEvents();
        ASSERT_TRUE(janela->AreaMDI()->subWindowList().isEmpty());
        resposta = RESPOSTA_OK;
        caixas.clear();
        mensagens.clear();
    }
}

} // namespace zorv::teste
