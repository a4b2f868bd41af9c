#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace zorv {

// Statements are kept as text and taken apart by keywords and bracket counting, not by a
// grammar. Clauses are named by their index in this table: 0 SELECT (or the statement's
// verb), 2 FROM, 7 WHERE, 10 ORDER BY and so on.
//
// Every routine here reads a statement's top level one way: outside its texts, quoted and
// bracketed names, comments (TrechosSQL) and parentheses. A query whose SELECTs are joined by
// set operators (UNION [ALL], INTERSECT, EXCEPT) is compound: its members have their own
// clauses, and the whole has an ORDER BY and a LIMIT of its own only (those after the last
// member). Its other clauses read empty, and putting one into it puts the whole under a
// SELECT of its rows.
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
// double-quoted names bracketed. The LIMIT clause holds an OFFSET that follows it; an OFFSET
// without LIMIT reads as "ALL OFFSET n".
QString ClausulaSQL(const QString& sql, int n, bool semLimite = false);

// The statement rebuilt with clause n replaced by `novo` (empty removes it), one clause a
// line, each line ending with a blank and CR LF. A TOP limit survives the replacement of
// another clause; a ROWNUM limit does not. In a compound query ORDER BY and LIMIT are the
// whole's; any other clause put into it goes on a SELECT of the whole's rows (EnvolveSQL).
QString TrocaClausulaSQL(const QString& sql, int n, const QString& novo);

// The statement the store of queries keeps apart (the text without its WHERE and ORDER BY,
// the WHERE, the ORDER BY) whole again; the text itself when both are empty. The WHERE goes
// where the keyword reading of the whole text puts it, as the store's older saves took it:
// the first WHERE at the top level, whatever member of a compound query it stood in.
QString JuntaClausulasSQL(const QString& sql, const QString& where, const QString& ordem);

// A statement a person typed (a stored query), as the program's SQL reads it: each "%" in the
// text after a LIKE written as "*", the program's wildcard for any run, so that it matches as
// the engines and the query builder's rows take it (the program's own patterns hold a typed
// "%" as a plain character). A LIKE whose pattern (the whole expression, "'C' || '%'") is
// followed by ESCAPE keeps it as typed: the engine reads it, "%" any run and the escaped one
// plain.
QString LikeDigitadoSQL(const QString& sql);

// The members of a statement at its top level and the set operator before each ("UNION",
// "UNION ALL", "INTERSECT", "EXCEPT" and the like, upper case; empty for the first). One
// member, the whole text, when it has no set operator. A compound query's members end before
// the whole's ORDER BY and LIMIT; in any other statement the last member keeps them.
struct MembroSQL {
    QString Texto;
    QString Operador;
};
std::vector<MembroSQL> MembrosSQL(const QString& sql);
// A query of several members.
bool ConsultaComposta(const QString& sql);
// A row limit of the statement's own: TOP n [PERCENT], LIMIT or OFFSET (a compound query's:
// the whole's LIMIT).
bool LimiteSQL(const QString& sql);
// Whether each row of the query is one row of what its FROM reads: not when it merges rows
// (DISTINCT, GROUP BY, HAVING, an aggregate in its select list; MIN and MAX of two values or
// more are no aggregate, nor is one over a window) or joins the rows of several statements
// (UNION, INTERSECT, EXCEPT). Only such a statement takes key columns and writes.
bool LinhasDaTabela(const QString& sql);
// Whether a WHERE or an ORDER BY put into the query would change which rows it gives: its
// rows are not its FROM's own (LinhasDaTabela), or a row limit picks them (LimiteSQL). A
// filter or an order over such a query goes on a SELECT of its rows (EnvolveSQL).
bool ClausulasPorFora(const QString& sql);
// The WHERE that, put in the place of the query's own, keeps its rows to those that also meet
// `filtro`: its own WHERE and the filter; the filter alone where it goes over the query's rows
// (ClausulasPorFora), the query keeping its own WHERE.
QString FiltroSobreSQL(const QString& sql, const QString& filtro);
// A query under a SELECT of its rows that carries the given select list ("*" when empty), row
// limit (n > 0), WHERE and ORDER BY, where putting them into it would change its rows
// (ClausulasPorFora); without an ORDER BY of the caller, the query's own order goes there too,
// each item as a column's position or name where it can be said so. A compound query's own
// LIMIT goes on such a SELECT as well, so that its members stand alone; it is put under one
// for its own ORDER BY or LIMIT alone. Nothing (the statement takes the clauses into its own)
// for a query of its FROM's own rows, or for one given neither WHERE nor ORDER BY that is no
// compound query, or is one with nothing given nor ORDER BY or LIMIT of its own.
std::optional<QString> EnvolveSQL(const QString& sql, const QString& selecao, int topN, const QString& where,
                                  const QString& ordem);

// A stretch of a text: from Inicio up to Fim, not included; none when Inicio is -1.
struct FaixaSQL {
    qsizetype Inicio = -1;
    qsizetype Fim = -1;
    bool Contem(qsizetype p) const { return Inicio >= 0 && p >= Inicio && p < Fim; }
};

// One SELECT of a text, wherever it stands: the statement, a member of a UNION, INTERSECT or
// EXCEPT (each on its own), a sub-select under IN, EXISTS or in an expression, a derived table.
// Each is a scope of its own: the aliases of its select list, the tables of its FROM and its
// WHERE are its own, and a SELECT in parentheses within it is another. Places are those of the
// text as given.
struct SelectSQL {
    FaixaSQL Texto;  // from its SELECT to its last character
    int Dono = -1;   // the SELECT whose text holds it; -1 for one the text itself is made of
    FaixaSQL Lista;  // its select list
    FaixaSQL Origem; // what its FROM reads, its joins included
    FaixaSQL Onde;   // its WHERE's condition
};
// Every SELECT of a text (a statement, or an expression holding sub-selects), each before those
// within it.
std::vector<SelectSQL> SelectsSQL(const QString& texto);
// The innermost of the SELECTs whose text holds place p; -1 for none.
int SelectEm(const std::vector<SelectSQL>& selects, qsizetype p);

// The items of a list (a select list, an ORDER BY, a GROUP BY) at the commas that stand
// outside texts, names, comments and parentheses, trimmed; none for an empty list.
QStringList ItensSQL(const QString& lista);

// The items of a select list without its row limit (TOP n [PERCENT]) and its DISTINCT,
// DISTINCTROW or ALL.
QStringList ItensDaSelecaoSQL(const QString& lista);

// The words of a text that stand outside its texts, names, comments and parentheses, upper
// case; for a call (a word followed by "("), how many arguments it is given and the word
// after its ")".
struct PalavraSQL {
    QString Palavra;
    bool Chamada = false;
    int Argumentos = 0;
    QString Depois;
};
std::vector<PalavraSQL> PalavrasSQL(const QString& texto);

// The table of a FROM clause that names one table, with or without an alias ("Clientes",
// "[Contas a pagar] AS c", "\"Clientes\" c"), without its delimiters; empty for anything
// else (a join, a list of tables, a sub-query).
struct TabelaComApelido {
    QString Tabela;
    QString Apelido; // the name the statement knows it by: the alias, else the table's name
};
TabelaComApelido TabelaDoFromSQL(const QString& from);

// The name in brackets when it holds a blank, "/", "-" or "~"; with `ponto` a dotted name is
// bracketed whole, otherwise each side of its first "." is treated on its own.
QString ColocaColchetes(const QString& nome, bool ponto = false);

// The expression, a condition on the query's columns to go into its WHERE, with every
// select-list alias of `sql` it names replaced by the expression behind that alias ("x AS a" or
// "a = x"), and a bare column name replaced by the qualified select item that ends with it. An
// alias is named only at the expression's own level: a qualified name ("q.n"), a text and
// whatever stands in a sub-select of the expression are left as they are, the sub-select being a
// scope of its own (an alias's expression brought in is read so too). Unchanged over a query
// whose filters go on a SELECT of its rows (ClausulasPorFora, EnvolveSQL), where the alias is
// the column's name.
QString ExpandeApelido(const QString& expressao, const QString& sql);

} // namespace zorv
