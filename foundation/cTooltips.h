#pragma once
#include <QFont>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace zorv {

// The tips of one form's controls. The form creates the object on load (Create), registers
// each control with its text (AddTool; "|" breaks the line) and drops the object on unload.
// Tips show a title line with an icon when set, wrap at MaxTipWidth pixels, take the
// object's colours and delays, and stay hidden while the object is disabled or while
// ctx().g_ajuda_ativa is off (that one switch holds for every tip of the program).
class cTooltips : public QObject {
    Q_OBJECT
public:
    // Which delay SetDelayTime and GetDelayTime mean.
    enum Atraso { kAutomatico = 0, kReexibe = 1, kDuracao = 2, kInicial = 3 };

    explicit cTooltips(QObject* parent = nullptr);
    ~cTooltips() override;

    // Starts afresh: no tools, enabled, no icon or title, 170 pixels wide, light yellow with
    // the window-text colour, then enabled as the help setting says.
    void Create();
    bool Criado() const { return criado_; }

    void AddTool(QWidget* control, long flags = 0, const QString& text = QString());
    void DeleteTool(QWidget* control);

    bool Enabled() const { return criado_ && enabled_; }
    void Enabled(bool v);
    // 0x00BBGGRR; a system colour (high bit set) is stored as the colour it stands for.
    long BackColor() const { return criado_ ? backColor_ : 0; }
    void BackColor(long v);
    long ForeColor() const { return criado_ ? foreColor_ : 0; }
    void ForeColor(long v);
    long MaxTipWidth() const { return criado_ ? maxTipWidth_ : 0; }
    void MaxTipWidth(long v);
    QString Title() const { return criado_ ? title_ : QString(); }
    void Title(const QString& v);
    // 0 none, 1 information, 2 warning, 3 error.
    long Icon() const { return criado_ ? icon_ : 0; }
    void Icon(long v);
    long MarginLeft() const { return criado_ ? margem_.left() : 0; }
    void MarginLeft(long v);
    long MarginTop() const { return criado_ ? margem_.top() : 0; }
    void MarginTop(long v);
    long MarginRight() const { return criado_ ? margem_.right() : 0; }
    void MarginRight(long v);
    long MarginBottom() const { return criado_ ? margem_.bottom() : 0; }
    void MarginBottom(long v);
    long ToolCount() const;

    // Milliseconds; kAutomatico sets all three from one value (a negative one restores the
    // defaults: 500 initial, 5000 shown, 100 between tips).
    void SetDelayTime(long qual, long ms);
    long GetDelayTime(long qual) const;

    void HideTips();
    void SetTipText(QWidget* control, const QString& text);
    // The part of the control (its own pixels) in which the tip shows.
    void SetToolRect(QWidget* control, long left, long top, long right, long bottom);
    // A tracking tip shows while tracking is on, at the screen point last given.
    void SetTracking(QWidget* control, bool ligado);
    void SetTrackPosition(QWidget* control, long x, long y);
    bool HitTest(QWidget* control, long x, long y) const;
    long GetTooltipWidth(QWidget* control) const;
    long GetTooltipHeight(QWidget* control) const;
    long ToolTipWidthFromText(const QFont& fonte, const QString& text) const;
    long ToolTipHeightFromText(const QFont& fonte, const QString& text) const;
    long TextWidthFromToolTipWidth(long width) const;
    long TextHeightFromToolTipHeight(long height) const;
    static qint32 MakeLong(int low, int high);

    // The rich text a control's tip shows; empty when the control has no tool.
    QString TextoDica(QWidget* control) const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Ferramenta {
        QPointer<QWidget> controle;
        QString texto;
        long flags = 0;
        QRect area; // null: the whole control
        bool rastreando = false;
        QPoint posicao;
    };

    Ferramenta* Procura(const QWidget* control);
    const Ferramenta* Procura(const QWidget* control) const;
    QString Html(const QString& texto, const QFont& fonte) const;
    QSize Tamanho(const QString& html, const QFont& fonte) const;
    void Exibe(const Ferramenta& f, const QPoint& global);
    void Esquece(QObject* control);
    int MargemRotulo() const;

    bool criado_ = false;
    bool enabled_ = false;
    long backColor_ = 0;
    long foreColor_ = 0;
    long maxTipWidth_ = 0;
    QString title_;
    long icon_ = 0;
    QMargins margem_;
    long atrasoInicial_ = 500;
    long atrasoDuracao_ = 5000;
    long atrasoReexibe_ = 100;
    std::vector<Ferramenta> ferramentas_;
};

} // namespace zorv
