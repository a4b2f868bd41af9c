#pragma once
#include <QList>
#include <QString>
#include <QStringList>

namespace zorv {

class MotorBanco;
class GDataBase;
class GRelation;

// A relation as the database holds it: trigger groups of the schema are merged into one.
struct RelacaoFisica {
    QString Nome;        // the relation's name (for a trigger group, the text before its last "-")
    QString Base;        // referenced table
    QString Estrangeira; // referencing table
    QStringList ColunasBase;
    QStringList ColunasEstrangeiras;
    bool Update = false; // cascade updates
    bool Delete = false; // cascade deletes
};

// The statements that build a database from its schema, in the order they run.
struct ScriptEstrutura {
    QStringList Preparacao; // extensions and functions
    QStringList Tabelas;    // CREATE TABLE, in schema order
    QStringList Indices;    // CREATE INDEX, after all tables
    QStringList Numeracao;  // what numbers the internally numbered columns, where the type cannot
    QStringList Relacoes;   // relations added after the tables (empty where they are inside them)
    struct Consulta {
        QString Nome;
        QString Comando;
    };
    QList<Consulta> Consultas; // saved queries as views
};

// The relations of the schema as the database holds them. A trigger entry (names ending in
// "-<mark>.0" to ".3") contributes its cascade flags to the group; the group's relation
// takes the tables and columns of its ".0" entry and exists once its ".3" entry is read.
QList<RelacaoFisica> RelacoesFisicas(const GDataBase& banco);

// The statements for the schema of the database on the engine. Names keep the schema's
// spelling and are quoted; names over 30 characters are shortened with NomeCurto.
ScriptEstrutura GeraScriptEstrutura(const GDataBase& banco, const MotorBanco& motor);

// The physical name of an index: unique in the database, derived from the table and the
// index's logical name (which stays in the schema model).
QString NomeFisicoIndice(const QString& tabela, const QString& indice);

// The clause that makes one relation: " CONSTRAINT ... FOREIGN KEY ... REFERENCES ...".
QString ClausulaRelacao(const RelacaoFisica& r, const MotorBanco& motor);

} // namespace zorv
