#pragma once
#include <QDate>
#include <QString>

#include "ContasOrdemServico.h"
#include "ItensOrdemServico.h"

namespace zorv {

class GDataBase;
class GravadorLancamento;

struct PagamentoOrdem {
    QString codigoOS;
    int seq = 0;
    QString forma;
    QDate vencimento;
    Dinheiro valor;
    qint64 intLan = 0;
};

// The stored order's values a receivable copies.
struct CabecalhoOrdem {
    QString codigoOS;
    QString codigoCliente;
    QString nomeCliente;
    QDate dataEntrada;
    Dinheiro totalLiquido;
    bool existe = false;
};

// What a service-order payment drives: its receivable of origin 600 when the payment form asks
// for one, never touching a receivable that is no longer open; and the installment series.
class PagamentosOrdemServico {
public:
    explicit PagamentosOrdemServico(GDataBase& banco) : banco_(banco) {}

    static QString ChaveLigacao(qint64 intLan);
    // "00000123/02": the order and the Seq in at least two digits.
    static QString NumeroConta(const QString& codigoOS, int seq);

    CabecalhoOrdem LeCabecalho(const QString& codigoOS) const;
    bool FormaExiste(const QString& forma) const;
    // "Gerar conta a receber" of the payment form, tested <> 0.
    bool FormaGeraReceber(const QString& forma) const;
    // False once the receivable of the key was settled in any way: status other than "ABERTO",
    // debt other than "Valor", a last-settlement date, or settlement rows. A key without a
    // receivable is open: nothing of it can be lost.
    bool ContaReceberAberta(const QString& chave) const;

    RecusaLinha Valida(const PagamentoOrdem& p, int coluna) const;

    qint64 Insere(const PagamentoOrdem& p) const;
    // After the row was written: its receivable added or rewritten when the form asks for one.
    void Aplica(const PagamentoOrdem& p, bool novo) const;
    // Before a stored row is rewritten with the new form `novaForma`: refused (the message) when its
    // receivable is no longer open; its receivable deleted when the new form asks for none.
    QString AntesDeEditar(const PagamentoOrdem& gravado, const QString& novaForma) const;
    // Before a stored row is deleted: refused when its receivable is no longer open; else deleted.
    QString AntesDeExcluir(const PagamentoOrdem& gravado) const;

    // The installment series of the stored order in one transaction of its own, its keys reserved
    // and confirmed there: N payments of DivideEmParcelas(net total), each with its receivable when
    // the form asks. Answers a refusal message (nothing written) or empty.
    QString GeraParcelas(const QString& codigoOS, const QString& forma, int parcelas, bool primeiraAVista) const;
    // The due date of installment k (1-based).
    static QDate Vencimento(const QDate& entrada, int k, bool primeiraAVista);

private:
    void GravaReceber(GravadorLancamento& receber, const PagamentoOrdem& p, const CabecalhoOrdem& c,
                      bool novo) const;

    GDataBase& banco_;
};

} // namespace zorv
