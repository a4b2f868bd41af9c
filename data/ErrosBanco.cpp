#include "ErrosBanco.h"

#include <QSqlError>
#include <sqlite3.h>

namespace zorv {

long NumeroDoErro(const QString& codigoNativo, TipoBanco tipo) {
    if (tipo == BANCO_SQLITE) {
        bool ok = false;
        const int codigo = codigoNativo.toInt(&ok);
        if (!ok) return kErroFalhaGenerica;
        switch (codigo & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return kErroBloqueio;
        default:
            break;
        }
        switch (codigo) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            return kErroChaveDuplicada;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            return kErroReferencia;
        default:
            return kErroFalhaGenerica;
        }
    }
    if (tipo == BANCO_POSTGRESQL) {
        const QString estado = codigoNativo.trimmed().toUpper();
        if (estado == QLatin1String("55P03") || estado == QLatin1String("40P01") ||
            estado == QLatin1String("40001"))
            return kErroBloqueio;
        if (estado == QLatin1String("23505")) return kErroChaveDuplicada;
        if (estado == QLatin1String("23503")) return kErroReferencia;
    }
    return kErroFalhaGenerica;
}

GErro ErroDoBanco(const QSqlError& erro, TipoBanco tipo, const QString& origem) {
    QString descricao = erro.databaseText().trimmed();
    if (descricao.isEmpty())
        descricao = erro.driverText().trimmed();
    else if (!erro.driverText().isEmpty())
        descricao = erro.driverText().trimmed() + QStringLiteral(": ") + descricao;
    if (!erro.nativeErrorCode().isEmpty())
        descricao += QStringLiteral(" [") + erro.nativeErrorCode() + QLatin1Char(']');
    return GErro(NumeroDoErro(erro.nativeErrorCode(), tipo), origem, descricao);
}

} // namespace zorv
