#include "LinhaGrade.h"

#include <algorithm>

#include "ReportEngineInterno.h"

namespace zorv {

namespace {

// The mark a figure gives way to: no one reads it as a figure.
constexpr char16_t kMarca = u'#';

// A text of the line as it is being laid.
struct Peca {
    size_t indice = 0; // of the text given
    int coluna = 0;
    QString texto;
    QString inteiro; // the text before it gave way: a description is shortened from it
    int banda = 0;
    bool cifra = false;  // printed whole or as marks
    bool fixa = false;   // holds its column
    bool marca = false;  // given way to marks
    qsizetype largura{}; // a figure's whole width: the most its marks take
};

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

// Takes one blank off the widest run of two or more blanks of any text; false when none has one.
bool EstreitaLacuna(std::vector<Peca>& pecas) {
    Peca* lacuna = nullptr;
    std::pair<qsizetype, qsizetype> maior{-1, 1};
    for (Peca& p : pecas)
        if (const auto l = MaiorLacuna(p.texto); l.second > maior.second) {
            maior = l;
            lacuna = &p;
        }
    if (!lacuna) return false;
    lacuna->texto.remove(maior.first, 1);
    lacuna->inteiro = lacuna->texto;
    return true;
}

// How far a text runs past its band (its whole width when it has none).
qsizetype Excesso(const Peca& p) {
    return p.banda > 0 ? p.texto.size() - p.banda : p.texto.size();
}

// A description `menos` characters or more shorter, as `EncurtaDescricao` gives it from the
// whole text; gone when nothing is left of it, unless `inteira` (then it stays as it is and the
// answer is false).
bool Encurta(std::vector<Peca>& pecas, std::vector<Peca>::iterator p, qsizetype menos = 1,
             bool inteira = false) {
    const qsizetype cabem = p->texto.size() - menos;
    QString texto = SemBrancosFinais(EncurtaDescricao(
        p->inteiro, [cabem](const QString& t) { return SemBrancosFinais(t).size() <= cabem; }));
    if (texto.isEmpty() && inteira) return false;
    p->texto = std::move(texto);
    if (p->texto.isEmpty()) pecas.erase(p);
    return true;
}

// The description that runs furthest past its band (the first of equals) gives way, by the
// characters the line has too many at most, until it runs no further than the next one; false
// when no description is left.
bool EncurtaUmaDescricao(std::vector<Peca>& pecas, qsizetype demais) {
    auto vitima = pecas.end();
    for (auto p = pecas.begin(); p != pecas.end(); ++p)
        if (!p->cifra && (vitima == pecas.end() || Excesso(*p) > Excesso(*vitima))) vitima = p;
    if (vitima == pecas.end()) return false;
    qsizetype menos = std::max<qsizetype>(demais, 1);
    for (auto p = pecas.begin(); p != pecas.end(); ++p)
        if (!p->cifra && p != vitima)
            menos = std::min(menos, std::max<qsizetype>(Excesso(*vitima) - Excesso(*p) + 1, 1));
    Encurta(pecas, vitima, menos);
    return true;
}

// A text gives up a blank it was widened by or, a description when `caracteres`, its last
// characters while any is left; false when it has nothing to give.
bool Cede(std::vector<Peca>& pecas, size_t i, bool caracteres) {
    Peca& p = pecas[i];
    if (const auto [lacuna, tamanho] = MaiorLacuna(p.texto); tamanho > 1) {
        p.texto.remove(lacuna, 1);
        p.inteiro = p.texto;
        return true;
    }
    return !p.cifra && caracteres && Encurta(pecas, pecas.begin() + qsizetype(i), 1, true);
}

// The figure that runs furthest past its band (the last of equals: the line is read from its
// left) gives way to one mark.
void MarcaUmaCifra(std::vector<Peca>& pecas) {
    auto vitima = pecas.end();
    for (auto p = pecas.begin(); p != pecas.end(); ++p)
        if (p->cifra && !p->marca && (vitima == pecas.end() || Excesso(*p) >= Excesso(*vitima))) vitima = p;
    if (vitima == pecas.end()) return;
    vitima->marca = true;
    vitima->texto = QString(1, kMarca);
}

} // namespace

LinhaAssentada AssentaLinha(std::vector<TextoGrade> textos, int colunas) {
    std::vector<Peca> pecas;
    pecas.reserve(textos.size());
    for (size_t k = 0; k < textos.size(); ++k) {
        TextoGrade& t = textos[k];
        // A letter and its accent typed apart are one character of the text written.
        QString texto = t.texto.normalized(QString::NormalizationForm_C);
        // Blanks at either end take no room: a text starts at its first character.
        qsizetype i = 0;
        while (i < texto.size() && texto[i] == QLatin1Char(' '))
            ++i;
        texto = SemBrancosFinais(texto.mid(i));
        if (texto.isEmpty()) continue;
        const bool cifra = t.numero || EhCifra(texto);
        const qsizetype largura = texto.size();
        pecas.push_back({k, t.coluna + int(i), texto, texto, t.banda, cifra, t.fixa, false, largura});
    }
    std::stable_sort(pecas.begin(), pecas.end(),
                     [](const Peca& a, const Peca& b) { return a.coluna < b.coluna; });
    const auto ocupa = [&] {
        qsizetype n = qsizetype(pecas.size()) - 1;
        for (const Peca& p : pecas)
            n += p.texto.size();
        return n;
    };
    // Justified blanks give way first, then descriptions, then figures. Figures too many for a
    // mark each on the line go from its end.
    while (!pecas.empty() && ocupa() > colunas) {
        if (EstreitaLacuna(pecas) || EncurtaUmaDescricao(pecas, ocupa() - colunas)) continue;
        if (2 * qsizetype(pecas.size()) - 1 > colunas)
            pecas.pop_back();
        else
            MarcaUmaCifra(pecas);
    }
    // Marks fill the room left, each as far as its figure would have reached.
    qsizetype livre = colunas - ocupa();
    for (Peca& p : pecas)
        if (p.marca && livre > 0) {
            const qsizetype mais = std::min(livre, p.largura - p.texto.size());
            p.texto += QString(mais, kMarca);
            livre -= mais;
        }
    // Pushed right past the text before (one that holds its column stays), then pulled back left
    // from the next one and the line's end; what that pulls past the line's start is pushed
    // right again, a text that holds its column too.
    std::vector<int> inicio(pecas.size());
    const auto largura = [&](size_t i) { return int(pecas[i].texto.size()); };
    const auto posiciona = [&] {
        for (size_t i = 0; i < pecas.size(); ++i)
            inicio[i] = pecas[i].fixa || i == 0
                            ? pecas[i].coluna
                            : std::max(inicio[i - 1] + largura(i - 1) + 1, pecas[i].coluna);
        for (size_t i = pecas.size(); i-- > 0;)
            inicio[i] =
                std::min(inicio[i], (i + 1 == pecas.size() ? colunas + 1 : inicio[i + 1]) - largura(i) - 1);
        for (size_t i = 0; i < pecas.size(); ++i)
            inicio[i] = std::max(inicio[i], i == 0 ? 0 : inicio[i - 1] + largura(i - 1) + 1);
    };
    // A text pulled left of its column gives up the blanks it was widened by first. A text that
    // holds its column and is still pushed right (no room left before it) takes from the
    // nearest description before it its last characters, never all of them. Else they move.
    const auto cedeUm = [&] {
        for (size_t i = pecas.size(); i-- > 0;)
            if (inicio[i] < pecas[i].coluna && Cede(pecas, i, false)) return true;
        for (size_t i = 1; i < pecas.size(); ++i)
            if (inicio[i] > pecas[i].coluna && pecas[i].fixa)
                for (size_t j = i; j-- > 0;)
                    if (Cede(pecas, j, true)) return true;
        return false;
    };
    do {
        inicio.resize(pecas.size());
        posiciona();
    } while (cedeUm());
    LinhaAssentada r{QString(std::max(0, colunas), QLatin1Char(' ')), std::vector<int>(textos.size(), 0)};
    for (size_t i = 0; i < pecas.size(); ++i) {
        r.linha.replace(inicio[i], pecas[i].texto.size(), pecas[i].texto);
        if (!pecas[i].marca) r.desvios[pecas[i].indice] = inicio[i] - pecas[i].coluna;
    }
    return r;
}

} // namespace zorv
