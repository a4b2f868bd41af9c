/*
 * Lets an owner object intercept chosen event types of a widget or window, either before the
 * object handles them or after it has. GSubClass keeps one GSubClassItem per watched object, and
 * each item installs itself as that object's event filter. For each event type in its "before" or
 * "after" table, the item calls the owner's WndProc; a before-call can cancel the event, and an
 * after-call runs once the item has delivered the event itself. Call SubClass before AddMessage,
 * which refuses an item that is not active. An item deletes itself when it is unsubclassed or its
 * object is destroyed, but waits while one of its own calls is still running.
 */
#include "GSubClass.h"

#include <QCoreApplication>
#include <algorithm>

namespace zorv {

namespace {

// Once this many distinct types are listed, Inclui ignores any further type.
constexpr std::size_t kMaxMensagens = 32;

// Events that Qt offers to the parent widget when the child ignores them.
bool Propaga(const QEvent* e) {
    switch (e->type()) {
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
    case QEvent::QueryWhatsThis:
    case QEvent::StatusTip:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        // Any other event goes to the parent only if it is an input event.
        return e->isInputEvent();
    }
}

} // namespace

// Codes not listed give QEvent::None, and several codes share one type: 0x0100 and 0x0102 both
// give KeyPress.
QEvent::Type TipoEventoDaMensagem(int mensagem) {
    switch (mensagem) {
    case 0x0003:
        return QEvent::Move;
    case 0x0005:
        return QEvent::Resize;
    case 0x0007:
        return QEvent::FocusIn;
    case 0x0008:
        return QEvent::FocusOut;
    case 0x000F:
        return QEvent::Paint;
    case 0x0010:
        return QEvent::Close;
    case 0x0100:
        return QEvent::KeyPress;
    case 0x0101:
        return QEvent::KeyRelease;
    case 0x0102:
        return QEvent::KeyPress;
    case 0x0200:
        return QEvent::MouseMove;
    case 0x0201:
    case 0x0204:
    case 0x0207:
        return QEvent::MouseButtonPress;
    case 0x0202:
    case 0x0205:
    case 0x0208:
        return QEvent::MouseButtonRelease;
    case 0x0203:
    case 0x0206:
    case 0x0209:
        return QEvent::MouseButtonDblClick;
    case 0x020A:
        return QEvent::Wheel;
    default:
        return QEvent::None;
    }
}

bool GSubClassItem::Tabela::Contem(int tipo) const {
    return todas || std::find(tipos.begin(), tipos.end(), tipo) != tipos.end();
}

// kTodasMensagens switches the table to every type. A single type added while in that mode
// replaces it, so after all, then KeyPress, only KeyPress is listed.
void GSubClassItem::Tabela::Inclui(int tipo) {
    if (tipo == kTodasMensagens) {
        todas = true;
        tipos.clear();
    } else if (todas) {
        todas = false;
        tipos.assign(1, tipo);
    } else if (tipos.size() < kMaxMensagens && std::find(tipos.begin(), tipos.end(), tipo) == tipos.end()) {
        tipos.push_back(tipo);
    }
}

// A single type removed while todas is set leaves todas in place, because the list it erases from
// is empty in that mode.
void GSubClassItem::Tabela::Retira(int tipo) {
    if (tipo == kTodasMensagens) {
        todas = false;
        tipos.clear();
    } else {
        tipos.erase(std::remove(tipos.begin(), tipos.end(), tipo), tipos.end());
    }
}

GSubClassItem::GSubClassItem(QObject* janela, GSubClassInterface* owner) : janela_(janela), owner_(owner) {
    // When the watched object is destroyed, the item unsubclasses and can delete itself.
    if (janela) connect(janela, &QObject::destroyed, this, [this] { UnSubClass(); });
}

GSubClassItem::~GSubClassItem() {
    if (ativo_ && janela_) janela_->removeEventFilter(this);
}

bool GSubClassItem::SubClass() {
    // encerrar_ is never cleared, so an item that has been unsubclassed cannot be installed again.
    if (!janela_ || ativo_ || encerrar_) return false;
    janela_->installEventFilter(this);
    ativo_ = true;
    return true;
}

// `when` is a bit mask, so kAntes | kDepois adds the type to both tables.
bool GSubClassItem::AddMessage(int message, int when) {
    if (!ativo_) return false;
    if (when & kAntes) antes_.Inclui(message);
    if (when & kDepois) depois_.Inclui(message);
    return true;
}

bool GSubClassItem::RemoveMessage(int message, int when) {
    if (!ativo_) return false;
    if (when & kAntes) antes_.Retira(message);
    if (when & kDepois) depois_.Retira(message);
    return true;
}

void GSubClassItem::UnSubClass() {
    if (ativo_ && janela_) janela_->removeEventFilter(this);
    ativo_ = false;
    encerrar_ = true;
    EncerraSePossivel();
}

void GSubClassItem::EncerraSePossivel() {
    // While chamadas_ > 0, an eventFilter call is still inside WndProc or sendEvent, so the
    // deletion waits until the last such call returns.
    if (encerrar_ && chamadas_ == 0) delete this;
}

bool GSubClassItem::eventFilter(QObject* objeto, QEvent* evento) {
    if (!ativo_ || objeto != janela_.data() || !owner_) return false;
    // This is the event the item is re-sending itself; letting it through again would recurse
    // forever.
    if (std::find(entregando_.begin(), entregando_.end(), evento) != entregando_.end()) return false;
    const int tipo = evento->type();
    const bool antes = antes_.Contem(tipo);
    const bool depois = depois_.Contem(tipo);
    if (!antes && !depois) return false;

    ++chamadas_;
    bool consumido = false;
    bool cancela = false;
    if (antes) owner_->WndProc(objeto, evento, true, cancela);
    // When the owner cancels the event, the window's own handling and the after-call are both
    // skipped.
    if (cancela) {
        consumido = true;
    } else if (depois && !encerrar_) {
        // The window's own handling runs here, through the rest of the dispatch (the filters
        // installed before this one included), so the owner can look at the outcome. Filters
        // installed after this one and the application's filters see the event a second time.
        entregando_.push_back(evento);
        QCoreApplication::sendEvent(objeto, evento);
        entregando_.pop_back();
        if (!encerrar_ && janela_) {
            bool ignorado = false;
            owner_->WndProc(objeto, evento, false, ignorado);
        }
        // The dispatch above already offered the event to the parents; stop Qt from doing so again.
        if (Propaga(evento)) evento->accept();
        consumido = true;
    }
    --chamadas_;
    EncerraSePossivel();
    return consumido;
}

GSubClass::~GSubClass() {
    Terminate();
}

// Removes items that have already deleted themselves (null pointer) or are no longer active.
void GSubClass::Limpa() {
    itens_.erase(std::remove_if(itens_.begin(), itens_.end(),
                                [](const auto& p) { return p.second.isNull() || !p.second->Ativo(); }),
                 itens_.end());
}

GSubClassItem* GSubClass::Item(QObject* janela) {
    Limpa();
    for (const auto& [chave, item] : itens_)
        if (chave == janela) return item.data();
    return nullptr;
}

bool GSubClass::SubClass(QObject* lHwnd, GSubClassInterface* owner) {
    if (!lHwnd || !owner || !(lHwnd->isWidgetType() || lHwnd->isWindowType())) return false;
    // Only one item per object, so a second SubClass call on the same object returns false.
    if (Item(lHwnd)) return false;
    auto* item = new GSubClassItem(lHwnd, owner);
    if (!item->SubClass()) {
        delete item;
        return false;
    }
    itens_.emplace_back(lHwnd, item);
    return true;
}

bool GSubClass::AddMessage(QObject* lHwnd, int message, int when) {
    GSubClassItem* item = Item(lHwnd);
    return item && item->AddMessage(message, when);
}

bool GSubClass::RemoveMessage(QObject* lHwnd, int message, int when) {
    GSubClassItem* item = Item(lHwnd);
    return item && item->RemoveMessage(message, when);
}

void GSubClass::UnSubClass(QObject* lHwnd) {
    // A null object means every subclassed object.
    if (!lHwnd) {
        Terminate();
        return;
    }
    if (GSubClassItem* item = Item(lHwnd)) item->UnSubClass();
    Limpa();
}

void GSubClass::Terminate() {
    // Copy first: an item may go away (and an owner may call back in) while this runs.
    auto itens = std::move(itens_);
    itens_.clear();
    // Goes newest first and skips items that are already gone.
    for (auto it = itens.rbegin(); it != itens.rend(); ++it)
        if (it->second) it->second->UnSubClass();
}

} // namespace zorv
