#pragma once
#include <QString>

namespace zorv {

// The bridge to the external report generator, the native library "Quadrel" found only by
// the dynamic loader's search (LD_LIBRARY_PATH, the system's library folders), never in a
// folder a user can write. Each wrapper points the library at the program's folder, calls its
// routine, and turns any failure (the library missing: error 53; a routine missing: 453; an
// error the routine answers) into one message box; the program goes on.
class Quadrel {
public:
    static void TR_ConfiguraBaseDados(const QString& texto1, int numero, const QString& texto2);
    static void TR_CadastraModulos(const QString& modulos, int numero, const QString& texto);
    // An empty group is the logged user's.
    static void TR_AbreGerador(const QString& grupo, const QString& texto1, const QString& texto2,
                               qint32 numero);
    static void TR_ConfiguraModulos(const QString& grupo, const QString& texto1, const QString& texto2);
};

} // namespace zorv
