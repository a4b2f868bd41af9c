// The main window's refresh over a PostgreSQL server that ended the program's connection.
#include "ErroRepetido.h"

#include <QSignalSpy>

#include "BarraFerramentas.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

class ErroRepetidoNoServidor : public ErroRepetido {};

// The refresh re-reads the open forms behind the active one at every tick (here the customers, in
// the grid view, behind a new colour). With the program's connections ended by the server, 25
// ticks of 20 ms bring no error window (a form that cannot be read is skipped), and the person
// reaches the menu (Janela > Cascata) and closes every window.
TEST_P(ErroRepetidoNoServidor, RefreshSemServidorDeixaChegarAoMenu) {
    Insere("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('AZUL')");
    Insere(
        "INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES ('00000001', 'ANA')");
    Menu("Menu_309(4)");
    Tecla(Qt::Key_F9);
    Menu("Menu_309(15)");
    ASSERT_EQ(Janelas(), 2);
    const QStringList conexoes = Linhas("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                        "AND pid <> pg_backend_pid()");
    ASSERT_FALSE(conexoes.isEmpty());
    for (const QString& pid : conexoes)
        Linhas("SELECT pg_terminate_backend(CAST(? AS INTEGER))", {pid});

    const ErrosNaTela naTela;
    RoteiroModal pessoa;
    QStringList vistas;
    // Whatever the closes ask is answered Não.
    QList<QMessageBox::StandardButton> botoes{QMessageBox::No, QMessageBox::No};
    PessoaNasCaixas(pessoa, vistas, botoes, 8);
    QTimer* refresh = janela->Barra()->TimerRefresh();
    QSignalSpy tiques(refresh, &QTimer::timeout);
    refresh->start(20);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tiques.size() >= 25; }, 20000));
    EXPECT_TRUE(vistas.isEmpty()) << vistas.join(u'\n').toStdString();

    ClicaNoMenu("Menu_304(6)", "Menu_Cascata");
    for (int i = 0; i < 2 && Janelas() > 0; ++i)
        Tecla(Qt::Key_F4, Qt::ControlModifier);
    refresh->stop();
    EXPECT_EQ(Janelas(), 0) << vistas.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PostgreSQL, ErroRepetidoNoServidor, ::testing::Values(Motor::PostgreSQL),
                         NomeMotorTeste);

} // namespace
