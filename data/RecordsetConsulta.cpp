#include "RecordsetConsulta.h"

#include "ClausulasSQL.h"
#include "GDataBase.h"
#include "GTable.h"
#include "Textos.h"

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

const QString kCRLFRecordsetConsulta = QStringLiteral("\r\n");

QString SemQuebrasRecordsetConsulta(QString s) {
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// Items at the commas that stand outside parentheses and quotes.
QStringList ItensBalanceados(const QString& lista) {
    QStringList itens;
    QString atual;
    int nivel = 0;
    QChar aspa;
    for (QChar c : lista) {
        if (!aspa.isNull()) {
            if (c == aspa) aspa = QChar();
        } else if (c == u'\'' || c == u'"') {
            aspa = c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            --nivel;
        } else if (c == u',' && nivel <= 0) {
            itens << atual;
            atual.clear();
            continue;
        }
        atual += c;
    }
    itens << atual;
    return itens;
}

// The first word of an item; a double-quoted name with blanks counts as one word.
QString PrimeiraPalavra(const QString& item) {
    QString r;
    bool aspas = false;
    for (QChar c : item) {
        if (c == u'"')
            aspas = !aspas;
        else if (c == u' ' && !aspas)
            break;
        r += c;
    }
    return r;
}

QString SemDelimitadores(const QString& s) {
    return RetiraCaracteres(s, QStringLiteral("\"[]"), -1);
}

// An item cut before " AS " (any case).
QString SemApelido(const QString& item) {
    const qsizetype p = Maiusculas(item).indexOf(QLatin1String(" AS "));
    return (p < 0 ? item : item.left(p)).trimmed();
}

QString ApelidoOuNome(const QString& item) {
    const QString u = Maiusculas(item);
    const qsizetype p = u.indexOf(QLatin1String(" AS "));
    if (p >= 0) return SemDelimitadores(item.mid(p + 4).trimmed());
    QString n = SemDelimitadores(item.trimmed());
    const qsizetype ponto = n.lastIndexOf(u'.');
    return ponto >= 0 ? n.mid(ponto + 1) : n;
}

const GTable* TabelaDoFrom(const QString& sql, const GDataBase& banco) {
    const QString nome = NomeDoFrom(ClausulaSQL(sql, SQL_FROM, true));
    return nome.isEmpty() ? nullptr : banco.Tables().Item(nome);
}

// The statement's words that stand outside its texts, names, comments and parentheses, upper
// case, each with whether a "(" follows it (a call) and, for a call, the word after its ")".
struct PalavraDoTopo {
    QString palavra;
    bool chamada = false;
    QString depois;
};

std::vector<PalavraDoTopo> PalavrasDoTopo(const QString& sql) {
    QString t = sql;
    for (const TrechoSQL& trecho : TrechosSQL(sql))
        for (qsizetype i = trecho.Inicio; i < trecho.Fim; ++i)
            t[i] = u' ';
    t = Maiusculas(t);
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    const auto pulaBrancos = [&](qsizetype i) {
        while (i < t.size() && t[i].isSpace())
            ++i;
        return i;
    };
    std::vector<PalavraDoTopo> r;
    int nivel = 0;
    for (qsizetype i = 0; i < t.size();) {
        if (t[i] == u'(' || t[i] == u')') {
            nivel += t[i] == u'(' ? 1 : -1;
            ++i;
            continue;
        }
        if (!letra(t[i])) {
            ++i;
            continue;
        }
        qsizetype f = i;
        while (f < t.size() && letra(t[f]))
            ++f;
        if (nivel == 0) {
            PalavraDoTopo p;
            p.palavra = t.mid(i, f - i);
            const qsizetype abre = pulaBrancos(f);
            if (abre < t.size() && t[abre] == u'(') {
                p.chamada = true;
                qsizetype fecha = abre + 1;
                for (int n = 1; fecha < t.size(); ++fecha) {
                    if (t[fecha] == u'(') ++n;
                    if (t[fecha] == u')' && --n == 0) break;
                }
                const qsizetype a = pulaBrancos(fecha + 1);
                qsizetype b = a;
                while (b < t.size() && letra(t[b]))
                    ++b;
                p.depois = t.mid(a, b - a);
            }
            r.push_back(p);
        }
        i = f;
    }
    return r;
}

// The aggregates of Jet and of both engines, as the rewrite leaves them.
bool Agregado(const QString& funcao) {
    static const QString nomes = QStringLiteral(
        "|COUNT|SUM|AVG|MIN|MAX|STDEV|STDEVP|VAR|VARP|FIRST|LAST|TOTAL|GROUP_CONCAT|STRING_AGG|ARRAY_AGG|"
        "STDDEV|STDDEV_SAMP|STDDEV_POP|VARIANCE|VAR_SAMP|VAR_POP|BOOL_AND|BOOL_OR|EVERY|");
    return nomes.contains(QLatin1Char('|') + funcao + QLatin1Char('|'));
}

} // namespace

bool LinhasDaTabela(const QString& sql) {
    if (!ClausulaSQL(sql, SQL_GROUP_BY).isEmpty() || !ClausulaSQL(sql, SQL_HAVING).isEmpty()) return false;
    for (const PalavraDoTopo& p : PalavrasDoTopo(sql))
        if (p.palavra == QLatin1String("UNION") || p.palavra == QLatin1String("INTERSECT") ||
            p.palavra == QLatin1String("EXCEPT"))
            return false;
    const std::vector<PalavraDoTopo> lista = PalavrasDoTopo(RetiraTop(ClausulaSQL(sql, SQL_SELECT, true)));
    if (!lista.empty() && (lista.front().palavra == QLatin1String("DISTINCT") ||
                           lista.front().palavra == QLatin1String("DISTINCTROW")))
        return false;
    // An aggregate over a window ("COUNT(*) OVER (...)") keeps every row.
    return std::none_of(lista.cbegin(), lista.cend(), [](const PalavraDoTopo& p) {
        return p.chamada && Agregado(p.palavra) && p.depois != QLatin1String("OVER");
    });
}

QString NormalizaOrdem(const QString& lista) {
    if (lista.trimmed().isEmpty()) return QString();
    QStringList itens;
    for (QString item : lista.split(u',')) {
        item = item.trimmed();
        if (Maiusculas(item).endsWith(QLatin1String(" DESC"))) {
            itens << ColocaColchetes(item.left(item.size() - 5).trimmed()) + QStringLiteral(" DESC");
        } else if (item.endsWith(u'-')) {
            itens << ColocaColchetes(item.left(item.size() - 1).trimmed()) + QStringLiteral(" DESC");
        } else {
            itens << ColocaColchetes(item);
        }
    }
    return itens.join(QStringLiteral(", "));
}

QString RetiraTop(const QString& lista) {
    QString l = lista.trimmed();
    if (!Maiusculas(l).startsWith(QLatin1String("TOP "))) return l;
    l = l.mid(4).trimmed();
    const qsizetype b = l.indexOf(u' ');
    return b < 0 ? QString() : l.mid(b + 1).trimmed();
}

QString NomeDoFrom(const QString& from) {
    QString f = from.trimmed();
    if (f.size() >= 2 && (f.startsWith(u'"') || f.startsWith(u'['))) f = f.mid(1, f.size() - 2);
    return f;
}

QString ListaCamposSelect(const QString& lista, bool pulaExpressoes, bool comPosicoes, const GTable* tabela,
                          const GDataBase& banco) {
    QString texto = SemQuebrasRecordsetConsulta(lista).trimmed();
    texto.replace(u'[', u'"');
    texto.replace(u']', u'"');
    texto = RetiraTop(texto);
    QString r;
    int posicao = 0;
    for (const QString& bruto : ItensBalanceados(texto)) {
        ++posicao;
        const QString item = bruto.trimmed();
        const bool expressao = item.contains(u'(');
        QString nome = expressao ? item : PrimeiraPalavra(item);
        nome = SemDelimitadores(nome);
        QString qualificador;
        if (!expressao) {
            const qsizetype ponto = nome.indexOf(u'.');
            if (ponto >= 0) {
                qualificador = nome.left(ponto);
                nome = nome.mid(ponto + 1);
            }
        }
        if (expressao && pulaExpressoes) continue;
        if (!qualificador.isEmpty() && nome == QLatin1String("*")) {
            const GTable* t = banco.Tables().Item(qualificador);
            if (!t || (tabela && t != tabela)) continue;
            QStringList nomes;
            for (const GColumn* c : t->Columns())
                nomes << c->Name();
            nome = nomes.join(u'|');
        } else if (tabela && !expressao) {
            if (!qualificador.isEmpty() && banco.Tables().Item(qualificador) != tabela) continue;
            if (!tabela->Columns().Item(nome)) continue;
        }
        if (nome.isEmpty()) continue;
        r +=
            (comPosicoes ? QString::number(posicao) + QLatin1Char('-') : QString()) + nome + QLatin1Char('|');
    }
    return r.isEmpty() ? QString() : QLatin1Char('|') + r;
}

QString PosicoesCamposTabela(const QString& sql, const GDataBase& banco) {
    const GTable* tabela = TabelaDoFrom(sql, banco);
    if (!tabela) return QString();
    const QString lista = RetiraTop(ClausulaSQL(sql, SQL_SELECT, true));
    if (lista.isEmpty() || lista == QLatin1String("*")) {
        QString r = QStringLiteral("|");
        for (const GColumn* c : tabela->Columns())
            r += c->Index() + QLatin1Char('-') + Maiusculas(c->Name()) + QLatin1Char('|');
        return r;
    }
    return Maiusculas(ListaCamposSelect(lista, true, true, tabela, banco));
}

ChaveLocalizada LocalizaChave(const QString& sql, const QString& indiceAtual, GDataBase& banco) {
    ChaveLocalizada r;
    r.Sql = sql;
    const GTable* tabela = TabelaDoFrom(sql, banco);
    if (!tabela) return r;
    const QString lista = RetiraTop(ClausulaSQL(sql, SQL_SELECT, true));
    const bool explicita = (lista != QLatin1String("*") && !lista.isEmpty()) || !indiceAtual.isEmpty();
    const QString campos =
        explicita ? Maiusculas(ListaCamposSelect(lista, true, false, nullptr, banco)) : QString();
    const QString nomeTabela = Maiusculas(tabela->Name());

    const GIndex* escolhido = nullptr;
    QStringList faltamEscolhido;
    int limite = 99;
    for (const GIndex* indice : tabela->Indexes()) {
        if (indice->IndexType() != INDICE_PRIMARIO && indice->IndexType() != INDICE_UNICO) continue;
        QStringList faltam;
        if (explicita) {
            for (const GColumn* c : indice->Columns()) {
                const QString n = Maiusculas(c->Name());
                if (!campos.contains(QLatin1Char('|') + n + QLatin1Char('|')) &&
                    !campos.contains(QLatin1Char('|') + nomeTabela + QLatin1Char('.') + n + QLatin1Char('|')))
                    faltam << c->Name();
            }
        }
        if (faltam.isEmpty()) {
            escolhido = indice;
            faltamEscolhido.clear();
            break;
        }
        if (indice->Columns().Count() < limite) {
            limite = indice->Columns().Count();
            escolhido = indice;
            faltamEscolhido = faltam;
        }
    }
    if (!escolhido) return r;
    r.Indice = escolhido->Name();
    for (const GColumn* c : escolhido->Columns())
        r.Colunas << c->Name();
    if (!faltamEscolhido.isEmpty() && explicita && !campos.isEmpty()) {
        if (indiceAtual.isEmpty()) {
            QStringList extras;
            for (const QString& c : faltamEscolhido)
                extras << ColocaColchetes(tabela->Name()) + QLatin1Char('.') + ColocaColchetes(c);
            r.Sql = TrocaClausulaSQL(r.Sql, SQL_SELECT,
                                     lista + QStringLiteral(", ") + extras.join(QStringLiteral(", ")))
                        .trimmed();
        }
        r.Sql = banco.TrataSQL(r.Sql, QString(), -1, QString(), QString());
        for (const QString& c : faltamEscolhido)
            r.ColunasAdicionadas << Maiusculas(c);
    }
    return r;
}

namespace {

// `tabela.` as a qualifier in a condition becomes `apelido.`, whether the name is written bare,
// in brackets or in double quotes, in any case; names that merely end with it and text inside
// literals are left alone.
QString TrocaQualificador(const QString& condicao, const QString& tabela, const QString& apelido) {
    const auto letraDeNome = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'~'; };
    const auto casaEm = [&](qsizetype i, QChar abre, QChar fecha) -> qsizetype {
        qsizetype j = i;
        if (!abre.isNull()) {
            if (condicao.at(j) != abre) return -1;
            ++j;
        }
        if (QStringView(condicao).mid(j, tabela.size()).compare(tabela, Qt::CaseInsensitive) != 0) return -1;
        j += tabela.size();
        if (!fecha.isNull()) {
            if (j >= condicao.size() || condicao.at(j) != fecha) return -1;
            ++j;
        }
        if (j >= condicao.size() || condicao.at(j) != u'.') return -1;
        return j + 1 - i;
    };
    QString r;
    bool literal = false;
    for (qsizetype i = 0; i < condicao.size();) {
        const QChar c = condicao.at(i);
        if (c == u'\'') literal = !literal;
        const bool inicio = !literal && (i == 0 || (!letraDeNome(condicao.at(i - 1)) &&
                                                    condicao.at(i - 1) != u'.' && condicao.at(i - 1) != u']' &&
                                                    condicao.at(i - 1) != u'"'));
        if (inicio && !tabela.isEmpty()) {
            qsizetype n = casaEm(i, u'[', u']');
            if (n < 0) n = casaEm(i, u'"', u'"');
            if (n < 0 && letraDeNome(c)) n = casaEm(i, QChar(), QChar());
            if (n > 0) {
                r += apelido + QLatin1Char('.');
                i += n;
                continue;
            }
        }
        r += c;
        ++i;
    }
    return r;
}

} // namespace

QString MontaSQLRelacoes(const QString& sql, const QStringList& relacoes, GDataBase& banco) {
    QString s = sql;
    const QString nomeBase = SemDelimitadores(ClausulaSQL(sql, SQL_FROM, true));
    for (qsizetype i = 0; i < relacoes.size(); ++i) {
        const QStringList partes = relacoes.at(i).split(u'|');
        const QString tabela = partes.value(0);
        const QString captura = partes.value(1);
        const QString listadas = partes.value(2);
        const QString condicao = partes.value(5);
        const QString apelido = QStringLiteral("T") + QString::number(i + 1);

        QStringList colunas;
        if (!captura.trimmed().isEmpty()) colunas << ColocaColchetes(captura.trimmed());
        for (const QString& c : listadas.split(u';')) {
            const QString x = c.trimmed();
            if (!x.isEmpty() && !colunas.contains(ColocaColchetes(x))) colunas << ColocaColchetes(x);
        }
        const QString on = TrocaQualificador(condicao, nomeBase, apelido).trimmed();
        QString selecao = QStringLiteral("SELECT ") + apelido + QStringLiteral(".*");
        for (const QString& x : colunas)
            selecao += QStringLiteral(", ") + ColocaColchetes(tabela) + QLatin1Char('.') + x +
                       QStringLiteral(" AS ") +
                       ColocaColchetes(
                           banco.GetFieldNameShort(SemDelimitadores(x) + QLatin1Char('_') + tabela), true);
        s = selecao + QStringLiteral(" FROM ") + kCRLFRecordsetConsulta + QLatin1Char('(') +
            kCRLFRecordsetConsulta + AparaCaracteres(s, QStringLiteral("\r\n")) + kCRLFRecordsetConsulta +
            QStringLiteral(") AS ") + apelido + kCRLFRecordsetConsulta + QStringLiteral("LEFT JOIN ") +
            ColocaColchetes(tabela) + kCRLFRecordsetConsulta + QStringLiteral("ON ") + on;
    }
    s = QStringLiteral("SELECT T.* FROM ") + kCRLFRecordsetConsulta + QLatin1Char('(') +
        kCRLFRecordsetConsulta + s + kCRLFRecordsetConsulta + QStringLiteral(") AS T");
    return banco.TrataSQL(s, QString(), -1, QString(), QString());
}

QString ExpressaoSelect(const QString& rsSource, int vgCp, const QStringList& campos) {
    const QString texto = SemQuebrasRecordsetConsulta(rsSource);
    const QString maius = Maiusculas(texto);
    const qsizetype s = maius.indexOf(QLatin1String("SELECT "));
    if (s < 0) return QString();
    qsizetype f = -1;
    for (qsizetype p = maius.indexOf(QLatin1String(" FROM "), s); p >= 0;
         p = maius.indexOf(QLatin1String(" FROM "), p + 1)) {
        if (QStringView(texto).left(p).count(u'\'') % 2 == 0) {
            f = p;
            break;
        }
    }
    const QString lista = RetiraTop(texto.mid(s + 7, f < 0 ? -1 : f - s - 7).trimmed());
    if (lista == QLatin1String("*")) return vgCp >= 0 && vgCp < campos.size() ? campos.at(vgCp) : QString();
    QStringList itens = ItensBalanceados(lista);
    if (lista.contains(u'*')) {
        QStringList expandidos;
        qsizetype campo = 0;
        for (qsizetype k = 0; k < itens.size(); ++k) {
            const QString item = itens.at(k).trimmed();
            if (item != QLatin1String("*") && !item.endsWith(QLatin1String(".*"))) {
                expandidos << item;
                ++campo;
                continue;
            }
            qsizetype fim = campos.size();
            for (qsizetype j = k + 1; j < itens.size(); ++j) {
                const QString proximo = itens.at(j).trimmed();
                if (proximo == QLatin1String("*") || proximo.endsWith(QLatin1String(".*"))) continue;
                const QString nome = ApelidoOuNome(proximo);
                const QString semAs = ApelidoOuNome(SemApelido(proximo));
                for (qsizetype c = campo; c < campos.size(); ++c) {
                    if (campos.at(c).compare(nome, Qt::CaseInsensitive) == 0 ||
                        campos.at(c).compare(semAs, Qt::CaseInsensitive) == 0) {
                        fim = c;
                        break;
                    }
                }
                break;
            }
            for (; campo < fim; ++campo)
                expandidos << ColocaColchetes(campos.at(campo));
        }
        itens = expandidos;
    }
    if (vgCp < 0 || vgCp >= itens.size()) return QString();
    return SemApelido(itens.at(vgCp).trimmed());
}

} // namespace zorv
