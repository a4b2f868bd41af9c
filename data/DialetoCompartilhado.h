#pragma once
#include <QHash>
#include <QMutex>
#include <QString>
#include <memory>

namespace zorv {

class DialetoSQL;
class GTables;

// A statement and the caller's clauses, as a rewrite is asked for.
struct PedidoReescrita {
    QString sql, select, where, ordem;
    qint32 top = -1;
    bool operator==(const PedidoReescrita&) const = default;
};
size_t qHash(const PedidoReescrita& p, size_t semente = 0);

// One database kind's rewrites over one schema's names, shared by every connection of the
// process with the same kind and the same names: a program that opens a connection per task
// rewrites a statement once, not once per connection.
class DialetoCompartilhado {
public:
    // The rewriter of the kind over the names of the model (NomesDialeto::Assinatura); the
    // first connection with them makes it.
    static std::shared_ptr<const DialetoCompartilhado> De(qint32 tipo, const GTables& tabelas);
    DialetoCompartilhado(qint32 tipo, const GTables& tabelas);
    ~DialetoCompartilhado();

    qint32 Tipo() const { return tipo_; }
    // The statement as the kind's dialect rewrites it (DialetoSQL::TrataSQL). The rewrite also
    // reads the SQL words and separators of the context: a text is reused only under the same.
    QString TrataSQL(const PedidoReescrita& p) const;

private:
    const qint32 tipo_;
    const std::unique_ptr<const DialetoSQL> dialeto_;
    mutable QMutex mutex_;
    // By the context's words and separators, then by the request.
    mutable QHash<QString, QHash<PedidoReescrita, QString>> reescritas_;
    mutable qsizetype guardadas_ = 0;
};

} // namespace zorv
