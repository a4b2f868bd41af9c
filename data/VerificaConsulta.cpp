/*
 * Checks and runs read-only queries that users type. The constructor collects the table names the
 * user's group may see, opens a separate read connection limited to them, and looks up the read
 * role; any failure is kept in erroConexao_ so later calls refuse rather than throw. A check reads
 * the text, rewrites it with TrataSQL, reads the rewritten text again, and asks the engine which
 * tables it reads, each of which must be queryable and visible. AbreTeste also runs the query and
 * fetches a row; Le runs a statement and turns engine errors into readable messages.
 */
#include "VerificaConsulta.h"

#include <QSqlQuery>

#include "ErrosBanco.h"
#include "GDataBase.h"
#include "GErro.h"
#include "GTable.h"
#include "GTables.h"
#include "LexicoConsulta.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "Numeros.h"
#include "Recursos.h"
#include "Textos.h"

namespace zorv {

namespace {

// Why a text cannot be read for certain, as the query tools say it.
QString MotivoDaLeitura(const LeituraConsulta& l) {
    using Recusa = LeituraConsulta::Recusa;
    // The refused fragment is each message's only parameter.
    const QStringList trecho{l.Trecho};
    switch (l.Motivo) {
    case Recusa::Comentario:
        return CarregaResStringParam(26200, trecho);
    case Recusa::Cifrao:
        return CarregaResStringParam(26201, trecho);
    case Recusa::Prefixo:
        return CarregaResStringParam(26202, trecho);
    case Recusa::Caractere:
        return CarregaResStringParam(26203, trecho);
    case Recusa::SemFechamento:
        return CarregaResStringParam(26204, trecho);
    case Recusa::DataJet:
        return CarregaResStringParam(26205, trecho);
    case Recusa::Qualificada:
        return CarregaResStringParam(26206, trecho);
    case Recusa::Tipo:
        return CarregaResStringParam(26207, trecho);
    // Gives empty text, the same as an accepted reading.
    case Recusa::Nenhuma:
        break;
    }
    return {};
}

// The functions of the text the rewrite hands an engine: those it passes on as they stand, and
// those it writes in place of the Jet ones (upper, substr, CAST, EXTRACT, strftime...). CONVERT
// never stays: the rewrite turns the one the query tools accept into a date.
const QSet<QString>& FuncoesDoTextoTratado() {
    // Built once, on first use, as a local static.
    static const QSet<QString> nomes = [] {
        QSet<QString> n(FuncoesPermitidasConsulta().cbegin(), FuncoesPermitidasConsulta().cend());
        n.remove(QStringLiteral("CONVERT"));
        for (const char* f : {"UPPER", "LOWER", "LENGTH", "SUBSTR", "COALESCE", "CAST", "EXTRACT",
                              "TIMESTAMP", "LOCALTIMESTAMP", "TO_CHAR", "TRIM_SCALE", "VAR_SAMP", "VAR_POP",
                              "STDDEV_SAMP", "STDDEV_POP", "DATETIME", "STRFTIME", "SQRT"})
            n.insert(QLatin1String(f));
        return n;
    }();
    return nomes;
}

QString FuncaoRecusada(const QString& funcao) {
    return QStringLiteral("A consulta usa uma função não permitida: ") + funcao + QLatin1Char('.');
}

} // namespace

bool TabelaConsultavel(const GTable& tabela) {
    // A hidden table, a system table, or a name holding "~" is never queryable.
    return !tabela.Hidden() && !tabela.System() && !tabela.Name().contains(u'~');
}

VerificaConsulta::VerificaConsulta(GDataBase& banco, PodeVer podeVer)
    : banco_(banco), podeVer_(std::move(podeVer)),
      conexao_(std::make_unique<ConexaoTemporaria>("zorv-consulta")),
      limiteMs_(qint64(MotorBanco::kTempoLeituraSeg) * 1000) {
    // Both the full name and the NomeCurto name are kept, case-folded, so the engine's names can
    // be looked up either way.
    for (const GTable* t : banco_.Tables())
        if (TabelaConsultavel(*t) && podeVer_(t->Name())) {
            permitidas_.insert(t->Name().toCaseFolded());
            permitidas_.insert(NomeCurto(t->Name()).toCaseFolded());
        }
    const MotorBanco& motor = banco_.MotorDoBanco();
    try {
        QSqlDatabase db =
            motor.AbreLeitura(banco_, conexao_->Nome(), [permitidas = permitidas_](const QString& t) {
                return permitidas.contains(t.toCaseFolded());
            });
        QString esperado;
        papel_ = motor.PapelDeLeitura(db, banco_, &esperado);
        // Without the role a statement would run with every right of the login.
        if (motor.UsaPapelDeLeitura() && papel_.isEmpty()) {
            avisoPapel_ = CarregaResStringParam(
                26220,
                QStringList{esperado, motor.ComandosPapelDeLeitura(db, banco_).join(QLatin1Char('\n'))});
            erroConexao_ = avisoPapel_;
        }
    } catch (const GErro& e) {
        // A failed open is kept as text; the constructor does not throw.
        erroConexao_ = e.Descricao();
    }
}

VerificaConsulta::~VerificaConsulta() = default;

// Checks in order: readable, not empty, one statement (";" only as the last token), starts with
// SELECT, no INTO, allowed functions. "SELECT 1; SELECT 2" has its ";" at index 2 of 5 tokens and
// is refused.
QString VerificaConsulta::VerificaTexto(const QString& sql) {
    const LeituraConsulta leitura = LeConsulta(sql);
    if (!leitura.Lida()) return MotivoDaLeitura(leitura);
    const QStringList& tokens = leitura.Tokens;
    if (tokens.isEmpty()) return QStringLiteral("A consulta está vazia.");
    const qsizetype pontoEVirgula = tokens.indexOf(QStringLiteral(";"));
    if (pontoEVirgula >= 0 && pontoEVirgula != tokens.size() - 1)
        return QStringLiteral("A consulta tem mais de uma instrução.");
    if (Maiusculas(tokens.first()) != QLatin1String("SELECT"))
        return QStringLiteral("A consulta não começa com SELECT.");
    for (const QString& t : tokens)
        if (Maiusculas(t) == QLatin1String("INTO"))
            return QStringLiteral("A consulta grava em uma tabela (INTO).");
    for (const QString& f : leitura.Funcoes)
        if (!FuncoesPermitidasConsulta().contains(f)) return FuncaoRecusada(f);
    return {};
}

QString VerificaConsulta::VerificaTratado(const QString& tratada) {
    // The rewritten text is held to the wider set, which covers the functions the rewrite writes
    // in.
    const LeituraConsulta leitura = LeConsulta(tratada, false);
    if (!leitura.Lida()) return MotivoDaLeitura(leitura);
    for (const QString& f : leitura.Funcoes)
        if (!FuncoesDoTextoTratado().contains(f)) return FuncaoRecusada(f);
    return {};
}

void VerificaConsulta::DefineEspera(qint64 limiteMs, std::shared_ptr<EsperaLeitura> espera) {
    // Nothing is set without a connection. limiteMs_, which the timeout message reports, follows
    // the new limit only when the engine uses no read role.
    if (!erroConexao_.isEmpty()) return;
    QSqlDatabase db = QSqlDatabase::database(conexao_->Nome(), false);
    banco_.MotorDoBanco().DefineEsperaLeitura(db, limiteMs, std::move(espera));
    if (!banco_.MotorDoBanco().UsaPapelDeLeitura()) limiteMs_ = limiteMs;
}

VerificaConsulta::Resposta VerificaConsulta::Recusa(const GErro& erro) const {
    Resposta r;
    r.Erro = erro.Numero();
    // Errors not raised by the engine show their own text with no detail; engine errors get the
    // program's message, with the engine's text as Detalhe.
    if (!dynamic_cast<const GErroDoMotor*>(&erro)) {
        r.Motivo = erro.Descricao();
        return r;
    }
    r.Detalhe = erro.Descricao();
    switch (erro.Numero()) {
    case kErroSemPermissao:
        r.Motivo = CarregaResString(26241);
        r.SemDireito = true;
        break;
    case kErroTempoEsgotado:
        // The limit is shown in seconds: 30000 ms gives "30".
        r.Motivo = CarregaResStringParam(26242, QStringList{CStr(double(limiteMs_) / 1000)});
        break;
    case kErroCancelado:
        r.Motivo = CarregaResString(26243);
        break;
    case kErroPadraoLike:
        // The program's own words for the refusal: nothing more to detail.
        r.Motivo = erro.Descricao();
        r.Detalhe.clear();
        break;
    default:
        r.Motivo = CarregaResString(26244);
        break;
    }
    return r;
}

VerificaConsulta::Resposta VerificaConsulta::VerificaTratada(const QString& sql, QString& tratada) const {
    Resposta r;
    // The text check runs first, so a malformed text is refused even without a connection.
    r.Motivo = VerificaTexto(sql);
    if (!r.Motivo.isEmpty()) return r;
    if (!erroConexao_.isEmpty()) {
        r.Motivo = erroConexao_;
        return r;
    }
    QStringList lidas;
    try {
        tratada = banco_.TrataSQL(sql);
        // What the engine is handed must read as the stored text did, and call no other function.
        r.Motivo = VerificaTratado(tratada);
        if (!r.Motivo.isEmpty()) return r;
        QSqlDatabase db = QSqlDatabase::database(conexao_->Nome(), false);
        // Returns the names of the tables the engine says the statement reads.
        lidas = banco_.MotorDoBanco().VerificaLeitura(db, tratada, papel_);
    } catch (const GErro& e) {
        return Recusa(e);
    }
    const GTables& tabelas = banco_.Tables();
    for (const QString& lida : lidas) {
        const GTable* achada = nullptr;
        // The collection is 1-based; the loop matches full or shortened names, ignoring case.
        for (qint32 i = 1; i <= tabelas.Count() && !achada; ++i) {
            const GTable* t = tabelas.Item(i);
            if (t->Name().compare(lida, Qt::CaseInsensitive) == 0 ||
                NomeCurto(t->Name()).compare(lida, Qt::CaseInsensitive) == 0)
                achada = t;
        }
        // A table that is unknown or not queryable refuses the whole query, as does one the group
        // cannot see.
        if (!achada || !TabelaConsultavel(*achada)) {
            r.Motivo = QStringLiteral("A consulta lê uma tabela que não pode ser consultada: ") + lida + u'.';
            r.SemDireito = true;
            return r;
        }
        if (!podeVer_(achada->Name())) {
            r.Motivo = QStringLiteral("O grupo do usuário não pode ver a tabela ") + achada->Name() + u'.';
            r.SemDireito = true;
            return r;
        }
        // Each table is listed once, in schema spelling, in the order first read.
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
    // Only an accepted query runs; next() fetches the first row, so errors raised while fetching
    // are caught too.
    if (!r.Aceita) return r;
    try {
        QSqlQuery q = Roda(tratada, {});
        q.next();
    } catch (const GErro& e) {
        return Recusa(e);
    }
    return r;
}

QSqlQuery VerificaConsulta::Roda(const QString& sql, const QVariantList& valores) const {
    // With a connection error, every run raises kErroObjetoFechado carrying that message.
    if (!erroConexao_.isEmpty())
        throw GErro(kErroObjetoFechado, QStringLiteral("VerificaConsulta"), erroConexao_);
    QSqlDatabase db = QSqlDatabase::database(conexao_->Nome(), false);
    return banco_.MotorDoBanco().ExecutaLeitura(db, sql, valores, papel_);
}

QSqlQuery VerificaConsulta::Le(const QString& sql, const QVariantList& valores) {
    try {
        return Roda(sql, valores);
    } catch (const GErroDoMotor& e) {
        // Keeps the engine error's number and origin and replaces its text with the reason, plus
        // the detail on its own line; other GErro pass through unchanged.
        const Resposta r = Recusa(e);
        throw GErro(e.Numero(), e.Origem(),
                    r.Detalhe.isEmpty() ? r.Motivo : r.Motivo + QLatin1Char('\n') + r.Detalhe);
    }
}

QSqlDatabase VerificaConsulta::Conexao() const {
    // With false the connection is looked up, not opened.
    return QSqlDatabase::database(conexao_->Nome(), false);
}

} // namespace zorv
