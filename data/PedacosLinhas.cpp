#include "PedacosLinhas.h"

#include <mutex>
#include <new>
#include <vector>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace zorv {

namespace {

// At most 4 MiB of small pieces and 16 MiB of large ones stay kept.
constexpr size_t kPequenosGuardados = 64;
constexpr size_t kGrandesGuardados = 8;

struct Guardados {
    Guardados() {
        // Room made now, so that giving a piece back never allocates.
        pequenos.reserve(kPequenosGuardados);
        grandes.reserve(kGrandesGuardados);
    }
    std::mutex trava;
    std::vector<char*> pequenos;
    std::vector<char*> grandes;
};

Guardados& Livres() {
    // Never destroyed: rows of static objects may go after it.
    static auto* livres = new Guardados;
    return *livres;
}

// A large piece aligned to its size, so that one huge page can back all of it.
char* NovoGrande() {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t k = PedacosLinhas::kGrande;
    void* p = mmap(nullptr, 2 * k, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    const auto inicio = reinterpret_cast<uintptr_t>(p);
    const uintptr_t alinhado = (inicio + k - 1) & ~uintptr_t(k - 1);
    if (alinhado > inicio) munmap(p, alinhado - inicio);
    munmap(reinterpret_cast<void*>(alinhado + k), inicio + k - alinhado);
    // Only advice: without huge pages the piece is taken page by page, as any memory.
    madvise(reinterpret_cast<void*>(alinhado), k, MADV_HUGEPAGE);
    return reinterpret_cast<char*>(alinhado);
#else
    return new char[PedacosLinhas::kGrande];
#endif
}

void SoltaGrande(char* p) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    munmap(p, PedacosLinhas::kGrande);
#else
    delete[] p;
#endif
}

template <bool grande> std::shared_ptr<char[]> Guardado() {
    Guardados& g = Livres();
    std::vector<char*>& lista = grande ? g.grandes : g.pequenos;
    char* p = nullptr;
    {
        const std::lock_guard<std::mutex> trava(g.trava);
        if (!lista.empty()) {
            p = lista.back();
            lista.pop_back();
        }
    }
    if (!p) p = grande ? NovoGrande() : new char[PedacosLinhas::kPequeno];
    return std::shared_ptr<char[]>(p, [](char* q) {
        Guardados& g = Livres();
        std::vector<char*>& lista = grande ? g.grandes : g.pequenos;
        {
            const std::lock_guard<std::mutex> trava(g.trava);
            if (lista.size() < (grande ? kGrandesGuardados : kPequenosGuardados)) {
                lista.push_back(q);
                return;
            }
        }
        if (grande)
            SoltaGrande(q);
        else
            delete[] q;
    });
}

} // namespace

std::shared_ptr<char[]> PedacosLinhas::Toma(size_t tamanho) {
    if (tamanho == kPequeno) return Guardado<false>();
    if (tamanho == kGrande) return Guardado<true>();
    return std::shared_ptr<char[]>(new char[tamanho]);
}

} // namespace zorv
