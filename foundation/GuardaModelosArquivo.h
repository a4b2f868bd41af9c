#pragma once
#include <QObject>

namespace zorv {

// Watches every window of a widget program as it is first shown and gives each file-system
// model inside it a ProvedorIconesPorNome: the dialogs Qt opens on its own (the print dialog's
// file-name completer and its "..." file dialog) list files as safely as ours. Installed on the
// application by itself when the program starts.
class GuardaModelosArquivo : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

} // namespace zorv
