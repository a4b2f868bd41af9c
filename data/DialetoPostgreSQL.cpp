#include "DialetoPostgreSQL.h"

#include "GColumn.h"

namespace zorv {

namespace {

QString CodigoToChar(DialetoServidor::CampoData campo) {
    switch (campo) {
    case DialetoServidor::CampoData::Ano:
        return QStringLiteral("YYYY");
    case DialetoServidor::CampoData::Mes:
        return QStringLiteral("MM");
    case DialetoServidor::CampoData::Dia:
        return QStringLiteral("DD");
    case DialetoServidor::CampoData::Hora:
        return QStringLiteral("HH24");
    case DialetoServidor::CampoData::Minuto:
        return QStringLiteral("MI");
    case DialetoServidor::CampoData::Segundo:
        return QStringLiteral("SS");
    case DialetoServidor::CampoData::Texto:
        break;
    }
    return {};
}

QString CampoExtract(DialetoServidor::CampoData campo) {
    switch (campo) {
    case DialetoServidor::CampoData::Ano:
        return QStringLiteral("YEAR");
    case DialetoServidor::CampoData::Mes:
        return QStringLiteral("MONTH");
    case DialetoServidor::CampoData::Dia:
        return QStringLiteral("DAY");
    case DialetoServidor::CampoData::Hora:
        return QStringLiteral("HOUR");
    case DialetoServidor::CampoData::Minuto:
        return QStringLiteral("MINUTE");
    case DialetoServidor::CampoData::Segundo:
        return QStringLiteral("SECOND");
    case DialetoServidor::CampoData::Texto:
        break;
    }
    return {};
}

} // namespace

QString DialetoPostgreSQL::Hoje() const {
    return QStringLiteral("CAST(CURRENT_DATE AS TIMESTAMP(0))");
}

QString DialetoPostgreSQL::Agora() const {
    return QStringLiteral("LOCALTIMESTAMP(0)");
}

QString DialetoPostgreSQL::ParaData(const QString& expressao) const {
    return QStringLiteral("CAST(") + expressao + QStringLiteral(" AS TIMESTAMP(0))");
}

QString DialetoPostgreSQL::FormataData(const QString& expressao, const QList<ParteData>& partes) const {
    QString formato;
    for (const ParteData& p : partes)
        formato += p.campo == CampoData::Texto ? p.texto : CodigoToChar(p.campo);
    return QStringLiteral("to_char(") + expressao + QStringLiteral(", '") + formato + QStringLiteral("')");
}

QString DialetoPostgreSQL::CampoDaData(CampoData campo, const QString& expressao) const {
    return QStringLiteral("CAST(EXTRACT(") + CampoExtract(campo) + QStringLiteral(" FROM ") + expressao +
           QStringLiteral(") AS INTEGER)");
}

QString DialetoPostgreSQL::Direita(const QString& texto, const QString& n) const {
    return QStringLiteral("right(CAST(") + texto + QStringLiteral(" AS TEXT), ") + n + QLatin1Char(')');
}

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
    return QStringLiteral("CAST(") + expressao + QStringLiteral(" AS TEXT)");
}

QString DialetoPostgreSQL::OrdemDosNulos(bool decrescente) const {
    return decrescente ? QStringLiteral(" NULLS LAST") : QStringLiteral(" NULLS FIRST");
}

QString DialetoPostgreSQL::LiteralDeData(const QString& literal) const {
    // Typed, so that a union of SELECTs or an INSERT ... SELECT carries a timestamp, not a text.
    return QStringLiteral("TIMESTAMP ") + literal;
}

} // namespace zorv
