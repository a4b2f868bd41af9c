/*
 * Builds SQL literal text from values and from what users type. Typed numbers are checked by
 * SoNumero against the decimal separator of the settings, and anything that fails raises error 13
 * through TipoIncompativel. Numbers, dates and logicals are each normalised to one fixed textual
 * form, and texts are wrapped by LiteralTexto. LiteralSQL picks the right builder from the column
 * type.
 */
#include "LiteralSQL.h"

#include "Contexto.h"
#include "GColumn.h"
#include "GErro.h"
#include "Numeros.h"
#include "Textos.h"

#include <QRegularExpression>
#include <cmath>

namespace zorv {

namespace {

[[noreturn]] void TipoIncompativel(const QString& oque, const QString& valor) {
    throw GErro(13, QStringLiteral("LiteralSQL"),
                QStringLiteral("Tipo incompatível: ") + oque + QStringLiteral(" '") + valor +
                    QLatin1Char('\''));
}

// Only digits, the separators of the settings, one leading sign and, for a pattern, "*".
bool SoNumero(const QString& texto, bool curinga) {
    // The decimal separator is the first character of the setting, or "," when the setting is
    // empty; the thousands separator is whichever of "." and "," is left, so a "." setting gives
    // "," for thousands.
    const QString decimal = ctx().g_sep_decimal.isEmpty() ? QStringLiteral(",") : ctx().g_sep_decimal.left(1);
    const QString milhar = decimal == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    const QString digitos = QStringLiteral("[0-9") + QRegularExpression::escape(decimal) +
                            QRegularExpression::escape(milhar) + (curinga ? QStringLiteral("*") : QString()) +
                            QLatin1Char(']');
    // With decimal "," this gives ^[+-]?[0-9,\.]+$. The second test requires a digit, so "," or
    // ".," alone is refused. A pattern may be "*" alone.
    const QRegularExpression re(QStringLiteral("^[+-]?") + digitos + QStringLiteral("+$"));
    return re.match(texto).hasMatch() &&
           (curinga || texto.contains(QRegularExpression(QStringLiteral("[0-9]"))));
}

} // namespace

QString LiteralTexto(const QString& texto) {
    return QLatin1Char('\'') + QString(texto).replace(QStringLiteral("'"), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString LiteralNumero(double valor) {
    if (!std::isfinite(valor)) throw GErro(6, QStringLiteral("LiteralSQL"), QStringLiteral("Overflow"));
    // 'g' with 15 digits switches to exponent form for large or tiny values. Those are redone in
    // fixed form with 14 minus the exponent decimals, so 15 significant digits remain. For 1.5e-7
    // the exponent is -7, giving 21 decimals, and the trailing zeros are then chopped to
    // "0.00000015"; for 1e20 the decimal count is 0.
    QString s = QString::number(valor, 'g', 15);
    if (s.contains(u'e')) {
        const int expoente = int(std::floor(std::log10(std::fabs(valor))));
        s = QString::number(valor, 'f', std::max(0, 14 - expoente));
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.')) s.chop(1);
        }
    }
    // Negative zero prints as "-0", and is written as plain "0".
    return s == QStringLiteral("-0") ? QStringLiteral("0") : s;
}

QString LiteralNumero(const QString& texto) {
    const QString t = texto.trimmed();
    if (!SoNumero(t, false)) TipoIncompativel(QStringLiteral("número"), texto);
    return LiteralNumero(ValorNumerico(t));
}

QString PadraoNumerico(const QString& texto) {
    QString t = texto.trimmed();
    if (!SoNumero(t, true)) TipoIncompativel(QStringLiteral("número"), texto);
    const QChar decimal = ctx().g_sep_decimal.isEmpty() ? u',' : ctx().g_sep_decimal.at(0);
    // Thousands separators go and the decimal becomes "."; with a "." setting, "1,234.5*" becomes
    // '1234.5*'.
    t.remove(decimal == u',' ? u'.' : u',');
    t.replace(decimal, u'.');
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString LiteralData(const VbDate& data) {
    // An invalid date is reported by its day count, since it has no text form.
    if (!data.Valida()) TipoIncompativel(QStringLiteral("data"), QString::number(data.Dias()));
    return QLatin1Char('\'') + data.TextoDataHora() + QLatin1Char('\'');
}

QString LiteralData(const QString& texto) {
    const auto data = CDate(texto.trimmed());
    if (!data) TipoIncompativel(QStringLiteral("data"), texto);
    return LiteralData(*data);
}

QString LiteralDataFormatada(const VbDate& data, const QString& padrao) {
    if (!data.Valida()) TipoIncompativel(QStringLiteral("data"), QString::number(data.Dias()));
    // The formatted text passes through LiteralTexto, so any apostrophe produced by the pattern is
    // doubled.
    return LiteralTexto(Formata(QVariant::fromValue(data), padrao));
}

QString LiteralLogico(bool valor) {
    return valor ? QStringLiteral("-1") : QStringLiteral("0");
}

QString LiteralSQL(const QVariant& valor, qint32 tipoColuna) {
    // Null and Empty are checked before the column type, so even an IMAGEM column gives NULL for
    // them.
    if (EhVazioVariant(valor) || EhNulo(valor)) return QStringLiteral("NULL");
    switch (tipoColuna) {
    case TIPO_TEXTO:
    case TIPO_MEMO:
        return LiteralTexto(CStr(valor));
    case TIPO_NUMERICO: {
        if (valor.typeId() == QMetaType::QString) return LiteralNumero(valor.toString());
        bool ok = false;
        const double x = valor.toDouble(&ok);
        if (!ok) TipoIncompativel(QStringLiteral("número"), valor.toString());
        return LiteralNumero(x);
    }
    case TIPO_DATA: {
        if (const auto data = DataDoVariant(valor)) return LiteralData(*data);
        return LiteralData(valor.toString());
    }
    case TIPO_LOGICO: {
        if (valor.typeId() == QMetaType::QString) {
            const QString t = Maiusculas(valor.toString().trimmed());
            // The words are compared after Maiusculas and trimming, and empty text counts as
            // false. Any other text must be a number, true when it is not zero: "2" gives -1.
            if (t == QStringLiteral("VERDADEIRO") || t == QStringLiteral("TRUE")) return LiteralLogico(true);
            if (t.isEmpty() || t == QStringLiteral("FALSO") || t == QStringLiteral("FALSE"))
                return LiteralLogico(false);
            if (!SoNumero(t, false)) TipoIncompativel(QStringLiteral("lógico"), valor.toString());
            return LiteralLogico(ValorNumerico(t) != 0);
        }
        bool ok = false;
        const double x = valor.toDouble(&ok);
        if (!ok) TipoIncompativel(QStringLiteral("lógico"), valor.toString());
        return LiteralLogico(x != 0);
    }
    default:
        // TipoIncompativel never returns, so no value is needed after the switch.
        TipoIncompativel(QStringLiteral("coluna sem literal"), valor.toString());
    }
}

} // namespace zorv
