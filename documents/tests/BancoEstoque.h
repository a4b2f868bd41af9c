#pragma once
// Shared by the stock tests: a database from ZORV.XML on either engine, with parts and
// movements written by SQL.
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <memory>

#include "ApoioTeste.h"
#include "Estoque.h"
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

    void InserePeca(const QString& codigo, const QString& tipo, double inicial, double entradas, double saidas,
                    double atual) {
        b->Sql("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", \"Estoque inicial\", "
               "\"Entradas\", \"Saídas\", \"Estoque atual\") VALUES (?, ?, ?, ?, ?, ?, ?)",
               {codigo, tipo, QStringLiteral("PEÇA ") + codigo, inicial, entradas, saidas, atual});
    }
    void InsereMovimento(int id, const QVariant& peca, const QString& tipo, double quantidade,
                         const QVariant& anterior = QVariant(), const QVariant& saldo = QVariant()) {
        b->Sql("INSERT INTO \"Movimentação do estoque\" (\"Id\", \"Código da peça\", \"Tipo movimento\", "
               "\"Quantidade\", \"Saldo anterior\", \"Saldo\") VALUES (?, ?, ?, ?, ?, ?)",
               {id, peca, tipo, quantidade, anterior, saldo});
    }
    // "Entradas Saídas Atual" of a part, as the program reads them.
    QString Colunas(const QString& codigo, GDataBase* banco = nullptr) {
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
