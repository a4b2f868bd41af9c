/*
 * Converts between VbDate day counts, Qt dates and times, and text. Partes is the one place that
 * splits a day count into a day number and a second of the day, rounding the time. Data, Hora and
 * TextoDataHora all go through it, so a time that rounds up to midnight moves the date along with
 * it. CDate reads typed text in two passes: a scan turns the text into numbers, month names and an
 * optional time, then DataDosItens places those items as day, month and year using the regional
 * order from OrdemDataRegional. The helpers at the end recognise and extract dates held in a
 * QVariant.
 */
#include "VbDate.h"

#include "Ambiente.h"
#include "Numeros.h"
#include "Relogio.h"
#include "Textos.h"

#include <cmath>

namespace zorv {
namespace {

// Day zero of the count; every conversion adds days to this date or measures days from it.
const QDate kBase(1899, 12, 30);
constexpr double kMinimo = -657434.0;         // 01/01/100
constexpr double kLimiteSuperior = 2958466.0; // 01/01/10000

// Full names and weekday abbreviations are read as UTF-8 because "março", "terça-feira" and
// "sábado" carry accents; the month abbreviations are plain ASCII and are read as Latin-1.
const char* const kMeses[12] = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                                "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
const char* const kMesesAbrev[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                     "jul", "ago", "set", "out", "nov", "dez"};
const char* const kDias[7] = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                              "quinta-feira", "sexta-feira",   "sábado"};
const char* const kDiasAbrev[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};

// Day number and second of the day, the time rounded to the whole second.
bool Partes(double v, qint64& dia, int& segundo) {
    // Values that are not finite or lie beyond 1e8 days fail, and the callers then return an empty
    // QDate or QTime. The day is truncated toward zero and the time is taken from the absolute
    // fraction, so -2.5 gives day -2 and 43200 seconds, which is 12:00.
    if (!std::isfinite(v) || std::fabs(v) > 1e8) return false;
    const double inteiro = std::trunc(v);
    qint64 s = std::llround(std::fabs(v - inteiro) * 86400.0);
    dia = qint64(inteiro);
    if (s >= 86400) { // 23:59:59.5 and later belong to the next calendar day
        s -= 86400;
        ++dia;
    }
    segundo = int(s);
    return true;
}

// Years below 100 follow the Windows window: 00-29 are 20xx, 30-99 are 19xx.
int Ano(int valor) {
    // 5 gives 2005, 45 gives 1945 and 100 stays 100, so a year typed with three or four digits is
    // never shifted into another century.
    return valor < 30 ? 2000 + valor : valor < 100 ? 1900 + valor : valor;
}

// Compares in lower case against both the full names and the abbreviations, returning 1-12, or 0
// when nothing matches. "marco" also counts as March, so text typed without the cedilla still
// reads.
int MesPorNome(const QString& palavra) {
    const QString p = palavra.toLower();
    for (int i = 0; i < 12; ++i) {
        if (p == QString::fromUtf8(kMeses[i]) || p == QLatin1String(kMesesAbrev[i])) return i + 1;
    }
    if (p == QLatin1String("marco")) return 3;
    return 0;
}

// One number or month name from the typed text, kept in reading order. digitos tells a two-digit
// 05 from a four-digit 2005 and is at most five.
struct Item {
    int valor = 0;
    qsizetype digitos = 0; // 0 for a month given by name
};

// Applies Ano to the year, then rejects years outside 100-9999 and impossible dates such as 31/02,
// so a caller can fall back to another order.
std::optional<QDate> Monta(int dia, int mes, const Item& ano) {
    const int a = Ano(ano.valor);
    if (a < 100 || a > 9999) return std::nullopt;
    const QDate d(a, mes, dia);
    if (!d.isValid()) return std::nullopt;
    return d;
}

// diaPrimeiro reads a, b as day then month, otherwise as month then day; c is always the year.
std::optional<QDate> MontaOrdem(const Item& a, const Item& b, const Item& c, bool diaPrimeiro) {
    return diaPrimeiro ? Monta(a.valor, b.valor, c) : Monta(b.valor, a.valor, c);
}

std::optional<QDate> DataDosItens(const std::vector<Item>& itens) {
    const bool dmy = OrdemDataRegional() == OrdemData::DMY;
    // Marked as four digits so that Ano leaves it unchanged when the text gives only a day and a
    // month.
    const Item anoAtual{Hoje().year(), 4};
    // Tries the regional order first, then the other one, so "12/31/05" still reads in a day-first
    // locale: month 31 fails, and the month-first order gives 31/12/2005.
    auto tenta = [&](const Item& a, const Item& b, const Item& c) -> std::optional<QDate> {
        if (auto d = MontaOrdem(a, b, c, dmy)) return d;
        return MontaOrdem(a, b, c, !dmy);
    };
    const qsizetype nomes =
        std::count_if(itens.begin(), itens.end(), [](const Item& i) { return i.digitos == 0; });
    // Two month names can never be placed, so the text is rejected.
    if (nomes > 1) return std::nullopt;
    if (itens.size() == 2) {
        const Item &a = itens[0], &b = itens[1];
        // With a month name and one number, a number of at most two digits and at most 31 is first
        // tried as the day in the current year ("15 dez"). Otherwise, or when that day does not
        // exist, the number is the year and the day is 1, so "dez 2005" gives 01/12/2005.
        if (a.digitos == 0 || b.digitos == 0) {
            const Item& mes = a.digitos == 0 ? a : b;
            const Item& outro = a.digitos == 0 ? b : a;
            if (outro.digitos <= 2 && outro.valor <= 31)
                if (auto d = Monta(outro.valor, mes.valor, anoAtual)) return d;
            return Monta(1, mes.valor, outro);
        }
        // With two numbers that both fit a day, they become day and month in the current year:
        // "15/12" is 15 December. Failing that, "12/2005" reads as month and year and gives
        // 01/12/2005, while "13/2005" fails.
        if (b.digitos <= 2 && b.valor <= 31 && a.valor <= 31)
            if (auto d = tenta(a, b, anoAtual)) return d;
        if (a.valor <= 12 && (b.digitos >= 3 || b.valor > 31)) return Monta(1, a.valor, b);
        return std::nullopt;
    }
    if (itens.size() == 3) {
        const Item &a = itens[0], &b = itens[1], &c = itens[2];
        if (b.digitos == 0) { // 31 dez 2005, or 2005 dez 31
            if (a.digitos >= 3 || a.valor > 31) return Monta(c.valor, b.valor, a);
            return Monta(a.valor, b.valor, c);
        }
        if (a.digitos == 0) return Monta(b.valor, a.valor, c); // dez 31 2005
        // Two numbers followed by a month name have no reading.
        if (c.digitos == 0) return std::nullopt;
        // "2005-12-31" is read as year, month, day; if that date does not exist, year, day, month
        // is tried.
        if (a.digitos >= 3 || a.valor > 31) { // year first
            if (auto d = Monta(c.valor, b.valor, a)) return d;
            return Monta(b.valor, c.valor, a);
        }
        return tenta(a, b, c);
    }
    // A single item, or four or more, is never a date.
    return std::nullopt;
}

} // namespace

// Before the base day the fraction is subtracted, so its absolute value, as Partes reads it, is
// still the time of day. An invalid time adds nothing, and an invalid date gives the zero value,
// 30/12/1899 00:00.
VbDate VbDate::DeDataHora(const QDate& data, const QTime& hora) {
    if (!data.isValid()) return VbDate();
    const qint64 dias = kBase.daysTo(data);
    const double fracao = hora.isValid() ? hora.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return VbDate(dias >= 0 ? double(dias) + fracao : double(dias) - fracao);
}

VbDate VbDate::DeDateTime(const QDateTime& dt) {
    if (!dt.isValid()) return VbDate();
    return DeDataHora(dt.date(), dt.time());
}

VbDate VbDate::Minimo() {
    return VbDate(kMinimo);
}
VbDate VbDate::Maximo() {
    // One second before 01/01/10000; Valida admits any value up to, but not including,
    // kLimiteSuperior.
    return DeDataHora(QDate(9999, 12, 31), QTime(23, 59, 59));
}

bool VbDate::Valida() const {
    return std::isfinite(dias_) && dias_ >= kMinimo && dias_ < kLimiteSuperior;
}

QDate VbDate::Data() const {
    qint64 dia = 0;
    int segundo = 0;
    if (!Partes(dias_, dia, segundo)) return {};
    return kBase.addDays(dia);
}

QTime VbDate::Hora() const {
    qint64 dia = 0;
    int segundo = 0;
    if (!Partes(dias_, dia, segundo)) return {};
    return QTime(0, 0).addSecs(segundo);
}

QDateTime VbDate::ParaDateTime() const {
    return QDateTime(Data(), Hora(), Qt::UTC);
}

QString VbDate::TextoData() const {
    const QDate d = Data();
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

QString VbDate::TextoHora() const {
    const QTime h = Hora();
    return QString::asprintf("%02d:%02d:%02d", h.hour(), h.minute(), h.second());
}

QString VbDate::TextoDataHora() const {
    // Every date written to the database passes here: digits laid by hand, one day split.
    qint64 dia = 0;
    int segundo = 0;
    int ano = 0, mes = 0, d = 0;
    if (Partes(dias_, dia, segundo)) kBase.addDays(dia).getDate(&ano, &mes, &d);
    // ano stays 0 when Partes fails; that case and years outside 1-9999 go through TextoData and
    // TextoHora instead.
    if (ano < 1 || ano > 9999) return TextoData() + QLatin1Char(' ') + TextoHora();
    char t[19];
    // Writes valor into digitos places ending at de+digitos-1, lowest digit first, padding with
    // zeros. For example, 45296 seconds gives hours 12, minutes 34 and seconds 56, written as
    // "12:34:56". t has no terminator, so its length is passed explicitly when the string is
    // built.
    const auto poe = [&t](int de, int digitos, int valor) {
        for (int i = de + digitos - 1; i >= de; --i, valor /= 10)
            t[i] = char('0' + valor % 10);
    };
    poe(0, 4, ano);
    poe(5, 2, mes);
    poe(8, 2, d);
    poe(11, 2, segundo / 3600);
    poe(14, 2, segundo / 60 % 60);
    poe(17, 2, segundo % 60);
    t[4] = t[7] = '-';
    t[10] = ' ';
    t[13] = t[16] = ':';
    return QString::fromLatin1(t, 19);
}

std::optional<VbDate> VbDate::DeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    QDate data = kBase;
    QTime hora(0, 0);
    QStringView resto(t);
    // An ISO date is recognised by the dash at position 4, and a date alone returns at once.
    // Anything after the date must start with a blank or "T" and then be a time. Text without that
    // dash must be a whole "HH:mm:ss" time, which is placed on 30/12/1899.
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-')) {
        data = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!data.isValid()) return std::nullopt;
        resto = resto.mid(10);
        if (resto.isEmpty()) return DeData(data);
        if (resto.at(0) != QLatin1Char(' ') && resto.at(0) != QLatin1Char('T')) return std::nullopt;
        resto = resto.mid(1);
    }
    hora = QTime::fromString(resto.toString(), QStringLiteral("HH:mm:ss"));
    if (!hora.isValid()) return std::nullopt;
    return DeDataHora(data, hora);
}

std::optional<VbDate> CDate(const QString& texto) {
    // Split into numbers, words and a time "h:m[:s]"; blanks, "/", "-", "." and "," separate.
    std::vector<Item> itens;
    std::optional<QTime> hora;
    const QString t = texto.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    // Reads at most five digits and returns how many it read; a sixth digit right after makes the
    // caller reject the text, so "200512" is refused rather than split.
    auto numero = [&](qsizetype& j, int& valor) {
        const qsizetype de = j;
        valor = 0;
        while (j < n && t.at(j) >= QLatin1Char('0') && t.at(j) <= QLatin1Char('9') && j - de < 5)
            valor = valor * 10 + (t.at(j++).unicode() - '0');
        return j - de;
    };
    while (i < n) {
        const QChar c = t.at(i);
        if (c == QLatin1Char(' ') || c == QLatin1Char('/') || c == QLatin1Char('-') ||
            c == QLatin1Char('.') || c == QLatin1Char(',')) {
            ++i;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            int v = 0;
            const qsizetype digitos = numero(i, v);
            if (i < n && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9')) return std::nullopt;
            // A number followed by a colon opens the time, and only one time is allowed. Seconds
            // are optional, and hours above 23 or minutes or seconds above 59 reject the text.
            if (i < n && t.at(i) == QLatin1Char(':')) {
                if (hora) return std::nullopt;
                int h = v, m = 0, s = 0;
                ++i;
                if (numero(i, m) == 0) return std::nullopt;
                if (i < n && t.at(i) == QLatin1Char(':')) {
                    ++i;
                    if (numero(i, s) == 0) return std::nullopt;
                }
                if (h > 23 || m > 59 || s > 59) return std::nullopt;
                hora = QTime(h, m, s);
            } else {
                itens.push_back({v, digitos});
            }
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && t.at(j).isLetter())
                ++j;
            const QString palavra = t.mid(i, j - i);
            i = j;
            const QString p = palavra.toUpper();
            if (p == QLatin1String("AM") || p == QLatin1String("PM") || p == QLatin1String("A") ||
                p == QLatin1String("P")) {
                const bool pm = p.startsWith(QLatin1Char('P'));
                // A marker with no time yet takes the last one- or two-digit number as the hour,
                // so "3 PM" becomes 15:00. A number above 23 becomes hour 99, an invalid time that
                // the next check rejects.
                if (!hora && !itens.empty() && itens.back().digitos > 0 && itens.back().digitos <= 2) {
                    hora = QTime(itens.back().valor <= 23 ? itens.back().valor : 99, 0);
                    itens.pop_back();
                }
                if (!hora || !hora->isValid() || hora->hour() > 12 || hora->hour() == 0) return std::nullopt;
                // Hours must be 1-12 here: 12 AM becomes 0, 12 PM stays 12, and 10:30 PM becomes
                // 22:30.
                int h = hora->hour() % 12 + (pm ? 12 : 0);
                hora = QTime(h, hora->minute(), hora->second());
            } else if (p == QLatin1String("DE")) {
                continue; // "31 de dezembro de 2005"
            } else if (const int mes = MesPorNome(palavra)) {
                itens.push_back({mes, 0});
            } else {
                // Any other word rejects the whole text, as does any character that is not a
                // digit, a letter or a separator.
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // Text with only a time lies on the base day; blank text has neither a date nor a time and
    // fails.
    if (itens.empty()) {
        if (!hora) return std::nullopt;
        return VbDate::DeHora(*hora);
    }
    const auto data = DataDosItens(itens);
    if (!data) return std::nullopt;
    // A date with no time is placed at midnight.
    return VbDate::DeDataHora(*data, hora.value_or(QTime(0, 0)));
}

// Uses the Qt 6 typeId; VbDate is recognised by the id registered through Q_DECLARE_METATYPE.
bool EhData(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return v.typeId() == qMetaTypeId<VbDate>();
    }
}

std::optional<VbDate> DataDoVariant(const QVariant& v) {
    // Date values that EhNulo judges null give nothing, just as non-date values do. A QDate comes
    // back at midnight, and a QTime on 30/12/1899.
    if (!EhData(v) || EhNulo(v)) return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return VbDate::DeData(v.toDate());
    case QMetaType::QTime:
        return VbDate::DeHora(v.toTime());
    case QMetaType::QDateTime:
        return VbDate::DeDateTime(v.toDateTime());
    default:
        return v.value<VbDate>();
    }
}

QVariant DataOuTexto(const QString& texto) {
    // Blank text gives a variant holding std::nullptr_t, text that CDate reads gives a VbDate
    // variant, and anything else comes back as the original, untrimmed text.
    if (texto.trimmed().isEmpty()) return QVariant::fromValue(nullptr);
    if (auto d = CDate(texto)) return QVariant::fromValue(*d);
    return texto;
}

bool HoraValida(const QVariant& valor) {
    QString s;
    // A date value is first written as hh:mm:ss, and any other non-null value as text. A null
    // value leaves s empty, which counts as valid.
    if (EhData(valor) && !EhNulo(valor))
        s = Formata(valor, QStringLiteral("hh:mm:ss"));
    else if (!EhNulo(valor))
        s = CStr(valor);
    s = RetiraCaracteres(s, QStringLiteral("./-,: AMP"), -1);
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    if (s.isEmpty()) return true;
    // "10:30 PM" becomes "1030", is padded to "103000" and is accepted. The AM/PM letters are only
    // dropped and never shift the hour, and "9:30" leaves three digits and fails.
    if (s.size() != 4 && s.size() != 6) return false;
    if (s.size() == 4) s += QStringLiteral("00");
    return Val(s.mid(0, 2)) < 24 && Val(s.mid(2, 2)) < 60 && Val(s.mid(4, 2)) < 60;
}

QString NomeMes(int mes, bool abreviado) {
    // Numbers outside 1-12 give an empty string, as do days outside 1-7 in NomeDiaSemana.
    if (mes < 1 || mes > 12) return {};
    return QString::fromUtf8(abreviado ? kMesesAbrev[mes - 1] : kMeses[mes - 1]);
}

QString NomeDiaSemana(int dia, bool abreviado) {
    if (dia < 1 || dia > 7) return {};
    return QString::fromUtf8(abreviado ? kDiasAbrev[dia - 1] : kDias[dia - 1]);
}

} // namespace zorv
