#pragma once
// The filter dialog filled as a person fills it: the field and the operator picked from their
// lists by their first letters and Enter, the value typed into its box, OK clicked. Run from a
// RoteiroModal step while the dialog waits.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "GBotao.h"
#include "frmFiltra.h"

namespace zorv::teste {

inline void PreencheFiltro(frmFiltra* d, const QString& campo, const QString& operador,
                           const QString& valor) {
    const auto clica = [](QWidget* w) {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QApplication::processEvents();
    };
    clica(d->cboCampos);
    QTest::keyClicks(QApplication::focusWidget(), campo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    clica(d->cboOperador);
    QTest::keyClicks(QApplication::focusWidget(), operador);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    clica(d->txtCp0);
    QTest::keyClicks(d->txtCp0, valor);
    clica(d->botOk);
}

} // namespace zorv::teste
