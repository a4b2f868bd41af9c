/*
 * Supplies the PostgreSQL spelling of the pieces the server dialect leaves to each database kind.
 * The constructor gives the base its fixed fragments: today, now, the casts around dates, typed
 * date literals and the null ordering, with no rounding of writes. The overrides each wrap an
 * expression for one task: a date pattern for to_char, one field of a date, the right end of a
 * text, a variance or deviation aggregate, or a value as text. Each builds its result by string
 * concatenation and keeps no state.
 */
#include "DialetoPostgreSQL.h"

#include "GColumn.h"

namespace zorv {

namespace {

// The pattern codes are listed in year, month, day, hour, minute, second order for NomeDoCampo to
// pick from.
QString CodigoToChar(DialetoServidor::CampoData campo) {
    return DialetoServidor::NomeDoCampo(campo, {"YYYY", "MM", "DD", "HH24", "MI", "SS"});
}

QString CampoExtract(DialetoServidor::CampoData campo) {
    return DialetoServidor::NomeDoCampo(campo, {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"});
}

} // namespace

DialetoPostgreSQL::DialetoPostgreSQL(NomesDialeto nomes)
    : DialetoServidor(std::move(nomes), {.Hoje = QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP(0))"),
                                         .Agora = QStringLiteral("LOCALTIMESTAMP(0)"),
                                         .AntesDaData = QStringLiteral("CAST("),
                                         .DepoisDaData = QStringLiteral(" AS TIMESTAMP(0))"),
                                         // Typed, so that a union of SELECTs or an INSERT ... SELECT carries
                                         // a timestamp, not a text.
                                         .AntesDoLiteralDeData = QStringLiteral("TIMESTAMP "),
                                         .NulosNaOrdem = QStringLiteral(" NULLS FIRST"),
                                         .NulosNaOrdemInversa = QStringLiteral(" NULLS LAST"),
                                         // NUMERIC(19,4) rounds every write itself.
                                         .ArredondaGravacao = {}}) {}

// Text parts are copied into the pattern as they are, and each date part becomes its to_char code.
// For example, the parts day, "/", month turn x into to_char(x, 'DD/MM').
QString DialetoPostgreSQL::FormataData(const QString& expressao, const QList<ParteData>& partes) const {
    QString formato;
    for (const ParteData& p : partes)
        formato += p.campo == CampoData::Texto ? p.texto : CodigoToChar(p.campo);
    return QStringLiteral("to_char(") + expressao + QStringLiteral(", '") + formato + QStringLiteral("')");
}

// The CAST gives an integer whatever numeric type EXTRACT itself returns.
QString DialetoPostgreSQL::CampoDaData(CampoData campo, const QString& expressao) const {
    return QStringLiteral("CAST(EXTRACT(") + CampoExtract(campo) + QStringLiteral(" FROM ") + expressao +
           QStringLiteral(") AS INTEGER)");
}

// right() is given text through the CAST, so a number or a date can be cut as well.
QString DialetoPostgreSQL::Direita(const QString& texto, const QString& n) const {
    return QStringLiteral("right(CAST(") + texto + QStringLiteral(" AS TEXT), ") + n + QLatin1Char(')');
}

// The comparison is case-sensitive, and any other name, VAR included, falls to var_samp. For
// example, "STDEVP" with x gives stddev_pop(x).
QString DialetoPostgreSQL::Agregado(const QString& nome, const QString& expressao) const {
    QString funcao = QStringLiteral("var_samp");
    if (nome == QStringLiteral("STDEV"))
        funcao = QStringLiteral("stddev_samp");
    else if (nome == QStringLiteral("STDEVP"))
        funcao = QStringLiteral("stddev_pop");
    else if (nome == QStringLiteral("VARP"))
        funcao = QStringLiteral("var_pop");
    return funcao + QLatin1Char('(') + expressao + QLatin1Char(')');
}

QString DialetoPostgreSQL::ComoTexto(const QString& expressao, qint32 tipoColuna) const {
    // The texts SQLite gives for the same values: no trailing zeros, the stored date form.
    if (tipoColuna == TIPO_NUMERICO)
        return QStringLiteral("CAST(trim_scale(") + expressao + QStringLiteral(") AS TEXT)");
    if (tipoColuna == TIPO_DATA)
        return QStringLiteral("to_char(") + expressao + QStringLiteral(", 'YYYY-MM-DD HH24:MI:SS')");
    // Any other column type, or -1, is a plain cast to text.
    return QStringLiteral("CAST(") + expressao + QStringLiteral(" AS TEXT)");
}

} // namespace zorv
