#pragma once
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <optional>

#include "GFigura.h"
#include "GPropriedades.h"
#include "Cores.h"

namespace zorv {

// The push button of every form: a caption and up to four pictures (normal, disabled,
// pressed, hovered), its own three-dimensional edges, standard or flat hot-tracking style,
// push or toggle, toggles grouped as option buttons, and etched separators on its left and
// top sides. Geometry is kept in twips. The button's Enabled is its own flag: the widget
// stays enabled and filters its input itself.
//
// A new button is in design mode: every property may be set. ReadProperties (or
// ModoExecucao, or being shown) switches it to run mode, where the design-only properties
// refuse changes with error 393. A button that draws no focus rectangle (flat, or ShowFocus
// off) is no Tab stop; a disabled one takes no focus at all. The caption's access key (Alt and
// the letter after "&") presses the button as a click does.
class GBotao : public QWidget {
    Q_OBJECT
public:
    enum Aparencias { Plana = 0, Afundada = 1, Elevada = 2 };

    explicit GBotao(QWidget* parent = nullptr);
    ~GBotao() override;
    // A button placed by a layout takes the room of its picture and caption.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Properties (colours are 0x00BBGGRR, high bit a system colour).
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 cor);
    quint32 ForeColor() const { return foreColor_; }
    void SetForeColor(quint32 cor);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool valor);
    QString Caption() const { return caption_; }
    void SetCaption(const QString& texto);
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int valor);
    GFigura MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const GFigura& figura);
    int CaptionAlign() const { return captionAlign_; }
    void SetCaptionAlign(int valor);
    int ButtonStyle() const { return buttonStyle_; }
    void SetButtonStyle(int valor);
    int ButtonType() const { return buttonType_; }
    void SetButtonType(int valor);
    int CaptionOffset() const { return captionOffset_; }
    void SetCaptionOffset(int valor);
    QString GroupName() const { return groupName_; }
    void SetGroupName(const QString& valor);
    int GroupItem() const { return groupItem_; }
    void SetGroupItem(int valor);
    bool Value() const { return value_; }
    void SetValue(bool valor);
    bool LeftSeparator() const { return leftSeparator_; }
    void SetLeftSeparator(bool valor);
    bool TopSeparator() const { return topSeparator_; }
    void SetTopSeparator(bool valor);
    int JoinSeparators() const { return joinSeparators_; }
    void SetJoinSeparators(int valor);
    bool ShowFocus() const { return showFocus_; }
    void SetShowFocus(bool valor);
    bool Locked() const { return locked_; }
    void SetLocked(bool valor);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool valor);
    GFigura Picture() const { return slots_[0].figura; }
    void SetPicture(const GFigura& figura);
    GFigura PictureDisabled() const { return slots_[1].figura; }
    void SetPictureDisabled(const GFigura& figura);
    GFigura PictureDown() const { return slots_[2].figura; }
    void SetPictureDown(const GFigura& figura);
    GFigura PictureMouseOver() const { return slots_[3].figura; }
    void SetPictureMouseOver(const GFigura& figura);
    QWidget* hWnd() { return this; }

    // Methods.
    void AtivaBotao();
    void LigaDeslTimer(bool ligado);
    void Refresh();
    void PoeBorda(int Posicao);
    void Finaliza();
    void TiraFoco();
    // The caption's access key: pressed as a click presses it; a key other buttons share only
    // brings the keyboard.
    void PeloAtalho(bool ambiguo);

    // The form's property store: loading switches to run mode when modoUsuario is true.
    void ReadProperties(const GPropriedades& propriedades, bool modoUsuario = true);
    void WriteProperties(GPropriedades& propriedades) const;
    // Switches a button set up in code to run mode, as a stored form would load it.
    void ModoExecucao();

    // State as drawn, in pixels, for the forms that look at it (and the tests).
    bool EmExecucao() const { return execucao_; }
    int Aparencia() const { return aparencia_; }
    int SlotVisivel() const { return slotVisivel_; }
    QRect RetanguloSlot(int slot) const;
    QRect RetanguloCaption() const;
    bool TimerLigado() const { return timer_.isActive(); }

signals:
    void Click();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);
    void KeyDown(short& KeyCode, short& Shift);
    void KeyPress(short& KeyAscii);
    void KeyUp(short& KeyCode, short& Shift);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void keyReleaseEvent(QKeyEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    struct Slot {
        GFigura figura;
        int larguraBmp = 0; // bitmap size in pixels; 0 for icons and cursors
        int alturaBmp = 0;
        QRect rect{0, 0, 480, 480}; // twips
        bool estica = false;
    };
    struct ArgsMouse {
        short Button = 0, Shift = 0;
        float X = 0, Y = 0;
    };

    void Layout();
    void DefineFigura(int slot, const GFigura& figura);
    void SoEmProjeto() const;
    void AcertaParadaTab();
    void AcertaFocoPorEstado();
    void MostraSlotsPorEstado();
    void AplicaCaption();
    QSize TamanhoCaptionTwips() const;
    int SlotQueAfunda() const;
    bool NaFaixaSeparador(float X, float Y) const;
    ArgsMouse ArgumentosDe(const QMouseEvent* evento) const;
    void Pressiona(ArgsMouse a);
    void Solta(ArgsMouse a);
    void Move(ArgsMouse a, bool botaoApertado);
    void ProcessaClick();
    void LiberaGrupo();
    QWidget* Formulario();
    bool TemFigura(int slot) const { return !slots_[slot].figura.isNull(); }
    // The picture moves beside the caption (a picture that is no bitmap); a bitmap stays centred.
    bool PictureJuntoAoCaption() const;
    QRect ParaPixels(const QRect& twips) const;

    // Properties.
    quint32 backColor_ = kFaceBotao;
    quint32 foreColor_ = kTextoBotao;
    bool enabled_ = true;
    QString caption_;
    int mousePointer_ = 0;
    GFigura mouseIcon_;
    int captionAlign_ = 0;
    int buttonStyle_ = 0;
    int buttonType_ = 0;
    int captionOffset_ = 30;
    QString groupName_;
    int groupItem_ = 0;
    bool value_ = false;
    bool leftSeparator_ = false;
    bool topSeparator_ = false;
    int joinSeparators_ = 0;
    bool showFocus_ = true;
    bool locked_ = false;
    bool stretch_ = false;

    // Parts and private state.
    std::array<Slot, 4> slots_;
    int slotVisivel_ = 0;
    QRect rectCaption_; // twips; size follows the text
    std::array<quint32, 4> corBorda_{kFaceBotao, kFaceBotao, kFaceBotao, kFaceBotao}; // top right bottom left
    bool linhasInternas_ = true;
    bool execucao_ = false;
    bool mostrado_ = false;
    int aparencia_ = Plana;
    bool deslocado_ = false;
    int slotDeslocado_ = 0;
    bool teclaPresa_ = false;
    bool foco_ = false;
    bool clickSuprimido_ = false;
    bool hover_ = false;
    bool verificaHover_ = false;
    QPointer<QWidget> janelaHover_;
    bool timerPermitido_ = false;
    ArgsMouse salvos_;
    QTimer timer_;
    int atalho_ = 0;
    std::optional<Qt::FocusPolicy> politicaHabilitado_; // set while disabled: the policy it takes back
};

} // namespace zorv
