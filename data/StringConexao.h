#pragma once
#include <QList>
#include <QString>

namespace zorv {

// The settings that fill the placeholders of a connection-string template.
struct ValoresConexao {
    QString Provider;               // [PROVIDER]
    QString Driver;                 // [DRIVER]
    QString Server;                 // [SERVER]
    QString Username;               // [USER]
    QString Password;               // [PASSWORD]
    QString DataBaseName;           // [DATABASE]
    bool TrustedConnection = false; // [TRUSTED]: "yes" or "no"
    qint16 Dialeto = -1;            // [DIALECT]
    QString DataBaseDir;            // [PATH]
};

// One "key=value" part of the built connection string.
struct ParteConexao {
    QString Chave;
    QString Valor;
    bool SemIgual = false; // the template part had no "="
    friend bool operator==(const ParteConexao&, const ParteConexao&) = default;
};

// Takes the template apart at ";" and keeps the parts that apply: with a trusted connection
// the parts whose value is "[USER]" or "[PASSWORD]" go, otherwise a "[PASSWORD]" part goes
// when there is no password; with connectOnly a "[DATABASE]" part goes; empty parts go.
// Each part is split into key and value at its first "=" before anything is filled in, and
// each placeholder of the template is then replaced once by its setting: a setting is never
// read for placeholders or separators, so a password holding ";" or "[PATH]" stays one value.
QList<ParteConexao> PartesConexao(const QString& modelo, const ValoresConexao& valores, bool connectOnly);

// The parts joined as "key=value;key=value" (for showing; drivers get the parts themselves).
QString TextoConexao(const QList<ParteConexao>& partes);

// The value of the first part whose key is one of `chaves` (compared ignoring case and
// surrounding blanks); nothing when none is there.
const ParteConexao* ProcuraParte(const QList<ParteConexao>& partes,
                                 std::initializer_list<const char*> chaves);

// Templates for the two engines of this platform.
QString ModeloConexaoSQLite();     // "Data Source=[PATH][DATABASE]"
QString ModeloConexaoPostgreSQL(); // host, port, database, user and password

} // namespace zorv
