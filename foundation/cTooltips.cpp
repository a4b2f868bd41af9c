/*
 * Connects one form's tooltip object to Qt's tooltip system. A registry shared by every object
 * maps each registered control to its object, so a proxy style can answer the pointer's wake-up
 * delay. An application-wide filter swallows every tooltip while ctx().g_ajuda_ativa is off. Each
 * object installs itself as the event filter of its controls, and on a tooltip event builds rich
 * text (icon, bold title, escaped lines, an optional width table and margin block) and shows it
 * through QToolTip with its own colours and duration. Create must come first: until it runs, the
 * setters do nothing and most getters return zero.
 */
#include "cTooltips.h"

#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QLabel>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>
#include <algorithm>

#include "Contexto.h"
#include "Cores.h"

namespace zorv {

namespace {

constexpr long kFundoPadrao = 8454143;    // light yellow
// The high bit marks a system colour, which ResolveCor turns into the colour it stands for before
// Create stores it.
constexpr long kTextoPadrao = 0x80000008; // window text
constexpr long kLarguraPadrao = 170;

// Which tooltip object answers for a control, so the style can give that object's delays.
QHash<const QWidget*, QPointer<cTooltips>>& Registro() {
    // A function-local static shared by every cTooltips object; the QPointer values read null once
    // their object is deleted.
    static QHash<const QWidget*, QPointer<cTooltips>> r;
    return r;
}

// Walks from the widget up through its parents and stops at its window, so a child with no tool of
// its own takes the delay of the object that registered an ancestor in the same window; entries
// whose object is gone are skipped.
const cTooltips* DonoDe(const QWidget* w) {
    for (; w; w = w->parentWidget()) {
        const auto it = Registro().constFind(w);
        if (it != Registro().constEnd() && *it) return it->data();
        if (w->isWindow()) break;
    }
    return nullptr;
}

// Qt asks the style how long the pointer rests before a tip; the forms' objects decide.
class EstiloDicas : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override {
        // Only the wake-up delay is answered here; how long a tip stays is passed to showText by
        // Exibe instead.
        if (hint == SH_ToolTip_WakeUpDelay)
            if (const cTooltips* dono = DonoDe(widget)) return int(dono->GetDelayTime(cTooltips::kInicial));
        return QProxyStyle::styleHint(hint, opcao, widget, retorno);
    }
};

// While help is off, no tip of the program shows.
class FiltroAjuda : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override {
        // Installed on the application, so this sees each tooltip event before the widget does;
        // returning true drops the event, and hideText closes a tip already open.
        if (e->type() == QEvent::ToolTip && !ctx().g_ajuda_ativa) {
            QToolTip::hideText();
            return true;
        }
        return false;
    }
};

void PreparaAplicacao() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) return;
    // The static QPointer and the dynamic_cast let repeated calls add one filter and one proxy
    // style at most. The current style is recreated by name because the proxy takes ownership of
    // its base; an unknown name leaves the proxy on Qt's default style.
    static QPointer<FiltroAjuda> filtro;
    if (!filtro) {
        filtro = new FiltroAjuda(app);
        app->installEventFilter(filtro);
    }
    if (!dynamic_cast<EstiloDicas*>(QApplication::style())) {
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        QApplication::setStyle(base ? new EstiloDicas(base) : new EstiloDicas());
    }
}

// Embeds the icon as a PNG data URI so the rich text needs no resource; any value other than 1 to
// 3 gives an empty string, which Html treats as no icon.
QString IconeHtml(long icone) {
    QStyle::StandardPixmap sp;
    switch (icone) {
    case 1:
        sp = QStyle::SP_MessageBoxInformation;
        break;
    case 2:
        sp = QStyle::SP_MessageBoxWarning;
        break;
    case 3:
        sp = QStyle::SP_MessageBoxCritical;
        break;
    default:
        return QString();
    }
    const QPixmap figura = QApplication::style()->standardIcon(sp).pixmap(16, 16);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    figura.save(&buffer, "PNG");
    return QStringLiteral("<img src=\"data:image/png;base64,") + QString::fromLatin1(png.toBase64()) +
           QStringLiteral("\" width=\"16\" height=\"16\">");
}

} // namespace

cTooltips::cTooltips(QObject* parent) : QObject(parent) {}

cTooltips::~cTooltips() {
    for (const Ferramenta& f : ferramentas_) {
        if (!f.controle) continue;
        f.controle->removeEventFilter(this);
        Registro().remove(f.controle.data());
    }
}

// Tools from an earlier Create are unhooked first so their controls keep no stale filter. The
// three delays are not reset here and keep whatever SetDelayTime last stored.
void cTooltips::Create() {
    for (const Ferramenta& f : ferramentas_) {
        if (!f.controle) continue;
        f.controle->removeEventFilter(this);
        Registro().remove(f.controle.data());
    }
    ferramentas_.clear();
    PreparaAplicacao();
    criado_ = true;
    icon_ = 0;
    title_.clear();
    maxTipWidth_ = kLarguraPadrao;
    backColor_ = long(ParaColorref(ResolveCor(quint32(kFundoPadrao))));
    foreColor_ = long(ParaColorref(ResolveCor(quint32(kTextoPadrao))));
    margem_ = QMargins();
    enabled_ = ctx().g_ajuda_ativa;
}

cTooltips::Ferramenta* cTooltips::Procura(const QWidget* control) {
    for (Ferramenta& f : ferramentas_)
        if (f.controle && f.controle.data() == control) return &f;
    return nullptr;
}

const cTooltips::Ferramenta* cTooltips::Procura(const QWidget* control) const {
    return const_cast<cTooltips*>(this)->Procura(control);
}

// A control already registered only has its text and flags replaced; its area and tracking stay.
// "Salvar|Ctrl+S" shows as two lines, whereas SetTipText stores text as given, so a "|" there
// shows literally.
void cTooltips::AddTool(QWidget* control, long flags, const QString& text) {
    if (!criado_ || !control) return;
    QString texto = text;
    texto.replace(QLatin1Char('|'), QLatin1Char('\n'));
    if (Ferramenta* f = Procura(control)) {
        f->texto = texto;
        f->flags = flags;
        return;
    }
    ferramentas_.push_back({control, texto, flags, QRect(), false, QPoint()});
    control->installEventFilter(this);
    Registro().insert(control, this);
    connect(control, &QObject::destroyed, this, &cTooltips::Esquece, Qt::UniqueConnection);
}

void cTooltips::Esquece(QObject* control) {
    // The key is compared as a QObject pointer because the control is being destroyed; entries for
    // it are removed whichever object owns them.
    for (auto it = Registro().begin(); it != Registro().end();)
        it = static_cast<const QObject*>(it.key()) == control ? Registro().erase(it) : std::next(it);
    std::erase_if(ferramentas_, [](const Ferramenta& f) { return f.controle.isNull(); });
}

void cTooltips::DeleteTool(QWidget* control) {
    if (!criado_ || !control) return;
    const auto it = std::find_if(ferramentas_.begin(), ferramentas_.end(),
                                 [control](const Ferramenta& f) { return f.controle.data() == control; });
    if (it == ferramentas_.end()) return;
    control->removeEventFilter(this);
    Registro().remove(control);
    // QToolTip has a single tip for the whole program, so it is hidden only when this tool was
    // tracking.
    if (QToolTip::isVisible() && it->rastreando) QToolTip::hideText();
    ferramentas_.erase(it);
}

void cTooltips::Enabled(bool v) {
    if (!criado_) return;
    enabled_ = v;
    // Hides whatever tip is showing, even one raised by another object.
    if (!v) QToolTip::hideText();
}

void cTooltips::BackColor(long v) {
    // Stored resolved, so reading a system colour back gives its actual RGB value.
    if (criado_) backColor_ = long(ParaColorref(ResolveCor(quint32(v))));
}

void cTooltips::ForeColor(long v) {
    if (criado_) foreColor_ = long(ParaColorref(ResolveCor(quint32(v))));
}

void cTooltips::MaxTipWidth(long v) {
    if (criado_) maxTipWidth_ = v;
}

void cTooltips::Title(const QString& v) {
    if (criado_) title_ = v;
}

void cTooltips::Icon(long v) {
    if (criado_) icon_ = v;
}

void cTooltips::MarginLeft(long v) {
    if (criado_) margem_.setLeft(int(v));
}

void cTooltips::MarginTop(long v) {
    if (criado_) margem_.setTop(int(v));
}

void cTooltips::MarginRight(long v) {
    if (criado_) margem_.setRight(int(v));
}

void cTooltips::MarginBottom(long v) {
    if (criado_) margem_.setBottom(int(v));
}

// Tools whose control has died but which Esquece has not yet removed are not counted.
long cTooltips::ToolCount() const {
    if (!criado_) return 0;
    return long(std::count_if(ferramentas_.begin(), ferramentas_.end(),
                              [](const Ferramenta& f) { return !f.controle.isNull(); }));
}

void cTooltips::SetDelayTime(long qual, long ms) {
    if (!criado_) return;
    switch (qual) {
    case kAutomatico:
        if (ms < 0) {
            atrasoInicial_ = 500;
            atrasoDuracao_ = 5000;
            atrasoReexibe_ = 100;
        } else {
            // For example 400 gives 400 ms before the tip, 4000 ms shown and 80 ms between tips.
            atrasoInicial_ = ms;
            atrasoDuracao_ = ms * 10;
            atrasoReexibe_ = ms / 5;
        }
        break;
    case kReexibe:
        atrasoReexibe_ = ms;
        break;
    case kDuracao:
        atrasoDuracao_ = ms;
        break;
    case kInicial:
        atrasoInicial_ = ms;
        break;
    default:
        break;
    }
}

long cTooltips::GetDelayTime(long qual) const {
    if (!criado_) return 0;
    switch (qual) {
    case kReexibe:
        return atrasoReexibe_;
    case kDuracao:
        return atrasoDuracao_;
    // kAutomatico reads back the initial delay it set.
    case kAutomatico:
    case kInicial:
        return atrasoInicial_;
    default:
        return 0;
    }
}

void cTooltips::HideTips() {
    if (criado_) QToolTip::hideText();
}

void cTooltips::SetTipText(QWidget* control, const QString& text) {
    if (!criado_) return;
    if (Ferramenta* f = Procura(control)) f->texto = text;
}

void cTooltips::SetToolRect(QWidget* control, long left, long top, long right, long bottom) {
    if (!criado_) return;
    if (Ferramenta* f = Procura(control))
        f->area = QRect(QPoint(int(left), int(top)), QPoint(int(right) - 1, int(bottom) - 1));
}

void cTooltips::SetTracking(QWidget* control, bool ligado) {
    if (!criado_) return;
    Ferramenta* f = Procura(control);
    if (!f) return;
    f->rastreando = ligado;
    // Turning tracking on shows the tip at once, at the screen point last given to
    // SetTrackPosition.
    if (ligado)
        Exibe(*f, f->posicao);
    else
        QToolTip::hideText();
}

void cTooltips::SetTrackPosition(QWidget* control, long x, long y) {
    if (!criado_) return;
    Ferramenta* f = Procura(control);
    if (!f) return;
    // Stored even while tracking is off, for SetTracking to use later.
    f->posicao = QPoint(int(x), int(y));
    if (f->rastreando) Exibe(*f, f->posicao);
}

bool cTooltips::HitTest(QWidget* control, long x, long y) const {
    if (!criado_) return false;
    const Ferramenta* f = Procura(control);
    if (!f) return false;
    // x and y are in the control's own pixels.
    const QRect area = f->area.isNull() ? control->rect() : f->area;
    return area.contains(int(x), int(y));
}

int cTooltips::MargemRotulo() const {
    // The same margin Tamanho sets on its measuring label, so sizes match the shown label.
    return 1 + QApplication::style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, nullptr);
}

QString cTooltips::Html(const QString& texto, const QFont& fonte) const {
    const QString icone = IconeHtml(icon_);
    // Empty here makes Exibe hide the tip instead of showing an empty one.
    if (texto.isEmpty() && title_.isEmpty() && icone.isEmpty()) return QString();

    QString linhas = texto;
    // CRLF is folded first so no stray "\r" is measured or shown.
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int largura = 0;
    const QFontMetrics fm(fonte);
    for (const QString& l : linhas.split(QLatin1Char('\n')))
        largura = qMax(largura, fm.horizontalAdvance(l));
    QString html;
    if (!title_.isEmpty() || !icone.isEmpty()) {
        QFont negrito(fonte);
        negrito.setBold(true);
        // The title is measured bold, plus 20 pixels for the 16-pixel icon and its spacing.
        largura = qMax(largura, QFontMetrics(negrito).horizontalAdvance(title_) + (icone.isEmpty() ? 0 : 20));
        html += icone;
        if (!icone.isEmpty() && !title_.isEmpty()) html += QStringLiteral("&nbsp;");
        html += QStringLiteral("<b>") + title_.toHtmlEscaped() + QStringLiteral("</b><br>");
    }
    // Escaped before the line breaks become <br>, so the caller's text cannot add markup.
    html += linhas.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // With a 170-pixel limit, a widest line of 240 wraps inside a 170-wide table; one of 120 is
    // left as is.
    if (maxTipWidth_ > 0 && largura > maxTipWidth_)
        html = QStringLiteral("<table width=\"%1\" cellspacing=\"0\" cellpadding=\"0\"><tr><td>")
                   .arg(maxTipWidth_) +
               html + QStringLiteral("</td></tr></table>");
    // The margin block is added only when some margin is non-zero.
    if (!margem_.isNull())
        html = QStringLiteral(
                   "<div style=\"margin-top:%1px; margin-right:%2px; margin-bottom:%3px; margin-left:%4px\">")
                   .arg(margem_.top())
                   .arg(margem_.right())
                   .arg(margem_.bottom())
                   .arg(margem_.left()) +
               html + QStringLiteral("</div>");
    return QStringLiteral("<qt>") + html + QStringLiteral("</qt>");
}

QString cTooltips::TextoDica(QWidget* control) const {
    if (!criado_) return QString();
    const Ferramenta* f = Procura(control);
    return f ? Html(f->texto, QToolTip::font()) : QString();
}

QSize cTooltips::Tamanho(const QString& html, const QFont& fonte) const {
    // An empty html gives QSize(), so the width and height getters return -1 for a control with no
    // tool or before Create.
    if (html.isEmpty()) return QSize();
    QLabel rotulo;
    rotulo.setFont(fonte);
    rotulo.setMargin(MargemRotulo());
    rotulo.setWordWrap(true);
    rotulo.setText(html);
    return rotulo.sizeHint();
}

long cTooltips::GetTooltipWidth(QWidget* control) const {
    return Tamanho(TextoDica(control), QToolTip::font()).width();
}

long cTooltips::GetTooltipHeight(QWidget* control) const {
    return Tamanho(TextoDica(control), QToolTip::font()).height();
}

long cTooltips::ToolTipWidthFromText(const QFont& fonte, const QString& text) const {
    return criado_ ? Tamanho(Html(text, fonte), fonte).width() : 0;
}

long cTooltips::ToolTipHeightFromText(const QFont& fonte, const QString& text) const {
    return criado_ ? Tamanho(Html(text, fonte), fonte).height() : 0;
}

long cTooltips::TextWidthFromToolTipWidth(long width) const {
    // Undoes the label and own margins: a 200-pixel tip with MargemRotulo 2 and side margins 3 and
    // 3 leaves 200 - 4 - 6 = 190.
    return criado_ ? width - 2 * MargemRotulo() - margem_.left() - margem_.right() : 0;
}

long cTooltips::TextHeightFromToolTipHeight(long height) const {
    return criado_ ? height - 2 * MargemRotulo() - margem_.top() - margem_.bottom() : 0;
}

qint32 cTooltips::MakeLong(int low, int high) {
    // Each half is cut to 16 bits; MakeLong(1, 2) gives 0x00020001.
    return qint32((quint32(quint16(high)) << 16) | quint32(quint16(low)));
}

void cTooltips::Exibe(const Ferramenta& f, const QPoint& global) {
    if (!f.controle || !enabled_ || !ctx().g_ajuda_ativa) {
        QToolTip::hideText();
        return;
    }
    const QString html = Html(f.texto, QToolTip::font());
    if (html.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // QToolTip's palette belongs to the whole program, so it is set again on every show to this
    // object's colours.
    QPalette paleta = QToolTip::palette();
    paleta.setColor(QPalette::ToolTipBase, ResolveCor(quint32(backColor_)));
    paleta.setColor(QPalette::ToolTipText, ResolveCor(quint32(foreColor_)));
    QToolTip::setPalette(paleta);
    // Passing the area makes Qt hide the tip once the pointer leaves it; the duration comes from
    // the kDuracao delay.
    QToolTip::showText(global, html, f.controle, f.area, int(atrasoDuracao_));
}

bool cTooltips::eventFilter(QObject* objeto, QEvent* evento) {
    // Only tooltip events of widgets are handled; all other events pass through.
    if (evento->type() != QEvent::ToolTip || !objeto->isWidgetType()) return false;
    const Ferramenta* f = Procura(static_cast<QWidget*>(objeto));
    if (!f) return false;
    const auto* ajuda = static_cast<QHelpEvent*>(evento);
    if (!criado_ || !enabled_ || (!f->area.isNull() && !f->area.contains(ajuda->pos()))) {
        QToolTip::hideText();
        return true;
    }
    Exibe(*f, ajuda->globalPos());
    // Consuming the event keeps any tip set on the control through Qt itself from showing instead.
    return true;
}

} // namespace zorv
