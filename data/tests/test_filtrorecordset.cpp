// The filter and the order the recordset applies to the rows it holds.
#include <gtest/gtest.h>

#include "FiltroRecordset.h"
#include "GColumn.h"
#include "GErro.h"
#include "RecordsetOrdem.h"
#include "VbDate.h"

using namespace zorv;

namespace {

// Nome (TEXTO), Valor (NUMERICO), Data (DATA), Ativo (LOGICO).
const QStringList kCampos = {"Nome", "Valor", "Data", "Ativo", "Nome do cliente"};
// Each type sits at the same index as its field in kCampos, so Resolve can hand back both from one
// loop.
const QList<qint32> kTipos = {TIPO_TEXTO, TIPO_NUMERICO, TIPO_DATA, TIPO_LOGICO, TIPO_TEXTO};

// Hour and minute default to zero, so D(2013, 1, 31) is midnight and lies below D(2013, 1, 31, 14,
// 30); that is why "Data >= '2013-01-31'" keeps both rows 1 and 2.
QVariant D(int a, int m, int d, int h = 0, int mi = 0) {
    return QVariant::fromValue(VbDate::DeDataHora(QDate(a, m, d), QTime(h, mi)));
}

// Built on first use: the date conversions rely on statics of another file.
const QList<QVector<QVariant>>& Fixture() {
    // Each row follows the order of kCampos, and Ativo holds -1 for true and 0 for false, so
    // "Ativo = True" keeps rows 1, 4 and 6.
    static const QList<QVector<QVariant>> linhas = {
        {"JOÃO", 12.5, D(2013, 1, 31), -1, "x"},  {"joão", 100.0, D(2013, 1, 31, 14, 30), 0, "y"},
        {"Joao", 1234.5, QVariant(), 0, "x"},     {QVariant(), 0.0, D(2012, 12, 1), -1, "z"},
        {"O'Brien", -3.0, D(2013, 2, 1), 0, "y"}, {"ABC Peças", 7.0, D(2013, 1, 30, 23, 59), -1, "x"},
    };
    return linhas;
}

// Names match without regard to case, and the first match wins. A name that is in no entry returns
// false; the failure tests expect that case to throw 3265.
bool Resolve(const QString& nome, int& campo, qint32& tipo) {
    for (int i = 0; i < kCampos.size(); ++i) {
        if (kCampos[i].compare(nome, Qt::CaseInsensitive) == 0) {
            campo = i;
            tipo = kTipos[i];
            return true;
        }
    }
    return false;
}

// The 1-based rows the filter keeps, as text: "1,2".
QString Linhas(const QString& expressao) {
    // The expression is parsed here, once. A malformed expression throws GErro from this
    // constructor, before any row is tested.
    const FiltroRecordset f(expressao, Resolve);
    QStringList r;
    for (int i = 0; i < Fixture().size(); ++i)
        if (f.Avalia(Fixture()[i])) r << QString::number(i + 1);
    return r.join(u',');
}

} // namespace

TEST(FiltroRecordset, ComparacoesLogicaEParenteses) {
    struct Caso {
        const char* expressao;
        const char* linhas;
    };
    // Worked case: "Valor > 12.5" keeps only 100.0 and 1234.5, which are rows 2 and 3, because row
    // 1 holds exactly 12.5.
    const Caso casos[] = {
        // Text without regard to case, accents kept: "joão" finds "JOÃO", not "Joao".
        {"Nome = 'joão'", "1,2"},
        {"[Nome] = 'JOAO'", "3"},
        {"Nome <> 'joão'", "3,5,6"}, // a Null is neither equal nor different
        {"Nome = 'O''Brien'", "5"},
        {"Nome LIKE 'jo*'", "1,2,3"},
        {"Nome LIKE '%ã%'", "1,2"},
        {"Nome LIKE 'abc p*S'", "6"},
        {"Nome = NULL", "4"},
        {"Nome <> NULL", "1,2,3,5,6"},
        {"Data = NULL", "3"},
        {"Valor > 12.5", "2,3"},
        {"Valor >= 12.5 AND Valor <= 100", "1,2"},
        {"Valor < -1", "5"},
        {"Valor = 1E2", "2"},
        {"Ativo = True", "1,4,6"},
        {"Ativo = 0", "2,3,5"},
        {"Data >= '2013-01-31' ", "1,2,5"},
        {"Data < #1/31/2013#", "4,6"},
        {"Data = '2013-01-31 14:30:00'", "2"},
        {"Nome = 'joão' OR Valor < 0", "1,2,5"},
        {"(Nome = 'joão' OR Valor < 0) AND Ativo = 0", "2,5"},
        {"Nome = 'joão' OR Valor < 0 AND Ativo = -1", "1,2"}, // AND binds tighter
        {"[Nome do cliente] = 'x' AND Valor > 10", "1,3"},
        {"", "1,2,3,4,5,6"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Linhas(c.expressao).toStdString(), c.linhas) << c.expressao;
    }
}

TEST(FiltroRecordset, ExpressaoInvalidaOuCampoDesconhecidoFalham) {
    struct Caso {
        const char* expressao;
        long numero;
    };
    const Caso casos[] = {
        {"Nome = 'aberto", 3001},       {"Nome 'x'", 3001},     {"(Nome = 'x'", 3001},
        {"Nome = 'x' Valor = 1", 3001}, {"Valor > NULL", 3001}, {"Data = 'amanhã'", 3001},
        {"Sobrenome = 'x'", 3265},      {"= 'x'", 3001},
    };
    for (const Caso& c : casos) {
        // If the constructor returns without throwing, the case fails. Otherwise only the error
        // number is checked: 3265 for the unknown field and 3001 for every other case.
        try {
            FiltroRecordset f(c.expressao, Resolve);
            ADD_FAILURE() << "aceitou " << c.expressao;
        } catch (const GErro& e) {
            EXPECT_EQ(e.Numero(), c.numero) << c.expressao;
        }
    }
}

TEST(RecordsetOrdem, TextoSemCaixaComAcentoJuntoDaLetra) {
    EXPECT_EQ(ComparaTextoJet("joão", "JOÃO"), 0);
    EXPECT_NE(ComparaTextoJet("joão", "JOAO"), 0);
    EXPECT_LT(ComparaTextoJet("Álvaro", "Bruno"), 0);
    // Letters are compared before accents. "abacaxi" and "Ábaco" first differ at 'a' against 'o',
    // so the accent on the Á is never consulted.
    EXPECT_LT(ComparaTextoJet("abacaxi", "Ábaco"), 0); // the accent only breaks ties
    QStringList nomes = {"Bruno", "álvaro", "Ana", "ÉDER", "eduardo", "Álvaro"};
    // "álvaro" and "Álvaro" differ only in case, so their keys are equal and the stable sort keeps
    // them in input order. "ÉDER" sorts before "eduardo" because 'e' comes before 'u'.
    std::stable_sort(nomes.begin(), nomes.end(),
                     [](const QString& a, const QString& b) { return ChaveTextoJet(a) < ChaveTextoJet(b); });
    EXPECT_EQ(nomes.join(",").toStdString(), "álvaro,Álvaro,Ana,Bruno,ÉDER,eduardo");
    // The key orders exactly as the comparison does.
    const QStringList amostra = {"a", "á", "A", "ab", "Áb", "b", "", "z", "Z", "ç", "c"};
    // All 121 ordered pairs of the sample are checked, including the empty string, so the key must
    // agree with ComparaTextoJet in sign, not just in rough order.
    for (const QString& x : amostra)
        for (const QString& y : amostra) {
            const int r = ComparaTextoJet(x, y);
            const int k = QString::compare(ChaveTextoJet(x), ChaveTextoJet(y));
            EXPECT_EQ(r < 0, k < 0) << x.toStdString() << " " << y.toStdString();
            EXPECT_EQ(r == 0, k == 0) << x.toStdString() << " " << y.toStdString();
        }
}

TEST(RecordsetOrdem, ValoresPorTipoENuloPrimeiro) {
    // A null sorts before any value of the field's type, even 0.0 or an empty string.
    EXPECT_LT(ComparaValores(QVariant(), 0.0, TIPO_NUMERICO), 0);
    EXPECT_LT(ComparaValores(QVariant::fromValue(nullptr), QString(), TIPO_TEXTO), 0);
    EXPECT_LT(ComparaValores(9.0, 10.0, TIPO_NUMERICO), 0); // by value, not by text
    EXPECT_LT(ComparaValores(D(2013, 1, 31), D(2013, 1, 31, 0, 1), TIPO_DATA), 0);
    EXPECT_EQ(ComparaValores("ÁGUA", "água", TIPO_TEXTO), 0);

    // Items are split at commas and trimmed, brackets are removed, and DESC or ASC is recognised
    // in any case. A blank string gives no items, but an empty item between two commas throws.
    const QList<ItemOrdem> itens = InterpretaOrdem("Nome, [Data de emissão] DESC , Valor asc");
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens[0].Campo, "Nome");
    EXPECT_FALSE(itens[0].Descendente);
    EXPECT_EQ(itens[1].Campo, "Data de emissão");
    EXPECT_TRUE(itens[1].Descendente);
    EXPECT_EQ(itens[2].Campo, "Valor");
    EXPECT_TRUE(InterpretaOrdem("  ").isEmpty());
    EXPECT_THROW(InterpretaOrdem("Nome, , Valor"), GErro);
}
