#include "DialetoCompartilhado.h"

#include <QMutexLocker>

#include "Contexto.h"
#include "DialetoSQL.h"

namespace zorv {

namespace {

// Rewriters kept for the process (kinds times schemas; a test run opens a few), and statements
// kept per rewriter; past either bound the store starts again.
constexpr qsizetype kMaximoDialetos = 8;
constexpr qsizetype kMaximoReescritas = 4096;

// What of the context the rewrite reads besides the statement: the SQL words and the number
// separators, each with its length so that none runs into the next.
QString ContextoDaReescrita() {
    QString r;
    const auto parte = [&](const QString& p) {
        r += QString::number(p.size());
        r += QLatin1Char(':');
        r += p;
    };
    for (const QString& p : ctx().g_palavras_sql)
        parte(p);
    parte(ctx().g_sep_decimal);
    parte(ctx().g_sep_list);
    return r;
}

} // namespace

size_t qHash(const PedidoReescrita& p, size_t semente) {
    return qHashMulti(semente, p.sql, p.select, p.where, p.ordem, p.top);
}

DialetoCompartilhado::DialetoCompartilhado(qint32 tipo, const GTables& tabelas)
    : tipo_(tipo), dialeto_(CriaDialeto(tipo, NomesDialeto::DeTabelas(tabelas))) {}

DialetoCompartilhado::~DialetoCompartilhado() = default;

std::shared_ptr<const DialetoCompartilhado> DialetoCompartilhado::De(qint32 tipo, const GTables& tabelas) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const DialetoCompartilhado>> dialetos;
    const QString chave = QString::number(tipo) + QLatin1Char(' ') + NomesDialeto::Assinatura(tabelas);
    QMutexLocker trava(&mutex);
    auto it = dialetos.constFind(chave);
    if (it != dialetos.cend()) return *it;
    if (dialetos.size() >= kMaximoDialetos) dialetos.clear();
    return *dialetos.insert(chave, std::make_shared<const DialetoCompartilhado>(tipo, tabelas));
}

QString DialetoCompartilhado::TrataSQL(const PedidoReescrita& p) const {
    const QString contexto = ContextoDaReescrita();
    {
        QMutexLocker trava(&mutex_);
        const auto c = reescritas_.constFind(contexto);
        if (c != reescritas_.cend()) {
            const auto it = c->constFind(p);
            if (it != c->cend()) return *it;
        }
    }
    // Rewritten outside the lock: the dialect only reads its names, and two connections that
    // both miss write the same text.
    const QString sql = dialeto_->TrataSQL(p.sql, p.select, p.top, p.where, p.ordem);
    QMutexLocker trava(&mutex_);
    if (guardadas_ >= kMaximoReescritas) {
        reescritas_.clear();
        guardadas_ = 0;
    }
    QHash<PedidoReescrita, QString>& textos = reescritas_[contexto];
    if (!textos.contains(p)) ++guardadas_;
    textos.insert(p, sql);
    return sql;
}

} // namespace zorv
