#include "LeitorLinhas.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QtEndian>
#include <charconv>
#include <cstring>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

#include "GColumn.h"
#include "MotorBanco.h"
#include "VbDate.h"

namespace zorv {

namespace {

// Eight characters as one number, the first in the lowest byte, each less '0': a digit
// becomes its value.
Q_ALWAYS_INLINE quint64 Digitos(const char* c) {
    return qFromLittleEndian<quint64>(c) ^ 0x3030303030303030;
}

// True when each byte of `v` the mask keeps is 0-9 (a byte over 9 carries into its top bit).
Q_ALWAYS_INLINE bool SoDigitos(quint64 v, quint64 mascara) {
    v &= mascara;
    return (((v + 0x7676767676767676) | v) & 0x8080808080808080) == 0;
}

Q_ALWAYS_INLINE unsigned Byte(quint64 v, int i) {
    return unsigned(v >> (8 * i)) & 0xFF;
}

// "yyyy-mm-dd hh:mm:ss" (or the date alone) as stored, as a date's days; nothing for any
// other text, which then takes the general conversion. The digits are checked eight at a
// time.
std::optional<double> DataArmazenada(const char* c, qsizetype n) {
    if ((n != 19 && n != 10) || c[4] != '-' || c[7] != '-') return std::nullopt;
    const quint64 data = Digitos(c) & 0x00FFFF00FFFFFFFF; // "yyyy-mm-", the dashes dropped
    const quint64 dd = qFromLittleEndian<quint16>(c + 8) ^ 0x3030;
    if (!SoDigitos(data, 0x00FFFF00FFFFFFFF) || !SoDigitos(dd, 0xFFFF)) return std::nullopt;
    // Each byte times ten plus the next: every pair of digits read at once in its first byte
    // (no byte passes 99, so none carries into the next).
    const quint64 pares = data * 10 + (data >> 8);
    unsigned hora = 0, minuto = 0, segundo = 0;
    if (n == 19) {
        if (c[10] != ' ' || c[13] != ':' || c[16] != ':') return std::nullopt;
        const quint64 h = Digitos(c + 11) & 0xFFFF00FFFF00FFFF; // "hh:mm:ss", the colons dropped
        if (!SoDigitos(h, 0xFFFF00FFFF00FFFF)) return std::nullopt;
        const quint64 hp = h * 10 + (h >> 8);
        hora = Byte(hp, 0);
        minuto = Byte(hp, 3);
        segundo = Byte(hp, 6);
    }
    const unsigned ano = Byte(pares, 0) * 100 + Byte(pares, 2);
    const unsigned mes = Byte(pares, 5);
    const unsigned dia = Byte(dd, 0) * 10 + Byte(dd, 1);
    // The day's number worked out here (proleptic Gregorian, as QDate counts): a QDate
    // and a QTime per cell cost more than the rest of the row.
    static constexpr unsigned short kDiasNoMes[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    static constexpr unsigned short kDiasAntes[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (ano == 0 || mes - 1 > 11 || hora > 23 || minuto > 59 || segundo > 59) return std::nullopt;
    const bool bissexto = ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0);
    if (dia - 1 >= kDiasNoMes[mes - 1] + unsigned(mes == 2 && bissexto)) return std::nullopt;
    // Days since 01/01/0001, then since VbDate's day 0, 30/12/1899 (693593 days later).
    const unsigned a = ano - 1;
    const qint64 dias = qint64(a) * 365 + a / 4 - a / 100 + a / 400 + kDiasAntes[mes - 1] +
                        (mes > 2 && bissexto ? 1 : 0) + dia - 1 - 693593;
    const double fracao = int(((hora * 60 + minuto) * 60 + segundo) * 1000) / 86400000.0;
    return dias >= 0 ? double(dias) + fracao : double(dias) - fracao;
}

// A column type and an engine's storage class as one number, for one switch per cell.
constexpr int Caso(qint32 tipo, int classe) {
    return tipo * 8 + classe;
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
    int i = negativo ? 1 : 0;
    // The digits before the point, then those after it; a count past 15 is refused below, so
    // the sum may wrap meanwhile.
    quint64 digitos = 0;
    const auto LeDigitos = [&] {
        for (; i < n; ++i) {
            const unsigned d = unsigned(uchar(c[i])) - '0';
            if (d > 9) break;
            digitos = digitos * 10 + d;
        }
    };
    const int inicio = i;
    LeDigitos();
    int casas = 0, quantos = i - inicio;
    if (i < n && c[i] == '.') {
        const int fracao = ++i;
        LeDigitos();
        casas = i - fracao;
        quantos += casas;
    }
    if (i != n || quantos == 0 || quantos > 15) return LeNumero<double>(c, n, v);
    const double r = double(digitos) / kPotencias[casas];
    v = negativo ? -r : r;
    return true;
}

} // namespace

// The last date text a field gave and its day. Rows of a day, or in date order, repeat the
// same text (a day with no time, above all): compared as three overlapping runs of eight
// bytes, it costs far less than reading the digits again.
class LeitorLinhas::UltimaData {
public:
    // One per field where a field holds dates, none otherwise: a kept statement makes a reader
    // for each run.
    static std::vector<UltimaData> DosCampos(const QVector<qint32>& tipos) {
        return std::vector<UltimaData>(tipos.contains(TIPO_DATA) ? size_t(tipos.size()) : 0);
    }

    Q_ALWAYS_INLINE std::optional<double> Le(const char* c, qsizetype n) {
        if (n != 19 && n != 10) return std::nullopt; // never a stored date
        const quint64 a = qFromUnaligned<quint64>(c);
        const quint64 b = qFromUnaligned<quint64>(c + (n - 8) / 2);
        const quint64 z = qFromUnaligned<quint64>(c + n - 8);
        if (n == n_ && a == a_ && b == b_ && z == z_) return dias_;
        const auto dias = DataArmazenada(c, n);
        if (dias) {
            n_ = n;
            a_ = a;
            b_ = b;
            z_ = z;
            dias_ = *dias;
        }
        return dias;
    }

private:
    qsizetype n_ = 0;
    quint64 a_ = 0, b_ = 0, z_ = 0;
    double dias_ = 0;
};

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
        // The row is written in place as its cells are read. A cell that needs converting
        // sends the whole row the general way, which reads its cells again.
        const int n = int(tipos_.size());
        const qint32* const tipos = tipos_.data();
        CelulasLinha::Montagem::Escrita e(m, n);
        for (int i = 0; i < n; ++i)
            if (!Direta(sqlite3_column_value(st_, i), tipos[i], datas_.data(), i, e))
                return CelulaACelula(m);
        e.Fecha();
        return true;
    }

    int Colunas() const override { return sqlite3_column_count(st_); }

private:
    // A cell that needs no conversion, read from its value into the row; false for any
    // other. One call on the statement per cell (sqlite3_column_value), then the value's own
    // accessors: each call on the statement takes the connection's lock. The value is read
    // at once, on the connection's own thread, before the next step.
    template <class Destino>
    Q_ALWAYS_INLINE static bool Direta(sqlite3_value* v, qint32 tipo, UltimaData* datas, int i, Destino& d) {
        const char* texto;
        switch (Caso(tipo, sqlite3_value_type(v))) {
        case Caso(TIPO_TEXTO, SQLITE_NULL):
        case Caso(TIPO_MEMO, SQLITE_NULL):
        case Caso(TIPO_NUMERICO, SQLITE_NULL):
        case Caso(TIPO_DATA, SQLITE_NULL):
        case Caso(TIPO_LOGICO, SQLITE_NULL):
        case Caso(TIPO_IMAGEM, SQLITE_NULL):
            d.Nulo();
            return true;
        case Caso(TIPO_TEXTO, SQLITE_TEXT):
        case Caso(TIPO_MEMO, SQLITE_TEXT):
            // The text first, then its size, as the engine asks.
            texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
            d.Texto(texto, sqlite3_value_bytes(v));
            return true;
        case Caso(TIPO_NUMERICO, SQLITE_INTEGER):
            d.Numero(double(sqlite3_value_int64(v)));
            return true;
        case Caso(TIPO_NUMERICO, SQLITE_FLOAT):
            d.Numero(sqlite3_value_double(v));
            return true;
        case Caso(TIPO_DATA, SQLITE_TEXT): {
            texto = reinterpret_cast<const char*>(sqlite3_value_text(v));
            const auto dias = datas[i].Le(texto, sqlite3_value_bytes(v));
            if (!dias) return false;
            d.Data(*dias);
            return true;
        }
        case Caso(TIPO_LOGICO, SQLITE_INTEGER):
            d.Inteiro(sqlite3_value_int64(v) != 0 ? -1 : 0);
            return true;
        case Caso(TIPO_IMAGEM, SQLITE_BLOB):
            texto = static_cast<const char*>(sqlite3_value_blob(v));
            d.Bytes(texto, sqlite3_value_bytes(v));
            return true;
        default:
            return false;
        }
    }

    // The row cell by cell: each as read directly, or else by the general conversion.
    Q_NEVER_INLINE bool CelulaACelula(CelulasLinha::Montagem& m) const {
        const int n = int(tipos_.size());
        m.Inicia(n);
        for (int i = 0; i < n; ++i)
            if (!Direta(sqlite3_column_value(st_, i), tipos_.at(i), datas_.data(), i, m)) Celula(m, i);
        return true;
    }

    // Any cell the loop above does not take: Null, or the value as Qt's driver gives it,
    // converted as every value read is.
    Q_NEVER_INLINE void Celula(CelulasLinha::Montagem& m, int i) const {
        const int t = sqlite3_column_type(st_, i);
        if (t == SQLITE_NULL) return m.Nulo();
        Geral(m, Bruto(i, t), tipos_.at(i));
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
    // Per field, the date read last (kept by the reading of a row, as a cache).
    mutable std::vector<UltimaData> datas_ = UltimaData::DosCampos(tipos_);
    bool naLinha_;
    bool fim_;
};

namespace {

// A number as the server writes INTEGER, BIGINT and NUMERIC ("-123.4500"), read up to its
// ending NUL: with at most 15 digits it is the whole of its digits over a power of ten, both
// exact as doubles, so the one division rounds it exactly as from_chars does. Anything else
// (more digits, an exponent, NaN) goes to the general reading.
bool DecimalDoServidor(const char* c, double& v) {
    static constexpr double kPotencias[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const auto* p = reinterpret_cast<const uchar*>(c);
    const bool negativo = *p == '-';
    p += negativo;
    const uchar* const inicio = p;
    // The sum may wrap on a long run of digits; such a number is refused below.
    quint64 digitos = 0;
    unsigned d;
    while ((d = unsigned(*p) - '0') <= 9) {
        digitos = digitos * 10 + d;
        ++p;
    }
    int quantos = int(p - inicio), casas = 0;
    if (*p == '.') {
        const uchar* const fracao = ++p;
        while ((d = unsigned(*p) - '0') <= 9) {
            digitos = digitos * 10 + d;
            ++p;
        }
        casas = int(p - fracao);
        quantos += casas;
    }
    if (*p != '\0' || quantos == 0 || quantos > 15) return LeNumero(c, int(std::strlen(c)), v);
    const double r = double(digitos) / kPotencias[casas];
    v = negativo ? -r : r;
    return true;
}

} // namespace

class LeitorLinhas::FontePostgreSQL : public LeitorLinhas::Fonte {
public:
    FontePostgreSQL(const PGresult* res, QSqlQuery& q, const MotorBanco& motor, QVector<qint32> tipos)
        : Fonte(motor, std::move(tipos)), res_(res), q_(q), linhas_(PQntuples(res)) {
        for (int i = 0; i < tipos_.size(); ++i)
            planos_.push_back(PlanoDe(tipos_.at(i), PQftype(res, i)));
    }

    bool Proxima(CelulasLinha::Montagem& m, QSqlError&) override {
        if (linha_ >= linhas_) return false;
        // The row is written in place as its cells are read. A cell that needs converting
        // sends the whole row the general way, which reads its cells again.
        const int n = int(planos_.size());
        const Plano* const planos = planos_.data();
        CelulasLinha::Montagem::Escrita e(m, n);
        for (int i = 0; i < n; ++i) {
            // Values come as text, each ending in a NUL (the server's texts hold none), and a
            // Null as an empty one: only an empty value needs asking about, and a cell's size
            // is counted only where it is kept.
            const char* v = PQgetvalue(res_, linha_, i);
            if (*v == '\0' && PQgetisnull(res_, linha_, i)) {
                e.Nulo();
                continue;
            }
            if (!Converte(e, planos[i], v, datas_.data(), i)) return CelulaACelula(m);
        }
        e.Fecha();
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

    // How a column's cells are read, chosen once by its column type and the server's type.
    enum class Plano : quint8 { Texto, Numero, Data, LogicoInteiro, LogicoBool, Bytes, PeloQt };

    static Plano PlanoDe(qint32 tipo, Oid o) {
        switch (tipo) {
        case TIPO_TEXTO:
        case TIPO_MEMO:
            return Texto(o) ? Plano::Texto : Plano::PeloQt;
        case TIPO_NUMERICO:
            return Inteiro(o) || o == kNumeric || o == kFloat8 || o == kFloat4 ? Plano::Numero
                                                                               : Plano::PeloQt;
        case TIPO_DATA:
            return o == kTimestamp || o == kDate ? Plano::Data : Plano::PeloQt;
        case TIPO_LOGICO:
            return Inteiro(o) ? Plano::LogicoInteiro : o == kBool ? Plano::LogicoBool : Plano::PeloQt;
        case TIPO_IMAGEM:
            return o == kBytea ? Plano::Bytes : Plano::PeloQt;
        default:
            return Plano::PeloQt;
        }
    }

    // The row cell by cell: each by its plan, or else as Qt's driver converts it.
    Q_NEVER_INLINE bool CelulaACelula(CelulasLinha::Montagem& m) {
        const int n = int(planos_.size());
        m.Inicia(n);
        for (int i = 0; i < n; ++i) {
            const char* v = PQgetvalue(res_, linha_, i);
            if (*v == '\0' && PQgetisnull(res_, linha_, i))
                m.Nulo();
            else if (!Converte(m, planos_[size_t(i)], v, datas_.data(), i))
                PeloQt(m, i);
        }
        ++linha_;
        return true;
    }

    // A cell that is not Null, by its column's plan; false when the text is not what the plan
    // expects, and the cell must go the general way.
    template <class Destino>
    Q_ALWAYS_INLINE static bool Converte(Destino& m, Plano plano, const char* v, UltimaData* datas, int i) {
        switch (plano) {
        case Plano::Texto:
            m.Texto(v, qsizetype(std::strlen(v)));
            return true;
        case Plano::Numero: {
            double d;
            if (!DecimalDoServidor(v, d)) return false;
            m.Numero(d);
            return true;
        }
        case Plano::Data: {
            const auto d = datas[i].Le(v, qsizetype(std::strlen(v)));
            if (!d) return false;
            m.Data(*d);
            return true;
        }
        case Plano::LogicoInteiro: {
            qint64 k;
            if (!LeNumero(v, int(std::strlen(v)), k)) return false;
            m.Inteiro(k != 0 ? -1 : 0);
            return true;
        }
        case Plano::LogicoBool:
            m.Inteiro(v[0] == 't' ? -1 : 0);
            return true;
        case Plano::Bytes: {
            size_t tamanho = 0;
            unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &tamanho);
            if (!b) return false;
            m.Bytes(reinterpret_cast<const char*>(b), qsizetype(tamanho));
            PQfreemem(b);
            return true;
        }
        case Plano::PeloQt:
            break;
        }
        return false;
    }

    // Anything else exactly as Qt's driver converts it.
    Q_NEVER_INLINE void PeloQt(CelulasLinha::Montagem& m, int i) const {
        q_.seek(linha_);
        Geral(m, q_.value(i), tipos_.at(i));
    }

    const PGresult* res_;
    QSqlQuery& q_;
    const int linhas_;
    int linha_ = 0;
    std::vector<Plano> planos_;
    std::vector<UltimaData> datas_ = UltimaData::DosCampos(tipos_);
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
    if (!Avanca()) return std::nullopt;
    return Toma();
}

bool LeitorLinhas::Avanca() {
    return fonte_->Proxima(montagem_, erro_);
}

} // namespace zorv
