// A record form opened from the menu, and a new record started by Ctrl+I, put the cursor in the
// form's first field: what a person types next is the record's, and Ctrl+S stores it.
#include "BalcaoTeste.h"
#include "GAreaMDI.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class PrimeiroCampo : public BalcaoTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, PrimeiroCampo, ::testing::Values(Motor::SQLite), NomeMotorTeste);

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

// Esc on a colour typed into a new record closes the form: leaving the field stores the colour,
// and with nothing left unsaved the close asks nothing.
TEST_P(PrimeiroCampo, EscNoRegistroNovoGuardaEFechaSemPerguntar) {
    Menu("Menu_309(15)");
    ASSERT_NE(janela->FormAtivoWidget(), nullptr);
    Escreve(QStringLiteral("AZUL"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
    EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc closes the form";
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("AZUL")});
}

} // namespace
