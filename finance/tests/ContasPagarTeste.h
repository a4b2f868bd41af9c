#pragma once
// Payables on a fresh database: rows of `Contas a pagar` and `Fornecedores` written by the test,
// and columns read back in one form on both engines (dates "yyyy-mm-dd", every number with two
// decimals, logical values too, since SQLite gives a whole amount back as an integer; Null as
// "<null>").
#include <QSqlQuery>
#include <QSqlRecord>

#include "BancoFormTeste.h"
#include "GErro.h"
#include "Numeros.h"
#include "VbDate.h"

namespace zorv::teste {

struct ContaTeste {
    const char* codigo;
    const char* situacao = "ABERTO";
    double valor = 100;
    QDate vencimento = QDate(2024, 3, 15);
    double multa = 0;
    bool multaPerc = false;
    double juros = 0;
    bool jurosPerc = false;
};

inline QString TextoColuna(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("<null>");
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return QString::number(v.toDouble(), 'f', 2);
    if (std::optional<VbDate> d = DataDoVariant(v)) return d->TextoData();
    const QString t = v.toString();
    if (const std::optional<VbDate> d = VbDate::DeTexto(t)) return d->TextoData();
    bool numero = false;
    const double n = t.toDouble(&numero);
    return numero && t.contains(u'.') ? QString::number(n, 'f', 2) : t;
}

// Inserts the payable with its supplier "0000001" named "FORNECEDOR UM", issued 1 March 2024.
inline void InsereConta(GDataBase& banco, const ContaTeste& c) {
    banco
        .Execute(
            QStringLiteral(
                "INSERT INTO [Contas a pagar] ([Código conta pagar], [Número conta pagar], [Situação pg], "
                "[Código do fornecedor], [Nome fantasia/nome], [Descrição da conta], [Data emissão], "
                "[Data vencimento], Valor, [Mora/multa], [Mora/multa em percentual], Juros, "
                "[Juros em percentual]) VALUES (?, 'NF-1', ?, '0000001', 'FORNECEDOR UM', 'PEÇAS', ?, ?, ?, "
                "?, "
                "?, ?, ?)"),
            {QString::fromUtf8(c.codigo), QString::fromUtf8(c.situacao),
             QVariant::fromValue(VbDate::DeData(QDate(2024, 3, 1))),
             QVariant::fromValue(VbDate::DeData(c.vencimento)), c.valor, c.multa,
             qint16(c.multaPerc ? -1 : 0), c.juros, qint16(c.jurosPerc ? -1 : 0)})
        .finish();
}

inline void InsereFornecedor(GDataBase& banco, const QString& codigo, const QString& nome) {
    banco
        .Execute(QStringLiteral(
                     "INSERT INTO Fornecedores ([Código do fornecedor], [Nome fantasia/nome]) VALUES (?, ?)"),
                 {codigo, nome})
        .finish();
}

// The columns of one payable, joined by "|".
inline QString LinhaConta(GDataBase& banco, const QString& codigo, const QString& colunas) {
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT ") + colunas +
                                    QStringLiteral(" FROM [Contas a pagar] WHERE [Código conta pagar] = ?"),
                                {codigo});
    if (!q.next()) return QStringLiteral("<ausente>");
    QStringList r;
    for (int i = 0; i < q.record().count(); ++i)
        r << TextoColuna(q.value(i));
    return r.join(u'|');
}

inline int ContaLinhas(GDataBase& banco, const QString& condicao = QStringLiteral("1 = 1"),
                       const QVariantList& valores = {}) {
    QSqlQuery q =
        banco.Execute(QStringLiteral("SELECT COUNT(*) FROM [Contas a pagar] WHERE ") + condicao, valores);
    return q.next() ? q.value(0).toInt() : -1;
}

// The key counter of `Contas a pagar`: value and pending reservations ("" before the first).
inline QString ContadorContas(GDataBase& banco) {
    QSqlQuery q = banco.Execute(
        QStringLiteral("SELECT [SYS~Valor], [SYS~Pendentes] FROM [SYS~Sequencial] WHERE [SYS~Tabela] = ? AND "
                       "[SYS~Campo] = ?"),
        {QStringLiteral("Contas a pagar"), QStringLiteral("Código conta pagar")});
    return q.next() ? q.value(0).toString() + u'/' + q.value(1).toString() : QString();
}

} // namespace zorv::teste
