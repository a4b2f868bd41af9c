/*
 * Builds a resource file in memory and writes it to disk. Entries collect in entradas_ through
 * AdicionaTexto, AdicionaImagem and AdicionaImagensDe, and every one passes through Adiciona,
 * which refuses an id that is already used. Texts are checked against Windows-1252, scrambled with
 * the key and tested for a round trip before they are stored. Gera lays out Slots() twelve-byte
 * slots, fills them by hashing each id and probing forward, and appends each entry's bytes; Grava
 * writes that result. LeFonteTextos separately parses the UTF-8 texts source into a key and
 * numbered texts.
 */
#include "GravadorRecursos.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>
#include <limits>

#include "ConcluiGravacao.h"
#include "Embaralha.h"
#include "GErro.h"
#include "Recursos.h"
#include "Win1252.h"

namespace zorv {
namespace {

const QLatin1String kOrigemGravadorRecursos("GravadorRecursos");
// Each slot holds three little-endian 32-bit integers: size, offset and id. Slot s starts at byte
// (s - 1) * 12, so slot 3 starts at byte 24.
constexpr int kTamanhoSlot = 12;
// Texts take ids below kBaseIdImagem and pictures take ids from kBaseIdImagem up, so the two kinds
// never share an id.
constexpr int kMaiorTexto = kBaseIdImagem - 1;

// Every validation failure raises GErro number 5 with this origin; control never comes back to the
// caller.
[[noreturn]] void Recusa(const QString& motivo) {
    throw GErro(5, kOrigemGravadorRecursos, motivo);
}

// Trial division up to the square root, where d <= n / d avoids computing d * d. For 11 it tries
// only 2 and 3 and finds a prime; for 15 it stops at 3.
bool Primo(int n) {
    if (n < 2) return false;
    for (int d = 2; d <= n / d; ++d)
        if (n % d == 0) return false;
    return true;
}

// Writes v as four little-endian bytes at pos; b must already be long enough for pos + 4.
void PoeInt32(QByteArray& b, qsizetype pos, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + pos);
}

// Turns "\n" into CR LF, "\t" into a tab and "\\" into one backslash. Any other character after a
// backslash, or a backslash at the very end, is refused with the position onde. For example "a\nb"
// becomes a, CR, LF, b.
QString Desescapa(const QString& texto, const QString& onde) {
    QString saida;
    saida.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('\\')) {
            saida.append(c);
            continue;
        }
        const QChar seguinte = i + 1 < texto.size() ? texto.at(i + 1) : QChar();
        if (seguinte == QLatin1Char('n'))
            saida.append(QStringLiteral("\r\n"));
        else if (seguinte == QLatin1Char('t'))
            saida.append(QLatin1Char('\t'));
        else if (seguinte == QLatin1Char('\\'))
            saida.append(QLatin1Char('\\'));
        else
            Recusa(onde + QStringLiteral(": barra invertida sem \"n\", \"t\" ou \"\\\" depois dela"));
        // Skips the escape letter, which has already been consumed.
        ++i;
    }
    return saida;
}

} // namespace

GravadorRecursos::GravadorRecursos(const QString& chave) {
    // Exactly four ASCII capitals, so toLatin1 gives exactly the four bytes that Gera copies into
    // the first slot.
    static const QRegularExpression quatroLetras(QStringLiteral("^[A-Z]{4}$"));
    if (!quatroLetras.match(chave).hasMatch())
        Recusa(QStringLiteral("a chave dos recursos deve ter quatro letras maiúsculas: \"%1\"").arg(chave));
    chave_ = chave.toLatin1();
}

void GravadorRecursos::Adiciona(int id, QByteArray dados) {
    for (const Entrada& e : entradas_)
        if (e.id == id) Recusa(QStringLiteral("o recurso %1 foi incluído duas vezes").arg(id));
    entradas_.append({id, std::move(dados)});
}

void GravadorRecursos::AdicionaTexto(int numero, const QString& texto) {
    if (numero < 0 || numero > kMaiorTexto)
        Recusa(QStringLiteral("número de texto fora da faixa 0 a %1: %2").arg(kMaiorTexto).arg(numero));
    // The stored bytes are Windows-1252, so a character with no code there could not be stored.
    for (QChar c : texto)
        if (CodigoWin1252(c) < 0)
            Recusa(QStringLiteral("o texto %1 contém o caractere \"%2\" (U+%3), que não existe na página de "
                                  "código Windows-1252")
                       .arg(numero)
                       .arg(QString(c))
                       .arg(c.unicode(), 4, 16, QLatin1Char('0')));
    const QString chave = QString::fromLatin1(chave_);
    // Unscrambling applies Embaralha a second time with the same key. A text that does not come
    // back identical through ProtegeTextoRecurso and RestauraTextoRecurso is refused instead of
    // being stored unreadable.
    const QString embaralhado = Embaralha(ProtegeTextoRecurso(texto), chave);
    if (RestauraTextoRecurso(Embaralha(embaralhado, chave)) != texto)
        Recusa(QStringLiteral("o texto %1 não volta igual do embaralhador").arg(numero));
    Adiciona(numero, ParaWin1252(embaralhado));
}

void GravadorRecursos::AdicionaImagem(int numero, const QByteArray& dados) {
    // The upper bound keeps numero + kBaseIdImagem within qint32, the width in which Gera stores
    // ids.
    if (numero < 0 || numero > std::numeric_limits<qint32>::max() - kBaseIdImagem)
        Recusa(QStringLiteral("número de figura inválido: %1").arg(numero));
    Adiciona(numero + kBaseIdImagem, dados);
}

void GravadorRecursos::AdicionaImagensDe(const QString& pasta) {
    const QDir dir(pasta);
    if (!dir.exists()) Recusa(QStringLiteral("pasta de figuras não encontrada: %1").arg(pasta));
    // One to seven digits, a dot and an alphanumeric extension. "42.png" becomes picture 42, and
    // the digit limit keeps toInt from overflowing.
    static const QRegularExpression nomeFigura(QStringLiteral("^([0-9]{1,7})\\.[A-Za-z0-9]+$"));
    // Without QDir::Hidden, hidden files are left out. Sorting by name makes the order of entries,
    // and so the file layout, repeatable from run to run.
    const QStringList nomes = dir.entryList(QDir::Files, QDir::Name);
    for (const QString& nome : nomes) {
        const auto m = nomeFigura.match(nome);
        if (!m.hasMatch())
            Recusa(QStringLiteral("nome de figura fora do padrão <número>.<extensão>: %1")
                       .arg(dir.filePath(nome)));
        QFile arquivo(dir.filePath(nome));
        if (!arquivo.open(QIODevice::ReadOnly))
            Recusa(
                QStringLiteral("não foi possível ler %1: %2").arg(arquivo.fileName(), arquivo.errorString()));
        const int numero = m.captured(1).toInt();
        // Checked here rather than left to Adiciona, so the message names the second file. "7.png"
        // and "07.jpg" both map to picture 7.
        for (const Entrada& e : entradas_)
            if (e.id == numero + kBaseIdImagem)
                Recusa(QStringLiteral("há mais de um arquivo para a figura %1 (%2)")
                           .arg(numero)
                           .arg(dir.filePath(nome)));
        AdicionaImagem(numero, arquivo.readAll());
    }
}

// A value of zero or less sends Slots back to its automatic count.
void GravadorRecursos::DefineSlots(int n) {
    slots_ = n;
}

int GravadorRecursos::Slots() const {
    if (slots_ > 0) return slots_;
    // The count is at least twice the entries plus one, rounded up to the next prime. Five entries
    // give 11 and six give 13, so the table stays under half full.
    int n = qMax(11, static_cast<int>(entradas_.size()) * 2 + 1);
    while (!Primo(n))
        ++n;
    return n;
}

QByteArray GravadorRecursos::Gera() const {
    const int n = Slots();
    // Slot 1 holds the header, so n slots hold at most n - 1 entries. Only a count fixed by
    // DefineSlots can fail this check.
    if (n < static_cast<qsizetype>(entradas_.size()) + 1)
        Recusa(QStringLiteral("%1 entradas não cabem em %2 posições").arg(entradas_.size()).arg(n));
    // Sizes and offsets are stored as qint32, so the whole file, table included, must fit in that
    // range.
    qint64 total = static_cast<qint64>(n) * kTamanhoSlot;
    for (const Entrada& e : entradas_)
        total += e.dados.size();
    if (total > std::numeric_limits<qint32>::max())
        Recusa(QStringLiteral("arquivo de recursos grande demais"));

    // The table comes first: slot 1 holds the slot count followed by the four key bytes.
    QByteArray arquivo(static_cast<qsizetype>(n) * kTamanhoSlot, '\0');
    PoeInt32(arquivo, 0, n);
    arquivo.replace(4, 4, chave_);
    // Every other slot starts empty, with size -1, offset 0 and id -1.
    for (int s = 2; s <= n; ++s) {
        const qsizetype base = static_cast<qsizetype>(s - 1) * kTamanhoSlot;
        PoeInt32(arquivo, base, -1);
        PoeInt32(arquivo, base + 4, 0);
        PoeInt32(arquivo, base + 8, -1);
    }
    // Indexed by slot number 1 to n; index 0 is never used.
    QList<bool> ocupado(n + 1, false);
    for (const Entrada& e : entradas_) {
        int s = HashRecurso(e.id, n);
        // Linear probing moves to the next slot and wraps from n back to 2, so it never lands on
        // the header slot 1.
        while (ocupado[s])
            s = s >= n ? 2 : s + 1;
        ocupado[s] = true;
        const qsizetype base = static_cast<qsizetype>(s - 1) * kTamanhoSlot;
        PoeInt32(arquivo, base, static_cast<qint32>(e.dados.size()));
        // The offset is 1-based: the data starts at the current end of the file, and that position
        // plus one is stored. With 11 slots the first entry's data begins at byte 132, stored as
        // 133.
        PoeInt32(arquivo, base + 4, static_cast<qint32>(arquivo.size() + 1));
        PoeInt32(arquivo, base + 8, e.id);
        arquivo.append(e.dados);
    }
    return arquivo;
}

void GravadorRecursos::Grava(const QString& caminho) const {
    // Gera runs before the file is opened, so a refusal leaves the file on disk untouched.
    const QByteArray dados = Gera();
    QSaveFile arquivo(caminho);
    QString motivo;
    // The success flag holds only if open succeeded and the whole buffer was written. A false
    // return from ConcluiGravacao becomes GErro 75 carrying motivo.
    if (!ConcluiGravacao(arquivo, arquivo.open(QIODevice::WriteOnly) && arquivo.write(dados) == dados.size(),
                         &motivo))
        throw GErro(75, kOrigemGravadorRecursos,
                    QStringLiteral("não foi possível gravar %1: %2").arg(caminho, motivo));
}

GravadorRecursos::FonteTextos GravadorRecursos::LeFonteTextos(const QString& caminho) {
    QFile arquivo(caminho);
    // An unreadable file gives GErro 53, which keeps it apart from the parse refusals (number 5)
    // of the overload that receives the bytes.
    if (!arquivo.open(QIODevice::ReadOnly))
        throw GErro(53, kOrigemGravadorRecursos,
                    QStringLiteral("não foi possível ler %1: %2").arg(caminho, arquivo.errorString()));
    return LeFonteTextos(arquivo.readAll(), caminho);
}

GravadorRecursos::FonteTextos GravadorRecursos::LeFonteTextos(const QByteArray& conteudo,
                                                              const QString& nomeArquivo) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QByteArray bytes = conteudo;
    // A UTF-8 byte order mark is dropped before decoding so it does not become part of the first
    // line.
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    const QString texto = utf8.decode(bytes);
    if (utf8.hasError()) Recusa(QStringLiteral("%1: o arquivo não está em UTF-8").arg(nomeArquivo));

    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,7}$"));
    FonteTextos fonte;
    QMap<int, int> linhaDe;
    // Splitting on LF and then chopping a trailing CR accepts both LF and CR LF files. Line
    // numbers in messages count from 1.
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        QString linha = linhas.at(i);
        if (linha.endsWith(QLatin1Char('\r'))) linha.chop(1);
        if (linha.isEmpty() || linha.startsWith(QLatin1Char('#'))) continue;
        const int nLinha = static_cast<int>(i + 1);
        const QString onde = QStringLiteral("%1:%2").arg(nomeArquivo).arg(nLinha);
        // Only the first tab separates the label from the text; any later tab belongs to the text.
        const qsizetype tab = linha.indexOf(QLatin1Char('\t'));
        if (tab < 0) Recusa(onde + QStringLiteral(": falta a tabulação entre o número e o texto"));
        const QString rotulo = linha.left(tab);
        const QString valor = linha.mid(tab + 1);
        if (rotulo == QLatin1String("chave")) {
            // The key line may stand anywhere in the file, but only once. isNull tells "not seen
            // yet" apart from a value that has been set.
            if (!fonte.chave.isNull())
                Recusa(onde + QStringLiteral(": a linha \"chave\" aparece mais de uma vez"));
            if (!QRegularExpression(QStringLiteral("^[A-Z]{4}$")).match(valor).hasMatch())
                Recusa(onde + QStringLiteral(": a chave deve ter quatro letras maiúsculas"));
            fonte.chave = valor;
            continue;
        }
        // The digit pattern is checked before toInt, so an overlong label cannot overflow; the
        // number must also not exceed kMaiorTexto.
        if (!numero.match(rotulo).hasMatch() || rotulo.toInt() > kMaiorTexto)
            Recusa(onde + QStringLiteral(": número de texto inválido \"%1\"").arg(rotulo));
        const int n = rotulo.toInt();
        // linhaDe remembers each number's line so a duplicate can be reported together with the
        // line of its first use.
        if (linhaDe.contains(n))
            Recusa(onde +
                   QStringLiteral(": o número %1 já foi usado na linha %2").arg(n).arg(linhaDe.value(n)));
        const QString t = Desescapa(valor, onde);
        // Checked after unescaping, so a "\t" is tested as the tab it becomes.
        for (QChar c : t)
            if (CodigoWin1252(c) < 0)
                Recusa(onde +
                       QStringLiteral(": o caractere \"%1\" não existe na página de código Windows-1252")
                           .arg(QString(c)));
        linhaDe.insert(n, nLinha);
        fonte.textos.insert(n, t);
    }
    if (fonte.chave.isNull()) Recusa(nomeArquivo + QStringLiteral(": falta a linha \"chave\""));
    return fonte;
}

} // namespace zorv
