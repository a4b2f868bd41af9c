#pragma once
#include <QApplication>

namespace zorv {

// The hourglass pointer for the life of the object, where the program has a pointer (a
// widget application); nothing in a console one.
class Ampulheta {
public:
    Ampulheta() : ativa_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (ativa_) QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Ampulheta() { Solta(); }
    // The pointer back before the object ends (before a message box, say); once only.
    void Solta() {
        if (ativa_) QApplication::restoreOverrideCursor();
        ativa_ = false;
    }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;

private:
    bool ativa_;
};

} // namespace zorv
