/*
 * Splits one customer payment over open receivables and writes it. Reparte is the calculation
 * alone: it walks the debts in order, gives each a covered amount, shares interest and discount
 * through Quota and corrects the last row. Executa locks and reads the customer's open accounts
 * and keeps the checked ones still open. It then runs Reparte on them, inserts one [Dados da baixa
 * cr] row per result and lowers each debt through BaixaContaReceber before committing.
 */
#include "BaixaParcelas.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

#include "BaixaContaReceber.h"
#include "ContasOrdemServico.h"
#include "GDataBase.h"
#include "GuardaTransacao.h"
#include "Sequencial.h"
#include "VbDate.h"

namespace zorv {

namespace {

using Inteiro = __int128;
constexpr qint64 kCentavo = 100; // ten-thousandths

// parte x total / base in cents, halves to even.
Dinheiro Quota(Dinheiro parte, Dinheiro total, Dinheiro base) {
    // Products of ten-thousandth amounts are taken in __int128 so they cannot overflow qint64, and
    // d carries an extra factor 100 so q comes out in cents. Example: parte 60.00, total 1.00,
    // base 90.00 gives n 6e9, d 9e7, q 66 and remainder 6e7; that is over half, so the result
    // rounds up to 0.67.
    Inteiro n = Inteiro(parte.DezMilesimos()) * total.DezMilesimos();
    const Inteiro d = Inteiro(base.DezMilesimos()) * kCentavo;
    // Rounding runs on the magnitude, so negative quotas mirror positive ones.
    const bool negativo = n < 0;
    if (negativo) n = -n;
    Inteiro q = n / d;
    const Inteiro r = n % d;
    if (r * 2 > d || (r * 2 == d && q % 2 != 0)) ++q;
    if (negativo) q = -q;
    return Dinheiro::DeDezMilesimos(qint64(q * kCentavo));
}

} // namespace

ResultadoBaixa BaixaParcelas::Reparte(const PedidoBaixa& pedido, const std::vector<Dinheiro>& dividas) {
    ResultadoBaixa r;
    const Dinheiro zero;
    Dinheiro dinheiro = pedido.total - pedido.juros + pedido.desconto;
    // Money that does not get past interest and discount gives no rows and no change.
    if (dinheiro <= zero) return r;
    Dinheiro soma;
    for (Dinheiro d : dividas)
        if (d > zero) soma += d;
    const Dinheiro base = std::min(dinheiro, soma);
    // With no positive debt, everything handed over is change; Quota is thus only reached with
    // base above zero.
    if (base <= zero) {
        r.troco = dinheiro;
        return r;
    }
    for (size_t i = 0; i < dividas.size() && dinheiro > zero; ++i) {
        const Dinheiro divida = dividas[i];
        if (divida <= zero) continue;
        const Dinheiro antes = dinheiro;
        dinheiro = dinheiro - divida;
        LinhaBaixa l;
        l.conta = pedido.contas.value(int(i));
        l.quitada = dinheiro >= zero;
        // A paid-off account is covered by its whole debt; the one where the money runs out is
        // covered only by what was left.
        const Dinheiro coberto = l.quitada ? divida : antes;
        l.juros = Quota(coberto, pedido.juros, base);
        l.descontos = Quota(coberto, pedido.desconto, base);
        l.dividaAntes = divida;
        l.pago = l.juros + coberto - l.descontos;
        r.linhas.push_back(l);
    }
    if (!r.linhas.empty()) {
        Dinheiro juros, descontos;
        // The last row takes whatever the other rows' rounded shares leave of the typed interest
        // and discount, and keeps its covered amount. With three debts of 30 and interest 0.01,
        // each quota rounds to 0, so the last row gets 0.01.
        for (size_t i = 0; i + 1 < r.linhas.size(); ++i) {
            juros += r.linhas[i].juros;
            descontos += r.linhas[i].descontos;
        }
        LinhaBaixa& ultima = r.linhas.back();
        const Dinheiro coberto = ultima.pago - ultima.juros + ultima.descontos;
        ultima.juros = pedido.juros - juros;
        ultima.descontos = pedido.desconto - descontos;
        ultima.pago = ultima.juros + coberto - ultima.descontos;
    }
    // Money left after the last debt met is the change.
    if (dinheiro > zero) r.troco = dinheiro;
    return r;
}

ResultadoBaixa BaixaParcelas::Executa(const PedidoBaixa& pedido) const {
    GuardaTransacao guarda(banco_);
    // A write first holds the customer's open accounts, so the debts read next stay as read
    // until the commit (PostgreSQL row locks; SQLite's writer lock is already held).
    const QString filtro =
        QStringLiteral("WHERE ([Código do cliente] = ?) AND ([Situação da conta] = 'ABERTO')");
    banco_
        .Execute(QStringLiteral("UPDATE [Contas a receber] SET [Dívida da conta] = [Dívida da conta] ") +
                     filtro,
                 {pedido.cliente})
        .finish();
    // The query is scoped so it is finished before the inserts start.
    QHash<QString, Dinheiro> abertas;
    {
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT [Código conta receber], [Dívida da conta] FROM [Contas a receber] ") +
                filtro,
            {pedido.cliente});
        while (q.next())
            abertas.insert(q.value(0).toString(), DinheiroDe(q.value(1)));
    }
    // Checked codes not found among this customer's open accounts are dropped; the rest keep their
    // order, with dividas parallel to achadas.contas.
    PedidoBaixa achadas = pedido;
    achadas.contas.clear();
    std::vector<Dinheiro> dividas;
    for (const QString& c : pedido.contas)
        if (abertas.contains(c)) {
            achadas.contas << c;
            dividas.push_back(abertas.value(c));
        }
    ResultadoBaixa r = Reparte(achadas, dividas);
    const BaixaContaReceber conta(banco_);
    const QVariant data =
        pedido.data.isValid() ? QVariant::fromValue(VbDate::DeData(pedido.data)) : QVariant();
    for (LinhaBaixa& l : r.linhas) {
        l.lancamento = ProximoSequencial(banco_, QStringLiteral("Dados da baixa cr"),
                                         QStringLiteral("Lançamento"), 0, 1, {l.conta})
                           .toInt();
        banco_
            .Execute(QStringLiteral("INSERT INTO [Dados da baixa cr] ([Código conta receber], [Lançamento], "
                                    "[Data da baixa], [Forma de pg cr], [Juros], [Descontos], [Valor pago], "
                                    "[Vr dívida antes]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                     {l.conta, l.lancamento, data, pedido.forma, l.juros.ParaDouble(),
                      l.descontos.ParaDouble(), l.pago.ParaDouble(), l.dividaAntes.ParaDouble()})
            .finish();
        // ValorDaLinha gives back the row's covered amount, so each debt falls by exactly what its
        // row settled.
        conta.Aplica(l.conta, BaixaContaReceber::ValorDaLinha(l.pago, l.juros, l.descontos), pedido.data);
    }
    guarda.Confirma();
    return r;
}

} // namespace zorv
