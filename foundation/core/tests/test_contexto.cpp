/*
 * Tests that IniciaContexto fills the shared context from the command line, the home folder,
 * ZORV_SHARE_DIR and ZORV.INI, and that CarregaTextosContexto takes its texts from the resource
 * file. The fixture points the home folder at a fresh temporary directory through "--dir". It
 * clears the shared context after every test, so each test starts from a default Contexto.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Ambiente.h"
#include "CasaTemporaria.h"
#include "Contexto.h"
#include "Ini.h"
#include "Recursos.h"

using namespace zorv;

namespace {

class Contexto_ : public ::testing::Test {
protected:
    // ctx() is shared state, so without this reset the values set by one test would still be there
    // when the next one starts.
    void TearDown() override { ctx() = Contexto{}; }
    // Declared before the members that read its path, because members are initialized in
    // declaration order.
    QTemporaryDir casa;
    QStringList argumentos{"ZORV", "--dir", casa.path()};
    QString ini = casa.filePath("ZORV.INI");
};

// The text of one entry of the resource source, as the build packs it.
QString TextoFonte(const QString& numero) {
    QFile f(teste::DiretorioFontes() + "/resources/textos.txt");
    if (!f.open(QIODevice::ReadOnly)) return "<sem fonte>";
    // Each source line is the entry number, a tab, then the text; matching the number with its tab
    // keeps "104" from matching a line of "1040".
    for (const QString& linha : QString::fromUtf8(f.readAll()).split('\n'))
        if (linha.startsWith(numero + '\t')) return linha.mid(numero.size() + 1).trimmed();
    // Marker strings, unlike an empty string, cannot equal a loaded text by accident.
    return "<sem entrada>";
}

} // namespace

TEST_F(Contexto_, IniciaComOsValoresDaPartida) {
    IniciaContexto(argumentos);
    const Contexto& c = ctx();
    EXPECT_EQ(c.g_dir_app, casa.path() + "/");
    EXPECT_EQ(c.g_ini, casa.path() + "/ZORV.INI");
    // Not in the home folder: the build's share folder has them.
    EXPECT_EQ(c.ArquivoRecursos, QDir(teste::DiretorioCompartilhado()).filePath("ZORV.RES"));
    // With no ZORV.INI, a decimal comma and a period for lists are expected.
    EXPECT_EQ(c.g_sep_decimal, ",");
    EXPECT_EQ(c.g_sep_list, ".");
    EXPECT_EQ(c.g_sep_campos, QString(3, QChar(0xA0)));
    // The station name with this suffix begins the per-station section name built in
    // ValoresDoZorvIni.
    EXPECT_EQ(c.g_estacao, NomeComputador() + " - ");
    EXPECT_TRUE(c.g_ajuda_ativa);
    EXPECT_EQ(c.g_palavras_sql[0], " SELECT ");
    EXPECT_EQ(c.g_palavras_sql[7], " WHERE ");
    EXPECT_EQ(c.g_palavras_sql[11], " LIMIT ");
}

TEST_F(Contexto_, ArquivosDaCasaTemPrecedencia) {
    QFile(casa.filePath("ZORV.XML")).open(QIODevice::WriteOnly);
    const QByteArray share = qgetenv("ZORV_SHARE_DIR");
    // The share folder points at a folder never created, so only the home folder can supply the
    // files. The old value is put back right after the call, so later tests find the build's share
    // folder.
    qputenv("ZORV_SHARE_DIR", casa.filePath("vazio").toUtf8());
    IniciaContexto(argumentos);
    qputenv("ZORV_SHARE_DIR", share);
    EXPECT_EQ(ctx().ArquivoEstrutura, casa.filePath("ZORV.XML"));
    // Found nowhere: the home-folder path, so the missing-file message names it.
    EXPECT_EQ(ctx().ArquivoRecursos, casa.filePath("ZORV.RES"));
}

TEST_F(Contexto_, ValoresDoZorvIni) {
    const struct {
        const char* separador; // null: key absent
        const char* ajuda;     // null: key absent
        const char* decimal;
        const char* lista;
        bool ajudaAtiva;
    } casos[] = {
        {".", "0", ".", ",", false},
        {",", "1", ",", ".", true},
        {"::", nullptr, ",", ".", true}, // not one character: the regional setting stands
        {nullptr, "-1", ",", ".", true},
    };
    const QString estacao = NomeComputador() + " - Geral";
    for (const auto& c : casos) {
        // Removed on every pass so that keys written for one case do not carry into the next.
        QFile::remove(ini);
        if (c.separador) GravaIni("Geral", QStringLiteral("Separador decimal"), QString(c.separador), ini);
        if (c.ajuda) GravaIni(estacao, QStringLiteral("Ajuda ativa"), QString(c.ajuda), ini);
        IniciaContexto(argumentos);
        EXPECT_EQ(ctx().g_sep_decimal, c.decimal);
        // In every case the list separator is the other one of comma and period.
        EXPECT_EQ(ctx().g_sep_list, c.lista);
        EXPECT_EQ(ctx().g_ajuda_ativa, c.ajudaAtiva);
    }
}

TEST(CarregaTextosContexto, LeOsTextosDoArquivoDeRecursos) {
    teste::CasaTemporaria casa;
    ASSERT_TRUE(AbreArquivoRecursos());
    CarregaTextosContexto();
    FechaArquivoRecursos();
    EXPECT_EQ(ctx().g_titulo, TextoFonte("1040"));
    EXPECT_EQ(ctx().g_chave_senha, TextoFonte("1026"));
    // Guards against both sides being empty, which would let the equality checks pass with nothing
    // loaded.
    EXPECT_FALSE(ctx().g_titulo.isEmpty());
    EXPECT_FALSE(ctx().g_chave_senha.isEmpty());
    EXPECT_EQ(ctx().g_notifica_nome, TextoFonte("1030"));
    EXPECT_EQ(ctx().g_notifica_endereco, TextoFonte("1031"));
}
