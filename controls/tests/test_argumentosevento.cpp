#include <QKeyEvent>
#include <gtest/gtest.h>

#include "ArgumentosEvento.h"

using namespace zorv;

TEST(ArgumentosEventoTeste, BotoesECaracteres) {
    EXPECT_EQ(BotaoVirtual(Qt::LeftButton | Qt::MiddleButton), 5);
    EXPECT_EQ(BotaoVirtual(Qt::RightButton), 2);
    EXPECT_EQ(BotaoVirtual(Qt::NoButton), 0);

    const struct {
        int tecla;
        const char* texto;
        short codigo;
    } casos[] = {
        {0, "ç", 0xE7},
        {0, "€", 0x80},
        {0, "Ω", '?'},
        {Qt::Key_Left, "", 0},
        {Qt::Key_Return, "\r", 13},
        {Qt::Key_Space, " ", 32},
    };
    for (const auto& c : casos) {
        const QKeyEvent e(QEvent::KeyPress, c.tecla, Qt::NoModifier, QString::fromUtf8(c.texto));
        EXPECT_EQ(CaractereTecla(&e), c.codigo) << c.texto;
    }
}
