/*
 * Reads a lookup's rows through a Qt SQL connection found by name on each call. The lookup's
 * values are bound to the statement's placeholders. Column names and the driver's raw values come
 * back with no schema typing. A failed prepare or exec becomes a GErro.
 */
#include "FonteListaValoresSql.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include "ClausulasSQL.h"
#include "GErro.h"

namespace zorv {

namespace {

bool EhSelect(const QString& sql) {
    QString t = sql;
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.trimmed().startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive);
}

} // namespace

QString FonteListaValoresSql::TextoSQL(const ConsultaLista& c) {
    const QString colunas = c.SelectColumns.trimmed();
    const QString where = c.Where.trimmed();
    if (!EhSelect(c.Source)) {
        QString sql = QStringLiteral("SELECT ") + (colunas.isEmpty() ? QStringLiteral("*") : colunas) +
                      QStringLiteral(" FROM ") + ColocaColchetes(c.Source.trimmed(), true);
        if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
        if (!c.OrderBy.trimmed().isEmpty()) sql += QStringLiteral(" ORDER BY ") + c.OrderBy.trimmed();
        return sql;
    }
    QString sql = c.Source;
    if (!colunas.isEmpty() && colunas != QLatin1String("*")) sql = TrocaClausulaSQL(sql, SQL_SELECT, colunas);
    if (!where.isEmpty()) sql = TrocaClausulaSQL(sql, SQL_WHERE, where);
    if (!c.OrderBy.trimmed().isEmpty()) sql = TrocaClausulaSQL(sql, SQL_ORDER_BY, c.OrderBy.trimmed());
    return sql.trimmed();
}

void FonteListaValoresSql::Le(const ConsultaLista& consulta, QStringList& colunas,
                              QList<QVariantList>& linhas) {
    // Cleared first, so a thrown error leaves both lists empty.
    colunas.clear();
    linhas.clear();
    QSqlQuery q(QSqlDatabase::database(conexao_));
    // Rows are read once and in order, so a forward-only query is enough.
    q.setForwardOnly(true);
    // The && stops at a failed prepare, so values are bound, in the order of Valores, only to a
    // prepared statement, and exec runs only then.
    const bool ok = q.prepare(TextoSQL(consulta)) && [&] {
        for (const QVariant& v : consulta.Valores)
            q.addBindValue(v);
        return q.exec();
    }();
    if (!ok) {
        const QSqlError e = q.lastError();
        bool ok = false;
        // A numeric native error code becomes the GErro number, as 1146 gives 1146; an empty or
        // non-numeric code gives -1.
        const long numero = e.nativeErrorCode().toLong(&ok);
        throw GErro(ok ? numero : -1, QStringLiteral("FonteListaValoresSql"), e.text());
    }
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        colunas << r.fieldName(i);
    while (q.next()) {
        QVariantList linha;
        linha.reserve(r.count());
        for (int i = 0; i < r.count(); ++i)
            linha << q.value(i);
        linhas << linha;
    }
}

} // namespace zorv
