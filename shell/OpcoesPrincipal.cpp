/*
 * Reads the refresh time and the window state from the INI file, each with its own rule.
 */
#include "OpcoesPrincipal.h"

#include "Configuracoes.h"
#include "Contexto.h"
#include "Ini.h"

namespace zorv {

int LeTempoRefresh() {
    const ChaveConfiguracao& c = config::TempoRefresh;
    const int segundos = LeIniInteiro(c.NomeSecao(), c.Nome(), 0, ctx().g_ini).toInt();
    // Zero or less writes the default back, then returns it as read again.
    if (segundos <= 0) {
        GravaConfiguracao(c, QString::fromUtf8(c.padrao));
        return LeConfiguracaoNumero(c);
    }
    return qMin(segundos, c.maximo);
}

bool LeJanelaMaximizada() {
    const ChaveConfiguracao& c = config::EstadoJanela;
    return LeIniInteiro(c.NomeSecao(), c.Nome(), 0, ctx().g_ini) == QLatin1String("2");
}

} // namespace zorv
