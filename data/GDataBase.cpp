/*
 * Wraps one database connection. It stores connection settings, picks an engine object for the
 * configured type, opens and closes a uniquely named Qt connection, and runs statements rewritten
 * by TrataSQL unless they are native. Writes with values and guarded reads reuse prepared
 * statements from preparados_, a cache capped at 64 that is emptied when it fills and on every
 * close. Every statement passes through Protegido, which wraps it in a savepoint when the engine
 * asks for one inside a transaction. Transactions nest by a counter: level 1 uses the engine's
 * begin, COMMIT and ROLLBACK, deeper levels use numbered savepoints, and each step fires the
 * before and after events of bdTrans_.
 */
#include "GDataBase.h"

#include <QDir>
#include <QRegularExpression>
#include <array>
#include <cmath>

#include "Contexto.h"
#include "DialetoSQL.h"
#include "ErrosBanco.h"
#include "GRecordSet.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "Numeros.h"
#include "Recursos.h"
#include "ScriptEstrutura.h"

namespace zorv {

namespace {

// Limit on kept prepared statements. Reaching it drops the whole cache rather than evicting a
// single entry.
constexpr int kMaximoPreparados = 64;

// A write whose prepared statement is kept for the next values. One that gives rows back
// (RETURNING) is not: its rows belong to the caller, and its statement stays busy until read.
bool EscritaRepetivel(const QString& sql) {
    // Only the first seven characters after leading whitespace are tested. So "INSERT INTO t"
    // qualifies, while "INSERT\tINTO t" or a statement starting with a comment does not.
    const QStringView inicio = QStringView(sql).trimmed().left(7);
    if (!inicio.startsWith(QLatin1String("INSERT "), Qt::CaseInsensitive) &&
        !inicio.startsWith(QLatin1String("UPDATE "), Qt::CaseInsensitive) &&
        !inicio.startsWith(QLatin1String("DELETE "), Qt::CaseInsensitive))
        return false;
    // A whole-word RETURNING anywhere in the text disqualifies the statement.
    static const QRegularExpression retorno(QStringLiteral("\\bRETURNING\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return !retorno.match(sql).hasMatch();
}

QString NovoNomeConexao() {
    // Each call yields a fresh name (zorv-banco-1, zorv-banco-2, and so on), so no two connections
    // opened by this process share a name.
    static quint64 contador = 0;
    return QStringLiteral("zorv-banco-%1").arg(++contador);
}

bool TextoNumerico(const QString& t) {
    // Accepts surrounding spaces, an optional sign, digits with '.' or ',' as the decimal mark (or
    // a mark followed by digits), and an optional exponent. "1", " -2,5 ", ".5" and "3e2" match;
    // "1,000.5" and "abc" do not.
    static const QRegularExpression numero(
        QStringLiteral("^\\s*[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)([eE][+-]?\\d+)?\\s*$"));
    return numero.match(t).hasMatch();
}

} // namespace

GDataBase::GDataBase(const QString& nome)
    : name_(nome), bdTrans_(std::make_unique<GBdTrans>()), tables_(std::make_unique<GTables>()),
      querys_(std::make_unique<GQuerys>()), relations_(std::make_unique<GRelations>()) {
    // The three child collections are parented to this database before anything uses them.
    tables_->SetParent(this);
    querys_->SetParent(this);
    relations_->SetParent(this);
    // The kept inserts and updates name the columns of the schema they were built for.
    connect(this, &GDataBase::AntesDeTrocarEsquema, this, [this](GTables*) { escritas_.reset(); });
}

GDataBase::~GDataBase() {
    // Closing here removes the named Qt connection and drops the event object before the members
    // go.
    CloseConnection();
}

void GDataBase::SetDataBaseDir(const QString& v) {
    dataBaseDir_ = v;
    // A non-empty directory gets a trailing slash, so CaminhoArquivo can append the file name
    // directly. "dados" becomes "dados/", while an empty value stays empty.
    if (!v.isEmpty() && !v.endsWith(QLatin1Char('/'))) dataBaseDir_ += QLatin1Char('/');
}

QString GDataBase::TrustedConnection() const {
    // Reported as the text True or False, words the setter accepts back.
    return trusted_ ? QStringLiteral("True") : QStringLiteral("False");
}

void GDataBase::SetTrustedConnection(const QString& v) {
    const QString t = v.trimmed();
    // Accepts True or False in any case after trimming, or a number where non-zero means true. "0"
    // gives false; "2,5" becomes "2.5" for Val and gives true; anything else raises error 13.
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        trusted_ = true;
    else if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        trusted_ = false;
    else if (TextoNumerico(t))
        trusted_ = Val(QString(t).replace(QLatin1Char(','), QLatin1Char('.'))) != 0;
    else
        throw GErro(13, QStringLiteral("GDataBase.TrustedConnection"),
                    QStringLiteral("Tipo incompatível: ") + v);
}

void GDataBase::SetDialeto(const QString& v) {
    if (!TextoNumerico(v))
        throw GErro(13, QStringLiteral("GDataBase.Dialeto"), QStringLiteral("Tipo incompatível: ") + v);
    // Rounded to the nearest integer, ties to even under the default rounding mode, then checked
    // against the qint16 range. "3,6" becomes 4 and "40000" raises error 6; the negated test also
    // rejects NaN.
    const double r = std::nearbyint(Val(QString(v).replace(QLatin1Char(','), QLatin1Char('.'))));
    if (!(r >= -32768 && r <= 32767))
        throw GErro(6, QStringLiteral("GDataBase.Dialeto"), QStringLiteral("Overflow"));
    dialeto_ = qint16(r);
}

const zorv::MotorBanco& GDataBase::MotorDoBanco() const {
    // The engine object is rebuilt lazily whenever dataBaseType_ differs from the type it was made
    // for, so changing the type needs no explicit reset.
    if (!motorObj_ || motorTipo_ != dataBaseType_) {
        motorObj_ = CriaMotor(dataBaseType_);
        motorTipo_ = dataBaseType_;
    }
    return *motorObj_;
}

QList<ParteConexao> GDataBase::PartesConexao(bool vgConnectOnly) const {
    ValoresConexao v;
    v.Provider = provider_;
    v.Driver = driver_;
    v.Server = server_;
    v.Username = username_;
    v.Password = password_;
    v.DataBaseName = dataBaseName_;
    v.TrustedConnection = trusted_;
    v.Dialeto = dialeto_;
    v.DataBaseDir = dataBaseDir_;
    // The raw connection string and the separate fields are handed over together; the free
    // function PartesConexao decides how they combine.
    return zorv::PartesConexao(stringConnection_, v, vgConnectOnly);
}

QString GDataBase::CaminhoArquivo() const {
    QString caminho;
    const QList<ParteConexao> partes = PartesConexao(false);
    // An explicit Data Source part wins; otherwise directory plus name is used. With "dados/" and
    // "app.db" the path is dados/app.db, which is then resolved against ctx().g_dir_app because it
    // is relative.
    if (const ParteConexao* p = ProcuraParte(partes, {"Data Source"})) caminho = p->Valor.trimmed();
    if (caminho.isEmpty()) caminho = dataBaseDir_ + dataBaseName_;
    if (QDir::isRelativePath(caminho)) caminho = QDir(ctx().g_dir_app).filePath(caminho);
    return QDir::cleanPath(caminho);
}

bool GDataBase::Conectado() const {
    return conectado_;
}

QSqlDatabase GDataBase::Connection() const {
    // Kept while open: Qt's lookup by name takes a global lock on every call.
    return conectado_ ? conexao_ : QSqlDatabase();
}

void GDataBase::AbreConexao(bool vgConnectOnly) {
    const zorv::MotorBanco& d = MotorDoBanco();
    const QString nome = NovoNomeConexao();
    // Members are set only after the engine's open returns. A throwing open therefore leaves
    // conectado_ false and nomeConexao_ untouched.
    QSqlDatabase db = d.Abre(*this, nome, PartesConexao(vgConnectOnly), vgConnectOnly);
    nomeConexao_ = nome;
    conexao_ = db;
    // The shared empty result that writes without rows hand back; it is built on this connection.
    semLinhas_ = QSqlQuery(db);
    conectado_ = true;
}

void GDataBase::OpenConnection(bool vgCreateDb, bool vgConnectOnly) {
    // The previous connection goes first; the event source stays.
    FechaConexao();
    // The schema is loaded before connecting, and so before CreateDatabase runs when the file is
    // missing.
    LoadSchemaXml();
    try {
        AbreConexao(vgConnectOnly);
    } catch (const GErro& e) {
        // Only a missing file leads to creation. The retry after CreateDatabase passes vgCreateDb
        // false, so a second missing file raises instead of recursing again.
        if (e.Numero() == kErroArquivoAusente) {
            if (!vgCreateDb)
                throw GErro(kErroBancoAusente, QStringLiteral("GDataBase.OpenConnection"), e.Descricao());
            CreateDatabase();
            OpenConnection(false, false);
            return;
        }
        // Any other failure is tried once more; a second failure reaches the caller.
        AbreConexao(vgConnectOnly);
    }
}

void GDataBase::FechaConexao() noexcept {
    // The event fires only while still connected, so its handlers see an open connection.
    if (conectado_) emit BeforeCloseConnection();
    // Kept statements and the empty result are dropped before the connection they belong to is
    // removed.
    preparados_.clear();
    escritas_.reset();
    semLinhas_ = QSqlQuery();
    if (conectado_) {
        // No copy of the connection may outlive its removal.
        QSqlDatabase db = conexao_;
        conexao_ = QSqlDatabase();
        MotorBanco::Descarta(db, nomeConexao_);
        conectado_ = false;
    }
    // The nesting count resets even when nothing was open, so a reopened database starts outside
    // any transaction.
    transactionCount_ = 0;
}

void GDataBase::CloseConnection() noexcept {
    FechaConexao();
    // With bdTrans_ gone, any later transaction step raises error 91 through Eventos.
    bdTrans_.reset();
}

std::unique_ptr<GRecordSet> GDataBase::OpenRecordSet(const QString& vgSQL, qint32 CursorType, qint32 Options,
                                                     qint32 LockType, qint32 UpdateCriteria,
                                                     const QString& SelectColumns, qint32 TopN,
                                                     const QString& Where, const QString& OrderBy,
                                                     bool Native) {
    // TopN must fit the recordset's 16-bit Top, checked here before the narrowing cast below.
    if (TopN < -32768 || TopN > 32767)
        throw GErro(6, QStringLiteral("GDataBase.OpenRecordSet"), QStringLiteral("Overflow"));
    auto rs = std::make_unique<GRecordSet>();
    // For BANCO_JET an unspecified cursor type (-1) becomes 2; every other value passes through
    // unchanged.
    rs->SetCursorType(dataBaseType_ == BANCO_JET && CursorType == -1 ? 2 : CursorType);
    rs->SetLockType(LockType);
    rs->SetOptions(Options);
    rs->SetUpdateCriteria(UpdateCriteria);
    rs->SetSelectColumns(SelectColumns);
    rs->SetWhere(Where);
    rs->SetOrderBy(OrderBy);
    rs->SetTop(qint16(TopN));
    // Native SQL goes as written; otherwise TrataSQL rewrites it with the same select columns,
    // top, where and order by.
    QString sql = Native ? vgSQL : TrataSQL(vgSQL, SelectColumns, TopN, Where, OrderBy);
    rs->OpenRecordSet(sql, this, true, true, false);
    return rs;
}

// Raises before any statement when closed, naming the database and the caller's origin.
void GDataBase::ExigeConexao(const char* origem) const {
    if (!conectado_)
        throw GErro(kErroObjetoFechado, QLatin1String(origem),
                    QStringLiteral("A operação não é permitida: o banco de dados \"%1\" não está conectado.")
                        .arg(name_));
}

void GDataBase::CreateDatabase() {
    // A Jet file cannot be built on this platform: the engine look-up refuses it. Other kinds that
    // have no creation of their own are left alone.
    if (dataBaseType_ == BANCO_JET) MotorDoBanco();
    if (dataBaseType_ != BANCO_SQLITE && dataBaseType_ != BANCO_POSTGRESQL) return;
    CreateMDBDataBase();
}

void GDataBase::CreateMDBDataBase() {
    // The list of views that failed to create starts empty before the engine builds the database.
    GRecordSet::CompletaBuscasDoBanco(this);
    consultasNaoCriadas_.clear();
    MotorDoBanco().CriaBanco(*this);
}

void GDataBase::CreateMDBRelations() {
    ExigeConexao("GDataBase-CreateMDBRelations");
    const zorv::MotorBanco& d = MotorDoBanco();
    // Engines whose relations live in the table definitions skip the relation script. They only
    // check the rows already present and then turn enforcement on.
    if (d.RelacoesNaTabela()) {
        // The relations were declared with the tables; what remains is to check the rows
        // copied in meanwhile.
        QSqlQuery q = Execute(QStringLiteral("PRAGMA foreign_key_check"), true);
        if (q.next()) {
            const QString filha = q.value(0).toString();
            const QString mae = q.value(2).toString();
            QString relacao;
            // Matches both tables case-insensitively to find the relation's name. The last match
            // wins, and the name stays empty if nothing matches.
            for (const RelacaoFisica& r : RelacoesFisicas(*this))
                if (r.Estrangeira.compare(filha, Qt::CaseInsensitive) == 0 && r.Base.compare(mae, Qt::CaseInsensitive) == 0)
                    relacao = r.Nome;
            throw GErro(kErroReferencia, QStringLiteral("GDataBase-CreateMDBRelations"),
                        QStringLiteral("Há linhas da tabela %1 sem a linha relacionada em %2.").arg(filha, mae) +
                            QStringLiteral("\r\n") + relacao);
        }
        q = QSqlQuery();
        Execute(QStringLiteral("PRAGMA foreign_keys=ON"), true);
        return;
    }
    const ScriptEstrutura script = GeraScriptEstrutura(*this, d);
    const QList<RelacaoFisica> relacoes = RelacoesFisicas(*this);
    BeginTrans();
    // Statements pair with RelacoesFisicas by index: a failure in script entry i gets the name of
    // relation i appended to its error.
    for (qsizetype i = 0; i < script.Relacoes.size(); ++i) {
        try {
            Execute(script.Relacoes.at(i), true);
        } catch (const GErro& e) {
            try {
                // Rollback errors are dropped, so the statement's own error number reaches the
                // caller.
                RollBackTrans();
            } catch (const GErro&) {
            }
            throw GErro(e.Numero(), QStringLiteral("GDataBase-CreateMDBRelations"),
                        e.Descricao() + QStringLiteral("\r\n") + relacoes.at(i).Nome);
        }
    }
    CommitTrans();
}

void GDataBase::CreateMDBQuerys() {
    ExigeConexao("GDataBase-CreateMDBQuerys");
    const zorv::MotorBanco& d = MotorDoBanco();
    consultasNaoCriadas_.clear();
    // Each view gets its own transaction, so one failing view does not undo the others.
    for (const GQuery* q : *querys_) {
        const QString comando = QStringLiteral("CREATE VIEW ") + d.Identificador(q->Name()) +
                                QStringLiteral(" AS ") + TrataSQL(q->Query());
        BeginTrans();
        try {
            Execute(comando, true);
            // Selecting zero rows makes the engine resolve the new view now. A view failing either
            // step is rolled back and listed in consultasNaoCriadas_ instead of raising.
            Execute(QStringLiteral("SELECT * FROM ") + d.Identificador(q->Name()) +
                        QStringLiteral(" LIMIT 0"),
                    true);
            CommitTrans();
        } catch (const GErro&) {
            RollBackTrans();
            consultasNaoCriadas_.append(q->Name());
        }
    }
}

QString GDataBase::ReparaBD() {
    // Only SQLite and PostgreSQL are compacted; other types return an empty text at once.
    if (dataBaseType_ != BANCO_SQLITE && dataBaseType_ != BANCO_POSTGRESQL) return QString();
    CloseConnection();
    MotorDoBanco().Compacta(*this);
    OpenConnection(false, false);
    // An empty text means the reopen succeeded; otherwise a resource string is returned.
    return Conectado() ? QString() : CarregaResString(130);
}

QSqlQuery GDataBase::Execute(const QString& vgSQL, bool vgNative, qint32* vgRecordsAffected) {
    return Execute(vgSQL, QVariantList(), vgNative, vgRecordsAffected);
}

QSqlQuery GDataBase::Execute(const QString& vgSQL, const QVariantList& valores, bool vgNative,
                             qint32* vgRecordsAffected) {
    ExigeConexao("GDataBase.Execute");
    // The rewritten text is also the key into preparados_, so the same source text always finds
    // the same kept statement.
    const QString sql = vgNative ? vgSQL : TrataSQL(vgSQL);
    const zorv::MotorBanco& d = MotorDoBanco();
    QSqlDatabase db = Connection();
    const QString origem = QStringLiteral("GDataBase.Execute");
    const auto executa = [&]() -> QSqlQuery {
        // Without values the statement runs unprepared and is never kept.
        if (valores.isEmpty()) return d.Executa(db, sql, valores, vgRecordsAffected, origem);
        // A write with values is usually run again with other values: its prepared statement
        // is kept. A SELECT never is, since its caller may still be reading its rows.
        if (!preparados_.contains(sql) && !EscritaRepetivel(sql))
            return d.Executa(db, sql, valores, vgRecordsAffected, origem);
        return ExecutaMantida(db, sql, valores, vgRecordsAffected, origem);
    };
    // By reference: the lambda is too wide for std::function's own room, and would be copied to
    // the heap on every statement.
    return Protegido(std::ref(executa), origem);
}

QSqlQuery GDataBase::ExecutaMantida(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                    qint32* afetados, const QString& origem) {
    const zorv::MotorBanco& d = MotorDoBanco();
    // Statements are cached by their final SQL text. At the limit, every kept statement is dropped
    // before the new one is added.
    auto it = preparados_.find(sql);
    if (it == preparados_.end()) {
        if (preparados_.size() >= kMaximoPreparados) preparados_.clear();
        it = preparados_.insert(sql, d.Prepara(db, sql, origem));
    }
    // Reset at once after the run, so that no kept statement is ever still running at a
    // COMMIT.
    try {
        // A true result means no rows came back: the statement stays cached and the shared empty
        // result is returned.
        if (d.ExecutaGuardada(*it, valores, afetados, origem)) return SemLinhas();
    } catch (...) {
        // On failure the statement is reset but stays in the cache for the next call.
        it->finish();
        throw;
    }
    // Rows after all: they are the caller's, and the statement is not kept.
    QSqlQuery linhas = std::move(*it);
    // Moved out and then erased, so the next identical write prepares a fresh statement.
    preparados_.erase(it);
    return linhas;
}

QSqlQuery GDataBase::SemLinhas() const {
    // A shared copy: building a query of its own for every write costs more than the write's
    // binding. Any statement run on the copy detaches it first.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    return semLinhas_;
    QT_WARNING_POP
}

QSqlQuery GDataBase::Protegido(const std::function<QSqlQuery()>& executa, const QString& origem) {
    GRecordSet::CompletaBuscasDoBanco(this);
    const zorv::MotorBanco& d = MotorDoBanco();
    // Outside a transaction, or on engines that do not ask for it, the statement runs bare. Inside
    // one, a failure undoes only this statement and leaves the transaction usable.
    if (!(d.ProtegeComandos() && transactionCount_ > 0)) return executa();
    QSqlDatabase db = Connection();
    d.Executa(db, QStringLiteral("SAVEPOINT zorv_comando"), {}, nullptr, origem);
    try {
        QSqlQuery q = executa();
        d.Executa(db, QStringLiteral("RELEASE SAVEPOINT zorv_comando"), {}, nullptr, origem);
        return q;
    } catch (const GErro&) {
        try {
            // Rolling back to a savepoint keeps it open, so it is released as well. Errors here
            // are dropped, so the statement's own error is rethrown.
            d.Executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT zorv_comando"), {}, nullptr, origem);
            d.Executa(db, QStringLiteral("RELEASE SAVEPOINT zorv_comando"), {}, nullptr, origem);
        } catch (const GErro&) {
        }
        throw;
    }
}

void GDataBase::ExecuteGuardada(const QString& vgSQL, const QVariantList& valores,
                                const std::function<void(QSqlQuery&)>& le, bool vgNative) {
    ExigeConexao("GDataBase.ExecuteGuardada");
    const zorv::MotorBanco& d = MotorDoBanco();
    const QString origem = QStringLiteral("GDataBase.Execute");
    const auto roda = [&](QSqlQuery& q) {
        // The prepared statement runs with the values and is then handed to le for reading before
        // it is finished and cached again.
        d.ExecutaPreparada(q, valores, nullptr, origem);
        le(q);
    };
    Guardada(vgNative ? vgSQL : TrataSQL(vgSQL), origem, std::ref(roda));
}

QVariantMap GDataBase::LinhaGuardada(const QString& sql, const QVariantList& valores) {
    ExigeConexao("GDataBase.ExecuteGuardada");
    const zorv::MotorBanco& d = MotorDoBanco();
    const QString origem = QStringLiteral("GDataBase.Execute");
    QVariantMap linha;
    // The engine fills linha through the captured reference, and it is returned once Guardada is
    // done.
    Guardada(sql, origem, [&](QSqlQuery& q) { d.LinhaGuardada(q, valores, linha, origem); });
    return linha;
}

void GDataBase::LeGuardada(const QString& sql, const QVariantList& valores, const QVector<qint32>& tipos,
                           const std::function<void(LeitorLinhas&)>& le) {
    ExigeConexao("GDataBase.ExecuteGuardada");
    const zorv::MotorBanco& d = MotorDoBanco();
    const QString origem = QStringLiteral("GDataBase.Execute");
    const auto roda = [&](QSqlQuery& q) { d.LeGuardada(q, valores, tipos, le, origem); };
    Guardada(sql, origem, std::ref(roda));
}

void GDataBase::Guardada(const QString& sql, const QString& origem,
                         const std::function<void(QSqlQuery&)>& roda) {
    const zorv::MotorBanco& d = MotorDoBanco();
    QSqlDatabase db = Connection();
    const auto usa = [&]() -> QSqlQuery {
        // Taken out of the cache while in use, so that a statement `roda` runs cannot move it.
        auto it = preparados_.find(sql);
        // A cached statement is moved out and its entry erased; otherwise a new one is prepared.
        // Either way, it goes back into the cache only after a successful run.
        QSqlQuery q = it != preparados_.end() ? std::move(*it) : d.Prepara(db, sql, origem);
        if (it != preparados_.end()) preparados_.erase(it);
        try {
            roda(q);
        } catch (...) {
            // On failure the statement is finished and dropped rather than cached again.
            q.finish();
            throw;
        }
        q.finish();
        // The cache may have grown while roda ran, so the limit is checked again before
        // re-inserting.
        if (preparados_.size() >= kMaximoPreparados) preparados_.clear();
        preparados_.emplace(sql, std::move(q));
        // Callers read their rows inside roda; the value returned is only the shared empty result.
        return SemLinhas();
    };
    Protegido(std::ref(usa), origem);
}

std::optional<std::pair<quint32, qint64>> GDataBase::VersaoDados() const {
    // Without a connection there is no version; otherwise the engine reads the pair from the open
    // connection.
    if (!Conectado()) return std::nullopt;
    QSqlDatabase db = Connection();
    return MotorDoBanco().VersaoDados(db);
}

void GDataBase::ExecutaComandoTransacao(const QString& sql, const QString& origem) {
    GRecordSet::CompletaBuscasDoBanco(this);
    QSqlDatabase db = Connection();
    const zorv::MotorBanco& d = MotorDoBanco();
    // The few transaction steps run around every write: kept prepared where the engine can.
    if (d.MantemPassosTransacao())
        ExecutaMantida(db, sql, {}, nullptr, origem);
    else
        d.Executa(db, sql, {}, nullptr, origem);
}

namespace {

GBdTrans& Eventos(GBdTrans* t, const char* origem) {
    // bdTrans_ is null after CloseConnection. Transaction steps then fail with error 91 instead of
    // dereferencing it.
    if (!t)
        throw GErro(91, QLatin1String(origem),
                    QStringLiteral("Objeto não definido: o banco de dados foi fechado."));
    return *t;
}

QString Ponto(int nivel) {
    return QStringLiteral("zorv_nivel_%1").arg(nivel);
}

// A nested level's savepoint statements, built once: they run around every step of a save.
struct ComandosNivel {
    QString inicio, libera, desfaz;
};

ComandosNivel FazComandos(int nivel) {
    // Level 3 gives "SAVEPOINT zorv_nivel_3", "RELEASE SAVEPOINT zorv_nivel_3" and "ROLLBACK TO
    // SAVEPOINT zorv_nivel_3".
    const QString p = Ponto(nivel);
    return {QStringLiteral("SAVEPOINT ") + p, QStringLiteral("RELEASE SAVEPOINT ") + p,
            QStringLiteral("ROLLBACK TO SAVEPOINT ") + p};
}

ComandosNivel ComandosDoNivel(int nivel) {
    // Statements for levels 0 to 7 are built once on first use; deeper levels are built again on
    // each call.
    static const std::array<ComandosNivel, 8> feitos = [] {
        std::array<ComandosNivel, 8> r;
        for (int i = 0; i < int(r.size()); ++i) r[size_t(i)] = FazComandos(i);
        return r;
    }();
    return nivel >= 0 && nivel < int(feitos.size()) ? feitos[size_t(nivel)] : FazComandos(nivel);
}

} // namespace

void GDataBase::PassoTransacao(const char* origem, void (GBdTrans::*antes)(), void (GBdTrans::*depois)(),
                               int variacao, const char* semTransacao,
                               const std::function<void(int)>& passo) {
    // The before event fires ahead of the connection check, so it fires even when the step then
    // fails for lack of a connection.
    GBdTrans& eventos = Eventos(bdTrans_.get(), origem);
    emit(eventos.*antes)();
    ExigeConexao(origem);
    // Commit and rollback (variacao -1) need an open transaction; begin does not.
    if (variacao < 0 && transactionCount_ <= 0)
        throw GErro(kErroSemTransacao, QLatin1String(origem), QString::fromUtf8(semTransacao));
    // Begin is passed the level it creates, and the others the level they end. From 0, a begin
    // passes 1; with two levels open, a commit passes 2 and leaves 1.
    passo(variacao > 0 ? transactionCount_ + 1 : transactionCount_);
    // The count changes only after passo succeeds, so a failed step leaves the level unchanged and
    // skips the after event.
    transactionCount_ = qint16(transactionCount_ + variacao);
    emit(eventos.*depois)();
}

void GDataBase::BeginTrans() {
    static const char origem[] = "GDataBase.BeginTrans";
    // The origin also as a text, made once: the steps run around every write.
    static const QString texto = QLatin1String(origem);
    PassoTransacao(origem, &GBdTrans::BeforeBeginTrans, &GBdTrans::AfterBeginTrans, +1, nullptr,
                   [&](int nivel) {
                       // Level 1 uses the engine's own begin statement; deeper levels open the
                       // savepoint for their number.
                       if (nivel == 1)
                           ExecutaComandoTransacao(MotorDoBanco().ComandoInicio(), texto);
                       else
                           ExecutaComandoTransacao(ComandosDoNivel(nivel).inicio, texto);
                   });
}

void GDataBase::CommitTrans() {
    static const char origem[] = "GDataBase.CommitTrans";
    static const QString texto = QLatin1String(origem);
    PassoTransacao(origem, &GBdTrans::BeforeCommitTrans, &GBdTrans::AfterCommitTrans, -1,
                   "Não há transação iniciada para confirmar.", [&](int nivel) {
                       if (nivel == 1) {
                           QSqlDatabase db = Connection();
                           // The engine checks the connection before the outer COMMIT. If it
                           // raises, the count and the transaction stay as they were.
                           MotorDoBanco().VerificaConfirmacao(db);
                           ExecutaComandoTransacao(QStringLiteral("COMMIT"), texto);
                       } else {
                           ExecutaComandoTransacao(ComandosDoNivel(nivel).libera, texto);
                       }
                   });
}

void GDataBase::RollBackTrans() {
    static const char origem[] = "GDataBase.RollBackTrans";
    static const QString texto = QLatin1String(origem);
    PassoTransacao(origem, &GBdTrans::BeforeRollBackTrans, &GBdTrans::AfterRollBackTrans, -1,
                   "Não há transação iniciada para desfazer.", [&](int nivel) {
                       if (nivel == 1) {
                           ExecutaComandoTransacao(QStringLiteral("ROLLBACK"), texto);
                       } else {
                           const ComandosNivel c = ComandosDoNivel(nivel);
                           // Rolling back to a savepoint does not end it, so it is released too.
                           ExecutaComandoTransacao(c.desfaz, texto);
                           ExecutaComandoTransacao(c.libera, texto);
                       }
                   });
}

QString GDataBase::GetFieldNameShort(const QString& vgFieldName) const {
    return NomeCurto(vgFieldName);
}

qint32 GDataBase::ConvFieldTypeByTypeName(QString& nomeTipo) {
    // A size suffix is stripped and written back to the caller: "varchar2(40)" becomes "varchar2"
    // and then maps to TIPO_TEXTO after upper-casing.
    const qsizetype parenteses = nomeTipo.indexOf(QLatin1Char('('));
    if (parenteses >= 0) nomeTipo = nomeTipo.left(parenteses);
    const QString n = nomeTipo.toUpper();
    // Exact matches only, so "LONG" is numeric while "LONG RAW" reaches the image list.
    for (const char* t : {"NUMBER", "INT", "SMALLINT", "DECIMAL", "SHORT", "INT64", "LONG", "BIGINT"})
        if (n == QLatin1String(t)) return TIPO_NUMERICO;
    for (const char* t : {"VARCHAR", "VARCHAR2", "VARYING"})
        if (n == QLatin1String(t)) return TIPO_TEXTO;
    for (const char* t : {"LONG RAW", "BLOB", "LONGBLOB", "IMAGE"})
        if (n == QLatin1String(t)) return TIPO_IMAGEM;
    for (const char* t : {"DATE", "TIMESTAMP", "DATETIME"})
        if (n == QLatin1String(t)) return TIPO_DATA;
    if (n == QLatin1String("TEXT")) return TIPO_MEMO;
    if (n == QLatin1String("BIT") || n == QLatin1String("TINYINT")) return TIPO_LOGICO;
    // Any other name, such as "CHAR", falls back to TIPO_TEXTO.
    return TIPO_TEXTO;
}

qint32 GDataBase::ConvIndexTypeByTypeName(const QString& texto) {
    const QString t = texto.toUpper();
    // Only "P" and "UNIQUE", in any case, are recognised; everything else gives 0.
    if (t == QLatin1String("P")) return INDICE_PRIMARIO;
    if (t == QLatin1String("UNIQUE")) return INDICE_UNICO;
    return 0;
}

bool GDataBase::ConvFieldNullable(const QString& texto) {
    // Case-sensitive: only "Y" counts as nullable; "y" or "YES" do not.
    return texto == QLatin1String("Y");
}

qint32 GDataBase::GetFieldDefDb(const GColumn*, const QString&) {
    return 0;
}

} // namespace zorv
