/*
 * Seeds the rows a service-order test stands on by running SQL straight on a GDataBase. SqlNativo
 * runs a statement and releases it, UmValor reads back one value, and each Insere helper adds one
 * row with its values bound, so quotes and accents in names need no escaping. PreparaCenario calls
 * them in a fixed order: the parameters row, customers before their vehicles, then parts and
 * payment forms. SemRelacoes lets a writer store rows the schema's relations would refuse, and
 * turns the checks back on after it.
 */
#pragma once
// Shared by the service-order tests: the rows an order stands on (vehicle, customer, parts,
// payment forms, parameters), written by SQL on the database the test created from ZORV.XML.
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

#include "GDataBase.h"
#include "TipoBanco.h"
#include "VbDate.h"

namespace zorv::teste {

// Statements written for both engines: names in double quotes, values bound.
inline void SqlNativo(GDataBase& b, const QString& sql, const QVariantList& valores = {}) {
    // finish() releases the statement's result set, so the same connection is free for the next
    // statement.
    b.Execute(sql, valores, true).finish();
}

inline QVariant UmValor(GDataBase& b, const QString& sql, const QVariantList& valores = {}) {
    QSqlQuery q = b.Execute(sql, valores, true);
    // Only the first column of the first row is read; a query that returns no row answers an
    // invalid QVariant.
    return q.next() ? q.value(0) : QVariant();
}

// Runs `escreve` with the relations of ZORV.XML switched off, for rows an old database may hold.
inline void SemRelacoes(GDataBase& b, const std::function<void()>& escreve) {
    // SQLite and PostgreSQL switch relation checks off in different ways, so the engine picks the
    // statement.
    const bool sqlite = b.DataBaseType() == BANCO_SQLITE;
    SqlNativo(b, sqlite ? QStringLiteral("PRAGMA foreign_keys = OFF") : QStringLiteral("SET session_replication_role = replica"));
    escreve();
    // Checks come back only after escreve returns, so rows it wrote stay as written and are not
    // checked again.
    SqlNativo(b, sqlite ? QStringLiteral("PRAGMA foreign_keys = ON") : QStringLiteral("SET session_replication_role = origin"));
}

inline void DefineControleEstoque(GDataBase& b, bool controla) {
    // Emptying the table first leaves exactly one parameters row, even when a test calls this
    // twice.
    SqlNativo(b, QStringLiteral("DELETE FROM \"Parâmetros\""));
    // Flags are stored as -1 for true and 0 for false, here and in the payment forms and orders.
    SqlNativo(b, QStringLiteral("INSERT INTO \"Parâmetros\" (\"Nome da empresa\", \"Controlar estoque\") VALUES (?, ?)"),
              {QStringLiteral("OFICINA TESTE"), controla ? -1 : 0});
}

inline void InsereCliente(GDataBase& b, const QString& codigo, const QString& nome) {
    SqlNativo(b, QStringLiteral("INSERT INTO \"Clientes\" (\"Código do cliente\", \"Nome do cliente\") VALUES (?, ?)"),
              {codigo, nome});
}

inline void InsereVeiculo(GDataBase& b, const QString& cliente, const QString& placa, int km = 0) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Veiculos do cliente\" (\"Código do cliente\", \"Placa ou chassi\", \"Km\") "
                             "VALUES (?, ?, ?)"),
              {cliente, placa, km});
}

inline void InserePeca(GDataBase& b, const QString& codigo, const QString& tipo, const QString& descricao,
                       double estoque, double preco = 10) {
    // The reference is "REF" plus the code's last three characters (00000001 gives REF001);
    // initial and current stock are both set to `estoque`, with no entries or exits.
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Peças ou serviços\" (\"Código da peça\", \"Tipo\", \"Descrição\", "
                             "\"Referência\", \"Preço de venda\", \"Estoque inicial\", \"Entradas\", \"Saídas\", "
                             "\"Estoque atual\") VALUES (?, ?, ?, ?, ?, ?, 0, 0, ?)"),
              {codigo, tipo, descricao, QStringLiteral("REF") + codigo.right(3), preco, estoque, estoque});
}

inline void InsereForma(GDataBase& b, const QString& forma, bool geraReceber) {
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Formas de pagamento\" (\"Descrição da forma\", \"Gerar conta a receber\") "
                             "VALUES (?, ?)"),
              {forma, geraReceber ? -1 : 0});
}

// An order header as a saved form leaves it.
inline void InsereOrdem(GDataBase& b, const QString& codigo, const QString& placa, const QString& cliente,
                        const QString& nome, const QDate& entrada, bool descPerc = false, double desconto = 0,
                        int km = 1) {
    // The entry date is written as VbDate's date-time text; each order starts ABERTA, with all
    // three totals at zero.
    SqlNativo(b,
              QStringLiteral("INSERT INTO \"Ordem de serviço\" (\"Código da os\", \"Placa ou chassi\", \"Código do "
                             "cliente\", \"Nome do cliente\", \"Km atual\", \"Data entrada\", \"Situação da os\", "
                             "\"Desc por perc\", \"Desconto\", \"Valor total peças\", \"Valor total\", \"Valor total "
                             "liq\") VALUES (?, ?, ?, ?, ?, ?, 'ABERTA', ?, ?, 0, 0, 0)"),
              {codigo, placa, cliente, nome, km, VbDate::DeData(entrada).TextoDataHora(), descPerc ? -1 : 0, desconto});
}

// The usual stage: customer 00000001 with vehicle ABC1234, parts 00000001 (PEÇA, stock 3),
// 00000002 (PEÇA, stock 10), 00000003 (SERVIÇO), payment forms BOLETO (receivable) and DINHEIRO.
inline void PreparaCenario(GDataBase& b, bool controlaEstoque = true) {
    // Runs first, so it replaces any parameters row the database already held.
    DefineControleEstoque(b, controlaEstoque);
    InsereCliente(b, QStringLiteral("00000001"), QStringLiteral("JOSÉ DA SILVA"));
    InsereCliente(b, QStringLiteral("00000002"), QStringLiteral("MARIA SOUZA"));
    InsereVeiculo(b, QStringLiteral("00000001"), QStringLiteral("ABC1234"), 1000);
    InsereVeiculo(b, QStringLiteral("00000002"), QStringLiteral("XYZ9876"), 500);
    InserePeca(b, QStringLiteral("00000001"), QStringLiteral("PEÇA"), QStringLiteral("FILTRO DE ÓLEO"), 3, 25);
    InserePeca(b, QStringLiteral("00000002"), QStringLiteral("PEÇA"), QStringLiteral("PASTILHA"), 10, 80);
    // The service row has no stock (0) and a price of 50.
    InserePeca(b, QStringLiteral("00000003"), QStringLiteral("SERVIÇO"), QStringLiteral("MÃO DE OBRA"), 0, 50);
    InsereForma(b, QStringLiteral("BOLETO"), true);
    InsereForma(b, QStringLiteral("DINHEIRO"), false);
}

} // namespace zorv::teste
