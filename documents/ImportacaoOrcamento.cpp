/*
 * Imports a quotation's items into a service order inside one transaction. The order and the
 * quotation are checked again, the quotation lines are read, each line is inserted as an order
 * item with the item rules applied, its subtotal is set to the quoted total, and the quotation is
 * marked converted. Valida runs the same checks outside any transaction. Each database step goes
 * through a RepeticaoPasso. A refusal, a missing part or any exception rolls the transaction back,
 * while a part short of stock is only skipped, with a warning through the caller's callback.
 */
#include "ImportacaoOrcamento.h"

#include <QList>
#include <QSqlQuery>

#include "ContasOrdemServico.h"
#include "GDataBase.h"
#include "GErro.h"
#include "ItensOrdemServico.h"
#include "Recursos.h"
#include "RepeticaoPasso.h"
#include "Sequencial.h"

namespace zorv {

namespace {

constexpr int kTextoOrcamentoRecusado = 13040;

struct LinhaOrcamento {
    QString codigoPeca;
    qint64 quantidade = 0;
    Dinheiro unitario, total;
};

} // namespace

QString ImportacaoOrcamento::MensagemSemEstoque(const QString& codigoPeca, const QString& descricao) {
    return QStringLiteral("Estoque insuficiente, o produto ") + codigoPeca + QStringLiteral(" - ") + descricao +
           QStringLiteral(" não pode ser importado.");
}

QString ImportacaoOrcamento::Recusa(const QString& codigoOrcamento, const QString& codigoCliente) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Código do cliente], [Situação do orçameto] FROM Orçamento "
                                                "WHERE [Código do orçamento] = ?"),
                                 {codigoOrcamento});
    // A quotation is refused when it belongs to another customer or its status is rejected or
    // already converted; an empty answer means it is accepted.
    if (!q.next()) return QStringLiteral("Orçamento não cadastrado");
    const int situacao = q.value(1).toInt();
    if (q.value(0).toString() != codigoCliente || situacao == kSituacaoReprovado || situacao == kSituacaoConvertido)
        return CarregaResString(kTextoOrcamentoRecusado);
    return {};
}

QString ImportacaoOrcamento::Valida(const QString& codigoOrcamento, const QString& codigoOS,
                                    const QString& codigoCliente) const {
    QString resposta;
    // The lambda assigns resposta on every path, so the value from its last run is what is
    // returned.
    RepeticaoPasso(nullptr).Executa([&] {
        QSqlQuery q = banco_.Execute(
            QStringLiteral("SELECT [Código do orçamento] FROM Orçamento WHERE [Código do orçamento] = ?"),
            {codigoOrcamento});
        if (!q.next()) {
            resposta = QStringLiteral("Orçamento não cadastrado");
            return;
        }
        // Releases the first query's result before the second statement runs on the same database.
        q.finish();
        QSqlQuery os = banco_.Execute(
            QStringLiteral("SELECT [Código da os] FROM [Ordem de serviço] WHERE [Código da os] = ?"), {codigoOS});
        resposta = os.next() ? Recusa(codigoOrcamento, codigoCliente) : QStringLiteral("Ordem de serviço não cadastrado");
    });
    return resposta;
}

ImportacaoOrcamento::Resultado ImportacaoOrcamento::Importa(const QString& codigoOrcamento, const QString& codigoOS,
                                                            const std::function<void(const QString&)>& aviso) const {
    // On SQLite the write transaction itself meets another workstation's lock.
    RepeticaoPasso(nullptr).Executa([&] { banco_.BeginTrans(); });
    const auto desfaz = [&] {
        // A failing rollback is swallowed, so the caller still gets the original result or the
        // exception being rethrown.
        try {
            banco_.RollBackTrans();
        } catch (const GErro&) {
        }
    };
    try {
        RepeticaoPasso repeticao(&banco_);
        const auto passo = [&](const std::function<void()>& f) { repeticao.Executa(f); };
        ItensOrdemServico regras(banco_);
        QString recusa;
        QList<LinhaOrcamento> linhas;
        passo([&] {
            // Checked again inside the transaction: another workstation may have imported it meanwhile.
            QSqlQuery os = banco_.Execute(
                QStringLiteral("SELECT [Código do cliente] FROM [Ordem de serviço] WHERE [Código da os] = ?"), {codigoOS});
            // The quotation is checked against the customer stored on the order, not against a
            // value the caller passes in.
            recusa = os.next() ? Recusa(codigoOrcamento, os.value(0).toString())
                               : QStringLiteral("Ordem de serviço não cadastrado");
            os.finish();
            // Emptied because the step may run again; otherwise a repeat would append the lines
            // twice.
            linhas.clear();
            QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Código da peça], Quantidade, [Valor unitário], Total "
                                                        "FROM [Itens do orçamento] WHERE [Código do orçamento] = ? "
                                                        "ORDER BY [Código do orçamento], Seq"),
                                         {codigoOrcamento});
            while (q.next())
                linhas << LinhaOrcamento{q.value(0).toString(), QuantidadeMilesimos(q.value(1)), DinheiroDe(q.value(2)),
                                         DinheiroDe(q.value(3))};
        });
        // A refusal ends the import with nothing written, rolling back the transaction that was
        // just begun.
        if (!recusa.isEmpty()) {
            desfaz();
            return Resultado::Recusado;
        }

        repeticao.NovaPassagem();
        for (const LinhaOrcamento& linha : linhas) {
            PecaItem peca;
            passo([&] { peca = regras.LePeca(linha.codigoPeca); });
            if (!peca.existe) {
                desfaz();
                return Resultado::PecaAusente;
            }
            // Only a part under stock control has stock to lack; a service never moves stock.
            if (regras.EstoqueControlado(peca) && linha.quantidade > peca.estoqueAtual) {
                // The line is skipped and the import goes on; the warning is sent only when a
                // callback was given.
                if (aviso) aviso(MensagemSemEstoque(linha.codigoPeca, peca.descricao));
                continue;
            }
            passo([&] {
                ItemOS item;
                item.codigoOS = codigoOS;
                item.codigoPeca = linha.codigoPeca;
                item.quantidade = linha.quantidade;
                item.preco = linha.unitario;
                // The sequence number is the next one for this order, and it is confirmed only
                // after the item and its subtotal are written.
                item.seq = ProximoSequencial(banco_, QStringLiteral("Itens da os"), QStringLiteral("Seq"), 0, 1,
                                             {codigoOS})
                               .toInt();
                item.intLan = regras.Insere(item);
                regras.Aplica(item, true);
                // The quotation's amount stands as it was offered: the order's discount is not applied.
                banco_.Execute(QStringLiteral("UPDATE [Itens da os] SET Subtotal = ? WHERE [Código da os] = ? AND Seq = ?"),
                               {linha.total.ParaDouble(), codigoOS, item.seq});
                ConfirmaSequencial(banco_, QStringLiteral("Itens da os"), QStringLiteral("Seq"), {codigoOS});
            });
        }

        repeticao.NovaPassagem();
        passo([&] {
            // Runs only after every line, so a later Recusa refuses this quotation as converted.
            banco_.Execute(
                QStringLiteral("UPDATE Orçamento SET [Situação do orçameto] = ? WHERE [Código do orçamento] = ?"),
                {kSituacaoConvertido, codigoOrcamento});
        });
        // Committed only once every phase has succeeded; any exception before this rolls back in
        // the catch and is rethrown.
        banco_.CommitTrans();
    } catch (...) {
        desfaz();
        throw;
    }
    // Concluido is answered even when some lines were skipped for lack of stock.
    return Resultado::Concluido;
}

} // namespace zorv
