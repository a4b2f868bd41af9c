#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InstanciaUnica.h"

using namespace zorv;

TEST(InstanciaUnica, SegundaPartidaPedeQueAPrimeiraApareca) {
    QTemporaryDir casa;
    auto primeira = std::make_unique<InstanciaUnica>(casa.path());
    QSignalSpy pedidos(primeira.get(), &InstanciaUnica::AtivacaoPedida);
    ASSERT_TRUE(primeira->Primeira());
    EXPECT_TRUE(primeira->Primeira()); // asking again changes nothing

    InstanciaUnica segunda(casa.path());
    EXPECT_FALSE(segunda.Primeira());
    ASSERT_TRUE(pedidos.wait(5000));
    EXPECT_EQ(pedidos.count(), 1);

    // Another home folder is another program.
    QTemporaryDir outraCasa;
    EXPECT_TRUE(InstanciaUnica(outraCasa.path()).Primeira());

    // Once the first one ends, the next start is the first again.
    primeira.reset();
    InstanciaUnica terceira(casa.path());
    EXPECT_TRUE(terceira.Primeira());
}

TEST(InstanciaUnica, TravaDeProgramaMortoEhRetomada) {
    QTemporaryDir casa;
    // The lock and the socket a program leaves behind when it is killed.
    QFile trava(casa.filePath("ZORV.lock"));
    ASSERT_TRUE(trava.open(QIODevice::WriteOnly));
    trava.write("2147483646\nZORV\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    trava.close();
    QFile(casa.filePath("ZORV.sock")).open(QIODevice::WriteOnly);

    InstanciaUnica nova(casa.path());
    EXPECT_TRUE(nova.Primeira());
    InstanciaUnica outra(casa.path());
    QSignalSpy pedidos(&nova, &InstanciaUnica::AtivacaoPedida);
    EXPECT_FALSE(outra.Primeira());
    EXPECT_TRUE(pedidos.wait(5000));
}
