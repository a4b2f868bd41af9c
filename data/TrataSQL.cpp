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
        ultimaReescrita_.reset();
    }
    const auto& u = ultimaReescrita_;
    if (u && u->top == TopN && u->sql == vgSQL && u->select == SelectColumns && u->where == Where &&
        u->ordem == OrderBy)
        return u->resultado;
    const QChar sep(0x1F);
    const QString chave =
        vgSQL + sep + SelectColumns + sep + QString::number(TopN) + sep + Where + sep + OrderBy;
    auto it = reescritas_.constFind(chave);
    if (it == reescritas_.constEnd()) {
        const QString sql = reescrita_->TrataSQL(vgSQL, SelectColumns, TopN, Where, OrderBy);
        if (reescritas_.size() >= kMaximoReescritas) reescritas_.clear();
        it = reescritas_.insert(chave, sql);
    }
    ultimaReescrita_ = UltimaReescrita{vgSQL, SelectColumns, Where, OrderBy, TopN, *it};
    return *it;
}

} // namespace zorv
