/*
 * Paints a window's background from a cPicTile by hooking its paint events through GSubClass. Init
 * picks the widget to hook, takes its current colour as BackColor and asks for message 15 after
 * the window's own handling. WndProc then paints colour, texture and watermark over it. Destroy
 * unhooks and is called by Init and the destructor, so one cFormBG hooks at most one window.
 */
#include "cFormBG.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPaintDevice>
#include <QPainter>

#include "Cores.h"

namespace zorv {

namespace {

QMdiArea* AreaMdiDe(QWidget* janela) {
    if (auto* area = qobject_cast<QMdiArea*>(janela)) return area;
    if (auto* principal = qobject_cast<QMainWindow*>(janela))
        return qobject_cast<QMdiArea*>(principal->centralWidget());
    return nullptr;
}

} // namespace

cFormBG::~cFormBG() {
    Destroy();
}

void cFormBG::Init(QWidget* frmThis) {
    Destroy();
    if (!frmThis) return;
    QWidget* alvo = frmThis;
    if (QMdiArea* area = AreaMdiDe(frmThis)) {
        alvo = area->viewport();
        // A QMdiArea paints from its background brush, not its palette, so the colour comes from
        // there.
        backColor_ = ParaColorref(area->background().color());
    } else {
        backColor_ = ParaColorref(frmThis->palette().color(frmThis->backgroundRole()));
    }
    subclasse_ = std::make_unique<GSubClass>();
    // If the hook cannot be installed, nothing is kept and Alvo stays null.
    if (!subclasse_->SubClass(alvo, this)) {
        subclasse_.reset();
        return;
    }
    subclasse_->AddMessage(alvo, TipoEventoDaMensagem(15), kDepois);
    alvo_ = alvo;
}

void cFormBG::Destroy() {
    if (subclasse_) {
        subclasse_->UnSubClass(nullptr);
        subclasse_.reset();
    }
    alvo_ = nullptr;
}

void cFormBG::Refresh() {
    if (alvo_) alvo_->update();
}

void cFormBG::WndProc(QObject* lHwnd, QEvent* message, bool bBefore, bool&) {
    // Only paints of the hooked widget, after its own painting, are handled.
    if (bBefore || message->type() != QEvent::Paint || lHwnd != alvo_.data()) return;
    QPainter p(alvo_);
    PintaFundo(p, alvo_->rect());
}

void cFormBG::PintaFundo(QPainter& p, const QRect& area) {
    if (!tile_.filename().isEmpty()) {
        // The colour is filled under the texture only when it is centred (type 2); otherwise the
        // texture is drawn with no fill beneath.
        if (tile_.BackgroundType() == 2) p.fillRect(area, ResolveCor(backColor_));
        tile_.TileArea(p, area.x(), area.y(), area.width(), area.height());
    } else {
        p.fillRect(area, ResolveCor(backColor_));
    }
    tile_.TransPaint(p, area.width(), area.height());
}

void cFormBG::Paint(QPaintDevice& objeto) {
    QPainter p(&objeto);
    tile_.TileArea(p, 0, 0, objeto.width(), objeto.height());
    tile_.TransPaint(p, objeto.width(), objeto.height());
}

} // namespace zorv
