#pragma once
#include <QFileDialog>

namespace zorv {

// Every file and folder dialog of the programs is made here. It is Qt's own widget dialog
// (the same on every desktop) whose list never opens a file to learn its type (see
// ProvedorIconesPorNome), and it will not take a file of the program's live database (the
// database, its -wal, -shm and -journal files, by any link or spelling; ArquivoTravadoPeloProcesso):
// reading one would drop the program's SQLite locks, writing one would destroy the database.
class DialogoArquivo : public QFileDialog {
    Q_OBJECT
public:
    // `inicio` is a folder, or a file whose folder is shown with the file chosen; `filtro`
    // lists "description (patterns)" entries separated by ";;".
    DialogoArquivo(QWidget* dono, const QString& titulo, const QString& inicio = {},
                   const QString& filtro = {});

    // Refuses, with a message, a choice that is a file the program holds locked. A save over an
    // existing file asks first (unless DontConfirmOverwrite), in the program's message box.
    void accept() override;

    // A file to open, a file name to save to, a folder: what the user chose, empty when they
    // cancelled.
    static QString Abre(QWidget* dono, const QString& titulo, const QString& inicio = {},
                        const QString& filtro = {}, Options opcoes = {});
    static QString Grava(QWidget* dono, const QString& titulo, const QString& inicio = {},
                         const QString& filtro = {}, Options opcoes = {});
    static QString Pasta(QWidget* dono, const QString& titulo, const QString& inicio = {});

    // True, after telling the user why, when `arquivo` is a file the program holds locked: for
    // the names chosen elsewhere (a print dialog's output file).
    static bool RecusaEmUso(const QString& arquivo, QWidget* dono);
};

} // namespace zorv
