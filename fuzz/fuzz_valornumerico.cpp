#include "Contexto.h"
#include "GErro.h"
#include "Numeros.h"
#include "Win1252.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Typed numbers reach ValorNumerico and Val straight from the keyboard and from files; any
// byte string must come back as a number (or the overflow error), and its text must read
// back to the same value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString texto = zorv::DeWin1252(QByteArray(reinterpret_cast<const char*>(dados), int(tamanho)));
    for (const char* separador : {",", "."}) {
        zorv::ctx().g_sep_decimal = QString::fromLatin1(separador);
        zorv::ctx().g_sep_list =
            zorv::ctx().g_sep_decimal == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");
        for (int rotina = 0; rotina < 2; ++rotina) {
            double v = 0;
            try {
                v = rotina == 0 ? zorv::ValorNumerico(texto) : zorv::Val(texto);
            } catch (const zorv::GErro& e) {
                if (e.Numero() != 6) __builtin_trap();
                continue;
            }
            if (!std::isfinite(v)) __builtin_trap();
            const QString s = zorv::CStr(v);
            // CStr keeps 15 significant digits, so reading it back lands within that precision.
            const double lido = zorv::ValorNumerico(s);
            if (std::fabs(lido - v) > std::fabs(v) * 1e-14) __builtin_trap();
        }
    }
    return 0;
}
