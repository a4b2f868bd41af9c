#pragma once
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

namespace zorv {

// What an owner of hooked windows implements. WndProc is called for each chosen event of a
// hooked window: with bBefore true ahead of the window's own handling (setting bCancel eats
// the event: the window never sees it), and with bBefore false once the window has handled
// it (bCancel has no effect then). The event itself may be read and changed.
class GSubClassInterface {
public:
    virtual ~GSubClassInterface() = default;
    virtual void WndProc(QObject* lHwnd, QEvent* message, bool bBefore, bool& bCancel) = 0;
};

// Bits of the "when" argument of AddMessage and RemoveMessage.
constexpr int kAntes = 1;
constexpr int kDepois = 2;
// Event type that stands for every event.
constexpr int kTodasMensagens = -1;

// The Qt event type that carries a window message the callers hook: WM_MOVE 3, WM_SIZE 5,
// WM_SETFOCUS 7, WM_KILLFOCUS 8, WM_PAINT 15, WM_CLOSE 16, WM_KEYDOWN 256 and WM_CHAR 258
// (both KeyPress), WM_KEYUP 257, WM_MOUSEMOVE 512, the button messages 513 to 521 and
// WM_MOUSEWHEEL 522; QEvent::None for any other.
QEvent::Type TipoEventoDaMensagem(int mensagem);

// One hooked window: an event filter on it that hands the chosen events to the owner.
class GSubClassItem : public QObject {
    Q_OBJECT
public:
    GSubClassItem(QObject* janela, GSubClassInterface* owner);
    ~GSubClassItem() override;

    GSubClassInterface* OwnerCallback() const { return owner_; }
    QObject* hWnd() const { return janela_; }

    bool SubClass();
    // Each table holds up to 32 event types, or the all-events mark.
    bool AddMessage(int message, int when);
    bool RemoveMessage(int message, int when);
    // Takes the hook off at once; the item goes away when no event of its window is in hand
    // (so an owner may call this from inside its own WndProc).
    void UnSubClass();
    bool Ativo() const { return ativo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Tabela {
        bool todas = false;
        std::vector<int> tipos;
        bool Contem(int tipo) const;
        void Inclui(int tipo);
        void Retira(int tipo);
    };

    void EncerraSePossivel();

    QPointer<QObject> janela_;
    GSubClassInterface* owner_;
    Tabela antes_;
    Tabela depois_;
    bool ativo_ = false;
    bool encerrar_ = false;
    int chamadas_ = 0;
    std::vector<QEvent*> entregando_; // events handed on to the window by this hook just now
};

// A manager of hooks: at most one per window. Owners call UnSubClass (or let the manager
// go) before they themselves go; a window that is destroyed drops its hook by itself.
class GSubClass {
public:
    GSubClass() = default;
    ~GSubClass();
    GSubClass(const GSubClass&) = delete;
    GSubClass& operator=(const GSubClass&) = delete;

    bool AddMessage(QObject* lHwnd, int message, int when);
    bool RemoveMessage(QObject* lHwnd, int message, int when);
    // False for no window (null, or an object that is neither a widget nor a window) and for
    // a window this manager already hooks.
    bool SubClass(QObject* lHwnd, GSubClassInterface* owner);
    // Removes every hook, from the last to the first.
    void Terminate();
    // Removes the hook of one window; null removes them all.
    void UnSubClass(QObject* lHwnd);

private:
    GSubClassItem* Item(QObject* janela);
    void Limpa();

    std::vector<std::pair<QObject*, QPointer<GSubClassItem>>> itens_;
};

} // namespace zorv
