#include "ComparacaoSemCaixa.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zorv {

namespace {

constexpr std::size_t kUnidadesEntreVigias = std::size_t(1) << 16;

// Code points below this have their canonical decomposition in a table, made once.
constexpr char32_t kFimDaTabela = 0x3000;

// The full canonical decomposition of a code point, appended (nothing of Qt's compatibility ones).
void DecompoeCanonico(char32_t c, std::u32string& partes) {
    if (QChar::decompositionTag(c) != QChar::Canonical) {
        partes += c;
        return;
    }
    const QString d = QChar::decomposition(c);
    for (qsizetype i = 0; i < d.size(); ++i) {
        char32_t x = d.at(i).unicode();
        if (QChar::isHighSurrogate(x) && i + 1 < d.size()) {
            x = QChar::surrogateToUcs4(d.at(i).unicode(), d.at(i + 1).unicode());
            ++i;
        }
        DecompoeCanonico(x, partes);
    }
}

const std::vector<std::u32string>& TabelaDecomposicao() {
    static const std::vector<std::u32string> tabela = [] {
        std::vector<std::u32string> t(kFimDaTabela);
        for (char32_t c = 0; c < kFimDaTabela; ++c)
            if (QChar::decompositionTag(c) == QChar::Canonical) DecompoeCanonico(c, t[c]);
        return t;
    }();
    return tabela;
}

// One key of a text, unit by unit, made as it is read: the first key folds case, decomposes
// (NFD: canonical decomposition, then each run of combining characters in canonical order) and
// leaves out the non-spacing marks of the first plane (QString::removeIf, which that key was once
// built with, looks at UTF-16 units); the second only folds case.
class ChaveSemCaixa {
public:
    ChaveSemCaixa(const QString& texto, bool semAcento) : texto_(texto), semAcento_(semAcento) {}

    // The next unit, or -1 at the end.
    int Proxima() {
        while (pos_ >= saida_.size())
            if (!Enche()) return -1;
        return saida_[pos_++];
    }

private:
    void Emite(char32_t c) {
        if (QChar::requiresSurrogates(c)) {
            saida_ += QChar::highSurrogate(c);
            saida_ += QChar::lowSurrogate(c);
        } else {
            saida_ += char16_t(c);
        }
    }

    // A starter and the combining characters after it, in canonical order, without the marks.
    void EmitePendentes() {
        const auto porClasse = [](char32_t x, char32_t y) {
            return QChar::combiningClass(x) < QChar::combiningClass(y);
        };
        // Sorted only when out of order: the sort takes a buffer from the heap even for a pair.
        if (pendentes_.size() > 1 && !std::is_sorted(pendentes_.begin(), pendentes_.end(), porClasse))
            std::stable_sort(pendentes_.begin(), pendentes_.end(), porClasse);
        for (char32_t c : pendentes_)
            if (QChar::requiresSurrogates(c) || QChar::category(c) != QChar::Mark_NonSpacing) Emite(c);
        pendentes_.clear();
    }

    bool Enche() {
        saida_.clear();
        pos_ = 0;
        while (saida_.empty()) {
            if (i_ >= texto_.size()) {
                EmitePendentes();
                return !saida_.empty();
            }
            char32_t c = texto_.at(i_++).unicode();
            if (QChar::isHighSurrogate(c) && i_ < texto_.size() && texto_.at(i_).isLowSurrogate())
                c = QChar::surrogateToUcs4(char16_t(c), texto_.at(i_++).unicode());
            c = QChar::toCaseFolded(c);
            if (!semAcento_) {
                Emite(c);
                continue;
            }
            std::u32string_view partes;
            if (c < kFimDaTabela) {
                const std::u32string& d = TabelaDecomposicao()[c];
                partes = d.empty() ? std::u32string_view(&c, 1) : std::u32string_view(d);
            } else {
                partes_.clear();
                DecompoeCanonico(c, partes_);
                partes = partes_;
            }
            for (char32_t p : partes) {
                if (QChar::combiningClass(p) == 0) EmitePendentes();
                pendentes_ += p;
            }
        }
        return true;
    }

    const QString& texto_;
    const bool semAcento_;
    qsizetype i_ = 0;
    std::u16string saida_;
    std::size_t pos_ = 0;
    std::u32string pendentes_;
    std::u32string partes_;
};

// -1, 0 or 1 as the two keys compare.
int ComparaChaves(ChaveSemCaixa a, ChaveSemCaixa b, VigiaComparacao vigia, void* dados) {
    for (std::size_t unidades = 1;; ++unidades) {
        const int x = a.Proxima();
        const int y = b.Proxima();
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
        if (vigia && unidades % kUnidadesEntreVigias == 0) vigia(dados);
    }
}

// The full comparison, for texts with letters past ASCII. Equal bytes are the same text under
// any rule, so they are not folded and decoded only to come out equal: a key with accents is
// compared with itself at every lookup of its row.
int ComparaForaDoAscii(const char* a, int na, const char* b, int nb, VigiaComparacao vigia, void* dados) {
    if (na == nb && std::memcmp(a, b, std::size_t(na)) == 0) return 0;
    const QString ta = QString::fromUtf8(a, na);
    const QString tb = QString::fromUtf8(b, nb);
    const int r = ComparaChaves(ChaveSemCaixa(ta, true), ChaveSemCaixa(tb, true), vigia, dados);
    return r != 0 ? r : ComparaChaves(ChaveSemCaixa(ta, false), ChaveSemCaixa(tb, false), vigia, dados);
}

} // namespace

int ComparaSemCaixa(const char* a, int na, const char* b, int nb, VigiaComparacao vigia, void* dados) {
    // Plain ASCII texts, the usual case, compare byte by byte with ASCII folding; this gives
    // the same order as the full comparison below.
    const int n = na < nb ? na : nb;
    for (int i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ca >= 0x80 || cb >= 0x80) return ComparaForaDoAscii(a, na, b, nb, vigia, dados);
        if (ca >= 'A' && ca <= 'Z') ca = ca - 'A' + 'a';
        if (cb >= 'A' && cb <= 'Z') cb = cb - 'A' + 'a';
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    for (int i = n; i < na; ++i)
        if (static_cast<unsigned char>(a[i]) >= 0x80) return ComparaForaDoAscii(a, na, b, nb, vigia, dados);
    for (int i = n; i < nb; ++i)
        if (static_cast<unsigned char>(b[i]) >= 0x80) return ComparaForaDoAscii(a, na, b, nb, vigia, dados);
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

} // namespace zorv
