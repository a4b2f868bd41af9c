#pragma once
#include <QString>

namespace zorv {

// The users' passwords as the login, the user window and the adapter keep them in
// PW~Senha: a salted slow hash (libsodium crypto_pwhash_str, Argon2id), never a form
// that can be turned back into the password.

// The stored form of a password; raises GErro 7 when the hash cannot be made (out of memory).
QString HashSenha(const QString& senha);
// True when the stored value is a hash made by HashSenha (not an older encoded password).
bool EhHashSenha(const QString& armazenado);
// True when the password matches a stored hash; false for anything else.
bool VerificaSenha(const QString& senha, const QString& armazenado);

// The stored value checked against the typed password: a hash is verified; an older value
// written with CodificaTexto is compared the old way. precisaConverter is set when the
// value matched in the old form and should now be rewritten as a hash.
bool ConfereSenha(const QString& senha, const QString& armazenado, bool* precisaConverter = nullptr);

// Hashes of older stored passwords: one written with CodificaTexto (the login's form), and
// one written with EmbaralhaSenha alone (the form older databases hold).
QString HashDeSenhaCodificada(const QString& armazenado);
QString HashDeSenhaEmbaralhada(const QString& armazenado);

} // namespace zorv
