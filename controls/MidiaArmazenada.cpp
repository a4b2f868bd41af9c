/*
 * Encodes a whole file and its name into a media column's bytes and reads them back, in one of two
 * layouts chosen from the file's extension by TipoMidia. CodificaMidia does the writing with
 * PedacosMidia and CabecalhoMidia: it pulls the file through a reader callback and pushes each
 * part to an appender. LeMidia does the reading: it checks the header against the column's length
 * and yields the name, start and size that ConteudoMidia and GravaMidiaEmArquivo use.
 * NomeArquivoSeguro and TipoExecutavel judge a stored name before the bytes are saved or handed
 * on. Malformed columns and failed reads or writes raise GErro.
 */
#include "MidiaArmazenada.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QtEndian>

#include "ArquivoAtomico.h"
#include "ArquivoEmUso.h"
#include "GErro.h"
#include "Win1252.h"

namespace zorv {
namespace {

// Source named in each GErro these functions raise.
const char kOrigemMidiaArmazenada[] = "GCpMM";
constexpr int kMaxNome = 255;

// Raises GErro 5 with the given reason; LeMidia uses it for each malformed column.
[[noreturn]] void ErroColuna(const char* porque) {
    throw GErro(5, QString::fromLatin1(kOrigemMidiaArmazenada), QString::fromUtf8(porque));
}

// The trim of the name-prefixed layout removes blanks only, as the old runtime's Trim did.
QString SemBrancos(const QString& s) {
    qsizetype i = 0, f = s.size();
    while (i < f && s.at(i) == QLatin1Char(' '))
        ++i;
    while (f > i && s.at(f - 1) == QLatin1Char(' '))
        --f;
    return s.mid(i, f - i);
}

// A stored name's bytes; a zero byte, where there is one, ends the name.
QString NomeGravado(QByteArray bytes) {
    // Example: the bytes "a.txt", 00, "xy" decode as "a.txt"; without a zero byte, all the bytes
    // are used.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0) bytes.truncate(zero);
    return DeWin1252(bytes);
}

} // namespace

int TipoMidia(const QString& caminho) {
    if (caminho.isEmpty()) return 0;
    // Only the last four characters count, upper-cased and looked up as a substring: "foto.bmp"
    // ends in ".BMP" and gives 2, "foto.gif" gives -1.
    const QString cauda = caminho.right(4).toUpper();
    if (QStringLiteral(".BMP/.DIB/.WMF").contains(cauda)) return 2;
    if (QStringLiteral(".GIF/.JPG/.EMF/.ICO/.CUR").contains(cauda)) return -1;
    return 0;
}

QList<qint64> PedacosMidia(qint64 tamanho) {
    // Example: 70000 bytes give 2 whole pieces and a remainder of 6000, so the list is 6000,
    // 32000, 32000; 0 bytes give an empty list.
    const qint64 inteiros = tamanho / kPedacoMidia;
    if (inteiros > 32767)
        throw GErro(6, QString::fromLatin1(kOrigemMidiaArmazenada), QStringLiteral("Estouro de capacidade"));
    QList<qint64> r;
    if (tamanho % kPedacoMidia) r.append(tamanho % kPedacoMidia);
    for (qint64 i = 0; i < inteiros; ++i)
        r.append(kPedacoMidia);
    return r;
}

QString NomeSemPasta(const QString& caminho) {
    // Takes the later of the two separators, so mixed paths work; with neither, the result is -1
    // and the whole path is returned.
    const qsizetype barra =
        std::max(caminho.lastIndexOf(QLatin1Char('/')), caminho.lastIndexOf(QLatin1Char('\\')));
    return caminho.mid(barra + 1);
}

QByteArray CabecalhoMidia(const QString& caminho, qint64 tamanho) {
    if (TipoMidia(caminho) == 2) {
        QByteArray h("lt\0\0", 4);
        char l[4];
        // Narrowed to 32 bits; through CodificaMidia, PedacosMidia has already refused 32768 or
        // more whole pieces, so at most 1,048,575,999 bytes arrive here.
        qToLittleEndian<quint32>(static_cast<quint32>(tamanho), l);
        h.append(l, 4);
        return h;
    }
    // Cut to 255 characters before encoding, one byte per character, so the length fits the single
    // leading byte.
    const QByteArray n = ParaWin1252(SemBrancos(NomeSemPasta(caminho)).left(kMaxNome));
    return QByteArray(1, static_cast<char>(static_cast<uchar>(n.size()))) + n;
}

void CodificaMidia(const QString& caminho, qint64 tamanho,
                   const std::function<QByteArray(qint64, qint64)>& le,
                   const std::function<void(const QByteArray&)>& anexa) {
    // Sizes the pieces before anything is appended, so an overflow leaves the appender untouched.
    const QList<qint64> pedacos = PedacosMidia(tamanho);
    anexa(CabecalhoMidia(caminho, tamanho));
    qint64 inicio = 0;
    for (qint64 p : pedacos) {
        const QByteArray bytes = le(inicio, p);
        // A reader that returns fewer bytes than asked raises GErro 62; by then the header and
        // earlier pieces have already gone to anexa.
        if (bytes.size() != p)
            throw GErro(62, QString::fromLatin1(kOrigemMidiaArmazenada),
                        QStringLiteral("Leitura além do fim do arquivo"));
        anexa(bytes);
        inicio += p;
    }
    // The picture layout keeps its name after the bytes, untrimmed and not cut to length.
    if (TipoMidia(caminho) == 2) anexa(ParaWin1252(NomeSemPasta(caminho)));
}

QByteArray CodificaMidia(const QString& caminho, const QByteArray& conteudo) {
    QByteArray r;
    CodificaMidia(
        caminho, conteudo.size(), [&](qint64 i, qint64 n) { return conteudo.mid(i, n); },
        [&](const QByteArray& b) { r.append(b); });
    return r;
}

bool EhLayoutFigura(const QByteArray& coluna) {
    return coluna.size() >= 4 && coluna.startsWith(QByteArray("lt\0\0", 4));
}

MidiaLida LeMidia(const QByteArray& coluna) {
    MidiaLida m;
    if (EhLayoutFigura(coluna)) {
        if (coluna.size() < 8) ErroColuna("Coluna de mídia incompleta");
        // Example: the mark, a length of 100, 100 file bytes and "a.bmp" give Cabecalho 8, Tamanho
        // 100 and the name read from offset 108.
        const qint64 l = qFromLittleEndian<quint32>(coluna.constData() + 4);
        if (8 + l > coluna.size()) ErroColuna("Coluna de mídia incompleta");
        // Written with no terminator.
        m.Nome = NomeGravado(coluna.mid(8 + l, kMaxNome));
        m.Cabecalho = 8;
        m.Tamanho = l;
    } else {
        if (coluna.isEmpty()) ErroColuna("Coluna de mídia vazia");
        // Example: a first byte of 5, then "x.txt" and 20 file bytes, give Cabecalho 6 and Tamanho
        // 20; the file runs to the column's end.
        const qint64 n = static_cast<uchar>(coluna.at(0));
        if (1 + n > coluna.size()) ErroColuna("Coluna de mídia incompleta");
        m.Nome = NomeGravado(coluna.mid(1, n));
        m.Cabecalho = n + 1;
        m.Tamanho = coluna.size() - m.Cabecalho;
    }
    // An empty name, including one cut to nothing by a leading zero byte, is refused in both
    // layouts.
    if (m.Nome.isEmpty()) ErroColuna("Coluna de mídia sem nome de arquivo");
    return m;
}

QByteArray ConteudoMidia(const QByteArray& coluna) {
    const MidiaLida m = LeMidia(coluna);
    return coluna.mid(m.Cabecalho, m.Tamanho);
}

QString NomeArquivoSeguro(const QString& nome) {
    QString r;
    for (QChar c : NomeSemPasta(nome))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !(c.unicode() >= 0x80 && c.unicode() < 0xA0))
            r.append(c);
    r = SemBrancos(r);
    // A name left empty, or left as a folder reference, becomes "midia".
    if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String("..")) r = QStringLiteral("midia");
    // Linux names are bytes: accented Windows-1252 names may grow past 255 in UTF-8.
    while (QFile::encodeName(r).size() > kMaxNome) {
        const qsizetype ponto = r.lastIndexOf(QLatin1Char('.'));
        // An extension of up to 15 characters after the dot is kept by removing the character
        // before the dot; otherwise the end is cut. Each pass removes one character, so the loop
        // ends.
        if (ponto > 0 && r.size() - ponto <= 16)
            r.remove(ponto - 1, 1);
        else
            r.chop(1);
    }
    return r;
}

bool TipoExecutavel(const QString& caminho) {
    static const QStringList kTipos = {QStringLiteral("application/x-executable"),
                                       QStringLiteral("application/x-sharedlib"),
                                       QStringLiteral("application/x-pie-executable"),
                                       QStringLiteral("application/x-elf"),
                                       QStringLiteral("application/x-shellscript"),
                                       QStringLiteral("application/x-desktop"),
                                       QStringLiteral("application/x-ms-dos-executable"),
                                       QStringLiteral("application/x-msdownload"),
                                       QStringLiteral("application/vnd.microsoft.portable-executable"),
                                       QStringLiteral("application/x-msi"),
                                       QStringLiteral("application/x-ms-shortcut"),
                                       QStringLiteral("application/x-bat"),
                                       QStringLiteral("application/x-java-archive"),
                                       QStringLiteral("application/java-archive"),
                                       QStringLiteral("application/x-java-jnlp-file"),
                                       QStringLiteral("application/vnd.appimage"),
                                       QStringLiteral("application/x-iso9660-appimage"),
                                       QStringLiteral("application/x-perl"),
                                       QStringLiteral("application/x-ruby"),
                                       QStringLiteral("application/x-php"),
                                       QStringLiteral("application/x-csh"),
                                       QStringLiteral("text/x-python"),
                                       QStringLiteral("text/x-python3"),
                                       QStringLiteral("application/x-python-code"),
                                       QStringLiteral("application/javascript"),
                                       QStringLiteral("text/javascript"),
                                       QStringLiteral("application/x-powershell"),
                                       QStringLiteral("text/vbscript"),
                                       QStringLiteral("text/x-vbscript"),
                                       QStringLiteral("application/x-mswinurl"),
                                       QStringLiteral("application/x-ms-application"),
                                       QStringLiteral("application/x-deb"),
                                       QStringLiteral("application/vnd.debian.binary-package"),
                                       QStringLiteral("application/x-rpm"),
                                       QStringLiteral("application/x-executable-script")};
    // Extensions Windows or a desktop would run, whether or not the MIME database knows them.
    static const QStringList kExtensoes = {
        QStringLiteral("exe"), QStringLiteral("com"),  QStringLiteral("bat"),     QStringLiteral("cmd"),
        QStringLiteral("scr"), QStringLiteral("pif"),  QStringLiteral("cpl"),     QStringLiteral("msi"),
        QStringLiteral("msp"), QStringLiteral("lnk"),  QStringLiteral("vbs"),     QStringLiteral("vbe"),
        QStringLiteral("js"),  QStringLiteral("jse"),  QStringLiteral("wsf"),     QStringLiteral("wsh"),
        QStringLiteral("hta"), QStringLiteral("ps1"),  QStringLiteral("reg"),     QStringLiteral("jar"),
        QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("csh"),     QStringLiteral("ksh"),
        QStringLiteral("zsh"), QStringLiteral("py"),   QStringLiteral("pyc"),     QStringLiteral("pl"),
        QStringLiteral("rb"),  QStringLiteral("php"),  QStringLiteral("desktop"), QStringLiteral("appimage"),
        QStringLiteral("run"), QStringLiteral("bin"),  QStringLiteral("deb"),     QStringLiteral("rpm"),
        QStringLiteral("so"),  QStringLiteral("url")};
    const QString nome = NomeSemPasta(caminho);
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // Extensions are checked first, lower-cased and on the name alone, so "Setup.EXE" is caught
    // without opening the file.
    if (ponto >= 0 && kExtensoes.contains(nome.mid(ponto + 1).toLower())) return true;
    const QMimeDatabase db;
    // Both the name-based and the content-based guess are tested, and inherits also accepts
    // subtypes of each listed type.
    for (const QMimeType& t : {db.mimeTypeForFile(caminho, QMimeDatabase::MatchExtension),
                               db.mimeTypeForFile(caminho, QMimeDatabase::MatchContent)})
        for (const QString& tipo : kTipos)
            if (t.inherits(tipo)) return true;
    // At this last step, a file that cannot be opened counts as not executable.
    QFile f(caminho);
    // A script with an interpreter line runs whatever its name says.
    return f.open(QIODevice::ReadOnly) && f.read(2) == "#!";
}

void GravaMidiaEmArquivo(const QByteArray& coluna, const QString& destino, bool privado) {
    // Written over the live database (or a file of it), the stored media would destroy it; asked
    // before the name is removed or opened.
    if (const std::optional<QString> recusa = RecusaGravacao(destino))
        throw GErro(70, QString::fromLatin1(kOrigemMidiaArmazenada), *recusa);
    // Parsed before the target is opened, so a malformed column raises GErro 5 and the target
    // stays untouched.
    const MidiaLida m = LeMidia(coluna);
    const QFileInfo info(destino);
    const auto falha = [&](const QString& descricao) {
        // Example: a target in a missing folder gives 76, whatever the writer reported; the
        // description stays the writer's message.
        long numero = 75;
        if (!info.absoluteDir().exists())
            numero = 76;
        else if ((info.exists() && !info.isWritable()) || !QFileInfo(info.absolutePath()).isWritable())
            numero = 70;
        throw GErro(numero, QString::fromLatin1(kOrigemMidiaArmazenada), descricao);
    };
    // A file the person names, as every other the program writes for a person; the field's own
    // copy owner-only and never executable.
    ArquivoAtomico f(destino, privado ? mode_t(0600) : ArquivoAtomico::kModoDoUsuario);
    if (!f.Abre()) falha(f.Erro());
    // A write that fell short stays with the file, for Conclui to say.
    for (qint64 pos = 0; pos < m.Tamanho; pos += kPedacoMidia) {
        // Pieces are at most 32000 bytes; an empty stored file writes nothing in this loop.
        const qint64 n = std::min(kPedacoMidia, m.Tamanho - pos);
        if (f.Arquivo().write(coluna.constData() + m.Cabecalho + pos, n) != n) break;
    }
    if (!f.Conclui()) falha(f.Erro());
}

} // namespace zorv
