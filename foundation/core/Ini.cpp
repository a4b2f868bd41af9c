/*
 * Reads and edits INI files one line at a time while keeping every untouched line byte for byte.
 * ConteudoIni splits the bytes at each LF into Linha records and records whether the line had its
 * LF. Le decodes and classifies a line on demand, so Secao, FimSecao and Chave re-read lines on
 * every search instead of keeping an index. The free functions load a file with LeArquivoIni,
 * apply one change through ConteudoIni and call GravaArquivoIni only when the text changed.
 */
#include "Ini.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArquivoAtomico.h"
#include "Win1252.h"

namespace zorv {
namespace {

// LF is absent from this set because lines are already split on it; CR counts as a blank, so a CR
// LF line trims cleanly.
bool EhBranco(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

QString Apara(QStringView s) {
    qsizetype i = 0, f = s.size();
    while (i < f && EhBranco(s[i]))
        ++i;
    while (f > i && EhBranco(s[f - 1]))
        --f;
    return s.mid(i, f - i).toString();
}

// Sections and keys compare without regard to case.
bool Iguais(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// What one line of the file is, read the way the profile functions read it.
struct Leitura {
    enum Tipo { Branca, Comentario, Cabecalho, Entrada, Outra } tipo = Branca;
    QString nome;         // section or key, trimmed
    qsizetype igual = -1; // position of "=" in the line
    QString valor;        // trimmed, as it stands in the file
};

// The first non-blank character decides the type: ";" makes a comment, "[" a header, a line
// containing "=" an entry, and anything else Outra. For example "  Porta = 5432 " gives nome
// "Porta" and valor "5432".
Leitura Le(const QByteArray& bytes) {
    const QString linha = DeWin1252(bytes);
    Leitura l;
    qsizetype i = 0;
    while (i < linha.size() && EhBranco(linha[i]))
        ++i;
    if (i == linha.size()) return l;
    if (linha[i] == QLatin1Char(';')) {
        l.tipo = Leitura::Comentario;
    } else if (linha[i] == QLatin1Char('[')) {
        l.tipo = Leitura::Cabecalho;
        const qsizetype fim = linha.indexOf(QLatin1Char(']'), i + 1);
        // A header with no "]" takes the rest of the line as its name.
        l.nome = Apara(QStringView(linha).mid(i + 1, fim < 0 ? -1 : fim - i - 1));
    } else if ((l.igual = linha.indexOf(QLatin1Char('='), i)) >= 0) {
        l.tipo = Leitura::Entrada;
        l.nome = Apara(QStringView(linha).mid(i, l.igual - i));
        l.valor = Apara(QStringView(linha).mid(l.igual + 1));
    } else {
        l.tipo = Leitura::Outra;
    }
    return l;
}

} // namespace

QString LinhaIni(QString texto) {
    texto.replace(QLatin1Char('\r'), QLatin1Char(' '));
    texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return texto;
}

bool LeArquivoIni(const QString& arquivo, QByteArray& bytes) {
    QFile f(arquivo);
    // A missing file reads as empty, which is how GravaIni creates a new file.
    if (!f.exists()) return true;
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool GravaArquivoIni(const QString& arquivo, const QByteArray& bytes) {
    QString destino = arquivo;
    const QFileInfo info(arquivo);
    // Following the link lets the rename replace its target while the link itself stays in place.
    if (info.isSymLink()) destino = info.symLinkTarget();
    const mode_t modo = QFileInfo(destino).fileName() == QLatin1String("ZORV.INI")
                            ? 0600
                            : ModoExistente(destino, ArquivoAtomico::kModoDaMascara);
    return GravaArquivoAtomico(destino, bytes, modo);
}

// A final piece without LF keeps quebra false, so Bytes reproduces the input exactly. Empty input
// gives no lines, and "a\n" gives one line "a" with quebra set.
ConteudoIni::ConteudoIni(const QByteArray& bytes) {
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        const qsizetype fim = bytes.indexOf('\n', inicio);
        if (fim < 0) {
            linhas_.push_back({bytes.mid(inicio), false});
            break;
        }
        linhas_.push_back({bytes.mid(inicio, fim - inicio), true});
        inicio = fim + 1;
    }
}

QByteArray ConteudoIni::Bytes() const {
    QByteArray out;
    for (const Linha& l : linhas_) {
        out += l.bytes;
        if (l.quebra) out += '\n';
    }
    return out;
}

int ConteudoIni::Secao(const QString& secao) const {
    const QString nome = Apara(secao);
    for (size_t i = 0; i < linhas_.size(); ++i) {
        const Leitura l = Le(linhas_[i].bytes);
        if (l.tipo == Leitura::Cabecalho && Iguais(l.nome, nome)) return int(i);
    }
    return -1;
}

// When no header follows, the result is the line count, so the section runs to the end of the
// file.
int ConteudoIni::FimSecao(int cabecalho) const {
    size_t i = cabecalho + 1;
    while (i < linhas_.size() && Le(linhas_[i].bytes).tipo != Leitura::Cabecalho)
        ++i;
    return int(i);
}

int ConteudoIni::Chave(int cabecalho, const QString& chave) const {
    const QString nome = Apara(chave);
    const int fim = FimSecao(cabecalho);
    // Only the first matching key inside the section counts; later duplicates are never reached.
    for (int i = cabecalho + 1; i < fim; ++i) {
        const Leitura l = Le(linhas_[i].bytes);
        if (l.tipo == Leitura::Entrada && Iguais(l.nome, nome)) return i;
    }
    return -1;
}

void ConteudoIni::Insere(int posicao, const QString& texto) {
    // A last line without its line break gets one before anything follows it.
    if (posicao > 0 && !linhas_[posicao - 1].quebra) {
        // The CR makes the joined line end in CR LF like the inserted ones.
        linhas_[posicao - 1].bytes += '\r';
        linhas_[posicao - 1].quebra = true;
    }
    // Inserted lines end in CR and carry quebra, giving the CR LF ending the file layout expects.
    linhas_.insert(linhas_.begin() + posicao, Linha{ParaWin1252(texto) + '\r', true});
}

std::optional<QString> ConteudoIni::Valor(const QString& secao, const QString& chave) const {
    const int s = Secao(secao);
    if (s < 0) return std::nullopt;
    const int k = Chave(s, chave);
    if (k < 0) return std::nullopt;
    QString v = Le(linhas_[k].bytes).valor;
    // Only one outer pair of quotes is removed: a stored "\"a b\"" reads as a b, and a single "\""
    // stays as it is.
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"'))
        v = v.mid(1, v.size() - 2);
    return v;
}

bool ConteudoIni::Grava(const QString& secao, const QString& chave, const QString& valor) {
    const QString nomeChave = Apara(chave);
    const int s = Secao(secao);
    if (s < 0) {
        const int fim = int(linhas_.size());
        // A missing section is appended with its key at the end of the file, with no blank line
        // before it.
        Insere(fim, QLatin1Char('[') + Apara(secao) + QLatin1Char(']'));
        Insere(fim + 1, nomeChave + QLatin1Char('=') + valor);
        return true;
    }
    const int k = Chave(s, chave);
    if (k >= 0) {
        Linha& linha = linhas_[k];
        // Le works on the decoded text, but Windows-1252 is one byte per character, so the "="
        // position is also a byte position. Everything up to and including "=" stays, so "Porta =
        // 1\r" with valor "2" becomes "Porta =2\r".
        const QByteArray nova = linha.bytes.left(Le(linha.bytes).igual + 1) + ParaWin1252(valor) + '\r';
        // A line that lacked its LF counts as a change even when its bytes match, because the line
        // break is added.
        const bool mudou = nova != linha.bytes || !linha.quebra;
        linha = {nova, true};
        return mudou;
    }
    // The new key goes after the section's last non-blank line, so blank lines separating it from
    // the next section stay below the key.
    int ultima = s;
    for (int i = s + 1, fim = FimSecao(s); i < fim; ++i)
        if (Le(linhas_[i].bytes).tipo != Leitura::Branca) ultima = i;
    Insere(ultima + 1, nomeChave + QLatin1Char('=') + valor);
    return true;
}

bool ConteudoIni::ApagaChave(const QString& secao, const QString& chave) {
    const int s = Secao(secao);
    const int k = s < 0 ? -1 : Chave(s, chave);
    if (k < 0) return false;
    linhas_.erase(linhas_.begin() + k);
    return true;
}

bool ConteudoIni::ApagaSecao(const QString& secao) {
    const int s = Secao(secao);
    if (s < 0) return false;
    const int fim = FimSecao(s);
    // Comments and blank lines are collected first and reinserted where the header stood, so only
    // the header and the other lines go.
    std::vector<Linha> ficam;
    for (int i = s + 1; i < fim; ++i) {
        const auto tipo = Le(linhas_[i].bytes).tipo;
        if (tipo == Leitura::Branca || tipo == Leitura::Comentario) ficam.push_back(linhas_[i]);
    }
    linhas_.erase(linhas_.begin() + s, linhas_.begin() + fim);
    linhas_.insert(linhas_.begin() + s, ficam.begin(), ficam.end());
    return true;
}

QString LeIni(const QString& secao, const QString& chave, const QString& arquivo) {
    QByteArray bytes;
    if (!LeArquivoIni(arquivo, bytes)) return {};
    return ConteudoIni(bytes).Valor(secao, chave).value_or(QString());
}

// Parses the value the way GetPrivateProfileInt does. " -12abc" gives -12, "abc" gives 0, and
// "4294967297" wraps to 1; unsigned arithmetic makes the wrap well defined.
int InteiroPerfil(const QString& v, int padrao) {
    if (v.isEmpty()) return padrao;
    qsizetype i = 0;
    while (i < v.size() && EhBranco(v[i]))
        ++i;
    bool negativo = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+')))
        negativo = v[i++] == QLatin1Char('-');
    quint32 n = 0;
    for (; i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); ++i)
        n = n * 10u + quint32(v[i].unicode() - '0');
    // Negation modulo 2^32, which qint32 then reads as the negative number.
    if (negativo) n = 0u - n;
    return qint32(n);
}

QString LeIniInteiro(const QString& secao, const QString& chave, int padrao, const QString& arquivo) {
    return QString::number(InteiroPerfil(LeIni(secao, chave, arquivo), padrao));
}

bool GravaIni(const QString& secao, const std::optional<QString>& chave, const std::optional<QString>& valor,
              const QString& arquivo) {
    QByteArray bytes;
    if (!LeArquivoIni(arquivo, bytes)) return false;
    ConteudoIni ini(bytes);
    // Line breaks become blanks before any name is matched or written, so a single value cannot
    // add lines to the file.
    const QString s = LinhaIni(secao);
    bool mudou;
    if (!chave)
        mudou = ini.ApagaSecao(s);
    else if (!valor)
        mudou = ini.ApagaChave(s, LinhaIni(*chave));
    else
        mudou = ini.Grava(s, LinhaIni(*chave), LinhaIni(*valor));
    // Unchanged text skips the write entirely and still reports success.
    return !mudou || GravaArquivoIni(arquivo, ini.Bytes());
}

} // namespace zorv
