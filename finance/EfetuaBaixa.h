#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

#include "Dinheiro.h"

namespace zorv {

class GDataBase;

// A row of `Contas a pagar` as the settlement reads it.
struct ContaPagar {
    QString codigo, numero, situacao, fornecedor, nome, descricao;
    Dinheiro valor, multa, juros;
    bool multaPercentual = false, jurosPercentual = false;
    // As stored; the rest's row takes them back unchanged.
    QVariant emissao, vencimento;
};

// The payable of that code, nothing when there is none.
std::optional<ContaPagar> LeContaPagar(GDataBase& banco, const QString& codigo);

// The suggested interest: whole days late (never negative) times `Juros`, a daily amount or a
// daily percentage of `Valor`, rounded to cents half away from zero; nothing without a due
// date or payment date.
std::optional<Dinheiro> CalculaJuros(const ContaPagar& conta, const QDate& pagamento);
// The fine, once whatever the delay, only when paid after the due date: `Mora/multa`, or that
// percentage of `Valor` (kept to the four places of a money column).
Dinheiro CalculaMulta(const ContaPagar& conta, const QDate& pagamento);
// What is due: Valor + interest + other expenses − discount − other credits.
Dinheiro ValorDevido(const ContaPagar& conta, Dinheiro juros, Dinheiro outrasDespesas, Dinheiro desconto,
                     Dinheiro outrosCreditos);

// What the dialog hands to the settlement.
struct DadosBaixa {
    QString codigo;
    QString tipo;           // "PARCIAL" settles in part; anything else in full
    QString forma;          // one of kFormasPagamento
    QVariant dataPagamento; // a date; anything else is refused
    Dinheiro juros, outrasDespesas, desconto, outrosCreditos, valorPago;
    QString banco, agencia, contaCorrente, cheque, favorecido, titular;
    QVariant dataCheque; // Null or empty text: stored as Null
};

// The dialog's field numbers a refusal names.
enum CampoBaixa {
    BxConta = 0,
    BxJuros = 1,
    BxValorPago = 3,
    BxDataPg = 4,
    BxTipo = 5,
    BxForma = 6,
    BxDataCheque = 11
};

// A refusal: the message and the dialog's field it concerns (-1: none).
struct RecusaBaixa {
    QString mensagem;
    int campo = -1;
    bool Aceita() const { return mensagem.isEmpty(); }
};

extern const QString kSituacaoAberto;
extern const QString kFormasPagamento; // the value list, "|"-separated

// One settlement of one open payable, in one transaction of the database: a total one marks
// the payable "PAGO"; a partial one reserves a new key, inserts the open rest and marks the
// payable "PAGO PARCIAL". Every value is bound. The update changes the row only while it is
// still "ABERTO", so a payable settled meanwhile elsewhere is refused and nothing is written.
// Engine failures raise GErro after the rollback; the settlement is never retried.
class EfetuaBaixa {
public:
    explicit EfetuaBaixa(GDataBase& banco) : banco_(banco) {}

    // The checks made before the transaction: the payment date, the form of payment, the
    // rights on `Contas a pagar`.
    static RecusaBaixa Confere(const DadosBaixa& d);
    // The empty refusal when written.
    RecusaBaixa Executa(const DadosBaixa& d);

    // Runs just before the settled payable's UPDATE, after the rest's INSERT when partial
    // (tests break or race the settlement there).
    std::function<void()> antesDaAtualizacao;

private:
    GDataBase& banco_;
};

} // namespace zorv
