/*
 * Rewrites SQL statements before they reach a database. TrataSQL masks every text literal into one
 * Literais object. Trata then normalises the statement, rewrites each member of a compound query
 * on its own, and replaces each parenthesised sub-select with "{k}" after rewriting it
 * recursively. It passes the result to the virtual Traduz and, at the top level only, puts the
 * re-indented sub-selects back in place of their marks. The sub-select list and its counter are
 * shared by reference through the recursion, so every mark in one statement is distinct. Restaura
 * brings the literals back last. TrocaValores, TrataNull, AplicaClausulas and CuringasDoLike are
 * helpers that the kinds use; CriaDialeto picks the class for a database kind.
 */
#include "DialetoSQL.h"

#include "ClausulasSQL.h"
#include "DialetoJet.h"
#include "DialetoPostgreSQL.h"
#include "DialetoSQLite.h"
#include "GErro.h"
#include "NomesCurtos.h"
#include "Textos.h"

#include <QMap>
#include <QRegularExpression>

namespace zorv {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// A match of TrocaValores must have one of these on each side; a letter or digit next to it makes
// it part of a longer name.
const QString kDelimitadoresDialetoSQL = QStringLiteral("!(),.+-*/<>= ");

// Only space characters are trimmed: tabs and line breaks stay. Trata has already turned tabs into
// blanks.
QString ApenasBrancos(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == u' ')
        ++i;
    while (f > i && s.at(f - 1) == u' ')
        --f;
    return s.mid(i, f - i);
}

// Inside a literal: an odd number of double quotes or of apostrophes before the position.
bool DentroDeLiteral(const QString& s, qsizetype pos) {
    // A doubled apostrophe inside a literal adds two to the count and leaves the parity unchanged.
    // For example, in "x = 'a''b' AND", a position after the literal sees four apostrophes and so
    // reads as outside it.
    const QStringView antes = QStringView(s).left(pos);
    return antes.count(u'"') % 2 != 0 || antes.count(u'\'') % 2 != 0;
}

// Letters, digits and "_" continue a word, so that "= NULLIF" is never read as "= NULL".
bool CaractereDePalavra(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Throws the error being handled again, its description as `texto` makes it; as it was when that
// changes nothing.
template <class Texto> [[noreturn]] void RepeteErro(const GErro& erro, Texto texto) {
    // The bare `throw;` rethrows the exception being handled, so this may only be called from
    // inside a catch block.
    const QString descricao = texto(erro.Descricao());
    if (descricao == erro.Descricao()) throw;
    throw GErro(erro.Numero(), erro.Origem(), descricao);
}

// A member written inside its own parentheses, which the engine needs around it.
bool EntreParenteses(const QString& membro) {
    // The spans that TrechosSQL reports are blanked first, so their parentheses are not counted.
    // "(a) UNION (b)" starts and ends with parentheses, but its first ")" closes at index 2, not
    // at the end, so the result is false.
    if (!membro.startsWith(u'(') || !membro.endsWith(u')')) return false;
    QString s = membro;
    for (const TrechoSQL& t : TrechosSQL(membro))
        for (qsizetype i = t.Inicio; i < t.Fim; ++i)
            s[i] = u' ';
    int nivel = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'(') ++nivel;
        if (s.at(i) == u')' && --nivel == 0) return i == s.size() - 1;
    }
    return false;
}

bool ContemSemCaixa(const QString& texto, const QString& sub) {
    return Maiusculas(texto).contains(Maiusculas(sub));
}

// Re-indents a sub-select by its number: every line that is not a placeholder gets k blanks.
QString IndentaSubSelect(const QString& texto, int k) {
    // Trimming and then adding one CR LF makes the last line end like the others, so the loop
    // collects it too. With k = 2, "SELECT a\r\nFROM t" becomes "  SELECT a\r\n  FROM t".
    QString t = AparaCaracteres(texto, QStringLiteral("\r\n ")) + kCRLF;
    QStringList linhas;
    for (qsizetype p; (p = t.indexOf(kCRLF)) >= 0;) {
        QString linha = AparaCaracteres(t.left(p), QStringLiteral("\r\n "));
        t.remove(0, p + 2);
        // A line starting with "{" is a mark of a deeper sub-select; it is left unindented because
        // the text that replaces it carries its own indent.
        if (!linha.startsWith(u'{')) linha = QString(k, u' ') + linha;
        linhas << linha;
    }
    return linhas.join(kCRLF);
}

// "= 'NULL'" and "= NULL" outside literals, the "=" standing alone (not "<=", ">=", "!=")
// and NULL ending there (not NULLIF), become "IS NULL".
QString TrocaIgualNulo(const QString& texto, const QString& padrao) {
    const QString maius = Maiusculas(texto);
    QString r;
    qsizetype de = 0;
    for (qsizetype p = maius.indexOf(padrao); p >= 0; p = maius.indexOf(padrao, p + 1)) {
        if (p < de) continue;
        const qsizetype fim = p + padrao.size();
        // A "<", ">" or "!" just before the match makes the "=" part of another operator, so "<=
        // NULL" is skipped.
        if (p > 0 && QStringLiteral("<>!").contains(texto.at(p - 1))) continue;
        if (fim < texto.size() && CaractereDePalavra(texto.at(fim))) continue;
        if (DentroDeLiteral(texto, p)) continue;
        // The kept text is copied from the original, not from the upper-cased copy, so its case is
        // preserved.
        r += QStringView(texto).mid(de, p - de);
        r += QStringLiteral("IS NULL");
        de = fim;
    }
    r += QStringView(texto).mid(de);
    return r;
}

} // namespace

// The list is built once. Each word sits between "|" marks, so a search for "|" + word + "|" can
// only match a whole word.
QString ReservedKeywords() {
    static const QString lista = QStringLiteral(
        "|ADD|EXCEPT|PERCENT|ALL|EXEC|PLAN|ALTER|EXECUTE|PRECISION|AND|EXISTS|PRIMARY|ANY|EXIT|PRINT|"
        "AS|FETCH|PROC|ASC|FILE|PROCEDURE|AUTHORIZATION|FILLFACTOR|PUBLIC|BACKUP|FOR|RAISERROR|BEGIN|"
        "FOREIGN|READ|BETWEEN|FREETEXT|READTEXT|BREAK|FREETEXTTABLE|RECONFIGURE|BROWSE|FROM|"
        "REFERENCES|BULK|FULL|REPLICATION|BY|FUNCTION|RESTORE|CASCADE|GOTO|RESTRICT|CASE|GRANT|"
        "RETURN|CHECK|GROUP|REVOKE|CHECKPOINT|HAVING|RIGHT|CLOSE|HOLDLOCK|ROLLBACK|CLUSTERED|"
        "IDENTITY|ROWCOUNT|COALESCE|IDENTITY_INSERT|ROWGUIDCOL|COLLATE|IDENTITYCOL|RULE|COLUMN|IF|"
        "SAVE|COMMIT|IN|SCHEMA|COMPUTE|INDEX|SELECT|CONSTRAINT|INNER|SESSION_USER|CONTAINS|INSERT|"
        "SET|CONTAINSTABLE|INTERSECT|SETUSER|CONTINUE|INTO|SHUTDOWN|CONVERT|IS|SOME|CREATE|JOIN|"
        "STATISTICS|CROSS|KEY|SYSTEM_USER|CURRENT|KILL|TABLE|CURRENT_DATE|LEFT|TEXTSIZE|CURRENT_TIME|"
        "LIKE|THEN|CURRENT_TIMESTAMP|LINENO|TO|CURRENT_USER|LOAD|TOP|CURSOR|NATIONAL|TRAN|DATABASE|"
        "NOCHECK|TRANSACTION|DBCC|NONCLUSTERED|TRIGGER|DEALLOCATE|NOT|TRUNCATE|DECLARE|NULL|TSEQUAL|"
        "DEFAULT|NULLIF|UNION|DELETE|OF|UNIQUE|DENY|OFF|UPDATE|DESC|OFFSETS|UPDATETEXT|DISK|ON|USE|"
        "DISTINCT|OPEN|USER|DISTRIBUTED|OPENDATASOURCE|VALUES|DOUBLE|OPENQUERY|VARYING|DROP|"
        "OPENROWSET|VIEW|DUMMY|OPENXML|WAITFOR|DUMP|OPTION|WHEN|ELSE|OR|WHERE|END|ORDER|WHILE|ERRLVL|"
        "OUTER|WITH|ESCAPE|OVER|WRITETEXT|ABSOLUTE|OVERLAPS|ACTION|PAD|ADA|PARTIAL|EXTERNAL|PASCAL|"
        "EXTRACT|POSITION|ALLOCATE|FALSE|PREPARE|FIRST|PRESERVE|FLOAT|ARE|PRIOR|PRIVILEGES|FORTRAN|"
        "ASSERTION|FOUND|AT|REAL|AVG|GET|GLOBAL|RELATIVE|GO|BIT|BIT_LENGTH|BOTH|ROWS|HOUR|CASCADED|"
        "SCROLL|IMMEDIATE|SECOND|CAST|SECTION|CATALOG|INCLUDE|CHAR|SESSION|CHAR_LENGTH|INDICATOR|"
        "CHARACTER|INITIALLY|CHARACTER_LENGTH|SIZE|INPUT|SMALLINT|INSENSITIVE|SPACE|INT|SQL|"
        "COLLATION|INTEGER|SQLCA|SQLCODE|INTERVAL|SQLERROR|CONNECT|SQLSTATE|CONNECTION|SQLWARNING|"
        "ISOLATION|SUBSTRING|CONSTRAINTS|SUM|LANGUAGE|CORRESPONDING|LAST|TEMPORARY|COUNT|LEADING|"
        "TIME|LEVEL|TIMESTAMP|TIMEZONE_HOUR|LOCAL|TIMEZONE_MINUTE|LOWER|MATCH|TRAILING|MAX|MIN|"
        "TRANSLATE|DATE|MINUTE|TRANSLATION|DAY|MODULE|TRIM|MONTH|TRUE|DEC|NAMES|DECIMAL|NATURAL|"
        "UNKNOWN|NCHAR|DEFERRABLE|NEXT|UPPER|DEFERRED|NO|USAGE|NONE|USING|DESCRIBE|VALUE|DESCRIPTOR|"
        "DIAGNOSTICS|NUMERIC|VARCHAR|DISCONNECT|OCTET_LENGTH|DOMAIN|ONLY|WHENEVER|WORK|END-EXEC|"
        "WRITE|YEAR|OUTPUT|ZONE|EXCEPTION|FREE|ADMIN|GENERAL|AFTER|READS|AGGREGATE|ALIAS|RECURSIVE|"
        "GROUPING|REF|HOST|REFERENCING|ARRAY|IGNORE|RESULT|RETURNS|BEFORE|ROLE|BINARY|INITIALIZE|"
        "ROLLUP|ROUTINE|BLOB|INOUT|ROW|BOOLEAN|SAVEPOINT|BREADTH|CALL|SCOPE|SEARCH|ITERATE|LARGE|"
        "SEQUENCE|CLASS|LATERAL|SETS|CLOB|LESS|COMPLETION|LIMIT|SPECIFIC|SPECIFICTYPE|LOCALTIME|"
        "CONSTRUCTOR|LOCALTIMESTAMP|SQLEXCEPTION|LOCATOR|CUBE|MAP|CURRENT_PATH|START|CURRENT_ROLE|"
        "STATE|CYCLE|MODIFIES|STATEMENT|MODIFY|STATIC|STRUCTURE|TERMINATE|THAN|NCLOB|DEPTH|NEW|DEREF|"
        "DESTROY|TREAT|DESTRUCTOR|OBJECT|DETERMINISTIC|OLD|UNDER|DICTIONARY|OPERATION|UNNEST|"
        "ORDINALITY|OUT|DYNAMIC|EACH|PARAMETER|VARIABLE|EQUALS|PARAMETERS|EVERY|WITHOUT|PATH|POSTFIX|"
        "PREFIX|PREORDER|CDATE|ROWNUM|ALL_TABLES|OWNER|TABLE_NAME|TO_DATE|VARCHAR|FORMAT|TO_CHAR|"
        "DATE_FORMAT|SYSDATE|CSTR|CONCAT|MID|GETDATE|STR|LEN|VAL|IIF|ROW_NUMBER|NOW|DATEDIFF|DATEADD|"
        "ROUND|DISTINCTROW|DATEVALUE|CCUR|");
    return lista;
}

QString GetFieldNameShort(const QString& vgFieldName) {
    return NomeCurto(vgFieldName);
}

// For example, with vgAlvo "SELECT GETDATE() FROM t", vgOque "GETDATE()" and vgPeloQue "DATE()",
// the pair blank-before, blank-after gives "SELECT DATE() FROM t".
QString TrocaValores(const QString& vgAlvo, const QString& vgOque, const QString& vgPeloQue) {
    QString r = vgAlvo;
    // An empty pattern, or one that does not occur, returns the text unchanged.
    if (vgOque.isEmpty() || !ContemSemCaixa(r, vgOque)) return r;
    for (const QChar d1 : kDelimitadoresDialetoSQL) {
        if (!ContemSemCaixa(r, d1 + vgOque)) continue;
        for (const QChar d2 : kDelimitadoresDialetoSQL) {
            const QString de = d1 + vgOque + d2, para = d1 + vgPeloQue + d2;
            // Neighbours share their delimiter ("(a)(a)"), so a pass can leave new hits; a
            // replacement that brings the pattern back would never end, hence the count.
            for (int n = ContaOcorrencias(Maiusculas(r), Maiusculas(de)); n > 0;) {
                r = Substitui(r, de, para, 0);
                const int m = ContaOcorrencias(Maiusculas(r), Maiusculas(de));
                if (m >= n) break;
                n = m;
            }
        }
        // A match that ends the text has no delimiter after it. The first occurrence of d1 +
        // vgOque is replaced when it ends the text: in "a=x" with vgOque "x", p = 1 and 1 + 1 + 1
        // = 3 is the size, giving "a=" + vgPeloQue.
        const qsizetype p = Maiusculas(r).indexOf(Maiusculas(d1 + vgOque));
        if (p >= 0 && p + 1 + vgOque.size() == r.size()) r = r.left(p + 1) + vgPeloQue;
    }
    return r;
}

// Masking keeps "= NULL" inside a text literal from being matched. 'NULL' itself is left unmasked
// by Mascara, so "= 'NULL'" can still be found.
QString TrataNull(const QString& vgQuery) {
    DialetoSQL::Literais literais;
    const QString sql = literais.Mascara(vgQuery);
    const QString where = ClausulaSQL(sql, SQL_WHERE);
    // A statement without a WHERE clause comes back as typed.
    if (where.isEmpty()) return vgQuery;
    QString novo = TrocaIgualNulo(where, QStringLiteral("= 'NULL'"));
    novo = TrocaIgualNulo(novo, QStringLiteral("= NULL"));
    // Rebuilding an unchanged statement would only reflow it.
    if (novo == where) return vgQuery;
    return literais.Restaura(TrocaClausulaSQL(sql, SQL_WHERE, novo));
}

QString DialetoSQL::Literais::Mascara(const QString& sql) {
    QString r;
    r.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const qsizetype a = sql.indexOf(u'\'', i);
        if (a < 0) break;
        qsizetype f = a + 1;
        for (; f < sql.size(); ++f) {
            if (sql.at(f) != u'\'') continue;
            if (f + 1 < sql.size() && sql.at(f + 1) == u'\'') {
                ++f;
                continue;
            }
            break;
        }
        if (f >= sql.size()) break; // an unclosed literal is left for the rewrite to report
        r += QStringView(sql).mid(i, a - i);
        const QString literal = sql.mid(a, f - a + 1);
        // 'NULL' in any letter case stays in the text, so TrataNull can turn "= 'NULL'" into IS
        // NULL.
        r += literal.compare(QStringLiteral("'NULL'"), Qt::CaseInsensitive) == 0 ? literal : Novo(literal);
        i = f + 1;
    }
    r += QStringView(sql).mid(i);
    return r;
}

QString DialetoSQL::Literais::Novo(const QString& literal) {
    textos_ << literal;
    return QStringLiteral("'\uE000") + QString::number(textos_.size() - 1) + QLatin1Char('\'');
}

int DialetoSQL::Literais::Indice(const QString& literal) const {
    // The shortest mark is four characters: apostrophe, U+E000, one digit, apostrophe.
    if (literal.size() < 4 || !literal.startsWith(QStringLiteral("'\uE000")) || !literal.endsWith(u'\''))
        return -1;
    bool ok = false;
    // toInt rejects anything but a number, so text that only looks like a mark gives -1.
    const int k = literal.mid(2, literal.size() - 3).toInt(&ok);
    return ok && k >= 0 && k < textos_.size() ? k : -1;
}

QString DialetoSQL::Literais::Restaura(const QString& sql) const {
    static const QRegularExpression mascara(QStringLiteral("'\uE000(\\d+)'"));
    QString r;
    qsizetype de = 0;
    for (auto it = mascara.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        const int k = m.captured(1).toInt();
        // A mark whose number is past the list is left in the text as it stands.
        if (k >= textos_.size()) continue;
        r += QStringView(sql).mid(de, m.capturedStart() - de);
        r += textos_.at(k);
        de = m.capturedEnd();
    }
    r += QStringView(sql).mid(de);
    return r;
}

DialetoSQL::DialetoSQL(NomesDialeto nomes) : nomes_(std::move(nomes)) {}

DialetoSQL::~DialetoSQL() = default;

// The base kind returns the statement as normalised. The caller's select list, row limit, WHERE
// and ORDER BY are not applied here.
QString DialetoSQL::Traduz(const QString& sql, const QString&, qint32, const QString&, const QString&,
                           Literais&) const {
    return sql;
}

QString DialetoSQL::TrataSQL(const QString& vgSQL, const QString& SelectColumns, qint32 TopN,
                             const QString& Where, const QString& OrderBy) const {
    // An empty list and a count of 0 make this a top-level call.
    QStringList selects;
    qint32 n = 0;
    return TrataSQL(vgSQL, SelectColumns, TopN, Where, OrderBy, selects, n);
}

QString DialetoSQL::TrataSQL(const QString& vgSQL, const QString& SelectColumns, qint32 TopN,
                             const QString& Where, const QString& OrderBy, QStringList& vgSelects,
                             qint32& NSelect) const {
    // The statement and the three clauses are masked into the same Literais, so their numbers
    // never collide and one Restaura serves them all.
    Literais literais;
    const QString sql = literais.Mascara(vgSQL);
    const QString selectColumns = literais.Mascara(SelectColumns);
    const QString where = literais.Mascara(Where);
    const QString orderBy = literais.Mascara(OrderBy);
    QString r;
    try {
        r = Trata(sql, selectColumns, TopN, where, orderBy, vgSelects, NSelect, literais);
    } catch (const GErro& e) {
        // A refusal that quotes the statement quotes its texts as typed, not their masks.
        RepeteErro(e, [&literais](const QString& d) { return literais.Restaura(d); });
    }
    // The sub-selects handed back to the caller get their literals back as well.
    for (QString& elemento : vgSelects)
        elemento = literais.Restaura(elemento);
    return literais.Restaura(r);
}

QString DialetoSQL::Trata(const QString& vgSQL, const QString& SelectColumns, qint32 TopN,
                          const QString& Where, const QString& OrderBy, QStringList& vgSelects,
                          qint32& NSelect, Literais& literais) const {
    // Only the outermost call, or a member of a compound query, starts with a count of 0. Element
    // 0 stays empty so that element k matches the mark "{k}".
    const bool topo = NSelect == 0;
    if (topo) vgSelects = QStringList{QString()};

    QString s = vgSQL;
    s.replace(u'\t', u' ');
    s = TrocaValores(s, QStringLiteral("GETDATE()"), QStringLiteral("DATE()"));

    // A compound query has no clauses of its own but ORDER BY and LIMIT, and a grouped,
    // DISTINCT or limited one would give other rows: the caller's clauses (and a compound's
    // own) go on a SELECT of its rows, read below as any statement.
    QString selectColumns = SelectColumns, where = Where, orderBy = OrderBy;
    qint32 topN = TopN;
    // When EnvolveSQL takes the caller's clauses, they are cleared here so Traduz does not apply
    // them a second time; -1 means no row limit.
    if (const std::optional<QString> envolvida = EnvolveSQL(s, selectColumns, topN, where, orderBy)) {
        s = *envolvida;
        selectColumns.clear();
        where.clear();
        orderBy.clear();
        topN = -1;
    }

    // The members of a compound query are rewritten each on its own, as top-level statements;
    // the first member is all the text before the first operator, so an INSERT in front of
    // its SELECT is never dropped.
    const std::vector<MembroSQL> membros = MembrosSQL(s);
    if (membros.size() > 1) {
        QString r;
        for (const MembroSQL& m : membros) {
            // Each operator stands on its own line between two members.
            if (!m.Operador.isEmpty()) r += kCRLF + m.Operador + kCRLF;
            QStringList selects;
            qint32 n = 0;
            // Each member gets its own list and a count of 0, so its marks start at 1 and are
            // filled back in before it returns.
            const QString membro = ApenasBrancos(Trata(m.Texto, {}, -1, {}, {}, selects, n, literais));
            // A member written in parentheses gets them back around its rewritten text.
            r += EntreParenteses(m.Texto) ? u'(' + membro + u')' : membro;
        }
        return Arruma(r);
    }

    s = AparaCaracteres(s, kCRLF);
    // Outer parentheses are stripped as long as the text starts and ends with them, so "((SELECT a
    // FROM t))" becomes "SELECT a FROM t".
    while (s.startsWith(u'(') && s.endsWith(u')'))
        s = s.mid(1, s.size() - 2);
    s = ApenasBrancos(s);

    // Sub-selects are rewritten on their own and stand as "{k}" until the statement is done.
    static const QStringList operadores = {QStringLiteral("="),   QStringLiteral("<>"), QStringLiteral(">"),
                                           QStringLiteral(">="),  QStringLiteral("<"),  QStringLiteral("<="),
                                           QStringLiteral("LIKE")};
    qsizetype proximoOperador = 0, posOperador = -1;
    QString maius = Maiusculas(s);
    const QString select = QStringLiteral("SELECT");
    QMap<qint32, QString> internos; // each sub-select of this level as written, by its mark
    // The search starts at index 1, so the statement's own leading SELECT is not taken for a
    // sub-select.
    for (qsizetype achado = maius.indexOf(select, 1); achado >= 0;) {
        // posOperador is the last position before this SELECT of the first operator, in list order
        // from where the previous search stopped, that occurs there. proximoOperador persists
        // across SELECTs.
        while (proximoOperador < operadores.size()) {
            posOperador = s.left(achado).lastIndexOf(operadores.at(proximoOperador++));
            if (posOperador >= 0) break;
        }
        qsizetype abre = s.left(achado).lastIndexOf(u'(');
        // When the nearest "(" comes before that operator, the search moves to the next SELECT and
        // takes its "(" instead.
        if (abre < posOperador) {
            achado = maius.indexOf(select, achado + 1);
            if (achado < 0) break;
            abre = s.left(achado).lastIndexOf(u'(');
        }
        // Apostrophe literals are already masked, so this test catches a "(" inside a
        // double-quoted text.
        if (abre < 0 || DentroDeLiteral(s, abre)) {
            achado = maius.indexOf(select, achado + 1);
            continue;
        }
        qsizetype fecha = -1;
        // Depth counting finds the ")" that matches abre.
        for (qsizetype i = abre, nivel = 0; i < s.size(); ++i) {
            if (s.at(i) == u'(') {
                ++nivel;
            } else if (s.at(i) == u')' && --nivel == 0) {
                fecha = i;
                break;
            }
        }
        // A SELECT after that ")" was not inside these parentheses.
        if (fecha < achado) {
            achado = maius.indexOf(select, achado + 1);
            continue;
        }
        // NSelect is shared by reference through the recursion, so nested sub-selects get distinct
        // numbers; the list grows to hold element k.
        const qint32 k = ++NSelect;
        while (vgSelects.size() <= k)
            vgSelects << QString();
        const QString interno = ApenasBrancos(s.mid(abre + 1, fecha - abre - 1));
        internos.insert(k, interno);
        // The inner call is not top-level, so the marks of deeper sub-selects stay in its text.
        vgSelects[k] = Trata(interno, QString(), -1, QString(), QString(), vgSelects, NSelect, literais);
        // The parentheses stay around the mark: "x IN (SELECT a FROM t)" becomes "x IN ({1})".
        s = s.left(abre + 1) + QLatin1Char('{') + QString::number(k) + QLatin1Char('}') + s.mid(fecha);
        maius = Maiusculas(s);
        // Resuming at abre finds the next SELECT after the mark.
        achado = maius.indexOf(select, abre);
    }

    try {
        s = Traduz(s, selectColumns, topN, where, orderBy, literais);
    } catch (const GErro& e) {
        // A refusal quotes each sub-select as written, not the mark that stands for it.
        RepeteErro(e, [&internos](QString d) {
            for (auto it = internos.cbegin(); it != internos.cend(); ++it)
                d.replace(QLatin1Char('{') + QString::number(it.key()) + QLatin1Char('}'), it.value());
            return d;
        });
    }

    if (topo) {
        // In an INSERT, "({k})" is replaced together with its parentheses; elsewhere only the mark
        // is replaced, and the parentheses stay.
        const bool insert = ContemSemCaixa(s, QStringLiteral("INSERT "));
        // Marks are filled in ascending order. A sub-select's text can hold marks of deeper ones
        // with higher numbers, and later iterations fill those in.
        for (qint32 k = 1; k < vgSelects.size(); ++k) {
            const QString marca = QLatin1Char('{') + QString::number(k) + QLatin1Char('}');
            const QString elemento = IndentaSubSelect(vgSelects.at(k), k);
            if (insert)
                s.replace(QLatin1Char('(') + marca + QLatin1Char(')'), elemento);
            else
                s.replace(marca, elemento);
        }
    }
    return Arruma(s);
}

QString DialetoSQL::Arruma(const QString& sql) {
    // For example, "a \r\n b\r\n" becomes "a\r\nb".
    QString s = ApenasBrancos(Substitui(sql, QStringLiteral(" \r\n "), kCRLF, 0));
    while (s.endsWith(kCRLF))
        s.chop(2);
    return s;
}

bool DialetoSQL::EhNomeDeTabela(const QString& sql) {
    QString inicio = sql;
    inicio.replace(u'\r', u' ').replace(u'\n', u' ');
    inicio = Maiusculas(ApenasBrancos(inicio));
    for (const char* verbo : {"SELECT ", "DELETE ", "INSERT ", "UPDATE ", "DROP "})
        if (inicio.startsWith(QLatin1String(verbo))) return false;
    return true;
}

QString DialetoSQL::AplicaClausulas(const QString& sql, const QString& selectColumns, qint32 topN,
                                    const QString& where, const QString& orderBy) {
    QString s = sql;
    // An empty list or "*" keeps the statement's own columns.
    if (!selectColumns.isEmpty() && ApenasBrancos(selectColumns) != QStringLiteral("*")) {
        // A TOP limit of the statement goes in front of the new columns.
        const QString atual = ClausulaSQL(s, SQL_SELECT);
        // A TOP limit carries over to the new list: "TOP 10 PERCENT a, b" with the new list "c"
        // becomes "TOP 10 PERCENT c".
        const qsizetype top = Maiusculas(atual).indexOf(QStringLiteral("TOP "));
        QString lista = selectColumns;
        if (top >= 0) {
            QString resto = ApenasBrancos(atual.mid(top + 4));
            QString limite = QStringLiteral("TOP ") + ProximoToken(resto, QStringLiteral(" "), 0);
            resto = ApenasBrancos(resto);
            // PERCENT must stand as a whole word: it must end the text or be followed by a blank.
            if (resto.startsWith(QStringLiteral("PERCENT"), Qt::CaseInsensitive) &&
                (resto.size() == 7 || resto.at(7) == u' '))
                limite += QStringLiteral(" PERCENT");
            lista = limite + QStringLiteral(" ") + selectColumns;
        }
        s = TrocaClausulaSQL(s, SQL_SELECT, lista);
    }
    // A row limit of 0 only removes the statement's "TOP n"; one above 0 puts its own in its
    // place. "TOP 5 a" with topN 3 becomes "a", then "TOP 3 a".
    if (topN != -1) {
        QString lista = ClausulaSQL(s, SQL_SELECT);
        if (lista.startsWith(QStringLiteral("TOP "), Qt::CaseInsensitive)) {
            QString resto = ApenasBrancos(lista.mid(4));
            const qsizetype b = resto.indexOf(u' ');
            // A TOP with nothing after its count leaves an empty select list.
            lista = b < 0 ? QString() : ApenasBrancos(resto.mid(b));
            s = TrocaClausulaSQL(s, SQL_SELECT, lista);
        }
        if (topN > 0)
            s = TrocaClausulaSQL(
                s, SQL_SELECT, QStringLiteral("TOP ") + QString::number(topN) + QStringLiteral(" ") + lista);
    }
    // The caller's WHERE and ORDER BY replace the statement's own; they are not combined with
    // them.
    if (!where.isEmpty()) s = TrocaClausulaSQL(s, SQL_WHERE, where);
    if (!orderBy.isEmpty()) s = TrocaClausulaSQL(s, SQL_ORDER_BY, orderBy);
    return s;
}

void DialetoSQL::CuringasDoLike(const QString& sql, Literais& literais) {
    // The lookbehind keeps LIKE at the end of a longer word from matching. Only a masked literal
    // right after LIKE is taken.
    static const QRegularExpression like(QStringLiteral("(?<![\\w])LIKE\\s*('\uE000\\d+')"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = like.globalMatch(sql); it.hasNext();) {
        const int k = literais.Indice(it.next().captured(1));
        if (k < 0) continue;
        QString literal = literais.Texto(k);
        // For example, 'ab*' becomes 'ab%' in the stored literal, which Restaura later puts back.
        literal.replace(u'*', u'%');
        literais.Troca(k, literal);
    }
}

// Any other kind gets the base class, which only normalises the statement.
std::unique_ptr<DialetoSQL> CriaDialeto(qint32 dataBaseType, NomesDialeto nomes) {
    switch (dataBaseType) {
    case BANCO_JET:
        return std::make_unique<DialetoJet>(std::move(nomes));
    case BANCO_SQLITE:
        return std::make_unique<DialetoSQLite>(std::move(nomes));
    case BANCO_POSTGRESQL:
        return std::make_unique<DialetoPostgreSQL>(std::move(nomes));
    default:
        return std::make_unique<DialetoSQL>(std::move(nomes));
    }
}

} // namespace zorv
