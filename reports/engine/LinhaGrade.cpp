#include "LinhaGrade.h"

#include <algorithm>

#include "ReportEngineInterno.h"

namespace zorv {

namespace {

// The longest run of blanks inside a text, the last of the longest ones (justification widens
// the first ones first): where it starts and how long it is.
std::pair<qsizetype, qsizetype> MaiorLacuna(const QString& t) {
    qsizetype inicio = -1, maior = 0;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < t.size() && t[j] == QLatin1Char(' '))
            ++j;
        if (j - i >= maior) {
            inicio = i;
            maior = j - i;
        }
        i = j;
    }
    return {inicio, maior};
}

// Shortens the texts by one character: a blank of the widest run of blanks when some run is
// two or more, else the last character of the text furthest past its band.
void EncurtaUm(std::vector<TextoGrade>& textos) {
    TextoGrade* lacuna = nullptr;
    std::pair<qsizetype, qsizetype> maior{-1, 1};
    for (TextoGrade& t : textos)
        if (const auto l = MaiorLacuna(t.texto); l.second > maior.second) {
            maior = l;
            lacuna = &t;
        }
    if (lacuna) {
        lacuna->texto.remove(maior.first, 1);
        return;
    }
    const auto excesso = [](const TextoGrade& t) {
        return std::pair(!t.numero, t.banda > 0 ? t.texto.size() - t.banda : t.texto.size());
    };
    auto vitima =
        std::max_element(textos.begin(), textos.end(),
                         [&](const TextoGrade& a, const TextoGrade& b) { return excesso(a) < excesso(b); });
    vitima->texto.chop(1);
    vitima->texto = SemBrancosFinais(vitima->texto);
    if (vitima->texto.isEmpty()) textos.erase(vitima);
}

} // namespace

QString AssentaLinhaGrade(std::vector<TextoGrade> textos, int colunas) {
    QString linha(std::max(0, colunas), QLatin1Char(' '));
    // Blanks at either end take no room: a text starts at its first character.
    for (TextoGrade& t : textos) {
        qsizetype i = 0;
        while (i < t.texto.size() && t.texto[i] == QLatin1Char(' '))
            ++i;
        t.coluna += int(i);
        t.texto = SemBrancosFinais(t.texto.mid(i));
    }
    std::erase_if(textos, [](const TextoGrade& t) { return t.texto.isEmpty(); });
    std::stable_sort(textos.begin(), textos.end(),
                     [](const TextoGrade& a, const TextoGrade& b) { return a.coluna < b.coluna; });
    const auto ocupa = [&] {
        qsizetype n = qsizetype(textos.size()) - 1;
        for (const TextoGrade& t : textos)
            n += t.texto.size();
        return n;
    };
    while (!textos.empty() && ocupa() > colunas)
        EncurtaUm(textos);
    // Pushed right past the text before, then pulled back left from the line's end.
    std::vector<int> inicio(textos.size());
    const auto posiciona = [&] {
        for (size_t i = 0; i < textos.size(); ++i)
            inicio[i] =
                std::max(i == 0 ? 0 : inicio[i - 1] + int(textos[i - 1].texto.size()) + 1, textos[i].coluna);
        for (size_t i = textos.size(); i-- > 0;)
            inicio[i] = std::min(inicio[i], (i + 1 == textos.size() ? colunas + 1 : inicio[i + 1]) -
                                                int(textos[i].texto.size()) - 1);
    };
    // A text pulled left of its column gives up the blanks it was widened by first.
    for (bool estreitou = true; estreitou;) {
        posiciona();
        estreitou = false;
        for (size_t i = 0; i < textos.size() && !estreitou; ++i) {
            if (inicio[i] >= textos[i].coluna) continue;
            const auto [lacuna, tamanho] = MaiorLacuna(textos[i].texto);
            if (tamanho > 1) {
                textos[i].texto.remove(lacuna, 1);
                estreitou = true;
            }
        }
    }
    for (size_t i = 0; i < textos.size(); ++i)
        linha.replace(inicio[i], textos[i].texto.size(), textos[i].texto);
    return linha;
}

} // namespace zorv
