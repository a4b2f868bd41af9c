/*
 * Compacts an SQLite file by swapping in a checked copy, over a raw handle wrapped by
 * ConexaoSQLiteCrua, whose failures all go through Falha and raise GErro with the number
 * MotorSQLite maps from the SQLite code. CompactaSQLite opens one connection and runs its steps in
 * a fixed order: lock, checkpoint, CopiaCompactada to the PAK file, CopiaIntegral to the BAK file,
 * leave WAL mode, then SubstituiArquivo. Every step runs on that one connection, so the exclusive
 * lock taken first is held until the rename. Any exception removes the PAK file before it
 * propagates.
 */
#include "CompactacaoSQLite.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>

#include "ArquivosBanco.h"
#include "ErrosBanco.h"
#include "FuncoesSQLite.h"
#include "MotorSQLite.h"

namespace zorv {

namespace {
const QString kOrigemCompactacaoSQLite = QStringLiteral("GDataBase-ReparaBD");

// The URI SQLite creates a copy under: the new file (and its journals) takes the mode and owner
// of `modelo` from its first byte.
QString UriCopia(const QString& destino, const QString& modelo) {
    // The absolute path is percent-encoded with '/' left as is, so a space becomes %20 while the
    // folders stay readable to SQLite's URI parser.
    return UriArquivo(destino, "rwc") + QStringLiteral("&modeof=") +
           QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(modelo).absoluteFilePath(), "/"));
}
} // namespace

ConexaoSQLiteCrua::ConexaoSQLiteCrua(const QString& caminho, int esperaMs, const QString& origem,
                                     bool somenteLeitura)
    : caminho_(caminho), origem_(origem) {
    const QByteArray uri = UriArquivo(caminho, somenteLeitura ? "ro" : "rw").toUtf8();
    // There is no SQLITE_OPEN_CREATE flag, so a path with no file fails here rather than making an
    // empty database.
    const int rc = sqlite3_open_v2(
        uri.constData(), &db_,
        (somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI, nullptr);
    // Falha throws, so nothing below runs for a file that did not open.
    if (rc != SQLITE_OK) Falha(rc, QStringLiteral("Não foi possível abrir ") + caminho);
    // From here on, failures give extended codes, and those are the numbers handed to
    // NumeroDoErro.
    sqlite3_extended_result_codes(db_, 1);
    // A file locked by another connection is retried for up to esperaMs before the call fails as
    // busy.
    sqlite3_busy_timeout(db_, esperaMs);
    const int r = RegistraFuncoesSQLite(db_);
    if (r != SQLITE_OK) Falha(r, QStringLiteral("Não foi possível registrar as funções"));
}

ConexaoSQLiteCrua::~ConexaoSQLiteCrua() {
    sqlite3_close_v2(db_);
}

QStringList ConexaoSQLiteCrua::Executa(const QString& sql, const QString& parametro) {
    sqlite3_stmt* st = nullptr;
    const QByteArray s = sql.toUtf8();
    // Only the first statement of `sql` is prepared; any text after it is ignored.
    int rc = sqlite3_prepare_v2(db_, s.constData(), int(s.size()), &st, nullptr);
    if (rc != SQLITE_OK) Falha(rc, sql);
    const QByteArray p = parametro.toUtf8();
    // A null `parametro` leaves ?1 unbound, but an empty non-null one binds an empty text.
    if (!parametro.isNull()) sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
    QStringList linhas;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        linhas.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
    // Finalized before the result is checked, so the statement is not left open when Falha throws.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Falha(rc, sql);
    return linhas;
}

void ConexaoSQLiteCrua::Falha(int rc, const QString& contexto) const {
    // db_ is null only when opening gave no handle; then the message comes from the code alone.
    const QString texto =
        db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw GErro(MotorSQLite().NumeroDoErro(QString::number(rc)), origem_,
                contexto + QStringLiteral(": ") + texto + QStringLiteral(" [") + QString::number(rc) +
                    QLatin1Char(']'));
}

void ConexaoSQLiteCrua::Trava() {
    // In exclusive locking mode the lock taken by the first transaction is kept until the
    // connection closes, and taking it fails while any other connection has the file open.
    Executa(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    try {
        Executa(QStringLiteral("BEGIN EXCLUSIVE"));
        // Exclusive locking mode keeps the lock past this COMMIT, so the file stays this
        // connection's alone afterwards.
        Executa(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Executa(QStringLiteral("COMMIT"));
    } catch (const GErro& e) {
        // Only a lock conflict becomes the in-use error; any other failure propagates unchanged.
        if (e.Numero() != kErroBloqueio) throw;
        throw GErro(kErroArquivoEmUso, origem_,
                    QStringLiteral("O banco de dados está em uso por outra conexão: ") + caminho_);
    }
}

void ConexaoSQLiteCrua::CopiaCompactada(const QString& destino, int esperaMs,
                                        const InterrupcaoCompactacao& interrompe, const QString& modelo) {
    const auto passo = [&](PassoCompactacao p) {
        if (interrompe) interrompe(p);
    };
    // VACUUM INTO fails on an existing non-empty file, so any old copy goes first.
    RemoveArquivoBanco(destino);
    passo(PassoCompactacao::Copia);
    // The target URI is bound as a parameter, so the path needs no quoting inside the SQL.
    Executa(QStringLiteral("VACUUM INTO ?"), UriCopia(destino, modelo.isEmpty() ? caminho_ : modelo));

    passo(PassoCompactacao::Verifica);
    {
        // The check runs on a connection of its own inside this block, so it is closed before the
        // file is synced.
        ConexaoSQLiteCrua copia(destino, esperaMs, origem_);
        const QStringList resultado = copia.Executa(QStringLiteral("PRAGMA integrity_check"));
        // A sound file answers with exactly one row, "ok"; anything else throws and leaves
        // `destino` for the caller to remove.
        if (resultado != QStringList{QStringLiteral("ok")})
            throw GErro(kErroFalhaGenerica, origem_,
                        QStringLiteral("A cópia compactada não passou na verificação de integridade: ") +
                            resultado.join(QStringLiteral("; ")));
    }

    passo(PassoCompactacao::SincronizaPak);
    SincronizaArquivo(destino);
}

void ConexaoSQLiteCrua::CopiaIntegral(const QString& destino, int esperaMs) {
    if (!ArquivoAusente(destino))
        throw GErro(kErroBancoExiste, origem_, QStringLiteral("O arquivo já existe: ") + destino);
    sqlite3* alvo = nullptr;
    const QByteArray uri = UriCopia(destino, caminho_).toUtf8();
    int rc = sqlite3_open_v2(uri.constData(), &alvo,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    // Closes the target on every throw below; closing a null handle does nothing.
    const auto fecha = qScopeGuard([&] { sqlite3_close_v2(alvo); });
    const auto falhaAlvo = [&](int codigo) {
        const QString texto = QString::fromUtf8(alvo ? sqlite3_errmsg(alvo) : sqlite3_errstr(codigo));
        throw GErro(MotorSQLite().NumeroDoErro(QString::number(codigo)), origem_,
                    QStringLiteral("Não foi possível copiar para ") + destino + QStringLiteral(": ") + texto);
    };
    if (rc != SQLITE_OK) falhaAlvo(rc);
    sqlite3_busy_timeout(alvo, esperaMs);
    sqlite3_backup* copia = sqlite3_backup_init(alvo, "main", db_, "main");
    // A failed backup_init leaves its error on the target handle, not on db_.
    if (!copia) falhaAlvo(sqlite3_errcode(alvo));
    // -1 copies every page in one step.
    rc = sqlite3_backup_step(copia, -1);
    // Finish always runs to free the backup, before either code is judged.
    const int fim = sqlite3_backup_finish(copia);
    if (rc != SQLITE_DONE) falhaAlvo(rc);
    if (fim != SQLITE_OK) falhaAlvo(fim);
    // The copy carries the source's WAL mark; a file out of WAL mode opens read-only alone.
    char* erro = nullptr;
    rc = sqlite3_exec(alvo, "PRAGMA journal_mode=DELETE", nullptr, nullptr, &erro);
    sqlite3_free(erro);
    if (rc != SQLITE_OK) falhaAlvo(rc);
    sqlite3_close_v2(alvo);
    // Closed by hand so the file is complete before syncing; nulling it makes the guard's later
    // close do nothing.
    alvo = nullptr;
    SincronizaArquivo(destino);
}

void ConexaoSQLiteCrua::SaiDoModoWal(const InterrupcaoCompactacao& interrompe) {
    if (interrompe) interrompe(PassoCompactacao::Checkpoint);
    // TRUNCATE empties the log before the mode changes.
    Executa(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (interrompe) interrompe(PassoCompactacao::ModoDiario);
    Executa(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

void SubstituiArquivo(const QString& novo, const QString& caminho, const QString& origem) {
    const QByteArray de = QFile::encodeName(novo);
    const QByteArray para = QFile::encodeName(caminho);
    struct stat antigo {};
    // Only the low twelve mode bits are copied, and only when the old file exists.
    if (::stat(para.constData(), &antigo) == 0) ::chmod(de.constData(), antigo.st_mode & 07777);
    // On POSIX, rename replaces an existing target in one step.
    if (std::rename(de.constData(), para.constData()) != 0)
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("Não foi possível renomear ") + novo);
    // The folder is flushed so the rename itself survives a crash.
    SincronizaPasta(QFileInfo(caminho).absolutePath());
}

NomesCompactacao NomesDeCompactacao(const QString& caminho) {
    const QFileInfo fi(caminho);
    const QString nome = fi.fileName();
    // `ponto > 0` keeps a name that starts with its only dot whole: ".dados" gives ".dados.PAK".
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = fi.path() + QLatin1Char('/') + (ponto > 0 ? nome.left(ponto) : nome);
    return {base + QStringLiteral(".PAK"), base + QStringLiteral(".BAK")};
}

void CompactaSQLite(const QString& caminho, int esperaMs, const InterrupcaoCompactacao& interrompe) {
    const auto passo = [&](PassoCompactacao p) {
        if (interrompe) interrompe(p);
    };
    if (ArquivoAusente(caminho))
        throw GErro(kErroArquivoAusente, kOrigemCompactacaoSQLite,
                    QStringLiteral("O arquivo do banco de dados não existe: ") + caminho);
    const NomesCompactacao nomes = NomesDeCompactacao(caminho);
    // A PAK file left over from an earlier failed run is cleared first.
    RemoveArquivoBanco(nomes.Pak);
    try {
        ConexaoSQLiteCrua db(caminho, esperaMs, kOrigemCompactacaoSQLite);

        passo(PassoCompactacao::Trava);
        try {
            db.Trava();
        } catch (const GErro& e) {
            if (e.Numero() != kErroArquivoEmUso) throw;
            throw GErro(
                kErroArquivoEmUso, kOrigemCompactacaoSQLite,
                QStringLiteral("O banco de dados está em uso por outra conexão e não pode ser compactado: ") +
                    caminho);
        }

        passo(PassoCompactacao::Checkpoint);
        db.Executa(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

        db.CopiaCompactada(nomes.Pak, esperaMs, interrompe);

        // Through the engine, on the connection that holds the lock: opening the file by other
        // means and closing it would drop that lock for the rest of the repair.
        passo(PassoCompactacao::CopiaBak);
        // CopiaIntegral refuses an existing target, so an older BAK file is removed first.
        RemoveArquivoBanco(nomes.Bak);
        db.CopiaIntegral(nomes.Bak, esperaMs);

        passo(PassoCompactacao::ModoDiario);
        db.Executa(QStringLiteral("PRAGMA journal_mode=DELETE"));

        passo(PassoCompactacao::Renomeia);
        SubstituiArquivo(nomes.Pak, caminho, kOrigemCompactacaoSQLite);
    } catch (...) {
        RemoveArquivoBanco(nomes.Pak);
        throw;
    }
}

} // namespace zorv
