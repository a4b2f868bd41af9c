/*
 * Checks the service's small helpers against fixed cases. The cases cover clock text turned into
 * minutes since midnight, the week of the month as two digits, and the weekday name padded to
 * seven characters. That name is taken from a QDate, a VbDate or regional date text. The last
 * helper says whether a path names an existing regular file.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ApoioTeste.h"
#include "RotinasServico.h"
#include "VbDate.h"

using namespace zorv;

namespace {

TEST(RotinasServico, MinutosDoDia) {
    // 8 × 60 + 30 = 510; 23:59 gives 23 × 60 + 59 = 1439, the last minute of the day.
    EXPECT_EQ(MinutosDoDia("08:30"), 510);
    EXPECT_EQ(MinutosDoDia("00:00"), 0);
    EXPECT_EQ(MinutosDoDia("23:59"), 1439);
}

TEST(RotinasServico, SemanaDoMes) {
    // Weeks open on Sunday. 1 April 2023 is a Saturday, so Sunday the 2nd opens week 02 and Sunday
    // the 30th opens week 06. 1 December 2026 is a Tuesday, so Sunday the 13th is in week 03.
    const std::pair<QDate, const char*> casos[] = {
        {QDate(2026, 12, 1), "01"}, {QDate(2023, 1, 7), "01"}, // 1 January 2023 is a Sunday
        {QDate(2023, 1, 8), "02"},  {QDate(2023, 4, 2), "02"}, // 1 April 2023 is a Saturday
        {QDate(2023, 4, 30), "06"}, {QDate(2026, 12, 13), "03"}};
    for (auto [data, semana] : casos)
        EXPECT_EQ(SemanaDoMes(data), semana) << data.toString().toStdString();
}

TEST(RotinasServico, NomeDiaSemanaEmFendasDeSete) {
    EXPECT_EQ(NomeDiaSemana(QDate(2026, 12, 15)), QString::fromUtf8("Terça  "));
    EXPECT_EQ(NomeDiaSemana(QDate(2026, 12, 19)), QString::fromUtf8("Sábado "));
    EXPECT_EQ(NomeDiaSemana(QDate(2026, 12, 13)), "Domingo");
    EXPECT_EQ(NomeDiaSemana(QVariant::fromValue(VbDate::DeData(QDate(2026, 12, 14)))), "Segunda");
    EXPECT_EQ(NomeDiaSemana(QStringLiteral("18/12/2026")), "Sexta  "); // regional day-month-year
    // Text that is not a date and an empty QVariant both give "***" instead of a name.
    EXPECT_EQ(NomeDiaSemana(QStringLiteral("amanhã")), "***");
    EXPECT_EQ(NomeDiaSemana(QVariant()), "***");
}

TEST(RotinasServico, ArquivoPresenteNaoContaPasta) {
    QTemporaryDir dir;
    // A name that begins with a dot still counts as present; the folder and the missing name do
    // not.
    QFile(dir.filePath(".oculto")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("pasta");
    EXPECT_FALSE(ArquivoPresente(""));
    EXPECT_TRUE(ArquivoPresente(dir.filePath(".oculto")));
    EXPECT_FALSE(ArquivoPresente(dir.filePath("pasta")));
    EXPECT_FALSE(ArquivoPresente(dir.filePath("falta")));
    EXPECT_FALSE(ArquivoPresente(dir.filePath(".ocul?o"))); // no wildcard matching
}

} // namespace
