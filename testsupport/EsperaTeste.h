#pragma once
#include <QElapsedTimer>
#include <QTest>
#include <functional>

namespace zorv::teste {

// Waits, running events, until the condition holds; false when the time ran out. For a wait
// the test framework must see fail: QTRY_* only returns from the function on a timeout, which
// GoogleTest never hears of.
inline bool Ate(const std::function<bool()>& condicao, int ms) {
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao()) {
        if (relogio.elapsed() > ms) return false;
        QTest::qWait(20);
    }
    return true;
}

} // namespace zorv::teste
