#pragma once
#include <QString>
#include <optional>

namespace zorv {

class GDataBase;

// The user of the login: found by the encoded upper-case name, the typed password verified
// against the stored hash. A row still holding an encoded password is checked the old way
// and rewritten as a hash. Group and observation decoded.
struct UsuarioLogin {
    QString Grupo;
    QString Obs;
};
std::optional<UsuarioLogin> ConfereUsuario(GDataBase& banco, const QString& usuario, const QString& senha);

} // namespace zorv
