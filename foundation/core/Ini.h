#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace zorv {

// The text of one INI file in the layout the Windows profile functions read and write:
// "[section]" lines, "key=value" lines, ";" comment lines, Windows-1252 bytes, CR LF line
// ends. Sections and keys match ignoring case (Unicode folding) and surrounding blanks; only
// the first section of a name and the first key of a name in it count. Lines that a change
// does not touch keep their bytes, so blank lines, comments and odd spacing survive.
class ConteudoIni {
public:
    ConteudoIni() = default;
    explicit ConteudoIni(const QByteArray& bytes);

    QByteArray Bytes() const;

    // The value, blanks trimmed and one pair of surrounding double quotes removed; nothing
    // when the section or the key is missing.
    std::optional<QString> Valor(const QString& secao, const QString& chave) const;

    // Replaces the value on the key's own line (keeping the key's spelling), or adds the key
    // after the last non-blank line of its section, or appends the section at the end of the
    // file; no blank line is ever added. Returns whether the text changed.
    bool Grava(const QString& secao, const QString& chave, const QString& valor);
    bool ApagaChave(const QString& secao, const QString& chave);
    // The header and the keys go; comment and blank lines of the section stay.
    bool ApagaSecao(const QString& secao);

private:
    struct Linha {
        QByteArray bytes; // without the "\n" (a CR before it stays here)
        bool quebra = true;
    };
    int Secao(const QString& secao) const; // index of the header line, -1 when absent
    int FimSecao(int cabecalho) const;     // index of the next header (or the end)
    int Chave(int cabecalho, const QString& chave) const;
    void Insere(int posicao, const QString& texto);

    std::vector<Linha> linhas_;
};

// The value of a key of an INI file (see ConteudoIni::Valor), read whole; the empty text
// when the file, the section or the key is missing.
QString LeIni(const QString& secao, const QString& chave, const QString& arquivo);

// The key read as an integer the way GetPrivateProfileInt reads it (blanks, an optional sign,
// the leading decimal digits, wrapping at 32 bits; 0 when the value does not begin with a
// number), or the default when the key is missing or empty; returned as its decimal text.
QString LeIniInteiro(const QString& secao, const QString& chave, int padrao, const QString& arquivo);
// The same reading of a value already taken from the file.
int InteiroPerfil(const QString& valor, int padrao);

// Writes the value under the key, creating the file, the section and the key as needed. No
// value deletes the key; no key deletes the section. The file is rewritten through a
// temporary file in its folder and a rename, so a failed write leaves the old file whole;
// ZORV.INI always gets mode 0600 (it holds the database password), another file keeps its
// mode. Line breaks inside the texts become blanks: they would split the line into
// entries of their own. Returns false when the file could not be read or written.
bool GravaIni(const QString& secao, const std::optional<QString>& chave, const std::optional<QString>& valor,
              const QString& arquivo);

// The text as one line of an INI file: each CR and LF becomes a blank.
QString LinhaIni(QString texto);

// The whole file's bytes; a missing file reads as empty and succeeds. False when it exists but
// cannot be read.
bool LeArquivoIni(const QString& arquivo, QByteArray& bytes);
// Writes the whole file in one step: a temporary file in the same folder, flushed and synced,
// renamed over the old one (through a symbolic link to its target), so a reader sees the old
// file or the new one and a failed write leaves the old one whole. ZORV.INI gets mode 0600,
// another existing file keeps its mode. False when any step failed.
bool GravaArquivoIni(const QString& arquivo, const QByteArray& bytes);

} // namespace zorv
