/*
 * Keeps two replaceable hooks, one that reads the clock and one that sleeps. Each is a
 * function-local static, created on first use, and an empty hook falls back to steady_clock or
 * sleep_for. Each Define call moves the new hook in and returns the one it replaced.
 */
#include "Monotonico.h"

#include <chrono>
#include <thread>

namespace zorv {
namespace {

FonteMonotonica& fonte() {
    static FonteMonotonica f;
    return f;
}

Dormidor& dormidor() {
    static Dormidor d;
    return d;
}

} // namespace

qint64 MonotonicoMs() {
    const FonteMonotonica& f = fonte();
    if (f) return f();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

FonteMonotonica DefineFonteMonotonica(FonteMonotonica nova) {
    FonteMonotonica anterior = std::move(fonte());
    fonte() = std::move(nova);
    return anterior;
}

void Dorme(qint64 ms) {
    const Dormidor& d = dormidor();
    if (d) {
        d(ms);
        return;
    }
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Dormidor DefineDormidor(Dormidor novo) {
    Dormidor anterior = std::move(dormidor());
    dormidor() = std::move(novo);
    return anterior;
}

} // namespace zorv
