/*
 * Orders and compares stored values the way the recordset does in memory, and reads a sort list
 * into field names and directions. Text is compared in two stages: first case-folded with accents
 * stripped, then, only on a tie, case-folded with accents kept. ChaveTextoJet packs both stages
 * into one string so that sorting can compare plain keys. ComparaValores picks the first rule that
 * fits: Null, then dates, numbers, byte arrays, and text last.
 */
#include "RecordsetOrdem.h"

#include <QByteArray>

#include "GColumn.h"
#include "GErro.h"
#include "Numeros.h"
#include "VbDate.h"

namespace zorv {

namespace {

// NFD splits "á" into "a" plus a combining accent, and dropping the non-spacing marks leaves "a".
QString SemAcentoRecordsetOrdem(const QString& dobrado) {
    QString s = dobrado.normalized(QString::NormalizationForm_D);
    s.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return s;
}

// Logical values compare as the numbers -1 and 0.
bool Numerico(const QVariant& v) {
    return VariantNumerico(v) || v.typeId() == QMetaType::Bool;
}

// Uses only operator<, so it serves doubles and QByteArray alike; a NaN against anything gives 0.
template <class T> int Sinal(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// "Álvaro" against "Bruno": "alvaro" < "bruno", negative. "joão" against "joao": the plain forms
// tie, then "ã" (U+00E3) > "a" gives positive.
int ComparaTextoJet(const QString& a, const QString& b) {
    const QString fa = a.toCaseFolded();
    const QString fb = b.toCaseFolded();
    const int r =
        QString::compare(SemAcentoRecordsetOrdem(fa), SemAcentoRecordsetOrdem(fb), Qt::CaseSensitive);
    if (r != 0) return r;
    return QString::compare(fa, fb, Qt::CaseSensitive);
}

QString ChaveTextoJet(const QString& texto) {
    // The plain key, a separator below every character, then the folded text as tie-break.
    const QString f = texto.toCaseFolded();
    // QChar(0) is below every other code unit, so "ana" keys before "anab", as ComparaTextoJet
    // orders them.
    return SemAcentoRecordsetOrdem(f) + QChar(0) + f;
}

bool ValorNulo(const QVariant& v) {
    return !v.isValid() || EhNulo(v);
}

int ComparaValores(const QVariant& a, const QVariant& b, qint32 tipo) {
    const bool na = ValorNulo(a), nb = ValorNulo(b);
    // Two Nulls are equal; a single Null is the lower.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    // If either value fails to become a date, the comparison falls through to the number and text
    // rules.
    if (tipo == TIPO_DATA || EhData(a) || EhData(b)) {
        const auto da = DataDoVariant(a), db = DataDoVariant(b);
        if (da && db) return Sinal(da->Dias(), db->Dias());
    }
    if (Numerico(a) && Numerico(b)) return Sinal(a.toDouble(), b.toDouble());
    if (tipo == TIPO_NUMERICO || tipo == TIPO_LOGICO) {
        if (Numerico(a) || Numerico(b)) return Sinal(a.toDouble(), b.toDouble());
    }
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return Sinal(a.toByteArray(), b.toByteArray());
    return ComparaTextoJet(a.toString(), b.toString());
}

QList<ItemOrdem> InterpretaOrdem(const QString& ordem) {
    QList<ItemOrdem> itens;
    QStringList partes;
    QString atual;
    QChar fecho;
    // fecho holds the pending closer, so "[a,b], c" splits only at the second comma; brackets do
    // not nest.
    for (QChar c : ordem) {
        if (!fecho.isNull()) {
            if (c == fecho) fecho = QChar();
            atual += c;
        } else if (c == u'[') {
            fecho = u']';
            atual += c;
        } else if (c == u'"' || c == u'`') {
            fecho = c;
            atual += c;
        } else if (c == u',') {
            partes << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    partes << atual;
    // An empty or blank list gives no items instead of an error.
    if (partes.size() == 1 && partes.first().trimmed().isEmpty()) return itens;
    for (QString p : partes) {
        p = p.trimmed();
        ItemOrdem item;
        const QString maius = p.toUpper();
        // Checked on an uppercase copy, so " desc" counts; the leading space is needed.
        if (maius.endsWith(QLatin1String(" DESC"))) {
            item.Descendente = true;
            p.chop(5);
        } else if (maius.endsWith(QLatin1String(" ASC"))) {
            p.chop(4);
        }
        p = p.trimmed();
        // Strips one outer pair of brackets or double quotes; backticks stay.
        if (p.size() >= 2 &&
            ((p.startsWith(u'[') && p.endsWith(u']')) || (p.startsWith(u'"') && p.endsWith(u'"'))))
            p = p.mid(1, p.size() - 2);
        // "Nome,,Valor" or "[]" reaches here.
        if (p.isEmpty())
            throw GErro(3001, QStringLiteral("GRecordSet.Sort"),
                        QStringLiteral("A lista de ordenação tem um item sem nome: ") + ordem);
        item.Campo = p;
        itens << item;
    }
    return itens;
}

} // namespace zorv
