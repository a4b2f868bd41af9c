#pragma once
#include <QString>

namespace zorv {

// The logged-in group's rights on a table, kept by the shell (the rows of PW~Tabelas):
// position 1 view, 2 insert, 3 modify, 4 delete; true when granted. The browse window ANDs
// them with the grid's built-in flags. The shell puts its own in place after the login;
// until then, and for a table the rights do not cover, nothing is granted.
class frmBrowseDireitos {
public:
    virtual ~frmBrowseDireitos() = default;

    virtual bool Permissao(const QString& tabela, int posicao) const {
        (void)tabela;
        (void)posicao;
        return false;
    }

    // The rights in force; null puts back the default that grants nothing.
    static void Define(const frmBrowseDireitos* direitos);
    static const frmBrowseDireitos& Atuais();
};

} // namespace zorv
