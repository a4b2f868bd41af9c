/*
 * Turns Qt SQL errors into GErro values that carry the engine's message and native code, under a
 * number chosen by the caller or by the engine of a database kind, and builds the 3163 error for a
 * text too long for its column.
 */
#include "ErrosBanco.h"

#include <QSqlError>

#include "MotorBanco.h"

namespace zorv {

GErro ErroDoBanco(const QSqlError& erro, long numero, const QString& origem) {
    QString descricao = erro.databaseText().trimmed();
    // With database text "x", driver text "y" and native code "7", the description reads "y: x
    // [7]"; with no database text it is the driver text alone.
    if (descricao.isEmpty())
        descricao = erro.driverText().trimmed();
    else if (!erro.driverText().isEmpty())
        descricao = erro.driverText().trimmed() + QStringLiteral(": ") + descricao;
    if (!erro.nativeErrorCode().isEmpty())
        descricao += QStringLiteral(" [") + erro.nativeErrorCode() + QLatin1Char(']');
    return GErro(numero, origem, descricao);
}

GErro ErroDoBanco(const QSqlError& erro, TipoBanco tipo, const QString& origem) {
    return CriaMotor(tipo)->Erro(erro, origem);
}

GErro ErroTamanho(const QString& coluna, const QString& tabela, int tamanho) {
    QString onde = coluna;
    if (!tabela.isEmpty()) onde += QStringLiteral(" (") + tabela + QLatin1Char(')');
    return GErro(kErroCampoPequeno, QStringLiteral("GDataBase"),
                 QStringLiteral("O campo é pequeno demais para a quantidade de dados que se tentou "
                                "adicionar: %1 aceita até %2 caracteres.")
                     .arg(onde)
                     .arg(tamanho));
}

} // namespace zorv
