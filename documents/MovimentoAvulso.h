#pragma once
#include <QString>
#include <QVariant>

#include "Estoque.h"

namespace zorv {

class GDataBase;

// What tells a loose entry from a loose exit: one row each, and one form class for both.
struct TipoAvulso {
    int formID;               // also the origin of the link key
    const char* tabela;       // "Entradas avulsas" / "Saídas avulsas"
    const char* indice;       // the form's default index
    SentidoEstoque sentido;   // "Tipo movimento" and the part's counting column
    const char* prefixo;      // the movement's description before the reason
    int caracteresMotivo;     // how much of the reason follows it
    int textoTitulo;          // caption
    int textoPrimeiro;        // first label or tooltip text; the exit's are the entry's + 260
};

extern const TipoAvulso kEntradaAvulsa;
extern const TipoAvulso kSaidaAvulsa;

// A stored loose row as its rules need it.
struct LinhaAvulsa {
    qint64 intLan = 0;
    QVariant id;
    QVariant data;
    QString peca;
    Quantidade quantidade;
    QString motivo;
};

// Applies a loose entry or exit to the stock and takes it back, with its one movement found
// by the link key. Every write is bound and runs in the caller's transaction (the save's or
// the delete's); the part's columns move relatively, whatever its type.
class MovimentoAvulso {
public:
    MovimentoAvulso(GDataBase& banco, const TipoAvulso& tipo) : banco_(banco), tipo_(tipo) {}

    // The movement's description: the prefix and the start of the reason, cut by characters.
    static QString DescricaoMovimento(const TipoAvulso& tipo, const QString& motivo);

    // The row has been stored: writes its movement (rewriting the one its key finds, else a
    // new one with a new "Id"), copies the part's description into the row and moves the
    // part's stock. Answers that description. `nova`: the row was just inserted.
    QString Aplica(const LinhaAvulsa& linha, bool nova = false);
    // Takes back what the stored row did to its part; with `excluiMovimento` (a delete) also
    // deletes its movement.
    void Desfaz(const LinhaAvulsa& linha, bool excluiMovimento);

private:
    GDataBase& banco_;
    const TipoAvulso& tipo_;
};

} // namespace zorv
