#pragma once
#include <QPixmap>
#include <QString>

#include "Recursos.h"

namespace zorv {

// Picture p of the resource file loaded from memory, cached for the run under its number (the
// first load decides the size later calls get; opening another resource file empties the
// cache). tamanho picks an image of an icon file as the old loader did: 0 or 2 small
// (16 x 16), 1 or 3 large (32 x 32), 4 the size x by y; -1 the first image. The colour depth
// is left to the toolkit. A null pixmap when the picture cannot be had.
QPixmap CarregaResPicture(int p, int tamanho = -1, int cores = -1, int x = -1, int y = -1);

// The resource reader's unexpected-error message as a critical message box titled "Erro"
// when a widget application runs (logged otherwise). Programs that link this library get it
// as the reader's default.
void AvisoRecursosEmCaixa(const QString& mensagem);

} // namespace zorv
