#pragma once
#include <QString>

namespace zorv {

// The program's own scrambler: hides short stored texts (credentials, the database password
// in ZORV.INI, the strings of ZORV.RES) from casual reading. It is not a cipher. The same call
// scrambles and unscrambles a text whose character codes (Windows-1252) all lie in 31-127 or
// 159-255; the output never holds codes 0-30 or 128-158. Key characters must have codes in
// 32-127 or 160-255 (any other key, or an empty one, raises GErro 5: it could loop forever).
QString Embaralha(const QString& texto, const QString& chave);

// True when every character of the text comes back from Embaralha: a Windows-1252 code in
// 31-127 or 159-255.
bool TextoEmbaralhavel(const QString& texto);

// The stored credential form: the text filled with "+" to 25 characters, scrambled under the
// credential key (ctx().g_chave_senha), trimmed of blanks and of trailing "+". The same call
// turns the stored form back into the text.
QString EmbaralhaSenha(const QString& texto);
QString EmbaralhaSenha(const QString& texto, const QString& chave);

// Base64 of EmbaralhaSenha of the text, and back; the empty text stays empty.
QString CodificaTexto(const QString& texto);
QString DecodificaTexto(const QString& armazenado);

// For callers that write a value in the encoded form and must read it back (the database
// password): raises GErro 5 with a message saying why when DecodificaTexto(CodificaTexto(t))
// would not give the text back (a character the scrambler loses, more than 25 characters,
// blanks or "+" at the ends, or a scrambled form that loses an end character).
void VerificaTextoCodificavel(const QString& texto);

} // namespace zorv
