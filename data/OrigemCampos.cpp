/*
 * Finds, for each field of an executed query, the table and column it was read from, by asking the
 * driver's own result handle. The handle's type name picks SQLite or PostgreSQL; any other engine,
 * or no handle, gives one empty origin per field. A PostgreSQL result carries only a table oid and
 * a column number, so names come from pg_catalog in one query for all unknown tables and stay in a
 * static cache keyed by connection name and oid.
 */
#include "OrigemCampos.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QStringList>
#include <libpq-fe.h>
#include <sqlite3.h>

#include "GDataBase.h"
#include "GErro.h"

namespace zorv {

namespace {

// What the catalogue said about one table: its name and its columns by number.
struct TabelaPg {
    QString nome;
    QHash<int, QString> colunas;
};

// Per connection (each open of a database gets a connection name of its own), per oid.
QHash<QString, QHash<Oid, TabelaPg>>& CatalogoPg() {
    // Function-local static, built on first use and shared by every call and connection.
    static QHash<QString, QHash<Oid, TabelaPg>> cache;
    return cache;
}

QVector<OrigemCampo> OrigemSQLite(sqlite3_stmt* stmt, int campos) {
    QVector<OrigemCampo> r(campos);
    // Bound by both counts, so fields beyond the statement's own columns keep empty origins.
    for (int i = 0; i < campos && i < sqlite3_column_count(stmt); ++i) {
        const char* t = sqlite3_column_table_name(stmt, i);
        const char* c = sqlite3_column_origin_name(stmt, i);
        // SQLite gives no table or column for an expression, so such a field stays empty.
        if (t && c) {
            r[i].Tabela = QString::fromUtf8(t);
            r[i].Coluna = QString::fromUtf8(c);
        }
    }
    return r;
}

QVector<OrigemCampo> OrigemPostgreSQL(const PGresult* res, int campos, GDataBase& banco) {
    QVector<OrigemCampo> r(campos);
    const QString conexao = banco.Connection().connectionName();
    QHash<Oid, TabelaPg>& conhecidas = CatalogoPg()[conexao];
    QStringList faltam;
    // Distinct oids not cached yet, kept as text for the IN list.
    for (int i = 0; i < campos && i < PQnfields(res); ++i) {
        const Oid t = PQftable(res, i);
        if (t != InvalidOid && !conhecidas.contains(t) && !faltam.contains(QString::number(t)))
            faltam << QString::number(t);
    }
    if (!faltam.isEmpty()) {
        // The oids are the engine's own numbers, not outside input.
        QSqlQuery q = banco.Execute(
            QStringLiteral("SELECT c.oid, c.relname, a.attnum, a.attname FROM pg_catalog.pg_class c "
                           "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid "
                           "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.oid IN (") +
                faltam.join(QLatin1Char(',')) + QLatin1Char(')'),
            true);
        while (q.next()) {
            // One row per column; operator[] creates the table's entry on its first row.
            TabelaPg& t = conhecidas[Oid(q.value(0).toLongLong())];
            t.nome = q.value(1).toString();
            t.colunas.insert(q.value(2).toInt(), q.value(3).toString());
        }
        // A table gone meanwhile is remembered as unknown, so it is not looked up again.
        for (const QString& o : faltam)
            conhecidas[Oid(o.toLongLong())];
    }
    for (int i = 0; i < campos && i < PQnfields(res); ++i) {
        const Oid t = PQftable(res, i);
        const int c = PQftablecol(res, i);
        // libpq reports InvalidOid or column 0 for a field that is not a plain column reference.
        if (t == InvalidOid || c <= 0) continue;
        const TabelaPg& tabela = conhecidas[t];
        const QString coluna = tabela.colunas.value(c);
        // A table cached as unknown, or a column number it lacks, leaves the field empty.
        if (tabela.nome.isEmpty() || coluna.isEmpty()) continue;
        r[i].Tabela = tabela.nome;
        r[i].Coluna = coluna;
    }
    return r;
}

} // namespace

QVector<OrigemCampo> OrigemCampos(const QSqlQuery& consulta, GDataBase& banco) {
    const int campos = consulta.record().count();
    const QSqlResult* resultado = consulta.result();
    if (!resultado) return QVector<OrigemCampo>(campos);
    const QVariant h = resultado->handle();
    if (!h.isValid() || !h.data()) return QVector<OrigemCampo>(campos);
    const char* tipo = h.typeName();
    // The handle's type name tells which driver produced the result.
    if (qstrcmp(tipo, "sqlite3_stmt*") == 0) {
        sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
        if (stmt) return OrigemSQLite(stmt, campos);
    } else if (qstrcmp(tipo, "PGresult*") == 0 || qstrcmp(tipo, "pg_result*") == 0) {
        const PGresult* res = *static_cast<PGresult* const*>(h.constData());
        if (res) return OrigemPostgreSQL(res, campos, banco);
    }
    return QVector<OrigemCampo>(campos);
}

} // namespace zorv
