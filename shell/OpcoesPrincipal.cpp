#include "OpcoesPrincipal.h"

#include "Contexto.h"
#include "Ini.h"

namespace zorv {

namespace {
const QString kOpcoes = QStringLiteral("Opcoes");
constexpr int kRefreshPadrao = 25;
constexpr int kRefreshMaximo = 3600;

// The platform's number-to-text form: a blank before non-negative numbers.
QString NumeroIni(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }
} // namespace

int LeTempoRefresh() {
    const QString valor = LeIni(kOpcoes, QStringLiteral("Tempo refresh"), ctx().g_ini);
    qint64 segundos = 0;
    for (QChar c : valor) {
        if (!c.isDigit() || segundos > kRefreshMaximo) break;
        segundos = segundos * 10 + c.digitValue();
    }
    if (segundos == 0) {
        GravaIni(kOpcoes, QStringLiteral("Tempo refresh"), QString::number(kRefreshPadrao), ctx().g_ini);
        return kRefreshPadrao;
    }
    return int(qMin<qint64>(segundos, kRefreshMaximo));
}

bool LeJanelaMaximizada() { return LeIni(kOpcoes, QStringLiteral("WindowState"), ctx().g_ini).trimmed() == QLatin1String("2"); }

void GravaEstadoJanela(int estado) { GravaIni(kOpcoes, QStringLiteral("WindowState"), NumeroIni(estado), ctx().g_ini); }

void GravaFlagEstacao(const QString& chave, bool ligado) {
    GravaIni(ctx().g_estacao + QStringLiteral("Geral"), chave, NumeroIni(ligado ? -1 : 0), ctx().g_ini);
}

} // namespace zorv
