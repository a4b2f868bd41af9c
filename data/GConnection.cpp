/*
 * Holds the program's databases in order and fans transaction steps and statements out to them.
 * Add and Remove wrap the base collection, and a database's connection is closed before it leaves.
 * Execute and OpenRecordSet first resolve a database by position through Banco and then delegate
 * to it. A failed begin undoes the begins already done, while commit and rollback finish the whole
 * loop before raising.
 */
#include "GConnection.h"

#include <QVarLengthArray>
#include <optional>

#include "Numeros.h"

namespace zorv {

GDataBase* GConnection::Add(const QString& nome) {
    return Guarda(std::make_unique<GDataBase>(nome), nome);
}

void GConnection::Clear() noexcept {
    // Pops from the back, so databases close newest first. Each one is closed before its
    // unique_ptr frees it, and porNome_ is cleared only after all are gone.
    while (!itens_.empty()) {
        itens_.back()->CloseConnection();
        itens_.pop_back();
    }
    porNome_.clear();
}

bool GConnection::Remove(const QVariant& chave) {
    GDataBase* banco = Item(chave);
    if (!banco) return false;
    banco->CloseConnection();
    // Removed by the database's own name rather than by chave, which may have been a position.
    return GColecao<GDataBase>::Remove(banco->Name());
}

void GConnection::BeginTrans() {
    // A handful of databases at most: kept on the stack, no allocation per transaction.
    QVarLengthArray<GDataBase*, 4> iniciados;
    for (GDataBase* banco : *this) {
        try {
            banco->BeginTrans();
            iniciados.push_back(banco);
        } catch (const GErro&) {
            // Rolls back the databases already begun, newest first. Errors from these rollbacks
            // are swallowed, so the begin failure is the error rethrown.
            for (auto it = iniciados.rbegin(); it != iniciados.rend(); ++it) {
                try {
                    (*it)->RollBackTrans();
                } catch (const GErro&) {
                }
            }
            throw;
        }
    }
}

void GConnection::CommitTrans() {
    // Only the first error is kept and later ones are dropped, but every database still gets its
    // commit.
    std::optional<GErro> primeiro;
    for (GDataBase* banco : *this) {
        try {
            banco->CommitTrans();
        } catch (const GErro& e) {
            if (!primeiro) primeiro = e;
        }
    }
    if (primeiro) throw *primeiro;
}

void GConnection::RollBackTrans() {
    // Same pattern as CommitTrans: every database is rolled back, and only the first error is
    // raised at the end.
    std::optional<GErro> primeiro;
    for (GDataBase* banco : *this) {
        try {
            banco->RollBackTrans();
        } catch (const GErro& e) {
            if (!primeiro) primeiro = e;
        }
    }
    if (primeiro) throw *primeiro;
}

GDataBase* GConnection::Banco(const QVariant& vgBanco) const {
    // Mostly the position itself; anything else reads as the program's numbers read.
    const int posicao = vgBanco.typeId() == QMetaType::Int ? vgBanco.toInt() : int(Val(vgBanco.toString()));
    GDataBase* banco = Item(posicao);
    if (!banco)
        throw GErro(91, QStringLiteral("GConnection"),
                    QStringLiteral("Objeto não definido: não há banco de dados na posição ") +
                        vgBanco.toString());
    return banco;
}

std::unique_ptr<GRecordSet> GConnection::OpenRecordSet(const QString& vgSQL, qint32 CursorType,
                                                       qint32 Options, qint32 LockType, qint32 UpdateCriteria,
                                                       const QVariant& vgBanco, const QString& SelectColumns,
                                                       qint32 TopN, const QString& Where,
                                                       const QString& OrderBy, bool Native) {
    return Banco(vgBanco)->OpenRecordSet(vgSQL, CursorType, Options, LockType, UpdateCriteria, SelectColumns,
                                         TopN, Where, OrderBy, Native);
}

QSqlQuery GConnection::Execute(const QString& vgSQL, const QVariant& vgBanco) {
    return Banco(vgBanco)->Execute(vgSQL);
}

QSqlQuery GConnection::Execute(const QString& vgSQL, const QVariantList& valores, const QVariant& vgBanco) {
    return Banco(vgBanco)->Execute(vgSQL, valores);
}

GTables* GConnection::Tables() const {
    // Position 1 is the application's database. When it is absent this yields null instead of
    // raising as Banco would.
    GDataBase* b = Item(1);
    return b ? &b->Tables() : nullptr;
}

GRelations* GConnection::Relations() const {
    GDataBase* b = Item(1);
    return b ? &b->Relations() : nullptr;
}

} // namespace zorv
