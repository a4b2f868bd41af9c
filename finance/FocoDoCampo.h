#pragma once
#include <QPointer>
#include <QWidget>

namespace zorv {

// The form taking the focus (as the save does after a refused check) hands it to the field
// that last had it, as a form's active control keeps it. The form reports its fields' focus
// (Campo) and its own (Form).
class FocoDoCampo {
public:
    void Campo(QWidget* campo) { ultimo_ = campo; }
    void Form(Qt::FocusReason razao) {
        if (ultimo_ && ultimo_->isVisible() && ultimo_->isEnabled()) ultimo_->setFocus(razao);
    }

private:
    QPointer<QWidget> ultimo_;
};

} // namespace zorv
