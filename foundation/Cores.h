#pragma once
#include <QColor>
#include <QPalette>

namespace zorv {

// Colours are held as 0x00BBGGRR values (red in the low byte), as forms and settings store
// them; a value with the high bit set names a system colour by its low byte (0 scroll bar ...
// 30 menu bar), which is taken from the palette. An unknown system index gives black.
QColor ResolveCor(quint32 colorref);
QColor ResolveCor(quint32 colorref, const QPalette& paleta);

// The system colours the controls and the grid name: the high bit and the palette index.
inline constexpr quint32 kBarraTituloAtiva = 0x80000002;
inline constexpr quint32 kFundoJanela = 0x80000005;
inline constexpr quint32 kTextoJanela = 0x80000008;
inline constexpr quint32 kFundoAreaMDI = 0x8000000C;
inline constexpr quint32 kDestaque = 0x8000000D;
inline constexpr quint32 kTextoDestaque = 0x8000000E;
inline constexpr quint32 kFaceBotao = 0x8000000F;
inline constexpr quint32 kSombraBotao = 0x80000010;
inline constexpr quint32 kTextoBotao = 0x80000012;
inline constexpr quint32 kRealce3D = 0x80000014;
inline constexpr quint32 kSombra3D = 0x80000015;
inline constexpr quint32 kLuz3D = 0x80000016;

// The colour as 0x00BBGGRR (alpha dropped).
quint32 ParaColorref(const QColor& cor);

} // namespace zorv
