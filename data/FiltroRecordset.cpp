/*
 * Reads a recordset filter once into a vector of nodes and then tests rows against it. The
 * constructor runs Leitor, a recursive-descent reader: Avanca cuts the text into tokens,
 * Expressao, Termo and Fator build OR over AND over parenthesised groups, and Comparacao turns
 * each "field operator value" into a leaf. A leaf resolves its field through the caller's
 * Resolvedor to a column index and type and converts its value to that type once. AvaliaNo walks
 * the tree from raiz_ on either a vector of variants or the cells of a row.
 */
#include "FiltroRecordset.h"

#include <QDate>
#include <QRegularExpression>

#include "CelulasLinha.h"
#include "GColumn.h"
#include "GErro.h"
#include "Numeros.h"
#include "PadraoLike.h"
#include "RecordsetOrdem.h"
#include "VbDate.h"

namespace zorv {

// A piece of a filter. It stands outside the anonymous namespace because the filter's reader,
// a class of the filter's own, holds one.
struct TokenFiltroRecordset {
    // Fim marks the end of the text; a Palavra is one of AND, OR, LIKE, NULL, TRUE or FALSE,
    // upper-cased.
    enum Tipo { Fim, AbreP, FechaP, Operador, Nome, Texto, Data, Numero, Palavra } tipo = Fim;
    QString texto;
};

namespace {

const QString kOrigemFiltroRecordset = QStringLiteral("GRecordSet.Filter");

// Error 3001 names the problem and quotes the whole filter.
[[noreturn]] void ErroSintaxe(const QString& expressao, const QString& detalhe) {
    throw GErro(3001, kOrigemFiltroRecordset,
                QStringLiteral("A expressão do filtro não é válida (%1): %2").arg(detalhe, expressao));
}

// A date literal between "#": month first as Jet writes it, or the stored form.
std::optional<VbDate> DataJetFiltroRecordset(const QString& t) {
    const QString s = t.trimmed();
    if (auto d = VbDate::DeTexto(s)) return d;
    static const QRegularExpression re(
        QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return CDate(s);
    int ano = m.captured(3).toInt();
    if (m.captured(3).size() <= 2) ano += ano < 30 ? 2000 : 1900;
    const QDate data(ano, m.captured(1).toInt(), m.captured(2).toInt());
    // Absent time parts are empty captures that read as 0, so a date alone is midnight.
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!data.isValid() || !hora.isValid()) return std::nullopt;
    return VbDate::DeDataHora(data, hora);
}

qint32 Logico(const QString& t) {
    const QString u = t.trimmed().toUpper();
    if (u == QLatin1String("TRUE") || u == QLatin1String("VERDADEIRO") || u == QLatin1String("SIM"))
        return -1;
    if (u == QLatin1String("FALSE") || u == QLatin1String("FALSO") || u == QLatin1String("NAO") ||
        u == QLatin1String("NÃO") || u.isEmpty())
        return 0;
    // The comma is turned into a point so that "0,0" reads as zero and "2,5" as true.
    return Val(QString(u).replace(u',', u'.')) != 0 ? -1 : 0;
}

// The filter's LIKE: "*" and "%" any run, no other wildcard, no escape.
PadraoLike PadraoDoFiltro(const QString& padrao) {
    PadraoLike::Regras regras;
    regras.sublinhado = false;
    regras.asterisco = true;
    return PadraoLike(PontosDoTexto(padrao), regras);
}

} // namespace

class FiltroRecordset::Leitor {
public:
    // Reads the first token at once, so tok_ always holds the token not yet consumed.
    Leitor(const QString& s, FiltroRecordset& f, const Resolvedor& r) : s_(s), f_(f), resolve_(r) {
        Avanca();
    }

    // OR binds loosest and groups to the left: "a=1 OR b=2 AND c=3" becomes OU(a=1, E(b=2, c=3)).
    int Expressao() {
        int esq = Termo();
        while (tok_.tipo == TokenFiltroRecordset::Palavra && tok_.texto == QLatin1String("OR")) {
            Avanca();
            esq = Junta(No::OU, esq, Termo());
        }
        return esq;
    }

    bool NoFim() const { return tok_.tipo == TokenFiltroRecordset::Fim; }

private:
    int Termo() {
        int esq = Fator();
        while (tok_.tipo == TokenFiltroRecordset::Palavra && tok_.texto == QLatin1String("AND")) {
            Avanca();
            esq = Junta(No::E, esq, Fator());
        }
        return esq;
    }

    // A parenthesised group or a comparison; the reader has no NOT.
    int Fator() {
        if (tok_.tipo == TokenFiltroRecordset::AbreP) {
            Avanca();
            const int n = Expressao();
            if (tok_.tipo != TokenFiltroRecordset::FechaP) ErroSintaxe(s_, QStringLiteral("falta \")\""));
            Avanca();
            return n;
        }
        return Comparacao();
    }

    // Appends the node and returns its index; children are always stored before their parent, and
    // the index returned by the outermost Expressao becomes the root.
    int Junta(No::Tipo t, int esq, int dir) {
        No no;
        no.tipo = t;
        no.esq = esq;
        no.dir = dir;
        f_.nos_.push_back(no);
        return int(f_.nos_.size()) - 1;
    }

    // The name is tried whole and then by the part after its last dot, so "Clientes.Nome" resolves
    // as "Nome" when the first fails. A keyword in field position is tried as a field name too.
    int Comparacao() {
        if (tok_.tipo != TokenFiltroRecordset::Nome && tok_.tipo != TokenFiltroRecordset::Palavra)
            ErroSintaxe(s_, QStringLiteral("esperava o nome de um campo"));
        No no;
        const QString nome = tok_.texto;
        if (!resolve_(nome, no.campo, no.tipoCampo)) {
            const qsizetype ponto = nome.lastIndexOf(u'.');
            if (ponto < 0 || !resolve_(nome.mid(ponto + 1), no.campo, no.tipoCampo))
                throw GErro(3265, kOrigemFiltroRecordset,
                            QStringLiteral("O campo do filtro não existe no recordset: ") + nome);
        }
        Avanca();
        if (tok_.tipo == TokenFiltroRecordset::Operador) {
            const QString o = tok_.texto;
            if (o == QLatin1String("="))
                no.op = Op::Igual;
            else if (o == QLatin1String("<>") || o == QLatin1String("!="))
                no.op = Op::Diferente;
            else if (o == QLatin1String("<"))
                no.op = Op::Menor;
            else if (o == QLatin1String(">"))
                no.op = Op::Maior;
            else if (o == QLatin1String("<="))
                no.op = Op::MenorIgual;
            else
                no.op = Op::MaiorIgual;
        } else if (tok_.tipo == TokenFiltroRecordset::Palavra && tok_.texto == QLatin1String("LIKE")) {
            no.op = Op::Como;
        } else {
            ErroSintaxe(s_, QStringLiteral("esperava um operador depois de ") + nome);
        }
        Avanca();
        // Valor reads the current token without consuming it, which the following Avanca does.
        Valor(no);
        Avanca();
        f_.nos_.push_back(no);
        return int(f_.nos_.size()) - 1;
    }

    // NULL is accepted only after = or <>. A LIKE pattern is kept as the token's text whatever the
    // column type; other values are converted to the column's type here, so rows never reconvert
    // them.
    void Valor(No& no) {
        const TokenFiltroRecordset t = tok_;
        if (t.tipo == TokenFiltroRecordset::Palavra && t.texto == QLatin1String("NULL")) {
            if (no.op != Op::Igual && no.op != Op::Diferente)
                ErroSintaxe(s_, QStringLiteral("NULL só se compara com = ou <>"));
            no.nulo = true;
            return;
        }
        if (t.tipo != TokenFiltroRecordset::Texto && t.tipo != TokenFiltroRecordset::Data &&
            t.tipo != TokenFiltroRecordset::Numero &&
            !(t.tipo == TokenFiltroRecordset::Palavra &&
              (t.texto == QLatin1String("TRUE") || t.texto == QLatin1String("FALSE"))))
            ErroSintaxe(s_, QStringLiteral("esperava um valor"));
        if (no.op == Op::Como) {
            no.padrao = std::make_shared<const PadraoLike>(PadraoDoFiltro(t.texto));
            return;
        }
        switch (no.tipoCampo) {
        case TIPO_DATA: {
            const auto d = t.tipo == TokenFiltroRecordset::Data ? DataJetFiltroRecordset(t.texto)
                           : t.tipo == TokenFiltroRecordset::Numero
                               ? std::optional<VbDate>(VbDate(Val(t.texto)))
                               : (VbDate::DeTexto(t.texto.trimmed()) ? VbDate::DeTexto(t.texto.trimmed())
                                                                     : CDate(t.texto));
            if (!d) ErroSintaxe(s_, QStringLiteral("data inválida ") + t.texto);
            no.valor = QVariant::fromValue(*d);
            break;
        }
        case TIPO_NUMERICO:
            if (t.tipo == TokenFiltroRecordset::Palavra)
                no.valor = t.texto == QLatin1String("TRUE") ? -1.0 : 0.0;
            else if (t.tipo == TokenFiltroRecordset::Numero)
                no.valor = Val(t.texto);
            else
                no.valor = ValorNumerico(t.texto);
            break;
        case TIPO_LOGICO:
            // Any value token on a logical column goes through Logico, so TRUE, 'Sim' or 1 all
            // read as -1.
            no.valor = Logico(t.texto);
            break;
        default:
            // Other column types compare with the token's raw text, the inside of a #...# date
            // included.
            no.valor = t.texto;
            break;
        }
    }

    // Double quotes, like brackets, produce a field name; a text is written only between
    // apostrophes, with '' standing for one apostrophe.
    void Avanca() {
        while (p_ < s_.size() && s_.at(p_).isSpace())
            ++p_;
        tok_ = TokenFiltroRecordset();
        if (p_ >= s_.size()) return;
        const QChar c = s_.at(p_);
        if (c == u'(') {
            tok_.tipo = TokenFiltroRecordset::AbreP;
            ++p_;
        } else if (c == u')') {
            tok_.tipo = TokenFiltroRecordset::FechaP;
            ++p_;
        } else if (c == u'<' || c == u'>' || c == u'=' || c == u'!') {
            tok_.tipo = TokenFiltroRecordset::Operador;
            tok_.texto = c;
            ++p_;
            // Two-character operators are <=, >=, <> and "=" after any operator character; a lone
            // "!" is refused.
            if (p_ < s_.size() && (s_.at(p_) == u'=' || (c == u'<' && s_.at(p_) == u'>')))
                tok_.texto += s_.at(p_++);
            if (tok_.texto == QLatin1String("!")) ErroSintaxe(s_, QStringLiteral("operador \"!\""));
        } else if (c == u'[' || c == u'"') {
            const QChar fecho = c == u'[' ? u']' : u'"';
            const qsizetype f = s_.indexOf(fecho, p_ + 1);
            if (f < 0) ErroSintaxe(s_, QStringLiteral("nome sem fechamento"));
            tok_.tipo = TokenFiltroRecordset::Nome;
            tok_.texto = s_.mid(p_ + 1, f - p_ - 1);
            p_ = f + 1;
            // A qualified name: [Tabela].[Campo] or [Tabela].Campo.
            if (p_ < s_.size() && s_.at(p_) == u'.') {
                ++p_;
                const qsizetype antes = p_;
                Avanca();
                if (tok_.tipo != TokenFiltroRecordset::Nome && tok_.tipo != TokenFiltroRecordset::Palavra)
                    ErroSintaxe(s_,
                                QStringLiteral("nome incompleto perto da posição ") + QString::number(antes));
                tok_.tipo = TokenFiltroRecordset::Nome;
            }
        } else if (c == u'\'') {
            QString t;
            ++p_;
            for (;;) {
                if (p_ >= s_.size()) ErroSintaxe(s_, QStringLiteral("texto sem apóstrofo final"));
                if (s_.at(p_) == u'\'') {
                    if (p_ + 1 < s_.size() && s_.at(p_ + 1) == u'\'') {
                        t += u'\'';
                        p_ += 2;
                        continue;
                    }
                    ++p_;
                    break;
                }
                t += s_.at(p_++);
            }
            tok_.tipo = TokenFiltroRecordset::Texto;
            tok_.texto = t;
        } else if (c == u'#') {
            const qsizetype f = s_.indexOf(u'#', p_ + 1);
            if (f < 0) ErroSintaxe(s_, QStringLiteral("data sem \"#\" final"));
            tok_.tipo = TokenFiltroRecordset::Data;
            tok_.texto = s_.mid(p_ + 1, f - p_ - 1);
            p_ = f + 1;
        } else if (c.isDigit() || ((c == u'-' || c == u'+' || c == u'.') && p_ + 1 < s_.size() &&
                                   (s_.at(p_ + 1).isDigit() || s_.at(p_ + 1) == u'.'))) {
            const qsizetype i = p_++;
            while (p_ < s_.size() &&
                   (s_.at(p_).isDigit() || s_.at(p_) == u'.' || s_.at(p_) == u'E' || s_.at(p_) == u'e' ||
                    ((s_.at(p_) == u'-' || s_.at(p_) == u'+') &&
                     (s_.at(p_ - 1) == u'E' || s_.at(p_ - 1) == u'e'))))
                ++p_;
            tok_.tipo = TokenFiltroRecordset::Numero;
            tok_.texto = s_.mid(i, p_ - i);
        } else {
            const qsizetype i = p_;
            // A word stops at a space or at any character that starts another token, so "a=1"
            // splits into three tokens.
            while (p_ < s_.size() && !s_.at(p_).isSpace() &&
                   !QStringLiteral("()<>=!'#[\"").contains(s_.at(p_)))
                ++p_;
            tok_.texto = s_.mid(i, p_ - i);
            const QString u = tok_.texto.toUpper();
            if (u == QLatin1String("AND") || u == QLatin1String("OR") || u == QLatin1String("LIKE") ||
                u == QLatin1String("NULL") || u == QLatin1String("TRUE") || u == QLatin1String("FALSE")) {
                tok_.tipo = TokenFiltroRecordset::Palavra;
                tok_.texto = u;
            } else {
                tok_.tipo = TokenFiltroRecordset::Nome;
            }
        }
    }

    const QString& s_;
    FiltroRecordset& f_;
    const Resolvedor& resolve_;
    qsizetype p_ = 0;
    TokenFiltroRecordset tok_;
};

FiltroRecordset::FiltroRecordset(const QString& expressao, const Resolvedor& resolve) : texto_(expressao) {
    // An empty or blank filter builds no node; Avalia treats a negative root as no filter and
    // accepts every row.
    if (expressao.trimmed().isEmpty()) return;
    Leitor leitor(expressao, *this, resolve);
    raiz_ = leitor.Expressao();
    // Leftover tokens, as in "a=1 b=2", are an error rather than being ignored.
    if (!leitor.NoFim()) ErroSintaxe(expressao, QStringLiteral("sobra texto depois da expressão"));
}

bool FiltroRecordset::Avalia(const QVector<QVariant>& valores) const {
    return raiz_ < 0 || AvaliaNo(raiz_, valores);
}

bool FiltroRecordset::Avalia(const CelulasLinha& valores) const {
    return raiz_ < 0 || AvaliaNo(raiz_, valores);
}

// AND and OR stop early once the result is known. A Null cell matches only "= NULL" or "<> NULL"
// leaves and fails every other comparison, LIKE included, so "x <> 5" leaves out rows where x is
// Null.
template <class Linha> bool FiltroRecordset::AvaliaNo(int n, const Linha& valores) const {
    const No& no = nos_[size_t(n)];
    if (no.tipo == No::E) return AvaliaNo(no.esq, valores) && AvaliaNo(no.dir, valores);
    if (no.tipo == No::OU) return AvaliaNo(no.esq, valores) || AvaliaNo(no.dir, valores);
    const QVariant v = valores.at(no.campo);
    const bool nulo = ValorNulo(v);
    if (no.nulo) return no.op == Op::Igual ? nulo : !nulo;
    if (nulo) return false;
    if (no.op == Op::Como) {
        QString texto;
        // A date is matched through its text form, so a pattern such as '2024*' can select by
        // year.
        if (const auto d = DataDoVariant(v))
            texto = d->TextoDataHora();
        else
            texto = v.toString();
        // The pattern was read once, with the filter.
        return no.padrao->Casa(PontosDobrados(texto)) == PadraoLike::Resultado::Casa;
    }
    const int c = ComparaValores(v, no.valor, no.tipoCampo);
    switch (no.op) {
    case Op::Igual:
        return c == 0;
    case Op::Diferente:
        return c != 0;
    case Op::Menor:
        return c < 0;
    case Op::Maior:
        return c > 0;
    case Op::MenorIgual:
        return c <= 0;
    case Op::MaiorIgual:
        return c >= 0;
    default:
        return false;
    }
}

// Builds the pattern anew on each call, with the same rules a filter's LIKE uses.
bool FiltroRecordset::CasaPadrao(const QString& padrao, const QString& texto) {
    return PadraoDoFiltro(padrao).Casa(PontosDobrados(texto)) == PadraoLike::Resultado::Casa;
}

} // namespace zorv
