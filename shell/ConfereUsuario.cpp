/*
 * Finds the login's rows by name and returns the decoded group and observation of the first row
 * whose stored password matches. A match that asks for conversion has its row rewritten with a
 * hash of the typed password.
 */
#include "ConfereUsuario.h"

#include <QSqlQuery>

#include "Embaralha.h"
#include "GDataBase.h"
#include "SenhasUsuario.h"

namespace zorv {

std::optional<UsuarioLogin> ConfereUsuario(GDataBase& banco, const QString& usuario, const QString& senha) {
    const QString nome = CodificaTexto(usuario.toUpper());
    const QString digitada = senha.toUpper();
    QSqlQuery q = banco.Execute(
        QStringLiteral("SELECT [PW~Senha], [PW~Grupo], [PW~Obs] FROM [PW~Usuarios] WHERE [PW~Nome] = ?"), {nome});
    // Several rows may share a name; rows whose password does not match are passed over.
    while (q.next()) {
        const QString armazenada = q.value(0).toString();
        bool converter = false;
        if (!ConfereSenha(digitada, armazenada, &converter)) continue;
        UsuarioLogin u{DecodificaTexto(q.value(1).toString()), DecodificaTexto(q.value(2).toString())};
        // The query is finished before the update runs on the same database.
        q.finish();
        // The update's condition on the old stored value leaves the row alone if it changed since
        // it was read.
        if (converter)
            banco.Execute(QStringLiteral("UPDATE [PW~Usuarios] SET [PW~Senha] = ? WHERE [PW~Nome] = ? AND "
                                         "[PW~Senha] = ?"),
                          {HashSenha(digitada), nome, armazenada});
        return u;
    }
    return std::nullopt;
}

} // namespace zorv
