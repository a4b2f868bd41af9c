#include "GErro.h"
#include "LinguagemRelatorio.h"
#include "Win1252.h"

#include <cstddef>
#include <cstdint>

// Attribute strings come from report descriptions and carry data (font names, file names);
// any text must read into an element or end with the overflow error, never crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString texto = zorv::DeWin1252(QByteArray(reinterpret_cast<const char*>(dados), int(tamanho)));
    try {
        const zorv::AtributosElemento a = zorv::LeAtributos(texto);
        if (a.temExporta && !texto.toUpper().contains(QLatin1String("EXPORTA"))) __builtin_trap();
        if (a.caixas.empty() == a.temCaixa) __builtin_trap();
    } catch (const zorv::GErro& e) {
        if (e.Numero() != 6) __builtin_trap();
    }
    return 0;
}
