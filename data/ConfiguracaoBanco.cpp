#include "ConfiguracaoBanco.h"

#include "Contexto.h"
#include "Embaralha.h"
#include "Ini.h"

namespace zorv {

QString SenhaPadraoBanco() {
    const QString gravada =
        LeIni(QStringLiteral("Geral"), QStringLiteral("Senha padrão do banco"), ctx().g_ini);
    if (!gravada.isEmpty()) return DecodificaTexto(gravada);
    return QStringLiteral("731946");
}

} // namespace zorv
