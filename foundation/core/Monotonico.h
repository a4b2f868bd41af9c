#pragma once
#include <QtGlobal>
#include <functional>

namespace zorv {

// Milliseconds from a fixed, unspecified start, never going back: what time-outs and waits
// measure, so a wait across midnight or a change of the wall clock lasts its full time.
qint64 MonotonicoMs();

// Replaces what MonotonicoMs() reads; an empty function restores the steady clock. Returns
// the previous one. Meant for tests, set before any thread reads it.
using FonteMonotonica = std::function<qint64()>;
FonteMonotonica DefineFonteMonotonica(FonteMonotonica fonte);

// Blocks the calling thread for ms milliseconds (nothing for 0 or less). Replaceable like the
// source above, so a test can make waits instant and advance its own source instead.
void Dorme(qint64 ms);
using Dormidor = std::function<void(qint64)>;
Dormidor DefineDormidor(Dormidor dormidor);

} // namespace zorv
