/*
 * Builds one schema column from a DadosColuna record and keeps its definition and a value buffer.
 * The type arrives as a code or a name, and the constructor fills both the code and its name from
 * whichever was given. SetValue marks a change by comparing text forms. Static helpers map ADO
 * type numbers and type names to column type codes, and Dados returns the attributes in a form
 * that makes an equal column.
 */
#include "GColumn.h"

#include <QRegularExpression>
#include <cmath>

#include "GErro.h"
#include "Numeros.h"

namespace zorv {

namespace {

// A type given as a number, or as a text that reads as one, is a code; anything else a name.
bool TipoNumerico(const QVariant& tipo, double& valor) {
    if (VariantNumerico(tipo)) {
        valor = tipo.toDouble();
        return true;
    }
    // Optional sign, then digits with an optional "." or "," fraction, or a bare fraction: " 3,5 "
    // reads as 3.5, while "2e3" is taken as a name.
    static const QRegularExpression numero(QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    const QString texto = tipo.toString();
    if (!numero.match(texto).hasMatch()) return false;
    valor = Val(QString(texto).replace(QLatin1Char(','), QLatin1Char('.')));
    return true;
}

QString TextoDoValorGColumn(const QVariant& v) {
    // Empty and Null both give the empty text, so replacing Null with an empty value marks no
    // change.
    if (EhVazioVariant(v) || EhNulo(v)) return QString();
    return CStr(v);
}

} // namespace

GColumn::GColumn(GObjeto* parent, const DadosColuna& d, qint32 posicao)
    : name_(d.Name), nameFilter_(d.NameFilter), index_(posicao), title_(d.Title.isEmpty() ? d.Name : d.Title),
      mask_(d.Mask), size_(d.Size), qDecimal_(d.QDecimal), hidden_(d.Hidden), nullable_(d.Nullable),
      system_(d.System), seqInterno_(d.SeqInterno), sequencia_(d.Sequencia), descending_(d.Descending),
      parent_(parent), default_(d.Default), updatable_(d.UpdatableColumn) {
    double codigo = 0;
    if (TipoNumerico(d.Tipo, codigo)) {
        const double r = std::nearbyint(codigo);
        // The negated test also rejects NaN, since every comparison with it is false.
        if (!(r >= -2147483648.0 && r <= 2147483647.0))
            throw GErro(6, QStringLiteral("GColumn"), QStringLiteral("Overflow"));
        columnType_ = qint32(r);
        // A code outside 0 to 5 is kept as is, with an empty type name.
        columnTypeName_ = NomeTipo(columnType_);
    } else {
        columnTypeName_ = d.Tipo.toString();
        // An unknown name keeps its text but gets the TEXTO code.
        columnType_ = CodigoTipo(columnTypeName_);
    }
}

void GColumn::SetValue(const QVariant& v) {
    // The flag is only ever set here; clearing it takes SetHasChange.
    if (TextoDoValorGColumn(v) != TextoDoValorGColumn(value_)) hasChange_ = true;
    value_ = v;
}

void GColumn::SetIndex(const QString& v) {
    const double r = std::nearbyint(Val(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw GErro(6, QStringLiteral("GColumn"), QStringLiteral("Overflow"));
    index_ = qint32(r);
}

bool GColumn::Hidden() const {
    return hidden_ || name_.contains(QLatin1Char('~'));
}

qint32 GColumn::GetTypeDb(const QString& t) {
    if (t == QLatin1String("129") || t == QLatin1String("200") || t == QLatin1String("130") ||
        t == QLatin1String("202"))
        return TIPO_TEXTO;
    if (t == QLatin1String("201") || t == QLatin1String("203")) return TIPO_MEMO;
    if (t == QLatin1String("7") || t == QLatin1String("135")) return TIPO_DATA;
    if (t == QLatin1String("11")) return TIPO_LOGICO;
    if (t == QLatin1String("205")) return TIPO_IMAGEM;
    // Any text not listed, the empty one included, falls to NUMERICO.
    return TIPO_NUMERICO;
}

QString GColumn::NomeTipo(qint32 codigo) {
    static const char* const nomes[] = {"TEXTO", "NUMERICO", "DATA", "MEMO", "LOGICO", "IMAGEM"};
    if (codigo < 0 || codigo > 5) return QString();
    return QLatin1String(nomes[codigo]);
}

qint32 GColumn::CodigoTipo(const QString& nome) {
    const QString n = nome.toUpper();
    for (qint32 c = 0; c <= 5; ++c)
        if (n == NomeTipo(c)) return c;
    return TIPO_TEXTO;
}

DadosColuna GColumn::Dados() const {
    DadosColuna d;
    d.Name = name_;
    d.Title = title_;
    // The code is stored rather than the name as written, so a copy made from this gets its type
    // name from NomeTipo.
    d.Tipo = columnType_;
    d.Mask = mask_;
    d.Size = size_;
    d.QDecimal = qDecimal_;
    // Goes through Hidden(), so a name holding "~" copies as hidden.
    d.Hidden = Hidden();
    d.Nullable = nullable_;
    d.System = system_;
    d.SeqInterno = seqInterno_;
    d.Sequencia = sequencia_;
    d.Descending = descending_;
    d.Default = default_;
    d.UpdatableColumn = updatable_;
    d.NameFilter = nameFilter_;
    return d;
}

} // namespace zorv
