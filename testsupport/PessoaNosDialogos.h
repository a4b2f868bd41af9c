#pragma once
// A person answering the program's real message boxes and file dialogs: each step waits until
// the window system has given the dialog the keyboard, then types where the keyboard is.
#include <QFileDialog>
#include <QMessageBox>
#include <QTest>

#include "RoteiroModal.h"

namespace zorv::teste {

// A key typed into the message box (Return takes its default button, Esc its way out).
inline void TeclaNaCaixa(RoteiroModal& pessoa, Qt::Key tecla) {
    pessoa.Quando<QMessageBox>(
        QStringLiteral("responde a caixa"), [](QMessageBox* caixa) { return caixa->isActiveWindow(); },
        [tecla](QMessageBox*) { QTest::keyClick(QApplication::focusWidget(), tecla); });
}

// The file's name typed over the one the dialog suggests, then Enter.
inline void NomeiaArquivo(RoteiroModal& pessoa, const QString& arquivo) {
    pessoa.Quando<QFileDialog>(
        QStringLiteral("nomeia o arquivo"), [](QFileDialog* dialogo) { return dialogo->isActiveWindow(); },
        [arquivo](QFileDialog*) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), arquivo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
}

} // namespace zorv::teste
