#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

#include "Dinheiro.h"

namespace zorv {

// The company's late-interest parameters as stored: "Juros por atrazo" (percent a month, or an
// amount per started 30-day period), "Carência" (days) and "Forma de cobrança do juros"
// (0 percentage, anything else fixed value).
struct ParametrosJuros {
    QVariant taxa;
    QVariant carencia;
    QVariant modo;

    // The company row, read anew at every call on the database of g_parametros.
    static ParametrosJuros DoSistema();
};

// What one use of the rule prices.
struct ContaEmAtraso {
    QDate vencimento;
    QDate ultimaBaixa; // invalid: never settled in part
    Dinheiro divida;
};

// The late interest of an open receivable. The delay counts from the later of the due date and
// the last settlement up to the reference date (today or the dialog's settlement date); days
// within the grace cost nothing, and once past it the whole delay counts. The percentage is
// computed as one exact fraction and rounded once to cents, halves to even.
class JurosAtraso {
public:
    explicit JurosAtraso(ParametrosJuros p) : p_(std::move(p)) {}

    // The reports' variant gives 0 before counting when the delay is below one day.
    void ZeroAntesDeUmDia(bool v) { zeroAntesDeUmDia_ = v; }

    // Empty when the rate is empty: there is nothing to price with.
    std::optional<Dinheiro> Calcula(const ContaEmAtraso& conta, const QDate& referencia) const;

    // The result as text: the decimal separator of the settings, no thousands separator, no
    // trailing zeros ("12,5", "7", "0").
    static QString Texto(Dinheiro juros);

    // Days from the base date to the reference date (negative when the base is later).
    static qint64 Dias(const ContaEmAtraso& conta, const QDate& referencia);

private:
    ParametrosJuros p_;
    bool zeroAntesDeUmDia_ = false;
};

} // namespace zorv
