/*
 * Fuzzes the report-command reader. Any Win1252-decoded text must go through LeComando, and every
 * PAPEL value it yields must go through LePapel, which may fail only with error 6. The input is
 * then split at NUL into a title and a destination, built by MontaComando and read back, and both
 * values must come back unchanged.
 */
#include "GErro.h"
#include "LinguagemRelatorio.h"
#include "Win1252.h"

#include <cstddef>
#include <cstdint>

// Command parameters carry titles and paths. Any text must read; and a command written by
// MontaComando from any values must read back to the same values.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString texto = zorv::DeWin1252(QByteArray(reinterpret_cast<const char*>(dados), int(tamanho)));
    const zorv::ComandoRelatorio lido = zorv::LeComando(texto);
    for (const auto& p : lido.parametros) {
        if (p.first == QLatin1String("PAPEL")) {
            try {
                zorv::LePapel(p.second);
            } catch (const zorv::GErro& e) {
                if (e.Numero() != 6) __builtin_trap();
            }
        }
    }

    // Missing parts become empty through value(), so input with no NUL gives an empty destination.
    const QStringList partes = texto.split(QChar(0));
    const QString titulo = partes.value(0);
    const QString destino = partes.value(1);
    const QString comando = zorv::MontaComando(QStringLiteral("INICIOREL"),
                                               {{QStringLiteral("TITULO"), titulo}, {QStringLiteral("DESTINO"), destino}});
    // The first eight characters, the length of "EXPORTA=", are dropped so that LeComando receives
    // only the command and its parameters.
    const QString valor = comando.mid(int(qstrlen("EXPORTA=")));
    // No '|' may appear in a built command, whatever the title or destination holds.
    if (comando.contains(QLatin1Char('|'))) __builtin_trap();
    const zorv::ComandoRelatorio volta = zorv::LeComando(valor);
    if (volta.comando != QLatin1String("INICIOREL") || volta.parametros.size() != 2) __builtin_trap();
    if (volta.parametros[0].second != titulo || volta.parametros[1].second != destino) __builtin_trap();
    return 0;
}
