#include "DialetoNomes.h"

#include "GTables.h"
#include "MotorBanco.h"

namespace zorv {

NomesDialeto NomesDialeto::DeTabelas(const GTables& tabelas) {
    NomesDialeto r;
    for (const GTable* t : tabelas) {
        r.Adiciona(t->Name());
        for (const GColumn* c : t->Columns())
            r.AdicionaColuna(t->Name(), c->Name(), c->ColumnType(), MotorBanco::CasasGravadas(*c));
    }
    return r;
}

void NomesDialeto::Adiciona(const QString& nome, qint32 tipo) {
    const QString chave = nome.toCaseFolded();
    auto it = nomes_.find(chave);
    if (it == nomes_.end()) it = nomes_.insert(chave, Entrada{nome, kSemColuna, false});
    if (tipo < 0) return; // a table: its name shares the spelling, not a type
    if (it->tipo == kSemColuna)
        it->tipo = tipo;
    else if (it->tipo != tipo)
        it->ambiguo = true;
}

QString NomesDialeto::Grafia(const QString& nome) const {
    const auto it = nomes_.constFind(nome.toCaseFolded());
    return it == nomes_.cend() ? nome : it->grafia;
}

bool NomesDialeto::Conhece(const QString& nome) const {
    return nomes_.contains(nome.toCaseFolded());
}

qint32 NomesDialeto::Tipo(const QString& nome) const {
    const auto it = nomes_.constFind(nome.toCaseFolded());
    if (it == nomes_.cend() || it->ambiguo || it->tipo == kSemColuna) return -1;
    return it->tipo;
}

void NomesDialeto::AdicionaColuna(const QString& tabela, const QString& coluna, qint32 tipo, int casas) {
    Adiciona(coluna, tipo);
    Tabela& t = tabelas_[tabela.toCaseFolded()];
    t.colunas.append(coluna);
    if (casas >= 0) t.casas.insert(coluna.toCaseFolded(), casas);
}

QStringList NomesDialeto::Colunas(const QString& tabela) const {
    return tabelas_.value(tabela.toCaseFolded()).colunas;
}

int NomesDialeto::Casas(const QString& tabela, const QString& coluna) const {
    const auto t = tabelas_.constFind(tabela.toCaseFolded());
    if (t == tabelas_.cend()) return -1;
    return t->casas.value(coluna.toCaseFolded(), -1);
}

} // namespace zorv
