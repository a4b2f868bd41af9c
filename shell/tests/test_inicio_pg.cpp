/*
 * Repeats the first-start check on a PostgreSQL server: the database dialog is switched to
 * PostgreSQL, pointed at the socket in `ZORV_PG_SOCKET`, accepted and then followed by the login.
 * The test is skipped when that variable is empty. It then checks the stored type and user, the
 * session's connection type, the hashed supervisor password and the single "Parâmetros" row, and
 * that a second start goes straight to the login.
 */
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include "InicioTeste.h"
#include "SenhasUsuario.h"
#include "TipoBanco.h"

namespace zorv::teste {
namespace {

class InicioPostgreSQL : public InicioTeste {};

TEST_F(InicioPostgreSQL, PrimeiroInicioCriaOBancoNoServidorEEntra) {
    const QString socket = qEnvironmentVariable("ZORV_PG_SOCKET");
    if (socket.isEmpty()) GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
    // The process id in the name keeps each run's database separate from any other's.
    const QString banco = QStringLiteral("zorv_inicio_%1").arg(QCoreApplication::applicationPid());
    passos = {[&](frmControle& f) {
                  // The entry is found by its data value rather than its position. Emitting
                  // `activated` by hand shows the server fields.
                  f.cboTipoDb->setCurrentIndex(f.cboTipoDb->findData(int(BANCO_POSTGRESQL)));
                  emit f.cboTipoDb->activated(f.cboTipoDb->currentIndex());
                  f.txtNomeDb->setText(banco);
                  QTest::keyClicks(f.txtServidor, socket);
                  QTest::keyClicks(f.txtUsuarioDb, QStringLiteral("postgres"));
                  Clica(f.botOk);
              },
              Aceita(), Entra(QStringLiteral("supervisor"), QStringLiteral("kewi"))};
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(modos, (QList<int>{0, 4, 2}));
    EXPECT_EQ(Ini(QStringLiteral("Tipo de DADOS")), QStringLiteral("16"));
    EXPECT_EQ(Ini(QStringLiteral("Usuário de DADOS")), QStringLiteral("postgres"));
    EXPECT_EQ(sessao().Conexao.Item(1)->DataBaseType(), BANCO_POSTGRESQL);
    EXPECT_EQ(sessao().g_usuario, QStringLiteral("SUPERVISOR"));
    QSqlQuery u = Consulta(QStringLiteral("SELECT [PW~Senha] FROM [PW~Usuarios]"));
    ASSERT_TRUE(u.next());
    EXPECT_TRUE(EhHashSenha(u.value(0).toString()));
    EXPECT_EQ(LinhasParametros(), 1);

    SegundoInicioVaiAoLogin();
}

} // namespace
} // namespace zorv::teste
