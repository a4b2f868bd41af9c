/*
 * Turns the text of report-language attributes and commands into numbers, colours, flags and
 * parsed structures, and builds that text back. NumeroRelatorio is the one number reader: the
 * comma, flag, colour and paper readers all go through it, and CLng and CorRelatorio throw GErro
 * code 6 "Overflow" on values out of range. LeAtributos parses a "|"-separated attribute line.
 * MontaComando, ValorItemComando, LeComando and DecodificaItemComando form an encode and decode
 * pair for the EXPORTA command carried inside such a line.
 */
#include "LinguagemRelatorio.h"

#include "GErro.h"
#include "Numeros.h"

#include <cmath>

namespace zorv {

namespace {

// "&H" digits followed by "&": the hexadecimal value as a 32-bit number; the runtime's own
// reading (16 bits for short values) otherwise.
bool LeHexLongo(const QString& texto, double& valor) {
    // Leading blanks and tabs are skipped before the "&H" prefix, whose case does not matter.
    int i = 0;
    while (i < texto.size() && (texto[i] == u' ' || texto[i] == u'\t')) ++i;
    if (texto.mid(i, 2).compare(QLatin1String("&H"), Qt::CaseInsensitive) != 0) return false;
    int j = i + 2;
    quint64 v = 0;
    int digitos = 0;
    // Reading stops after a ninth digit so that too long a value is rejected below; nine hex
    // digits still fit in quint64.
    while (j < texto.size() && digitos < 9) {
        const char16_t c = texto[j].toUpper().unicode();
        int d = -1;
        if (c >= u'0' && c <= u'9') d = c - u'0';
        else if (c >= u'A' && c <= u'F') d = c - u'A' + 10;
        if (d < 0) break;
        v = v * 16 + quint64(d);
        ++j;
        ++digitos;
    }
    // Fails on no digits, more than eight, or no closing "&"; the caller then falls back to Val.
    if (digitos == 0 || digitos > 8 || j >= texto.size() || texto[j] != u'&') return false;
    // The low 32 bits are taken as signed: "&HFFFFFFFF&" gives -1, "&H10&" gives 16.
    valor = double(qint32(quint32(v)));
    return true;
}

// The parts of a LIN, BOX or 3D value: "/"-separated.
QStringList Partes(const QString& valor) { return valor.split(QLatin1Char('/')); }

} // namespace

double NumeroRelatorio(const QString& texto) {
    double v = 0;
    if (LeHexLongo(texto, v)) return v;
    return Val(texto);
}

double NumeroComVirgula(const QString& texto) {
    QString t = texto;
    // Commas become points before the reader sees the text, so "1,5" is read as "1.5".
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return NumeroRelatorio(t);
}

bool FlagRelatorio(const QString& texto) {
    // Only the exact spelling "True" is accepted as text; anything else counts as set when it
    // reads as a non-zero number.
    return texto == QLatin1String("True") || NumeroRelatorio(texto) != 0;
}

quint32 CorRelatorio(const QString& texto) {
    const double v = NumeroRelatorio(texto);
    // Accepts the signed and unsigned 32-bit ranges together; a NaN also fails the test and
    // throws.
    if (!(v >= -2147483648.0 && v <= 4294967295.0)) throw GErro(6, QStringLiteral("ImprimeItem"), QStringLiteral("Overflow"));
    // Negative values wrap through qint64: -1 becomes 0xFFFFFFFF. Fractions are truncated, so 1.9
    // gives 1.
    return quint32(qint64(v));
}

qint32 CLng(double valor) {
    // Rounds in the current rounding mode, by default half to even: 2.5 gives 2 and 3.5 gives 4.
    const double r = std::nearbyint(valor);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw GErro(6, QStringLiteral("CLng"), QStringLiteral("Overflow"));
    return qint32(r);
}

AtributosElemento LeAtributos(const QString& atributos) {
    AtributosElemento a;
    a.vazio = atributos.isEmpty();
    if (a.vazio) return a;
    // Items are "KEY=value"; the key is upper-cased, and an item with no "=" gets an empty value.
    // Unknown keys are ignored, and a repeated key overwrites the earlier one.
    const QStringList itens = atributos.split(QLatin1Char('|'));
    for (const QString& item : itens) {
        const int igual = item.indexOf(QLatin1Char('='));
        const QString chave = (igual < 0 ? item : item.left(igual)).toUpper();
        const QString valor = igual < 0 ? QString() : item.mid(igual + 1);
        if (chave == QLatin1String("EXPORTA")) {
            a.temExporta = true;
            a.exporta = valor;
            // EXPORTA ends parsing, so any items after it are dropped.
            break;
        } else if (chave == QLatin1String("3D")) {
            a.tem3D = true;
            for (const QString& p : Partes(valor)) {
                if (p.isEmpty()) continue;
                const QChar letra = p[0].toUpper();
                const QString numero = p.mid(1);
                // Each 3D part is a letter and a number; parts with another letter are skipped.
                if (letra == u'A') a.angulo = NumeroRelatorio(numero);
                else if (letra == u'B') a.corContorno = CorRelatorio(numero);
                else if (letra == u'S') a.corSombra = CorRelatorio(numero);
                else if (letra == u'T') a.profundidade = CLng(NumeroRelatorio(numero));
            }
        } else if (chave == QLatin1String("MEMO")) {
            a.memo = true;
        } else if (chave == QLatin1String("FIG")) {
            a.temFig = true;
            const QStringList p = Partes(valor);
            a.figArquivo = p.value(0);
            a.figLargura = p.size() > 1 ? NumeroRelatorio(p[1]) : 0;
            a.figAltura = p.size() > 2 ? NumeroRelatorio(p[2]) : 0;
        } else if (chave == QLatin1String("LIN")) {
            a.temLin = true;
            double* numeros[] = {&a.x1, &a.y1, &a.x2, &a.y2};
            int n = 0;
            double quarto = 0;
            for (const QString& p : Partes(valor)) {
                // A part starting with B is the line colour wherever it stands. Any other part,
                // empty ones included, fills x1, y1, x2 and y2 in turn, and extras are dropped.
                // "B255/1/2/3/4" gives colour 255, 1, 2, 3 and 4.
                if (p.startsWith(QLatin1Char('B'), Qt::CaseInsensitive)) {
                    a.linCor = CorRelatorio(p.mid(1));
                } else if (n < 4) {
                    *numeros[n] = NumeroRelatorio(p);
                    if (n == 3) quarto = *numeros[n];
                    ++n;
                }
            }
            // Set to 0 when fewer than four numbers came. LIN and BOX share this field, so the
            // later item wins.
            a.quartoNumero = quarto;
        } else if (chave == QLatin1String("JD")) {
            a.jd = true;
        } else if (chave == QLatin1String("JC")) {
            a.temJC = true;
            a.jc = std::nearbyint(NumeroRelatorio(valor));
        } else if (chave == QLatin1String("JA")) {
            a.temJA = true;
            a.ja = std::nearbyint(NumeroRelatorio(valor));
        } else if (chave == QLatin1String("BOX")) {
            a.temCaixa = true;
            double* numeros[] = {&a.caixaX, &a.caixaY, &a.caixaLargura, &a.caixaAltura};
            int n = 0;
            double quarto = 0;
            for (const QString& p : Partes(valor)) {
                // An empty part has no letter, so it takes a number slot and is read as a number.
                const QChar letra = p.isEmpty() ? QChar() : p[0].toUpper();
                if (letra == u'B') a.corBorda = CorRelatorio(p.mid(1));
                else if (letra == u'F') a.corFundo = CorRelatorio(p.mid(1));
                else if (letra == u'L') a.larguraBorda = CLng(NumeroRelatorio(p.mid(1)));
                else if (n < 4) {
                    *numeros[n] = NumeroRelatorio(p);
                    if (n == 3) quarto = *numeros[n];
                    ++n;
                }
            }
            a.quartoNumero = quarto;
            // Border, fill, width and coordinates live in the shared fields and carry over from an
            // earlier BOX unless restated. The JD flag is taken as it stands now, so a JD item
            // must come before the BOX it affects.
            a.caixas.push_back(
                {a.corBorda, a.corFundo, a.larguraBorda, a.caixaX, a.caixaY, a.caixaLargura, a.caixaAltura, a.jd});
        } else if (chave == QLatin1String("F")) {
            a.temFonte = true;
            a.fonte = valor;
        } else if (chave == QLatin1String("S")) {
            a.temTamanho = true;
            a.tamanho = NumeroRelatorio(valor);
        } else if (chave == QLatin1String("H")) {
            a.temCharset = true;
            a.charset = CLng(NumeroRelatorio(valor));
        } else if (chave == QLatin1String("U")) {
            a.sublinhado = FlagRelatorio(valor);
        } else if (chave == QLatin1String("K")) {
            a.riscado = FlagRelatorio(valor);
        } else if (chave == QLatin1String("I")) {
            a.italico = FlagRelatorio(valor);
        } else if (chave == QLatin1String("B")) {
            a.negrito = FlagRelatorio(valor);
        } else if (chave == QLatin1String("W")) {
            a.temPeso = true;
            a.peso = CLng(NumeroRelatorio(valor));
        } else if (chave == QLatin1String("C")) {
            a.temCor = true;
            a.cor = CorRelatorio(valor);
        } else if (chave == QLatin1String("L")) {
            a.temL = true;
            a.l = NumeroComVirgula(valor);
        }
    }
    return a;
}

QString ValorItemComando(const QString& valor) {
    QString r;
    r.reserve(valor.size());
    for (const QChar c : valor) {
        // Escapes the three characters that split items and parts, so a value survives LeComando's
        // "/" split and LeAtributos' "|" split. "a/b" becomes "a%2Fb".
        if (c == u'%') r += QLatin1String("%25");
        else if (c == u'/') r += QLatin1String("%2F");
        else if (c == u'|') r += QLatin1String("%7C");
        else r += c;
    }
    return r;
}

QString DecodificaItemComando(const QString& valor) {
    // Text with no "%" comes back unchanged without copying it character by character.
    if (!valor.contains(QLatin1Char('%'))) return valor;
    QString r;
    r.reserve(valor.size());
    for (int i = 0; i < valor.size(); ++i) {
        // Decodes only %25, %2F and %7C, in either case, and only when both code characters exist.
        // Any other "%" is kept as it is.
        if (valor[i] == u'%' && i + 2 < valor.size()) {
            const QString cod = valor.mid(i + 1, 2).toUpper();
            if (cod == QLatin1String("25") || cod == QLatin1String("2F") || cod == QLatin1String("7C")) {
                r += cod == QLatin1String("25") ? u'%' : cod == QLatin1String("2F") ? u'/' : u'|';
                i += 2;
                continue;
            }
        }
        r += valor[i];
    }
    return r;
}

QString NumeroLinguagem(double v) {
    // Up to 15 significant digits; 'g' may switch to exponent form for very large or small values.
    QString t = QString::number(v, 'g', 15);
    // Between -1 and 1 the number goes without its leading zero: ".5", "-.09".
    if (t.startsWith(QLatin1String("0.")))
        t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0.")))
        t.remove(1, 1);
    return t;
}

QString AtributoRegua(double x1, double y1, double x2, double y2, quint32 cor) {
    // Puts the colour first and then the four coordinates, the order LeAtributos' LIN branch reads
    // back: colour 255 and 1, 2, 3, 4 give "LIN=B255/1/2/3/4".
    return QStringLiteral("LIN=B") + QString::number(cor) + QLatin1Char('/') + NumeroLinguagem(x1) + QLatin1Char('/') + NumeroLinguagem(y1) + QLatin1Char('/') +
           NumeroLinguagem(x2) + QLatin1Char('/') + NumeroLinguagem(y2);
}

QString MontaComando(const QString& comando, const QList<QPair<QString, QString>>& parametros) {
    QString r = QStringLiteral("EXPORTA=") + comando;
    // LeAtributos keeps everything after "EXPORTA=" as the value, which is the form LeComando
    // reads back.
    for (const auto& [nome, valor] : parametros) r += QLatin1Char('/') + nome + QLatin1Char('=') + ValorItemComando(valor);
    return r;
}

ComandoRelatorio LeComando(const QString& texto) {
    static const QString nomes[] = {QStringLiteral("TITULO"),    QStringLiteral("DESTINO"),   QStringLiteral("FUNDO"),
                                    QStringLiteral("NRPG"),      QStringLiteral("NRMOSTRAR"), QStringLiteral("LARGURA"),
                                    QStringLiteral("ALTURA"),    QStringLiteral("CABECALHO"), QStringLiteral("PAPEL"),
                                    QStringLiteral("ENVIAEMAIL"), QStringLiteral("SEMCONTROLAPG")};
    ComandoRelatorio c;
    // The first token is the command. Each later token is matched by prefix against the names in
    // table order, and tokens matching none are dropped.
    const QStringList tokens = texto.split(QLatin1Char('/'));
    c.comando = tokens.value(0);
    for (int i = 1; i < tokens.size(); ++i) {
        const QString& t = tokens[i];
        for (const QString& nome : nomes) {
            if (t.startsWith(nome)) {
                // The value starts one character past the name, skipping the "=" without checking
                // it.
                c.parametros.append({nome, DecodificaItemComando(t.mid(nome.size() + 1))});
                break;
            }
        }
    }
    return c;
}

PapelRelatorio LePapel(const QString& valor) {
    // The order is height*width*orientation; a missing part is read from an empty string.
    const QStringList p = valor.split(QLatin1Char('*'));
    PapelRelatorio r;
    r.altura = NumeroComVirgula(p.value(0));
    r.largura = NumeroComVirgula(p.value(1));
    r.orientacao = CLng(NumeroRelatorio(p.value(2)));
    return r;
}

} // namespace zorv
