#pragma once
#include <QRect>
#include <QWidget>
#include <array>

#include "GFigura.h"
#include "GPropriedades.h"
#include "Cores.h"

namespace zorv {

// The bevelled panel on which forms group their fields: an outer and an inner
// three-dimensional bevel with a gap between them, and an optional picture filling the
// inside. Its children are the form's controls. Geometry is kept in twips.
class GPainel : public QWidget {
    Q_OBJECT
public:
    explicit GPainel(QWidget* parent = nullptr);

    int BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(int valor);
    int BevelInner() const { return bevelInner_; }
    void SetBevelInner(int valor);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int valor);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int valor);
    GFigura Picture() const { return picture_; }
    void SetPicture(const GFigura& figura);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool valor);
    quint32 BackColor() const { return backColor_; }
    void SetBackColor(quint32 cor);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool valor) { setEnabled(valor); }
    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int valor);
    GFigura MouseIcon() const { return mouseIcon_; }
    void SetMouseIcon(const GFigura& figura);
    bool AutoRedraw() const { return autoRedraw_; }
    void SetAutoRedraw(bool valor) { autoRedraw_ = valor; }
    int BackStyle() const { return backStyle_; }
    void SetBackStyle(int valor);
    // Kept and stored only; the panel shows no tooltip of its own.
    QString ToolTipText() const { return toolTipText_; }
    void SetToolTipText(const QString& texto) { toolTipText_ = texto; }
    QWidget* hWnd() { return this; }

    void TrataBevelWidth();
    void Refresh();

    void ReadProperties(const GPropriedades& propriedades);
    void WriteProperties(GPropriedades& propriedades) const;

    // Where the picture lies, in pixels.
    QRect RetanguloFigura() const;

signals:
    void Click();
    void DblClick();
    void MouseDown(short& Button, short& Shift, float& X, float& Y);
    void MouseMove(short& Button, short& Shift, float& X, float& Y);
    void MouseUp(short& Button, short& Shift, float& X, float& Y);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    struct Linha {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // twips
        quint32 cor = 0;
        bool visivel = false;
    };

    void Layout();
    void EmiteMouse(QMouseEvent* evento, int tipo);

    int bevelOuter_ = 2;
    int bevelInner_ = 0;
    int bevelWidth_ = 1;
    int borderWidth_ = 1;
    GFigura picture_;
    bool stretch_ = false;
    quint32 backColor_ = kFaceBotao;
    int mousePointer_ = 0;
    GFigura mouseIcon_;
    bool autoRedraw_ = false;
    int backStyle_ = 1;
    QString toolTipText_;

    std::array<Linha, 4> borda_;  // outer: left, top, right, bottom
    std::array<Linha, 4> dentro_; // inner: left, top, right, bottom
    QRect imagem_;                // twips
    bool duploClique_ = false;
};

} // namespace zorv
