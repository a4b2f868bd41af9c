#include "PaginaGrade.h"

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
    QStringList r;
    r.reserve(qsizetype(linhas.size()));
    for (const std::vector<TextoGrade>& linha : linhas)
        r << AssentaLinha(movida(linha), colunas).linha;
    return r;
}

} // namespace zorv
