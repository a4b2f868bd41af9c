#include "CabecalhoEMail.h"

#include "Win1252.h"

namespace zorv {

QString ConjuntoCaracteres(const QByteArray& bytes) {
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) return QStringLiteral("windows-1252");
    }
    return QStringLiteral("ISO-8859-1");
}

void ConjuntoCaracteresTexto::Acrescenta(const QByteArray& pedaco) {
    for (char c : pedaco) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            utf8_ = utf8_ && faltam_ == 0;
            continue;
        }
        oitoBits_ = true;
        if (b <= 0x9F && c1_.isEmpty()) c1_ = QByteArray(1, c);
        if (!utf8_) continue;
        if (faltam_ > 0) {
            utf8_ = b >= minimo_ && b <= maximo_;
            --faltam_;
            minimo_ = 0x80;
            maximo_ = 0xBF;
            continue;
        }
        // The lead byte says how many continuation bytes follow and, where an overlong form,
        // a surrogate or a code above U+10FFFF could begin, narrows the range of the next one.
        if (b >= 0xC2 && b <= 0xDF) {
            faltam_ = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            faltam_ = 2;
            if (b == 0xE0) minimo_ = 0xA0;
            if (b == 0xED) maximo_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            faltam_ = 3;
            if (b == 0xF0) minimo_ = 0x90;
            if (b == 0xF4) maximo_ = 0x8F;
        } else {
            utf8_ = false;
        }
    }
}

QString ConjuntoCaracteresTexto::Nome() const {
    if (utf8_ && faltam_ == 0 && oitoBits_) return QStringLiteral("UTF-8");
    return ConjuntoCaracteres(c1_);
}

namespace {

constexpr qsizetype kLinhaCabecalho = 78;
constexpr qsizetype kPalavraCodificada = 75;
const QLatin1String kQuebraCabecalho("\r\n\t");
const QLatin1String kUtf8("UTF-8");

bool Branco(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The text's bytes in Windows-1252 when every character has a code there, else in UTF-8, with
// the name of the set.
struct BytesTexto {
    QByteArray bytes;
    QString conjunto;
};

BytesTexto BytesCabecalho(const QString& texto) {
    for (QChar c : texto)
        if (CodigoWin1252(c) < 0) return {texto.toUtf8(), kUtf8};
    const QByteArray bytes = ParaWin1252(texto);
    return {bytes, ConjuntoCaracteres(bytes)};
}

// How many bytes the character starting at `i` takes: a UTF-8 sequence, or one byte.
qsizetype TamanhoCaractere(const BytesTexto& t, qsizetype i) {
    qsizetype fim = i + 1;
    if (t.conjunto == kUtf8)
        while (fim < t.bytes.size() && (static_cast<unsigned char>(t.bytes[fim]) & 0xC0) == 0x80)
            ++fim;
    return fim - i;
}

bool ApareceNoQ(unsigned char b, bool frase) {
    // In a phrase only these may stand for themselves (RFC 2047, 5(3)).
    if (frase)
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '!' ||
               b == '*' || b == '+' || b == '-' || b == '/';
    return (b >= 33 && b <= 60) || b == 62 || (b >= 64 && b <= 94) || (b >= 96 && b <= 126);
}

QString FormaQ(const BytesTexto& t, bool frase, qsizetype maximo) {
    const QString abre = QStringLiteral("=?") + t.conjunto + QStringLiteral("?Q?");
    const qsizetype pedacoMaximo = maximo - abre.size() - 2;
    QString r;
    QString pedaco;
    for (qsizetype i = 0; i < t.bytes.size();) {
        const qsizetype n = TamanhoCaractere(t, i);
        QString caractere;
        for (qsizetype k = i; k < i + n; ++k) {
            const auto b = static_cast<unsigned char>(t.bytes[k]);
            if (b == ' ')
                caractere += QLatin1Char('_');
            else if (ApareceNoQ(b, frase))
                caractere += QLatin1Char(char(b));
            else
                caractere += QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        }
        if (!pedaco.isEmpty() && pedaco.size() + caractere.size() > pedacoMaximo) {
            r += abre + pedaco + QStringLiteral("?=") + kQuebraCabecalho;
            pedaco.clear();
        }
        pedaco += caractere;
        i += n;
    }
    return r + abre + pedaco + QStringLiteral("?=");
}

QString FormaB(const BytesTexto& t, qsizetype maximo) {
    const QString abre = QStringLiteral("=?") + t.conjunto + QStringLiteral("?B?");
    const qsizetype bytesMaximo = (maximo - abre.size() - 2) / 4 * 3;
    QString r;
    for (qsizetype i = 0; i < t.bytes.size();) {
        qsizetype fim = i;
        while (fim < t.bytes.size() && fim + TamanhoCaractere(t, fim) - i <= bytesMaximo)
            fim += TamanhoCaractere(t, fim);
        if (fim == i) fim += TamanhoCaractere(t, i);
        if (i > 0) r += kQuebraCabecalho;
        r += abre + QString::fromLatin1(t.bytes.mid(i, fim - i).toBase64()) + QStringLiteral("?=");
        i = fim;
    }
    return r;
}

// The text as encoded words of at most `maximo` characters, the shorter form (B on a tie).
QString PalavrasCodificadas(const BytesTexto& t, bool frase, qsizetype maximo) {
    const QString q = FormaQ(t, frase, maximo);
    const QString b = FormaB(t, maximo);
    return q.size() < b.size() ? q : b;
}

// Text a reader would not give back as it stands: a control character (no header line may hold
// one; a line break would start another field), a blank in front (taken for the one after the
// field's colon), or the "=?" that opens an encoded word (which readers decode even inside
// quotes or a word), so that plain text never turns into other text.
bool LidoComoOutro(const QString& texto) {
    for (QChar c : texto)
        if (c.unicode() < 32 && c != QLatin1Char('\t')) return true;
    return (!texto.isEmpty() && Branco(texto.front())) || texto.contains(QLatin1String("=?"));
}

bool PalavraLonga(const QString& texto) {
    qsizetype palavra = 0;
    for (QChar c : texto) {
        palavra = Branco(c) ? 0 : palavra + 1;
        if (palavra > kLinhaCabecalho - 1) return true;
    }
    return false;
}

// Where a line's value starts: after the field name's colon and its blanks on the first line,
// after the leading blanks on the others.
qsizetype InicioValor(const QString& linha, bool primeira) {
    qsizetype i = 0;
    if (primeira) i = linha.indexOf(QLatin1Char(':')) + 1;
    while (i < linha.size() && Branco(linha[i]))
        ++i;
    return i;
}

// Attribute characters of RFC 2231 that stand for themselves; every other byte is %XX.
bool CaractereAtributo(unsigned char b) {
    static const QByteArray kSinais("!#$&+-.^_`|~");
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           kSinais.contains(char(b));
}

} // namespace

QString CodificaCabecalho(const QString& texto, bool frase) {
    const BytesTexto t = BytesCabecalho(texto);
    bool oitoBits = false;
    for (char c : t.bytes)
        if (static_cast<unsigned char>(c) > 126) oitoBits = true;
    if (!oitoBits && !LidoComoOutro(texto)) {
        QString simples = texto;
        if (frase) {
            simples.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                .replace(QLatin1Char('"'), QLatin1String("\\\""));
            simples = QLatin1Char('"') + simples + QLatin1Char('"');
        }
        if (!PalavraLonga(simples)) return simples;
    }
    return PalavrasCodificadas(t, frase, kPalavraCodificada);
}

QString DobraCabecalho(const QString& campo) {
    QStringList linhas = campo.split(QLatin1String("\r\n"));
    for (qsizetype k = 0; k < linhas.size(); ++k) {
        QString resto = linhas[k];
        QString dobrada;
        qsizetype inicio = InicioValor(resto, k == 0);
        while (resto.size() > kLinhaCabecalho) {
            // A break goes before a blank that has the value before it and a word after it: the
            // last one within the line, else the first one after. (Not the blank after the
            // field's colon: a reader would take it into the value.)
            qsizetype quebra = -1;
            for (qsizetype i = inicio + 1; i + 1 < resto.size(); ++i) {
                if (!Branco(resto[i]) || Branco(resto[i + 1])) continue;
                if (i > kLinhaCabecalho && quebra >= 0) break;
                quebra = i;
                if (i > kLinhaCabecalho) break;
            }
            if (quebra < 0) break;
            dobrada += resto.left(quebra) + QLatin1String("\r\n");
            resto.remove(0, quebra);
            inicio = InicioValor(resto, false);
        }
        linhas[k] = dobrada + resto;
    }
    return linhas.join(QLatin1String("\r\n"));
}

QString ParametroCabecalho(const QString& nome, const QString& valor) {
    const QString simples = QLatin1Char('\t') + nome + QStringLiteral("=\"") + valor + QLatin1Char('"');
    bool ascii = true;
    for (QChar c : valor)
        ascii = ascii && c.unicode() >= 32 && c.unicode() <= 126 && c != QLatin1Char('"') &&
                c != QLatin1Char('\\');
    // One more character for the ";" of a parameter that follows.
    if (ascii && !LidoComoOutro(valor) && simples.size() < kLinhaCabecalho) return simples;

    // RFC 2231: each character's UTF-8 bytes, kept together in one piece.
    QStringList caracteres;
    const QByteArray utf8 = valor.toUtf8();
    const BytesTexto bytes{utf8, kUtf8};
    QString todos;
    for (qsizetype i = 0; i < utf8.size();) {
        const qsizetype n = TamanhoCaractere(bytes, i);
        QString c;
        for (qsizetype k = i; k < i + n; ++k) {
            const auto b = static_cast<unsigned char>(utf8[k]);
            c += CaractereAtributo(b) ? QString(QLatin1Char(char(b)))
                                      : QStringLiteral("%%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        }
        caracteres << c;
        todos += c;
        i += n;
    }
    const QLatin1String conjunto("utf-8''");
    QString r = QLatin1Char('\t') + nome + QStringLiteral("*=") + conjunto + todos;
    if (r.size() >= kLinhaCabecalho) {
        r.clear();
        QString linha;
        int numero = 0;
        const auto abre = [&] {
            linha = QLatin1Char('\t') + nome + QLatin1Char('*') + QString::number(numero) +
                    QStringLiteral("*=") + (numero == 0 ? QString(conjunto) : QString());
            ++numero;
        };
        abre();
        qsizetype vazia = linha.size();
        for (const QString& c : caracteres) {
            if (linha.size() > vazia && linha.size() + c.size() >= kLinhaCabecalho) {
                r += linha + QStringLiteral(";\r\n");
                abre();
                vazia = linha.size();
            }
            linha += c;
        }
        r += linha;
    }
    // RFC 2047 words within the quotes, short enough for the line that opens them.
    const QString abreAspas = QLatin1Char('\t') + nome + QStringLiteral("=\"");
    return r + QStringLiteral(";\r\n") + abreAspas +
           PalavrasCodificadas(BytesCabecalho(valor), true, kLinhaCabecalho - abreAspas.size() - 2) +
           QLatin1Char('"');
}

} // namespace zorv
