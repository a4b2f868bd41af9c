#pragma once
#include <QString>
#include <functional>

namespace zorv {

class GDataBase;

// The import of a quotation's items into a service order: per item that passes its stock test an
// order item through the order's item rules (its movement of origin 571, the part's stock under
// stock control, the order's totals and net total), "Descrição" from the part and "Data entrada"
// from the order, "Subtotal" the quotation line's "Total"; then the quotation marked 3. All in one
// transaction; every step through the bounded retry routine, its counts set back when the item
// loop and when the status step start.
class ImportacaoOrcamento {
public:
    enum class Resultado { Concluido, PecaAusente, Recusado };
    static constexpr int kSituacaoReprovado = 2;
    static constexpr int kSituacaoConvertido = 3;

    explicit ImportacaoOrcamento(GDataBase& banco) : banco_(banco) {}

    // The dialog's check: "" or the message; a lock past its retries raises.
    QString Valida(const QString& codigoOrcamento, const QString& codigoOS, const QString& codigoCliente) const;
    // `aviso` receives the message of each item skipped for its stock. PecaAusente and Recusado
    // roll everything back; a GErro (after the rollback) reaches the caller.
    Resultado Importa(const QString& codigoOrcamento, const QString& codigoOS,
                      const std::function<void(const QString&)>& aviso = {}) const;

    // The message of an item without stock for it.
    static QString MensagemSemEstoque(const QString& codigoPeca, const QString& descricao);

private:
    // The quotation's own refusal: another customer's, rejected or already converted.
    QString Recusa(const QString& codigoOrcamento, const QString& codigoCliente) const;

    GDataBase& banco_;
};

} // namespace zorv
