#pragma once
#include <QWidget>
#include "Cores.h"

namespace zorv {

// The framed picture area of the media field: it clears itself to its background and draws
// a sunken 3-D frame (Appearance 1), a flat one (Appearance 0), or none (BorderStyle 0).
class AreaMidia : public QWidget {
    Q_OBJECT
public:
    explicit AreaMidia(QWidget* parent = nullptr) : QWidget(parent) {}
    void DefineMoldura(int appearance, int borderStyle, quint32 fundo);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int appearance_ = 1;
    int borderStyle_ = 1;
    quint32 fundo_ = kFaceBotao;
};

// The shape behind the caption that shows whether the field has the focus: form (0
// rectangle, 1 square, 2 oval, 3 circle, 4 rounded rectangle, 5 rounded square), fill colour
// and style (0 solid, 1 transparent, 2-7 hatches), border colour, width and style (0 none,
// 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid).
class FormaMidia : public QWidget {
    Q_OBJECT
public:
    explicit FormaMidia(QWidget* parent = nullptr);
    void DefineForma(int forma);
    void DefinePreenchimento(quint32 cor, int estilo);
    void DefineBorda(quint32 cor, int largura, int estilo);
    quint32 CorPreenchimento() const { return corFundo_; }
    int EstiloPreenchimento() const { return estiloFundo_; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int forma_ = 2;
    quint32 corFundo_ = 255;
    int estiloFundo_ = 1;
    quint32 corBorda_ = kTextoJanela;
    int larguraBorda_ = 1;
    int estiloBorda_ = 1;
};

} // namespace zorv
