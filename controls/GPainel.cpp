/*
 * Implements the bevelled panel. Layout computes the eight bevel lines and the picture rectangle
 * in twips from the bevel, border and picture settings. Every geometry setter and resizeEvent
 * calls Layout. paintEvent converts the twips to pixels and fills each line as a rectangle. Mouse
 * events are reported in twips, relative to the picture when the pointer is over it. Properties
 * round-trip through GPropriedades with defaults equal to the member initialisers.
 */
#include "GPainel.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ArgumentosEvento.h"
#include "Cores.h"
#include "PonteiroMouse.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

namespace {

// Smallest allowed side of the panel.
constexpr int kMinimo = 240; // twips

int Arredonda(double v) {
    return static_cast<int>(std::nearbyint(v));
}

} // namespace

GPainel::GPainel(QWidget* parent) : QWidget(parent) {
    // Opaque to start with, because BackStyle starts at 1, which fills the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Tracking is on so MouseMove fires with no button held.
    setMouseTracking(true);
    // Inner lines stay hidden until Layout places them.
    for (Linha& l : dentro_)
        l.visivel = false;
}

void GPainel::SetBevelOuter(int valor) {
    bevelOuter_ = valor;
    Layout();
}

void GPainel::SetBevelInner(int valor) {
    bevelInner_ = valor;
    Layout();
}

void GPainel::SetBevelWidth(int valor) {
    bevelWidth_ = std::clamp(valor, 0, 3);
    TrataBevelWidth();
    Layout();
}

void GPainel::SetBorderWidth(int valor) {
    borderWidth_ = std::clamp(valor, 0, 16);
    Layout();
}

void GPainel::SetPicture(const GFigura& figura) {
    picture_ = figura;
    Layout();
}

void GPainel::SetStretch(bool valor) {
    stretch_ = valor;
    Layout();
}

void GPainel::SetBackColor(quint32 cor) {
    backColor_ = cor;
    update();
}

void GPainel::SetMousePointer(int valor) {
    mousePointer_ = valor;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GPainel::SetMouseIcon(const GFigura& figura) {
    mouseIcon_ = figura;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GPainel::SetBackStyle(int valor) {
    backStyle_ = valor;
    // With any BackStyle other than 1 nothing fills the background, so Qt must paint what lies
    // behind the panel.
    setAttribute(Qt::WA_OpaquePaintEvent, valor == 1);
    update();
}

// A zero width hides all eight lines. A non-zero width shows only the outer ones. Layout then sets
// visibility again from the bevel settings.
void GPainel::TrataBevelWidth() {
    if (bevelWidth_ != 0) {
        for (Linha& l : borda_)
            l.visivel = true;
    } else {
        for (Linha& l : borda_)
            l.visivel = false;
        for (Linha& l : dentro_)
            l.visivel = false;
    }
    update();
}

void GPainel::Refresh() {
    Layout();
}

void GPainel::Layout() {
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    // Minimum size in whole pixels, rounded up: at 15 twips per pixel, (240+14)/15 gives 16.
    const int minX = (kMinimo + tx - 1) / tx, minY = (kMinimo + ty - 1) / ty;
    if (width() < minX || height() < minY) {
        resize(std::max(width(), minX), std::max(height(), minY));
        return; // the resize lays the panel out again
    }
    // Panel size in twips: 100 pixels at 15 twips per pixel is 1500.
    const double SW = width() * tx, SH = height() * ty;
    // Half the bevel width in twips, rounded half to even: width 1 at 15 twips per pixel gives
    // 7.5, which becomes 8; width 3 gives 22.5, which becomes 22.
    int hx = Arredonda(bevelWidth_ * tx / 2.0), hy = Arredonda(bevelWidth_ * ty / 2.0);
    const int bx = Arredonda(borderWidth_ * tx), by = Arredonda(borderWidth_ * ty);
    // Only a one-pixel bevel shifts most lines up and left by 15 twips.
    const int s = bevelWidth_ == 1 ? 15 : 0;

    // Bevel 1 is inset: shadow on the top and left, highlight on the bottom and right. Any other
    // non-zero value is raised.
    auto cores = [](int bevel, quint32& supEsq, quint32& infDir) {
        supEsq = bevel == 1 ? kSombraBotao : kRealce3D;
        infDir = bevel == 1 ? kRealce3D : kSombraBotao;
    };
    quint32 ce = 0, cd = 0;
    if (bevelOuter_ != 0) {
        cores(bevelOuter_, ce, cd);
        borda_[0] = {double(hx - s), double(hy - s), double(hx - s), SH - hy - s, ce, true};
        borda_[1] = {double(hx - s - tx), double(hy - s), SW - hx - s, double(hy - s), ce, true};
        borda_[2] = {SW - hx, double(hy - s), SW - hx, SH - hy - s, cd, true};
        borda_[3] = {double(hx - s), SH - hy, SW - hx, SH - hy, cd, true};
    } else {
        // Without an outer bevel, the inner bevel and the picture start from the panel edge.
        hx = hy = 0;
        for (Linha& l : borda_)
            l.visivel = false;
    }
    if (bevelInner_ != 0) {
        cores(bevelInner_, ce, cd);
        // The inner bevel sits three half-widths plus the border in from the edge: hx 8 and bx 15
        // give 39.
        const int ix = 3 * hx + bx, iy = 3 * hy + by;
        dentro_[0] = {double(ix - s), double(iy - s), double(ix - s), SH - iy - s, ce, true};
        dentro_[1] = {double(ix - s), double(iy - s), SW - ix - s, double(iy - s), ce, true};
        // Unlike the other lines, the inner right line is not shifted by s.
        dentro_[2] = {SW - ix, double(iy), SW - ix, SH - iy, cd, true};
        dentro_[3] = {double(ix - s), SH - iy, SW - ix, SH - iy, cd, true};
    } else {
        // Zeroed so the picture offset below reduces to the outer half-width.
        dentro_[0].x1 = 0;
        dentro_[1].y1 = 0;
        for (Linha& l : dentro_)
            l.visivel = false;
    }
    const int px = Arredonda(dentro_[0].x1), py = Arredonda(dentro_[1].y1);
    // Picture width in twips: with no inner bevel, hx 8 and SW 1500 give x 8 and width 1500-16+15,
    // which is 1499.
    imagem_ = QRect(px + hx, py + hy, Arredonda(SW - 2 * (px + hx) + tx), Arredonda(SH - 2 * (py + hy) + ty));
    update();
}

QRect GPainel::RetanguloFigura() const {
    return RetanguloEmPixels(imagem_);
}

void GPainel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Any other BackStyle leaves the background unpainted.
    if (backStyle_ == 1) p.fillRect(rect(), ResolveCor(backColor_, palette()));
    if (!picture_.isNull()) {
        const QRect r = RetanguloFigura();
        if (stretch_) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(r, picture_.Pixmap);
        } else {
            // Without stretching, the picture keeps its size and is cropped to the rectangle.
            p.drawPixmap(r.topLeft(), picture_.Pixmap, QRect(QPoint(0, 0), r.size()));
        }
    }
    if (bevelWidth_ <= 0) return;
    // Lines as a wide pen lays them: end points excluded, the extra pixel of an even
    // thickness to the left or top.
    const int e = bevelWidth_;
    // A line counts as horizontal when its ends share a y value. The b > a test skips lines that
    // have collapsed to nothing or reversed.
    auto desenha = [&](const Linha& l) {
        if (!l.visivel) return;
        const QColor cor = ResolveCor(l.cor, palette());
        if (l.y1 == l.y2) {
            const int a = PixelsX(l.x1), b = PixelsX(l.x2);
            if (b > a) p.fillRect(QRect(a, PixelsY(l.y1) - e / 2, b - a, e), cor);
        } else {
            const int a = PixelsY(l.y1), b = PixelsY(l.y2);
            if (b > a) p.fillRect(QRect(PixelsX(l.x1) - e / 2, a, e, b - a), cor);
        }
    };
    for (const Linha& l : borda_)
        desenha(l);
    for (const Linha& l : dentro_)
        desenha(l);
}

void GPainel::resizeEvent(QResizeEvent*) {
    Layout();
}

void GPainel::EmiteMouse(QMouseEvent* e, int tipo) {
    QPointF pos = e->position();
    const QRect r = RetanguloFigura();
    // Coordinates become relative to the picture only while the pointer is over it.
    if (!picture_.isNull() && r.contains(pos.toPoint())) pos -= r.topLeft();
    // Moves report every button held; presses and releases report only the button that changed.
    short botao = BotaoVirtual(tipo == 1 ? e->buttons() : Qt::MouseButtons(e->button()));
    short shift = static_cast<short>(ShiftVK(e->modifiers()));
    float x = static_cast<float>(pos.x() * TwipsPorPixelX());
    float y = static_cast<float>(pos.y() * TwipsPorPixelY());
    if (tipo == 0) emit MouseDown(botao, shift, x, y);
    if (tipo == 1) emit MouseMove(botao, shift, x, y);
    if (tipo == 2) emit MouseUp(botao, shift, x, y);
}

void GPainel::mousePressEvent(QMouseEvent* e) {
    duploClique_ = false;
    EmiteMouse(e, 0);
}

void GPainel::mouseMoveEvent(QMouseEvent* e) {
    EmiteMouse(e, 1);
}

void GPainel::mouseReleaseEvent(QMouseEvent* e) {
    EmiteMouse(e, 2);
    // The release that ends a double click is not another click.
    if (!duploClique_ && rect().contains(e->position().toPoint())) emit Click();
    duploClique_ = false;
}

void GPainel::mouseDoubleClickEvent(QMouseEvent* e) {
    duploClique_ = true;
    const QRect r = RetanguloFigura();
    // A double click on the picture raises no DblClick, but its release still skips Click.
    if (picture_.isNull() || !r.contains(e->position().toPoint())) emit DblClick();
}

// Fields are assigned directly, with defaults matching WriteProperties; the layout is rebuilt once
// at the end.
void GPainel::ReadProperties(const GPropriedades& pb) {
    bevelOuter_ = pb.ReadProperty("BevelOuter", 2).toInt();
    bevelInner_ = pb.ReadProperty("BevelInner", 0).toInt();
    bevelWidth_ = std::clamp(pb.ReadProperty("BevelWidth", 1).toInt(), 0, 3);
    borderWidth_ = std::clamp(pb.ReadProperty("BorderWidth", 1).toInt(), 0, 16);
    picture_ = pb.ReadProperty("Picture").value<GFigura>();
    stretch_ = pb.ReadProperty("Stretch", false).toBool();
    backColor_ = pb.ReadProperty("BackColor", uint(kFaceBotao)).toUInt();
    setEnabled(pb.ReadProperty("Enabled", true).toBool());
    mousePointer_ = pb.ReadProperty("MousePointer", 0).toInt();
    autoRedraw_ = pb.ReadProperty("AutoRedraw", false).toBool();
    // Goes through the setter so the opaque-paint attribute follows the stored style.
    SetBackStyle(pb.ReadProperty("BackStyle", 1).toInt());
    mouseIcon_ = pb.ReadProperty("MouseIcon").value<GFigura>();
    toolTipText_ = pb.ReadProperty("ToolTipText", QString()).toString();
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
    // Must run before Layout, which then sets each line's visibility from the bevel settings.
    TrataBevelWidth();
    Layout();
}

void GPainel::WriteProperties(GPropriedades& pb) const {
    pb.WriteProperty("BevelOuter", bevelOuter_, 2);
    pb.WriteProperty("BevelInner", bevelInner_, 0);
    pb.WriteProperty("BevelWidth", bevelWidth_, 1);
    pb.WriteProperty("BorderWidth", borderWidth_, 1);
    pb.WriteProperty("Picture", QVariant::fromValue(picture_), QVariant::fromValue(GFigura()));
    pb.WriteProperty("Stretch", stretch_, false);
    pb.WriteProperty("BackColor", uint(backColor_), uint(kFaceBotao));
    pb.WriteProperty("Enabled", isEnabled(), true);
    pb.WriteProperty("MousePointer", mousePointer_, 0);
    pb.WriteProperty("AutoRedraw", autoRedraw_, false);
    pb.WriteProperty("BackStyle", backStyle_, 1);
    pb.WriteProperty("MouseIcon", QVariant::fromValue(mouseIcon_), QVariant::fromValue(GFigura()));
    pb.WriteProperty("ToolTipText", toolTipText_, QString());
}

} // namespace zorv
