#include "CifraTexto.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace zorv {

namespace {

// What a figure that gives way shows in its place.
constexpr QChar kMarcaDeCifra = u'#';

// What a word of a text is to its figures.
enum class Palavra {
    Texto,    // letters: loses characters from its end
    Numerada, // holds a digit and is no figure ("5W30", "1ª"): goes whole
    Cifra,    // digits, separators, signs: "1.234,56", "(11)", "5555-1234"
    Sinal,    // a sign or currency mark alone: "R$", "-", "%"
    DebCred,  // "D" or "C", closing a figure
};

Palavra Classifica(QStringView p) {
    static constexpr QStringView kSinais = u".,:/-+%()'\u2212";
    bool algarismo = false, marcas = true;
    for (qsizetype i = 0; i < p.size() && marcas; ++i) {
        const QChar c = p[i];
        if (c.isDigit()) {
            algarismo = true;
            continue;
        }
        if (c.isSpace() || c.category() == QChar::Symbol_Currency || kSinais.contains(c)) continue;
        // The letters of a currency mark: "R$", "US$".
        qsizetype j = i;
        while (j < p.size() && j - i < 3 && p[j].isUpper())
            ++j;
        if (j == i || j == p.size() || p[j].category() != QChar::Symbol_Currency) marcas = false;
        i = j;
    }
    if (marcas) return algarismo ? Palavra::Cifra : Palavra::Sinal;
    if (p == u"D" || p == u"C") return Palavra::DebCred;
    const bool numerada = std::any_of(p.cbegin(), p.cend(), [](QChar c) { return c.isDigit(); });
    return numerada ? Palavra::Numerada : Palavra::Texto;
}

// A word, or a run of words that make one figure, of a text: where it starts and ends.
struct Unidade {
    qsizetype inicio = 0, fim = 0;
    Palavra tipo = Palavra::Texto;
};

// The words of a text, those that together make a figure as one unit (`Palavra::Cifra`): the
// figures with the signs and currency marks before and between them and the signs and D/C
// after them.
std::vector<Unidade> Unidades(QStringView texto) {
    std::vector<Unidade> palavras;
    for (qsizetype i = 0; i < texto.size();) {
        if (texto[i] == u' ') {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < texto.size() && texto[j] != u' ')
            ++j;
        palavras.push_back({i, j, Classifica(texto.mid(i, j - i))});
        i = j;
    }
    std::vector<Unidade> unidades;
    for (size_t i = 0; i < palavras.size();) {
        // A sign opens a figure only when a figure follows it.
        size_t j = i;
        while (j < palavras.size() && palavras[j].tipo == Palavra::Sinal)
            ++j;
        if (j == palavras.size() || palavras[j].tipo != Palavra::Cifra) {
            for (; i <= j && i < palavras.size(); ++i) {
                Unidade u = palavras[i];
                if (u.tipo != Palavra::Numerada) u.tipo = Palavra::Texto;
                unidades.push_back(u);
            }
            continue;
        }
        size_t k = j + 1;
        while (k < palavras.size() && palavras[k].tipo != Palavra::Texto &&
               palavras[k].tipo != Palavra::Numerada)
            ++k;
        unidades.push_back({palavras[i].inicio, palavras[k - 1].fim, Palavra::Cifra});
        i = k;
    }
    return unidades;
}

// The ends a word may be cut at, from its whole down to its first character: a letter with
// its combining marks, a surrogate pair and an emoji sequence are one character.
std::vector<qsizetype> Cortes(const QString& texto, const Unidade& u) {
    std::vector<qsizetype> r;
    const bool simples = std::none_of(texto.cbegin() + u.inicio, texto.cbegin() + u.fim, [](QChar c) {
        return c.isSurrogate() || c.isMark() || c == u'\u200D';
    });
    if (simples) {
        for (qsizetype fim = u.fim; fim > u.inicio; --fim)
            r.push_back(fim);
        return r;
    }
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    limites.setPosition(u.fim);
    for (qsizetype fim = u.fim; fim > u.inicio; fim = limites.toPreviousBoundary())
        r.push_back(fim);
    return r;
}

} // namespace

bool EhCifra(QStringView texto) {
    const std::vector<Unidade> u = Unidades(texto);
    return u.size() == 1 && u.front().tipo == Palavra::Cifra;
}

QString EncurtaDescricao(const QString& texto, const std::function<bool(const QString&)>& cabe) {
    if (cabe(texto)) return texto;
    const std::vector<Unidade> unidades = Unidades(texto);
    const qsizetype margem = unidades.empty() ? 0 : unidades.front().inicio;
    // The figures kept at the end, each with the blanks before it.
    QString sufixo;
    // The figures given way to a mark: how far the mark stands from the end of the text, and
    // the figure's width, the most its marks take.
    struct Marca {
        qsizetype doFim = 0, largura = 0;
    };
    std::vector<Marca> marcas;
    // The text up to `fim` and the figures kept; with nothing before them, the figures from
    // their first character.
    const auto forma = [&](qsizetype fim) {
        if (fim > margem) return texto.left(fim) + sufixo;
        qsizetype i = 0;
        while (i < sufixo.size() && sufixo[i] == u' ')
            ++i;
        return texto.left(margem) + sufixo.mid(i);
    };
    // The marks widen into the room the words left, the leftmost first, as the marks of a figure
    // alone on a line do: a figure that gave way is seen to be missing, never read as absent.
    const auto fecha = [&](QString r) {
        for (auto m = marcas.rbegin(); m != marcas.rend(); ++m)
            for (qsizetype n = 1; n < m->largura; ++n) {
                QString mais = r;
                mais.insert(r.size() - m->doFim, kMarcaDeCifra);
                if (!cabe(mais)) break;
                r = std::move(mais);
            }
        return r;
    };
    for (size_t k = unidades.size(); k > 0; --k) {
        const Unidade& u = unidades[k - 1];
        if (u.tipo == Palavra::Cifra) {
            // Kept when it fits with nothing before it, the words before it giving way; else it
            // gives way whole, to a mark where one fits.
            const qsizetype antes = k > 1 ? unidades[k - 2].fim : margem;
            const QString sem = sufixo;
            const QString brancos = texto.mid(antes, u.inicio - antes);
            sufixo = brancos + texto.mid(u.inicio, u.fim - u.inicio) + sem;
            if (cabe(forma(margem))) continue;
            sufixo = brancos + kMarcaDeCifra + sem;
            if (cabe(forma(margem)))
                marcas.push_back({sem.size(), u.fim - u.inicio});
            else
                sufixo = sem;
        } else if (u.tipo != Palavra::Numerada) {
            // The longest cut of the word that fits: a shorter text never fits less.
            const std::vector<qsizetype> cortes = Cortes(texto, u);
            const auto corte = std::partition_point(cortes.cbegin(), cortes.cend(),
                                                    [&](qsizetype fim) { return !cabe(forma(fim)); });
            if (corte != cortes.cend()) return fecha(forma(*corte));
        }
    }
    return sufixo.isEmpty() ? QString() : fecha(forma(margem));
}

} // namespace zorv
