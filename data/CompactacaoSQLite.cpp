#include "CompactacaoSQLite.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "ErrosBanco.h"
#include "FuncoesSQLite.h"
#include "MotorSQLite.h"

namespace zorv {

namespace {

const QString kOrigem = QStringLiteral("GDataBase-ReparaBD");

// A raw connection, closed with its object.
class ConexaoCrua {
public:
    ConexaoCrua(const QString& caminho, int esperaMs) {
        const QByteArray uri = UriArquivo(caminho, "rw").toUtf8();
        const int rc =
            sqlite3_open_v2(uri.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) Falha(rc, QStringLiteral("Não foi possível abrir ") + caminho);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, esperaMs);
        const int r = RegistraFuncoesSQLite(db_);
        if (r != SQLITE_OK) Falha(r, QStringLiteral("Não foi possível registrar as funções"));
    }
    ~ConexaoCrua() { sqlite3_close_v2(db_); }
    ConexaoCrua(const ConexaoCrua&) = delete;
    ConexaoCrua& operator=(const ConexaoCrua&) = delete;

    // Runs a statement to its end and gives the text of its first column, row by row.
    QStringList Executa(const QString& sql, const QString& parametro = QString()) {
        sqlite3_stmt* st = nullptr;
        const QByteArray s = sql.toUtf8();
        int rc = sqlite3_prepare_v2(db_, s.constData(), int(s.size()), &st, nullptr);
        if (rc != SQLITE_OK) Falha(rc, sql);
        const QByteArray p = parametro.toUtf8();
        if (!parametro.isNull()) sqlite3_bind_text(st, 1, p.constData(), int(p.size()), SQLITE_TRANSIENT);
        QStringList linhas;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            linhas.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) Falha(rc, sql);
        return linhas;
    }

    [[noreturn]] void Falha(int rc, const QString& contexto) {
        const QString texto =
            db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw GErro(MotorSQLite().NumeroDoErro(QString::number(rc)), kOrigem,
                    contexto + QStringLiteral(": ") + texto + QStringLiteral(" [") + QString::number(rc) +
                        QLatin1Char(']'));
    }

private:
    sqlite3* db_ = nullptr;
};

} // namespace

NomesCompactacao NomesDeCompactacao(const QString& caminho) {
    const QFileInfo fi(caminho);
    const QString nome = fi.fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = fi.path() + QLatin1Char('/') + (ponto > 0 ? nome.left(ponto) : nome);
    return {base + QStringLiteral(".PAK"), base + QStringLiteral(".BAK")};
}

void CompactaSQLite(const QString& caminho, int esperaMs, const InterrupcaoCompactacao& interrompe) {
    const auto passo = [&](PassoCompactacao p) {
        if (interrompe) interrompe(p);
    };
    if (ArquivoAusente(caminho))
        throw GErro(kErroArquivoAusente, kOrigem,
                    QStringLiteral("O arquivo do banco de dados não existe: ") + caminho);
    const NomesCompactacao nomes = NomesDeCompactacao(caminho);
    RemoveArquivoBanco(nomes.Pak);
    try {
        ConexaoCrua db(caminho, esperaMs);

        passo(PassoCompactacao::Trava);
        // In exclusive locking mode the lock taken by the first transaction is kept until the
        // connection closes, and taking it fails while any other connection has the file open.
        db.Executa(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
        try {
            db.Executa(QStringLiteral("BEGIN EXCLUSIVE"));
            db.Executa(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            db.Executa(QStringLiteral("COMMIT"));
        } catch (const GErro& e) {
            if (e.Numero() != kErroBloqueio) throw;
            throw GErro(
                kErroArquivoEmUso, kOrigem,
                QStringLiteral("O banco de dados está em uso por outra conexão e não pode ser compactado: ") +
                    caminho);
        }

        passo(PassoCompactacao::Checkpoint);
        db.Executa(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));

        passo(PassoCompactacao::Copia);
        db.Executa(QStringLiteral("VACUUM INTO ?"), nomes.Pak);

        passo(PassoCompactacao::Verifica);
        {
            ConexaoCrua pak(nomes.Pak, esperaMs);
            const QStringList resultado = pak.Executa(QStringLiteral("PRAGMA integrity_check"));
            if (resultado != QStringList{QStringLiteral("ok")})
                throw GErro(kErroFalhaGenerica, kOrigem,
                            QStringLiteral("A cópia compactada não passou na verificação de integridade: ") +
                                resultado.join(QStringLiteral("; ")));
        }

        passo(PassoCompactacao::SincronizaPak);
        SincronizaArquivo(nomes.Pak);

        passo(PassoCompactacao::CopiaBak);
        QFile::remove(nomes.Bak);
        CopiaArquivo(caminho, nomes.Bak);

        passo(PassoCompactacao::ModoDiario);
        db.Executa(QStringLiteral("PRAGMA journal_mode=DELETE"));

        passo(PassoCompactacao::Renomeia);
        if (std::rename(QFile::encodeName(nomes.Pak).constData(), QFile::encodeName(caminho).constData()) !=
            0)
            throw GErro(kErroFalhaGenerica, kOrigem,
                        QStringLiteral("Não foi possível renomear ") + nomes.Pak);
        SincronizaPasta(QFileInfo(caminho).absolutePath());
    } catch (...) {
        RemoveArquivoBanco(nomes.Pak);
        throw;
    }
}

} // namespace zorv
