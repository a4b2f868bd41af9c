// The MX answer reader over arbitrary bytes: it stays inside them (the sanitizers watch), ends,
// and what it gives is consistent: named exchangers sorted by preference, the first of them preferred.
#include <cstdint>
#include <cstdlib>

#include "ConsultaMX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const zorv::RespostaMX r = zorv::LeRespostaMX(reinterpret_cast<const char*>(data), qsizetype(size));
    if (r.trocadores.size() > r.contagem) std::abort();
    for (qsizetype i = 0; i < r.trocadores.size(); ++i) {
        const zorv::TrocadorMX& t = r.trocadores[i];
        if (t.nome.trimmed().isEmpty() || t.nome.size() > 255) std::abort();
        if (i > 0 && r.trocadores[i - 1].preferencia > t.preferencia) std::abort();
    }
    if (r.preferido != (r.trocadores.isEmpty() ? QString() : r.trocadores.first().nome)) std::abort();
    return 0;
}
