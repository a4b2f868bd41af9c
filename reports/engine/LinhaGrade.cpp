#include "LinhaGrade.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "ReportEngineInterno.h"

namespace zorv {

namespace {

// The mark a figure gives way to: no one reads it as a figure.
constexpr char16_t kMarca = u'#';

// A text of the line as it is being laid.
struct Peca {
    int coluna = 0;
    QString texto;
    int banda = 0;
    bool cifra = false;  // printed whole or as marks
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
    return true;
}

// How far a text runs past its band (its whole width when it has none).
qsizetype Excesso(const Peca& p) {
    return p.banda > 0 ? p.texto.size() - p.banda : p.texto.size();
}

// The description that runs furthest past its band (the first of equals) loses its last
// character; false when no description is left.
bool EncurtaUmaDescricao(std::vector<Peca>& pecas) {
    auto vitima = pecas.end();
    for (auto p = pecas.begin(); p != pecas.end(); ++p)
        if (!p->cifra && (vitima == pecas.end() || Excesso(*p) > Excesso(*vitima))) vitima = p;
    if (vitima == pecas.end()) return false;
    EncurtaDescricao(vitima->texto);
    vitima->texto = SemBrancosFinais(vitima->texto);
    if (vitima->texto.isEmpty()) pecas.erase(vitima);
    return true;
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

bool EhCifra(QStringView texto) {
    static constexpr QStringView kSinais = u".,:/-+%()'\u2212";
    bool algarismo = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isDigit()) {
            algarismo = true;
            continue;
        }
        if (c.isSpace() || c.category() == QChar::Symbol_Currency || kSinais.contains(c)) continue;
        // The letters of a currency sign: "R$", "US$".
        qsizetype j = i;
        while (j < texto.size() && j - i < 3 && texto[j].isUpper())
            ++j;
        if (j == i || j == texto.size() || texto[j].category() != QChar::Symbol_Currency) return false;
        i = j;
    }
    return algarismo;
}

void EncurtaDescricao(QString& texto) {
    const qsizetype palavra = texto.lastIndexOf(QLatin1Char(' ')) + 1;
    if (std::any_of(texto.cbegin() + palavra, texto.cend(), [](QChar c) { return c.isDigit(); })) {
        texto.truncate(palavra);
        return;
    }
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    limites.toEnd();
    texto.truncate(std::max<qsizetype>(0, limites.toPreviousBoundary()));
}

QString AssentaLinhaGrade(std::vector<TextoGrade> textos, int colunas) {
    QString linha(std::max(0, colunas), QLatin1Char(' '));
    std::vector<Peca> pecas;
    pecas.reserve(textos.size());
    for (TextoGrade& t : textos) {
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
        pecas.push_back({t.coluna + int(i), std::move(texto), t.banda, cifra, false, largura});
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
        if (EstreitaLacuna(pecas) || EncurtaUmaDescricao(pecas)) continue;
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
    // Pushed right past the text before, then pulled back left from the line's end.
    std::vector<int> inicio(pecas.size());
    const auto posiciona = [&] {
        for (size_t i = 0; i < pecas.size(); ++i)
            inicio[i] =
                std::max(i == 0 ? 0 : inicio[i - 1] + int(pecas[i - 1].texto.size()) + 1, pecas[i].coluna);
        for (size_t i = pecas.size(); i-- > 0;)
            inicio[i] = std::min(inicio[i], (i + 1 == pecas.size() ? colunas + 1 : inicio[i + 1]) -
                                                int(pecas[i].texto.size()) - 1);
    };
    // A text pulled left of its column gives up the blanks it was widened by first.
    for (bool estreitou = true; estreitou;) {
        posiciona();
        estreitou = false;
        for (size_t i = 0; i < pecas.size() && !estreitou; ++i) {
            if (inicio[i] >= pecas[i].coluna) continue;
            const auto [lacuna, tamanho] = MaiorLacuna(pecas[i].texto);
            if (tamanho > 1) {
                pecas[i].texto.remove(lacuna, 1);
                estreitou = true;
            }
        }
    }
    for (size_t i = 0; i < pecas.size(); ++i)
        linha.replace(inicio[i], pecas[i].texto.size(), pecas[i].texto);
    return linha;
}

} // namespace zorv
