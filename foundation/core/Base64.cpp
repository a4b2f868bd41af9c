/*
 * Converts between bytes and Base64 text in the standard alphabet, and between a short text and
 * one uuencoded line. Texts pass through Windows-1252 (ParaWin1252, DeWin1252) on the way in and
 * out. The constructor builds two lookup tables that later calls only read: codigos_ for Base64
 * encoding and tabelaUU_ for uuencoding. Base64 decoding maps characters through ValorBase64
 * instead, and uudecoding subtracts 32 directly.
 */
#include "Base64.h"

#include <QRegularExpression>

#include "Win1252.h"

namespace zorv {
namespace {

// Only the first 64 characters go into codigos_; the trailing "=" is not an encoding value.
const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
constexpr int kGruposPorLinha = 19; // 76 characters

// Position 0-63 of a character in the alphabet, 64 for "=", -1 when absent.
int ValorBase64(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    if (c == '=') return 64;
    return -1;
}

} // namespace

Base64::Base64() : codigos_(kAlfabeto, 64) {
    tabelaUU_.reserve(64);
    // Value 0 is written as a backquote, not a blank, and values 1 to 63 as the character 32
    // higher; the mask in UUDecodeString turns the backquote (96) back into 0.
    tabelaUU_.append(QStringLiteral("`"));
    for (int v = 1; v < 64; ++v)
        tabelaUU_.append(QString(QChar(v + 32)));
}

QByteArray Base64::EncodeBase64Byte(const QByteArray& dados, bool quebraLinhas) const {
    if (dados.isEmpty()) return {};
    QByteArray b = dados;
    // Zero bytes bring the copy to a multiple of 3: 4 bytes give acrescimo 2 and two groups, and
    // the last two characters of the second group, which come from the zeros alone, are then
    // overwritten with "=".
    const qsizetype acrescimo = (3 - b.size() % 3) % 3;
    b.append(acrescimo, '\0');
    const qsizetype grupos = b.size() / 3;
    QByteArray saida;
    // Room for four characters a group, plus one CR LF for each full line and the closing one.
    saida.reserve(grupos * 4 + (grupos / kGruposPorLinha + 1) * 2);
    int naLinha = 0;
    for (qsizetype g = 0; g < grupos; ++g) {
        // The break is written before a group, so a text of exactly 19 groups gets only the
        // closing CR LF, not two.
        if (quebraLinhas && naLinha == kGruposPorLinha) {
            saida.append("\r\n");
            naLinha = 0;
        }
        const auto b1 = static_cast<unsigned char>(b[g * 3]);
        const auto b2 = static_cast<unsigned char>(b[g * 3 + 1]);
        const auto b3 = static_cast<unsigned char>(b[g * 3 + 2]);
        saida.append(codigos_[b1 >> 2]);
        saida.append(codigos_[((b1 & 0x03) << 4) | (b2 >> 4)]);
        saida.append(codigos_[((b2 & 0x0F) << 2) | (b3 >> 6)]);
        saida.append(codigos_[b3 & 0x3F]);
        ++naLinha;
    }
    for (qsizetype i = 0; i < acrescimo; ++i)
        saida[saida.size() - 1 - i] = '=';
    if (quebraLinhas) saida.append("\r\n");
    return saida;
}

QString Base64::EncodeBase64String(const QString& texto, bool quebraLinhas) const {
    if (texto.isEmpty()) return {};
    return QString::fromLatin1(EncodeBase64Byte(ParaWin1252(texto), quebraLinhas));
}

QByteArray Base64::DecodeBase64Byte(const QByteArray& dados) const {
    QByteArray saida;
    saida.reserve(dados.size() / 4 * 3 + 3);
    // Each pass reads one group of four; after an "=" the rest of that group is skipped, because
    // the next pass starts four characters on.
    for (qsizetype inicio = 0; inicio < dados.size(); inicio += 4) {
        int valores[4] = {0, 0, 0, 0};
        int lidos = 0;
        bool igual = false;
        for (; lidos < 4 && inicio + lidos < dados.size(); ++lidos) {
            const int v = ValorBase64(static_cast<unsigned char>(dados[inicio + lidos]));
            // One character outside the alphabet throws away everything decoded so far.
            if (v < 0) return {};
            if (v == 64) {
                igual = true;
                break;
            }
            valores[lidos] = v;
        }
        // Missing values stay 0: "QQ==" gives n = 0x410000 from 16, 16, 0, 0, and with lidos 2
        // only the byte 0x41.
        const int n = valores[0] << 18 | valores[1] << 12 | valores[2] << 6 | valores[3];
        // A group ended by "=" after k characters holds k - 1 bytes; one cut short by the end
        // of the text counts as full.
        const int bytes = igual ? (lidos > 0 ? lidos - 1 : 0) : 3;
        if (bytes >= 1) saida.append(static_cast<char>((n >> 16) & 0xFF));
        if (bytes >= 2) saida.append(static_cast<char>((n >> 8) & 0xFF));
        if (bytes >= 3) saida.append(static_cast<char>(n & 0xFF));
    }
    return saida;
}

QString Base64::DecodeBase64String(const QString& texto) const {
    // A character with no single-byte code must not pass as "?" and decode.
    for (QChar c : texto)
        if (c.unicode() > 0x7F) return {};
    return DeWin1252(DecodeBase64Byte(texto.toLatin1()));
}

QString Base64::UUEncodeString(const QString& texto) const {
    // The length character can show values only up to 63.
    if (texto.size() >= 64) return {};
    const QByteArray b = ParaWin1252(texto);
    QString saida = tabelaUU_.at(static_cast<int>(b.size()));
    qsizetype resto = 0;
    for (qsizetype i = 0; i < b.size(); i += 3) {
        resto = qMin<qsizetype>(3, b.size() - i);
        unsigned char g[3] = {0, 0, 0};
        for (qsizetype j = 0; j < resto; ++j)
            g[j] = static_cast<unsigned char>(b[i + j]);
        const int v[4] = {g[0] >> 2, ((g[0] & 0x03) << 4) | (g[1] >> 4), ((g[1] & 0x0F) << 2) | (g[2] >> 6),
                          g[2] & 0x3F};
        // A group of r bytes needs r + 1 characters to carry its bits: 1 byte gives 2 characters,
        // 2 give 3, 3 give 4.
        for (qsizetype j = 0; j <= resto; ++j)
            saida += tabelaUU_.at(v[j]);
    }
    // resto holds the size of the last group only, so the padding follows the final group.
    if (resto == 1) saida += QStringLiteral("==");
    if (resto == 2) saida += QStringLiteral("=");
    return saida;
}

QString Base64::UUDecodeString(const QString& linha) const {
    if (linha.isEmpty()) return {};
    // The mask folds any character into 0-63, so both the backquote and the blank read as 0.
    const auto valor = [](QChar c) { return (c.unicode() - 32) & 0x3F; };
    const int tamanho = valor(linha.at(0));
    QByteArray saida;
    saida.reserve(tamanho);
    // The groups follow the length character. "=" is also the character of value 29, so the
    // padding is not looked for: the length says where the bytes end.
    for (qsizetype i = 1; saida.size() < tamanho && i < linha.size(); i += 4) {
        int v[4] = {0, 0, 0, 0};
        const qsizetype lidos = qMin<qsizetype>(4, linha.size() - i);
        for (qsizetype j = 0; j < lidos; ++j)
            v[j] = valor(linha.at(i + j));
        const unsigned char g[3] = {static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
                                    static_cast<unsigned char>(((v[1] & 0x0F) << 4) | (v[2] >> 2)),
                                    static_cast<unsigned char>(((v[2] & 0x03) << 6) | v[3])};
        // A group of k characters gives at most k - 1 bytes, never beyond the length character's
        // count, so padding characters are read as values and then dropped.
        for (qsizetype j = 0; j < lidos - 1 && saida.size() < tamanho; ++j)
            saida.append(static_cast<char>(g[j]));
    }
    return DeWin1252(saida);
}

bool Base64::IsBase64(const QString& texto) const {
    static const QRegularExpression foraDoConjunto(QStringLiteral("[^a-zA-Z0-9+/=]"));
    // Short or wrongly sized texts are refused before the character test; where "=" stands is not
    // checked.
    if (texto.size() <= 3 || texto.size() % 4 != 0) return false;
    return !foraDoConjunto.match(texto).hasMatch();
}

} // namespace zorv
