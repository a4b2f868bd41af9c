#pragma once
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "CelulasLinha.h"

namespace zorv {

// One field of an opened query: its name as the engine gives it, its column type, and the
// schema table and column it comes from (empty for an expression or a column the schema
// does not know).
struct CampoRecordset {
    QString Nome;
    qint32 Tipo = 0;
    QString TabelaBase;
    QString ColunaBase;
    bool AutoNumerado = false;
};

// One row held in memory. The bookmark stays with the row whatever the order or filter.
struct LinhaRecordset {
    CelulasLinha Valores;
    qint32 Marcador = 0;
    bool Excluida = false;
};
// Every row of a long result is held: kept to half a cache line.
static_assert(sizeof(LinhaRecordset) <= 32);

// The rows held, in chunks of a fixed count: appending never moves the rows already held
// (nor copies them as a growing array would), so a reference to a row stays good.
class TabelaLinhas {
public:
    TabelaLinhas() = default;
    TabelaLinhas(const TabelaLinhas&) = delete;
    TabelaLinhas& operator=(const TabelaLinhas&) = delete;
    ~TabelaLinhas();

    size_t size() const { return tamanho_; }
    bool empty() const { return tamanho_ == 0; }
    LinhaRecordset& operator[](size_t i) { return pedacos_[i >> kBits][i & kMascara]; }
    const LinhaRecordset& operator[](size_t i) const { return pedacos_[i >> kBits][i & kMascara]; }
    // A row made in its place at the end.
    void emplace_back(CelulasLinha&& valores, qint32 marcador) {
        if ((tamanho_ >> kBits) == pedacos_.size()) NovoPedaco();
        new (&(*this)[tamanho_]) LinhaRecordset{std::move(valores), marcador, false};
        ++tamanho_;
    }

private:
    void NovoPedaco();
    static constexpr size_t kBits = 10;
    static constexpr size_t kMascara = (size_t(1) << kBits) - 1;
    std::vector<LinhaRecordset*> pedacos_;
    size_t tamanho_ = 0;
    // Past the first chunk, chunks are laid in large shared pieces (PedacosLinhas), of which
    // the last has room from `livre_` on.
    std::vector<std::shared_ptr<char[]>> grandes_;
    size_t livre_ = 0;
};

// The rows and fields of one open, shared by a recordset and its clones.
class RecordsetDados {
public:
    QVector<CampoRecordset> Campos;
    TabelaLinhas Linhas;
    // Rows marked deleted so far, by this recordset or a clone.
    quint64 Exclusoes = 0;

    // Rebuilds the name index after Campos was filled.
    void IndexaCampos();
    // The position of a field by name (ignoring case; a long name also by its short form),
    // -1 when none.
    int IndiceCampo(const QString& nome) const;

    // The string a field's text was last read into, to be written again when no one holds it
    // (CelulasLinha::Le).
    QString& TextoLido(int campo) {
        if (size_t(campo) >= textosLidos_.size()) [[unlikely]]
            textosLidos_.resize(std::max(size_t(Campos.size()), size_t(campo) + 1));
        return textosLidos_[size_t(campo)];
    }

    // The column type of every field, in order.
    QVector<qint32> Tipos() const;

    // Appends a row with a new bookmark; answers its position.
    int Adiciona(CelulasLinha&& valores);
    // The position of the row with that bookmark, -1 when none.
    int IndiceDoMarcador(qint32 marcador) const;

private:
    QHash<QString, int> porNome_;
    std::vector<QString> textosLidos_;
    // Bookmarks come from one rising counter, so a table's rows hold them in rising order and a
    // binary search finds one; only once the counter has wrapped does the table need an index.
    bool marcadoresCrescentes_ = true;
    mutable QHash<qint32, int> porMarcador_;
    mutable QVector<qint32> tipos_;
};

} // namespace zorv
