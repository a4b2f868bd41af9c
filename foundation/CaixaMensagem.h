#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace zorv {

// Style numbers of a message box: buttons (low bits), icon and default button, as the
// forms write them (16 stop, 32 question, 48 exclamation, 64 information; 3 Yes/No/Cancel,
// 4 Yes/No; 256 second button as default).
enum EstiloCaixa : int {
    CAIXA_OK = 0,
    CAIXA_OK_CANCELA = 1,
    CAIXA_ABORTA_REPETE_IGNORA = 2,
    CAIXA_SIM_NAO_CANCELA = 3,
    CAIXA_SIM_NAO = 4,
    CAIXA_REPETE_CANCELA = 5,
    CAIXA_PARE = 16,
    CAIXA_PERGUNTA = 32,
    CAIXA_EXCLAMACAO = 48,
    CAIXA_INFORMACAO = 64,
    CAIXA_SEGUNDO_PADRAO = 256,
    CAIXA_TERCEIRO_PADRAO = 512,
};

// Answers: the number of the button pressed.
enum RespostaCaixa : int {
    RESPOSTA_OK = 1,
    RESPOSTA_CANCELA = 2,
    RESPOSTA_ABORTA = 3,
    RESPOSTA_REPETE = 4,
    RESPOSTA_IGNORA = 5,
    RESPOSTA_SIM = 6,
    RESPOSTA_NAO = 7,
};

// Shows a modal message box over the main window (or `dono`) with the given style and
// returns the button pressed. The title defaults to the program's title (ctx().g_titulo).
// Closing the box with Esc or the window's close answers Cancel where there is one, else
// the only or last button.
int CaixaMensagem(const QString& texto, int estilo = CAIXA_OK, const QString& titulo = {},
                  QWidget* dono = nullptr);

// As CaixaMensagem, with a details part under the text that the user opens to read (the system's
// own words about a failure). A test that answers message boxes sees the text alone.
int CaixaMensagemComDetalhes(const QString& texto, const QString& detalhes, int estilo = CAIXA_OK,
                             const QString& titulo = {}, QWidget* dono = nullptr);

// As CaixaMensagem, always shown: a question asked inside a dialog the person is in (a file
// dialog's before a save over an existing file), which a test answers with the dialog's own steps.
int CaixaMensagemDoDialogo(const QString& texto, int estilo, const QString& titulo, QWidget* dono);

// Tests answer message boxes without showing them: while set, CaixaMensagem hands it the
// text, style and title and returns what it returns.
using RespondeCaixa = std::function<int(const QString& texto, int estilo, const QString& titulo)>;
void DefineRespostaCaixa(RespondeCaixa resposta);

} // namespace zorv
