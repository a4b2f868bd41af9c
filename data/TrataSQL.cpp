// The statement rewriting for the database's dialect.
#include "DialetoCompartilhado.h"
#include "GDataBase.h"

namespace zorv {

namespace {

// Statements run again and again with other bound values: their rewritten text is kept.
constexpr qsizetype kMaximoReescritas = 512;

} // namespace

QString GDataBase::TrataSQL(const QString& vgSQL, const QString& SelectColumns, qint32 TopN,
                            const QString& Where, const QString& OrderBy) const {
    // The rewriting knows the schema's spelling of every name; it is taken again when the
    // schema or the kind of database changes.
    if (!reescrita_ || reescrita_->Tipo() != dataBaseType_) {
        reescrita_ = DialetoCompartilhado::De(dataBaseType_, *tables_);
        reescritas_.clear();
        recentes_.fill(std::nullopt);
    }
    // The slot only picks where to look, it and its neighbour; a hit is one with the same text and
    // clauses. Two texts that meet in one slot keep each its own.
    const size_t slot =
        (quintptr(vgSQL.constData()) / sizeof(QChar) + quintptr(vgSQL.size())) % recentes_.size();
    const auto acha = [&](const auto& u) {
        return u && u->first.top == TopN && u->first.sql == vgSQL && u->first.select == SelectColumns &&
               u->first.where == Where && u->first.ordem == OrderBy;
    };
    if (acha(recentes_[slot])) return recentes_[slot]->second;
    if (acha(recentes_[slot ^ 1])) return recentes_[slot ^ 1]->second;
    // The newest goes to its own slot; the one it displaces to the neighbour.
    auto& u = recentes_[slot];
    if (u) {
        recentes_[slot ^ 1] = std::move(u);
        u.reset();
    }
    const PedidoReescrita pedido{vgSQL, SelectColumns, Where, OrderBy, TopN};
    auto it = reescritas_.constFind(pedido);
    if (it == reescritas_.constEnd()) {
        const QString sql = reescrita_->TrataSQL(pedido);
        if (reescritas_.size() >= kMaximoReescritas) reescritas_.clear();
        it = reescritas_.insert(pedido, sql);
    }
    u.emplace(pedido, *it);
    return *it;
}

} // namespace zorv
