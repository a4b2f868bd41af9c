#pragma once
#include <QDate>
#include <QString>

#include "ContasOrdemServico.h"
#include "ItensOrdemServico.h"

namespace zorv {

class GDataBase;
class GravadorLancamento;

// One row of "Pagamentos da entrada".
struct ParcelaNota {
    QString codigoEntrada;
    QString parcela;
    QString forma;
    QDate vencimento;
    Dinheiro valor;
    qint64 intLan = 0;
};

// The stored invoice's values a payable copies.
struct CabecalhoNota {
    QString codigo, fornecedor, nomeFornecedor, numero;
    QDate data;
    Dinheiro total;
    bool existe = false;
};

// What an invoice installment drives: its payable of origin 610 when the payment form asks for
// one, never touching a payable that is no longer open; and the installment series of Gerar.
class ParcelasNotaEntrada {
public:
    static constexpr const char* kTabela = "Pagamentos da entrada";

    explicit ParcelasNotaEntrada(GDataBase& banco) : banco_(banco) {}

    static QString ChaveLigacao(qint64 intLan);

    CabecalhoNota LeNota(const QString& codigoEntrada) const;
    bool FormaExiste(const QString& forma) const;
    // "Gerar contas a pagar" of the payment form, tested <> 0.
    bool FormaGeraPagar(const QString& forma) const;
    // False once the payable of the key was settled in any way: status other than "ABERTO", a
    // payment date or a paid amount. A key without a payable is open.
    bool ContaPagarAberta(const QString& chave) const;

    RecusaLinha Valida(const ParcelaNota& p, int coluna) const;

    qint64 Insere(const ParcelaNota& p) const;
    // After the row was written: its payable added or rewritten when the form asks for one.
    void Aplica(const ParcelaNota& p, bool novo) const;
    // Before a stored row is rewritten with the new form: refused (the message) when its payable
    // is no longer open; its payable deleted when the new form asks for none.
    QString AntesDeEditar(const ParcelaNota& gravado, const QString& novaForma) const;
    // Before a stored row is deleted: refused when its payable is no longer open; else deleted.
    QString AntesDeExcluir(const ParcelaNota& gravado) const;

    // Gerar: N installments of DivideEmParcelas("Total da nota") from the stored invoice, each with
    // its payable when the form asks, in one transaction of its own with every key confirmed
    // there. Answers a refusal (nothing written) or empty; a failure rolls back and raises.
    QString GeraParcelas(const QString& codigoEntrada, const QString& forma, int parcelas, bool primeiraAVista) const;

private:
    // `descricao`: the grid's and the generator's spellings differ by a blank.
    void GravaPagar(GravadorLancamento& pagar, const ParcelaNota& p, const CabecalhoNota& c,
                    const QString& descricao, bool novo) const;

    GDataBase& banco_;
};

} // namespace zorv
