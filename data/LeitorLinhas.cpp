#include "LeitorLinhas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <charconv>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>

#include "GColumn.h"
#include "MotorBanco.h"
#include "VbDate.h"

namespace zorv {

namespace {

// "yyyy-mm-dd hh:mm:ss" (or the date alone) as stored, as a date's days; nothing for any
// other text, which then takes the general conversion.
std::optional<double> DataArmazenada(const char* c, qsizetype n) {
    if (n != 19 && n != 10) return std::nullopt;
    bool ok = true;
    const auto par = [c, &ok](int i) {
        const unsigned a = unsigned(c[i] - '0'), b = unsigned(c[i + 1] - '0');
        ok &= a <= 9 && b <= 9;
        return int((a * 10 + b) & 0xFF);
    };
    if (c[4] != '-' || c[7] != '-') return std::nullopt;
    const int ano = par(0) * 100 + par(2), mes = par(5), dia = par(8);
    int hora = 0, minuto = 0, segundo = 0;
    if (n == 19) {
        if (c[10] != ' ' || c[13] != ':' || c[16] != ':') return std::nullopt;
        hora = par(11);
        minuto = par(14);
        segundo = par(17);
    }
    if (!ok) return std::nullopt;
    // The day's number worked out here (proleptic Gregorian, as QDate counts): a QDate
    // and a QTime per cell cost more than the rest of the row.
    static constexpr int kDiasNoMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
    if (ano == 0 || mes < 1 || mes > 12 || dia < 1 ||
        dia > kDiasNoMes[mes - 1] + (mes == 2 && bissexto ? 1 : 0) || hora > 23 || minuto > 59 || segundo > 59)
        return std::nullopt;
    const int a = ano - (mes <= 2 ? 1 : 0);
    const int era = a / 400;
    const int anoDaEra = a - era * 400;
    const int diaDoAno = (153 * (mes + (mes > 2 ? -3 : 9)) + 2) / 5 + dia - 1;
    const int diaDaEra = anoDaEra * 365 + anoDaEra / 4 - anoDaEra / 100 + diaDoAno;
    // Days since 1970-01-01, then since VbDate's day 0, 30/12/1899 (25569 days before).
    const qint64 dias = qint64(era) * 146097 + diaDaEra - 719468 + 25569;
    const double fracao = ((hora * 60 + minuto) * 60 + segundo) * 1000 / 86400000.0;
    return dias >= 0 ? double(dias) + fracao : double(dias) - fracao;
}

template <class T> bool LeNumero(const char* c, int n, T& v) {
    const auto r = std::from_chars(c, c + n, v);
    return r.ec == std::errc() && r.ptr == c + n;
}

// A decimal as the server writes NUMERIC ("-123.4500"): with at most 15 digits it is the whole
// of its digits over a power of ten, both exact as doubles, so the one division rounds it exactly
// as from_chars does, at a fraction of the cost; anything else goes to from_chars.
bool LeNumero(const char* c, int n, double& v) {
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negativo = n > 0 && c[0] == '-';
    qint64 digitos = 0;
    int quantos = 0, casas = -1;
    for (int i = negativo ? 1 : 0; i < n; ++i) {
        if (c[i] == '.' && casas < 0) {
            casas = 0;
            continue;
        }
        if (c[i] < '0' || c[i] > '9' || ++quantos > 15) return LeNumero<double>(c, n, v);
        digitos = digitos * 10 + (c[i] - '0');
        if (casas >= 0) ++casas;
    }
    if (quantos == 0) return LeNumero<double>(c, n, v);
    const double r = double(digitos) / kPotencias[casas < 0 ? 0 : casas];
    v = negativo ? -r : r;
    return true;
}

} // namespace

class LeitorLinhas::Fonte {
public:
    explicit Fonte(const MotorBanco& motor, QVector<qint32> tipos)
        : motor_(motor), tipos_(std::move(tipos)) {}
    virtual ~Fonte() = default;
    virtual bool Proxima(CelulasLinha::Montagem& m, QSqlError& erro) = 0;
    virtual int Colunas() const = 0;

protected:
    // A value in the shape Qt's driver gives it, converted as every value read is.
    void Geral(CelulasLinha::Montagem& m, const QVariant& bruto, qint32 tipo) const {
        m.Valor(motor_.ValorDoBanco(bruto, tipo));
    }
    const MotorBanco& motor_;
    const QVector<qint32> tipos_;
};

class LeitorLinhas::FonteSQLite : public LeitorLinhas::Fonte {
public:
    FonteSQLite(sqlite3_stmt* st, const MotorBanco& motor, QVector<qint32> tipos)
        : Fonte(motor, std::move(tipos)), st_(st), naLinha_(sqlite3_stmt_busy(st) != 0), fim_(!naLinha_) {}

    bool Proxima(CelulasLinha::Montagem& m, QSqlError& erro) override {
        // Qt's exec already stepped to the first row, which the statement still holds; a
        // statement that gave no row was reset by it and must not run again.
        if (fim_) return false;
        if (!naLinha_) {
            const int rc = sqlite3_step(st_);
            if (rc != SQLITE_ROW) {
                if (rc != SQLITE_DONE) {
                    sqlite3* db = sqlite3_db_handle(st_);
                    erro = QSqlError(QStringLiteral("Unable to fetch row"),
                                     QString::fromUtf8(sqlite3_errmsg(db)), QSqlError::StatementError,
                                     QString::number(sqlite3_extended_errcode(db)));
                }
                fim_ = true;
                return false;
            }
        }
        naLinha_ = false;
        const int n = int(tipos_.size());
        m.Inicia(n);
        for (int i = 0; i < n; ++i)
            Celula(m, i);
        return true;
    }

    int Colunas() const override { return sqlite3_column_count(st_); }

private:
    void Celula(CelulasLinha::Montagem& m, int i) const {
        // One call on the statement per cell, then the value's own accessors: each call on
        // the statement takes the connection's lock. The value is read at once, on the
        // connection's own thread, before the next step.
        sqlite3_value* v = sqlite3_column_value(st_, i);
        const int t = sqlite3_value_type(v);
        if (t == SQLITE_NULL) return m.Nulo();
        const qint32 tipo = tipos_.at(i);
        switch (tipo) {
        case TIPO_TEXTO:
        case TIPO_MEMO:
            if (t == SQLITE_TEXT)
                return m.Texto(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
            break;
        case TIPO_NUMERICO:
            if (t == SQLITE_INTEGER) return m.Numero(double(sqlite3_value_int64(v)));
            if (t == SQLITE_FLOAT) return m.Numero(sqlite3_value_double(v));
            break;
        case TIPO_DATA:
            if (t == SQLITE_TEXT) {
                const auto d =
                    DataArmazenada(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
                if (d) return m.Data(*d);
            }
            break;
        case TIPO_LOGICO:
            if (t == SQLITE_INTEGER) return m.Inteiro(sqlite3_value_int64(v) != 0 ? -1 : 0);
            break;
        case TIPO_IMAGEM:
            if (t == SQLITE_BLOB)
                return m.Bytes(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
            break;
        default:
            break;
        }
        Geral(m, Bruto(i, t), tipo);
    }

    // The cell as Qt's SQLite driver would give it.
    QVariant Bruto(int i, int t) const {
        switch (t) {
        case SQLITE_INTEGER:
            return qint64(sqlite3_column_int64(st_, i));
        case SQLITE_FLOAT:
            return sqlite3_column_double(st_, i);
        case SQLITE_BLOB:
            return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)),
                              sqlite3_column_bytes(st_, i));
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                     sqlite3_column_bytes(st_, i));
        }
    }

    sqlite3_stmt* st_;
    bool naLinha_;
    bool fim_;
};

class LeitorLinhas::FontePostgreSQL : public LeitorLinhas::Fonte {
public:
    FontePostgreSQL(const PGresult* res, QSqlQuery& q, const MotorBanco& motor, QVector<qint32> tipos)
        : Fonte(motor, std::move(tipos)), res_(res), q_(q), linhas_(PQntuples(res)) {
        for (int i = 0; i < tipos_.size(); ++i)
            oids_.append(PQftype(res, i));
    }

    bool Proxima(CelulasLinha::Montagem& m, QSqlError&) override {
        if (linha_ >= linhas_) return false;
        const int n = int(tipos_.size());
        m.Inicia(n);
        for (int i = 0; i < n; ++i)
            Celula(m, i);
        ++linha_;
        return true;
    }

    int Colunas() const override { return PQnfields(res_); }

private:
    // Type oids of the catalogue that Qt's driver turns into something other than text.
    enum : Oid {
        kBool = 16,
        kBytea = 17,
        kInt8 = 20,
        kInt2 = 21,
        kInt4 = 23,
        kRegproc = 24,
        kOid = 26,
        kXid = 28,
        kCid = 29,
        kFloat4 = 700,
        kFloat8 = 701,
        kDate = 1082,
        kTime = 1083,
        kTimestamp = 1114,
        kTimestamptz = 1184,
        kTimetz = 1266,
        kNumeric = 1700,
    };
    static bool Texto(Oid o) {
        switch (o) {
        case kBool:
        case kBytea:
        case kInt8:
        case kInt2:
        case kInt4:
        case kRegproc:
        case kOid:
        case kXid:
        case kCid:
        case kFloat4:
        case kFloat8:
        case kDate:
        case kTime:
        case kTimestamp:
        case kTimestamptz:
        case kTimetz:
        case kNumeric:
            return false;
        default:
            return true;
        }
    }
    static bool Inteiro(Oid o) { return o == kInt2 || o == kInt4 || o == kInt8; }

    void Celula(CelulasLinha::Montagem& m, int i) const {
        if (PQgetisnull(res_, linha_, i)) return m.Nulo();
        const char* v = PQgetvalue(res_, linha_, i);
        const int n = PQgetlength(res_, linha_, i);
        const Oid o = oids_.at(i);
        const qint32 tipo = tipos_.at(i);
        switch (tipo) {
        case TIPO_TEXTO:
        case TIPO_MEMO:
            if (Texto(o)) return m.Texto(v, n);
            break;
        case TIPO_NUMERICO:
            if (Inteiro(o) || o == kNumeric || o == kFloat8 || o == kFloat4) {
                double d;
                if (LeNumero(v, n, d)) return m.Numero(d);
            }
            break;
        case TIPO_DATA:
            if (o == kTimestamp || o == kDate) {
                if (const auto d = DataArmazenada(v, n)) return m.Data(*d);
            }
            break;
        case TIPO_LOGICO:
            if (Inteiro(o)) {
                qint64 k;
                if (LeNumero(v, n, k)) return m.Inteiro(k != 0 ? -1 : 0);
            } else if (o == kBool) {
                return m.Inteiro(v[0] == 't' ? -1 : 0);
            }
            break;
        case TIPO_IMAGEM:
            if (o == kBytea) {
                size_t tamanho = 0;
                unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &tamanho);
                if (b) {
                    m.Bytes(reinterpret_cast<const char*>(b), qsizetype(tamanho));
                    PQfreemem(b);
                    return;
                }
            }
            break;
        default:
            break;
        }
        // Anything else exactly as Qt's driver converts it.
        q_.seek(linha_);
        Geral(m, q_.value(i), tipo);
    }

    const PGresult* res_;
    QSqlQuery& q_;
    const int linhas_;
    int linha_ = 0;
    QVector<Oid> oids_;
};

class LeitorLinhas::FonteQt : public LeitorLinhas::Fonte {
public:
    FonteQt(QSqlQuery& q, const MotorBanco& motor, QVector<qint32> tipos)
        : Fonte(motor, std::move(tipos)), q_(q) {}

    bool Proxima(CelulasLinha::Montagem& m, QSqlError& erro) override {
        if (!q_.next()) {
            erro = q_.lastError();
            return false;
        }
        const int n = int(tipos_.size());
        m.Inicia(n);
        for (int i = 0; i < n; ++i)
            Geral(m, q_.value(i), tipos_.at(i));
        return true;
    }

    int Colunas() const override { return q_.record().count(); }

private:
    QSqlQuery& q_;
};

LeitorLinhas::LeitorLinhas(sqlite3_stmt* st, const MotorBanco& motor, QVector<qint32> tipos)
    : fonte_(std::make_unique<FonteSQLite>(st, motor, std::move(tipos))) {}

int LeitorLinhas::Colunas() const {
    return fonte_->Colunas();
}

LeitorLinhas::LeitorLinhas(QSqlQuery& consulta, const MotorBanco& motor, QVector<qint32> tipos) {
    const QSqlResult* resultado = consulta.result();
    const QVariant h = resultado && consulta.isSelect() ? resultado->handle() : QVariant();
    if (h.isValid() && h.data()) {
        if (qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
            if (sqlite3_stmt* st = *static_cast<sqlite3_stmt* const*>(h.constData()))
                fonte_ = std::make_unique<FonteSQLite>(st, motor, std::move(tipos));
        } else if ((qstrcmp(h.typeName(), "PGresult*") == 0 || qstrcmp(h.typeName(), "pg_result*") == 0) &&
                   !consulta.isForwardOnly()) {
            if (const PGresult* res = *static_cast<PGresult* const*>(h.constData()))
                fonte_ = std::make_unique<FontePostgreSQL>(res, consulta, motor, std::move(tipos));
        }
    }
    if (!fonte_) fonte_ = std::make_unique<FonteQt>(consulta, motor, std::move(tipos));
}

LeitorLinhas::~LeitorLinhas() = default;

std::optional<CelulasLinha> LeitorLinhas::Proxima() {
    if (!fonte_->Proxima(montagem_, erro_)) return std::nullopt;
    return montagem_.Conclui();
}

} // namespace zorv
