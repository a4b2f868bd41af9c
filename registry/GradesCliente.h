#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>
#include <optional>

#include "RegrasClientes.h"

namespace zorv::clientes {

// The customer form's child grids, by index.
enum GradeCliente : int { GradeVeiculos = 0, GradeOS = 1, GradeContasReceber = 2 };

// The statement grid `indice` shows for the customer: its base statement with the customer in
// WHERE (the orders newest first), in the Jet form the database rewrites.
QString SqlGradeCliente(int indice, const QString& codigoCliente);

// One check of a grid row: the 1-based column, the test that fails it, the message.
struct Checagem {
    int coluna;
    bool (*falha)(const QVariant&);
    const char* mensagem;
};

// The checks in order, stopping at the first that fails; with `todaLinha` false (a single
// cell) only the first runs.
Recusa Checa(const QVariantList& colunas, bool todaLinha, std::initializer_list<Checagem> checagens);
bool Vazia(const QVariant& v);
// Neither empty nor a date.
bool DataIlegal(const QVariant& v);

// A grid callback's answer to a refused row: the flag, the column and the message.
inline void AplicaRecusa(const Recusa& r, bool& ok, int& coluna, QString& mensagem) {
    if (r.Aceita()) return;
    ok = false;
    coluna = r.coluna;
    mensagem = r.mensagem;
}

// A row's checks. `todaLinha` is false while the user moves between cells: only the first
// check runs then. The column of a refusal is the grid column (1-based).
Recusa ValidaVeiculo(const QVariantList& colunas, bool todaLinha);
Recusa ValidaContaReceber(const QVariantList& colunas, bool todaLinha);

// "Valor total serviços" of an order: "Valor total" less "Valor total peças".
double ValorServicos(const QVariant& valorTotal, const QVariant& valorPecas);

// Row colours (Windows values), or nothing to keep the grid's own.
std::optional<quint32> CorLinhaOS(const QString& situacao);
std::optional<quint32> CorLinhaContasReceber(const QString& situacao);

} // namespace zorv::clientes
