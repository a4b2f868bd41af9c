/*
 * An XOR scrambler over Windows-1252 codes, with the credential form and the Base64 form built on
 * top of it. Embaralha cycles through the key codes and repeats the XOR until each output code
 * leaves 0-30 and 128-158. EmbaralhaSenha pads to 25 characters before scrambling and trims
 * afterwards. VerificaTextoCodificavel tries the whole round trip before a value is stored.
 */
#include "Embaralha.h"

#include "Base64.h"
#include "Contexto.h"
#include "GErro.h"
#include "Textos.h"
#include "Win1252.h"

namespace zorv {
namespace {

const QLatin1String kOrigem("Embaralha");
constexpr int kLarguraSenha = 25;

int CodigoOuInterrogacao(QChar c) {
    const int codigo = CodigoWin1252(c);
    // A character with no Windows-1252 code is scrambled as "?", so it does not come back.
    return codigo < 0 ? '?' : codigo;
}

bool CodigoDevolvido(int codigo) {
    return (codigo >= 31 && codigo <= 127) || (codigo >= 159 && codigo <= 255);
}

QString ApenasFinal(QString s) {
    // Trim blanks only (not other white space), then every trailing "+".
    int inicio = 0;
    int fim = s.size();
    while (inicio < fim && s.at(inicio) == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && s.at(fim - 1) == QLatin1Char(' '))
        --fim;
    while (fim > inicio && s.at(fim - 1) == QLatin1Char('+'))
        --fim;
    return s.mid(inicio, fim - inicio);
}

} // namespace

QString Embaralha(const QString& texto, const QString& chave) {
    // An empty text returns before the key is checked, so it needs no valid key.
    if (texto.isEmpty()) return texto;
    if (chave.isEmpty()) throw GErro(5, kOrigem, QStringLiteral("Chave de embaralhamento vazia."));
    QList<int> k;
    k.reserve(chave.size());
    for (QChar c : chave) {
        const int codigo = CodigoWin1252(c);
        if (!(codigo >= 32 && codigo <= 127) && !(codigo >= 160 && codigo <= 255))
            throw GErro(5, kOrigem, QStringLiteral("Chave de embaralhamento inválida."));
        // OR 128 sets the high bit: a key character of code 32 gives 160.
        k.append(codigo | 128);
    }
    QString saida;
    saida.reserve(texto.size());
    qsizetype pos = 0;
    for (QChar ch : texto) {
        const int kc = k.at(pos);
        pos = (pos + 1) % k.size();
        int c = CodigoOuInterrogacao(ch);
        // A code that lands below 31 or in 128-158 is moved by 128 and XORed again. Text 65 with
        // key code 193 gives 128, which moves to 0, and 0 XOR 193 gives 193. Unscrambling 193 goes
        // 0, 128, 65.
        for (;;) {
            c ^= kc;
            if (c < 31)
                c += 128;
            else if (c > 127 && c < 159)
                c -= 128;
            else
                break;
        }
        saida.append(CaractereWin1252(static_cast<unsigned char>(c)));
    }
    return saida;
}

bool TextoEmbaralhavel(const QString& texto) {
    for (QChar c : texto)
        if (!CodigoDevolvido(CodigoWin1252(c))) return false;
    return true;
}

QString EmbaralhaSenha(const QString& texto) {
    return EmbaralhaSenha(texto, ctx().g_chave_senha);
}

QString EmbaralhaSenha(const QString& texto, const QString& chave) {
    // The "+" trimmed from the end of a scrambled form come back through this same padding when it
    // is unscrambled. The padded tail of the text comes back as "+" and is trimmed away.
    const QString cheio = PreencheDireita(texto, kLarguraSenha, QStringLiteral("+"));
    return ApenasFinal(Embaralha(cheio, chave));
}

QString CodificaTexto(const QString& texto) {
    if (texto.isEmpty()) return {};
    return Base64().EncodeBase64String(EmbaralhaSenha(texto), false);
}

QString DecodificaTexto(const QString& armazenado) {
    if (armazenado.isEmpty()) return {};
    return EmbaralhaSenha(Base64().DecodeBase64String(armazenado));
}

void VerificaTextoCodificavel(const QString& texto) {
    const auto recusa = [](const QString& motivo) {
        throw GErro(5, QStringLiteral("CodificaTexto"), motivo);
    };
    for (QChar c : texto)
        if (!CodigoDevolvido(CodigoWin1252(c)))
            recusa(QStringLiteral("O caractere \"%1\" (código %2) não pode ser gravado nesta forma.")
                       .arg(c.isPrint() ? QString(c) : QString())
                       .arg(c.unicode()));
    if (texto.size() > kLarguraSenha)
        recusa(QStringLiteral("O texto não pode ter mais de %1 caracteres.").arg(kLarguraSenha));
    if (texto.startsWith(QLatin1Char(' ')) || texto.endsWith(QLatin1Char(' ')) ||
        texto.endsWith(QLatin1Char('+')))
        recusa(QStringLiteral("O texto não pode começar ou terminar com espaço nem terminar com \"+\"."));
    // The round trip catches a scrambled form whose first or last character is a blank, or whose
    // last character is "+", since the trimming drops it.
    if (DecodificaTexto(CodificaTexto(texto)) != texto)
        recusa(QStringLiteral(
            "O texto não pode ser gravado nesta forma; troque o primeiro ou o último caractere."));
}

} // namespace zorv
