// The rows a recordset holds, on both engines: every kind of value read straight from the
// engine's result into compact rows comes back through FieldValue as Qt SQL reads it, and a
// seek over the rows held (binary search in key order) finds what a walk over every row finds,
// also after rows were added, changed or deleted.
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>

#include "CelulasLinha.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GTable.h"
#include "MotorBanco.h"
#include "MotorSQLite.h"
#include "RecordsetTeste.h"

using namespace zorv;
using namespace zorv::teste;

namespace {

const char* kEstruturaTipos = R"(<?xml version="1.0" encoding="UTF-8"?>
<PROJETO>
  <BANCO NOME="DADOS">
    <TABELA NOME="Valores">
      <CAMPO NOME="Id" TIPO="NUMERICO" TAMANHO="4" NULO="0"/>
      <CAMPO NOME="Texto" TIPO="TEXTO" TAMANHO="40" NULO="1"/>
      <CAMPO NOME="Inteiro" TIPO="NUMERICO" TAMANHO="18" NULO="1"/>
      <CAMPO NOME="Quantia" TIPO="NUMERICO" MASCARA="9.999.999,9999" TAMANHO="14" DECIMAL="4" NULO="1"/>
      <CAMPO NOME="Quando" TIPO="DATA" TAMANHO="19" NULO="1"/>
      <CAMPO NOME="Pago" TIPO="LOGICO" NULO="1"/>
      <CAMPO NOME="Figura" TIPO="IMAGEM" NULO="1"/>
      <CAMPO NOME="Obs" TIPO="MEMO" NULO="1"/>
      <INDICE NOME="Id" TIPO="1"><CAMPO NOME="Id"/></INDICE>
    </TABELA>
  </BANCO>
</PROJETO>
)";

// One text past the first piece rows are laid in, so that a row must move while built.
QString MemoLongo() {
    QString t;
    for (int i = 0; i < 40000; ++i)
        t += QStringLiteral("ação %1 ").arg(i % 10);
    return t;
}

QVariant Data(int a, int m, int d, int h = -1, int mi = 0, int s = 0) {
    return h < 0 ? Dia(a, m, d).TextoDataHora() : Dia(a, m, d, h, mi, s).TextoDataHora();
}

// Id, Texto, Inteiro, Quantia, Quando, Pago, Figura, Obs.
QList<QVariantList> LinhasDeTipos() {
    const QVariant n;
    return {
        {1, "ção ÁÉÍÕÜ ñ", 0, 0.1, Data(2024, 2, 29), -1, QByteArray("\0a\0b\0", 5), MemoLongo()},
        {2, "", 2147483647.0, -1234.5678, Data(2023, 12, 31, 14, 30), 0, QByteArray("x", 1), ""},
        {3, n, -2147483648.0, 9999999.9999, n, n, n, n},
        {4, "x", 9007199254740992.0, -0.0001, Data(1800, 1, 1, 12, 0), -1, QByteArray(1, '\0'), "a"},
        {5, " espaços ", -9007199254740992.0, 0, Data(1899, 12, 30, 23, 59, 59), 0, QByteArray(), n},
        {6, "9999", 1, 1.5, Data(9999, 12, 31, 23, 59, 59), -1, QByteArray("\xff\x00\x80", 3), "€ – …"},
        {7, "fim", n, n, Data(100, 1, 1), 0, n, "\n\r\t"},
        // Letters of one, two, three and four bytes in UTF-8, and the edges of the calendar.
        {8, "ÿ \u07ff \u0080 AÇÃO", 1e15, 0.01, Data(1900, 2, 28, 23, 59, 59), -1, n, "\u0800 😀 a\ufeffb"},
        {9, "Ω", -1, 123456789.1234, Data(1900, 3, 1), 0, n, "ção"},
        {10, "a\u00e7", 0, -0.5, Data(2000, 2, 29, 0, 0, 1), 0, n, n},
        {11, n, n, n, Data(1899, 12, 29, 6, 0), n, n, n},
        {12, "b", 4294967296.0, 0.0001, Data(2100, 3, 1, 12, 0, 0), -1, n, "c"},
        {13, "c", n, n, Data(1582, 10, 10), n, n, n},
        {14, "d", n, n, Data(2024, 3, 1), n, n, n},
        {15, "e", n, n, Data(1600, 12, 31, 0, 0, 59), n, n, n},
        // Fifteen digits are read by one division, sixteen by the general parser; a date's
        // first and last second.
        {16, "0", 999999999999999.0, 99999999999.9999, Data(1, 1, 1), 0, QByteArray(), ""},
        {17, "-1.5", -999999999999999.0, -999999999999.9999, Data(9999, 12, 31, 23, 59, 59), -1, n, "0"},
        {18, "1e5", -0.0, 0.5, Data(2024, 12, 31, 0, 0, 0), 0, QByteArray("\\x00", 4), "NaN"},
        // Dates one after another that repeat the last one or differ from it in a single place.
        {19, "f", n, n, Data(2024, 12, 31, 0, 0, 1), n, n, n},
        {20, "g", n, n, Data(2024, 12, 31, 0, 0, 1), n, n, n},
        {21, "h", n, n, Data(2024, 10, 31, 0, 0, 1), n, n, n},
        {22, "i", n, n, Data(2014, 10, 31, 0, 0, 1), n, n, n},
        {23, "j", n, n, Data(2014, 10, 31), n, n, n},
        {24, "k", n, n, Data(2014, 10, 31), n, n, n},
    };
}

// What FieldValue gives for a value Qt SQL read: the engine's value typed by the column, and
// for Null the recordset's empty value of the column's kind.
QVariant Esperado(const MotorBanco& motor, const QVariant& lido, qint32 tipo) {
    const QVariant v = motor.ValorDoBanco(lido, tipo);
    if (v.isValid()) return v;
    if (tipo == TIPO_TEXTO || tipo == TIPO_MEMO) return QString(QLatin1String(""));
    if (tipo == TIPO_NUMERICO) return 0.0;
    return QVariant();
}

bool Iguais(const QVariant& a, const QVariant& b) {
    if (ValorNulo(a) || ValorNulo(b)) return ValorNulo(a) == ValorNulo(b);
    if (a.typeId() == qMetaTypeId<VbDate>() || b.typeId() == qMetaTypeId<VbDate>())
        return a.typeId() == b.typeId() && a.value<VbDate>().Dias() == b.value<VbDate>().Dias();
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray)
        return a.typeId() == b.typeId() && a.toByteArray() == b.toByteArray();
    return a.toDouble() == b.toDouble();
}

class LinhasMotores : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
    }
};

} // namespace

TEST(CelulasLinha, ListaDeValoresVoltaComoFoiDada) {
    const QVariantList valores = {QVariant(),
                                  QString(QLatin1String("")),
                                  QStringLiteral("ção"),
                                  -2147483647 - 1,
                                  2.5,
                                  QVariant::fromValue(VbDate(-1.5)),
                                  QByteArray("\0\1", 2),
                                  QVariant(qint64(1) << 40),
                                  true,
                                  MemoLongo()};
    // Rows built one after another share pieces; the long one moves to a piece of its own.
    std::vector<CelulasLinha> linhas;
    for (int i = 0; i < 20; ++i)
        linhas.emplace_back(QVector<QVariant>(valores.begin(), valores.end()));
    for (const CelulasLinha& l : linhas) {
        ASSERT_EQ(l.size(), valores.size());
        for (int i = 0; i < valores.size(); ++i) {
            EXPECT_EQ(l.at(i).typeId(), valores.at(i).typeId()) << i;
            EXPECT_TRUE(Iguais(l.at(i), valores.at(i)) || (!valores.at(i).isValid() && !l.at(i).isValid())) << i;
        }
    }
    EXPECT_EQ(linhas.front().TipoDe(0), CelulasLinha::Tipo::Nulo);
    EXPECT_EQ(linhas.front().TipoDe(7), CelulasLinha::Tipo::Outro);
    EXPECT_EQ(linhas.front().at(7).toLongLong(), qint64(1) << 40);
}

// Rows built on several threads at once take and give back the pieces they are laid in: each
// keeps its own values, and no piece is handed to two of them.
TEST(CelulasLinha, LinhasFeitasEmVariasThreadsNaoSeMisturam) {
    const auto trabalho = [](int t, bool* certo) {
        for (int volta = 0; volta < 40; ++volta) {
            CelulasLinha::Montagem m;
            std::vector<CelulasLinha> linhas;
            // Past the first piece and into a large one, and a row on its own.
            for (int i = 0; i < 400; ++i) {
                const QByteArray texto = QByteArray::number(t) + ':' + QByteArray::number(i) +
                                         QByteArray(i == 200 ? 100000 : 300, char('a' + t));
                m.Inicia(2);
                m.Inteiro(t * 1000 + i);
                m.Texto(texto.constData(), texto.size());
                linhas.push_back(m.Conclui());
                linhas.emplace_back(QVector<QVariant>{t, QString::fromLatin1(texto)});
            }
            for (int i = 0; i < 400; ++i) {
                const QString texto = QString::number(t) + u':' + QString::number(i) +
                                      QString(i == 200 ? 100000 : 300, QChar(u'a' + t));
                for (const CelulasLinha& l : {linhas[size_t(2 * i)], linhas[size_t(2 * i + 1)]})
                    if (l.at(1).toString() != texto) *certo = false;
                if (linhas[size_t(2 * i)].at(0).toInt() != t * 1000 + i) *certo = false;
            }
        }
    };
    constexpr int kThreads = 4;
    bool certos[kThreads] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(trabalho, t, &certos[t]);
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_TRUE(certos[t]) << t;
}

TEST_P(LinhasMotores, CadaTipoLidoPeloRecordsetComoQtSqlLe) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    const QString insere = QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Texto\", \"Inteiro\", \"Quantia\", "
                                          "\"Quando\", \"Pago\", \"Figura\", \"Obs\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QVariantList& l : LinhasDeTipos())
        b.Sql(insere, l);

    GTable* tabela = b.Banco().Tables().Item("Valores");
    ASSERT_NE(tabela, nullptr);
    const MotorBanco& motor = b.Banco().MotorDoBanco();
    QSqlQuery q = b.Banco().Execute(QStringLiteral("SELECT * FROM \"Valores\" ORDER BY \"Id\""), true);
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Valores");
    rs.SetSort("[Id]");
    rs.OpenRecordSet();
    ASSERT_EQ(rs.RecordCount(), LinhasDeTipos().size());
    rs.MoveFirst();
    while (q.next()) {
        ASSERT_FALSE(rs.Eof());
        for (int i = 0; i < q.record().count(); ++i) {
            const QString nome = q.record().fieldName(i);
            const qint32 tipo = tabela->Columns().Item(nome)->ColumnType();
            const QVariant esperado = Esperado(motor, q.value(i), tipo);
            const QVariant lido = rs.FieldValue(nome);
            EXPECT_TRUE(Iguais(lido, esperado))
                << "Id " << q.value(0).toInt() << ", " << qPrintable(nome) << ": "
                << qPrintable(lido.toString().left(40)) << " <> " << qPrintable(esperado.toString().left(40));
        }
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());

    // Spot checks that do not lean on Qt SQL: what was written is what is read.
    rs.MoveFirst();
    EXPECT_EQ(rs.FieldValue("Texto").toString(), "ção ÁÉÍÕÜ ñ");
    EXPECT_EQ(rs.FieldValue("Figura").toByteArray(), QByteArray("\0a\0b\0", 5));
    EXPECT_EQ(rs.FieldValue("Obs").toString(), MemoLongo());
    EXPECT_EQ(rs.FieldValue("Quando").value<VbDate>().TextoDataHora(), "2024-02-29 00:00:00");
    EXPECT_EQ(rs.FieldValue("Pago").toInt(), -1);
    rs.MoveNext();
    EXPECT_TRUE(rs.FieldValue("Texto").toString().isEmpty());
    EXPECT_FALSE(ValorNulo(rs.FieldValue("Texto")));
    rs.MoveNext();
    EXPECT_TRUE(ValorNulo(rs.FieldValue("Quando")));
    EXPECT_TRUE(ValorNulo(rs.FieldValue("Pago")));
    EXPECT_TRUE(ValorNulo(rs.FieldValue("Figura")));
    rs.MoveNext();
    EXPECT_EQ(rs.FieldValue("Quando").value<VbDate>().TextoDataHora(), "1800-01-01 12:00:00");
    EXPECT_EQ(rs.FieldValue("Inteiro").toDouble(), 9007199254740992.0);
    EXPECT_EQ(rs.FieldValue("Figura").toByteArray(), QByteArray(1, '\0'));
}

// What FieldValue hands out, by type and value, for every kind of column, stored value and
// Null: on a walk forward across the fetch's batches, back again, through a clone, a bookmark,
// an edit before and after its save, and the row read again by Resync.
::testing::AssertionResult MesmoValor(const QVariant& lido, const QVariant& esperado) {
    const auto falha = [&] {
        return ::testing::AssertionFailure() << (lido.typeName() ? lido.typeName() : "invalid") << " "
                                             << qPrintable(lido.toString().left(30)) << " <> "
                                             << (esperado.typeName() ? esperado.typeName() : "invalid") << " "
                                             << qPrintable(esperado.toString().left(30));
    };
    if (lido.typeId() != esperado.typeId()) return falha();
    bool igual;
    if (esperado.typeId() == qMetaTypeId<VbDate>())
        igual = lido.value<VbDate>().Dias() == esperado.value<VbDate>().Dias();
    else if (esperado.typeId() == QMetaType::QString)
        igual = lido.toString() == esperado.toString() &&
                lido.toString().isNull() == esperado.toString().isNull();
    else if (esperado.typeId() == QMetaType::Double)
        igual = std::memcmp(lido.constData(), esperado.constData(), sizeof(double)) == 0;
    else
        igual = lido == esperado;
    return igual ? ::testing::AssertionSuccess() : falha();
}

TEST_P(LinhasMotores, CadaCelulaDaOTipoEValorDeSempre) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    const bool sqlite = GetParam() == Motor::SQLite;
    const QVariant n;
    const QVariant vazio = QString(QLatin1String(""));
    const QVariant nulo = QVariant::fromValue(nullptr);
    const QVariant zero = QVariant::fromValue(qint16(0));
    const auto data = [](VbDate d) { return QVariant::fromValue(d); };
    const auto texto = [](const char* t) { return QVariant(QString::fromUtf8(t)); };
    // Id, then Texto, Inteiro, Quantia, Quando, Pago, Figura, Obs as bound and as read.
    struct Linha {
        int id;
        QVariantList gravados;
        QVariantList lidos;
    };
    std::vector<Linha> linhas = {
        {1,
         {"ção ÁÉÍÕÜ ñ", 2147483647.0, -1234.5678, Dia(2024, 2, 29).TextoDataHora(), -1,
          QByteArray("\0a\0b\0", 5), MemoLongo()},
         {texto("ção ÁÉÍÕÜ ñ"), 2147483647.0, -1234.5678, data(Dia(2024, 2, 29)), -1,
          QByteArray("\0a\0b\0", 5), MemoLongo()}},
        {2,
         {"", qint64(9007199254740993), 0.0001, Dia(1899, 12, 30, 23, 59, 59).TextoDataHora(), 0,
          QByteArray(1, '\0'), ""},
         {vazio, 9007199254740992.0, 0.0001, data(Dia(1899, 12, 30, 23, 59, 59)), 0, QByteArray(1, '\0'),
          vazio}},
        {3, {n, n, n, n, n, n, n}, {vazio, zero, zero, nulo, nulo, nulo, vazio}},
        {4,
         {"\U0001F600 \u07ff x", -1, 1.5, Dia(1800, 1, 1, 12, 0).TextoDataHora(), -1,
          QByteArray("\xff\x00\x80", 3), "€ – …"},
         {texto("\U0001F600 \u07ff x"), -1.0, 1.5, data(Dia(1800, 1, 1, 12, 0)), -1,
          QByteArray("\xff\x00\x80", 3), texto("€ – …")}},
    };
    const QString insere =
        QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Texto\", \"Inteiro\", \"Quantia\", "
                       "\"Quando\", \"Pago\", \"Figura\", \"Obs\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // The same rows again past the walk's first batches.
    const int kDepois = 1000;
    for (const int desvio : {0, kDepois})
        for (const Linha& l : linhas)
            b.Sql(insere, QVariantList{l.id + desvio} + l.gravados);
    b.Sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 699) "
                         "INSERT INTO \"Valores\" (\"Id\", \"Texto\") SELECT i, 'meio' FROM n"));
    if (sqlite) {
        // What only SQLite stores: a text with a zero inside, bytes that are not UTF-8, the
        // largest integer, a logical other than -1, an empty blob.
        const QString raw = QStringLiteral(
            "INSERT INTO \"Valores\" VALUES (%1, CAST(X'610062' AS TEXT), 9223372036854775807, 1e300, "
            "'2023-02-28', 5, X'', CAST(X'C328FF41' AS TEXT))");
        for (const int desvio : {0, kDepois})
            b.Sql(raw.arg(5 + desvio));
        linhas.push_back({5,
                          {},
                          {QVariant(QString::fromUtf8(QByteArray("a\0b", 3))), 9223372036854775807.0, 1e300,
                           data(Dia(2023, 2, 28)), -1, QByteArray(""),
                           QVariant(QString::fromUtf8(QByteArray("\xc3\x28\xff\x41", 4)))}});
    }
    const QStringList colunas = {"Texto", "Inteiro", "Quantia", "Quando", "Pago", "Figura", "Obs"};
    const auto Confere = [&](GRecordSet& rs, const Linha& l, const char* onde) {
        SCOPED_TRACE(std::string(onde) + ", Id " + std::to_string(l.id));
        for (int c = 0; c < colunas.size(); ++c) {
            EXPECT_TRUE(MesmoValor(rs.FieldValue(colunas.at(c)), l.lidos.at(c))) << qPrintable(colunas.at(c));
            EXPECT_TRUE(MesmoValor(rs.FieldValue(c + 2), l.lidos.at(c))) << c + 2;
        }
    };
    const auto Procura = [&](int id) -> const Linha* {
        for (const Linha& l : linhas)
            if (l.id == id % kDepois) return &l;
        return nullptr;
    };

    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    QString sql = QStringLiteral("SELECT * FROM \"Valores\" ORDER BY \"Id\"");
    rs.OpenRecordSet(sql, nullptr, true);
    std::vector<std::pair<const Linha*, QVariant>> marcadores;
    int vistas = 0, total = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ++total;
        const int id = rs.FieldValue(QStringLiteral("Id")).toInt();
        EXPECT_TRUE(MesmoValor(rs.FieldValue(QStringLiteral("Id")), double(id)));
        if (const Linha* l = Procura(id)) {
            Confere(rs, *l, "ida");
            marcadores.emplace_back(l, rs.BookMark());
            ++vistas;
        } else {
            EXPECT_TRUE(MesmoValor(rs.FieldValue(QStringLiteral("Texto")), texto("meio")));
            EXPECT_TRUE(MesmoValor(rs.FieldValue(QStringLiteral("Quando")), nulo));
        }
    }
    EXPECT_EQ(vistas, 2 * int(linhas.size()));
    EXPECT_GT(total, 300);
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious())
        if (const Linha* l = Procura(rs.FieldValue(QStringLiteral("Id")).toInt())) Confere(rs, *l, "volta");
    const std::unique_ptr<GRecordSet> clone = rs.Clone();
    for (clone->MoveFirst(); !clone->Eof(); clone->MoveNext())
        if (const Linha* l = Procura(clone->FieldValue(QStringLiteral("Id")).toInt()))
            Confere(*clone, *l, "clone");
    for (const auto& [l, marcador] : marcadores) {
        rs.SetBookMark(marcador);
        Confere(rs, *l, "marcador");
    }

    // An edit: the new values read as set (an empty text, stored as Null, reads as empty), the
    // others as they were, before the save, after it, and read again from the database.
    GRecordSet tabela;
    tabela.SetDataBase(&b.Banco());
    tabela.SetSource("Valores");
    tabela.SetWhere("[Id] = 1");
    tabela.OpenRecordSet();
    Linha editada = linhas.front();
    tabela.Edit();
    tabela.SetFieldValue("Texto", QString(QLatin1String("")));
    tabela.SetFieldValue("Quantia", 2.25);
    tabela.SetFieldValue("Quando", Dia(2001, 2, 3, 4, 5, 6).TextoDataHora());
    tabela.SetFieldValue("Obs", QString());
    editada.lidos[0] = vazio;
    editada.lidos[2] = 2.25;
    editada.lidos[3] = texto("2001-02-03 04:05:06");
    editada.lidos[6] = vazio;
    Confere(tabela, editada, "editada");
    tabela.Update();
    editada.lidos[3] = data(Dia(2001, 2, 3, 4, 5, 6));
    Confere(tabela, editada, "gravada");
    tabela.Resync();
    Confere(tabela, editada, "relida");
}

// Texts read back from a row decode as Qt decodes UTF-8, whatever the bytes: letters of one to
// four bytes, and bytes that are not UTF-8 at all.
TEST(CelulasLinha, TextoLidoComoQtDecodificaUtf8) {
    const QByteArray casos[] = {
        "a",
        "PEÇA 123",
        "ÿ\xc2\x80\xdf\xbf",
        "\xe0\xa0\x80",
        "\xf0\x9f\x98\x80 fim",
        "\xef\xbb\xbf"
        "abc",
        "a\xef\xbb\xbf",
        "\x80",
        "\xc0\x80",
        "\xc1\xbf",
        "fim \xc3",
        "\xc3"
        "A",
        "\xc3\xc3",
        "\xed\xa0\x80",
        "\xff\xfe",
        "ç\xe2\x82",
        QByteArray("\0\xc3\xa7", 3),
        // Runs of eight bytes and more, with the letters of two bytes and the bytes that are
        // not UTF-8 at every place of a run, and at its end.
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
        "12345678",
        "1234567\xc3\xa7",
        "\xc3\xa7"
        "1234567",
        "PE\xc3\x87"
        "A 12345",
        "\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7\xc3\xa7",
        "abcdefg\xc3",
        "abcdefgh\x80",
        "abcdefghijklmnop\xe2\x82\xac",
        "abcdefghij\xc3\xa7klmnopqrstu\xc3\xa7v",
        QByteArray("abcdefgh\0ijklmno\0", 17),
    };
    for (const QByteArray& bytes : casos) {
        CelulasLinha::Montagem m;
        m.Inicia(1);
        m.Texto(bytes.constData(), bytes.size());
        const CelulasLinha linha = m.Conclui();
        const QString lido = linha.at(0).toString();
        EXPECT_EQ(lido, QString::fromUtf8(bytes)) << bytes.toHex().constData();
        EXPECT_EQ(lido.size(), QString::fromUtf8(bytes).size()) << bytes.toHex().constData();
    }
}

// A date column holding a text the program did not write reads as the general conversion
// reads it: a date where it is one, the text otherwise.
TEST(LinhasSQLite, DataGravadaComoTextoQualquer) {
    BancoDeTeste b(Motor::SQLite, kEstruturaTipos);
    const QStringList textos = {
        "2023-02-29 00:00:00",
        "2024-02-29 00:00:00",
        "2023-13-01 00:00:00",
        "0000-01-01 00:00:00",
        "2023-01-01 24:00:00",
        "2023-01-01 23:60:00",
        "2023-01-01 23:59:60",
        "2023-01-01T10:00:00",
        "2023/01/01",
        " 2023-01-01",
        "2023-01-01 10:00",
        "10:00:00",
        "2023-1-01",
        "2023-01-00",
        "2023-04-31",
        "2a23-01-01",
        "2023-01-01 1a:00:00",
        "0099-12-31",
        "9999-12-31 23:59:59",
        "",
        // The same text again, then one that differs in a single place, and a bad one
        // between good ones.
        "2024-02-29 10:00:00",
        "2024-02-29 10:00:00",
        "2024-02-29 10:00:01",
        "2024-02-28 10:00:01",
        "2024-03-28 10:00:01",
        "2023-03-28 10:00:01",
        "2023-03-28 11:00:01",
        "2023-03-28 11:00:01",
        "2023-03-28",
        "2023-03-28",
        "2023-03-29",
        "2023-02-29",
        "2023-03-29",
        "2023-03-29 00:00:00",
        "2023-03-29 00:00:00",
    };
    for (int i = 0; i < textos.size(); ++i)
        b.Sql(QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Quando\") VALUES (?, ?)"),
              {i, textos.at(i)});
    const MotorBanco& motor = b.Banco().MotorDoBanco();
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Valores");
    rs.SetSort("[Id]");
    rs.OpenRecordSet();
    for (const QString& t : textos) {
        ASSERT_FALSE(rs.Eof());
        const QVariant esperado = Esperado(motor, t, TIPO_DATA);
        const QVariant lido = rs.FieldValue("Quando");
        EXPECT_TRUE(Iguais(lido, esperado)) << qPrintable(t) << ": " << qPrintable(lido.toString());
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.Eof());
}

// A walk that reads names over and over, given as literals, as copies, as texts made anew and
// by position, finds the same fields each time; the rows it walked past stay for a walk back,
// a bookmark and an edit.
TEST_P(LinhasMotores, PercursoLeNomesEVolta) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    const QString insere =
        QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Texto\", \"Quantia\") VALUES (?, ?, ?)");
    for (int i = 1; i <= 30; ++i)
        b.Sql(insere, {i, QStringLiteral("linha %1").arg(i), i * 1.25});
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Valores");
    rs.SetSort("[Id]");
    rs.OpenRecordSet();
    const QString texto = QStringLiteral("Texto");
    QVariant marcador;
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ++i;
        EXPECT_FALSE(rs.NoMatch());
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Id")).toInt(), i);
        EXPECT_EQ(rs.FieldValue(texto).toString(), QStringLiteral("linha %1").arg(i));
        EXPECT_EQ(rs.FieldValue(QString(texto)).toString(), QStringLiteral("linha %1").arg(i));
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Tex") + QStringLiteral("to")).toString(),
                  QStringLiteral("linha %1").arg(i));
        EXPECT_EQ(rs.FieldValue(QStringLiteral("quantia")).toDouble(), i * 1.25);
        EXPECT_EQ(rs.FieldValue(4).toDouble(), i * 1.25);
        if (i == 10) marcador = rs.BookMark();
    }
    EXPECT_EQ(i, 30);
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_THROW(rs.FieldValue(texto), GErro);
    rs.MovePrevious();
    EXPECT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.FieldValue(texto).toString(), "linha 30");
    rs.SetBookMark(marcador);
    EXPECT_EQ(rs.FieldValue(QStringLiteral("Id")).toInt(), 10);
    rs.Edit();
    rs.SetFieldValue(texto, QStringLiteral("mudada"));
    EXPECT_EQ(rs.FieldValue(texto).toString(), "mudada");
    rs.Update();
    rs.MoveFirst();
    rs.SetBookMark(marcador);
    EXPECT_EQ(rs.FieldValue(texto).toString(), "mudada");
    EXPECT_THROW(rs.FieldValue(QStringLiteral("Não existe")), GErro);
    QSqlQuery q =
        b.Banco().Execute(QStringLiteral("SELECT \"Texto\" FROM \"Valores\" WHERE \"Id\" = 10"), true);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "mudada");
}

// The texts a caller keeps from a walk (as variants, as strings, or changed by the caller)
// stay as they were read while the walk goes on reading the same field, and the field reads
// right whether the text read before was kept or let go.
TEST_P(LinhasMotores, TextosGuardadosPorQuemLeuNaoMudamComOPercurso) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    const auto Texto = [](int i) {
        return QStringLiteral("linha %1 ").arg(i) + QString(i % 13, QChar(u'ç'));
    };
    for (int i = 1; i <= 40; ++i)
        b.Sql(QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Texto\", \"Obs\") VALUES (?, ?, ?)"),
              {i, Texto(i), Texto(41 - i)});
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    QString sql = QStringLiteral("SELECT * FROM \"Valores\" ORDER BY \"Id\"");
    rs.OpenRecordSet(sql, nullptr, true);
    std::vector<std::pair<int, QVariant>> variantes;
    std::vector<std::pair<int, QString>> textos;
    QString mudado;
    int i = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        ++i;
        const QVariant v = rs.FieldValue(QStringLiteral("Texto"));
        ASSERT_EQ(v.toString(), Texto(i));
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Obs")).toString(), Texto(41 - i));
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Texto")).toString(), Texto(i));
        if (i % 3 == 0) {
            variantes.emplace_back(i, v);
        } else if (i % 3 == 1) {
            textos.emplace_back(i, v.toString());
        } else {
            mudado = rs.FieldValue(QStringLiteral("Texto")).toString();
            mudado[0] = u'X';
            mudado += QStringLiteral(" mais");
        }
    }
    EXPECT_EQ(i, 40);
    for (const auto& [n, v] : variantes)
        EXPECT_EQ(v.toString(), Texto(n));
    for (const auto& [n, t] : textos)
        EXPECT_EQ(t, Texto(n));
    EXPECT_EQ(mudado, QStringLiteral("Xinha 38 ") + QString(38 % 13, QChar(u'ç')) + QStringLiteral(" mais"));
    for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious()) {
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Texto")).toString(), Texto(i));
        --i;
    }
    EXPECT_EQ(i, 0);
}

// A result longer than the memory kept for reuse: the rows are laid in a small piece, then in
// large ones, one row alone in a piece of its own. Each row reads back the same, through a
// walk, a clone and bookmarks, also after the first recordset closed and another open took
// the pieces it let go.
TEST_P(LinhasMotores, ResultadoLongoLeOMesmoEmCadaPedaco) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    b.Sql(QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Obs\") VALUES (1, ?)"), {QString(2200, u'a')});
    // Doubled 13 times: 8,192 rows of about 2.2 KB (18 MB). Each copy appends a letter of its
    // own to the text, so that every row's text tells its Id.
    for (int k = 1, j = 0; k < 8192; k *= 2, ++j)
        b.Sql(QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Obs\") SELECT \"Id\" + %1, \"Obs\" || '%2' "
                             "FROM \"Valores\"")
                  .arg(k)
                  .arg(QChar(u'A' + j)));
    b.Sql(QStringLiteral("UPDATE \"Valores\" SET \"Obs\" = NULL WHERE \"Id\" IN (1000, 5000)"));
    const QString enorme = QString(3 * 1024 * 1024, QChar(u'ç'));
    b.Sql(QStringLiteral("UPDATE \"Valores\" SET \"Obs\" = ? WHERE \"Id\" = 4000"), {enorme});
    const auto esperado = [&](int id) {
        if (id == 4000) return enorme;
        if (id == 1000 || id == 5000) return QString(QLatin1String(""));
        QString t(2200, u'a');
        for (int j = 0; j < 13; ++j)
            if ((id - 1) & (1 << j)) t += QChar(u'A' + j);
        return t;
    };
    const auto abre = [&](GRecordSet& rs, const char* ordem) {
        rs.SetDataBase(&b.Banco());
        QString sql =
            QStringLiteral("SELECT \"Id\", \"Obs\" FROM \"Valores\" ORDER BY \"Id\" ") + QLatin1String(ordem);
        rs.OpenRecordSet(sql, nullptr, true);
    };
    const auto confere = [&](GRecordSet& rs, int id, int passo) {
        int lidas = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), id += passo, ++lidas) {
            ASSERT_EQ(rs.FieldValue(QStringLiteral("Id")).toInt(), id);
            ASSERT_EQ(rs.FieldValue(QStringLiteral("Obs")).toString(), esperado(id)) << id;
        }
        EXPECT_EQ(lidas, 8192);
    };
    auto rs = std::make_unique<GRecordSet>();
    abre(*rs, "");
    confere(*rs, 1, 1);
    std::unique_ptr<GRecordSet> clone = rs->Clone();
    rs->MoveFirst();
    const QVariant primeiro = rs->BookMark();
    rs->MoveLast();
    const QVariant ultimo = rs->BookMark();
    rs.reset();
    // Another open of the same size takes the pieces let go, none of those the clone holds.
    GRecordSet outro;
    abre(outro, "DESC");
    confere(outro, 8192, -1);
    confere(*clone, 1, 1);
    clone->SetBookMark(ultimo);
    EXPECT_EQ(clone->FieldValue(QStringLiteral("Obs")).toString(), esperado(8192));
    clone->SetBookMark(primeiro);
    EXPECT_EQ(clone->FieldValue(QStringLiteral("Obs")).toString(), esperado(1));
}

// The names a walk found are forgotten when the recordset opens another statement: the same
// literal then finds the field where the new statement put it.
TEST_P(LinhasMotores, NomesLidosValemSoParaAConsulta) {
    BancoDeTeste b(GetParam(), kEstruturaTipos);
    b.Sql(QStringLiteral("INSERT INTO \"Valores\" (\"Id\", \"Texto\", \"Obs\") VALUES (1, 'texto', 'obs')"));
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    const QString consultas[] = {
        QStringLiteral("SELECT \"Id\", \"Texto\", \"Obs\" FROM \"Valores\""),
        QStringLiteral("SELECT \"Obs\", \"Id\", \"Texto\" FROM \"Valores\""),
        QStringLiteral("SELECT \"Obs\" AS \"Texto\", \"Id\" FROM \"Valores\""),
    };
    const char* esperados[] = {"texto", "texto", "obs"};
    for (int i = 0; i < 3; ++i) {
        QString sql = consultas[i];
        rs.OpenRecordSet(sql, nullptr, true);
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Texto")).toString(), esperados[i]) << i;
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Id")).toInt(), 1) << i;
    }
}

// The seeks of one recordset over "Clientes", each against the code of the row it must land
// on ("" for none).
struct CasoBusca {
    const char* indice;
    const char* op;
    const char* valor;
    const char* codigo;
};

void ConfereBuscas(GRecordSet& rs, std::initializer_list<CasoBusca> casos) {
    for (const CasoBusca& c : casos) {
        rs.SeekRecord(c.indice, c.op, {QString::fromUtf8(c.valor)});
        const QString achado = rs.NoMatch() ? QString() : rs.FieldValue("Código do cliente").toString();
        EXPECT_EQ(achado, QString::fromUtf8(c.codigo)) << c.indice << " " << c.op << " " << c.valor;
    }
}

TEST_P(LinhasMotores, BuscaNasBordas) {
    BancoDeTeste b(GetParam());
    InsereClientes(b);
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.OpenRecordSet();
    ConfereBuscas(rs, {
                          {"NOME DO CLIENTE", "=", "Carlos", ""},
                          {"NOME DO CLIENTE", "=", "bruno lima", "00000004"},
                          // Nulls come first in key order and never match "<" or "<=".
                          {"NOME DO CLIENTE", "<", "B", "00000006"},
                          {"NOME DO CLIENTE", "<=", "ABC Peças", "00000006"},
                          {"NOME DO CLIENTE", "<", "ABC", ""},
                          {"DATA DE NASCIMENTO", "<", "01/01/1980", "00000002"},
                          {"DATA DE NASCIMENTO", "<=", "10/05/1980", "00000002"},
                          {"DATA DE NASCIMENTO", "=", "01/01/2000", ""},
                          // Past the last row.
                          {"DATA DE NASCIMENTO", ">", "25/12/1990", ""},
                          {"Código do cliente", ">", "00000008", ""},
                          {"Código do cliente", ">", "00000007", "00000008"},
                          {"Código do cliente", "<", "00000001", ""},
                          // LIKE by a prefix, and with a leading wildcard (no prefix to start from).
                          {"NOME DO CLIENTE", "LIKE", "b*", "00000004"},
                          {"NOME DO CLIENTE", "LIKE", "*lima", "00000004"},
                          {"NOME DO CLIENTE", "LIKE", "*silva", "00000001"},
                          {"NOME DO CLIENTE", "LIKE", "*nada*", ""},
                      });
}

TEST_P(LinhasMotores, BuscaDepoisDeIncluirAlterarEExcluir) {
    BancoDeTeste b(GetParam());
    InsereClientes(b);
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.OpenRecordSet();
    // The key order is built here and must be built again after each change below.
    ConfereBuscas(rs, {{"NOME DO CLIENTE", "=", "carlos", ""}, {"NOME DO CLIENTE", "<", "B", "00000006"}});

    rs.AddNew();
    rs.SetFieldValue("Código do cliente", "00000009");
    rs.SetFieldValue("Nome do cliente", "Carlos Souza");
    rs.Update();
    ConfereBuscas(rs, {{"NOME DO CLIENTE", "=", "carlos souza", "00000009"},
                       {"NOME DO CLIENTE", "LIKE", "c*", "00000009"}});

    // The first name in key order goes last: a stale order would still start the "<" walk on
    // it. The row is found by the same index, whose order is then kept unless rebuilt.
    rs.SeekRecord("NOME DO CLIENTE", "=", {"abc peças"});
    rs.Edit();
    rs.SetFieldValue("Nome do cliente", "Zeta Peças");
    rs.Update();
    ConfereBuscas(rs, {{"NOME DO CLIENTE", "<", "B", "00000007"},
                       {"NOME DO CLIENTE", "=", "zeta peças", "00000006"},
                       {"NOME DO CLIENTE", "=", "ABC Peças", ""},
                       {"NOME DO CLIENTE", ">", "yy", "00000006"}});

    rs.SeekRecord("NOME DO CLIENTE", "=", {"carlos souza"});
    rs.Delete();
    ConfereBuscas(rs, {{"NOME DO CLIENTE", "LIKE", "carlos*", ""},
                       {"Código do cliente", ">", "00000008", ""},
                       {"Código do cliente", ">=", "00000008", "00000008"}});
}

TEST_P(LinhasMotores, BuscaComFiltroEOrdemDefinidos) {
    BancoDeTeste b(GetParam());
    InsereClientes(b);
    GRecordSet rs;
    rs.SetDataBase(&b.Banco());
    rs.SetSource("Clientes");
    rs.OpenRecordSet();
    rs.SetSort("[Cidade], [Código do cliente]");
    rs.SetFilter("[Uf] = 'PE'");
    ASSERT_EQ(rs.RecordCount(), 2);

    // A seek looks at every row held, not only the filtered ones, and leaves them unfiltered
    // in the Sort order, on the row found.
    rs.SeekRecord("NOME DO CLIENTE", "=", {"abd motores"});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000007");
    EXPECT_EQ(rs.RecordCount(), 8);
    EXPECT_EQ(rs.Sort(), "[Cidade], [Código do cliente]");
    const QVariant marca = rs.BookMark();
    EXPECT_EQ(Percorre(rs, "Código do cliente"),
              QStringList({"00000002", "00000006", "00000007", "00000008", "00000004", "00000005", "00000001",
                           "00000003"}));
    rs.SetBookMark(marca);
    EXPECT_EQ(rs.FieldValue("Código do cliente").toString(), "00000007");
    ConfereBuscas(rs, {{"DATA DE NASCIMENTO", ">=", "10/05/1980", "00000001"}, {"Código do cliente", "<", "00000002", "00000001"}});
}

// Something else runs on the walk's own connection after the walk read its first rows, with
// the default cursor and with the background one: the walk still gives every row as it was at
// the open, what ran lands whole, and nothing waits on the statement still being read.
struct CasoDuranteCaminhada {
    const char* nome;
    std::function<void(BancoDeTeste&)> faz;
    // The rows the table holds afterwards and how many of them read "depois" (-1: not looked
    // at, the connection being closed).
    int linhas;
    int depois;
};

TEST_P(LinhasMotores, CaminhadaGuardaAsLinhasDaAberturaEnquantoOutroComandoRoda) {
    constexpr int kLinhas = 6000; // past the background fetch's first step
    const auto Executa = [](BancoDeTeste& b, const char* sql) {
        b.Banco().Execute(QString::fromUtf8(sql), true);
    };
    const CasoDuranteCaminhada casos[] = {
        {"UPDATE", [&](BancoDeTeste& b) { Executa(b, "UPDATE \"Valores\" SET \"Texto\" = 'depois'"); },
         kLinhas, kLinhas},
        {"DELETE", [&](BancoDeTeste& b) { Executa(b, "DELETE FROM \"Valores\" WHERE \"Id\" > 10"); }, 10, 0},
        {"INSERT",
         [&](BancoDeTeste& b) {
             Executa(b, "INSERT INTO \"Valores\" (\"Id\", \"Texto\") VALUES (9999, 'depois')");
         },
         kLinhas + 1, 1},
        {"transação",
         [&](BancoDeTeste& b) {
             b.Banco().BeginTrans();
             Executa(b, "UPDATE \"Valores\" SET \"Texto\" = 'depois' WHERE \"Id\" > 5500");
             b.Banco().CommitTrans();
         },
         kLinhas, 500},
        {"transação desfeita",
         [&](BancoDeTeste& b) {
             b.Banco().BeginTrans();
             Executa(b, "DELETE FROM \"Valores\"");
             b.Banco().RollBackTrans();
         },
         kLinhas, 0},
        {"outro recordset",
         [&](BancoDeTeste& b) {
             GRecordSet outro;
             outro.SetDataBase(&b.Banco());
             outro.SetSource("Valores");
             outro.SetWhere("[Id] = 5999");
             outro.OpenRecordSet();
             outro.Edit();
             outro.SetFieldValue("Texto", "depois");
             outro.Update();
         },
         kLinhas, 1},
        {"esquema",
         [&](BancoDeTeste& b) {
             Executa(b, "ALTER TABLE \"Valores\" ADD COLUMN \"Nova\" INTEGER");
             Executa(b, "UPDATE \"Valores\" SET \"Texto\" = 'depois' WHERE \"Id\" = 6000");
         },
         kLinhas, 1},
        {"outra estação e depois esta",
         [&](BancoDeTeste& b) {
             b.OutraConexao().Execute(
                 QStringLiteral("UPDATE \"Valores\" SET \"Texto\" = 'depois' WHERE \"Id\" = 5998"), true);
             Executa(b, "UPDATE \"Valores\" SET \"Texto\" = 'depois' WHERE \"Id\" = 5999");
         },
         kLinhas, 2},
        {"banco fechado", [](BancoDeTeste& b) { b.Banco().CloseConnection(); }, -1, -1},
    };
    for (const CasoDuranteCaminhada& caso : casos) {
        for (const qint32 cursor : {-1, 4}) {
            SCOPED_TRACE(std::string(caso.nome) + (cursor == 4 ? " (em segundo plano)" : ""));
            BancoDeTeste b(GetParam(), kEstruturaTipos);
            b.Sql(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO \"Valores\" (\"Id\", \"Texto\") SELECT i, 'antes' FROM n")
                    .arg(kLinhas));
            GRecordSet rs;
            rs.SetDataBase(&b.Banco());
            rs.SetCursorType(cursor);
            rs.SetSource("Valores");
            rs.OpenRecordSet();
            rs.MoveFirst();
            rs.MoveNext();
            ASSERT_NO_THROW(caso.faz(b));
            qint64 soma = 0;
            int lidas = 0, antes = 0;
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
                ++lidas;
                soma += rs.FieldValue(QStringLiteral("Id")).toInt();
                antes += rs.FieldValue(QStringLiteral("Texto")).toString() == QLatin1String("antes");
            }
            EXPECT_EQ(lidas, kLinhas);
            EXPECT_EQ(antes, kLinhas);
            EXPECT_EQ(soma, qint64(kLinhas) * (kLinhas + 1) / 2);
            EXPECT_EQ(rs.RecordCount(), kLinhas);
            EXPECT_FALSE(rs.ErroBusca().has_value());
            if (caso.linhas < 0) continue;
            EXPECT_EQ(b.Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Valores\"")),
                      QStringList{QString::number(caso.linhas)});
            EXPECT_EQ(b.Coluna(QStringLiteral("SELECT COUNT(*) FROM \"Valores\" WHERE \"Texto\" = 'depois'")),
                      QStringList{QString::number(caso.depois)});
        }
    }
}

// A walk over many rows reads them as it goes, but leaves no statement running on the
// connection once the program waits for events; a few rows are read whole at the open.
TEST(LinhasSQLite, NenhumComandoFicaAbertoEnquantoOProgramaEspera) {
    BancoDeTeste b(Motor::SQLite, kEstruturaTipos);
    const auto Abertos = [&] {
        int n = 0;
        sqlite3* db = MotorSQLite::Handle(b.Banco().Connection());
        for (sqlite3_stmt* st = sqlite3_next_stmt(db, nullptr); st; st = sqlite3_next_stmt(db, st))
            n += sqlite3_stmt_busy(st) != 0;
        return n;
    };
    for (const int linhas : {5, 3000}) {
        SCOPED_TRACE(linhas);
        b.Sql(QStringLiteral("DELETE FROM \"Valores\""));
        b.Sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO \"Valores\" (\"Id\", \"Texto\") SELECT i, 'linha' FROM n")
                  .arg(linhas));
        GRecordSet rs;
        rs.SetDataBase(&b.Banco());
        rs.SetSource("Valores");
        rs.OpenRecordSet();
        EXPECT_EQ(Abertos(), linhas > 1000 ? 1 : 0);
        EXPECT_EQ(rs.state(), 1);
        QCoreApplication::processEvents();
        EXPECT_EQ(Abertos(), 0);
        int lidas = 0;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            ++lidas;
        EXPECT_EQ(lidas, linhas);
        EXPECT_EQ(rs.RecordCount(), linhas);
    }
}

// A statement that fails part way through its rows: the open gives the first rows, and the
// failure reaches whoever first needs a row past them (a move, the count), also when another
// statement made the walk read the rest meanwhile; the other statement itself runs.
TEST(LinhasSQLite, FalhaNoMeioDasLinhasChegaAQuemPassaDelas) {
    BancoDeTeste b(Motor::SQLite, kEstruturaTipos);
    b.Sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                         "INSERT INTO \"Valores\" (\"Id\", \"Texto\") SELECT i, 'linha' FROM n"));
    enum class Antes { Nada, Contagem, OutroComando };
    for (const Antes antes : {Antes::Nada, Antes::Contagem, Antes::OutroComando}) {
        SCOPED_TRACE(int(antes));
        GRecordSet rs;
        rs.SetDataBase(&b.Banco());
        // json() refuses the text from row 1001 on.
        QString sql =
            QStringLiteral("SELECT \"Id\", CASE WHEN \"Id\" > 1000 THEN json('x') ELSE 1 END AS \"Ok\" "
                           "FROM \"Valores\"");
        ASSERT_NO_THROW(rs.OpenRecordSet(sql, nullptr, true));
        EXPECT_EQ(rs.FieldValue(QStringLiteral("Id")).toInt(), 1);
        if (antes == Antes::Contagem) {
            EXPECT_THROW(rs.RecordCount(), GErro);
            continue;
        }
        if (antes == Antes::OutroComando) {
            b.Sql(QStringLiteral("UPDATE \"Valores\" SET \"Texto\" = 'depois' WHERE \"Id\" = 1"));
            EXPECT_TRUE(rs.ErroBusca().has_value());
            EXPECT_EQ(b.Coluna(QStringLiteral("SELECT \"Texto\" FROM \"Valores\" WHERE \"Id\" = 1")),
                      QStringList{"depois"});
        }
        int lidas = 0;
        try {
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                lidas = rs.FieldValue(QStringLiteral("Id")).toInt();
            ADD_FAILURE() << "a walk past the failing row ended without it";
        } catch (const GErro& e) {
            EXPECT_TRUE(e.Descricao().contains(QLatin1String("JSON"), Qt::CaseInsensitive))
                << e.Descricao().toStdString();
        }
        EXPECT_EQ(lidas, 1000);
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, LinhasMotores, ::testing::Values(Motor::SQLite, Motor::PostgreSQL),
                         [](const ::testing::TestParamInfo<Motor>& i) { return NomeMotor(i.param).toStdString(); });
