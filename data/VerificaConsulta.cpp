#include "VerificaConsulta.h"

#include <QSqlQuery>

#include "DialetoServidor.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GTable.h"
#include "GTables.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "Textos.h"

namespace zorv {

VerificaConsulta::VerificaConsulta(GDataBase& banco, PodeVer podeVer)
    : banco_(banco), podeVer_(std::move(podeVer)),
      conexao_(std::make_unique<ConexaoTemporaria>("zorv-consulta")) {
    try {
        banco_.MotorDoBanco().AbreLeitura(banco_, conexao_->Nome());
    } catch (const GErro& e) {
        erroConexao_ = e.Descricao();
    }
}

VerificaConsulta::~VerificaConsulta() = default;

QString VerificaConsulta::VerificaTexto(const QString& sql) {
    QStringList tokens;
    QStringList funcoes;
    try {
        tokens = TokensDoComando(sql);
        funcoes = FuncoesChamadas(sql);
    } catch (const GErro& e) {
        return e.Descricao();
    }
    if (tokens.isEmpty()) return QStringLiteral("A consulta está vazia.");
    const qsizetype pontoEVirgula = tokens.indexOf(QStringLiteral(";"));
    if (pontoEVirgula >= 0 && pontoEVirgula != tokens.size() - 1)
        return QStringLiteral("A consulta tem mais de uma instrução.");
    if (Maiusculas(tokens.first()) != QLatin1String("SELECT"))
        return QStringLiteral("A consulta não começa com SELECT.");
    for (const QString& t : tokens)
        if (Maiusculas(t) == QLatin1String("INTO"))
            return QStringLiteral("A consulta grava em uma tabela (INTO).");
    for (const QString& f : funcoes)
        if (!FuncoesPermitidasConsulta().contains(f))
            return QStringLiteral("A consulta usa uma função não permitida: ") + f + QLatin1Char('.');
    return {};
}

VerificaConsulta::Resposta VerificaConsulta::VerificaTratada(const QString& sql, QString& tratada) const {
    Resposta r;
    r.Motivo = VerificaTexto(sql);
    if (!r.Motivo.isEmpty()) return r;
    if (!erroConexao_.isEmpty()) {
        r.Motivo = erroConexao_;
        return r;
    }
    QStringList lidas;
    try {
        tratada = banco_.TrataSQL(sql);
        QSqlDatabase db = QSqlDatabase::database(conexao_->Nome(), false);
        lidas = banco_.MotorDoBanco().VerificaLeitura(db, tratada);
    } catch (const GErro& e) {
        r.Motivo = e.Descricao();
        r.Erro = e.Numero();
        return r;
    }
    const GTables& tabelas = banco_.Tables();
    for (const QString& lida : lidas) {
        const GTable* achada = nullptr;
        for (qint32 i = 1; i <= tabelas.Count() && !achada; ++i) {
            const GTable* t = tabelas.Item(i);
            if (t->Name().compare(lida, Qt::CaseInsensitive) == 0 ||
                NomeCurto(t->Name()).compare(lida, Qt::CaseInsensitive) == 0)
                achada = t;
        }
        if (!achada || achada->Hidden() || achada->System() || achada->Name().contains(u'~')) {
            r.Motivo = QStringLiteral("A consulta lê uma tabela que não pode ser consultada: ") + lida + u'.';
            return r;
        }
        if (!podeVer_(achada->Name())) {
            r.Motivo = QStringLiteral("O grupo do usuário não pode ver a tabela ") + achada->Name() + u'.';
            return r;
        }
        if (!r.Tabelas.contains(achada->Name())) r.Tabelas << achada->Name();
    }
    r.Aceita = true;
    return r;
}

VerificaConsulta::Resposta VerificaConsulta::Verifica(const QString& sql) const {
    QString tratada;
    return VerificaTratada(sql, tratada);
}

VerificaConsulta::Resposta VerificaConsulta::AbreTeste(const QString& sql) const {
    QString tratada;
    Resposta r = VerificaTratada(sql, tratada);
    if (!r.Aceita) return r;
    try {
        QSqlDatabase db = QSqlDatabase::database(conexao_->Nome(), false);
        QSqlQuery q = banco_.MotorDoBanco().Executa(db, tratada, {}, nullptr, QStringLiteral("AbreTeste"));
        q.next();
    } catch (const GErro& e) {
        r.Aceita = false;
        r.Motivo = e.Descricao();
        r.Erro = e.Numero();
    }
    return r;
}

} // namespace zorv
