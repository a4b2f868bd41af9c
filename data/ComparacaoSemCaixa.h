#pragma once

namespace zorv {

// The text collation's comparison of two UTF-8 texts (negative, 0, positive): first without
// regard to case or accents (both case folded, canonically decomposed, non-spacing marks left
// out), then, when that ties, without regard to case only; each compared unit by unit as
// QString::compare compares UTF-16. Its cost grows with the texts' lengths, never with their
// product. `vigia`, when given, is called with `dados` about every 64K units compared, for its
// caller to look at the running statement's stop; the answer stays the same (a statement that
// misses a stop must not get a wrong order).
using VigiaComparacao = void (*)(void* dados);
int ComparaSemCaixa(const char* a, int na, const char* b, int nb, VigiaComparacao vigia = nullptr,
                    void* dados = nullptr);

} // namespace zorv
