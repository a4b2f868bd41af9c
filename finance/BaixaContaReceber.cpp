/*
 * Applies a settlement row's effect to one receivable in [Contas a receber]. Aplica lowers the
 * debt, then rereads it to set the status and the last settlement date. Devolve adds a value back
 * and reopens a settled account, and Divida reads the debt. All of them work on the caller's
 * GDataBase, inside whatever transaction it holds.
 */
#include "BaixaContaReceber.h"

#include <QSqlQuery>

#include "AtualizacaoRelativa.h"
#include "ContasOrdemServico.h"
#include "GDataBase.h"
#include "MotorBanco.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kTabela = QStringLiteral("Contas a receber");
const QString kCodigo = QStringLiteral("Código conta receber");
const QString kDivida = QStringLiteral("Dívida da conta");
const QString kRecebido = QStringLiteral("RECEBIDO");
const QString kAberto = QStringLiteral("ABERTO");

// Adds delta, negative to lower, to the stored debt of the row with this code.
void MudaDivida(GDataBase& banco, const QString& conta, Dinheiro delta) {
    SomaColunas(banco, kTabela, {{kDivida, delta.ParaDouble()}}, {{kCodigo, conta}});
}

} // namespace

Dinheiro BaixaContaReceber::Divida(const QString& conta) const {
    QSqlQuery q = banco_.Execute(QStringLiteral("SELECT [Dívida da conta] FROM [Contas a receber] WHERE "
                                                "[Código conta receber] = ?"),
                                 {conta});
    return q.next() ? DinheiroDe(q.value(0)) : Dinheiro();
}

void BaixaContaReceber::Aplica(const QString& conta, Dinheiro valor, const QDate& dataBaixa) const {
    MudaDivida(banco_, conta, -valor);
    QSqlQuery q =
        banco_.Execute(QStringLiteral("SELECT [Dívida da conta], [Situação da conta], [Data última baixa] "
                                      "FROM [Contas a receber] WHERE [Código conta receber] = ?"),
                       {conta});
    // When no row has this code, status and date are left unwritten.
    if (!q.next()) return;
    const Dinheiro divida = DinheiroDe(q.value(0));
    QString situacao = q.value(1).toString();
    const auto ultima = DataDoVariant(banco_.MotorDoBanco().ValorDoBanco(q.value(2), TIPO_DATA));
    q.finish();
    // Example: a debt of 100 settled by 100 reaches 0 and becomes RECEBIDO; settled by 120 it
    // reaches -20 and the status just read is written back unchanged.
    if (divida == Dinheiro())
        situacao = kRecebido;
    else if (divida > Dinheiro())
        situacao = kAberto;
    QVariant data = ultima ? QVariant::fromValue(*ultima) : QVariant();
    // A stored date whose year is 100 or less is also replaced by a valid dataBaixa; an invalid
    // dataBaixa keeps the stored value, or Null.
    if (dataBaixa.isValid() && (!ultima || ultima->Data() < dataBaixa || ultima->Data().year() <= 100))
        data = QVariant::fromValue(VbDate::DeData(dataBaixa));
    banco_
        .Execute(
            QStringLiteral("UPDATE [Contas a receber] SET [Situação da conta] = ?, [Data última baixa] = ? "
                           "WHERE [Código conta receber] = ?"),
            {situacao, data, conta})
        .finish();
}

void BaixaContaReceber::Devolve(const QString& conta, Dinheiro valor) const {
    MudaDivida(banco_, conta, valor);
    // Rows whose debt is still 0 or below, or that are not RECEBIDO, keep their status.
    banco_
        .Execute(QStringLiteral(
                     "UPDATE [Contas a receber] SET [Situação da conta] = ? WHERE "
                     "[Código conta receber] = ? AND [Situação da conta] = ? AND [Dívida da conta] > 0"),
                 {kAberto, conta, kRecebido})
        .finish();
}

} // namespace zorv
