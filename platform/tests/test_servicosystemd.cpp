/*
 * Tests the systemd controller through a systemctl shell script placed first on the PATH, with
 * ZORV_SERVICO and ZORV_PASTA_UNIDADES pointing the factory and the unit folder at temporary
 * folders. Checks that install writes a quoted unit, then runs daemon-reload and enable, and that
 * each command passes its argument list. Also checks that bad accounts and program paths are
 * refused before anything is written or run, how systemctl's error text maps to codes, and how
 * show output maps to states.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ServicoSystemd.h"

using namespace zorv;

namespace {

// A stand-in `systemctl` first on the PATH: it records each call's arguments (one line per
// call, each argument followed by "|"), answers `show` from the file "show", and fails with the
// text of the file "erro" when that file exists.
class SystemctlFalso : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bin_.isValid() && unidades_.isValid());
        QFile s(bin_.filePath("systemctl"));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\n"
                "d=\"$(dirname \"$0\")\"\n"
                "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$d/chamadas\"; echo >> \"$d/chamadas\"\n"
                "[ \"$1\" = show ] && cat \"$d/show\"\n"
                "[ -f \"$d/erro\" ] && { cat \"$d/erro\" >&2; exit 1; }\n"
                "exit 0\n");
        s.close();
        // Without the execute bit the PATH look-up would not run the script; owner bits suffice
        // because the tests run it as the same account.
        s.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        pathAntigo_ = qgetenv("PATH");
        // Prepending the folder makes this systemctl the one found; TearDown restores the saved
        // PATH.
        qputenv("PATH", bin_.path().toUtf8() + ':' + pathAntigo_);
        qputenv("ZORV_SERVICO", "systemd");
        qputenv("ZORV_PASTA_UNIDADES", unidades_.path().toUtf8());
    }
    void TearDown() override {
        qputenv("PATH", pathAntigo_);
        qunsetenv("ZORV_SERVICO");
        qunsetenv("ZORV_PASTA_UNIDADES");
    }
    // Reads the call log and then deletes it, so each check sees only the calls made since the
    // last one.
    QStringList Chamadas() {
        QFile f(bin_.filePath("chamadas"));
        f.open(QIODevice::ReadOnly);
        QStringList r = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        f.remove();
        return r;
    }
    void Escreve(const char* nome, const QByteArray& texto) {
        QFile f(bin_.filePath(nome));
        f.open(QIODevice::WriteOnly);
        f.write(texto);
    }
    QString Unidade() const { return unidades_.filePath("quorvel.service"); }

    QTemporaryDir bin_, unidades_;
    QByteArray pathAntigo_;
};

// The program path has a space, and the service folder has quotes, a percent sign, a dollar and a
// backslash, to exercise the unit's escaping.
const DadosServico kDados{"/opt/voq oficina/quorvel", "/srv/backup \"100%\" $HOME\\x", "nobody"};

} // namespace

TEST_F(SystemctlFalso, InstallWritesTheUnitAndEveryCallHasItsArgumentList) {
    // With ZORV_SERVICO set to systemd the factory returns a ServicoSystemd, and the unit lands in
    // ZORV_PASTA_UNIDADES, so "/nao/usado" plays no part.
    auto ctl = ControleServicoPadrao("/nao/usado");
    ASSERT_NE(dynamic_cast<ServicoSystemd*>(ctl.get()), nullptr);
    // Before install, each action fails with ERRO_SERVICO_NAO_INSTALADO and systemctl is never
    // run.
    EXPECT_FALSE(ctl->Instalado());
    EXPECT_EQ(ctl->Inicia(), ERRO_SERVICO_NAO_INSTALADO);
    EXPECT_EQ(ctl->Para(), ERRO_SERVICO_NAO_INSTALADO);
    EXPECT_EQ(ctl->Remove(), ERRO_SERVICO_NAO_INSTALADO);
    EXPECT_TRUE(Chamadas().isEmpty());

    ASSERT_EQ(ctl->Instala(kDados), SERVICO_OK);
    QFile u(Unidade());
    ASSERT_TRUE(u.open(QIODevice::ReadOnly));
    // Inside ExecStart, quotes and backslashes are backslash-escaped, and % and $ are each
    // doubled, as systemd's unit syntax requires.
    EXPECT_EQ(
        u.readAll().toStdString(),
        "[Unit]\n"
        "Description=VOQ Backup service\n"
        "\n"
        "[Service]\n"
        "Type=simple\n"
        "ExecStart=\"/opt/voq oficina/quorvel\" --servico --dir \"/srv/backup \\\"100%%\\\" $$HOME\\\\x\"\n"
        "User=nobody\n"
        "Group=nogroup\n"
        "\n"
        "[Install]\n"
        "WantedBy=multi-user.target\n");
    EXPECT_EQ(Chamadas(), QStringList({"daemon-reload|", "enable|quorvel.service|"}));
    EXPECT_TRUE(ctl->Instalado());

    // A second install is refused without running systemctl.
    EXPECT_EQ(ctl->Instala(kDados), ERRO_SERVICO_JA_INSTALADO);
    EXPECT_TRUE(Chamadas().isEmpty());
    EXPECT_EQ(ctl->Inicia(), SERVICO_OK);
    EXPECT_EQ(ctl->Para(), SERVICO_OK);
    // The show file must exist before Estado, because the script prints it for a show call.
    Escreve("show", "LoadState=loaded\nActiveState=active\n");
    EXPECT_EQ(ctl->Estado(), ESTADO_RODANDO);
    EXPECT_EQ(Chamadas(), QStringList({"start|quorvel.service|", "stop|quorvel.service|",
                                       "show|--property=LoadState,ActiveState|quorvel.service|"}));

    EXPECT_EQ(ctl->Remove(), SERVICO_OK);
    EXPECT_FALSE(QFile::exists(Unidade()));
    // Removal disables with --now, deletes the unit file, then reloads.
    EXPECT_EQ(Chamadas(), QStringList({"disable|--now|quorvel.service|", "daemon-reload|"}));
}

TEST_F(SystemctlFalso, RootOrUnknownAccountIsRefusedBeforeAnythingIsWritten) {
    ServicoSystemd ctl(unidades_.path());
    // root, a name the test takes not to exist, a name whose newline would add a User line, and an
    // empty name each give ERRO_CONTA_INVALIDA.
    for (const char* conta : {"root", "conta-que-nao-existe", "nobody\nUser=root", ""}) {
        SCOPED_TRACE(conta);
        EXPECT_EQ(ctl.Instala({kDados.programa, kDados.pastaServico, conta}), ERRO_CONTA_INVALIDA);
    }
    // A newline in the program path would start a new unit section, so it gets ERRO_NOME_INVALIDO.
    EXPECT_EQ(ctl.Instala({"/opt/quorvel\n[Service]", "/srv", "nobody"}), ERRO_NOME_INVALIDO);
    EXPECT_FALSE(QFile::exists(Unidade()));
    EXPECT_TRUE(Chamadas().isEmpty());
}

TEST_F(SystemctlFalso, RefusalBySystemctlReadsAsAccessDenied) {
    ServicoSystemd ctl(unidades_.path());
    ASSERT_EQ(ctl.Instala(kDados), SERVICO_OK);
    // Once the erro file exists, every call fails. "Access denied" in stderr maps to
    // ERRO_ACESSO_NEGADO, other failure text to ERRO_SERVICO_FALHOU, and Estado then gives
    // ESTADO_DESCONHECIDO.
    Escreve("erro", "Failed to start quorvel.service: Access denied\n");
    EXPECT_EQ(ctl.Inicia(), ERRO_ACESSO_NEGADO);
    Escreve("erro", "Failed to stop quorvel.service: Unit quorvel.service failed.\n");
    EXPECT_EQ(ctl.Para(), ERRO_SERVICO_FALHOU);
    EXPECT_EQ(ctl.Estado(), ESTADO_DESCONHECIDO);
}

// Property order does not matter, failed reads as stopped, and not-found, an empty ActiveState or
// empty output each read as unknown.
TEST(ServicoSystemd, StateOfEveryLoadAndActiveState) {
    const struct {
        const char* show;
        int estado;
    } casos[] = {
        {"LoadState=loaded\nActiveState=active\n", ESTADO_RODANDO},
        {"LoadState=loaded\nActiveState=activating\n", ESTADO_INICIANDO},
        {"LoadState=loaded\nActiveState=reloading\n", ESTADO_INICIANDO},
        {"LoadState=loaded\nActiveState=deactivating\n", ESTADO_PARANDO},
        {"LoadState=loaded\nActiveState=inactive\n", ESTADO_PARADO},
        {"ActiveState=failed\nLoadState=loaded\n", ESTADO_PARADO},
        {"LoadState=not-found\nActiveState=inactive\n", ESTADO_DESCONHECIDO},
        {"LoadState=loaded\nActiveState=\n", ESTADO_DESCONHECIDO},
        {"", ESTADO_DESCONHECIDO},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.show);
        EXPECT_EQ(ServicoSystemd::EstadoDeShow(c.show), c.estado);
    }
}
