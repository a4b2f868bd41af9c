#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <utility>

namespace zorv {

class GColumn;
class GDataBase;
class GRecordSet;

// The origin codes of generated rows: the parts form's initial stock and the loose entries
// and exits carry their form numbers, the others fixed codes of their writers.
enum OrigemLancamento : int {
    OrigemEstoqueInicial = 308,
    OrigemItemOS = 571,
    OrigemPagamentoOS = 600,
    OrigemItemNota = 609,
    OrigemParcelaNota = 610,
    OrigemEntradaAvulsa = 633,
    OrigemSaidaAvulsa = 634,
};

// One origin: the source table (whose rows carry Int~lan), the generated table, its link
// index over Cod~lan, and the generated row's own counted key with its counter's start value.
struct DestinoLancamento {
    int origem;
    const char* tabelaOrigem;
    const char* tabelaGerada;
    const char* indiceLigacao;
    const char* colunaChave;
    QVariant inicioChave;
};

// The row of an origin; raises 3265 for a code that is none of the seven.
const DestinoLancamento& Destino(int origem);

// The source's internal row number, which the database gives every new row.
inline constexpr const char* kColunaIntLan = "Int~lan";
// The link key column of a generated row.
inline constexpr const char* kColunaCodLan = "Cod~lan";

// The link key: the origin in 3 digits, "-", the source row's Int~lan in its last 8 digits,
// and "-001-000" (633 and 12 give "633-00000012-001-000").
QString ChaveLancamento(const QVariant& origem, const QVariant& intLan);

// The Int~lan of the row a recordset has just stored (its insert gave it back).
QVariant IntLanDaLinha(GRecordSet& origem);

// The columns a generated row gets from its writer's caller, by name, in the order set.
class ColunasLancamento {
public:
    void SetFieldValue(const QString& coluna, const QVariant& valor) { valores_.append({coluna, valor}); }
    void ReservaEspaco(qsizetype n) { valores_.reserve(n); }
    const QList<std::pair<QString, QVariant>>& Valores() const { return valores_; }

private:
    QList<std::pair<QString, QVariant>> valores_;
};

// Writes, finds and deletes the rows one origin generates, by their link key, on the
// database's own connection (the caller's transaction covers them). One writer serves many
// keys: a key is looked up by a kept SELECT, a row found is rewritten through a recordset
// opened on it, and a new row is inserted straight away.
class GravadorLancamento {
public:
    GravadorLancamento(GDataBase& banco, int origem);
    ~GravadorLancamento();

    // Seeks the key through the link index; the row found is then Linhas()'s current row.
    bool Localiza(const QString& chave);
    // Edits the row of the key, or adds one with Cod~lan and its own key reserved (and
    // confirmed once stored); `preenche` sets the other columns, written as a recordset writes
    // them; the row is stored. For a source row just inserted (`origemNova`), a row already
    // under the key was left by a deleted source row whose number came back: it is unlinked
    // (Cod~lan emptied), never rewritten.
    void Grava(const QString& chave, const std::function<void(ColunasLancamento&)>& preenche,
               bool origemNova = false);
    // The row of the key, when there is one, goes to `desfaz` (to take back what it did) and
    // is deleted; answers whether it was there.
    bool Exclui(const QString& chave, const std::function<void(GRecordSet&)>& desfaz = {});

    GRecordSet& Linhas() { return *linhas_; }
    const DestinoLancamento& Destino() const { return destino_; }

private:
    bool Existe(const QString& chave);
    // The new row inserted with the columns set, Cod~lan and the reserved key among them.
    void Insere(const ColunasLancamento& colunas);
    // The generated table's column a caller names (its full or its short name); null when the
    // table has none.
    const GColumn* ColunaGerada(const QString& nome);
    void Esquece() noexcept;

    GDataBase& banco_;
    const DestinoLancamento& destino_;
    std::unique_ptr<GRecordSet> linhas_;
    const QString consultaChave_;
    // The columns found by name, for the schema in use (dropped with the recordset).
    QHash<QString, const GColumn*> colunas_;
    // Closes the recordset when the schema or the connection is replaced; declared last so it
    // goes first.
    QObject vigia_;
};

} // namespace zorv
