// Links foundation/core and platform alone, as the backup service does, uses a piece of
// each, and fails when a Qt Gui or Widgets library (or SANE) has been loaded into it.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

#include "Ambiente.h"
#include "Base64.h"
#include "ClausulasSQL.h"
#include "Contexto.h"
#include "Digitos.h"
#include "Dinheiro.h"
#include "Embaralha.h"
#include "Ini.h"
#include "InstanciaUnica.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Relogio.h"
#include "Textos.h"
#include "Titulos.h"
#include "VbDate.h"
#include "Win1252.h"

using namespace zorv;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir casa;
    // The temporary directory is handed to IniciaContexto through "--dir", and QTemporaryDir
    // removes it when casa goes out of scope at the end of main.
    IniciaContexto({QStringLiteral("--dir"), casa.path()});
    ctx().g_chave_senha = QStringLiteral("teste");
    GravaIni(QStringLiteral("Geral"), QStringLiteral("Chave"), QStringLiteral("valor"), ctx().g_ini);
    // Aggregate members are initialised in order, so each call runs right here, before any report,
    // and LeIni reads the value GravaIni wrote just above. Each entry keeps only whether its
    // answer was right.
    const struct {
        const char* rotina;
        bool certo;
    } usos[] = {
        {"LeIni", LeIni(QStringLiteral("Geral"), QStringLiteral("Chave"), ctx().g_ini) == QLatin1String("valor")},
        {"CodificaTexto", DecodificaTexto(CodificaTexto(QStringLiteral("abc"))) == QLatin1String("abc")},
        {"Base64", Base64().DecodeBase64String(QStringLiteral("YWJj")) == QLatin1String("abc")},
        {"DigitoCpf", !DigitoCpf(QStringLiteral("111444777")).isEmpty()},
        {"CalculaCRC32", CalculaCRC32(QStringLiteral("a")) != 0},
        {"Dinheiro", Dinheiro::DeDouble(1.00005).DezMilesimos() == 10001},
        {"ClausulaSQL", ClausulaSQL(QStringLiteral("SELECT a FROM t WHERE b = 1"), SQL_WHERE) == QLatin1String("b = 1")},
        {"Val", Val(QStringLiteral("12")) == 12.0},
        {"Hoje", VbDate::DeData(Hoje()).Data() == Hoje()},
        {"TituloDoCampo", !TituloDoCampo(QStringLiteral("Nome"), 3).isEmpty()},
        {"AbreArquivoRecursos", !AbreArquivoRecursos()},
        {"ParaWin1252", ParaWin1252(QStringLiteral("é")).size() == 1},
        {"InstanciaUnica", InstanciaUnica(casa.path()).Primeira()},
    };
    int falhas = 0;
    for (const auto& u : usos) {
        if (!u.certo) {
            std::fprintf(stderr, "%s gave a wrong answer\n", u.rotina);
            ++falhas;
        }
    }

    // Reads this process's memory map, a Linux file, to see which shared libraries are loaded.
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read /proc/self/maps\n");
        return 1;
    }
    const QByteArray carregadas = mapas.readAll();
    // Qt Core must be loaded for this program to run, so if the map does not show it, the map
    // cannot show libraries, and the absence of the forbidden ones would prove nothing.
    if (!carregadas.contains("libQt6Core")) {
        std::fprintf(stderr, "libQt6Core not found in /proc/self/maps: the check cannot see libraries\n");
        return 1;
    }
    for (const char* proibida : {"libQt6Gui", "libQt6Widgets", "libsane"}) {
        if (carregadas.contains(proibida)) {
            std::fprintf(stderr, "%s is loaded\n", proibida);
            ++falhas;
        }
    }
    // Any wrong answer or any forbidden library makes the exit status 1.
    return falhas == 0 ? 0 : 1;
}
