// An error a timer meets again and again, in the main window over SQLite; and errors of work
// posted to a window, by the person's act or by the program itself.
#include "ErroRepetido.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QTimer>

#include "ConexaoAplicacao.h"
#include "GDataBase.h"
#include "GErro.h"
#include "Monotonico.h"
#include "RecordForm.h"
#include "frmFormapg.h"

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

// The payment forms save as the keyboard leaves their last box, through work posted to the window.
// The database refuses the new row: each time the person tabs out of the box the error window
// says so, and nothing is stored; once the refusal is gone, the same keys store the form.
TEST_P(ErroRepetido, GravacaoRecusadaAoSairDaUltimaCaixaApareceACadaVez) {
    RecusaInclusao("Formas de pagamento", "forma recusada pelo banco");
    Menu("Menu_309(16)");
    auto* formas = Ativo<frmFormapg>();
    ASSERT_NE(formas, nullptr);
    const ErrosNaTela naTela;
    RoteiroModal pessoa;
    QStringList detalhes;
    PessoaFechaOsErros(pessoa, detalhes, 4);
    const auto formasGravadas = [this] {
        return Linhas("SELECT \"Descrição da forma\" FROM \"Formas de pagamento\"");
    };
    Escreve(QStringLiteral("pix"));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        Tecla(Qt::Key_Tab);
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(Foco(), formas->ChkCp(1)) << CadeiaDoFoco();
        Tecla(Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor([&] { return detalhes.size() >= vez; }, 5000));
        EXPECT_EQ(detalhes.size(), vez) << detalhes.join(u'\n').toStdString();
        EXPECT_TRUE(detalhes.last().contains(QStringLiteral("forma recusada pelo banco")))
            << detalhes.last().toStdString();
        EXPECT_TRUE(formasGravadas().isEmpty());
        // The refused save hands the keyboard to the first field.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Foco() == Linha(formas->txtCampoTab(0)); }, 5000))
            << CadeiaDoFoco();
    }
    Sql(QStringLiteral("DROP TRIGGER \"Recusa Formas de pagamento\""));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    EXPECT_EQ(formasGravadas(), QStringList{QStringLiteral("PIX")});
    EXPECT_EQ(detalhes.size(), 2) << detalhes.join(u'\n').toStdString();
}

// Work the program posts by itself to the payment forms' window (each tick of a timer posts a new
// colour to be written, which the database refuses): its error window comes once while it
// repeats. Other work posted to the same window that fails otherwise (a make refused) is shown
// at once, and so is the save the person's Tab out of the last box posts there, refused too.
// Nothing is stored, and the log holds every failure.
TEST_P(ErroRepetido, OutroErroPostadoNaMesmaJanelaAparece) {
    RecusaInclusao("Cor", "cor recusada pelo banco");
    RecusaInclusao("Marca do veiculo", "marca recusada pelo banco");
    RecusaInclusao("Formas de pagamento", "forma recusada pelo banco");
    Menu("Menu_309(16)");
    auto* formas = Ativo<frmFormapg>();
    ASSERT_NE(formas, nullptr);
    Escreve(QStringLiteral("pix"));
    Tecla(Qt::Key_Tab);
    Tecla(Qt::Key_Tab);
    ASSERT_EQ(Foco(), formas->ChkCp(1)) << CadeiaDoFoco();
    // However slow the machine, the failures come within the time an error is held.
    const qint64 agora = MonotonicoMs();
    const FonteMonotonica fonte = DefineFonteMonotonica([agora] { return agora; });
    const auto restaura = qScopeGuard([&fonte] { DefineFonteMonotonica(fonte); });
    const ErrosNaTela naTela;
    RoteiroModal pessoa;
    QStringList detalhes;
    PessoaFechaOsErros(pessoa, detalhes, 5);
    QString insercao = QStringLiteral("INSERT INTO \"Cor\" (\"Descrição da cor\") VALUES ('VERDE')");
    int falhas = 0;
    QTimer relogio;
    relogio.setInterval(20);
    QObject::connect(&relogio, &QTimer::timeout, [&] {
        QMetaObject::invokeMethod(
            formas,
            [&falhas, sql = insercao] {
                ++falhas;
                BancoAplicacao()->Execute(sql);
            },
            Qt::QueuedConnection);
    });
    const auto falhou = [&](int vezes) {
        const int ate = falhas + vezes;
        return QTest::qWaitFor([&] { return falhas >= ate; }, 20000);
    };
    const auto vistos = [&detalhes] { return detalhes.join(u'\n').toStdString(); };
    relogio.start();
    ASSERT_TRUE(falhou(25));
    ASSERT_EQ(detalhes.size(), 1) << vistos();
    EXPECT_TRUE(detalhes[0].contains(QStringLiteral("cor recusada pelo banco"))) << vistos();

    insercao = QStringLiteral("INSERT INTO \"Marca do veiculo\" (\"Descrição da marca\") VALUES ('FIAT')");
    ASSERT_TRUE(falhou(25));
    ASSERT_EQ(detalhes.size(), 2) << vistos();
    EXPECT_TRUE(detalhes[1].contains(QStringLiteral("marca recusada pelo banco"))) << vistos();

    Tecla(Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return detalhes.size() >= 3; }, 5000)) << vistos();
    EXPECT_TRUE(detalhes[2].contains(QStringLiteral("forma recusada pelo banco"))) << vistos();
    ASSERT_TRUE(falhou(10));
    relogio.stop();
    QApplication::processEvents();
    EXPECT_EQ(detalhes.size(), 3) << vistos();
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Cor\""), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Marca do veiculo\""), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Linhas("SELECT COUNT(*) FROM \"Formas de pagamento\""), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Registro().filter(QStringLiteral("recusada pelo banco")).size(), falhas);
}

INSTANTIATE_TEST_SUITE_P(SQLite, ErroRepetido, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
