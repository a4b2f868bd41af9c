#pragma once
#include <QString>
#include <QUrl>

#include "ExisteArquivo.h"

namespace zorv {

// Hands an http, https or mailto address, or an existing regular file that is not
// executable, to the desktop's default handler. Anything else (other schemes such as
// "file:", folders, missing files, programs and scripts) is refused: like a failed hand-over
// it shows resource message 73 titled with the program title and returns false.
bool AbreArquivo(const QString& caminho);

// Hands an http, https or mailto address its caller has already checked to the desktop's
// handler ("mailto:" with no address included); any other address, or a failed hand-over,
// shows resource message 73 as AbreArquivo does and returns false.
bool AbreEndereco(const QUrl& url);

// Where the failed-open message goes. The default shows a critical message box (OK button)
// owned by the main window; tests put their own in place. Returns the previous one.
using AvisoAbertura = void (*)(const QString& mensagem, const QString& titulo);
AvisoAbertura DefineAvisoAbertura(AvisoAbertura aviso);

} // namespace zorv
