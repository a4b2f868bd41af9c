#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zorv {

// The resource file ZORV.RES: every caption, message, tooltip and toolbar picture of the
// program is a numbered resource of it. Layout (little-endian 32-bit integers, 1-based byte
// positions): a table of N slots of 12 bytes; slot 1 is the header (N, then the four letters
// of the resource key, then 4 unused bytes); slots 2..N hold length (-1 = empty slot),
// position and id. A string is stored under its number, scrambled with Embaralha under the
// resource key; a picture p is stored under p + 1000000, its file bytes as they are.
// Characters the scrambler cannot give back (codes 0-30 and 128-158: line breaks, tabs,
// "“", "–", "…", "€") are written as code 127 and a stand-in, and restored after unscrambling.
// Single-threaded: every look-up moves the one shared file position.

constexpr int kBaseIdImagem = 1000000;

// Opens ctx().ArquivoRecursos for reading and reads the slot count and the key. False when
// the file does not exist or cannot be read (the file is then closed). A header whose key is
// not usable marks the file as corrupt: it opens with a slot count of 0.
bool AbreArquivoRecursos();
// The slot count read by the last open; 0 for a corrupt file (start-up ends the program then).
int SlotsRecursos();
// Closes the file and deletes the last extracted picture file.
void FechaArquivoRecursos();

// The start slot of an id: 5 * id modulo N, raised to 2 when below 2. The first form uses the
// open file's N.
int HashRecurso(int id);
int HashRecurso(int id, int nSlots);
// A text of exactly 4 characters read as its 4 Windows-1252 bytes, a little-endian signed
// 32-bit integer; 0 for any other length.
qint32 TextoParaLong(const QString& texto);

// The two sides of that stand-in form: ProtegeTextoRecurso before scrambling (the writer),
// RestauraTextoRecurso after unscrambling (the reader).
QString ProtegeTextoRecurso(const QString& texto);
QString RestauraTextoRecurso(const QString& texto);

// The text of string id; the empty text when absent. A file that is not open is opened again
// (twice at most); any other failure shows "Ocorreu um erro inesperado ao carregar o
// resource <id>!" and gives the empty text.
QString CarregaResString(int id);
// The string with each "[k]" replaced by the text of valores[k - 1], every occurrence.
QString CarregaResStringParam(int id, const QVariantList& valores);
QString CarregaResStringParam(int id, const QStringList& valores);

// The bytes of picture p; empty when absent or unreadable (no message).
QByteArray CarregaResDados(int p);
// The path of a file holding picture p, for callers that need a path: a new file in a private
// temporary folder of the process (removed when it ends). Each extraction deletes the file of
// the previous one, so the caller loads it before asking for the next. Empty when absent.
QString CarregaResImagem(int p);
// The file the last AbreArquivoRecursos opened (or tried to); caches of its pictures
// belong to it.
QString ArquivoRecursosAberto();

// Where the unexpected-error message goes. The default logs a warning; a program with
// widgets gets the critical message box titled "Erro" from the foundation (RecursosFigura.h);
// tests replace it so nothing blocks. Returns the previous one (a null argument restores the
// logging default).
using AvisoRecursos = void (*)(const QString& mensagem);
AvisoRecursos DefineAvisoRecursos(AvisoRecursos aviso);

} // namespace zorv
