// Record-form saves under stress: two workstations saving the same record, and a process
// killed in the middle of its saves.
#include <QRegularExpression>

#include "SalvamentoTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

using Estacoes = SalvamentoTeste;

// Each station saves the record 1,000 times from what it read, raising a count by one: the
// final count is the number of saves reported done, so none overwrote a change it had not
// read, and every save that did not go through was refused with 3600 (after waits, if any) or
// gave up after all its lock waits, which the user is told of.
TEST_P(Estacoes, DuasEstacoesSalvamOMesmoRegistroMilVezesCada) {
    Sql("UPDATE \"Clientes\" SET \"Nome do cliente\" = '0' WHERE \"Código do cliente\" = '00000901'");
    auto a = Estacao();
    auto b = Estacao();
    for (SegundaEstacao* e : {a.get(), b.get()}) {
        e->processo.write("salva\t00000901\t1000\n");
        e->processo.waitForBytesWritten();
    }
    const QRegularExpression resumo(
        QStringLiteral("feitas (\\d+) recusadas (\\d+) outras (\\d+) esperas (\\d+) desistencias (\\d+)"));
    int feitas = 0, recusadas = 0, esperas = 0, desistencias = 0;
    for (SegundaEstacao* e : {a.get(), b.get()}) {
        while (!e->processo.canReadLine())
            ASSERT_TRUE(e->processo.waitForReadyRead(300000));
        const QString linha = QString::fromUtf8(e->processo.readLine()).trimmed();
        const QRegularExpressionMatch m = resumo.match(linha);
        ASSERT_TRUE(m.hasMatch()) << linha.toStdString() << e->processo.readAllStandardError().toStdString();
        EXPECT_EQ(m.captured(3).toInt(), 0) << "a conflict ended in something else than a wait, 3600 or 3218";
        feitas += m.captured(1).toInt();
        recusadas += m.captured(2).toInt();
        esperas += m.captured(4).toInt();
        desistencias += m.captured(5).toInt();
    }
    EXPECT_EQ(feitas + recusadas + desistencias, 2000);
    EXPECT_GT(recusadas + esperas, 0) << "the two stations met";
    EXPECT_EQ(Cliente("Nome do cliente").toInt(), feitas)
        << feitas << " saves done, " << recusadas << " refused, " << esperas << " waits, "
        << desistencias << " gave up";
    EXPECT_EQ(Coluna("SELECT count(*) FROM \"Contas a receber\"").value(0), "1")
        << "one dependent row, never two";
}

INSTANTIATE_TEST_SUITE_P(Motores, Estacoes, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         NomeMotorTeste);

using Morte = SalvamentoTeste;

// A process inserting records through the form is killed at random moments: every record in
// the database has its dependent row and a confirmed key, and no dependent row is alone.
TEST_P(Morte, ProcessoMortoNoMeioDoSalvamentoDeixaTudoOuNada) {
    const int salvos = MataDuranteInclusoes(100);
    const QStringList clientes = ClientesNovos();
    EXPECT_EQ(Dependentes(), DependentesEsperados(clientes));
    for (const QString& c : clientes)
        EXPECT_EQ(cadastro->Situacao(c.toInt()), "C") << c.toStdString();
    EXPECT_GE(clientes.size(), salvos) << "every save reported done is there";
    EXPECT_GT(salvos, 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, Morte, ::testing::Values(Motor::SQLite), NomeMotorTeste);

} // namespace
