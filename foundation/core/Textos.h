#pragma once
#include <QString>
#include <QVariant>

namespace zorv {

// Text routines. Positions are 1-based and 0 means "not found". Comparisons are exact
// (case-sensitive) unless a routine says it ignores case, which means comparing after
// Unicode upper-casing (accented letters included). A flag given as int follows the
// system's convention: -1 means "per character" (or "per set"), any other value does not.

// Upper case as the system compares "ignoring case": each character on its own (the length
// never changes), accented letters included; a Windows-1252 character whose capital lies
// outside that code page stays as it is ("ß", "µ").
QString Maiusculas(const QString& texto);

// With n = 0 pops the first token of `texto` (the caller's text keeps the rest, or becomes
// empty when there is no separator); with n > 0 returns the n-th token (counted from 1),
// or the empty text when there are fewer, and leaves `texto` unchanged.
QString ProximoToken(QString& texto, const QString& separador, int n = 0);

// porCaractere = -1: each character of `de` maps to the one at the same position of `para`,
// pair after pair (a later pair sees the result of an earlier one). Otherwise every
// occurrence of `de`, found ignoring case, becomes `para`; an inserted text is never
// searched again. An empty `de` leaves the text unchanged.
QString Substitui(const QString& texto, const QString& de, const QString& para, int porCaractere);

// porCaractere = -1: drops every character that occurs in `conjunto`. Otherwise removes
// every occurrence of the substring, also those formed by an earlier removal.
QString RetiraCaracteres(const QString& texto, const QString& conjunto, int porCaractere);

// Trims blanks at both ends, then strips characters of `conjunto` from either end.
QString AparaCaracteres(const QString& texto, const QString& conjunto);

// Occurrences of `sub`, overlapping ones included.
int ContaOcorrencias(const QString& texto, const QString& sub);

// Position of the last occurrence of `sub`.
int PosicaoReversa(const QString& texto, const QString& sub);

// porConjunto = -1: first position at or after `inicio` whose character occurs in
// `procurado`; otherwise the position of `procurado` as a substring at or after `inicio`.
int PosicaoCaractere(int inicio, const QString& texto, const QString& procurado, int porConjunto);

// The value as text (CStr), leading blanks removed, left-aligned in n characters filled
// on the right with the first character of `preenchimento`; a longer value is cut on the
// right. A null value or an empty fill text raises GErro 94 / 5, as the old runtime did.
QString PreencheDireita(const QVariant& valor, int n, const QString& preenchimento);
// Right-aligned: filled on the left, a longer value keeps its last n characters.
QString PreencheEsquerda(const QVariant& valor, int n, const QString& preenchimento);

// Position of `palavra` as a whole word in `texto`, ignoring case. Word characters are
// codes 47-57 and 65-112 after upper-casing; a word that begins or ends with "," needs no
// boundary on that side. With foraColchetes, a hit must have balanced "[" "]" on both sides.
int ProcuraPalavra(const QString& texto, const QString& palavra, bool foraColchetes);

// Date or time format of an edit mask: "99/99/9999" -> "dd/mm/yyyy" (or "mm/dd/yyyy" when
// the regional order is not day-first), "99:99" -> "hh:mm", "" -> "dd/mm/yy"; a mask
// without "9" is returned unchanged.
QString MascaraParaFormato(const QString& mascara);

// True while the program folder is not set: the code runs outside a started program.
bool DiretorioVazio();

} // namespace zorv
