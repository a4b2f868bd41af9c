#pragma once
#include <QDate>
#include <QDateTime>
#include <functional>

namespace zorv {

// The program clock: "today" and "now" as the program sees them. Forms, counters, reports
// and widgets read it instead of the system clock, so a test can pin a day and a moment.
// It does not reach the database engines: the SQL rewrite of Jet Date() and Now()
// (data/DialetoSQLite.cpp, DialetoPostgreSQL.cpp) and the SQL functions of that name read the
// engine's own clock. A test statement that must see the pinned day carries Hoje() as a
// literal (LiteralData) instead of Date().
QDate Hoje();
QDateTime Agora();

// Replaces what Agora() (and so Hoje()) reads; an empty function restores the system clock.
// Returns the previous one. Meant for tests: the program never replaces it.
using FonteRelogio = std::function<QDateTime()>;
FonteRelogio DefineRelogio(FonteRelogio fonte);

} // namespace zorv
