#pragma once
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QKeyEvent;

namespace zorv {

// The one way a command runs: nothing happens while the program is busy (a save waiting on
// a lock) or while the main window sets its buttons. Installed on the application, it also
// gives the main window's menu shortcuts precedence over the keys of the field that has the
// focus (Ctrl+A cancels even in a text box).
class DespachoComandos : public QObject {
    Q_OBJECT
public:
    // `livre` answers whether commands may run now; `janela` is the main window.
    DespachoComandos(QWidget* janela, std::function<bool()> livre);
    ~DespachoComandos() override;

    bool Livre() const { return livre_(); }
    // Runs the work unless commands are held.
    void Executa(const std::function<void()>& trabalho) const;
    // The actions whose shortcuts the filter fires; `vale`, when given, answers whether the key
    // is the action's in the widget that has it (a key a control keeps for itself is not).
    void RegistraAtalho(QAction* acao, std::function<bool(const QWidget*)> vale = {});

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Atalho {
        QPointer<QAction> acao;
        std::function<bool(const QWidget*)> vale;
    };
    QAction* AcaoDaTecla(const QKeyEvent* tecla, const QWidget* alvo) const;
    QPointer<QWidget> janela_;
    std::function<bool()> livre_;
    QList<Atalho> atalhos_;
};

} // namespace zorv
