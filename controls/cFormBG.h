#pragma once
#include <QPointer>
#include <QWidget>
#include <memory>

#include "GSubClass.h"
#include "cPicTile.h"
#include "Cores.h"

class QPaintDevice;

namespace zorv {

// Paints a window's client area with the texture and watermark of its cPicTile after every
// paint of that window. For a multiple-document frame (a QMdiArea, or a main window whose
// central widget is one) the client area is the area's viewport.
class cFormBG : public GSubClassInterface {
public:
    cFormBG() = default;
    ~cFormBG() override;
    cFormBG(const cFormBG&) = delete;
    cFormBG& operator=(const cFormBG&) = delete;

    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 cor) { backColor_ = cor; }
    // Paints texture and watermark over the whole of any paint device.
    void Paint(QPaintDevice& objeto);
    cPicTile& Tile() { return tile_; }
    void Refresh();
    void Init(QWidget* frmThis);
    void Destroy();
    // The window whose client area is painted; null before Init.
    QWidget* Alvo() const { return alvo_; }

    void WndProc(QObject* lHwnd, QEvent* message, bool bBefore, bool& bCancel) override;

private:
    void PintaFundo(QPainter& p, const QRect& area);

    cPicTile tile_;
    quint32 backColor_ = kFaceBotao;
    QPointer<QWidget> alvo_;
    std::unique_ptr<GSubClass> subclasse_;
};

} // namespace zorv
