#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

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
    // Everything DeTabelas reads from the model, as one text: two models with the same text
    // give the same names.
    static QString Assinatura(const GTables& tabelas);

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

    // A column of a table in the table's order, with the decimals its writes keep
    // (MotorBanco::CasasGravadas; -1 for none).
    void AdicionaColuna(const QString& tabela, const QString& coluna, qint32 tipo, int casas);
    // The columns of a table in their order (empty for a table the schema does not know).
    QStringList Colunas(const QString& tabela) const;
    // The decimals every write keeps in a table's column; -1 for none or an unknown column.
    int Casas(const QString& tabela, const QString& coluna) const;

private:
    static constexpr qint32 kSemColuna = -2;
    struct Entrada {
        QString grafia;
        qint32 tipo = kSemColuna;
        bool ambiguo = false;
    };
    QHash<QString, Entrada> nomes_;
    struct Tabela {
        QStringList colunas;
        QHash<QString, int> casas; // by the column's folded name
    };
    QHash<QString, Tabela> tabelas_; // by the table's folded name
};

} // namespace zorv
