// Every text number the program's sources hand the text loader is a text of
// resources/textos.txt: a literal, a named constant (with an offset added), the entries of a
// constant array, either side of a choice; through the loader itself or through a wrapper a
// source file keeps for it. A text missing there shows as an empty box or caption.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "CasaTemporaria.h"
#include "GravadorRecursos.h"

using namespace zorv;

namespace {

// The source without its comments; string and character literals stay as they are.
QString SemComentarios(const QString& s) {
    QString r;
    r.reserve(s.size());
    // Walks the source one character at a time. Each branch below consumes a whole literal, line
    // comment or block comment and leaves i on its last character, so the loop's ++i moves past
    // it.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            // A literal ends at its own closing quote or at the line's end. A backslash jumps two
            // characters, so an escaped quote inside "a\"b" does not end it.
            while (j < s.size() && s[j] != c && s[j] != u'\n')
                j += s[j] == u'\\' ? 2 : 1;
            // Copies the literal with its closing quote. When it ran to the end of the text, mid
            // stops at the text's end.
            r += s.mid(i, j - i + 1);
            i = j;
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'/') {
            // A line comment is dropped up to its newline, and one newline is written in its
            // place. This keeps the line count unchanged, even when the file has no final newline.
            while (i < s.size() && s[i] != u'\n')
                ++i;
            r += u'\n';
        } else if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype fim = s.indexOf(QStringLiteral("*/"), i + 2);
            // A block comment is replaced by as many newlines as it spans, so the line numbers the
            // test reports still match the file. An unclosed one runs to the end of the text.
            r += QString(s.mid(i, (fim < 0 ? s.size() : fim + 2) - i).count(u'\n'), u'\n');
            // i lands on the comment's closing slash, which the loop's ++i then passes.
            i = fim < 0 ? s.size() : fim + 1;
        } else {
            r += c;
        }
    }
    return r;
}

// The first argument of the call whose "(" ends at `inicio`.
QString PrimeiroArgumento(const QString& s, qsizetype inicio) {
    // Counts the brackets opened inside the argument, so a comma ends it only at depth zero and
    // f(a, b) inside it stays whole. The closing bracket that takes the depth below zero is the
    // call's own: CarregaResString(X + 1) gives "X + 1".
    int nivel = 0;
    for (qsizetype j = inicio; j < s.size(); ++j) {
        const QChar c = s[j];
        if (c == u'(' || c == u'[' || c == u'{')
            ++nivel;
        else if ((c == u')' || c == u']' || c == u'}') && nivel-- == 0)
            return s.mid(inicio, j - inicio).trimmed();
        else if (c == u',' && nivel == 0)
            return s.mid(inicio, j - inicio).trimmed();
    }
    // No end was found, so the result is empty, which Numeros reads as no numbers.
    return {};
}

// One scanned source: its path relative to the root, its text without comments, and its integer
// constants by name. A scalar is stored as a one-value list and an array as all its values.
struct Fonte {
    QString nome;
    QString texto;
    QHash<QString, QList<int>> constantes;
};

struct Varredura {
    QList<Fonte> fontes;
    // Constants by name across the sources; a name given different values is left out.
    QHash<QString, QList<int>> globais;
    // Names declared with different values in different sources. Constante refuses them unless the
    // asking source declares the name itself.
    QSet<QString> ambiguas;

    // The source's own declaration wins. A name from elsewhere is used only when it is not
    // ambiguous; globais keeps the first value seen.
    const QList<int>* Constante(const Fonte& f, const QString& nome) const {
        if (auto it = f.constantes.constFind(nome); it != f.constantes.constEnd()) return &*it;
        if (ambiguas.contains(nome)) return nullptr;
        auto it = globais.constFind(nome);
        return it == globais.constEnd() ? nullptr : &*it;
    }

    // The text numbers one argument stands for; empty when it is worked out at run time.
    QList<int> Numeros(const Fonte& f, QString arg) const {
        // A choice yields the numbers of both sides and drops the condition: x ? 10 : 20 gives
        // {10, 20}. The greedy first group splits at the last colon.
        static const QRegularExpression escolha(QStringLiteral("^[^?]*\\?(.*):(.*)$"));
        if (const auto m = escolha.match(arg); m.hasMatch())
            return Numeros(f, m.captured(1).trimmed()) + Numeros(f, m.captured(2).trimmed());
        static const QRegularExpression numero(QStringLiteral("^\\d+$"));
        if (numero.match(arg).hasMatch()) return {arg.toInt()};
        // A constant plus a literal offset: with BASE = 100, BASE + 3 gives 103. Only a
        // single-value constant takes an offset; an array or an unknown name gives nothing.
        static const QRegularExpression soma(QStringLiteral("^(\\w+)\\s*\\+\\s*(\\d+)$"));
        if (const auto m = soma.match(arg); m.hasMatch()) {
            const QList<int>* base = Constante(f, m.captured(1));
            if (base && base->size() == 1) return {base->first() + m.captured(2).toInt()};
            return {};
        }
        // An indexed array such as T[i] or M[a][b] stands for every value of the array, since the
        // index is known only at run time.
        static const QRegularExpression elemento(QStringLiteral("^(\\w+)(\\[\\w+\\])+$"));
        if (const auto m = elemento.match(arg); m.hasMatch()) arg = m.captured(1);
        // Otherwise the argument is read as a constant's name. A call, a variable or any other
        // expression gives an empty list.
        const QList<int>* valores = Constante(f, arg);
        return valores ? *valores : QList<int>{};
    }
};

Varredura LeFontes(const QString& raiz) {
    // Matches integer constants initialised with a plain decimal literal. A value written as an
    // expression is not matched, so that name stays unknown.
    static const QRegularExpression constante(QStringLiteral(
        "\\b(?:constexpr|const)\\s+(?:static\\s+)?(?:int|long|short|qint32)\\s+(\\w+)\\s*=\\s*(\\d+)\\s*;"));
    // Matches constant integer arrays of any dimension. Every decimal number between the braces
    // becomes one value in order, so nested braces flatten into one list.
    static const QRegularExpression vetor(
        QStringLiteral("\\b(?:constexpr|const)\\s+(?:static\\s+)?(?:int|long|short|qint32)\\s+(\\w+)\\s*(?:"
                       "\\[\\w*\\])+\\s*=\\s*\\{([^;]*)\\}\\s*;"));
    static const QRegularExpression inteiro(QStringLiteral("\\b\\d+\\b"));
    Varredura v;
    QDirIterator it(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString caminho = it.next();
        const QString nome = QDir(raiz).relativeFilePath(caminho);
        // The program only: not its tests, fuzzers, benchmarks or build trees.
        static const QRegularExpression fora(
            QStringLiteral("(^|/)(build[^/]*|tests|testsupport|fuzz|bench|\\.git)/"));
        if (fora.match(nome).hasMatch()) continue;
        QFile arquivo(caminho);
        if (!arquivo.open(QIODevice::ReadOnly)) continue;
        Fonte f{nome, SemComentarios(QString::fromUtf8(arquivo.readAll())), {}};
        for (auto m = constante.globalMatch(f.texto); m.hasNext();) {
            const auto c = m.next();
            // A second declaration of the same name in one file replaces the first. Arrays are
            // read after scalars, so an array wins over a scalar of the same name.
            f.constantes.insert(c.captured(1), {c.captured(2).toInt()});
        }
        for (auto m = vetor.globalMatch(f.texto); m.hasNext();) {
            const auto c = m.next();
            QList<int> valores;
            for (auto n = inteiro.globalMatch(c.captured(2)); n.hasNext();)
                valores << n.next().captured(0).toInt();
            f.constantes.insert(c.captured(1), valores);
        }
        // Merges this source into the globals. A name keeps its first value; a later, different
        // value marks it ambiguous, and Constante checks that set before globais.
        for (auto c = f.constantes.cbegin(); c != f.constantes.cend(); ++c) {
            auto g = v.globais.constFind(c.key());
            if (g != v.globais.constEnd() && *g != c.value())
                v.ambiguas.insert(c.key());
            else
                v.globais.insert(c.key(), c.value());
        }
        v.fontes << f;
    }
    return v;
}

TEST(TextosDoPrograma, CadaNumeroQueOProgramaCarregaEstaNosTextos) {
    const QString raiz = teste::DiretorioFontes();
    ASSERT_FALSE(raiz.isEmpty());
    const auto textos =
        GravadorRecursos::LeFonteTextos(QDir(raiz).filePath(QStringLiteral("resources/textos.txt"))).textos;
    const Varredura v = LeFontes(raiz);
    // More than 100 sources guards against a wrong root that would pass with nothing scanned.
    ASSERT_GT(v.fontes.size(), 100);

    // A one-line wrapper, QString Name(int n) { return CarregaResString(n); }, makes Name a loader
    // too, but only within the source that declares it.
    static const QRegularExpression embrulho(
        QStringLiteral("QString\\s+(\\w+)\\s*\\(\\s*int\\s+(\\w+)\\s*\\)\\s*(?:const\\s*)?\\{\\s*return\\s+"
                       "CarregaResString\\(\\s*\\2\\s*\\)\\s*;"));
    QSet<int> vistos;
    int chamadas = 0;
    for (const Fonte& f : v.fontes) {
        // Each source starts from the two loaders. CarregaResStringParam is read by its first
        // argument, like the other.
        QStringList carregadores{QStringLiteral("CarregaResString"), QStringLiteral("CarregaResStringParam")};
        for (auto m = embrulho.globalMatch(f.texto); m.hasNext();)
            carregadores << m.next().captured(1);
        for (const QString& carregador : carregadores) {
            // The lookbehind skips calls through an object or a scope (x.Name(, p->Name(,
            // A::Name() and longer names ending in the loader's name, so only free calls are read.
            const QRegularExpression chamada(QStringLiteral("(?<![\\w.>:])") + carregador +
                                             QStringLiteral("\\s*\\("));
            for (auto m = chamada.globalMatch(f.texto); m.hasNext();) {
                const auto c = m.next();
                // capturedEnd is just past the "(", which is where PrimeiroArgumento starts
                // reading.
                const QList<int> numeros = v.Numeros(f, PrimeiroArgumento(f.texto, c.capturedEnd()));
                // Only calls whose argument resolved count toward the 400 below. Arguments worked
                // out at run time are passed over unchecked.
                if (!numeros.isEmpty()) ++chamadas;
                for (int n : numeros) {
                    vistos.insert(n);
                    // The line is found by counting the newlines before the call. Comments were
                    // replaced by as many newlines, so this is the line in the file.
                    EXPECT_TRUE(textos.contains(n)) << "text " << n << " loaded at " << f.nome.toStdString()
                                                    << ":" << f.texto.left(c.capturedStart()).count(u'\n') + 1
                                                    << " is not in resources/textos.txt";
                }
            }
        }
    }
    // The scan must have found the program's texts, not passed for want of them.
    EXPECT_GT(chamadas, 400);
    // A fixed set of numbers the scan must reach, so a scan that stops resolving some of its cases
    // fails here instead of passing quietly.
    for (int n : {50, 60, 123, 321, 1536, 11166, 26503})
        EXPECT_TRUE(vistos.contains(n)) << "the scan did not see text " << n;
}

} // namespace
