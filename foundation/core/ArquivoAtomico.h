#pragma once
#include <QFile>
#include <QString>
#include <sys/types.h>

namespace zorv {

// A file written whole or not at all, safe in a folder other accounts may write to: the bytes
// go into a new file under a unique hidden name in the destination's folder (created
// exclusively, never through a link, with its final mode from the first byte, its name kept
// within the folder's limit however long the destination's), which is flushed and renamed over
// the destination. The folder is held open from the start: the new file is made, renamed and
// thrown away through it, so a failure removes it even from a folder moved meanwhile, and the
// rename goes to the name as the person gave it, never into the moved folder. The destination
// itself is never opened: a symbolic link (or anything but a regular file) standing at its name
// is refused, and its target left untouched; so is a file of the live database (RecusaGravacao),
// which the rename would replace.
//
// A file a person names (kModoDoUsuario) that may be written where nothing can be made or
// renamed beside it (the person's file in a folder of another account) is written in place
// instead, from the whole new file, by EscreveNoLugar: the room it needs is reserved before any
// older byte is touched, so a disk without room leaves the older file whole, and only a failure
// after that says the file may now be incomplete; a second writer in place waits a moment for
// the first, then is told the file is in use; another account's file in a shared folder with the
// sticky bit is refused, naming its owner.
class ArquivoAtomico {
public:
    // The mode the umask gives a new file (0666 less the umask), for files others read.
    static constexpr mode_t kModoDaMascara = mode_t(-1);
    // A file a person names: the mode of ModoDoUsuario, and an older file its owner made
    // read-only is refused, not replaced behind the owner's back.
    static constexpr mode_t kModoDoUsuario = mode_t(-2);

    explicit ArquivoAtomico(QString destino, mode_t modo = 0600);
    ~ArquivoAtomico(); // an unfinished file is thrown away
    ArquivoAtomico(const ArquivoAtomico&) = delete;
    ArquivoAtomico& operator=(const ArquivoAtomico&) = delete;

    // Creates the new file; false (with Erro()) when the destination is refused or the folder
    // takes no file.
    bool Abre();
    // Where the bytes go between Abre and Conclui.
    QFile& Arquivo() { return arquivo_; }
    // The new file's name, for a writer that opens the file itself (Qt's PDF printer, the zip
    // writer): what it writes there between Abre and Conclui is what Conclui puts in place. The
    // name leads to the file through the process's own descriptors (/proc/self/fd), so it holds
    // wherever the folder goes.
    QString Temporario() const { return temporario_; }
    // Flushes the new file and puts it in place; false (with Erro()) when any write, the flush
    // or the rename failed, in which case the destination is as it was (but for a failure while
    // it is written over in place, which Erro() tells). `inteiro` is the word of a writer that
    // wrote through Temporario() and tells no reason: false throws the new file away, and Erro()
    // says why as far as the disk tells it.
    bool Conclui(bool inteiro = true);
    // Every failure says which file and why in the same words: "Não foi possível gravar o
    // arquivo <destination>: <reason>" (or "criar" when the new file could not be made), the
    // reason by MotivoDoSistema, the live database's refusal in its own.
    QString Erro() const { return erro_; }

private:
    // The new file. A write the disk took only in part is a failure too: Qt flags no error for a
    // write that got partway (the file-size limit, the last blocks of a disk).
    class Novo : public QFile {
    public:
        bool curto = false;

    protected:
        qint64 writeData(const char* dados, qint64 tamanho) override {
            const qint64 escritos = QFile::writeData(dados, tamanho);
            if (escritos != tamanho) curto = true;
            return escritos;
        }
    };

    bool Falha(const QString& acao, const QString& motivo);
    bool Falha(const QString& acao, int numero);
    // Makes the new file beside the destination, or (in place) in memory; false with Erro().
    bool CriaNovo(mode_t modo);
    // Writes the whole new file over the destination's own bytes (EscreveNoLugar).
    bool GravaNoLugar();
    // Why the new file could not take every byte: what the disk says of one more byte past its
    // end (no room, the size limit), else what the writer said, else that it is not whole.
    QString MotivoDaFalta(const QString& dito);
    void Descarta();

    QString destino_;
    int pasta_ = -1;       // the destination's folder, held from Abre on
    QByteArray novo_;      // the new file's name in that folder; empty once renamed or gone
    bool noLugar_ = false; // the destination is written in place at Conclui
    QString temporario_;
    mode_t modo_;
    Novo arquivo_;
    QString erro_;
};

// The whole file in one step through ArquivoAtomico; false with the reason in *erro.
bool GravaArquivoAtomico(const QString& destino, const QByteArray& bytes, mode_t modo = 0600,
                         QString* erro = nullptr);

// A file a person names (an export, a picture), whole in one step through ArquivoAtomico
// (kModoDoUsuario); false with the reason in *erro.
bool GravaArquivoDoUsuario(const QString& destino, const QByteArray& bytes, QString* erro = nullptr);

// Appends the bytes to a log-like file, creating it with the mode when missing; a link or
// anything but a regular file at the name is refused, never followed.
bool AnexaArquivo(const QString& caminho, const QByteArray& bytes, mode_t modo = 0600,
                  QString* erro = nullptr);

// The mode a copy of the file at `origem` is created with: that file's own read and write
// bits (0600 when it cannot be looked at).
mode_t ModoDaCopia(const QString& origem);

// The mode a regular file at `caminho` has, for rewriting it as it was; `padrao` when there is
// none (or something else stands there).
mode_t ModoExistente(const QString& caminho, mode_t padrao);

// The mode of a file a person names, the one desktop programs give: a file written over keeps
// its own mode, a new one gets 0666 less the umask. The program's own files (settings, logs,
// copies of the database) keep their private modes instead.
mode_t ModoDoUsuario(const QString& caminho);

} // namespace zorv
