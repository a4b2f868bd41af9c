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

namespace {

constexpr qsizetype kPedacoQ = 54;
constexpr qsizetype kPedacoB = 42;
const QLatin1String kQuebraCabecalho("\r\n\t");

bool ApareceNoQ(unsigned char b, bool frase) {
    // In a phrase only these may stand for themselves (RFC 2047, 5(3)).
    if (frase)
        return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '!' ||
               b == '*' || b == '+' || b == '-' || b == '/';
    return (b >= 33 && b <= 60) || b == 62 || (b >= 64 && b <= 94) || (b >= 96 && b <= 126);
}

QString FormaQ(const QByteArray& bytes, bool frase) {
    const QString abre = QStringLiteral("=?") + ConjuntoCaracteres(bytes) + QStringLiteral("?Q?");
    QString r;
    QString pedaco;
    const auto fecha = [&] {
        r += abre + pedaco + QStringLiteral("?=");
        pedaco.clear();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == ' ')
            pedaco += QLatin1Char('_');
        else if (ApareceNoQ(b, frase))
            pedaco += QLatin1Char(char(b));
        else
            pedaco += QStringLiteral("=%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
        if (pedaco.size() >= kPedacoQ) {
            fecha();
            if (i + 1 < bytes.size()) r += kQuebraCabecalho;
        }
    }
    if (!pedaco.isEmpty()) fecha();
    return r;
}

QString FormaB(const QByteArray& bytes) {
    const QString abre = QStringLiteral("=?") + ConjuntoCaracteres(bytes) + QStringLiteral("?B?");
    QString r;
    for (qsizetype i = 0; i < bytes.size(); i += kPedacoB) {
        if (i > 0) r += kQuebraCabecalho;
        r += abre + QString::fromLatin1(bytes.mid(i, kPedacoB).toBase64()) + QStringLiteral("?=");
    }
    return r;
}

} // namespace

QString CodificaCabecalho(const QString& texto, bool frase) {
    const QByteArray bytes = ParaWin1252(texto);
    bool oitoBits = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 126) oitoBits = true;
    if (!oitoBits) {
        if (!frase) return texto;
        QString escapado = texto;
        escapado.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QLatin1Char('"') + escapado + QLatin1Char('"');
    }
    const QString q = FormaQ(bytes, frase);
    const QString b = FormaB(bytes);
    return q.size() < b.size() ? q : b;
}

} // namespace zorv
