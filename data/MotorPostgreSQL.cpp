#include "MotorPostgreSQL.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <libpq-fe.h>

#include "ConexaoTemporaria.h"
#include "ErrosBanco.h"
#include "GDataBase.h"
#include "LexicoConsulta.h"
#include "Recursos.h"
#include "ScriptEstrutura.h"
#include "VerificaConsulta.h"

namespace zorv {

namespace {

const QString kOrigemAbre = QStringLiteral("GDataBase.OpenConnection");
const QString kOrigemCria = QStringLiteral("GDataBase-CreateMDBDataBase");

// The database the server always has, used to look up and create the others.
const QString kBancoManutencao = QStringLiteral("postgres");
constexpr int kTextoPadraoLikeInvalido = 27006;

PGconn* Handle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    // The driver names the type by its typedef or by the struct behind it.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(h.data());
}

// Statements the server can prepare; the others (DDL, transaction control, settings) run
// through the protocol's single-statement call.
bool Preparavel(const QString& sql) {
    static const QRegularExpression inicio(QStringLiteral("^[\\s(]*(\\w+)"));
    const QString verbo = inicio.match(sql).captured(1).toUpper();
    return verbo == QLatin1String("SELECT") || verbo == QLatin1String("INSERT") ||
           verbo == QLatin1String("UPDATE") || verbo == QLatin1String("DELETE") ||
           verbo == QLatin1String("VALUES") || verbo == QLatin1String("WITH") ||
           verbo == QLatin1String("TABLE");
}

// The text reads as one statement by the server's rules (a ';' only at its end); a text the
// reader cannot vouch for (comments, dollar quotes, escape texts) does not.
bool UmaSoInstrucao(const QString& sql) {
    const LeituraConsulta leitura = LeConsulta(sql, false);
    if (!leitura.Lida()) return false;
    const qsizetype pontoEVirgula = leitura.Tokens.indexOf(QStringLiteral(";"));
    return pontoEVirgula < 0 || pontoEVirgula == leitura.Tokens.size() - 1;
}

// A libpq option value in single quotes, backslashes and quotes escaped.
QString AspasLibpq(const QString& valor) {
    QString v = valor;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

} // namespace

MotorPostgreSQL::Parametros MotorPostgreSQL::ParametrosDe(const GDataBase& banco,
                                                          const QList<ParteConexao>& partes) {
    Parametros p;
    if (partes.isEmpty() && banco.StringConnection().trimmed().isEmpty()) {
        p.Host = banco.Server();
        p.Banco = banco.DataBaseName();
        if (!banco.Trusted()) {
            p.Usuario = banco.Username();
            p.Senha = banco.Password();
        }
        return p;
    }
    if (auto x = ProcuraParte(partes, {"Host", "Server", "Data Source", "Address"}))
        p.Host = x->Valor.trimmed();
    if (auto x = ProcuraParte(partes, {"Port"})) {
        bool ok = false;
        const int porta = x->Valor.trimmed().toInt(&ok);
        if (ok) p.Porta = porta;
    }
    if (auto x = ProcuraParte(partes, {"Database", "Initial Catalog", "dbname"}))
        p.Banco = x->Valor.trimmed();
    if (auto x = ProcuraParte(partes, {"User ID", "UID", "User", "Username", "User Name"}))
        p.Usuario = x->Valor.trimmed();
    if (auto x = ProcuraParte(partes, {"Password", "PWD"})) p.Senha = x->Valor;
    QStringList opcoes;
    for (const char* chave :
         {"sslmode", "sslrootcert", "sslcert", "sslkey", "connect_timeout", "application_name",
          "target_session_attrs", "gssencmode", "keepalives", "keepalives_idle", "options"})
        if (auto x = ProcuraParte(partes, {chave}))
            opcoes.append(QLatin1String(chave) + QLatin1Char('=') + AspasLibpq(x->Valor.trimmed()));
    p.Opcoes = opcoes.join(QLatin1Char(';'));
    return p;
}

QSqlDatabase MotorPostgreSQL::Conecta(const Parametros& p, const QString& banco, const QString& nomeConexao,
                                      int esperaMs, int tempoComandoSeg) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nomeConexao);
    db.setHostName(p.Host);
    if (p.Porta > 0) db.setPort(p.Porta);
    db.setDatabaseName(banco);
    db.setUserName(p.Usuario);
    db.setPassword(p.Senha);
    const QString nome = QStringLiteral("application_name=") + QLatin1String(kNomeAplicacao);
    db.setConnectOptions(p.Opcoes.isEmpty() ? nome : p.Opcoes + QLatin1Char(';') + nome);
    if (!db.open()) {
        const GErro e = Erro(db.lastError(), kOrigemAbre);
        Descarta(db, nomeConexao);
        throw e;
    }
    try {
        Executa(db, QStringLiteral("SET lock_timeout = %1").arg(qMax(1, esperaMs)), {}, nullptr, kOrigemAbre);
        if (tempoComandoSeg > 0)
            Executa(db, QStringLiteral("SET statement_timeout = %1").arg(qint64(tempoComandoSeg) * 1000), {},
                    nullptr, kOrigemAbre);
    } catch (...) {
        Descarta(db, nomeConexao);
        throw;
    }
    return db;
}

bool MotorPostgreSQL::BancoInexistente(const Parametros& p) const {
    if (p.Banco.isEmpty()) return false;
    try {
        ConexaoTemporaria aux("zorv-pg-auxiliar");
        QSqlDatabase db = Conecta(p, kBancoManutencao, aux.Nome(), 1000, 0);
        QSqlQuery q = Executa(db, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?"),
                              {p.Banco}, nullptr, kOrigemAbre);
        return !q.next();
    } catch (const GErro&) {
        return false;
    }
}

QSqlDatabase MotorPostgreSQL::Abre(const GDataBase& banco, const QString& nomeConexao,
                                   const QList<ParteConexao>& partes, bool connectOnly) const {
    const Parametros p = ParametrosDe(banco, partes);
    QSqlDatabase db;
    try {
        db = Conecta(p, p.Banco, nomeConexao, banco.TempoEsperaBloqueio(), banco.TimeOut());
    } catch (const GErro&) {
        if (!connectOnly && BancoInexistente(p))
            throw GErro(kErroArquivoAusente, kOrigemAbre,
                        QStringLiteral("O banco de dados não existe: ") + p.Banco);
        throw;
    }
    if (!connectOnly && banco.Tables().Count() > 0) {
        // A database without any table of its own is one the program has yet to create.
        QSqlQuery q = Executa(
            db,
            QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"),
            {}, nullptr, kOrigemAbre);
        if (q.next() && q.value(0).toLongLong() == 0) {
            q = QSqlQuery();
            Descarta(db, nomeConexao);
            throw GErro(kErroArquivoAusente, kOrigemAbre,
                        QStringLiteral("O banco de dados não tem tabelas: ") + p.Banco);
        }
    }
    return db;
}

QSqlQuery MotorPostgreSQL::Executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                   qint32* afetados, const QString& origem) const {
    if (valores.isEmpty() && Preparavel(sql) && UmaSoInstrucao(sql)) {
        // Sent as text: through PREPARE and EXECUTE the server stores the whole result before
        // it sends the first row. Either way the text goes in one simple query, so only a text
        // that reads as one statement goes this way.
        QSqlQuery q(db);
        if (!q.exec(sql)) throw Erro(q.lastError(), origem);
        if (afetados) *afetados = q.numRowsAffected();
        return q;
    }
    if (!valores.isEmpty() || Preparavel(sql)) return MotorBanco::Executa(db, sql, valores, afetados, origem);
    PGconn* conexao = Handle(db);
    if (!conexao)
        throw GErro(kErroObjetoFechado, origem,
                    QStringLiteral("A conexão com o banco de dados está fechada."));
    // The extended-protocol call refuses a text holding more than one statement.
    const QByteArray texto = sql.toUtf8();
    PGresult* r = PQexecParams(conexao, texto.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
    const ExecStatusType estado = PQresultStatus(r);
    if (estado != PGRES_COMMAND_OK && estado != PGRES_TUPLES_OK) {
        const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QSqlError erro(QStringLiteral("QPSQL"), QString::fromUtf8(PQerrorMessage(conexao)).trimmed(),
                             QSqlError::StatementError, sqlstate ? QString::fromLatin1(sqlstate) : QString());
        PQclear(r);
        throw Erro(erro, origem);
    }
    if (afetados) *afetados = QByteArray(PQcmdTuples(r)).toInt();
    PQclear(r);
    return QSqlQuery(db);
}

void MotorPostgreSQL::VerificaConfirmacao(QSqlDatabase& db) const {
    PGconn* conexao = Handle(db);
    if (conexao && PQtransactionStatus(conexao) == PQTRANS_INERROR)
        throw GErro(
            kErroFalhaGenerica, QStringLiteral("GDataBase.CommitTrans"),
            QStringLiteral("A transação foi interrompida por um erro anterior e não pode ser confirmada."));
}

QString MotorPostgreSQL::TipoDoMotor(const GColumn& c, int casas) const {
    switch (c.ColumnType()) {
    case TIPO_TEXTO:
    case TIPO_MEMO:
        // citext compares without regard to case; it has no length (see the check).
        return QStringLiteral("citext");
    case TIPO_NUMERICO:
        // Money keeps 4 places whatever its mask shows, as on SQLite.
        return casas >= 0 ? QStringLiteral("NUMERIC(19,%1)").arg(casas) : TipoNumerico(c);
    case TIPO_DATA:
        return QStringLiteral("timestamp(0)");
    case TIPO_LOGICO:
        return QStringLiteral("smallint");
    case TIPO_IMAGEM:
        return QStringLiteral("bytea");
    default:
        return QString();
    }
}

QString MotorPostgreSQL::ClausulasDaColuna(const GColumn& c, const TipoColuna& tipo) const {
    switch (c.ColumnType()) {
    case TIPO_TEXTO:
        // The size of the structure file kept as a check named after the column.
        return QStringLiteral(" DEFAULT '' CONSTRAINT %1 CHECK (char_length(%1) <= %2)")
            .arg(Identificador(c.Name()))
            .arg(tipo.Tamanho);
    case TIPO_MEMO:
        return QStringLiteral(" DEFAULT ''");
    case TIPO_NUMERICO:
    case TIPO_LOGICO:
        return QStringLiteral(" DEFAULT 0");
    default:
        return QString();
    }
}

long MotorPostgreSQL::NumeroDoErro(const QString& codigoNativo) const {
    const QString estado = codigoNativo.trimmed().toUpper();
    if (estado == QLatin1String("55P03") || estado == QLatin1String("40P01") ||
        estado == QLatin1String("40001"))
        return kErroBloqueio;
    if (estado == QLatin1String("23505")) return kErroChaveDuplicada;
    // A column neither grouped nor aggregated in a grouped query.
    if (estado == QLatin1String("42803")) return 3122;
    if (estado == QLatin1String("23503")) return kErroReferencia;
    if (estado == QLatin1String("23502")) return kErroCampoObrigatorio;
    if (estado == QLatin1String("53100") || estado == QLatin1String("58030")) return kErroDisco;
    // A value too long for a typed column, or the length check of a TEXTO column (the only
    // checks declared).
    if (estado == QLatin1String("22001") || estado == QLatin1String("23514")) return kErroCampoPequeno;
    return kErroFalhaGenerica;
}

std::optional<GErro> MotorPostgreSQL::RecusaPropria(const QSqlError& erro, const QString& origem) const {
    // invalid_escape_sequence, under which the server refuses a LIKE pattern.
    if (erro.nativeErrorCode().trimmed() == QLatin1String("22025"))
        return GErro(kErroPadraoLike, origem, CarregaResString(kTextoPadraoLikeInvalido));
    return std::nullopt;
}

QString MotorPostgreSQL::ColunaAutoNumerada(const GColumn&, bool) const {
    return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY");
}

QStringList MotorPostgreSQL::PreparacaoEstrutura() const {
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
        // The program's SQL functions. Dates travel as timestamps; CDate also reads texts in
        // the stored form, as a time alone (on 30/12/1899) or typed day first.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION cdate(text) RETURNS timestamp(0) LANGUAGE plpgsql STABLE AS $f$\n"
            "DECLARE t text := btrim($1); m text[]; a int;\n"
            "BEGIN\n"
            "  IF t IS NULL THEN RETURN NULL; END IF;\n"
            "  IF t ~ '^\\d{4}-\\d{1,2}-\\d{1,2}([ T]\\d{1,2}:\\d{2}(:\\d{2})?)?$' THEN RETURN "
            "t::timestamp(0); END IF;\n"
            "  IF t ~ '^\\d{1,2}:\\d{2}(:\\d{2})?$' THEN RETURN ('1899-12-30 ' || t)::timestamp(0); END IF;\n"
            "  m := regexp_match(t, "
            "'^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$');\n"
            "  IF m IS NOT NULL THEN\n"
            "    a := m[3]::int;\n"
            "    IF length(m[3]) <= 2 THEN a := a + CASE WHEN a < 30 THEN 2000 ELSE 1900 END; END IF;\n"
            "    RETURN make_timestamp(a, m[2]::int, m[1]::int, coalesce(m[4], '0')::int, coalesce(m[5], "
            "'0')::int,\n"
            "                          coalesce(m[6], '0')::double precision);\n"
            "  END IF;\n"
            "  RAISE EXCEPTION 'CDate: tipo incompatível: %', t USING ERRCODE = '22007';\n"
            "END $f$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION cdate(timestamp) RETURNS timestamp(0) LANGUAGE sql IMMUTABLE AS "
            "$f$ SELECT $1::timestamp(0) $f$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION format(timestamp, text) RETURNS text LANGUAGE sql IMMUTABLE AS $f$\n"
            "SELECT to_char($1, CASE lower($2)\n"
            "  WHEN 'yyyy-mm-dd' THEN 'YYYY-MM-DD'\n"
            "  WHEN 'hh:mm:ss' THEN 'HH24:MI:SS'\n"
            "  WHEN 'hh:mm' THEN 'HH24:MI'\n"
            "  WHEN 'dd/mm/yyyy' THEN 'DD/MM/YYYY'\n"
            "  WHEN 'dd/mm/yy' THEN 'DD/MM/YY'\n"
            "  ELSE 'YYYY-MM-DD HH24:MI:SS' END) $f$"),
        // A text argument is formatted when it reads as a date; this overload also takes the
        // place of the server's own two-argument format(), which the program never calls.
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION format(text, text) RETURNS text LANGUAGE sql STABLE AS $f$\n"
            "SELECT CASE WHEN btrim($1) ~ '^(\\d{4}-\\d{1,2}-\\d{1,2}|\\d{1,2}:\\d{2})'\n"
            "  THEN format(cdate($1)::timestamp, $2) ELSE $1 END $f$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION iif(boolean, anycompatible, anycompatible) RETURNS anycompatible "
            "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN $1 THEN $2 ELSE $3 END $f$"),
        QStringLiteral(
            "CREATE OR REPLACE FUNCTION iif(numeric, anycompatible, anycompatible) RETURNS anycompatible "
            "LANGUAGE sql IMMUTABLE AS $f$ SELECT CASE WHEN $1 <> 0 THEN $2 ELSE $3 END $f$"),
        QStringLiteral("CREATE OR REPLACE FUNCTION date() RETURNS timestamp(0) LANGUAGE sql STABLE AS "
                       "$f$ SELECT current_date::timestamp(0) $f$"),
    };
}

void MotorPostgreSQL::CriaBanco(GDataBase& banco) const {
    const Parametros p = ParametrosDe(banco, banco.PartesConexao(false));
    if (p.Banco.isEmpty())
        throw GErro(kErroCaminhoInvalido, kOrigemCria,
                    QStringLiteral("O nome do banco de dados está vazio."));
    const ScriptEstrutura script = GeraScriptEstrutura(banco, *this);

    bool criado = false;
    {
        ConexaoTemporaria aux("zorv-pg-auxiliar");
        QSqlDatabase manutencao = Conecta(p, kBancoManutencao, aux.Nome(), banco.TempoEsperaBloqueio(), 0);
        QSqlQuery existe =
            Executa(manutencao, QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?"),
                    {p.Banco}, nullptr, kOrigemCria);
        if (!existe.next()) {
            // The ICU root locale gives lower() and so citext full Unicode case folding,
            // whatever the server's own locale is.
            Executa(
                manutencao,
                QStringLiteral("CREATE DATABASE ") + Aspas(p.Banco) +
                    QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LOCALE_PROVIDER icu ICU_LOCALE 'und' "
                                   "LC_COLLATE 'C' LC_CTYPE 'C'"),
                {}, nullptr, kOrigemCria);
            criado = true;
        }
    }
    QStringList naoCriadas;
    try {
        ConexaoTemporaria aux("zorv-pg-auxiliar");
        QSqlDatabase db = Conecta(p, p.Banco, aux.Nome(), banco.TempoEsperaBloqueio(), 0);
        QSqlQuery tabelas = Executa(
            db,
            QStringLiteral("SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema()"),
            {}, nullptr, kOrigemCria);
        if (tabelas.next() && tabelas.value(0).toLongLong() > 0)
            throw GErro(kErroBancoExiste, kOrigemCria,
                        QStringLiteral("O banco de dados já existe: ") + p.Banco);
        Executa(db, QStringLiteral("BEGIN"), {}, nullptr, kOrigemCria);
        try {
            ExecutaListas(db, {&script.Preparacao, &script.Tabelas, &script.Indices, &script.Numeracao},
                          kOrigemCria);
            if (!banco.Adapting()) {
                ExecutaListas(db, {&script.Relacoes}, kOrigemCria);
                naoCriadas = CriaConsultas(db, script, kOrigemCria);
            }
            Executa(db, QStringLiteral("COMMIT"), {}, nullptr, kOrigemCria);
            PreparaPapelDeLeitura(db, banco, p.Banco);
        } catch (...) {
            try {
                Executa(db, QStringLiteral("ROLLBACK"), {}, nullptr, kOrigemCria);
            } catch (const GErro&) {
            }
            throw;
        }
    } catch (...) {
        if (criado) {
            try {
                ConexaoTemporaria aux("zorv-pg-auxiliar");
                QSqlDatabase manutencao =
                    Conecta(p, kBancoManutencao, aux.Nome(), banco.TempoEsperaBloqueio(), 0);
                Executa(manutencao, QStringLiteral("DROP DATABASE IF EXISTS ") + Aspas(p.Banco), {}, nullptr,
                        kOrigemCria);
            } catch (const GErro&) {
            }
        }
        throw;
    }
    banco.consultasNaoCriadas_ = naoCriadas;
}

void MotorPostgreSQL::Compacta(GDataBase& banco) const {
    const Parametros p = ParametrosDe(banco, banco.PartesConexao(false));
    ConexaoTemporaria aux("zorv-pg-auxiliar");
    QSqlDatabase db = Conecta(p, p.Banco, aux.Nome(), banco.TempoEsperaBloqueio(), 0);
    const QString origem = QStringLiteral("GDataBase-ReparaBD");
    // As an SQLite file held by another connection: a counter rebuilt now could hand out a
    // value another workstation reserved and has not saved yet.
    QSqlQuery outras = Executa(db,
                               QStringLiteral("SELECT count(*) FROM pg_catalog.pg_stat_activity WHERE datname = "
                                              "current_database() AND application_name = ? AND pid <> "
                                              "pg_backend_pid()"),
                               {QLatin1String(kNomeAplicacao)}, nullptr, origem);
    if (outras.next() && outras.value(0).toLongLong() > 0)
        throw GErro(kErroArquivoEmUso, origem,
                    QStringLiteral("O banco de dados está em uso por outra estação: ") + p.Banco);
    Executa(db, QStringLiteral("VACUUM ANALYZE"), {}, nullptr, origem);
}

} // namespace zorv

namespace zorv {

namespace {

// Walks a plan of EXPLAIN (VERBOSE, FORMAT JSON): the nodes that write or lock, and the
// relations read with their schemas.
void PercorrePlano(const QJsonObject& no, QStringList& proibidos, QList<QPair<QString, QString>>& relacoes) {
    const QString tipo = no.value(QStringLiteral("Node Type")).toString();
    if (tipo == QLatin1String("ModifyTable") || tipo == QLatin1String("LockRows")) proibidos << tipo;
    if (no.contains(QStringLiteral("Relation Name")))
        relacoes.append({no.value(QStringLiteral("Schema")).toString(),
                         no.value(QStringLiteral("Relation Name")).toString()});
    for (const QJsonValue& filho : no.value(QStringLiteral("Plans")).toArray())
        PercorrePlano(filho.toObject(), proibidos, relacoes);
}

} // namespace

GErroDoMotor MotorPostgreSQL::ErroDeLeitura(const QSqlError& erro, const QString& origem, bool papel) const {
    const QString estado = erro.nativeErrorCode().trimmed().toUpper();
    // 42704 when taking the role: it is gone.
    if (estado == QLatin1String("42501") || (papel && estado == QLatin1String("42704")))
        return GErroDoMotor(ErroDoBanco(erro, kErroSemPermissao, origem));
    // statement_timeout, the only cancel of these statements.
    if (estado == QLatin1String("57014")) return GErroDoMotor(ErroDoBanco(erro, kErroTempoEsgotado, origem));
    return GErroDoMotor(Erro(erro, origem));
}

// A statement of the query tools, and its plan, run inside a READ ONLY transaction under the
// role, with a time limit, always rolled back.
void MotorPostgreSQL::EmLeituraProtegida(QSqlDatabase& db, const QString& papel,
                                         const std::function<void()>& passo) const {
    static const QString origem = QStringLiteral("ExecutaLeitura");
    PGconn* conexao = Handle(db);
    if (!conexao) throw GErro(kErroObjetoFechado, origem, QStringLiteral("A conexão de leitura está fechada."));
    // The program's own three statements in one trip to the server.
    QString inicio = QStringLiteral("BEGIN READ ONLY; ");
    if (!papel.isEmpty()) inicio += QStringLiteral("SET LOCAL ROLE ") + Aspas(papel) + QStringLiteral("; ");
    inicio += QStringLiteral("SET LOCAL statement_timeout = %1").arg(kTempoLeituraSeg * 1000);
    try {
        PGresult* r = PQexec(conexao, inicio.toUtf8().constData());
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
        const QSqlError erro(QStringLiteral("QPSQL"), QString::fromUtf8(PQerrorMessage(conexao)).trimmed(),
                             QSqlError::StatementError, sqlstate ? QString::fromLatin1(sqlstate) : QString());
        PQclear(r);
        if (!ok) throw ErroDeLeitura(erro, origem, !papel.isEmpty());
        passo();
    } catch (...) {
        try {
            Executa(db, QStringLiteral("ROLLBACK"), {}, nullptr, origem);
        } catch (const GErro&) {
        }
        throw;
    }
    Executa(db, QStringLiteral("ROLLBACK"), {}, nullptr, origem);
}

QSqlDatabase MotorPostgreSQL::AbreLeitura(const GDataBase& banco, const QString& nomeConexao,
                                          LeituraPermitida) const {
    Parametros p = ParametrosDe(banco, banco.PartesConexao());
    // Every transaction of the session is read-only: the server itself refuses any write. A
    // backslash in a text is always a plain character, as the statement check reads it. Added
    // to the settings' own server options, if any, which libpq would otherwise replace.
    const QString leitura =
        QStringLiteral(" -c default_transaction_read_only=on -c standard_conforming_strings=on");
    QStringList opcoes = p.Opcoes.isEmpty() ? QStringList() : p.Opcoes.split(QLatin1Char(';'));
    bool juntou = false;
    for (QString& o : opcoes)
        if (o.startsWith(QLatin1String("options='")) && o.endsWith(QLatin1Char('\''))) {
            o.insert(o.size() - 1, leitura);
            juntou = true;
        }
    if (!juntou) opcoes << QStringLiteral("options='") + leitura.trimmed() + QLatin1Char('\'');
    p.Opcoes = opcoes.join(QLatin1Char(';'));
    return Conecta(p, p.Banco, nomeConexao, banco.TempoEsperaBloqueio(), 0);
}

QString MotorPostgreSQL::NomePapelDeLeitura(const QString& nomeBanco) {
    const QString sufixo = QStringLiteral("_consulta");
    QString nome = nomeBanco;
    while (!nome.isEmpty() && (nome + sufixo).toUtf8().size() > 63)
        nome.chop(1);
    return nome + sufixo;
}

QString MotorPostgreSQL::PapelDeLeitura(QSqlDatabase& db, const GDataBase& banco, QString* esperado) const {
    const QString papel = NomePapelDeLeitura(ParametrosDe(banco, banco.PartesConexao()).Banco);
    if (esperado) *esperado = papel;
    // Taken only as made: a role of no other role, neither superuser nor above row security,
    // that the login may take and that reads no user or system table of the program.
    QSqlQuery q = Executa(
        db,
        QStringLiteral(
            "SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = ? AND NOT r.rolsuper AND NOT "
            "r.rolbypassrls "
            "AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER') "
            "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_auth_members m WHERE m.member = r.oid) "
            "AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = "
            "c.relnamespace WHERE n.nspname = pg_catalog.current_schema() AND (c.relname LIKE 'PW~%' OR "
            "c.relname LIKE 'SYS~%') AND pg_catalog.has_table_privilege(r.oid, c.oid, 'SELECT'))"),
        {papel}, nullptr, QStringLiteral("PapelDeLeitura"));
    return q.next() ? papel : QString();
}

QStringList MotorPostgreSQL::ComandosPapelDeLeitura(QSqlDatabase& db, const GDataBase& banco) const {
    const QString papel = Aspas(NomePapelDeLeitura(ParametrosDe(banco, banco.PartesConexao()).Banco));
    QString esquema = QStringLiteral("public"), login = QStringLiteral("estacao");
    QStringList reservadas;
    try {
        QSqlQuery q = Executa(db, QStringLiteral("SELECT pg_catalog.current_schema(), current_user"), {},
                              nullptr, QStringLiteral("ComandosPapelDeLeitura"));
        if (q.next()) {
            esquema = q.value(0).toString();
            login = q.value(1).toString();
        }
        // The users' and the key counters' tables, as the role's check finds them.
        q = Executa(
            db,
            QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON "
                           "n.oid = c.relnamespace WHERE n.nspname = pg_catalog.current_schema() AND "
                           "c.relkind IN ('r', 'p', 'v', 'm', 'f') AND (c.relname LIKE 'PW~%' OR "
                           "c.relname LIKE 'SYS~%') ORDER BY 1"),
            {}, nullptr, QStringLiteral("ComandosPapelDeLeitura"));
        while (q.next())
            reservadas << Aspas(q.value(0).toString());
    } catch (const GErro&) {
    }
    QStringList comandos = {
        QStringLiteral("CREATE ROLE %1 NOLOGIN;").arg(papel),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2;").arg(Aspas(esquema), papel),
        QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA %1 TO %2;").arg(Aspas(esquema), papel),
    };
    if (!reservadas.isEmpty())
        comandos << QStringLiteral("REVOKE SELECT ON %1 FROM %2;")
                        .arg(reservadas.join(QStringLiteral(", ")), papel);
    comandos << QStringLiteral("GRANT %1 TO %2;").arg(papel, Aspas(login));
    return comandos;
}

void MotorPostgreSQL::PreparaPapelDeLeitura(QSqlDatabase& db, const GDataBase& banco,
                                            const QString& nomeBanco) const {
    const QString papel = Aspas(NomePapelDeLeitura(nomeBanco));
    const auto tenta = [&](const QString& sql) {
        try {
            Executa(db, sql, {}, nullptr, kOrigemCria);
        } catch (const GErro&) {
        }
    };
    tenta(QStringLiteral("CREATE ROLE ") + papel + QStringLiteral(" NOLOGIN"));
    QStringList tabelas;
    for (const GTable* t : banco.Tables())
        if (TabelaConsultavel(*t)) tabelas << Identificador(t->Name());
    QString esquema;
    try {
        QSqlQuery q = Executa(db, QStringLiteral("SELECT current_schema()"), {}, nullptr, kOrigemCria);
        if (q.next()) esquema = q.value(0).toString();
    } catch (const GErro&) {
    }
    if (!esquema.isEmpty())
        tenta(QStringLiteral("GRANT USAGE ON SCHEMA ") + Aspas(esquema) + QStringLiteral(" TO ") + papel);
    if (!tabelas.isEmpty())
        tenta(QStringLiteral("GRANT SELECT ON ") + tabelas.join(QStringLiteral(", ")) +
              QStringLiteral(" TO ") + papel);
    tenta(QStringLiteral("GRANT ") + papel + QStringLiteral(" TO CURRENT_USER"));
}

QStringList MotorPostgreSQL::VerificaLeitura(QSqlDatabase& db, const QString& sql,
                                             const QString& papel) const {
    static const QString origem = QStringLiteral("VerificaLeitura");
    QString proprio;
    QString json;
    EmLeituraProtegida(db, papel, [&] {
        QSqlQuery esquema = Executa(db, QStringLiteral("SELECT current_schema()"), {}, nullptr, origem);
        proprio = esquema.next() ? esquema.value(0).toString() : QString();
        PGconn* conexao = Handle(db);
        if (!conexao)
            throw GErro(kErroObjetoFechado, origem, QStringLiteral("A conexão de leitura está fechada."));
        // Through the extended protocol, so the server takes one statement only; the plan is
        // asked for, never the rows.
        const QByteArray texto = (QStringLiteral("EXPLAIN (VERBOSE, FORMAT JSON) ") + sql).toUtf8();
        PGresult* r = PQexecParams(conexao, texto.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const char* sqlstate = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
            const QSqlError erro(
                QStringLiteral("QPSQL"), QString::fromUtf8(PQerrorMessage(conexao)).trimmed(),
                QSqlError::StatementError, sqlstate ? QString::fromLatin1(sqlstate) : QString());
            PQclear(r);
            throw ErroDeLeitura(erro, origem);
        }
        for (int i = 0; i < PQntuples(r); ++i)
            json += QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
    });
    const QJsonArray planos = QJsonDocument::fromJson(json.toUtf8()).array();
    if (planos.size() != 1)
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta não se lê como uma só instrução."));
    QStringList proibidos;
    QList<QPair<QString, QString>> relacoes;
    PercorrePlano(planos.at(0).toObject().value(QStringLiteral("Plan")).toObject(), proibidos, relacoes);
    if (!proibidos.isEmpty())
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta altera ou bloqueia linhas do banco de dados."));
    QStringList tabelas;
    for (const auto& [esquemaRel, nome] : relacoes) {
        if (esquemaRel != proprio)
            throw GErro(kErroFalhaGenerica, origem,
                        QStringLiteral("A consulta lê uma tabela fora do banco de dados: ") + esquemaRel + u'.' + nome);
        if (!tabelas.contains(nome, Qt::CaseInsensitive)) tabelas << nome;
    }
    return tabelas;
}

QSqlQuery MotorPostgreSQL::ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                          const QString& papel) const {
    static const QString origem = QStringLiteral("ExecutaLeitura");
    // Qt sends a prepared statement as "PREPARE ... AS <text>" in one simple query, which the
    // server runs whole, however many statements it holds: a text that does not read as one
    // statement by the server's rules is refused here, before anything is sent.
    if (!UmaSoInstrucao(sql))
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta não se lê como uma só instrução."));
    // Made out here, so that a statement the server refused is let go of after the rollback,
    // not inside the aborted transaction.
    QSqlQuery q(db);
    QSqlError erro;
    EmLeituraProtegida(db, papel, [&] {
        // Without values the text goes as it is: run through PREPARE and EXECUTE, the server
        // holds the whole result in a store of its own before it sends the first row.
        if (valores.isEmpty()) {
            if (!q.exec(sql)) erro = q.lastError();
            return;
        }
        bool ok = q.prepare(sql);
        for (int i = 0; ok && i < valores.size(); ++i)
            q.bindValue(i, ValorParaBanco(valores.at(i)));
        if (!ok || !q.exec()) erro = q.lastError();
    });
    if (erro.isValid()) throw ErroDeLeitura(erro, origem);
    return q;
}

} // namespace zorv
