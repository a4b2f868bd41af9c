#pragma once
#include <QString>
#include <QStringList>
#include <functional>

struct sqlite3;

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
    CopiaBak,      // the old file copied to the BAK file, through the engine
    ModoDiario,    // the old file leaves WAL mode, so closing it cannot touch the new file's log
    Renomeia,      // the PAK file renamed over the database file
};

// Called before each step; a test makes a step fail by raising from it.
using InterrupcaoCompactacao = std::function<void(PassoCompactacao)>;

// A connection of SQLite's own to an existing file, closed with its object; its failures
// raise GErro under `origem`. The steps of a checked replacement are its members, so the
// compaction and the adapter run the same code.
class ConexaoSQLiteCrua {
public:
    ConexaoSQLiteCrua(const QString& caminho, int esperaMs, const QString& origem,
                      bool somenteLeitura = false);
    ~ConexaoSQLiteCrua();
    ConexaoSQLiteCrua(const ConexaoSQLiteCrua&) = delete;
    ConexaoSQLiteCrua& operator=(const ConexaoSQLiteCrua&) = delete;

    // Runs a statement to its end and gives the text of its first column, row by row.
    QStringList Executa(const QString& sql, const QString& parametro = QString());
    sqlite3* Handle() const { return db_; }
    const QString& Caminho() const { return caminho_; }

    // Takes the file for this connection alone until it closes; 3045 while another
    // connection has it open.
    void Trava();
    // Writes the database compacted to `destino` (replaced), checks it and flushes it. The copy
    // has the mode of `modelo` (this connection's file when empty) from its first byte.
    void CopiaCompactada(const QString& destino, int esperaMs, const InterrupcaoCompactacao& interrompe = {},
                         const QString& modelo = {});
    // Writes the database page by page to `destino` (which must not exist) through the online
    // backup, out of WAL mode, flushed; the copy has this file's mode from its first byte.
    void CopiaIntegral(const QString& destino, int esperaMs);
    // Moves the write-ahead log into the file and leaves WAL mode, so that no log of this
    // file may meet a file renamed over it.
    void SaiDoModoWal(const InterrupcaoCompactacao& interrompe = {});

    [[noreturn]] void Falha(int rc, const QString& contexto) const;

private:
    sqlite3* db_ = nullptr;
    QString caminho_;
    QString origem_;
};

// Renames `novo` over `caminho` in one step, giving it the permissions of the file it
// replaces, and flushes the folder.
void SubstituiArquivo(const QString& novo, const QString& caminho, const QString& origem);

// Compacts the SQLite file at `caminho` through a checked copy: under an exclusive lock the
// database is written compacted to the PAK file, checked and flushed, the old file copied to
// the BAK file, and the PAK file renamed over the original in one step. Until that rename
// the original is left as it was; on any failure the PAK file is removed and the error
// raised (3045 while other connections hold the file).
void CompactaSQLite(const QString& caminho, int esperaMs, const InterrupcaoCompactacao& interrompe = {});

} // namespace zorv
