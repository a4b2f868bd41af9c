/*
 * Shortens identifiers longer than kTamanhoMaximoNome to a CRC-based form, keeping any prefix up
 * to the first dot.
 */
#include "NomesCurtos.h"

#include "Digitos.h"

namespace zorv {

namespace {

QString FormaCurta(const QString& nome) {
    return QStringLiteral("F_") + QString::number(quint32(CalculaCRC32(nome)), 16).toUpper();
}

} // namespace

QString NomeCurto(const QString& nome) {
    // Only the first dot splits: in "a.b.c" the part measured and perhaps replaced is "b.c".
    const qsizetype ponto = nome.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        const QString depois = nome.mid(ponto + 1);
        if (depois.size() > kTamanhoMaximoNome) return nome.left(ponto + 1) + FormaCurta(depois);
        return nome;
    }
    if (nome.size() > kTamanhoMaximoNome) return FormaCurta(nome);
    return nome;
}

} // namespace zorv
