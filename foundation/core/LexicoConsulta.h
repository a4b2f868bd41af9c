#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

// How the query tools read the text of a statement that a user typed or wrote into the store
// by hand. It reads as the program's rewrite does (texts in apostrophes, names in double
// quotes or brackets, Jet dates between "#") and refuses every form that an engine could read
// otherwise: comments of both kinds, dollar quotes and parameters, E'', B'', X'', N'' and
// U&'' texts, backquoted names, braces, NUL, control and invisible characters, any character
// outside a text or a name that is neither plain ASCII nor a letter. What it accepts, SQLite,
// PostgreSQL and the rewrite split into the same tokens, so the calls it finds are the calls
// the engine makes.
struct LeituraConsulta {
    enum class Recusa {
        Nenhuma,
        Comentario,    // "--" or "/*"
        Cifrao,        // a dollar quote or a "$" parameter
        Prefixo,       // E'...', U&"..." and the like
        Caractere,     // a character read differently, or not at all, outside a text
        SemFechamento, // a text, a name or a date never closed
        DataJet,       // "#...#" that is not a date
        Qualificada,   // a function named with its schema ("pg_catalog.f(")
        Tipo,          // CONVERT's first argument is not a type name ("CONVERT(f(x), ...")
    };
    Recusa Motivo = Recusa::Nenhuma;
    QString Trecho;      // the refused piece, as written
    QStringList Tokens;  // the tokens other than blanks, as written
    QList<qsizetype> Inicios; // where each token starts in the text
    QStringList Funcoes; // the functions called, upper case, in order, repeats kept

    bool Lida() const { return Motivo == Recusa::Nenhuma; }
};

// Reads a statement. `jet` reads the stored form (brackets and "#" dates); without it the
// text is the rewritten one an engine runs, where both are refused.
LeituraConsulta LeConsulta(const QString& sql, bool jet = true);

// The last of `tokens` (a statement's tokens other than blanks, as written) that belongs to
// the pattern of a LIKE whose first token is at `inicio`, as both engines read it: operands (a
// text, a parameter, a name, a number, a call, a group in parentheses, a CASE) joined by the
// operators that bind before LIKE ("||", "&", "+", "-", "*", "/", "%"). An ESCAPE of the
// pattern's own stands right after it.
qsizetype FimDoPadraoLike(const QStringList& tokens, qsizetype inicio);

// Where a section of a statement that opens at `inicio` (a text, a quoted or bracketed name, a
// date) closes: the position of `fecha`, which written twice stands for itself when `dobra`;
// -1 when it never closes.
qsizetype FechamentoSQL(const QString& s, qsizetype inicio, QChar fecha, bool dobra);

// The functions a saved query may call, upper case: the query builder's functions, the Jet
// functions the rewrite translates, and Abs, Round, Trim, LTrim and RTrim, which both engines
// have.
const QStringList& FuncoesPermitidasConsulta();

} // namespace zorv
