// Runs every statement of corpus_sql.txt, rewritten for the database, against a database
// created from ZORV.XML, and compares the rows. The PostgreSQL test includes this file and
// runs the same corpus on its server.
#include <gtest/gtest.h>

#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cmath>

#include "CasaTemporaria.h"
#include "DialetoSQL.h"
#include "EstruturaTeste.h"
#include "GErro.h"
#include "LiteralSQL.h"

namespace zorv::teste {

// One corpus entry. The title comes from its "== " line. The entry also holds the statement and
// the caller's clauses handed to TrataSQL, an optional check statement, the expected affected
// count (-1 when none is given), the expected error number (0 when none is given), and the
// expected rows.
struct EntradaCorpus {
    QString titulo;
    int linha = 0; // where the entry starts in the file
    QString sql, select, where, order, confere;
    // -1 is the value left when there is no "top:" key; it is passed to TrataSQL as is.
    qint32 top = -1;
    bool emOrdem = false;
    int afetadas = -1;
    long erro = 0;
    QList<QStringList> linhas;

    // Entries whose title starts with "fixture" are loads: they run first and their effects are
    // kept. Every other entry runs inside a transaction that is rolled back.
    bool Carga() const { return titulo.startsWith(QStringLiteral("fixture")); }
    std::string Local() const {
        return "corpus_sql.txt:" + std::to_string(linha) + " " + titulo.toStdString();
    }
};

// Format read: lines starting with '#' and blank lines are skipped. "== title" opens an entry,
// "key: value" sets a field, and "> a | b" adds an expected row. "in order" makes the row order
// count. A line indented by two spaces extends the last sql, check or where value, joined with
// "\r\n". A runtime_error is thrown for a line outside any entry, a line without a colon, or an
// unknown key.
inline QList<EntradaCorpus> LeCorpus() {
    QFile f(DiretorioFontes() + QStringLiteral("/data/tests/corpus_sql.txt"));
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("corpus_sql.txt não foi aberto");
    QList<EntradaCorpus> r;
    // Points at the field of the last entry that an indented line extends. Only the sql, check and
    // where keys set it; a new entry or any other key clears it.
    QString* continua = nullptr;
    int n = 0;
    for (QString linha : QString::fromUtf8(f.readAll()).split(u'\n')) {
        ++n;
        // Drops the '\r' of CRLF files, so that keys and values compare the same whatever the line
        // endings.
        if (linha.endsWith(u'\r')) linha.chop(1);
        if (linha.startsWith(u'#') || linha.trimmed().isEmpty()) continue;
        if (linha.startsWith(QStringLiteral("== "))) {
            r.append(EntradaCorpus{});
            r.last().titulo = linha.mid(3).trimmed();
            r.last().linha = n;
            continua = nullptr;
            continue;
        }
        if (r.isEmpty())
            throw std::runtime_error("corpus_sql.txt: linha fora de uma entrada: " + std::to_string(n));
        EntradaCorpus& e = r.last();
        // An indented line with nothing to continue is not skipped: it falls through and is parsed
        // as a row, flag or key line.
        if (linha.startsWith(QStringLiteral("  ")) && continua) {
            *continua += QStringLiteral("\r\n") + linha.trimmed();
            continue;
        }
        if (linha.startsWith(QStringLiteral("> "))) {
            // Cells are split on " | " with its spaces, so a bare '|' inside a value stays part of
            // that value.
            QStringList valores = linha.mid(2).split(QStringLiteral(" | "));
            for (QString& v : valores)
                v = v.trimmed();
            e.linhas.append(valores);
            continue;
        }
        if (linha.trimmed() == QStringLiteral("in order")) {
            e.emOrdem = true;
            continue;
        }
        // Splits at the first colon only, so a value may hold further colons, such as ":p"
        // parameters or times.
        const qsizetype dois = linha.indexOf(u':');
        if (dois < 0) throw std::runtime_error("corpus_sql.txt: linha sem chave: " + std::to_string(n));
        const QString chave = linha.left(dois).trimmed(), valor = linha.mid(dois + 1).trimmed();
        continua = nullptr;
        if (chave == QStringLiteral("sql")) {
            e.sql = valor;
            continua = &e.sql;
        } else if (chave == QStringLiteral("check")) {
            e.confere = valor;
            continua = &e.confere;
        } else if (chave == QStringLiteral("where")) {
            e.where = valor;
            continua = &e.where;
        } else if (chave == QStringLiteral("select")) {
            e.select = valor;
        } else if (chave == QStringLiteral("order")) {
            e.order = valor;
        } else if (chave == QStringLiteral("top")) {
            // A value that is not a number gives 0 here, not -1.
            e.top = valor.toInt();
        } else if (chave == QStringLiteral("affected")) {
            e.afetadas = valor.toInt();
        } else if (chave == QStringLiteral("error")) {
            e.erro = valor.toLong();
        } else {
            throw std::runtime_error("corpus_sql.txt: chave desconhecida na linha " + std::to_string(n));
        }
    }
    return r;
}

// The integer and floating types a driver may report for a column. Any other type is left to
// TextoDoValor's remaining checks.
inline bool CampoNumerico(const QSqlField& f) {
    switch (f.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value as the corpus writes it, whatever type the driver gave it.
inline QString TextoDoValor(const QSqlField& f) {
    const QVariant v = f.value();
    if (v.isNull()) return QStringLiteral("NULL");
    // Datetimes are written as "yyyy-MM-dd hh:mm:ss", and a plain date gets a zero time, so both
    // engines' values compare with the corpus text.
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    // Numbers from numeric fields, or from any non-string value that converts to double, are
    // printed through LiteralNumero, so every engine's number comes out in that single form
    // whatever its type. A string field that merely looks numeric stays as the driver gave it.
    if (CampoNumerico(f) || (v.typeId() != QMetaType::QString && v.canConvert<double>())) {
        bool ok = false;
        const double x = v.toString().toDouble(&ok);
        if (ok) return LiteralNumero(x);
    }
    return v.toString();
}

// An exact text match passes first. Otherwise both texts must parse as numbers and differ by at
// most 1e-9 times the larger of 1 and the expected magnitude. For example, expected 0.3 against
// 0.30000000000000004 passes, and an expected value of 1e6 allows an error of up to 1e-3.
inline bool MesmoValor(const QString& obtido, const QString& esperado) {
    if (obtido == esperado) return true;
    bool a = false, b = false;
    const double x = obtido.toDouble(&a), y = esperado.toDouble(&b);
    return a && b && std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(y));
}

inline QList<QStringList> Linhas(QSqlQuery& q) {
    QList<QStringList> r;
    while (q.next()) {
        const QSqlRecord registro = q.record();
        QStringList valores;
        for (int i = 0; i < registro.count(); ++i)
            valores.append(TextoDoValor(registro.field(i)));
        r.append(valores);
    }
    return r;
}

// The lists are taken by value, so sorting them leaves the caller's untouched. Without "in order",
// both sides are sorted on their rows joined with '|', so row order does not matter but duplicate
// rows still count.
inline void ComparaLinhas(QList<QStringList> obtidas, QList<QStringList> esperadas, bool emOrdem) {
    if (!emOrdem) {
        const auto ordem = [](const QStringList& a, const QStringList& b) {
            return a.join(u'|') < b.join(u'|');
        };
        std::sort(obtidas.begin(), obtidas.end(), ordem);
        std::sort(esperadas.begin(), esperadas.end(), ordem);
    }
    const auto texto = [](const QList<QStringList>& l) {
        QString t;
        for (const QStringList& x : l)
            t += QStringLiteral("> ") + x.join(QStringLiteral(" | ")) + u'\n';
        return t.toStdString();
    };
    // The row counts must match first, then each row's width, then each cell. The first difference
    // ends the comparison.
    bool iguais = obtidas.size() == esperadas.size();
    for (qsizetype i = 0; iguais && i < obtidas.size(); ++i) {
        iguais = obtidas[i].size() == esperadas[i].size();
        for (qsizetype j = 0; iguais && j < obtidas[i].size(); ++j)
            iguais = MesmoValor(obtidas[i][j], esperadas[i][j]);
    }
    // On failure, both lists are printed in the corpus's own "> a | b" form.
    EXPECT_TRUE(iguais) << "obtidas:\n" << texto(obtidas) << "esperadas:\n" << texto(esperadas);
}

// Loads the fixture, then runs every other entry in a transaction that is rolled back.
inline void ExecutaCorpus(GDataBase* banco) {
    const QList<EntradaCorpus> corpus = LeCorpus();
    // Requires at least 60 entries, so that a corpus read short cannot pass with only a handful of
    // entries.
    ASSERT_GE(corpus.size(), 60);
    // A single dialect, built from the database's kind and its table names, rewrites every entry.
    const auto dialeto = CriaDialeto(banco->DataBaseType(), NomesDialeto::DeTabelas(banco->Tables()));
    const auto reescreve = [&](const EntradaCorpus& e) {
        return dialeto->TrataSQL(e.sql, e.select, e.top, e.where, e.order);
    };

    // First pass, in file order: fixtures run outside any transaction. Their affected count must
    // equal the entry's exactly, so a fixture with no "affected:" key expects -1.
    for (const EntradaCorpus& e : corpus) {
        if (!e.Carga()) continue;
        SCOPED_TRACE(e.Local());
        qint32 afetadas = -1;
        ASSERT_NO_THROW(banco->Execute(reescreve(e), true, &afetadas));
        EXPECT_EQ(afetadas, e.afetadas);
    }

    for (const EntradaCorpus& e : corpus) {
        if (e.Carga()) continue;
        SCOPED_TRACE(e.Local());
        // Entries that expect an error are only rewritten, never executed. If no GErro is thrown
        // the number stays 0, and the comparison fails.
        if (e.erro) {
            long numero = 0;
            try {
                reescreve(e);
            } catch (const GErro& x) {
                numero = x.Numero();
            }
            EXPECT_EQ(numero, e.erro);
            continue;
        }
        QString sql;
        // The rewrite happens before BeginTrans, so a rewrite that fails skips the entry without
        // leaving a transaction open.
        try {
            sql = reescreve(e);
            banco->BeginTrans();
        } catch (const GErro& x) {
            ADD_FAILURE() << x.what();
            continue;
        }
        try {
            qint32 afetadas = -1;
            QSqlQuery q = banco->Execute(sql, true, &afetadas);
            if (e.afetadas >= 0) EXPECT_EQ(afetadas, e.afetadas) << sql.toStdString();
            // When a check statement is given, its rows replace those of the statement just run.
            // It is rewritten with no caller clauses.
            if (!e.confere.isEmpty()) q = banco->Execute(dialeto->TrataSQL(e.confere), true);
            // Rows are compared when no affected count is expected, or when a check is given. An
            // entry with only an affected count is checked by its count alone.
            if (e.afetadas < 0 || !e.confere.isEmpty()) {
                SCOPED_TRACE(sql.toStdString());
                ComparaLinhas(Linhas(q), e.linhas, e.emOrdem);
            }
        } catch (const GErro& x) {
            ADD_FAILURE() << x.what() << "\n" << sql.toStdString();
        }
        // Rolls back after every non-fixture entry, whether or not it failed, so each entry sees
        // only the fixtures' data.
        banco->RollBackTrans();
    }
}

} // namespace zorv::teste

#ifndef ZORV_CORPUS_SEM_SQLITE
// Builds the SQLite database inside a temporary directory and opens it before the corpus runs.
TEST(CorpusSQL, SQLite) {
    zorv::teste::CasaTemporaria casa;
    zorv::GConnection conexao;
    zorv::GDataBase* banco = zorv::teste::BancoSQLite(conexao, casa.Dir());
    banco->OpenConnection(true);
    zorv::teste::ExecutaCorpus(banco);
}
#endif
