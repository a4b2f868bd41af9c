/*
 * Implements a self-painted button with a picture, a caption and separator bands. Property setters
 * store values and call Layout, which places the picture slots and the caption in twips from the
 * widget's size; PoeBorda picks the edge colours and the visible picture, and paintEvent converts
 * all of it to pixels. Mouse presses, Space/Return/Enter and the caption's access key all pass
 * through Pressiona and Solta, which change the look, emit the mouse events and end in
 * ProcessaClick's Click. Setting execucao_ switches on run behaviour: focus rectangle, hover look
 * with a 200 ms timer that undoes it, and some setters then throw. A toggle pressed on releases
 * the others of its GroupName on the same form.
 */
#include "GBotao.h"

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

#include "ArgumentosEvento.h"
#include "Cores.h"
#include "GErro.h"
#include "Janelas.h"
#include "PonteiroMouse.h"
#include "TeclasDeAcesso.h"
#include "TeclasVK.h"
#include "Twips.h"

namespace zorv {

namespace {

constexpr int kCaixa = 480;  // picture box of the slots, in twips
constexpr int kFaixa = 120;  // separator band, in twips
constexpr int kDesloca = 15; // how far a pressed picture and caption move, in twips
// The stored names of the four picture slots.
const char* const kNomesFiguras[4] = {"Picture", "PictureDisabled", "PictureDown", "PictureMouseOver"};

// A value rounded to whole twips, then halved by integer division.
int Meio(double v) {
    // Integer division truncates toward zero: Meio(241.0) is 120 and Meio(-241.0) is -120, so a
    // picture larger than its room is centred with a negative offset.
    return static_cast<int>(std::nearbyint(v)) / 2;
}


// A line of the given thickness in pixels around its coordinate, as a wide pen lays it:
// the extra pixel of an even thickness goes to the left or top.
void LinhaHorizontal(QPainter& p, double x1, double x2, double y, int espessura, const QColor& cor) {
    // With a thickness of 2 the band covers y-1 and y; with 1 it covers y alone. Nothing is drawn
    // when the end does not pass the start.
    const int a = PixelsX(x1), b = PixelsX(x2), c = PixelsY(y) - espessura / 2;
    if (b > a) p.fillRect(QRect(a, c, b - a, espessura), cor);
}

void LinhaVertical(QPainter& p, double x, double y1, double y2, int espessura, const QColor& cor) {
    const int a = PixelsY(y1), b = PixelsY(y2), c = PixelsX(x) - espessura / 2;
    if (b > a) p.fillRect(QRect(c, a, espessura, b - a), cor);
}

void ErroProjeto(int numero, const char* descricao) {
    throw GErro(numero, QStringLiteral("GBotao"), QString::fromUtf8(descricao));
}

} // namespace

// Mouse tracking delivers moves with no button held, which the hover look in Move needs. The timer
// drives AtivaBotao every 200 ms, and the opaque-paint attribute holds because paintEvent fills
// the whole rectangle first.
GBotao::GBotao(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A layout gives the button the room of its picture and caption, never more.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, &GBotao::AtivaBotao);
}

GBotao::~GBotao() {
    Finaliza();
}

// ---- properties ---------------------------------------------------------------------

void GBotao::SoEmProjeto() const {
    // Once in run mode, each design-time setter that calls this throws error 393 and leaves the
    // property unchanged.
    if (execucao_) ErroProjeto(393, "Propriedade disponível somente em tempo de projeto");
}

void GBotao::SetBackColor(quint32 cor) {
    backColor_ = cor;
    Layout();
    update();
}

void GBotao::SetForeColor(quint32 cor) {
    foreColor_ = cor;
    update();
}

// The focus policy is settled before the pictures, so a disabled button is already off the Tab
// chain when it repaints.
void GBotao::SetEnabled(bool valor) {
    enabled_ = valor;
    AcertaFocoPorEstado();
    MostraSlotsPorEstado();
    Layout();
    update();
}

void GBotao::SetCaption(const QString& texto) {
    caption_ = texto;
    AplicaCaption();
    Layout();
    // A layout that holds the button makes room for the new caption.
    updateGeometry();
    update();
}

void GBotao::SetMousePointer(int valor) {
    mousePointer_ = valor;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GBotao::SetMouseIcon(const GFigura& figura) {
    mouseIcon_ = figura;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
}

void GBotao::SetCaptionAlign(int valor) {
    captionAlign_ = valor;
    Layout();
    updateGeometry();
}

void GBotao::SetButtonStyle(int valor) {
    SoEmProjeto();
    buttonStyle_ = valor;
    // A flat button (style 1) never shows focus; AcertaParadaTab then takes it off the Tab chain,
    // and the face goes back to the button colour.
    if (valor == 1) showFocus_ = false;
    AcertaParadaTab();
    backColor_ = kFaceBotao;
    Layout();
    update();
}

void GBotao::SetButtonType(int valor) {
    SoEmProjeto();
    buttonType_ = valor;
    // A plain button (type 0) holds no value, so Value is cleared and WriteProperties saves it as
    // false.
    if (valor == 0) value_ = false;
    backColor_ = kFaceBotao;
    Layout();
    update();
}

void GBotao::SetCaptionOffset(int valor) {
    SoEmProjeto();
    captionOffset_ = valor;
    Layout();
}

void GBotao::SetGroupName(const QString& valor) {
    SoEmProjeto();
    // Stored in upper case, so LiberaGrupo matches names set through this setter whatever their
    // case.
    groupName_ = valor.toUpper();
}

void GBotao::SetGroupItem(int valor) {
    // The inverse guard: GroupItem may only be set while running, otherwise error 382.
    if (!execucao_) ErroProjeto(382, "Propriedade disponível somente em tempo de execução");
    groupItem_ = valor;
}

// Click is raised whether or not the value changed, and for any type. Toggles (type 1) also show
// sunken when on and raised when off, and going off drops the pressed offset.
void GBotao::SetValue(bool valor) {
    value_ = valor;
    if (buttonType_ == 1) {
        if (!valor) deslocado_ = false;
        backColor_ = kFaceBotao;
        PoeBorda(valor ? Afundada : Elevada);
        Layout();
    }
    emit Click();
}

void GBotao::SetLeftSeparator(bool valor) {
    SoEmProjeto();
    leftSeparator_ = valor;
    Layout();
    update();
}

void GBotao::SetTopSeparator(bool valor) {
    SoEmProjeto();
    topSeparator_ = valor;
    Layout();
    update();
}

void GBotao::SetJoinSeparators(int valor) {
    SoEmProjeto();
    joinSeparators_ = valor;
    Layout();
    update();
}

void GBotao::SetShowFocus(bool valor) {
    SoEmProjeto();
    showFocus_ = valor;
    AcertaParadaTab();
    update();
}

void GBotao::AcertaParadaTab() {
    // A button that never draws its focus rectangle is passed by Tab; a click still focuses it.
    // A disabled one gets the Tab stop on the policy it takes back once enabled.
    if (const auto guardada = std::exchange(politicaHabilitado_, std::nullopt)) setFocusPolicy(*guardada);
    ParadaTab(this, buttonStyle_ == 0 && showFocus_);
    AcertaFocoPorEstado();
}

// A disabled button takes no keyboard, by a click or by Tab: the focus stays where it was. One
// that took it would hand it on to whatever comes next, another document window for a toolbar
// button.
void GBotao::AcertaFocoPorEstado() {
    // A value in politicaHabilitado_ means the policy is forced to NoFocus; the check keeps a
    // second disable from saving NoFocus over the real one.
    if (!enabled_ && !politicaHabilitado_) {
        politicaHabilitado_ = focusPolicy();
        setFocusPolicy(Qt::NoFocus);
    } else if (enabled_ && politicaHabilitado_) {
        setFocusPolicy(*std::exchange(politicaHabilitado_, std::nullopt));
    }
}

void GBotao::SetLocked(bool valor) {
    locked_ = valor;
    Layout();
    update();
}

void GBotao::SetStretch(bool valor) {
    stretch_ = valor;
    for (Slot& s : slots_)
        s.estica = valor;
    // Unstretched pictures take their own size again.
    for (int i = 0; i < 4; ++i)
        DefineFigura(i, slots_[i].figura);
    Layout();
    update();
}

// Only bitmaps get pixel sizes here, and Layout scales those. Other unstretched pictures keep
// their own size in twips, capped at the 480 box: 40×20 px at 15 twips per pixel gives 600×300,
// cut to 480×300.
void GBotao::DefineFigura(int slot, const GFigura& figura) {
    Slot& s = slots_[slot];
    s.figura = figura;
    s.larguraBmp = figura.Bitmap && !figura.isNull() ? figura.Largura() : 0;
    s.alturaBmp = figura.Bitmap && !figura.isNull() ? figura.Altura() : 0;
    if (!s.estica && s.larguraBmp == 0) {
        // Shown at its own size, cut down to the picture box.
        s.rect.setWidth(std::min(figura.Largura() * TwipsPorPixelX(), kCaixa));
        s.rect.setHeight(std::min(figura.Altura() * TwipsPorPixelY(), kCaixa));
    }
    Layout();
    // Only the main picture counts in sizeHint, so only its change asks a layout for new room.
    if (slot == 0) updateGeometry();
    update();
}

void GBotao::SetPicture(const GFigura& figura) {
    DefineFigura(0, figura);
}

void GBotao::SetPictureDisabled(const GFigura& figura) {
    DefineFigura(1, figura);
    slotVisivel_ = enabled_ ? 0 : 1;
    update();
}

void GBotao::SetPictureDown(const GFigura& figura) {
    DefineFigura(2, figura);
}
void GBotao::SetPictureMouseOver(const GFigura& figura) {
    DefineFigura(3, figura);
}

// ---- persistence --------------------------------------------------------------------

void GBotao::ReadProperties(const GPropriedades& pb, bool modoUsuario) {
    // The mode comes first, so AcertaParadaTab and the timer permission see it. The stretch flag
    // is copied into the slots before the pictures are loaded, since DefineFigura sizes by it. The
    // key and default of each property match the ones WriteProperties uses.
    execucao_ = modoUsuario;
    backColor_ = pb.ReadProperty("BackColor", uint(kFaceBotao)).toUInt();
    enabled_ = pb.ReadProperty("Enabled", true).toBool();
    foreColor_ = pb.ReadProperty("ForeColor", uint(kTextoBotao)).toUInt();
    if (pb.Contem(QStringLiteral("Font"))) setFont(pb.ReadProperty("Font").value<QFont>());
    caption_ = pb.ReadProperty("Caption", QString()).toString();
    mousePointer_ = pb.ReadProperty("MousePointer", 0).toInt();
    mouseIcon_ = pb.ReadProperty("MouseIcon").value<GFigura>();
    captionAlign_ = pb.ReadProperty("CaptionAlign", 0).toInt();
    buttonStyle_ = pb.ReadProperty("ButtonStyle", 0).toInt();
    buttonType_ = pb.ReadProperty("Buttontype", 0).toInt();
    captionOffset_ = pb.ReadProperty("CaptionOffset", 30).toInt();
    groupName_ = pb.ReadProperty("GroupName", QString()).toString();
    groupItem_ = pb.ReadProperty("GroupItem", 0).toInt();
    value_ = pb.ReadProperty("Value", false).toBool();
    leftSeparator_ = pb.ReadProperty("LeftSeparator", false).toBool();
    topSeparator_ = pb.ReadProperty("TopSeparator", false).toBool();
    joinSeparators_ = pb.ReadProperty("JoinSeparators", 0).toInt();
    showFocus_ = pb.ReadProperty("ShowFocus", true).toBool();
    locked_ = pb.ReadProperty("Locked", false).toBool();
    stretch_ = pb.ReadProperty("Stretch", false).toBool();
    AcertaParadaTab();
    for (Slot& s : slots_)
        s.estica = stretch_;
    for (int i = 0; i < 4; ++i)
        DefineFigura(i, pb.ReadProperty(QLatin1String(kNomesFiguras[i])).value<GFigura>());
    AplicaCaption();
    // Starts flat; the Layout call below sets the real edge for the style, type and mode.
    aparencia_ = Plana;
    timerPermitido_ = execucao_;
    linhasInternas_ = buttonStyle_ == 0;
    AplicaPonteiro(this, mousePointer_, mouseIcon_);
    MostraSlotsPorEstado();
    Layout();
    update();
}

void GBotao::WriteProperties(GPropriedades& pb) const {
    // The font is written against the container's font as its default.
    const QFont fonteContainer = parentWidget() ? parentWidget()->font() : QFont();
    pb.WriteProperty("BackColor", uint(backColor_), uint(kFaceBotao));
    pb.WriteProperty("Enabled", enabled_, true);
    pb.WriteProperty("ForeColor", uint(foreColor_), uint(kTextoBotao));
    pb.WriteProperty("Font", QWidget::font(), fonteContainer);
    pb.WriteProperty("Caption", caption_, QString());
    pb.WriteProperty("MousePointer", mousePointer_, 0);
    pb.WriteProperty("MouseIcon", QVariant::fromValue(mouseIcon_), QVariant::fromValue(GFigura()));
    pb.WriteProperty("CaptionAlign", captionAlign_, 0);
    pb.WriteProperty("ButtonStyle", buttonStyle_, 0);
    pb.WriteProperty("Buttontype", buttonType_, 0);
    pb.WriteProperty("CaptionOffset", captionOffset_, 30);
    pb.WriteProperty("GroupName", groupName_, QString());
    pb.WriteProperty("GroupItem", groupItem_, 0);
    pb.WriteProperty("Value", buttonType_ == 0 ? false : value_, false);
    pb.WriteProperty("LeftSeparator", leftSeparator_, false);
    pb.WriteProperty("TopSeparator", topSeparator_, false);
    pb.WriteProperty("JoinSeparators", joinSeparators_, 0);
    pb.WriteProperty("ShowFocus", showFocus_, true);
    pb.WriteProperty("Locked", locked_, false);
    pb.WriteProperty("Stretch", stretch_, false);
    for (int i = 0; i < 4; ++i)
        pb.WriteProperty(QLatin1String(kNomesFiguras[i]), QVariant::fromValue(slots_[i].figura),
                         QVariant::fromValue(GFigura()));
}

// A round trip through a property bag re-runs ReadProperties in run mode, so the Tab stop, the
// timer permission and the flat look are all recomputed from the current values.
void GBotao::ModoExecucao() {
    GPropriedades pb;
    WriteProperties(pb);
    ReadProperties(pb, true);
}

// ---- layout and looks ---------------------------------------------------------------

QRect GBotao::ParaPixels(const QRect& t) const {
    return RetanguloEmPixels(t);
}

QRect GBotao::RetanguloSlot(int slot) const {
    QRect r = slots_[slot].rect;
    // Only the slot that was pressed moves, 15 twips down and right, with the caption.
    if (deslocado_ && slotDeslocado_ == slot) r.translate(kDesloca, kDesloca);
    return ParaPixels(r);
}

// Example: picture 480×480, caption 900×195, offset 30, CaptionAlign 1 gives 900 × (480+30+195) =
// 900×705 twips, plus 120 for edges, 1020×825, then converted to pixels. With no picture or no
// caption the offset is not counted.
QSize GBotao::sizeHint() const {
    const QSize figura = TemFigura(0) ? slots_[0].rect.size() : QSize(0, 0);
    const QSize caption = caption_.isEmpty() ? QSize(0, 0) : TamanhoCaptionTwips();
    const int folga = figura.isEmpty() || caption.isEmpty() ? 0 : captionOffset_;
    QSize t;
    if (captionAlign_ == 1 || captionAlign_ == 3)
        t = QSize(std::max(figura.width(), caption.width()), figura.height() + folga + caption.height());
    else if ((captionAlign_ == 2 || captionAlign_ == 4) && !PictureJuntoAoCaption())
        // A bitmap stays centred and the caption keeps to its side: room for the caption on both.
        t = QSize(figura.width() + 2 * (folga + caption.width()), std::max(figura.height(), caption.height()));
    else if (captionAlign_ == 2 || captionAlign_ == 4)
        t = QSize(figura.width() + folga + caption.width(), std::max(figura.height(), caption.height()));
    else
        t = figura.expandedTo(caption);
    // The edges and the pressed offset around it.
    constexpr int kBorda = 120;
    return QSize(PixelsX(t.width() + kBorda), PixelsY(t.height() + kBorda));
}

bool GBotao::PictureJuntoAoCaption() const {
    const Slot& s0 = slots_[0];
    // Only a non-bitmap, unstretched main picture is laid out beside the caption; bitmaps and
    // stretched pictures stay centred behind it.
    return TemFigura(0) && !s0.estica && s0.larguraBmp == 0;
}

QRect GBotao::RetanguloCaption() const {
    QRect r = rectCaption_;
    if (deslocado_) r.translate(kDesloca, kDesloca);
    return ParaPixels(r);
}

QSize GBotao::TamanhoCaptionTwips() const {
    // Measured with mnemonics shown, so the & of an access key takes no width.
    const QSize s = QFontMetrics(QWidget::font()).size(Qt::TextShowMnemonic, caption_);
    return QSize(s.width() * TwipsPorPixelX(), s.height() * TwipsPorPixelY());
}

// The old grab is released first, so a changed caption leaves no stale access key. The grabbed key
// later arrives as a Shortcut event in event().
void GBotao::AplicaCaption() {
    if (atalho_) releaseShortcut(atalho_);
    atalho_ = 0;
    const QKeySequence tecla = QKeySequence::mnemonic(caption_);
    if (!tecla.isEmpty()) atalho_ = grabShortcut(tecla);
    rectCaption_.setSize(TamanhoCaptionTwips());
}

void GBotao::MostraSlotsPorEstado() {
    if (TemFigura(1)) slotVisivel_ = enabled_ ? 0 : 1;
}

void GBotao::Layout() {
    // Nothing is placed until the first show, since the size is not final before then; showEvent
    // sets mostrado_ and calls Layout.
    if (!mostrado_) return;
    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    const int W = width() * tx, H = height() * ty;
    const int L = leftSeparator_ ? kFaixa : 0, T = topSeparator_ ? kFaixa : 0;

    for (Slot& s : slots_) {
        if (s.estica) {
            // Stretched slots fill the widget less 90 twips, starting two pixels in past any
            // separator band; a widget 90 twips wide or less keeps the previous rectangle.
            if (W > 90) s.rect = QRect(2 * tx + L, 2 * ty + T, W - 90, H - 90);
            continue;
        }
        if (s.larguraBmp > 0 && s.alturaBmp > 0) {
            const double bw = s.larguraBmp, bh = s.alturaBmp;
            // A bitmap is fitted into the 480 box keeping its shape: 64×32 gives 480×240, and
            // 32×64 gives 240×480.
            if (bh / kCaixa >= bw / kCaixa)
                s.rect.setSize(QSize(qRound(kCaixa * bw / bh), kCaixa));
            else
                s.rect.setSize(QSize(kCaixa, qRound(kCaixa * bh / bw)));
        }
        // Centred in the room after the bands: W=1200, L=120 and a width of 480 give Meio(840) =
        // 420.
        s.rect.moveTo(Meio(W + L - s.rect.width()), Meio(H + T - s.rect.height()));
    }

    if (!caption_.isEmpty()) {
        rectCaption_.setSize(TamanhoCaptionTwips());
        const int cw = rectCaption_.width(), ch = rectCaption_.height(), off = captionOffset_;
        const Slot& s0 = slots_[0];
        const bool junto = PictureJuntoAoCaption();
        if (junto) {
            const int B = s0.rect.height() + off + ch;
            // Beside the picture: 1 puts the caption below it, 3 above it, 2 the picture at the
            // right edge with the caption to its left, 4 the picture at the left edge with the
            // caption to its right, and any other value centres the caption.
            switch (captionAlign_) {
            case 1:
                for (Slot& s : slots_)
                    s.rect.moveTo(Meio(W + L - s.rect.width()), Meio(H + T - B) - 2 * ty);
                rectCaption_.moveTo(Meio(W + L - cw), s0.rect.top() + s0.rect.height() + off);
                break;
            case 2:
                for (Slot& s : slots_)
                    s.rect.moveTo(W - (s.rect.width() + off) - 2 * tx, Meio(H + T - s.rect.height()));
                rectCaption_.moveTo(s0.rect.left() - (cw + off), Meio(H + T - ch));
                break;
            case 3:
                rectCaption_.moveTo(Meio(W + L - cw), Meio(H + T - B));
                for (Slot& s : slots_)
                    s.rect.moveTo(Meio(W + L - s.rect.width()), rectCaption_.top() + ch + off + 2 * ty);
                break;
            case 4:
                for (Slot& s : slots_)
                    s.rect.moveTo(off + 2 * tx + L, Meio(H + T - s.rect.height()));
                rectCaption_.moveTo(s0.rect.left() + s0.rect.width() + off, Meio(H + T - ch));
                break;
            default:
                rectCaption_.moveTo(Meio(W + L - cw), Meio(H + T - ch));
                break;
            }
        } else {
            // With the picture centred, cases 2, 3 and 4 set the caption off twips from the left,
            // top or right edge. Case 1 centres it, raised by half the offset.
            switch (captionAlign_) {
            case 1:
                rectCaption_.moveTo(Meio(W + L - cw), Meio(H + T - (ch + off)));
                break;
            case 2:
                rectCaption_.moveTo(off + L, Meio(H - ch));
                break;
            case 3:
                rectCaption_.moveTo(Meio(W - cw), off);
                break;
            case 4:
                rectCaption_.moveTo(W - (cw + off), Meio(H - ch));
                break;
            default:
                rectCaption_.moveTo(Meio(W + L - cw), Meio(H + T - ch));
                break;
            }
        }
    }

    // The flat look applies only to style 1, unlocked, while running; a toggle that is on stays
    // sunken.
    const bool plana = buttonStyle_ == 1 && !locked_ && execucao_;
    if (buttonType_ == 1) {
        backColor_ = kFaceBotao;
        PoeBorda(value_ ? Afundada : (plana ? Plana : Elevada));
    } else {
        PoeBorda(plana ? Plana : Elevada);
    }
    update();
}

void GBotao::PoeBorda(int Posicao) {
    const bool padrao = buttonStyle_ == 0;
    switch (Posicao) {
    case Afundada:
        // Edge colours go top, right, bottom, left, the order paintEvent draws them in: sunken is
        // dark on top and left, raised light there.
        corBorda_ = {padrao ? kSombra3D : kSombraBotao, kRealce3D, kRealce3D,
                     padrao ? kSombra3D : kSombraBotao};
        linhasInternas_ = false;
        break;
    case Elevada:
        corBorda_ = {kRealce3D, kSombraBotao, kSombraBotao, kRealce3D};
        linhasInternas_ = padrao;
        // A raised button is brought above its siblings, so its edge is not covered by a
        // neighbour.
        raise();
        break;
    default:
        corBorda_ = {kFaceBotao, kFaceBotao, kFaceBotao, kFaceBotao};
        // Going flat ends the hover polling, so AtivaBotao stops once the button has flattened.
        if (timerPermitido_) {
            timer_.stop();
            verificaHover_ = false;
            janelaHover_ = nullptr;
        }
        break;
    }
    // Sunken shows the down picture if there is one. Otherwise an enabled button shows the main
    // picture, a disabled one the disabled picture, and without those the current slot stays.
    if (Posicao == Afundada) {
        if (TemFigura(2)) slotVisivel_ = 2;
    } else if (enabled_) {
        if (TemFigura(0)) slotVisivel_ = 0;
    } else if (TemFigura(1)) {
        slotVisivel_ = 1;
    }
    aparencia_ = Posicao;
    update();
}

void GBotao::Refresh() {
    update();
}

void GBotao::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), ResolveCor(backColor_, pal));
    // A toggle that is on shows the checked pattern over its face, not only a sunken edge, so
    // its two states differ at a glance.
    if (buttonType_ == 1 && value_) p.fillRect(rect(), QBrush(ResolveCor(kRealce3D, pal), Qt::Dense4Pattern));

    // Disabled as a widget (by its form, or with a disabled container) it looks as disabled as by
    // its own Enabled: a button that takes no click shows that it takes none.
    const bool habilitado = enabled_ && isEnabled();
    // A button disabled as a widget shows the disabled picture even though its own state left the
    // main slot visible.
    const int slot = !habilitado && slotVisivel_ == 0 && TemFigura(1) ? 1 : slotVisivel_;
    const Slot& s = slots_[slot];
    if (!s.figura.isNull()) {
        const QRect r = RetanguloSlot(slot);
        // Stretched and bitmap pictures are scaled into their rectangle; others are drawn at their
        // own size, clipped to it.
        if (s.estica || s.larguraBmp > 0) {
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(r, s.figura.Pixmap);
        } else {
            p.drawPixmap(r.topLeft(), s.figura.Pixmap, QRect(QPoint(0, 0), r.size()));
        }
    }

    if (!caption_.isEmpty()) {
        p.setFont(QWidget::font());
        const QRect r = RetanguloCaption();
        const int flags = Qt::TextShowMnemonic | Qt::AlignLeft | Qt::AlignTop;
        if (habilitado) {
            p.setPen(ResolveCor(foreColor_, pal));
        } else {
            // A disabled caption is etched: highlight one pixel down-right, shadow on top.
            p.setPen(ResolveCor(kRealce3D, pal));
            p.drawText(r.translated(1, 1), flags, caption_);
            p.setPen(ResolveCor(kSombraBotao, pal));
        }
        p.drawText(r, flags, caption_);
    }

    const int tx = TwipsPorPixelX(), ty = TwipsPorPixelY();
    const int W = width() * tx, H = height() * ty;
    const int L = leftSeparator_ ? kFaixa : 0, T = topSeparator_ ? kFaixa : 0;

    // Separators are drawn only for style 1. joinSeparators_ picks which line crosses the corner:
    // 0 starts each past the other's band, 1 runs the left one full height, 2 runs the top one
    // full width, and any other value starts both after the corner.
    if (buttonStyle_ == 1 && (leftSeparator_ || topSeparator_)) {
        // One pixel in twips plus 7: at 15 twips per pixel te is 22 and the left separator's
        // shadow sits at 60 - 22 = 38.
        const int te = qRound(1.0 * tx + 7), tv = qRound(1.0 * ty + 7);
        const int xl = qRound(60.0 - te), yt = qRound(60.0 - tv);
        int yIniEsq = T, xIniTopo = L;
        switch (joinSeparators_) {
        case 0:
            break;
        case 1:
            yIniEsq = 0;
            xIniTopo = leftSeparator_ ? 60 + te : 0;
            break;
        case 2:
            yIniEsq = topSeparator_ ? 60 + tv : 0;
            xIniTopo = 0;
            break;
        default:
            yIniEsq = topSeparator_ ? 60 + tv : 0;
            xIniTopo = leftSeparator_ ? 60 + te : 0;
            break;
        }
        if (leftSeparator_) {
            LinhaVertical(p, xl, yIniEsq, H, 1, ResolveCor(kSombraBotao, pal));
            LinhaVertical(p, xl + te, yIniEsq, H, 1, ResolveCor(kRealce3D, pal));
        }
        if (topSeparator_) {
            LinhaHorizontal(p, xIniTopo, W, yt, 1, ResolveCor(kSombraBotao, pal));
            LinhaHorizontal(p, xIniTopo, W, yt + tv, 1, ResolveCor(kRealce3D, pal));
        }
    }

    // Edges are one pixel thick for flat style and two for standard, starting a pixel past any
    // separator band.
    const int esp = buttonStyle_ == 1 ? 1 : 2;
    const int x0 = leftSeparator_ ? L + tx : 0, y0 = topSeparator_ ? T + ty : 0;
    LinhaHorizontal(p, x0, W, y0, esp, ResolveCor(corBorda_[0], pal));
    LinhaVertical(p, W - tx, y0, H, esp, ResolveCor(corBorda_[1], pal));
    LinhaHorizontal(p, x0 + tx, W, H - ty, esp, ResolveCor(corBorda_[2], pal));
    LinhaVertical(p, x0, y0, H, esp, ResolveCor(corBorda_[3], pal));
    // A raised standard button gets an extra dark line on its right and bottom.
    if (buttonStyle_ == 0 && linhasInternas_) {
        const QColor texto = ResolveCor(kTextoJanela, pal);
        LinhaVertical(p, W - tx, y0, H, 1, texto);
        LinhaHorizontal(p, x0, W, H - ty, 1, texto);
    }

    if (foco_ && buttonStyle_ == 0 && showFocus_ && execucao_ && habilitado) {
        // Dotted, every other pixel, from (5, 5) to (width - 5, height - 5) exclusive.
        const QColor cor = ResolveCor(kTextoJanela, pal);
        const int r = width() - 6, b = height() - 6;
        for (int x = 5; x <= r; x += 2) {
            p.fillRect(x, 5, 1, 1, cor);
            p.fillRect(x, b, 1, 1, cor);
        }
        for (int y = 5; y <= b; y += 2) {
            p.fillRect(5, y, 1, 1, cor);
            p.fillRect(r, y, 1, 1, cor);
        }
    }
}

void GBotao::resizeEvent(QResizeEvent*) {
    Layout();
}

// mostrado_ must be set before Layout, which does nothing until then.
void GBotao::showEvent(QShowEvent*) {
    // A button on a shown window is in the running program, which has no form designer: left in
    // design mode it would draw no focus rectangle and no hover look.
    if (!execucao_) ModoExecucao();
    MostraSlotsPorEstado();
    mostrado_ = true;
    Layout();
    // A caption or picture set while the button was hidden reached no layout: it does now.
    updateGeometry();
}

void GBotao::changeEvent(QEvent* evento) {
    if (evento->type() == QEvent::FontChange) {
        // The caption's size depends on the font, so it is measured again and everything placed
        // anew.
        rectCaption_.setSize(TamanhoCaptionTwips());
        Layout();
    }
    if (evento->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(evento);
}

bool GBotao::event(QEvent* evento) {
    if (evento->type() == QEvent::Shortcut) {
        // Access-key events are consumed here and never reach QWidget's handler.
        PeloAtalho(static_cast<QShortcutEvent*>(evento)->isAmbiguous());
        return true;
    }
    return QWidget::event(evento);
}

// The caption's access key presses the button as a click does: the keyboard comes to it first
// (the field that held it is left, and a field that refuses keeps it: nothing is pressed), then
// the press and the release. A key that two buttons of the window share only moves the keyboard
// between them; a disabled button takes no key.
void GBotao::PeloAtalho(bool ambiguo) {
    if (!enabled_ || !TecladoComoClique(this) || ambiguo) return;
    // The field left on the way may have disabled the button.
    if (!enabled_) return;
    // Left button at (0, 0). With a left or top separator that point lies in its band, so the look
    // and MouseDown/MouseUp are skipped, but Solta still reaches ProcessaClick and Click.
    const ArgsMouse a{1, 0, 0, 0};
    Pressiona(a);
    Solta(a);
}

// ---- mouse ------------------------------------------------------------------------

GBotao::ArgsMouse GBotao::ArgumentosDe(const QMouseEvent* e) const {
    // Coordinates are those of the part under the pointer: the caption lies over the pictures.
    QPointF p = e->position();
    // The caption is tested first because it lies over the pictures; a point on neither keeps
    // widget coordinates. X and Y are reported in twips.
    const QRect rc = RetanguloCaption();
    const QRect rs = RetanguloSlot(slotVisivel_);
    if (!caption_.isEmpty() && rc.contains(p.toPoint()))
        p -= rc.topLeft();
    else if (TemFigura(slotVisivel_) && rs.contains(p.toPoint()))
        p -= rs.topLeft();
    ArgsMouse a;
    // A move reports every button held, a press or release only the button that changed.
    a.Button = BotaoVirtual(e->type() == QEvent::MouseMove ? e->buttons() : Qt::MouseButtons(e->button()));
    a.Shift = static_cast<short>(ShiftVK(e->modifiers()));
    a.X = static_cast<float>(p.x() * TwipsPorPixelX());
    a.Y = static_cast<float>(p.y() * TwipsPorPixelY());
    return a;
}

bool GBotao::NaFaixaSeparador(float X, float Y) const {
    // The first 120 twips on the separator side ignore the mouse.
    return (leftSeparator_ && X < kFaixa) || (topSeparator_ && Y < kFaixa);
}

int GBotao::SlotQueAfunda() const {
    // The slot that moves on a press is the down picture, else the hover picture for a flat
    // button, else the main one.
    if (TemFigura(2)) return 2;
    if (buttonStyle_ == 1 && TemFigura(3)) return 3;
    return 0;
}

void GBotao::Pressiona(ArgsMouse a) {
    // The press is saved for the double-click replay, and the click suppression is cleared so the
    // matching Solta can raise Click; a disabled button suppresses it instead.
    salvos_ = a;
    clickSuprimido_ = false;
    if (!enabled_) {
        clickSuprimido_ = true;
        return;
    }
    if (NaFaixaSeparador(a.X, a.Y)) return;
    const bool toggle = buttonType_ == 1;
    // A locked button, and a grouped toggle already on, keep their look and value, but still raise
    // MouseDown.
    if (!locked_ && !(toggle && value_ && !groupName_.isEmpty())) {
        bool terminou = false;
        if (a.Button == 1) {
            if (deslocado_ || (toggle && value_)) {
                deslocado_ = false;
            } else {
                deslocado_ = true;
                slotDeslocado_ = SlotQueAfunda();
            }
        }
        if (toggle) {
            value_ = !value_;
            backColor_ = kFaceBotao;
            // Turning a toggle off only raises it; turning it on sinks it and, within a group,
            // releases the others first.
            if (!value_) {
                PoeBorda(Elevada);
                terminou = true;
            } else if (!groupName_.isEmpty()) {
                LiberaGrupo();
            }
        }
        if (!terminou) PoeBorda(Afundada);
    }
    emit MouseDown(a.Button, a.Shift, a.X, a.Y);
}

void GBotao::Solta(ArgsMouse a) {
    if (!enabled_ || clickSuprimido_) return;
    if (!NaFaixaSeparador(a.X, a.Y)) {
        // Only unlocked plain buttons spring back; a toggle keeps the look its press gave it.
        if (buttonType_ == 0 && !locked_) {
            if (a.Button == 1 && deslocado_) deslocado_ = false;
            PoeBorda(buttonStyle_ == 1 ? Plana : Elevada);
        }
        emit MouseUp(a.Button, a.Shift, a.X, a.Y);
    }
    ProcessaClick();
    // Suppressed until the next press, so at most one Click comes from a press.
    clickSuprimido_ = true;
}

void GBotao::ProcessaClick() {
    if (!enabled_ || clickSuprimido_) return;
    // A flat button hands the keyboard to its container instead of keeping it.
    if (buttonStyle_ == 1 && parentWidget()) parentWidget()->setFocus(Qt::OtherFocusReason);
    emit Click();
}

void GBotao::Move(ArgsMouse a, bool botaoApertado) {
    if (!enabled_ || NaFaixaSeparador(a.X, a.Y)) return;
    // The hover look is shown only for style 1, unlocked, while running, with no button held:
    // raised, with the hover picture if there is one. It starts the timer that watches for the
    // pointer leaving.
    if (execucao_ && !locked_ && buttonStyle_ == 1 && !botaoApertado) {
        const bool toggleApertado = buttonType_ == 1 && value_;
        if (aparencia_ != Elevada && !toggleApertado) {
            PoeBorda(Elevada);
            if (TemFigura(3)) slotVisivel_ = 3;
        }
        if (toggleApertado && backColor_ != kFaceBotao) {
            backColor_ = kFaceBotao;
            PoeBorda(Afundada);
        }
        verificaHover_ = true;
        if (timerPermitido_) timer_.start();
        janelaHover_ = this;
        hover_ = true;
        update();
    }
    emit MouseMove(a.Button, a.Shift, a.X, a.Y);
}

void GBotao::mousePressEvent(QMouseEvent* e) {
    Pressiona(ArgumentosDe(e));
}
void GBotao::mouseReleaseEvent(QMouseEvent* e) {
    Solta(ArgumentosDe(e));
}
void GBotao::mouseMoveEvent(QMouseEvent* e) {
    Move(ArgumentosDe(e), e->buttons() != Qt::NoButton);
}

void GBotao::mouseDoubleClickEvent(QMouseEvent*) {
    // The second press of a double click comes as this event alone: replay the saved press
    // as a press, a release and a click, so that it raises its own events and Click.
    const ArgsMouse a = salvos_;
    Pressiona(a);
    Solta(a);
    ProcessaClick();
}

void GBotao::AtivaBotao() {
    if (!verificaHover_) return;
    const QPoint c = QCursor::pos();
    const QPoint o = mapToGlobal(QPoint(0, 0));
    // Leaving is judged on the global rectangle with its far edges counted as inside, so a pointer
    // exactly at x + width still counts as over the button.
    const bool fora = c.x() < o.x() || c.y() < o.y() || c.x() > o.x() + width() || c.y() > o.y() + height();
    if (!fora || !hover_) return;
    // A toggle, or a button not raised, goes back sunken if on and flat if off; a raised plain
    // button goes flat and shows its main picture again.
    if (buttonType_ == 1 || aparencia_ != Elevada) {
        backColor_ = kFaceBotao;
        PoeBorda(value_ ? Afundada : Plana);
    } else {
        PoeBorda(Plana);
        if (TemFigura(3) && TemFigura(0)) slotVisivel_ = 0;
    }
    if (aparencia_ == Plana) hover_ = false;
    update();
}

void GBotao::LigaDeslTimer(bool ligado) {
    if (ligado)
        timer_.start();
    else
        timer_.stop();
}

void GBotao::Finaliza() {
    // Only run mode starts the timer, so only then is there anything to stop.
    if (!execucao_) return;
    timer_.stop();
    timerPermitido_ = false;
    verificaHover_ = false;
    hover_ = false;
    janelaHover_ = nullptr;
}

// ---- keyboard and focus -----------------------------------------------------------

void GBotao::keyPressEvent(QKeyEvent* e) {
    if (!enabled_) return;
    const bool aciona = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    short codigo = static_cast<short>(CodigoVK(e));
    short shift = static_cast<short>(ShiftVK(e->modifiers()));
    // Space, Return and Enter press a standard-style button like a left click. teclaPresa_ keeps
    // auto-repeat from pressing again; flat buttons get no press from keys.
    if (aciona && buttonStyle_ == 0 && !teclaPresa_) {
        teclaPresa_ = true;
        Pressiona(ArgsMouse{1, shift, 0, 0});
    }
    emit KeyDown(codigo, shift);
    short ascii = CaractereDaTecla(e);
    if (ascii) emit KeyPress(ascii);
}

void GBotao::keyReleaseEvent(QKeyEvent* e) {
    // A held key repeats presses only; its releases come once, at the end.
    if (e->isAutoRepeat()) return;
    // The key state is cleared even when disabled, so a later enable does not release a press that
    // never happened.
    const bool estava = teclaPresa_;
    teclaPresa_ = false;
    if (!enabled_) return;
    const bool aciona = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    short codigo = static_cast<short>(CodigoVK(e));
    short shift = static_cast<short>(ShiftVK(e->modifiers()));
    if (aciona && estava) Solta(ArgsMouse{1, shift, 0, 0});
    emit KeyUp(codigo, shift);
}

void GBotao::focusInEvent(QFocusEvent* e) {
    // A disabled button that gets the keyboard passes it straight on.
    if (!enabled_) {
        TiraFoco();
        return;
    }
    foco_ = true;
    update();
    QWidget::focusInEvent(e);
}

void GBotao::focusOutEvent(QFocusEvent* e) {
    foco_ = false;
    update();
    QWidget::focusOutEvent(e);
}

void GBotao::TiraFoco() {
    if (!hasFocus()) return;
    // Disabling the focused widget hands the focus on, as the old control did.
    setEnabled(false);
    setEnabled(true);
}

// ---- option groups ----------------------------------------------------------------

QWidget* GBotao::Formulario() {
    QWidget* w = this;
    // Climbs to the top-level window, or stops at the widget placed directly in an MDI subwindow,
    // which is the form.
    while (QWidget* pai = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(pai)) break;
        w = pai;
    }
    return w;
}

void GBotao::LiberaGrupo() {
    // GroupItem 1 marks the pressing button while the others are scanned. Each other toggle on the
    // form with the same name, item 0 and value on is switched off through SetValue, which raises
    // its Click.
    groupItem_ = 1;
    const QList<GBotao*> botoes = Formulario()->findChildren<GBotao*>();
    for (GBotao* b : botoes) {
        if (b != this && b->buttonType_ == 1 && b->groupName_ == groupName_ && b->groupItem_ == 0 &&
            b->value_)
            b->SetValue(false);
    }
    groupItem_ = 0;
}

} // namespace zorv
