/*
 * Prices late interest on an open receivable from the company's stored parameters. DoSistema reads
 * the raw parameter row. Calcula takes the delay from Dias and applies the grace and the charging
 * mode, working in ten-thousandths with 128-bit intermediates so that a percentage is one exact
 * fraction rounded once to cents. Texto renders the result.
 */
#include "JurosAtraso.h"

#include <QSqlQuery>

#include "Contexto.h"
#include "GDataBase.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "Sessao.h"

namespace zorv {

namespace {

constexpr qint64 kDiasMes = 30;
constexpr qint64 kCem = 100;
// Ten-thousandths in one cent, so every result is a whole number of cents.
constexpr qint64 kDezMilesimosPorCentavoJurosAtraso = 100;

using Inteiro = __int128;

// n / d rounded to a whole number, halves to even (d > 0).
Inteiro DivideMeioParaPar(Inteiro n, Inteiro d) {
    const bool negativo = n < 0;
    if (negativo) n = -n;
    Inteiro q = n / d;
    const Inteiro resto = n % d;
    if (resto * 2 > d || (resto * 2 == d && (q % 2) != 0)) ++q;
    return negativo ? -q : q;
}

// Empty or Null as the data layer gives them, or a blank text.
bool EhVazio(const QVariant& v) {
    return EhVazioVariant(v) || EhNulo(v) ||
           (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

Dinheiro ValorDe(const QVariant& v) {
    return EhVazio(v) ? Dinheiro() : Dinheiro::DeDouble(v.toDouble());
}

} // namespace

ParametrosJuros ParametrosJuros::DoSistema() {
    ParametrosJuros p;
    GRecordSet* rs = sessao().g_parametros.get();
    GDataBase* banco = rs ? rs->DataBase() : nullptr;
    // With no parameter recordset or database every value stays Null, and Calcula then gives
    // nothing.
    if (!banco) return p;
    // The stored row itself: the recordset reads an empty number as 0, and an empty rate
    // must stay empty.
    QSqlQuery q =
        banco->Execute(QStringLiteral("SELECT [Juros por atrazo], [Carência], [Forma de cobrança Do juros] "
                                      "FROM [Parâmetros]"));
    if (!q.next()) return p;
    p.taxa = q.value(0);
    p.carencia = q.value(1);
    p.modo = q.value(2);
    return p;
}

qint64 JurosAtraso::Dias(const ContaEmAtraso& conta, const QDate& referencia) {
    QDate base = conta.vencimento;
    if (conta.ultimaBaixa.isValid() && (!base.isValid() || conta.ultimaBaixa > base))
        base = conta.ultimaBaixa;
    if (!base.isValid() || !referencia.isValid()) return 0;
    return base.daysTo(referencia);
}

std::optional<Dinheiro> JurosAtraso::Calcula(const ContaEmAtraso& conta, const QDate& referencia) const {
    if (EhVazio(p_.taxa)) return std::nullopt;
    const qint64 dias = Dias(conta, referencia);
    if (zeroAntesDeUmDia_ && dias < 1) return Dinheiro();
    if (conta.divida <= Dinheiro()) return Dinheiro();
    const qint64 carencia = EhVazio(p_.carencia) ? 0 : qint64(p_.carencia.toDouble());
    // Within the grace nothing counts; past it the whole delay does: with a grace of 5, being 6
    // days late counts 6. A negative delay never exceeds a non-negative grace.
    const qint64 contados = dias <= carencia ? 0 : dias;
    const Dinheiro taxa = ValorDe(p_.taxa);
    // Only a stored mode that reads 0 is a percentage; an empty mode charges a fixed value.
    const bool percentual = !EhVazio(p_.modo) && p_.modo.toDouble() == 0;
    Inteiro centavos;
    if (percentual) {
        // taxa x dias / 30 x dívida / 100, both amounts in ten-thousandths, into cents.
        const Inteiro n = Inteiro(taxa.DezMilesimos()) * contados * conta.divida.DezMilesimos();
        const Inteiro d = Inteiro(kDiasMes) * kCem * 10000 * kDezMilesimosPorCentavoJurosAtraso;
        // Example: rate 2 (20 000), 15 days, debt 1 000,00 (10 000 000): 3·10^12 / 3·10^9 = 1 000
        // cents, which is 10,00.
        centavos = DivideMeioParaPar(n, d);
    } else {
        // One period from the first counted day and one more every 30 days: 1 to 29 days make 1
        // period, 30 to 59 make 2.
        const qint64 periodos = contados == 0 ? 0 : (contados + kDiasMes) / kDiasMes;
        centavos =
            DivideMeioParaPar(Inteiro(taxa.DezMilesimos()) * periodos, kDezMilesimosPorCentavoJurosAtraso);
    }
    return Dinheiro::DeDezMilesimos(qint64(centavos * kDezMilesimosPorCentavoJurosAtraso));
}

QString JurosAtraso::Texto(Dinheiro juros) {
    // Splits the magnitude into whole units and a four-digit fraction, then puts the sign in
    // front, so -0,5 keeps its sign. Example: 125 000 gives "12" and "5000", trimmed to "12,5".
    const qint64 n = juros.DezMilesimos();
    const qint64 a = n < 0 ? -n : n;
    QString texto = QString::number(a / 10000);
    QString fracao = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    while (fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    if (!fracao.isEmpty()) texto += ctx().g_sep_decimal + fracao;
    return n < 0 ? QLatin1Char('-') + texto : texto;
}

} // namespace zorv
