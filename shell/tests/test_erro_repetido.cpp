// An error a timer meets again and again, in the main window over SQLite.
#include "ErroRepetido.h"

#include <QTimer>

#include "GErro.h"
#include "RecordForm.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

// A timer that fails every 20 ms, with another text each time (a requery of a database gone
// away), while a colour is being typed: the person closes its error window once, then reaches
// the menu, stores the colour by Editar > Gravar and closes the window by Ctrl+F4; the timer's
// other failures went to the log.
TEST_P(ErroRepetido, TemporizadorQueFalhaDeixaChegarAoMenu) {
    Menu("Menu_309(15)");
    auto* cores = Ativo<RecordForm>();
    ASSERT_NE(cores, nullptr);
    Escreve(QStringLiteral("VERDE"));
    const ErrosNaTela naTela;
    RoteiroModal pessoa;
    QStringList vistas;
    QList<QMessageBox::StandardButton> botoes;
    // The error window, and any that should not come.
    PessoaNasCaixas(pessoa, vistas, botoes, 3);
    QTimer requery;
    requery.setInterval(20);
    int falhas = 0;
    QObject::connect(&requery, &QTimer::timeout, [&falhas] {
        ++falhas;
        throw GErro(3021, QStringLiteral("GRecordSet.Requery"),
                    QStringLiteral("Sem registro atual: conexão perdida (%1)").arg(falhas));
    });
    requery.start();
    ASSERT_TRUE(QTest::qWaitFor([&vistas] { return !vistas.isEmpty(); }, 20000));
    const int ate = falhas + 25;
    ASSERT_TRUE(QTest::qWaitFor([&] { return falhas >= ate || vistas.size() > 1; }, 20000));
    ASSERT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();

    ClicaNoMenu("Menu_304(4)", "Menu_Salva");
    EXPECT_EQ(Linhas("SELECT \"Descrição da cor\" FROM \"Cor\""), QStringList{QStringLiteral("VERDE")});
    Tecla(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(Janelas(), 0);
    requery.stop();
    EXPECT_EQ(vistas.size(), 1) << vistas.join(u'\n').toStdString();
    EXPECT_GT(falhas, 25);
    EXPECT_EQ(Registro().filter(QStringLiteral("GRecordSet.Requery")).size(), falhas);
    EXPECT_EQ(Registro().filter(QStringLiteral("conexão perdida (%1)").arg(falhas)).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ErroRepetido, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
