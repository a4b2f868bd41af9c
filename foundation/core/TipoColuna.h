#pragma once
#include <QtGlobal>

namespace zorv {

// Type codes of a column (GColumn::ColumnType), shared by the data side and the grid.
enum TipoColuna : qint32 {
    TIPO_TEXTO = 0,
    TIPO_NUMERICO = 1,
    TIPO_DATA = 2,
    TIPO_MEMO = 3,
    TIPO_LOGICO = 4,
    TIPO_IMAGEM = 5,
};

} // namespace zorv
