#include "RecordsetDados.h"

#include <limits>
#include <memory>
#include <new>
#include <utility>

#include "NomesCurtos.h"
#include "PedacosLinhas.h"

namespace zorv {

namespace {

// Bookmarks are unique in the process, so one left from an earlier open never finds a row.
qint32 ProximoMarcador() {
    static qint32 proximo = 0;
    if (proximo == std::numeric_limits<qint32>::max()) proximo = 0;
    return ++proximo;
}

} // namespace

TabelaLinhas::~TabelaLinhas() {
    for (size_t i = 0; i < tamanho_; ++i)
        (*this)[i].~LinhaRecordset();
    if (!pedacos_.empty()) std::allocator<LinhaRecordset>().deallocate(pedacos_[0], kMascara + 1);
}

void TabelaLinhas::NovoPedaco() {
    constexpr size_t kBytes = sizeof(LinhaRecordset) * (kMascara + 1);
    static_assert(kBytes <= PedacosLinhas::kGrande && alignof(LinhaRecordset) <= 16);
    // A short result holds its first chunk alone; a long one goes on in large pieces.
    if (pedacos_.empty()) {
        pedacos_.push_back(std::allocator<LinhaRecordset>().allocate(kMascara + 1));
        return;
    }
    if (grandes_.empty() || PedacosLinhas::kGrande - livre_ < kBytes) {
        grandes_.push_back(PedacosLinhas::Toma(PedacosLinhas::kGrande));
        livre_ = 0;
    }
    pedacos_.push_back(reinterpret_cast<LinhaRecordset*>(grandes_.back().get() + livre_));
    livre_ += (kBytes + 15) & ~size_t(15);
}

void RecordsetDados::IndexaCampos() {
    porNome_.clear();
    for (int i = int(Campos.size()) - 1; i >= 0; --i)
        porNome_.insert(Campos.at(i).Nome.toCaseFolded(), i);
}

int RecordsetDados::IndiceCampo(const QString& nome) const {
    const auto it = porNome_.constFind(nome.toCaseFolded());
    if (it != porNome_.constEnd()) return it.value();
    const QString curto = NomeCurto(nome);
    if (curto != nome) return porNome_.value(curto.toCaseFolded(), -1);
    return -1;
}

QVector<qint32> RecordsetDados::Tipos() const {
    // Every keyed read asks: the list is kept, and made again only when a field's type differs
    // from it (checked here, as Campos is open to change).
    const QVector<qint32>& feitos = std::as_const(tipos_);
    bool iguais = feitos.size() == Campos.size();
    for (qsizetype i = 0; iguais && i < feitos.size(); ++i)
        iguais = feitos[i] == Campos[i].Tipo;
    if (!iguais) {
        QVector<qint32> t;
        t.reserve(Campos.size());
        for (const CampoRecordset& c : Campos)
            t.append(c.Tipo);
        tipos_ = std::move(t);
    }
    return tipos_;
}

int RecordsetDados::Adiciona(CelulasLinha&& valores) {
    const qint32 marcador = ProximoMarcador();
    if (!Linhas.empty() && marcador <= Linhas[Linhas.size() - 1].Marcador) marcadoresCrescentes_ = false;
    Linhas.emplace_back(std::move(valores), marcador);
    return int(Linhas.size()) - 1;
}

int RecordsetDados::IndiceDoMarcador(qint32 marcador) const {
    if (marcadoresCrescentes_) {
        size_t de = 0, ate = Linhas.size();
        while (de < ate) {
            const size_t meio = de + (ate - de) / 2;
            if (Linhas[meio].Marcador < marcador)
                de = meio + 1;
            else
                ate = meio;
        }
        return de < Linhas.size() && Linhas[de].Marcador == marcador ? int(de) : -1;
    }
    // Rows are only ever appended, so the index grows from where it stopped.
    for (int i = int(porMarcador_.size()); i < int(Linhas.size()); ++i)
        porMarcador_.insert(Linhas[size_t(i)].Marcador, i);
    return porMarcador_.value(marcador, -1);
}

} // namespace zorv
