#include "CadastroPrograma.h"

#include "GErro.h"
#include "Permissoes.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "Sessao.h"

namespace zorv {
namespace {

GDataBase& BancoAplicacao() {
    GDataBase* b = sessao().Conexao.Item(1);
    if (!b) throw GErro(3704, QStringLiteral("ServicosCadastro"), QStringLiteral("O banco de dados não está aberto."));
    return *b;
}

class CadastroPrograma : public ServicosCadastro {
public:
    QVariant ProximoSequencial(const QString& tabela, const QString& campo, const QVariant& inicial, int incremento,
                               const QVariantList& chave) override {
        return zorv::ProximoSequencial(BancoAplicacao(), tabela, campo, inicial, incremento, chave);
    }
    void ConfirmaSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        zorv::ConfirmaSequencial(BancoAplicacao(), tabela, campo, chave);
    }
    void DevolveSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        zorv::DevolveSequencial(BancoAplicacao(), tabela, campo, chave);
    }
    int Permissao(const QString& tabela, int posicao) override { return zorv::Permissao(tabela, qint16(posicao)); }
};

} // namespace

void InstalaCadastroPrograma() {
    static CadastroPrograma servicos;
    if (!Cadastro()) DefineCadastro(&servicos);
}

} // namespace zorv
