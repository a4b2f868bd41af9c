#pragma once
#include <QLabel>
#include <QPointer>
#include <QString>
#include <array>
#include "Cores.h"

namespace zorv {

// The width, in twips, of the banner's picture box on the forms that have one.
constexpr int kLarguraLogoLateralTw = 330;

// The narrow banner at a form's left edge: a vertical colour gradient, CorIni at the bottom
// to CorFim at the top, with the form's title written upward along it. Painted into the
// form's picture box (a label that keeps the painted picture).
class LogoLateral {
public:
    LogoLateral();

    QString Logotipo() const { return logotipo_; }
    void SetLogotipo(const QString& texto) { logotipo_ = texto; }
    void SetPicLogo(QLabel* caixa);
    quint32 CorIni() const { return corIni_; }
    void SetCorIni(quint32 cor);
    quint32 CorFim() const { return corFim_; }
    void SetCorFim(quint32 cor);

    // Paints the banner; altura in twips, 0 or less for the picture box's own height.
    void Draw(int altura = 0);

private:
    QString logotipo_;
    QPointer<QLabel> picLogo_;
    quint32 corIni_ = kBarraTituloAtiva;
    quint32 corFim_ = kFaceBotao;
    std::array<int, 3> rgbIni_{};
    std::array<int, 3> rgbFim_{};
};

} // namespace zorv
