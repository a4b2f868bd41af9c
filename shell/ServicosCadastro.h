#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace zorv {

// The key counters and the group's rights the record forms use. A reservation is committed at
// once (seen by every workstation); it is confirmed inside the save's transaction or given
// back on cancel. Failures raise GErro.
class ServicosCadastro {
public:
    virtual ~ServicosCadastro() = default;
    virtual QVariant ProximoSequencial(const QString& tabela, const QString& campo, const QVariant& inicial,
                                       int incremento, const QVariantList& chave) = 0;
    virtual void ConfirmaSequencial(const QString& tabela, const QString& campo,
                                    const QVariantList& chave) = 0;
    virtual void DevolveSequencial(const QString& tabela, const QString& campo,
                                   const QVariantList& chave) = 0;
    // The logged group's rights on a table: bit 4 insert, 8 edit, 16 delete.
    virtual int Permissao(const QString& tabela, int posicao) = 0;
};

// The services in force; null until the program (or a test) sets them.
ServicosCadastro* Cadastro();
// Returns the previous ones.
ServicosCadastro* DefineCadastro(ServicosCadastro* servicos);

} // namespace zorv
