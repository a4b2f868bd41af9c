/*
 * Tests VbDate, a value stored as a count of days from 30/12/1899 whose fraction is the time of
 * day, and the parsers and checks built on it. They cover conversion both ways, rounding to the
 * second, the valid range, the stored text forms and travel inside QVariant. They also cover CDate
 * and IsDate under the day-first and month-first regional orders, DataOuTexto and HoraValida. Each
 * table-driven test streams the case into the failure message so a failing row can be identified.
 */
#include <gtest/gtest.h>

#include "Ambiente.h"
#include "Numeros.h"
#include "RelogioFixo.h"
#include "VbDate.h"

using namespace zorv;

namespace {

// Builds the QString from UTF-8 so non-ASCII inputs such as "MARÇO" reach the parsers intact.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// Switches the regional date order for one test and puts back day-first order on destruction, so
// later tests see the default even when an assertion fails.
class OrdemRegional {
public:
    explicit OrdemRegional(OrdemData ordem) { FixaRegional(",", ordem); }
    ~OrdemRegional() { FixaRegional(",", OrdemData::DMY); }
};

// Negative values keep the time as a positive fraction: -1.25 is day -1 (29/12/1899) plus 0.25 of
// a day (06:00), not 28/12 at 18:00.
TEST(VbDate, DaysSince18991230BothWays) {
    struct {
        QDate data;
        QTime hora;
        double dias;
    } casos[] = {
        {QDate(1899, 12, 30), QTime(0, 0), 0},
        {QDate(1899, 12, 31), QTime(0, 0), 1},
        {QDate(1900, 1, 1), QTime(0, 0), 2},
        {QDate(1899, 12, 29), QTime(6, 0), -1.25}, // the fraction is the time even below zero
        {QDate(1899, 12, 28), QTime(18, 0), -2.75},
        {QDate(1899, 12, 30), QTime(12, 0), 0.5},
        {QDate(2005, 12, 31), QTime(18, 0), 38717.75},
        {QDate(100, 1, 1), QTime(0, 0), -657434},
        {QDate(9999, 12, 31), QTime(0, 0), 2958465},
    };
    for (const auto& c : casos) {
        EXPECT_DOUBLE_EQ(VbDate::DeDataHora(c.data, c.hora).Dias(), c.dias) << c.dias;
        const VbDate d(c.dias);
        EXPECT_EQ(d.Data(), c.data) << c.dias;
        EXPECT_EQ(d.Hora(), c.hora) << c.dias;
    }
    // Day zero extends below zero: -0.5 still lands on 30/12/1899, with 0.5 read as 12:00.
    EXPECT_EQ(VbDate(-0.5).Data(), QDate(1899, 12, 30));
    EXPECT_EQ(VbDate(-0.5).Hora(), QTime(12, 0));
}

// The time is rounded to the whole second and the carry moves the date: 23:59:59.8 becomes 00:00
// of the next day.
TEST(VbDate, TimeRoundsToTheSecondAcrossMidnight) {
    const VbDate quaseMeiaNoite(1 - 0.2 / 86400); // 23:59:59.8 on 30/12/1899
    EXPECT_EQ(quaseMeiaNoite.Data(), QDate(1899, 12, 31));
    EXPECT_EQ(quaseMeiaNoite.Hora(), QTime(0, 0));
    // About -1.9999977 reads as day -1 at 23:59:59.8, and the carry turns it into 30/12/1899 at
    // 00:00.
    const VbDate negativa(-1 - (1 - 0.2 / 86400)); // 29/12/1899 23:59:59.8
    EXPECT_EQ(negativa.Data(), QDate(1899, 12, 30));
    EXPECT_EQ(negativa.Hora(), QTime(0, 0));
    // The 400 milliseconds are dropped when the value is built from a date and a time.
    EXPECT_EQ(VbDate::DeDataHora(QDate(2005, 1, 1), QTime(10, 0, 0, 400)).Hora(), QTime(10, 0, 0));
}

// The calendar fields are kept as written and come back with a UTC spec, so a local midnight that
// may not exist in some zones is not shifted.
TEST(VbDate, QDateTimeCarriesCalendarFieldsInUtc) {
    const QDateTime local(QDate(2018, 11, 4), QTime(0, 0)); // a daylight-saving gap in some zones
    const VbDate d = VbDate::DeDateTime(local);
    const QDateTime dt = d.ParaDateTime();
    EXPECT_EQ(dt.timeSpec(), Qt::UTC);
    EXPECT_EQ(dt.date(), QDate(2018, 11, 4));
    EXPECT_EQ(dt.time(), QTime(0, 0));
    // 10:30 is 10.5 / 24 = 0.4375 of a day.
    EXPECT_EQ(VbDate::DeHora(QTime(10, 30)).Dias(), 0.4375);
}

// The type spans day -657434 (01/01/0100) to day 2958465 plus 23:59:59 (31/12/9999); one day
// beyond either end, or NaN, is not valid.
TEST(VbDate, RangeOfTheType) {
    EXPECT_EQ(VbDate::Minimo().Data(), QDate(100, 1, 1));
    EXPECT_EQ(VbDate::Maximo().TextoDataHora(), "9999-12-31 23:59:59");
    EXPECT_TRUE(VbDate::Minimo().Valida());
    EXPECT_TRUE(VbDate::Maximo().Valida());
    EXPECT_FALSE(VbDate(-657435).Valida());
    EXPECT_FALSE(VbDate(2958466).Valida());
    EXPECT_FALSE(VbDate(std::numeric_limits<double>::quiet_NaN()).Valida());
    // A value far outside the range yields an invalid QDate instead of a wrapped date.
    EXPECT_FALSE(VbDate(1e300).Data().isValid());
}

TEST(VbDate, StoredTextForms) {
    const VbDate d = VbDate::DeDataHora(QDate(2005, 12, 31), QTime(18, 0, 5));
    EXPECT_EQ(d.TextoDataHora(), "2005-12-31 18:00:05");
    EXPECT_EQ(d.TextoData(), "2005-12-31");
    EXPECT_EQ(d.TextoHora(), "18:00:05");
    EXPECT_EQ(VbDate::Minimo().TextoData(), "0100-01-01");

    struct {
        const char* texto;
        std::optional<double> dias;
    } casos[] = {
        {"2005-12-31 18:00:00", 38717.75},
        {"2005-12-31", 38717},
        {"12:00:00", 0.5}, // a time alone lies on 30/12/1899
        {"1899-12-29 06:00:00", -1.25},
        {"0100-01-01", -657434},
        {"2005-13-01", std::nullopt},
        {"2005-02-30", std::nullopt},
        {"25:00:00", std::nullopt},
        {"2005-12-31 x", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
    };
    // ASSERT before EXPECT, so *c.dias is only read when both the result and the expected value
    // exist.
    for (const auto& c : casos) {
        const auto d = VbDate::DeTexto(c.texto);
        ASSERT_EQ(d.has_value(), c.dias.has_value()) << c.texto;
        if (d) EXPECT_DOUBLE_EQ(d->Dias(), *c.dias) << c.texto;
    }
}

TEST(VbDate, TravelsInsideVariants) {
    const QVariant v = QVariant::fromValue(VbDate(38717.75));
    EXPECT_TRUE(EhData(v));
    EXPECT_TRUE(EhData(QVariant(QDate(2005, 1, 1))));
    EXPECT_FALSE(EhData(QVariant(38717.75)));
    EXPECT_DOUBLE_EQ(DataDoVariant(v)->Dias(), 38717.75);
    EXPECT_DOUBLE_EQ(DataDoVariant(QVariant(QDateTime(QDate(2005, 12, 31), QTime(18, 0))))->Dias(), 38717.75);
    EXPECT_FALSE(DataDoVariant(QVariant(QDate())).has_value());
}

struct CasoCDate {
    const char* texto;
    QDate data;
    QTime hora = QTime(0, 0);
};

// IsDate must agree with whether a date is expected; CDate's result is only compared for the valid
// cases.
void ConfereCDate(const CasoCDate& c) {
    const auto d = CDate(U(c.texto));
    EXPECT_EQ(IsDate(U(c.texto)), c.data.isValid()) << c.texto;
    if (!c.data.isValid()) return;
    ASSERT_TRUE(d.has_value()) << c.texto;
    EXPECT_EQ(d->Data(), c.data) << c.texto;
    EXPECT_EQ(d->Hora(), c.hora) << c.texto;
}

TEST(CDate, DayFirstSetting) {
    // A date without a year takes the program clock's year, not the machine's.
    teste::RelogioFixo relogio{QDateTime(QDate(2037, 5, 20), QTime(8, 0))};
    // Two-digit years split at 30: "29" reads as 2029 and "30" as 1930. A day-first reading that
    // fails falls back to month first, and a time alone lands on 30/12/1899.
    const CasoCDate casos[] = {
        {"31/12/2005", {2005, 12, 31}},
        {"31-12-2005", {2005, 12, 31}},
        {"31.12.2005", {2005, 12, 31}},
        {" 1/2/2005 ", {2005, 2, 1}},
        {"31/12/05", {2005, 12, 31}},
        {"1/2/29", {2029, 2, 1}},
        {"1/2/30", {1930, 2, 1}},
        {"2005-12-31", {2005, 12, 31}},
        {"12/31/2005", {2005, 12, 31}}, // not a day-first date: read month first
        {"31 dez 2005", {2005, 12, 31}},
        {"31 de Dezembro de 2005", {2005, 12, 31}},
        {"1/MARÇO/2005", {2005, 3, 1}},
        {"2/1/100", {100, 1, 2}},
        {"31/12/2005 10:30", {2005, 12, 31}, {10, 30}},
        {"10:30:15", {1899, 12, 30}, {10, 30, 15}},
        {"10:30 PM", {1899, 12, 30}, {22, 30}},
        {"12:15 AM", {1899, 12, 30}, {0, 15}},
        {"3 PM", {1899, 12, 30}, {15, 0}},
        {"31/12", {2037, 12, 31}},
        {"", {}},
        {"   ", {}},
        {"abc", {}},
        {"5", {}},
        {"32/12/2005", {}},
        {"31/02/2005", {}},
        {"1/2/3/4", {}},
        {"25:00", {}},
        {"10:60", {}},
        {"13:00 PM", {}},
        {"10:30 XM", {}},
        {"1/1/10000", {}},
        {"31/12/2005 10:30 10:30", {}},
    };
    for (const auto& c : casos)
        ConfereCDate(c);
}

// Under month-first order the fallback runs the other way: a date that is not month-first is read
// day first.
TEST(CDate, MonthFirstSetting) {
    OrdemRegional mdy(OrdemData::MDY);
    const CasoCDate casos[] = {
        {"12/31/2005", {2005, 12, 31}},
        {"1/2/2005", {2005, 1, 2}},
        {"31/12/2005", {2005, 12, 31}}, // not a month-first date: read day first
        {"2/1/100", {100, 2, 1}},
        {"2005-12-31", {2005, 12, 31}},
        {"13/13/2005", {}},
    };
    for (const auto& c : casos)
        ConfereCDate(c);
}

TEST(DataOuTexto, NullDateOrText) {
    EXPECT_TRUE(EhNulo(DataOuTexto("  ")));
    const QVariant d = DataOuTexto("31/12/2005");
    ASSERT_TRUE(EhData(d));
    EXPECT_EQ(DataDoVariant(d)->Data(), QDate(2005, 12, 31));
    EXPECT_EQ(DataOuTexto("abc"), QVariant("abc"));
}

// Empty text, null values and a bare integer are accepted; text needs four digits, so "9:30"
// fails, and 2400 fails just as "24:00" does.
TEST(HoraValida, AcceptsTimesOfDay) {
    struct {
        QVariant valor;
        bool valida;
    } casos[] = {
        {"23:59", true},
        {U("10:30 PM"), true},
        {"", true},
        {"23:59:59", true},
        {"0000", true},
        {"24:00", false},
        {"9:30", false}, // three digits
        {"23:60", false},
        {"12:00:60", false},
        {"12345", false},
        {QVariant(QTime(10, 30)), true},
        {QVariant(QDateTime(QDate(2005, 1, 1), QTime(23, 59, 59))), true},
        {QVariant::fromValue(nullptr), true},
        {QVariant(), true},
        {QVariant(1030), true},
        {QVariant(2400), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(HoraValida(c.valor), c.valida) << c.valor.toString().toStdString();
}

} // namespace
