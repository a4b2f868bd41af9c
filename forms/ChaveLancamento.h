#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace zorv {

class GBdTrans;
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

// Writes, finds and deletes the rows one origin generates, by their link key, on the
// database's own connection (the caller's transaction covers them). One writer serves many
// keys: its recordset stays open between calls, and a key it does not hold is looked up by a
// kept SELECT before the recordset is opened on it.
class GravadorLancamento {
public:
    GravadorLancamento(GDataBase& banco, int origem);
    ~GravadorLancamento();

    // Seeks the key through the link index; the row found is then Linhas()'s current row.
    bool Localiza(const QString& chave);
    // Edits the row of the key, or adds one with Cod~lan and its own key reserved (and
    // confirmed once stored); `preenche` sets the other columns; the row is stored. For a
    // source row just inserted (`origemNova`), a row already under the key was left by a
    // deleted source row whose number came back: it is unlinked (Cod~lan emptied), never
    // rewritten.
    void Grava(const QString& chave, const std::function<void(GRecordSet&)>& preenche, bool origemNova = false);
    // The row of the key, when there is one, goes to `desfaz` (to take back what it did) and
    // is deleted; answers whether it was there.
    bool Exclui(const QString& chave, const std::function<void(GRecordSet&)>& desfaz = {});

    GRecordSet& Linhas() { return *linhas_; }
    const DestinoLancamento& Destino() const { return destino_; }

private:
    // Whether the recordset of an earlier call is still open on this connection's table, so a
    // new row can be added to it without opening it again.
    bool Mantido();
    bool Existe(const QString& chave);
    void Esquece() noexcept;

    GDataBase& banco_;
    const DestinoLancamento& destino_;
    std::unique_ptr<GRecordSet> linhas_;
    const QString consultaChave_;
    bool mantido_ = false;
    // Receives what makes the open recordset stale (a rollback, the schema or the connection
    // replaced); declared last so it goes first.
    QPointer<GBdTrans> trans_;
    QObject vigia_;
};

} // namespace zorv
