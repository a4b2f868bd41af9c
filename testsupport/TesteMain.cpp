#include <gtest/gtest.h>

#include "Ambiente.h"
#include "AplicacaoZORV.h"
#include "ErroCapturado.h"
#include "Recursos.h"

// Every test runs inside the program's application object (offscreen unless told otherwise) with the regional
// settings pinned to "," and day-month-year, so results do not depend on the machine.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    zorv::AplicacaoZORV app(argc, argv);
    zorv::FixaRegional(QStringLiteral(","), zorv::OrdemData::DMY);
    // A resource-file failure must fail the test that meets it, never wait on a message box.
    zorv::DefineAvisoRecursos([](const QString& mensagem) { ADD_FAILURE() << mensagem.toStdString(); });
    // So must an error that escaped an event where the test gave the error window no answer.
    zorv::DefineSemRespostaErroCapturado([](const zorv::ErroCapturado& e) {
        ADD_FAILURE() << "erro num evento: " << e.rotina.toStdString() << " " << e.origem.toStdString()
                      << " (" << e.numero << "): " << e.descricao.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
