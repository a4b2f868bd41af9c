#pragma once
#include <QSqlQuery>
#include <QVariant>

#include "GColecao.h"
#include "GDataBase.h"
#include "GRecordSet.h"

namespace zorv {

// The program's collection of databases; database 1 is the application's. Names compare
// without regard to case.
class GConnection : public GColecao<GDataBase> {
public:
    GConnection() = default;
    ~GConnection() override { Clear(); }

    // A new database under the name; a name already present fails with error 457.
    GDataBase* Add(const QString& nome);
    // Closes and removes every database, the last first; never raises.
    void Clear() noexcept;
    // Closes and removes one database; false when there was none.
    bool Remove(const QVariant& chave);

    // A step on every database, from the first to the last. A begin that fails rolls back
    // the databases already begun and raises; commit and rollback reach every database
    // and then raise the first error, if any.
    void BeginTrans();
    void CommitTrans();
    void RollBackTrans();

    // OpenRecordSet of database number vgBanco (read as Execute reads it) with the other
    // arguments in the same order.
    std::unique_ptr<GRecordSet> OpenRecordSet(const QString& vgSQL, qint32 CursorType = -1,
                                              qint32 Options = -1, qint32 LockType = -1,
                                              qint32 UpdateCriteria = -1, const QVariant& vgBanco = 1,
                                              const QString& SelectColumns = QString(), qint32 TopN = -1,
                                              const QString& Where = QString(),
                                              const QString& OrderBy = QString(), bool Native = false);

    // Runs the statement on database number vgBanco (read as a number: a name selects
    // nothing and fails with error 91), rewritten for its dialect.
    QSqlQuery Execute(const QString& vgSQL, const QVariant& vgBanco = 1);
    QSqlQuery Execute(const QString& vgSQL, const QVariantList& valores, const QVariant& vgBanco = 1);
    QSqlQuery Execute(const QString& vgSQL, std::initializer_list<QVariant> valores,
                      const QVariant& vgBanco = 1) {
        return Execute(vgSQL, QVariantList(valores), vgBanco);
    }

    // The schema collections of database 1 (nothing when there is none).
    GTables* Tables() const;
    GRelations* Relations() const;

private:
    GDataBase* Banco(const QVariant& vgBanco) const;
};

} // namespace zorv
