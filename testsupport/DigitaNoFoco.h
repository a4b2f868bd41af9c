#pragma once
#include <QApplication>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>

namespace zorv::teste {

// Text typed into whatever holds the keyboard, as the keyboard sends it; a letter beyond ASCII
// (an accent) comes as the text of a key the keyboard has no code for.
inline void DigitaNoFoco(const QString& texto) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr) << "no widget has the focus";
    for (const QChar c : texto) {
        if (c.unicode() < 0x80)
            QTest::keyClick(foco, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, foco, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QApplication::processEvents();
}

} // namespace zorv::teste
