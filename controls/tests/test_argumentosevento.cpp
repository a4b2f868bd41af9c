/*
 * Checks BotaoVirtual's numbers for left plus middle, right alone and no button at all.
 */
#include <gtest/gtest.h>

#include "ArgumentosEvento.h"

using namespace zorv;

TEST(ArgumentosEventoTeste, Botoes) {
    EXPECT_EQ(BotaoVirtual(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(BotaoVirtual(Qt::RightButton), 2);
    EXPECT_EQ(BotaoVirtual(Qt::NoButton), 0);

}
