#pragma once
#include <cstddef>
#include <memory>

namespace zorv {

// Memory for the rows recordsets hold, in pieces kept for the next fetch once let go, on any
// thread. A result starts in a small piece; a long one goes on in large pieces, each backed by
// one huge page where the system allows it: taking fresh memory 4 KiB at a time cost a first
// long fetch as much as the fetch itself.
class PedacosLinhas {
public:
    static constexpr size_t kPequeno = 64 * 1024;
    static constexpr size_t kGrande = 2 * 1024 * 1024;

    // A piece of kPequeno or kGrande bytes, kept for reuse when let go; of any other size, a
    // piece of its own.
    static std::shared_ptr<char[]> Toma(size_t tamanho);
};

} // namespace zorv
