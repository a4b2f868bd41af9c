/*
 * CarregaOperadores replaces the combo's items: six operators ending in "<=" and selecting "=",
 * with LIKE added as a seventh only for text, and index 0 reselected each time.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include "CarregaOperadores.h"

using namespace zorv;

TEST(CarregaOperadores, OfereceLikeSoParaTexto) {
    QComboBox combo;
    combo.addItem(QStringLiteral("antigo"));
    CarregaOperadores(&combo, false);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(5), QStringLiteral("<="));
    EXPECT_EQ(combo.currentText(), QStringLiteral("="));

    combo.setCurrentIndex(3);
    CarregaOperadores(&combo, true);
    ASSERT_EQ(combo.count(), 7);
    EXPECT_EQ(combo.itemText(6), QStringLiteral("LIKE"));
    EXPECT_EQ(combo.currentIndex(), 0);
}
