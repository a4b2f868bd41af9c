#include "DialetoSQLite.h"

#include "FuncoesSQLite.h"

namespace zorv {

namespace {

QString CodigoStrftime(DialetoServidor::CampoData campo) {
    return DialetoServidor::NomeDoCampo(campo, {"%Y", "%m", "%d", "%H", "%M", "%S"});
}

} // namespace

DialetoSQLite::DialetoSQLite(NomesDialeto nomes)
    : DialetoServidor(std::move(nomes),
                      {.Hoje = QStringLiteral("datetime('now', 'localtime', 'start of day')"),
                       .Agora = QStringLiteral("datetime('now', 'localtime')"),
                       .AntesDaData = QStringLiteral("datetime("),
                       .DepoisDaData = QStringLiteral(")"),
                       // A date literal is a text in the stored form, and Nulls sort first
                       // in ascending order: nothing to add.
                       .AntesDoLiteralDeData = {},
                       .NulosNaOrdem = {},
                       .NulosNaOrdemInversa = {},
                       // A NUMERIC column keeps any double: every write rounds to 4 places.
                       .ArredondaGravacao = QLatin1String(kFuncaoDinheiro)}) {}

QString DialetoSQLite::FormataData(const QString& expressao, const QList<ParteData>& partes) const {
    QString formato;
    for (const ParteData& p : partes)
        formato += p.campo == CampoData::Texto
                       ? QString(p.texto).replace(QStringLiteral("%"), QStringLiteral("%%"))
                       : CodigoStrftime(p.campo);
    return QStringLiteral("strftime('") + formato + QStringLiteral("', ") + expressao + QLatin1Char(')');
}

QString DialetoSQLite::CampoDaData(CampoData campo, const QString& expressao) const {
    return QStringLiteral("CAST(strftime('") + CodigoStrftime(campo) + QStringLiteral("', ") + expressao +
           QStringLiteral(") AS INTEGER)");
}

QString DialetoSQLite::Direita(const QString& texto, const QString& n) const {
    // substr() with a start of 0 or below the text's length gives the whole text.
    return QStringLiteral("CASE WHEN (") + n + QStringLiteral(") > 0 THEN substr(") + texto +
           QStringLiteral(", -(") + n + QStringLiteral(")) ELSE '' END");
}

QString DialetoSQLite::Agregado(const QString& nome, const QString& expressao) const {
    const QString x = QLatin1Char('(') + expressao + QStringLiteral(") * 1.0");
    const QString desvios = QStringLiteral("(SUM(") + x + QStringLiteral(" * ") + x +
                            QStringLiteral(") - SUM(") + x + QStringLiteral(") * SUM(") + x +
                            QStringLiteral(") / COUNT(") + expressao + QStringLiteral("))");
    const bool amostra = nome == QStringLiteral("STDEV") || nome == QStringLiteral("VAR");
    const QString divisor = amostra ? QStringLiteral("(COUNT(") + expressao + QStringLiteral(") - 1)")
                                    : QStringLiteral("COUNT(") + expressao + QLatin1Char(')');
    // Rounding can leave a tiny negative sum of squares where every value is equal.
    const QString variancia =
        QStringLiteral("max(0.0, ") + desvios + QStringLiteral(" / ") + divisor + QLatin1Char(')');
    if (nome.startsWith(QStringLiteral("STDEV")))
        return QStringLiteral("sqrt(") + variancia + QLatin1Char(')');
    return variancia;
}

QString DialetoSQLite::ComoTexto(const QString& expressao, qint32) const {
    return expressao;
}

} // namespace zorv
