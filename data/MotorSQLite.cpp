#include "MotorSQLite.h"

#include <cstring>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QTemporaryFile>
#include <QVarLengthArray>
#include <sqlite3.h>

#include "ArquivosBanco.h"
#include "CompactacaoSQLite.h"
#include "ConexaoTemporaria.h"
#include "ErrosBanco.h"
#include "FuncoesSQLite.h"
#include "GDataBase.h"
#include "LeitorLinhas.h"
#include "Recursos.h"
#include "ScriptEstrutura.h"
#include "VbDate.h"

namespace zorv {

namespace {

const QString kOrigemAbreMotorSQLite = QStringLiteral("GDataBase.OpenConnection");
const QString kOrigemCriaMotorSQLite = QStringLiteral("GDataBase-CreateMDBDataBase");
constexpr int kTextoEscapeLike = 27007;
constexpr int kTextoPadraoLikeLongo = 27008;

// The row the statement stands on, each value as Qt's driver reads it, by column name.
void LeLinha(sqlite3_stmt* st, QSql::NumericalPrecisionPolicy precisao, QVariantMap& linha) {
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; ++i) {
        QVariant v;
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_BLOB:
            v = QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)), sqlite3_column_bytes(st, i));
            break;
        case SQLITE_INTEGER:
            v = qint64(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            if (precisao == QSql::LowPrecisionInt32)
                v = sqlite3_column_int(st, i);
            else if (precisao == QSql::LowPrecisionInt64)
                v = qint64(sqlite3_column_int64(st, i));
            else
                v = sqlite3_column_double(st, i);
            break;
        case SQLITE_NULL:
            v = QVariant(QMetaType::fromType<QString>());
            break;
        default:
            v = QString(static_cast<const QChar*>(sqlite3_column_text16(st, i)),
                        sqlite3_column_bytes16(st, i) / qsizetype(sizeof(QChar)));
            break;
        }
        linha.insert(QString(static_cast<const QChar*>(sqlite3_column_name16(st, i))).remove(u'"'), v);
    }
}

// A text with no zero byte inside is bound with its length left to the engine, which then knows
// it ends in one: each of the table's length checks reads it as it is, instead of copying it
// to add the end. A text with a zero byte inside keeps its whole length.
int VinculaTexto(sqlite3_stmt* st, int posicao, const QByteArray& texto, sqlite3_destructor_type destino) {
    const bool inteiro = std::memchr(texto.constData(), 0, size_t(texto.size())) == nullptr;
    return sqlite3_bind_text(st, posicao, texto.constData(), inteiro ? -1 : int(texto.size()), destino);
}

} // namespace

bool MotorSQLite::ExecutaGuardada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                                  const QString& origem) const {
    const int r = Direto(q, valores, afetados, origem, nullptr);
    return r < 0 ? MotorBanco::ExecutaGuardada(q, valores, afetados, origem) : true;
}

bool MotorSQLite::LinhaGuardada(QSqlQuery& q, const QVariantList& valores, QVariantMap& linha,
                                const QString& origem) const {
    const int r = Direto(q, valores, nullptr, origem, &linha);
    return r < 0 ? MotorBanco::LinhaGuardada(q, valores, linha, origem) : r == 1;
}

void MotorSQLite::LeGuardada(QSqlQuery& q, const QVariantList& valores, const QVector<qint32>& tipos,
                             const std::function<void(LeitorLinhas&)>& le, const QString& origem) const {
    sqlite3_stmt* st = nullptr;
    if (Direto(q, valores, nullptr, origem, nullptr, &st) < 0)
        return MotorBanco::LeGuardada(q, valores, tipos, le, origem);
    // Reset after the read, a failed one too.
    const auto reinicia = qScopeGuard([st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    });
    LeitorLinhas leitor(st, *this, tipos);
    le(leitor);
}

int MotorSQLite::Direto(QSqlQuery& q, const QVariantList& valores, qint32* afetados, const QString& origem,
                        QVariantMap* linha, sqlite3_stmt** naLinha) const {
    const QSqlResult* r = q.result();
    const QVariant h = r ? r->handle() : QVariant();
    sqlite3_stmt* st = h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0
                           ? *static_cast<sqlite3_stmt* const*>(h.constData())
                           : nullptr;
    if (!st || (!linha && !naLinha && sqlite3_column_count(st) != 0) ||
        sqlite3_bind_parameter_count(st) != valores.size())
        return -1;

    // Every value bound as Qt's driver binds it (a text as UTF-8, which SQLite stores alike);
    // a kind the driver formats in its own way leaves the statement to it.
    // A text is bound from the caller's own value; any other kind from its converted copy, kept
    // in room made up front so that no pointer to it moves.
    QVarLengthArray<const QVariant*, 16> vinculados;
    QVarLengthArray<QVariant, 16> convertidos;
    convertidos.reserve(valores.size());
    QVarLengthArray<QByteArray, 16> textos;
    // Left on its row, the statement outlives the values here: they are copied then.
    const auto destino = naLinha ? SQLITE_TRANSIENT : SQLITE_STATIC;
    for (const QVariant& v : valores) {
        // A text, or a date as its stored text, as ValorParaBanco gives them, without its checks
        // for the other kinds (a null text is bound as Null below).
        const int tipo = v.typeId();
        if (tipo == QMetaType::QString) {
            vinculados.append(&v);
            continue;
        }
        convertidos.append(tipo == qMetaTypeId<VbDate>() ? QVariant(v.value<VbDate>().TextoDataHora())
                                                         : ValorParaBanco(v));
        vinculados.append(&convertidos.back());
        switch (convertidos.back().typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QUuid:
            return -1;
        default:
            break;
        }
    }
    sqlite3* db = sqlite3_db_handle(st);
    const auto erro = [&](const char* texto, QSqlError::ErrorType tipo, int codigo, const QString& mensagem) {
        return ErroDoBanco(QSqlError(QLatin1String(texto), mensagem, tipo, QString::number(codigo)), Tipo(),
                           origem);
    };
    sqlite3_reset(st);
    for (int i = 0; i < vinculados.size(); ++i) {
        const QVariant& v = *vinculados.at(i);
        int rc = SQLITE_OK;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::QByteArray: {
                const QByteArray* b = static_cast<const QByteArray*>(v.constData());
                rc = b->isNull() ? sqlite3_bind_null(st, i + 1)
                                 : sqlite3_bind_blob(st, i + 1, b->constData(), int(b->size()), destino);
                break;
            }
            case QMetaType::Int:
            case QMetaType::Bool:
                rc = sqlite3_bind_int(st, i + 1, v.toInt());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                rc = sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            default: {
                const QString* t =
                    v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
                if (t && t->isNull()) {
                    rc = sqlite3_bind_null(st, i + 1);
                    break;
                }
                textos.append(t ? t->toUtf8() : v.toString().toUtf8());
                rc = VinculaTexto(st, i + 1, textos.back(), destino);
                break;
            }
            }
        }
        if (rc != SQLITE_OK) {
            const GErro e = erro("Unable to bind parameters", QSqlError::StatementError, rc,
                                 QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_clear_bindings(st);
            throw e;
        }
    }
    int rc = sqlite3_step(st);
    if (naLinha && (rc == SQLITE_DONE || rc == SQLITE_ROW)) {
        if (rc == SQLITE_DONE) sqlite3_reset(st);
        *naLinha = st;
        return rc == SQLITE_ROW ? 1 : 0;
    }
    if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
        const bool leu = linha && rc == SQLITE_ROW;
        if (leu) LeLinha(st, q.numericalPrecisionPolicy(), *linha);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (afetados) *afetados = sqlite3_changes(db);
        return leu ? 1 : 0;
    }
    // The error as Qt's driver reports a failed step: a generic one is made specific by the reset.
    QString mensagem;
    if (rc == SQLITE_CONSTRAINT || rc == SQLITE_ERROR) {
        rc = sqlite3_reset(st);
        mensagem = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        mensagem = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_reset(st);
    }
    sqlite3_clear_bindings(st);
    throw erro("Unable to fetch row", QSqlError::ConnectionError, rc, mensagem);
}

QString MotorSQLite::LeituraDoInserido(QSqlDatabase& db, const QString& tabela) const {
    if (!LeInseridoDepois(db, tabela)) return {};
    return QStringLiteral("SELECT * FROM ") + Identificador(tabela) +
           QStringLiteral(" WHERE _rowid_ = last_insert_rowid()");
}

bool MotorSQLite::LeInseridoDepois(QSqlDatabase& db, const QString& tabela) const {
    sqlite3* h = Handle(db);
    if (!h) return false;
    // Only a table with a rowid of its own: not a view, not WITHOUT ROWID, and no declared
    // column other than its INTEGER PRIMARY KEY answering to the rowid's name.
    const char* tipo = nullptr;
    const char* ordem = nullptr;
    int naoNulo = 0, chave = 0, numerada = 0;
    return sqlite3_table_column_metadata(h, nullptr, tabela.toUtf8().constData(), "_rowid_", &tipo, &ordem,
                                         &naoNulo, &chave, &numerada) == SQLITE_OK &&
           chave && qstricmp(tipo, "INTEGER") == 0;
}

sqlite3* MotorSQLite::Handle(const QSqlDatabase& db) {
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.data());
}

QSqlDatabase MotorSQLite::AbreArquivo(const QString& caminho, const QString& nomeConexao, int esperaMs,
                                      bool chavesEstrangeiras) const {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    db.setDatabaseName(UriArquivo(caminho, "rw"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(esperaMs));
    const auto falha = [&](const GErro& e) -> GErro {
        Descarta(db, nomeConexao);
        return e;
    };
    if (!db.open()) {
        if (ArquivoAusente(caminho))
            throw falha(GErro(kErroArquivoAusente, kOrigemAbreMotorSQLite,
                              QStringLiteral("O arquivo do banco de dados não existe: ") + caminho));
        throw falha(Erro(db.lastError(), kOrigemAbreMotorSQLite));
    }
    sqlite3* h = Handle(db);
    if (!h)
        throw falha(GErro(kErroFalhaGenerica, kOrigemAbreMotorSQLite,
                          QStringLiteral("O driver SQLite não deu o acesso nativo.")));
    sqlite3_extended_result_codes(h, 1);
    const int rc = RegistraFuncoesSQLite(h);
    if (rc != SQLITE_OK)
        throw falha(GErro(kErroFalhaGenerica, kOrigemAbreMotorSQLite,
                          QStringLiteral("Não foi possível registrar as funções: ") +
                              QString::fromUtf8(sqlite3_errstr(rc))));
    try {
        Executa(db,
                chavesEstrangeiras ? QStringLiteral("PRAGMA foreign_keys=ON")
                                   : QStringLiteral("PRAGMA foreign_keys=OFF"),
                {}, nullptr, kOrigemAbreMotorSQLite);
        QSqlQuery modo =
            Executa(db, QStringLiteral("PRAGMA journal_mode=WAL"), {}, nullptr, kOrigemAbreMotorSQLite);
        if (!modo.next() || modo.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw GErro(kErroFalhaGenerica, kOrigemAbreMotorSQLite,
                        QStringLiteral("O banco de dados não aceitou o modo WAL: ") + caminho);
    } catch (const GErro& e) {
        throw falha(e);
    }
    return db;
}

std::optional<std::pair<quint32, qint64>> MotorSQLite::VersaoDados(QSqlDatabase& db) const {
    sqlite3* h = Handle(db);
    unsigned int versao = 0;
    if (!h || sqlite3_file_control(h, "main", SQLITE_FCNTL_DATA_VERSION, &versao) != SQLITE_OK)
        return std::nullopt;
    return std::pair<quint32, qint64>{versao, sqlite3_total_changes64(h)};
}

QSqlDatabase MotorSQLite::Abre(const GDataBase& banco, const QString& nomeConexao, const QList<ParteConexao>&,
                               bool) const {
    const QString caminho = banco.CaminhoArquivo();
    if (ArquivoAusente(caminho))
        throw GErro(kErroArquivoAusente, kOrigemAbreMotorSQLite,
                    QStringLiteral("O arquivo do banco de dados não existe: ") + caminho);
    return AbreArquivo(caminho, nomeConexao, banco.TempoEsperaBloqueio(), !banco.Adapting());
}

QString MotorSQLite::TipoDoMotor(const GColumn& c, int) const {
    switch (c.ColumnType()) {
    case TIPO_TEXTO:
        return QStringLiteral("VARCHAR(%1)").arg(c.Size() >= 1 ? int(c.Size()) : 255);
    case TIPO_MEMO:
        return QStringLiteral("TEXT");
    case TIPO_NUMERICO:
        // The mask's size and scale stay in the catalogue; the writes keep 4 places.
        return TipoNumerico(c);
    case TIPO_DATA:
        return QStringLiteral("TIMESTAMP");
    case TIPO_LOGICO:
        return QStringLiteral("SMALLINT");
    case TIPO_IMAGEM:
        return QStringLiteral("BLOB");
    default:
        return QString();
    }
}

QString MotorSQLite::ClausulasDaColuna(const GColumn& c, const TipoColuna& tipo) const {
    const QString colacao = QStringLiteral(" COLLATE ") + QLatin1String(kColacaoTexto);
    switch (c.ColumnType()) {
    case TIPO_TEXTO:
        // SQLite keeps any length: the check refuses a longer text under the column's name.
        return colacao + QStringLiteral(" DEFAULT '' CONSTRAINT %1 CHECK (length(%1) <= %2)")
                             .arg(Identificador(c.Name()))
                             .arg(tipo.Tamanho);
    case TIPO_MEMO:
        return colacao + QStringLiteral(" DEFAULT ''");
    case TIPO_NUMERICO:
    case TIPO_LOGICO:
        return QStringLiteral(" DEFAULT 0");
    default:
        return QString();
    }
}

long MotorSQLite::NumeroDoErro(const QString& codigoNativo) const {
    bool ok = false;
    const int codigo = codigoNativo.toInt(&ok);
    if (!ok) return kErroFalhaGenerica;
    switch (codigo & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return kErroBloqueio;
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return kErroDisco;
    default:
        break;
    }
    switch (codigo) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return kErroChaveDuplicada;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return kErroReferencia;
    case SQLITE_CONSTRAINT_NOTNULL:
        return kErroCampoObrigatorio;
    case SQLITE_CONSTRAINT_CHECK:
        // The only checks declared are the text lengths (ClausulasDaColuna).
        return kErroCampoPequeno;
    default:
        return kErroFalhaGenerica;
    }
}

std::optional<GErro> MotorSQLite::RecusaPropria(const QSqlError& erro, const QString& origem) const {
    const QString mensagem = erro.databaseText().trimmed();
    if (mensagem == QLatin1String(kRecusaEscapeLike))
        return GErro(kErroPadraoLike, origem, CarregaResString(kTextoEscapeLike));
    if (mensagem == QLatin1String(kRecusaPadraoLongo))
        return GErro(
            kErroPadraoLike, origem,
            CarregaResStringParam(kTextoPadraoLikeLongo, QStringList{QString::number(kLimitePadraoLike)}));
    // A function's own error, behind its mark as GErro::what wrote it: its source, number and
    // description.
    static const QRegularExpression doPrograma(QStringLiteral("^\\x1f(.+?) \\((-?\\d+)\\): (.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = doPrograma.match(mensagem);
    if (m.hasMatch() && erro.nativeErrorCode() == QString::number(SQLITE_ERROR))
        return GErro(m.captured(2).toLong(), origem, m.captured(1) + QStringLiteral(": ") + m.captured(3));
    return std::nullopt;
}

QString MotorSQLite::ColunaAutoNumerada(const GColumn&, bool chaveUnica) const {
    // Only a single-column INTEGER PRIMARY KEY numbers itself in SQLite.
    return chaveUnica ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
}

QString MotorSQLite::NumeroNoInsert(const QString& tabela, const QString& coluna) const {
    return QStringLiteral("(SELECT coalesce(max(") + Identificador(coluna) +
           QStringLiteral("), 0) + 1 FROM ") + Identificador(tabela) + QLatin1Char(')');
}

QStringList MotorSQLite::NumeracaoAutomatica(const QString& tabela, const QString& coluna) const {
    // What the program's own inserts number in the statement (NumeroNoInsert); this numbers the
    // rows other statements insert without a number.
    const QString t = Identificador(tabela);
    const QString c = Identificador(coluna);
    return {QStringLiteral("CREATE TRIGGER ") +
            Identificador(NomeFisicoIndice(tabela, coluna + QStringLiteral("~auto"))) +
            QStringLiteral(" AFTER INSERT ON ") + t + QStringLiteral(" FOR EACH ROW WHEN NEW.") + c +
            QStringLiteral(" IS NULL BEGIN UPDATE ") + t + QStringLiteral(" SET ") + c +
            QStringLiteral(" = ") + NumeroNoInsert(tabela, coluna) +
            QStringLiteral(" WHERE rowid = NEW.rowid; END")};
}

void MotorSQLite::CriaBanco(GDataBase& banco) const {
    const QString caminho = banco.CaminhoArquivo();
    if (!ArquivoAusente(caminho))
        throw GErro(kErroBancoExiste, kOrigemCriaMotorSQLite,
                    QStringLiteral("O banco de dados já existe: ") + caminho);
    const QString pasta = QFileInfo(caminho).absolutePath();
    if (!QFileInfo(pasta).isDir())
        throw GErro(kErroCaminhoInvalido, kOrigemCriaMotorSQLite,
                    QStringLiteral("Caminho inválido: ") + pasta);

    const ScriptEstrutura script = GeraScriptEstrutura(banco, *this);

    // The database is built under a private name in the same folder and takes its own name
    // only when complete, so a failure leaves nothing behind and nothing is ever replaced.
    QTemporaryFile reserva(pasta + QLatin1Char('/') + QFileInfo(caminho).fileName() +
                           QStringLiteral(".novo-XXXXXX"));
    reserva.setAutoRemove(false);
    if (!reserva.open())
        throw GErro(kErroCaminhoInvalido, kOrigemCriaMotorSQLite,
                    QStringLiteral("Não foi possível criar um arquivo em ") + pasta + QStringLiteral(": ") +
                        reserva.errorString());
    const QString temporario = reserva.fileName();
    reserva.close();

    QStringList naoCriadas;
    try {
        {
            ConexaoTemporaria conexao("zorv-sqlite-criacao");
            QSqlDatabase db = AbreArquivo(temporario, conexao.Nome(), banco.TempoEsperaBloqueio());
            Executa(db, QStringLiteral("BEGIN IMMEDIATE"), {}, nullptr, kOrigemCriaMotorSQLite);
            ExecutaListas(
                db,
                {&script.Preparacao, &script.Tabelas, &script.Indices, &script.Numeracao, &script.Relacoes},
                kOrigemCriaMotorSQLite);
            if (!banco.Adapting()) naoCriadas = CriaConsultas(db, script, kOrigemCriaMotorSQLite);
            Executa(db, QStringLiteral("COMMIT"), {}, nullptr, kOrigemCriaMotorSQLite);
        }
        SincronizaArquivo(temporario);
        PublicaArquivo(temporario, caminho);
    } catch (...) {
        RemoveArquivoBanco(temporario);
        throw;
    }
    banco.consultasNaoCriadas_ = naoCriadas;
}

void MotorSQLite::Compacta(GDataBase& banco) const {
    CompactaSQLite(banco.CaminhoArquivo(), banco.TempoEsperaBloqueio());
}

} // namespace zorv

namespace zorv {

namespace {

// What a statement on the query tools' connection may do while SQLite prepares it: select,
// read the tables the rule allows and call functions other than those that load code or
// hand out pointers. While the check notes the tables a statement reads (`lidas`), every
// table is let through, so that the check names the one it refuses.
struct RegraLeitura {
    MotorBanco::LeituraPermitida permitida;
    QStringList* lidas = nullptr;
    QString negado;

    // The time a statement keeps the program from its events (a stretch: from the first step
    // after the program last ran its events, or after a statement began, to the next time it
    // runs them), its limit and the wait shown meanwhile.
    qint64 limiteMs = qint64(MotorBanco::kTempoLeituraSeg) * 1000;
    std::shared_ptr<EsperaLeitura> espera;
    QElapsedTimer trecho;
    bool emTrecho = false;
    qint64 proximoAviso = 0;
    bool aguardou = false;   // the wait was shown in this stretch
    bool aguardando = false; // the wait is letting the events run: nothing runs on the connection
    long interrompida = 0;   // why the last statement was stopped (kErroTempoEsgotado, kErroCancelado)
    // The receiver of the event that ends a stretch; it goes with the rule.
    std::unique_ptr<QObject> relogio = std::make_unique<QObject>();
};

// How often the wait is asked again while it shows, in milliseconds; and how many of SQLite's
// steps pass between two looks at the clock.
constexpr qint64 kIntervaloEsperaMs = 100;
constexpr int kPassosEntreOlhadas = 1000;

void TerminaTrecho(RegraLeitura* v) {
    v->emTrecho = false;
    if (!v->aguardou) return;
    v->aguardou = false;
    if (v->espera) v->espera->Termina();
}

// Posted when a stretch begins: delivered when the program runs its events again. The wait's own
// running of the events does not end it.
void MarcaFimDoTrecho(RegraLeitura* v) {
    QMetaObject::invokeMethod(
        v->relogio.get(),
        [v] {
            if (v->aguardando)
                MarcaFimDoTrecho(v);
            else
                TerminaTrecho(v);
        },
        Qt::QueuedConnection);
}

int ProgressoLeitura(void* dados) {
    auto* v = static_cast<RegraLeitura*>(dados);
    // Another statement stepped while the wait lets the events run: stopped at once.
    if (v->aguardando) return 1;
    if (!v->emTrecho) {
        v->emTrecho = true;
        v->trecho.start();
        v->proximoAviso = v->espera ? v->espera->AvisoMs() : 0;
        MarcaFimDoTrecho(v);
    }
    const qint64 decorrido = v->trecho.elapsed();
    if (decorrido >= v->limiteMs) {
        v->interrompida = kErroTempoEsgotado;
        return 1;
    }
    if (!v->espera || decorrido < v->proximoAviso) return 0;
    v->aguardando = true;
    v->aguardou = true;
    bool parar = true;
    try {
        parar = v->espera->Aguarda(decorrido, v->limiteMs);
    } catch (...) {
    }
    v->aguardando = false;
    v->proximoAviso = v->trecho.elapsed() + kIntervaloEsperaMs;
    if (!parar) return 0;
    v->interrompida = kErroCancelado;
    return 1;
}

// The rule of each open connection, by its handle: the rule lives as long as the connection
// (it goes with a collation whose end SQLite reports when the connection closes).
QHash<sqlite3*, RegraLeitura*>& RegrasLeitura() {
    static QHash<sqlite3*, RegraLeitura*> regras;
    return regras;
}

struct DonoRegra {
    sqlite3* handle;
    RegraLeitura* regra;
};

void SoltaRegra(void* dado) {
    auto* dono = static_cast<DonoRegra*>(dado);
    if (RegrasLeitura().value(dono->handle) == dono->regra) RegrasLeitura().remove(dono->handle);
    delete dono->regra;
    delete dono;
}

int ComparaNada(void*, int, const void*, int, const void*) {
    return 0;
}

int AutorizaLeitura(void* dados, int acao, const char* a, const char* b, const char*, const char*) {
    auto* v = static_cast<RegraLeitura*>(dados);
    switch (acao) {
    case SQLITE_SELECT:
        return SQLITE_OK;
    case SQLITE_READ: {
        const QString tabela = QString::fromUtf8(a ? a : "");
        if (v->lidas) {
            if (!tabela.isEmpty() && !v->lidas->contains(tabela, Qt::CaseInsensitive)) *v->lidas << tabela;
            return SQLITE_OK;
        }
        if (!v->permitida || v->permitida(tabela)) return SQLITE_OK;
        v->negado = QStringLiteral("a tabela ") + tabela;
        return SQLITE_DENY;
    }
    case SQLITE_FUNCTION:
        if (b && qstricmp(b, "load_extension") != 0 && qstricmp(b, "fts3_tokenizer") != 0) return SQLITE_OK;
        v->negado = QStringLiteral("a função ") + QString::fromUtf8(b ? b : "");
        return SQLITE_DENY;
    default:
        if (v->negado.isEmpty()) v->negado = QStringLiteral("a operação %1").arg(acao);
        return SQLITE_DENY;
    }
}

} // namespace

QSqlDatabase MotorSQLite::AbreLeitura(const GDataBase& banco, const QString& nomeConexao,
                                      LeituraPermitida permitida) const {
    const QString caminho = banco.CaminhoArquivo();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeConexao);
    db.setDatabaseName(UriArquivo(caminho, "ro"));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1")
                             .arg(banco.TempoEsperaBloqueio()));
    if (!db.open()) {
        const GErro e = Erro(db.lastError(), kOrigemAbreMotorSQLite);
        Descarta(db, nomeConexao);
        throw e;
    }
    sqlite3* h = Handle(db);
    DonoRegra* dono = nullptr;
    if (h) {
        dono = new DonoRegra{h, new RegraLeitura};
        dono->regra->permitida = std::move(permitida);
    }
    if (!h || !DefineParadaSQLite(h, kPassosEntreOlhadas, ProgressoLeitura, dono->regra) ||
        sqlite3_create_collation_v2(h, "zorv_regra_leitura", SQLITE_UTF8, dono, ComparaNada, SoltaRegra) !=
            SQLITE_OK) {
        if (dono) SoltaRegra(dono);
        Descarta(db, nomeConexao);
        throw GErro(kErroFalhaGenerica, kOrigemAbreMotorSQLite,
                    QStringLiteral("Não foi possível preparar a conexão de leitura."));
    }
    RegrasLeitura().insert(h, dono->regra);
    sqlite3_set_authorizer(h, AutorizaLeitura, dono->regra);
    sqlite3_extended_result_codes(h, 1);
    return db;
}

namespace {

// The rule of the query tools' connection, which takes no new statement while the wait of a
// running one lets the events run.
RegraLeitura* RegraLivre(const QSqlDatabase& db, const QString& origem) {
    sqlite3* h = MotorSQLite::Handle(db);
    RegraLeitura* v = h ? RegrasLeitura().value(h) : nullptr;
    if (!v) throw GErro(kErroObjetoFechado, origem, QStringLiteral("A conexão de leitura não está aberta."));
    if (v->aguardando)
        throw GErro(kErroFalhaGenerica, origem,
                    QStringLiteral("A conexão das consultas espera a consulta em andamento terminar."));
    return v;
}

} // namespace

void MotorSQLite::DefineEsperaLeitura(QSqlDatabase& db, qint64 limiteMs,
                                      std::shared_ptr<EsperaLeitura> espera) const {
    RegraLeitura* v = RegraLivre(db, QStringLiteral("DefineEsperaLeitura"));
    v->limiteMs = limiteMs;
    v->espera = std::move(espera);
}

QSqlQuery MotorSQLite::ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                      const QString&) const {
    static const QString origem = QStringLiteral("ExecutaLeitura");
    RegraLeitura* v = RegraLivre(db, origem);
    v->negado.clear();
    v->interrompida = 0;
    // A statement's time counts from its start.
    TerminaTrecho(v);
    try {
        return Executa(db, sql, valores, nullptr, origem);
    } catch (const GErro& e) {
        if (v->interrompida) throw GErroDoMotor(v->interrompida, origem, e.Descricao());
        if (v->negado.isEmpty()) throw GErroDoMotor(e);
        throw GErro(e.Numero(), origem,
                    QStringLiteral("A consulta usa ") + v->negado +
                        QStringLiteral(", que não pode ser consultada."));
    }
}

QStringList MotorSQLite::VerificaLeitura(QSqlDatabase& db, const QString& sql, const QString&) const {
    static const QString origem = QStringLiteral("VerificaLeitura");
    sqlite3* h = Handle(db);
    RegraLeitura* v = RegraLivre(db, origem);
    QStringList lidas;
    v->lidas = &lidas;
    v->negado.clear();
    const QByteArray texto = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* resto = nullptr;
    const int rc = sqlite3_prepare_v2(h, texto.constData(), int(texto.size()), &stmt, &resto);
    v->lidas = nullptr;
    const QString negado = v->negado;
    v->negado.clear();
    const bool somenteLeitura = stmt && sqlite3_stmt_readonly(stmt);
    const QString mensagem = QString::fromUtf8(sqlite3_errmsg(h));
    const QString codigo = QString::number(sqlite3_extended_errcode(h));
    sqlite3_finalize(stmt);
    if (!negado.isEmpty())
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta usa ") + negado + u'.');
    if (rc != SQLITE_OK) throw GErroDoMotor(NumeroDoErro(codigo), origem, mensagem);
    if (!stmt) throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta está vazia."));
    if (!somenteLeitura)
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta altera o banco de dados."));
    if (resto && !QString::fromUtf8(resto).trimmed().isEmpty())
        throw GErro(kErroFalhaGenerica, origem, QStringLiteral("A consulta tem mais de uma instrução."));
    return lidas;
}

} // namespace zorv
