#pragma once
#include <QtGlobal>

namespace zorv {

// What a form that follows a recordset's fetch implements: given to GRecordSet::SetForm,
// it is told in place of the recordset's own FetchProgress and FetchComplete signals.
class RecordsetNotificacao {
public:
    virtual ~RecordsetNotificacao() = default;
    virtual void FetchProgress(qint32 RecordCount) { Q_UNUSED(RecordCount); }
    virtual void FetchComplete(qint32 RecordCount) { Q_UNUSED(RecordCount); }
};

} // namespace zorv
