/*
 * A parameterised fixture that runs each test once per Motor on a fresh BancoDeTeste held in b.
 * SetUp skips the PostgreSQL run when no server is reachable; GTEST_SKIP returns before b is made,
 * so no helper may run in a skipped test. The Insere helpers write rows by plain SQL with bound
 * values. Movimentos and Colunas read the results back as strings, so a test can compare them with
 * one EXPECT_EQ. NomeDoMotor gives each instantiation its engine's name.
 */
#pragma once
// Shared by the stock tests: a database from ZORV.XML on either engine, with parts and
// movements written by SQL.
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Estoque.h"
#include "MovimentoAvulso.h"
#include "RecordsetTeste.h"

namespace zorv::teste {

class BancoEstoque : public ::testing::TestWithParam<Motor> {
protected:
    void SetUp() override {
        if (GetParam() == Motor::PostgreSQL && !TemPostgreSQL())
            GTEST_SKIP() << "sem servidor PostgreSQL (ZORV_PG_SOCKET)";
        b = std::make_unique<BancoDeTeste>(GetParam());
    }
    GDataBase& Banco() { return b->Banco(); }

    // The description is "PEÇA " plus the code, so part 00000001 reads back as "PEÇA 00000001".
    // Columns not listed take the table's defaults.
    void InserePeca(const QString& codigo, const QString& tipo, double inicial, double entradas, double saidas,
                    double atual) {
        b->Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Estoque inicial\", "
               "\"Entradas\", \"Saídas\", \"Estoque atual\") VALUES (?, ?, ?, ?, ?, ?, ?)",
               {codigo, tipo, QStringLiteral("PEÇA ") + codigo, inicial, entradas, saidas, atual});
    }
    // Saldo anterior and Saldo default to null, leaving a row with no balance until the balance
    // job fills it.
    void InsereMovimento(int id, const QVariant& peca, const QString& tipo, double quantidade,
                         const QVariant& anterior = QVariant(), const QVariant& saldo = QVariant()) {
        b->Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", "
               "\"Quantidade\", \"Saldo anterior\", \"Saldo\") VALUES (?, ?, ?, ?, ?, ?)",
               {id, peca, tipo, quantidade, anterior, saldo});
    }
    // A stored loose row (its Int~lan as the insert gave it).
    LinhaAvulsa InsereAvulsa(const TipoAvulso& tipo, int id, const QString& peca, double quantidade,
                             const QString& motivo = QStringLiteral("AJUSTE")) {
        // A table name cannot be a bound parameter, so it goes into the text by arg; the values
        // stay bound.
        const QString tabela = QString::fromUtf8(tipo.tabela);
        b->Sql(QStringLiteral("INSERT INTO \"%1\" (\"Id\", \"Data\", \"Código da peça\", \"Quantidade\", \"Motivo\") "
                              "VALUES (?, ?, ?, ?, ?)")
                   .arg(tabela),
               {id, Dia(2013, 5, 31).TextoDataHora(), peca, quantidade, motivo});
        LinhaAvulsa l;
        // The Int~lan is read back because the insert assigns it. If no row matches, value(0) is
        // invalid and the result is 0.
        l.intLan = b->Coluna(QStringLiteral("SELECT \"Int~lan\" FROM \"%1\" WHERE \"Id\" = ?").arg(tabela), {id})
                       .value(0)
                       .toLongLong();
        l.id = id;
        // The same day the insert wrote, so the returned row matches the stored one.
        l.data = QVariant::fromValue(Dia(2013, 5, 31));
        l.peca = peca;
        l.quantidade = Quantidade::DeDouble(quantidade);
        l.motivo = motivo;
        return l;
    }
    // "Id|Cod~lan|Tipo|Descrição|Peça|Quantidade|yyyy-mm-dd" of every movement, by Id.
    QStringList Movimentos() {
        QStringList r;
        QSqlQuery q = Banco().Execute(
            QStringLiteral("SELECT \"Id\", \"Cod~lan\", \"Tipo movimento\", \"Descrição\", \"Código da peça\", "
                           "\"Quantidade\", \"Data\" FROM \"Movimentação do estoque\" ORDER BY \"Id\""),
            true);
        // Quantities go through QuantidadeDe, so 2.5 prints as "2.5". Data is cut to its first 10
        // characters, dropping any time part the engine adds.
        while (q.next())
            r << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                     .arg(q.value(0).toInt())
                     .arg(q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString())
                     .arg(QuantidadeDe(q.value(5)).ParaDouble())
                     .arg(q.value(6).toString().left(10));
        return r;
    }
    // "Entradas Saídas Atual" of a part, as the program reads them.
    QString Colunas(const QString& codigo, GDataBase* banco = nullptr) {
        // The columns come through Estoque::Le, not SQL. The test sees them as the program does,
        // on another connection when banco is given.
        const Estoque::Colunas c = Estoque(banco ? *banco : Banco()).Le(codigo);
        return QStringLiteral("%1 %2 %3")
            .arg(c.entradas.ParaDouble())
            .arg(c.saidas.ParaDouble())
            .arg(c.atual.ParaDouble());
    }

    std::unique_ptr<BancoDeTeste> b;
};

inline std::string NomeDoMotor(const ::testing::TestParamInfo<Motor>& i) {
    return NomeMotor(i.param).toStdString();
}

} // namespace zorv::teste
