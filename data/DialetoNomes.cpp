#include "DialetoNomes.h"

#include "GTables.h"
#include "MotorBanco.h"

namespace zorv {

namespace {

// Each table, then each of its columns with its type and decimals, as the names take them.
template <class Tabela, class Coluna> void Percorre(const GTables& tabelas, Tabela tabela, Coluna coluna) {
    for (const GTable* t : tabelas) {
        tabela(t->Name());
        for (const GColumn* c : t->Columns())
            coluna(t->Name(), c->Name(), c->ColumnType(), MotorBanco::CasasGravadas(*c));
    }
}

} // namespace

NomesDialeto NomesDialeto::DeTabelas(const GTables& tabelas) {
    NomesDialeto r;
    Percorre(
        tabelas, [&](const QString& t) { r.Adiciona(t); },
        [&](const QString& t, const QString& c, qint32 tipo, int casas) {
            r.AdicionaColuna(t, c, tipo, casas);
        });
    return r;
}

QString NomesDialeto::Assinatura(const GTables& tabelas) {
    // Numbers in fixed width, sixteen bits a character, and every name after its length: no part
    // can run into the next. Made for every connection, so kept cheap.
    QString r;
    const auto numero = [&](qint64 n, int partes) {
        for (int i = 0; i < partes; ++i)
            r += QChar(char16_t(quint64(n) >> (16 * i)));
    };
    const auto nome = [&](char16_t marca, const QString& n) {
        r += QChar(marca);
        numero(n.size(), 4);
        r += n;
    };
    Percorre(
        tabelas, [&](const QString& t) { nome(u'T', t); },
        [&](const QString&, const QString& c, qint32 tipo, int casas) {
            nome(u'C', c);
            numero(tipo, 2);
            numero(casas, 2);
        });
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
