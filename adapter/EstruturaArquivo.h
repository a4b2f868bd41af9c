#pragma once
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include "TipoBanco.h"

namespace zorv {

// Field type numbers of the copy (the old engine's): what the conversion goes by.
enum TipoCampoFisico : int {
    CAMPO_DESCONHECIDO = 0,
    CAMPO_LOGICO = 1,
    CAMPO_BYTE = 2,
    CAMPO_INTEIRO = 3,
    CAMPO_LONGO = 4,
    CAMPO_MOEDA = 5,
    CAMPO_SIMPLES = 6,
    CAMPO_DUPLO = 7,
    CAMPO_DATA = 8,
    CAMPO_TEXTO = 10,
    CAMPO_BINARIO = 11,
    CAMPO_MEMO = 12,
};

// True for the number types (logical values count as numbers: True is -1).
bool CampoNumerico(int tipo);

// A column as the engine's catalogue holds it.
struct CampoFisico {
    QString Nome;
    QString Declarado; // the declared type, as MotorBanco::TipoDeclarado writes it
    int Tipo = CAMPO_DESCONHECIDO;
    int Tamanho = 0; // characters of a text; bytes of a number or date, as the old engine had them
    bool Obrigatorio = false;
    bool Chave = false;
    bool operator==(const CampoFisico&) const = default;
};

struct TabelaFisica {
    QString Nome;
    QList<CampoFisico> Campos;
    QStringList NomesCampos() const;
    const CampoFisico* Campo(const QString& nome) const; // by name, case ignored
};

// The declared type read back onto a type number and size, by one table.
CampoFisico TipoDoDeclarado(const QString& declarado);

// The tables of a database in the engine's order (SQLite's own tables left out), each
// with its columns in order, read from the engine's catalogue. On PostgreSQL `esquema`
// names the schema (empty: the connection's current one).
QList<TabelaFisica> LeEstrutura(const QSqlDatabase& db, TipoBanco tipo, const QString& esquema = QString());

// Same number of columns and, position by position, the same name up to case, type, size
// and flags.
bool MesmaEstrutura(const TabelaFisica& a, const TabelaFisica& b);

} // namespace zorv
