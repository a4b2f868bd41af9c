#pragma once
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "ContasOrdemServico.h"
#include "RecordsetEscrita.h"

namespace zorv {

class GDataBase;
class GravadorLancamento;

// The "Int~lan" of the row an insert gave back (RecordsetEscrita::Insere).
qint64 IntLanInserido(const QVariantMap& linha);

// Inserts a row of an order's own (keyed by "Código da os" and Seq) and answers its "Int~lan":
// where the engine would read the whole row back after the insert, the number alone is read by
// the key, with `leIntLan` (its two values: the order and the Seq).
qint64 InsereNaOrdem(GDataBase& banco, const QString& tabela, const QString& leIntLan,
                     const QList<RecordsetEscrita::Valor>& valores, const QString& codigoOS, int seq);

// One row of "Itens da os" as the rules read it: the quantity in thousandths.
struct ItemOS {
    QString codigoOS;
    int seq = 0;
    QString codigoPeca;
    QString referencia;
    qint64 quantidade = 0;
    Dinheiro preco;
    qint64 intLan = 0;
};

// The part an item names, as its stock rules need it.
struct PecaItem {
    bool existe = false;
    QString tipo;
    QString descricao;
    QString referencia;
    Dinheiro precoVenda;
    qint64 estoqueAtual = 0; // thousandths
    bool EhPeca() const;
    bool EhServico() const;
};

// A refused validation: the message and the grid column that takes the focus (0: none).
struct RecusaLinha {
    QString mensagem;
    int coluna = 0;
    bool Aceita() const { return mensagem.isEmpty(); }
};

// What a service-order item drives: its stock movement (origin 571), the part's "Saídas" and
// "Estoque atual" under stock control, and the order's totals. Every write runs in the caller's
// transaction (the grid's row transaction), so a failure anywhere leaves everything as it was.
class ItensOrdemServico {
public:
    explicit ItensOrdemServico(GDataBase& banco);
    ~ItensOrdemServico();

    static QString ChaveLigacao(qint64 intLan);

    PecaItem LePeca(const QString& codigo) const;
    // "Controlar estoque" of the parameters row, tested <> 0.
    bool ControlaEstoque() const;
    bool EstoqueControlado(const PecaItem& peca) const { return peca.EhPeca() && ControlaEstoque(); }

    // The checks of a row (coluna -1) or of one column, in their order. `gravado` is the stored row
    // of an edited item: when it names the same part under stock control, its quantity counts as
    // given back before the new quantity is judged.
    RecusaLinha Valida(const ItemOS& item, const ItemOS* gravado, int coluna) const;

    // A new row written with its columns; answers its "Int~lan" as the insert gave it back.
    qint64 Insere(const ItemOS& item) const;
    // After the row was written (`novo`: just inserted): its movement, its description, subtotal
    // and entry date, the order's totals and the part's stock.
    void Aplica(const ItemOS& item, bool novo) const;
    // Before a stored row is rewritten: its totals and stock taken back (the movement stays).
    void Desfaz(const ItemOS& gravado) const;
    // Before a stored row is deleted: taken back, and its movement deleted.
    void Exclui(const ItemOS& gravado) const;

    // Every item of the order gets the entry date, in one transaction of its own.
    void AtualizaDataItens(const QString& codigoOS, const QVariant& dataEntrada) const;

private:
    void AjustaTotais(const QString& codigoOS, const PecaItem& peca, Dinheiro linha) const;
    void AjustaEstoque(const QString& codigoPeca, const PecaItem& peca, qint64 quantidade) const;
    // The movements' writer, one for every item this object handles.
    GravadorLancamento& Movimentos() const;

    GDataBase& banco_;
    mutable std::unique_ptr<GravadorLancamento> movimentos_;
};

} // namespace zorv
