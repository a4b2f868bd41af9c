#include "PaginaGrade.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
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
    // heading and the figures of its column on the page make one block. Where a block runs into
    // an amounts' block, or into one that moved, its column moves left as far, and so on
    // leftwards; an amounts' block run into moves right where the line has room: no heading
    // stands over another column's figures. The moved columns hold. The moves are taken only
    // where every line keeps every text whole, and every figure at its column, as it did
    // without them.
    std::map<Coluna, std::pair<int, int>> cifras; // first and last column of a column's figures
    for (const std::vector<TextoGrade>& linha : linhas)
        for (const TextoGrade& t : movida(linha)) {
            if (!Cifra(t) || !daTabela(ColunaDe(t))) continue;
            const auto [inicio, fim] = Vao(t);
            const auto [c, novo] = cifras.try_emplace(ColunaDe(t), inicio, fim);
            if (!novo) c->second = {std::min(c->second.first, inicio), std::max(c->second.second, fim)};
        }
    const auto cabecalho = [&](const TextoGrade& t) {
        return !Cifra(t) && t.alinhamento == AlinhamentoGrade::Direita && cifras.count(ColunaDe(t));
    };
    const auto postos = [&] {
        std::vector<std::vector<int>> r;
        for (const std::vector<TextoGrade>& linha : linhas) {
            const std::vector<TextoGrade> textos = movida(linha);
            r.push_back(Postos(textos, AssentaLinha(textos, colunas)));
        }
        return r;
    };
    std::vector<std::vector<int>> antes; // how the lines stand with the moves taken so far
    for (const std::vector<TextoGrade>& linha : linhas) {
        if (std::none_of(linha.begin(), linha.end(), cabecalho)) continue;
        struct Bloco {
            Coluna coluna;
            int inicio, fim;
        };
        std::vector<Bloco> blocos;
        for (const TextoGrade& t : movida(linha)) {
            auto [inicio, fim] = Vao(t);
            if (inicio > fim) continue;
            if (const auto c = cifras.find(ColunaDe(t)); c != cifras.end() && !Cifra(t))
                inicio = std::min(inicio, c->second.first), fim = std::max(fim, c->second.second);
            blocos.push_back({ColunaDe(t), inicio, fim});
        }
        if (blocos.size() < 2) continue;
        std::stable_sort(blocos.begin(), blocos.end(),
                         [](const Bloco& a, const Bloco& b) { return a.inicio < b.inicio; });
        std::map<Coluna, int> passos;
        for (size_t i = blocos.size() - 1; i-- > 0;) {
            const Coluna& seguinte = blocos[i + 1].coluna;
            const int falta = blocos[i].fim + 2 - blocos[i + 1].inicio;
            if (falta <= 0 || blocos[i].coluna.first != AlinhamentoGrade::Esquerda ||
                (seguinte.first == AlinhamentoGrade::Esquerda && !passos.count(seguinte)))
                continue;
            passos[blocos[i].coluna] -= falta;
            blocos[i].inicio -= falta;
            blocos[i].fim -= falta;
        }
        for (size_t i = 0; i + 1 < blocos.size(); ++i) {
            const int falta = blocos[i].fim + 2 - blocos[i + 1].inicio;
            if (falta <= 0 || blocos[i + 1].coluna.first != AlinhamentoGrade::Direita ||
                blocos[i + 1].fim + falta >= colunas)
                continue;
            passos[blocos[i + 1].coluna] += falta;
            blocos[i + 1].inicio += falta;
            blocos[i + 1].fim += falta;
        }
        if (passos.empty() ||
            std::any_of(blocos.begin(), blocos.end(), [](const Bloco& b) { return b.inicio < 0; }))
            continue;
        if (antes.empty()) antes = postos();
        const std::map<Coluna, int> movidasAntes = movidas;
        const std::set<Coluna> fixasAntes = fixas;
        for (const auto& [coluna, passo] : passos) {
            movidas[coluna] += passo;
            fixas.insert(coluna);
        }
        std::vector<std::vector<int>> depois = postos();
        bool perde = false;
        for (size_t l = 0; l < antes.size(); ++l)
            for (size_t i = 0; i < antes[l].size(); ++i)
                perde = perde || depois[l][i] < antes[l][i];
        if (perde) {
            movidas = movidasAntes;
            fixas = fixasAntes;
        } else {
            antes = std::move(depois);
        }
    }
    QStringList r;
    r.reserve(qsizetype(linhas.size()));
    for (const std::vector<TextoGrade>& linha : linhas)
        r << AssentaLinha(movida(linha), colunas).linha;
    return r;
}

} // namespace zorv
