/*
 * Helpers that turn property values and message parts into the text an SMTP session sends:
 * splitting and cleaning delimited lists, checking domains and addresses, preparing the body's
 * lines, dot-stuffing the DATA stream, and building the Date value, the MIME boundary and
 * attachment content types. Each function is independent. The only state is in TransparenciaSMTP,
 * which must see every byte of one DATA stream in order, and one shared QMimeDatabase.
 */
#include "TextoEMail.h"

#include <QFile>
#include <QMimeDatabase>
#include <cmath>

#include "ResolverInfo.h"
#include "Win1252.h"

namespace zorv {

// The delimiter is matched case-insensitively. A trailing delimiter adds no empty item, because
// the tail is appended only while characters remain. For example "a;b;" gives {"a","b"}, and
// "a;;b" gives {"a","","b"}.
QStringList Divide(const QString& texto, const QString& delimitador) {
    if (texto.isEmpty()) return {};
    if (delimitador.isEmpty()) return {texto};
    QStringList itens;
    qsizetype de = 0;
    for (;;) {
        const qsizetype achado = texto.indexOf(delimitador, de, Qt::CaseInsensitive);
        if (achado < 0) break;
        itens.append(texto.mid(de, achado - de));
        de = achado + delimitador.size();
    }
    if (de < texto.size()) itens.append(texto.mid(de));
    return itens;
}

QString SemQuebras(const QString& texto) {
    QString r = texto;
    r.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    return r;
}

QString LimpaItem(const QString& texto) {
    return SemQuebras(texto).remove(QLatin1Char('\t')).trimmed();
}

bool DominioValido(const QString& dominio) {
    const QString d = dominio.trimmed();
    // A dotted IPv4 address passes before the label rules apply. Otherwise "mail.example.com"
    // passes, while "host", "a..b", "x.c1" and "x.c" fail.
    if (EnderecoIPv4Valido(d)) return true;
    const QStringList rotulos = d.split(QLatin1Char('.'));
    if (rotulos.size() < 2) return false;
    const auto ascii = [](QChar c, bool digitos) {
        const char16_t u = c.unicode();
        return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
               (digitos && ((u >= '0' && u <= '9') || u == '-'));
    };
    for (const QString& r : rotulos) {
        if (r.isEmpty()) return false;
        for (QChar c : r)
            if (!ascii(c, true)) return false;
    }
    // The last label must be letters only and at least two of them. The earlier labels may also
    // contain digits and hyphens.
    const QString& ultimo = rotulos.last();
    if (ultimo.size() < 2) return false;
    for (QChar c : ultimo)
        if (!ascii(c, false)) return false;
    return true;
}

bool EnderecoValido(const QString& endereco) {
    // There must be exactly one "@". Only the part after it is checked; the part before it is not
    // looked at.
    const QStringList partes = endereco.split(QLatin1Char('@'));
    return partes.size() == 2 && DominioValido(partes[1]);
}

QString ConjuntoCaracteresArquivo(const QString& caminho) {
    // Pieces of 64 KiB are fed into one accumulator, so the whole file is judged without being
    // loaded at once. A file that cannot be opened yields the name the empty accumulator reports.
    constexpr qint64 kPedaco = 64 * 1024;
    ConjuntoCaracteresTexto conjunto;
    QFile arquivo(caminho);
    if (arquivo.open(QIODevice::ReadOnly))
        for (QByteArray pedaco = arquivo.read(kPedaco); !pedaco.isEmpty(); pedaco = arquivo.read(kPedaco))
            conjunto.Acrescenta(pedaco);
    return conjunto.Nome();
}

QString PreparaMensagem(const QString& texto) {
    if (texto.isEmpty()) return texto;
    QString quebra;
    // CRLF wins over a bare CR. Text with only LF, or with no breaks at all, is treated as a
    // single line, and the output then keeps its original breaks.
    if (texto.contains(QLatin1String("\r\n")))
        quebra = QStringLiteral("\r\n");
    else if (texto.contains(QLatin1Char('\r')))
        quebra = QStringLiteral("\r");
    const QString quebraCorte = quebra.isEmpty() ? QStringLiteral("\r\n") : quebra;

    const QStringList linhas = quebra.isEmpty() ? QStringList{texto} : texto.split(quebra);
    QStringList saida;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        // The "<br>" added to every line after the first counts toward the 998-character limit of
        // the line it starts.
        QString resto = i == 0 ? linhas[i] : QStringLiteral("<br>") + linhas[i];
        QStringList pecas;
        // A long line is cut just after the last blank within its first 998 characters, so the
        // blank stays at the end of the earlier piece. For example, a 1200-character line whose
        // last blank in range is at index 900 gives pieces of 901 and 299 characters. A line with
        // no blank in range is cut hard at 998.
        while (resto.size() > 998) {
            const qsizetype branco = resto.left(998).lastIndexOf(QLatin1Char(' '));
            const qsizetype corte = branco >= 0 ? branco + 1 : 998;
            pecas.append(resto.left(corte));
            resto.remove(0, corte);
        }
        pecas.append(resto);
        saida.append(pecas.join(quebraCorte));
    }
    return saida.join(quebra);
}

QByteArray TransparenciaSMTP::Aplica(const QByteArray& bytes) {
    QByteArray r;
    r.reserve(bytes.size() + bytes.size() / 64);
    for (char c : bytes) {
        // The state carries across calls, so a dot at the start of a later write is still doubled.
        // The stream's very first byte counts as a line start.
        if (inicioLinha_ && c == '.') r.append('.');
        r.append(c);
        // Only a CR followed by LF begins a new line. A bare LF does not, so a dot after it is not
        // doubled.
        inicioLinha_ = depoisDeCR_ && c == '\n';
        depoisDeCR_ = c == '\r';
    }
    return r;
}

QString TextoFusoHorario(const QDateTime& momento) {
    // The offset is converted to whole minutes before splitting. For example, -10800 s gives -180
    // min and "-0300", and -1800 s gives "-0030", because the sign is taken from the minutes and
    // not from the hours.
    const int minutos = momento.offsetFromUtc() / 60;
    const int absoluto = std::abs(minutos);
    return QStringLiteral("%1%2%3")
        .arg(minutos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absoluto / 60, 2, 10, QLatin1Char('0'))
        .arg(absoluto % 60, 2, 10, QLatin1Char('0'));
}

QString TextoData(const QDateTime& momento) {
    static const char* const dias[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = momento.date();
    const QTime t = momento.time();
    return QStringLiteral("%1, %2 %3 %4 %5 %6")
        .arg(QLatin1String(dias[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(meses[d.month() - 1]))
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(t.toString(QStringLiteral("hh:mm:ss")), TextoFusoHorario(momento));
}

QString Fronteira(const QDateTime& momento) {
    // Day count from the fixed base day, shown as 8 hex digits.
    const qint64 dia = QDate(1899, 12, 30).daysTo(momento.date());
    // The fraction of the day elapsed is scaled by 1e8. Noon gives 0.5 × 1e8 = 50,000,000, printed
    // as "02FAF080". The two hex fields therefore change with the moment the boundary is built.
    const auto fracao = qint64(std::llround(momento.time().msecsSinceStartOfDay() / 86400000.0 * 1e8));
    const QString hex = QStringLiteral("%1.%2")
                            .arg(quint32(dia), 8, 16, QLatin1Char('0'))
                            .arg(quint32(fracao), 8, 16, QLatin1Char('0'))
                            .toUpper();
    return QStringLiteral("----_=_NextPart_000_") + hex;
}

QString GetContentType(const QString& arquivo, const QString& padrao) {
    // A name without a dot returns the default without a lookup. Otherwise only the extension is
    // matched, and an unknown or generic type also returns the default.
    if (!arquivo.contains(QLatin1Char('.'))) return padrao;
    static const QMimeDatabase mimes;
    const QMimeType tipo = mimes.mimeTypeForFile(arquivo, QMimeDatabase::MatchExtension);
    return !tipo.isValid() || tipo.isDefault() ? padrao : tipo.name();
}

} // namespace zorv
