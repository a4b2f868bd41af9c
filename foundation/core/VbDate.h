#pragma once
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

namespace zorv {

// A date as the system stores it: days since 30/12/1899 as a double. The integer part is
// the day (negative before 1899-12-30) and the absolute fraction the time of day, so -1.25
// is 29/12/1899 06:00. Calendar fields carry no time zone.
class VbDate {
public:
    constexpr VbDate() = default;
    constexpr explicit VbDate(double dias) : dias_(dias) {}

    static VbDate DeDataHora(const QDate& data, const QTime& hora = QTime(0, 0));
    // Uses the calendar fields of the value as they stand (no conversion between zones).
    static VbDate DeDateTime(const QDateTime& dt);
    static VbDate DeData(const QDate& data) { return DeDataHora(data); }
    // A time alone lies on 30/12/1899.
    static VbDate DeHora(const QTime& hora) { return DeDataHora(QDate(1899, 12, 30), hora); }

    // First and last dates the type holds: 01/01/100 and 31/12/9999 23:59:59.
    static VbDate Minimo();
    static VbDate Maximo();

    constexpr double Dias() const { return dias_; }
    bool Valida() const; // within Minimo() .. Maximo() and finite

    QDate Data() const;
    QTime Hora() const; // rounded to the second
    // In UTC, so no calendar moment falls into a daylight-saving gap.
    QDateTime ParaDateTime() const;
    bool TemData() const { return Data() != QDate(1899, 12, 30); }
    bool TemHora() const { return Hora() != QTime(0, 0); }

    QString TextoDataHora() const; // "yyyy-mm-dd hh:mm:ss", the stored form
    QString TextoData() const;     // "yyyy-mm-dd"
    QString TextoHora() const;     // "hh:mm:ss"
    // Reads the three forms above back; a time alone lies on 30/12/1899.
    static std::optional<VbDate> DeTexto(const QString& texto);

    friend constexpr bool operator==(VbDate a, VbDate b) { return a.dias_ == b.dias_; }
    friend constexpr auto operator<=>(VbDate a, VbDate b) { return a.dias_ <=> b.dias_; }

private:
    double dias_ = 0;
};

// A typed date or time read as the old runtime did (IsDate/CDate): day, month and year in
// the regional short-date order (falling back to the other order when the first gives no
// date), "/", "-", "." or blanks between them, a year first when it has four digits, a
// missing year taken as the current one, two-digit years 00-29 as 20xx and 30-99 as 19xx,
// pt-BR month names, a time "h:mm[:ss]" with optional AM/PM, or a date followed by a time.
std::optional<VbDate> CDate(const QString& texto);
inline bool IsDate(const QString& texto) {
    return CDate(texto).has_value();
}

// True for a date variant: VbDate, QDateTime, QDate or QTime.
bool EhData(const QVariant& v);
// The date held by a date variant, or nothing for any other.
std::optional<VbDate> DataDoVariant(const QVariant& v);

// Null for a blank text, the date when the text is one, otherwise the text.
QVariant DataOuTexto(const QString& texto);

// True for an acceptable time of day: empty, "hhmm" or "hhmmss" once ".", "/", "-", ",",
// ":", blanks, "A", "M" and "P" are removed, with hours < 24 and minutes, seconds < 60.
bool HoraValida(const QVariant& valor);

// pt-BR names in the Windows style: "janeiro"/"jan" (1-12), "domingo"/"dom" (1 = Sunday).
QString NomeMes(int mes, bool abreviado);
QString NomeDiaSemana(int dia, bool abreviado);

} // namespace zorv

Q_DECLARE_METATYPE(zorv::VbDate)
