#pragma once
#include <QDate>
#include <QString>

#include "Dinheiro.h"

namespace zorv {

class GDataBase;

// What one settlement row does to its receivable, inside the caller's transaction. The debt
// moves by a bound relative update, so two stations settling one account at once both count;
// status and last settlement date are then derived from the debt as it now stands.
class BaixaContaReceber {
public:
    explicit BaixaContaReceber(GDataBase& banco) : banco_(banco) {}

    // The part of the debt a row settles: Valor pago - Juros + Descontos.
    static Dinheiro ValorDaLinha(Dinheiro pago, Dinheiro juros, Dinheiro descontos) {
        return pago - juros + descontos;
    }

    // After a row was written: the debt falls by its value; a debt of 0 makes the account
    // "RECEBIDO", one above 0 "ABERTO", a credit leaves the status; the last settlement date
    // moves only forward.
    void Aplica(const QString& conta, Dinheiro valor, const QDate& dataBaixa) const;
    // Before a stored row is rewritten or deleted: its value goes back to the debt; a
    // "RECEBIDO" account left owing is open again.
    void Devolve(const QString& conta, Dinheiro valor) const;

    // The debt as stored now (0 for an account that is not there).
    Dinheiro Divida(const QString& conta) const;

private:
    GDataBase& banco_;
};

} // namespace zorv
