#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InstanciaUnica.h"
#include "PastaEmTmp.h"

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

// A home folder too deep for a socket's address in it, with TMPDIR as deep: the later start
// still reaches the first, whether the account has a runtime folder, none, or one too deep.
TEST(InstanciaUnica, CasaFundaComTmpdirFundoAindaChamaAPrimeira) {
    const QString longo = QString(90, u'x');
    QTemporaryDir base;
    const QString casa = base.filePath(longo + "/casa/" + longo);
    const QString tmp = base.filePath(longo + "/tmp");
    const teste::PastaEmTmp curta;
    const QString funda = base.filePath(longo + "/run");
    for (const QString& p : {casa, tmp, funda})
        ASSERT_TRUE(QDir().mkpath(p));
    const struct {
        const char* caso;
        QString execucao; // XDG_RUNTIME_DIR; empty: unset
    } casos[] = {{"sem pasta de execução", {}}, {"pasta de execução curta", curta.path()},
                 {"pasta de execução funda", funda}};
    const QByteArray tmpAntes = qgetenv("TMPDIR"), execucaoAntes = qgetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.execucao.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", QFile::encodeName(c.execucao));
        InstanciaUnica primeira(casa);
        QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
        ASSERT_TRUE(primeira.Primeira());
        EXPECT_FALSE(InstanciaUnica(casa).Primeira());
        EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
    }
    tmpAntes.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpAntes);
    execucaoAntes.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", execucaoAntes);
}
