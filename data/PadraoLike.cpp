#include "PadraoLike.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>

namespace zorv {

namespace {

// Where the pattern has the one-character wildcard; no code point has this value.
constexpr char32_t kQualquerUm = 0xFFFFFFFFu;
constexpr std::size_t kNaoAchou = std::u32string_view::npos;

} // namespace

// Counts the characters compared and asks the caller's stop now and then.
class PadraoLike::Contador {
public:
    explicit Contador(const Parada& parar) : parar_(parar) {}
    // True once the caller said to stop.
    bool Passo(std::size_t passos) {
        passos_ += passos;
        if (passos_ < kPassosEntrePerguntas) return false;
        passos_ = 0;
        if (parar_ && parar_()) parado_ = true;
        return parado_;
    }
    bool Parado() const { return parado_; }

private:
    const Parada& parar_;
    std::size_t passos_ = 0;
    bool parado_ = false;
};

PadraoLike::PadraoLike(std::u32string_view padrao, const Regras& regras) {
    Trecho atual;
    const auto fecha = [&] {
        // Two "any run" wildcards in a row are one: a middle run that is empty is left out.
        if (trechos_.empty() || !atual.letras.empty()) trechos_.push_back(std::move(atual));
        atual = Trecho();
    };
    for (std::size_t i = 0; i < padrao.size(); ++i) {
        const char32_t c = padrao[i];
        if (regras.temEscape && c == regras.escape) {
            if (i + 1 == padrao.size()) {
                nuncaCasa_ = true;
                break;
            }
            atual.letras += QChar::toCaseFolded(padrao[++i]);
        } else if (c == U'%' || (regras.asterisco && c == U'*')) {
            fecha();
        } else if (regras.sublinhado && c == U'_') {
            atual.letras += kQualquerUm;
            atual.temQualquerUm = true;
        } else {
            atual.letras += QChar::toCaseFolded(c);
        }
    }
    trechos_.push_back(std::move(atual));
    // The first run is matched at the start and the last at the end; those between are sought.
    for (std::size_t t = 1; t + 1 < trechos_.size(); ++t) {
        Trecho& trecho = trechos_[t];
        if (trecho.temQualquerUm) continue;
        const std::u32string& l = trecho.letras;
        trecho.falha.assign(l.size(), 0);
        std::size_t k = 0;
        for (std::size_t i = 1; i < l.size(); ++i) {
            while (k > 0 && l[i] != l[k])
                k = trecho.falha[k - 1];
            if (l[i] == l[k]) ++k;
            trecho.falha[i] = k;
        }
    }
}

bool PadraoLike::CasaEm(const Trecho& t, std::u32string_view texto, std::size_t pos) {
    const std::u32string& l = t.letras;
    if (!t.temQualquerUm) return texto.compare(pos, l.size(), l) == 0;
    for (std::size_t j = 0; j < l.size(); ++j)
        if (l[j] != kQualquerUm && l[j] != texto[pos + j]) return false;
    return true;
}

std::size_t PadraoLike::Procura(const Trecho& t, std::u32string_view texto, std::size_t inicio,
                                std::size_t fim, Contador& contador) {
    const std::u32string& l = t.letras;
    const std::size_t m = l.size();
    if (fim < inicio || fim - inicio < m) return kNaoAchou;
    if (t.temQualquerUm) {
        // Every place is tried: the cost is the text's length times the run's, and the stop is
        // asked meanwhile.
        for (std::size_t s = inicio; s + m <= fim; ++s) {
            std::size_t j = 0;
            while (j < m && (l[j] == kQualquerUm || l[j] == texto[s + j]))
                ++j;
            if (j == m) return s;
            if (contador.Passo(j + 1)) return kNaoAchou;
        }
        return kNaoAchou;
    }
    std::size_t k = 0;
    for (std::size_t i = inicio; i < fim; ++i) {
        if (k == 0) {
            // Nothing matched yet: straight to the next place of the run's first character.
            const auto* p = std::find(texto.data() + i, texto.data() + fim, l[0]);
            const std::size_t salto = std::size_t(p - (texto.data() + i));
            if (contador.Passo(salto)) return kNaoAchou;
            i += salto;
            if (i == fim) return kNaoAchou;
        }
        while (k > 0 && texto[i] != l[k])
            k = t.falha[k - 1];
        if (texto[i] == l[k]) ++k;
        if (k == m) return i + 1 - m;
        if (contador.Passo(1)) return kNaoAchou;
    }
    return kNaoAchou;
}

PadraoLike::Resultado PadraoLike::Casa(std::u32string_view texto, const Parada& parar) const {
    if (nuncaCasa_) return Resultado::NaoCasa;
    const std::size_t n = texto.size();
    const Trecho& primeiro = trechos_.front();
    if (trechos_.size() == 1)
        return primeiro.letras.size() == n && CasaEm(primeiro, texto, 0) ? Resultado::Casa
                                                                         : Resultado::NaoCasa;
    const Trecho& ultimo = trechos_.back();
    if (primeiro.letras.size() + ultimo.letras.size() > n) return Resultado::NaoCasa;
    if (!CasaEm(primeiro, texto, 0) || !CasaEm(ultimo, texto, n - ultimo.letras.size()))
        return Resultado::NaoCasa;
    // Each middle run at its leftmost place after the one before: a later place would leave less
    // room to those after it.
    Contador contador(parar);
    std::size_t pos = primeiro.letras.size();
    const std::size_t fim = n - ultimo.letras.size();
    for (std::size_t t = 1; t + 1 < trechos_.size(); ++t) {
        const std::size_t achado = Procura(trechos_[t], texto, pos, fim, contador);
        if (contador.Parado()) return Resultado::Parado;
        if (achado == kNaoAchou) return Resultado::NaoCasa;
        pos = achado + trechos_[t].letras.size();
    }
    return Resultado::Casa;
}

std::u32string PontosDoTexto(const QString& texto) {
    const QList<uint> u = texto.toUcs4();
    return std::u32string(u.begin(), u.end());
}

std::u32string PontosDobrados(const QString& texto) {
    return PontosDoTexto(texto.toCaseFolded());
}

} // namespace zorv
