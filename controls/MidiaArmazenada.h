#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

namespace zorv {

// How a media column holds one whole file and its name.
//
// Picture layout (bitmaps and metafiles): "lt" 00 00, the file's length L (32 bits,
// little-endian), the L file bytes, then the name without its folder, one Windows-1252 byte
// per character, untrimmed, with no length and no terminator.
// Name-prefixed layout (everything else): the name's length N (0-255), the N name bytes
// (trimmed, cut to 255 characters), then the file bytes.
// The reader tells the two apart by the first four bytes. A Null column holds no media.

// Kind of a file by its path: 2 bitmap or metafile (picture layout), -1 another picture,
// 0 any other file (both name-prefixed). The last four characters, upper-cased, are looked
// up in ".BMP/.DIB/.WMF" and then in ".GIF/.JPG/.EMF/.ICO/.CUR", so "x.jpeg" is a plain file.
int TipoMidia(const QString& caminho);
// True for the kinds shown as a picture (2 and -1).
inline bool TipoEhFigura(int tipo) {
    return tipo == 2 || tipo == -1;
}

// Files move between disk and column in pieces of at most this many bytes.
constexpr qint64 kPedacoMidia = 32000;
// The sizes of the pieces a file of `tamanho` bytes is appended in: the remainder first
// (when not 0), then the whole pieces. A file needing more than 32767 whole pieces raises
// GErro 6 (overflow), before anything is appended.
QList<qint64> PedacosMidia(qint64 tamanho);

// The name part of a path: what follows its last "/" or "\".
QString NomeSemPasta(const QString& caminho);

// The header bytes for a file of that path and length: eight bytes for the picture layout,
// N + 1 for the other.
QByteArray CabecalhoMidia(const QString& caminho, qint64 tamanho);

// Writes the column value for a file: header, the file's bytes in the pieces of PedacosMidia
// read through `le` (offset, count), and for the picture layout the name. Each piece goes to
// `anexa` in order, as a column would be appended to.
void CodificaMidia(const QString& caminho, qint64 tamanho,
                   const std::function<QByteArray(qint64 inicio, qint64 quantos)>& le,
                   const std::function<void(const QByteArray&)>& anexa);
// The whole column value for a file held in memory.
QByteArray CodificaMidia(const QString& caminho, const QByteArray& conteudo);

// True when the value starts with the picture mark 6C 74 00 00.
bool EhLayoutFigura(const QByteArray& coluna);

// What a column holds: the stored name, where the file's bytes start (the header length h)
// and how many there are. A value too short for what its header announces raises GErro 5
// (invalid argument), as does a column with no name.
struct MidiaLida {
    QString Nome;
    qint64 Cabecalho = 0;
    qint64 Tamanho = 0;
};
MidiaLida LeMidia(const QByteArray& coluna);

// The stored file's bytes.
QByteArray ConteudoMidia(const QByteArray& coluna);

// A stored name reduced to a bare file name that is safe to join to a folder: the part after
// the last separator, control characters dropped, "." and ".." refused (a fallback name
// instead), cut to fit the file system's 255 bytes while keeping the extension.
QString NomeArquivoSeguro(const QString& nome);

// True for a file that could run as a program when handed to the desktop: executables,
// libraries, scripts, launchers and installers, by name or by content.
bool TipoExecutavel(const QString& caminho);

// Writes the stored file's bytes to a file through ArquivoAtomico, replacing any file of that
// name whole: as every file a person names is written (kModoDoUsuario: where nothing can be made
// beside a file the person may write, it is written in place), or, when `privado`, as the
// field's own copy with mode 0600. Raises GErro 70 when the target may not be written, 76 when
// its folder does not exist, 75 for any other failure to create or write it, the description
// being the writer's message (which file and why); nothing is left half-written under the
// target's name unless it was written in place, which the description then says.
void GravaMidiaEmArquivo(const QByteArray& coluna, const QString& destino, bool privado = false);

} // namespace zorv
