#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

namespace zorv {

// The files of one run (its page pictures, the pictures of its HTML page) put under their names
// together, or none of them. Each is written as a file a person names is written (ArquivoAtomico,
// whole beside its name, then renamed over it); just before it takes its name, the regular file
// standing there is renamed aside in the same folder (no room needed, never through a link), to
// a hidden name that says what it is (".<name>.anterior.<random>"), private while it waits. Where
// the folder lets nothing be renamed (the person's file in a folder of another account, written in
// place), its bytes are kept in memory instead.
//
// Desfaz puts every name back as it was, the last file first: the older file renamed back with
// its mode, a name that held nothing emptied again (only while it holds the file this set put
// there), a file written in place written back. Conclui lets the older files go. A set destroyed
// before either is undone.
class ArquivosJuntos {
public:
    ArquivosJuntos() = default;
    ~ArquivosJuntos();
    ArquivosJuntos(const ArquivosJuntos&) = delete;
    ArquivosJuntos& operator=(const ArquivosJuntos&) = delete;

    // Writes the bytes as the file `caminho`; false with Erro() when it could not take its name,
    // the name then holding what it held before.
    bool Poe(const QString& caminho, const QByteArray& bytes);
    // The set is whole: the older files kept aside go.
    void Conclui();
    // Puts every name back; the ones that could not be, each with why (none: all as they were).
    QStringList Desfaz();
    // Why the last Poe failed, naming the file.
    QString Erro() const { return erro_; }

private:
    enum class Anterior { Nenhum, Afastado, EmMemoria };
    struct Troca {
        QByteArray nome; // the name, whole path
        QString caminho;
        Anterior anterior = Anterior::Nenhum;
        QByteArray afastado; // where the older file waits (Afastado)
        mode_t modo = 0;     // its mode
        QByteArray bytes;    // its bytes (EmMemoria)
        dev_t dev = 0;       // the file this set put at the name
        ino_t ino = 0;
    };

    bool Falha(const QString& erro);
    // Moves (or copies) aside what stands at the name; false with erro_.
    bool Afasta(Troca& t);
    // Puts back the one name; empty, or why not.
    QString Repoe(const Troca& t);
    // True when the name holds the file this set put there.
    static bool TemONovo(const Troca& t);

    std::vector<Troca> trocas_;
    QString erro_;
};

} // namespace zorv
