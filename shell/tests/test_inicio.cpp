/*
 * Drives the program's start-up end to end through the `InicioTeste` fixture. Each test may seed
 * the INI in `casa`, queue one action per dialog in `passos` and answer message boxes through
 * `responde`, then calls `Inicia()` or `Login()`. It checks what was recorded: dialog modes in
 * `modos`, boxes in `caixas`, error codes in `erros`. It also checks the INI, the session and the
 * tables of the database. After a first start has run, the fixture's `Encerra()` must be called
 * before another `Inicia()`.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "ConexaoAplicacao.h"
#include "ConfiguracaoBanco.h"
#include "Embaralha.h"
#include "InicioTeste.h"
#include "SenhasUsuario.h"
#include "mdiZORV.h"

namespace zorv::teste {
namespace {

class Inicio : public InicioTeste {};

TEST_F(Inicio, PrimeiroInicioCriaOBancoESegundoVaiDiretoAoLogin) {
    // One step per dialog, in order: the first two are accepted as they open, and the third logs
    // in. The name and password are typed in lower case and must read back in upper case.
    passos = {Aceita(), Aceita(), [](frmControle& f) {
                  QTest::keyClicks(f.txtUsuario, QStringLiteral("supervisor"));
                  QTest::keyClicks(f.txtSenha, QStringLiteral("kewi"));
                  EXPECT_EQ(f.txtUsuario->text(), QStringLiteral("SUPERVISOR"));
                  EXPECT_EQ(f.txtSenha->text(), QStringLiteral("KEWI"));
                  Clica(f.botOk);
              }};
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(modos, (QList<int>{0, 4, 2}));
    // Text 1083 may be reported by `MostrouTexto` or only as a box whose text carries the
    // parameter "DADOS", so either form passes.
    EXPECT_TRUE(MostrouTexto(1083) || std::any_of(caixas.begin(), caixas.end(), [](const Caixa& c) {
                    return c.texto == CarregaResStringParam(1083, QStringList{QStringLiteral("DADOS")});
                }));
    EXPECT_TRUE(QFile::exists(casa.Arquivo(QStringLiteral("DADOS.db"))));
    EXPECT_EQ(Ini(QStringLiteral("Tipo de DADOS")), QStringLiteral("8"));
    EXPECT_EQ(Ini(QStringLiteral("Diretório de DADOS")), casa.Dir());
    EXPECT_EQ(Ini(QStringLiteral("Diretório das consultas")), casa.Dir());
    EXPECT_EQ(sessao().g_arq_consultas, casa.Arquivo(QStringLiteral("ZORV VIEW.INI")));
    EXPECT_EQ(sessao().g_usuario, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(ctx().UsuarioLogado, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(ctx().g_estacao, QStringLiteral("ESTACAO1 - "));
    EXPECT_EQ(ConexaoAplicacao(), &sessao().Conexao);
    ASSERT_TRUE(sessao().Principal);
    EXPECT_TRUE(sessao().Principal->isVisible());
    // The title is the system name followed by a no-break space (U+00A0), not an ordinary space.
    EXPECT_EQ(sessao().Principal->windowTitle(), sessao().g_nome_sistema + QChar(0xA0));
    EXPECT_GE(sessao().g_id_sessao, 0);
    // The session id must lie in [0, 1e10).
    EXPECT_LT(sessao().g_id_sessao, 1e10);

    // The supervisor seeded with its password as a hash; "Parâmetros" given one row.
    QSqlQuery u = Consulta(QStringLiteral("SELECT [PW~Nome], [PW~Senha], [PW~Grupo] FROM [PW~Usuarios]"));
    // A single supervisor row is expected: the first `next()` must succeed and the second must
    // fail.
    ASSERT_TRUE(u.next());
    EXPECT_EQ(DecodificaTexto(u.value(0).toString()), QStringLiteral("SUPERVISOR"));
    EXPECT_TRUE(EhHashSenha(u.value(1).toString()));
    EXPECT_EQ(DecodificaTexto(u.value(2).toString()), CarregaResString(11166).toUpper());
    EXPECT_FALSE(u.next());
    EXPECT_EQ(LinhasParametros(), 1);

    // A second start on the same folder must skip the settings dialogs and open the login
    // directly.
    SegundoInicioVaiAoLogin();
}

// The failure table of start-up: each row ends the program (or goes on) as it says.
TEST_F(Inicio, ArquivoDeRecursosAusenteOuCorrompido) {
    // With the shared-folder variable unset, the resource file can only be found in the home
    // folder. The variable is put back before the last check.
    const QByteArray share = qgetenv("ZORV_SHARE_DIR");
    qunsetenv("ZORV_SHARE_DIR");
    QFile::remove(casa.Arquivo(QStringLiteral("ZORV.RES")));
    EXPECT_FALSE(Inicia());
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].texto.contains(QStringLiteral("não encontrado no diretório do aplicativo")));
    EXPECT_EQ(caixas[0].estilo, CAIXA_EXCLAMACAO);

    QFile f(casa.Arquivo(QStringLiteral("ZORV.RES")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file of 12 zero bytes exists but is unreadable as resources, so it must be reported as
    // corrupt rather than as missing.
    f.write(QByteArray(12, '\0'));
    f.close();
    EXPECT_FALSE(Inicia());
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_TRUE(caixas[0].texto.contains(QStringLiteral("está corrompido")));
    qputenv("ZORV_SHARE_DIR", share);
    // Neither failure gets as far as any dialog.
    EXPECT_TRUE(modos.isEmpty());
}

TEST_F(Inicio, OutraInstanciaNaMesmaPastaEhChamadaAFrente) {
    // This object takes the single-instance claim on `casa` first, so the start under test finds
    // the folder held and must exit.
    InstanciaUnica primeira(casa.Dir());
    ASSERT_TRUE(primeira.Primeira());
    QSignalSpy pedidos(&primeira, &InstanciaUnica::AtivacaoPedida);
    EXPECT_FALSE(Inicia());
    // The activation request may arrive after `Inicia()` returns, so the test waits up to 5000 ms
    // for it.
    EXPECT_TRUE(pedidos.count() == 1 || pedidos.wait(5000));
    EXPECT_TRUE(caixas.isEmpty());
    EXPECT_TRUE(modos.isEmpty());
}

// Another program holds the home folder but does not answer the call (it listens nowhere): the
// start ends, saying why that program's window did not come to the front.
TEST_F(Inicio, OutraInstanciaQueNaoAtendeDizPorQue) {
    // The lock file is held with no listener behind it, so the call to bring the other program
    // forward goes unanswered.
    QLockFile outra(casa.Arquivo(QStringLiteral("ZORV.lock")));
    ASSERT_TRUE(outra.tryLock(0));
    EXPECT_FALSE(Inicia());
    ASSERT_EQ(caixas.size(), 1);
    EXPECT_EQ(
        caixas[0].texto,
        CarregaResStringParam(11351, QStringList{QDir::toNativeSeparators(ctx().g_dir_app),
                                                 QStringLiteral("o programa aberto não atende ao chamado")}));
    EXPECT_EQ(caixas[0].estilo, CAIXA_EXCLAMACAO);
    EXPECT_TRUE(modos.isEmpty());
}

// Three starts, each cancelled one dialog further along. First, with no station name from any
// source, the station dialog opens and no step answers it. Then, with "ESTACAO1" supplied, the
// database dialog is cancelled. Last, the database dialog is accepted and the queries dialog is
// cancelled.
TEST_F(Inicio, DialogoCanceladoEncerra) {
    // The station dialog appears only when no other source names the workstation.
    DefineFonteNomeComputador([] { return QString(); });
    const QByteArray estacao = qgetenv("ESTACAO");
    qunsetenv("ESTACAO");
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(modos, QList<int>{frmControle::MODO_ESTACAO});
    // The variable is restored only if it had a value, so an unset variable is not turned into an
    // empty one.
    if (!estacao.isEmpty()) qputenv("ESTACAO", estacao);
    DefineFonteNomeComputador([] { return QStringLiteral("ESTACAO1"); });

    Encerra();
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(modos, QList<int>{frmControle::MODO_BANCO});

    Encerra();
    passos = {Aceita()};
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(modos, (QList<int>{frmControle::MODO_BANCO, frmControle::MODO_CONSULTAS}));
    // The database file is created only after the queries dialog has been accepted.
    EXPECT_FALSE(QFile::exists(casa.Arquivo(QStringLiteral("DADOS.db"))));
}

// The INI section name is the station prefix followed by "Geral". The data folder named in it does
// not exist, so opening fails with 3044 before any dialog is shown.
TEST_F(Inicio, BancoQueNaoAbreMostraOErroEEncerra) {
    const QString ini = casa.Arquivo(QStringLiteral("ZORV.INI"));
    const QString secao = QStringLiteral("ESTACAO1 - Geral");
    GravaIni(secao, QStringLiteral("Tipo de DADOS"), QStringLiteral("8"), ini);
    GravaIni(secao, QStringLiteral("Diretório de DADOS"), casa.Dir() + QStringLiteral("nao/existe/"), ini);
    GravaIni(secao, QStringLiteral("Diretório das consultas"), casa.Dir(), ini);
    EXPECT_FALSE(Inicia());
    EXPECT_TRUE(modos.isEmpty());
    EXPECT_EQ(erros, QList<long>{3044});
}

TEST_F(Inicio, NaoACriacaoMostraOErro65500EEncerra) {
    passos = {Aceita(), Aceita()};
    // Answers No only to the question about creating "DADOS". Other boxes whose style, masked to
    // its low three bits, is yes/no get Yes, and every remaining box gets OK.
    responde = [](const QString& t, int estilo) {
        return t == CarregaResStringParam(1083, QStringList{QStringLiteral("DADOS")}) ? int(RESPOSTA_NAO)
               : (estilo & 7) == CAIXA_SIM_NAO                                        ? int(RESPOSTA_SIM)
                                                                                       : int(RESPOSTA_OK);
    };
    EXPECT_FALSE(Inicia());
    EXPECT_EQ(erros, QList<long>{65500});
    EXPECT_FALSE(QFile::exists(casa.Arquivo(QStringLiteral("DADOS.db"))));
}

// With the printer probe reporting none, text 1086 must be shown instead of 1085, and the start
// must still succeed.
TEST_F(Inicio, SemImpressoraAvisaQueImprimeEmPdfESegue) {
    DefineSondaImpressora([] { return false; });
    passos = PrimeiroInicio();
    ASSERT_TRUE(Inicia());
    EXPECT_TRUE(MostrouTexto(1086));
    EXPECT_FALSE(MostrouTexto(1085));
    EXPECT_FALSE(sessao().g_tem_impressora);
}

TEST_F(Inicio, FalhaAoGarantirOSupervisorEncerra) {
    passos = PrimeiroInicio();
    ASSERT_TRUE(Inicia());
    // After a good first start the groups table is dropped, so the next start cannot ensure the
    // supervisor exists. It must stop with text 1130 in a stop-style box, before the login and
    // without opening the main window.
    Consulta(QStringLiteral("DROP TABLE [PW~Grupos]"));
    Encerra();
    EXPECT_FALSE(Inicia());
    ASSERT_TRUE(MostrouTexto(1130));
    EXPECT_TRUE(modos.isEmpty());
    EXPECT_EQ(caixas.last().estilo, CAIXA_PARE);
    EXPECT_FALSE(sessao().Principal);
}

// Three ways of leaving the login without a user: Cancel, Esc, and three wrong passwords.
TEST_F(Inicio, NinguemEntraEncerra) {
    passos = PrimeiroInicio();
    ASSERT_TRUE(Inicia());
    Encerra();
    // Cancel, then Esc: neither leaves a user.
    passos = {[](frmControle& f) { Clica(f.botCancela); }};
    EXPECT_FALSE(Inicia());
    EXPECT_FALSE(sessao().Principal);
    Encerra();
    passos = {[](frmControle& f) { QTest::keyClick(f.txtUsuario, Qt::Key_Escape); }};
    EXPECT_FALSE(Inicia());
    Encerra();
    // Three wrong passwords in one dialog: 5080 twice, then the dialog closes.
    passos = {[](frmControle& f) {
        for (int i = 0; i < 3; ++i)
            Entra(QStringLiteral("SUPERVISOR"), QStringLiteral("ERRADA"))(f);
        EXPECT_EQ(f.TentativasFalhas(), 3);
        EXPECT_FALSE(f.isVisible());
    }};
    EXPECT_FALSE(Inicia());
    // Only the first two failures show 5080; the third closes the dialog instead of showing it.
    EXPECT_EQ(VezesTexto(5080), 2);
    EXPECT_TRUE(sessao().g_usuario.isEmpty());
}

// Edge cases of the dialog.
TEST_F(Inicio, LoginRepetidoNuncaChegaAoLimite) {
    passos = PrimeiroInicio();
    ASSERT_TRUE(Inicia());
    // Each login opens the database again, and an emptied "Parâmetros" gets its row back.
    Consulta(QStringLiteral("DELETE FROM [Parâmetros]"));
    // Four wrong passwords leave the dialog open, and the right one still logs in. A re-login has
    // no failure limit.
    passos = {[](frmControle& f) {
        for (int i = 0; i < 4; ++i)
            Entra(QStringLiteral("SUPERVISOR"), QStringLiteral("ERRADA"))(f);
        EXPECT_TRUE(f.isVisible());
        Entra(QStringLiteral("supervisor"), QStringLiteral("kewi"))(f);
    }};
    // The boxes are cleared here so that the count of 5080 covers only this login.
    caixas.clear();
    EXPECT_TRUE(Login(frmControle::MODO_RELOGIN));
    EXPECT_EQ(VezesTexto(5080), 4);
    EXPECT_EQ(sessao().g_usuario, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(LinhasParametros(), 1);
}

// A stored type 4 with its Jet-style name and connection string is incomplete, so the database
// dialog opens. It must show the SQLite defaults in place of the stored values.
TEST_F(Inicio, EscolherOTipoTrocaModeloNomeESenhaPelosPadroes) {
    const QString ini = casa.Arquivo(QStringLiteral("ZORV.INI"));
    const QString secao = QStringLiteral("ESTACAO1 - Geral");
    GravaIni(secao, QStringLiteral("Tipo de DADOS"), QStringLiteral("4"), ini);
    GravaIni(secao, QStringLiteral("Nome de DADOS"), QStringLiteral("ANTIGO.MDB"), ini);
    GravaIni(secao, QStringLiteral("Diretório de DADOS"), casa.Dir(), ini);
    GravaIni(secao, QStringLiteral("String Connection de DADOS"), QStringLiteral("Provider=[PROVIDER]"), ini);
    // A stored Jet kind is incomplete: the settings dialog opens.
    passos = {[&](frmControle& f) {
        EXPECT_EQ(f.txtNomeDb->text(), QStringLiteral("DADOS.db"));
        EXPECT_EQ(f.txtStrConn->toPlainText(), QStringLiteral("Data Source=[PATH][DATABASE]"));
        EXPECT_EQ(QDir::fromNativeSeparators(f.txtDirDb->text()), casa.Dir());
        // PostgreSQL: the folder is hidden, so an empty one passes; the password (its default) is
        // kept out of sight.
        f.cboTipoDb->setCurrentIndex(1);
        // `setCurrentIndex` does not emit `activated`, which a person's choice would, so the
        // signal is emitted by hand to make the dialog switch fields.
        emit f.cboTipoDb->activated(1);
        EXPECT_FALSE(f.txtDirDb->isVisible());
        EXPECT_TRUE(f.txtServidor->isVisible());
        EXPECT_TRUE(f.txtSenhaDb->text().isEmpty());
        // Back to SQLite, with a folder typed without its final separator.
        f.cboTipoDb->setCurrentIndex(0);
        emit f.cboTipoDb->activated(0);
        f.txtDirDb->setText(casa.Dir() + QStringLiteral("sub"));
        Clica(f.botOk);
    }};
    EXPECT_FALSE(Inicia()); // the queries dialog is then left open: cancelled
    EXPECT_EQ(modos.first(), int(frmControle::MODO_BANCO));
    // The folder typed without its final separator is stored with one appended.
    EXPECT_EQ(Ini(QStringLiteral("Diretório de DADOS")), casa.Dir() + QStringLiteral("sub/"));
    EXPECT_EQ(Ini(QStringLiteral("Tipo de DADOS")), QStringLiteral("8"));
}

// The database settings for PostgreSQL chosen by the keyboard: the password field shows nothing,
// not even the default password's length; left empty, the password kept is stored; typed, the
// typed one is.
TEST_F(Inicio, SenhaDoBancoNaoApareceEFicaAteOutraSerDigitada) {
    // Two cases. An empty entry keeps `SenhaPadraoBanco()`, and a typed entry replaces it.
    const struct {
        const char* digitada;
        QString guardada;
    } casos[] = {{"", SenhaPadraoBanco()}, {"nova senha", QStringLiteral("nova senha")}};
    for (const auto& c : casos) {
        // The INI is removed each round so that every pass opens a fresh database dialog.
        QFile::remove(casa.Arquivo(QStringLiteral("ZORV.INI")));
        passos = {[&](frmControle& f) {
            auto* rotulo = f.findChild<QLabel*>(QStringLiteral("labStrConn"));
            ASSERT_NE(rotulo, nullptr);
            EXPECT_EQ(rotulo->text(), QString::fromUtf8("String de conexão"));
            // The hints name the field by its caption.
            for (const QWidget* w : f.findChildren<QWidget*>())
                EXPECT_FALSE(w->toolTip().contains(QStringLiteral("String Connection"))) << w->objectName().toStdString();
            f.cboTipoDb->setFocus();
            // Down from the first entry selects the next type, which these assertions expect to be
            // PostgreSQL.
            QTest::keyClick(f.cboTipoDb, Qt::Key_Down);
            ASSERT_TRUE(f.txtSenhaDb->isVisible());
            EXPECT_TRUE(f.txtSenhaDb->text().isEmpty()) << c.digitada;
            QTest::mouseClick(f.txtSenhaDb, Qt::LeftButton);
            QTest::keyClicks(f.txtSenhaDb, QString::fromUtf8(c.digitada));
            Clica(f.botOk);
        }};
        Inicia(); // no server answers here: the start ends after the settings are stored
        Encerra();
        EXPECT_EQ(Ini(QStringLiteral("Tipo de DADOS")), QString::number(BANCO_POSTGRESQL)) << c.digitada;
        // The stored password is encoded, so it is decoded before the comparison.
        EXPECT_EQ(DecodificaTexto(Ini(QStringLiteral("Senha de DADOS"))), c.guardada) << c.digitada;
    }
}

// PostgreSQL chosen by the keyboard shows the trusted-connection box under a Portuguese
// caption; ticked by a click, it disables the password and is stored under the INI key of old.
TEST_F(Inicio, ConexaoConfiavelComLegendaEmPortugues) {
    passos = {[&](frmControle& f) {
        f.cboTipoDb->setFocus();
        QTest::keyClick(f.cboTipoDb, Qt::Key_Down);
        ASSERT_TRUE(f.chkTrusted->isVisible());
        EXPECT_EQ(f.chkTrusted->text(), CarregaResString(27010));
        EXPECT_FALSE(f.chkTrusted->text().contains(QStringLiteral("Trusted")));
        EXPECT_TRUE(f.txtSenhaDb->isEnabled());
        // The click lands 6 px from the left edge, on the box's indicator, at half its height.
        QTest::mouseClick(f.chkTrusted, Qt::LeftButton, {}, QPoint(6, f.chkTrusted->height() / 2));
        EXPECT_TRUE(f.chkTrusted->isChecked());
        EXPECT_FALSE(f.txtSenhaDb->isEnabled());
        Clica(f.botOk);
    }};
    Inicia(); // no server answers here: the start ends after the settings are stored
    Encerra();
    EXPECT_EQ(Ini(QStringLiteral("Trusted Connection de DADOS")), QStringLiteral("1"));
}

// With the folder field visible and empty, OK is refused with 5070 and the dialog stays open. The
// test then cancels, and 5000 must never appear.
TEST_F(Inicio, PastaVaziaNaoPassaQuandoVisivel) {
    passos = {[](frmControle& f) {
        f.txtDirDb->clear();
        Clica(f.botOk);
        EXPECT_TRUE(f.isVisible());
        Clica(f.botCancela);
    }};
    EXPECT_FALSE(Inicia());
    EXPECT_TRUE(MostrouTexto(5070));
    EXPECT_FALSE(MostrouTexto(5000));
}

// One round answers No to question 5100 and the other answers Yes. The station name "CAIXA2" is
// used either way, but only the Yes round stores it in the user settings under "Estacao".
TEST_F(Inicio, NomeDaEstacaoGuardadoSoComConfirmacao) {
    DefineFonteNomeComputador([] { return QString(); });
    qunsetenv("ESTACAO");
    for (const bool grava : {false, true}) {
        responde = [grava](const QString& t, int) {
            return t == CarregaResString(5100) ? (grava ? int(RESPOSTA_SIM) : int(RESPOSTA_NAO)) : int(RESPOSTA_OK);
        };
        passos = {[](frmControle& f) {
            QTest::keyClicks(f.txtEstacao, QStringLiteral("CAIXA2"));
            Clica(f.botOk);
        }};
        EXPECT_FALSE(Inicia()); // the database dialog is left open
        EXPECT_EQ(ctx().g_estacao, QStringLiteral("CAIXA2 - "));
        EXPECT_EQ(QSettings(QStringLiteral("TRELMA"), QStringLiteral("ZORV")).value(QStringLiteral("Estacao")).toString(),
                  grava ? QStringLiteral("CAIXA2") : QString());
        Encerra();
    }
    // Stored: the next start asks no more.
    EXPECT_FALSE(Inicia());
    // The stored name is found, so the station dialog is skipped and only the database dialog
    // opens.
    EXPECT_EQ(modos, QList<int>{frmControle::MODO_BANCO});
}

// The INI is complete, so only the login dialog opens. The queries folder lacks its final
// separator, and the connection string alone names the database file.
TEST_F(Inicio, PastaDeConsultasSemBarraFinalEModeloSemPasta) {
    const QString ini = casa.Arquivo(QStringLiteral("ZORV.INI"));
    const QString secao = QStringLiteral("ESTACAO1 - Geral");
    GravaIni(secao, QStringLiteral("Tipo de DADOS"), QStringLiteral("8"), ini);
    GravaIni(secao, QStringLiteral("String Connection de DADOS"),
             QStringLiteral("Data Source=") + casa.Arquivo(QStringLiteral("OUTRO.db")), ini);
    GravaIni(secao, QStringLiteral("Diretório das consultas"), casa.Dir() + QStringLiteral("consultas"), ini);
    passos = {Entra(QStringLiteral("supervisor"), QStringLiteral("kewi"))};
    ASSERT_TRUE(Inicia());
    EXPECT_EQ(modos, QList<int>{2});
    // A separator is inserted between the queries folder and the file name.
    EXPECT_EQ(sessao().g_arq_consultas, casa.Dir() + QStringLiteral("consultas/ZORV VIEW.INI"));
    // The database is created at the path taken from the connection string.
    EXPECT_TRUE(QFile::exists(casa.Arquivo(QStringLiteral("OUTRO.db"))));
}

// Passwords: none stored in a form that decodes; an old encoded one is converted at its
// first login; the 25 characters the user window allows log in.
TEST_F(Inicio, SenhasDosUsuarios) {
    // The supervisor's first password comes from this INI key and is typed in lower case at login.
    const QString ini = casa.Arquivo(QStringLiteral("ZORV.INI"));
    GravaIni(QStringLiteral("Opcoes"), QStringLiteral("Senha inicial do supervisor"), QStringLiteral("Inicial9"), ini);
    passos = {Aceita(), Aceita(), Entra(QStringLiteral("supervisor"), QStringLiteral("inicial9"))};
    ASSERT_TRUE(Inicia());
    const QString grupo = CodificaTexto(CarregaResString(11166).toUpper());
    const QString longa = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    // "ANTIGO" gets a password in the old encoded form, while "LONGO" gets a hash of 25
    // characters.
    Consulta(QStringLiteral("INSERT INTO [PW~Usuarios] ([PW~Nome], [PW~Senha], [PW~Grupo]) VALUES (?, ?, ?)"),
             {CodificaTexto(QStringLiteral("ANTIGO")), CodificaTexto(QStringLiteral("VELHA")), grupo});
    Consulta(QStringLiteral("INSERT INTO [PW~Usuarios] ([PW~Nome], [PW~Senha], [PW~Grupo]) VALUES (?, ?, ?)"),
             {CodificaTexto(QStringLiteral("LONGO")), HashSenha(longa), grupo});

    // The same login runs twice. The first one converts the old password, and the second proves
    // that the converted one still matches.
    passos = {Entra(QStringLiteral("antigo"), QStringLiteral("velha"))};
    ASSERT_TRUE(Login(frmControle::MODO_RELOGIN));
    EXPECT_EQ(sessao().g_grupo, CarregaResString(11166).toUpper());
    passos = {Entra(QStringLiteral("antigo"), QStringLiteral("velha"))};
    ASSERT_TRUE(Login(frmControle::MODO_RELOGIN));
    passos = {[&](frmControle& f) {
        Entra(QStringLiteral("longo"), longa.toLower())(f);
    }};
    ASSERT_TRUE(Login(frmControle::MODO_RELOGIN));
    EXPECT_EQ(sessao().g_usuario, QStringLiteral("LONGO"));

    QSqlQuery q = Consulta(QStringLiteral("SELECT [PW~Nome], [PW~Senha] FROM [PW~Usuarios]"));
    int linhas = 0;
    while (q.next()) {
        ++linhas;
        const QString senha = q.value(1).toString();
        EXPECT_TRUE(EhHashSenha(senha)) << DecodificaTexto(q.value(0).toString()).toStdString();
        // No row may decode back to any of the three plain passwords.
        for (const QString& clara : {QStringLiteral("INICIAL9"), QStringLiteral("VELHA"), longa})
            EXPECT_NE(DecodificaTexto(senha), clara);
    }
    // Three rows in all: the supervisor plus the two users inserted above.
    EXPECT_EQ(linhas, 3);
}

} // namespace
} // namespace zorv::teste
