/*
 * Reads stored values into the program's form, turns values into text, and converts a value into
 * what a new field of another type receives. ValorLido maps the old type number onto a column type
 * and lets MotorSQLite read the stored value. TextoDoValor gives the text that a conversion
 * between types starts from. ConverteValor settles Null first, then converts by the new type, and
 * last cuts a TEXTO value to the field's size, keeping the length it had before the cut.
 */
#include "ConversaoValor.h"

#include <cmath>

#include "Dinheiro.h"
#include "MotorSQLite.h"
#include "Numeros.h"
#include "TipoColuna.h"
#include "VbDate.h"
#include "modRadeva.h"

namespace zorv {

namespace {

// A type with no column counterpart gives -1, which ValorLido takes as a sign to pass the value on
// unread.
int TipoColunaDe(int tipo) {
    switch (tipo) {
    case CAMPO_TEXTO:
        return TIPO_TEXTO;
    case CAMPO_MEMO:
        return TIPO_MEMO;
    case CAMPO_DATA:
        return TIPO_DATA;
    case CAMPO_LOGICO:
        return TIPO_LOGICO;
    case CAMPO_BINARIO:
        return TIPO_IMAGEM;
    default:
        return CampoNumerico(tipo) ? TIPO_NUMERICO : -1;
    }
}

// A COD~LAN field, matched up to case, takes Null where other text fields take an empty string.
bool EhCodLan(const CampoFisico& campo) {
    return campo.Nome.toUpper() == QLatin1String("COD~LAN");
}

// A number as the new numeric field keeps it.
QVariant NumeroDoTipo(double x, int tipo) {
    // NaN or an infinity becomes Null rather than a number the field cannot hold.
    if (!std::isfinite(x)) return QVariant();
    switch (tipo) {
    case CAMPO_LOGICO:
        // Any nonzero number is True, stored as -1: 0.5 gives -1.
        return x != 0 ? -1 : 0;
    case CAMPO_MOEDA:
        return ArredondaDinheiro(x);
    case CAMPO_BYTE:
    case CAMPO_INTEIRO:
    case CAMPO_LONGO:
        // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. The result is kept
        // as a double.
        return double(std::llround(x));
    default:
        return x;
    }
}

} // namespace

QVariant ValorLido(const QVariant& bruto, int tipo) {
    const int t = TipoColunaDe(tipo);
    // A type with no column keeps its raw value; only a Null is turned into an invalid QVariant.
    if (t < 0) return bruto.isNull() ? QVariant() : bruto;
    return MotorSQLite().ValorDoBanco(bruto, t);
}

QString TextoDoValor(const QVariant& valor, int tipo) {
    if (!valor.isValid() || valor.isNull()) return QString();
    // Going through a bool makes -1 and 1 give the same text for True.
    if (tipo == CAMPO_LOGICO) return CStr(QVariant(valor.toInt() != 0));
    if (tipo == CAMPO_BINARIO) return QString::fromLatin1(valor.toByteArray());
    return CStr(valor);
}

ValorConvertido ConverteValor(const QVariant& valor, int tipoOrigem, const CampoFisico& novo) {
    ValorConvertido r;
    const bool nulo = !valor.isValid() || valor.isNull();
    // Null by the new type: texts become "" (COD~LAN stays Null), dates and binaries stay Null,
    // and every other type becomes 0.
    if (nulo) {
        switch (novo.Tipo) {
        case CAMPO_TEXTO:
        case CAMPO_MEMO:
            r.Valor = EhCodLan(novo) ? QVariant() : QVariant(QStringLiteral(""));
            break;
        case CAMPO_DATA:
        case CAMPO_BINARIO:
            break;
        default:
            r.Valor = 0;
            break;
        }
        return r;
    }
    const bool constante = tipoOrigem == CAMPO_DESCONHECIDO;
    QVariant v = valor;
    // A field copied into a field of its own type skips the conversion; only money is still
    // rounded.
    if (constante || tipoOrigem != novo.Tipo) {
        const QString texto = constante ? valor.toString() : TextoDoValor(valor, tipoOrigem);
        switch (novo.Tipo) {
        case CAMPO_TEXTO:
        case CAMPO_MEMO:
            v = texto;
            break;
        case CAMPO_DATA:
            v = CtoD(texto);
            break;
        case CAMPO_BINARIO:
            // A constant becomes its UTF-8 bytes; a value from a field of another type is kept as
            // it is.
            v = constante ? QVariant(valor.toString().toUtf8()) : valor;
            break;
        default:
            if (CampoNumerico(novo.Tipo)) {
                double x;
                // A numeric source is used directly and a date by its day count; anything else is
                // parsed from its text.
                if (!constante && CampoNumerico(tipoOrigem))
                    x = valor.toDouble();
                else if (!constante && tipoOrigem == CAMPO_DATA && valor.canConvert<VbDate>())
                    x = valor.value<VbDate>().Dias();
                else
                    x = ValorNumerico(texto);
                v = NumeroDoTipo(x, novo.Tipo);
            }
            break;
        }
    } else if (novo.Tipo == CAMPO_MOEDA) {
        v = ArredondaDinheiro(valor.toDouble());
    }
    // Only TEXTO is cut, and MEMO keeps any length. Example: 12 characters into Tamanho 10 keep
    // the first 10, and TamanhoOriginal is 12.
    if (novo.Tipo == CAMPO_TEXTO && v.isValid()) {
        const QString texto = v.toString();
        if (texto.isEmpty() && EhCodLan(novo)) {
            v = QVariant();
        } else if (novo.Tamanho > 0 && texto.size() > novo.Tamanho) {
            r.TamanhoOriginal = int(texto.size());
            v = texto.left(novo.Tamanho);
        } else {
            v = texto;
        }
    }
    r.Valor = v;
    return r;
}

} // namespace zorv
