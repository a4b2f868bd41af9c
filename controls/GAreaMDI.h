#pragma once
#include <QMdiArea>

#include "cFormBG.h"

namespace zorv {

// The main window's client area, behind the child forms: the texture and watermark of its
// background painter over the application-workspace colour.
class GAreaMDI : public QMdiArea {
    Q_OBJECT
public:
    explicit GAreaMDI(QWidget* parent = nullptr);
    ~GAreaMDI() override;

    cFormBG& Fundo() { return fundo_; }

private:
    cFormBG fundo_;
};

} // namespace zorv
