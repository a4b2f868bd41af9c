#pragma once
#include <QSqlError>
#include <QVector>
#include <memory>
#include <optional>

#include "CelulasLinha.h"

class QSqlQuery;
struct sqlite3_stmt;

namespace zorv {

class MotorBanco;

// Reads the rows of an executed query into compact rows. Where Qt's driver hands out the
// engine's own result (sqlite3_stmt*, PGresult*), the cells are taken straight from it,
// without a QVariant per cell; any other driver is read through Qt SQL. Every value comes
// out as MotorBanco::ValorDoBanco gives it for the field's column type (TIPO_*).
//
// The query must stay alive, and be read only through this reader, while rows are read.
class LeitorLinhas {
public:
    LeitorLinhas(QSqlQuery& consulta, const MotorBanco& motor, QVector<qint32> tipos);
    // An SQLite statement stepped by its keeper: on its first row, or reset when it gave none.
    LeitorLinhas(sqlite3_stmt* st, const MotorBanco& motor, QVector<qint32> tipos);
    ~LeitorLinhas();
    LeitorLinhas(const LeitorLinhas&) = delete;
    LeitorLinhas& operator=(const LeitorLinhas&) = delete;

    // The next row; false at the end, or on a failure, which Erro() then holds.
    std::optional<CelulasLinha> Proxima();
    // The same in two steps, without the optional's moves: Avanca reads the next row, Toma
    // hands it over (once per row read).
    bool Avanca();
    CelulasLinha Toma() { return montagem_.Conclui(); }
    const QSqlError& Erro() const { return erro_; }
    // How many columns the statement gives.
    int Colunas() const;

private:
    class Fonte;
    class FonteSQLite;
    class FontePostgreSQL;
    class FonteQt;
    class UltimaData;

    QSqlError erro_;
    std::unique_ptr<Fonte> fonte_;
    CelulasLinha::Montagem montagem_;
};

} // namespace zorv
