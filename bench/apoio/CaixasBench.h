#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// While it lives, every message box and the error window are answered at once (OK) instead of
// waiting for a hand that never comes, and their texts are kept: a run that said something
// (no data, an error) is a failed measurement, not a hung one.
class CaixasBench {
public:
    CaixasBench();
    ~CaixasBench();
    CaixasBench(const CaixasBench&) = delete;
    CaixasBench& operator=(const CaixasBench&) = delete;

    // The texts shown since the last call, emptied by the call.
    QStringList Colhe();

private:
    QStringList textos_;
};

} // namespace zorv
