#pragma once
#include <QtGlobal>

namespace zorv {

// Values of GDataBase::DataBaseType. The kinds are bits so that a settings entry can name
// the kinds it allows as a mask; only SQLite and PostgreSQL are opened on this platform.
enum TipoBanco : qint32 {
    BANCO_NAO_DEFINIDO = -1,
    BANCO_JET = 4,
    BANCO_SQLITE = 8,
    BANCO_POSTGRESQL = 16,
};

} // namespace zorv
