// A second workstation that reserves values of one key counter, as fast as it can, while
// others do the same: prints every value it was handed, one a line.
#include <QApplication>
#include <QUuid>
#include <cstdio>

#include "ClausulasSQL.h"
#include "Contexto.h"
#include "DBox.h"
#include "GConnection.h"
#include "GErro.h"
#include "Sequencial.h"
#include "Sessao.h"
#include "StringConexao.h"
#include "frmMsgErros.h"

// Takes exactly the eight positional arguments from the usage line and exits with 2 when fewer are
// given, 1 when a GErro escapes, and 0 once every value has been printed.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 9) {
        std::fprintf(stderr, "uso: %s sqlite|pg PASTA ESTRUTURA BANCO TABELA CAMPO CHAVE QUANTOS\n", argv[0]);
        return 2;
    }
    using namespace zorv;
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    // Any first argument other than "sqlite" falls through to the PostgreSQL branch.
    const bool sqlite = arg(1) == QLatin1String("sqlite");
    ctx().g_dir_app = arg(2) + QLatin1Char('/');
    ctx().ArquivoEstrutura = arg(3);
    ctx().g_palavras_sql = PalavrasSQLPadrao();
    // A fresh UUID in Id128 form has no braces or hyphens, so its first 12 characters plus " - "
    // give each run its own station name, and concurrent copies count as separate workstations.
    ctx().g_estacao = QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(" - ");
    // The process id becomes the session id, so copies running side by side also differ by
    // session.
    sessao().g_id_sessao = double(QCoreApplication::applicationPid());
    // Error boxes are never shown on screen: the error number goes to stderr and the window is
    // closed at once, so a reservation that fails cannot block the loop waiting for a click.
    DBox::Instancia().ExibeJanela = [](frmMsgErros& j) {
        std::fprintf(stderr, "erro %ld\n", DBox::Instancia().NumErro());
        j.close();
    };
    // An empty CHAVE passes no parts; any other text passes a one-element list holding it.
    const QVariantList partes = arg(7).isEmpty() ? QVariantList{} : QVariantList{arg(7)};
    // A QUANTOS that is not a number converts to 0, and the loop then reserves nothing.
    const int quantos = arg(8).toInt();
    try {
        GConnection conexao;
        GDataBase* b = conexao.Add(QStringLiteral("DADOS"));
        if (sqlite) {
            b->SetDataBaseType(BANCO_SQLITE);
            b->SetDataBaseDir(arg(2));
            b->SetDataBaseName(arg(4));
            b->SetStringConnection(ModeloConexaoSQLite());
        } else {
            b->SetDataBaseType(BANCO_POSTGRESQL);
            b->SetServer(qEnvironmentVariable("ZORV_PG_SOCKET"));
            b->SetUsername(QStringLiteral("postgres"));
            b->SetDataBaseName(arg(4));
            b->SetStringConnection(
                QStringLiteral("Host=[SERVER];Database=[DATABASE];User ID=[USER];Password=[PASSWORD]"));
        }
        b->SetTempoEsperaBloqueio(2000);
        b->OpenConnection();
        for (int i = 0; i < quantos; ++i) {
            // Each reservation is its own call, and its value is printed at once as UTF-8, one per
            // line.
            const QVariant v = ProximoSequencial(*b, arg(5), arg(6), QVariant(), 1, partes);
            std::printf("%s\n", v.toString().toUtf8().constData());
        }
        // Flushing here pushes every printed value to stdout before main returns, even when a pipe
        // is reading it.
        std::fflush(stdout);
    } catch (const GErro& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
