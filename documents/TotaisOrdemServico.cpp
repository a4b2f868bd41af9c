/*
 * Reads and rewrites service-order totals. LeTotalOrdem and RecalculaTotalLiquido recompute one
 * order's net total from its stored total and discount. RecalculoTotaisOS rebuilds every order's
 * parts total, total and net total from its items. Executa opens the transaction and commits only
 * on Concluido. Passagens loads each order's discount, zeroes all three totals, sums the items per
 * order and writes back the orders that had items.
 */
#include "TotaisOrdemServico.h"

#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <optional>

#include "ContasOrdemServico.h"
#include "GDataBase.h"
#include "GErro.h"
#include "LeitorLinhas.h"
#include "RepeticaoPasso.h"
#include "TipoColuna.h"

namespace zorv {

std::optional<TotalOrdem> LeTotalOrdem(GDataBase& banco, const QString& codigoOS) {
    std::optional<TotalOrdem> r;
    // The row is read straight from the engine.
    banco.LeGuardada(
        banco.TrataSQL(QStringLiteral("SELECT [Valor total], [Desc por perc], Desconto FROM "
                                      "[Ordem de serviço] WHERE [Código da os] = ?")),
        {codigoOS}, {TIPO_NUMERICO, TIPO_LOGICO, TIPO_NUMERICO}, [&](LeitorLinhas& l) {
            // Only the first row is taken; with no row the answer stays empty.
            if (const std::optional<CelulasLinha> c = l.Proxima())
                r = TotalOrdem{DinheiroDe(c->at(0)), {c->at(1).toInt() != 0, DinheiroDe(c->at(2))}};
        });
    return r;
}

void RecalculaTotalLiquido(GDataBase& banco, const QString& codigoOS) {
    const std::optional<TotalOrdem> ordem = LeTotalOrdem(banco, codigoOS);
    // An order with no row is left as it is and nothing is written.
    if (!ordem) return;
    banco.Execute(
        QStringLiteral("UPDATE [Ordem de serviço] SET [Valor total liq] = ? WHERE [Código da os] = ?"),
        {TotalLiquido(ordem->total, ordem->desconto).ParaDouble(), codigoOS});
}

namespace {

struct Totais {
    DescontoOrdem desconto;
    Dinheiro pecas;
    Dinheiro total;
    bool temItens = false;
};

} // namespace

RecalculoTotaisOS::Resultado RecalculoTotaisOS::Executa() {
    // On SQLite the write transaction itself meets another workstation's lock.
    RepeticaoPasso(nullptr).Executa([&] { banco_.BeginTrans(); });
    Resultado r;
    try {
        r = Passagens();
        if (r == Resultado::Concluido)
            banco_.CommitTrans();
        else
            banco_.RollBackTrans();
    } catch (...) {
        // A failure of the rollback itself is swallowed, so the exception rethrown is the original
        // one.
        try {
            banco_.RollBackTrans();
        } catch (const GErro&) {
        }
        throw;
    }
    return r;
}

RecalculoTotaisOS::Resultado RecalculoTotaisOS::Passagens() {
    RepeticaoPasso repeticao(&banco_);
    const auto passo = [&](const std::function<void()>& f) { repeticao.Executa(f); };
    QHash<QString, Totais> ordens;
    QList<QString> comItens;

    passo([&] {
        // Cleared inside the step, so a retried read starts from an empty map instead of adding to
        // a partial one.
        ordens.clear();
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT [Código da os], [Desc por perc], Desconto FROM [Ordem de serviço]"));
        while (q.next())
            ordens.insert(q.value(0).toString(), {{q.value(1).toInt() != 0, DinheiroDe(q.value(2))}, {}, {}, false});
    });
    // Orders without items keep these zeros, because afterwards only the orders listed in comItens
    // are written.
    passo([&] {
        banco_.Execute(QStringLiteral("UPDATE [Ordem de serviço] SET [Valor total peças] = 0, [Valor total] = 0, "
                                      "[Valor total liq] = 0"));
    });

    repeticao.NovaPassagem();
    Resultado resultado = Resultado::Concluido;
    passo([&] {
        // A retried scan resets every running sum, the list of orders with items and the result,
        // so items read before the failure are not counted twice.
        for (Totais& t : ordens)
            t.pecas = t.total = Dinheiro(), t.temItens = false;
        comItens.clear();
        resultado = Resultado::Concluido;
        QSqlQuery q = banco_.Execute(QStringLiteral(
            "SELECT [Itens da os].[Código da os], [Itens da os].Quantidade, [Itens da os].[Valor unitário], "
            "[Peças ou serviços].[Código da peça], [Peças ou serviços].Tipo FROM [Itens da os] LEFT JOIN "
            "[Peças ou serviços] ON [Itens da os].[Código da peça] = [Peças ou serviços].[Código da peça] "
            "ORDER BY [Itens da os].[Código da os], [Itens da os].Seq"));
        while (q.next()) {
            const auto it = ordens.find(q.value(0).toString());
            if (it == ordens.end()) {
                // An item whose order code has no order row stops the scan. Executa then rolls
                // everything back, the zeroing above included.
                resultado = Resultado::OrdemAusente;
                return;
            }
            // A null part code from the LEFT JOIN means the item's part is not registered.
            if (q.value(3).isNull()) {
                resultado = Resultado::PecaAusente;
                return;
            }
            const Dinheiro linha = ValorLinha(QuantidadeMilesimos(q.value(1)), DinheiroDe(q.value(2)));
            // Only the type PEÇA, with case and surrounding spaces ignored, adds to the parts
            // total; every item adds to the total. Example: a part line of 10.00 and a service
            // line of 5.00 give parts 10.00 and total 15.00.
            if (q.value(4).toString().trimmed().compare(QStringLiteral("PEÇA"), Qt::CaseInsensitive) == 0)
                it->pecas += linha;
            it->total += linha;
            // Each order enters comItens once, in the order the scan first meets it.
            if (!it->temItens) comItens << it.key();
            it->temItens = true;
        }
    });
    if (resultado != Resultado::Concluido) return resultado;
    for (const QString& codigo : comItens) {
        // A reference into the hash, captured by the lambda, so a retried write sends the same
        // values.
        const Totais& t = ordens[codigo];
        passo([&] {
            banco_.Execute(QStringLiteral("UPDATE [Ordem de serviço] SET [Valor total peças] = ?, [Valor total] = ?, "
                                          "[Valor total liq] = ? WHERE [Código da os] = ?"),
                           {t.pecas.ParaDouble(), t.total.ParaDouble(),
                            TotalLiquido(t.total, t.desconto).ParaDouble(), codigo});
        });
    }
    return resultado;
}

} // namespace zorv
