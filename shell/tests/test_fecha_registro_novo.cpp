// Closing a record form by the keys a person uses, on a new record typed into it.
#include "BalcaoTeste.h"
#include "GAreaMDI.h"
#include "RecordForm.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class FechaRegistroNovo : public BalcaoTeste {};
INSTANTIATE_TEST_SUITE_P(SQLite, FechaRegistroNovo, ::testing::Values(Motor::SQLite), NomeMotorTeste);

// Esc on a colour typed into a new record closes the form: leaving the field stores the colour,
// and with nothing left unsaved the close asks nothing.
TEST_P(FechaRegistroNovo, EscNoRegistroNovoGuardaEFechaSemPerguntar) {
    Menu("Menu_309(15)");
    ASSERT_NE(janela->FormAtivoWidget(), nullptr);
    auto* f = dynamic_cast<RecordForm*>(janela->FormAtivoWidget());
    ASSERT_NE(f, nullptr);
    ClicaCampo(f->txtCampoTab(0));
    Escreve(QStringLiteral("AZUL"));
    Tecla(Qt::Key_Escape);
    EXPECT_TRUE(caixas.isEmpty()) << Todas().toStdString();
    EXPECT_TRUE(janela->AreaMDI()->subWindowList().isEmpty()) << "Esc closes the form";
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("AZUL")});
}

} // namespace
