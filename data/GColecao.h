#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "GErro.h"
#include "GObjeto.h"
#include "Numeros.h"

namespace zorv {

// The keyed collection shared by the schema classes: items in insertion order, looked up
// by 1-based position or by name; names compare without regard to case (Unicode folding).
// The collection owns its items; an item keeps a plain pointer to its parent.
template <class T> class GColecao {
public:
    class Iterador {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        explicit Iterador(Base b) : b_(b) {}
        T* operator*() const { return b_->get(); }
        Iterador& operator++() {
            ++b_;
            return *this;
        }
        bool operator==(const Iterador& o) const { return b_ == o.b_; }

    private:
        Base b_;
    };

    GColecao() = default;
    GColecao(const GColecao&) = delete;
    GColecao& operator=(const GColecao&) = delete;
    virtual ~GColecao() = default;

    // Nothing (never an error) when the position or the name is not there.
    T* Item(int posicao) const {
        if (posicao < 1 || posicao > int(itens_.size())) return nullptr;
        return itens_[size_t(posicao - 1)].get();
    }
    T* Item(const QString& nome) const { return porNome_.value(Chave(nome), nullptr); }
    T* Item(const char* nome) const { return Item(QString::fromUtf8(nome)); }
    // A number selects by position, anything else by name.
    T* Item(const QVariant& chave) const {
        if (VariantNumerico(chave)) return Item(chave.toInt());
        return Item(chave.toString());
    }

    int Count() const { return int(itens_.size()); }

    bool Remove(int posicao) {
        if (posicao < 1 || posicao > int(itens_.size())) return false;
        itens_.erase(itens_.begin() + (posicao - 1));
        Reindexa();
        return true;
    }
    bool Remove(const QString& nome) {
        const T* alvo = Item(nome);
        for (size_t i = 0; alvo && i < itens_.size(); ++i)
            if (itens_[i].get() == alvo) return Remove(int(i) + 1);
        return false;
    }
    bool Remove(const QVariant& chave) {
        if (VariantNumerico(chave)) return Remove(chave.toInt());
        return Remove(chave.toString());
    }

    // The parent that new items receive.
    void SetParent(GObjeto* pai) { parent_ = pai; }
    GObjeto* Parent() const { return parent_; }

    Iterador begin() const { return Iterador(itens_.cbegin()); }
    Iterador end() const { return Iterador(itens_.cend()); }

    static QString Chave(const QString& nome) { return nome.toCaseFolded(); }

protected:
    // Stores the item under its name; a name already present fails with error 457 and the
    // item is dropped.
    T* Guarda(std::unique_ptr<T> item, const QString& nome) {
        const QString chave = Chave(nome);
        if (porNome_.contains(chave))
            throw GErro(457, QStringLiteral("GColecao"),
                        QStringLiteral("Esta chave já está associada a um elemento desta coleção: ") + nome);
        T* p = item.get();
        itens_.push_back(std::move(item));
        porNome_.insert(chave, p);
        return p;
    }

    // Rebuilds the name index after items were renamed or removed.
    void Reindexa() {
        QHash<QString, T*> novo;
        for (const auto& it : itens_)
            novo.insert(Chave(it->Name()), it.get());
        porNome_ = std::move(novo);
    }

    std::vector<std::unique_ptr<T>> itens_;
    QHash<QString, T*> porNome_;
    GObjeto* parent_ = nullptr;
};

} // namespace zorv
