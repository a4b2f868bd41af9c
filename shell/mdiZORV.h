#pragma once
#include <QMainWindow>

#include "Contexto.h"
#include "ServicosShell.h"

namespace zorv {

class GAreaMDI;

// The main window: hosts the menus, the toolbar and the MDI area where the child forms live,
// and gives the libraries its services (ctx().shell) while it exists.
class mdiZORV : public QMainWindow, public ServicosShell {
    Q_OBJECT
public:
    explicit mdiZORV(QWidget* parent = nullptr);
    ~mdiZORV() override;

    GAreaMDI* AreaMDI() const { return area_; }

    QWidget* JanelaPrincipal() const override { return const_cast<mdiZORV*>(this); }

private:
    GAreaMDI* area_ = nullptr;
};

} // namespace zorv
