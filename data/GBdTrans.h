#pragma once
#include <QObject>

namespace zorv {

// The transaction event source of a database: every step of a transaction is announced
// before and after it, synchronously (each handler has run when the signal returns).
// Recordsets and forms connect to these signals; emitting one is how the database raises it.
class GBdTrans : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void BeforeBeginTrans();
    void AfterBeginTrans();
    void BeforeCommitTrans();
    void AfterCommitTrans();
    void BeforeRollBackTrans();
    void AfterRollBackTrans();
};

} // namespace zorv
