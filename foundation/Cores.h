#pragma once
#include <QColor>
#include <QPalette>

namespace zorv {

// Colours are held as 0x00BBGGRR values (red in the low byte), as forms and settings store
// them; a value with the high bit set names a system colour by its low byte (0 scroll bar ...
// 30 menu bar), which is taken from the palette. An unknown system index gives black.
QColor ResolveCor(quint32 colorref);
QColor ResolveCor(quint32 colorref, const QPalette& paleta);

// The colour as 0x00BBGGRR (alpha dropped).
quint32 ParaColorref(const QColor& cor);

} // namespace zorv
