#pragma once
#include <QString>
#include <sys/types.h>

namespace zorv {

// A regular file opened by its name to be written, as every writer of a person's file opens one:
// through its folder, held open so that what is later done by name (taking a file it made away
// again) happens in that folder; never through a symbolic link; never anything but a regular
// file (a pipe, a device or a folder at the name is refused before anything is opened, and the
// descriptor is looked at again, without waiting for a reader); and, with the rule on, never
// another account's file in a shared folder (ArquivoDeOutraConta, on the folder and the file
// actually opened).
class ArquivoComum {
public:
    enum class Estado {
        Aberto,
        NaoComum,     // something other than a regular file (a link included) stands at the name
        DeOutraConta, // refused by the rule on another account's file
        Falhou,       // the system refused to open it (Numero says why)
    };
    enum class Regra { DaPastaCompartilhada, Nenhuma };

    // `flags`: O_WRONLY, with O_APPEND or O_CREAT as the writer needs (the descriptor never
    // follows a link, never blocks, never outlives an exec). A file O_CREAT makes gets `modo`
    // less the umask.
    ArquivoComum(const QString& caminho, int flags, mode_t modo = 0666,
                 Regra regra = Regra::DaPastaCompartilhada);
    ~ArquivoComum();
    ArquivoComum(const ArquivoComum&) = delete;
    ArquivoComum& operator=(const ArquivoComum&) = delete;

    Estado estado() const { return estado_; }
    int fd() const { return fd_; }
    // Whether this open made the file.
    bool Criado() const { return criado_; }
    // The system's number when the open failed.
    int Numero() const { return numero_; }
    // Why not, for the end of a sentence that names the file: the words of NaoComum or of the rule
    // (empty when open or when the system refused: Numero).
    QString Recusa() const { return recusa_; }
    // Closes the file now; 0, or the system's number (a close can be the first to tell of a
    // failed write).
    int Fecha();
    // Takes the file this open made away again, if its name still holds it; closes it.
    void RemoveCriado();

    // The words every writer says of a name that holds no regular file.
    static QString MotivoNaoComum();

private:
    void Abre(int flags, mode_t modo, Regra regra);

    int pasta_ = -1;
    int fd_ = -1;
    QByteArray nome_;
    bool criado_ = false;
    Estado estado_ = Estado::Falhou;
    int numero_ = 0;
    QString recusa_;
};

} // namespace zorv
