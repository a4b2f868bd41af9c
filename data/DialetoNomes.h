#pragma once
#include <QHash>
#include <QString>

namespace zorv {

class GTables;

// The schema's own spelling of every table and column name, and each column's type, for
// the engine rewrites: a statement may write a name in any letter case, but a quoted name
// must match the spelling the database was created with.
class NomesDialeto {
public:
    NomesDialeto() = default;

    // Every table and column of the schema model.
    static NomesDialeto DeTabelas(const GTables& tabelas);

    // A column is added with its TipoColuna, a table with -1. A name met again keeps its
    // first spelling; columns of one name with different types leave it without a type, so
    // an ambiguous name is never given a type it may not have.
    void Adiciona(const QString& nome, qint32 tipo = -1);

    // The stored spelling of a name matched without regard to case; the name itself when
    // the schema does not know it.
    QString Grafia(const QString& nome) const;
    bool Conhece(const QString& nome) const;
    // The column type of a name, or -1 when no column has it or columns of several types do.
    qint32 Tipo(const QString& nome) const;

private:
    static constexpr qint32 kSemColuna = -2;
    struct Entrada {
        QString grafia;
        qint32 tipo = kSemColuna;
        bool ambiguo = false;
    };
    QHash<QString, Entrada> nomes_;
};

} // namespace zorv
