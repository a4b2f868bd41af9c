/*
 * Provides the record forms' key-counter and rights services over the application's database.
 * CadastroPrograma forwards each call to the free function of the same name, passing the open
 * database and, for rights, the session's group. A single static instance serves all callers, and
 * InstalaCadastroPrograma registers it only when no services are registered yet.
 */
#include "CadastroPrograma.h"

#include "ConexaoAplicacao.h"
#include "GErro.h"
#include "Permissoes.h"
#include "Sequencial.h"
#include "ServicosCadastro.h"
#include "Sessao.h"

namespace zorv {
namespace {

GDataBase& BancoDoCadastro() {
    GDataBase* b = BancoAplicacao();
    // The database is looked up again on each call. Until it is open, every service call throws
    // GErro 3704 rather than caching a missing database.
    if (!b) throw GErro(3704, QStringLiteral("ServicosCadastro"), QStringLiteral("O banco de dados não está aberto."));
    return *b;
}

class CadastroPrograma : public ServicosCadastro {
public:
    QVariant ProximoSequencial(const QString& tabela, const QString& campo, const QVariant& inicial, int incremento,
                               const QVariantList& chave) override {
        return zorv::ProximoSequencial(BancoDoCadastro(), tabela, campo, inicial, incremento, chave);
    }
    void ConfirmaSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        zorv::ConfirmaSequencial(BancoDoCadastro(), tabela, campo, chave);
    }
    void DevolveSequencial(const QString& tabela, const QString& campo, const QVariantList& chave) override {
        zorv::DevolveSequencial(BancoDoCadastro(), tabela, campo, chave);
    }
    int Permissao(const QString& tabela, int posicao) override {
        return zorv::Permissao(BancoDoCadastro(), sessao().g_grupo, tabela, qint16(posicao));
    }
};

} // namespace

ServicosCadastro& CadastroDoPrograma() {
    // A function-local static, so the instance is created on first use and shared afterwards.
    static CadastroPrograma servicos;
    return servicos;
}

void InstalaCadastroPrograma() {
    if (!Cadastro()) DefineCadastro(&CadastroDoPrograma());
}

} // namespace zorv
