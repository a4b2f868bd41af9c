/*
 * Reads a database's tables and columns from the SQLite or PostgreSQL catalogue and maps each
 * column's declared type onto the old engine's type numbers and sizes. Both readers list the table
 * names first, then query each table's columns in order and pass each declared type through
 * TipoDoDeclarado. That function tries its table of patterns from top to bottom. Field lookup and
 * the structure comparison match names up to case.
 */
#include "EstruturaArquivo.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include "ErrosBanco.h"
#include "MotorBanco.h"

namespace zorv {

namespace {

const QString kOrigem = QStringLiteral("LeEstrutura");

// Declared types (upper case, blanks removed) onto the old engine's numbers and sizes.
struct TipoConhecido {
    const char* padrao;
    int tipo;
    int tamanho; // -1: the captured size
};
// Patterns are tried in order and the first match wins, so NUMERIC with scale 0 is DUPLO before
// the general NUMERIC becomes MOEDA. A declared type that matches nothing stays CAMPO_DESCONHECIDO
// with size 0.
const TipoConhecido kTipos[] = {
    {"^VARCHAR\\((\\d+)\\)$", CAMPO_TEXTO, -1},
    {"^(TEXT|CITEXT)$", CAMPO_MEMO, 0},
    {"^NUMERIC\\(\\d+,0\\)$", CAMPO_DUPLO, 8},
    {"^NUMERIC\\(\\d+,\\d+\\)$", CAMPO_MOEDA, 8},
    {"^INTEGER$", CAMPO_LONGO, 4},
    {"^BIGINT$", CAMPO_DUPLO, 8},
    {"^TIMESTAMP(\\(0\\))?$", CAMPO_DATA, 8},
    {"^SMALLINT$", CAMPO_LOGICO, 1},
    {"^(BLOB|BYTEA)$", CAMPO_BINARIO, 0},
};

// Values are bound by position in the order given. A failing prepare or exec throws ErroDoBanco,
// with LeEstrutura as its origin.
QSqlQuery Consulta(const QSqlDatabase& db, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw ErroDoBanco(q.lastError(), kErroFalhaGenerica, kOrigem);
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) throw ErroDoBanco(q.lastError(), kErroFalhaGenerica, kOrigem);
    return q;
}

QList<TabelaFisica> LeSQLite(const QSqlDatabase& db) {
    QList<TabelaFisica> tabelas;
    // The escaped underscore makes only names that start with "sqlite_" be left out; a name like
    // "sqliteX" is kept.
    QSqlQuery t = Consulta(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                              "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (t.next())
        tabelas.append({t.value(0).toString(), {}});
    for (TabelaFisica& tabela : tabelas) {
        QSqlQuery c = Consulta(db,
                               QStringLiteral("SELECT name, type, \"notnull\", pk, hidden FROM "
                                              "pragma_table_xinfo(?) ORDER BY cid"),
                               {tabela.Nome});
        while (c.next()) {
            // table_xinfo also lists hidden columns; those with a nonzero hidden flag are skipped.
            if (c.value(4).toInt() != 0) continue;
            CampoFisico campo = TipoDoDeclarado(c.value(1).toString());
            campo.Nome = c.value(0).toString();
            campo.Obrigatorio = c.value(2).toInt() != 0;
            // pk is the column's position in the primary key, so any nonzero value means it
            // belongs to the key.
            campo.Chave = c.value(3).toInt() != 0;
            tabela.Campos.append(campo);
        }
    }
    return tabelas;
}

// PostgreSQL keeps a TEXTO column as citext with a length check named after the column.
QList<TabelaFisica> LePostgreSQL(const QSqlDatabase& db, const QString& esquema) {
    QList<TabelaFisica> tabelas;
    // A named schema is bound as a parameter; otherwise the SQL itself uses current_schema().
    const QString ns = esquema.isEmpty() ? QStringLiteral("current_schema()") : QStringLiteral("?");
    const QVariantList arg = esquema.isEmpty() ? QVariantList() : QVariantList{esquema};
    QSqlQuery t =
        Consulta(db,
                 QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                                "ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND n.nspname = ") +
                     ns + QStringLiteral(" ORDER BY c.oid"),
                 arg);
    while (t.next())
        tabelas.append({t.value(0).toString(), {}});
    // Captures the number after "<=" in a column's check constraint.
    static const QRegularExpression reTamanho(QStringLiteral("<=\\s*(\\d+)"));
    for (TabelaFisica& tabela : tabelas) {
        // The schema, when given, comes before the table name, matching the order of the
        // placeholders.
        QVariantList args = arg;
        args.append(tabela.Nome);
        QSqlQuery c = Consulta(
            db,
            QStringLiteral(
                "SELECT a.attname, upper(replace(format_type(a.atttypid, a.atttypmod), ' ', '')), "
                "a.attnotnull, "
                "EXISTS (SELECT 1 FROM pg_catalog.pg_constraint k WHERE k.conrelid = c.oid AND k.contype = "
                "'p' "
                "AND a.attnum = ANY (k.conkey)), "
                "(SELECT pg_catalog.pg_get_constraintdef(k.oid) FROM pg_catalog.pg_constraint k WHERE "
                "k.conrelid = c.oid AND k.contype = 'c' AND k.conname = a.attname) "
                "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                "JOIN pg_catalog.pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT "
                "a.attisdropped "
                "WHERE n.nspname = ") +
                ns + QStringLiteral(" AND c.relname = ? ORDER BY a.attnum"),
            args);
        while (c.next()) {
            QString declarado = c.value(1).toString();
            // format_type with its blanks removed writes timestamp(0) this way; it is stored as
            // plain TIMESTAMP.
            if (declarado == QLatin1String("TIMESTAMP(0)WITHOUTTIMEZONE"))
                declarado = QStringLiteral("TIMESTAMP");
            const auto m = reTamanho.match(c.value(4).toString());
            // Example: citext with the check "length(x) <= 30" becomes VARCHAR(30), which is TEXTO
            // of size 30; citext with no check stays MEMO.
            if (declarado == QLatin1String("CITEXT") && m.hasMatch())
                declarado = QStringLiteral("VARCHAR(%1)").arg(m.captured(1));
            CampoFisico campo = TipoDoDeclarado(declarado);
            campo.Nome = c.value(0).toString();
            campo.Obrigatorio = c.value(2).toBool();
            campo.Chave = c.value(3).toBool();
            tabela.Campos.append(campo);
        }
    }
    return tabelas;
}

} // namespace

bool CampoNumerico(int tipo) {
    // Covers 1 to 7: logical, byte, integer, long, money, single and double.
    return tipo >= CAMPO_LOGICO && tipo <= CAMPO_DUPLO;
}

QStringList TabelaFisica::NomesCampos() const {
    QStringList nomes;
    for (const CampoFisico& c : Campos)
        nomes.append(c.Nome);
    return nomes;
}

const CampoFisico* TabelaFisica::Campo(const QString& nome) const {
    for (const CampoFisico& c : Campos)
        if (c.Nome.compare(nome, Qt::CaseInsensitive) == 0 || c.Nome.toUpper() == nome.toUpper()) return &c;
    return nullptr;
}

CampoFisico TipoDoDeclarado(const QString& declarado) {
    CampoFisico campo;
    // "numeric(10, 2)" becomes "NUMERIC(10,2)", and Declarado keeps this form.
    const QString d = declarado.toUpper().remove(QLatin1Char(' '));
    campo.Declarado = d;
    for (const TipoConhecido& t : kTipos) {
        const QRegularExpression re(QLatin1String(t.padrao));
        const auto m = re.match(d);
        if (!m.hasMatch()) continue;
        campo.Tipo = t.tipo;
        // Example: VARCHAR(40) takes its size from the captured 40.
        campo.Tamanho = t.tamanho >= 0 ? t.tamanho : m.captured(1).toInt();
        break;
    }
    return campo;
}

QList<TabelaFisica> LeEstrutura(const QSqlDatabase& db, TipoBanco tipo, const QString& esquema) {
    // Any type other than BANCO_POSTGRESQL is read as SQLite.
    if (tipo == BANCO_POSTGRESQL) return LePostgreSQL(db, esquema);
    return LeSQLite(db);
}

bool MesmaEstrutura(const TabelaFisica& a, const TabelaFisica& b) {
    if (a.Campos.size() != b.Campos.size()) return false;
    for (qsizetype i = 0; i < a.Campos.size(); ++i) {
        const CampoFisico& x = a.Campos.at(i);
        const CampoFisico& y = b.Campos.at(i);
        // Names match up to case, but Declarado must match exactly.
        if (x.Nome.toUpper() != y.Nome.toUpper() || x.Tipo != y.Tipo || x.Tamanho != y.Tamanho ||
            x.Declarado != y.Declarado || x.Obrigatorio != y.Obrigatorio || x.Chave != y.Chave)
            return false;
    }
    return true;
}

} // namespace zorv
