// The statement rewriting for the database's dialect.
#include "DialetoNomes.h"
#include "DialetoSQL.h"
#include "GDataBase.h"

namespace zorv {

namespace {

// Statements run again and again with other bound values: their rewritten text is kept.
constexpr qsizetype kMaximoReescritas = 512;

} // namespace

QString GDataBase::TrataSQL(const QString& vgSQL, const QString& SelectColumns, qint32 TopN,
                            const QString& Where, const QString& OrderBy) const {
    // The rewriting knows the schema's spelling of every name; it is made again when the
    // schema or the kind of database changes.
    if (!reescrita_ || reescritaTipo_ != dataBaseType_) {
        reescrita_ = CriaDialeto(dataBaseType_, NomesDialeto::DeTabelas(*tables_));
        reescritaTipo_ = dataBaseType_;
        reescritas_.clear();
    }
    const QChar sep(0x1F);
    const QString chave =
        vgSQL + sep + SelectColumns + sep + QString::number(TopN) + sep + Where + sep + OrderBy;
    const auto it = reescritas_.constFind(chave);
    if (it != reescritas_.constEnd()) return *it;
    const QString sql = reescrita_->TrataSQL(vgSQL, SelectColumns, TopN, Where, OrderBy);
    if (reescritas_.size() >= kMaximoReescritas) reescritas_.clear();
    reescritas_.insert(chave, sql);
    return sql;
}

} // namespace zorv
