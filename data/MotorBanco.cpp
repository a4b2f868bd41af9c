/*
 * Provides the engine-independent part of database access. It prepares and executes statements,
 * binds values, and turns driver failures into GErro through Erro. Executa is Prepara followed by
 * ExecutaPreparada. The …Guardada methods rerun a kept, prepared query, and LeGuardada hands its
 * rows to a LeitorLinhas. Values go in through ValorParaBanco and come back through ValorDoBanco
 * for a column type. It also derives column declarations and checks values before writing, and
 * CriaMotor picks the engine subclass.
 */
#include "MotorBanco.h"

#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "Dinheiro.h"
#include "ErrosBanco.h"
#include "GColumn.h"
#include "LeitorLinhas.h"
#include "MotorPostgreSQL.h"
#include "MotorSQLite.h"
#include "NomesCurtos.h"
#include "Numeros.h"
#include "ScriptEstrutura.h"
#include "VbDate.h"

namespace zorv {

QSqlQuery MotorBanco::Executa(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                              qint32* afetados, const QString& origem) const {
    QSqlQuery q = Prepara(db, sql, origem);
    ExecutaPreparada(q, valores, afetados, origem);
    return q;
}

QSqlQuery MotorBanco::Prepara(QSqlDatabase& db, const QString& sql, const QString& origem) const {
    QSqlQuery q(db);
    // Only SQLite queries are forward-only. LeitorLinhas reads a PGresult directly only when the
    // query is not forward-only, since it seeks back to rows it hands to Qt.
    q.setForwardOnly(Tipo() == BANCO_SQLITE);
    if (!q.prepare(sql)) throw Erro(q.lastError(), origem);
    return q;
}

void MotorBanco::ExecutaPreparada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                                  const QString& origem) const {
    // Values bind by position, each converted by ValorParaBanco first.
    for (int i = 0; i < valores.size(); ++i)
        q.bindValue(i, ValorParaBanco(valores.at(i)));
    if (!q.exec()) throw Erro(q.lastError(), origem);
    // The count is written only after a successful exec; a failure throws before touching it.
    if (afetados) *afetados = q.numRowsAffected();
}

QSqlQuery MotorBanco::ExecutaLeitura(QSqlDatabase& db, const QString& sql, const QVariantList& valores,
                                     const QString& papel) const {
    Q_UNUSED(papel);
    return Executa(db, sql, valores, nullptr, QStringLiteral("ExecutaLeitura"));
}

bool MotorBanco::ExecutaGuardada(QSqlQuery& q, const QVariantList& valores, qint32* afetados,
                                 const QString& origem) const {
    ExecutaPreparada(q, valores, afetados, origem);
    // A SELECT is left open so the caller can read its rows. Any other statement is finished, so
    // the kept query can run again.
    if (q.isSelect()) return false;
    q.finish();
    return true;
}

bool MotorBanco::LinhaGuardada(QSqlQuery& q, const QVariantList& valores, QVariantMap& linha,
                               const QString& origem) const {
    ExecutaPreparada(q, valores, nullptr, origem);
    // Only the first row is read. Fields are keyed by name, so a repeated name keeps the last
    // column's value. The query is then finished for its next run.
    const bool achou = q.next();
    if (achou) {
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            linha.insert(r.fieldName(i), q.value(i));
    }
    q.finish();
    return achou;
}

void MotorBanco::LeGuardada(QSqlQuery& q, const QVariantList& valores, const QVector<qint32>& tipos,
                            const std::function<void(LeitorLinhas&)>& le, const QString& origem) const {
    ExecutaPreparada(q, valores, nullptr, origem);
    // The reader lives only during le, so rows must be read inside the callback.
    LeitorLinhas leitor(q, *this, tipos);
    le(leitor);
}

void MotorBanco::Descarta(QSqlDatabase& db, const QString& nomeConexao) noexcept {
    // The handle is closed and cleared before removeDatabase, so this copy no longer refers to the
    // connection being removed.
    if (db.isValid()) db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(nomeConexao);
}

void MotorBanco::ExecutaListas(QSqlDatabase& db, std::initializer_list<const QStringList*> listas,
                               const QString& origem) const {
    for (const QStringList* lista : listas)
        for (const QString& sql : *lista)
            Executa(db, sql, {}, nullptr, origem);
}

QStringList MotorBanco::CriaConsultas(QSqlDatabase& db, const ScriptEstrutura& script,
                                      const QString& origem) const {
    QStringList naoCriadas;
    for (const ScriptEstrutura::Consulta& c : script.Consultas) {
        // Each query runs inside a savepoint, and the SELECT with LIMIT 0 checks that the new
        // object can be read. On failure only that query's work is rolled back and its name
        // recorded. The release runs on both paths.
        Executa(db, QStringLiteral("SAVEPOINT consulta"), {}, nullptr, origem);
        try {
            Executa(db, c.Comando, {}, nullptr, origem);
            Executa(db, QStringLiteral("SELECT * FROM ") + Identificador(c.Nome) + QStringLiteral(" LIMIT 0"),
                    {}, nullptr, origem);
        } catch (const GErro&) {
            Executa(db, QStringLiteral("ROLLBACK TO SAVEPOINT consulta"), {}, nullptr, origem);
            naoCriadas.append(c.Nome);
        }
        Executa(db, QStringLiteral("RELEASE SAVEPOINT consulta"), {}, nullptr, origem);
    }
    return naoCriadas;
}

QVariant MotorBanco::ValorParaBanco(const QVariant& valor) const {
    // Numbers, by far the most written, are never Null nor dates: they go as they are.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        return valor;
    default:
        break;
    }
    // Null and Empty bind as a null variant. A date binds as its TextoDataHora text, and a Bool
    // binds as -1 or 0.
    if (EhVazioVariant(valor) || EhNulo(valor)) return QVariant();
    if (const auto d = DataDoVariant(valor)) return d->TextoDataHora();
    if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? -1 : 0;
    return valor;
}

QVariant MotorBanco::ValorDoBanco(const QVariant& valor, qint32 tipoColuna) const {
    // An invalid or null value reads back as Null whatever the column type.
    if (!valor.isValid() || valor.isNull()) return QVariant();
    switch (tipoColuna) {
    case TIPO_DATA: {
        std::optional<VbDate> d;
        if (valor.typeId() == QMetaType::QDateTime) {
            d = VbDate::DeDateTime(valor.toDateTime());
        } else if (valor.typeId() == QMetaType::QDate) {
            d = VbDate::DeData(valor.toDate());
        } else {
            QString t = valor.toString().trimmed();
            // A 'T' between date and time becomes a space, and left(19) drops fractional seconds
            // and zone. Text that still fails is returned unchanged.
            if (t.size() > 10 && t.at(10) == QLatin1Char('T')) t[10] = QLatin1Char(' ');
            d = VbDate::DeTexto(t.left(19));
        }
        return d ? QVariant::fromValue(*d) : valor;
    }
    case TIPO_LOGICO:
        // Any nonzero stored value reads as -1.
        return valor.toInt() != 0 ? -1 : 0;
    case TIPO_NUMERICO:
        return valor.toDouble();
    case TIPO_TEXTO:
    case TIPO_MEMO:
        return valor.toString();
    case TIPO_IMAGEM:
        return valor.toByteArray();
    default:
        return valor;
    }
}

QString MotorBanco::Identificador(const QString& nome) const {
    return Aspas(NomeCurto(nome));
}

QString MotorBanco::Aspas(const QString& nome) {
    // Every generated statement quotes its names: a name without quotes inside is copied once.
    if (!nome.contains(QLatin1Char('"'))) {
        // The quoted name is copied into one buffer of the final size; only names with quotes take
        // the replacing path.
        QString n(nome.size() + 2, Qt::Uninitialized);
        QChar* d = n.data();
        d[0] = QLatin1Char('"');
        std::copy(nome.cbegin(), nome.cend(), d + 1);
        d[nome.size() + 1] = QLatin1Char('"');
        return n;
    }
    QString n = nome;
    // Inner quotes are doubled: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

int MotorBanco::EscalaNumerica(const GColumn& c) {
    const QString mascara = c.Mask();
    // A mask without ',' has no scale, shown by -1. Otherwise a positive QDecimal wins, or else
    // the 9, # and 0 after the last ',' are counted: "999,99" gives 2.
    const qsizetype virgula = mascara.lastIndexOf(QLatin1Char(','));
    if (virgula < 0) return -1;
    if (c.QDecimal() > 0) return c.QDecimal();
    int escala = 0;
    for (QChar ch : QStringView(mascara).mid(virgula + 1))
        if (ch == QLatin1Char('9') || ch == QLatin1Char('#') || ch == QLatin1Char('0')) ++escala;
    return escala;
}

QString MotorBanco::TipoNumerico(const GColumn& c) {
    // Size is rounded up, so 9.5 counts as 10 digits and becomes BIGINT.
    const int tamanho = int(std::ceil(c.Size()));
    const int escala = EscalaNumerica(c);
    // Precision is raised to at least scale plus one: size 2 with scale 2 gives NUMERIC(3,2).
    if (escala >= 0) return QStringLiteral("NUMERIC(%1,%2)").arg(std::max(tamanho, escala + 1)).arg(escala);
    if (tamanho <= 9) return QStringLiteral("INTEGER");
    if (tamanho <= 18) return QStringLiteral("BIGINT");
    return QStringLiteral("NUMERIC(%1,0)").arg(tamanho);
}

int MotorBanco::CasasGravadas(const GColumn& c) {
    // Only numeric columns with a positive scale keep kCasasDinheiro places; -1 means ValorGravado
    // does no rounding.
    return c.ColumnType() == TIPO_NUMERICO && EscalaNumerica(c) > 0 ? kCasasDinheiro : -1;
}

MotorBanco::TipoColuna MotorBanco::TipoDeclarado(const GColumn& c) const {
    TipoColuna t;
    t.Casas = CasasGravadas(c);
    // A text column below size 1 is declared 255 wide.
    if (c.ColumnType() == TIPO_TEXTO) t.Tamanho = c.Size() >= 1 ? int(c.Size()) : 255;
    t.Sql = TipoDoMotor(c, t.Casas);
    return t;
}

QString MotorBanco::DefinicaoColuna(const GColumn& c) const {
    const TipoColuna t = TipoDeclarado(c);
    if (t.Sql.isEmpty()) return QString();
    return t.Sql + ClausulasDaColuna(c, t);
}

QVariant MotorBanco::ValorGravado(const GColumn& c, const QString& tabela, const QVariant& valor) const {
    return ValorGravado(c, TipoDeclarado(c), tabela, valor);
}

QVariant MotorBanco::ValorGravado(const GColumn& c, const TipoColuna& t, const QString& tabela,
                                  const QVariant& valor) {
    // Numbers for columns with places are rounded by ArredondaDinheiro before writing.
    if (t.Casas >= 0 && VariantNumerico(valor)) return ArredondaDinheiro(valor.toDouble());
    // UTF-16 length is never less than the character count, so only texts past the limit get
    // counted exactly. Six units holding three surrogate pairs count as 3 characters and pass a
    // limit of 4.
    if (t.Tamanho > 0 && valor.typeId() == QMetaType::QString && valor.toString().size() > t.Tamanho) {
        // The engines count characters, a pair of surrogates as one.
        const QString texto = valor.toString();
        const qsizetype pares =
            std::count_if(texto.cbegin(), texto.cend(), [](QChar ch) { return ch.isHighSurrogate(); });
        if (texto.size() - pares > t.Tamanho) throw ErroTamanho(c.Name(), tabela, t.Tamanho);
    }
    return valor;
}

GErro MotorBanco::Erro(const QSqlError& erro, const QString& origem) const {
    // The engine's own reading of the error comes first; otherwise the native code is mapped to a
    // number.
    if (std::optional<GErro> propria = RecusaPropria(erro, origem)) return *propria;
    return ErroDoBanco(erro, NumeroDoErro(erro.nativeErrorCode()), origem);
}

std::unique_ptr<MotorBanco> CriaMotor(qint32 tipo) {
    switch (tipo) {
    case BANCO_SQLITE:
        return std::make_unique<MotorSQLite>();
    case BANCO_POSTGRESQL:
        return std::make_unique<MotorPostgreSQL>();
    default:
        // Any other type raises the generic failure, naming the supported values.
        throw GErro(
            kErroFalhaGenerica, QStringLiteral("GDataBase"),
            QStringLiteral("Tipo de banco de dados não suportado: %1. Use SQLite (%2) ou PostgreSQL (%3).")
                .arg(tipo)
                .arg(int(BANCO_SQLITE))
                .arg(int(BANCO_POSTGRESQL)));
    }
}

} // namespace zorv
