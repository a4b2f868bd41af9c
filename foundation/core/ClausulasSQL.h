#pragma once
#include <QString>
#include <array>
#include <vector>

namespace zorv {

// Statements are kept as text and taken apart by keywords and bracket counting, not by a
// grammar. Clauses are named by their index in this table: 0 SELECT (or the statement's
// verb), 2 FROM, 7 WHERE, 10 ORDER BY and so on.
enum ClausulaIndice : int {
    SQL_SELECT = 0,
    SQL_SET = 1,
    SQL_FROM = 2,
    SQL_LEFT_JOIN = 3,
    SQL_RIGHT_JOIN = 4,
    SQL_INNER_JOIN = 5,
    SQL_ON = 6,
    SQL_WHERE = 7,
    SQL_GROUP_BY = 8,
    SQL_HAVING = 9,
    SQL_ORDER_BY = 10,
    SQL_LIMIT = 11,
};

// A stretch of a statement that is not read as SQL: a text in apostrophes, a name in double
// quotes (each with its quote doubled inside) or in brackets, a comment "/* */", or a comment
// "--" up to its line break, the break included. An opening that never closes is a plain
// character. Keywords, brackets and blanks inside a stretch are never the statement's own.
struct TrechoSQL {
    qsizetype Inicio = 0;
    qsizetype Fim = 0; // one past its last character
};
std::vector<TrechoSQL> TrechosSQL(const QString& sql);

// The twelve clause keywords, each with one blank before and after; start-up copies them
// into ctx().g_palavras_sql, which the routines below read.
const std::array<QString, 12>& PalavrasSQLPadrao();

// The text of clause n without its keyword, trimmed; empty when the clause is absent. A
// text that is not a SELECT, UPDATE or INSERT and has no FROM is its own FROM clause (a
// bare table name). semLimite drops a leading "TOP n [PERCENT]" from the select list and a
// trailing "ROWNUM <= n" from the WHERE clause. A WHERE clause comes back with its
// double-quoted names bracketed.
QString ClausulaSQL(const QString& sql, int n, bool semLimite = false);

// The statement rebuilt with clause n replaced by `novo` (empty removes it), one clause a
// line, each line ending with a blank and CR LF. A TOP limit survives the replacement of
// another clause; a ROWNUM limit does not.
QString TrocaClausulaSQL(const QString& sql, int n, const QString& novo);

// The name in brackets when it holds a blank, "/", "-" or "~"; with `ponto` a dotted name is
// bracketed whole, otherwise each side of its first "." is treated on its own.
QString ColocaColchetes(const QString& nome, bool ponto = false);

// The expression with every select-list alias of `sql` it mentions replaced by the
// expression behind that alias ("x AS a" or "a = x"), and a bare column name replaced by the
// qualified select item that ends with it.
QString ExpandeApelido(const QString& expressao, const QString& sql);

} // namespace zorv
