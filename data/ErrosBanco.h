#pragma once
#include <QString>

#include "GErro.h"
#include "TipoBanco.h"

class QSqlError;

namespace zorv {

// The error numbers the program tests after a database call.
constexpr long kErroBloqueio = 3218;             // record or table locked; the caller waits and retries
constexpr long kErroChaveDuplicada = 3022;       // duplicate value in a primary key or unique index
constexpr long kErroReferencia = 3201;           // a related row is required or still refers to this one
constexpr long kErroCampoPequeno = 3163;         // a text longer than its column
constexpr long kErroCampoObrigatorio = 3314;     // a required column left empty
constexpr long kErroDisco = 3043;                // the disk is full or failed
constexpr long kErroArquivoAusente = 3024;       // the database file does not exist
constexpr long kErroBancoAusente = 65500;        // the database was neither opened nor created
constexpr long kErroBancoExiste = 3204;          // creation refused: the database already exists
constexpr long kErroCaminhoInvalido = 3044;      // the database folder does not exist
constexpr long kErroArquivoEmUso = 3045;         // the file is held by another connection
constexpr long kErroSemTransacao = 3034;         // commit or rollback without a transaction
constexpr long kErroObjetoFechado = 3704;        // the database has no open connection
constexpr long kErroFalhaGenerica = -2147467259; // any other engine failure (0x80004005)
constexpr long kErroPadraoLike = 93;             // a LIKE pattern or escape the engine refuses
// The query tools' own connection (VerificaConsulta) only:
constexpr long kErroSemPermissao = 3112;         // the engine refused a read, or the role
constexpr long kErroTempoEsgotado = -2147217871; // the statement ran past its time limit
constexpr long kErroCancelado = -2147217842;     // the user stopped the running statement

// A refusal by the engine of a statement of the query tools: the description is the engine's own
// words, which the query tools show as the details of their own message.
class GErroDoMotor : public GErro {
public:
    explicit GErroDoMotor(const GErro& erro) : GErro(erro) {}
    GErroDoMotor(long numero, QString origem, QString descricao)
        : GErro(numero, std::move(origem), std::move(descricao)) {}
};

// An engine error under the program's number, which the engine object gives
// (MotorBanco::NumeroDoErro): the description carries the engine's own message and code.
GErro ErroDoBanco(const QSqlError& erro, long numero, const QString& origem);
// The same through the engine of a database kind (MotorBanco::Erro).
GErro ErroDoBanco(const QSqlError& erro, TipoBanco tipo, const QString& origem);

// 3163 for a text longer than its column, naming the column and its table.
GErro ErroTamanho(const QString& coluna, const QString& tabela, int tamanho);

} // namespace zorv
