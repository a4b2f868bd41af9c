#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace zorv {

// A LIKE pattern over code points, read once and then matched against many texts in about the
// text's length: the runs between its "any run" wildcards are looked for one after the other,
// each at its leftmost place, a run without the one-character wildcard by a linear search. The
// pattern is handed as typed and the text case folded (PontosDobrados): the escape character is
// compared as typed, as the engines compare it, and every other character of the pattern is case
// folded here.
class PadraoLike {
public:
    struct Regras {
        bool sublinhado = true; // "_" stands for any one character
        bool asterisco = false; // "*" stands for any run, as "%" does
        bool temEscape = false; // the escape character makes the next one plain; a pattern that
                                // ends in a lone one matches nothing, as on SQLite
        char32_t escape = 0;
    };
    enum class Resultado { NaoCasa, Casa, Parado };
    // Asked about every kPassosEntrePerguntas characters compared: true stops the match.
    using Parada = std::function<bool()>;
    static constexpr std::size_t kPassosEntrePerguntas = std::size_t(1) << 16;

    PadraoLike(std::u32string_view padrao, const Regras& regras);

    Resultado Casa(std::u32string_view texto, const Parada& parar = {}) const;

private:
    // A run of the pattern between two "any run" wildcards.
    struct Trecho {
        std::u32string letras; // kQualquerUm where the pattern has the one-character wildcard
        bool temQualquerUm = false;
        std::vector<std::size_t> falha; // Knuth-Morris-Pratt's table, for a run without it
    };
    class Contador;

    static bool CasaEm(const Trecho& t, std::u32string_view texto, std::size_t pos);
    static std::size_t Procura(const Trecho& t, std::u32string_view texto, std::size_t inicio,
                               std::size_t fim, Contador& contador);

    std::vector<Trecho> trechos_; // one more than the "any run" wildcards
    bool nuncaCasa_ = false;      // the pattern ends in a lone escape
};

// A text as code points: as typed, how a pattern reaches PadraoLike; case folded, how a text does.
std::u32string PontosDoTexto(const QString& texto);
std::u32string PontosDobrados(const QString& texto);

} // namespace zorv
