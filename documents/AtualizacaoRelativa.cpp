#include "AtualizacaoRelativa.h"

#include <QStringList>
#include <array>
#include <optional>

#include "GDataBase.h"

namespace zorv {

namespace {

struct Soma {
    QString tabela;
    QStringList colunas, chaves;
    QString sql;
};

bool Iguais(const QStringList& nomes, const auto& itens) {
    if (nomes.size() != itens.size()) return false;
    for (qsizetype i = 0; i < nomes.size(); ++i)
        if (nomes.at(i) != itens.at(i).coluna) return false;
    return true;
}

// The statement of a sum, from the last few built on this thread: a document's rules write the
// same few sums item after item, and the same text is found by the rewrite without hashing it.
const QString& Comando(const QString& tabela, const QList<Incremento>& incrementos,
                       const QList<ValorChave>& chave) {
    constexpr int kGuardadas = 4;
    thread_local std::array<std::optional<Soma>, kGuardadas> recentes;
    thread_local int proxima = 0;
    for (const std::optional<Soma>& s : recentes)
        if (s && s->tabela == tabela && Iguais(s->colunas, incrementos) && Iguais(s->chaves, chave))
            return s->sql;
    Soma nova{tabela, {}, {}, {}};
    QStringList sets, onde;
    for (const Incremento& i : incrementos) {
        sets << QStringLiteral("[%1] = Nz([%1], 0) + ?").arg(i.coluna);
        nova.colunas << i.coluna;
    }
    for (const ValorChave& c : chave) {
        onde << QStringLiteral("[%1] = ?").arg(c.coluna);
        nova.chaves << c.coluna;
    }
    nova.sql = QStringLiteral("UPDATE [%1] SET %2 WHERE %3")
                   .arg(tabela, sets.join(QStringLiteral(", ")), onde.join(QStringLiteral(" AND ")));
    std::optional<Soma>& s = recentes[proxima];
    proxima = (proxima + 1) % kGuardadas;
    s = std::move(nova);
    return s->sql;
}

} // namespace

qint32 SomaColunas(GDataBase& banco, const QString& tabela, const QList<Incremento>& incrementos,
                   const QList<ValorChave>& chave) {
    QVariantList valores;
    for (const Incremento& i : incrementos)
        valores << i.valor;
    for (const ValorChave& c : chave)
        valores << c.valor;
    // A copy: running the statement may build another sum's.
    const QString sql = Comando(tabela, incrementos, chave);
    qint32 afetadas = 0;
    banco.Execute(sql, valores, false, &afetadas);
    return afetadas;
}

} // namespace zorv
