#pragma once
// A person answering the program's real message boxes and file dialogs: each step waits until
// the window system has given the dialog the keyboard, then types where the keyboard is.
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "DBox.h"
#include "DigitaNoFoco.h"
#include "ErroCapturado.h"
#include "RoteiroModal.h"
#include "frmMsgErros.h"

namespace zorv::teste {

// For the life of the object the error box comes on screen for a person to answer, an error
// caught in an event included (which otherwise fails the test as left unanswered).
class ErrosNaTela {
public:
    ErrosNaTela() : anterior_(DefineSemRespostaErroCapturado(nullptr)) {
        DBox::Instancia().ExibeJanela = nullptr;
    }
    ~ErrosNaTela() { DefineSemRespostaErroCapturado(std::move(anterior_)); }
    ErrosNaTela(const ErrosNaTela&) = delete;
    ErrosNaTela& operator=(const ErrosNaTela&) = delete;

private:
    AvisoSemResposta anterior_;
};

// A key typed into the message box (Return takes its default button, Esc its way out).
inline void TeclaNaCaixa(RoteiroModal& pessoa, Qt::Key tecla) {
    pessoa.Quando<QMessageBox>(
        QStringLiteral("responde a caixa"), [](QMessageBox* caixa) { return caixa->isActiveWindow(); },
        [tecla](QMessageBox*) { QTest::keyClick(QApplication::focusWidget(), tecla); });
}

// The program's error box left by Enter, each of the next `vezes` that comes, its message kept in
// `vistas`: more than the boxes expected lets one that should not come be seen at once.
inline void OkNaMensagem(RoteiroModal& pessoa, QStringList& vistas, int vezes) {
    for (int i = 0; i < vezes; ++i)
        pessoa.Quando<frmMsgErros>(
            QStringLiteral("ok na mensagem %1").arg(i),
            [](frmMsgErros* caixa) { return caixa->isActiveWindow(); },
            [&vistas](frmMsgErros* caixa) {
                vistas << caixa->labMsg->text();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            });
}

// The file's name typed over the one the dialog suggests, then Enter.
inline void NomeiaArquivo(RoteiroModal& pessoa, const QString& arquivo) {
    pessoa.Quando<QFileDialog>(
        QStringLiteral("nomeia o arquivo"), [](QFileDialog* dialogo) { return dialogo->isActiveWindow(); },
        [arquivo](QFileDialog*) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            DigitaNoFoco(arquivo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
}

} // namespace zorv::teste
