/*
 * Turns child-grid cell values into codes, fixed-point amounts, thousandths and dates, and adds
 * table columns to a grid with shared titles, masks and widths.
 */
#include "CelulasGrade.h"

#include "GColumns.h"
#include "GListV.h"
#include "VbDate.h"

namespace zorv {

QString CodigoCelula(const QVariant& v) {
    const QString t = v.toString();
    // Only the text before the first character of code 1 is the code, trimmed; text holding no
    // such character is taken whole.
    const qsizetype fim = t.indexOf(QChar(1));
    return (fim < 0 ? t : t.left(fim)).trimmed();
}

Dinheiro NumeroCelula(const QVariant& v) {
    bool ok = false;
    const double d = v.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // Numeric variants convert directly, without a trip through text; text accepts a comma as the
    // separator, so "3,5" gives 3.5, and text that does not parse gives a zero Dinheiro.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return Dinheiro::DeDouble(v.toDouble());
    return ok ? Dinheiro::DeDouble(d) : Dinheiro();
}

qint64 QuantidadeCelula(const QVariant& v) {
    // Ten-thousandths divided by 10 truncate toward zero: 2.3456 is 23456, which gives 2345
    // thousandths.
    return NumeroCelula(v).DezMilesimos() / 10;
}

QDate DataCelula(const QVariant& v) {
    if (const auto d = DataDoVariant(v)) return d->Data();
    if (const auto d = CDate(v.toString())) return d->Data();
    return {};
}

void AdicionaColuna(GListV& grade, GColumn* coluna, const OpcoesColuna& o) {
    grade.AddColumn(coluna, nullptr, o);
    // The caption goes on the column just added, which is found by the column count taken after
    // adding it.
    if (!o.vgTitulo.isEmpty()) grade.SetColumnCaption(grade.Columns().Count(), o.vgTitulo);
}

void AdicionaColunaQuantidade(GListV& grade, GColumn* coluna) {
    AdicionaColuna(grade, coluna,
                   {.vgTitulo = QStringLiteral("Quantidade"),
                    .vgTipo = 1,
                    .vgMask = QStringLiteral("9.999,999"),
                    .vgColumnWidth = 900});
}

void AdicionaColunaSeq(GListV& grade, GColumn* coluna) {
    AdicionaColuna(grade, coluna,
                   {.vgTitulo = QStringLiteral("Seq"),
                    .vgTipo = 1,
                    .vgMask = QStringLiteral("999"),
                    .vgColumnLocked = true,
                    .vgColumnWidth = 420});
}

} // namespace zorv
