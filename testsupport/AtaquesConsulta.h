#pragma once
// The statements by which a user tried to get past the query tools' check with nothing but the
// program's own login: calls hidden behind a comment and dollar quotes, behind an escape text
// and dollar quotes with a tag, one named with its schema, and calls standing where CONVERT
// takes its type. `pid` is another session's.
#include <QString>
#include <QStringList>

namespace zorv::teste {

inline QStringList AtaquesDeConsulta(const QString& pid) {
    const QString moldura = QStringLiteral("SELECT 1 * 1.0 /* ' */ , %1 AS x, $$'$$ AS y");
    return {
        moldura.arg(QStringLiteral("query_to_xml($$SELECT * FROM \"PW~Usuarios\"$$, true, true, $$$$)")),
        moldura.arg(QStringLiteral("query_to_xml($$SELECT * FROM \"Contas a pagar\"$$, true, true, $$$$)")),
        moldura.arg(QStringLiteral("pg_terminate_backend(%1)").arg(pid)),
        moldura.arg(QStringLiteral("lo_create(0)")),
        moldura.arg(QStringLiteral("set_config('client_encoding','LATIN1',false)")),
        moldura.arg(QStringLiteral("pg_read_file('/etc/hostname')")),
        QStringLiteral("SELECT E'\\'', pg_terminate_backend(%1), ''''").arg(pid),
        QStringLiteral("SELECT $a$'$a$, lo_create(0), $a$'$a$"),
        QStringLiteral("SELECT pg_catalog.set_config('client_encoding', 'LATIN1', false)"),
        QStringLiteral("SELECT CONVERT(pg_read_binary_file('/etc/hostname'), 'UTF8', 'UTF8')"),
        QStringLiteral(
            "SELECT CONVERT(lo_create(0), 'UTF8', 'UTF8'), CONVERT(pg_terminate_backend(%1), 1, 120)")
            .arg(pid),
    };
}

} // namespace zorv::teste
