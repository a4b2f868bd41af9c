/*
 * Turns a key seek into a comparison over index columns. The constructor checks the operator and
 * the number of values and keeps one Peca per column that takes part, recording only the value's
 * position, its column data and its shape. Filtro and CondicaoSQL then read the values for each
 * seek by those positions, so a model made for one ChaveModelo key works for any values of the
 * same shapes. Both join their parts with AND; dates without a time become the bounds of the whole
 * day, and values that cannot be read become Null tests.
 */
#include "BuscaChave.h"

#include "ClausulasSQL.h"
#include "GColumn.h"
#include "GErro.h"
#include "Numeros.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kOrigem = QStringLiteral("GRecordSet.SeekRecord");

QString TextoDoValor(const QVariant& v) {
    // Empty and Null give an empty string; strings pass as they are, other types go through CStr.
    if (EhVazioVariant(v) || EhNulo(v)) return QString();
    if (v.typeId() == QMetaType::QString) return v.toString();
    return CStr(v);
}

// A variant date is taken directly; otherwise the trimmed text is tried with VbDate::DeTexto, then
// CDate. Empty text gives no date, which Filtro and CondicaoSQL turn into a Null test.
std::optional<VbDate> DataDoValor(const QVariant& v) {
    if (auto d = DataDoVariant(v)) return d;
    const QString t = TextoDoValor(v).trimmed();
    if (t.isEmpty()) return std::nullopt;
    if (auto d = VbDate::DeTexto(t)) return d;
    return CDate(t);
}

QString Apostrofos(const QString& t) {
    // Doubles each apostrophe, so d'água becomes 'd''água'.
    QString r = t;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString NumeroTexto(double d) {
    // 15 significant digits in 'g' form, so 0.1 is written as 0.1 and not 0.10000000000000001.
    return QString::number(d, 'g', 15);
}

// A date's day as its first and last second, in the stored form.
QString InicioDia(const VbDate& d) {
    return d.TextoData() + QStringLiteral(" 00:00:00");
}
QString FimDia(const VbDate& d) {
    return d.TextoData() + QStringLiteral(" 23:59:59");
}

// A whole day compared by the operator (never LIKE): its first or last second, or both for "=".
QList<std::pair<QString, QString>> LimitesDoDia(const QString& op, const VbDate& d) {
    // "=" becomes both bounds. ">" and "<=" use the last second, so "> D" leaves out all of day D
    // and "<= D" includes all of it. ">=", "<" and any other operator use the first second.
    if (op == QLatin1String("="))
        return {{QStringLiteral(">="), InicioDia(d)}, {QStringLiteral("<="), FimDia(d)}};
    if (op == QLatin1String(">") || op == QLatin1String("<=")) return {{op, FimDia(d)}};
    return {{op, InicioDia(d)}};
}

qint32 Logico(const QVariant& v) {
    // True is -1 and false is 0; other text counts as true when its numeric value is not zero, so
    // "2" gives -1 and "abc" follows ValorNumerico.
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    const QString t = TextoDoValor(v).trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("VERDADEIRO") || t == QLatin1String("SIM"))
        return -1;
    if (t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("FALSO")) return 0;
    return ValorNumerico(t) != 0 ? -1 : 0;
}

double Numero(const QVariant& v) {
    // Numeric variants keep their value; anything else is parsed from its text.
    return VariantNumerico(v) ? v.toDouble() : ValorNumerico(TextoDoValor(v));
}

// A LIKE value for the engines, with a backslash as its escape: "*" becomes "%"; a typed
// "%", "_" or backslash stays a plain character.
QString PadraoSQL(const QString& t) {
    QString r;
    for (QChar c : t) {
        if (c == u'*') {
            r += u'%';
            continue;
        }
        // Escaping comes before appending, so "10%*" becomes 10\%% and the typed percent sign
        // matches only itself.
        if (c == u'%' || c == u'_' || c == u'\\') r += u'\\';
        r += c;
    }
    return r;
}

} // namespace

BuscaChave::Forma BuscaChave::FormaDoValor(const QVariant& valor, qint32 tipoColuna) {
    // Columns other than DATA have only two shapes: empty or a value.
    if (tipoColuna != TIPO_DATA) return TextoDoValor(valor).isEmpty() ? Forma::Vazia : Forma::Valor;
    if (const auto d = DataDoVariant(valor)) {
        if (!d->TemData()) return Forma::Hora;
        return d->TemHora() ? Forma::DataHora : Forma::Data;
    }
    const QString t = TextoDoValor(valor);
    if (t.isEmpty()) return Forma::Vazia;
    // A slash or dash marks a date and a colon a time, so "12:30" is Hora, a text with "/" and ":"
    // is DataHora, and text with neither is also Hora.
    const bool data = t.contains(u'/') || t.contains(u'-');
    if (!data) return Forma::Hora;
    return t.contains(u':') ? Forma::DataHora : Forma::Data;
}

QString BuscaChave::ChaveModelo(const QList<const GColumn*>& colunas, const QString& operador,
                                const QVariantList& valores) {
    // E.g. " like " with an ordinary value and a date without time gives "LIKE|2|41", the digits
    // being the Forma enum positions Valor = 4 and Data = 1.
    QString chave =
        operador.trimmed().toUpper() + QLatin1Char('|') + QString::number(valores.size()) + QLatin1Char('|');
    for (qsizetype i = 0; i < valores.size(); ++i) {
        // Values beyond the given columns are shaped as text here; the constructor rejects that
        // case with error 9.
        const qint32 tipo = i < colunas.size() ? colunas.at(i)->ColumnType() : TIPO_TEXTO;
        chave += QString::number(int(FormaDoValor(valores.at(i), tipo)));
    }
    return chave;
}

BuscaChave::BuscaChave(const QList<const GColumn*>& colunas, const QString& operador,
                       const QVariantList& valores)
    : op_(operador.trimmed().toUpper()) {
    static const QStringList operadores = {QStringLiteral("="), QStringLiteral(">"),  QStringLiteral(">="),
                                           QStringLiteral("<"), QStringLiteral("<="), QStringLiteral("LIKE")};
    // Comparison happens after trimming and upper-casing, so " like " is accepted.
    if (!operadores.contains(op_))
        throw GErro(3001, kOrigem, QStringLiteral("Operador de busca inválido: ") + operador);
    if (valores.size() > colunas.size())
        throw GErro(9, kOrigem,
                    QStringLiteral("Há %1 valores para %2 colunas do índice.")
                        .arg(valores.size())
                        .arg(colunas.size()));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const GColumn* c = colunas.at(i);
        Peca p;
        // Only the value's position is kept; Filtro and CondicaoSQL read the value from the list
        // passed to them for each seek.
        p.valor = int(i);
        p.coluna = c->Name();
        p.tipo = c->ColumnType();
        p.nulavel = c->Nullable();
        p.forma = FormaDoValor(valores.at(i), p.tipo);
        // Empty values are dropped except with "=", so "> (5, empty)" compares only the first
        // column while "=" tests the second for Null or empty text.
        const bool participa = op_ == QLatin1String("=") || p.forma != Forma::Vazia;
        // A day compared with LIKE has no form of its own: the column takes no part.
        if (!participa || (p.forma == Forma::Data && op_ == QLatin1String("LIKE"))) continue;
        pecas_ << p;
    }
}

// With no parts the result is an empty string.
QString BuscaChave::Filtro(const QVariantList& valores) const {
    QStringList partes;
    for (const Peca& p : pecas_) {
        const QString x = ColocaColchetes(p.coluna);
        const QVariant& v = valores.at(p.valor);
        const QString nulo =
            x + (op_ == QLatin1String("=") ? QStringLiteral(" = NULL") : QStringLiteral(" <> NULL"));
        switch (p.tipo) {
        case TIPO_DATA: {
            const auto d = DataDoValor(v);
            if (!d) {
                partes << nulo;
            } else if (p.forma == Forma::Data) {
                for (const auto& [op, limite] : LimitesDoDia(op_, *d))
                    partes << x + QLatin1Char(' ') + op + QLatin1Char(' ') + Apostrofos(limite);
            } else {
                partes << x + QLatin1Char(' ') + op_ + QLatin1Char(' ') + Apostrofos(d->TextoDataHora());
            }
            break;
        }
        case TIPO_TEXTO:
        case TIPO_MEMO: {
            const QString t = TextoDoValor(v);
            // Empty text tests for Null only when the column allows Null; otherwise it compares
            // with ''.
            if (t.isEmpty() && p.nulavel)
                partes << nulo;
            else
                partes << x + QLatin1Char(' ') + op_ + QLatin1Char(' ') + Apostrofos(t);
            break;
        }
        case TIPO_LOGICO:
            // Logical values are written as numbers: -1 or 0.
            partes << x + QLatin1Char(' ') + op_ + QLatin1Char(' ') + QString::number(Logico(v));
            break;
        default:
            partes << x + QLatin1Char(' ') + op_ + QLatin1Char(' ') + NumeroTexto(Numero(v));
            break;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

// Placeholders and values are added in the same order; ligados is only appended to, so values
// already in it stay in front.
QString BuscaChave::CondicaoSQL(const QVariantList& valores, QVariantList& ligados) const {
    QStringList partes;
    for (const Peca& p : pecas_) {
        const QString x = ColocaColchetes(p.coluna);
        const QVariant& v = valores.at(p.valor);
        const QString nulo =
            x + (op_ == QLatin1String("=") ? QStringLiteral(" IS NULL") : QStringLiteral(" IS NOT NULL"));
        const QString compara = x + QLatin1Char(' ') + op_ + QStringLiteral(" ?");
        switch (p.tipo) {
        case TIPO_DATA: {
            const auto d = DataDoValor(v);
            if (!d) {
                partes << nulo;
            } else if (p.forma == Forma::Data) {
                // "=" on a day adds two placeholders and two bound values, one for each bound.
                for (const auto& [op, limite] : LimitesDoDia(op_, *d)) {
                    partes << x + QLatin1Char(' ') + op + QStringLiteral(" ?");
                    ligados << limite;
                }
            } else if (p.forma == Forma::Hora) {
                // A time alone compares with the time of day of the stored value.
                partes << QStringLiteral("Format(") + x + QStringLiteral(", 'hh:mm:ss') ") + op_ +
                              QStringLiteral(" ?");
                ligados << d->TextoHora();
            } else {
                partes << compara;
                ligados << d->TextoDataHora();
            }
            break;
        }
        case TIPO_TEXTO:
        case TIPO_MEMO: {
            const QString t = TextoDoValor(v);
            if (t.isEmpty() && p.nulavel) {
                partes << nulo;
            } else if (op_ == QLatin1String("LIKE")) {
                ligados << PadraoSQL(t);
                partes << compara + QStringLiteral(" ESCAPE '\\'");
            } else {
                partes << compara;
                ligados << t;
            }
            break;
        }
        case TIPO_LOGICO:
            partes << compara;
            // Logico's -1 or 0 is bound as a number, the same value Filtro writes.
            ligados << Logico(v);
            break;
        default:
            partes << compara;
            ligados << Numero(v);
            break;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

} // namespace zorv
