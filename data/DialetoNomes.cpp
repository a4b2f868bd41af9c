#include "DialetoNomes.h"

#include "GTables.h"

namespace zorv {

NomesDialeto NomesDialeto::DeTabelas(const GTables& tabelas) {
    NomesDialeto r;
    for (const GTable* t : tabelas) {
        r.Adiciona(t->Name());
        for (const GColumn* c : t->Columns())
            r.Adiciona(c->Name(), c->ColumnType());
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

} // namespace zorv
