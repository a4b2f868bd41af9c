#pragma once
#include <QString>
#include <functional>

namespace zorv {

// The companion files of a compaction: the database file's name with the extension
// replaced ("DADOS.db" gives "DADOS.PAK" and "DADOS.BAK"; a name without extension gets one).
struct NomesCompactacao {
    QString Pak;
    QString Bak;
};
NomesCompactacao NomesDeCompactacao(const QString& caminho);

// The steps of a compaction, in order.
enum class PassoCompactacao {
    Trava,         // exclusive lock: refused while another connection holds the file
    Checkpoint,    // the write-ahead log moved into the file
    Copia,         // VACUUM INTO the PAK file
    Verifica,      // integrity check of the PAK file
    SincronizaPak, // the PAK file flushed to the disk
    CopiaBak,      // the old file copied to the BAK file
    ModoDiario,    // the old file leaves WAL mode, so closing it cannot touch the new file's log
    Renomeia,      // the PAK file renamed over the database file
};

// Called before each step; a test makes a step fail by raising from it.
using InterrupcaoCompactacao = std::function<void(PassoCompactacao)>;

// Compacts the SQLite file at `caminho` through a checked copy: under an exclusive lock the
// database is written compacted to the PAK file, checked and flushed, the old file copied to
// the BAK file, and the PAK file renamed over the original in one step. Until that rename
// the original is left as it was; on any failure the PAK file is removed and the error
// raised (3045 while other connections hold the file).
void CompactaSQLite(const QString& caminho, int esperaMs, const InterrupcaoCompactacao& interrompe = {});

} // namespace zorv
