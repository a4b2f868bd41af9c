/*
 * Stores user passwords as libsodium crypto_pwhash strings and checks typed passwords against
 * them. IniciaSodium runs before every hash or verification and raises GErro 7 when the library
 * cannot start. ConfereSenha accepts a hash or an older CodificaTexto value and flags the older
 * one, which the HashDe functions turn into a hash.
 */
#include "SenhasUsuario.h"

#include <sodium.h>

#include "Embaralha.h"
#include "GErro.h"

namespace zorv {
namespace {

const QString kOrigem = QStringLiteral("SenhasUsuario");

void IniciaSodium() {
    // The function-local static runs sodium_init only on the first call and keeps its result, so a
    // failed start raises again on each later call.
    static const bool iniciado = sodium_init() >= 0;
    if (!iniciado) throw GErro(7, kOrigem, QStringLiteral("A biblioteca de senhas não pôde ser iniciada."));
}

} // namespace

QString HashSenha(const QString& senha) {
    IniciaSodium();
    const QByteArray texto = senha.toUtf8();
    char saida[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(saida, texto.constData(), quint64(texto.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw GErro(7, kOrigem, QStringLiteral("Memória insuficiente para proteger a senha."));
    // The hash string is plain ASCII, so Latin-1 carries it unchanged.
    return QString::fromLatin1(saida);
}

bool EhHashSenha(const QString& armazenado) {
    return armazenado.startsWith(QLatin1String(crypto_pwhash_STRPREFIX));
}

bool VerificaSenha(const QString& senha, const QString& armazenado) {
    if (!EhHashSenha(armazenado)) return false;
    IniciaSodium();
    const QByteArray hash = armazenado.toLatin1();
    // crypto_pwhash_STRBYTES counts the terminating zero, so a value this long cannot be a hash
    // and is refused before libsodium reads it.
    if (hash.size() >= crypto_pwhash_STRBYTES) return false;
    const QByteArray texto = senha.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), texto.constData(), quint64(texto.size())) == 0;
}

bool ConfereSenha(const QString& senha, const QString& armazenado, bool* precisaConverter) {
    if (precisaConverter) *precisaConverter = false;
    if (EhHashSenha(armazenado)) return VerificaSenha(senha, armazenado);
    // An empty stored value would match an empty encoding; the login never accepts it.
    if (armazenado.isEmpty() || senha.isEmpty()) return false;
    const bool igual = CodificaTexto(senha) == armazenado;
    if (igual && precisaConverter) *precisaConverter = true;
    return igual;
}

QString HashDeSenhaCodificada(const QString& armazenado) { return HashSenha(DecodificaTexto(armazenado)); }

QString HashDeSenhaEmbaralhada(const QString& armazenado) { return HashSenha(EmbaralhaSenha(armazenado)); }

} // namespace zorv
