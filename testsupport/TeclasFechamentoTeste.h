#pragma once
// The keys that close a document window, tried on a real X display: the main window made the
// one with the keyboard first, as the desktop gives it.
#include <QKeySequence>
#include <QWidget>
#include <string>
#include <utility>

#include "EsperaTeste.h"

namespace zorv::teste {

inline constexpr std::pair<Qt::Key, Qt::KeyboardModifiers> kTeclasFechamento[] = {
    {Qt::Key_F4, Qt::ControlModifier}, {Qt::Key_Escape, Qt::NoModifier}};

inline std::string NomeDaTecla(Qt::Key tecla, Qt::KeyboardModifiers modificador) {
    return QKeySequence(tecla | modificador).toString().toStdString();
}

inline bool AtivaNoDesktop(QWidget* janela) {
    janela->activateWindow();
    return Ate([janela] { return janela->isActiveWindow(); }, 10000);
}

} // namespace zorv::teste
