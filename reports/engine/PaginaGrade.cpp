#include "PaginaGrade.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace zorv {

namespace {

// The rounds in which the columns move; more could only undo the moves already made.
constexpr int kVoltas = 4;

using Coluna = std::pair<AlinhamentoGrade, int>;

Coluna ColunaDe(const TextoGrade& t) {
    return {t.alinhamento, t.ancora};
}

bool Cifra(const TextoGrade& t) {
    return t.numero || EhCifra(t.texto);
}

// The first and last columns a text takes at its own column (blanks at its ends take none).
std::pair<int, int> Vao(const TextoGrade& t) {
    const QString texto = t.texto.normalized(QString::NormalizationForm_C);
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && texto[inicio] == QLatin1Char(' '))
        ++inicio;
    while (fim > inicio && texto[fim - 1] == QLatin1Char(' '))
        --fim;
    return {t.coluna + int(inicio), t.coluna + int(fim) - 1};
}

// How each text of a laid line stands: 0 cut or given way, 1 whole, 2 whole at its own column
// (a figure).
std::vector<int> Postos(const std::vector<TextoGrade>& textos, const LinhaAssentada& l) {
    std::vector<int> r(textos.size());
    for (size_t i = 0; i < textos.size(); ++i) {
        const auto [inicio, fim] = Vao(textos[i]);
        const QString texto = textos[i]
                                  .texto.normalized(QString::NormalizationForm_C)
                                  .mid(inicio - textos[i].coluna, fim - inicio + 1);
        if (!texto.isEmpty() && l.linha.mid(inicio + l.desvios[i], texto.size()) != texto) continue;
        r[i] = Cifra(textos[i]) && l.desvios[i] == 0 ? 2 : 1;
    }
    return r;
}

// The figures of a table's columns on a page: the first and last column of each column's.
using VaosCifras = std::map<Coluna, std::pair<int, int>>;

// What stands at an edge of a heading's block: the heading, on its line, or its column's figures,
// on the other lines; both where they start or end together.
enum Borda : int { kTexto = 1, kCifras = 2 };

// A text of a line heading a column of amounts, with its column's figures on the page: the
// columns they take together, and what stands at each edge.
struct Bloco {
    Coluna coluna;
    int inicio = 0, fim = 0;
    int esquerda = kTexto, direita = kTexto;
};

// The blanks between two blocks side by side: one where the same kind stands at both facing
// edges (texts of one line, figures that share lines), `margem` between a heading and another
// column's figures, which never share a line.
int Separacao(const Bloco& a, const Bloco& b, int margem) {
    return (a.direita & b.esquerda) ? 1 : margem;
}

// How far block `a` runs into the block after it (above 0), the blanks between them counted.
int Falta(const Bloco& a, const Bloco& b, int margem) {
    return a.fim + Separacao(a, b, margem) + 1 - b.inicio;
}

// The blocks of a heading line, left to right, each text `desvios` off its column. With `desliza`,
// a left-aligned heading narrower than its column's figures may be pushed inside them: its
// block's left edge is its figures'.
std::vector<Bloco> Blocos(const std::vector<TextoGrade>& textos, const std::vector<int>& desvios,
                          const VaosCifras& cifras, bool desliza) {
    std::vector<Bloco> r;
    for (size_t i = 0; i < textos.size(); ++i) {
        const TextoGrade& t = textos[i];
        auto [inicio, fim] = Vao(t);
        if (inicio > fim) continue;
        inicio += desvios[i];
        fim += desvios[i];
        Bloco b{ColunaDe(t), inicio, fim};
        if (const auto c = cifras.find(b.coluna); c != cifras.end() && !Cifra(t)) {
            const auto [de, ate] = c->second;
            b.esquerda = (inicio <= de ? kTexto : 0) | (de <= inicio ? kCifras : 0);
            b.direita = (fim >= ate ? kTexto : 0) | (ate >= fim ? kCifras : 0);
            if (desliza && t.alinhamento == AlinhamentoGrade::Esquerda && inicio >= de &&
                fim - inicio < ate - de)
                b.esquerda = kCifras;
            b.inicio = std::min(inicio, de);
            b.fim = std::max(fim, ate);
        }
        r.push_back(b);
    }
    std::stable_sort(r.begin(), r.end(), [](const Bloco& a, const Bloco& b) { return a.inicio < b.inicio; });
    return r;
}

// True when the line as laid has every heading of a column of figures at its column (with
// `desliza`, a left-aligned one may stand pushed right inside its figures) and no block running
// into the next.
bool Partida(const std::vector<TextoGrade>& textos, const VaosCifras& cifras, int colunas, int margem,
             bool desliza) {
    const std::vector<int> desvios = AssentaLinha(textos, colunas).desvios;
    for (size_t i = 0; i < textos.size(); ++i) {
        const TextoGrade& t = textos[i];
        const auto c = cifras.find(ColunaDe(t));
        if (Cifra(t) || c == cifras.end() || desvios[i] == 0) continue;
        if (!desliza || t.alinhamento != AlinhamentoGrade::Esquerda || desvios[i] < 0 ||
            Vao(t).second + desvios[i] > c->second.second)
            return false;
    }
    const std::vector<Bloco> blocos = Blocos(textos, desvios, cifras, false);
    for (size_t i = 0; i + 1 < blocos.size(); ++i)
        if (Falta(blocos[i], blocos[i + 1], margem) > 0) return false;
    return true;
}

// The moves that part a heading line's blocks. Where a block runs into an amounts' block, or into
// one that moved, its column moves left as far, and so on leftwards, but no further than the
// blocks before it leave room (packed against the line's start, the columns that do not move
// where they stand); an amounts' block still run into moves right where the line has room.
std::map<Coluna, int> Passos(std::vector<Bloco> blocos, int margem, int colunas) {
    // The furthest left each block can go: the blocks before it packed against the line's start,
    // a column that does not move where it stands (or pushed right by those before it).
    std::vector<int> ate(blocos.size());
    for (size_t i = 0; i < blocos.size(); ++i) {
        const Bloco& b = blocos[i];
        const bool move = b.coluna.first == AlinhamentoGrade::Esquerda;
        const int depois = i == 0 ? 0
                                  : ate[i - 1] + blocos[i - 1].fim - blocos[i - 1].inicio + 1 +
                                        Separacao(blocos[i - 1], b, margem);
        ate[i] = move ? depois : std::max(depois, b.inicio);
    }
    std::map<Coluna, int> passos;
    for (size_t i = blocos.size() - 1; i-- > 0;) {
        const Coluna& seguinte = blocos[i + 1].coluna;
        const int falta = std::min(Falta(blocos[i], blocos[i + 1], margem), blocos[i].inicio - ate[i]);
        if (falta <= 0 || blocos[i].coluna.first != AlinhamentoGrade::Esquerda ||
            (seguinte.first == AlinhamentoGrade::Esquerda && !passos.count(seguinte)))
            continue;
        passos[blocos[i].coluna] -= falta;
        blocos[i].inicio -= falta;
        blocos[i].fim -= falta;
    }
    for (size_t i = 0; i + 1 < blocos.size(); ++i) {
        const int falta = Falta(blocos[i], blocos[i + 1], margem);
        if (falta <= 0 || blocos[i + 1].coluna.first != AlinhamentoGrade::Direita ||
            blocos[i + 1].fim + falta >= colunas)
            continue;
        passos[blocos[i + 1].coluna] += falta;
        blocos[i + 1].inicio += falta;
        blocos[i + 1].fim += falta;
    }
    return passos;
}

} // namespace

QStringList AssentaPaginaGrade(const std::vector<std::vector<TextoGrade>>& linhas, int colunas) {
    // The columns of the page's tables: texts aligned alike on one column on more than one line.
    // A column on one line only (a heading's page number) has no other line to keep to.
    std::map<Coluna, int> linhasDa;
    for (const std::vector<TextoGrade>& linha : linhas) {
        std::set<Coluna> nesta;
        for (const TextoGrade& t : linha)
            nesta.insert(ColunaDe(t));
        for (const Coluna& c : nesta)
            ++linhasDa[c];
    }
    const auto daTabela = [&](const Coluna& c) {
        const auto l = linhasDa.find(c);
        return l != linhasDa.end() && l->second > 1;
    };
    // The lines with their columns moved; the figures of a column moved for figures hold it.
    std::map<Coluna, int> movidas;
    std::set<Coluna> fixas;
    const auto movida = [&](std::vector<TextoGrade> textos) {
        for (TextoGrade& t : textos) {
            if (const auto m = movidas.find(ColunaDe(t)); m != movidas.end()) t.coluna += m->second;
            t.fixa = Cifra(t) && fixas.count(ColunaDe(t));
        }
        return textos;
    };
    // How far each table column's texts stand off it on the lines, the furthest: its figures
    // either way, its descriptions when pulled left.
    const auto pede = [&](const std::vector<TextoGrade>& textos, std::map<Coluna, int>& pedidos) {
        const std::vector<int> desvios = AssentaLinha(textos, colunas).desvios;
        // Texts of one column that fall on one line push each other: moving their column would
        // not part them.
        std::map<Coluna, int> vezes;
        for (const TextoGrade& t : textos)
            ++vezes[ColunaDe(t)];
        for (size_t i = 0; i < textos.size(); ++i) {
            const Coluna c = ColunaDe(textos[i]);
            if (!daTabela(c) || vezes[c] > 1 || (!Cifra(textos[i]) && desvios[i] > 0)) continue;
            if (int& p = pedidos[c]; std::abs(desvios[i]) > std::abs(p)) p = desvios[i];
        }
    };
    for (int volta = 0; volta < kVoltas; ++volta) {
        // A column moves where its figures alone on their lines put it, and then holds there:
        // the descriptions make room for it. Else where the whole lines put it, so that it
        // stands alike on all of them.
        std::map<Coluna, int> firmes, brandos;
        for (const std::vector<TextoGrade>& linha : linhas) {
            const std::vector<TextoGrade> textos = movida(linha);
            std::vector<TextoGrade> cifras;
            for (const TextoGrade& t : textos)
                if (Cifra(t)) cifras.push_back(t);
            pede(cifras, firmes);
            pede(textos, brandos);
        }
        bool moveu = false;
        for (const auto& [coluna, desvio] : brandos) {
            const auto firme = firmes.find(coluna);
            const bool fixa = firme != firmes.end() && firme->second != 0;
            const int d = fixa ? firme->second : desvio;
            if (d == 0) continue;
            movidas[coluna] += d;
            if (fixa) fixas.insert(coluna);
            moveu = true;
        }
        if (!moveu) break;
    }
    // A table's headings over their columns. On a line that heads a column of amounts, each
    // heading and the figures of its column on the page make one block, and blocks stand apart
    // (`Passos`): no heading stands over another column's figures. A blank between a heading
    // and another column's figures is sought first; where the line has no room for it, none;
    // then a heading narrower than its figures may stand pushed inside them. The moved columns
    // hold. The moves are taken only where every line keeps every text whole, and every figure
    // at its column, as it did without them; where none parts the blocks, the first so taken.
    const auto cifrasDasColunas = [&] {
        VaosCifras r;
        for (const std::vector<TextoGrade>& linha : linhas)
            for (const TextoGrade& t : movida(linha)) {
                if (!Cifra(t) || !daTabela(ColunaDe(t))) continue;
                const auto [inicio, fim] = Vao(t);
                const auto [c, novo] = r.try_emplace(ColunaDe(t), inicio, fim);
                if (!novo) c->second = {std::min(c->second.first, inicio), std::max(c->second.second, fim)};
            }
        return r;
    };
    const auto postos = [&] {
        std::vector<std::vector<int>> r;
        for (const std::vector<TextoGrade>& linha : linhas) {
            const std::vector<TextoGrade> textos = movida(linha);
            r.push_back(Postos(textos, AssentaLinha(textos, colunas)));
        }
        return r;
    };
    struct Tentativa {
        int margem;
        bool desliza;
    };
    constexpr Tentativa kTentativas[] = {{1, false}, {0, false}, {0, true}};
    std::vector<std::vector<int>> antes; // how the lines stand with the moves taken so far
    VaosCifras cifras = cifrasDasColunas(); // read again once moves are taken
    const auto cabecalho = [&](const TextoGrade& t) {
        return !Cifra(t) && t.alinhamento == AlinhamentoGrade::Direita && cifras.count(ColunaDe(t));
    };
    for (const std::vector<TextoGrade>& linha : linhas) {
        if (std::none_of(linha.begin(), linha.end(), cabecalho)) continue;
        const std::map<Coluna, int> movidasAntes = movidas;
        const std::set<Coluna> fixasAntes = fixas;
        std::optional<std::tuple<std::map<Coluna, int>, std::set<Coluna>, std::vector<std::vector<int>>>>
            primeira;
        for (const auto& [margem, desliza] : kTentativas) {
            const std::vector<TextoGrade> textos = movida(linha);
            if (Partida(textos, cifras, colunas, margem, desliza)) {
                primeira.reset();
                break;
            }
            const std::vector<Bloco> blocos =
                Blocos(textos, std::vector<int>(textos.size(), 0), cifras, desliza);
            const std::map<Coluna, int> passos = Passos(blocos, margem, colunas);
            if (passos.empty()) continue;
            if (antes.empty()) antes = postos();
            for (const auto& [coluna, passo] : passos) {
                movidas[coluna] += passo;
                fixas.insert(coluna);
            }
            std::vector<std::vector<int>> depois = postos();
            bool perde = false;
            for (size_t l = 0; l < antes.size(); ++l)
                for (size_t i = 0; i < antes[l].size(); ++i)
                    perde = perde || depois[l][i] < antes[l][i];
            if (!perde && Partida(movida(linha), cifrasDasColunas(), colunas, margem, desliza)) {
                antes = std::move(depois);
                primeira.reset();
                break;
            }
            if (!perde && !primeira) primeira.emplace(movidas, fixas, std::move(depois));
            movidas = movidasAntes;
            fixas = fixasAntes;
        }
        if (primeira) std::tie(movidas, fixas, antes) = std::move(*primeira);
        if (movidas != movidasAntes) cifras = cifrasDasColunas();
    }
    QStringList r;
    r.reserve(qsizetype(linhas.size()));
    for (const std::vector<TextoGrade>& linha : linhas)
        r << AssentaLinha(movida(linha), colunas).linha;
    return r;
}

} // namespace zorv
